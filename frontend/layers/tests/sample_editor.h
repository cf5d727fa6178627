// sample_editor.h - the editor's logic on a grid model and scripted message boxes, opened on
// the start values of a case, with the built-in sample profile at hand.
#pragma once

#include <gtest/gtest.h>

#include "layers/layer_editor.h"

namespace morv::layers::testing {

struct SampleEditor {
    explicit SampleEditor(app::CaseData c = app::CaseData::startValues())
        : committed(std::move(c)), editor(committed, grid, box) {
        editor.open();
    }
    // Loads the sample profile, which passes every check; forgets the question.
    void sample() {
        box.setNextAnswer(true);
        ASSERT_TRUE(editor.loadSample());
        box.shown.clear();
    }
    app::CaseData committed;
    platform::GridModel grid;
    platform::ScriptedMessageBox box;
    LayerEditor editor;
};

}  // namespace morv::layers::testing

// form_setup.h - what every window of the front end does when it loads: its design's font, a
// fixed size without a maximise button, the design's names for control arrays, centring on
// the screen, and refusing its own close box.
#pragma once

#include <QWidget>

#include <functional>
#include <optional>
#include <string_view>

#include "app/run_controls.h"
#include "platform/message_box.h"

namespace morv::app {

// Control arrays of the designs ("lblState(1)", "optISTP(0)") are laid out in the forms as
// "lblState_1", "optISTP_0"; this gives every such child its design name.
void UseDesignNames(QWidget* form);

// How a form with a parent or an owner stands beside it on the screen.
enum class FormStanding {
    // a dialog of it, which the window system keeps above it and minimises together with it
    Dialog,
    // a window of its own, minimised and stacked by itself (platform::StandAlone), for a form
    // the person works in beside its owner and minimises alone: the soil profile editor, which
    // covers the main window, minimised must leave the main window and its buttons in reach
    OwnWindow,
};

// Sets up a loaded form: UseDesignNames, the font of `face` at `points`, its size fixed as laid
// out, title bar with close box but no maximise button, centred, the close box refused. A form
// with a parent, or with an `owner` window that is not its parent, stands beside it as `standing`
// says: by default a dialog of it, kept above it.
void SetUpForm(QWidget* form, std::string_view face, double points, QWidget* owner = nullptr,
               FormStanding standing = FormStanding::Dialog);

// The end of a step dialog's close button, after it tried to store its fields: a box that could
// not be stored is named in a message and gets the focus with its text selected, and the dialog
// stays open; otherwise the step is reported done and the dialog closes.
void FinishStep(QWidget* form, const std::optional<FieldError>& error, platform::MessageBox& messages,
                const std::function<void()>& stepDone);

}  // namespace morv::app

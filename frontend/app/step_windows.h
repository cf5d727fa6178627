// step_windows.h - how the main window opens the windows of its steps and results.
//
// The main window knows its buttons and its workflow; the windows behind the buttons are given
// to it as a table of openers, one per button. An opener builds its window from the context;
// the main window shows it without waiting, keeps it, and brings it forward when its button is
// pressed again while it is open. A step's window calls stepDone() when the person closes it
// with its own close button after storing its fields: the main window then marks the step done
// and enables what follows. A button without an opener opens nothing.
//
// A window that keeps what the person types until its own close button stores it in the case
// also implements UnstoredInput, so that a command that replaces the case can ask before the
// window goes with what it holds. A window that shows what other steps store (the output
// selection shows the layers) implements ShowsOtherSteps, and shows the case again when one did.
//
//   windows.set(MainButton::Layer, [](const StepWindowContext& ctx) {
//       return new LayerEditor(ctx.session.caseData, ctx.stepDone, ctx.parent); });
#pragma once

#include <QWidget>

#include <functional>
#include <map>

#include "app/session.h"
#include "app/step_machine.h"
#include "platform/message_box.h"

namespace morv::app {

// A window that holds typed input which its close button would store in the case.
// holdsUnstoredInput(): whether it holds any the case does not hold yet, so that closing it now
// without its button would lose it. A window that stores every change at once (the output
// selection) does not implement it.
class UnstoredInput {
public:
    virtual bool holdsUnstoredInput() = 0;

protected:
    ~UnstoredInput() = default;
};

// A window that shows part of the case which the windows of other steps store into: the output
// selection has a row for each layer of the soil profile and a pore-pressure box where the
// analysis computes one. showCaseAgain() is called each time another step's window has stored
// its fields, so that what the window shows, and what a click on it stores, is of the case as it
// is now.
class ShowsOtherSteps {
public:
    virtual void showCaseAgain() = 0;

protected:
    ~ShowsOtherSteps() = default;
};

struct StepWindowContext {
    Session& session;                // the case and the results
    platform::MessageBox& messages;  // the main window's message boxes
    std::function<void()> stepDone;  // marks the button's step done (steps 1 to 5; else nothing)
    QWidget* parent;                 // the main window: the new window's owner
};

// Builds the window of a button; the main window shows it. The window should be a top-level
// window (Qt::Window) owned by ctx.parent.
using StepWindowOpener = std::function<QWidget*(const StepWindowContext&)>;

class StepWindows {
public:
    void set(MainButton button, StepWindowOpener opener) { openers_[button] = std::move(opener); }
    const StepWindowOpener* find(MainButton button) const {
        const auto it = openers_.find(button);
        return it == openers_.end() ? nullptr : &it->second;
    }

private:
    std::map<MainButton, StepWindowOpener> openers_;
};

}  // namespace morv::app

// form_setup.cpp - the common load step of the windows.
#include "app/form_setup.h"

#include <QRegularExpression>
#include <QWindow>

#include "app/text_keys.h"
#include "platform/windows.h"

namespace morv::app {

void UseDesignNames(QWidget* form) {
    static const QRegularExpression arrayName(QStringLiteral("^(\\w+?)_(\\d+)$"));
    for (QWidget* w : form->findChildren<QWidget*>()) {
        const auto m = arrayName.match(w->objectName());
        if (m.hasMatch()) w->setObjectName(m.captured(1) + "(" + m.captured(2) + ")");
    }
}

void SetUpForm(QWidget* form, std::string_view face, double points, QWidget* owner, FormStanding standing) {
    UseDesignNames(form);
    form->setFont(platform::DesignFont(face, points));
    form->setFixedSize(form->size());
    // A form with an owner (a step dialog of the main window, an aid of the soil editor) is a
    // dialog of its owner: the window system keeps it above the owner, also when the owner is
    // clicked or shows a message. X11 window managers learn the owner of dialogs only.
    // An owner that is not the form's parent owns only its window: the form is no part of it, so
    // it keeps its own looks and stays usable when the owner is disabled.
    // A form of its own beside its owner is a window, not a dialog: window managers take a
    // dialog with no owner named for a dialog of every window of the program.
    const bool dialog = (form->parentWidget() || owner) && standing == FormStanding::Dialog;
    form->setWindowFlags((dialog ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    if (!dialog) {
        platform::StandAlone(form);
    } else if (owner && owner != form->parentWidget()) {
        form->winId();
        form->windowHandle()->setTransientParent(owner->window()->windowHandle());
    }
    platform::CenterWindow(form);
    platform::RefuseCloseBox(form);
}

void FinishStep(QWidget* form, const std::optional<FieldError>& error, platform::MessageBox& messages,
                const std::function<void()>& stepDone) {
    if (error) {
        messages.inform(error->message);
        // a box takes the focus with its text selected; an option button the focus alone
        QWidget* named = form->findChild<QWidget*>(QString::fromStdString(error->box));
        if (auto* box = qobject_cast<QLineEdit*>(named))
            TextKeys::FocusSelectAll(box);
        else if (named)
            named->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (stepDone) stepDone();
    platform::CloseWindow(form);
}

}  // namespace morv::app

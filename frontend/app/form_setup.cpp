// form_setup.cpp - the common load step of the windows.
#include "app/form_setup.h"

#include <QRegularExpression>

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

void SetUpForm(QWidget* form, std::string_view face, double points) {
    UseDesignNames(form);
    form->setFont(platform::DesignFont(face, points));
    form->setFixedSize(form->size());
    // A form with an owner (a step dialog of the main window, an aid of the soil editor) is a
    // dialog of its owner: the window system keeps it above the owner, also when the owner is
    // clicked or shows a message. X11 window managers learn the owner of dialogs only.
    const Qt::WindowType kind = form->parentWidget() ? Qt::Dialog : Qt::Window;
    form->setWindowFlags(kind | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    platform::CenterWindow(form);
    platform::RefuseCloseBox(form);
}

void FinishStep(QWidget* form, const std::optional<FieldError>& error, platform::MessageBox& messages,
                const std::function<void()>& stepDone) {
    if (error) {
        messages.inform(error->message);
        TextKeys::FocusSelectAll(form->findChild<QLineEdit*>(QString::fromStdString(error->box)));
        return;
    }
    if (stepDone) stepDone();
    platform::CloseWindow(form);
}

}  // namespace morv::app

// form_setup.cpp - the common load step of the windows.
#include "app/form_setup.h"

#include <QRegularExpression>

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
    form->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    platform::CenterWindow(form);
    platform::RefuseCloseBox(form);
}

}  // namespace morv::app

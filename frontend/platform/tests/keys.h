// keys.h - the keys a person presses to move about a window: Tab until a control has them, and
// a press of the control that has them.
#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <string>

namespace morv::platform::testing {

// The name of the control that has the keys in `window` (its own focus, whether or not it is the
// active window); "" when none has.
inline std::string Keys(const QWidget& window) {
    const QWidget* f = window.focusWidget();
    return f ? f->objectName().toStdString() : std::string();
}

// The key pressed on the control that has the keys in `window` (on the window itself when none
// has).
inline void Press(QWidget& window, Qt::Key key) {
    QTest::keyClick(window.focusWidget() ? window.focusWidget() : &window, key);
    QApplication::processEvents();
}

// Tab pressed until the control `name` has the keys, as a person does; false when it never has.
inline bool TabTo(QWidget& window, const std::string& name) {
    for (int i = 0; i < 60 && Keys(window) != name; ++i) Press(window, Qt::Key_Tab);
    return Keys(window) == name;
}

}  // namespace morv::platform::testing

// keys.h - the keys a person presses to move about a window: Tab until a control has them, and
// a press of the control that has them.
#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <string>
#include <vector>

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

namespace morv::platform::testing {

// The control that has the keyboard in the whole program, where a person's next key goes.
inline QWidget* KeyboardFocus() { return QApplication::focusWidget(); }

// Its name, with the name of its window before it ("frmLayer/MSFlexGrid1"); "" when none has.
inline std::string FocusName() {
    const QWidget* f = KeyboardFocus();
    if (!f) return std::string();
    return (f->window()->objectName() + QLatin1Char('/') + f->objectName()).toStdString();
}

// A key pressed where the keyboard is, as a person presses it (in an open menu, else on the
// control that has the keyboard, else on the active window); the events it starts are handled.
inline void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* to = QApplication::activePopupWidget();
    if (!to) to = KeyboardFocus() ? KeyboardFocus() : QApplication::activeWindow();
    if (!to) return;
    QTest::keyClick(to, key, modifiers);
    QApplication::processEvents();
}

// Shift+Tab as a keyboard sends it.
inline void BackTab() { Key(Qt::Key_Backtab, Qt::ShiftModifier); }

// The controls Tab (or Shift+Tab) passes the keyboard through, from the one that has it until it
// comes back there, the last entry being that control again; a round that has not come back
// after 80 keys (a trap) ends there.
inline std::vector<std::string> Round(bool forwards) {
    const std::string start = FocusName();
    std::vector<std::string> passed;
    for (int i = 0; i < 80; ++i) {
        forwards ? Key(Qt::Key_Tab) : BackTab();
        passed.push_back(FocusName());
        if (passed.back() == start) break;
    }
    return passed;
}

}  // namespace morv::platform::testing

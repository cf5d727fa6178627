// typing.h - a text box typed over as a person does: clicked into, its text selected with
// Ctrl+A, then the new text a character at a time. Characters beyond ASCII (full-width digits)
// come as the input method hands them over: a key event that carries only their text (a whole
// character, an emoji too). A window
// is activated as a click on it does, and waited for until the window system has made it the
// active window (a dialog shares the activation of its parent in Qt's sense at once).
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QString>
#include <QTest>

namespace morv::resultwin::testing {

// The text typed a character at a time into the box that has the focus.
inline void TypeKeys(QWidget* box, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch.unicode() < 128) {
            QTest::keyClick(box, ch.toLatin1());
            continue;
        }
        // a character beyond the first plane (an emoji) comes whole, as its two halves
        const qsizetype n = ch.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, text.mid(i, n), Qt::NoModifier);
        i += n - 1;
    }
}

inline void TypeOver(QLineEdit* box, const QString& text) {
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    TypeKeys(box, text);
}

[[nodiscard]] inline bool Activate(QWidget* w) {
    w->activateWindow();
    return QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }, 5000);
}

}  // namespace morv::resultwin::testing

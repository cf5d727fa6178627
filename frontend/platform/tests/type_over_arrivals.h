// type_over_arrivals.h - the ways a person comes to a text box whose whole text the program has
// just selected, before typing over it: Tab away and a click back, a click on another box and one
// back, a click on the box itself, another window in front and a click back (the window activated
// before the press reaches the box, or after), Tab away and Shift+Tab back. Each leaves the box
// with the focus, ready for the typing; the window tests type a value after each one and check
// that the value stored is the value typed. A second click on the box then places the caret
// where it lands: the window tests also type there after ClicksAfter and check that what is
// stored is the old value with the typed text put in at the pointer.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <functional>
#include <vector>

namespace morv::platform::testing {

struct TypeOverArrival {
    const char* name;
    // `box` holds the selection; `other` is another box of the same window.
    std::function<void(QLineEdit* box, QLineEdit* other)> go;
    int clicksOnBox = 1;  // the clicks on the box itself that the arrival makes
};

// Brings a window to the front as a click on it does, and waits for the window system to make it
// the active window (a window manager in its own time). A display that hands out no activation
// of its own has it set as the window system would.
inline bool ActivateWindowOf(QWidget* w) {
    QWidget* window = w->window();
    window->activateWindow();
    if (!QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 3000))
        QApplication::setActiveWindow(window);
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 2000);
}

// Another program's window in front for a moment.
inline void AnotherWindowInFront() {
    QWidget elsewhere;
    elsewhere.setWindowTitle("another program");
    elsewhere.resize(120, 80);
    elsewhere.show();
    ActivateWindowOf(&elsewhere);
}

inline std::vector<TypeOverArrival> TypeOverArrivals() {
    return {
        {"Tab away, a click back",
         [](QLineEdit* box, QLineEdit*) {
             QTest::keyClick(box, Qt::Key_Tab);
             QTest::mouseClick(box, Qt::LeftButton);
         }},
        {"a click on another box, a click back",
         [](QLineEdit* box, QLineEdit* other) {
             QTest::mouseClick(other, Qt::LeftButton);
             QTest::mouseClick(box, Qt::LeftButton);
         }},
        {"a click on the box itself", [](QLineEdit* box, QLineEdit*) { QTest::mouseClick(box, Qt::LeftButton); }},
        {"a click right of the text",
         [](QLineEdit* box, QLineEdit*) {
             QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 3, box->height() / 2));
         }},
        {"another window in front, the window back, a click",
         [](QLineEdit* box, QLineEdit*) {
             QWidget* window = box->window();
             AnotherWindowInFront();
             ActivateWindowOf(window);
             QTest::mouseClick(box, Qt::LeftButton);
         }},
        {"another window in front, a click before the window is back",
         [](QLineEdit* box, QLineEdit*) {
             QWidget* window = box->window();
             {
                 QWidget elsewhere;
                 elsewhere.resize(120, 80);
                 elsewhere.show();
                 ActivateWindowOf(&elsewhere);
                 QTest::mouseClick(box, Qt::LeftButton);
             }
             ActivateWindowOf(window);
         }},
        {"Tab away, Shift+Tab back",
         [](QLineEdit* box, QLineEdit*) {
             QTest::keyClick(box, Qt::Key_Tab);
             QWidget* now = QApplication::focusWidget();
             QTest::keyClick(now ? now : box, Qt::Key_Backtab, Qt::ShiftModifier);
         },
         0},
    };
}

// The point of the box, halfway up, where a click puts the caret before its character `k`
// (after the last one for k = its length).
inline QPoint PointAtCaret(QLineEdit* box, int k) {
    const int y = box->height() / 2;
    int first = -1, last = -1;
    for (int x = 0; x < box->width(); ++x) {
        if (box->cursorPositionAt(QPoint(x, y)) != k) continue;
        if (first < 0) first = x;
        last = x;
    }
    return first < 0 ? QPoint(box->width() - 3, y) : QPoint((first + last) / 2, y);
}

// After the arrival `a`, clicks on the box at `at` until `clicks` clicks on it have followed the
// program's selection (the arrival's own included; at least one more when it made none).
inline void ClicksAfter(const TypeOverArrival& a, QLineEdit* box, int clicks, QPoint at) {
    for (int i = a.clicksOnBox; i < clicks; ++i) QTest::mouseClick(box, Qt::LeftButton, {}, at);
}

// After the arrival `a`, types `typed` with `clicks` clicks on the box before it: one keeps the
// program's selection, so the typed text replaces the old; a second puts the caret before the
// old text's character `k` (after its last one for k < 0), where the typed text goes in. Gives
// the text the box should then hold.
inline QString TypeAfterClicks(const TypeOverArrival& a, QLineEdit* box, int clicks, int k, const QString& typed) {
    const QString old = box->text();
    if (k < 0) k = static_cast<int>(old.size());
    ClicksAfter(a, box, clicks, PointAtCaret(box, k));
    QTest::keyClicks(box, typed);
    return clicks == 1 ? typed : old.left(k) + typed + old.mid(k);
}

}  // namespace morv::platform::testing

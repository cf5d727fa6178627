// A text box whose whole text the program selected, reached by a click or a key and typed over:
// the typed text replaces the old one; once the person edits, a click places the caret.
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "platform/tests/qt_app_env.h"
#include "platform/tests/type_over_arrivals.h"
#include "platform/type_over_box.h"

namespace morv::platform {
namespace {

// A window of two boxes and a button; `box` holds "1.500".
struct TwoBoxes {
    QWidget window;
    QLineEdit* other = new QLineEdit("7", &window);
    QLineEdit* box = new QLineEdit("1.500", &window);
    QPushButton* button = new QPushButton("OK", &window);

    explicit TwoBoxes(TypeOverBox::Arrival arrival = TypeOverBox::Arrival::Field) {
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* w : {static_cast<QWidget*>(other), static_cast<QWidget*>(box), static_cast<QWidget*>(button)})
            layout->addWidget(w);
        TypeOverBox::Install(box, arrival);
        window.show();
        EXPECT_TRUE(testing::ActivateWindowOf(&window));
    }
    // The program gives the box the focus with its whole text selected.
    void selectForTyping() {
        box->setFocus(Qt::OtherFocusReason);
        TypeOverBox::Selected(box);
    }
};

// The first click on a box the program selected keeps the whole text selected, so the typed
// value replaces it; the next click places the caret where it lands, so the typed text goes in
// there (here after "1").
TEST(TypeOverBox, AfterAnyArrivalTheFirstClickKeepsTheSelectionAndTheNextPlacesTheCaret) {
    struct Clicks {
        int clicks;
        const char* text;  // after 4 is typed
    };
    for (TypeOverBox::Arrival arrival : {TypeOverBox::Arrival::Field, TypeOverBox::Arrival::Cell}) {
        for (const testing::TypeOverArrival& a : testing::TypeOverArrivals()) {
            for (const Clicks& c : {Clicks{1, "4"}, Clicks{2, "14.500"}}) {
                SCOPED_TRACE(std::string(a.name) + (arrival == TypeOverBox::Arrival::Cell ? " (cell), " : " (field), ") +
                             std::to_string(c.clicks) + " click(s)");
                TwoBoxes w(arrival);
                w.selectForTyping();
                a.go(w.box, w.other);
                EXPECT_TRUE(w.box->hasFocus());
                testing::ClicksAfter(a, w.box, c.clicks, testing::PointAtCaret(w.box, 1));
                if (c.clicks == 1) {
                    EXPECT_TRUE(TypeOverBox::WholeTextSelected(w.box)) << "caret at " << w.box->cursorPosition();
                }
                QTest::keyClicks(w.box, "4");
                EXPECT_EQ(w.box->text(), c.text);
            }
        }
    }
}

// A click that brings the focus back to a box whose selection still stands is a first click
// again; the program selecting the text again makes the next click a first click too.
TEST(TypeOverBox, TheFirstClickCountsAgainAfterTheFocusWentOrTheProgramSelectedAgain) {
    const std::function<void(TwoBoxes&)> again[] = {
        [](TwoBoxes& w) {
            QTest::keyClick(w.box, Qt::Key_Tab);
            QTest::mouseClick(w.box, Qt::LeftButton, {}, testing::PointAtCaret(w.box, 1));
        },
        [](TwoBoxes& w) {
            QTest::mouseClick(w.other, Qt::LeftButton);
            QTest::mouseClick(w.box, Qt::LeftButton, {}, testing::PointAtCaret(w.box, 1));
        },
        [](TwoBoxes& w) {
            TypeOverBox::Selected(w.box);
            QTest::mouseClick(w.box, Qt::LeftButton, {}, testing::PointAtCaret(w.box, 1));
        },
    };
    for (const auto& go : again) {
        TwoBoxes w;
        w.selectForTyping();
        QTest::mouseClick(w.box, Qt::LeftButton, {}, testing::PointAtCaret(w.box, 1));
        go(w);
        EXPECT_TRUE(TypeOverBox::WholeTextSelected(w.box));
        QTest::mouseClick(w.box, Qt::LeftButton, {}, testing::PointAtCaret(w.box, 1));
        QTest::keyClicks(w.box, "4");
        EXPECT_EQ(w.box->text(), "14.500");
    }
}

TEST(TypeOverBox, OnceThePersonEditsAClickPlacesTheCaret) {
    struct Row {
        const char* name;
        TypeOverBox::Arrival arrival;
        std::function<void(TwoBoxes&)> edit;  // after the program's selection
        const char* typed;                      // at the caret that a click at the left end places
        const char* text;                       // the text then
    };
    const Row rows[] = {
        {"typed, then a click at the start", TypeOverBox::Arrival::Field,
         [](TwoBoxes& w) { QTest::keyClicks(w.box, "12"); }, "9", "912"},
        {"the caret placed with Home, then a click at the start", TypeOverBox::Arrival::Field,
         [](TwoBoxes& w) { QTest::keyClick(w.box, Qt::Key_Home); }, "9", "91.500"},
        {"the caret placed with End, Tab away, a click back at the start", TypeOverBox::Arrival::Field,
         [](TwoBoxes& w) {
             QTest::keyClick(w.box, Qt::Key_End);
             QTest::keyClick(w.box, Qt::Key_Tab);
         },
         "9", "91.500"},
        {"typed in a cell, then a click at the start", TypeOverBox::Arrival::Cell,
         [](TwoBoxes& w) { QTest::keyClicks(w.box, "12"); }, "9", "912"},
        {"the caret moved with Right in a cell, then a click at the start", TypeOverBox::Arrival::Cell,
         [](TwoBoxes& w) { QTest::keyClick(w.box, Qt::Key_Right); }, "9", "91.500"},
        {"a character being composed in a cell, then a click at the start", TypeOverBox::Arrival::Cell,
         [](TwoBoxes& w) {
             QInputMethodEvent composing(QStringLiteral("\u3042"), {});
             QApplication::sendEvent(w.box, &composing);
         },
         "9", "9"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TwoBoxes w(r.arrival);
        w.selectForTyping();
        r.edit(w);
        QTest::mouseClick(w.box, Qt::LeftButton, {}, QPoint(2, w.box->height() / 2));
        EXPECT_FALSE(w.box->hasSelectedText());
        EXPECT_EQ(w.box->cursorPosition(), 0);
        QTest::keyClicks(w.box, r.typed);
        EXPECT_EQ(w.box->text(), r.text);
    }
}

// A box the program never selected keeps a text box's usual click; a cell takes every click that
// gives it the focus as a click on the cell, also after the person edited in it and left it.
TEST(TypeOverBox, AClickThatGivesTheFocusSelectsOnlyWhereTheProgramSelectedOrOverACell) {
    {
        TwoBoxes w;
        QTest::mouseClick(w.other, Qt::LeftButton);
        QTest::mouseClick(w.box, Qt::LeftButton, {}, QPoint(2, w.box->height() / 2));
        EXPECT_FALSE(w.box->hasSelectedText());
    }
    {
        TwoBoxes w(TypeOverBox::Arrival::Cell);
        w.selectForTyping();
        QTest::keyClicks(w.box, "12");
        QTest::mouseClick(w.other, Qt::LeftButton);
        QTest::mouseClick(w.box, Qt::LeftButton, {}, QPoint(2, w.box->height() / 2));
        EXPECT_TRUE(TypeOverBox::WholeTextSelected(w.box));
        QTest::keyClicks(w.box, "3");
        EXPECT_EQ(w.box->text(), "3");
    }
}

}  // namespace
}  // namespace morv::platform

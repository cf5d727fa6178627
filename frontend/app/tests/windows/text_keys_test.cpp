// Enter and Esc in the boxes of the title and basic-data dialogs.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/case_file.h"
#include "app/init_dialog.h"
#include "app/text_keys.h"
#include "app/title_dialog.h"
#include "platform/message_box.h"
#include "platform/tests/type_over_arrivals.h"

namespace morv::app {
namespace {

QLineEdit* Box(QWidget& w, const char* name) { return w.findChild<QLineEdit*>(name); }

void ShowActive(QWidget& w) {
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

bool WholeTextSelected(QLineEdit* b) { return b->selectedText() == b->text() && b->selectionStart() == 0; }

TEST(TextKeys, EnterMovesOnWithTheTextSelectedEscRestoresAndNeitherPressesAButton) {
    CaseData c = CaseData::startValues();
    platform::ScriptedMessageBox messages;
    int done = 0;
    TitleDialog d(c, messages, [&] { ++done; }, nullptr);
    ShowActive(d);
    QLineEdit* title = Box(d, "txtTITLE");
    QLineEdit* irnm = Box(d, "txtIRNM");
    QLineEdit* irvmax = Box(d, "txtIRVMAX");
    TextKeys::FocusSelectAll(title);
    EXPECT_TRUE(title->hasFocus());
    EXPECT_EQ(TextKeys::SavedText(), title->text());

    QTest::keyClick(title, Qt::Key_Return);
    EXPECT_TRUE(irnm->hasFocus());
    EXPECT_TRUE(WholeTextSelected(irnm));
    EXPECT_EQ(title->text(), "MORVENTA analysis data");  // no carriage return reached the text
    QTest::keyClicks(irnm, "7");
    EXPECT_EQ(irnm->text(), "7");  // the first character replaced the whole text
    QTest::keyClick(irnm, Qt::Key_Escape);
    EXPECT_EQ(irnm->text(), "1");  // the text it had when it got the focus, selected
    EXPECT_TRUE(WholeTextSelected(irnm));
    QTest::keyClick(irnm, Qt::Key_Escape);
    EXPECT_EQ(irnm->text(), "1");

    QTest::keyClick(irnm, Qt::Key_Enter);  // the keypad's Enter too
    EXPECT_TRUE(irvmax->hasFocus());
    QTest::keyClick(irvmax, Qt::Key_Return);
    EXPECT_TRUE(title->hasFocus());  // the last box leads back to the first
    // Esc in a box reached by Enter gives back its own text, not the text of the box left.
    title->setText("edited");
    QTest::keyClick(title, Qt::Key_Escape);
    EXPECT_EQ(title->text(), "MORVENTA analysis data");

    // Neither key pressed the close button or closed the window.
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(c.TITLE, "MORVENTA analysis data");
}

TEST(TextKeys, TheBasicDataOrderPassesTheRayleighBoxesWhenTheyAreDisabled) {
    CaseData c = CaseData::startValues();  // Rayleigh damping
    platform::ScriptedMessageBox messages;
    InitDialog d(c, messages, {}, nullptr);
    ShowActive(d);
    struct Step {
        const char* from;
        const char* to;
    };
    auto walk = [&](std::initializer_list<Step> steps) {
        for (const Step& s : steps) {
            TextKeys::FocusSelectAll(Box(d, s.from));
            QTest::keyClick(Box(d, s.from), Qt::Key_Return);
            EXPECT_TRUE(Box(d, s.to)->hasFocus()) << s.from << " -> " << s.to;
        }
    };
    walk({{"txtNREV", "txtACG"}, {"txtACG", "txtRHOW"}, {"txtRHOW", "txtMS"}, {"txtMS", "txtALPHA"},
          {"txtALPHA", "txtBETA"}, {"txtBETA", "txtNREV"}});
    d.findChild<QRadioButton*>("optIDAMP(1)")->click();
    walk({{"txtMS", "txtNREV"}});
}

}  // namespace
}  // namespace morv::app

namespace morv::app {
namespace {

// The arrow keys leave a box at the ends of its text; the re-saving Enter remembers the text
// also when Enter comes back to the same box.
TEST(TextKeys, ArrowsLeaveAtTheEndsAndReSavingEnterRemembersTheText) {
    QWidget w;
    auto* a = new QLineEdit("abc", &w);
    auto* b = new QLineEdit("", &w);
    auto* only = new QLineEdit("x", &w);
    b->move(0, 30);
    only->move(0, 60);
    new TextKeys(&w, {a, b}, TextKeys::Enter::Plain, true);
    new TextKeys(&w, {only}, TextKeys::Enter::ReSaving);
    ShowActive(w);

    TextKeys::FocusSelectAll(a);
    QTest::keyClick(a, Qt::Key_Left);  // whole text selected: stays
    EXPECT_TRUE(a->hasFocus());
    a->setCursorPosition(0);
    QTest::keyClick(a, Qt::Key_Left);  // the first box has none before it: stays, its text selected
    EXPECT_TRUE(a->hasFocus());
    EXPECT_TRUE(WholeTextSelected(a));
    TextKeys::FocusSelectAll(b);
    QTest::keyClick(b, Qt::Key_Left);  // an empty box, caret before the first character: to the previous box
    EXPECT_TRUE(a->hasFocus());
    EXPECT_TRUE(WholeTextSelected(a));
    QTest::keyClick(a, Qt::Key_End);
    QTest::keyClick(a, Qt::Key_Right);  // the caret at the end: on
    EXPECT_TRUE(b->hasFocus());
    QTest::keyClick(b, Qt::Key_Right);  // an empty box: on at once, the last box leads to the first
    EXPECT_TRUE(a->hasFocus());
    a->setCursorPosition(1);
    QTest::keyClick(a, Qt::Key_Right);  // inside the text the caret moves
    EXPECT_TRUE(a->hasFocus());
    EXPECT_EQ(a->cursorPosition(), 2);

    TextKeys::FocusSelectAll(only);
    only->setText("typed");
    QTest::keyClick(only, Qt::Key_Return);  // back to itself: no focus event, the text re-saved
    only->setText("more");
    QTest::keyClick(only, Qt::Key_Escape);
    EXPECT_EQ(only->text(), "typed");
}

}  // namespace
}  // namespace morv::app

namespace morv::app {
namespace {

// The title dialog's boxes the program selects for the person: the box a refused close returns
// to, and the box Enter moves on to. However the person comes back to it (a key, a click from
// another box or on the box itself, another window in front), the value typed there and stored
// by "閉じる" is the value typed, never the old text with the new one added.
TEST(TextKeys, ABoxTheProgramSelectedStoresTheValueTypedAfterAnyArrival) {
    for (const bool refused : {true, false})
        for (const platform::testing::TypeOverArrival& a : platform::testing::TypeOverArrivals()) {
            SCOPED_TRACE(std::string(a.name) + (refused ? ", after a refusal" : ", after Enter"));
            CaseData c = CaseData::startValues();
            platform::ScriptedMessageBox messages;
            int done = 0;
            TitleDialog d(c, messages, [&] { ++done; }, nullptr);
            ShowActive(d);
            QLineEdit* irnm = Box(d, "txtIRNM");
            QLineEdit* title = Box(d, "txtTITLE");
            if (refused) {
                QTest::mouseClick(irnm, Qt::LeftButton);
                QTest::keyClick(irnm, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(irnm, "99999999999");
                QTest::mouseClick(d.findChild<QPushButton*>("comClose"), Qt::LeftButton);
                ASSERT_EQ(messages.shown.size(), 1u);
            } else {
                TextKeys::FocusSelectAll(title);
                QTest::keyClick(title, Qt::Key_Return);
            }
            ASSERT_TRUE(irnm->hasFocus());
            ASSERT_TRUE(WholeTextSelected(irnm));
            a.go(irnm, title);
            const char* dir = std::getenv("MORV_SCREENSHOT_DIR");
            if (dir && refused && a.name == std::string("a click on the box itself")) {
                EXPECT_TRUE(d.grab().save(QString(dir) + "/frmTITLE_clicked_after_a_refusal.png"));
            }
            QTest::keyClicks(irnm, "3");
            EXPECT_EQ(irnm->text(), "3");
            QTest::mouseClick(d.findChild<QPushButton*>("comClose"), Qt::LeftButton);
            EXPECT_EQ(done, 1);
            EXPECT_EQ(c.IRNM, 3);
        }
}

// The title Enter moves on to, with its whole text selected, however the person comes back to it:
// the first click keeps the title selected, so the text typed replaces it; a second click puts
// the caret where it lands, here at the end of the title, so the text typed is added there. What
// "閉じる" stores is what the case file then holds.
TEST(TextKeys, TheFirstClickOnTheTitleEnterSelectedReplacesItAndTheSecondAppendsAtThePointer) {
    const std::string sample = "IO_Morventa sample: total stress, 5 layers, Kobe 1995 NIS090";
    const struct {
        int clicks;
        const char* typed;
        std::string title;
    } rows[] = {{1, "site B", "site B"}, {2, " X", sample + " X"}};
    for (const auto& r : rows)
        for (const platform::testing::TypeOverArrival& a : platform::testing::TypeOverArrivals()) {
            SCOPED_TRACE(std::string(a.name) + ", " + std::to_string(r.clicks) + " click(s)");
            const CaseFileRead opened = readCaseFile(std::filesystem::path(MORV_SOURCE_DIR) / "examples" / "morv2.dat",
                                                     CaseData::startValues());
            ASSERT_TRUE(opened.ok) << opened.error;
            CaseData c = opened.caseData;
            ASSERT_EQ(c.TITLE, sample);
            platform::ScriptedMessageBox messages;
            int done = 0;
            TitleDialog d(c, messages, [&] { ++done; }, nullptr);
            ShowActive(d);
            QLineEdit* title = Box(d, "txtTITLE");
            QTest::mouseClick(Box(d, "txtIRVMAX"), Qt::LeftButton);
            QTest::keyClick(Box(d, "txtIRVMAX"), Qt::Key_Return);  // the last box leads on to the title
            ASSERT_TRUE(title->hasFocus());
            a.go(title, Box(d, "txtIRNM"));
            platform::testing::ClicksAfter(a, title, r.clicks,
                                           platform::testing::PointAtCaret(title, static_cast<int>(title->text().size())));
            QTest::keyClicks(title, r.typed);
            EXPECT_EQ(title->text().toStdString(), r.title);
            QTest::mouseClick(d.findChild<QPushButton*>("comClose"), Qt::LeftButton);
            EXPECT_EQ(done, 1);
            const QTemporaryDir dir;
            const std::filesystem::path file = std::filesystem::path(dir.path().toStdString()) / "case.dat";
            ASSERT_TRUE(writeCaseFile(file, c, opened.ResStepCount).ok);
            const CaseFileRead saved = readCaseFile(file, CaseData::startValues());
            ASSERT_TRUE(saved.ok) << saved.error;
            EXPECT_EQ(saved.caseData.TITLE, r.title);
        }
}

}  // namespace
}  // namespace morv::app

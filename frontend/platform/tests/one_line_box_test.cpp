// A one-line box keeps of text that arrives other than by keys its first line, and in a box that
// takes a number its first cell: a spreadsheet's row, column or line end never runs into the
// number, and the box shows the text that is read. Every line edit of the program has the rule,
// with no code of its window.
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "platform/one_line_box.h"
#include "platform/tests/paste_routes.h"
#include "platform/tests/qt_app_env.h"

namespace morv::platform {
namespace {

using Takes = OneLineBox::Takes;

// What is kept of an arrival, the text around it as it was: `before|after` with the caret at `|`.
TEST(OneLineBox, AnArrivalKeepsItsFirstLineAndInANumberBoxItsFirstCell) {
    const struct {
        const char* name;
        QString before, arrival, after;
        Takes takes;
        QString kept;  // of the arrival
    } cases[] = {
        {"a row", "", "2.5\t2.0\t3.0", "", Takes::Number, "2.5"},
        {"a column", "", "1.5\n2.0\n3.0", "", Takes::Number, "1.5"},
        {"a line with CR LF", "", "12.5\r\n", "", Takes::Number, "12.5"},
        {"a line with CR", "", "12.5\r", "", Takes::Number, "12.5"},
        {"blanks stay", "", " 12.5 ", "", Takes::Number, " 12.5 "},
        {"a block of rows", "", "6\t8\n7\t9\n", "", Takes::Number, "6"},
        {"an empty first cell", "", "\t2.0", "", Takes::Number, ""},
        {"into the middle", "1", "2\t3", "5", Takes::Number, "2"},
        {"a line separator", "", QString("4") + QChar(0x2028) + "5", "", Takes::Number, "4"},
        {"a bell", "", "1\a2", "", Takes::Number, "12"},
        {"a title with a tab", "", "SITE\tA", "", Takes::Text, "SITE A"},
        {"a format with its line feed", "", "(5E15.6)\n", "", Takes::Text, "(5E15.6)"},
        {"a title's lines", "No.", "1\tSITE\r\nsecond line", " end", Takes::Text, "1 SITE"},
        {"full-width blanks stay", "", "　A　", "", Takes::Text, "　A　"},
        {"nothing to clean", "ab", "cd", "ef", Takes::Text, "cd"},
    };
    for (const auto& k : cases) {
        int caret = static_cast<int>(k.before.size() + k.arrival.size());
        EXPECT_EQ(OneLineBox::Cleaned(k.before + k.arrival + k.after, caret, k.takes), k.before + k.kept + k.after)
            << k.name;
        EXPECT_EQ(caret, k.before.size() + k.kept.size()) << k.name;
    }
}

// A window of a number box, a text box and a file dialog's name box, made as any window of the
// program makes its boxes: nothing but the property of the text box.
struct Boxes {
    QWidget window;
    QLineEdit* number = new QLineEdit("0", &window);
    QLineEdit* text = new QLineEdit("", &window);
    Boxes() {
        text->setProperty("takesText", true);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(number);
        layout->addWidget(text);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

TEST(OneLineBox, EveryRouteIntoEveryLineEditKeepsTheFirstCellOrLine) {
    const struct {
        const char* name;
        QString text;
        QString number;  // what the number box keeps
        QString title;   // what the text box keeps
    } texts[] = {
        {"a row", "2.5\t2.0\t3.0", "2.5", "2.5 2.0 3.0"},
        {"a column", "1.5\n2.0\n3.0", "1.5", "1.5"},
        {"a line with CR LF", "12.5\r\n", "12.5", "12.5"},
        {"blanks around", " 12.5 ", " 12.5 ", " 12.5 "},
    };
    for (const testing::PasteRoute& route : testing::PasteRoutes())
        for (const auto& t : texts) {
            SCOPED_TRACE(std::string(route.name) + ", " + t.name);
            Boxes w;
            if (!route.put(w.number, t.text)) break;  // no such route on this desktop
            EXPECT_EQ(w.number->text(), t.number);
            route.put(w.text, t.text);
            EXPECT_EQ(w.text->text(), t.title);
        }
}

// A paste into the middle of a text keeps the text after the caret; an input method's commit
// and the program's own setText are cleaned as well.
TEST(OneLineBox, TheTextAroundAnArrivalStaysAndEveryArrivalIsCleaned) {
    Boxes w;
    w.text->setText("SITE  B");
    w.text->setFocus();
    w.text->setCursorPosition(5);
    QGuiApplication::clipboard()->setText("A\tX\nsecond");
    QTest::keyClick(w.text, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w.text->text(), "SITE A X B");
    EXPECT_EQ(w.text->cursorPosition(), 8);

    w.number->setFocus();
    w.number->selectAll();
    QInputMethodEvent commit;
    commit.setCommitString("7\t8");
    QApplication::sendEvent(w.number, &commit);
    EXPECT_EQ(w.number->text(), "7");

    w.number->setText("6\t8");
    EXPECT_EQ(w.number->text(), "6");
    w.text->setText("loaded\ttitle\r\n");
    EXPECT_EQ(w.text->text(), "loaded title");
}

// A box given its text before it was ever shown has it cleaned as it is first shown.
TEST(OneLineBox, ATextGivenBeforeTheBoxIsShownIsCleanedWhenItIsShown) {
    QWidget window;
    auto* number = new QLineEdit("2.5\t2.0", &window);
    auto* text = new QLineEdit(&window);
    text->setProperty("takesText", true);
    text->setText("SITE\tA\n");
    auto* shown = new QLineEdit(&window);
    shown->setReadOnly(true);
    shown->setText("wave\tfile.txt");
    auto* layout = new QVBoxLayout(&window);
    for (QWidget* b : {number, text, shown}) layout->addWidget(b);
    window.show();
    EXPECT_EQ(number->text(), "2.5");
    EXPECT_EQ(text->text(), "SITE A");
    // a read-only box shows the value the program holds; the file writers refuse it
    EXPECT_EQ(shown->text(), "wave\tfile.txt");
}

// The name box of Qt's own file dialog and the file box of its print dialog take text: a name
// pasted with its line end keeps its first line, a tab a blank.
TEST(OneLineBox, TheNameBoxesOfQtsOwnDialogsTakeTheFirstLineOfAPastedName) {
    QFileDialog files;
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.show();
    QPrinter printer;
    QPrintDialog print(&printer);
    print.show();
    for (QLineEdit* name : {files.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")),
                            print.findChild<QLineEdit*>(QStringLiteral("filename"))}) {
        ASSERT_TRUE(name);
        testing::PasteRoutes().front().put(name, "case\t1.pdf\r\n");
        EXPECT_EQ(name->text(), "case 1.pdf") << name->window()->metaObject()->className();
    }
}

}  // namespace
}  // namespace morv::platform

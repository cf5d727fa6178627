// The print dialog on a machine with print queues (a CUPS server of the test's own): what it
// proposes, what it offers, and a printer chosen that has not the paper of a page.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

#include "modal_script.h"
#include "platform/qt_dialogs.h"
#include "platform/tests/private_cups.h"

namespace morv::platform {
namespace {

using app::testing::ModalScript;

// The options of the dialog opened with their button ("Options >>").
void OpenOptions(QPrintDialog* d) {
    auto* buttons = d->findChild<QDialogButtonBox*>();
    for (QAbstractButton* b : buttons->buttons())
        if (buttons->buttonRole(b) == QDialogButtonBox::ResetRole) QTest::mouseClick(b, Qt::LeftButton);
}

void TypeInto(QSpinBox* box, int value) {
    QLineEdit* text = box->findChild<QLineEdit*>();
    QTest::mouseClick(text, Qt::LeftButton);
    QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(text, QString::number(value));
    QTest::keyClick(text, Qt::Key_Tab);
}

void Press(QPrintDialog* d, QDialogButtonBox::StandardButton which) {
    QTest::mouseClick(d->findChild<QDialogButtonBox*>()->button(which), Qt::LeftButton);
}

// The dialog proposes the printer, copies and range chosen last while the program runs, and the
// paper and orientation of the first page; the field of single pages, which Qt's dialog refuses
// whatever is typed ("Invalid Pages Definition"), is not offered; a printer chosen that has not
// the paper of a page (A3) is told before anything prints, and the person chooses another
// printer in the dialog again, or no print; so is a printer removed while the dialog is open.
TEST(PrintDialog, ProposesTheLastChoiceAndAsksAboutAPaperThePrinterHasNot) {
    testing::PrivateCups cups;
    if (!cups.running()) GTEST_SKIP() << "no print server of the test's own: " << cups.whyNot();
    ASSERT_TRUE(cups.addQueue("OFFICE", true, true) && cups.addQueue("OTHER")) << cups.log();
    QWidget window;
    window.show();
    const PrintPages a4Landscape{3, [](int) { return PaperSetup{9, true}; }};

    // the first print: another printer, two copies, pages 2 to 3
    {
        QPrinter printer(QPrinter::HighResolution);
        bool pagesOffered = true;
        QPageLayout shown;
        ModalScript script;
        script.then<QPrintDialog>("the print dialog", [&](QPrintDialog* d) {
            shown = d->printer()->pageLayout();
            OpenOptions(d);
            auto* pages = d->findChild<QRadioButton*>("pagesRadioButton");
            pagesOffered = pages && pages->isVisible();
            auto* printers = d->findChild<QComboBox*>("printers");
            printers->setCurrentIndex(printers->findText("OTHER"));
            TypeInto(d->findChild<QSpinBox*>("copies"), 2);
            QTest::mouseClick(d->findChild<QRadioButton*>("printRange"), Qt::LeftButton);
            TypeInto(d->findChild<QSpinBox*>("from"), 2);
            TypeInto(d->findChild<QSpinBox*>("to"), 3);
            Press(d, QDialogButtonBox::Ok);
        });
        EXPECT_TRUE(ShowPrintDialog(printer, &window, a4Landscape));
        EXPECT_EQ(script.missing(), "");
        EXPECT_FALSE(pagesOffered);
        EXPECT_EQ(shown.pageSize().id(), QPageSize::A4);
        EXPECT_EQ(shown.orientation(), QPageLayout::Landscape);
        EXPECT_EQ(printer.printerName(), "OTHER");
        EXPECT_EQ(printer.copyCount(), 2);
        EXPECT_EQ(printer.fromPage(), 2);
        EXPECT_EQ(printer.toPage(), 3);
    }
    // the next print proposes them
    {
        QPrinter printer(QPrinter::HighResolution);
        std::string proposed;
        ModalScript script;
        script.then<QPrintDialog>("the print dialog", [&](QPrintDialog* d) {
            OpenOptions(d);
            proposed = d->findChild<QComboBox*>("printers")->currentText().toStdString() + ", " +
                       std::to_string(d->findChild<QSpinBox*>("copies")->value()) + " copies, " +
                       (d->findChild<QRadioButton*>("printRange")->isChecked() ? "pages " : "all pages ") +
                       std::to_string(d->findChild<QSpinBox*>("from")->value()) + "-" +
                       std::to_string(d->findChild<QSpinBox*>("to")->value());
            Press(d, QDialogButtonBox::Cancel);
        });
        EXPECT_FALSE(ShowPrintDialog(printer, &window, a4Landscape));
        EXPECT_EQ(proposed, "OTHER, 2 copies, pages 2-3");
    }
    // a printer chosen, then removed before the dialog is closed: told, nothing printed
    {
        ASSERT_TRUE(cups.addQueue("LATE"));
        QPrinter printer(QPrinter::HighResolution);
        std::string told;
        ModalScript script;
        script.then<QPrintDialog>("the print dialog", [&](QPrintDialog* d) {
            auto* printers = d->findChild<QComboBox*>("printers");
            printers->setCurrentIndex(printers->findText("LATE"));
            EXPECT_TRUE(cups.removeQueue("LATE"));
            Press(d, QDialogButtonBox::Ok);
        });
        script.then<QMessageBox>("the question", [&](QMessageBox* m) {
            told = m->text().toStdString();
            m->button(QMessageBox::No)->click();
        });
        EXPECT_FALSE(ShowPrintDialog(printer, &window, a4Landscape));
        EXPECT_EQ(script.missing(), "");
        EXPECT_EQ(told, "プリンタ LATE が見つかりません。\n別のプリンタを選びますか？\n（「いいえ」で印刷をやめます）");
    }
    // an A3 page on the office printer: asked; No prints nothing, Yes brings the dialog back
    const PrintPages a3{1, [](int) { return PaperSetup{8, false}; }};
    for (const bool another : {false, true}) {
        SCOPED_TRACE(another ? "another printer" : "no print");
        QPrinter printer(QPrinter::HighResolution);
        std::string asked;
        bool again = false;
        ModalScript script;
        script.then<QPrintDialog>("the print dialog", [&](QPrintDialog* d) {
            auto* printers = d->findChild<QComboBox*>("printers");
            printers->setCurrentIndex(printers->findText("OFFICE"));
            OpenOptions(d);
            QTest::mouseClick(d->findChild<QRadioButton*>("printAll"), Qt::LeftButton);
            Press(d, QDialogButtonBox::Ok);
        });
        script.then<QMessageBox>("the question", [&](QMessageBox* m) {
            asked = m->text().toStdString();
            m->button(another ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        if (another)
            script.then<QPrintDialog>("the print dialog again", [&](QPrintDialog* d) {
                again = true;
                Press(d, QDialogButtonBox::Cancel);
            });
        EXPECT_FALSE(ShowPrintDialog(printer, &window, a3));
        EXPECT_EQ(script.missing(), "");
        EXPECT_EQ(asked, "プリンタ OFFICE は A3 の用紙に印刷できません。\n別のプリンタを選びますか？\n（「いいえ」で印刷をやめます）");
        EXPECT_EQ(again, another);
    }
}

// A print into a PDF file is proposed again as a print into that file: the dialog's entry of
// the file is chosen and holds its name, so that the next print does not go to the default
// printer unasked.
TEST(PrintDialog, ProposesTheFileChosenLast) {
    testing::PrivateCups cups;
    if (!cups.running()) GTEST_SKIP() << "no print server of the test's own: " << cups.whyNot();
    ASSERT_TRUE(cups.addQueue("OFFICE", true, true)) << cups.log();
    QWidget window;
    window.show();
    const PrintPages a4{1, [](int) { return PaperSetup{9, false}; }};
    const QString file = QDir(QDir::tempPath()).filePath("morv-print-dialog-test.pdf");
    {
        QPrinter printer(QPrinter::HighResolution);
        ModalScript script;
        script.then<QPrintDialog>("the print dialog", [&](QPrintDialog* d) {
            auto* printers = d->findChild<QComboBox*>("printers");
            printers->setCurrentIndex(printers->count() - 1);
            auto* name = d->findChild<QLineEdit*>("filename");
            QTest::mouseClick(name, Qt::LeftButton);
            QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(name, file);
            Press(d, QDialogButtonBox::Ok);
        });
        EXPECT_TRUE(ShowPrintDialog(printer, &window, a4));
        EXPECT_EQ(script.missing(), "");
        EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
        EXPECT_EQ(printer.outputFileName(), file);
    }
    QPrinter printer(QPrinter::HighResolution);
    bool fileEntry = false;
    QString name;
    ModalScript script;
    script.then<QPrintDialog>("the print dialog", [&](QPrintDialog* d) {
        auto* printers = d->findChild<QComboBox*>("printers");
        fileEntry = printers->currentIndex() == printers->count() - 1;
        name = d->findChild<QLineEdit*>("filename")->text();
        Press(d, QDialogButtonBox::Ok);
    });
    EXPECT_TRUE(ShowPrintDialog(printer, &window, a4));
    EXPECT_EQ(script.missing(), "");
    EXPECT_TRUE(fileEntry);
    EXPECT_EQ(name, file);
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(printer.outputFileName(), file);
}

}  // namespace
}  // namespace morv::platform

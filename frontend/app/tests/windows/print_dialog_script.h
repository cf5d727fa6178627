// print_dialog_script.h - Qt's print dialog answered as a person answers it, for a ModalScript
// step: print into a PDF file, every page or a range of pages.
#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "modal_script.h"

namespace morv::app::testing {

// What the dialog offered: the last page of its range of pages (0: no range offered); and what a
// message after it told (empty: none came).
struct PrintDialogSeen {
    int lastPage = 0;
    std::string told;
};

// The step: "Print to File (PDF)" chosen (the last entry of the printer list, the only one on a
// machine without a printer) with the End key, the file's name typed into its box; for a range
// (from > 0) the options opened with their button, "pages from" clicked and both numbers typed;
// then the Print button clicked.
inline std::function<void(QPrintDialog*)> PrintIntoFile(std::string file, int from = 0, int to = 0,
                                                        PrintDialogSeen* seen = nullptr) {
    return [file, from, to, seen](QPrintDialog* d) {
        auto* printers = d->findChild<QComboBox*>("printers");
        auto* name = d->findChild<QLineEdit*>("filename");
        auto* buttons = d->findChild<QDialogButtonBox*>();
        ASSERT_TRUE(printers && name && buttons);
        printers->setFocus();
        QTest::keyClick(printers, Qt::Key_End);
        QTest::mouseClick(name, Qt::LeftButton);
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name, QString::fromStdString(file));
        auto* range = d->findChild<QRadioButton*>("printRange");
        auto* first = d->findChild<QSpinBox*>("from");
        auto* last = d->findChild<QSpinBox*>("to");
        ASSERT_TRUE(range && first && last);
        if (seen) seen->lastPage = range->isEnabled() ? first->maximum() : 0;
        if (from > 0) {
            for (QAbstractButton* b : buttons->buttons())  // "Options >>"
                if (buttons->buttonRole(b) == QDialogButtonBox::ResetRole) QTest::mouseClick(b, Qt::LeftButton);
            ASSERT_TRUE(range->isVisible() && range->isEnabled());
            QTest::mouseClick(range, Qt::LeftButton);
            for (auto [box, value] : {std::pair{first, from}, std::pair{last, to}}) {
                QLineEdit* text = box->findChild<QLineEdit*>();
                QTest::mouseClick(text, Qt::LeftButton);
                QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(text, QString::number(value));
                QTest::keyClick(text, Qt::Key_Tab);
            }
        }
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    };
}

// The print command of `button` clicked, and the print dialog it opens answered by PrintIntoFile;
// a message that comes after it is read and closed with OK.
inline PrintDialogSeen PrintWithTheDialog(QAbstractButton* button, const std::string& file, int from = 0, int to = 0) {
    PrintDialogSeen seen;
    ModalScript script;
    script.then<QPrintDialog>("the print dialog", PrintIntoFile(file, from, to, &seen));
    script.then<QMessageBox>("a message", [&seen](QMessageBox* m) {
        seen.told = m->text().toStdString();
        m->button(QMessageBox::Ok)->click();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    const std::string missing = script.missing();
    EXPECT_TRUE(missing.empty() || missing == "a message; ") << missing;
    return seen;
}

}  // namespace morv::app::testing

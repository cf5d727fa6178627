// "PDF保存" of the report window through Qt's own file dialog, as a person uses it: a name typed
// into the dialog's name box, Enter, and the question about an existing file answered.
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "modal_script.h"
#include "platform/preview_view.h"
#include "platform/tests/qt_app_env.h"
#include "report/report_window.h"
#include "report_fixture.h"
#include "temp_folder.h"

namespace morv::report {
namespace {

namespace fs = std::filesystem;
using app::testing::ModalScript;
using app::testing::ReadAll;
using testing::FixtureRun;

// "kasen6_report" typed and Enter (and Enter again, as a person does when nothing seems to
// happen) writes "kasen6_report.pdf"; an existing "kasen6_report.pdf" is asked about by that
// name (No keeps it and the dialog open, Yes replaces it), and a folder "kasen6_report/" beside
// it takes nothing.
TEST(ReportPdfDialog, ATypedNameGetsPdfAndAnExistingPdfIsAskedAbout) {
    struct Row {
        const char* what;
        bool pdfExists;
        bool folderBeside;
        bool replace;
    };
    const Row rows[] = {{"a new name", false, false, false},
                        {"a folder of the name beside", false, true, false},
                        {"an existing PDF kept", true, true, false},
                        {"an existing PDF replaced", true, true, true}};
    const std::string marker = "the report before";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        app::testing::TempFolder here;
        const fs::path pdf = here.path() / "kasen6_report.pdf";
        const fs::path folder = here.path() / "kasen6_report";
        if (row.pdfExists) std::ofstream(pdf, std::ios::binary) << marker;
        if (row.folderBeside) fs::create_directory(folder);

        FixtureRun run(7);
        ReportWindow w(run.sources());
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        ASSERT_GT(w.document().pageCount(), 0);

        QString question;
        bool stillOpenAfterNo = false;
        ModalScript script;
        script.then<QFileDialog>("the dialog", [&](QFileDialog* d) {
            auto* box = d->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_TRUE(box);
            box->setFocus();
            // to the folder first (the dialog starts in the last folder visited), then the name
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, QString::fromStdString(here.path().string()) + "/");
            QTest::keyClick(box, Qt::Key_Return);
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, "kasen6_report");
            QTest::keyClick(box, Qt::Key_Return);
            if (d->isVisible() && question.isEmpty()) QTest::keyClick(box, Qt::Key_Return);
        });
        if (row.pdfExists) {
            script.then<QMessageBox>("the question", [&](QMessageBox* m) {
                question = m->text();
                m->button(row.replace ? QMessageBox::Yes : QMessageBox::No)->click();
            });
            if (!row.replace)
                script.then<QFileDialog>("the dialog again", [&](QFileDialog* d) {
                    stillOpenAfterNo = d->isVisible();
                    QTest::keyClick(d, Qt::Key_Escape);
                });
        }
        QTest::mouseClick(w.preview()->findChild<QToolButton*>("comSavePdf"), Qt::LeftButton);
        EXPECT_EQ(script.missing(), "");
        if (row.folderBeside) {
            EXPECT_TRUE(fs::is_directory(folder) && fs::is_empty(folder)) << "written into the folder";
        } else {
            EXPECT_FALSE(fs::exists(folder)) << "written without .pdf";
        }
        if (row.pdfExists) {
            EXPECT_TRUE(question.contains("kasen6_report.pdf")) << question.toStdString();
        }
        if (row.pdfExists && !row.replace) {
            EXPECT_TRUE(stillOpenAfterNo);
            EXPECT_EQ(ReadAll(pdf), marker);
        } else {
            EXPECT_EQ(ReadAll(pdf).rfind("%PDF", 0), 0u);
        }
    }
}

}  // namespace
}  // namespace morv::report

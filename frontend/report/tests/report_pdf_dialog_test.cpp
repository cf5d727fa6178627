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
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "file_dialog_keys.h"
#include "full_folder.h"
#include "modal_script.h"
#include "platform/preview_view.h"
#include "platform/qt_dialogs.h"
#include "platform/tests/qt_app_env.h"
#include "report/report_window.h"
#include "report_fixture.h"
#include "temp_folder.h"

namespace morv::report {
namespace {

namespace fs = std::filesystem;
using app::testing::ModalScript;
using app::testing::ReadAll;
using app::testing::ClickRow;
using app::testing::EnterInNameBox;
using app::testing::FolderListing;
using app::testing::TypeIntoNameBox;
using app::testing::TypeOnAndEnter;
using testing::FixtureRun;

// The report of a seven-step run whose data folder is `dataFolder`, shown and active as a person
// sees it, after a first "PDF保存" in which "rep1" was typed: rep1.pdf lies in the data folder
// and is the name the dialog proposes from then on. `startedIn` is where that first dialog began.
struct ReportWithAFirstPdf {
    explicit ReportWithAFirstPdf(const fs::path& dataFolder) {
        run.c.DataFolder = dataFolder.string() + "/";
        window = std::make_unique<ReportWindow>(run.sources());
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        savePdf = window->preview()->findChild<QToolButton*>("comSavePdf");
        ModalScript first;
        first.then<QFileDialog>("the first PDF", [this](QFileDialog* d) {
            startedIn = d->directory().absolutePath().toStdString();
            TypeIntoNameBox(d, "rep1");
            if (d->isVisible()) d->reject();
        });
        QTest::mouseClick(savePdf, Qt::LeftButton);
        EXPECT_EQ(first.missing(), "");
    }
    FixtureRun run{7};
    std::unique_ptr<ReportWindow> window;
    QToolButton* savePdf = nullptr;
    std::string startedIn;
};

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
            // to the folder first (the dialog starts in the last folder visited), then the name
            TypeIntoNameBox(d, QString::fromStdString(here.path().string()) + "/");
            TypeIntoNameBox(d, "kasen6_report");
            if (question.isEmpty()) EnterInNameBox(d);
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

// The second try of "PDF保存" after a question answered No or a refusal. The data folder holds
// "rep1.pdf", saved by a first "PDF保存" so that the dialog proposes it (then marked, to be told
// from a PDF written anew), and a folder "x.pdf/".
// The first try is the proposed "rep1.pdf" and Enter or its row clicked and Enter (Qt's own
// question), "rep1" typed (the program's question about the completed name) or "x.pdf" typed (a
// folder, told); it is answered No. Then "rep2" typed as it comes, without selecting the name
// box's text first, and Enter writes "rep2.pdf", no other file appears and "rep1.pdf" is left as
// it was, whatever row the first try left selected in the list. Before all this a file dialog
// elsewhere was taken into another folder and cancelled: "PDF保存" still starts in the data
// folder.
TEST(ReportPdfDialog, AfterNoOrARefusalTheNameTypedNextIsTheOneWritten) {
    auto typeOver = [](const char* name) { return [name](QFileDialog* d) { TypeIntoNameBox(d, name); }; };
    struct Route {
        const char* what;
        std::function<void(QFileDialog*)> firstTry;
        const char* told;
    };
    const Route routes[] = {
        {"Qt's own question about the proposed name", [](QFileDialog* d) { TypeOnAndEnter(d, ""); }, "rep1.pdf"},
        {"Qt's own question about a row clicked",
         [](QFileDialog* d) {
             ClickRow(d, "rep1.pdf");
             TypeOnAndEnter(d, "");
         },
         "rep1.pdf"},
        {"the program's question", typeOver("rep1"), "rep1.pdf"},
        {"the folder refused", typeOver("x.pdf"), "x.pdf"}};
    for (const Route& route : routes) {
        SCOPED_TRACE(route.what);
        app::testing::TempFolder here;
        const fs::path rep1 = here.path() / "rep1.pdf", rep2 = here.path() / "rep2.pdf";
        const fs::path folder = here.path() / "x.pdf";
        fs::create_directory(folder);

        // another command's dialog taken into a folder and cancelled
        platform::QtFileDialog elsewhere(nullptr);
        elsewhere.initialFolder = folder.string();
        ModalScript away;
        away.then<QFileDialog>("another dialog", [](QFileDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
        EXPECT_FALSE(elsewhere.showOpen());
        EXPECT_EQ(away.missing(), "");

        ReportWithAFirstPdf report(here.path());
        QToolButton* savePdf = report.savePdf;
        EXPECT_EQ(report.startedIn, here.path().string());
        ASSERT_EQ(ReadAll(rep1).rfind("%PDF", 0), 0u);
        const std::string rep1Before = "the report before";  // a PDF written anew would be the same
        std::ofstream(rep1, std::ios::binary) << rep1Before;

        std::set<std::string> expected = FolderListing(here.path());
        expected.insert("rep2.pdf");
        QString proposed, told, toldAgain;
        ModalScript script;
        script
            .then<QFileDialog>("the dialog",
                               [&](QFileDialog* d) {
                                   proposed = d->findChild<QLineEdit*>("fileNameEdit")->text();
                                   route.firstTry(d);  // answered below
                                   TypeOnAndEnter(d, "rep2");
                                   TypeOnAndEnter(d, "");
                                   if (d->isVisible()) d->reject();  // the test goes on
                               })
            .then<QMessageBox>("the question or the message",
                               [&](QMessageBox* m) {
                                   told = m->text();
                                   m->button(m->button(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok)->click();
                               })
            .then<QMessageBox>("no question after the second try", [&](QMessageBox* m) {
                toldAgain = m->text();
                m->button(m->button(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok)->click();
            });
        QTest::mouseClick(savePdf, Qt::LeftButton);
        EXPECT_EQ(script.missing(), "no question after the second try; ") << toldAgain.toStdString();
        EXPECT_EQ(proposed.toStdString(), "rep1.pdf");
        EXPECT_TRUE(told.contains(route.told)) << told.toStdString();
        EXPECT_EQ(ReadAll(rep2).rfind("%PDF", 0), 0u) << "rep2.pdf not written";
        EXPECT_TRUE(ReadAll(rep1) == rep1Before) << "rep1.pdf replaced";
        EXPECT_TRUE(fs::is_empty(folder)) << "written into the folder x.pdf";
        EXPECT_EQ(FolderListing(here.path()), expected);
    }
}

// "PDF保存" that stops after its dialog leaves nothing of its try in the dialog. A first
// "PDF保存" writes "rep1.pdf" in the data folder: the name in use, which the dialog proposes from
// then on. Then "older" is typed in a folder with no room left, the question about its
// "older.pdf" is answered Yes and the PDF cannot be written (told), or the dialog is cancelled.
// The next "PDF保存" proposes rep1.pdf in the data folder, and Enter with Yes to the question
// writes it again; the older.pdf of the try is byte for byte as it was.
TEST(ReportPdfDialog, ASaveThatStopsLeavesNothingOfItsTryInTheDialog) {
    struct Stop {
        const char* what;
        bool full;  // "older" typed in a folder with no room left, else the dialog cancelled
    };
    const Stop stops[] = {{"a folder with no room left", true}, {"cancelled", false}};
    const std::string older = "an earlier PDF of one's own", marker = "the report before";
    for (const Stop& stop : stops) {
        SCOPED_TRACE(stop.what);
        app::testing::TempFolder here;
        app::testing::FullFolder full(here.path() / "full");
        if (stop.full && !full.usable()) continue;  // no tmpfs can be mounted here
        std::ofstream(full.path() / "older.pdf", std::ios::binary) << older;
        const fs::path rep1 = here.path() / "rep1.pdf";

        ReportWithAFirstPdf report(here.path());
        QToolButton* savePdf = report.savePdf;
        ASSERT_EQ(ReadAll(rep1).rfind("%PDF", 0), 0u);
        std::ofstream(rep1, std::ios::binary) << marker;  // a PDF written anew is told from it
        full.fill();

        QString told;
        ModalScript trying;
        trying.then<QFileDialog>("the try", [&](QFileDialog* d) {
            if (stop.full)
                TypeIntoNameBox(d, QString::fromStdString((full.path() / "older").string()));
            else
                QTest::keyClick(d, Qt::Key_Escape);
        });
        if (stop.full)
            trying
                .then<QMessageBox>("the question about older.pdf",
                                   [](QMessageBox* m) { m->button(QMessageBox::Yes)->click(); })
                .then<QMessageBox>("the PDF not written, told", [&](QMessageBox* m) {
                    told = m->text();
                    m->button(QMessageBox::Ok)->click();
                });
        QTest::mouseClick(savePdf, Qt::LeftButton);
        EXPECT_EQ(trying.missing(), "");
        EXPECT_EQ(ReadAll(full.path() / "older.pdf"), older);
        if (stop.full) {
            EXPECT_TRUE(told.contains("older.pdf")) << told.toStdString();
        }

        QString name, folder, asked;
        ModalScript next;
        next.then<QFileDialog>("the next PDF",
                               [&](QFileDialog* d) {
                                   name = d->findChild<QLineEdit*>("fileNameEdit")->text();
                                   folder = d->directory().absolutePath();
                                   EnterInNameBox(d);
                               })
            .then<QMessageBox>("the question about the name proposed",
                               [&](QMessageBox* m) {
                                   asked = m->text();
                                   m->button(m->button(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok)->click();
                               })
            .then<QMessageBox>("no message after the question", [&](QMessageBox* m) {
                told = m->text();
                m->button(QMessageBox::Ok)->click();
            });
        QTest::mouseClick(savePdf, Qt::LeftButton);
        EXPECT_EQ(next.missing(), "no message after the question; ") << told.toStdString();
        EXPECT_EQ(name.toStdString(), "rep1.pdf");
        EXPECT_EQ(folder.toStdString(), here.path().string()) << "the dialog started elsewhere";
        EXPECT_TRUE(asked.contains("rep1.pdf")) << asked.toStdString();
        EXPECT_EQ(ReadAll(rep1).rfind("%PDF", 0), 0u) << "rep1.pdf not written again";
        EXPECT_EQ(ReadAll(full.path() / "older.pdf"), older);
    }
}

// What a showing of the dialog proposes: the name in its name box and the folder it starts in.
std::pair<std::string, std::string> Proposal(QFileDialog* d) {
    return {d->findChild<QLineEdit*>("fileNameEdit")->text().toStdString(), d->directory().absolutePath().toStdString()};
}

// The first "PDF保存" of a case proposes the case's own name with ".pdf" (site6.pdf for
// site6.dat) in the data folder, and so does the next one after a try that came to nothing: the
// dialog cancelled, a folder of the name refused, No to the question about an existing PDF of
// the name. Enter on the name proposed writes site6.pdf, and from then on the PDF saved last is
// proposed: after "rep1" is saved, rep1.pdf in the data folder.
TEST(ReportPdfDialog, TheFirstPdfProposesTheCasesOwnName) {
    enum class First { Enter, Cancel, FolderRefused, NoToTheQuestion };
    struct Route {
        const char* what;
        First first;
    };
    const Route routes[] = {{"Enter on the name proposed", First::Enter},
                            {"cancelled", First::Cancel},
                            {"a folder of the name refused", First::FolderRefused},
                            {"No to the question about the PDF of the name", First::NoToTheQuestion}};
    const std::string marker = "the report before";
    for (const Route& route : routes) {
        SCOPED_TRACE(route.what);
        app::testing::TempFolder here;
        const fs::path site6 = here.path() / "site6.pdf";
        if (route.first == First::FolderRefused) fs::create_directory(site6);
        if (route.first == First::NoToTheQuestion) std::ofstream(site6, std::ios::binary) << marker;

        FixtureRun run(7);
        run.c.CaseName = "site6";
        run.c.CasePath = (here.path() / "site6.dat").string();
        run.c.DataFolder = here.path().string() + "/";
        ReportWindow w(run.sources());
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        QToolButton* savePdf = w.preview()->findChild<QToolButton*>("comSavePdf");

        // Each showing: the name proposed and the folder it starts in.
        std::vector<std::pair<std::string, std::string>> proposed;
        auto look = [&proposed](QFileDialog* d) { proposed.push_back(Proposal(d)); };
        const bool answered = route.first == First::FolderRefused || route.first == First::NoToTheQuestion;
        bool openAfterTheAnswer = false;
        ModalScript first;
        first.then<QFileDialog>("the first PDF", [&](QFileDialog* d) {
            look(d);
            if (route.first == First::Cancel) {
                QTest::keyClick(d, Qt::Key_Escape);
                return;
            }
            EnterInNameBox(d);  // the refusal or the question is answered meanwhile
            openAfterTheAnswer = d->isVisible();
            if (answered) QTest::keyClick(d->findChild<QLineEdit*>("fileNameEdit"), Qt::Key_Escape);
            if (d->isVisible()) d->reject();  // no name to save under: the test goes on
        });
        if (answered)
            first.then<QMessageBox>("the refusal or the question", [](QMessageBox* m) {
                m->button(m->button(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok)->click();
            });
        QTest::mouseClick(savePdf, Qt::LeftButton);
        EXPECT_EQ(first.missing(), "");
        EXPECT_EQ(openAfterTheAnswer, answered);
        if (route.first == First::Enter) {
            EXPECT_EQ(ReadAll(site6).rfind("%PDF", 0), 0u) << "site6.pdf not written";
        } else if (route.first == First::NoToTheQuestion) {
            EXPECT_EQ(ReadAll(site6), marker);
        } else if (route.first == First::FolderRefused) {
            EXPECT_TRUE(fs::is_directory(site6) && fs::is_empty(site6));
        } else {
            EXPECT_FALSE(fs::exists(site6));
        }

        ModalScript next;
        next.then<QFileDialog>("the next PDF", [&](QFileDialog* d) {
            look(d);
            TypeIntoNameBox(d, "rep1");
            if (d->isVisible()) d->reject();
        });
        QTest::mouseClick(savePdf, Qt::LeftButton);
        EXPECT_EQ(next.missing(), "");
        EXPECT_EQ(ReadAll(here.path() / "rep1.pdf").rfind("%PDF", 0), 0u) << "rep1.pdf not written";

        ModalScript last;
        last.then<QFileDialog>("the PDF after rep1", [&](QFileDialog* d) {
            look(d);
            QTest::keyClick(d, Qt::Key_Escape);
        });
        QTest::mouseClick(savePdf, Qt::LeftButton);
        EXPECT_EQ(last.missing(), "");

        const std::string folder = here.path().string();
        const std::vector<std::pair<std::string, std::string>> expected = {
            {"site6.pdf", folder}, {"site6.pdf", folder}, {"rep1.pdf", folder}};
        EXPECT_EQ(proposed, expected);
    }
}

// A first "PDF保存" on the case's own name in a data folder with no room left: the PDF is not
// written (told, naming site6.pdf) and the next "PDF保存" proposes site6.pdf in the data folder
// again.
TEST(ReportPdfDialog, AFirstPdfThatCannotBeWrittenIsProposedAgain) {
    app::testing::TempFolder here;
    app::testing::FullFolder full(here.path() / "data");
    if (!full.usable()) GTEST_SKIP() << "no tmpfs can be mounted here";
    FixtureRun run(7);
    run.c.CaseName = "site6";
    run.c.DataFolder = full.path().string() + "/";
    ReportWindow w(run.sources());
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    full.fill();

    QString told;
    std::vector<std::pair<std::string, std::string>> proposed;
    ModalScript first;
    first.then<QFileDialog>("the first PDF", [&](QFileDialog* d) {
        proposed.push_back(Proposal(d));
        EnterInNameBox(d);
        if (d->isVisible()) d->reject();
    });
    first.then<QMessageBox>("the PDF not written, told", [&](QMessageBox* m) {
        told = m->text();
        m->button(QMessageBox::Ok)->click();
    });
    QTest::mouseClick(w.preview()->findChild<QToolButton*>("comSavePdf"), Qt::LeftButton);
    EXPECT_EQ(first.missing(), "");
    ModalScript second;
    second.then<QFileDialog>("the next PDF", [&](QFileDialog* d) {
        proposed.push_back(Proposal(d));
        QTest::keyClick(d, Qt::Key_Escape);
    });
    QTest::mouseClick(w.preview()->findChild<QToolButton*>("comSavePdf"), Qt::LeftButton);
    EXPECT_EQ(second.missing(), "");
    EXPECT_TRUE(told.contains("site6.pdf")) << told.toStdString();
    EXPECT_FALSE(fs::exists(full.path() / "site6.pdf"));
    const std::string folder = full.path().string();
    const std::vector<std::pair<std::string, std::string>> expected = {{"site6.pdf", folder}, {"site6.pdf", folder}};
    EXPECT_EQ(proposed, expected);
}

}  // namespace
}  // namespace morv::report

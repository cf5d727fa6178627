// The case commands through Qt's own file dialog, as a person uses it: a name typed into the
// dialog's name box, Enter, and the question about an existing file answered.
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include <chrono>
#include <fstream>
#include <map>
#include <functional>
#include <set>
#include <sstream>

#include "app/case_file.h"
#include "app/deck_writer.h"
#include "app/tests/full_folder.h"
#include "app/title_dialog.h"
#include "file_dialog_keys.h"
#include "modal_script.h"
#include "resultwin/tests/typing.h"
#include "window_fixture.h"

namespace morv::app {
namespace {

namespace fs = std::filesystem;
using testing::MainWindowTest;
using testing::ClickRow;
using testing::EnterInNameBox;
using testing::FolderListing;
using testing::ModalScript;
using testing::TypeIntoNameBox;
using testing::TypeOnAndEnter;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The dialog's button that accepts the name ("Save", or "Open" where a folder is to be opened).
QPushButton* AcceptButton(QFileDialog* d) {
    return d->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Save);
}

class CaseDialogTest : public MainWindowTest {
protected:
    CaseDialogTest() { realFileDialog = true; }

    // A fresh main window after a new analysis "runx" and a run of it: "runx.dat" beside its
    // result folder "runx/"; with `load`, the case file then loaded, as before "保存ﾌｧｲﾙの指定".
    void startAfterARunOfRunx(bool load) {
        start();
        std::error_code ec;
        fs::remove(dataFolder() / "runx.dat", ec);
        fs::remove_all(dataFolder() / "runx", ec);
        ModalScript first;
        first.then<QFileDialog>("new analysis", [](QFileDialog* d) { TypeIntoNameBox(d, "runx"); });
        click("comNew");
        ASSERT_EQ(first.missing(), "");
        ASSERT_TRUE(fs::is_regular_file(dataFolder() / "runx.dat"));
        fs::create_directory(dataFolder() / "runx");  // what a run of the case leaves
        if (load) {
            ModalScript loading;
            loading.then<QFileDialog>("load", [](QFileDialog* d) { TypeIntoNameBox(d, "runx.dat"); });
            click("comLoadControl");
            ASSERT_EQ(loading.missing(), "");
        }
    }
};

// A home folder whose name code page 932 cannot hold: the workspace's data folder lies under it.
class CaseUnderAFolderNamedWithEAcuteTest : public CaseDialogTest {
protected:
    CaseUnderAFolderNamedWithEAcuteTest() {
        const fs::path plain = documents;
        documents = plain.parent_path() / (plain.filename().string() + " café 😀");
        fs::rename(plain, documents);
    }
};

// The sample loaded, its save file chosen and the case saved in the workspace's data folder, as a
// person does through the main window's buttons and Qt's own file dialog: loaded again, the case
// has its data folder and finds its wave, with no message. A title with é typed in タイトルなど is
// refused as タイトルなど closes, naming the character, and the case file stays as it was.
TEST_F(CaseUnderAFolderNamedWithEAcuteTest, TheCaseLoadsBackWithItsFoldersAndATitleItCannotHoldIsRefused) {
    StepWindows windows;
    windows.set(MainButton::Title, TitleDialog::opener());
    start(std::move(windows));
    const fs::path data = dataFolder();
    const std::string folder = (data / "").string();
    ASSERT_EQ(session.caseData.DataFolder, folder);
    fs::copy_file(fs::path(MORV_SOURCE_DIR) / "examples" / "morv2.dat", data / "morv2.dat");
    fs::copy_file(fs::path(MORV_SOURCE_DIR) / "examples" / "NIS090.AT2", data / "NIS090.AT2");

    ModalScript first;
    first.then<QFileDialog>("load the sample", [](QFileDialog* d) { TypeIntoNameBox(d, "morv2.dat"); })
        .then<QFileDialog>("its save file", [](QFileDialog* d) { TypeIntoNameBox(d, "site6"); })
        .then<QFileDialog>("save", [](QFileDialog* d) { EnterInNameBox(d); })
        .then<QMessageBox>("the question", [](QMessageBox* m) { m->button(QMessageBox::Yes)->click(); });
    click("comLoadControl");
    click("comReContrl");
    click("comSave");
    ASSERT_EQ(first.missing(), "");
    ASSERT_TRUE(messages.shown.empty()) << messages.shown[0].text;
    const fs::path saved = data / "site6.dat";
    ASSERT_TRUE(fs::is_regular_file(saved));

    // the load starts elsewhere; the case file's whole name typed, as the input method hands é over
    session.caseData.DataFolder = session.caseData.WaveFolder = (installation / "").string();
    ModalScript again;
    again.then<QFileDialog>("load it again", [&](QFileDialog* d) {
        auto* name = d->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_TRUE(name);
        resultwin::testing::TypeOver(name, QString::fromStdString(saved.string()));
        QTest::keyClick(name, Qt::Key_Return);
    });
    click("comLoadControl");
    ASSERT_EQ(again.missing(), "");
    EXPECT_TRUE(messages.shown.empty()) << "the wave is found: " << messages.shown[0].text;
    EXPECT_EQ(session.caseData.DataFolder, folder);
    EXPECT_EQ(session.caseData.WaveFolder, folder);
    EXPECT_EQ(session.caseData.WavePath, (data / "NIS090.AT2").string());
    EXPECT_EQ(session.caseData.TITLE, "IO_Morventa sample: total stress, 5 layers, Kobe 1995 NIS090");

    const std::string before = ReadAll(saved);
    ModalScript choose;
    choose.then<QFileDialog>("its save file", [](QFileDialog* d) { TypeIntoNameBox(d, "site6"); })
        .then<QMessageBox>("the question", [](QMessageBox* m) { m->button(QMessageBox::Yes)->click(); });
    click("comReContrl");
    ASSERT_EQ(choose.missing(), "");
    click("comTITLE");
    QWidget* title = window->openWindow(MainButton::Title);
    ASSERT_TRUE(title);
    resultwin::testing::TypeOver(in<QLineEdit>(title, "txtTITLE"), "Café site");
    press(title, "comClose");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "タイトルの「é」（U+00E9）はシフトJISのファイルに書けない文字です");
    EXPECT_EQ(window->openWindow(MainButton::Title), title);
    EXPECT_EQ(session.caseData.TITLE, "IO_Morventa sample: total stress, 5 layers, Kobe 1995 NIS090");
    EXPECT_EQ(ReadAll(saved), before);
}

// "新規解析" with a bare name whose case file exists: the question names the file that would be
// written; No keeps it (and the dialog open, to be cancelled), Yes replaces it by the new case.
TEST_F(CaseDialogTest, ANewAnalysisAsksBeforeReplacingTheCaseFileOfATypedName) {
    start();
    const fs::path kept = dataFolder() / "keepme.dat";
    const std::string before = "a case of one's own\r\n";
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "Yes" : "No");
        std::ofstream(kept, std::ios::binary) << before;
        QString question;
        bool stillOpenAfterNo = false;
        ModalScript script;
        script.then<QFileDialog>("the file dialog", [](QFileDialog* d) { TypeIntoNameBox(d, "keepme"); })
            .then<QMessageBox>("the question", [&](QMessageBox* m) {
                question = m->text();
                m->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
            });
        if (!replace)
            script.then<QFileDialog>("the dialog again", [&](QFileDialog* d) {
                stillOpenAfterNo = d->isVisible();
                QTest::keyClick(d, Qt::Key_Escape);
            });
        click("comNew");
        EXPECT_EQ(script.missing(), "");
        EXPECT_TRUE(question.contains("keepme.dat")) << question.toStdString();
        EXPECT_FALSE(fs::exists(dataFolder() / "keepme"));
        if (!replace) {
            EXPECT_TRUE(stillOpenAfterNo);
            EXPECT_EQ(ReadAll(kept), before);
            EXPECT_FALSE(button("comTITLE")->isEnabled());
        } else {
            EXPECT_NE(ReadAll(kept), before);
            EXPECT_EQ(session.caseData.CaseName, "keepme");
            EXPECT_EQ(session.caseData.CasePath, kept.string());
            EXPECT_TRUE(button("comTITLE")->isEnabled());
        }
    }
}

// After a case named by a bare name has its result folder of the same name, the save proposes
// the case file itself: Enter asks about it and saves it beside the result folder, and the data
// folder stays where it was.
TEST_F(CaseDialogTest, ASaveAfterARunSavesBesideTheCaseNotInItsResultFolder) {
    start();
    ModalScript script;
    script.then<QFileDialog>("new analysis", [](QFileDialog* d) { TypeIntoNameBox(d, "h5case"); });
    click("comNew");
    ASSERT_EQ(script.missing(), "");
    ASSERT_TRUE(fs::exists(dataFolder() / "h5case.dat"));
    fs::create_directory(dataFolder() / "h5case");  // what a run of the case leaves
    const std::string dataFolderBefore = session.caseData.DataFolder;

    ModalScript save;
    QString proposed;
    save.then<QFileDialog>("save", [&](QFileDialog* d) {
            proposed = d->findChild<QLineEdit*>("fileNameEdit")->text();
            EnterInNameBox(d);
        })
        .then<QMessageBox>("the question", [](QMessageBox* m) { m->button(QMessageBox::Yes)->click(); });
    click("comSave");
    EXPECT_EQ(save.missing(), "");
    EXPECT_EQ(proposed.toStdString(), "h5case.dat");
    EXPECT_EQ(session.caseData.DataFolder, dataFolderBefore);
    EXPECT_EQ(session.caseData.CasePath, (dataFolder() / "h5case.dat").string());
    EXPECT_EQ(session.caseData.CaseName, "h5case");
    EXPECT_FALSE(fs::exists(dataFolder() / "h5case" / "h5case.dat"));
}

// After a run of a case "runx" its data folder holds the case file "runx.dat" and the result
// folder "runx/". In each command that saves a case, the name "runx" typed and Enter (and Enter
// again, as a person does when nothing seems to happen) means the case file: the question names
// "runx.dat"; No keeps it and the dialog open, Yes replaces it where it lies; nothing is written
// into the result folder and the data folder stays.
TEST_F(CaseDialogTest, ABareCaseNameBesideItsResultFolderNamesTheCaseFile) {
    struct Row {
        const char* command;
        bool loadFirst;  // "保存ﾌｧｲﾙの指定" follows the load of a case file
    };
    const Row rows[] = {{"comNew", false}, {"comReContrl", true}, {"comSave", false}};
    const fs::path caseFile = dataFolder() / "runx.dat";
    const fs::path resultFolder = dataFolder() / "runx";
    const std::string marker = "the case before\r\n";
    for (const Row& row : rows) {
        for (const bool replace : {false, true}) {
            SCOPED_TRACE(std::string(row.command) + (replace ? " Yes" : " No"));
            startAfterARunOfRunx(row.loadFirst);
            std::ofstream(caseFile, std::ios::binary) << marker;
            const std::string dataFolderBefore = session.caseData.DataFolder;

            QString question, labelOpening, labelTyped;
            bool stillOpenAfterNo = false;
            ModalScript script;
            script
                .then<QFileDialog>("the dialog",
                                   [&](QFileDialog* d) {
                                       // the button says what Enter will do: save
                                       QPushButton* accept = AcceptButton(d);
                                       labelOpening = accept->text();
                                       TypeIntoNameBox(d, "runx", false);
                                       QTest::qWait(100);  // what Qt does as the name changes, done
                                       labelTyped = accept->text();
                                       d->grab().save(QString::fromStdString(
                                           (fs::temp_directory_path() / "morv_case_dialog_runx.png").string()));
                                       EnterInNameBox(d);
                                       if (question.isEmpty()) EnterInNameBox(d);
                                   })
                .then<QMessageBox>("the question", [&](QMessageBox* m) {
                    question = m->text();
                    m->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
                });
            if (!replace)
                script.then<QFileDialog>("the dialog again", [&](QFileDialog* d) {
                    stillOpenAfterNo = d->isVisible();
                    QTest::keyClick(d, Qt::Key_Escape);
                });
            click(row.command);
            EXPECT_EQ(script.missing(), "");
            EXPECT_TRUE(question.contains("runx.dat")) << question.toStdString();
            EXPECT_EQ(labelTyped.toStdString(), labelOpening.toStdString());
            EXPECT_TRUE(fs::is_empty(resultFolder)) << "written into the result folder";
            EXPECT_EQ(session.caseData.DataFolder, dataFolderBefore);
            if (!replace) {
                EXPECT_TRUE(stillOpenAfterNo);
                EXPECT_EQ(ReadAll(caseFile), marker);
            } else {
                EXPECT_EQ(ReadAll(caseFile).rfind("IO_Morventa", 0), 0u);
                EXPECT_EQ(session.caseData.CasePath, caseFile.string());
                EXPECT_EQ(session.caseData.CaseName, "runx");
            }
        }
    }
}

// Around the result folder: a folder named like the case file itself cannot take the case and is
// told (the dialog stays open and nothing is written into the folder), whether the name is typed
// bare or whole; a name ending in "/" still opens its folder, where the case is then saved.
TEST_F(CaseDialogTest, AFolderNamedLikeTheCaseFileIsToldAndASlashOpensAFolder) {
    start();
    const fs::path folderLikeCase = dataFolder() / "runx.dat";
    fs::create_directory(folderLikeCase);
    for (const char* typed : {"runx", "runx.dat"}) {
        SCOPED_TRACE(typed);
        QString told;
        bool stillOpen = false;
        ModalScript script;
        script
            .then<QFileDialog>("the dialog",
                               [&](QFileDialog* d) {
                                   TypeIntoNameBox(d, typed);
                                   if (d->isVisible() && told.isEmpty()) EnterInNameBox(d);
                               })
            .then<QMessageBox>("the message", [&](QMessageBox* m) {
                told = m->text();
                QTest::keyClick(m, Qt::Key_Return);
            })
            .then<QFileDialog>("the dialog again", [&](QFileDialog* d) {
                stillOpen = d->isVisible() && d->directory() == QDir(QString::fromStdString(dataFolder().string()));
                QTest::keyClick(d, Qt::Key_Escape);
            });
        click("comNew");
        EXPECT_EQ(script.missing(), "");
        EXPECT_TRUE(told.contains("runx.dat") && told.contains("フォルダ")) << told.toStdString();
        EXPECT_TRUE(stillOpen);
        EXPECT_TRUE(fs::is_empty(folderLikeCase));
    }

    fs::create_directory(dataFolder() / "cases");
    ModalScript into;
    into.then<QFileDialog>("the dialog", [](QFileDialog* d) {
        TypeIntoNameBox(d, "cases/");
        TypeIntoNameBox(d, "inner");
    });
    click("comNew");
    EXPECT_EQ(into.missing(), "");
    EXPECT_TRUE(fs::is_regular_file(dataFolder() / "cases" / "inner.dat"));
    EXPECT_EQ(session.caseData.CasePath, (dataFolder() / "cases" / "inner.dat").string());
}

// The second try after a question answered No or a refusal, in each command that saves a case.
// The data folder holds the case file "runx.dat" with its result folder "runx/", and a folder
// "x.dat/". The first try is refused or answered No: "runx" typed (the program's question about
// the completed "runx.dat"), "runx.dat" typed whole or its row clicked and Enter pressed (Qt's
// own question) or "x.dat" typed (a folder, told). Then "other" is typed as it comes, without
// selecting the name box's text first, and Enter pressed (and Enter again, as a person does when
// nothing seems to happen): the name typed replaces the one refused, whatever row the first try
// left selected in the list. "other.dat" is written beside "runx.dat", no other file appears,
// nothing goes into a folder and nothing else is replaced.
TEST_F(CaseDialogTest, AfterNoOrARefusalTheNameTypedNextIsTheOneWritten) {
    struct Route {
        const char* what;
        std::function<void(QFileDialog*)> firstTry;
        const char* told;  // what the question or the message names
    };
    const Route routes[] = {
        {"the program's question", [](QFileDialog* d) { TypeIntoNameBox(d, "runx"); }, "runx.dat"},
        {"Qt's own question", [](QFileDialog* d) { TypeIntoNameBox(d, "runx.dat"); }, "runx.dat"},
        {"Qt's own question about a row clicked",
         [](QFileDialog* d) {
             ClickRow(d, "runx.dat");
             TypeOnAndEnter(d, "");
         },
         "runx.dat"},
        {"the folder refused", [](QFileDialog* d) { TypeIntoNameBox(d, "x.dat"); }, "x.dat"}};
    const char* commands[] = {"comNew", "comReContrl", "comSave"};
    const fs::path caseFile = dataFolder() / "runx.dat";
    const fs::path resultFolder = dataFolder() / "runx";
    const fs::path folderLikeCase = dataFolder() / "x.dat";
    const fs::path other = dataFolder() / "other.dat";
    const std::string marker = "the case before\r\n";
    for (const char* command : commands) {
        for (const Route& route : routes) {
            SCOPED_TRACE(std::string(command) + ", " + route.what);
            std::error_code ec;
            for (const fs::path& p : {folderLikeCase, other}) fs::remove_all(p, ec);
            startAfterARunOfRunx(std::string(command) == "comReContrl");
            fs::create_directory(folderLikeCase);
            std::ofstream(caseFile, std::ios::binary) << marker;
            const std::string dataFolderBefore = session.caseData.DataFolder;
            std::set<std::string> expected = FolderListing(dataFolder());
            expected.insert("other.dat");

            QString told, toldAgain;
            ModalScript script;
            script
                .then<QFileDialog>("the dialog",
                                   [&](QFileDialog* d) {
                                       route.firstTry(d);  // answered below
                                       TypeOnAndEnter(d, "other");
                                       TypeOnAndEnter(d, "");
                                       if (d->isVisible()) d->reject();  // the test goes on
                                   })
                .then<QMessageBox>("the question or the message", [&](QMessageBox* m) {
                    told = m->text();
                    m->button(m->button(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok)->click();
                })
                .then<QMessageBox>("no question after the second try", [&](QMessageBox* m) {
                    toldAgain = m->text();
                    m->button(m->button(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok)->click();
                });
            click(command);
            EXPECT_EQ(script.missing(), "no question after the second try; ") << toldAgain.toStdString();
            EXPECT_TRUE(told.contains(route.told)) << told.toStdString();
            EXPECT_TRUE(fs::is_regular_file(other)) << "other.dat not written beside runx.dat";
            EXPECT_EQ(FolderListing(dataFolder()), expected);
            EXPECT_TRUE(fs::is_empty(resultFolder)) << "written into the result folder";
            EXPECT_TRUE(fs::is_empty(folderLikeCase)) << "written into the folder x.dat";
            EXPECT_EQ(ReadAll(caseFile), marker);
            EXPECT_EQ(session.caseData.CasePath, other.string());
            EXPECT_EQ(session.caseData.CaseName, "other");
            EXPECT_EQ(session.caseData.DataFolder, dataFolderBefore);
        }
    }
}

// The second try begun with a click into the name box, which the dialog selected for the person
// after No to the question or after the refusal of a folder: the name typed then is the name
// used, never the refused name with the new one added to it.
TEST_F(CaseDialogTest, AfterNoOrARefusalAClickIntoTheNameBoxAndTheNameTypedWriteThatName) {
    const struct {
        const char* what;
        const char* first;
    } routes[] = {{"the program's question", "runx"}, {"the folder refused", "x.dat"}};
    const fs::path other = dataFolder() / "other.dat";
    for (const auto& route : routes) {
        SCOPED_TRACE(route.what);
        std::error_code ec;
        fs::remove_all(dataFolder() / "x.dat", ec);
        fs::remove(other, ec);
        startAfterARunOfRunx(false);
        fs::create_directory(dataFolder() / "x.dat");
        QString typedAfterTheClick;
        ModalScript script;
        script
            .then<QFileDialog>("the dialog",
                               [&](QFileDialog* d) {
                                   TypeIntoNameBox(d, route.first);  // answered below
                                   QApplication::processEvents();
                                   auto* box = d->findChild<QLineEdit*>("fileNameEdit");
                                   QTest::mouseClick(box, Qt::LeftButton);
                                   QTest::keyClicks(box, "other");
                                   typedAfterTheClick = box->text();
                                   QTest::keyClick(box, Qt::Key_Return);
                                   if (d->isVisible()) d->reject();  // the test goes on
                               })
            .then<QMessageBox>("the question or the message", [&](QMessageBox* m) {
                m->button(m->button(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok)->click();
            });
        click("comSave");
        EXPECT_EQ(script.missing(), "");
        EXPECT_EQ(typedAfterTheClick, "other");
        EXPECT_TRUE(fs::is_regular_file(other)) << "other.dat not written";
        EXPECT_EQ(session.caseData.CaseName, "other");
        fs::remove_all(dataFolder() / "x.dat", ec);
    }
}

// A command that stops before it replaces the case leaves nothing of its try in the file dialog.
// The sample case is loaded and given the save file runb.dat, and 新規解析, 既存ファイルの読込 or
// the deck import of a file in another folder stops: No to the question about the title typed
// into タイトルなど, a file that cannot be read, or a new case's file that cannot be written (a
// full folder). Then 解析ﾌｧｲﾙの作成･保存 proposes runb.dat in the data folder, and Enter with Yes to
// the question every re-save asks writes runb.dat again; 保存ﾌｧｲﾙの指定 proposes "morv2.dat" in
// the data folder; 既存ファイルの読込 starts in the data folder. The files of the try stay as they
// were, and no file of its name appears. Driven through Qt's own dialogs and message boxes.
TEST_F(CaseDialogTest, ACommandThatStopsLeavesNothingOfItsTryInTheFileDialog) {
    realMessages = true;
    const fs::path elsewhere = documents / "elsewhere";
    fs::create_directories(elsewhere);
    struct Stop {
        const char* what;
        const char* button;
        std::string typed;     // typed into the dialog's name box
        bool titleTyped;       // a title typed and left in タイトルなど: the question, answered No
    };
    testing::FullFolder full(documents / "full");
    const Stop stops[] = {
        {"既存ファイルの読込, No", "comLoadControl", (elsewhere / "casea.dat").string(), true},
        {"既存ファイルの読込, a file that cannot be read", "comLoadControl", (elsewhere / "broken.dat").string(), false},
        {"新規解析, No", "comNew", (elsewhere / "fresh").string(), true},
        {"新規解析, a full folder", "comNew", (full.path() / "fresh").string(), false},
        {"MORVENTAファイルの読込, No", "comLoadFile", (elsewhere / "casea.deck").string(), true},
        {"MORVENTAファイルの読込, a deck that cannot be read", "comLoadFile", (elsewhere / "broken.deck").string(), false},
    };
    enum class Then { Save, ChooseSaveFile, Load };
    const std::pair<Then, const char*> thens[] = {
        {Then::Save, "then 解析ﾌｧｲﾙの作成･保存"}, {Then::ChooseSaveFile, "then 保存ﾌｧｲﾙの指定"}, {Then::Load, "then 既存ファイルの読込"}};
    const fs::path data = dataFolder();
    const fs::path runb = data / "runb.dat";
    bool filesMade = false;
    std::map<std::string, std::string> declined;  // the files of the tries, as they were made
    for (const Stop& stop : stops)
        for (const auto& [then, thenWhat] : thens) {
            SCOPED_TRACE(std::string(stop.what) + ", " + thenWhat);
            // a full folder takes the right to mount a file system, or a user other than root
            if (stop.typed.starts_with(full.path().string()) && !full.usable()) continue;
            window.reset();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            StepWindows windows;
            windows.set(MainButton::Title, TitleDialog::opener());
            start(std::move(windows));
            if (!filesMade) {
                fs::copy_file(fs::path(MORV_SOURCE_DIR) / "examples" / "morv2.dat", data / "morv2.dat");
                fs::copy_file(fs::path(MORV_SOURCE_DIR) / "examples" / "NIS090.AT2", data / "NIS090.AT2");
                const CaseFileRead sample = readCaseFile(data / "morv2.dat", CaseData::startValues());
                ASSERT_TRUE(sample.ok) << sample.error;
                CaseData another = sample.caseData;
                another.TITLE = "ANOTHER CASE";
                ASSERT_TRUE(writeCaseFile(elsewhere / "casea.dat", another, 0).ok);
                ASSERT_TRUE(writeDeckFile(elsewhere / "casea.deck", another).ok);
                std::ofstream(elsewhere / "broken.dat", std::ios::binary) << "IO_Morventa 2.1.0\r\ntitle\r\n 0 0\r\n";
                std::ofstream(elsewhere / "broken.deck", std::ios::binary) << "title only\r\n";
                for (const char* name : {"casea.dat", "casea.deck", "broken.dat", "broken.deck"})
                    declined[name] = ReadAll(elsewhere / name);
                full.fill();
                filesMade = true;
            }
            fs::remove(runb);
            // the files as made, whatever an earlier row did
            for (const auto& [file, bytes] : declined) std::ofstream(elsewhere / file, std::ios::binary) << bytes;
            for (const fs::path& folderOfTry : {elsewhere, data})
                for (const char* made : {"fresh.dat", "casea.dat.dat"}) fs::remove(folderOfTry / made);
            // the sample case loaded and given its save file, runb.dat
            ModalScript begin;
            begin.then<QFileDialog>("load the sample", [](QFileDialog* d) { TypeIntoNameBox(d, "morv2.dat"); })
                .then<QFileDialog>("its save file", [](QFileDialog* d) { TypeIntoNameBox(d, "runb"); });
            click("comLoadControl");
            click("comReContrl");
            ASSERT_EQ(begin.missing(), "");
            ASSERT_TRUE(fs::is_regular_file(runb));
            if (stop.titleTyped) {
                click("comTITLE");
                QWidget* title = window->openWindow(MainButton::Title);
                ASSERT_TRUE(title);
                auto* box = in<QLineEdit>(title, "txtTITLE");
                box->setFocus();
                box->selectAll();
                QTest::keyClicks(box, "TYPED TITLE");
            }
            const CaseData before = session.caseData;

            ModalScript trying;
            trying.then<QFileDialog>("the try", [&](QFileDialog* d) { TypeIntoNameBox(d, QString::fromStdString(stop.typed)); })
                .then<QMessageBox>("the question or the message", [](QMessageBox* m) {
                    m->button(m->button(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok)->click();
                });
            if (stop.button == std::string("comLoadFile"))
                button("comLoadFile")->click();  // the hidden deck import
            else
                click(stop.button);
            QApplication::processEvents();
            ASSERT_EQ(trying.missing(), "");
            ASSERT_TRUE(session.caseData == before) << "the case changed";

            // the next command, as a person answers it
            QString name, folder, asked;
            ModalScript next;
            next.then<QFileDialog>("the next dialog", [&](QFileDialog* d) {
                name = d->findChild<QLineEdit*>("fileNameEdit")->text();
                folder = d->directory().absolutePath();
                if (then == Then::Save)
                    EnterInNameBox(d);
                else
                    QTest::keyClick(d, Qt::Key_Escape);
            });
            if (then == Then::Save) {
                next.then<QMessageBox>("the question about runb.dat", [&](QMessageBox* m) {
                    asked = m->text();
                    m->button(m->button(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok)->click();
                });
                fs::last_write_time(runb, fs::file_time_type::clock::now() - std::chrono::hours(1));
            }
            const auto written = fs::last_write_time(runb);
            click(then == Then::Save ? "comSave" : then == Then::ChooseSaveFile ? "comReContrl" : "comLoadControl");
            EXPECT_EQ(next.missing(), "");
            EXPECT_EQ(name.toStdString(), then == Then::ChooseSaveFile ? "morv2.dat" : "runb.dat");
            EXPECT_EQ(fs::path(folder.toStdString()), fs::canonical(data)) << "the dialog started elsewhere";
            if (then == Then::Save) {
                EXPECT_TRUE(asked.contains("runb.dat")) << asked.toStdString();
                EXPECT_GT(fs::last_write_time(runb), written) << "runb.dat not saved again";
                EXPECT_EQ(session.caseData.CasePath, runb.string());
            }
            for (const auto& [file, bytes] : declined) EXPECT_TRUE(ReadAll(elsewhere / file) == bytes) << file << " changed";
            for (const fs::path& folderOfTry : {elsewhere, full.path(), data})
                for (const char* made : {"fresh.dat", "fresh", "casea.dat.dat"})
                    EXPECT_FALSE(fs::exists(folderOfTry / made)) << folderOfTry / made;
        }
}

}  // namespace
}  // namespace morv::app

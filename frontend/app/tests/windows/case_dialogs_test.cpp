// The case commands through Qt's own file dialog, as a person uses it: a name typed into the
// dialog's name box, Enter, and the question about an existing file answered.
#include <QFileDialog>
#include <QMessageBox>

#include <fstream>
#include <sstream>

#include "modal_script.h"
#include "window_fixture.h"

namespace morv::app {
namespace {

namespace fs = std::filesystem;
using testing::MainWindowTest;
using testing::ModalScript;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Types `name` into the dialog's name box in place of what it proposes, then presses Enter.
void TypeNameAndEnter(QFileDialog* d, const QString& name) {
    auto* box = d->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_TRUE(box);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, name);
    QTest::keyClick(box, Qt::Key_Return);
}

void Enter(QFileDialog* d) {
    auto* box = d->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_TRUE(box);
    QTest::keyClick(box, Qt::Key_Return);
}

class CaseDialogTest : public MainWindowTest {
protected:
    CaseDialogTest() { realFileDialog = true; }
};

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
        script.then<QFileDialog>("the file dialog", [](QFileDialog* d) { TypeNameAndEnter(d, "keepme"); })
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
    script.then<QFileDialog>("new analysis", [](QFileDialog* d) { TypeNameAndEnter(d, "h5case"); });
    click("comNew");
    ASSERT_EQ(script.missing(), "");
    ASSERT_TRUE(fs::exists(dataFolder() / "h5case.dat"));
    fs::create_directory(dataFolder() / "h5case");  // what a run of the case leaves
    const std::string dataFolderBefore = session.caseData.DataFolder;

    ModalScript save;
    QString proposed;
    save.then<QFileDialog>("save", [&](QFileDialog* d) {
            proposed = d->findChild<QLineEdit*>("fileNameEdit")->text();
            Enter(d);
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

}  // namespace
}  // namespace morv::app

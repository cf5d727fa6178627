// The stress-strain and stress-path viewer as a user drives it: selection panel, paging and
// status label, printing to PDF, export and its failure; and the viewer over a real run of the
// sample case, saved as a picture to look at.
#include "histories/frm_view_str.h"

#include <QCheckBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "app/tests/full_folder.h"
#include "app/tests/sample_case.h"
#include "app/tests/temp_folder.h"
#include "app/tests/windows/print_dialog_script.h"
#include "platform/draw_picture_box.h"
#include "platform/tests/qt_app_env.h"
#include "platform/tests/run_command.h"

namespace morv::histories {
namespace {

namespace fs = std::filesystem;
using app::testing::TempFolder;

// A case of nl layers (1 m each), every one at or below the water table, sand; a run of the
// same layers with three stored steps of a small loop in every layer.
app::Session SessionOf(int nl, int istp = 1, int runLayers = -1) {
    app::Session s;
    s.caseData.NL = static_cast<std::int16_t>(nl);
    s.caseData.ISTP = static_cast<std::int16_t>(istp);
    for (int i = 1; i <= nl; ++i) {
        s.caseData.LayBelowWater[i] = 1;
        s.caseData.LayDepth[i] = static_cast<float>(i);
    }
    const int rl = runLayers < 0 ? nl : runLayers;
    s.results = app::ResultStore(rl, 3);
    const int rows = rl + 1;
    for (int j = 1; j <= 3; ++j) {
        float* v = s.results.slotValues(j);
        for (int i = 1; i <= rl; ++i) {
            v[(app::ResStress - 1) * rows + i - 1] = 10.0f * (j - 2);
            v[(app::ResStrain - 1) * rows + i - 1] = 0.1f * (j - 2);
            v[(app::ResSigV - 1) * rows + i - 1] = 50.0f - j;
        }
    }
    float* m = s.results.maxValues();
    for (int i = 1; i <= rl; ++i) {
        m[(app::ResStress - 1) * rows + i - 1] = 10.0f;
        m[(app::ResStrain - 1) * rows + i - 1] = 0.1f;
        m[(app::ResSigV - 1) * rows + i - 1] = 49.0f;
    }
    return s;
}

struct Viewer {
    app::Session session;
    LoopViewState state;
    platform::ScriptedMessageBox messages;
    std::unique_ptr<frmViewSTR> w;
    explicit Viewer(app::Session s) : session(std::move(s)) { open(); }
    void open() {
        w = std::make_unique<frmViewSTR>(session, state);
        w->setMessageBox(&messages);
        w->show();
    }
    void click(const char* name) {
        auto* b = w->findChild<QPushButton*>(name);
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }
    QCheckBox* box(int i) { return w->findChild<QCheckBox*>(QStringLiteral("chkYN_%1").arg(i)); }
    QString status() const { return w->status(); }
    int shownPicture() const {
        int shown = 0;
        for (int p = 1; p <= kLoopPictures; ++p)
            if (!w->picture(p)->isHidden()) shown = shown ? -1 : p;
        return shown;
    }
};

TEST(FrmViewSTR, SevenLayersMakeTwoPagesAndTheStatusFollowsThePaging) {
    Viewer v(SessionOf(7));
    EXPECT_EQ(v.status(), "");  // nothing selected yet: an empty first page
    EXPECT_EQ(v.shownPicture(), 1);
    v.click("comSelect");
    EXPECT_TRUE(v.w->findChild<QWidget*>("PicSelect")->isVisible());
    for (int i = 0; i < kLayerChecks; ++i) EXPECT_EQ(v.box(i)->isVisible(), i < 7) << i;
    EXPECT_EQ(v.box(0)->text(), "Layer No.1（液状化対象層）");
    v.click("comCloseS");
    EXPECT_FALSE(v.w->findChild<QWidget*>("PicSelect")->isVisible());
    EXPECT_EQ(v.status(), "1/2ページ目");
    EXPECT_EQ(v.state.LoopPageCount, 2);
    v.click("comMAE");
    EXPECT_EQ(v.status(), "1/2ページ目");
    v.click("comTUGI");
    EXPECT_EQ(v.status(), "2/2ページ目");
    EXPECT_EQ(v.shownPicture(), 2);
    v.click("comTUGI");
    EXPECT_EQ(v.status(), "2/2ページ目");
    v.click("comMAE");
    EXPECT_EQ(v.status(), "1/2ページ目");
    EXPECT_EQ(v.shownPicture(), 1);

    // Page 1 holds a drawing: some pixels are not white.
    const QImage page = v.w->picture(1)->image();
    int dark = 0;
    for (int y = 0; y < page.height(); y += 2)
        for (int x = 0; x < page.width(); x += 2) dark += qGray(page.pixel(x, y)) < 128;
    EXPECT_GT(dark, 100);

    // A deselected layer leaves the list at the next close: 6 layers, still two pages.
    v.click("comSelect");
    v.box(2)->click();
    EXPECT_EQ(v.state.LoopDeselected[3], 1);
    v.click("comCloseS");
    EXPECT_EQ(v.state.LoopCount, 6);
    EXPECT_EQ(v.status(), "1/2ページ目");

    // The state outlives the window: a new window draws the remembered list again.
    v.click("comTUGI");
    v.click("comEND");
    v.open();
    EXPECT_EQ(v.status(), "1/2ページ目");
    EXPECT_EQ(v.shownPicture(), 1);
}

TEST(FrmViewSTR, TargetsOnlyInATotalStressCaseEmptiesTheListAndKeepsThePages) {
    Viewer v(SessionOf(4, 0));
    v.click("comSelect");
    v.click("comCloseS");
    EXPECT_EQ(v.status(), "1/1ページ目");
    v.click("comSelect");
    v.click("comSW");
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(v.box(i)->isChecked());
        EXPECT_EQ(v.box(i)->text(), QString("Layer No.%1").arg(i + 1));
    }
    v.click("comCloseS");
    EXPECT_EQ(v.state.LoopCount, 0);
    EXPECT_EQ(v.status(), "1/1ページ目");  // nothing drawn, nothing changed
    EXPECT_EQ(v.state.LoopPageCount, 1);
    v.click("comALL");
    EXPECT_TRUE(v.box(3)->isChecked());
}

TEST(FrmViewSTR, BoxesComeBackWhenTheCaseGainsLayersAndTheListKeepsToTheRun) {
    Viewer v(SessionOf(3));
    v.click("comSelect");
    EXPECT_FALSE(v.box(5)->isVisible());
    v.click("comCloseS");
    v.session.caseData = SessionOf(12).caseData;  // the case now has 12 layers, the run 3
    v.click("comSelect");
    for (int i = 0; i < kLayerChecks; ++i) EXPECT_TRUE(v.box(i)->isVisible()) << i;
    v.click("comDOWN");
    EXPECT_EQ(v.box(0)->text(), "Layer No.2（液状化対象層）");
    v.click("comCloseS");
    EXPECT_EQ(v.state.LoopCount, 3);
    EXPECT_EQ(v.status(), "1/1ページ目");
}

TEST(FrmViewSTR, InTheResultsFrameOnlyTheCloseButtonClosesIt) {
    app::Session session = SessionOf(2);
    LoopViewState state;
    QMdiArea area;
    QPointer<frmViewSTR> w = new frmViewSTR(session, state);
    QPointer<QMdiSubWindow> holder = area.addSubWindow(w);
    area.show();
    holder->show();
    holder->close();  // the frame's close box
    QApplication::processEvents();
    ASSERT_TRUE(holder);
    EXPECT_TRUE(w->isVisible());
    w->findChild<QPushButton*>("comEND")->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(holder);
    EXPECT_FALSE(w);
}

int PdfPages(const fs::path& pdf) {
    const std::string cmd = "pdfinfo '" + pdf.string() + "' 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    std::array<char, 256> buf{};
    int pages = -1;
    while (fgets(buf.data(), buf.size(), p))
        if (std::sscanf(buf.data(), "Pages: %d", &pages) == 1) break;
    pclose(p);
    return pages;
}

TEST(FrmViewSTR, PrintsEveryPageToPdfAndCancelPrintsNothing) {
    TempFolder tmp;
    Viewer v(SessionOf(11));
    const fs::path pdf = tmp / "loops.pdf";
    int asked = 0;
    v.w->choosePrinter = [&](QPrinter& printer) {
        ++asked;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf.string()));
        return true;
    };
    // Before any selection there is no page: the job is not even begun.
    v.click("comPrint");
    EXPECT_EQ(v.status(), "印刷終了");
    EXPECT_FALSE(fs::exists(pdf));

    v.click("comSelect");
    v.click("comCloseS");
    v.click("comTUGI");
    v.click("comPrint");
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(v.status(), "印刷終了");
    EXPECT_EQ(PdfPages(pdf), 3);  // 11 layers: 5 + 5 + 1
    EXPECT_EQ(v.state.LoopPage, 2);
    EXPECT_EQ(v.w->OutTarget, 0);

    v.w->choosePrinter = [](QPrinter&) { return false; };
    v.click("comTUGI");
    v.click("comPrint");
    EXPECT_EQ(v.status(), "3/3ページ目");
}

// "印刷" through Qt's own print dialog, as a person uses it: the dialog offers the viewer's pages 1
// to 3 (eleven layers, five a page), and the sheets printed are the pages of the range typed in,
// in order; the page on view and the status come back as after any print.
TEST(FrmViewSTR, ThePrintDialogsRangeOfPagesIsWhatIsPrinted) {
    TempFolder tmp;
    Viewer v(SessionOf(11));
    v.click("comSelect");
    v.click("comCloseS");
    ASSERT_EQ(v.state.LoopPageCount, 3);
    const struct {
        const char* what;
        int from, to;
        std::vector<int> printed;
    } rows[] = {{"every page", 0, 0, {1, 2, 3}}, {"pages 2 to 3", 2, 3, {2, 3}}, {"page 1", 1, 1, {1}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const fs::path pdf = tmp / (std::string("range-") + std::to_string(row.from) + ".pdf");
        const app::testing::PrintDialogSeen seen =
            app::testing::PrintWithTheDialog(v.w->findChild<QPushButton*>("comPrint"), pdf.string(), row.from, row.to);
        EXPECT_EQ(seen.lastPage, 3);
        EXPECT_EQ(seen.told, "");
        EXPECT_EQ(v.status(), "印刷終了");
        EXPECT_EQ(v.state.LoopPage, 1);
        ASSERT_EQ(PdfPages(pdf), static_cast<int>(row.printed.size()));
        for (std::size_t i = 0; i < row.printed.size(); ++i) {
            const std::string sheet = std::to_string(i + 1);
            const std::string text =
                morv::testing::RunCommand("pdftotext -f " + sheet + " -l " + sheet + " '" + pdf.string() + "' -");
            for (int page = 1; page <= 3; ++page)
                EXPECT_EQ(text.find("応力ひずみ関係と応力経路 #" + std::to_string(page)) != std::string::npos,
                          page == row.printed[i])
                    << "sheet " << sheet << ", page " << page << ": " << text;
        }
    }
}

TEST(FrmViewSTR, ExportAsksThenSavesOrReportsTheFailure) {
    TempFolder tmp;
    Viewer v(SessionOf(2));
    v.w->exportFolder = tmp.path();
    v.messages.setNextAnswer(false);
    v.click("comSave");
    EXPECT_EQ(v.status(), "保存がｷｬﾝｾﾙされました");
    EXPECT_FALSE(fs::exists(tmp / "G-T.out"));
    ASSERT_EQ(v.messages.shown.size(), 1u);
    EXPECT_EQ(v.messages.shown[0].text, "選択した層のデータを保存します");
    EXPECT_EQ(v.messages.shown[0].buttons, platform::ScriptedMessageBox::Buttons::OkCancel);

    v.messages.setNextAnswer(true);
    v.click("comSave");
    EXPECT_EQ(v.status(), "保存しました");
    EXPECT_TRUE(fs::exists(tmp / "G-T.out"));
    EXPECT_TRUE(fs::exists(tmp / "S-T.out"));

    v.w->exportFolder = tmp / "missing";
    v.messages.setNextAnswer(true);
    v.click("comSave");
    EXPECT_EQ(v.status(), "保存できませんでした");
    ASSERT_EQ(v.messages.shown.size(), 4u);
    EXPECT_FALSE(v.messages.shown[3].question);
    EXPECT_NE(v.messages.shown[3].text.find("G-T.out"), std::string::npos) << v.messages.shown[3].text;
}

// The pair of files in a folder without room, or with a folder where "S-T.out" should be: neither
// replaces its older file, so that the folder never holds one export's "G-T.out" beside another's
// "S-T.out"; the message names the file that failed, why, and what each name now holds.
TEST(FrmViewSTR, AnExportThatCannotBeWrittenKeepsTheOlderPair) {
    TempFolder tmp;
    const struct {
        const char* name;
        std::optional<std::size_t> room;  // bytes left in the folder (none: no tmpfs, room enough)
        bool earlierLoops;                // an earlier "G-T.out" lies there
        bool pathsFolder;                 // a folder lies where "S-T.out" should be
        const char* why;                  // the failure the message names
        const char* failed;               // the file it names
        const char* reason;               // what the system said
        const char* loopsNote;
        const char* pathsNote;
    } cases[] = {
        {"no room", 0, true, false, "ファイルに書き込めません: ", "G-T.out", "（ディスクの空き容量が足りません）",
         "以前の G-T.out はそのまま残っています", "以前の S-T.out はそのまま残っています"},
        // "G-T.out" would fit, beside the earlier "S-T.out"
        {"room for one file", 4096, false, false, "ファイルに書き込めません: ", "S-T.out", "（ディスクの空き容量が足りません）",
         "G-T.out は作成されていません", "以前の S-T.out はそのまま残っています"},
        {"a folder named S-T.out", std::nullopt, true, true, "ファイルを置き換えられません: ", "S-T.out",
         "（同じ名前のフォルダがあります）", "以前の G-T.out はそのまま残っています", "S-T.out は作成されていません"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        std::optional<app::testing::FullFolder> full;
        fs::path folder = tmp / k.name;
        if (k.room) {
            full.emplace(folder);
            if (!full->mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
        }
        fs::create_directories(folder);
        const std::string earlierLoops = "earlier loops\r\n", earlierPaths = "earlier paths\r\n";
        if (k.earlierLoops) app::testing::WriteAll(folder / "G-T.out", earlierLoops);
        if (k.pathsFolder)
            fs::create_directories(folder / "S-T.out");
        else
            app::testing::WriteAll(folder / "S-T.out", earlierPaths);
        if (full) full->fill(*k.room);
        Viewer v(SessionOf(2));
        v.w->exportFolder = folder;
        v.messages.setNextAnswer(true);
        v.click("comSave");
        EXPECT_EQ(v.status(), "保存できませんでした");
        ASSERT_EQ(v.messages.shown.size(), 2u);
        EXPECT_EQ(v.messages.shown[1].text, k.why + (folder / k.failed).string() + k.reason + "\r\n" + k.loopsNote +
                                                "\r\n" + k.pathsNote);
        EXPECT_EQ(fs::exists(folder / "G-T.out"), k.earlierLoops);
        if (k.earlierLoops) { EXPECT_EQ(app::testing::ReadAll(folder / "G-T.out"), earlierLoops); }
        EXPECT_EQ(fs::is_directory(folder / "S-T.out"), k.pathsFolder);
        if (!k.pathsFolder) { EXPECT_EQ(app::testing::ReadAll(folder / "S-T.out"), earlierPaths); }
        EXPECT_EQ(app::testing::TemporaryFilesIn(folder), std::vector<std::string>{});
    }
}

// The 16-layer effective-stress sample under the Kobe record, run by the engine through the
// front end; the viewer with all layers selected is saved as "str_viewer_sample_p1.png",
// "..._panel.png" and "..._p4.png", and its print as "str_viewer_sample.pdf", in the test's
// working folder, for a person to look at.
TEST(FrmViewSTR, SampleRunShownAndSaved) {
    const fs::path engine = MORV_ENGINE_EXE;
    ASSERT_TRUE(fs::exists(engine));
    TempFolder tmp;
    app::Session session;
    ASSERT_EQ(app::testing::runSampleCase(session, tmp.path(), fs::path(MORV_SOURCE_DIR) / "examples" / "NIS090.AT2", engine), "");
    ASSERT_EQ(session.results.layers(), 16);

    LoopViewState state;
    frmViewSTR w(session, state);
    w.show();
    w.findChild<QPushButton*>("comSelect")->click();
    w.findChild<QPushButton*>("comCloseS")->click();
    EXPECT_EQ(w.status(), "1/4ページ目");
    QApplication::processEvents();
    EXPECT_TRUE(w.grab().save("str_viewer_sample_p1.png"));
    w.findChild<QPushButton*>("comSelect")->click();
    QApplication::processEvents();
    EXPECT_TRUE(w.grab().save("str_viewer_sample_panel.png"));
    w.findChild<QPushButton*>("comCloseS")->click();
    for (int i = 0; i < 3; ++i) w.findChild<QPushButton*>("comTUGI")->click();
    EXPECT_EQ(w.status(), "4/4ページ目");
    QApplication::processEvents();
    EXPECT_TRUE(w.grab().save("str_viewer_sample_p4.png"));

    // The printed pages: 16 layers on 4 pages of A4.
    const fs::path pdf = fs::absolute("str_viewer_sample.pdf");
    w.choosePrinter = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf.string()));
        return true;
    };
    w.findChild<QPushButton*>("comPrint")->click();
    EXPECT_EQ(PdfPages(pdf), 4);
    EXPECT_EQ(w.status(), "印刷終了");
}

}  // namespace
}  // namespace morv::histories

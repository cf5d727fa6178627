// frm_all_print_test.cpp - the window frmAllPrint headless: its pages in picture boxes, the page
// buttons and label, printing to PDF, a cancelled print dialog, and the close box.
#include "picreport/frm_all_print.h"

#include <QImage>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/tests/windows/print_dialog_script.h"
#include "picreport/tests/pic_fixture.h"
#include "platform/draw_picture_box.h"
#include "platform/tests/qt_app_env.h"
#include "platform/tests/run_command.h"
#include "platform/windows.h"

namespace morv::picreport {
namespace {

namespace fs = std::filesystem;
using testing::SmallRun;

void Click(frmAllPrint& w, const char* name) {
    auto* b = w.findChild<QPushButton*>(name);
    ASSERT_NE(b, nullptr) << name;
    b->click();
}

// "印　　刷" with a printer dialog that chooses a PDF file and prints.
void PrintToPdf(frmAllPrint& w, const fs::path& pdf) {
    w.choosePrinter = [pdf](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf.string()));
        return true;
    };
    Click(w, "comPrintOut");
}

int VisiblePicture(const frmAllPrint& w) {
    int shown = -1;
    for (int k = 0; k < kPicPages; ++k)
        if (w.picture(k)->isVisibleTo(const_cast<frmAllPrint*>(&w))) {
            EXPECT_EQ(shown, -1) << "two pictures on view";
            shown = k;
        }
    return shown;
}

TEST(FrmAllPrint, PagesThroughTenLayers) {
    SmallRun run(10);
    frmAllPrint w(run.s);
    w.show();
    EXPECT_EQ(w.windowTitle(), "I・O Morventa　　解析結果");
    for (const char* name : {"comBefore", "comNext", "comDep", "comSTR", "comWave", "comPrintOut", "comClose"})
        EXPECT_NE(w.findChild<QPushButton*>(name), nullptr) << name;
    ASSERT_NE(w.findChild<QLabel*>("lblPage"), nullptr);
    ASSERT_NE(w.findChild<platform::DrawPictureBox*>("PicResult_37"), nullptr);

    EXPECT_EQ(w.pageLabel(), "Page 1/5");
    EXPECT_EQ(VisiblePicture(w), 0);
    Click(w, "comBefore");  // on the depth page: nothing
    EXPECT_EQ(w.pageLabel(), "Page 1/5");
    Click(w, "comSTR");
    EXPECT_EQ(w.pageLabel(), "Page 2/5");
    EXPECT_EQ(VisiblePicture(w), 1);
    Click(w, "comWave");
    EXPECT_EQ(w.pageLabel(), "Page 4/5");
    EXPECT_EQ(VisiblePicture(w), 3);
    Click(w, "comNext");
    EXPECT_EQ(w.pageLabel(), "Page 5/5");
    Click(w, "comNext");  // on the last page: nothing
    EXPECT_EQ(w.pageLabel(), "Page 5/5");
    EXPECT_EQ(VisiblePicture(w), 4);
    Click(w, "comDep");
    EXPECT_EQ(w.pageLabel(), "Page 1/5");
    EXPECT_EQ(VisiblePicture(w), 0);
}

// 99 layers fill all 38 picture boxes: 20 stress-strain and 17 time-history pages.
TEST(FrmAllPrint, NinetyNineLayersFillEveryPictureBox) {
    SmallRun run(99, 20);
    frmAllPrint w(run.s);
    w.show();
    EXPECT_EQ(w.pageLabel(), "Page 1/38");
    Click(w, "comWave");
    EXPECT_EQ(w.pageLabel(), "Page 22/38");
    EXPECT_EQ(VisiblePicture(w), 21);
    for (int k = 0; k < kPicPages; ++k) {
        const QImage& img = w.picture(k)->image();
        int ink = 0;
        for (int y = 0; y < img.height(); y += 3)
            for (int x = 0; x < img.width(); x += 3) ink += img.pixelColor(x, y) != QColor(Qt::white);
        EXPECT_GT(ink, 50) << "picture " << k;
    }
}

// Cancel prints nothing; a printer that accepts gets every page, and the pictures on screen are
// the same afterwards, pixel for pixel.
TEST(FrmAllPrint, PrintsEveryPageAndCancelPrintsNothing) {
    SmallRun run(10);
    frmAllPrint w(run.s);
    w.show();
    Click(w, "comSTR");
    std::vector<QImage> before;
    for (int k = 0; k <= w.pages().LastPicPage; ++k) before.push_back(w.picture(k)->image().copy());

    const fs::path pdf = fs::absolute("frm_all_print.pdf");
    fs::remove(pdf);
    bool asked = false;
    w.choosePrinter = [&](QPrinter& printer) {
        asked = true;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf.string()));
        return false;  // Cancel
    };
    Click(w, "comPrintOut");
    EXPECT_TRUE(asked);
    EXPECT_FALSE(fs::exists(pdf));
    EXPECT_FALSE(w.lastPrintOk());

    PrintToPdf(w, pdf);
    EXPECT_TRUE(w.lastPrintOk());
    const std::string info = morv::testing::RunCommand("pdfinfo '" + pdf.string() + "' 2>/dev/null");
    EXPECT_NE(info.find("Pages:           5"), std::string::npos) << info;
    EXPECT_EQ(w.pageLabel(), "Page 2/5");  // the page on view stays
    for (int k = 0; k <= w.pages().LastPicPage; ++k)
        EXPECT_TRUE(w.picture(k)->image() == before[static_cast<std::size_t>(k)]) << "picture " << k;
}

// "印　　刷" through Qt's own print dialog, as a person uses it: the dialog offers the report's
// pages 1 to 5 (ten layers), and the sheets printed are the pages of the range typed in, in
// order: page 1 is the depth page on A4 landscape, the others are on A4 portrait.
TEST(FrmAllPrint, ThePrintDialogsRangeOfPagesIsWhatIsPrinted) {
    SmallRun run(10);
    frmAllPrint w(run.s);
    w.show();
    ASSERT_EQ(w.pages().LastPicPage + 1, 5);
    const struct {
        const char* what;
        int from, to;
        std::vector<int> printed;
    } rows[] = {{"every page", 0, 0, {1, 2, 3, 4, 5}}, {"pages 2 to 3", 2, 3, {2, 3}}, {"pages 1 to 2", 1, 2, {1, 2}}};
    const fs::path tmp = fs::path(::testing::TempDir()) / "frm_all_print_range";
    fs::remove_all(tmp);
    fs::create_directories(tmp);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const fs::path pdf = tmp / (std::string("range-") + std::to_string(row.from) + ".pdf");
        const app::testing::PrintDialogSeen seen =
            app::testing::PrintWithTheDialog(w.findChild<QPushButton*>("comPrintOut"), pdf.string(), row.from, row.to);
        EXPECT_EQ(seen.lastPage, 5);
        EXPECT_EQ(seen.told, "");
        EXPECT_TRUE(w.lastPrintOk());
        const std::string info = morv::testing::RunCommand("pdfinfo -f 1 -l 9 '" + pdf.string() + "' 2>/dev/null");
        EXPECT_NE(info.find("Pages:           " + std::to_string(row.printed.size()) + "\n"), std::string::npos) << info;
        for (std::size_t i = 0; i < row.printed.size(); ++i) {
            const std::string size = row.printed[i] == 1 ? "842 x 595 pts (A4)" : "595 x 842 pts (A4)";
            EXPECT_NE(info.find("Page    " + std::to_string(i + 1) + " size:  " + size), std::string::npos) << info;
            const std::string sheet = std::to_string(i + 1);
            const std::string text =
                morv::testing::RunCommand("pdftotext -f " + sheet + " -l " + sheet + " '" + pdf.string() + "' -");
            if (row.printed[i] == 2 || row.printed[i] == 3) {
                EXPECT_NE(text.find("応力ひずみ関係と応力経路 #" + std::to_string(row.printed[i] - 1)), std::string::npos)
                    << "sheet " << sheet << ": " << text;
            }
        }
    }
    fs::remove_all(tmp);
}

// The sheets a printed report lands on, read back from the PDF: the depth page on A3 portrait
// after a depth axis longer than 150 mm and every later sheet on A3 portrait too; after a
// shorter axis the depth page on A4 landscape and the rest on A4 portrait. pdfinfo gives the
// sizes in points: A4 595 x 842, A3 842 x 1191.
TEST(FrmAllPrint, SheetsAfterTheDepthPageKeepItsPaperInPortrait) {
    struct Case {
        float DepLength;
        const char* depthSheet;
        const char* laterSheet;
    };
    const Case cases[] = {
        {200, "842 x 1191", "842 x 1191"},
        {151, "842 x 1191", "842 x 1191"},
        {150, "842 x 595", "595 x 842"},
        {0, "842 x 595", "595 x 842"},  // 0 becomes 135 at loading
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.DepLength);
        SmallRun run(10);
        run.s.depth.DepLength = c.DepLength;
        frmAllPrint w(run.s);
        w.show();
        const fs::path pdf = fs::absolute("frm_all_print_sheets_" + std::to_string(static_cast<int>(c.DepLength)) + ".pdf");
        fs::remove(pdf);
        PrintToPdf(w, pdf);
        ASSERT_TRUE(w.lastPrintOk());
        const std::string info = morv::testing::RunCommand("pdfinfo -f 1 -l 5 '" + pdf.string() + "' 2>/dev/null");
        EXPECT_NE(info.find("Pages:           5"), std::string::npos) << info;
        for (int page = 1; page <= 5; ++page) {
            const std::string size = page == 1 ? c.depthSheet : c.laterSheet;
            const std::string line = "Page    " + std::to_string(page) + " size:  " + size + " pts";
            EXPECT_NE(info.find(line), std::string::npos) << line << "\n" << info;
        }
    }
}

// Before any run (an empty store, also under a case of 5 layers) the window still loads: the
// depth page and one empty time-history page, and the buttons stay within them.
TEST(FrmAllPrint, LoadsWithoutTheResultsOfARun) {
    for (int caseLayers : {0, 5}) {
        SCOPED_TRACE(caseLayers);
        app::Session session;
        session.caseData.NL = static_cast<std::int16_t>(caseLayers);
        session.caseData.NDATA = 100;
        session.caseData.DT = 0.01f;
        frmAllPrint w(session);
        w.show();
        EXPECT_EQ(w.pageLabel(), "Page 1/2");
        Click(w, "comSTR");
        EXPECT_EQ(w.pageLabel(), "Page 2/2");
        Click(w, "comNext");
        EXPECT_EQ(w.pageLabel(), "Page 2/2");
        Click(w, "comWave");
        EXPECT_EQ(w.pageLabel(), "Page 2/2");
    }
}

TEST(FrmAllPrint, OnlyTheCloseButtonClosesTheWindow) {
    SmallRun run(1);
    frmAllPrint w(run.s);
    w.show();
    w.close();
    EXPECT_TRUE(w.isVisible());
    Click(w, "comClose");
    EXPECT_FALSE(w.isVisible());
}

}  // namespace
}  // namespace morv::picreport

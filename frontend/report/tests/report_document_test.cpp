// Report pages composed in millimetres on the print-preview document: paper per page in the
// PDF, a page rendered offscreen, printing to a file.
#include "report/print_draw_lib.h"

#include "platform/preview_document.h"

#include <QImage>
#include <QPrinter>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

#include "platform/tests/qt_app_env.h"
#include "platform/tests/run_command.h"
#include "text/number_text.h"

namespace morv::report {
namespace {

namespace fs = std::filesystem;
using platform::MakeRgb;
using platform::PreviewDocument;

using morv::testing::RunCommand;

// A depth-distribution-like page of width w mm: frame, shaded band, titles, a curve.
void DrawPage(PrintDrawLib& lib, double w, double h, const std::string& title) {
    lib.SetPenColor(0);
    lib.DrawRect(10, 10, w - 10, h - 10, 0.5);
    lib.SetBrushColor(MakeRgb(200, 255, 255));
    lib.FillRect(30, 60, w - 30, 90, 0);
    lib.SetTextAngle(0);
    lib.DrawText(w / 2, 20, 0, title, 7, 3.2);
    lib.DrawUnitText(30, 40, "せん断応力 (kN/m2)", 3, 3);
    lib.SetTextAngle(90);
    lib.DrawText(20, h / 2, 0, "深　度 (m)", 5, 3);
    lib.SetTextAngle(0);
    for (int i = 0; i < 20; ++i) lib.DrawLine(30 + i * 5, 100 + (i % 2) * 20, 35 + i * 5, 100 + ((i + 1) % 2) * 20, 0.15);
}

struct PdfPage {
    double width = 0, height = 0;
    int rotation = -1;
};

// Page sizes (points) and rotations of a PDF, as pdfinfo reports them.
std::vector<PdfPage> PdfPages(const fs::path& pdf, int pages) {
    const std::string info = RunCommand("pdfinfo -f 1 -l " + std::to_string(pages) + " '" + pdf.string() + "'");
    std::vector<PdfPage> out(static_cast<std::size_t>(pages));
    const std::regex size(R"(Page\s+(\d+) size:\s+([\d.]+) x ([\d.]+))"), rot(R"(Page\s+(\d+) rot:\s+(\d+))");
    for (std::sregex_iterator it(info.begin(), info.end(), size), end; it != end; ++it) {
        const int n = std::stoi((*it)[1]);
        if (n >= 1 && n <= pages) {
            out[static_cast<std::size_t>(n - 1)].width = text::leadingNumber((*it)[2].str());
            out[static_cast<std::size_t>(n - 1)].height = text::leadingNumber((*it)[3].str());
        }
    }
    for (std::sregex_iterator it(info.begin(), info.end(), rot), end; it != end; ++it) {
        const int n = std::stoi((*it)[1]);
        if (n >= 1 && n <= pages) out[static_cast<std::size_t>(n - 1)].rotation = std::stoi((*it)[2]);
    }
    return out;
}

// Three pages as the report builds them: A3 portrait, A4 landscape, A4 portrait.
void BuildThreePages(PreviewDocument& doc) {
    PrintDrawLib lib;
    lib.DrawTarget = &doc;
    doc.setPaperSize(9);
    doc.startDoc();
    doc.setPaperSize(8);  // after the start, before the first figure: the first page's paper
    doc.setOrientation(0);
    DrawPage(lib, 297, 420, "最大応答値の深度分布");
    doc.setPaperSize(9);
    doc.setOrientation(1);
    doc.newPage();
    DrawPage(lib, 297, 210, "応力ひずみ関係");
    doc.setOrientation(0);
    doc.newPage();
    DrawPage(lib, 210, 297, "加速度時刻歴波形　#1");
    doc.endDoc();
}

TEST(ReportDocument, PagesKeepTheirOwnPaperInThePdf) {
    PreviewDocument doc;
    BuildThreePages(doc);
    ASSERT_EQ(doc.pageCount(), 3);
    EXPECT_EQ(doc.page(1).paper, (platform::PaperSetup{8, false}));
    EXPECT_EQ(doc.page(2).paper, (platform::PaperSetup{9, true}));
    EXPECT_EQ(doc.page(3).paper, (platform::PaperSetup{9, false}));

    const fs::path pdf = fs::temp_directory_path() / "morv_three_pages.pdf";
    std::string error;
    ASSERT_TRUE(doc.exportPdf(pdf, &error)) << error;
    // A3 is 297 x 420 mm = 841.9 x 1190.6 points, A4 210 x 297 mm = 595.3 x 841.9 points.
    const auto pages = PdfPages(pdf, 3);
    const double expect[3][2] = {{841.89, 1190.55}, {841.89, 595.28}, {595.28, 841.89}};
    for (int i = 0; i < 3; ++i) {
        const PdfPage& p = pages[static_cast<std::size_t>(i)];
        EXPECT_NEAR(p.width, expect[i][0], 1.0) << "page " << i + 1;
        EXPECT_NEAR(p.height, expect[i][1], 1.0) << "page " << i + 1;
        EXPECT_EQ(p.rotation, 0) << "page " << i + 1;
    }
    // The text layer carries the Japanese titles in the IPA font.
    const std::string text = RunCommand("pdftotext -enc UTF-8 '" + pdf.string() + "' - 2>/dev/null");
    EXPECT_NE(text.find("最大応答値の深度分布"), std::string::npos) << text;
    EXPECT_NE(text.find("加速度時刻歴波形"), std::string::npos) << text;
    fs::remove(pdf);
}

TEST(ReportDocument, PrintsToAFileThroughThePrinter) {
    PreviewDocument doc;
    BuildThreePages(doc);
    const fs::path pdf = fs::temp_directory_path() / "morv_printed.pdf";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    std::string error;
    ASSERT_TRUE(doc.printTo(printer, &error)) << error;
    const auto pages = PdfPages(pdf, 3);
    EXPECT_NEAR(pages[0].height, 1190.55, 1.0);
    EXPECT_NEAR(pages[1].width, 841.89, 1.0);
    EXPECT_NEAR(pages[1].height, 595.28, 1.0);
    EXPECT_NEAR(pages[2].width, 595.28, 1.0);
    fs::remove(pdf);
}

TEST(ReportDocument, ExportToAnUnwritablePlaceFailsAndLeavesNoFile) {
    PreviewDocument doc;
    BuildThreePages(doc);
    std::string error;
    EXPECT_FALSE(doc.exportPdf("/nonexistent-folder/report.pdf", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists("/nonexistent-folder/report.pdf"));

    PreviewDocument empty;
    EXPECT_FALSE(empty.exportPdf(fs::temp_directory_path() / "morv_empty.pdf", &error));
    EXPECT_FALSE(fs::exists(fs::temp_directory_path() / "morv_empty.pdf"));
}

TEST(ReportDocument, PreviewPageRendersOffscreen) {
    PreviewDocument doc;
    BuildThreePages(doc);
    // A4 landscape at 72 dpi: 842 x 595 pixels.
    const QImage im = doc.renderPage(2, 72);
    EXPECT_NEAR(im.width(), 842, 1);
    EXPECT_NEAR(im.height(), 595, 1);
    long ink = 0, shaded = 0;
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x) {
            const QRgb p = im.pixel(x, y) & 0xFFFFFF;
            if (p != 0xFFFFFF) ++ink;
            if (p == 0xC8FFFF) ++shaded;
        }
    EXPECT_GT(ink, 2000);
    // The band (30..267 mm x 60..90 mm) is shaded RGB(200, 255, 255) inside its outline.
    EXPECT_GT(shaded, 10000);
    EXPECT_EQ(im.pixel(static_cast<int>(150 / 25.4 * 72), static_cast<int>(75 / 25.4 * 72)) & 0xFFFFFF, 0xC8FFFFu);
    // A page outside the document renders blank A4 without failing.
    EXPECT_FALSE(doc.renderPage(9, 10).isNull());
    const fs::path png = fs::temp_directory_path() / "morv_preview_page2.png";
    EXPECT_TRUE(im.save(QString::fromStdString(png.string())));
}

TEST(ReportDocument, PaperSettingsApplyToTheEmptyPageOrTheNextOne) {
    PreviewDocument doc(nullptr);
    doc.startDoc();
    doc.setPaperSize(8);
    EXPECT_EQ(doc.page(1).paper.paperCode, 8);  // no figure yet: the first page takes it
    doc.line(0, 0, 100, 100);
    doc.setOrientation(1);  // after a figure: kept for the next page
    EXPECT_FALSE(doc.page(1).paper.landscape);
    EXPECT_NEAR(doc.pageHeight(), 420 * 1440 / 25.4, 1);
    doc.newPage();
    EXPECT_TRUE(doc.page(2).paper.landscape);
    EXPECT_EQ(doc.page(2).paper.paperCode, 8);
    EXPECT_NEAR(doc.pageWidth(), 420 * 1440 / 25.4, 1);
    EXPECT_EQ(doc.page(1).ops.size(), 1u);
    EXPECT_TRUE(doc.page(2).ops.empty());
    // The shown page stays within the document.
    doc.setPreviewPage(5);
    EXPECT_EQ(doc.previewPage(), 2);
    doc.setPreviewPage(0);
    EXPECT_EQ(doc.previewPage(), 1);
    // A new start drops the pages.
    doc.startDoc();
    EXPECT_EQ(doc.pageCount(), 1);
    EXPECT_TRUE(doc.page(1).ops.empty());
}

}  // namespace
}  // namespace morv::report

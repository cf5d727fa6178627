// Printing on a real print queue: a CUPS server of the test's own with the driver of an office
// printer (hardware margins, no A3), one queue that rejects jobs, one removed before the print.
// What the queue printed is read back and compared page by page with the document's PDF as
// PDF保存 writes it.
#include "platform/draw_painter.h"
#include "platform/preview_document.h"
#include "platform/printer.h"

#include <QPrinter>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "private_cups.h"
#include "qt_app_env.h"

namespace morv::platform {
namespace {

namespace fs = std::filesystem;
using testing::PrivateCups;

class PrintQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        cups_ = std::make_unique<PrivateCups>();
        if (!cups_->running()) GTEST_SKIP() << "no print server of the test's own: " << cups_->whyNot();
        ASSERT_TRUE(cups_->addQueue("OFFICE", true, true)) << cups_->log();
    }

    // A document of pages on the papers given, each with words at its four corners and in its
    // middle, a few millimetres inside the sheet's edge (inside the printer's margins).
    static void Compose(PreviewDocument& doc, const std::vector<PaperSetup>& papers) {
        for (std::size_t k = 0; k < papers.size(); ++k) {
            doc.setPaperSize(papers[k].paperCode);
            doc.setOrientation(papers[k].landscape ? 1 : 0);
            if (k == 0) doc.startDoc();
            else doc.newPage();
            const double w = doc.pageWidth(), h = doc.pageHeight(), mm = 1440 / 25.4;
            doc.setFontName("ＭＳ ゴシック");
            doc.setFontSize(12);
            doc.rect(3 * mm, 3 * mm, w - 3 * mm, h - 3 * mm);
            const std::string n = std::to_string(k + 1);
            doc.text(5 * mm, 5 * mm, "TopLeft" + n);
            doc.text(w - 45 * mm, 5 * mm, "TopRight" + n);
            doc.text(w / 2, h / 2, "Middle" + n);
            doc.text(5 * mm, h - 12 * mm, "BottomLeft" + n);
            doc.text(w - 55 * mm, h - 12 * mm, "BottomRight" + n);
        }
        doc.endDoc();
    }

    std::unique_ptr<PrivateCups> cups_;
    QPrinter printer_{QPrinter::HighResolution};
};

// Each page prints on its own paper in its own orientation, nothing moved, cut or scaled: the
// queue's pages are PDF保存's, word for word at their places (a landscape page on an A4 sheet is
// turned onto it, as a printer feeds its sheets), and the job carries its name.
TEST_F(PrintQueueTest, EveryPageOnItsOwnPaperWhateverThePrintersMargins) {
    const struct {
        const char* what;
        std::vector<PaperSetup> papers;
    } cases[] = {
        {"A4 portrait", {{9, false}}},
        {"A4 landscape", {{9, true}}},
        {"landscape, portrait, landscape", {{9, true}, {9, false}, {9, true}}},
    };
    const fs::path saved = cups_->output("saved");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(cups_->output("OFFICE"));
        PreviewDocument doc;
        Compose(doc, c.papers);
        std::string error;
        ASSERT_TRUE(doc.exportPdf(saved, &error)) << error;
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName("OFFICE");
        printer.setDocName(QString::fromUtf8("morv2 - 最大応答値深度分布"));
        ASSERT_TRUE(doc.printTo(printer, &error)) << error;
        ASSERT_TRUE(cups_->printed("OFFICE")) << cups_->log();
        const auto want = testing::ReadPdf(saved), got = testing::ReadPdf(cups_->output("OFFICE"));
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t k = 0; k < want.size(); ++k)
            EXPECT_EQ(testing::SamePage(want[k], got[k]), "") << "page " << k + 1;
        EXPECT_EQ(testing::PdfTitle(cups_->output("OFFICE")), "morv2 - 最大応答値深度分布");
    }
}

// A queue that will not take the job is told, naming the printer, and no command may count the
// job as printed: a queue that rejects jobs (asked before anything is drawn, or rejecting once
// the document is drawn) and a queue removed after it was chosen. A page whose paper the
// printer has not (A3 on the office printer) is told before anything prints.
TEST_F(PrintQueueTest, AJobTheQueueDoesNotTakeIsTold) {
    ASSERT_TRUE(cups_->addQueue("SHUT", false));
    ASSERT_TRUE(cups_->addQueue("LATE"));
    ASSERT_TRUE(cups_->addQueue("GONE"));
    const struct {
        const char* queue;
        PaperSetup paper;
        std::function<void()> meanwhile;  // before the document ends
        const char* told;
    } cases[] = {
        {"SHUT", {9, true}, {}, "プリンタ SHUT は印刷を受け付けていません"},
        {"LATE", {9, true}, [&] { cups_->rejectJobs("LATE"); }, "プリンタ LATE が印刷を受け付けませんでした"},
        {"GONE", {9, true}, {}, "プリンタ GONE が見つかりません"},
        {"OFFICE", {8, false}, {}, "プリンタ OFFICE は A3 の用紙に印刷できません"},
    };
    QPrinter gone(QPrinter::HighResolution);
    gone.setPrinterName("GONE");  // chosen, then removed
    ASSERT_TRUE(cups_->removeQueue("GONE"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.queue);
        QPrinter chosen(QPrinter::HighResolution);
        QPrinter& printer = std::string(c.queue) == "GONE" ? gone : chosen;
        if (&printer == &chosen) printer.setPrinterName(c.queue);
        PaperSurface paper(printer, FigureUnits::millimetres());
        bool ok = paper.begin(c.paper);
        if (ok) {
            paper.text(20, 20, "Page");
            if (c.meanwhile) c.meanwhile();
            ok = paper.end();
        }
        EXPECT_FALSE(ok);
        EXPECT_NE(paper.error().find(c.told), std::string::npos) << paper.error();
        if (std::string(c.queue) != "GONE") {
            EXPECT_EQ(cups_->jobsTaken(c.queue), 0);
        }
    }
    EXPECT_FALSE(fs::exists(cups_->output("OFFICE")));
}

}  // namespace
}  // namespace morv::platform

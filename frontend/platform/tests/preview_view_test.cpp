// The preview window part: paging, zoom, PDF export through the scripted file name, offscreen.
#include "platform/preview_document.h"
#include "platform/preview_view.h"

#include <QPixmap>
#include <QPrinter>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>

#include "keys.h"
#include "qt_app_env.h"

namespace morv::platform {
namespace {

namespace fs = std::filesystem;

void TwoPages(PreviewDocument& doc) {
    doc.startDoc();
    doc.setPaperSize(9);
    doc.setOrientation(0);
    doc.setPenWidth(20);
    doc.rect(1000, 1000, 10000, 15000);
    doc.setFontName("ＭＳ ゴシック");
    doc.setFontSize(14);
    doc.text(2000, 2000, "最大応答値の深度分布");
    doc.setOrientation(1);
    doc.newPage();
    doc.setBrushColor(MakeRgb(200, 255, 255));
    doc.fillRect(2000, 2000, 14000, 5000);
    doc.text(2000, 1200, "加速度時刻歴波形　#1");
    doc.endDoc();
}

TEST(PreviewView, PagesZoomAndExport) {
    PreviewDocument doc;
    PreviewView view;
    view.resize(900, 700);
    view.setDocument(&doc);
    TwoPages(doc);
    view.show();
    EXPECT_EQ(view.shownPage(), 1);

    // 100 % at the screen's resolution: A4 portrait is 210 mm wide.
    const double dpi = view.logicalDpiX();
    QImage page = view.shownImage();
    EXPECT_NEAR(page.width(), 210 / 25.4 * dpi, 2);
    EXPECT_NEAR(page.height(), 297 / 25.4 * dpi, 2);

    auto* next = view.findChild<QToolButton*>("comNextPage");
    auto* prev = view.findChild<QToolButton*>("comPrevPage");
    ASSERT_TRUE(next && prev);
    EXPECT_FALSE(prev->isEnabled());
    next->click();
    EXPECT_EQ(view.shownPage(), 2);
    EXPECT_EQ(doc.previewPage(), 2);
    EXPECT_FALSE(next->isEnabled());
    page = view.shownImage();
    EXPECT_GT(page.width(), page.height());  // landscape
    // The report's page-group buttons set the document's shown page; the view follows.
    doc.setPreviewPage(1);
    EXPECT_LT(view.shownImage().width(), view.shownImage().height());
    EXPECT_FALSE(prev->isEnabled());
    doc.setPreviewPage(2);

    view.setZoom(50);
    EXPECT_NEAR(view.shownImage().width(), 297 / 25.4 * dpi / 2, 2);
    view.setZoom(PreviewView::kFitPage);
    EXPECT_LE(view.shownImage().width(), 900);
    view.grab().save(QString::fromStdString((fs::temp_directory_path() / "morv_preview_view.png").string()));

    const fs::path pdf = fs::temp_directory_path() / "morv_view_export.pdf";
    ScriptedFileDialog files;
    ScriptedMessageBox messages;
    view.setDialogs(&files, &messages);
    files.setNextFile(pdf.string());
    view.findChild<QToolButton*>("comSavePdf")->click();
    EXPECT_TRUE(fs::exists(pdf));
    EXPECT_GT(fs::file_size(pdf), 1000u);
    fs::remove(pdf);
    files.setNextCancel();  // a cancelled dialog writes nothing
    view.findChild<QToolButton*>("comSavePdf")->click();
    EXPECT_FALSE(fs::exists(pdf));
    EXPECT_EQ(files.shown.size(), 2u);

    files.setNextFile("/nonexistent-folder/x.pdf");
    view.findChild<QToolButton*>("comSavePdf")->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].text.find("/nonexistent-folder/x.pdf"), std::string::npos);

    // Printing: the printer question answered with a file, then a cancel.
    const fs::path printed = fs::temp_directory_path() / "morv_view_printed.pdf";
    view.choosePrinter = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(printed.string()));
        return true;
    };
    view.findChild<QToolButton*>("comPrint")->click();
    EXPECT_TRUE(fs::exists(printed));
    fs::remove(printed);
    view.choosePrinter = [](QPrinter&) { return false; };
    EXPECT_FALSE(view.printWithDialog());

    view.setDocument(nullptr);
    EXPECT_EQ(view.shownPage(), 0);
}

// The pages turned with the keys: Tab to a page button, Space until the first or the last page,
// where the button is disabled under the keys and hands them to the other page button, so that
// the next Space turns back, never on to the control after it.
TEST(PreviewView, APageButtonDisabledUnderTheKeysHandsThemToTheOther) {
    const struct {
        const char* pressed;
        int startPage;
        int endPage;
        const char* keysAfter;
        int pageAfterSpace;
    } rows[] = {
        {"comNextPage", 1, 2, "comPrevPage", 1},
        {"comPrevPage", 2, 1, "comNextPage", 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pressed);
        PreviewDocument doc;
        PreviewView view;
        view.resize(900, 700);
        view.setDocument(&doc);
        TwoPages(doc);
        doc.setPreviewPage(row.startPage);
        view.show();
        view.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
        ASSERT_TRUE(testing::TabTo(view, row.pressed));
        testing::Press(view, Qt::Key_Space);
        EXPECT_EQ(view.shownPage(), row.endPage);
        EXPECT_EQ(testing::Keys(view), row.keysAfter);
        testing::Press(view, Qt::Key_Space);
        EXPECT_EQ(view.shownPage(), row.pageAfterSpace);
    }
}

}  // namespace
}  // namespace morv::platform

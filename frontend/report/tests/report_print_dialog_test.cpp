// "印刷..." of the report window through Qt's own print dialog, as a person uses it: printed into a
// PDF file, every page or the range of pages typed into the dialog.
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/preview_view.h"
#include "platform/tests/qt_app_env.h"
#include "platform/tests/run_command.h"
#include "print_dialog_script.h"
#include "report/report_window.h"
#include "report_fixture.h"
#include "temp_folder.h"

namespace morv::report {
namespace {

using app::testing::PrintDialogSeen;
using app::testing::PrintWithTheDialog;
using testing::FixtureRun;

// What tells the report's page `page` of seven layers from the others: the title of the depth
// page, of the two pages of loops and of the two pages of acceleration histories (whose number
// stands after an ideographic space, which pdftotext may write as a blank).
std::string TitleOfPage(int page) {
    switch (page) {
        case 1: return "最大応答値の深度分布図";
        case 2: return "応力ひずみ関係と応力経路 #1";
        case 3: return "応力ひずみ関係と応力経路 #2";
        default: return "加速度時刻歴波形";
    }
}
bool ShowsPage(const std::string& text, int page) {
    if (page <= 3) return text.find(TitleOfPage(page)) != std::string::npos;
    const std::size_t at = text.find(TitleOfPage(page));
    return at != std::string::npos && text.find("#" + std::to_string(page - 3), at) != std::string::npos;
}

// The dialog offers the report's pages 1 to 5; the sheets printed are those of the range typed
// in, in order, and no other (2-3 prints the two pages of loops, not all five pages).
TEST(ReportPrintDialog, TheRangeOfPagesChosenIsWhatIsPrinted) {
    FixtureRun run(7);
    ReportWindow w(run.sources());
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_EQ(w.document().pageCount(), 5);
    const struct {
        const char* what;
        int from, to;
        std::vector<int> printed;
    } rows[] = {
        {"every page", 0, 0, {1, 2, 3, 4, 5}},
        {"pages 2 to 3", 2, 3, {2, 3}},
        {"page 1", 1, 1, {1}},
        {"pages 4 to 5", 4, 5, {4, 5}},
    };
    app::testing::TempFolder tmp;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string pdf = (tmp / (std::string("range-") + std::to_string(row.from) + ".pdf")).string();
        const PrintDialogSeen seen =
            PrintWithTheDialog(w.preview()->findChild<QToolButton*>("comPrint"), pdf, row.from, row.to);
        EXPECT_EQ(seen.lastPage, 5);
        EXPECT_EQ(seen.told, "");
        ASSERT_EQ(morv::testing::PdfPages(pdf), static_cast<int>(row.printed.size()));
        for (std::size_t i = 0; i < row.printed.size(); ++i) {
            const std::string sheet = std::to_string(i + 1);
            const std::string text =
                morv::testing::RunCommand("pdftotext -f " + sheet + " -l " + sheet + " '" + pdf + "' -");
            for (int page = 1; page <= 5; ++page)
                EXPECT_EQ(ShowsPage(text, page), page == row.printed[i]) << "sheet " << sheet << ", page " << page << ": " << text;
        }
    }
}

}  // namespace
}  // namespace morv::report

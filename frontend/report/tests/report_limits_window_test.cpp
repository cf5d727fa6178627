// The report window of runs at the limits of its figures, saved with "PDF保存..." as a person
// does: values whose axes only double precision spans, and the longest acceleration pages the
// page plan allows. The PDF opens, and no word of any page runs into the next.
#include <QFileDialog>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "file_dialog_keys.h"
#include "modal_script.h"
#include "platform/preview_view.h"
#include "platform/tests/figure_checks.h"
#include "platform/tests/qt_app_env.h"
#include "report/report_window.h"
#include "report_fixture.h"
#include "temp_folder.h"

namespace morv::report {
namespace {

namespace fs = std::filesystem;
using app::testing::ModalScript;
using testing::FixtureRun;

// Every stored value and maximum of the run times k.
void Scale(FixtureRun& run, float k) {
    const std::size_t values = std::size_t(app::kResultKinds) * std::size_t(run.c.NL + 1);
    for (int j = 1; j <= run.store.ResStepCount(); ++j)
        for (std::size_t i = 0; i < values; ++i) run.store.slotValues(j)[i] *= k;
    for (std::size_t i = 0; i < values; ++i) run.store.maxValues()[i] *= k;
}

// The report of the run opened, and "PDF保存..." clicked: "report" typed over the proposed name
// with the folder before it, Enter. The PDF written, or an empty path.
fs::path SaveReport(FixtureRun& run, const fs::path& folder, int& pages) {
    ReportWindow w(run.sources());
    w.show();
    w.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    pages = w.document().pageCount();
    ModalScript script;
    script.then<QFileDialog>("the dialog", [&](QFileDialog* d) {
        QTest::keyClick(d->focusWidget(), Qt::Key_A, Qt::ControlModifier);
        app::testing::TypeOnAndEnter(d, QString::fromStdString((folder / "report").string()));
    });
    QTest::mouseClick(w.preview()->findChild<QToolButton*>("comSavePdf"), Qt::LeftButton);
    EXPECT_EQ(script.missing(), "");
    return fs::exists(folder / "report.pdf") ? folder / "report.pdf" : fs::path();
}

TEST(ReportWindow, RunsAtTheLimitsOfItsFiguresSaveAPdfWhoseWordsStandApart) {
    struct Row {
        const char* name;
        int steps;
        std::function<void(FixtureRun&)> make;
        std::vector<std::string> words;  // in the PDF's text
    };
    const Row rows[] = {
        // 2.5 m/s2 at the surface times 1e36: 2.5e38 cm/s2, an axis from -4.9e37 to 3.25e38
        // on the depth page (a span of 3.7e38), a band of +-3e38 on the acceleration page
        {"accelerations of 2.5e38 cm/s2", 60, [](FixtureRun& run) { Scale(run, 1e36f); },
         {"max=-2.5E+38 cm/s2", "3E+38", "-3E+38", "1.5E+38"}},
        // 600 steps of 2 s, a page of 99 records: a tick every step (no second is shorter),
        // 59301 of them on 160 mm, and a label every ten
        {"the longest pages of a record of 2 s steps", 600,
         [](FixtureRun& run) {
             run.store.setRunDT(2.0f);
             for (int p = 1; p <= WavePagePlan::kMaxIndex; ++p) run.plan.PageLength[std::size_t(p)] = 99.0f * 599 * 2;
         },
         {"時間"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FixtureRun run(7, row.steps);
        row.make(run);
        app::testing::TempFolder here;
        int pages = 0;
        const fs::path pdf = SaveReport(run, here.path(), pages);
        ASSERT_FALSE(pdf.empty());
        morv::testing::ExpectAPdfThatOpens(pdf);
        std::string text;
        for (int p = 1; p <= pages; ++p) {
            EXPECT_EQ(morv::testing::OverlappingWords(pdf, p), 0) << "page " << p;
            text += morv::testing::RunCommand("pdftotext -f " + std::to_string(p) + " -l " + std::to_string(p) + " '" +
                                              pdf.string() + "' - 2>&1");
        }
        for (const std::string& w : row.words) EXPECT_NE(text.find(w), std::string::npos) << w;
    }
}

}  // namespace
}  // namespace morv::report

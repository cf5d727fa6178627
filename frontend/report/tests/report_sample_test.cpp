// The bundled sample case through the engine, the result import and the whole report: the
// document written to PDF (pages checked with pdfinfo), and pictures of the report window and
// its first page for a person to look at (build/report-output).
#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>

#include "platform/preview_view.h"
#include "platform/tests/qt_app_env.h"
#include "report/report_window.h"
#include "sample_case.h"
#include "temp_folder.h"

namespace morv::report {
namespace {

namespace fs = std::filesystem;

std::string Output(const std::string& command) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> p(::popen(command.c_str(), "r"), ::pclose);
    if (!p) return out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p.get())) out += buf;
    return out;
}

TEST(ReportOfTheSampleCase, WholeReportToPdf) {
    app::testing::TempFolder tmp;
    app::Session session;
    ASSERT_EQ(app::testing::runSampleCase(session, tmp.path(), fs::path(MORV_TEST_DATA) / "NIS090.AT2", MORV_ENGINE_EXE), "");
    const app::CaseData& c = session.caseData;
    ASSERT_EQ(session.results.layers(), 16);
    EXPECT_EQ(session.results.runDT(), c.DT);

    ReportWindow w({c, session.results, session.plotItems, session.depth, session.wavePlan});
    w.show();
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&w, &activate);
    // 16 layers: the depth page, (16 - 1) \ 5 + 1 = 4 stress-strain pages, 16 \ 6 + 1 = 3
    // acceleration pages for the 17 histories
    ASSERT_EQ(w.document().pageCount(), 8);
    EXPECT_EQ(w.pages().waveButtonPage(), 6);

    const fs::path out = MORV_REPORT_OUTPUT;
    fs::create_directories(out);
    const fs::path pdf = out / "sample_report.pdf";
    std::string error;
    ASSERT_TRUE(w.document().exportPdf(pdf, &error)) << error;
    const std::string info = Output("pdfinfo -f 1 -l 8 '" + pdf.string() + "' 2>&1");
    EXPECT_NE(info.find("Pages:           8"), std::string::npos) << info;
    // page 1 A4 landscape, the others A4 portrait (210 x 297 mm: 595 x 842 pt)
    EXPECT_TRUE(std::regex_search(info, std::regex("Page +1 size: +842 x 595 pts"))) << info;
    for (int p = 2; p <= 8; ++p)
        EXPECT_TRUE(std::regex_search(info, std::regex("Page +" + std::to_string(p) + " size: +595 x 842 pts")))
            << p << "\n" << info;

    // Pictures: the window on its first page, and the first and fifth pages at 100 dpi.
    QTest::qWait(50);
    w.grab().save(QString::fromStdString((out / "report_window.png").string()));
    const QImage page1 = w.document().renderPage(1, 100);
    EXPECT_FALSE(page1.isNull());
    page1.save(QString::fromStdString((out / "report_page1.png").string()));
    w.document().renderPage(2, 100).save(QString::fromStdString((out / "report_page2.png").string()));
    w.document().renderPage(6, 100).save(QString::fromStdString((out / "report_page6.png").string()));
    // The acceleration pages as the user opens them: the sample run of 20 s spans the record's
    // 40.96 s, its curves flat after the end of the run.
    QTest::mouseClick(w.findChild<QPushButton*>("comWave"), Qt::LeftButton);
    EXPECT_EQ(w.preview()->shownPage(), 6);
    w.resize(700, 900);
    QTest::keyClick(w.findChild<QComboBox*>("cmbZoom"), Qt::Key_Home);  // "ページ全体"
    QTest::qWait(50);
    w.grab().save(QString::fromStdString((out / "report_window_waves.png").string()));
}

}  // namespace
}  // namespace morv::report

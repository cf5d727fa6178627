// Tests of the depth view's row of panels: order and layout, the drop rule of a dragged panel,
// and the printed sheet.
#include <gtest/gtest.h>

#include <QPdfWriter>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/draw_recording.h"
#include "platform/tests/qt_app_env.h"
#include "platform/tests/run_command.h"
#include "resultwin/depth_view.h"
#include "resultwin/tests/depth_fixture.h"

namespace morv::resultwin {
namespace {

using testing::Column;

// A view loaded and activated on recordings, panels sized in whole pixels as on screen.
struct ActivatedView {
    Column column;
    DepthView view;
    std::vector<std::unique_ptr<platform::RecordingSurface>> pictures;
    explicit ActivatedView(std::vector<float> bottoms) : column(std::move(bottoms)), view(column.sources()) {
        column.depth.DepMax = 0;
        column.depth.DepLength = 0;
        column.items.ItemWidth = {};
        view.Load();
        Activate();
    }
    void Activate() {
        view.Activate([this](int, PanelSize) -> platform::DrawSurface& {
            pictures.push_back(std::make_unique<platform::RecordingSurface>());
            return *pictures.back();
        });
    }
    std::vector<int> shownOrder() const {
        std::vector<int> v;
        for (int p = 1; p <= view.ShownCount(); ++p) v.push_back(view.ItemAt(p));
        return v;
    }
};

TEST(DepthView, FirstOpeningShowsNinePanelsFromTheLeftOverlappingByTwelveTwips) {
    ActivatedView v({2, 5, 9});
    EXPECT_EQ(v.shownOrder(), (std::vector<int>{1, 2, 3, 4, 6, 7, 9, 10, 11}));
    // the scan turns positions 10..11 once when it meets item 5, which then stands last
    EXPECT_EQ(v.view.ItemAt(10), 8);
    EXPECT_EQ(v.view.ItemAt(11), 5);
    EXPECT_EQ(v.pictures.size(), 11u);  // hidden panels are drawn too
    // defaults of the first activation: 135 mm of axis down to the bottom of the column
    EXPECT_EQ(v.column.depth.DepLength, 135.0f);
    EXPECT_EQ(v.column.depth.DepMax, 9.0f);
    EXPECT_EQ(v.view.WindowHeightTwips(), 6000);
    // design widths 541 and 946 twips, in whole pixels of 15 twips: 540 and 945
    EXPECT_EQ(v.view.Size(1).width, 540);
    EXPECT_EQ(v.view.Size(4).width, 945);
    EXPECT_NEAR(v.column.items.ItemWidth[1], 541 * 0.037, 1e-4);
    EXPECT_EQ(v.view.Left(1), 500);
    for (int p = 2; p <= v.view.ShownCount(); ++p) {
        const int item = v.view.ItemAt(p), before = v.view.ItemAt(p - 1);
        EXPECT_EQ(v.view.Left(item), v.view.Left(before) + v.view.Size(before).width - 12) << "position " << p;
    }
}

TEST(DepthView, HidingEveryItemShowsAndPrintsNothing) {
    ActivatedView v({2, 5, 9});
    v.column.items.ItemHidden.fill(1);
    v.Activate();
    EXPECT_EQ(v.view.ShownCount(), 0);
    platform::RecordingSurface page(1440 / 25.4);
    v.view.PrintFigure(page);
    EXPECT_TRUE(page.ops().empty());
}

TEST(DepthView, DropRuleOfADraggedPanel) {
    // Shown panels (540 / 945 twips wide, 12 twips overlap) and their centres:
    //   pos 1 item 1 at 500  centre 770     pos 4 item 4 at 2084 centre 2556.5
    //   pos 2 item 2 at 1028 centre 1298    pos 5 item 6 at 3017 centre 3489.5
    //   pos 3 item 3 at 1556 centre 1826    ...           pos 9 item 11 at 6749 centre 7221.5
    struct Case {
        const char* what;
        int item;
        double releaseX;  // in the dropped panel's own twips
        std::vector<int> order;
        bool changed;
    };
    const std::vector<Case> cases = {
        {"third panel left of the first centre", 3, -1000, {3, 1, 2, 4, 6, 7, 9, 10, 11}, true},
        {"second panel between centres 1 and 3", 2, 500, {1, 2, 3, 4, 6, 7, 9, 10, 11}, false},
        {"second panel between centres 3 and 4", 2, 1000, {1, 3, 2, 4, 6, 7, 9, 10, 11}, true},
        {"first panel right of the last centre", 1, 8000, {2, 3, 4, 6, 7, 9, 10, 11, 1}, true},
        {"last panel right of its own centre", 11, 900, {1, 2, 3, 4, 6, 7, 9, 10, 11}, false},
        {"last panel into the fifth place", 11, 3100 - 6749, {1, 2, 3, 4, 11, 6, 7, 9, 10}, true},
        {"click in the left half", 4, 100, {1, 2, 3, 4, 6, 7, 9, 10, 11}, false},
        {"click in the right half", 4, 800, {1, 2, 3, 4, 6, 7, 9, 10, 11}, false},
        {"fourth panel onto the first centre", 4, 770 - 2084, {1, 4, 2, 3, 6, 7, 9, 10, 11}, true},
    };
    for (const Case& c : cases) {
        ActivatedView v({2, 5, 9});
        EXPECT_EQ(v.view.MovePanel(c.releaseX, c.item), c.changed) << c.what;
        EXPECT_EQ(v.shownOrder(), c.order) << c.what;
        EXPECT_EQ(v.view.ItemAt(10), 8) << c.what;  // the hidden ones stay at the end
        EXPECT_EQ(v.view.Left(v.view.ItemAt(1)), 500) << c.what;
        for (int p = 2; p <= v.view.ShownCount(); ++p) {
            const int item = v.view.ItemAt(p), before = v.view.ItemAt(p - 1);
            EXPECT_EQ(v.view.Left(item), v.view.Left(before) + v.view.Size(before).width - 12) << c.what;
        }
    }
}

// The value of a field of pdfinfo's report ("Pages", "Page size"), blanks around it removed.
std::string PdfField(const std::filesystem::path& pdf, const std::string& field) {
    const std::string info = morv::testing::RunCommand("pdfinfo '" + pdf.string() + "'");
    const std::size_t at = info.find("\n" + field + ":");
    if (at == std::string::npos) return {};
    const std::size_t from = info.find_first_not_of(' ', at + field.size() + 2);
    return info.substr(from, info.find('\n', from) - from);
}

TEST(DepthView, PrintsOneSheetA4LandscapeOrA3PortraitPast150Millimetres) {
    struct Case {
        float length;
        const char* size;
        int paper;
        bool landscape;
    };
    for (const Case& c : {Case{150.0f, "842 x 595 pts (A4)", 9, true},
                          Case{150.5f, "842 x 1191 pts (A3)", 8, false}}) {
        ActivatedView v({2, 5, 9});
        v.column.setMax(app::ResAcc, {1, 2, 3, 2});
        v.column.depth.DepLength = c.length;
        v.Activate();
        EXPECT_EQ(v.view.WindowHeightTwips(), c.length > 150 ? 11500 : 6000);
        EXPECT_EQ(v.view.PrintPaper(), (platform::PaperSetup{c.paper, c.landscape}));
        const auto pdf = std::filesystem::path(::testing::TempDir()) / ("depth_" + std::to_string(c.paper) + ".pdf");
        std::filesystem::remove(pdf);
        {
            QPdfWriter writer(QString::fromStdString(pdf.string()));
            std::string error;
            ASSERT_TRUE(PrintFigureOn(v.view, writer, &error)) << error;
        }
        EXPECT_EQ(PdfField(pdf, "Pages"), "1");
        EXPECT_EQ(PdfField(pdf, "Page size"), c.size);
    }
}

TEST(DepthView, PrintedPanelsTouchFromTenMillimetres) {
    ActivatedView v({2, 5, 9});
    platform::RecordingSurface page(1440 / 25.4);
    v.view.PrintFigure(page);
    // the top edges of the frames, at 14.8 mm, run from 10 mm panel after panel
    std::vector<std::pair<double, double>> tops;
    for (const auto& op : testing::OpsOf(page.ops()))
        if (op.kind == platform::DrawOp::Kind::Line && std::abs(op.y1 - 14.8) < 1e-3 && std::abs(op.y2 - 14.8) < 1e-3)
            tops.push_back({op.x1, op.x2});
    ASSERT_EQ(tops.size(), 9u);
    double left = 10;
    for (int p = 1; p <= 9; ++p) {
        const double w = v.column.items.ItemWidth[std::size_t(v.view.ItemAt(p))];
        EXPECT_NEAR(tops[std::size_t(p - 1)].first, left, 1e-3);
        EXPECT_NEAR(tops[std::size_t(p - 1)].second, left + w, 1e-3);
        left += w;
    }
}

}  // namespace
}  // namespace morv::resultwin

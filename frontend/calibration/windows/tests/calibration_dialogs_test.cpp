// The two calibration dialogs opened on the soil profile editor with the sample profile, headless:
// adopting writes the working copy and the grid cells of the row and gives the editor back its
// column and its input; the other button, a refused input and a result that is not there change
// nothing.
#include "calibration/windows/calibration_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string_view>
#include <unistd.h>

#include "app/case_file.h"
#include "app/tests/full_folder.h"
#include "calibration/windows/frm_karvel2.h"
#include "layers/frm_layer.h"
#include "platform/grid_view.h"
#include "platform/draw_picture_box.h"
#include "platform/tests/qt_app_env.h"
#include "platform/tests/scaled_screen.h"
#include "platform/tests/type_over_arrivals.h"

namespace morv::calibration {
namespace {

template <class W>
W* Find(QWidget& w, const char* name) {
    W* found = w.findChild<W*>(QString::fromUtf8(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// The editor with the sample profile and the real calibration dialogs, writing the simulation's
// result file into a folder of its own (or, as the program does, into the current folder).
struct Editor {
    explicit Editor(bool ownFolder = true)
        : folder(std::filesystem::temp_directory_path() / ("caldlg_" + std::to_string(::getpid()))),
          aids(box, ownFolder ? std::optional(folder) : std::nullopt) {
        std::filesystem::create_directories(folder);
        session.caseData = app::CaseData::startValues();
        box.setNextAnswer(true);
        w = std::make_unique<layers::frmLayer>(session, box, [] {}, nullptr, layers::FrmLayerSeams{nullptr, &aids, {}});
        w->show();
        QApplication::setActiveWindow(w.get());
        Find<QPushButton>(*w, "comSample")->click();
        grid = Find<platform::GridView>(*w, "MSFlexGrid1");
        edit = Find<QLineEdit>(*w, "txtGridData");
        box.shown.clear();
    }
    ~Editor() {
        if (aids.lastShown) delete aids.lastShown.data();
        Find<QPushButton>(*w, "comCancel")->click();
        std::filesystem::remove_all(folder);
    }
    // Clicks cell (r, c) and the editor's button; the dialog it opened.
    QWidget& open(int r, int c, const char* button) {
        const QRect rect = grid->visualRect(grid->model()->index(r - 1, c - 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
        auto* b = Find<QPushButton>(*w, button);
        EXPECT_TRUE(b->isEnabled());
        b->click();
        EXPECT_FALSE(w->isEnabled());
        EXPECT_TRUE(aids.lastShown);
        return *aids.lastShown;
    }
    void type(QWidget& d, const char* name, const char* text) { Find<QLineEdit>(d, name)->setText(QString::fromUtf8(text)); }
    // Types over a dialog box's text, as a user selecting it all and typing does.
    void keyIn(QWidget& d, const char* name, const char* text) {
        QLineEdit* b = Find<QLineEdit>(d, name);
        QTest::mouseClick(b, Qt::LeftButton);
        QTest::keyClick(b, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(b, QString::fromUtf8(text));
    }
    void press(QWidget& d, const char* name) { QTest::mouseClick(Find<QPushButton>(d, name), Qt::LeftButton); }
    // Clicks grid cell (r, c), types the text into the editor's box and commits it with Enter.
    void typeCell(int r, int c, const char* text) {
        const QRect rect = grid->visualRect(grid->model()->index(r - 1, c - 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::keyClicks(edit, QString::fromUtf8(text));
        QTest::keyClick(edit, Qt::Key_Return);
    }
    QString boxText(QWidget& d, const char* name) { return Find<QLineEdit>(d, name)->text(); }
    std::string cell(int r, int c) { return w->grid().text(r, c); }
    const layers::LayerTable& table() { return w->editor().table; }

    std::filesystem::path folder;
    platform::ScriptedMessageBox box;
    CalibrationDialogs aids;
    app::Session session;
    std::unique_ptr<layers::frmLayer> w;
    platform::GridView* grid = nullptr;
    QLineEdit* edit = nullptr;
};

TEST(FrmCalR, CalculatesAndAdoptsIntoTheRow) {
    Editor e;
    QWidget& d = e.open(7, 29, "comCalR");
    EXPECT_EQ(d.windowTitle(), QStringLiteral("IO_Morventa　　液状化強度（R20，R5）の計算"));
    EXPECT_EQ(Find<QLabel>(d, "lblTitle")->text(), QStringLiteral("第07層のR20とR5"));
    EXPECT_TRUE(Find<QRadioButton>(d, "optDo(0)")->isChecked());
    // The first worked example: N 10 at 1 kgf/cm2, Fc 20 %.
    e.type(d, "txtN", "10");
    e.type(d, "txtSigv", "1.0");
    e.type(d, "txtSG", "20");
    Find<QPushButton>(d, "comCal")->click();
    EXPECT_EQ(e.boxText(d, "txtNa"), QStringLiteral("12.55556"));
    EXPECT_EQ(e.boxText(d, "txtR20"), QStringLiteral("0.1598"));
    EXPECT_EQ(e.boxText(d, "txtR5"), QStringLiteral("0.2029"));
    EXPECT_NEAR(e.aids.targets.R20, 0.1598f, 1e-4f);
    // A calculation alone leaves the editor's row as it was.
    const float R20before = e.table().EditR20[7];
    EXPECT_FLOAT_EQ(e.table().EditR20[7], R20before);

    Find<QPushButton>(d, "comClose")->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(e.aids.lastShown);  // closed and gone
    // The box texts are adopted: four decimals, shown with three in the grid.
    EXPECT_FLOAT_EQ(e.table().EditR20[7], 0.1598f);
    // R5's cell is the one under the editor's box, which now holds the cell text "0.203" and
    // stores it again when the editor takes the focus back.
    EXPECT_NEAR(e.table().EditR5[7], 0.2029f, 0.00011f);
    EXPECT_EQ(e.cell(7, 28), "0.160");
    EXPECT_EQ(e.cell(7, 29), "0.203");
    EXPECT_EQ(e.w->grid().row(), 7);
    EXPECT_EQ(e.w->grid().col(), 29);
    EXPECT_EQ(e.edit->text(), QStringLiteral("0.203"));
    EXPECT_TRUE(e.w->isEnabled());
}

TEST(FrmCalR, GravelAndUndefinedInputsAndTheOtherButton) {
    Editor e;
    const float R20 = e.table().EditR20[7], R5 = e.table().EditR5[7];
    const std::string cell28 = e.cell(7, 28), cell29 = e.cell(7, 29);
    QWidget& d = e.open(7, 28, "comCalR");
    // Third worked example: gravel, N 15 at 0.8 kgf/cm2, D50 5 mm.
    Find<QRadioButton>(d, "optDo(1)")->click();
    e.type(d, "txtN", "15");
    e.type(d, "txtSigv", "0.8");
    e.type(d, "txtD50", "5.0");
    Find<QPushButton>(d, "comCal")->click();
    EXPECT_EQ(e.boxText(d, "txtC1"), QStringLiteral("-"));
    EXPECT_EQ(e.boxText(d, "txtNa"), QStringLiteral("14.56461"));
    EXPECT_EQ(e.boxText(d, "txtR20"), QStringLiteral("0.1721"));
    EXPECT_EQ(e.boxText(d, "txtR5"), QStringLiteral("0.2186"));
    // D50 of 0 has no logarithm: dashes, and the shared R20 keeps the last value.
    e.type(d, "txtD50", "0");
    Find<QPushButton>(d, "comCal")->click();
    EXPECT_EQ(e.boxText(d, "txtNa"), QStringLiteral("-"));
    EXPECT_EQ(e.boxText(d, "txtR20"), QStringLiteral("-"));
    EXPECT_NEAR(e.aids.targets.R20, 0.1721f, 1e-4f);

    Find<QPushButton>(d, "comCancel")->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(e.aids.lastShown);
    EXPECT_FLOAT_EQ(e.table().EditR20[7], R20);
    EXPECT_FLOAT_EQ(e.table().EditR5[7], R5);
    EXPECT_EQ(e.cell(7, 28), cell28);
    EXPECT_EQ(e.cell(7, 29), cell29);
    EXPECT_EQ(e.w->grid().col(), 28);
    EXPECT_TRUE(e.w->isEnabled());
}

// Inputs for which the formulas give no value, a number beyond single precision among them,
// show "-" rather than Inf or NaN; R20 and R5 boxes that show no result are not adopted: a
// message, the dialog stays open and the layer keeps its values in the working copy and the grid;
// a result is still adopted.
TEST(FrmCalR, NoResultIsRefusedAndTheLayerKeepsItsValues) {
    struct Case {
        const char* what;
        bool gravelly;
        const char* box;
        const char* text;    // makes the formulas undefined
        const char* mended;  // a valid value for the same box
    } cases[] = {
        {"sigma_v' -0.7", false, "txtSigv", "-0.7", "1.0"},
        {"gravel, D50 not a number", true, "txtD50", "abc", "5.0"},
        {"Fc beyond single precision", false, "txtSG", "1e39", "20"},
        {"N beyond single precision", false, "txtN", "-1e39", "15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Editor e;
        e.typeCell(7, 28, "0.144");
        e.typeCell(7, 29, "0.183");
        ASSERT_EQ(e.cell(7, 28), "0.144");
        ASSERT_EQ(e.cell(7, 29), "0.183");
        QWidget& d = e.open(7, 28, "comCalR");
        QApplication::setActiveWindow(&d);
        if (c.gravelly) {
            auto* gravel = Find<QRadioButton>(d, "optDo(1)");
            QTest::mouseClick(gravel, Qt::LeftButton, {}, QPoint(6, gravel->height() / 2));
            ASSERT_TRUE(gravel->isChecked());
        }
        e.keyIn(d, "txtN", "15");
        e.keyIn(d, "txtSigv", "0.8");
        e.keyIn(d, c.box, c.text);
        e.press(d, "comCal");
        EXPECT_EQ(e.boxText(d, "txtR20"), QStringLiteral("-"));
        EXPECT_EQ(e.boxText(d, "txtR5"), QStringLiteral("-"));
        for (const char* shown : {"txtN1", "txtC1", "txtC2", "txtNa", "txtRL"})
            EXPECT_FALSE(e.boxText(d, shown).contains("Inf") || e.boxText(d, shown).contains("NaN"))
                << shown << " " << e.boxText(d, shown).toStdString();

        e.press(d, "comClose");
        QCoreApplication::processEvents();
        ASSERT_EQ(e.box.shown.size(), 1u);
        EXPECT_EQ(e.box.shown[0].text, "R20とR5の計算結果がありません．入力値を確認して，再度計算してください");
        EXPECT_FALSE(e.box.shown[0].question);
        ASSERT_TRUE(e.aids.lastShown);  // still open
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(e.w->isEnabled());
        EXPECT_EQ(e.cell(7, 28), "0.144");
        EXPECT_EQ(e.cell(7, 29), "0.183");
        EXPECT_FLOAT_EQ(e.table().EditR20[7], 0.144f);
        EXPECT_FLOAT_EQ(e.table().EditR5[7], 0.183f);

        // A box left showing "-" while the other holds a number is refused the same way.
        e.keyIn(d, "txtR20", "0.150");
        e.press(d, "comClose");
        QCoreApplication::processEvents();
        EXPECT_EQ(e.box.shown.size(), 2u);
        ASSERT_TRUE(e.aids.lastShown);
        EXPECT_EQ(e.cell(7, 28), "0.144");
        EXPECT_FLOAT_EQ(e.table().EditR20[7], 0.144f);

        // With a value that has a result the calculation is adopted.
        e.keyIn(d, c.box, c.mended);
        e.press(d, "comCal");
        const QString R20 = e.boxText(d, "txtR20"), R5 = e.boxText(d, "txtR5");
        EXPECT_NE(R20, QStringLiteral("-"));
        e.press(d, "comClose");
        QCoreApplication::processEvents();
        EXPECT_EQ(e.box.shown.size(), 2u);
        EXPECT_FALSE(e.aids.lastShown);
        EXPECT_TRUE(e.w->isEnabled());
        // R20's cell is the one under the editor's box, which stores its three decimals again.
        EXPECT_NEAR(e.table().EditR20[7], R20.toFloat(), 0.0005f);
        EXPECT_FLOAT_EQ(e.table().EditR5[7], R5.toFloat());
        EXPECT_EQ(e.cell(7, 28), QString::number(R20.toDouble(), 'f', 3).toStdString());
        EXPECT_EQ(e.cell(7, 29), QString::number(R5.toDouble(), 'f', 3).toStdString());
    }
}

TEST(FrmKarvel2, ComputesTheSampleAndAdoptsIntoTheRow) {
    Editor e;
    QWidget& d = e.open(7, 30, "comCalBpBu");
    EXPECT_EQ(d.windowTitle(), QStringLiteral("IO_Morventa　　Bp，Bu値のシミュレーション（KARVEL-2）"));
    EXPECT_EQ(e.boxText(d, "TxtSimTitle"), QStringLiteral("No.7 Layer Data for KARVEL-2"));
    EXPECT_EQ(d.width(), 807);  // 12100 twips
    // The sample: eleven levels from 0.26 down to 0.16, drawn with the range labels.
    e.box.setNextAnswer(true);
    Find<QPushButton>(d, "comSimSamp")->click();
    EXPECT_EQ(static_cast<frmKarvel2&>(d).points().size(), 11u);
    EXPECT_NE(Find<QLabel>(d, "Xmax")->text(), QStringLiteral("Xmax"));
    EXPECT_FLOAT_EQ(e.aids.targets.R05, 0.233f);
    EXPECT_TRUE(std::filesystem::exists(e.folder / "Simtest.out"));

    // Initial liquefaction hides the strain box.
    Find<QRadioButton>(d, "optILIQ(2)")->click();
    EXPECT_FALSE(Find<QLineEdit>(d, "txtGAMLIQ")->isVisibleTo(&d));
    e.type(d, "TxtBp", "2.5");
    e.type(d, "TxtBu", "0.2");
    Find<QPushButton>(d, "comClose")->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(e.aids.lastShown);
    EXPECT_FLOAT_EQ(e.table().EditBp[7], 2.5f);
    EXPECT_FLOAT_EQ(e.table().EditBu[7], 0.2f);
    EXPECT_EQ(e.table().EditSimIPHI[7], 0);
    EXPECT_EQ(e.table().EditSimNSUB[7], 1);
    EXPECT_EQ(e.table().EditSimILIQ[7], 2);
    EXPECT_FLOAT_EQ(e.table().EditSimGAMLIQ[7], 3.75f);
    EXPECT_EQ(e.cell(7, 30), "2.500");
    EXPECT_EQ(e.cell(7, 31), "0.200");
    EXPECT_EQ(e.w->grid().col(), 30);
    EXPECT_EQ(e.edit->text(), QStringLiteral("2.500"));
    EXPECT_TRUE(e.w->isEnabled());
}

// The aid's simulation of the sample on a scaled screen (QT_SCALE_FACTOR 1.5 and 2 in the
// entries that set it) is plotted at the screen's density.
TEST(ScaledScreen, TheAidsSimulationIsPlottedAtTheScreensDensity) {
    Editor e;
    QWidget& d = e.open(7, 30, "comCalBpBu");
    e.box.setNextAnswer(true);
    QTest::mouseClick(Find<QPushButton>(d, "comSimSamp"), Qt::LeftButton);
    ASSERT_EQ(static_cast<frmKarvel2&>(d).points().size(), 11u);
    morv::testing::ExpectDrawnAtTheScreensDensity(d.findChild<platform::DrawPictureBox*>("picSim"));
}

TEST(FrmKarvel2, RefusesBpZeroAndTheOtherButtonChangesNothing) {
    Editor e;
    const layers::LayerTable before = e.table();
    const std::string cell30 = e.cell(7, 30), cell31 = e.cell(7, 31);
    QWidget& d = e.open(7, 31, "comCalBpBu");
    e.type(d, "TxtBp", "0");
    Find<QPushButton>(d, "CalKarvel2")->click();
    ASSERT_EQ(e.box.shown.size(), 1u);
    EXPECT_EQ(e.box.shown[0].text, "Bp値が0もしくは負の値です");
    EXPECT_FALSE(std::filesystem::exists(e.folder / "Simtest.out"));
    e.type(d, "TxtBu", "9");
    Find<QRadioButton>(d, "optIPHI(1)")->click();
    Find<QPushButton>(d, "comCansel")->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(e.aids.lastShown);
    EXPECT_FLOAT_EQ(e.table().EditBp[7], before.EditBp[7]);
    EXPECT_FLOAT_EQ(e.table().EditBu[7], before.EditBu[7]);
    EXPECT_EQ(e.table().EditSimIPHI[7], before.EditSimIPHI[7]);
    EXPECT_EQ(e.cell(7, 30), cell30);
    EXPECT_EQ(e.cell(7, 31), cell31);
    EXPECT_EQ(e.w->grid().col(), 31);
    EXPECT_TRUE(e.w->isEnabled());
}

// The simulation opened on a row whose R5 or R20 was typed beyond single precision into the
// editor (its checks name it later): the amplitude range is left empty instead of showing Inf or
// NaN, and "計算して作図" names the target, with the focus on its box and its text selected,
// instead of calling the range 0 or negative; nothing is computed.
TEST(FrmKarvel2, ARowWhoseTargetIsBeyondSinglePrecisionIsNamed) {
    const struct {
        int col;
        const char* typed;
        const char* box;
        const char* message;
    } cases[] = {
        {28, "1e39", "txtR20", "R20の値が大きすぎます"},
        {28, "-1e39", "txtR20", "R20の値が大きすぎます"},
        {29, "1e39", "TxtR05", "R5の値が大きすぎます"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed);
        Editor e;
        e.typeCell(7, c.col, c.typed);
        QWidget& d = e.open(7, 30, "comCalBpBu");
        QApplication::setActiveWindow(&d);
        for (const char* range : {"TxtAmpMax", "TxtAmpMini"}) {
            EXPECT_FALSE(e.boxText(d, range).contains("Inf")) << range;
            EXPECT_FALSE(e.boxText(d, range).contains("NaN")) << range;
        }
        e.box.shown.clear();
        e.press(d, "CalKarvel2");
        ASSERT_EQ(e.box.shown.size(), 1u);
        EXPECT_EQ(e.box.shown[0].text, c.message);
        QLineEdit* box = Find<QLineEdit>(d, c.box);
        EXPECT_EQ(d.focusWidget(), box);
        EXPECT_EQ(box->selectedText(), box->text());
        EXPECT_TRUE(static_cast<frmKarvel2&>(d).points().empty());
        EXPECT_FALSE(std::filesystem::exists(e.folder / "Simtest.out"));
        e.press(d, "comCansel");
        QCoreApplication::processEvents();
    }
}

// A target ratio typed and left by a click into the amplitude box it recomputes: the box, which
// has the focus by then, shows its new value wholly selected, so that the value typed next
// replaces it (it was added to it) and Esc brings the new value back.
TEST(CalibrationDialogs, TheAmplitudeBoxALeftTargetRecomputesIsTypedOver) {
    const struct {
        const char* target;
        const char* typed;
        const char* range;
    } rows[] = {{"TxtR05", "0.5", "TxtAmpMax"}, {"txtR20", "0.1", "TxtAmpMini"}};
    for (const auto& r : rows)
        for (const bool esc : {false, true}) {
            SCOPED_TRACE(std::string(r.range) + (esc ? ", Esc" : ", a value typed"));
            Editor e;
            QWidget& d = e.open(7, 30, "comCalBpBu");
            ASSERT_TRUE(platform::testing::ActivateWindowOf(&d));
            const QString before = e.boxText(d, r.range);
            e.keyIn(d, r.target, r.typed);
            QLineEdit* range = Find<QLineEdit>(d, r.range);
            QTest::mouseClick(range, Qt::LeftButton, {}, platform::testing::PointAtCaret(range, 1));
            ASSERT_TRUE(range->hasFocus());
            const QString recomputed = range->text();
            EXPECT_NE(recomputed, before);
            EXPECT_EQ(range->selectedText(), recomputed);
            if (esc) {
                QTest::keyClicks(range, "7");
                QTest::keyClick(range, Qt::Key_Escape);
                EXPECT_EQ(range->text(), recomputed);
            } else {
                QTest::keyClicks(range, "0.25");
                EXPECT_EQ(range->text(), QStringLiteral("0.25"));
            }
            e.press(d, "comCansel");
            QCoreApplication::processEvents();
        }
}

std::string Bytes(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Pixels of the red fill of the target circles (their edges are blended into the outline).
int RedPixels(const QImage& image) {
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            red += qRed(p) > 160 && qGreen(p) < 100 && qBlue(p) < 100;
        }
    return red;
}

// An increment of the stress ratio, a number of half cycles or a shown strain criterion the
// simulation cannot run is refused like the dialog's other input checks: the message, the focus on the box with its text
// selected, and nothing computed, so the last result file and the curve on the plot stay. The
// edges that can be run still compute.
TEST(FrmKarvel2, RefusedLevelCountsAndHalfCyclesKeepTheLastResult) {
    const std::string tauinc = "応力比増分には -1 以下、-100 より大きい値を入力してください";
    const std::string nend = "繰り返し数（半）が多すぎます（1000以下）";
    const std::string tooLarge = kInputTooLargeMessage;
    struct Case {
        const char* box;
        const char* text;
        const std::string* message;  // nothing: the value can be run
        std::size_t levels;          // levels of a run
    } cases[] = {
        {"txtTauinc", "0", &tauinc, 0},       // no ratio step
        {"txtTauinc", "-0.5", &tauinc, 0},    // Int(0.5) = 0 steps
        {"txtTauinc", "-100", &tauinc, 0},    // 100 steps: 101 levels
        {"txtTauinc", "-100.5", &tauinc, 0},
        {"txtTauinc", "1", &tauinc, 0},       // a negative count runs no level
        {"txtNEND", "5000", &nend, 0},
        {"txtNEND", "1001", &nend, 0},
        {"txtGAMLIQ", "1e39", &tooLarge, 0},  // the strain criterion, shown: not 3.75 in its place
        {"txtTauinc", "-1", nullptr, 2},      // one step: AmpMax and AmpMini
        {"txtTauinc", "-99.9", nullptr, 100},  // 99 steps
        {"txtNEND", "1000", nullptr, 11},
        {"txtGAMLIQ", "3.4e38", nullptr, 11},
    };
    Editor e;
    QWidget& d = e.open(7, 30, "comCalBpBu");
    QApplication::setActiveWindow(&d);
    auto* pic = Find<QWidget>(d, "picSim");
    const std::filesystem::path file = e.folder / "Simtest.out";
    e.box.setNextAnswer(true);
    e.press(d, "comSimSamp");
    ASSERT_EQ(static_cast<frmKarvel2&>(d).points().size(), 11u);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.text);
        // A result of the default increment, half cycles and criterion to keep.
        e.keyIn(d, "txtTauinc", "-10");
        e.keyIn(d, "txtNEND", "200");
        e.keyIn(d, "txtGAMLIQ", "3.75");
        e.press(d, "CalKarvel2");
        ASSERT_EQ(static_cast<frmKarvel2&>(d).points().size(), 11u);
        const std::string bytes = Bytes(file);
        const QImage plot = pic->grab().toImage();
        ASSERT_GT(RedPixels(plot), 0);  // the targets are drawn
        const QString xMax = Find<QLabel>(d, "Xmax")->text();
        e.box.shown.clear();

        e.keyIn(d, c.box, c.text);
        if (!c.message) std::filesystem::remove(file);  // to see it written again
        e.press(d, "CalKarvel2");
        QCoreApplication::processEvents();
        QLineEdit* box = Find<QLineEdit>(d, c.box);
        if (c.message) {
            ASSERT_EQ(e.box.shown.size(), 1u);
            EXPECT_EQ(e.box.shown[0].text, *c.message);
            EXPECT_EQ(d.focusWidget(), box);
            EXPECT_EQ(box->selectedText(), box->text());
            EXPECT_EQ(Bytes(file), bytes);
            EXPECT_TRUE(pic->grab().toImage() == plot);
            EXPECT_EQ(Find<QLabel>(d, "Xmax")->text(), xMax);
        } else {
            for (const auto& m : e.box.shown) EXPECT_TRUE(m.text != tauinc && m.text != nend) << m.text;
            EXPECT_EQ(static_cast<frmKarvel2&>(d).points().size(), c.levels);
            const std::string written = Bytes(file);
            EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), static_cast<long>(c.levels + 2));
        }
    }
}

// The result file "Simtest.out" cannot be written: its folder has no room left (the result file
// of an earlier computation there stays byte for byte), or the program's current folder, where it
// goes as in the program, has been removed. The message names the file in its folder (the folder
// that has gone too, never a bare "Simtest.out"), why and what lies under its name; the plot keeps
// no point of an earlier computation; the dialog stays open and usable.
TEST(FrmKarvel2, AResultFileThatCannotBeWrittenIsToldAndAnEarlierOneStays) {
    const struct {
        const char* name;
        bool full;  // else the current folder has gone
    } cases[] = {{"a folder with no room left", true}, {"a current folder that has gone", false}};
    const std::filesystem::path here = std::filesystem::current_path();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Editor e(c.full);
        std::optional<app::testing::FullFolder> full;
        std::filesystem::path file = e.folder / "Simtest.out";
        std::string earlier;
        if (c.full) {
            full.emplace(e.folder);
            if (!full->mounted()) {
                std::cout << "[  SKIPPED ] " << c.name << ": no tmpfs can be mounted here\n";
                continue;
            }
        } else {
            const std::filesystem::path gone = e.folder / "gone";
            std::filesystem::create_directories(gone);
            std::filesystem::current_path(gone);
            std::filesystem::remove(gone);
            file = gone / "Simtest.out";
        }
        QWidget& d = e.open(7, 30, "comCalBpBu");
        QApplication::setActiveWindow(&d);
        auto& sim = static_cast<frmKarvel2&>(d);
        if (c.full) {  // an earlier computation, then no room
            e.box.setNextAnswer(true);
            e.press(d, "comSimSamp");
            ASSERT_EQ(sim.points().size(), 11u);
            earlier = Bytes(file);
            full->fill();
            e.keyIn(d, "TxtBu", "0.2");
        }
        e.box.shown.clear();
        e.box.setNextAnswer(true);
        e.press(d, c.full ? "CalKarvel2" : "comSimSamp");
        QCoreApplication::processEvents();
        std::vector<std::string> told;
        for (const auto& m : e.box.shown)
            if (!m.question) told.push_back(m.text);
        const std::vector<std::string> expected = {
            c.full ? "ファイルに書き込めません: " + file.string() + "（ディスクの空き容量が足りません）\r\n以前の Simtest.out はそのまま残っています"
                   : "ファイルを作成できません: " + file.string() + "（ファイルまたはフォルダがありません）\r\nSimtest.out は作成されていません"};
        EXPECT_EQ(told, expected);
        EXPECT_TRUE(sim.points().empty());
        if (c.full) { EXPECT_EQ(Bytes(file), earlier); }
        EXPECT_TRUE(e.aids.lastShown && d.isVisible());
        std::filesystem::current_path(here);
    }
}

// Stress ratios far outside any soil's, typed and computed: a target single precision cannot hold
// is refused like the other inputs (the message, the box in focus with its text selected, nothing
// computed, and no Inf or NaN in the amplitude range it would have set); a finite target or
// amplitude, however large, is drawn at once on a ratio axis that reaches it; an amplitude so
// small that its stresses underflow single precision runs its levels to their end.
TEST(FrmKarvel2, RatiosFarOutsideAnySoilsAreRefusedOrComputedAndDrawn) {
    struct Typed {
        const char* box;
        const char* text;
    };
    struct Case {
        std::vector<Typed> typed;  // in this order, over the sample's boxes
        const char* refusal;       // nothing: drawn
        std::string yMax;          // the ratio axis's label when drawn
    } cases[] = {
        // A target: leaving its box moves the amplitude range, which is typed back.
        // (A label of ten million and more takes the general number form, which the label
        // beside the plot holds whole.)
        {{{"TxtR05", "1e12"}, {"TxtAmpMax", "0.26"}, {"TxtAmpMini", "0.16"}}, nullptr, "1E+12"},
        {{{"txtR20", "3.4e38"}, {"TxtAmpMax", "0.26"}, {"TxtAmpMini", "0.16"}}, nullptr, "3.4E+38"},
        // The largest amplitude: the result's ratios reach it.
        {{{"TxtAmpMax", "1e12"}}, nullptr, "1E+12"},
        // The smallest amplitudes: every half cycle is loaded and the level ends.
        {{{"TxtAmpMax", "1e-35"}}, nullptr, "1.0"},
        {{{"TxtAmpMax", "2e-38"}}, nullptr, "1.0"},
        {{{"TxtAmpMax", "1e-45"}}, nullptr, "1.0"},
        // An amplitude whose shear stress (x sigma_v' 7.404) is beyond single precision.
        {{{"TxtAmpMax", "3.4e38"}}, kInputTooLargeMessage, ""},
        {{{"TxtAmpMini", "1e38"}}, kInputTooLargeMessage, ""},
        {{{"TxtR05", "1e39"}}, "R5の値が大きすぎます", ""},
        {{{"txtR20", "-1e39"}}, "R20の値が大きすぎます", ""},
    };
    Editor e;
    QWidget& d = e.open(7, 30, "comCalBpBu");
    QApplication::setActiveWindow(&d);
    auto* pic = Find<QWidget>(d, "picSim");
    const std::filesystem::path file = e.folder / "Simtest.out";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed[0].box) + " " + c.typed[0].text);
        e.box.setNextAnswer(true);
        e.press(d, "comSimSamp");  // the sample layer, computed and drawn
        ASSERT_EQ(static_cast<frmKarvel2&>(d).points().size(), 11u);
        const std::string bytes = Bytes(file);
        const QImage plot = pic->grab().toImage();
        const QString ampMax = e.boxText(d, "TxtAmpMax"), ampMini = e.boxText(d, "TxtAmpMini");
        e.box.shown.clear();

        for (const Typed& t : c.typed) e.keyIn(d, t.box, t.text);
        e.press(d, "CalKarvel2");
        QCoreApplication::processEvents();
        for (const char* range : {"TxtAmpMax", "TxtAmpMini"}) {
            EXPECT_FALSE(e.boxText(d, range).contains("Inf")) << range;
            EXPECT_FALSE(e.boxText(d, range).contains("NaN")) << range;
        }
        if (c.refusal) {
            ASSERT_EQ(e.box.shown.size(), 1u);
            EXPECT_EQ(e.box.shown[0].text, c.refusal);
            QLineEdit* box = Find<QLineEdit>(d, c.typed[0].box);
            EXPECT_EQ(d.focusWidget(), box);
            EXPECT_EQ(box->selectedText(), box->text());
            EXPECT_EQ(Bytes(file), bytes);
            EXPECT_TRUE(pic->grab().toImage() == plot);
            if (std::string_view(c.typed[0].box).starts_with("TxtAmp")) continue;
            EXPECT_EQ(e.boxText(d, "TxtAmpMax"), ampMax);  // a target left the range as it was
            EXPECT_EQ(e.boxText(d, "TxtAmpMini"), ampMini);
            continue;
        }
        for (const auto& m : e.box.shown) EXPECT_EQ(m.text.find("0もしくは負"), std::string::npos) << m.text;
        EXPECT_EQ(static_cast<frmKarvel2&>(d).points().size(), 11u);
        const QLabel* yMax = Find<QLabel>(d, "Ymax");
        EXPECT_EQ(yMax->text().toStdString(), c.yMax);
        EXPECT_LE(yMax->fontMetrics().horizontalAdvance(yMax->text()), yMax->width());
        const QImage drawn = pic->grab().toImage();
        EXPECT_FALSE(drawn == plot);  // drawn anew
    }
}

// A simulation whose arithmetic runs away at several stress-ratio levels says so in one message
// that names every level cut short; one such level keeps the message's form for one level.
TEST(FrmKarvel2, DivergedLevelsAreToldInOneMessage) {
    struct Case {
        const char* Bu;
        const char* message;
    } cases[] = {
        {"1e30", "計算中に数値が発散したため、応力比0.26、0.25、0.24、0.23、0.22、0.21、0.2、0.19、0.18、0.17、0.16"
                 "の計算を打ち切りました"},
        {"5e9", "計算中に数値が発散したため、応力比0.25の計算を打ち切りました"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Bu);
        Editor e;
        QWidget& d = e.open(7, 31, "comCalBpBu");
        QApplication::setActiveWindow(&d);
        e.box.setNextAnswer(true);
        e.press(d, "comSimSamp");  // the sample layer, computed
        e.keyIn(d, "TxtBu", c.Bu);
        e.box.shown.clear();
        e.press(d, "CalKarvel2");
        QCoreApplication::processEvents();
        ASSERT_EQ(e.box.shown.size(), 1u);
        EXPECT_EQ(e.box.shown[0].text, c.message);
        EXPECT_FALSE(e.box.shown[0].question);
        // Every level still has its line, with the cycles counted before it was cut short.
        EXPECT_EQ(static_cast<frmKarvel2&>(d).points().size(), 11u);
    }
}

// What the aids write into row 7 of the editor: R20, R5, Bp, Bu.
std::array<float, 4> AdoptedCells(Editor& e) {
    const layers::LayerTable& t = e.table();
    return {t.EditR20[7], t.EditR5[7], t.EditBp[7], t.EditBu[7]};
}

// A number that is not finite in single precision typed into a result box of a calibration aid
// (beyond it, or "nan" into the simulation's boxes, which read the program's texts of such
// values as themselves) is refused by "計算結果を使う" and "採用して閉じる": the message names the
// box, the box takes the focus with its text selected, the aid stays open and the editor's row,
// the case and its file are untouched. A finite value, however large, is adopted; the editor
// then commits it and its file reads back.
TEST(CalibrationDialogs, NumbersTooLargeToHoldAreRefusedByTheAidThatWouldAdoptThem) {
    struct Case {
        const char* button;
        int col;  // the cell the aid is opened on
        const char* box;
        const char* typed;
        const char* message;  // nothing: adopted
    } cases[] = {
        {"comCalR", 28, "txtR20", "1e39", "Ｒ20の値が大きすぎます"},
        {"comCalR", 29, "txtR20", "-1e39", "Ｒ20の値が大きすぎます"},
        {"comCalR", 28, "txtR5", "-3.5e38", "Ｒ5の値が大きすぎます"},
        {"comCalR", 29, "txtR5", "1e39", "Ｒ5の値が大きすぎます"},
        {"comCalBpBu", 30, "TxtBp", "1e39", "Bpの値が大きすぎます"},
        {"comCalBpBu", 31, "TxtBp", "-1e39", "Bpの値が大きすぎます"},
        {"comCalBpBu", 30, "TxtBu", "nan", "Buの値が数値ではありません"},
        {"comCalBpBu", 31, "TxtBu", "1e39", "Buの値が大きすぎます"},
        {"comCalBpBu", 31, "TxtBu", "inf", "Buの値が大きすぎます"},
        {"comCalR", 28, "txtR20", "3.4e38", nullptr},
        {"comCalBpBu", 30, "TxtBp", "3.4e38", nullptr},
        {"comCalBpBu", 31, "TxtBu", "1e30", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed + " from column " + std::to_string(c.col));
        Editor e;
        app::CaseData& k = e.session.caseData;
        k.CasePath = (e.folder / "case.dat").string();
        ASSERT_TRUE(app::writeCaseFile(k.CasePath, k, 0));
        const std::string saved = Bytes(k.CasePath);
        const app::CaseData committed = k;
        const auto before = AdoptedCells(e);

        QWidget& d = e.open(7, c.col, c.button);
        QApplication::setActiveWindow(&d);
        e.keyIn(d, c.box, c.typed);
        e.press(d, "comClose");
        QCoreApplication::processEvents();
        if (c.message) {
            ASSERT_EQ(e.box.shown.size(), 1u);
            EXPECT_EQ(e.box.shown[0].text, c.message);
            ASSERT_TRUE(e.aids.lastShown);
            EXPECT_TRUE(d.isVisible());
            EXPECT_FALSE(e.w->isEnabled());
            QLineEdit* named = Find<QLineEdit>(d, c.box);
            EXPECT_EQ(d.focusWidget(), named);
            EXPECT_EQ(named->selectedText(), QString::fromUtf8(c.typed));
            EXPECT_EQ(AdoptedCells(e), before);
            e.press(d, c.button == std::string("comCalR") ? "comCancel" : "comCansel");
            QCoreApplication::processEvents();
            ASSERT_FALSE(e.aids.lastShown);
            EXPECT_EQ(AdoptedCells(e), before);
            EXPECT_EQ(Bytes(k.CasePath), saved);
            EXPECT_EQ(k, committed);
            continue;
        }
        ASSERT_FALSE(e.aids.lastShown);
        ASSERT_TRUE(e.w->isEnabled());
        QApplication::setActiveWindow(e.w.get());
        e.box.shown.clear();
        QTest::mouseClick(Find<QPushButton>(*e.w, "comCheck"), Qt::LeftButton);
        ASSERT_EQ(e.box.shown.size(), 1u);
        EXPECT_EQ(e.box.shown[0].text, "データエラーはありません");
        QTest::mouseClick(Find<QPushButton>(*e.w, "comClose"), Qt::LeftButton);
        EXPECT_FALSE(e.w->isVisible());
        const app::CaseFileRead read = app::readCaseFile(k.CasePath, app::CaseData::startValues());
        ASSERT_TRUE(read.ok) << read.error;
        EXPECT_EQ(read.caseData.NL, 16);
    }
}

// The calculator's inputs beyond single precision: an effective overburden of 1e39 or 3.5e38
// (Inf as read) gave N1 = 1.7 N / Inf = 0 and an ordinary-looking R20 of 0.0158 from C2 alone,
// which "計算結果を使う" adopted; now every result box shows "-", as for an N of 1e39, and the
// result cannot be adopted. An overburden of 3.4e38 is an input: N1 is 5e-38.
TEST(FrmCalR, AnInputBeyondSinglePrecisionGivesNoResult) {
    const struct {
        const char* box;
        const char* typed;
        bool result;
    } cases[] = {
        {"txtSigv", "1e39", false}, {"txtSigv", "3.5e38", false}, {"txtN", "1e39", false}, {"txtSigv", "3.4e38", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed);
        Editor e;
        const auto before = AdoptedCells(e);
        QWidget& d = e.open(7, 28, "comCalR");
        QApplication::setActiveWindow(&d);
        e.keyIn(d, "txtN", "10");
        e.keyIn(d, "txtSigv", "1.0");
        e.keyIn(d, "txtSG", "20");
        e.keyIn(d, c.box, c.typed);
        e.press(d, "comCal");
        for (const char* result : {"txtN1", "txtNa", "txtRL", "txtR20", "txtR5"}) {
            SCOPED_TRACE(result);
            EXPECT_EQ(e.boxText(d, result) == QStringLiteral("-"), !c.result);
        }
        e.box.shown.clear();
        e.press(d, "comClose");
        QCoreApplication::processEvents();
        if (c.result) {
            EXPECT_TRUE(e.box.shown.empty());
            EXPECT_FALSE(e.aids.lastShown);
            continue;
        }
        ASSERT_EQ(e.box.shown.size(), 1u);
        EXPECT_EQ(e.box.shown[0].text, "R20とR5の計算結果がありません．入力値を確認して，再度計算してください");
        EXPECT_EQ(AdoptedCells(e), before);
        e.press(d, "comCancel");
    }
}

// The simulation's ring of boxes at its ends: Left at the start of the title has no box before it
// and selects the title, so that what is typed next replaces the title and nothing else; Enter
// and Right at the end of the increment lead on to the title, selected.
TEST(FrmKarvel2, LeftAtTheStartOfTheTitleStaysThereAndTheRingLeadsOnToIt) {
    Editor e;
    QWidget& d = e.open(7, 30, "comCalBpBu");
    QApplication::setActiveWindow(&d);
    QLineEdit* title = Find<QLineEdit>(d, "TxtSimTitle");
    QLineEdit* increment = Find<QLineEdit>(d, "txtTauinc");
    QTest::mouseClick(title, Qt::LeftButton);
    QTest::keyClick(title, Qt::Key_Home);
    QTest::keyClick(title, Qt::Key_Left);
    EXPECT_TRUE(title->hasFocus());
    EXPECT_EQ(title->selectedText(), title->text());
    if (const char* dir = std::getenv("MORV_SCREENSHOT_DIR")) {
        EXPECT_TRUE(d.grab().save(QString(dir) + "/frmKarvel2_left_at_the_title.png"));
    }
    QTest::keyClicks(title, "site A");
    EXPECT_EQ(title->text(), "site A");
    EXPECT_EQ(increment->text(), "-10.");
    // Esc gives back the title as Left found it
    QTest::keyClick(title, Qt::Key_Escape);
    EXPECT_EQ(title->text(), "No.7 Layer Data for KARVEL-2");

    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Right}) {
        QTest::mouseClick(increment, Qt::LeftButton);
        QTest::keyClick(increment, Qt::Key_End);
        QTest::keyClick(increment, key);
        EXPECT_TRUE(title->hasFocus()) << key;
        EXPECT_EQ(title->selectedText(), title->text()) << key;
    }
}

// Every box the aids select for the person after a refusal (Bp of the simulation, R20 of the
// strength aid), reached again by a click or a key, takes the value typed there after a first
// click: what is adopted into the row is the typed value, never the refused text with it
// appended. After a second click the typed text goes in where that click placed the caret.
TEST(CalibrationDialogs, ABoxSelectedAfterARefusalTakesTheValueTypedAfterAnyArrival) {
    for (const int clicks : {1, 2}) {
        for (const platform::testing::TypeOverArrival& a : platform::testing::TypeOverArrivals()) {
            SCOPED_TRACE(std::string(a.name) + ", " + std::to_string(clicks) + " click(s)");
            {
                Editor e;
                QWidget& d = e.open(7, 30, "comCalBpBu");
                ASSERT_TRUE(platform::testing::ActivateWindowOf(&d));
                e.keyIn(d, "TxtBp", "0");
                e.press(d, "CalKarvel2");
                ASSERT_EQ(e.box.shown.size(), 1u);
                QLineEdit* bp = Find<QLineEdit>(d, "TxtBp");
                // the window system's activation, which a window closed before may still be moving
                ASSERT_TRUE(platform::testing::ActivateWindowOf(&d));
                ASSERT_TRUE(bp->hasFocus());
                a.go(bp, Find<QLineEdit>(d, "TxtBu"));
                // a second click before the refused 0: 3 typed there makes 30
                const float typed = platform::testing::TypeAfterClicks(a, bp, clicks, 0, clicks == 1 ? "2.5" : "3").toFloat();
                e.press(d, "comClose");
                QCoreApplication::processEvents();
                EXPECT_FALSE(e.aids.lastShown);
                EXPECT_FLOAT_EQ(e.table().EditBp[7], typed);
                EXPECT_EQ(e.cell(7, 30), clicks == 1 ? "2.500" : "30.000");
            }
            {
                Editor e;
                QWidget& d = e.open(7, 28, "comCalR");
                ASSERT_TRUE(platform::testing::ActivateWindowOf(&d));
                e.keyIn(d, "txtR20", "-");
                e.keyIn(d, "txtR5", "0.2");
                e.press(d, "comClose");
                QCoreApplication::processEvents();
                ASSERT_EQ(e.box.shown.size(), 1u);
                QLineEdit* r20 = Find<QLineEdit>(d, "txtR20");
                // the window system's activation, which a window closed before may still be moving
                ASSERT_TRUE(platform::testing::ActivateWindowOf(&d));
                ASSERT_TRUE(r20->hasFocus());
                a.go(r20, Find<QLineEdit>(d, "txtR5"));
                // a second click before the refused "-": "0.15-", which reads 0.15
                EXPECT_EQ(platform::testing::TypeAfterClicks(a, r20, clicks, 0, "0.15"), clicks == 1 ? "0.15" : "0.15-");
                EXPECT_EQ(r20->text(), clicks == 1 ? "0.15" : "0.15-");
                e.press(d, "comClose");
                QCoreApplication::processEvents();
                EXPECT_FALSE(e.aids.lastShown);
                EXPECT_FLOAT_EQ(e.table().EditR20[7], 0.15f);
            }
        }
    }
}

}  // namespace
}  // namespace morv::calibration

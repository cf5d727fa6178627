// Steps 4 and 5 of the main window and the deck preview windows, driven by clicks: the
// input-motion dialog with "Sample Data", its checks, the sine kind, the preview picture; the
// output selection; the hidden deck command.
#include <QAction>
#include <QCloseEvent>
#include <QImage>
#include <QMainWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QWindow>

#include "app/analysis_column.h"
#include "app/case_file.h"
#include "app/deck_preview.h"
#include "app/deck_preview_window.h"
#include "app/deck_writer.h"
#include "app/engine_run.h"
#include "app/init_dialog.h"
#include "app/run_controls.h"
#include "app/text_keys.h"
#include "app/title_dialog.h"
#include "app/wave_dialog.h"
#include "app/wave_set_dialog.h"
#include "app/tests/full_folder.h"
#include "file_dialog_keys.h"
#include "modal_script.h"
#include "platform/draw_picture_box.h"
#include "platform/run_lock.h"
#include "platform/tests/scaled_screen.h"
#include "resultwin/tests/typing.h"
#include "window_fixture.h"

#include <cstdlib>
#include <functional>
#include <iterator>
#include <set>

namespace morv::app {
namespace {

namespace fs = std::filesystem;
using testing::MainWindowTest;
using testing::ModalScript;
using testing::EnterInNameBox;
using testing::TypeIntoNameBox;

// A box clicked into, its text selected with Ctrl+A and typed over, as a person does.
using resultwin::testing::TypeOver;

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Distinct colours of an image: a blank picture has one.
int Colours(const QImage& image) {
    std::set<QRgb> c;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) c.insert(image.pixel(x, y));
    return static_cast<int>(c.size());
}

class WaveWindowsTest : public MainWindowTest {
protected:
    WaveWindowsTest() {
        fs::copy_file(fs::path(MORV_SOURCE_DIR) / "examples" / "ELCenNS.acc", installation / "ELCenNS.acc");
    }

    // The main window with steps 1, 2, 4 and 5 and the hidden deck command, on the loaded sample
    // case (after `change`, when given, made to its case file) with a save file chosen, so that
    // these steps can be opened.
    void startOnSampleCase(const std::function<void(CaseData&)>& change = {}) {
        StepWindows windows;
        windows.set(MainButton::Title, TitleDialog::opener());
        windows.set(MainButton::Init, InitDialog::opener());
        windows.set(MainButton::Wave, WaveDialog::opener((installation / "").string(), &dialog));
        windows.set(MainButton::WaveSet, WaveSetDialog::opener());
        windows.set(MainButton::MakeDat, MakeDat2Window::opener());
        start(std::move(windows));
        fs::copy_file(fs::path(MORV_SOURCE_DIR) / "examples" / "morv2.dat", dataFolder() / "morv2.dat");
        if (change) {
            CaseFileRead sample = readCaseFile(dataFolder() / "morv2.dat", session.caseData);
            ASSERT_TRUE(sample.ok) << sample.error;
            change(sample.caseData);
            ASSERT_TRUE(writeCaseFile(dataFolder() / "morv2.dat", sample.caseData, sample.ResStepCount));
        }
        fs::copy_file(fs::path(MORV_SOURCE_DIR) / "examples" / "NIS090.AT2", dataFolder() / "NIS090.AT2");
        dialog.setNextFile((dataFolder() / "morv2.dat").string());
        click("comLoadControl");
        dialog.setNextFile((dataFolder() / "kobe").string());
        click("comReContrl");
        ASSERT_TRUE(messages.shown.empty()) << messages.shown[0].text;
    }

    // The input-motion dialog opened with "入力波設定" and made the active window, as the person
    // sees it before typing into it; null when it did not open or did not become active.
    QWidget* openWaveDialog() {
        click("comWave");
        QWidget* w = window->openWindow(MainButton::Wave);
        EXPECT_TRUE(w) << "the dialog did not open";
        if (!w) return nullptr;
        QApplication::setActiveWindow(w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return QApplication::activeWindow() == w ? w : nullptr;
    }

    // A fresh main window on the sample case (startOnSampleCase, after `change`), the step's
    // button pressed: its dialog, active; null when it did not open.
    QWidget* openStepAfresh(const char* button, MainButton step, const std::function<void(CaseData&)>& change = {}) {
        window.reset();
        fs::remove_all(dataFolder());
        startOnSampleCase(change);
        click(button);
        QWidget* w = window->openWindow(step);
        // the dialog in front and active, as the person sees it before typing into it (a window
        // manager still mapping the main window just made may hand the activation to that
        // first; the person would click on the dialog)
        if (w && !QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }, 1000)) {
            w->activateWindow();
            if (!QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }, 5000))
                ADD_FAILURE() << "the dialog is not active";
        }
        return w;
    }
};

// The preview of the sample wave on a scaled screen (QT_SCALE_FACTOR 1.5 and 2 in the entries
// that set it) is drawn at the screen's density.
using ScaledScreen = WaveWindowsTest;
TEST_F(ScaledScreen, TheWavePreviewIsDrawnAtTheScreensDensity) {
    startOnSampleCase();
    click("comWave");
    QWidget* w = window->openWindow(MainButton::Wave);
    ASSERT_TRUE(w);
    press(w, "comSampl");
    press(w, "comWView");
    ASSERT_TRUE(messages.shown.empty()) << messages.shown[0].text;
    morv::testing::ExpectDrawnAtTheScreensDensity(in<platform::DrawPictureBox>(w, "picWave"));
    press(w, "comClose");
}

// Step 4: "Sample Data", the preview drawn into the picture, and "設定して閉じる" storing the
// sample settings and marking the step.
TEST_F(WaveWindowsTest, SampleDataPreviewedAndStored) {
    startOnSampleCase();
    click("comWave");
    QWidget* w = window->openWindow(MainButton::Wave);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QString("IO_Morventa　　入力波形データ"));
    // the close box does not close it
    QCloseEvent fromWindowSystem;
    QApplication::sendEvent(w, &fromWindowSystem);
    EXPECT_TRUE(w->isVisible());

    press(w, "comSampl");
    EXPECT_TRUE(in<QRadioButton>(w, "optKIND(1)")->isChecked());
    EXPECT_EQ(in<QLineEdit>(w, "txtNDATA")->text(), "2688");
    EXPECT_EQ(in<QLineEdit>(w, "txtLDTTL")->text(), "ELCenNS.acc");
    EXPECT_EQ(in<QLineEdit>(w, "txtPMAX")->text(), "");
    EXPECT_EQ(session.caseData.LDTTL, "NIS090.AT2");  // nothing stored yet

    press(w, "comWView");
    ASSERT_TRUE(messages.shown.empty()) << messages.shown[0].text;
    EXPECT_GT(Colours(in<platform::DrawPictureBox>(w, "picWave")->image()), 3);  // background, black trace, blue and red markers

    press(w, "comClose");
    ASSERT_TRUE(messages.shown.empty()) << messages.shown[0].text;
    EXPECT_FALSE(window->openWindow(MainButton::Wave));
    const CaseData& c = session.caseData;
    EXPECT_EQ(c.NDATA, 2688);
    EXPECT_EQ(c.DT, 0.02f);
    EXPECT_EQ(c.TEND, 53.76f);
    EXPECT_EQ(c.PMUL, 0.005f);
    EXPECT_EQ(c.IWDIV, 5);
    EXPECT_EQ(c.NSKP, 2);
    EXPECT_EQ(c.FORMT, "(8F10.2)");
    EXPECT_EQ(c.LDTTL, "ELCenNS.acc");
    EXPECT_EQ(c.WaveFolder, (installation / "").string());
    EXPECT_EQ(c.StepState[3], '1');
    EXPECT_TRUE(mark(4)->isVisible());
    EXPECT_TRUE(button("comSave")->isEnabled());
    EXPECT_TRUE(button("comMakeDat")->isEnabled());

    // the hidden deck command writes the older deck into the data folder
    fs::remove(dataFolder() / "FORT.5");
    button("comMakeDat")->click();
    QApplication::processEvents();
    QWidget* m = window->openWindow(MainButton::MakeDat);
    ASSERT_TRUE(m);
    EXPECT_EQ(in<QLabel>(m, "lblMessage")->text(), "実行ファイル作成中");
    EXPECT_EQ(ReadFile(dataFolder() / "FORT.5"), deckBytes(session.caseData, DeckLayout::Older));
    EXPECT_FALSE(fs::exists(installation / "FORT.5"));
    press(m, "comOK");
    EXPECT_FALSE(window->openWindow(MainButton::MakeDat));

    // while a run holds the data folder, the command says so and the run's deck stays
    {
        const std::string runDeck = "the deck of the run\r\n";
        std::ofstream(dataFolder() / "FORT.5", std::ios::binary) << runDeck;
        const platform::RunLock run(dataFolder() / kRunLockFile);
        ASSERT_EQ(run.state(), platform::RunLock::State::Held);
        messages.shown.clear();
        button("comMakeDat")->click();
        QApplication::processEvents();
        EXPECT_FALSE(window->openWindow(MainButton::MakeDat));
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, "入力データファイルを作成できませんでした．\n" +
                                              DataFolderBusyText(session.caseData.DataFolder));
        EXPECT_TRUE(ReadFile(dataFolder() / "FORT.5") == runDeck) << "the run's deck is left alone";
    }
}

// A failing check: its message, the focus on its box with the whole text selected, nothing
// stored; "設定しないで閉じる" after a file choice leaves the case as it was.
// Numbers typed that the case or the deck's wave card cannot hold: each is refused with its
// message (never one that shows Inf), the box in focus with the typed text selected, nothing
// stored; typing the box's earlier text back lets the next check speak.
TEST_F(WaveWindowsTest, ChecksFocusTheirBoxAndCancelStoresNothing) {
    const std::string notPositive = "入力値が０もしくは負の値です．";
    const std::string tooMany = "65536を超えたデータは対応していません．";
    const struct {
        const char* box;
        const char* typed;
        std::string message;  // its start
    } cases[] = {
        {"txtNDATA", "65537", tooMany},
        {"txtNDATA", "2147483648", tooMany},
        {"txtNDATA", "99999999999", tooMany},
        {"txtNDATA", "-0", notPositive},
        {"txtDT", "0.00125", "波の時間間隔 0.00125 は入力データの5桁の欄に書けません"},
        {"txtDT", "1e39", "この値は入力データの5桁の欄に書けません．"},
        {"txtDT", "1e-46", notPositive},
        {"txtTEND", "-1e39", notPositive},
        {"txtTEND", "1e308", "計算終了時間≧１０００秒のデータ は対応していません．"},
        {"txtPMUL", "3.5e40", "この値は入力データの10桁の欄に書けません．"},  // a multiplier of 3.5e38
        // a multiplier of 3e38 that the deck carries, whose scaled record the preview shows as 1.5e40
        {"txtPMUL", "3e40", "振幅倍率 3E+40 では，波形の最大値 "},
        {"txtIWDIV", "32768", "数値積分を行う際の分割数は -99～999 の整数で入力して下さい．"},
        {"txtNSKP", "2147483648", "読み飛ばす行数は -999～9999 の整数で入力して下さい．"},
    };
    startOnSampleCase();
    QWidget* w = openWaveDialog();
    ASSERT_TRUE(w);
    const CaseData before = session.caseData;
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.box) + " " + k.typed);
        messages.shown.clear();
        QLineEdit* box = in<QLineEdit>(w, k.box);
        const QString earlier = box->text();
        TypeOver(box, k.typed);
        press(w, "comClose");
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text.rfind(k.message, 0), 0u) << messages.shown[0].text;
        EXPECT_EQ(messages.shown[0].text.find("Inf"), std::string::npos) << messages.shown[0].text;
        EXPECT_EQ(w->focusWidget(), box);
        EXPECT_EQ(box->selectedText(), QString(k.typed));
        EXPECT_TRUE(window->openWindow(MainButton::Wave));
        EXPECT_EQ(session.caseData, before);
        QTest::keyClicks(box, earlier);
    }

    fs::copy_file(dataFolder() / "NIS090.AT2", dataFolder() / "other.acc");
    dialog.setNextFile((dataFolder() / "other.acc").string());
    press(w, "comWaveFile");
    EXPECT_EQ(dialog.shown.back().initialFolder, before.WaveFolder.empty() ? before.DataFolder : before.WaveFolder);
    EXPECT_EQ(dialog.shown.back().fileName, "NIS090.AT2");
    EXPECT_EQ(in<QLineEdit>(w, "txtLDTTL")->text(), "other.acc");
    press(w, "comCansel");
    EXPECT_FALSE(window->openWindow(MainButton::Wave));
    EXPECT_EQ(session.caseData, before);
    EXPECT_FALSE(mark(4)->isVisible());
}

// A case whose amplitude multiplier, or a sine's period, is beyond a hundredth of the single
// range (as a deck or case file can carry it): the box shows the value times 100 as digits, not
// Inf. A sine's amplitude whose peak in cm/s/s holds is stored again as it was rather than 0,
// one beyond single precision is refused as a recorded wave's multiplier is, naming its box,
// since the preview's maximum (the record's largest value, 0.502749, times the box) lies beyond
// single precision; a sine period no deck field can carry is refused.
// A refusal leaves the box in focus and nothing stored.
TEST_F(WaveWindowsTest, AnAmplitudeOfALoadedCaseBeyondTheBoxRangeIsShownAsDigits) {
    const std::string scaledTail = " では，波形の最大値 0.502749 に掛けた値が扱える範囲を超えます．\n振幅倍率を小さくして下さい．";
    const struct {
        std::int16_t KIND;
        float PMUL, PMAX;
        const char* box;
        const char* shown;
        std::string refusal;  // empty: stored
    } cases[] = {
        {1, 1e37f, 0.0f, "txtPMUL", "1E+39", "振幅倍率 1E+39" + scaledTail},
        {1, 3.4e38f, 0.0f, "txtPMUL", "3.4E+40", "振幅倍率 3.4E+40" + scaledTail},
        // a sine's amplitude box is its peak in cm/s/s: 1E+39 holds in no result
        {4, 1e37f, 0.5f, "txtPMUL", "1E+39", "正弦波の加速度振幅 1E+39 が扱える範囲を超えています．\n正弦波の加速度振幅を小さくして下さい．"},
        {4, 1e36f, 0.5f, "txtPMUL", "1E+38", ""},
        {4, 0.5f, 1e37f, "txtPMAX", "1E+39", "この値は入力データの10桁の欄に書けません．"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.box) + " " + k.shown);
        messages.shown.clear();
        startOnSampleCase([&k](CaseData& c) {
            c.KIND = k.KIND;
            c.PMUL = k.PMUL;
            c.PMAX = k.PMAX;
        });
        QWidget* w = openWaveDialog();
        ASSERT_TRUE(w);
        QLineEdit* box = in<QLineEdit>(w, k.box);
        EXPECT_EQ(box->text(), k.shown);
        messages.shown.clear();
        const CaseData before = session.caseData;
        QTest::mouseClick(in<QPushButton>(w, "comClose"), Qt::LeftButton);
        QApplication::processEvents();
        if (k.refusal.empty()) {
            for (const auto& m : messages.shown) EXPECT_EQ(m.text.find("書けません"), std::string::npos) << m.text;
            EXPECT_FALSE(window->openWindow(MainButton::Wave));
            EXPECT_EQ(session.caseData.PMUL, k.PMUL);
            EXPECT_TRUE(mark(4)->isVisible());
        } else {
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0].text, k.refusal);
            EXPECT_EQ(w->focusWidget(), box);
            EXPECT_EQ(box->text(), k.shown);
            EXPECT_EQ(session.caseData, before);
            press(w, "comCansel");
        }
        window.reset();
        fs::remove_all(dataFolder().parent_path().parent_path());
    }
}

// Numbers typed in an input method's wide mode are the numbers their characters say: basic data's
// 水の単位体積重量 and the input motion's 振幅倍率 and 振幅最大値 take them, the dialogs opened again
// show them in ASCII, and the saved case file and the deck hold them. (They read 0 in silence.)
TEST_F(WaveWindowsTest, NumbersTypedInFullWidthFormsAreStoredAsTheirDigitsSay) {
    startOnSampleCase();
    click("comINIT");
    QWidget* init = window->openWindow(MainButton::Init);
    ASSERT_TRUE(init);
    TypeOver(in<QLineEdit>(init, "txtRHOW"), QStringLiteral("１２．５"));
    TypeOver(in<QLineEdit>(init, "txtACG"), QStringLiteral("　９．８１　"));
    press(init, "comClose");
    ASSERT_TRUE(messages.shown.empty()) << messages.shown[0].text;
    ASSERT_FALSE(window->openWindow(MainButton::Init));

    QWidget* wave = openWaveDialog();
    ASSERT_TRUE(wave);
    TypeOver(in<QLineEdit>(wave, "txtPMUL"), QStringLiteral("０"));
    TypeOver(in<QLineEdit>(wave, "txtPMAX"), QStringLiteral("１２．５"));
    press(wave, "comClose");
    ASSERT_TRUE(messages.shown.empty()) << messages.shown[0].text;
    ASSERT_FALSE(window->openWindow(MainButton::Wave));

    click("comINIT");
    init = window->openWindow(MainButton::Init);
    ASSERT_TRUE(init);
    EXPECT_EQ(in<QLineEdit>(init, "txtRHOW")->text(), "12.5");
    EXPECT_EQ(in<QLineEdit>(init, "txtACG")->text(), "9.81");
    press(init, "comClose");
    wave = openWaveDialog();
    ASSERT_TRUE(wave);
    EXPECT_EQ(in<QLineEdit>(wave, "txtPMUL")->text(), "0");
    EXPECT_EQ(in<QLineEdit>(wave, "txtPMAX")->text(), "12.5");
    press(wave, "comClose");

    dialog.setNextFile((dataFolder() / "wide.dat").string());
    click("comSave");
    ASSERT_TRUE(messages.shown.empty()) << messages.shown[0].text;
    const CaseFileRead saved = readCaseFile(dataFolder() / "wide.dat", CaseData::startValues());
    ASSERT_TRUE(saved.ok) << saved.error;
    EXPECT_EQ(saved.caseData.RHOW, 12.5f);
    EXPECT_EQ(saved.caseData.ACG, 9.81f);
    EXPECT_EQ(saved.caseData.PMUL, 0.0f);
    EXPECT_EQ(saved.caseData.PMAX, 0.125f);
    const std::vector<std::string> deck = deckLines(saved.caseData);
    EXPECT_EQ(deck[1].substr(20, 20), "      9.81      12.5");
}

// 振幅倍率 or 振幅最大値 typed so that the scaled wave, or the preview's label of it, lies beyond
// single precision (about 3.4E+38): "表示" and "設定して閉じる" each refuse it with a message that
// names the box, the focus on that box with the typed text selected, the picture blank (no label
// of Inf), nothing stored, the second press alike; typed back to a scaling that fits, the preview
// draws and the close stores. The sample wave peaks at 493.03 cm/s/s: a multiplier box of 1E+37
// fits single precision (and the engine's multiplier, a hundredth of it, would scale the wave to
// 4.9E+37), but the label would show 493.03 x 1E+37 = 4.9E+39.
TEST_F(WaveWindowsTest, AScaledWaveBeyondSinglePrecisionIsRefusedNamingItsBox) {
    const std::string pmulTail = " に掛けた値が扱える範囲を超えます．\n振幅倍率を小さくして下さい．";
    const struct {
        std::vector<std::pair<const char*, const char*>> typed;
        const char* box;  // named and focused
        std::string message;
    } rows[] = {
        {{{"txtPMUL", "3e40"}}, "txtPMUL", "振幅倍率 3E+40 では，波形の最大値 493.03" + pmulTail},
        {{{"txtPMUL", "1e37"}}, "txtPMUL", "振幅倍率 1E+37 では，波形の最大値 493.03" + pmulTail},
        {{{"txtPMUL", "0"}, {"txtPMAX", "1e39"}}, "txtPMAX", "振幅最大値 1E+39 が扱える範囲を超えています．\n振幅最大値を小さくして下さい．"},
    };
    startOnSampleCase();
    QWidget* w = openWaveDialog();
    ASSERT_TRUE(w);
    QTest::mouseClick(in<QPushButton>(w, "comSampl"), Qt::LeftButton);
    auto* picture = in<platform::DrawPictureBox>(w, "picWave");
    const CaseData before = session.caseData;
    auto typeOver = [&](const char* name, const char* text) {
        QLineEdit* box = in<QLineEdit>(w, name);
        TypeOver(box, text);
        if (!*text) QTest::keyClick(box, Qt::Key_Delete);
    };
    for (const auto& row : rows) {
        for (const auto& [name, text] : row.typed) typeOver(name, text);
        QLineEdit* box = in<QLineEdit>(w, row.box);
        const QString typed = box->text();
        for (const char* button : {"comWView", "comClose", "comWView", "comClose"}) {
            SCOPED_TRACE(std::string(row.box) + " " + typed.toStdString() + " " + button);
            messages.shown.clear();
            QTest::mouseClick(in<QPushButton>(w, button), Qt::LeftButton);
            QApplication::processEvents();
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0].text, row.message);
            EXPECT_EQ(w->focusWidget(), box);
            EXPECT_EQ(box->text(), typed);
            EXPECT_EQ(box->selectedText(), typed);
            EXPECT_EQ(Colours(picture->image()), 1) << "a blank picture";
            EXPECT_EQ(window->openWindow(MainButton::Wave), w);
            EXPECT_EQ(session.caseData, before);
        }
        typeOver("txtPMUL", "0.5");
        typeOver("txtPMAX", "");
    }
    // the second try with a scaling that fits
    messages.shown.clear();
    QTest::mouseClick(in<QPushButton>(w, "comWView"), Qt::LeftButton);
    EXPECT_TRUE(messages.shown.empty()) << messages.shown[0].text;
    EXPECT_GT(Colours(picture->image()), 3);
    QTest::mouseClick(in<QPushButton>(w, "comClose"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(messages.shown.empty()) << messages.shown[0].text;
    EXPECT_FALSE(window->openWindow(MainButton::Wave));
    EXPECT_EQ(session.caseData.PMUL, 0.005f);
    EXPECT_TRUE(mark(4)->isVisible());
}

// A preview of the bundled Kobe record chosen through the file dialog: the picture is drawn and
// a close after it stores the record's settings without reading it again.
TEST_F(WaveWindowsTest, PreviewOfTheBundledRecord) {
    startOnSampleCase();
    click("comWave");
    QWidget* w = window->openWindow(MainButton::Wave);
    ASSERT_TRUE(w);
    dialog.setNextFile((dataFolder() / "NIS090.AT2").string());
    press(w, "comWaveFile");
    EXPECT_EQ(in<QLineEdit>(w, "txtLDTTL")->text(), "NIS090.AT2");
    in<QLineEdit>(w, "txtFORMT")->setText("(5E15.6)");
    in<QLineEdit>(w, "txtNSKP")->setText("4");
    in<QLineEdit>(w, "txtNDATA")->setText("5000");  // the file holds 4096: lowered, with the message
    in<QLineEdit>(w, "txtDT")->setText("0.01");
    in<QLineEdit>(w, "txtTEND")->setText("40.96");
    press(w, "comWView");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "波形データ数を4096に縮小します");
    EXPECT_EQ(in<QLineEdit>(w, "txtNDATA")->text(), "4096");
    EXPECT_GT(Colours(in<platform::DrawPictureBox>(w, "picWave")->image()), 3);
    fs::remove(dataFolder() / "NIS090.AT2");  // already read: the close does not read it again
    press(w, "comClose");
    EXPECT_FALSE(window->openWindow(MainButton::Wave));
    EXPECT_EQ(session.caseData.NDATA, 4096);
    EXPECT_EQ(session.caseData.FORMT, "(5E15.6)");
    EXPECT_EQ(session.caseData.WavePath, (dataFolder() / "NIS090.AT2").string());
}

// A preview that fails after a good one leaves nothing of the good file's picture (its trace,
// markers, time ticks, "max=" label): the picture is empty under the name of the file that failed,
// whatever failed (a wave of zeros, a file that has gone, header lines past the end, a format
// that cannot be measured); the next good preview draws again.
TEST_F(WaveWindowsTest, AFailedPreviewLeavesNothingOfTheEarlierFile) {
    startOnSampleCase();
    click("comWave");
    QWidget* w = window->openWindow(MainButton::Wave);
    ASSERT_TRUE(w);
    w->activateWindow();
    auto* picture = in<platform::DrawPictureBox>(w, "picWave");
    const fs::path good = dataFolder() / "mywave.txt", zeros = dataFolder() / "garbled.acc", gone = dataFolder() / "gone.acc";
    {
        std::ofstream f(good, std::ios::binary);
        for (int line = 0; line < 2; ++line) {
            for (int k = 0; k < 8; ++k) f << (k % 2 ? "   178.416" : "   -120.50");
            f << "\r\n";
        }
        std::ofstream z(zeros, std::ios::binary);
        for (int line = 0; line < 2; ++line) z << std::string(8 * 10 - 4, ' ') << "0.00\r\n";
    }
    auto type = [&](const char* name, const char* text) { TypeOver(in<QLineEdit>(w, name), text); };
    auto choose = [&](const fs::path& file) {
        dialog.setNextFile(file.string());
        press(w, "comWaveFile");
    };
    auto goodPreview = [&] {
        choose(good);
        type("txtFORMT", "(8F10.2)");
        type("txtNSKP", "0");
        type("txtNDATA", "16");
        type("txtDT", "0.01");
        type("txtTEND", "0.16");
        messages.shown.clear();
        press(w, "comWView");
        EXPECT_TRUE(messages.shown.empty()) << messages.shown[0].text;
        EXPECT_GT(Colours(picture->image()), 3);  // background, black trace and texts, blue and red markers
    };
    const char* shots = std::getenv("MORV_SCREENSHOT_DIR");
    const struct {
        const char* name;
        std::function<void()> make;
        int error;
        const char* shownName;  // the file name box
    } cases[] = {
        {"a wave of zeros", [&] { choose(zeros); }, kWaveDivideByZero, "garbled.acc"},
        {"a file that has gone",
         [&] {
             std::ofstream(gone) << "1.0\r\n";
             choose(gone);
             fs::remove(gone);
         },
         kWaveFileNotFound, "gone.acc"},
        {"header lines past the end", [&] { type("txtNSKP", "99"); }, kWavePastEnd, "mywave.txt"},
        {"a format without its closing parenthesis", [&] { type("txtFORMT", "(8F10.2"); }, kWaveBadDescriptor,
         "mywave.txt"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        goodPreview();
        if (shots) w->grab().save(QString(shots) + "/wave_preview_good.png");
        k.make();
        messages.shown.clear();
        press(w, "comWView");
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_TRUE(messages.shown[0].text.starts_with("Error " + std::to_string(k.error))) << messages.shown[0].text;
        EXPECT_EQ(in<QLineEdit>(w, "txtLDTTL")->text(), k.shownName);
        EXPECT_EQ(Colours(picture->image()), 1) << "a blank picture";
        EXPECT_EQ(Colours(picture->grab().toImage()), 1) << "a blank picture on screen";
        if (shots) w->grab().save(QString(shots) + "/wave_preview_failed_" + QString::number(k.error) + ".png");
    }
    goodPreview();
}

// The sine kind: the labels change, the file boxes are disabled, Enter goes from the maximum
// box to the subdivisions, and the close reads no file.
TEST_F(WaveWindowsTest, SineKindNeedsNoFile) {
    startOnSampleCase();
    click("comWave");
    QWidget* w = window->openWindow(MainButton::Wave);
    ASSERT_TRUE(w);
    in<QRadioButton>(w, "optKIND(4)")->click();
    EXPECT_EQ(in<QLabel>(w, "lblPMUL")->text(), "正弦波の加速度振幅");
    EXPECT_EQ(in<QLabel>(w, "lblPMAX")->text(), "正弦波の周期");
    EXPECT_FALSE(in<QLineEdit>(w, "txtFORMT")->isEnabled());
    EXPECT_FALSE(in<QPushButton>(w, "comWView")->isEnabled());
    EXPECT_TRUE(in<QLabel>(w, "lblCaution")->isHidden());
    QLineEdit* pmax = in<QLineEdit>(w, "txtPMAX");
    TextKeys::FocusSelectAll(pmax);
    QTest::keyClick(pmax, Qt::Key_Return);
    EXPECT_EQ(w->focusWidget(), in<QLineEdit>(w, "txtIWDIV"));

    in<QLineEdit>(w, "txtFORMT")->setText("");
    in<QLineEdit>(w, "txtPMUL")->setText("200");
    pmax->setText("1");
    in<QLineEdit>(w, "txtNDATA")->setText("1000");
    in<QLineEdit>(w, "txtDT")->setText("0.01");
    in<QLineEdit>(w, "txtTEND")->setText("10");
    const std::string format = session.caseData.FORMT;
    press(w, "comClose");
    ASSERT_TRUE(messages.shown.empty()) << messages.shown[0].text;
    EXPECT_EQ(session.caseData.KIND, 4);
    EXPECT_EQ(session.caseData.PMUL, 2.0f);
    EXPECT_EQ(session.caseData.PMAX, 0.01f);
    EXPECT_EQ(session.caseData.FORMT, format);
    EXPECT_TRUE(mark(4)->isVisible());
}

// Step 5 on the five-layer sample case: rows, the base row, clicks stored at once, the mark.
TEST_F(WaveWindowsTest, OutputSelection) {
    startOnSampleCase();
    session.caseData.OutWaveSel = {};
    click("comWaveSet");
    QWidget* w = window->openWindow(MainButton::WaveSet);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QString("IO_Morventa  出力波形ﾌｧｲﾙの選択"));
    EXPECT_EQ(in<QLabel>(w, "lblTitl(0)")->text(), "Layer No.1");
    EXPECT_EQ(in<QLabel>(w, "lblTitl(5)")->text(), "基盤");
    EXPECT_TRUE(in<QLabel>(w, "lblTitl(6)")->isHidden());
    EXPECT_FALSE(in<QLabel>(w, "lblAbsDis")->isHidden());
    EXPECT_TRUE(in<QCheckBox>(w, "chkSTR(5)")->isHidden());
    EXPECT_FALSE(in<QCheckBox>(w, "chkD(5)")->isHidden());
    in<QCheckBox>(w, "chkD(5)")->click();
    in<QCheckBox>(w, "chkA(0)")->click();
    EXPECT_EQ(session.caseData.OutWaveSel[3][6], 1);
    EXPECT_EQ(session.caseData.OutWaveSel[1][1], 1);
    press(w, "comDOWN");  // five layers: nothing to scroll
    EXPECT_EQ(in<QLabel>(w, "lblTitl(0)")->text(), "Layer No.1");
    press(w, "comClose");
    EXPECT_FALSE(window->openWindow(MainButton::WaveSet));
    EXPECT_TRUE(mark(5)->isVisible());
    EXPECT_EQ(session.caseData.StepState[4], '1');
}

// The deck window: the older deck of the case in its text box, saved as edited.
TEST_F(WaveWindowsTest, DeckWindowSavesItsText) {
    startOnSampleCase();
    const StepWindowContext ctx{session, messages, {}, window.get()};
    std::unique_ptr<QWidget> w(MakeDatWindow::opener(&dialog)(ctx));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QString("入力ファイルの作成"));
    auto* text = in<QPlainTextEdit>(w.get(), "rtbCalDat");
    std::string shown;
    ASSERT_TRUE(ReadTextForBox(dataFolder() / "FORT.5", shown));
    EXPECT_EQ(text->toPlainText().toStdString(), shown);
    text->setPlainText("edited\nlines");
    dialog.setNextFile((documents / "saved.dat").string());
    w->findChild<QAction*>("menSave")->trigger();
    EXPECT_EQ(ReadFile(documents / "saved.dat"), "edited\r\nlines\r\n");
    EXPECT_EQ(dialog.shown.back().initialFolder, session.caseData.EngineFolder);
    EXPECT_TRUE(dialog.shown.back().overwritePrompt);
}

// The deck window's "データファイルの保存" that stops after its dialog leaves nothing of its try in
// the window's own dialog. The text is first saved as "saved.dat" in the Documents folder (the
// name in use, where the next save starts). Then the save goes to "older.dat" in a folder with
// no room left (Qt's question answered Yes; the write fails and is told), or is cancelled. The next
// save proposes "saved.dat" in the Documents folder, and Enter with Yes to Qt's question writes
// the edited text there; the "older.dat" of the try is byte for byte as it was. Driven through Qt's
// own dialog.
TEST_F(WaveWindowsTest, DeckWindowsSaveThatStopsLeavesNothingOfItsTryInItsDialog) {
    struct Stop {
        const char* what;
        bool full;  // "older.dat" in a folder with no room left, else the dialog cancelled
    };
    const Stop stops[] = {{"a folder with no room left", true}, {"cancelled", false}};
    startOnSampleCase();
    const StepWindowContext ctx{session, messages, {}, window.get()};
    const fs::path saved = documents / "saved.dat";
    const std::string older = "an earlier file of one's own\r\n";
    for (const Stop& stop : stops) {
        SCOPED_TRACE(stop.what);
        testing::FullFolder full(documents / "full");
        if (stop.full && !full.usable()) continue;  // no tmpfs can be mounted here
        std::ofstream(full.path() / "older.dat", std::ios::binary) << older;
        fs::remove(saved);
        std::unique_ptr<QWidget> w(MakeDatWindow::opener(nullptr)(ctx));
        ASSERT_TRUE(w);
        w->show();
        auto* text = in<QPlainTextEdit>(w.get(), "rtbCalDat");
        text->setPlainText("first");
        ModalScript first;
        first.then<QFileDialog>("the first save", [&](QFileDialog* d) {
            TypeIntoNameBox(d, QString::fromStdString(saved.string()));
        });
        w->findChild<QAction*>("menSave")->trigger();
        ASSERT_EQ(first.missing(), "");
        ASSERT_EQ(ReadFile(saved), "first\r\n");
        full.fill();
        messages.shown.clear();

        ModalScript trying;
        trying.then<QFileDialog>("the try", [&](QFileDialog* d) {
            if (stop.full)
                TypeIntoNameBox(d, QString::fromStdString((full.path() / "older.dat").string()));
            else
                QTest::keyClick(d, Qt::Key_Escape);
        });
        if (stop.full)
            trying.then<QMessageBox>("Qt's question about older.dat",
                                     [](QMessageBox* m) { m->button(QMessageBox::Yes)->click(); });
        w->findChild<QAction*>("menSave")->trigger();
        EXPECT_EQ(trying.missing(), "");
        EXPECT_EQ(messages.shown.size(), stop.full ? 1u : 0u);  // the write that failed, told
        EXPECT_EQ(ReadFile(full.path() / "older.dat"), older);

        text->setPlainText("second");
        QString name, folder, asked;
        ModalScript next;
        next.then<QFileDialog>("the next save", [&](QFileDialog* d) {
                name = d->findChild<QLineEdit*>("fileNameEdit")->text();
                folder = d->directory().absolutePath();
                EnterInNameBox(d);
            })
            .then<QMessageBox>("Qt's question about the name proposed", [&](QMessageBox* m) {
                asked = m->text();
                m->button(QMessageBox::Yes)->click();
            });
        w->findChild<QAction*>("menSave")->trigger();
        EXPECT_EQ(next.missing(), "");
        EXPECT_EQ(name.toStdString(), "saved.dat");
        EXPECT_EQ(fs::path(folder.toStdString()), fs::canonical(documents)) << "the dialog started elsewhere";
        EXPECT_TRUE(asked.contains("saved.dat")) << asked.toStdString();
        EXPECT_EQ(ReadFile(saved), "second\r\n");
        EXPECT_EQ(ReadFile(full.path() / "older.dat"), older);
    }
}

// A check message of a step dialog stands over the dialog that asked, not over the main window
// whose message boxes the dialog speaks through, and when it is closed the dialog is in front
// again with the keyboard; a step dialog stays above the main window (it is a dialog of the
// main window). Steps 1, 2 and 4 with a box that cannot be stored, and step 4 with too few values
// in the wave file ("波形データが少ない"), after which the dialog closes.
TEST_F(WaveWindowsTest, AMessageStandsOverTheStepDialogThatAskedAndLeavesItInFront) {
    struct Row {
        const char* button;
        MainButton window;
        const char* file;                                        // chosen first through the file dialog, or null
        std::vector<std::pair<const char*, const char*>> boxes;  // typed before the close button
        const char* title;                                        // of the message
        bool staysOpen;
    };
    const Row rows[] = {
        {"comTITLE", MainButton::Title, nullptr, {{"txtIRNM", "99999999999"}}, "IO_Morventa", true},
        {"comINIT", MainButton::Init, nullptr, {{"txtNREV", "99999999999"}}, "IO_Morventa", true},
        {"comWave", MainButton::Wave, nullptr, {{"txtNDATA", "65537"}}, "IO_Morventa", true},
        {"comWave", MainButton::Wave, "NIS090.AT2",
         {{"txtFORMT", "(5E15.6)"}, {"txtNSKP", "4"}, {"txtNDATA", "5000"}, {"txtDT", "0.01"}, {"txtTEND", "50"}},
         "波形データが少ない", false},
    };
    realMessages = true;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.button) + " " + row.title);
        QWidget* w = openStepAfresh(row.button, row.window);
        ASSERT_TRUE(w);
        // a dialog of the main window, which the window system keeps above it
        EXPECT_EQ(w->windowType(), Qt::Dialog);
        EXPECT_EQ(w->windowHandle()->transientParent(), window->windowHandle());
        if (row.file) {
            dialog.setNextFile((dataFolder() / row.file).string());
            press(w, "comWaveFile");
            ASSERT_EQ(in<QLineEdit>(w, "txtLDTTL")->text(), QString::fromUtf8(row.file));
        }
        for (const auto& [box, text] : row.boxes) TypeOver(in<QLineEdit>(w, box), QString::fromUtf8(text));

        QWindow* const asked = w->windowHandle();  // the dialog may be gone after the message
        QWidget* over = nullptr;
        QWindow* transientOver = nullptr;
        QString title, overTitle;
        ModalScript script;
        script.then<QMessageBox>("the message", [&](QMessageBox* m) {
            over = m->parentWidget();
            overTitle = over ? over->windowTitle() : QString("nothing");
            transientOver = m->windowHandle()->transientParent();
            title = m->windowTitle();
            m->grab().save(QString::fromStdString((fs::temp_directory_path() / "morv_step_message.png").string()));
            m->button(QMessageBox::Ok)->click();
        });
        press(w, "comClose");
        EXPECT_EQ(script.missing(), "");
        EXPECT_EQ(title.toStdString(), row.title);
        EXPECT_EQ(over, w) << "the message stands over " << overTitle.toStdString();
        EXPECT_EQ(transientOver, asked);
        if (row.staysOpen) {
            ASSERT_EQ(window->openWindow(row.window), w);
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == w; }, 1000))
                << "in front after the message: "
                << (QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle().toStdString() : "none");
        } else {
            EXPECT_FALSE(window->openWindow(row.window));
        }
    }
}

// The second try in every step dialog that refuses a value: the refused text stays in its box as
// typed, selected, with the focus; the close button pressed again refuses it again; text typed
// over it and Esc put it back; a value that fits is then stored and the dialog closes. Steps 1,
// 2 (a whole number, and a Rayleigh coefficient under Rayleigh damping) and 4 (its checks of the
// number of data, the end time and the format), with the program's own message boxes.
TEST_F(WaveWindowsTest, TheSecondTryOfEveryStepDialogRefusesTheRefusedTextAgain) {
    const std::string format = "波形データファイルのフォーマットを入力して下さい．\n誤ったフォーマットでは計算しない場合があります．";
    struct Row {
        const char* button;
        MainButton window;
        const char* option;  // chosen first, when not null
        const char* box;
        const char* refused;
        std::string message;
        const char* fits;
        std::function<bool(const CaseData&)> stored;
    };
    const Row rows[] = {
        {"comTITLE", MainButton::Title, nullptr, "txtIRNM", "40000", WholeNumberRangeMessage(-99, 999), "2",
         [](const CaseData& c) { return c.IRNM == 2; }},
        {"comINIT", MainButton::Init, nullptr, "txtNREV", "99999", WholeNumberRangeMessage(-9999, 32767), "30",
         [](const CaseData& c) { return c.NREV == 30; }},
        {"comINIT", MainButton::Init, "optIDAMP(2)", "txtALPHA", "abc", kAlphaNotANumberMessage, "0.01",
         [](const CaseData& c) { return c.ALPHA == 0.01f && c.IDAMP == 2; }},
        {"comWave", MainButton::Wave, nullptr, "txtNDATA", "65537", "65536を超えたデータは対応していません．", "4000",
         [](const CaseData& c) { return c.NDATA == 4000; }},
        {"comWave", MainButton::Wave, nullptr, "txtTEND", "1000", "計算終了時間≧１０００秒のデータ は対応していません．", "30",
         [](const CaseData& c) { return c.TEND == 30.0f; }},
        {"comWave", MainButton::Wave, nullptr, "txtFORMT", "", format, "(5E15.6)",
         [](const CaseData& c) { return c.FORMT == "(5E15.6)"; }},
    };
    realMessages = true;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.button) + " " + row.box);
        QWidget* w = openStepAfresh(row.button, row.window);
        ASSERT_TRUE(w);
        if (row.option) press(w, row.option);
        QLineEdit* box = in<QLineEdit>(w, row.box);
        const QString refused = QString::fromUtf8(row.refused);
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, refused);
        // "閉じる" or "設定して閉じる"; what the message said, or "" when none came
        auto close = [&] {
            std::string told;
            ModalScript script;
            script.then<QMessageBox>("a message", [&told](QMessageBox* m) {
                told = m->text().toStdString();
                m->button(QMessageBox::Ok)->click();
            });
            QTest::mouseClick(in<QPushButton>(w, "comClose"), Qt::LeftButton);
            QApplication::processEvents();
            return told;
        };
        const CaseData before = session.caseData;
        for (const char* attempt : {"the first press", "the second press"}) {
            SCOPED_TRACE(attempt);
            EXPECT_EQ(close(), row.message);
            ASSERT_EQ(window->openWindow(row.window), w);
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == w; }, 5000))
                << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "none");
            EXPECT_EQ(QApplication::focusWidget(), box);
            EXPECT_EQ(box->text(), refused);
            EXPECT_EQ(box->selectedText(), refused);
            EXPECT_EQ(session.caseData, before);
        }
        QTest::keyClicks(box, "77");
        QTest::keyClick(box, Qt::Key_Escape);
        EXPECT_EQ(box->text(), refused);
        EXPECT_EQ(box->selectedText(), refused);
        QTest::keyClicks(box, row.fits);
        EXPECT_EQ(close(), "");
        EXPECT_FALSE(window->openWindow(row.window));
        EXPECT_TRUE(row.stored(session.caseData));
    }
}

// A text that the case file and the deck would refuse at the save ("解析ﾌｧｲﾙの作成･保存") is
// refused where it is given, by the same check and in the same words, naming the character:
// a wave file chosen whose name code page 932 cannot hold (previewed without a word, as the
// file itself reads), a format typed with such a character, a title typed with one (é has no
// code, 〜 comes back as ～). The step is not done, nothing is stored, the box the message is
// about has the focus with its text selected; the text set right is stored, the step done, and
// the case then saved.
TEST_F(WaveWindowsTest, ATextTheSaveWouldRefuseIsRefusedWhereItIsGiven) {
    auto chooseWave = [this](QWidget* w, const std::string& name) {
        fs::copy_file(dataFolder() / "NIS090.AT2", dataFolder() / name, fs::copy_options::overwrite_existing);
        dialog.setNextFile((dataFolder() / name).string());
        press(w, "comWaveFile");
    };
    struct Row {
        const char* what;
        const char* button;
        MainButton window;
        int step;
        std::function<void(QWidget*)> give;  // the text given, as the person gives it
        const char* box;                      // the box the message is about
        std::string message;
        std::function<void(QWidget*)> setRight;
        std::function<bool(const CaseData&)> stored;
    };
    const Row rows[] = {
        {"a wave file named séisme.txt", "comWave", MainButton::Wave, 4,
         [&](QWidget* w) {
             chooseWave(w, "séisme.txt");
             messages.shown.clear();
             press(w, "comWView");
             EXPECT_TRUE(messages.shown.empty()) << "the preview said: " << messages.shown[0].text;
         },
         "txtLDTTL", "波形ファイル名の「é」（U+00E9）はシフトJISのファイルに書けない文字です",
         [&](QWidget* w) { chooseWave(w, "seisme.txt"); },
         [](const CaseData& c) { return c.LDTTL == "seisme.txt"; }},
        {"a wave file named 波形〜1.txt", "comWave", MainButton::Wave, 4, [&](QWidget* w) { chooseWave(w, "波形〜1.txt"); },
         "txtLDTTL", "波形ファイル名の「〜」（U+301C）はシフトJISのファイルに書けない文字です",
         [&](QWidget* w) { chooseWave(w, "波形～1.txt"); },
         [](const CaseData& c) { return c.LDTTL == "波形～1.txt"; }},
        {"a format with é", "comWave", MainButton::Wave, 4,
         [&](QWidget* w) { TypeOver(in<QLineEdit>(w, "txtFORMT"), "(5E15.6)é"); }, "txtFORMT",
         "入力フォーマットの「é」（U+00E9）はシフトJISのファイルに書けない文字です",
         [&](QWidget* w) { TypeOver(in<QLineEdit>(w, "txtFORMT"), "(5E15.6)"); },
         [](const CaseData& c) { return c.FORMT == "(5E15.6)"; }},
        {"a title with é", "comTITLE", MainButton::Title, 1,
         [&](QWidget* w) { TypeOver(in<QLineEdit>(w, "txtTITLE"), "Café site"); }, "txtTITLE",
         "タイトルの「é」（U+00E9）はシフトJISのファイルに書けない文字です",
         [&](QWidget* w) { TypeOver(in<QLineEdit>(w, "txtTITLE"), "Cafe site"); },
         [](const CaseData& c) { return c.TITLE == "Cafe site"; }},
        {"a title with 〜", "comTITLE", MainButton::Title, 1,
         [&](QWidget* w) { TypeOver(in<QLineEdit>(w, "txtTITLE"), "神戸〜大阪"); }, "txtTITLE",
         "タイトルの「〜」（U+301C）はシフトJISのファイルに書けない文字です",
         [&](QWidget* w) { TypeOver(in<QLineEdit>(w, "txtTITLE"), "神戸～大阪"); },
         [](const CaseData& c) { return c.TITLE == "神戸～大阪"; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QWidget* w = openStepAfresh(row.button, row.window);
        ASSERT_TRUE(w);
        const CaseData before = session.caseData;
        const bool markedBefore = mark(row.step)->isVisible();
        ASSERT_EQ(markedBefore, row.step != 4) << "a loaded case confirms its input motion again";
        row.give(w);
        messages.shown.clear();
        press(w, "comClose");
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, row.message);
        EXPECT_EQ(window->openWindow(row.window), w) << "the dialog closed";
        EXPECT_EQ(mark(row.step)->isVisible(), markedBefore);
        EXPECT_EQ(session.caseData, before);
        QLineEdit* box = in<QLineEdit>(w, row.box);
        EXPECT_EQ(w->focusWidget(), box);
        EXPECT_FALSE(box->text().isEmpty());
        EXPECT_EQ(box->selectedText(), box->text());

        row.setRight(w);
        messages.shown.clear();
        press(w, "comClose");
        EXPECT_TRUE(messages.shown.empty()) << messages.shown[0].text;
        EXPECT_FALSE(window->openWindow(row.window)) << "the dialog stayed";
        EXPECT_TRUE(mark(row.step)->isVisible());
        EXPECT_TRUE(row.stored(session.caseData));
        dialog.setNextFile((dataFolder() / "kobe.dat").string());
        click("comSave");
        EXPECT_TRUE(messages.shown.empty()) << messages.shown[0].text;
    }
}

// A setting of the case typed after its soil profile, under which the analysis cannot carry the
// column: the gravity, water, surcharge and Rayleigh coefficients of the basic data, the time
// step and its subdivision of the input motion. The sample case (5 layers above the water table
// of 1.5, 1.5, 2, 2, 2 m weighing 1.65, 1.8, 1.8, 1.8, 1.85 tf/m3, moduli 3300, 5950, 6630.6,
// 8100 and, from the confining pressure, 78089.7 tf/m2; an elastic base of 2.0 tf/m3 and
// 51020.41 tf/m2; no viscous damping; a step of 0.01 s) has node masses
// sum(unit weight x thickness / 2) / g (0.12615, 0.26376, 0.32110, 0.36697, 0.37207 and 0.18858
// at the base) and stiffnesses K = sum(Gmax / thickness) of the layers beside each node; each
// node's mass must count beside its row of dt/2 C + dt^2/4 K to the precision the results
// carry, m >= 2^-29 of it; the base's dashpot c = sqrt(51020.41 x 2 / 9.81) = 101.99 weighs
// 500 c at the longest step (1000 s). The message names what was typed:
//  * a surcharge of 1e38 tf/m2 is the overburden of layer 1 already: 9.8e38 kN/m2 in the results;
//    one of 1e20 holds, stiffening layer 5 (Gmax from the confining pressure,
//    78089.7 x (1e20 / 14.2)^0.4 = 2.8e12) within what its nodes carry (8.1e12 at the base node);
//    one of 1e35 stiffens it to 46394.6 x 0.68 x (2/3 x 1e35)^0.4 = 3.2e18, which it does not
//    carry: the surcharge is named, not CA; one of -5 leaves layer 1 with -5 + 1.65 x 0.75 < 0;
//  * with layers 4 and 5 below the water table, water of -1e38 tf/m3 makes layer 4's buoyant
//    unit weight 1e38; water of 5 leaves layer 5 with 8.775 - 3.2 x 2 - 3.15 x 1 < 0 (4.5: 0.725);
//  * the analysis keeps at least 4 strain reversal points (0 or below gives 40);
//  * a gravity g leaves the base node 0.18858 x 9.81 / g of mass beside the dashpot
//    500 x 101.99 x sqrt(9.81 / g) and 2.5e-5 x 39045 of stiffness: it holds up to g = 3.60e7
//    (4e7 does not, 3.5e7 does), and the column holds under 9.81: the gravity is named;
//  * Rayleigh alpha's share of every mass is 500 alpha at the longest step: at the base node
//    0.18858 x 2^29 = 1.0125e8 >= 50995 + 94.29 alpha holds while alpha <= 1.073e6;
//  * Rayleigh beta adds 0.005 beta K: at the base node 1.0125e8 >= 50995 + 195.22 beta holds
//    while beta <= 5.18e5;
//  * layer 4 given a Gmax of 3e12 (1.5e12 per m) holds the node above it (0.36697 of mass,
//    0.36697 x 2^29 = 1.97e8 >= dt^2/4 x 1.5e12) at 0.01 s and 0.02 s (1.5e8), not at 0.03 s
//    (3.4e8), nor at 0.03 s in one but at 0.03 s in two (0.015 s: 8.4e7) and in three;
//  * layer 4 given 3e13 holds at 0.02 s in 5 (0.004 s: 6e7), not at 0.02 s (1.5e9): the
//    analysis forms its matrix at the step subdivided;
//  * layer 4 of Vs 6.6e6 m/s, its Gmax the editor's Go from Vs, 6.6e6^2 x 1.8 / 9.8 = 8.0e12
//    (4e12 per m), holds at 0.01 s (1e8), not at 0.02 s (4e8): Vs, as typed, is named.
// The box is named in focus with the text as typed, nothing is stored; the value that fits then
// closes the dialog.
TEST_F(WaveWindowsTest, ASettingUnderWhichTheAnalysisCannotCarryTheSoilColumnIsRefused) {
    const std::string tooStiff = "Gmaxが層厚と単位体積重量に比べて大きすぎます（時間刻み ";
    auto belowWater = [](CaseData& c) {
        c.LayBelowWater[4] = c.LayBelowWater[5] = 1;
        c.NLW = 2;
        c.Wlay = 4;
    };
    auto stiffLayer4 = [](CaseData& c) { c.LayG0[4] = 3e12f; };
    // Vs typed in the soil editor, its Gmax the editor's Go from Vs: Vs is named
    auto vsOfLayer4 = [](CaseData& c) {
        c.LayVs[4] = 6.6e6f;
        c.LayG0[4] = 8e12f;
    };
    const struct {
        const char* button;
        MainButton dialog;
        std::function<void(CaseData&)> change;  // made to the sample's case file first
        const char* option;                     // chosen first, when not null
        const char* box;
        const char* typed;
        std::string message;
        const char* fits;
    } rows[] = {
        {"comINIT", MainButton::Init, {}, nullptr, "txtMS", "1e38",
         "この値では地表の上載荷重 1E+38 が大きすぎます（1層目の有効上載圧が扱える範囲を超えます）", "1e20"},
        {"comINIT", MainButton::Init, belowWater, nullptr, "txtRHOW", "-1e38",
         "この値では水の単位体積重量 -1E+38 が大きすぎます（4層目の有効上載圧が扱える範囲を超えます）", "1"},
        {"comINIT", MainButton::Init, {}, nullptr, "txtACG", "4e7",
         "この値では重力加速度 4E+07 が大きすぎます（質量が小さすぎて解析の時間積分で扱えません）", "3.5e7"},
        {"comINIT", MainButton::Init, {}, "optIDAMP(2)", "txtALPHA", "1.1e6",
         "この値ではレイリー減衰の係数α 1100000 が大きすぎます（解析の時間積分で扱えません）", "1e6"},
        {"comINIT", MainButton::Init, {}, nullptr, "txtMS", "1e35",
         "この値では地表の上載荷重 1E+35 が大きすぎます（5層目の拘束圧依存Goが時間刻み 0.01 秒の解析で扱えません）", "1e20"},
        {"comINIT", MainButton::Init, {}, nullptr, "txtMS", "-5",
         "この値では地表の上載荷重 -5 が負の値です（1層目の有効上載圧が0以下になります）", "0"},
        {"comINIT", MainButton::Init, belowWater, nullptr, "txtRHOW", "5",
         "この値では水の単位体積重量 5 が大きすぎます（5層目の有効上載圧が0以下になります）", "4.5"},
        {"comINIT", MainButton::Init, {}, nullptr, "txtNREV", "2",
         "応力-ひずみ関係の最大記憶ひずみ反転点の数は4以上の整数を入力してください（0以下の値は40になります）", "4"},
        {"comINIT", MainButton::Init, {}, "optIDAMP(2)", "txtBETA", "5.5e5",
         "この値では5層目の" + tooStiff + "0.01 秒、レイリー減衰の係数β 550000の解析で扱えません）", "5e5"},
        {"comWave", MainButton::Wave, stiffLayer4, nullptr, "txtDT", "0.03", "この値では4層目の" + tooStiff + "0.03 秒の解析で扱えません）",
         "0.02"},
        {"comWave", MainButton::Wave, [&](CaseData& c) { stiffLayer4(c); c.DT = 0.03f; c.IWDIV = 2; }, nullptr, "txtIWDIV", "1",
         "この値では4層目の" + tooStiff + "0.03 秒の解析で扱えません）", "3"},
        {"comWave", MainButton::Wave, [](CaseData& c) { c.LayG0[4] = 3e13f; c.DT = 0.02f; c.IWDIV = 5; }, nullptr, "txtIWDIV", "1",
         "この値では4層目の" + tooStiff + "0.02 秒の解析で扱えません）", "5"},
        {"comWave", MainButton::Wave, vsOfLayer4, nullptr, "txtDT", "0.02",
         "この値では4層目のVsが層厚に比べて大きすぎます（時間刻み 0.02 秒の解析で扱えません）", "0.01"},
    };
    for (const auto& k : rows) {
        SCOPED_TRACE(std::string(k.box) + " " + k.typed);
        window.reset();
        fs::remove_all(dataFolder());
        messages.shown.clear();
        startOnSampleCase(k.change);
        if (HasFatalFailure()) return;
        const CaseData before = session.caseData;
        click(k.button);
        QWidget* w = window->openWindow(k.dialog);
        ASSERT_TRUE(w);
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        if (k.option) press(w, k.option);
        messages.shown.clear();
        QLineEdit* box = in<QLineEdit>(w, k.box);
        TypeOver(box, k.typed);
        press(w, "comClose");
        EXPECT_EQ(messages.shown.size(), 1u);
        if (messages.shown.size() != 1u) continue;  // the next row starts afresh
        EXPECT_EQ(messages.shown[0].text, k.message);
        EXPECT_EQ(w->focusWidget(), box);
        EXPECT_EQ(box->selectedText(), QString(k.typed));
        EXPECT_TRUE(window->openWindow(k.dialog));
        EXPECT_EQ(session.caseData, before);

        QTest::keyClicks(box, k.fits);  // over the selected text
        press(w, "comClose");
        EXPECT_EQ(messages.shown.size(), 1u) << messages.shown.back().text;
        EXPECT_FALSE(window->openWindow(k.dialog));
    }
}

// An option under which the analysis cannot carry the column is named, not a box: the sample's
// damping not Rayleigh's, a beta of 5.5e5 stored beside it from earlier, and "レイリー減衰"
// chosen: the beta box's value is what it was, the option is what changed. The option keeps the
// keyboard, nothing is stored; the damping chosen back closes the dialog.
TEST_F(WaveWindowsTest, AnOptionThatTurnsTheColumnIntoOneTheAnalysisCannotCarryIsNamed) {
    QWidget* init = openStepAfresh("comINIT", MainButton::Init, [](CaseData& c) {
        c.IDAMP = 1;
        c.BETA = 5.5e5f;
    });
    if (HasFatalFailure()) return;
    ASSERT_TRUE(init);
    const CaseData before = session.caseData;
    auto* rayleigh = in<QRadioButton>(init, "optIDAMP(2)");
    press(init, "optIDAMP(2)");
    messages.shown.clear();
    press(init, "comClose");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text.rfind("この設定では5層目のGmaxが層厚と単位体積重量に比べて大きすぎます", 0), 0u)
        << messages.shown[0].text;
    EXPECT_EQ(init->focusWidget(), rayleigh);
    EXPECT_TRUE(window->openWindow(MainButton::Init));
    EXPECT_EQ(session.caseData, before);

    press(init, "optIDAMP(1)");
    messages.shown.clear();
    press(init, "comClose");
    EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text;
    EXPECT_FALSE(window->openWindow(MainButton::Init));
}

// What the analysis refuses of a subdivision is named where it was typed; a drainage option
// whose layers have no permeability yet is stored.
//  * "有効応力解析" with "透水考慮（地下水面一定）" needs the permeability of every layer below the
//    water table (layers 4 and 5 here, of none): the soil profile takes it after the basic data,
//    so the basic data store the option without a word; the save names the first sand layer
//    without it, and the deck the first layer below the water table.
//  * The analysis takes at most 50,000,000 steps: 600 s at 0.01 s in 999 is 59,940,000; in 83
//    it is 4,980,000, stored after the warnings that the run is long for the record.
TEST_F(WaveWindowsTest, AnOptionOrASubdivisionTheAnalysisRefusesIsNamed) {
    QWidget* init = openStepAfresh("comINIT", MainButton::Init, [](CaseData& c) {
        c.LayBelowWater[4] = c.LayBelowWater[5] = 1;
        c.NLW = 2;
        c.Wlay = 4;
    });
    if (HasFatalFailure()) return;
    ASSERT_TRUE(init);
    press(init, "optISTP(1)");
    press(init, "optKUBC(1)");
    messages.shown.clear();
    press(init, "comClose");
    EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text;
    EXPECT_FALSE(window->openWindow(MainButton::Init));
    EXPECT_EQ(session.caseData.ISTP, 1);
    EXPECT_EQ(session.caseData.KUBC, 1);
    ASSERT_TRUE(DrainageMisfitOf(session.caseData));
    EXPECT_EQ(DrainageMisfitOf(session.caseData)->message, "4層目の透水係数を設定して下さい（透水を考慮する解析）");

    const CaseData before = session.caseData;
    QWidget* wave = openWaveDialog();
    ASSERT_TRUE(wave);
    TypeOver(in<QLineEdit>(wave, "txtTEND"), "600");
    QLineEdit* iwdiv = in<QLineEdit>(wave, "txtIWDIV");
    TypeOver(iwdiv, "999");
    messages.shown.clear();
    press(wave, "comClose");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "計算時間÷時間刻み×分割数＞50000000 は対応していません．");
    EXPECT_EQ(wave->focusWidget(), iwdiv);
    EXPECT_EQ(iwdiv->selectedText(), QStringLiteral("999"));
    EXPECT_EQ(session.caseData, before);
    QTest::keyClicks(iwdiv, "83");
    press(wave, "comClose");
    // the wave read for the first time warns in its preview as well
    ASSERT_GE(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown.back().text.find("波形データ数に比べて計算時間が長すぎます"), 0u) << messages.shown.back().text;
    EXPECT_FALSE(window->openWindow(MainButton::Wave));
    EXPECT_EQ(session.caseData.IWDIV, 83);
}

// The calculation wave the analysis forms from the record or the sine holds its accelerations,
// velocities and displacements in single precision, or the analysis refuses the wave card; the
// dialog judges it at "表示" and at "設定して閉じる" alike, naming the box that scales it with the
// focus on it and nothing stored, and takes the value that fits. The Kobe record of the sample
// (largest 0.503) as a displacement scaled to 3e38 cm is differentiated into accelerations
// beyond it by 0.7 s (1e35 cm fits); the sine of 3.4e38 cm/s/s in a period of 50 s is integrated
// into displacements beyond it by 17.43 s (in 30 s it fits).
TEST_F(WaveWindowsTest, ACalculationWaveTheAnalysisRefusesIsNamedAtThePreviewAndTheClose) {
    const struct {
        const char* kind;    // the option chosen
        const char* pmul;
        const char* pmax;
        const char* button;  // 表示 or 設定して閉じる
        const char* box;     // named
        std::string message;
        const char* fits;
    } rows[] = {
        {"optKIND(3)", "0", "3e38", "comWView", "txtPMAX",
         "振幅最大値 3E+38 では，計算に使う加速度が 0.7 秒で扱える範囲を超えます．\n振幅最大値を小さくして下さい．", "1e35"},
        {"optKIND(3)", "0", "3e38", "comClose", "txtPMAX",
         "振幅最大値 3E+38 では，計算に使う加速度が 0.7 秒で扱える範囲を超えます．\n振幅最大値を小さくして下さい．", "1e35"},
        {"optKIND(4)", "3.4e38", "50", "comClose", "txtPMUL",
         "正弦波の加速度振幅 3.4E+38 では，計算に使う変位が 17.43 秒で扱える範囲を超えます．\n正弦波の加速度振幅を小さくして下さい．",
         "1e38"},
    };
    for (const auto& k : rows) {
        SCOPED_TRACE(std::string(k.kind) + " " + k.button);
        QWidget* w = openStepAfresh("comWave", MainButton::Wave);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(w);
        press(w, k.kind);
        TypeOver(in<QLineEdit>(w, "txtPMUL"), k.pmul);
        TypeOver(in<QLineEdit>(w, "txtPMAX"), k.pmax);
        const CaseData before = session.caseData;
        messages.shown.clear();
        press(w, k.button);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, k.message);
        QLineEdit* box = in<QLineEdit>(w, k.box);
        EXPECT_EQ(w->focusWidget(), box);
        EXPECT_EQ(box->selectedText(), QString(std::string(k.box) == "txtPMUL" ? k.pmul : k.pmax));
        EXPECT_TRUE(window->openWindow(MainButton::Wave));
        EXPECT_EQ(session.caseData, before);

        messages.shown.clear();
        QTest::keyClicks(box, k.fits);  // over the selected text
        press(w, "comClose");
        for (const auto& m : messages.shown) EXPECT_EQ(m.text.find("扱える範囲"), std::string::npos) << m.text;
        EXPECT_FALSE(window->openWindow(MainButton::Wave));
    }
}

// A gravity under which the column's nodes are too light for the analysis is named as 重力加速度
// wherever it is judged, not by a layer's modulus derived from it. On the sample case's elastic
// base before any input motion (no step: only the dashpot beside the base node, at the longest
// step, is judged), "基本データ" refuses 1e20 at once: the base node's mass 0.18858 x 9.81 / g
// falls below 2^-29 of 500 x 101.99 x sqrt(9.81 / g) beyond g = 3.6e7, while under 9.81 the
// column holds. On a rigid base nothing can be judged without a step: 1e20 is stored, and
// "入力波設定" with its time step of 0.01 s then refuses it, naming the gravity with the time
// step in focus (the stiffness beside the base node, 2.5e-5 x 39045, against a mass of 1.8e-20).
TEST_F(WaveWindowsTest, AGravityTheColumnCannotCarryIsNamedWhereverItIsJudged) {
    const std::string tooLarge = "この値では重力加速度 1E+20 が大きすぎます（質量が小さすぎて解析の時間積分で扱えません）";
    // elastic base, no input motion yet
    startOnSampleCase([](CaseData& c) { c.DT = 0; });
    if (HasFatalFailure()) return;
    CaseData before = session.caseData;
    click("comINIT");
    QWidget* init = window->openWindow(MainButton::Init);
    ASSERT_TRUE(init);
    QApplication::setActiveWindow(init);
    ASSERT_TRUE(QTest::qWaitForWindowActive(init));
    messages.shown.clear();
    QLineEdit* acg = in<QLineEdit>(init, "txtACG");
    TypeOver(acg, "1e20");
    press(init, "comClose");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, tooLarge);
    EXPECT_EQ(init->focusWidget(), acg);
    EXPECT_EQ(acg->selectedText(), QStringLiteral("1e20"));
    EXPECT_EQ(session.caseData, before);
    QTest::keyClicks(acg, "9.81");
    press(init, "comClose");
    EXPECT_FALSE(window->openWindow(MainButton::Init));

    // rigid base, no input motion yet: stored; the time step then names it
    window.reset();
    fs::remove_all(dataFolder());
    messages.shown.clear();
    startOnSampleCase([](CaseData& c) {
        c.DT = 0;
        c.INDELA = 0;
    });
    if (HasFatalFailure()) return;
    click("comINIT");
    init = window->openWindow(MainButton::Init);
    ASSERT_TRUE(init);
    QApplication::setActiveWindow(init);
    ASSERT_TRUE(QTest::qWaitForWindowActive(init));
    messages.shown.clear();
    TypeOver(in<QLineEdit>(init, "txtACG"), "1e20");
    press(init, "comClose");
    EXPECT_TRUE(messages.shown.empty()) << messages.shown[0].text;
    EXPECT_FALSE(window->openWindow(MainButton::Init));
    EXPECT_EQ(session.caseData.ACG, 1e20f);
    before = session.caseData;
    QWidget* wave = openWaveDialog();
    ASSERT_TRUE(wave);
    messages.shown.clear();
    QLineEdit* dt = in<QLineEdit>(wave, "txtDT");
    TypeOver(dt, "0.01");
    press(wave, "comClose");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, tooLarge);
    EXPECT_EQ(wave->focusWidget(), dt);
    EXPECT_TRUE(window->openWindow(MainButton::Wave));
    EXPECT_EQ(session.caseData, before);
    press(wave, "comCansel");
}

// The engine's own sine wave, "加速度正弦波": its amplitude box is the peak acceleration in cm/s/s
// (a hundred times the deck's amplitude) and must hold in single precision (3.4028235E+38) as a
// recorded wave's scaled peak must; 3e40 was stored as 3E+38 and the engine refused it. A period
// of 0 or below is no wave, nor is a text that reads as 0 (no number, a number below the
// smallest single). Every number that does not fit, typed into either box of the dialog opened on
// the sample case, is refused by "設定して閉じる" with the box in focus, its text selected and
// nothing stored; 100 cm/s/s and 0.5 s typed over it then close the dialog. What fits is stored:
// the largest amplitude under a period of 30 s, whose displacement A / omega^2 (1 - cos) stays
// below 3.4e36 x (30 / 2 pi)^2 x 2 = 1.55e38 m.
TEST_F(WaveWindowsTest, ASineWaveTheEngineCannotMakeIsRefused) {
    const std::string notPositive = "入力値が０もしくは負の値です．";
    const std::string noField = "この値は入力データの10桁の欄に書けません．";
    auto beyond = [](const char* shown) {
        return std::string("正弦波の加速度振幅 ") + shown + " が扱える範囲を超えています．\n正弦波の加速度振幅を小さくして下さい．";
    };
    const struct {
        const char* box;
        const char* typed;
        std::string message;  // empty: stored
        float stored = 0;     // PMUL or PMAX then
    } rows[] = {
        {"txtPMUL", "3e40", beyond("3E+40")},
        {"txtPMUL", "1e39", beyond("1E+39")},
        {"txtPMUL", "-1e39", beyond("-1E+39")},
        {"txtPMUL", "3.5e38", beyond("3.5E+38")},
        {"txtPMUL", "1e308", noField},
        {"txtPMUL", "3.4e38", "", 3.4e36f},
        {"txtPMUL", "-3.4e38", "", -3.4e36f},
        {"txtPMAX", "0", notPositive},
        {"txtPMAX", "-0", notPositive},
        {"txtPMAX", "-1", notPositive},
        {"txtPMAX", "1e-46", notPositive},
        {"txtPMAX", "inf", notPositive},
        {"txtPMAX", "nan", notPositive},
        {"txtPMAX", ".", notPositive},
        {"txtPMAX", "-", notPositive},
        {"txtPMAX", "+", notPositive},
        {"txtPMAX", "1e39", noField},
        {"txtPMAX", "1,5", "", 0.01f},
        {"txtPMAX", " 12 ", "", 0.12f},
        {"txtPMAX", "１２", "", 0.12f},  // full-width digits as an input method types them
        {"txtPMAX", "1e", "", 0.01f},
    };
    for (const auto& k : rows) {
        SCOPED_TRACE(std::string(k.box) + " " + k.typed);
        window.reset();
        fs::remove_all(dataFolder());
        messages.shown.clear();
        startOnSampleCase();
        if (HasFatalFailure()) return;
        QWidget* w = openWaveDialog();
        ASSERT_TRUE(w);
        press(w, "optKIND(4)");
        TypeOver(in<QLineEdit>(w, "txtPMUL"), "100");
        TypeOver(in<QLineEdit>(w, "txtPMAX"), "30");
        const CaseData before = session.caseData;
        messages.shown.clear();
        QLineEdit* box = in<QLineEdit>(w, k.box);
        TypeOver(box, QString::fromUtf8(k.typed));
        press(w, "comClose");
        if (k.message.empty())
            for (const auto& m : messages.shown) {
                EXPECT_EQ(m.text.find("扱える範囲"), std::string::npos) << m.text;
            }
        if (k.message.empty()) {
            EXPECT_FALSE(window->openWindow(MainButton::Wave));
            EXPECT_EQ(session.caseData.KIND, 4);
            EXPECT_EQ(std::string(k.box) == "txtPMUL" ? session.caseData.PMUL : session.caseData.PMAX, k.stored);
            continue;
        }
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, k.message);
        EXPECT_EQ(w->focusWidget(), box);
        EXPECT_EQ(box->selectedText(), QString::fromUtf8(k.typed));
        EXPECT_TRUE(window->openWindow(MainButton::Wave));
        EXPECT_EQ(session.caseData, before);

        messages.shown.clear();
        QTest::keyClicks(box, std::string(k.box) == "txtPMUL" ? "100" : "0.5");  // over the selected text
        press(w, "comClose");
        EXPECT_FALSE(window->openWindow(MainButton::Wave));
        EXPECT_EQ(session.caseData.KIND, 4);
        EXPECT_FLOAT_EQ(session.caseData.PMUL, 1.0f);
    }
}

}  // namespace
}  // namespace morv::app

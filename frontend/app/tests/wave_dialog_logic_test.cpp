// The input-motion dialog without widgets: "Sample Data", the close checks and their messages,
// the stores, the preview's reading and figure plan, and the previewed mark.
#include "app/wave_dialog_logic.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/wave_preview.h"
#include "platform/draw_recording.h"
#include "temp_folder.h"
#include "text/number_text.h"
#include "text/text_file.h"

namespace morv::app {
namespace {

namespace fs = std::filesystem;
using testing::FolderText;
using testing::TempFolder;
using testing::WriteAll;

const std::string kInstallFolder = std::string(MORV_SOURCE_DIR) + "/examples/";

bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

class WaveDialogTest : public ::testing::Test {
protected:
    WaveDialogTest() {
        c = CaseData::startValues();
        c.DataFolder = FolderText(tmp.path());
        c.WaveFolder = c.DataFolder;
    }

    // A dialog opened on the case as it is now.
    WaveDialogLogic& open() {
        dialog = std::make_unique<WaveDialogLogic>(c, memory, messages, kInstallFolder);
        dialog->load();
        dialog->setDrawer([this](const WavePreviewPlan& plan, const WaveBuffer&) { drawn.push_back(plan); });
        return *dialog;
    }

    // The settings of a recorded wave as typed into the boxes.
    struct Wave {
        std::string path, format, nskp, ndata, dt, tend, pmul = "100", pmax = "";
        int kind = 1;
    };
    // A dialog opened on the case, with the wave file chosen and the boxes set.
    WaveDialogLogic& openOn(const Wave& w) {
        WaveDialogLogic& d = open();
        d.fileChosen(w.path);
        d.boxes.kind = w.kind;
        d.boxes.formt = w.format;
        d.boxes.nskp = w.nskp;
        d.boxes.ndata = w.ndata;
        d.boxes.dt = w.dt;
        d.boxes.tend = w.tend;
        d.boxes.pmul = w.pmul;
        d.boxes.pmax = w.pmax;
        return d;
    }
    const Wave kobe{kInstallFolder + "NIS090.AT2", "(5E15.6)", "4", "4096", "0.01", "40.96", "981"};

    // A valid sine-kind setting: no file is read, so a passing check closes the dialog.
    WaveDialogLogic& openSine() {
        WaveDialogLogic& d = open();
        d.boxes.kind = 4;
        d.boxes.ndata = "100";
        d.boxes.dt = "0.01";
        d.boxes.tend = "1";
        d.boxes.pmul = "100";
        d.boxes.pmax = "50";
        d.boxes.iwdiv = "1";
        return d;
    }

    std::vector<std::string> texts() const {
        std::vector<std::string> t;
        for (const auto& m : messages.shown) t.push_back(m.text);
        return t;
    }

    TempFolder tmp;
    CaseData c;
    WavePreviewMemory memory;
    platform::ScriptedMessageBox messages;
    std::unique_ptr<WaveDialogLogic> dialog;
    std::vector<WavePreviewPlan> drawn;
};

// "Sample Data" then "設定して閉じる" with the sample file beside the program: the sample is read
// (the preview runs because nothing was previewed yet) and stored as the settings say.
TEST_F(WaveDialogTest, SampleDataIsReadAndStored) {
    WaveDialogLogic& d = open();
    d.boxes.kind = 3;
    d.boxes.ifgprt = 1;
    d.sampleData();
    EXPECT_EQ(d.boxes.kind, 1);
    EXPECT_EQ(d.boxes.ifgprt, 0);
    EXPECT_EQ(d.boxes.ldttl, "ELCenNS.acc");
    EXPECT_EQ(d.boxes.pmax, "");
    EXPECT_FALSE(d.previewed());
    const CaseData before = c;
    EXPECT_EQ(c, before);  // nothing stored by the button itself

    const WaveCloseResult r = d.close();
    ASSERT_TRUE(r.closed) << (messages.shown.empty() ? "" : messages.shown[0].text);
    EXPECT_TRUE(messages.shown.empty());  // 2688 x 0.02 = 53.76: no shrink, no warning
    EXPECT_EQ(c.KIND, 1);
    EXPECT_EQ(c.NDATA, 2688);
    EXPECT_EQ(c.DT, 0.02f);
    EXPECT_EQ(c.TEND, 53.76f);
    EXPECT_EQ(c.PMUL, 0.005f);
    EXPECT_EQ(c.PMAX, 0.0f);
    EXPECT_EQ(c.FORMT, "(8F10.2)");
    EXPECT_EQ(c.NSKP, 2);
    EXPECT_EQ(c.IWDIV, 5);
    EXPECT_EQ(c.LDTTL, "ELCenNS.acc");
    EXPECT_EQ(c.WaveFolder, kInstallFolder);
    EXPECT_EQ(c.WavePath, kInstallFolder + "ELCenNS.acc");

    // the preview drew the sample: 2688 points, the largest value is the Nishi-Akashi peak
    // 0.502749 g x 980.665 = 493.03 cm/s/s, shown x 0.5
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].count, 2688);
    EXPECT_EQ(drawn[0].steps, 2688);
    EXPECT_EQ(drawn[0].width, 2688.0);
    EXPECT_EQ(drawn[0].maxAbs, 493.03f);
    EXPECT_EQ(drawn[0].label, "max= 246.515 cm/s/s (original= 493.03 )");
    // values 2049 on are the zeros after the record
    EXPECT_EQ(memory.buffer(2048 + 1), 0.0f);
    EXPECT_EQ(memory.buffer(2688), 0.0f);
}

// The sample file's two header lines say which record it is, and it holds 2688 values in lines
// of eight fields of ten columns.
TEST_F(WaveDialogTest, SampleFileLayout) {
    std::vector<std::string> lines;
    ASSERT_TRUE(text::readRawLines(kInstallFolder + "ELCenNS.acc", lines));
    ASSERT_EQ(lines.size(), 2u + 2688u / 8u);
    EXPECT_NE(lines[0].find("NIS090"), std::string::npos);
    EXPECT_NE(lines[1].find("0.02"), std::string::npos);
    for (std::size_t i = 2; i < lines.size(); ++i) ASSERT_EQ(lines[i].size(), 80u) << i;
    EXPECT_EQ(testing::ReadAll(kInstallFolder + "ELCenNS.acc").substr(0, lines[0].size() + 2), lines[0] + "\r\n");
}

// With the sample file missing and nothing previewed before, the close shows error 53 and the
// dialog stays open with nothing stored.
TEST_F(WaveDialogTest, MissingSampleKeepsTheDialogOpen) {
    dialog = std::make_unique<WaveDialogLogic>(c, memory, messages, FolderText(tmp.path() / "nowhere"));
    dialog->load();
    dialog->sampleData();
    const CaseData before = c;
    const WaveCloseResult r = dialog->close();
    EXPECT_FALSE(r.closed);
    EXPECT_EQ(r.focus, WaveBox::None);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(StartsWith(messages.shown[0].text, "Error 53\n"));
    EXPECT_EQ(c, before);
}

// Each check refuses with its message and the focus on its box; nothing is stored. The sine
// kind is used so that a setting passing every check closes without reading a file.
TEST_F(WaveDialogTest, CloseChecks) {
    const std::string notPositive = "入力値が０もしくは負の値です．";
    struct Case {
        const char* name;
        std::vector<std::pair<std::string WaveDialogBoxes::*, const char*>> set;
        bool closed;
        std::string message;  // the start of the message; empty for none
        WaveBox focus;
    };
    const std::vector<Case> cases = {
        {"NDATA 0", {{&WaveDialogBoxes::ndata, "0"}}, false, notPositive, WaveBox::NDATA},
        {"NDATA not a number", {{&WaveDialogBoxes::ndata, "abc"}}, false, notPositive, WaveBox::NDATA},
        {"NDATA 65536", {{&WaveDialogBoxes::ndata, "65536"}, {&WaveDialogBoxes::tend, "600"}}, true, "", WaveBox::None},
        {"NDATA 65537", {{&WaveDialogBoxes::ndata, "65537"}}, false, "65536を超えたデータは対応していません．", WaveBox::NDATA},
        {"NDATA far too large", {{&WaveDialogBoxes::ndata, "1E40"}}, false, "65536を超えた", WaveBox::NDATA},
        // checks 1 and 3 both fail: only the first speaks
        {"NDATA and DT", {{&WaveDialogBoxes::ndata, "-1"}, {&WaveDialogBoxes::dt, "0"}}, false, notPositive, WaveBox::NDATA},
        {"DT 0", {{&WaveDialogBoxes::dt, "0"}}, false, notPositive, WaveBox::DT},
        {"TEND negative", {{&WaveDialogBoxes::tend, "-3"}}, false, notPositive, WaveBox::TEND},
        // (100 values of 0.02 s for 999.9 s: the close warns, and closes)
        {"TEND 999.9", {{&WaveDialogBoxes::tend, "999.9"}, {&WaveDialogBoxes::dt, "0.02"}}, true, "波形データ数に比べて計算時間が長すぎます", WaveBox::None},
        {"TEND 1000", {{&WaveDialogBoxes::tend, "1000"}}, false, "計算終了時間≧１０００秒のデータ は対応していません．", WaveBox::TEND},
        // 655.37 / 0.01 is above 65536 steps
        {"TEND over DT 655.37", {{&WaveDialogBoxes::tend, "655.37"}}, false, "計算時間÷時間刻み＞65536データ は対応していません．", WaveBox::TEND},
        // 655.36 / 0.01 is exactly 65536 and passes that check, but the deck's five columns
        // carry the end time as 655.4: refused before anything is stored
        {"TEND 655.36 cannot be written", {{&WaveDialogBoxes::tend, "655.36"}}, false, "計算終了時間 655.36 は入力データの5桁の欄に書けません（655.4 になります）", WaveBox::TEND},
        // 819.2 / .0125 = 65536 steps: 65,537 stored steps with the one at time 0, one more than
        // the result store takes
        {"65536 steps", {{&WaveDialogBoxes::tend, "819.2"}, {&WaveDialogBoxes::dt, "0.0125"}}, false, "計算時間÷時間刻みが65535を超えると", WaveBox::TEND},
        {"65535 steps", {{&WaveDialogBoxes::tend, "819.1875"}, {&WaveDialogBoxes::dt, "0.0125"}}, false, "計算終了時間 819.1875", WaveBox::TEND},
        {"65520 steps", {{&WaveDialogBoxes::tend, "819"}, {&WaveDialogBoxes::dt, "0.0125"}, {&WaveDialogBoxes::ndata, "65520"}}, true, "", WaveBox::None},
        // a time step the deck would carry as .0013 (or .0012): the run would use another step
        {"DT 0.00125", {{&WaveDialogBoxes::dt, "0.00125"}, {&WaveDialogBoxes::tend, "0.1"}}, false, "波の時間間隔 0.00125 は入力データの5桁の欄に書けません", WaveBox::DT},
        {"DT 0.0025", {{&WaveDialogBoxes::dt, "0.0025"}, {&WaveDialogBoxes::tend, "0.25"}}, true, "", WaveBox::None},
        // beyond single precision: no Inf in the message
        {"DT 1e39", {{&WaveDialogBoxes::dt, "1e39"}}, false, "この値は入力データの5桁の欄に書けません．", WaveBox::DT},
        {"DT 1e-46", {{&WaveDialogBoxes::dt, "1e-46"}}, false, notPositive, WaveBox::DT},
        {"TEND 1e39", {{&WaveDialogBoxes::tend, "1e39"}}, false, "計算終了時間≧１０００秒", WaveBox::TEND},
        {"IWDIV 1000", {{&WaveDialogBoxes::iwdiv, "1000"}}, false, "数値積分を行う際の分割数は", WaveBox::IWDIV},
        {"IWDIV beyond 16 bits", {{&WaveDialogBoxes::iwdiv, "40000"}}, false, "数値積分を行う際の分割数は", WaveBox::IWDIV},
        // the sine's amplitude box is its peak acceleration in cm/s/s, the deck's amplitude
        // times 100: the peak must hold in single precision as a recorded wave's scaled peak
        // must (3.4028235E+38); 1E40 is an amplitude of 1E38 that the deck carries but no
        // result holds in cm/s/s, 1E41 is beyond any field
        {"sine amplitude 3E38", {{&WaveDialogBoxes::pmul, "3E38"}}, true, "", WaveBox::None},
        {"sine amplitude 1E40", {{&WaveDialogBoxes::pmul, "1E40"}}, false,
         "正弦波の加速度振幅 1E+40 が扱える範囲を超えています．\n正弦波の加速度振幅を小さくして下さい．", WaveBox::PMUL},
        {"sine amplitude -1E40", {{&WaveDialogBoxes::pmul, "-1E40"}}, false, "正弦波の加速度振幅 -1E+40 が扱える", WaveBox::PMUL},
        {"PMUL beyond any field", {{&WaveDialogBoxes::pmul, "1E41"}}, false, "この値は入力データの10桁の欄に書けません．", WaveBox::PMUL},
        // a sine of no period, or of a negative one, is no wave (the engine refuses it)
        {"sine period 0", {{&WaveDialogBoxes::pmax, "0"}}, false, notPositive, WaveBox::PMAX},
        {"sine period -0", {{&WaveDialogBoxes::pmax, "-0"}}, false, notPositive, WaveBox::PMAX},
        {"sine period -1", {{&WaveDialogBoxes::pmax, "-1"}}, false, notPositive, WaveBox::PMAX},
        {"sine period not a number", {{&WaveDialogBoxes::pmax, "."}}, false, notPositive, WaveBox::PMAX},
        {"sine period 1e-46", {{&WaveDialogBoxes::pmax, "1e-46"}}, false, notPositive, WaveBox::PMAX},
        {"sine period 0.01", {{&WaveDialogBoxes::pmax, "0.01"}}, true, "", WaveBox::None},
        // a sine's period (PMAX times 100) beyond single precision
        {"sine period beyond any field", {{&WaveDialogBoxes::pmax, "1E39"}}, false, "この値は入力データの10桁の欄に書けません．", WaveBox::PMAX},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        c = CaseData::startValues();
        c.FORMT = "(kept)";
        messages.shown.clear();
        WaveDialogLogic& d = openSine();
        for (const auto& [box, value] : k.set) d.boxes.*box = value;
        const CaseData before = c;
        const WaveCloseResult r = d.close();
        EXPECT_EQ(r.closed, k.closed);
        EXPECT_EQ(r.focus, k.focus);
        if (k.message.empty()) {
            EXPECT_TRUE(messages.shown.empty()) << messages.shown[0].text;
        } else {
            ASSERT_FALSE(messages.shown.empty());
            EXPECT_TRUE(StartsWith(messages.shown[0].text, k.message)) << messages.shown[0].text;
            EXPECT_EQ(messages.shown[0].title, "");  // the program's title
        }
        if (!k.closed) {
            EXPECT_EQ(c, before);
        } else {
            EXPECT_EQ(c.FORMT, "(kept)");  // the sine kind keeps the format
        }
    }
}

// Checks that only recorded waves have: the format.
TEST_F(WaveDialogTest, FormatChecks) {
    struct Case {
        const char* format;
        const char* nskp;
        std::string message;
        WaveBox focus;
    };
    const std::vector<Case> cases = {
        {"   ", "2", "波形データファイルのフォーマットを入力して下さい．\n誤ったフォーマットでは計算しない場合があります．", WaveBox::FORMT},
        {"(8F10.2,2X,3F10.2)", "2", "入力フォーマットは半角16文字以内で入力して下さい．", WaveBox::FORMT},  // 18 bytes
        {"(8F10.2)", "99999", "読み飛ばす行数は", WaveBox::NSKP},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.format);
        messages.shown.clear();
        WaveDialogLogic& d = open();
        d.sampleData();
        d.boxes.formt = k.format;
        d.boxes.nskp = k.nskp;
        const WaveCloseResult r = d.close();
        EXPECT_FALSE(r.closed);
        EXPECT_EQ(r.focus, k.focus);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_TRUE(StartsWith(messages.shown[0].text, k.message)) << messages.shown[0].text;
    }
}

// The plausibility warnings of the close never block it (values of the Part's examples).
TEST_F(WaveDialogTest, CloseWarningsDoNotBlock) {
    {
        WaveDialogLogic& d = openSine();
        d.boxes.ndata = "100";
        d.boxes.tend = "11";  // 100 x 0.01 x 10 = 10 < 11
        EXPECT_TRUE(d.close().closed);
        ASSERT_EQ(texts().size(), 1u);
        EXPECT_EQ(texts()[0],
                  "波形データ数に比べて計算時間が長すぎます．\n計算終了時間の値が秒の単位で入力されていないかもしれません．\n"
                  "もう一度入力波設定の値を確認する事をお勧めします．");
        EXPECT_EQ(c.TEND, 11.0f);
    }
    messages.shown.clear();
    {
        WaveDialogLogic& d = openSine();
        d.boxes.ndata = "2000";
        d.boxes.tend = "1";  // 1 x 10 = 10 < 0.01 x 2000 = 20
        EXPECT_TRUE(d.close().closed);
        ASSERT_EQ(texts().size(), 1u);
        EXPECT_TRUE(StartsWith(texts()[0], "計算時間に比べて波形データ数が大きすぎます．\n"));
    }
}

// The amplitude boxes show the stored values x 100 and store box / 100; the sine kind keeps the
// format, skipped lines and file name of the case.
TEST_F(WaveDialogTest, AmplitudesAndSineKind) {
    c.FORMT = "(5E15.6)";
    c.NSKP = 4;
    c.LDTTL = "NIS090.AT2";
    WaveDialogLogic& d = openSine();
    d.boxes.formt = "";
    d.boxes.pmul = "50";
    d.boxes.pmax = "1.5";
    ASSERT_TRUE(d.close().closed);
    EXPECT_EQ(c.KIND, 4);
    EXPECT_EQ(c.PMUL, 0.5f);
    EXPECT_EQ(c.PMAX, 0.015f);
    EXPECT_EQ(c.FORMT, "(5E15.6)");
    EXPECT_EQ(c.NSKP, 4);
    EXPECT_EQ(c.LDTTL, "NIS090.AT2");
    EXPECT_TRUE(drawn.empty());  // nothing read

    WaveDialogLogic& again = open();
    EXPECT_EQ(again.boxes.kind, 4);
    EXPECT_EQ(again.boxes.pmul, "50");
    EXPECT_EQ(again.boxes.pmax, "1.5");
    EXPECT_EQ(again.boxes.formt, "");  // the sine kind does not fill the file boxes
    EXPECT_EQ(again.boxes.ldttl, "");
    const WaveKindControls k = KindControls(4);
    EXPECT_EQ(k.pmulLabel, "正弦波の加速度振幅");
    EXPECT_EQ(k.pmaxLabel, "正弦波の周期");
    EXPECT_FALSE(k.fileControls);
    EXPECT_FALSE(k.caution);
    EXPECT_EQ(KindControls(2).pmulLabel, "振幅倍率");
    EXPECT_EQ(KindControls(2).pmaxLabel, "振幅最大値");
    EXPECT_TRUE(KindControls(2).caution);
}

TEST(WaveDialogFocus, EnterOrder) {
    EXPECT_EQ(NextWaveBox(WaveBox::PMAX, 1), WaveBox::FORMT);
    EXPECT_EQ(NextWaveBox(WaveBox::PMAX, 4), WaveBox::IWDIV);
    WaveBox b = WaveBox::NDATA;
    std::vector<WaveBox> order;
    for (int i = 0; i < 8; ++i) order.push_back(b = NextWaveBox(b, 1));
    EXPECT_EQ(order, (std::vector<WaveBox>{WaveBox::DT, WaveBox::TEND, WaveBox::PMUL, WaveBox::PMAX, WaveBox::FORMT,
                                           WaveBox::NSKP, WaveBox::IWDIV, WaveBox::NDATA}));
}

// A preview of the bundled Kobe record: 4096 values of five 15-column fields after four header
// lines; the largest is 0.502749 g at value 710.
TEST_F(WaveDialogTest, PreviewOfTheBundledRecord) {
    WaveDialogLogic& d = openOn(kobe);
    EXPECT_EQ(d.boxes.ldttl, "NIS090.AT2");
    EXPECT_EQ(d.waveFolder, kInstallFolder);
    ASSERT_TRUE(d.preview()) << texts()[0];
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(d.previewed());
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].maxAbs, 0.502749f);
    EXPECT_EQ(memory.buffer(710), -0.502749f);
    // 0.502749 x 981 = 493.196769, seven digits
    EXPECT_EQ(drawn[0].label, "max= 493.1968 cm/s/s (original= .502749 )");
    EXPECT_EQ(drawn[0].width, 4096.0);
}

// A scaling whose record, or the preview's label of it, single precision cannot hold (about
// 3.4028E+38): "表示" refuses it naming the box, with the box to focus and the picture cleared,
// never a label of Inf; "設定して閉じる" refuses it the same way, whether the close reads the wave
// itself or a preview read it before the scaling was typed, and stores nothing. The label shows
// the largest value times the multiplier box (the engine's scaled maximum is a hundredth of it),
// or the wanted maximum when that product is below 0.000001; a wanted maximum beside a multiplier
// is not used and not refused. The calculation wave formed from the scaled record must hold in
// single precision as well. two.acc peaks at 2.5, big.acc at 3E+38 (finite, as read).
TEST_F(WaveDialogTest, AScalingBeyondSinglePrecisionIsRefusedNamingItsBox) {
    WriteAll(tmp / "two.acc", "h\r\n       1.0      -2.5\r\n");
    WriteAll(tmp / "big.acc", "h\r\n   3.0E+38       1.0\r\n");
    const std::string pmulTail = " に掛けた値が扱える範囲を超えます．\n振幅倍率を小さくして下さい．";
    const std::string pmaxTail = " が扱える範囲を超えています．\n振幅最大値を小さくして下さい．";
    struct Case {
        const char* name;
        const char* file;
        const char* pmul;
        const char* pmax;
        int kind;
        WaveBox refused;        // None: drawn and stored
        std::string message;    // the refusal, or the label drawn
        std::string atClose;    // the close's refusal when it differs
    };
    const std::vector<Case> cases = {
        // 2.5 x 3E+40 = 7.5E+40; the box itself is beyond single precision
        {"multiplier 3E+40", "two.acc", "3e40", "", 1, WaveBox::PMUL, "振幅倍率 3E+40 では，波形の最大値 2.5" + pmulTail, ""},
        // 2.5 x 1.4E+38 = 3.5E+38: a box that fits, a product that does not
        {"product past the range", "two.acc", "1.4e38", "", 2, WaveBox::PMUL, "振幅倍率 1.4E+38 では，波形の最大値 2.5" + pmulTail, ""},
        {"negative product past the range", "two.acc", "-1.4e38", "", 3, WaveBox::PMUL,
         "振幅倍率 -1.4E+38 では，波形の最大値 2.5" + pmulTail, ""},
        // 2.5 x 1.3E+38 = 3.25E+38 fits
        {"product within the range", "two.acc", "1.3e38", "", 1, WaveBox::None, "max= 3.25E+38 cm/s/s (original= 2.5 )", ""},
        {"wanted maximum past the range", "two.acc", "0", "1e39", 1, WaveBox::PMAX, "振幅最大値 1E+39" + pmaxTail, ""},
        {"wanted maximum within the range", "two.acc", "0", "3e38", 1, WaveBox::None, "max= 3E+38 cm/s/s (original= 2.5 )", ""},
        // the same as a velocity (m/s: 1.2E+36, then -3E+36 at 0.01 s) is differentiated into
        // an acceleration of 2 x (-4.2E+36) / 0.01 - 2.4E+38 = -1.1E+39 at 0.02 s
        {"velocity whose acceleration is past the range", "two.acc", "0", "3e38", 2, WaveBox::PMAX,
         "振幅最大値 3E+38 では，計算に使う加速度が 0.02 秒で扱える範囲を超えます．\n振幅最大値を小さくして下さい．", ""},
        // 2.5 x 1E-30 is below 0.000001: the label would show the wanted maximum
        {"tiny multiplier, wanted maximum past the range", "two.acc", "1e-30", "1e39", 1, WaveBox::PMAX,
         "振幅最大値 1E+39" + pmaxTail, ""},
        {"multiplier given, wanted maximum not used", "two.acc", "100", "1e39", 1, WaveBox::None,
         "max= 250 cm/s/s (original= 2.5 )", ""},
        // a wave whose own values fit, scaled past the range: 3E+38 x 100
        {"finite wave scaled past the range", "big.acc", "100", "", 1, WaveBox::PMUL,
         "振幅倍率 100 では，波形の最大値 3E+38" + pmulTail, ""},
        {"finite wave at multiplier 1", "big.acc", "1", "", 1, WaveBox::None, "max= 3E+38 cm/s/s (original= 3E+38 )", ""},
        // beyond double: no number to show; the close's own check of the deck field speaks first
        {"multiplier beyond double", "two.acc", "1e400", "", 1, WaveBox::PMUL, "振幅倍率 では，波形の最大値 2.5" + pmulTail,
         "この値は入力データの10桁の欄に書けません．"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        c = CaseData::startValues();
        c.DataFolder = c.WaveFolder = FolderText(tmp.path());
        const Wave w{(tmp / k.file).string(), "(8F10.2)", "1", "2", "0.01", "0.02", k.pmul, k.pmax, k.kind};
        const bool refused = k.refused != WaveBox::None;

        // "表示", the first of the program's run
        memory = WavePreviewMemory{};
        messages.shown.clear();
        drawn.clear();
        WaveDialogLogic& d = openOn(w);
        int cleared = 0;
        d.setClearer([&cleared] { ++cleared; });
        const WavePreviewResult p = d.preview();
        EXPECT_EQ(p.drawn, !refused);
        EXPECT_EQ(p.focus, k.refused);
        if (refused) {
            EXPECT_EQ(texts(), std::vector<std::string>{k.message});
            EXPECT_TRUE(drawn.empty());
            EXPECT_EQ(cleared, 1);
            EXPECT_FALSE(d.previewed());
        } else {
            EXPECT_TRUE(messages.shown.empty()) << texts()[0];
            ASSERT_EQ(drawn.size(), 1u);
            EXPECT_EQ(drawn[0].label, k.message);
        }

        // "設定して閉じる" after it (the wave read again when the preview was refused)
        messages.shown.clear();
        const CaseData before = c;
        const WaveCloseResult r = d.close();
        EXPECT_EQ(r.closed, !refused);
        EXPECT_EQ(r.focus, k.refused);
        if (refused) {
            EXPECT_EQ(texts(), std::vector<std::string>{k.atClose.empty() ? k.message : k.atClose});
            EXPECT_EQ(c, before);
        } else {
            EXPECT_TRUE(messages.shown.empty()) << texts()[0];
            EXPECT_EQ(c.PMUL, static_cast<float>(text::leadingNumber(k.pmul)) / 100.0f);
        }
        if (!refused || !k.atClose.empty()) continue;

        // "設定して閉じる" with the scaling typed after a preview of a scaling that fits: the wave
        // is not read again, the scaling is refused all the same
        c = before;
        WaveDialogLogic& again = openOn({w.path, w.format, w.nskp, w.ndata, w.dt, w.tend, "1", "", k.kind});
        ASSERT_TRUE(again.preview());
        again.boxes.pmul = k.pmul;
        again.boxes.pmax = k.pmax;
        ASSERT_TRUE(again.previewed());
        messages.shown.clear();
        drawn.clear();
        const WaveCloseResult second = again.close();
        EXPECT_FALSE(second.closed);
        EXPECT_EQ(second.focus, k.refused);
        EXPECT_EQ(texts(), std::vector<std::string>{k.message});
        EXPECT_TRUE(drawn.empty());
        EXPECT_EQ(c, before);
    }
}

// The recorded drawing of the bundled record's preview: the trace through every value, the zero
// and base lines, a tick a second (4096 points of 0.01 s: seconds 0..40, long at 0, 10, .., 40),
// the markers at c = a = 4096 with their texts, and the maximum label at (W / 4, 1.5).
TEST_F(WaveDialogTest, RecordedPreviewOfTheBundledRecord) {
    platform::RecordingSurface picture;
    WaveDialogLogic& d = openOn(kobe);
    d.setDrawer([&](const WavePreviewPlan& plan, const WaveBuffer& buffer) {
        picture.clear();
        DrawWavePreview(picture, plan, buffer);
    });
    ASSERT_TRUE(d.preview());
    const platform::DrawList& ops = picture.ops();
    using K = platform::DrawOp::Kind;
    const platform::Rgb black = platform::MakeRgb(0, 0, 0), blue = platform::MakeRgb(0, 0, 255),
                        red = platform::MakeRgb(255, 0, 0);
    ASSERT_EQ(ops.size(), 4096u + 2u + 41u + 4u + 1u);
    // the trace starts at (0, 0); value 710 is the largest, -0.502749: the trace reaches -1 there
    EXPECT_EQ(ops[0].x1, 0.0);
    EXPECT_EQ(ops[0].y1, 0.0);
    EXPECT_EQ(ops[0].x2, 1.0);
    EXPECT_EQ(ops[709].x2, 710.0);
    EXPECT_EQ(ops[709].y2, -1.0);
    for (std::size_t i = 0; i < 4096; ++i) {
        ASSERT_EQ(ops[i].kind, K::Line);
        ASSERT_EQ(ops[i].state.penColor, black);
        ASSERT_LE(std::abs(ops[i].y2), 1.0);
    }
    auto line = [](const platform::DrawOp& op) { return std::vector<double>{op.x1, op.y1, op.x2, op.y2}; };
    EXPECT_EQ(line(ops[4096]), (std::vector<double>{0, 0, 4096, 0}));   // zero line
    EXPECT_EQ(line(ops[4097]), (std::vector<double>{0, -1, 4096, -1}));  // base line
    int longTicks = 0;
    for (std::size_t i = 4098; i < 4098 + 41; ++i) {
        EXPECT_EQ(ops[i].y1, -1.0);
        EXPECT_LE(ops[i].x1, 4096.0);
        longTicks += ops[i].y2 == -1.2f;  // kept in single precision
    }
    EXPECT_EQ(longTicks, 5);
    EXPECT_NEAR(ops[4098 + 40].x1, 4000.0, 1e-2);
    const std::size_t m = 4098 + 41;
    EXPECT_EQ(line(ops[m]), (std::vector<double>{4096, -1, 4096, 1}));
    EXPECT_EQ(ops[m].state.penColor, blue);
    EXPECT_EQ(ops[m + 1].kind, K::Text);
    EXPECT_EQ(ops[m + 1].text, "波形データ→");
    EXPECT_EQ(ops[m + 1].x1, 4096 - 4096 / 8.0);
    EXPECT_EQ(ops[m + 1].y1, 1.0);
    EXPECT_EQ(ops[m + 1].state.textColor, blue);
    EXPECT_EQ(line(ops[m + 2]), (std::vector<double>{4096, -1, 4096, 1}));
    EXPECT_EQ(ops[m + 2].state.penColor, red);
    EXPECT_EQ(ops[m + 3].text, "計算時間→");
    EXPECT_FLOAT_EQ(ops[m + 3].x1, 4096 - 4096 / 9.5);  // the recording keeps single precision
    EXPECT_FLOAT_EQ(ops[m + 3].y1, 0.65);
    EXPECT_EQ(ops[m + 3].state.textColor, red);
    EXPECT_EQ(ops[m + 4].text, "max= 493.1968 cm/s/s (original= .502749 )");
    EXPECT_EQ(ops[m + 4].x1, 1024.0);
    EXPECT_EQ(ops[m + 4].y1, 1.5);
    EXPECT_EQ(ops[m + 4].state.textColor, black);
    const platform::FigureUnits u = WavePreviewUnits(PlanWavePreview(d.boxes, memory.buffer.maxAbs));
    EXPECT_EQ(u.width, 4096.0);
    EXPECT_EQ(u.top, 1.5);
    EXPECT_EQ(u.height, -3.0);
}

// A file with fewer values lowers NDATA with the message; the lowered number is stored.
TEST_F(WaveDialogTest, ShortFileLowersNdata) {
    std::string file = "head\r\n";
    for (int line = 0; line < 5; ++line) file += "       1.0      -2.0       3.0       4.0       5.0       6.0       7.0       8.0\r\n";
    WriteAll(tmp / "short.acc", file);
    WaveDialogLogic& d = openOn({(tmp / "short.acc").string(), "(8F10.2)", "1", "50", "0.1", "4", "0", "20", 2});
    const WaveCloseResult r = d.close();
    ASSERT_TRUE(r.closed);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "波形データ数を40に縮小します");
    EXPECT_EQ(messages.shown[0].title, "波形データが少ない");
    EXPECT_EQ(d.boxes.ndata, "40");
    EXPECT_EQ(c.NDATA, 40);
    // p = 8 x 0 is below 0.000001: the label shows the wanted maximum
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].label, "max= 20 cm/s (original= 8 )");
}

// The previewed mark follows what was read: another file, another format, other skipped lines
// or "Sample Data" make the close read again; an unchanged wave is not read again, even when the
// file has gone since (the run finds that).
TEST_F(WaveDialogTest, PreviewedMarkFollowsTheWave) {
    WriteAll(tmp / "a.acc", "h\r\n       1.0       2.0\r\n");
    const Wave a{(tmp / "a.acc").string(), "(8F10.2)", "1", "2", "0.01", "0.02"};
    WaveDialogLogic& d = openOn(a);
    ASSERT_TRUE(d.preview());
    EXPECT_TRUE(d.previewed());
    d.boxes.formt = "(8F10.3)";
    EXPECT_FALSE(d.previewed());
    d.boxes.formt = "(8F10.2)";
    EXPECT_TRUE(d.previewed());
    d.boxes.nskp = "0";
    EXPECT_FALSE(d.previewed());
    d.boxes.nskp = "1";
    d.boxes.ndata = "3";
    EXPECT_FALSE(d.previewed());
    d.boxes.ndata = "2";
    d.fileChosen((tmp / "b.acc").string());
    EXPECT_FALSE(d.previewed());

    // another file that cannot be read: the close reads it and stays open
    messages.shown.clear();
    EXPECT_FALSE(d.close().closed);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(StartsWith(messages.shown[0].text, "Error 53\n"));

    // "Sample Data" after a preview of another file is not previewed either
    d.sampleData();
    EXPECT_FALSE(d.previewed());

    // back to the previewed wave, in a new opening: closing reads nothing, though the file is gone
    c.WavePath = (tmp / "a.acc").string();
    WaveDialogLogic& reopened = openOn(a);
    fs::remove(tmp / "a.acc");
    messages.shown.clear();
    drawn.clear();
    EXPECT_TRUE(reopened.close().closed);
    EXPECT_TRUE(drawn.empty());
    EXPECT_EQ(c.WavePath, (tmp / "a.acc").string());
}

// Preview failures: each ends with its message and leaves the mark as it was.
TEST_F(WaveDialogTest, PreviewFailures) {
    WriteAll(tmp / "zeros.acc", "h\r\n       0.0       0.0\r\n");
    WriteAll(tmp / "two.acc", "h\r\n       1.0       2.0\r\n");
    struct Case {
        const char* name;
        const char* file;
        const char* format;
        const char* nskp;
        const char* dt;
        int error;
    };
    const std::vector<Case> cases = {
        {"all zero", "zeros.acc", "(8F10.2)", "1", "0.01", 11},
        {"no value field", "two.acc", "(G12.4)", "1", "0.01", 11},
        {"no closing parenthesis", "two.acc", "(8F10.2", "1", "0.01", 5},
        {"header past the end", "two.acc", "(8F10.2)", "5", "0.01", 62},
        {"time step 0", "two.acc", "(8F10.2)", "1", "0", 11},
        {"missing file", "none.acc", "(8F10.2)", "1", "0.01", 53},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        messages.shown.clear();
        drawn.clear();
        WaveDialogLogic& d = openOn({(tmp / k.file).string(), k.format, k.nskp, "2", k.dt, "0.02"});
        EXPECT_FALSE(d.preview());
        EXPECT_FALSE(d.previewed());
        EXPECT_TRUE(drawn.empty());
        ASSERT_FALSE(messages.shown.empty());
        EXPECT_TRUE(StartsWith(messages.shown.back().text, "Error " + std::to_string(k.error) + "\n"));
    }
    EXPECT_EQ(WavePreviewErrorText(71), "入力波形ファイルを再指定して下さい");
}

// The preview's own warnings (worded "長いです"/"大きいです", unlike the close's).
TEST(WavePreviewPlan, WarningsAndWidth) {
    WaveDialogBoxes b;
    b.kind = 4;
    b.ndata = "100";
    b.dt = "0.01";
    b.tend = "11";
    b.pmul = "1";
    WavePreviewPlan p = PlanWavePreview(b, 2.0f);
    ASSERT_EQ(p.warnings.size(), 1u);
    EXPECT_TRUE(StartsWith(p.warnings[0], "波形データ数に比べて計算時間が長いです．\n"));
    EXPECT_EQ(p.steps, 1100);  // 11 / 0.01
    EXPECT_EQ(p.width, 1100.0);
    b.tend = "0.5";
    b.ndata = "2000";
    p = PlanWavePreview(b, 2.0f);
    ASSERT_EQ(p.warnings.size(), 1u);
    EXPECT_TRUE(StartsWith(p.warnings[0], "計算時間に比べて波形データ数が大きいです．\n"));
    EXPECT_EQ(p.width, 2000.0);
    EXPECT_EQ(p.label, "max= 2  (original= 2 )");  // the sine kind has no unit after the blank
}

// Ticks: one a second from x = 0, a long one every ten seconds, none beyond the drawing. With
// 0.02 s and a width of 2688 points: seconds 0..53 at x = 0, 50, ..., 2650.
TEST(WavePreviewTicks, OneASecondInsideTheDrawing) {
    const std::vector<WaveTick> t = WavePreviewTicks(0.02f, 2688);
    ASSERT_EQ(t.size(), 54u);
    EXPECT_NEAR(t[1].x, 50.0, 1e-3);  // 1 / 0.02 in single precision
    EXPECT_NEAR(t[53].x, 2650.0, 1e-3);
    int longTicks = 0;
    for (const WaveTick& k : t) longTicks += k.longTick;
    EXPECT_EQ(longTicks, 6);  // 0, 500, ..., 2500
    EXPECT_TRUE(t[10].longTick);
    EXPECT_NEAR(t[10].x, 500.0, 1e-3);
    EXPECT_TRUE(WavePreviewTicks(0.0f, 10).empty());
}

// Seconds that would stand nearer than a five-hundredth of the drawing are thinned to every
// tenth, hundredth, ... second, every tenth of them long: the ticks stay as many as the picture
// has room for, whatever the time step typed.
TEST(WavePreviewTicks, AsManyAsThePictureHasRoomFor) {
    struct Case {
        const char* name;
        float dt;
        double width;
        std::size_t ticks;
        double second;  // x of the second tick
    };
    const Case cases[] = {
        // 550 points of 0.01 s: a second every 100 points, 0 to 5 s
        {"seconds far apart", 0.01f, 550, 6, 100},
        // the room is 65536 / 500 = 131 points; a second of 50 points: every tenth second,
        // 500 points apart, 132 of them in 65536 points
        {"seconds nearer than the room", 0.02f, 65536, 132, 500},
        // every second within the first point (1e7 of them before): a tick every 100000
        // seconds, 0.1 point apart against a room of 0.02 points
        {"a time step of a million seconds", 1e6f, 10, 101, 0.1},
        // 65536 points at 99999 s: a tick every 10^8 s, 1000.01 points apart
        {"the largest time step the box takes", 99999.0f, 65536, 66, 1e8 / 99999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<WaveTick> t = WavePreviewTicks(c.dt, c.width);
        ASSERT_EQ(t.size(), c.ticks);
        EXPECT_NEAR(t[1].x, c.second, 1e-6 * c.width);
        for (std::size_t k = 0; k < t.size(); ++k) EXPECT_EQ(t[k].longTick, k % 10 == 0) << k;
    }
}

}  // namespace
}  // namespace morv::app

// The case file: exact layout of the writer, round trips, older forms, refusals.
#include "app/case_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "app/deck_writer.h"
#include "case_diff.h"
#include "sample_case.h"
#include "temp_folder.h"
#include "text/cp932.h"
#include "text/tests/desktop_locale.h"
#include "text/text_file.h"

namespace morv::app {
namespace {

using testing::caseDiff;
using testing::sampleCase;
using testing::Fixture;
using testing::ReadAll;
using testing::TempDirTest;
using testing::WriteAll;

const std::string kFolder = "/home/user/Documents/Vantorell/IO_Morventa/DataFolder/";

class CaseFileTest : public TempDirTest {};

// A case that differs from the start values wherever the file has a place.
CaseData fullCase() {
    CaseData c = sampleCase();
    c.IRCAL = 1;
    c.IPHI = 1;
    c.IRNM = 3;
    c.IRVMAX = 5;
    c.NPRC = 100;
    c.NPRM = 200;
    c.KUBC = 2;
    c.IDAMP = 1;
    c.NREV = 30;
    c.ACG = 9.8f;
    c.RHOW = 1.03f;
    c.MS = -0.5f;
    c.ALPHA = 0.125f;
    c.BETA = 1.234568E-05f;  // fills its 14-column zone exactly
    for (int i = 1; i <= 17; ++i) {
        // Values of at most seven significant digits, as typed: the file keeps seven.
        c.LayPerm[i] = static_cast<float>(1.5e-5 * i);
        c.LayCC[i] = static_cast<float>(0.4 + 0.01 * i);  // every row its own CC
        c.LaySimIPHI[i] = static_cast<std::int16_t>(i % 2);
        c.LaySimNSUB[i] = 0;
        c.LaySimILIQ[i] = static_cast<std::int16_t>(i % 3);
        c.LaySimGAMLIQ[i] = 5.0f + static_cast<float>(i);
        c.OutWaveSel[1 + i % 6][i] = 1;
    }
    c.DataFolder = "/data/サンプル/";
    c.WaveFolder = "/waves/";
    c.KIND = 4;
    c.PMAX = 0.02f;
    c.StepState = "11010";
    c.updateWlay();
    return c;
}

TEST_F(CaseFileTest, StartValuesWriteTheHandCheckedFile) {
    CaseData c = CaseData::startValues();
    c.DataFolder = kFolder;
    c.WaveFolder = kFolder;
    c.Wlay = 7;  // stale: the writer recomputes it
    const auto path = dir_ / "morv2.dat";
    ASSERT_TRUE(writeCaseFile(path, c, 0));
    EXPECT_EQ(ReadAll(path), Fixture("start_values.dat"));
    EXPECT_EQ(c.Wlay, 2);
}

TEST_F(CaseFileTest, FullCaseSurvivesWriteAndRead) {
    CaseData written = fullCase();
    const auto path = dir_ / "full.dat";
    ASSERT_TRUE(writeCaseFile(path, written, 1234));

    CaseData current = CaseData::startValues();
    current.LayThick[50] = 9;  // beyond NL+1: the file does not carry it
    current.CasePath = "/somewhere/else.dat";
    std::int32_t steps = 0;
    const CaseFileRead r = loadCaseFile(path, current, steps);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.notice.empty());
    EXPECT_TRUE(r.hasHeader);
    EXPECT_DOUBLE_EQ(r.formatVersion, 2.1);
    EXPECT_EQ(steps, 1234);

    CaseData expected = written;
    for (int j = 1; j <= 17; ++j) expected.LaySimNSUB[j] = 1;  // always undrained after reading
    expected.LayThick[50] = 9;
    expected.CasePath = "/somewhere/else.dat";
    EXPECT_EQ(caseDiff(current, expected), "");
    EXPECT_EQ(current.TITLE, "16層サンプル地盤 NIS090 ～ ｻﾝﾌﾟﾙ");
    EXPECT_EQ(current.LayCC[17], written.LayCC[17]);
}

// The desktop's locale changes nothing of the files: under a decimal comma, Turkish case rules or
// the Japanese desktop, the case file and the deck are written byte for byte as under C, and the
// case file written under C reads back to the same case.
TEST_F(CaseFileTest, TheFilesAreWrittenAndReadAlikeUnderEveryDesktopLocale) {
    CaseData written = fullCase();
    const auto underC = dir_ / "c.dat";
    ASSERT_TRUE(writeCaseFile(underC, written, 1234));
    const std::string caseBytes = ReadAll(underC), deck = deckBytes(written);
    for (const char* name : morv::testing::kDesktopLocales) {
        morv::testing::DesktopLocale desktop(name);
        ASSERT_TRUE(desktop.set()) << name << " is not installed (scripts/install-deps generates it)";
        SCOPED_TRACE(name);
        const auto path = dir_ / "desktop.dat";
        ASSERT_TRUE(writeCaseFile(path, written, 1234));
        EXPECT_TRUE(ReadAll(path) == caseBytes);
        EXPECT_TRUE(deckBytes(written) == deck);
        CaseData read = CaseData::startValues();
        std::int32_t steps = 0;
        const CaseFileRead r = loadCaseFile(underC, read, steps);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_DOUBLE_EQ(r.formatVersion, 2.1);
        EXPECT_EQ(read.RHOW, 1.03f);
        EXPECT_EQ(read.BETA, 1.234568E-05f);
        EXPECT_EQ(read.LayPerm[3], written.LayPerm[3]);
    }
}

TEST_F(CaseFileTest, EditorVariantWritesOneFolderLine) {
    CaseData c = fullCase();
    c.EngineFolder = "/work/";
    c.WaveFolder = "/work/";
    const std::string mainText = caseFileBytes(c, 0, CaseFileForm::Main);
    const std::string editorText = caseFileBytes(c, 0, CaseFileForm::Editor);
    const auto mainLines = text::splitLines(mainText);
    const auto editorLines = text::splitLines(editorText);
    ASSERT_EQ(mainLines.size(), editorLines.size() + 2);
    const std::size_t folderLine = 6 + 4 * 17 + 1;  // after the line of NREV ... BETA
    EXPECT_EQ(mainLines[folderLine], " 1 ");
    EXPECT_EQ(editorLines[folderLine], "");
    EXPECT_EQ(editorLines[folderLine + 1], "NIS090.AT2");

    // An empty folder line keeps the wave folder the reader already holds.
    const auto path = dir_ / "editor.dat";
    ASSERT_TRUE(writeCaseFile(path, c, 0, CaseFileForm::Editor));
    CaseData current = CaseData::startValues();
    current.WaveFolder = "/kept/";
    current.DataFolder = "/kept-data/";
    const CaseFileRead r = readCaseFile(path, current);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.caseData.WaveFolder, "/kept/");
    EXPECT_EQ(r.caseData.DataFolder, "/kept-data/");

    // A wave folder other than the engine folder is written and read back.
    c.WaveFolder = "/other waves/";
    ASSERT_TRUE(writeCaseFile(path, c, 0, CaseFileForm::Editor));
    const CaseFileRead r2 = readCaseFile(path, current);
    ASSERT_TRUE(r2.ok) << r2.error;
    EXPECT_EQ(r2.caseData.WaveFolder, "/other waves/");
    EXPECT_EQ(r2.caseData.DataFolder, "/kept-data/");
}

// Both older fixtures carry the same two-row case; only the header and the folder lines differ.
void expectOldCase(const CaseData& c) {
    EXPECT_EQ(c.NL, 1);
    EXPECT_EQ(c.NLW, 1);
    EXPECT_EQ(c.Wlay, 1);
    EXPECT_EQ(c.NPRC, 5);
    EXPECT_EQ(c.NPRM, 10);
    EXPECT_FLOAT_EQ(c.LaySigM[1], 0.5333333f);
    EXPECT_FLOAT_EQ(c.LayG0[1], 4128.4f);
    EXPECT_FLOAT_EQ(c.LayPhi[1], 30);
    EXPECT_EQ(c.LayIFGST[1], 1);
    EXPECT_EQ(c.LayBelowWater[2], 1);
    EXPECT_FLOAT_EQ(c.LayCC[2], 0.35f);
    EXPECT_EQ(c.OutWaveSel[1][1], 1);
    EXPECT_EQ(c.OutWaveSel[6][2], 1);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(c.LayRFType[i], 1);  // no R-O lines: hyperbolic, r = alpha = 0
        EXPECT_EQ(c.LayROBETA[i], 0.0f);
        EXPECT_EQ(c.LayROSTRN[i], 0.0f);
        EXPECT_EQ(c.LaySimNSUB[i], 1);
    }
    EXPECT_EQ(c.LaySimILIQ[1], 2);
    EXPECT_FLOAT_EQ(c.LaySimGAMLIQ[1], 5);
    EXPECT_EQ(c.LDTTL, "wave.txt");
    EXPECT_EQ(c.FORMT, "(8F10.2)");
    EXPECT_EQ(c.NDATA, 2000);
    EXPECT_FLOAT_EQ(c.DT, 0.01f);
    EXPECT_FLOAT_EQ(c.PMUL, 0.5f);
    EXPECT_EQ(c.NSKP, 2);
    EXPECT_EQ(c.StepState, "11100");
}

TEST_F(CaseFileTest, VersionOneIsReadWithItsNoticeAndWithoutRoLines) {
    CaseData current = CaseData::startValues();
    current.LayRFType[1] = 2;
    current.LayROBETA[1] = 3;
    const CaseFileRead r = readCaseFile(std::filesystem::path(MORV_TEST_DATA) / "version1.dat", current);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_DOUBLE_EQ(r.formatVersion, 1.0);
    EXPECT_EQ(r.notice,
              "異なるバージョンのデータを読み込みます\r\n\r\n   データのバージョン ＝ IO_Morventa 1.0"
              "\r\n\r\n新しいバージョンのデータには対応できない場合があります");
    EXPECT_EQ(r.caseData.TITLE, "Old case");
    EXPECT_EQ(r.caseData.DataFolder, "/old/data/");
    EXPECT_EQ(r.caseData.WaveFolder, "/old/wave/");
    expectOldCase(r.caseData);
}

TEST_F(CaseFileTest, HeaderlessFileBeginsWithItsTitle) {
    CaseData current = CaseData::startValues();
    current.DataFolder = "/current/";
    const CaseFileRead r = readCaseFile(std::filesystem::path(MORV_TEST_DATA) / "no_header.dat", current);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_FALSE(r.hasHeader);
    EXPECT_TRUE(r.notice.empty());
    EXPECT_EQ(r.caseData.TITLE, "Oldest case 2 layers");
    EXPECT_EQ(r.caseData.DataFolder, "/current/");  // one folder line: the wave folder
    EXPECT_EQ(r.caseData.WaveFolder, "/oldest/wave/");
    expectOldCase(r.caseData);
}

TEST_F(CaseFileTest, ToleratesLfCommasAndANewerVersion) {
    std::string text = Fixture("start_values.dat");
    std::string lf;
    for (char ch : text)
        if (ch != '\r') lf += ch;
    // Line 3 with commas, the header of a later version (which still has R-O lines).
    lf.replace(0, lf.find('\n'), "IO_Morventa 3.0.0");
    const std::size_t l3 = lf.find('\n', lf.find('\n') + 1) + 1;
    lf.replace(l3, lf.find('\n', l3) - l3, "0,0,1,1");
    const auto path = dir_ / "lf.dat";
    WriteAll(path, lf);
    const CaseFileRead r = readCaseFile(path, CaseData::startValues());
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_FALSE(r.notice.empty());
    EXPECT_DOUBLE_EQ(r.formatVersion, 3.0);
    CaseData expected = CaseData::startValues();
    expected.DataFolder = kFolder;
    expected.WaveFolder = kFolder;
    EXPECT_EQ(caseDiff(r.caseData, expected), "");
}

TEST_F(CaseFileTest, BadFilesAreRefusedAndTheCurrentCaseStaysAsItWas) {
    const std::string good = Fixture("start_values.dat");
    auto lines = text::splitLines(good);
    auto join = [](const std::vector<std::string>& ls) {
        std::string s;
        for (const auto& l : ls) s += l + "\r\n";
        return s;
    };
    struct Case { const char* name; std::string bytes; const char* fragment; };
    std::vector<Case> cases;
    {
        auto t = lines;
        t.resize(t.size() - 5);  // cut inside the wave lines
        cases.push_back({"truncated", join(t), "途中で終わって"});
    }
    {
        auto t = lines;
        t[5] = " 150          1 ";
        cases.push_back({"NL150", join(t), "NL = 150"});
    }
    {
        auto t = lines;
        t[5] = " 2             3 ";
        cases.push_back({"NLW3", join(t), "NLW = 3"});
    }
    {
        auto t = lines;
        t[2] = " 0             x             1             1 ";
        cases.push_back({"notANumber", join(t), "3行目"});
    }
    {
        auto t = lines;
        t[18] = " 40000         9.81          1             0             0             .00095 ";
        cases.push_back({"overflow", join(t), "40000"});
    }
    {
        auto t = lines;
        t[t.size() - 4] = "0000";
        cases.push_back({"stepString", join(t), "0000"});
    }
    {
        auto t = lines;
        t[24] = " 1             0             0             70000         0             0             0             0             0 ";
        cases.push_back({"NDATA", join(t), "NDATA = 70000"});
    }
    cases.push_back({"empty", "", "途中で終わって"});

    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const auto path = dir_ / (std::string(k.name) + ".dat");
        WriteAll(path, k.bytes);
        CaseData current = sampleCase();
        const CaseData before = current;
        std::int32_t steps = 77;
        const CaseFileRead r = loadCaseFile(path, current, steps);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find(k.fragment), std::string::npos) << r.error;
        EXPECT_EQ(caseDiff(current, before), "");
        EXPECT_EQ(steps, 77);
    }

    CaseData current = sampleCase();
    std::int32_t steps = 0;
    const CaseFileRead missing = loadCaseFile(dir_ / "nothing.dat", current, steps);
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.error.find("nothing.dat"), std::string::npos);
}

// The notice of another format version shows the header line as the read error quotes what it
// could not read: decoded from code page 932, control bytes as their codes, and a header far
// longer than any version text cut after 60 characters; the file is read all the same.
TEST_F(CaseFileTest, TheVersionNoticeShowsTheHeaderLegibly) {
    const std::string text = Fixture("start_values.dat");
    const std::string rest = text.substr(text.find("\r\n"));
    const struct {
        const char* name;
        std::string header;  // the file's first line
        std::string shown;   // as the notice shows it
    } cases[] = {
        {"plain", "IO_Morventa 3.0.0", "IO_Morventa 3.0.0"},
        {"control bytes", "IO_Morventa 3\x07\x1B.0", "IO_Morventa 3<0x07><0x1B>.0"},
        {"code page 932", "IO_Morventa 3.0 \x82\xA0", "IO_Morventa 3.0 あ"},
        {"a lead byte without its trail", "IO_Morventa 3.0 \x82", "IO_Morventa 3.0 <0x82>"},
        {"far too long", "IO_Morventa 3.0 " + std::string(70, 'X'), "IO_Morventa 3.0 " + std::string(44, 'X') + "…"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const auto path = dir_ / "version.dat";
        WriteAll(path, k.header + rest);
        const CaseFileRead r = readCaseFile(path, CaseData::startValues());
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_DOUBLE_EQ(r.formatVersion, 3.0);
        EXPECT_EQ(r.notice, "異なるバージョンのデータを読み込みます\r\n\r\n   データのバージョン ＝ " + k.shown +
                                "\r\n\r\n新しいバージョンのデータには対応できない場合があります");
    }
}

// What could not be read is quoted legibly: decoded from code page 932, with control bytes and
// bytes that are not code page 932 shown as their codes, a long run cut after 20 characters (a
// code counting as one), and the line named where the value stands, also when it ends its line.
TEST_F(CaseFileTest, ADamagedFilesMessageQuotesWhatItCouldNotReadLegibly) {
    auto lines = text::splitLines(Fixture("start_values.dat"));
    struct Case {
        const char* name;
        std::string line3;  // the values IRCAL IPHI IRNM IRVMAX
        std::string message;
    };
    const Case cases[] = {
        {"codePage932", " 0 \x82\xA0\x82\xA2 1 1 ", "3行目: 数値ではありません: \"あい\""},
        {"controlBytes", " 0 1 1 \x01\x02\x1A\x80\xA1", "3行目: 数値ではありません: \"<0x01><0x02><0x1A><0x80>｡\""},
        {"leadByteWithoutItsTrail", " 0 1 1 7\x82" "5", "3行目: 数値ではありません: \"7<0x82>5\""},
        {"longRun", " 0 1 1 " + std::string(40, 'Q'), "3行目: 数値ではありません: \"" + std::string(20, 'Q') + "…\""},
        {"longRunOfCodes", " 0 1 1 " + std::string(25, '\x07'),
         "3行目: 数値ではありません: \"" + [] {
             std::string codes;
             for (int i = 0; i < 20; ++i) codes += "<0x07>";
             return codes;
         }() + "…\""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto t = lines;
        t[2] = k.line3;
        std::string bytes;
        for (const auto& l : t) bytes += l + "\r\n";
        const auto path = dir_ / (std::string(k.name) + ".dat");
        WriteAll(path, bytes);
        const CaseFileRead r = readCaseFile(path, sampleCase());
        ASSERT_FALSE(r.ok);
        EXPECT_EQ(r.error, "ケースファイルを読み込めません（" + path.filename().string() + "）: " + k.message);
    }
}

TEST_F(CaseFileTest, WriterRefusesCountsOutsideTheArraysAndKeepsTheOldFile) {
    const auto path = dir_ / "keep.dat";
    WriteAll(path, "old");
    CaseData c = CaseData::startValues();
    c.NL = 100;
    const text::FileResult w = writeCaseFile(path, c, 0);
    EXPECT_FALSE(w);
    EXPECT_EQ(ReadAll(path), "old");
    EXPECT_FALSE(writeCaseFile("", c, 0));
}

// A real that is not a finite number (Inf, -Inf, NaN: a value too large for single precision,
// or what is derived from one) would make a file its own reader refuses. The writer names the
// first such real, writes nothing and leaves the old file byte for byte; every real the file
// carries is tried, in a layer row, in the base row and as a quantity of the case.
TEST_F(CaseFileTest, WriterRefusesNumbersItsReaderRefusesAndKeepsTheOldFile) {
    using Rows = CaseData::RealRows CaseData::*;
    struct Case {
        std::string name;
        std::function<float&(CaseData&)> value;
        std::string where;  // "" for a quantity of the case
    };
    std::vector<Case> cases;
    const std::pair<Rows, const char*> rows[] = {
        {&CaseData::LayDepth, "LayDepth"},   {&CaseData::LayThick, "LayThick"},
        {&CaseData::LayMidDepth, "LayMidDepth"}, {&CaseData::LayGamma, "LayGamma"},
        {&CaseData::LaySigV, "LaySigV"},     {&CaseData::LaySigM, "LaySigM"},
        {&CaseData::LayVs, "LayVs"},         {&CaseData::LayG0, "LayG0"},
        {&CaseData::LayN, "LayN"},           {&CaseData::LayFc, "LayFc"},
        {&CaseData::LayD50, "LayD50"},       {&CaseData::LayMv, "LayMv"},
        {&CaseData::LayPerm, "LayPerm"},     {&CaseData::LayRefStrain, "LayRefStrain"},
        {&CaseData::LayTauF, "LayTauF"},     {&CaseData::LayPhi, "LayPhi"},
        {&CaseData::LayThetaS, "LayThetaS"}, {&CaseData::LayR20, "LayR20"},
        {&CaseData::LayR5, "LayR5"},         {&CaseData::LayBp, "LayBp"},
        {&CaseData::LayBu, "LayBu"},         {&CaseData::LayCA, "LayCA"},
        {&CaseData::LayCB, "LayCB"},         {&CaseData::LayCC, "LayCC"},
        {&CaseData::LayROBETA, "LayROBETA"}, {&CaseData::LayROSTRN, "LayROSTRN"},
        {&CaseData::LaySimGAMLIQ, "LaySimGAMLIQ"}};
    for (const auto& [a, name] : rows) {
        cases.push_back({name, [a](CaseData& c) -> float& { return (c.*a)[7]; }, "7層目の"});
        cases.push_back({name, [a](CaseData& c) -> float& { return (c.*a)[17]; }, "基盤の"});
    }
    const std::pair<float CaseData::*, const char*> scalars[] = {
        {&CaseData::ACG, "ACG"}, {&CaseData::RHOW, "RHOW"}, {&CaseData::MS, "MS"},   {&CaseData::ALPHA, "ALPHA"},
        {&CaseData::BETA, "BETA"}, {&CaseData::DT, "DT"},   {&CaseData::TEND, "TEND"}, {&CaseData::PMUL, "PMUL"},
        {&CaseData::PMAX, "PMAX"}};
    for (const auto& [a, name] : scalars) cases.push_back({name, [a](CaseData& c) -> float& { return c.*a; }, ""});

    const auto path = dir_ / "keep.dat";
    CaseData good = fullCase();
    ASSERT_TRUE(writeCaseFile(path, good, 5));
    const std::string before = ReadAll(path);
    const float bad[] = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::quiet_NaN()};
    const char* shown[] = {"Inf", "-Inf", "NaN"};
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.where + c.name);
        CaseData d = fullCase();
        c.value(d) = bad[k % 3];
        for (CaseFileForm form : {CaseFileForm::Main, CaseFileForm::Editor}) {
            const text::FileResult w = writeCaseFile(path, d, 5, form);
            EXPECT_FALSE(w);
            EXPECT_EQ(w.error, "ケースファイルを書き出せません: " + c.where + c.name + "が有限の数値ではありません（" +
                                   shown[k % 3] + "）");
            EXPECT_EQ(ReadAll(path), before);
        }
    }

    // Numbers at the ends of single precision are written and read back as they are (with the
    // seven digits the file keeps).
    CaseData edge = fullCase();
    edge.LayThick[1] = 3.402823e38f;
    edge.LayG0[17] = -3.402823e38f;
    edge.ACG = std::numeric_limits<float>::denorm_min();
    edge.LayBu[7] = 1e30f;
    ASSERT_TRUE(writeCaseFile(path, edge, 5));
    const CaseFileRead r = readCaseFile(path, CaseData::startValues());
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.caseData.LayThick[1], edge.LayThick[1]);
    EXPECT_EQ(r.caseData.LayG0[17], edge.LayG0[17]);
    EXPECT_EQ(r.caseData.ACG, edge.ACG);
    EXPECT_EQ(r.caseData.LayBu[7], edge.LayBu[7]);
}

// A folder whose name code page 932 cannot hold ("café ü", an emoji) is written relative to the
// case file's own folder, where that form holds it, and read back as that folder of the folder
// the file is read from; what no form can carry is refused before anything is written, naming
// the character, and the old file stays byte for byte. Folders code page 932 holds (ASCII,
// Japanese) stand in the file as they are. Both writers: the main one's data and wave folder
// lines, and the soil editor's one wave folder line.
TEST_F(CaseFileTest, FoldersCodePage932CannotHoldAreWrittenRelativeToTheCaseFileOrRefused) {
    struct Case {
        const char* name;
        std::string caseFolder;       // under dir_: where the case file is written
        std::string waveFolder;       // under dir_
        std::string waveLine;         // the wave folder line expected; "" for a refusal
        std::string refusedChar = {};  // the character the refusal names
        std::string reason = "はシフトJISのファイルに書けない文字です";
    };
    const Case cases[] = {
        {"ascii", "cases", "waves", "<absolute>"},
        {"japanese", "データ", "波形 データ", "<absolute>"},
        {"é: the case file's own folder", "t/café ü", "t/café ü", "./"},
        {"emoji: the case file's own folder", "波😀", "波😀", "./"},
        {"é: a folder inside the case file's folder", "café", "café/waves", "./waves/"},
        {"é: a home folder above both", "home/hé/Documents/V/IO_Morventa/DataFolder", "home/hé/waves", "../../../../waves/"},
        {"é: a folder elsewhere", "cases", "café ü", "", "「é」（U+00E9）"},
        {"emoji: a folder elsewhere", "cases", "波😀", "", "「😀」（U+1F600）"},
        // a folder's name as the file system has it: a tab reads back, a line break would not
        {"tab: a folder elsewhere", "cases", "wave\tdata", "<absolute>"},
        {"line feed: a folder elsewhere", "cases", "wave\ndata", "", "改行<0x0A>", "はファイルの１行に書けない制御文字です"},
    };
    const std::size_t markerLine = 6 + 4 * 17 + 1;  // after the line of NREV ... BETA
    for (const Case& k : cases)
        for (CaseFileForm form : {CaseFileForm::Main, CaseFileForm::Editor}) {
            SCOPED_TRACE(std::string(k.name) + (form == CaseFileForm::Main ? ", main writer" : ", soil editor"));
            const std::filesystem::path folder = dir_ / k.caseFolder, waves = dir_ / k.waveFolder;
            std::filesystem::create_directories(folder);
            const auto path = folder / "case.dat";
            WriteAll(path, "old");
            CaseData c = fullCase();
            c.DataFolder = testing::FolderText(folder);
            c.WaveFolder = testing::FolderText(waves);
            c.EngineFolder = "/work/";
            const text::FileResult w = writeCaseFile(path, c, 0, form);
            if (k.waveLine.empty()) {
                EXPECT_FALSE(w);
                EXPECT_EQ(w.error, "ケースファイルを書き出せません: 波形ファイルのフォルダの" + k.refusedChar + k.reason +
                                       "\r\n" + c.WaveFolder +
                                       "\r\nケースファイルをこのフォルダに保存するか，シフトJISで書ける名前のフォルダを使ってください");
                EXPECT_EQ(ReadAll(path), "old");
                continue;
            }
            ASSERT_TRUE(w) << w.error;
            const auto lines = text::splitLines(ReadAll(path));
            const std::size_t waveLine = form == CaseFileForm::Main ? markerLine + 2 : markerLine;
            EXPECT_EQ(text::fromCp932(lines[waveLine]), k.waveLine == "<absolute>" ? c.WaveFolder : k.waveLine);
            if (form == CaseFileForm::Main) {
                EXPECT_EQ(text::fromCp932(lines[markerLine + 1]), k.waveLine == "<absolute>" ? c.DataFolder : "./");
            }

            CaseData current = CaseData::startValues();
            current.DataFolder = "/kept-data/";
            const CaseFileRead r = readCaseFile(path, current);
            ASSERT_TRUE(r.ok) << r.error;
            EXPECT_EQ(r.caseData.WaveFolder, c.WaveFolder);
            EXPECT_EQ(r.caseData.DataFolder, form == CaseFileForm::Main ? c.DataFolder : "/kept-data/");
        }

    // The relative lines follow the file: the same file in another folder names that folder.
    CaseData c = fullCase();
    c.DataFolder = c.WaveFolder = testing::FolderText(dir_ / "t/café ü");
    ASSERT_TRUE(writeCaseFile(dir_ / "t/café ü/case.dat", c, 0));
    const std::filesystem::path moved = dir_ / "moved";
    std::filesystem::create_directories(moved);
    std::filesystem::copy_file(dir_ / "t/café ü/case.dat", moved / "case.dat");
    const CaseFileRead r = readCaseFile(moved / "case.dat", CaseData::startValues());
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.caseData.DataFolder, testing::FolderText(moved));
    EXPECT_EQ(r.caseData.WaveFolder, testing::FolderText(moved));
}

// A title, a wave file name or a format holding a character that code page 932 does not hold
// as itself would read back as another text, and one holding a tab or a line break would split
// its line or read back otherwise: the writer refuses it, naming the character, and writes
// nothing; Japanese and the full-width tilde read back as they are.
TEST_F(CaseFileTest, TextsCodePage932CannotHoldOrAControlCharacterAreRefusedBeforeAnythingIsWritten) {
    struct Case {
        const char* name;
        std::function<std::string&(CaseData&)> text;
        std::string value;
        std::string refusal;  // "" when the text is written and read back
    };
    auto title = [](CaseData& c) -> std::string& { return c.TITLE; };
    auto wave = [](CaseData& c) -> std::string& { return c.LDTTL; };
    auto format = [](CaseData& c) -> std::string& { return c.FORMT; };
    const std::string kNotInCp932 = "はシフトJISのファイルに書けない文字です";
    const std::string kControl = "はファイルの１行に書けない制御文字です";
    const Case cases[] = {
        {"a japanese title", title, "液状化 解析～ｻﾝﾌﾟﾙ", ""},
        {"a title with é", title, "Café site", "タイトルの「é」（U+00E9）" + kNotInCp932},
        {"a title with an emoji", title, "site 🌊", "タイトルの「🌊」（U+1F30A）" + kNotInCp932},
        {"a title with a wave dash", title, "地震〜", "タイトルの「〜」（U+301C）" + kNotInCp932},
        {"a japanese wave file", wave, "波形.AT2", ""},
        {"a wave file with é", wave, "wé.AT2", "波形ファイル名の「é」（U+00E9）" + kNotInCp932},
        {"a wave file with an emoji", wave, "w😀.AT2", "波形ファイル名の「😀」（U+1F600）" + kNotInCp932},
        {"a format with é", format, "(8Fé10.2)", "入力フォーマットの「é」（U+00E9）" + kNotInCp932},
        {"a title with blanks", title, "  site  A  ", ""},
        {"a title with a tab", title, "site\tA", "タイトルのタブ<0x09>" + kControl},
        {"a title with a line break", title, "site\r\nA", "タイトルの改行<0x0D>" + kControl},
        {"a wave file with a line feed", wave, "w.AT2\n", "波形ファイル名の改行<0x0A>" + kControl},
        {"a format with its line feed", format, "(5E15.6)\n", "入力フォーマットの改行<0x0A>" + kControl},
        {"a format with an escape", format, "\x1B(5E15.6)", "入力フォーマットの<0x1B>" + kControl},
    };
    const auto path = dir_ / "keep.dat";
    CaseData good = fullCase();
    ASSERT_TRUE(writeCaseFile(path, good, 5));
    const std::string before = ReadAll(path);
    for (const Case& k : cases)
        for (CaseFileForm form : {CaseFileForm::Main, CaseFileForm::Editor}) {
            SCOPED_TRACE(k.name);
            CaseData c = fullCase();
            k.text(c) = k.value;
            const text::FileResult w = writeCaseFile(path, c, 5, form);
            if (!k.refusal.empty()) {
                EXPECT_FALSE(w);
                EXPECT_EQ(w.error, "ケースファイルを書き出せません: " + k.refusal);
                EXPECT_EQ(ReadAll(path), before);
                continue;
            }
            ASSERT_TRUE(w) << w.error;
            CaseFileRead r = readCaseFile(path, c);
            ASSERT_TRUE(r.ok) << r.error;
            EXPECT_EQ(k.text(r.caseData), k.value);
            ASSERT_TRUE(writeCaseFile(path, good, 5));
        }
}

// A case file edited by another program with a tab in its title, its wave file name and its
// format reads each as its box takes it, the tab a blank; the case then saves and reads back so.
TEST_F(CaseFileTest, ATabPutIntoTheTextsByAnotherProgramIsReadAsABlank) {
    const auto path = dir_ / "edited.dat";
    CaseData c = fullCase();
    c.TITLE = "SITE_A";
    c.LDTTL = "WAVE_1.AT2";
    c.FORMT = "(8F10.2)_";
    ASSERT_TRUE(writeCaseFile(path, c, 5));
    std::string bytes = ReadAll(path);
    for (const char* text : {"SITE_A", "WAVE_1", "(8F10.2)_"}) {
        const std::size_t at = bytes.find(text);
        ASSERT_NE(at, std::string::npos) << text;
        bytes[bytes.find('_', at)] = '\t';
    }
    WriteAll(path, bytes);
    CaseFileRead r = readCaseFile(path, c);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.caseData.TITLE, "SITE A");
    EXPECT_EQ(r.caseData.LDTTL, "WAVE 1.AT2");
    EXPECT_EQ(r.caseData.FORMT, "(8F10.2) ");
    ASSERT_TRUE(writeCaseFile(path, r.caseData, 5));
    EXPECT_EQ(readCaseFile(path, c).caseData.TITLE, "SITE A");
}

TEST(CaseFileName, DatIsAppendedUnlessTheNameEndsInLowerCaseDat) {
    struct Case { const char* chosen; const char* path; const char* name; };
    const Case cases[] = {
        {"/d/morv2.dat", "/d/morv2.dat", "morv2"},
        {"/d/CASE.DAT", "/d/CASE.DAT.dat", "CASE.DAT"},  // the test is case-sensitive
        {"/d/kobe", "/d/kobe.dat", "kobe"},
        {"/d/a.b.dat", "/d/a.b.dat", "a.b"},
        {"/d/ケース.dat", "/d/ケース.dat", "ケース"},
    };
    for (const Case& k : cases) {
        const CaseFileName n = caseFileNameFor(k.chosen);
        EXPECT_EQ(n.path, std::filesystem::path(k.path));
        EXPECT_EQ(n.CaseName, k.name);
    }
}

TEST(MissingPermeability, FirstSandLayerWithoutPermeabilityOfADrainedEffectiveStressCase) {
    CaseData c = sampleCase();  // every permeability 0; layers 1-5 clay, 6-16 sand
    EXPECT_FALSE(missingPermeability(c).has_value());  // KUBC 0: no drainage, no check
    c.KUBC = 1;
    EXPECT_EQ(missingPermeability(c), "第6層の透水係数が入力されていません");
    c.LayIFGEF[2] = 0;  // layer 2 now sand with permeability 0
    EXPECT_EQ(missingPermeability(c), "第2層の透水係数が入力されていません");
    for (int i = 1; i <= 16; ++i) c.LayPerm[i] = 1e-5f;
    EXPECT_FALSE(missingPermeability(c).has_value());
    c.LayPerm[16] = 0;
    c.ISTP = 0;  // total stress: no check
    EXPECT_FALSE(missingPermeability(c).has_value());
    c.ISTP = 1;
    EXPECT_EQ(missingPermeability(c), "第16層の透水係数が入力されていません");
}

}  // namespace
}  // namespace morv::app

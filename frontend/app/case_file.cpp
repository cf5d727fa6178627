// case_file.cpp - writing and reading the case file.
#include "app/case_file.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "app/finite_values.h"
#include "app/workspace.h"
#include "platform/file_dialog.h"
#include "text/cp932.h"
#include "text/number_text.h"

namespace morv::app {
namespace {

using text::PrintLine;
using text::printSingle;
using text::printWhole;

// Builds the lines of one file; values of a value line go into successive print zones.
class LineWriter {
public:
    // A text line; a line break inside the text would split the record, so it becomes a blank.
    void text(std::string s) {
        for (char& ch : s)
            if (ch == '\r' || ch == '\n') ch = ' ';
        lines_.push_back(std::move(s));
    }
    void values(const std::vector<std::string>& items) {
        PrintLine line;
        for (std::size_t k = 0; k < items.size(); ++k) {
            if (k > 0) line.nextZone();
            line.add(items[k]);
        }
        lines_.push_back(line.str());
    }
    // Every item followed by a move to the next zone.
    void valuesEachZoned(const std::vector<std::string>& items) {
        PrintLine line;
        for (const std::string& item : items) line.add(item).nextZone();
        lines_.push_back(line.str());
    }
    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
};

std::string I(long long v) {
    return printWhole(v);
}

// The 21 reals of a row's first line, in file order.
std::vector<CaseData::RealRows CaseData::*> rowReals() {
    return {&CaseData::LayDepth, &CaseData::LayThick,     &CaseData::LayMidDepth,
            &CaseData::LayGamma, &CaseData::LaySigV,      &CaseData::LaySigM,
            &CaseData::LayVs,    &CaseData::LayG0,        &CaseData::LayN,
            &CaseData::LayFc,    &CaseData::LayD50,       &CaseData::LayMv,
            &CaseData::LayPerm,  &CaseData::LayRefStrain, &CaseData::LayTauF,
            &CaseData::LayPhi,   &CaseData::LayThetaS,    &CaseData::LayR20,
            &CaseData::LayR5,    &CaseData::LayBp,        &CaseData::LayBu};
}

// Their names, for a refusal of the writer.
constexpr const char* kRowRealNames[] = {
    "LayDepth", "LayThick",    "LayMidDepth", "LayGamma",  "LaySigV",  "LaySigM", "LayVs",
    "LayG0",    "LayN",        "LayFc",       "LayD50",    "LayMv",    "LayPerm", "LayRefStrain",
    "LayTauF",  "LayPhi",      "LayThetaS",   "LayR20",    "LayR5",    "LayBp",   "LayBu"};

// ---- reading -------------------------------------------------------------------------------

// Why a read stopped.
struct ReadError {
    std::string message;
};

// What could not be read, legible and quoted.
constexpr std::size_t kQuotedChars = 20;
std::string Quoted(std::string_view bytes) { return "\"" + text::legibleText(bytes, kQuotedChars) + "\""; }

// The version header as the notice shows it: legible, and long enough for any version text.
constexpr std::size_t kHeaderChars = 60;

// Reads values and text lines from the raw lines of a file, the way a print-zone file is read
// back: values are separated by blanks, commas or line ends; after a value, a comma or the end
// of its line is consumed, so a text line read next starts on the following line.
class ValueReader {
public:
    explicit ValueReader(std::vector<std::string> lines) : lines_(std::move(lines)) {}

    // The rest of the current line (a whole line when at its start), decoded.
    std::string textLine() {
        if (line_ >= lines_.size())
            failAt(static_cast<int>(lines_.size()) + 1,
                   "行が足りません（ファイルが途中で終わっています）");
        std::string s = lines_[line_].substr(std::min(col_, lines_[line_].size()));
        ++line_;
        col_ = 0;
        return text::fromCp932(s);
    }

    double number() {
        const std::string token = nextToken();
        const auto v = text::wholeNumber(token);
        if (!v) failAt(tokenLine_, "数値ではありません: " + Quoted(token));
        return *v;
    }
    std::int16_t int16() {
        const double v = number();
        const int at = tokenLine_;
        auto r = text::roundToInt16(v);
        if (!r) failAt(at, "整数の範囲外の値です: " + text::generalDouble(v));
        return *r;
    }
    std::int32_t int32() {
        const double v = number();
        const int at = tokenLine_;
        auto r = text::roundToInt32(v);
        if (!r) failAt(at, "整数の範囲外の値です: " + text::generalDouble(v));
        return *r;
    }
    float real() {
        const double v = number();
        const int at = tokenLine_;
        if (std::fabs(v) > FLT_MAX) failAt(at, "実数の範囲外の値です: " + text::generalDouble(v));
        return static_cast<float>(v);
    }
    // A text value: up to a comma or the end of the line, blanks around it removed.
    std::string textValue() {
        skipSeparators();
        const std::string& l = lines_[line_];
        std::size_t end = l.find(',', col_);
        if (end == std::string::npos) end = l.size();
        std::string s = l.substr(col_, end - col_);
        while (!s.empty() && s.back() == ' ') s.pop_back();
        col_ = end;
        afterValue();
        return text::fromCp932(s);
    }

    // 1-based number of the line where reading stands (for messages).
    int lineNumber() const { return static_cast<int>(line_) + 1; }

    [[noreturn]] void fail(const std::string& what) const { failAt(lineNumber(), what); }
    [[noreturn]] static void failAt(int line, const std::string& what) {
        throw ReadError{std::to_string(line) + "行目: " + what};
    }

private:
    static bool isSep(char c) { return c == ' ' || c == ',' || c == '\t'; }

    // Moves to the first character of the next value, across line ends; fails at the end.
    void skipSeparators() {
        while (true) {
            if (line_ >= lines_.size())
                failAt(static_cast<int>(lines_.size()),
                       "値が足りません（ファイルが途中で終わっています）");
            const std::string& l = lines_[line_];
            while (col_ < l.size() && isSep(l[col_])) ++col_;
            if (col_ < l.size()) return;
            ++line_;
            col_ = 0;
        }
    }

    // After a value: skip blanks, then one comma, or the end of the line.
    void afterValue() {
        const std::string& l = lines_[line_];
        while (col_ < l.size() && (l[col_] == ' ' || l[col_] == '\t')) ++col_;
        if (col_ < l.size() && l[col_] == ',') ++col_;
        if (col_ >= l.size()) {
            ++line_;
            col_ = 0;
        }
    }

    std::string nextToken() {
        skipSeparators();
        tokenLine_ = lineNumber();
        const std::string& l = lines_[line_];
        const std::size_t start = col_;
        while (col_ < l.size() && !isSep(l[col_])) ++col_;
        std::string token = l.substr(start, col_ - start);
        afterValue();
        return token;
    }

    std::vector<std::string> lines_;
    std::size_t line_ = 0;
    std::size_t col_ = 0;
    int tokenLine_ = 0;  // 1-based line of the last value read
};

// The notice of another format version, with the header line's raw bytes made legible.
std::string versionNotice(std::string_view headerBytes) {
    return "異なるバージョンのデータを読み込みます\r\n\r\n   データのバージョン ＝ " + text::legibleText(headerBytes, kHeaderChars) +
           "\r\n\r\n新しいバージョンのデータには対応できない場合があります";
}

}  // namespace

namespace {

namespace fs = std::filesystem;

// The folder a case file lies in, absolute, the base of the folder lines written relative to it.
fs::path CaseFileFolder(const fs::path& caseFile) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(caseFile, ec);
    return (ec ? caseFile : absolute).lexically_normal().parent_path();
}

// A folder as its folder line carries it. As it stands, when code page 932 holds it; otherwise
// relative to the case file's own folder ("./" for that folder itself, "./sub/", "../waves/"),
// which the reader takes back relative to the folder it reads the file from, when code page 932
// holds that; otherwise the folder is refused: the file would not read back to it.
std::string FolderLine(const std::string& folder, const fs::path& caseFolder, std::string_view what,
                       text::Cp932Texts& texts) {
    // A folder's name is the file system's, not a line typed into a box: a tab in it reads back
    // as it stands, only a line break would split the line.
    const auto unwritable = [](const std::string& line) {
        std::string probe = line;
        for (char& b : probe)
            if (b == '\t') b = ' ';
        return text::FirstCharNotInCp932(probe);
    };
    const auto ch = unwritable(folder);
    if (!ch) return folder;
    if (!caseFolder.empty() && fs::path(folder).is_absolute()) {
        fs::path normal = fs::path(folder).lexically_normal();
        if (!normal.has_filename() && normal.has_relative_path()) normal = normal.parent_path();
        const fs::path rel = normal.lexically_relative(caseFolder);
        if (!rel.empty()) {
            const std::string relative = rel == "." ? "./" : FolderText(*rel.begin() == ".." ? rel : "." / rel);
            if (!unwritable(relative)) return relative;
        }
    }
    texts.refuse(text::Cp932Texts::Refusal(what, *ch) + "\r\n" + folder +
                 "\r\nケースファイルをこのフォルダに保存するか，シフトJISで書ける名前のフォルダを使ってください");
    return folder;
}

// A folder line as the folder it names: a line that begins with "./" or "../" is relative to the
// folder the case file was read from; any other line is the folder as it stands.
std::string FolderOfLine(const std::string& line, const fs::path& caseFolder) {
    const bool relative = line == "." || line == ".." || line.rfind("./", 0) == 0 || line.rfind("../", 0) == 0;
    if (!relative) return line;
    return FolderText((caseFolder / line).lexically_normal());
}

// The lines of the case file; every real passes through `finite` on its way, every text through
// `texts`. Folder lines that code page 932 does not hold are written relative to `caseFolder`
// (the folder of the file written; none for the bytes alone).
std::string caseFileText(const CaseData& c, std::int32_t ResStepCount, CaseFileForm form, const fs::path& caseFolder,
                         FiniteValues& finite, text::Cp932Texts& texts) {
    auto R = [&finite](float v, std::string_view name, int row = 0) { return printSingle(finite(v, name, row)); };
    LineWriter w;
    w.text(kCaseFileHeader);
    w.text(texts(c.TITLE, kTitleText));
    w.values({I(c.IRCAL), I(c.IPHI), I(c.IRNM), I(c.IRVMAX)});
    w.values({I(c.NPRC), I(c.NPRM)});
    w.values({I(c.ISTP), I(c.KUBC), I(c.INDELA), I(c.IDAMP)});
    w.values({I(c.NL), I(c.NLW)});
    const auto reals = rowReals();
    for (int i = 1; i <= c.NL + 1; ++i) {
        std::vector<std::string> a;
        for (std::size_t k = 0; k < reals.size(); ++k) a.push_back(R((c.*reals[k])[i], kRowRealNames[k], i));
        a.push_back(I(c.LayIFGST[i]));
        a.push_back(I(c.LayIFGEF[i]));
        a.push_back(I(c.LayBelowWater[i]));
        w.values(a);
        w.values({I(c.LayG0Mode[i]), R(c.LayCA[i], "LayCA", i), R(c.LayCB[i], "LayCB", i),
                  R(c.LayCC[i], "LayCC", i)});
        std::vector<std::string> sel;
        for (int k = 1; k <= 6; ++k) sel.push_back(I(c.OutWaveSel[k][i]));
        w.valuesEachZoned(sel);
        w.values({I(c.LayRFType[i]), R(c.LayROBETA[i], "LayROBETA", i), R(c.LayROSTRN[i], "LayROSTRN", i)});
    }
    w.values({I(c.NREV), R(c.ACG, "ACG"), R(c.RHOW, "RHOW"), R(c.MS, "MS"), R(c.ALPHA, "ALPHA"),
              R(c.BETA, "BETA")});
    constexpr const char* kWaveFolderName = "波形ファイルのフォルダ";
    if (form == CaseFileForm::Main) {
        w.values({I(1)});
        w.text(FolderLine(c.DataFolder, caseFolder, "データフォルダ", texts));
        w.text(FolderLine(c.WaveFolder, caseFolder, kWaveFolderName, texts));
    } else {
        w.text(c.WaveFolder != c.EngineFolder ? FolderLine(c.WaveFolder, caseFolder, kWaveFolderName, texts) : "");
    }
    w.text(texts(c.LDTTL, kWaveNameText));
    w.text(texts(c.FORMT, kFormatText));
    w.values({I(c.KIND), I(c.IFGPRT), I(c.IWDIV), I(c.NDATA), R(c.DT, "DT"), R(c.TEND, "TEND"),
              R(c.PMUL, "PMUL"), R(c.PMAX, "PMAX"), I(c.NSKP)});
    w.values({I(ResStepCount)});
    w.text(texts(c.StepState, "StepState"));
    for (int j = 1; j <= c.NL + 1; ++j)
        w.values({I(c.LaySimIPHI[j]), I(c.LaySimNSUB[j]), I(c.LaySimILIQ[j]),
                  R(c.LaySimGAMLIQ[j], "LaySimGAMLIQ", j)});
    return text::encodeLines(w.lines());
}

}  // namespace

std::string caseFileBytes(const CaseData& c, std::int32_t ResStepCount, CaseFileForm form,
                          const std::filesystem::path& caseFile) {
    FiniteValues finite(c.NL);
    text::Cp932Texts texts;
    return caseFileText(c, ResStepCount, form, caseFile.empty() ? fs::path() : CaseFileFolder(caseFile), finite, texts);
}

std::optional<std::string> nonFiniteCaseValue(const CaseData& c) {
    FiniteValues finite(c.NL);
    text::Cp932Texts texts;
    caseFileText(c, 0, CaseFileForm::Main, {}, finite, texts);
    return finite.refusal();
}

text::FileResult writeCaseFile(const std::filesystem::path& path, CaseData& c,
                               std::int32_t ResStepCount, CaseFileForm form) {
    if (path.empty()) return {false, "ケースファイルの名前がありません"};
    if (auto bad = c.checkCounts()) return {false, "ケースファイルを書き出せません: " + *bad};
    c.updateWlay();
    // Inf or NaN would make a file that its own reader refuses, and a text that code page 932
    // does not hold would come back as "?": nothing is written.
    FiniteValues finite(c.NL);
    text::Cp932Texts texts;
    const std::string bytes = caseFileText(c, ResStepCount, form, CaseFileFolder(path), finite, texts);
    if (finite.refusal()) return {false, "ケースファイルを書き出せません: " + *finite.refusal()};
    if (texts.refusal()) return {false, "ケースファイルを書き出せません: " + *texts.refusal()};
    return text::writeFileAtomically(path, bytes);
}

CaseFileRead readCaseFile(const std::filesystem::path& path, const CaseData& current) {
    CaseFileRead out;
    std::vector<std::string> lines;
    if (auto r = text::readRawLines(path, lines); !r) {
        out.error = r.error;
        return out;
    }
    CaseData c = current;
    try {
        ValueReader in(lines);
        const std::string first = in.textLine();
        bool withRoLine = false;
        if (text::leftChars(first, 11) != "IO_Morventa") {
            // No header: the first line is the title; the oldest form has no R-O lines.
            in = ValueReader(lines);
        } else {
            out.hasHeader = true;
            if (text::leftChars(first, 13) != "IO_Morventa 2") out.notice = versionNotice(lines.front());
            // The version is the number in characters 13 to 15 ("2.1" of "IO_Morventa 2.1.0");
            // the twelve characters before it are ASCII, one byte each.
            const std::string first15 = text::leftChars(first, 15);
            out.formatVersion =
                text::leadingNumber(first15.substr(std::min<std::size_t>(12, first15.size())));
            withRoLine = out.formatVersion >= 2;
        }
        c.TITLE = text::OneLineText(in.textLine());
        c.IRCAL = in.int16();
        c.IPHI = in.int16();
        c.IRNM = in.int16();
        c.IRVMAX = in.int16();
        c.NPRC = in.int16();
        c.NPRM = in.int16();
        c.ISTP = in.int16();
        c.KUBC = in.int16();
        c.INDELA = in.int16();
        c.IDAMP = in.int16();
        const int countsLine = in.lineNumber();
        c.NL = in.int16();
        c.NLW = in.int16();
        // The counts decide how many rows follow: check them before any row is read.
        if (auto bad = c.checkLayerCounts()) ValueReader::failAt(countsLine, *bad);
        c.updateWlay();
        const auto reals = rowReals();
        for (int i = 1; i <= c.NL + 1; ++i) {
            for (auto m : reals) (c.*m)[i] = in.real();
            c.LayIFGST[i] = in.int16();
            c.LayIFGEF[i] = in.int16();
            c.LayBelowWater[i] = in.int16();
            c.LayG0Mode[i] = in.int16();
            c.LayCA[i] = in.real();
            c.LayCB[i] = in.real();
            c.LayCC[i] = in.real();
            for (int k = 1; k <= 6; ++k) c.OutWaveSel[k][i] = in.int16();
            if (withRoLine) {
                c.LayRFType[i] = in.int16();
                c.LayROBETA[i] = in.real();
                c.LayROSTRN[i] = in.real();
            } else {
                c.LayRFType[i] = 1;
                c.LayROBETA[i] = 0;
                c.LayROSTRN[i] = 0;
            }
        }
        c.NREV = in.int16();
        c.ACG = in.real();
        c.RHOW = in.real();
        c.MS = in.real();
        c.ALPHA = in.real();
        c.BETA = in.real();
        const std::string marker = in.textLine();
        const fs::path folder = CaseFileFolder(path);
        if (text::leadingNumber(marker) == 1.0) {
            c.DataFolder = FolderOfLine(in.textLine(), folder);
            c.WaveFolder = FolderOfLine(in.textLine(), folder);
        } else if (marker.find_first_not_of(' ') != std::string::npos) {
            c.WaveFolder = FolderOfLine(marker, folder);
        }
        c.LDTTL = text::OneLineText(in.textLine());
        c.FORMT = text::OneLineText(in.textLine());
        c.KIND = in.int16();
        c.IFGPRT = in.int16();
        c.IWDIV = in.int16();
        c.NDATA = in.int32();
        c.DT = in.real();
        c.TEND = in.real();
        c.PMUL = in.real();
        c.PMAX = in.real();
        c.NSKP = in.int16();
        const int stepsLine = in.lineNumber();
        out.ResStepCount = in.int32();
        if (out.ResStepCount < 0)
            ValueReader::failAt(
                stepsLine, "計算結果のステップ数が負です: " + std::to_string(out.ResStepCount));
        c.StepState = in.textValue();
        for (int j = 1; j <= c.NL + 1; ++j) {
            c.LaySimIPHI[j] = in.int16();
            c.LaySimNSUB[j] = in.int16();
            c.LaySimILIQ[j] = in.int16();
            c.LaySimGAMLIQ[j] = in.real();
            c.LaySimNSUB[j] = 1;  // the element simulation always starts undrained
        }
    } catch (const ReadError& e) {
        out.error =
            "ケースファイルを読み込めません（" + path.filename().string() + "）: " + e.message;
        return out;
    }
    if (auto bad = c.checkCounts()) {
        out.error = "ケースファイルを読み込めません（" + path.filename().string() + "）: " + *bad;
        return out;
    }
    out.ok = true;
    out.caseData = std::move(c);
    return out;
}

CaseFileRead loadCaseFile(const std::filesystem::path& path, CaseData& current,
                          std::int32_t& ResStepCount) {
    CaseFileRead r = readCaseFile(path, current);
    if (r.ok) {
        current = r.caseData;
        ResStepCount = r.ResStepCount;
    }
    return r;
}

CaseFileName caseFileNameFor(const std::filesystem::path& chosen) {
    const std::string ext = ".dat";
    std::filesystem::path path = platform::WithExtension(chosen.string(), ext);
    const std::string name = path.filename().string();
    return {std::move(path), name.substr(0, name.size() - ext.size())};
}

std::optional<std::string> missingPermeability(const CaseData& c) {
    if (c.ISTP != 1 || c.KUBC <= 0) return std::nullopt;
    for (int i = 1; i <= c.NL && i < CaseData::kRows; ++i)
        if (c.LayIFGEF[i] == 0 && !(c.LayPerm[i] > 0))
            return "第" + std::to_string(i) + "層の透水係数が入力されていません";
    return std::nullopt;
}

}  // namespace morv::app

// layer_files.cpp - the layer table as CSV (written and read) and as the fixed-width card file
// "layer.dat" (written only).
//
// Conventions
//  * Numbers are in print form (" 1.2 ", "-.5 "); fields are separated by single commas; the
//    phase-transformation angle of a layer line starts at the next 14-column print zone.
//  * Reading takes the file as one stream of fields: a field ends at a comma, a blank or the end
//    of its line, blanks around it are skipped; "-" stands for 0. The file is read into a copy
//    of the working copy, and the copy replaces it only when the whole file was sound.
#include <cfloat>
#include <cmath>
#include <system_error>
#include <vector>

#include "app/case_commands.h"
#include "app/finite_values.h"
#include "layers/column_sums.h"
#include "layers/layer_editor.h"
#include "layers/layer_formulas.h"
#include "platform/documents_folder.h"
#include "text/format_pattern.h"
#include "text/number_text.h"
#include "text/text_file.h"

namespace morv::layers {
namespace fs = std::filesystem;
namespace {

using text::printSingle;
using text::printWhole;

constexpr const char* kNames =
    "地層番号,深度,層厚,中央深度,単位体積重量,有効上載圧,平均有効主応力,Vs,Gmax,平均Ｎ値,細粒分含有率,"
    "Ｄ50,体積圧縮係数,透水係数,基準ひずみ,τf,内部摩擦角,変相角,Ｒ20,Ｒ5,Ｂp,Ｂu,IFGST,IFGEF";
constexpr const char* kUnits =
    ",(m),(m),(m),(g/cm3),σv'(tf/m2),σm'(tf/m2),(m/s),(tf/m2),,(%),(mm),mv(cm2/kgf),k(m/s),γ(%),"
    "(tf/m2),φ(度),θs(度),,,,";
constexpr const char* kCsvFilter = "CSVファイル (*.csv)|*.csv|全てのファイル|*.*|";
constexpr const char* kAllFilter = "全てのファイル|*.*|";
constexpr const char* kCsvReadFailed = "CSVファイルを読み込めませんでした";

// The real arrays of fields 2..22 of a layer line, in file order.
std::vector<LayerTable::RealRows LayerTable::*> realFields() {
    return {&LayerTable::EditDepth, &LayerTable::EditThick, &LayerTable::EditMidDepth,
            &LayerTable::EditGamma, &LayerTable::EditSigV,  &LayerTable::EditSigM,
            &LayerTable::EditVs,    &LayerTable::EditG0,    &LayerTable::EditN,
            &LayerTable::EditFc,    &LayerTable::EditD50,   &LayerTable::EditMv,
            &LayerTable::EditPerm,  &LayerTable::EditRefStrain, &LayerTable::EditTauF,
            &LayerTable::EditPhi,   &LayerTable::EditThetaS, &LayerTable::EditR20,
            &LayerTable::EditR5,    &LayerTable::EditBp,    &LayerTable::EditBu};
}

// Why a read stopped.
struct CsvError {
    std::string message;
};

// The fields of a CSV file, one after the other across lines.
class FieldReader {
public:
    explicit FieldReader(std::vector<std::string> lines) : lines_(std::move(lines)) {}

    // The next field as a number; "-" (and an empty field) where `dashAllowed` read as 0.
    double number(bool dashAllowed) {
        const int at = static_cast<int>(line_) + 1;
        const std::string f = field();
        if (f.empty() || f == "-") {
            if (dashAllowed) return 0;
            fail(at, "数値がありません");
        }
        if (!isNumber(f)) fail(at, "数値ではありません: \"" + f + "\"");
        const double v = text::leadingNumber(f);
        if (!std::isfinite(v)) fail(at, "数値の範囲外です: \"" + f + "\"");
        return v;
    }
    float real(bool dashAllowed = false) {
        const int at = static_cast<int>(line_) + 1;
        const double v = number(dashAllowed);
        if (std::fabs(v) > FLT_MAX) fail(at, "実数の範囲外の値です");
        return static_cast<float>(v);
    }
    std::int16_t whole() {
        const int at = static_cast<int>(line_) + 1;
        const auto n = text::roundToInt16(number(false));
        if (!n) fail(at, "整数の範囲外の値です");
        return *n;
    }
    void skipLine() {
        if (line_ >= lines_.size()) fail(static_cast<int>(lines_.size()), "ファイルが途中で終わっています");
        ++line_;
        col_ = 0;
    }
    [[noreturn]] static void fail(int line, const std::string& what) {
        throw CsvError{std::to_string(line) + "行目: " + what};
    }

private:
    static bool blank(char c) { return c == ' ' || c == '\t'; }
    static bool digit(char c) { return c >= '0' && c <= '9'; }
    static bool isNumber(const std::string& f) {
        // The whole field is one number (sign, digits, point, exponent).
        std::size_t i = 0, digits = 0;
        if (i < f.size() && (f[i] == '+' || f[i] == '-')) ++i;
        while (i < f.size() && digit(f[i])) ++i, ++digits;
        if (i < f.size() && f[i] == '.') {
            ++i;
            while (i < f.size() && digit(f[i])) ++i, ++digits;
        }
        if (digits == 0) return false;
        if (i < f.size() && (f[i] == 'E' || f[i] == 'e' || f[i] == 'D' || f[i] == 'd')) {
            ++i;
            if (i < f.size() && (f[i] == '+' || f[i] == '-')) ++i;
            std::size_t e = 0;
            while (i < f.size() && digit(f[i])) ++i, ++e;
            if (e == 0) return false;
        }
        return i == f.size();
    }
    std::string field() {
        if (line_ >= lines_.size()) fail(static_cast<int>(lines_.size()), "ファイルが途中で終わっています");
        const std::string& l = lines_[line_];
        while (col_ < l.size() && blank(l[col_])) ++col_;
        const std::size_t start = col_;
        while (col_ < l.size() && l[col_] != ',' && !blank(l[col_])) ++col_;
        std::string f = l.substr(start, col_ - start);
        while (col_ < l.size() && blank(l[col_])) ++col_;
        if (col_ < l.size() && l[col_] == ',') ++col_;
        if (col_ >= l.size()) {
            ++line_;
            col_ = 0;
        }
        return f;
    }

    std::vector<std::string> lines_;
    std::size_t line_ = 0, col_ = 0;
};

// Reads the file over `t` (which keeps what the file does not carry).
void readCsvInto(const std::vector<std::string>& lines, LayerTable& t) {
    FieldReader in(lines);
    const double nl = in.number(false);
    if (!(nl >= 1 && nl <= LayerTable::kMaxLayers && nl == std::floor(nl)))
        FieldReader::fail(1, "層数は1から99までの整数です");
    t.EditNL = static_cast<std::int16_t>(nl);
    t.EditWlay = in.whole();
    in.skipLine();
    in.skipLine();
    const auto reals = realFields();
    for (int i = 1; i <= t.EditNL; ++i) {
        in.number(false);  // the layer number
        for (auto a : reals) (t.*a)[i] = in.real();
        t.EditIFGST[i] = in.whole();
        t.EditIFGEF[i] = in.whole();
        t.EditG0Mode[i] = in.whole();
        t.EditCA[i] = in.real();
        t.EditCB[i] = in.real();
        t.EditCC[i] = in.real();
    }
    const int b = t.EditNL + 1;
    in.number(false);  // the row number
    for (auto a : reals) (t.*a)[b] = in.real(true);
    t.EditIFGST[b] = in.whole();
    t.EditIFGEF[b] = in.whole();
    for (int i = 1; i <= b; ++i) computeG0Conf(t, i);
}

bool sameFolder(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    return !b.empty() && fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec);
}

using Real = LayerTable::RealRows LayerTable::*;

// Row r's value of a real column, passed through `finite` on its way into a file.
struct Values {
    const LayerTable& t;
    app::FiniteValues& finite;
    float operator()(Real a, int r) const { return finite((t.*a)[r], realColumnName(a), r); }
};

std::string layerCsvText(const LayerTable& t, app::FiniteValues& finite) {
    const Values value{t, finite};
    auto print = [&value](Real a, int r) { return printSingle(value(a, r)); };
    std::vector<std::string> lines;
    lines.push_back(text::PrintLine().add(printWhole(t.EditNL)).nextZone().add(printWhole(t.EditWlay)).str());
    lines.emplace_back(kNames);
    lines.emplace_back(kUnits);
    const auto reals = realFields();
    for (int i = 1; i <= t.EditNL; ++i) {
        text::PrintLine l;
        l.add(printWhole(i));
        for (Real a : reals) {
            l.add(",");
            if (a == &LayerTable::EditThetaS) l.nextZone();
            l.add(print(a, i));
        }
        for (long long v : {t.EditIFGST[i], t.EditIFGEF[i], t.EditG0Mode[i]}) l.add(",").add(printWhole(v));
        for (Real a : {&LayerTable::EditCA, &LayerTable::EditCB, &LayerTable::EditCC}) l.add(",").add(print(a, i));
        lines.push_back(l.str());
    }
    const int b = t.EditNL + 1;
    std::string base = printWhole(b) + ",-,-,-," + print(&LayerTable::EditGamma, b) + ",-,-," +
                       print(&LayerTable::EditVs, b) + "," + print(&LayerTable::EditG0, b) + ",-," +
                       print(&LayerTable::EditFc, b) + "," + print(&LayerTable::EditD50, b);
    for (int k = 13; k <= 22; ++k) base += ",-";
    base += "," + printWhole(t.EditIFGST[b]) + "," + printWhole(t.EditIFGEF[b]);
    lines.push_back(base);
    return text::encodeLines(lines);
}

std::string layerDatText(const LayerTable& t, app::FiniteValues& finite) {
    const Values value{t, finite};
    auto format = [&value](Real a, int r, const char* pattern) { return text::formatSingle(value(a, r), pattern); };
    std::vector<std::string> lines;
    for (int i = 1; i <= t.EditNL; ++i) {
        const bool clay = t.EditR20[i] <= 0.00001f;
        std::string a = "    1     ";
        a += clay ? "1" : "0";
        a += text::formatWhole(t.EditIFGST[i], "0");
        a += "0       ";
        a += format(&LayerTable::EditThick, i, "0.0000    ");
        a += format(&LayerTable::EditGamma, i, "0.000     ");
        a += "0.        ";
        a += t.EditIFGST[i] == 1 ? format(&LayerTable::EditPhi, i, "00.0000   ")
                                 : format(&LayerTable::EditTauF, i, "000.000   ");
        a += "0.5       ";
        a += format(&LayerTable::EditG0, i, "000000.000");
        lines.push_back(a);
        lines.push_back("2.17      0.4                           0.5       " +
                        format(&LayerTable::EditPerm, i, ".000000000") + "0.03      ");
        if (t.EditBelowWater[i] == 1) {
            if (clay)
                lines.emplace_back();
            else
                lines.push_back(format(&LayerTable::EditBp, i, "00.0000   ") + format(&LayerTable::EditMv, i, "0.000000  ") +
                                format(&LayerTable::EditThetaS, i, "000.00    ") +
                                format(&LayerTable::EditBu, i, "0.0000    ") + "0.06");
        }
    }
    const int b = t.EditNL + 1;
    lines.push_back(format(&LayerTable::EditGamma, b, "0.000     ") + format(&LayerTable::EditG0, b, "000000.000"));
    return text::encodeLines(lines);
}

// Writes a layer file whole, or, when one of its values is not a finite number (a file its
// readers would refuse) or its depths or overburden do not fit down the column (depths that
// lost their steps, a stress the analysis cannot hold), nothing; the message says why.
std::optional<std::string> writeLayerFile(const fs::path& path, const LayerTable& t, const app::CaseData& c,
                                          std::string (*build)(const LayerTable&, app::FiniteValues&)) {
    app::FiniteValues finite(t.EditNL);
    const std::string bytes = build(t, finite);
    if (finite.refusal()) return path.string() + "\r\n" + *finite.refusal();
    if (const auto sums = columnSumFailure(t, c)) return path.string() + "\r\n" + sums->message;
    if (const text::FileResult r = text::writeFileAtomically(path, bytes); !r) return text::FailedWriteText(r, path);
    return std::nullopt;
}

}  // namespace

std::string layerCsvBytes(const LayerTable& t) {
    app::FiniteValues finite(t.EditNL);
    return layerCsvText(t, finite);
}

std::string layerDatBytes(const LayerTable& t) {
    app::FiniteValues finite(t.EditNL);
    return layerDatText(t, finite);
}

std::optional<std::string> LayerEditor::readLayerCsv(const fs::path& path) {
    std::vector<std::string> lines;
    if (const text::FileResult r = text::readRawLines(path, lines); !r) return r.error;
    LayerTable copy = table;
    try {
        readCsvInto(lines, copy);
    } catch (const CsvError& e) {
        return path.string() + "\r\n" + e.message;
    }
    // The box leaves its cell before the table changes under it.
    if (boxActive) editBoxLostFocus();
    table = copy;
    txtWlay = text::generalWhole(table.EditWlay);
    table.EditWlay = 0;
    wlayLostFocus();
    countBoxGotFocus();
    focusCountBox = true;
    txtNlay = text::generalWhole(table.EditNL);
    setUpGridRows();
    fillGrid();
    return std::nullopt;
}

// Each of the three commands is one try on the editor's dialog (layer_editor.h): a file not read
// would otherwise be proposed by the next save, and written over by the table with Enter and Yes.
bool LayerEditor::openCsv(platform::FileDialog& dialog, const fs::path& installation) {
    platform::FileDialog::Try attempt(dialog);
    dialog.filter = kCsvFilter;
    dialog.filterIndex = 1;
    if (dialog.initialFolder.empty()) dialog.initialFolder = installation.string();
    if (!dialog.showOpen()) return false;
    dialog.filter = kAllFilter;
    const fs::path chosen = dialog.fileName;
    if (const auto error = readLayerCsv(chosen)) {
        box_.inform(std::string(kCsvReadFailed) + "\r\n" + *error);
        return false;
    }
    platform::MakeCurrentFolder(chosen.parent_path());
    attempt.keep();
    return true;
}

bool LayerEditor::saveCsv(platform::FileDialog& dialog) {
    nlayLostFocus();
    wlayLostFocus();
    platform::FileDialog::Try attempt(dialog);
    dialog.overwritePrompt = true;
    if (!dialog.showSave()) return false;
    const fs::path chosen = dialog.fileName;
    if (const auto error = writeLayerFile(chosen, table, committed_, layerCsvText)) {
        box_.inform(std::string(app::kCaseWriteFailedMessage) + "\r\n" + *error);
        return false;
    }
    platform::MakeCurrentFolder(chosen.parent_path());
    attempt.keep();
    return true;
}

bool LayerEditor::saveLayerDat(platform::FileDialog& dialog, const fs::path& installation) {
    platform::FileDialog::Try attempt(dialog);
    dialog.fileName = "layer.dat";
    dialog.initialFolder = committed_.DataFolder;
    dialog.overwritePrompt = true;
    for (;;) {
        if (!dialog.showSave()) return false;
        // Never beside the program.
        if (!sameFolder(fs::path(dialog.fileName).parent_path(), installation)) break;
        box_.inform(app::kInstallationFolderMessage);
    }
    if (const auto error = writeLayerFile(dialog.fileName, table, committed_, layerDatText)) {
        box_.inform(std::string(app::kCaseWriteFailedMessage) + "\r\n" + *error);
        return false;
    }
    attempt.keep();
    return true;
}

}  // namespace morv::layers

// wave_dialog_logic.cpp - kinds, boxes, preview plan and close checks of the input-motion dialog.
#include "app/wave_dialog_logic.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "app/analysis_column.h"
#include "app/result_store.h"
#include "platform/figure_scale.h"
#include "text/card_fields.h"
#include "text/cp932.h"
#include "text/number_text.h"

namespace morv::app {
namespace {

// The analysis's steps over a run: the integer part of TEND / DT + 1.0E-6 (the single-precision
// constant).
long long EngineStepCount(double tend, double dt) {
    return static_cast<long long>(std::floor(tend / dt + static_cast<double>(1.0E-6f)));
}

using text::leadingNumber;

constexpr const char* kNotPositive = "入力値が０もしくは負の値です．";

float SingleOf(const std::string& box) { return static_cast<float>(leadingNumber(box)); }

// The whole number of a box, rounded half to even, as a double so that no box overflows it.
double WholeOf(const std::string& box) { return std::nearbyint(leadingNumber(box)); }

// The amplitude boxes show their quantity times 100: the product in single precision, or, for a
// quantity beyond a hundredth of the single range (a loaded case can hold one), its own digits
// with the point moved two places, instead of Inf.
std::string HundredfoldText(float v) {
    const float product = v * 100.0f;
    if (std::isfinite(product)) return text::generalSingle(product);
    text::DecimalText d = text::decimalOf(v);
    d.pointPos += 2;
    return text::generalText(d, 7);
}

// A box's number over 100: its value in single precision divided by 100, or, for a box value
// beyond single precision, divided first (so that a box showing a loaded quantity stores it
// again rather than Inf or 0).
float HundredthOf(const std::string& box) {
    const float v = SingleOf(box);
    if (std::isfinite(v)) return v / 100.0f;
    return static_cast<float>(leadingNumber(box) / 100.0);
}

// The value the engine reads back from the deck's real field of `width` columns.
float DeckReadBack(float v, int width) { return static_cast<float>(leadingNumber(text::realField(v, width))); }

bool AllStars(const std::string& field) {
    return !field.empty() && std::all_of(field.begin(), field.end(), [](char ch) { return ch == '*'; });
}

std::string FolderOf(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

WaveKindControls KindControls(int kind) {
    const bool sine = kind == 4;
    WaveKindControls k;
    k.pmulLabel = sine ? "正弦波の加速度振幅" : "振幅倍率";
    k.pmaxLabel = sine ? "正弦波の周期" : "振幅最大値";
    k.fileControls = !sine;
    k.caution = !sine;
    return k;
}

WaveBox NextWaveBox(WaveBox box, int kind) {
    switch (box) {
        case WaveBox::NDATA: return WaveBox::DT;
        case WaveBox::DT: return WaveBox::TEND;
        case WaveBox::TEND: return WaveBox::PMUL;
        case WaveBox::PMUL: return WaveBox::PMAX;
        case WaveBox::PMAX: return kind == 4 ? WaveBox::IWDIV : WaveBox::FORMT;
        case WaveBox::FORMT: return WaveBox::NSKP;
        case WaveBox::NSKP: return WaveBox::IWDIV;
        case WaveBox::IWDIV: return WaveBox::NDATA;
        case WaveBox::LDTTL:  // read-only: filled by the file choice
        case WaveBox::None: break;
    }
    return WaveBox::None;
}

std::string WaveUnit(int kind) {
    switch (kind) {
        case 1: return "cm/s/s";
        case 2: return "cm/s";
        case 3: return "cm";
        default: return "";
    }
}

WavePreviewPlan PlanWavePreview(const WaveDialogBoxes& boxes, float maxAbs) {
    WavePreviewPlan p;
    p.maxAbs = maxAbs;
    const double c = WholeOf(boxes.ndata);
    p.dt = SingleOf(boxes.dt);
    p.tend = SingleOf(boxes.tend);
    if (!(std::fabs(c) <= 2147483647.0)) {
        p.error = kWaveOverflow;
        return p;
    }
    p.count = static_cast<int>(c);
    if (p.dt == 0.0f) {
        p.error = kWaveDivideByZero;
        return p;
    }
    // the number of calculation steps, in single precision as the boxes hold the values
    const float ratio = p.tend / p.dt;
    if (!std::isfinite(ratio) || std::fabs(ratio) > 2147483647.0f) {
        p.error = kWaveOverflow;
        return p;
    }
    p.steps = static_cast<long long>(std::nearbyint(static_cast<double>(ratio)));
    p.width = static_cast<double>(std::max<long long>(p.count, p.steps));
    if (p.width <= 0) {
        p.error = kWaveBadScale;
        return p;
    }
    const float n = static_cast<float>(p.count);
    if (p.dt * n * 10.0f < p.tend)
        p.warnings.push_back(
            "波形データ数に比べて計算時間が長いです．\n"
            "計算終了時間の値が秒の単位で入力されていないかもしれません．\n"
            "もう一度入力波設定の値を確認する事をお勧めします．");
    if (p.tend * 10.0f < p.dt * n)
        p.warnings.push_back(
            "計算時間に比べて波形データ数が大きいです．\n"
            "波の時間間隔の値が大きすぎなのかもしれません．\n"
            "もう一度入力波設定の値を確認する事をお勧めします．");
    p.zeroWave = maxAbs == 0.0f;
    const float shown = static_cast<float>(LabelMaximum(boxes, maxAbs).value);
    p.label = "max=" + text::printSingle(shown) + WaveUnit(boxes.kind) + " (original=" + text::printSingle(maxAbs) + ")";
    return p;
}

WaveLabelMaximum LabelMaximum(const WaveDialogBoxes& boxes, float maxAbs) {
    // the product of two singles is exact in double: in single it rounds as a single product does
    const double product = static_cast<double>(maxAbs) * static_cast<double>(SingleOf(boxes.pmul));
    if (static_cast<float>(product) < 0.000001f) return {static_cast<double>(SingleOf(boxes.pmax)), WaveBox::PMAX};
    return {product, WaveBox::PMUL};
}

std::optional<WaveRefusal> ScaledWaveRefusal(const WaveDialogBoxes& boxes, float maxAbs) {
    constexpr double kSingleMax = std::numeric_limits<float>::max();
    const WaveKindControls labels = KindControls(boxes.kind);
    // the box's number, when it has one to show (a text beyond double has none)
    auto shownNumber = [](const std::string& box) {
        const double v = leadingNumber(box);
        return std::isfinite(v) ? " " + text::generalDouble(v) : std::string();
    };
    if (boxes.kind == 4) {
        // The sine wave is the engine's own: its amplitude box is the peak acceleration (cm/s/s,
        // a hundred times the deck's), and a period that is not positive gives no wave.
        if (!(std::fabs(leadingNumber(boxes.pmul)) <= kSingleMax))
            return WaveRefusal{labels.pmulLabel + shownNumber(boxes.pmul) + " が扱える範囲を超えています．\n" + labels.pmulLabel +
                                   "を小さくして下さい．",
                               WaveBox::PMUL};
        // the period as the case stores it (a hundredth of the box, in single precision) and the
        // deck carries it back
        if (!(HundredthOf(boxes.pmax) * 100.0f > 0)) return WaveRefusal{kNotPositive, WaveBox::PMAX};
        return std::nullopt;
    }
    if (maxAbs == 0.0f) return std::nullopt;
    const double scaled = static_cast<double>(maxAbs) * static_cast<double>(SingleOf(boxes.pmul));
    if (!(std::fabs(scaled) <= kSingleMax))
        return WaveRefusal{labels.pmulLabel + shownNumber(boxes.pmul) + " では，波形の最大値 " + text::generalSingle(maxAbs) +
                               " に掛けた値が扱える範囲を超えます．\n" + labels.pmulLabel + "を小さくして下さい．",
                           WaveBox::PMUL};
    const WaveLabelMaximum shown = LabelMaximum(boxes, maxAbs);
    if (!(std::fabs(shown.value) <= kSingleMax))
        return WaveRefusal{labels.pmaxLabel + shownNumber(boxes.pmax) + " が扱える範囲を超えています．\n" + labels.pmaxLabel +
                               "を小さくして下さい．",
                           WaveBox::PMAX};
    return std::nullopt;
}

std::optional<WaveRefusal> CalculationWaveRefusal(const WaveDialogBoxes& boxes, const WaveBuffer& buffer) {
    constexpr double kSingleMax = std::numeric_limits<float>::max();
    const bool sine = boxes.kind == 4;
    // the run as the other checks take it; a box they refuse is theirs to name
    const float dtBox = SingleOf(boxes.dt), tendBox = SingleOf(boxes.tend);
    const double iwdivBox = WholeOf(boxes.iwdiv);
    if (!(dtBox > 0) || !(tendBox > 0) || !(iwdivBox >= -99 && iwdivBox <= 999) || RunLengthRefusal(dtBox, tendBox))
        return std::nullopt;
    const int iwdiv = static_cast<int>(iwdivBox);
    if (RunSlotsRefusal(dtBox, tendBox, iwdiv, sine)) return std::nullopt;
    const float pmul = HundredthOf(boxes.pmul), pmax = HundredthOf(boxes.pmax);
    const float periodField = pmax * 100.0f;
    if (!std::isfinite(pmul) || !std::isfinite(pmax) || !std::isfinite(periodField)) return std::nullopt;

    // the values the deck carries, as the analysis reads them
    const double DT = leadingNumber(text::realField(dtBox, 5)), TEND = leadingNumber(text::realField(tendBox, 5));
    const double PMUL = leadingNumber(text::realField(pmul, 10));
    const long long nstep = EngineStepCount(TEND, DT);

    // the first triple beyond single precision: which quantity (0 acceleration, 1 velocity,
    // 2 displacement) and its time
    int quantity = -1;
    double when = 0;
    auto beyond = [&](long long step, double dt, double a, double v, double d) {
        const double q[] = {a, v, d};
        for (int k = 0; k < 3; ++k)
            if (!(std::fabs(q[k]) <= kSingleMax)) {
                quantity = k;
                when = static_cast<double>(step) * dt;
                return true;
            }
        return false;
    };
    const WaveKindControls labels = KindControls(boxes.kind);
    static constexpr const char* kQuantity[] = {"加速度", "速度", "変位"};
    auto refusal = [&](const std::string& label, const std::string& box, WaveBox focus) {
        const double v = leadingNumber(box);
        return WaveRefusal{label + (std::isfinite(v) ? " " + text::generalDouble(v) : std::string()) + " では，計算に使う" +
                               kQuantity[quantity] + "が " + text::generalDouble(when) + " 秒で扱える範囲を超えます．\n" + label +
                               "を小さくして下さい．",
                           focus};
    };

    if (sine) {
        // the analysis's harmonic wave: A cos(theta), A / omega sin(theta), A / omega^2 (1 - cos(theta))
        const double A = PMUL, T = leadingNumber(text::realField(periodField, 10));
        if (!(T > 0)) return std::nullopt;
        const double omega = 8.0 * std::atan(1.0) / T;
        double theta = 0.0;
        for (long long i = 1; i <= nstep; ++i) {
            theta = theta + omega * DT;
            const double c = std::cos(theta);
            // the velocity and the displacement grow with the period only as far as the run
            // lets them (A t and A t^2 / 2 at most): the amplitude makes them large
            if (beyond(i, DT, A * c, (A / omega) * std::sin(theta), (A / (omega * omega)) * (1.0 - c)))
                return refusal(labels.pmulLabel, boxes.pmul, WaveBox::PMUL);
        }
        return std::nullopt;
    }

    // A recorded wave: scaled by the multiplier, or to the wanted maximum; the values beyond the
    // record are zeros.
    const long long ndata = std::min<long long>(std::max(0.0, WholeOf(boxes.ndata)), WaveBuffer::kCapacity);
    double scale = PMUL;
    const bool byMultiplier = PMUL != 0;
    if (!byMultiplier) {
        double wmax = 0;
        for (long long i = 1; i <= ndata; ++i) wmax = std::max(wmax, std::fabs(static_cast<double>(buffer(static_cast<int>(i)))));
        if (wmax == 0) return std::nullopt;  // a wave of zeros: refused by the preview
        scale = std::fabs(leadingNumber(text::realField(pmax, 10))) / wmax;
    }
    auto W = [&](long long i) {
        return i >= 1 && i <= ndata ? static_cast<double>(buffer(static_cast<int>(i))) * scale : 0.0;
    };
    // subdivided from 0 at the start, each interval in IWDIV equal parts; integrated at the step
    const int parts = iwdiv > 1 ? iwdiv : 1;
    const double dt = iwdiv > 1 ? DT / iwdiv : DT;
    const double NBETA = 0.25, C1 = dt / 2.0, C2 = NBETA * dt * dt, C3 = (0.5 - NBETA) * dt * dt;
    const double twoOverDT = 2.0 / dt, overBetaDT2 = 1.0 / (NBETA * dt * dt);
    double a0 = 0.0, v0 = 0.0, d0 = 0.0;
    long long step = 0;
    for (long long i = 1; i <= nstep; ++i) {
        const double P = i > 1 ? W(i - 1) : 0.0;
        const double D = (W(i) - P) / parts;
        for (int k = 1; k <= parts; ++k) {
            const double x = parts > 1 ? P + k * D : W(i);
            double a, v, d;
            switch (boxes.kind) {
                case 2:
                    v = x;
                    a = (v - v0) * twoOverDT - a0;
                    d = d0 + dt * v0 + C3 * a0 + C2 * a;
                    break;
                case 3:
                    d = x;
                    a = (d - d0 - dt * v0 - C3 * a0) * overBetaDT2;
                    v = v0 + (a + a0) * C1;
                    break;
                default:
                    a = x;
                    v = v0 + (a + a0) * C1;
                    d = d0 + dt * v0 + C3 * a0 + C2 * a;
                    break;
            }
            if (beyond(++step, dt, a, v, d))
                return byMultiplier ? refusal(labels.pmulLabel, boxes.pmul, WaveBox::PMUL)
                                    : refusal(labels.pmaxLabel, boxes.pmax, WaveBox::PMAX);
            a0 = a;
            v0 = v;
            d0 = d;
        }
    }
    return std::nullopt;
}

std::optional<WaveRefusal> RunLengthRefusal(float dt, float tend) {
    if (tend >= 1000) return WaveRefusal{"計算終了時間≧１０００秒のデータ は対応していません．", WaveBox::TEND};
    if (static_cast<double>(tend) / static_cast<double>(dt) > 65536)
        return WaveRefusal{"計算時間÷時間刻み＞65536データ は対応していません．", WaveBox::TEND};
    return std::nullopt;
}

std::optional<WaveRefusal> RunSlotsRefusal(float dt, float tend, int iwdiv, bool sine) {
    // the engine's steps, subdivided for a recorded wave; the run keeps every IWDIV-th record,
    // one slot each
    const long long steps = EngineStepCount(tend, dt);
    const long long records = (sine || iwdiv <= 1 ? steps : steps * iwdiv) + 1;
    if (records - 1 > kMaxCalculationSteps)
        return WaveRefusal{"計算時間÷時間刻み×分割数＞" + std::to_string(kMaxCalculationSteps) + " は対応していません．", WaveBox::IWDIV};
    if (ResultSlotCount(records, iwdiv) > kMaxResultSlots)
        return WaveRefusal{"計算時間÷時間刻みが65535を超えると計算結果を保存できません．", WaveBox::TEND};
    return std::nullopt;
}

std::vector<WaveTick> WavePreviewTicks(float dt, double width) {
    std::vector<WaveTick> ticks;
    if (!(dt > 0.0f) || !(width > 0)) return ticks;
    // one tick a second while it lies inside the drawing, every tenth a long one; seconds
    // nearer than the room of a tick are thinned to every tenth, hundredth, ... second
    const std::int64_t stride = platform::AxisMarks::Stride(1.0 / static_cast<double>(dt), kPreviewTickRoom * width);
    for (int k = 0; k < kMaxWaveTicks; ++k) {
        const double x = static_cast<double>(k) * static_cast<double>(stride) / static_cast<double>(dt);
        if (x > width) break;
        ticks.push_back({x, k % 10 == 0});
    }
    return ticks;
}

std::string WavePreviewErrorText(int error) {
    if (error == kWaveDriveNotReady) return kWaveRespecifyMessage;
    std::string why;
    switch (error) {
        case kWaveBadDescriptor: why = "フォーマットの記述子の後に「,」か「)」がありません"; break;
        case kWaveOverflow: why = "数値が大きすぎます"; break;
        case kWaveMaskTooLong: why = "フォーマットの繰り返しが多すぎます"; break;
        case kWaveSubscript: why = "括弧の対応、データ欄の数または波形データ数が範囲を超えています"; break;
        case kWaveDivideByZero: why = "0で割りました（フォーマットに数値欄がないか、波形がすべて0です）"; break;
        case kWaveFileNotFound: why = "ファイルが見つかりません"; break;
        case kWavePastEnd: why = "ファイルの終わりを越えて読もうとしました"; break;
        default: break;
    }
    std::string text = "Error " + std::to_string(error);
    if (!why.empty()) text += "\n" + why;
    return text;
}

WaveDialogLogic::WaveDialogLogic(CaseData& c, WavePreviewMemory& memory, platform::MessageBox& messages,
                                 std::string installFolder)
    : c_(c), memory_(memory), messages_(messages), installFolder_(std::move(installFolder)) {
    if (!installFolder_.empty() && installFolder_.back() != '/') installFolder_ += '/';
}

void WaveDialogLogic::load() {
    // a loaded case may hold a kind outside the four options: the first option is chosen then
    boxes.kind = c_.KIND >= 1 && c_.KIND <= 4 ? c_.KIND : 1;
    boxes.ifgprt = c_.IFGPRT;
    boxes.iwdiv = text::generalWhole(c_.IWDIV);
    boxes.ndata = text::generalWhole(c_.NDATA);
    boxes.dt = text::generalSingle(c_.DT);
    boxes.tend = text::generalSingle(c_.TEND);
    boxes.pmul = HundredfoldText(c_.PMUL);
    boxes.pmax = HundredfoldText(c_.PMAX);
    if (c_.KIND != 4) {
        boxes.formt = c_.FORMT;
        boxes.nskp = text::generalWhole(c_.NSKP);
        boxes.ldttl = c_.LDTTL;
    }
    waveFolder = c_.WaveFolder;
    wavePath = c_.WavePath;
}

std::string WaveDialogLogic::fileDialogFolder() const { return waveFolder.empty() ? c_.DataFolder : waveFolder; }

void WaveDialogLogic::fileChosen(const std::string& fullPath) {
    waveFolder = FolderOf(fullPath);
    wavePath = fullPath;
    boxes.ldttl = std::filesystem::path(fullPath).filename().string();
}

void WaveDialogLogic::sampleData() {
    waveFolder = installFolder_;
    wavePath = installFolder_ + kSampleWaveName;
    boxes.kind = 1;
    boxes.ifgprt = 0;
    boxes.ndata = "2688";
    boxes.iwdiv = "5";
    boxes.dt = "0.02";
    boxes.tend = "53.76";
    boxes.pmul = "0.5";
    boxes.pmax = "";
    boxes.formt = "(8F10.2)";
    boxes.nskp = "2";
    boxes.ldttl = kSampleWaveName;
}

bool WaveDialogLogic::previewed() const {
    return memory_.lastRead && *memory_.lastRead == WavePreviewMemory::Read{wavePath, boxes.formt, boxes.nskp, boxes.ndata};
}

WavePreviewResult WaveDialogLogic::preview() {
    auto failed = [&](int error) {
        if (clearer_) clearer_();
        messages_.inform(WavePreviewErrorText(error));
        return WavePreviewResult{};
    };
    WaveReadSettings settings;
    settings.format = boxes.formt;
    const auto nskp = text::roundToInt16(leadingNumber(boxes.nskp));
    const auto ndata = text::roundToInt32(leadingNumber(boxes.ndata));
    if (!nskp || !ndata) return failed(kWaveOverflow);
    settings.nskp = *nskp;
    settings.ndata = *ndata;
    const WaveReadResult read = ReadWaveFileAt(wavePath, settings, memory_.buffer);
    if (read.error) return failed(read.error);
    if (read.shrinkMessage) messages_.inform(ShrinkMessageText(read.count), kShrinkMessageTitle);
    if (read.ndataChanged) boxes.ndata = text::generalWhole(read.count);

    const WavePreviewPlan plan = PlanWavePreview(boxes, memory_.buffer.maxAbs);
    if (plan.error) return failed(plan.error);
    // a scaling whose record or label would be Inf, or a calculation wave beyond what the
    // analysis takes: refused before anything is drawn
    auto refusal = ScaledWaveRefusal(boxes, memory_.buffer.maxAbs);
    if (!refusal) refusal = CalculationWaveRefusal(boxes, memory_.buffer);
    if (refusal) {
        if (clearer_) clearer_();
        messages_.inform(refusal->message);
        return {false, refusal->box};
    }
    for (const std::string& w : plan.warnings) messages_.inform(w);
    if (plan.zeroWave) return failed(kWaveDivideByZero);
    if (drawer_) drawer_(plan, memory_.buffer);
    memory_.lastRead = WavePreviewMemory::Read{wavePath, boxes.formt, boxes.nskp, boxes.ndata};
    return {true, WaveBox::None};
}

WaveCloseResult WaveDialogLogic::close() {
    WaveCloseResult r;
    const bool sine = boxes.kind == 4;
    auto refuse = [&](const std::string& message, WaveBox box) {
        messages_.inform(message);
        return WaveCloseResult{false, box};
    };

    // 1. checks, in their order
    const double ndata = WholeOf(boxes.ndata);
    const float dt = SingleOf(boxes.dt);
    const float tend = SingleOf(boxes.tend);
    if (ndata <= 0) return refuse(kNotPositive, WaveBox::NDATA);
    if (ndata > CaseData::kMaxWaveValues) return refuse("65536を超えたデータは対応していません．", WaveBox::NDATA);
    if (dt <= 0) return refuse(kNotPositive, WaveBox::DT);
    if (tend <= 0) return refuse(kNotPositive, WaveBox::TEND);
    if (const auto r = RunLengthRefusal(dt, tend)) return refuse(r->message, r->box);
    if (!sine && text::trimBlanks(boxes.formt).empty())
        return refuse("波形データファイルのフォーマットを入力して下さい．\n誤ったフォーマットでは計算しない場合があります．",
                    WaveBox::FORMT);

    // what the wave card of the deck can carry: I3 subdivisions, I4 skipped lines, a format of
    // 16 bytes, F5 time step and end time, F10 amplitude fields
    const double iwdiv = WholeOf(boxes.iwdiv);
    if (iwdiv < -99 || iwdiv > 999)
        return refuse("数値積分を行う際の分割数は -99～999 の整数で入力して下さい．", WaveBox::IWDIV);
    const double nskp = WholeOf(boxes.nskp);
    if (!sine && (nskp < -999 || nskp > 9999))
        return refuse("読み飛ばす行数は -999～9999 の整数で入力して下さい．", WaveBox::NSKP);
    if (!sine && text::ansiLen(boxes.formt) > 16)
        return refuse("入力フォーマットは半角16文字以内で入力して下さい．", WaveBox::FORMT);
    // the format and the file name as the save writes them, so that the step is never done with
    // a wave the case cannot hold
    if (!sine) {
        if (const auto refusal = CaseTextRefusal(boxes.formt, kFormatText)) return refuse(*refusal, WaveBox::FORMT);
        if (const auto refusal = CaseTextRefusal(boxes.ldttl, kWaveNameText)) return refuse(*refusal, WaveBox::LDTTL);
    }
    // A time step beyond single precision (1e39) has no number to show in the message below.
    if (!std::isfinite(dt)) return refuse("この値は入力データの5桁の欄に書けません．", WaveBox::DT);
    if (DeckReadBack(dt, 5) != dt)
        return refuse("波の時間間隔 " + text::generalSingle(dt) + " は入力データの5桁の欄に書けません（" +
                        text::realField(dt, 5) + " になります）．\n5桁で書ける値を入力して下さい．",
                    WaveBox::DT);
    if (DeckReadBack(tend, 5) != tend)
        return refuse("計算終了時間 " + text::generalSingle(tend) + " は入力データの5桁の欄に書けません（" +
                        text::realField(tend, 5) + " になります）．\n5桁で書ける値を入力して下さい．",
                    WaveBox::TEND);
    const float pmul = HundredthOf(boxes.pmul);
    const float pmax = HundredthOf(boxes.pmax);
    if (!std::isfinite(pmul) || AllStars(text::realField(pmul, 10)))
        return refuse("この値は入力データの10桁の欄に書けません．", WaveBox::PMUL);
    // columns 31-40: the period in seconds for a sine wave, else the wanted maximum
    const float pmaxField = sine ? pmax * 100.0f : pmax;
    if (!std::isfinite(pmaxField) || AllStars(text::realField(pmaxField, 10)))
        return refuse("この値は入力データの10桁の欄に書けません．", WaveBox::PMAX);
    if (const auto r = RunSlotsRefusal(dt, tend, static_cast<int>(iwdiv), sine)) return refuse(r->message, r->box);
    // the soil column stepped at the new step: when it turns a column the analysis can carry into
    // one it cannot, the time step is named, or the subdivision when the time step alone would do
    if (!ColumnMisfitOf(c_)) {
        CaseData next = c_;
        next.KIND = static_cast<std::int16_t>(boxes.kind);
        next.DT = dt;
        next.IWDIV = static_cast<std::int16_t>(iwdiv);
        if (const auto misfit = ColumnMisfitOf(next)) {
            CaseData stepOnly = c_;
            stepOnly.DT = dt;
            return refuse("この値では" + misfit->message, ColumnMisfitOf(stepOnly) ? WaveBox::DT : WaveBox::IWDIV);
        }
    }

    // 2. the wave file, read unless the preview already read it as it is named now; the scaling
    // typed since that preview is checked against what it read (the sine wave's amplitude and
    // period by themselves); a preview made here has checked them already, on the whole
    // calculation wave, which is not worked through twice
    if (!sine && !previewed()) {
        if (const WavePreviewResult p = preview(); !p) return {false, p.focus};
    } else {
        if (const auto refusal = ScaledWaveRefusal(boxes, memory_.buffer.maxAbs)) return refuse(refusal->message, refusal->box);
        if (const auto refusal = CalculationWaveRefusal(boxes, memory_.buffer)) return refuse(refusal->message, refusal->box);
    }

    // 3. stores
    c_.KIND = static_cast<std::int16_t>(boxes.kind);
    c_.IFGPRT = static_cast<std::int16_t>(boxes.ifgprt);
    c_.IWDIV = static_cast<std::int16_t>(iwdiv);
    c_.NDATA = static_cast<std::int32_t>(WholeOf(boxes.ndata));  // as the preview may have lowered it
    c_.DT = dt;
    c_.TEND = tend;

    // 4. plausibility warnings
    if (static_cast<float>(c_.NDATA) * c_.DT * 10.0f < c_.TEND)
        messages_.inform(
            "波形データ数に比べて計算時間が長すぎます．\n"
            "計算終了時間の値が秒の単位で入力されていないかもしれません．\n"
            "もう一度入力波設定の値を確認する事をお勧めします．");
    if (c_.TEND * 10.0f < c_.DT * static_cast<float>(c_.NDATA))
        messages_.inform(
            "計算時間に比べて波形データ数が大きすぎます．\n"
            "波の時間間隔の値が大きすぎなのかもしれません．\n"
            "もう一度入力波設定の値を確認する事をお勧めします．");

    // 5. amplitudes, and the file settings of a recorded wave
    c_.PMUL = pmul;
    c_.PMAX = pmax;
    if (!sine) {
        c_.FORMT = boxes.formt;
        c_.NSKP = static_cast<std::int16_t>(nskp);
        c_.LDTTL = boxes.ldttl;
    }

    // 7. (6, the main window's marks, is the caller's)
    c_.WaveFolder = waveFolder;
    c_.WavePath = wavePath;
    r.closed = true;
    return r;
}

}  // namespace morv::app

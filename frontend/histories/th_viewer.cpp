// th_viewer.cpp - the time-history pages: set-up, loading, scales, axes, captions and curves.
#include "histories/th_viewer.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>

#include "platform/figure_scale.h"
#include "text/format_pattern.h"
#include "text/number_text.h"

namespace morv::histories {

namespace {

using platform::DrawSurface;
using report::WavePagePlan;

constexpr const char* kGothic = "ＭＳ ゴシック";
constexpr const char* kMincho = "ＭＳ 明朝";
constexpr int kMaxSlots = 20;

std::size_t U(int i) { return static_cast<std::size_t>(i); }

// One character of a panel's vertical title and where its top stands, as a fraction of the
// panel height below the slot top: on screen, and on paper (plus the kind's offset in mm).
struct TitleChar {
    const char* text;
    double screen;
    double paper;
};

struct KindLook {
    std::vector<TitleChar> title;
    double paperOffset = 0;
    const char* unit = nullptr;  // none for the pore-pressure ratio
    bool squared = false;        // the unit carries a raised "2"
};

const KindLook& LookOf(int digit) {
    static const KindLook acc{{{"加", 3 / 16.0, 5 / 16.0}, {"速", 29 / 64.0, 1 / 2.0}, {"度", 23 / 32.0, 11 / 16.0}},
                              -2, "cm/s", true};
    static const KindLook dis{{{"変", 1 / 4.0, 11 / 32.0}, {"位", 5 / 8.0, 5 / 8.0}}, -2, "cm", false};
    static const KindLook strs{{{"せ", 9 / 64.0, 9 / 64.0},
                                {"ん", 18 / 64.0, 18 / 64.0},
                                {"断", 27 / 64.0, 27 / 64.0},
                                {"応", 36 / 64.0, 36 / 64.0},
                                {"力", 45 / 64.0, 45 / 64.0}},
                               1, "kN/m", true};
    static const KindLook strn{{{"せ", 8 / 64.0, 8 / 64.0},
                                {"ん", 16 / 64.0, 16 / 64.0},
                                {"断", 24 / 64.0, 24 / 64.0},
                                {"ひ", 32 / 64.0, 32 / 64.0},
                                {"ず", 40 / 64.0, 40 / 64.0},
                                {"み", 48 / 64.0, 48 / 64.0}},
                               1, " % ", false};
    static const KindLook pwpr{{{"過", 7 / 64.0, 7 / 64.0},
                                {"剰", 14 / 64.0, 14 / 64.0},
                                {"間", 21 / 64.0, 21 / 64.0},
                                {"隙", 28 / 64.0, 28 / 64.0},
                                {"水", 35 / 64.0, 35 / 64.0},
                                {"圧", 42 / 64.0, 42 / 64.0},
                                {"比", 49 / 64.0, 49 / 64.0}},
                               1, nullptr, false};
    static const KindLook vel{{{"速", 1 / 4.0, 11 / 32.0}, {"度", 5 / 8.0, 5 / 8.0}}, -2, "cm/s", false};
    static const KindLook none{};
    switch (digit) {
        case 1: return acc;
        case 3: return dis;
        case 4: return strs;
        case 5: return strn;
        case 7: return pwpr;
        case 8: return vel;
        default: return none;
    }
}

// A whole number as text without a pattern: a blank before a value that is not negative.
std::string NumberText(long long v) { return (v >= 0 ? " " : "") + std::to_string(v); }

// The text at the current position, half the font size, continuing the line.
void Superscript(DrawSurface& s, std::string_view text) {
    const double size = s.state().fontSize;
    s.setFontSize(size / 2);
    s.print(text, false);
    s.setFontSize(size);
}

}  // namespace

PageLayout LayoutOf(std::int16_t pageOrient) {
    PageLayout l;
    if (pageOrient == 1) return l;
    l.portrait = false;
    l.width = 296;
    l.height = 210;
    l.windowWidthTwips = 8000;
    l.windowHeightTwips = 6350;
    l.plotWidth = 230;
    l.plotHeight = 150;
    l.plotTop = 20;
    return l;
}

std::string AmplitudeLabel(float v, const char* smallPattern) {
    if (v == 0.0f) return "  0";
    if (std::fabs(v) >= 1.0f) return (v >= 0.0f ? " " : "") + text::generalSingle(v);
    return text::formatSingle(v, smallPattern);
}

int TitleWidth(const std::string& utf8) {
    int w = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        std::size_t len = 1;
        if (c >= 0xF0) len = 4;
        else if (c >= 0xE0) len = 3;
        else if (c >= 0xC0) len = 2;
        // Code points below 256 take one or two bytes and start with a byte below 0xC4.
        w += (len == 1 || (len == 2 && c < 0xC4)) ? 1 : 2;
        i += len;
    }
    return w;
}

WaveViewer::WaveViewer(const app::CaseData& caseData, const app::ResultStore& results, WavePagePlan& plan)
    : HistValues(U(app::kMaxResultSlots + 1), 0.0f), case_(caseData), results_(results), plan_(plan) {}

int WaveViewer::digitOf(int slot) const {
    return WavePagePlan::ChannelDigit(plan_.PageChannel[U(CurPage)][U(slot)]);
}

std::int32_t WaveViewer::shownStepsFor(float length) const {
    const std::int32_t ndata = std::clamp<std::int32_t>(case_.NDATA, 0, app::kMaxResultSlots);
    const std::int32_t whole = std::max(ndata - 1, 1);
    const std::optional<std::int32_t> steps = report::PageSteps(length, case_.DT, ndata);
    return steps && *steps > 0 ? *steps : whole;
}

void WaveViewer::SetUpPage() {
    const PageLayout layout = LayoutOf(AlwaysPortrait ? std::int16_t{1} : plan_.PageOrient[U(CurPage)]);
    g.PlotWidth = layout.plotWidth;
    g.PlotHeight = layout.plotHeight;
    const int waves = std::clamp<int>(plan_.PageWaves[U(CurPage)], 0, kMaxSlots);
    report::SetWavePageMargins(g, static_cast<std::int16_t>(std::max(waves, 1)));
    g.PlotTop = layout.plotTop;
}

void WaveViewer::LoadHistory() {
    HistMax = 0;
    const std::int32_t ndata = std::clamp<std::int32_t>(case_.NDATA, 0, app::kMaxResultSlots);
    std::fill(HistValues.begin(), HistValues.begin() + ndata + 1, 0.0f);
    const int code = plan_.PageChannel[U(CurPage)][U(CurSlot)];
    const int row = WavePagePlan::ChannelRow(code);
    if (row <= 0 || row > case_.NL + 1) return;
    HistDT = case_.DT;
    ShownSteps = shownStepsFor(plan_.PageLength[U(CurPage)]);
    const int digit = WavePagePlan::ChannelDigit(code);
    int kind = 0;
    float factor = 100.0f;
    switch (digit) {
        case 1: kind = app::ResAcc; break;
        case 3: kind = row == case_.NL + 1 ? app::ResAbsDis : app::ResRelDis; break;
        case 4: kind = app::ResStress; factor = 1.0f; break;
        case 5: kind = app::ResStrain; factor = 1.0f; break;
        case 7: kind = app::ResExcessPwp; break;
        case 8: kind = app::ResAbsVel; break;
        default: break;
    }
    // The drawn values are computed in double precision and kept in single, where a value single
    // precision does not hold is infinite; their size is kept for the panel's scale.
    const float sigvMax = results_.ResMax(app::ResSigV, row);
    histPeak_ = 0;
    for (std::int32_t k = 0; k < ndata && kind != 0; ++k) {
        const double stored = results_.ResHistory(kind, row, k + 1);
        double v = 0;
        if (digit == 7) v = sigvMax == 0.0f ? 0.0 : static_cast<double>(static_cast<float>(stored / sigvMax));
        else v = stored * factor;
        histPeak_ = std::max(histPeak_, std::fabs(v));
        HistValues[U(k)] = static_cast<float>(v);
        if (std::fabs(HistValues[U(k)]) > HistMax) {
            HistMax = std::fabs(HistValues[U(k)]);
            HistMaxIndex = k;
        }
    }
    const float fixed = plan_.PageScale[U(CurPage)][U(CurSlot)];
    if (WavePagePlan::DrawableScale(fixed)) AmpScale = fixed;
    else AmpScale = digit == 7 ? 1.0f : report::NiceRoundUp(HistMax);
}

void WaveViewer::SetPanelScale(DrawSurface& s, Target target) {
    if (HistMax == 0.0f) return;
    const float h = g.PlotHeight;
    const float m = report::WavePanelMargin(h);
    // The band +-AmpScale over the panel less its margins at top and bottom, or 0..AmpScale over
    // the same height for the pore-pressure ratio; the values drawn reach the peak, or the band's
    // edges where the curve is cut at them.
    const bool ratio = digitOf(CurSlot) == 7;
    const bool clip = plan_.PageClip == 1;
    const double S = AmpScale;
    const platform::FigureScale time = platform::FigureScaleOf(g.PlotWidth, 0, ShownSteps);
    const platform::FigureScale amp =
        platform::FigureScaleOf(h - 2 * m, ratio ? 0 : -S, S, clip ? -S : -histPeak_, clip ? S : histPeak_);
    panelFit_ = time.tooLarge() || amp.tooLarge() ? platform::ScaleFit::TooLarge
                : time.fits() && amp.fits()       ? platform::ScaleFit::Fits
                                                  : platform::ScaleFit::Empty;
    g.ScaleX = static_cast<float>(time.factor);
    g.ScaleY = static_cast<float>(amp.factor);
    g.OriginY = g.PlotTop + h * (static_cast<float>(CurSlot) - 0.5f);
    if (ratio) g.OriginY = static_cast<float>(CurSlot) * h + g.PlotTop - m;
    DrawPanelAxes(s, target);
    if (panelFit_ == platform::ScaleFit::Fits) DrawClippedCurve(s);
}

void WaveViewer::DrawPanelAxes(DrawSurface& s, Target target) {
    const bool paper = target == Printer;
    const int code = plan_.PageChannel[U(CurPage)][U(CurSlot)];
    const int row = WavePagePlan::ChannelRow(code);
    const int digit = WavePagePlan::ChannelDigit(code);
    const bool ratio = digit == 7;
    const KindLook& look = LookOf(digit);
    const float x0 = g.OriginX;
    const float h = g.PlotHeight;
    const float m = report::WavePanelMargin(h);
    const float band = h - 2 * m;
    const float slotTop = static_cast<float>(CurSlot - 1) * h + g.PlotTop;
    // A panel whose values cannot be drawn keeps its axes at the edges of its band, its titles
    // and its row, and says in the band that its values are too large to draw (and of a range
    // that is empty, nothing).
    const bool fits = panelFit_ == platform::ScaleFit::Fits;
    const float axisY = ratio ? g.OriginY : (fits ? PlotY(-AmpScale) : g.OriginY + band / 2);
    const float topY = fits ? PlotY(AmpScale) : (ratio ? g.OriginY - band : g.OriginY - band / 2);
    const float xEnd = fits ? PlotX(ShownSteps) : x0 + g.PlotWidth;
    const float dt = case_.DT;

    // Time axis and its ticks. On paper the long ticks are labelled with their whole seconds
    // under every panel that has its full margin below its axis; the labels of a lower panel
    // would run into the next panel's texts, so there they stand under the last panel alone.
    s.line(x0, axisY, xEnd, axisY);
    if (paper) s.setFontSize(6);
    const bool secondsHere = paper && (m >= report::kWavePanelMargin || CurSlot == lastFilledSlot());
    for (const report::TimeTick& tick : fits ? TimeTicks(s) : std::vector<report::TimeTick>{}) {
        const float x = PlotX(static_cast<double>(tick.step));
        s.line(x, axisY, x, axisY + (tick.labelled ? 2.0f : (paper ? 1.0f : 1.5f)));
        if (!secondsHere || !tick.written) continue;
        s.moveTo(x - 2, s.currentY());
        s.print(NumberText(tick.seconds), true);
    }

    // Frame of the ratio, amplitude axis of the others.
    if (ratio) s.rect(x0, g.OriginY, xEnd, topY);
    else s.line(x0, axisY, x0, topY);
    if (panelFit_ == platform::ScaleFit::TooLarge) {
        s.setFontSize(paper ? 7 : 6);
        platform::DrawValuesTooLarge(s, x0, topY, xEnd, axisY);
    }

    // Amplitude ticks and labels, from the bottom of the band to its top. In a band too low
    // for a label at every tick (the panels of a page of many histories) the labels stand at one
    // regular step that keeps both limits of the band labelled; every tick stays.
    s.setFontSize(6);
    const char* small = (paper && !ratio) ? "0.#####" : "0.######";
    const int intervals = ratio ? 5 : 4;
    const int labelStep = platform::AxisMarks::EndsKeepingStride(intervals, band / intervals, s.textHeight("0"));
    for (int i = ratio ? 0 : -2; fits && i <= 2 + (ratio ? 3 : 0); ++i) {
        // (in double: twice a band of 3e38 is beyond single precision, the tick is not)
        const float v = ratio ? AmpScale * static_cast<float>(i) / 5.0f : static_cast<float>(double(AmpScale) * i * 0.5);
        const float y = PlotY(v);
        s.line(x0, y, x0 - (paper ? 1.0f : 2.0f), y);
        if ((i - (ratio ? 0 : -2)) % labelStep != 0) continue;
        const std::string label = AmplitudeLabel(v, small);
        const double chars = static_cast<double>(label.size()) + 1;
        s.moveTo(paper ? x0 - chars - 1.5 : x0 - 2.2 * chars, y - (paper ? 1.1 : 2.0));
        s.print(label, true);
    }

    // Vertical title, one character a line.
    if (paper) s.setFontSize(8);
    for (const TitleChar& c : look.title) {
        s.moveTo(x0 - (paper ? 12 : 19), slotTop + h * (paper ? c.paper : c.screen) + (paper ? look.paperOffset : 0));
        s.print(c.text, true);
    }

    // Unit above the amplitude axis.
    s.moveTo(x0 - 5, slotTop + (paper ? 1.0 : -1.5));
    if (paper) s.setFontSize(7);
    if (look.unit) s.print(std::string("(") + look.unit, false);
    if (look.squared) Superscript(s, "2");
    if (look.unit) s.print(")", true);

    // Caption: the layer, and but for the ratio the maximum with its time.
    if (ratio) {
        s.moveTo(x0 + 20, slotTop + (paper ? 2.0 : -1.0));
        s.print("Layer No." + std::to_string(row), false);
    } else {
        s.moveTo(x0 + 20, s.currentY());
        if (paper) s.setFontSize(8);
        s.print((paper ? "Layer No. " : "Layer No.") + std::to_string(row), !fits);
        if (!fits) {
            if (!paper) s.setFontSize(9);
            return;
        }
        s.moveTo(x0 + 85, s.currentY());
        const float peak = HistValues[U(HistMaxIndex)];
        s.print("max=" + platform::FigureNumberText(peak, "###0.00 ") + (look.unit ? look.unit : ""), false);
        if (look.squared) Superscript(s, "2");
        const double t = report::StoredStepTime(HistMaxIndex + 1, static_cast<double>(dt));
        s.print(" (t=" + text::formatDouble(t, dt < 0.01f ? "##0.000" : "##0.00") + "s)", true);
    }
    if (!paper) s.setFontSize(9);
}

void WaveViewer::DrawClippedCurve(DrawSurface& s) {
    const float x0 = g.OriginX, y0 = g.OriginY;
    s.line(PlotX(ShownSteps), y0, x0, y0);
    const std::int32_t ndata = std::clamp<std::int32_t>(case_.NDATA, 0, app::kMaxResultSlots);
    const auto px = [this](float k) { return g.PlotX(k); };
    const auto py = [this](float v) { return g.PlotY(v); };
    for (const report::Segment& p : report::WaveCurveSegments(std::span<const float>(HistValues.data(), U(ndata)),
                                                              ShownSteps, AmpScale, plan_.PageClip == 1, px, py))
        s.line(p.x1, p.y1, p.x2, p.y2);
}

int WaveViewer::lastFilledSlot() const {
    int last = std::clamp<int>(plan_.PageWaves[U(CurPage)], 0, kMaxSlots);
    while (last >= 1 && plan_.PageChannel[U(CurPage)][U(last)] == 0) --last;
    return last;
}

void WaveViewer::DrawPageCaptions(DrawSurface& s, Target target) {
    const bool paper = target == Printer;
    const int waves = std::clamp<int>(plan_.PageWaves[U(CurPage)], 0, kMaxSlots);
    const int last = lastFilledSlot();
    const float h = g.PlotHeight;
    s.setFontSize(6);
    // 3 mm below the time axis of the last panel
    s.moveTo(s.currentX(), static_cast<float>(last) * h + g.PlotTop - report::WavePanelMargin(h) + 3);
    if (!paper) {
        if (HistDT == 0.0f) return;
        for (const report::TimeTick& tick : TimeTicks(s)) {
            if (!tick.written) continue;
            s.moveTo(PlotX(static_cast<double>(tick.step)) - 5, s.currentY());
            s.print(NumberText(tick.seconds), false);
        }
    }
    if (paper) s.setFontSize(7);
    s.moveTo(g.PlotLeft + g.PlotWidth / 2 - (paper ? 5 : 7), static_cast<float>(last) * h + g.PlotTop + 5);
    s.print("時間 (s)", true);
    const std::string& title = plan_.PageTitle[U(CurPage)];
    const int w = TitleWidth(title);
    s.setFontName(kMincho);
    s.setFontSize(paper ? 10.5 : 8);
    s.moveTo(g.PlotLeft + g.PlotWidth / 2 - (paper ? static_cast<double>(w) : 1.7 * w + 5),
             static_cast<float>(waves) * h + g.PlotTop + (paper ? 13 : 18));
    s.print(title, true);
    s.setFontName(kGothic);
    s.setFontSize(9);
}

std::vector<report::TimeTick> WaveViewer::TimeTicks(DrawSurface& s) const {
    // as many as the axis has room for: the ticks of a page of many records are thinned
    const double leastSteps = g.ScaleX > 0 ? report::kTimeTickRoomMm / g.ScaleX : 0;
    std::vector<report::TimeTick> ticks = report::WaveTimeTicks(case_.DT, ShownSteps, kViewerTickFallback, leastSteps);
    report::KeepTimeLabelsApart(ticks, g.ScaleX, [&s](long long seconds) { return s.textWidth(NumberText(seconds)); }, 0);
    return ticks;
}

void WaveViewer::drawPanels(DrawSurface& s, Target target) {
    SetUpPage();
    const int waves = std::clamp<int>(plan_.PageWaves[U(CurPage)], 0, kMaxSlots);
    for (CurSlot = 1; CurSlot <= waves; ++CurSlot) {
        LoadHistory();
        SetPanelScale(s, target);
    }
    DrawPageCaptions(s, target);
}

void WaveViewer::DrawPageOn(DrawSurface& s, Target target) { drawPanels(s, target); }

void WaveViewer::DrawPage(ViewerWindow& window) {
    CurPage = std::clamp<std::int16_t>(CurPage, 1, WavePagePlan::kMaxIndex);
    const PageLayout layout = LayoutOf(plan_.PageOrient[U(CurPage)]);
    window.startPage(layout);
    DrawSurface& s = window.surface();
    s.setFontName(kGothic);
    s.setFontSize(9);
    s.setPenWidth(0);
    s.rect(0, 0, layout.width - 0.5, layout.height - 0.5);
    plan_.ClearStaleChannels(CurPage, case_.NL);
    DrawPageOn(s, Window);
    window.setCaption("時刻歴波形  " + std::to_string(CurPage) + "/" + std::to_string(plan_.PageCount));
}

bool WaveViewer::PreviousPage(ViewerWindow& window) {
    if (CurPage <= 1) return false;
    --CurPage;
    DrawPage(window);
    return true;
}

bool WaveViewer::NextPage(ViewerWindow& window) {
    if (CurPage >= plan_.PageCount) return false;
    ++CurPage;
    DrawPage(window);
    return true;
}

bool WaveViewer::PrintAllPages(ViewerPaper& paper) {
    const std::int16_t shown = CurPage;
    const int pages = std::clamp<int>(plan_.PageCount, 0, WavePagePlan::kMaxIndex);
    bool ok = true;
    for (int p = 1; p <= pages && ok; ++p) {
        CurPage = static_cast<std::int16_t>(p);
        if (!paper.startPage(!LayoutOf(plan_.PageOrient[U(p)]).portrait)) {
            ok = false;
            break;
        }
        DrawSurface& s = paper.surface();
        s.setPenWidth(2, platform::WidthUnit::Device);
        s.setFontName(kGothic);
        s.setFontSize(9);
        DrawPageOn(s, Printer);
    }
    const bool ended = paper.end();
    CurPage = shown;
    return ok && ended;
}

std::vector<app::WaveColumn> WaveViewer::ExportColumns() const {
    std::vector<app::WaveColumn> columns;
    const int page = std::clamp<int>(CurPage, 1, WavePagePlan::kMaxIndex);
    const int waves = std::clamp<int>(plan_.PageWaves[U(page)], 0, kMaxSlots);
    for (int slot = 1; slot <= waves; ++slot) {
        const int code = plan_.PageChannel[U(page)][U(slot)];
        const int row = WavePagePlan::ChannelRow(code);
        if (row < 1 || row > case_.NL + 1) continue;
        int kind = 0;
        switch (WavePagePlan::ChannelDigit(code)) {
            case 1: kind = 1; break;
            case 8: kind = 2; break;
            case 3: kind = 3; break;
            case 4: kind = 4; break;
            case 5: kind = 5; break;
            case 7: kind = 6; break;
            default: break;
        }
        if (kind != 0) columns.push_back({kind, row});
    }
    return columns;
}

text::FileResult WaveViewer::WriteShownPage(const std::filesystem::path& file) const {
    const std::int32_t ndata = std::clamp<std::int32_t>(case_.NDATA, 0, app::kMaxResultSlots);
    text::FileResult result;
    app::WriteWaveColumns(file, results_, ExportColumns(), case_.NL, ndata, case_.DT, &result);
    return result;
}

}  // namespace morv::histories

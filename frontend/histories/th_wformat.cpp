// th_wformat.cpp - the page plan editor's logic.
#include "histories/th_wformat.h"

#include <algorithm>
#include <cmath>

#include "app/result_store.h"
#include "report/report_plan.h"
#include "text/number_text.h"

namespace morv::histories {

namespace {

using report::WavePagePlan;

// Maps a channel digit to its tag in the slot list; digits with no tag (0, 2, 6, 9) give null,
// which ShowSlot shows as an empty slot.
const char* TagOf(int digit) {
    switch (digit) {
        case 1: return "  ACC.";
        case 3: return "  DIS.";
        case 4: return "  STRS";
        case 5: return "  STRN";
        case 7: return "  PWPR";
        case 8: return "  VEL.";
        default: return nullptr;
    }
}

// The number a length or scale box begins with, when it is one the plan can hold.
bool PlanNumber(const std::string& text, float& out) {
    // Refuses a number whose double is not finite, one that is finite as a double but overflows to
    // infinity as a float (1e39, say), or a negative one.
    const double v = text::leadingNumber(text);
    const auto f = static_cast<float>(v);
    if (!std::isfinite(v) || !std::isfinite(f) || v < 0) return false;
    out = f;
    return true;
}

}  // namespace

// Holds PageCount to 1..kMaxPages and gives page 1 at least one history, so that slot 1 is always
// a slot of the page.
WFormatEditor::WFormatEditor(const app::CaseData& caseData, WavePagePlan& plan) : case_(caseData), plan_(plan) {
    if (plan_.PageCount < 1) plan_.PageCount = 1;
    if (plan_.PageCount > kMaxPages) plan_.PageCount = kMaxPages;
    PlanPage = 1;
    if (plan_.PageWaves[1] == 0) plan_.PageWaves[1] = 1;
    PlanSlot = MarkedSlot = 1;
    RowOffset = 0;
}

std::string WFormatEditor::FrameCaption() const { return std::to_string(PlanPage) + "枚目の波形情報"; }
std::string WFormatEditor::BeforeCaption() const { return std::to_string(PlanPage - 1) + "枚目の波形情報"; }
std::string WFormatEditor::NextCaption() const { return std::to_string(PlanPage + 1) + "枚目の波形情報"; }
std::string WFormatEditor::PagesText() const { return text::generalWhole(plan_.PageCount); }
std::string WFormatEditor::WavesText() const { return text::generalWhole(plan_.PageWaves[U(PlanPage)]); }
// A length refused on this page is shown again as typed, instead of the stored value.
std::string WFormatEditor::LengthText() const {
    if (const Refused* r = RefusedHere(false)) return r->text;
    return text::generalSingle(plan_.PageLength[U(PlanPage)]);
}
std::string WFormatEditor::ScaleText() const {
    if (const Refused* r = RefusedHere(true)) return r->text;
    return text::generalSingle(plan_.PageScale[U(PlanPage)][U(PlanSlot)]);
}

void WFormatEditor::Refuse(bool scale, const std::string& text) { refused_ = Refused{scale, PlanPage, PlanSlot, text}; }

// A length refusal matches by page alone; a scale refusal matches by page and slot.
const WFormatEditor::Refused* WFormatEditor::RefusedHere(bool scale) const {
    if (!refused_ || refused_->scale != scale || refused_->page != PlanPage) return nullptr;
    if (scale && refused_->slot != PlanSlot) return nullptr;
    return &*refused_;
}

// Slots beyond the page's count are zeroed in the plan itself, so lowering the count discards
// their channels. RefreshSlot leaves PlanSlot at the last slot refreshed; SelectSlot below sets it
// again.
void WFormatEditor::ShowPage() {
    const auto p = U(PlanPage);
    ShowLayerRows();
    if (plan_.PageWaves[p] <= 0) plan_.PageWaves[p] = 1;
    if (plan_.PageOrient[p] == 0) plan_.PageOrient[p] = 1;
    if (plan_.PageTitle[p].empty()) plan_.PageTitle[p] = "時刻歴波形 #" + std::to_string(PlanPage);
    for (int s = 1; s <= kSlots; ++s) {
        if (s > plan_.PageWaves[p]) {
            plan_.PageChannel[p][U(s)] = 0;
            slotText_[U(s)].clear();
        } else {
            RefreshSlot(s);
        }
    }
    // The slot of a refused scale, so that its box shows it again; else the first.
    SelectSlot(refused_ && refused_->scale && refused_->page == PlanPage ? refused_->slot : 1);
}

// Rows past the base are hidden. The base row offers only ACC, VEL and DIS. PWPR is offered only
// when ISTP is 1, the layer is below water and its IFGEF is not 1. For example, with NL 15 and
// RowOffset 4, visible rows 1..12 show rows 5..16, and row 12 is the base.
void WFormatEditor::ShowLayerRows() {
    const int base = case_.NL + 1;
    baseNote_ = false;
    for (int i = 1; i <= kRows; ++i) {
        const int n = RowOffset + i;
        Row& r = rows_[U(i - 1)];
        r = Row{};
        if (n > base) continue;
        r.visible = true;
        r.acc = r.vel = r.dis = true;
        if (n == base) {
            r.label = "基盤";
            baseNote_ = true;
            continue;
        }
        r.label = "Layer No." + std::to_string(n);
        r.strs = r.strn = true;
        r.pwpr = case_.ISTP == 1 && case_.LayBelowWater[U(n)] == 1 && case_.LayIFGEF[U(n)] != 1;
    }
}

// Also sets deleteEnabled_ as a side effect: false for an empty slot, true for a filled one.
void WFormatEditor::ShowSlot(int s) {
    std::string& text = slotText_[U(s)];
    text.clear();
    if (s > plan_.PageWaves[U(PlanPage)]) return;
    const int code = plan_.PageChannel[U(PlanPage)][U(s)];
    const char* tag = TagOf(WavePagePlan::ChannelDigit(code));
    if (code == 0 || !tag) {
        text = "---empty---";
        deleteEnabled_ = false;
        return;
    }
    text = "Layer No." + std::to_string(WavePagePlan::ChannelRow(code)) + tag;
    deleteEnabled_ = true;
}

// Drops a channel whose row exceeds the case's NL + 1. It keeps the delete state, so refreshing
// every slot does not leave it set by the last slot.
void WFormatEditor::RefreshSlot(int s) {
    std::int16_t& code = plan_.PageChannel[U(PlanPage)][U(s)];
    if (WavePagePlan::ChannelRow(code) > case_.NL + 1) code = 0;
    const bool keep = deleteEnabled_;
    ShowSlot(s);
    deleteEnabled_ = keep;
    PlanSlot = static_cast<std::int16_t>(s);
}

// Holds k to 1..max(count, 1). It redraws the previously marked slot before the new one, so
// deleteEnabled_ ends up reflecting slot k.
void WFormatEditor::SelectSlot(int k) {
    const int waves = std::max<int>(plan_.PageWaves[U(PlanPage)], 1);
    k = std::clamp(k, 1, waves);
    ShowSlot(MarkedSlot);
    MarkedSlot = PlanSlot = static_cast<std::int16_t>(k);
    ShowSlot(k);
}

// Stops at the page's last slot, so repeated channel buttons keep refilling that slot.
void WFormatEditor::NextSlot() {
    if (PlanSlot < plan_.PageWaves[U(PlanPage)]) SelectSlot(PlanSlot + 1);
}

// The code is the absolute row times ten plus the digit. For example, RowOffset 4, button row b =
// 2 and digit 1 give row 7 and code 71.
void WFormatEditor::AssignChannel(int b, int digit) {
    if (b < 0 || b >= kRows) return;
    const Row& r = rows_[U(b)];
    const bool offered = r.visible && ((digit == 1 && r.acc) || (digit == 8 && r.vel) || (digit == 3 && r.dis) ||
                                       (digit == 4 && r.strs) || (digit == 5 && r.strn) || (digit == 7 && r.pwpr));
    if (!offered) return;
    plan_.PageChannel[U(PlanPage)][U(PlanSlot)] = static_cast<std::int16_t>((RowOffset + b + 1) * 10 + digit);
    ShowSlot(PlanSlot);
    NextSlot();
}

// The text differs from ShowSlot's "---empty---", and deleteEnabled_ is left as it was.
void WFormatEditor::DeleteSlot() {
    plan_.PageChannel[U(PlanPage)][U(PlanSlot)] = 0;
    slotText_[U(PlanSlot)] = "----empty----";
}

void WFormatEditor::SlotUp() {
    if (MarkedSlot > 1) SelectSlot(MarkedSlot - 1);
}

// Relies on SelectSlot's clamp to stop at the last slot.
void WFormatEditor::SlotDown() { SelectSlot(MarkedSlot + 1); }

void WFormatEditor::SlotDelete() {
    if (!deleteEnabled_) return;
    DeleteSlot();
    SelectSlot(MarkedSlot + 1);
}

// Forward scrolling is capped so the base row stays at the bottom; the max with 0 then covers
// cases with fewer than twelve rows. With NL 15 the cap is 4, so "↓↓" from 0 stops at 4.
void WFormatEditor::ScrollRows(int delta) {
    int offset = RowOffset + delta;
    if (delta > 0) offset = std::min(offset, case_.NL + 1 - kRows);
    offset = std::max(offset, 0);
    RowOffset = static_cast<std::int16_t>(offset);
    ShowLayerRows();
}

bool WFormatEditor::NextPage() {
    if (PlanPage >= plan_.PageCount) return false;
    ++PlanPage;
    ShowPage();
    return true;
}

bool WFormatEditor::PreviousPage() {
    if (PlanPage <= 1) return false;
    --PlanPage;
    ShowPage();
    return true;
}

// The steps of the record the viewer draws, 0 without a run.
int WFormatEditor::RecordSteps() const {
    // NDATA is held to 0..kMaxResultSlots, and counts as 0 when DT is not positive.
    return case_.DT > 0.0f ? std::clamp<int>(case_.NDATA, 0, app::kMaxResultSlots) : 0;
}

std::string WFormatEditor::LengthRefusal() const {
    if (RecordSteps() < 1) return "波形長さには0以上の数値を指定してください。";
    // The longest length is kLongestPageRecords records of RecordSteps steps of DT.
    const float longest = static_cast<float>(double(report::kLongestPageRecords) * RecordSteps() * case_.DT);
    return "波形長さには0以上" + text::generalSingle(longest) + "秒以下の数値を指定してください。";
}

bool WFormatEditor::StorePages(const std::string& text) {
    // refusal_ is set before the check, so Refusal() holds the message whenever the call returns
    // false; roundToInt16 gives nothing for values outside the 16-bit range.
    const auto n = text::roundToInt16(text::leadingNumber(text));
    refusal_ = kPagesRefused;
    if (!n || *n < 1 || *n > kMaxPages) return false;
    plan_.PageCount = *n;
    ShowPage();
    return true;
}

bool WFormatEditor::StoreWaves(const std::string& text) {
    const auto n = text::roundToInt16(text::leadingNumber(text));
    refusal_ = kWavesRefused;
    // A text that is no number ("inf", "nan", ".") would read 0 and show 1: it is refused as
    // the message says. A typed 0 is the editor's own "none yet", shown as 1.
    if (!text::beginsWithNumber(text) || !n || *n < 0 || *n > kSlots) return false;
    plan_.PageWaves[U(PlanPage)] = *n;
    ShowPage();
    return true;
}

bool WFormatEditor::StoreLength(const std::string& text) {
    float v = 0;
    refusal_ = LengthRefusal();
    // Longer than the time axis carries: the viewer would show the whole record instead. With
    // no run to measure it by, the viewer shows whatever it then finds.
    if (!PlanNumber(text, v) || (v > 0 && RecordSteps() >= 1 && !report::PageSteps(v, case_.DT, RecordSteps()))) {
        Refuse(false, text);
        return false;
    }
    if (refused_ && !refused_->scale) refused_.reset();
    plan_.PageLength[U(PlanPage)] = v;
    return true;
}

bool WFormatEditor::StoreScale(const std::string& text) {
    float v = 0;
    refusal_ = kScaleRefused;
    // A scale the panels cannot draw (beyond a fifth of the single-precision range, or so small
    // that a millimetre of the panel spans no finite amount) would put Inf on the axis.
    if (!PlanNumber(text, v) || (text::leadingNumber(text) != 0 && !WavePagePlan::DrawableScale(v))) {
        Refuse(true, text);
        return false;
    }
    if (refused_ && refused_->scale) refused_.reset();
    plan_.PageScale[U(PlanPage)][U(PlanSlot)] = v;
    // With unify on, every slot of the page gets the same value.
    if (unify_)
        for (int s = 1; s <= plan_.PageWaves[U(PlanPage)]; ++s) plan_.PageScale[U(PlanPage)][U(s)] = v;
    return true;
}

void WFormatEditor::SetUnify(bool checked) {
    unify_ = checked;
    if (!checked) return;
    // Turning unify on copies the current slot's scale to every slot; turning it off leaves the
    // scales as they are.
    const float v = plan_.PageScale[U(PlanPage)][U(PlanSlot)];
    for (int s = 1; s <= plan_.PageWaves[U(PlanPage)]; ++s) plan_.PageScale[U(PlanPage)][U(s)] = v;
}

// An empty title is stored as one space, so that ShowPage's empty check does not replace it with
// the default title.
void WFormatEditor::StoreTitle(const std::string& text) { plan_.PageTitle[U(PlanPage)] = text.empty() ? " " : text; }

void WFormatEditor::StoreOrient(int orient) {
    // Any orientation other than 2 is stored as 1.
    plan_.PageOrient[U(PlanPage)] = static_cast<std::int16_t>(orient == 2 ? 2 : 1);
}

void WFormatEditor::StoreClip(bool checked) { plan_.PageClip = checked ? 1 : 0; }

}  // namespace morv::histories

// th_wformat.h - the page plan editor's logic: which page is edited, which slot the channel
// buttons fill, the twelve visible rows of channel buttons, and the storing of every field.
//
// Conventions
//  * Pages 1..PageCount, slots 1..PageWaves(page) (at most 20), rows 1..NL+1 (NL+1 the base).
//    Visible row i (1..12) shows layer RowOffset + i.
//  * The slot list holds one text per slot as the editor last drew it ("Layer No.3  ACC.",
//    "---empty---", blank beyond the page's count, "----empty----" right after a deletion).
//  * Counts of pages and histories are rounded to whole numbers, halves to even. Entries that
//    are not numbers, or whose count lies outside 1..100 pages or rounds outside 0..20
//    histories, are refused: the plan keeps its value and Refusal() says why. A length that is
//    negative, not finite or longer than the time axis carries (report::PageSteps: a hundred
//    records of the case's run) is refused the same way, and so is a scale that is negative or
//    that the panels cannot draw (WavePagePlan::DrawableScale; 0 is the automatic scale).
//    The window shows the refusal and gives the box the focus with the text as typed, but the
//    histories box, which gets its remembered text back.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "app/case_data.h"
#include "report/wave_page_plan.h"

namespace morv::histories {

inline constexpr const char* kPagesRefused = "波形出力枚数には1以上100以下の整数を指定してください。";
inline constexpr const char* kWavesRefused = "出力する波形の数には1以上20以下の整数を指定してください。";
// The ends of WavePagePlan::DrawableScale, rounded inwards (1000 / 3.4028235E+38 = 2.94E-36 and
// 3.4028235E+38 / 5 = 6.81E+37): every scale the message allows is taken.
inline constexpr const char* kScaleRefused = "縦軸スケールには0または3E-36以上6.8E+37以下の数値を指定してください。";

class WFormatEditor {
public:
    static constexpr int kRows = 12;
    static constexpr int kSlots = 20;
    static constexpr int kMaxPages = report::WavePagePlan::kMaxIndex;

    // One visible row of channel buttons.
    struct Row {
        bool visible = false;
        std::string label;  // "Layer No.3" or "基盤"
        bool acc = false, vel = false, dis = false, strs = false, strn = false, pwpr = false;
    };

    // Loading the editor: PageCount at least 1, page 1, slot 1, rows from the top, page 1 with
    // at least one history.
    WFormatEditor(const app::CaseData& caseData, report::WavePagePlan& plan);

    // Refreshes everything for PlanPage (run at every activation, after a page step and after a
    // change of the page count or the number of histories): caption, page steps, rows, default
    // count, orientation and title of a page shown for the first time, slots beyond the count
    // emptied, slot 1 selected.
    void ShowPage();
    void ShowLayerRows();
    // Selects slot k (held to the page's count): the scale box shows its scale, it is marked.
    void SelectSlot(int k);
    // A channel button: digit d of visible row b (0..11) fills the current slot, and the next
    // slot becomes current.
    void AssignChannel(int b, int digit);
    // "選択の取り消し": empties the current slot.
    void DeleteSlot();
    // Keys in the slot list: Up, Down, and Delete (which empties and moves down).
    void SlotUp();
    void SlotDown();
    void SlotDelete();
    // "↑" / "↑↑" (-1 / -12) and "↓" / "↓↓" (+1 / +12).
    void ScrollRows(int delta);
    // "→" and "←"; false when there is no such page.
    bool NextPage();
    bool PreviousPage();

    // Storing the fields; false when the entry is refused (the plan keeps its value), and
    // Refusal() then holds the message that says why.
    bool StorePages(const std::string& text);
    bool StoreWaves(const std::string& text);
    bool StoreLength(const std::string& text);
    bool StoreScale(const std::string& text);
    void SetUnify(bool checked);
    void StoreTitle(const std::string& text);
    void StoreOrient(int orient);  // 1 portrait, 2 landscape
    void StoreClip(bool checked);
    // A length or scale refused stays in its box as typed, for the second try: the page (and for
    // a scale, the slot) it was typed for shows it again whenever the editor is refreshed, and
    // an activation selects that slot rather than slot 1, until the box takes a value.
    const std::string& Refusal() const { return refusal_; }
    // The refusal of a length: "波形長さには0以上4096秒以下の数値を指定してください。", the
    // longest page of the case's record; without a run "波形長さには0以上の数値を…".
    std::string LengthRefusal() const;

    // What the window shows.
    std::string FrameCaption() const;
    bool BeforeVisible() const { return PlanPage > 1; }
    bool NextVisible() const { return PlanPage != plan_.PageCount; }
    std::string BeforeCaption() const;
    std::string NextCaption() const;
    std::string PagesText() const;
    std::string WavesText() const;
    std::string LengthText() const;
    std::string ScaleText() const;
    std::string TitleText() const { return plan_.PageTitle[U(PlanPage)]; }
    std::int16_t Orient() const { return plan_.PageOrient[U(PlanPage)]; }
    bool Clip() const { return plan_.PageClip == 1; }
    bool Unify() const { return unify_; }
    bool DeleteEnabled() const { return deleteEnabled_; }
    bool BaseNoteVisible() const { return baseNote_; }
    const Row& RowAt(int i) const { return rows_[static_cast<std::size_t>(i)]; }  // 0..11
    const std::string& SlotText(int s) const { return slotText_[static_cast<std::size_t>(s)]; }  // 1..20
    int Waves() const { return plan_.PageWaves[U(PlanPage)]; }

    std::int16_t PlanPage = 1;
    std::int16_t PlanSlot = 1;
    std::int16_t MarkedSlot = 1;
    std::int16_t RowOffset = 0;

private:
    static std::size_t U(int i) { return static_cast<std::size_t>(i); }
    void ShowSlot(int s);
    void RefreshSlot(int s);
    void NextSlot();
    int RecordSteps() const;

    const app::CaseData& case_;
    report::WavePagePlan& plan_;
    std::array<Row, kRows> rows_{};
    std::array<std::string, kSlots + 1> slotText_{};
    bool unify_ = false;
    bool deleteEnabled_ = false;
    bool baseNote_ = false;
    std::string refusal_;
    // A refused length or scale as typed, with where it was typed.
    struct Refused {
        bool scale = false;  // the scale box, else the length box
        int page = 0, slot = 0;
        std::string text;
    };
    std::optional<Refused> refused_;
    void Refuse(bool scale, const std::string& text);
    const Refused* RefusedHere(bool scale) const;
};

}  // namespace morv::histories

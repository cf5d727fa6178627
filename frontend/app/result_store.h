// result_store.h - the results of the last engine run, imported from the engine's time-history
// text file "F.20".
//
// Conventions
//  * Result kinds (first index, 1..9): 1 absolute acceleration (m/s/s), 2 velocity relative to the
//    base (m/s), 3 displacement relative to the base (m), 4 shear stress (kN/m2), 5 shear strain
//    (%), 6 current effective vertical stress (kN/m2), 7 excess pore-water pressure (kN/m2),
//    8 absolute velocity (m/s), 9 absolute displacement (m).
//  * Rows (second index, 1..NL+1): node j is the top of layer j, layer j its middle; row NL+1 is
//    the base, which has kinds 1, 8 and 9 only (its other kinds stay 0).
//  * Slots (third index, 1..ResStepCount): slot j holds step record (j - 1) x IWDIV of the run
//    (records counted from 0), so it lies at the time (j - 1) x DT of the input wave.
//  * Values are single precision. The engine's tf/m2 are turned into kN/m2 (x 9.80665) and its
//    strain ratio into % (x 100); the absolute kinds are base value + relative value.
//  * ResMax(kind, row) is the largest absolute value of the history over every step record of
//    the run, not only the stored ones; it starts at 0.00001, so it never divides by zero.
//  * Indexes outside the stored range read as 0.
//  * revision() names the store's contents: every store made and every change through its
//    setters or its write access (slotValues, maxValues) takes a number never given before, and
//    a copy keeps its original's. A reader that kept the revision of what it drew knows that
//    the results are still those when the number is the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "app/case_data.h"
#include "report/depth_plot_settings.h"

namespace morv::app {

// The depth axis of the depth-distribution plots, whose layer ordinates the import refreshes.
using report::DepthScale;

// The engine's stresses in tf/m2 are held in kN/m2.
inline constexpr double kTfToKn = 9.80665;

namespace detail {
// One block of single-precision values, filled with a value when made. Large blocks are placed
// on large memory pages where the system offers them: the store of a long run holds some
// hundreds of megabytes, and touching that page by page can cost more than parsing the file.
class FloatBlock {
public:
    struct Unset {};
    FloatBlock() = default;
    FloatBlock(std::size_t n, float fill);
    // n values left unset, for an owner that writes each one before it is read: memory that is
    // never written is never touched.
    FloatBlock(std::size_t n, Unset);
    FloatBlock(const FloatBlock& o);
    FloatBlock(FloatBlock&& o) noexcept : p_(o.p_), n_(o.n_) { o.p_ = nullptr, o.n_ = 0; }
    FloatBlock& operator=(FloatBlock o) noexcept {
        std::swap(p_, o.p_);
        std::swap(n_, o.n_);
        return *this;
    }
    ~FloatBlock();
    float* data() { return p_; }
    const float* data() const { return p_; }
    std::size_t size() const { return n_; }
    float& operator[](std::size_t i) { return p_[i]; }
    float operator[](std::size_t i) const { return p_[i]; }

private:
    float* p_ = nullptr;
    std::size_t n_ = 0;
};
}  // namespace detail

enum ResultKind : int {
    ResAcc = 1,
    ResRelVel = 2,
    ResRelDis = 3,
    ResStress = 4,
    ResStrain = 5,
    ResSigV = 6,
    ResExcessPwp = 7,
    ResAbsVel = 8,
    ResAbsDis = 9,
};
inline constexpr int kResultKinds = 9;
inline constexpr int kMaxResultSlots = 65536;

// Number of slots that `stepRecords` step records fill when every iwdiv-th is kept (iwdiv 0 or
// 1 keeps every record).
long long ResultSlotCount(long long stepRecords, int iwdiv);
inline constexpr int kMaxResultLayers = CaseData::kMaxLayers;

struct TimeHistoryImport;
struct ImportResult;

class ResultStore {
public:
    // An empty store: no histories, every value 0, ResStepCount 0.
    ResultStore() = default;

    // A cleared store for nl layers (0..99) and `slots` slots (0..65536): every history 0,
    // every maximum of rows 1..nl+1 0.00001, ResStepCount = slots.
    ResultStore(int nl, int slots);

    float ResHistory(int kind, int row, int slot) const {
        if (kind < 1 || kind > kResultKinds || row < 1 || row > nl_ + 1 || slot < 1 || slot > slots_) return 0.0f;
        return data_[index(kind, row, slot)];
    }
    float ResMax(int kind, int row) const {
        if (kind < 1 || kind > kResultKinds || row < 1 || row > nl_ + 1) return 0.0f;
        const auto i = static_cast<std::size_t>((kind - 1) * (nl_ + 1) + row - 1);
        return i < max_.size() ? max_[i] : 0.00001f;  // a store never sized: the base row's floor
    }

    // Number of filled slots of the last run. The case file stores it and the new-analysis reset
    // sets it to 0 while the histories stay; slots beyond the stored ones read as 0.
    int ResStepCount() const { return stepCount_; }
    void setResStepCount(int n) {
        stepCount_ = n;
        touch();
    }

    int layers() const { return nl_; }    // layers of the run (0 before any run)
    int slots() const { return slots_; }  // slots held in memory (after a failed import: those filled)

    // Time step of the run's input wave in s (the time between slots); 0 before any run. Kept
    // with the results, so that what is drawn from them does not follow a later edit of the case.
    float runDT() const { return dt_; }
    void setRunDT(float dt) {
        dt_ = dt;
        touch();
    }

    // Bytes held by the histories and the maxima.
    std::size_t memoryBytes() const { return (data_.size() + max_.size()) * sizeof(float); }

    // For the import: the values of one slot, kind by kind, rows 1..nl+1 within a kind, and the
    // maxima in the same order.
    float* slotValues(int slot) {
        touch();
        return data_.data() + index(1, 1, slot);
    }
    float* maxValues() {
        touch();
        return max_.data();
    }

    // The number of the contents as they are now (see the conventions above).
    std::uint64_t revision() const { return revision_; }

private:
    // The import's store, whose histories it writes slot by slot (clearing each slot first), so
    // that a file which announces 65,536 step records and ends early touches only what it filled;
    // the import then holds only the slots filled (slots()), and those after them read 0.
    friend ImportResult ImportTimeHistories(const TimeHistoryImport&, ResultStore&, DepthScale&);
    ResultStore(int nl, int slots, detail::FloatBlock::Unset);

    std::size_t index(int kind, int row, int slot) const {
        const std::size_t perSlot = static_cast<std::size_t>(kResultKinds) * static_cast<std::size_t>(nl_ + 1);
        return static_cast<std::size_t>(slot - 1) * perSlot +
               static_cast<std::size_t>((kind - 1) * (nl_ + 1) + (row - 1));
    }

    void touch() { revision_ = NextRevision(); }
    static std::uint64_t NextRevision();

    std::uint64_t revision_ = NextRevision();
    int nl_ = 0;
    int slots_ = 0;
    int stepCount_ = 0;
    float dt_ = 0.0f;
    detail::FloatBlock data_;  // slot by slot, so that the import writes one record contiguously
    std::vector<float> max_;
};

// What the import needs of the case, taken when the run started.
struct TimeHistoryImport {
    std::filesystem::path file;       // the engine's "F.20"
    int nl = 0;                       // layers of the case, 1..99
    int iwdiv = 0;                    // keep every IWDIV-th step record; 0 or 1 keeps every record
    float dt = 0.0f;                  // time step of the input wave, kept with the results
    std::vector<float> layDepth;      // depth of the bottom of layer i, i = 0..nl (0 = the surface)
    std::vector<float> layMidDepth;   // depth of the middle of layer i, i = 0..nl
    std::size_t blockBytes = std::size_t{8} << 20;  // bytes read at a time (at least 64)
};

enum class ImportStatus {
    Ok,
    CannotOpen,          // no "F.20"
    ReadFailed,          // the file could not be read to its end
    NotANumber,          // a value that is not a finite number, or is none once converted
                         // (kN/m2, %, absolute values beyond single precision)
    BadHeader,           // the header record holds no usable number of step records
    LayerCountDiffers,   // the file was written for another number of layers (or the case has
                         // a number of layers outside 1..99)
    TooManySlots,        // the step records would fill more than 65,536 slots
    EndsInsideRecord,    // the file ends inside a record
    MissingStepRecords,  // the file ends after fewer step records than its header announces
};

// The part of "F.20" that the import was reading when it stopped.
enum class F20Part {
    Opening,        // the title and wave-name lines
    Header,         // the header record: layer count, saturated-layer count, NSTEP, calculation step
    InitialStress,  // the initial effective vertical stresses of the layers
    StepRecords,    // the step records
};

// What was wrong with a value the import refused.
enum class ValueFault {
    None,
    NotANumber,  // a text that is no number ("4.5x0000", "nan")
    OutOfRange,  // a number that single precision cannot hold, as written or once converted to
                 // the store's unit (kN/m2, %, the sum of the base value and the relative one)
};

struct ImportResult {
    ImportStatus status = ImportStatus::Ok;
    long long stepRecords = 0;  // step records announced by the header (NSTEP)
    long long recordsRead = 0;  // complete step records found; a failure inside the step records
                                // lies in step record recordsRead + 1 (counted from 1)
    // Where the import stopped and what it found there, for the line that tells the user why
    // (ImportRefusalText).
    F20Part part = F20Part::Opening;  // the part it was reading
    double calcStep = 0;              // the header's calculation step (s): step record k lies at
                                      // the time (k - 1) x calcStep
    ValueFault fault = ValueFault::None;
    int kind = 0;           // the refused value's quantity in a step record (ResultKind; 0: the
                            // record's time)
    int row = 0;            // its row: in a step record the node or layer 1..NL (NL + 1 the
                            // base), in the initial stresses the layer, in the header the value 1..4
    std::string found;      // the text of the value refused (or of the header's layer count or
                            // NSTEP that cannot be used), as written; empty for a value refused
                            // once converted
    double value = 0;       // a value refused once converted: its converted value in the store's
                            // unit
    std::error_code why;    // CannotOpen, ReadFailed: what the system said
    bool ok() const { return status == ImportStatus::Ok; }
};

// The message shown when the import fails, and with it the whole run.
inline constexpr const char* kImportFailureMessage =
    "計算が正常に終了していません。入力データを確認し、再度計算してみてください";

// The line that tells why the import of `request` failed as `result` says, to stand below the
// failure message: the file, where in it the import stopped (the header, the initial stresses,
// the step record and its time) and what it found there, a refused value with its quantity as the
// result windows name it and its layer or node ("計算結果ファイルを読み込めません（F.20）:
// 4ステップ目（時刻 0.06 秒）の記録: 6層目のせん断ひずみ 3.412345E+38 % が扱える範囲を超えてい
// ます"). Empty for a result that is no failure.
std::string ImportRefusalText(const TimeHistoryImport& request, const ImportResult& result);

// Imports the engine's "F.20": skips the title and wave-name lines, reads the header record
// (layer count, saturated-layer count, NSTEP, calculation step) and the initial-stress record,
// then NSTEP step records of 7 NL + 4 values each (values separated by blanks, commas or line
// ends), into a new store of 1 + ceil((NSTEP - 1) / IWDIV) slots (NSTEP with IWDIV 0 or 1).
// The records after the step records (the engine's maxima) are not read.
// A failure before the step records (no file, a header or initial-stress record that cannot be
// used) leaves `store` and `depth` as they were. Once the header is read, the results of the
// last run are released and the new store takes their place (so that a run never holds two
// stores at once), and the depth coordinates of `depth` are set from the layer depths; a failure
// inside the step records leaves in the store what was read before it, every slot it did not
// reach 0, and ResStepCount the announced number of slots.
// A run that ended early leaves fewer step records than announced: that is a failure too.
ImportResult ImportTimeHistories(const TimeHistoryImport& request, ResultStore& store, DepthScale& depth);

}  // namespace morv::app

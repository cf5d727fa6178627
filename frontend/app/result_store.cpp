// result_store.cpp - the result store and the import of the engine's "F.20".
//
// The file can be some hundreds of megabytes: it is read in large blocks and split into values
// in place; every value is parsed by std::from_chars straight into single precision, which is
// what the engine wrote.
#include "app/result_store.h"

#include <atomic>
#include <cerrno>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <sys/mman.h>

#include "app/analysis_column.h"
#include "text/cp932.h"
#include "text/number_text.h"
#include "text/text_file.h"

namespace morv::app {

namespace detail {

namespace {
constexpr std::size_t kLargePage = std::size_t{2} << 20;
}

FloatBlock::FloatBlock(std::size_t n, float fill) : FloatBlock(n, Unset{}) {
    if (n) std::fill(p_, p_ + n, fill);
}

FloatBlock::FloatBlock(std::size_t n, Unset) : n_(n) {
    if (n == 0) return;
    const std::size_t bytes = n * sizeof(float);
    if (bytes >= kLargePage) {
        const std::size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
        p_ = static_cast<float*>(std::aligned_alloc(kLargePage, rounded));
        if (p_) ::madvise(p_, rounded, MADV_HUGEPAGE);  // a hint: without it the block works the same
    } else {
        p_ = static_cast<float*>(std::malloc(bytes));
    }
    if (!p_) throw std::bad_alloc();
}

FloatBlock::FloatBlock(const FloatBlock& o) : FloatBlock(o.n_, Unset{}) {
    if (n_) std::copy(o.p_, o.p_ + n_, p_);
}

FloatBlock::~FloatBlock() { std::free(p_); }

}  // namespace detail

std::uint64_t ResultStore::NextRevision() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

ResultStore::ResultStore(int nl, int slots)
    : nl_(nl),
      slots_(slots),
      stepCount_(slots),
      data_(static_cast<std::size_t>(slots) * kResultKinds * static_cast<std::size_t>(nl + 1), 0.0f),
      max_(static_cast<std::size_t>(kResultKinds) * static_cast<std::size_t>(nl + 1), 0.00001f) {}

ResultStore::ResultStore(int nl, int slots, detail::FloatBlock::Unset unset)
    : nl_(nl),
      slots_(slots),
      stepCount_(slots),
      data_(static_cast<std::size_t>(slots) * kResultKinds * static_cast<std::size_t>(nl + 1), unset),
      max_(static_cast<std::size_t>(kResultKinds) * static_cast<std::size_t>(nl + 1), 0.00001f) {}

namespace {

// What turns the engine's value of each kind into the store's unit: tf/m2 into kN/m2, the strain
// ratio into %; and the store's units.
constexpr double kRatioToPercent = 100.0;
constexpr std::array<double, kResultKinds + 1> kToStoreUnit{1, 1, 1, 1, kTfToKn, kRatioToPercent, kTfToKn, kTfToKn, 1, 1};
constexpr std::array<const char*, kResultKinds + 1> kStoreUnit{"", "m/s2", "m/s", "m", "kN/m2", "%", "kN/m2", "kN/m2", "m/s", "m"};

// Characters of a refused value that its message shows; a longer text is cut there.
constexpr std::size_t kFoundChars = 20;
// Bytes of a refused value kept for its message: one character more than it shows, so that the
// cut is seen, at two bytes a character at most in code page 932, so that no character is split.
constexpr std::size_t kFoundBytes = 2 * (kFoundChars + 1);

// Values of a list-directed record are separated by blanks, commas and line ends.
constexpr std::array<bool, 256> MakeSeparators() {
    std::array<bool, 256> t{};
    t[' '] = t[','] = t['\t'] = t['\r'] = t['\n'] = true;
    return t;
}
constexpr std::array<bool, 256> kSeparator = MakeSeparators();

bool IsSeparator(char c) { return kSeparator[static_cast<unsigned char>(c)]; }

// Splits a file into values (and, at its head, lines), reading it in large blocks.
class ValueReader {
public:
    ValueReader(std::FILE* f, std::size_t blockBytes)
        : f_(f), block_(blockBytes < 64 ? 64 : blockBytes), buf_(new char[block_]) {}

    bool failed() const { return failed_; }
    // What the system said when the file could not be read.
    std::error_code error() const { return error_; }

    // Drops the rest of the current line and its end (CR LF, LF or CR). False at the end of
    // the file.
    bool skipLine() {
        for (;;) {
            if (pos_ == end_ && !refill(pos_)) return false;
            const char c = buf_[pos_++];
            if (c == '\n') return true;
            if (c == '\r') {
                if (pos_ == end_ && !refill(pos_)) return true;
                if (buf_[pos_] == '\n') ++pos_;
                return true;
            }
        }
    }

    // The next value's text; false at the end of the file.
    bool next(std::string_view& token) {
        for (;;) {
            while (pos_ < end_ && IsSeparator(buf_[pos_])) ++pos_;
            if (pos_ < end_) break;
            if (!refill(pos_)) return false;
        }
        std::size_t start = pos_;
        for (;;) {
            while (pos_ < end_ && !IsSeparator(buf_[pos_])) ++pos_;
            if (pos_ < end_ || eof_) break;
            // the value runs to the end of the block: keep it and read on
            const bool more = refill(start);  // pos_ now lies just after the kept bytes
            start = 0;
            if (!more) break;  // the end of the file, or a "value" as long as a block
        }
        token = std::string_view(buf_.get() + start, pos_ - start);
        return true;
    }

private:
    // Moves the bytes from `keep` on to the front of the block and reads more after them.
    bool refill(std::size_t keep) {
        const std::size_t kept = end_ - keep;
        if (keep && kept) std::memmove(buf_.get(), buf_.get() + keep, kept);
        pos_ -= keep;
        end_ = kept;
        if (eof_ || end_ == block_) return false;
        const std::size_t n = std::fread(buf_.get() + end_, 1, block_ - end_, f_);
        if (n == 0) {
            const int e = errno;
            eof_ = true;
            failed_ = std::ferror(f_) != 0;
            if (failed_) error_ = std::error_code(e ? e : EIO, std::generic_category());
            return false;
        }
        end_ += n;
        return true;
    }

    std::FILE* f_;
    std::size_t block_;
    std::unique_ptr<char[]> buf_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;
    bool failed_ = false;
    std::error_code error_;
};

// A finite number of type T (single precision for the step records, double for the header),
// written with an exponent in E, e, D or d or none: ValueFault::None with the number in `v`;
// else why not: a number that T cannot hold (beyond its range, below its smallest value, or
// infinite), or no number at all.
template <class T>
ValueFault ParseNumber(std::string_view s, T& v) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec == std::errc() && p == s.data() + s.size() && std::isfinite(v)) return ValueFault::None;
    if (s.size() > 64) return ValueFault::NotANumber;
    char copy[64];
    std::memcpy(copy, s.data(), s.size());
    const char* const end = copy + s.size();
    if (const std::size_t d = s.find_first_of("Dd"); d != std::string_view::npos) {
        copy[d] = 'E';
        auto [p2, ec2] = std::from_chars(copy, end, v);
        if (ec2 == std::errc() && p2 == end && std::isfinite(v)) return ValueFault::None;
    }
    double wide = 0;
    auto [p3, ec3] = std::from_chars(copy, end, wide);
    const bool number = p3 == end && (ec3 == std::errc::result_out_of_range || (ec3 == std::errc() && !std::isnan(wide)));
    return number ? ValueFault::OutOfRange : ValueFault::NotANumber;
}

// The quantity and the row of value k of a step record (kind 0: the record's time): the
// accelerations of the nodes and the base, the relative velocities of the nodes and the base's
// absolute velocity, the relative displacements of the nodes and the base's absolute
// displacement, then layer by layer the stresses, strains, effective stresses and pore pressures.
std::pair<int, int> PlaceInRecord(std::size_t k, int nl) {
    if (k == 0) return {0, 0};
    const std::size_t nn = static_cast<std::size_t>(nl) + 1;
    const std::size_t i = k - 1;
    if (i < 3 * nn) {
        constexpr int kNodes[] = {ResAcc, ResRelVel, ResRelDis}, kBase[] = {ResAcc, ResAbsVel, ResAbsDis};
        const int row = static_cast<int>(i % nn) + 1;
        return {(row == static_cast<int>(nn) ? kBase : kNodes)[i / nn], row};
    }
    const std::size_t j = i - 3 * nn;
    return {ResStress + static_cast<int>(j / static_cast<std::size_t>(nl)), static_cast<int>(j % static_cast<std::size_t>(nl)) + 1};
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

long long ResultSlotCount(long long nstep, int iwdiv) {
    if (nstep <= 0) return 0;
    if (iwdiv <= 1) return nstep;
    return 1 + (nstep - 1 + iwdiv - 1) / iwdiv;
}

namespace {

// The quantity of a result kind as the result windows name it ("せん断ひずみ"); empty for a
// number that is no kind.
std::string_view ResultKindName(int kind) {
    if (kind == ResSigV) return "有効上載圧";  // the axis of the stress-path panels
    for (const report::PlotItem& item : report::kPlotItems)
        if (item.kind == kind) return item.caption;
    return {};
}

// A refused value's text for its message, legible, cut after kFoundChars characters.
std::string FoundText(const std::string& found) { return text::legibleText(found, kFoundChars); }

// Where a value of a step record stands: "6層目の" for a layer, "3層目上端の" for a node,
// "地表の" for the first node and "基盤の" for the base (row NL + 1).
std::string StepRowName(int kind, int row, int nl) {
    const bool layerKind = kind >= ResStress && kind <= ResExcessPwp;
    if (layerKind || row == nl + 1) return ColumnRowName(row, nl + 1);
    return row == 1 ? "地表の" : std::to_string(row) + "層目上端の";
}

// What is wrong with the refused value: "が数値ではありません（4.5x0000）", or a number single
// precision cannot hold, as written (" 1.0E+39 が扱える範囲を超えています") or once converted to
// the store's unit (" 3.412345E+38 % が…").
std::string ValueFaultText(const ImportResult& r) {
    if (r.fault == ValueFault::NotANumber) return "が数値ではありません（" + FoundText(r.found) + "）";
    const std::string shown = r.found.empty() ? text::generalSingleDigits(r.value) + " " + kStoreUnit[r.kind] : FoundText(r.found);
    return " " + shown + " が扱える範囲を超えています";
}

}  // namespace

std::string ImportRefusalText(const TimeHistoryImport& request, const ImportResult& r) {
    const int nl = request.nl;
    const std::string head = "計算結果ファイルを読み込めません（" + request.file.filename().string() + "）: ";
    const long long step = r.recordsRead + 1;  // the step record being read, counted from 1
    auto where = [&]() -> std::string {
        switch (r.part) {
            case F20Part::Opening: return "表題と波形名の行";
            case F20Part::Header: return "層数とステップ数の記録";
            case F20Part::InitialStress: return "初期有効上載圧の記録";
            case F20Part::StepRecords: break;
        }
        return std::to_string(step) + "ステップ目（時刻 " +
               text::generalSingle(static_cast<float>(double(step - 1) * r.calcStep)) + " 秒）の記録";
    };
    switch (r.status) {
        case ImportStatus::Ok: return {};
        case ImportStatus::CannotOpen:
            return "計算結果ファイルを開けません: " + request.file.string() + text::BracketedReason(r.why);
        case ImportStatus::ReadFailed: return head + where() + "を読み込めません" + text::BracketedReason(r.why);
        case ImportStatus::EndsInsideRecord: return head + where() + "の途中でファイルが終わっています";
        case ImportStatus::MissingStepRecords:
            return head + "記録が " + std::to_string(r.stepRecords) + " ステップのうち " + std::to_string(r.recordsRead) +
                   " ステップ分しかありません（ファイルが途中で終わっています）";
        case ImportStatus::BadHeader:
            return head + where() + "のステップ数が正しくありません（" + FoundText(r.found) + "）";
        case ImportStatus::LayerCountDiffers:
            if (nl < 1 || nl > kMaxResultLayers)
                return head + "解析データの層数 " + std::to_string(nl) + " は扱える範囲（1～" +
                       std::to_string(kMaxResultLayers) + "）を超えています";
            return head + FoundText(r.found) + " 層の計算結果です（解析データは " + std::to_string(nl) + " 層）";
        case ImportStatus::TooManySlots:
            return head + "ステップ数 " + std::to_string(r.stepRecords) + " では結果の時刻が " +
                   std::to_string(ResultSlotCount(r.stepRecords, request.iwdiv)) + " となり " +
                   std::to_string(kMaxResultSlots) + " を超えます";
        case ImportStatus::NotANumber: break;
    }
    static constexpr const char* kHeaderValues[] = {"", "層数", "飽和層数", "ステップ数", "計算時間間隔"};
    std::string what;
    switch (r.part) {
        case F20Part::Opening: break;
        case F20Part::Header: what = kHeaderValues[r.row < 1 || r.row > 4 ? 0 : r.row]; break;
        case F20Part::InitialStress: what = std::to_string(r.row) + "層目の値"; break;
        case F20Part::StepRecords:
            what = r.kind == 0 ? std::string("時刻") : StepRowName(r.kind, r.row, nl) + std::string(ResultKindName(r.kind));
            break;
    }
    return head + where() + ": " + what + ValueFaultText(r);
}

ImportResult ImportTimeHistories(const TimeHistoryImport& request, ResultStore& store, DepthScale& depth) {
    ImportResult result;
    auto fail = [&](ImportStatus s) {
        result.status = s;
        return result;
    };
    const int nl = request.nl;
    // An IWDIV below 1 means no subdivision, as the engine reads it.
    const int iwdiv = request.iwdiv < 1 ? 1 : request.iwdiv;

    // What was wrong with a value refused, and where it stands.
    auto refused = [&](std::string_view text, ValueFault fault, int row) {
        result.found.assign(text.substr(0, kFoundBytes));
        result.fault = fault;
        result.row = row;
        return ImportStatus::NotANumber;
    };

    if (nl < 1 || nl > kMaxResultLayers) return fail(ImportStatus::LayerCountDiffers);
    errno = 0;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(request.file.c_str(), "rb"));
    if (!file) {
        result.why = std::error_code(errno ? errno : ENOENT, std::generic_category());
        return fail(ImportStatus::CannotOpen);
    }
    ValueReader in(file.get(), request.blockBytes);
    // The file ended, or could not be read on: a failure `s` of the part being read, or a read
    // failure.
    auto ended = [&](ImportStatus s) {
        result.why = in.error();
        return in.failed() ? ImportStatus::ReadFailed : s;
    };

    // title and wave name
    if (!in.skipLine() || !in.skipLine()) return fail(ended(ImportStatus::EndsInsideRecord));

    // header record: NL, NLW, NSTEP, calculation step
    result.part = F20Part::Header;
    std::array<double, 4> header{};
    std::array<std::string, 4> headerText;
    for (std::size_t i = 0; i < header.size(); ++i) {
        std::string_view t;
        if (!in.next(t)) return fail(ended(ImportStatus::EndsInsideRecord));
        if (const ValueFault f = ParseNumber(t, header[i]); f != ValueFault::None)
            return fail(refused(t, f, static_cast<int>(i) + 1));
        headerText[i].assign(t.substr(0, kFoundBytes));
    }
    result.calcStep = header[3];
    if (header[0] != nl) {
        result.found = headerText[0];
        return fail(ImportStatus::LayerCountDiffers);
    }
    const double nstepValue = header[2];
    if (nstepValue < 0 || nstepValue != std::floor(nstepValue) || nstepValue > 1e12) {
        result.found = headerText[2];
        return fail(ImportStatus::BadHeader);
    }
    const long long nstep = static_cast<long long>(nstepValue);
    result.stepRecords = nstep;
    const long long slots = ResultSlotCount(nstep, iwdiv);
    if (slots > kMaxResultSlots) return fail(ImportStatus::TooManySlots);

    // initial effective vertical stresses, not kept
    result.part = F20Part::InitialStress;
    for (int i = 0; i < nl; ++i) {
        std::string_view t;
        float v;
        if (!in.next(t)) return fail(ended(ImportStatus::EndsInsideRecord));
        if (const ValueFault f = ParseNumber(t, v); f != ValueFault::None) return fail(refused(t, f, i + 1));
    }
    result.part = F20Part::StepRecords;

    // The step records go straight into the store: the results of the last run are released
    // first, so that a later run never holds two stores at once. The depth coordinates follow
    // the new layers. Every slot is cleared when its first record comes and every record lands
    // in a slot, so an import that completes has set every value; one that fails keeps the
    // slots it filled, and the slots after them read 0 without being touched.
    store = ResultStore();
    store = ResultStore(nl, static_cast<int>(slots), detail::FloatBlock::Unset{});
    store.setRunDT(request.dt);
    depth.setLayerDepths(nl, request.layDepth, request.layMidDepth);
    const std::size_t nn = static_cast<std::size_t>(nl) + 1;
    const std::size_t perSlot = kResultKinds * nn;
    const std::size_t perRecord = 7 * static_cast<std::size_t>(nl) + 4;
    int clearedSlots = 0;
    std::vector<float> rec(perRecord);
    float* const maxima = store.maxValues();
    auto kindRow = [nn](int kind) { return static_cast<std::size_t>(kind - 1) * nn; };
    auto failInRecords = [&](ImportStatus s) {
        store.slots_ = clearedSlots;
        store.touch();
        return fail(s);
    };

    for (long long r = 0; r < nstep; ++r) {
        for (std::size_t k = 0; k < perRecord; ++k) {
            std::string_view t;
            if (!in.next(t))
                return failInRecords(ended(k == 0 ? ImportStatus::MissingStepRecords : ImportStatus::EndsInsideRecord));
            if (const ValueFault f = ParseNumber(t, rec[k]); f != ValueFault::None) {
                const auto [kind, row] = PlaceInRecord(k, nl);
                result.kind = kind;
                return failInRecords(refused(t, f, row));
            }
        }
        // record layout: time, accelerations (nodes, base), relative velocities (nodes) and base
        // velocity, relative displacements (nodes) and base displacement, then per layer the
        // shear stresses, shear strains, effective vertical stresses, excess pore pressures
        const float* acc = rec.data() + 1;
        const float* vel = acc + nn;
        const float* dis = vel + nn;
        const float* tau = dis + nn;
        const float* gam = tau + nl;
        const float* sigv = gam + nl;
        const float* pwp = sigv + nl;
        const float baseVel = vel[nl];
        const float baseDis = dis[nl];

        const int slot = static_cast<int>(1 + (r + iwdiv - 1) / iwdiv);
        float* out = store.slotValues(slot);
        if (slot > clearedSlots) {  // what a record does not give (the base row's relative motion,
                                    // stress, strain and pore pressures) reads 0
            std::fill(out, out + perSlot, 0.0f);
            clearedSlots = slot;
        }
        // A value read finite can leave single precision once converted (3.0E+38 tf/m2 in
        // kN/m2, a strain ratio of 1.0E+37 in %, the sum of two large velocities): the first
        // such value is kept for the message.
        bool finite = true;
        auto put = [&](int kind, std::size_t row0, double v) {
            const std::size_t i = kindRow(kind) + row0;
            const float f = static_cast<float>(v);
            out[i] = f;
            const float a = std::fabs(f);
            if (a > std::numeric_limits<float>::max()) {
                if (finite) {
                    result.kind = kind;
                    result.row = static_cast<int>(row0) + 1;
                    result.value = v;
                    result.fault = ValueFault::OutOfRange;
                }
                finite = false;
            } else if (a > maxima[i]) {
                maxima[i] = a;
            }
        };
        for (std::size_t i = 0; i < nn; ++i) put(ResAcc, i, acc[i]);
        for (std::size_t i = 0; i < static_cast<std::size_t>(nl); ++i) {
            put(ResRelVel, i, vel[i]);
            put(ResAbsVel, i, static_cast<double>(baseVel) + vel[i]);
            put(ResRelDis, i, dis[i]);
            put(ResAbsDis, i, static_cast<double>(baseDis) + dis[i]);
            put(ResStress, i, tau[i] * kToStoreUnit[ResStress]);
            put(ResStrain, i, gam[i] * kToStoreUnit[ResStrain]);
            put(ResSigV, i, sigv[i] * kToStoreUnit[ResSigV]);
            put(ResExcessPwp, i, pwp[i] * kToStoreUnit[ResExcessPwp]);
        }
        put(ResAbsVel, static_cast<std::size_t>(nl), baseVel);
        put(ResAbsDis, static_cast<std::size_t>(nl), baseDis);
        if (!finite) {  // the record is refused: its slot reads 0 with those not reached
            clearedSlots = slot - 1;
            return failInRecords(ImportStatus::NotANumber);
        }
        result.recordsRead = r + 1;
    }

    return result;
}

}  // namespace morv::app

// result_store.cpp - the result store and the import of the engine's "F.20".
//
// The file can be some hundreds of megabytes: it is read in large blocks and split into values
// in place; every value is parsed by std::from_chars straight into single precision, which is
// what the engine wrote.
#include "app/result_store.h"

#include <atomic>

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

constexpr double kRatioToPercent = 100.0;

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
            eof_ = true;
            failed_ = std::ferror(f_) != 0;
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
};

// A finite number in single precision, written with an exponent in E, e, D or d or none.
bool ParseFloat(std::string_view s, float& v) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec == std::errc() && p == s.data() + s.size()) return std::isfinite(v);
    const std::size_t d = s.find_first_of("Dd");
    if (d == std::string_view::npos || s.size() > 64) return false;
    char copy[64];
    std::memcpy(copy, s.data(), s.size());
    copy[d] = 'E';
    auto [p2, ec2] = std::from_chars(copy, copy + s.size(), v);
    return ec2 == std::errc() && p2 == copy + s.size() && std::isfinite(v);
}

bool ParseDouble(std::string_view s, double& v) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(v);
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

ImportResult ImportTimeHistories(const TimeHistoryImport& request, ResultStore& store, DepthScale& depth) {
    ImportResult result;
    auto fail = [&](ImportStatus s) {
        result.status = s;
        return result;
    };
    const int nl = request.nl;
    // An IWDIV below 1 means no subdivision, as the engine reads it.
    const int iwdiv = request.iwdiv < 1 ? 1 : request.iwdiv;

    if (nl < 1 || nl > kMaxResultLayers) return fail(ImportStatus::LayerCountDiffers);
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(request.file.c_str(), "rb"));
    if (!file) return fail(ImportStatus::CannotOpen);
    ValueReader in(file.get(), request.blockBytes);
    auto ended = [&](ImportStatus s) { return fail(in.failed() ? ImportStatus::ReadFailed : s); };

    // title and wave name
    if (!in.skipLine() || !in.skipLine()) return ended(ImportStatus::EndsInsideRecord);

    // header record: NL, NLW, NSTEP, calculation step
    std::array<double, 4> header{};
    for (double& h : header) {
        std::string_view t;
        if (!in.next(t)) return ended(ImportStatus::EndsInsideRecord);
        if (!ParseDouble(t, h)) return fail(ImportStatus::NotANumber);
    }
    if (header[0] != nl) return fail(ImportStatus::LayerCountDiffers);
    const double nstepValue = header[2];
    if (nstepValue < 0 || nstepValue != std::floor(nstepValue) || nstepValue > 1e12)
        return fail(ImportStatus::BadHeader);
    const long long nstep = static_cast<long long>(nstepValue);
    result.stepRecords = nstep;
    const long long slots = ResultSlotCount(nstep, iwdiv);
    if (slots > kMaxResultSlots) return fail(ImportStatus::TooManySlots);

    // initial effective vertical stresses, not kept
    for (int i = 0; i < nl; ++i) {
        std::string_view t;
        float v;
        if (!in.next(t)) return ended(ImportStatus::EndsInsideRecord);
        if (!ParseFloat(t, v)) return fail(ImportStatus::NotANumber);
    }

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
            if (!in.next(t)) {
                if (in.failed()) return failInRecords(ImportStatus::ReadFailed);
                result.recordsRead = r;
                return failInRecords(k == 0 ? ImportStatus::MissingStepRecords : ImportStatus::EndsInsideRecord);
            }
            if (!ParseFloat(t, rec[k])) return failInRecords(ImportStatus::NotANumber);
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
        // kN/m2, a strain ratio of 1.0E+37 in %, the sum of two large velocities).
        bool finite = true;
        auto put = [&](int kind, std::size_t row0, float v) {
            const std::size_t i = kindRow(kind) + row0;
            out[i] = v;
            const float a = std::fabs(v);
            if (a > std::numeric_limits<float>::max())
                finite = false;
            else if (a > maxima[i])
                maxima[i] = a;
        };
        for (std::size_t i = 0; i < nn; ++i) put(ResAcc, i, acc[i]);
        for (std::size_t i = 0; i < static_cast<std::size_t>(nl); ++i) {
            put(ResRelVel, i, vel[i]);
            put(ResAbsVel, i, static_cast<float>(static_cast<double>(baseVel) + vel[i]));
            put(ResRelDis, i, dis[i]);
            put(ResAbsDis, i, static_cast<float>(static_cast<double>(baseDis) + dis[i]));
            put(ResStress, i, static_cast<float>(tau[i] * kTfToKn));
            put(ResStrain, i, static_cast<float>(gam[i] * kRatioToPercent));
            put(ResSigV, i, static_cast<float>(sigv[i] * kTfToKn));
            put(ResExcessPwp, i, static_cast<float>(pwp[i] * kTfToKn));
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

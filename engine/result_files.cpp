// result_files.cpp - records of "F.20" and "MORVENTA.tim".
#include "result_files.h"

#include <atomic>
#include <charconv>
#include <chrono>
#include <exception>

#include "records/run_end.h"

namespace morv {

// ---------------------------------------------------------------- "F.20"

// Longest text of one single-precision value with its separating blank: a blank, a sign,
// 9 significant digits, a point and "E-38".
constexpr std::size_t kListFloatWidth = 16;

// Fills `out` in record order through a running pointer, so `out` must hold at least
// stepRecordSize(NL) values; for NL = 2, NN = 3 and the count is 1 + 3·3 + 4·2 = 18 = 7·2 + 4.
void stepRecordValues(double TIME, const NodalState& nod, const LayerState& lay, int NL, std::span<float> out) {
    const std::size_t NN = static_cast<std::size_t>(NL) + 1;
    const std::size_t m = static_cast<std::size_t>(NL);
    float* o = out.data();
    *o++ = static_cast<float>(TIME);
    for (std::size_t i = 1; i <= NN; ++i) *o++ = nod.OUTA(i);
    for (std::size_t i = 1; i <= NN; ++i) *o++ = nod.OUTV(i);
    for (std::size_t i = 1; i <= NN; ++i) *o++ = nod.OUTD(i);
    for (std::size_t i = 1; i <= m; ++i) *o++ = lay.OUTT(i);
    for (std::size_t i = 1; i <= m; ++i) *o++ = lay.OUTG(i);
    for (std::size_t i = 1; i <= m; ++i) *o++ = lay.OUTS(i);
    for (std::size_t i = 1; i <= m; ++i) *o++ = lay.OUTU(i);
}

void TimeHistoryText::reserveFor(int NL) {
    const std::size_t values = stepRecordSize(NL);
    // Room for every value at its widest list-directed text, so building a step record does not
    // reallocate; NL = 10 gives 74 values and 74·16 + 3 bytes.
    rec_.reserve(values * kListFloatWidth + 3);
    // With values_ already this size, the resize in writeStep for the same NL allocates nothing.
    values_.resize(values);
}

void TimeHistoryText::writeTitle(std::string_view TITLE) {
    // A formatted record: the 60 characters stand from column 1, no leading blank.
    std::string line = rec::fixedChars(TITLE, 60);
    line += "\r\n";
    sink_.write(line);
}

void TimeHistoryText::writeWaveName(std::string_view LDTTL) {
    rec_.clear();
    rec_.add(std::string_view(rec::fixedChars(LDTTL, 20)));
    emit();
}

void TimeHistoryText::writeHeader(int NL, int NLW, int NSTEP, double DT) {
    rec_.clear();
    rec_.add(NL);
    rec_.add(NLW);
    rec_.add(NSTEP);
    rec_.add(static_cast<float>(DT));
    emit();
}

void TimeHistoryText::writeInitialStress(std::span<const double> SIGVP) {
    rec_.clear();
    // Starts at index 1 to pass over the surcharge in index 0; a span of NL + 1 values gives NL
    // reals, e.g. 4 values give indices 1..3.
    for (std::size_t k = 1; k < SIGVP.size(); ++k) rec_.add(static_cast<float>(SIGVP[k]));
    emit();
}

void TimeHistoryText::writeStep(double TIME, const NodalState& nod, const LayerState& lay, int NL) {
    values_.resize(stepRecordSize(NL));
    stepRecordValues(TIME, nod, lay, NL, values_);
    writeStepValues(values_);
}

void TimeHistoryText::writeStepValues(std::span<const float> values) {
    rec_.clear();
    for (float v : values) rec_.add(v);
    emit();
}

void TimeHistoryText::writeLayerMaxima(const Mat1<double>& XMAXT, int NL) {
    rec_.clear();
    for (int i = 1; i <= NL; ++i)
        for (int k : kLayerMaximaRows) rec_.add(static_cast<float>(XMAXT(k, i)));
    emit();
}

void TimeHistoryText::writeBaseMaxima(const Mat1<double>& XMAXT, int NN) {
    rec_.clear();
    for (int k : kBaseMaximaRows) rec_.add(static_cast<float>(XMAXT(k, NN)));
    emit();
}

// The only formatted record of the file is the title, "(A60)": a single A edit descriptor,
// with or without a width, applied to one character item.
void TimeHistoryText::print(std::string_view format, const std::vector<rec::Value>& items) {
    // Each check below calls refuse, which throws, so the lines after a failed check never run.
    const auto refuse = [&] {
        throw RunError("F.20: unsupported record layout " + std::string(format));
    };
    if (format.size() < 3 || format.front() != '(' || format.back() != ')') refuse();
    std::string_view body = format.substr(1, format.size() - 2);
    if (body.empty() || (body[0] != 'A' && body[0] != 'a')) refuse();
    if (items.size() != 1 || !std::holds_alternative<std::string>(items[0])) refuse();
    const std::string& s = std::get<std::string>(items[0]);
    std::size_t width = s.size();
    if (body.size() > 1) {
        // "(A60)" gives body "A60" and width 60, while "(A)" keeps the item's own length as the
        // width.
        const auto r = std::from_chars(body.data() + 1, body.data() + body.size(), width);
        // Refuses trailing text after the digits, as in "(A60X)", a width that does not parse, and
        // a width of 0.
        if (r.ec != std::errc() || r.ptr != body.data() + body.size() || width == 0) refuse();
    }
    // Output A editing: a shorter item is right-aligned in the field, a longer one cut to its
    // first characters.
    std::string line;
    // Item "ABC" in width 5 gives "  ABC"; in width 2 it gives "AB".
    if (s.size() >= width)
        line.assign(s, 0, width);
    else
        line.assign(width - s.size(), ' ').append(s);
    line += "\r\n";
    sink_.write(line);
}

void TimeHistoryText::printList(const std::vector<rec::Value>& items) {
    rec_.clear();
    for (const rec::Value& v : items) {
        if (const int* n = std::get_if<int>(&v))
            rec_.add(*n);
        else if (const float* f = std::get_if<float>(&v))
            rec_.add(*f);
        else if (const double* d = std::get_if<double>(&v))
            rec_.add(*d);
        else
            rec_.add(std::string_view(std::get<std::string>(v)));
    }
    emit();
}

// ---------------------------------------------------------------- "MORVENTA.tim"

void TimeHistoryBinary::reserveFor(int NL) {
    const std::size_t values = stepRecordSize(NL);
    buf_.reserve(values * sizeof(float));
    values_.resize(values);
}

void TimeHistoryBinary::writeTitle(std::string_view TITLE) {
    buf_.clear();
    // The title goes in byte by byte, padded or cut to 64 bytes, with no length item in front.
    for (char c : rec::fixedChars(TITLE, 64)) buf_.push_back(static_cast<std::byte>(c));
    emit();
}

void TimeHistoryBinary::writeWaveName(std::string_view LDTTL) {
    buf_.clear();
    for (char c : rec::fixedChars(LDTTL, 20)) buf_.push_back(static_cast<std::byte>(c));
    emit();
}

void TimeHistoryBinary::writeHeader(int NL, int NLW, int NSTEP, double DT) {
    buf_.clear();
    // Fixed 4-byte images, so record 3 is 16 bytes whatever the size of int.
    rec::appendImage(buf_, static_cast<std::int32_t>(NL));
    rec::appendImage(buf_, static_cast<std::int32_t>(NLW));
    rec::appendImage(buf_, static_cast<std::int32_t>(NSTEP));
    // DT goes through real, so it is stored as a float image like every other real of the file.
    real(DT);
    emit();
}

void TimeHistoryBinary::writeReals(std::span<const double> values) {
    buf_.clear();
    for (double v : values) real(v);
    emit();
}

void TimeHistoryBinary::writeStep(double TIME, const NodalState& nod, const LayerState& lay, int NL) {
    values_.resize(stepRecordSize(NL));
    stepRecordValues(TIME, nod, lay, NL, values_);
    writeStepValues(values_);
}

void TimeHistoryBinary::writeStepValues(std::span<const float> values) {
    buf_.clear();
    for (float v : values) rec::appendImage(buf_, v);
    emit();
}

void TimeHistoryBinary::writeLayerMaxima(const Mat1<double>& XMAXT, int NL) {
    buf_.clear();
    for (int i = 1; i <= NL; ++i)
        for (int k : kLayerMaximaRows) real(XMAXT(k, i));
    emit();
}

void TimeHistoryBinary::writeBaseMaxima(const Mat1<double>& XMAXT, int NN) {
    buf_.clear();
    for (int k : kBaseMaximaRows) real(XMAXT(k, NN));
    emit();
}

// ---------------------------------------------------------------- the writer thread

namespace {

constexpr std::size_t kDepth = 64;        // records the ring holds
constexpr std::uint64_t kWakeBatch = 8;   // records queued before a sleeping writer is woken
constexpr auto kSpinTime = std::chrono::microseconds(20);

// Spins until ready() holds or kSpinTime has passed; true when ready.
template <class Ready>
bool spinUntil(Ready ready) {
    // The clock is read once per 64 polls, which keeps the cost of the spin low. After the
    // deadline one last poll decides the result.
    const auto end = std::chrono::steady_clock::now() + kSpinTime;
    for (;;) {
        for (int i = 0; i < 64; ++i)
            if (ready()) return true;
        if (std::chrono::steady_clock::now() >= end) return ready();
    }
}

}  // namespace

// Counters of the ring: `queued` records were queued and `written` written since the start;
// the writer sleeps on `bell`, the analysis on `written`.
struct TimeHistoryWriter::Shared {
    // Each counter sits on its own 64-byte line, so the analysis writing `queued` and the writer
    // writing `written` do not share a cache line.
    alignas(64) std::atomic<std::uint64_t> queued{0};
    alignas(64) std::atomic<std::uint64_t> written{0};
    std::atomic<unsigned> bell{0};
    std::atomic<bool> writerSleeps{false};
    std::atomic<bool> analysisWaits{false};
    std::atomic<bool> stop{false};
    std::atomic<bool> failed{false};
    // error is stored before the release store of `failed`, and rethrowFailure reads it only after
    // an acquire load that sees true.
    std::exception_ptr error;  // set by the writer before `failed`

    // The increment changes the value that a sleeping writer's wait compares against, so a ring
    // that comes before the wait still keeps it from blocking.
    void ring() {
        bell.fetch_add(1);
        bell.notify_one();
    }
    void rethrowFailure() const {
        if (failed.load(std::memory_order_acquire)) std::rethrow_exception(error);
    }
    // Waits until `written` reaches n.
    void waitWritten(std::uint64_t n) {
        auto done = [&] { return written.load(std::memory_order_acquire) >= n; };
        if (spinUntil(done)) return;
        analysisWaits.store(true);
        // The loop reloads and waits again until the count reaches n, since a wake may come at a
        // smaller count.
        for (std::uint64_t w = written.load(); w < n; w = written.load()) written.wait(w);
        analysisWaits.store(false);
    }
};

TimeHistoryWriter::TimeHistoryWriter(TimeHistoryText& f20, TimeHistoryBinary& tim, int NL)
    : f20_(f20), tim_(tim), NL_(NL), size_(stepRecordSize(NL)), ring_(kDepth * size_),
      shared_(std::make_unique<Shared>()) {
    f20_.reserveFor(NL);
    tim_.reserveFor(NL);
    // Started last, so that the ring, the counters and the reserved buffers exist before
    // writerLoop reads them.
    thread_ = std::thread([this] { writerLoop(); });
}

TimeHistoryWriter::~TimeHistoryWriter() { stop(); }

void TimeHistoryWriter::stop() noexcept {
    // After a join the thread is no longer joinable, so a second call returns here.
    if (!thread_.joinable()) return;
    shared_->stop.store(true);
    shared_->ring();
    thread_.join();
}

void TimeHistoryWriter::writerLoop() {
    Shared& sh = *shared_;
    std::uint64_t w = 0;
    for (;;) {
        // The bell is read before `queued` is tested. A ring after this read leaves wait(bell)
        // below with a changed value, so that wake is not lost.
        const unsigned bell = sh.bell.load();
        if (sh.queued.load(std::memory_order_acquire) == w) {
            // Stop is honoured only when nothing is left queued, so every record queued before
            // stop() is written first.
            if (sh.stop.load()) return;
            if (!spinUntil([&] { return sh.queued.load(std::memory_order_acquire) != w || sh.stop.load(); })) {
                sh.writerSleeps.store(true);
                // `queued` is tested again after writerSleeps is set. A record queued before the
                // analysis could see the flag is taken here instead of waiting for a ring.
                if (sh.queued.load() == w && !sh.stop.load()) sh.bell.wait(bell);
                sh.writerSleeps.store(false);
            }
            continue;
        }
        // After a failure, records are still counted as written but not written, so waiting
        // analysis calls return and rethrow the stored error.
        if (!sh.failed.load(std::memory_order_relaxed)) {
            const std::span<const float> rec(ring_.data() + (w % kDepth) * size_, size_);
            try {
                tim_.writeStepValues(rec);
                f20_.writeStepValues(rec);
            } catch (...) {
                sh.error = std::current_exception();
                sh.failed.store(true, std::memory_order_release);
            }
        }
        ++w;
        // The release store tells the analysis that slot w % kDepth may be filled again.
        sh.written.store(w, std::memory_order_release);
        if (sh.analysisWaits.load()) sh.written.notify_one();
    }
}

void TimeHistoryWriter::writeStep(double TIME, const NodalState& nod, const LayerState& lay) {
    Shared& sh = *shared_;
    sh.rethrowFailure();
    const std::uint64_t q = sh.queued.load(std::memory_order_relaxed);
    // The ring is full when kDepth records are unwritten. With q = 100 and written = 36, the call
    // waits for record 36 to be written, which frees slot 36 = 100 % 64.
    if (q - sh.written.load(std::memory_order_acquire) >= kDepth) {
        // The bell is rung first, so a writer sleeping below the wake batch starts on the full
        // ring.
        sh.ring();
        sh.waitWritten(q - kDepth + 1);
        sh.rethrowFailure();
    }
    stepRecordValues(TIME, nod, lay, NL_, std::span<float>(ring_.data() + (q % kDepth) * size_, size_));
    // The store comes after the slot is filled, so the writer's acquire load of `queued` sees the
    // values.
    sh.queued.store(q + 1);
    // A sleeping writer is woken only once kWakeBatch records are pending; fewer are picked up by
    // finish or by a full ring.
    if (sh.writerSleeps.load() && q + 1 - sh.written.load() >= kWakeBatch) sh.ring();
}

void TimeHistoryWriter::finish() {
    Shared& sh = *shared_;
    // The ring wakes a writer sleeping on fewer than kWakeBatch pending records, which would
    // otherwise leave waitWritten blocked.
    sh.ring();
    sh.waitWritten(sh.queued.load());
    sh.rethrowFailure();
}

}  // namespace morv

// result_files.h - the records of the two time-history files, "F.20" (text) and
// "MORVENTA.tim" (unformatted), and the set of result units the closing records go to.
//
// Conventions
//  * Both files carry single-precision values: every real of a record is the double value of
//    the analysis rounded to float. Integers are 4-byte.
//  * Record order in both files: title, wave name, header (NL, NLW, NSTEP, DT), the initial
//    state, one step record per pass, then the layer maxima and the base maxima. The text file
//    has one initial record (the initial stresses at the layer middles), the binary file two
//    (the layer thicknesses; the surcharge followed by the initial stresses).
//  * A step record holds TIME, OUTA(1..NN), OUTV(1..NN), OUTD(1..NN), OUTT(1..NL), OUTG(1..NL),
//    OUTS(1..NL), OUTU(1..NL): 7 NL + 4 reals, taken from the output buffers that STEPOUT fills.
//  * The maxima records hold, for each layer i, XMAXT rows 1, 11, 3, 5, 7 (acceleration,
//    relative displacement, shear stress, shear strain, excess pore pressure), and then rows 1
//    and 11 of the base column.
//  * Records are built in buffers kept by the writer; after reserveFor(NL) building a step
//    record allocates nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "text_sink.h"
#include "records/binary_unit.h"
#include "records/record_writer.h"
#include "records/printer.h"
#include "state.h"

namespace morv {

// "F.20": list-directed text records. It is also a Printer, so that a routine that writes one
// of the file's records through the Printer interface (list-directed output, or the title with
// "(A60)") writes it here in the same form. Formatted output other than a single A edit
// descriptor with one character item is refused with a RunError.
class TimeHistoryText final : public rec::Printer {
public:
    explicit TimeHistoryText(TextSink& sink) : sink_(sink) {}

    // Sizes the record buffer for step records of NL layers.
    void reserveFor(int NL);

    // Record 1: the first 60 characters of TITLE.
    void writeTitle(std::string_view TITLE);
    // Record 2: the wave name as read, 20 characters.
    void writeWaveName(std::string_view LDTTL);
    // Record 3: NL, NLW, NSTEP as integers and DT as a real.
    void writeHeader(int NL, int NLW, int NSTEP, double DT);
    // Record 4: the initial vertical effective stresses at the middles of layers 1..NL, that is
    // SIGVP(2..NL+1) of the profile whose element 1 is the surcharge.
    void writeInitialStress(std::span<const double> SIGVP);
    // A step record from TIME and the output buffers of the pass.
    void writeStep(double TIME, const NodalState& nod, const LayerState& lay, int NL);
    // A step record from its values (stepRecordValues).
    void writeStepValues(std::span<const float> values);
    // The layer maxima record (5 NL reals) and the base maxima record (2 reals) from XMAXT.
    void writeLayerMaxima(const Mat1<double>& XMAXT, int NL);
    void writeBaseMaxima(const Mat1<double>& XMAXT, int NN);

    // Printer interface.
    void print(std::string_view format, const std::vector<rec::Value>& items) override;
    void printList(const std::vector<rec::Value>& items) override;
    using rec::Printer::print;

private:
    void emit() { sink_.write(rec_.finish()); }
    TextSink& sink_;
    rec::ListRecord rec_;
    std::vector<float> values_;  // a step record's values
};

// "MORVENTA.tim": one unformatted record per call, items as little-endian memory images.
class TimeHistoryBinary {
public:
    explicit TimeHistoryBinary(rec::BinaryUnit& unit) : unit_(unit) { buf_.reserve(256); }

    // Sizes the record buffer for step records of NL layers.
    void reserveFor(int NL);

    // Record 1: TITLE, 64 bytes (blank-padded).
    void writeTitle(std::string_view TITLE);
    // Record 2: the wave name as read, 20 bytes.
    void writeWaveName(std::string_view LDTTL);
    // Record 3: NL, NLW, NSTEP (4-byte integers) and DT (real): 16 bytes.
    void writeHeader(int NL, int NLW, int NSTEP, double DT);
    // A record of reals: THICK(1..NL) (record 4), SIGVP(1..NL+1) (record 5).
    void writeReals(std::span<const double> values);
    // A step record from TIME and the output buffers of the pass.
    void writeStep(double TIME, const NodalState& nod, const LayerState& lay, int NL);
    // A step record from its values (stepRecordValues).
    void writeStepValues(std::span<const float> values);
    // The layer maxima record (5 NL reals) and the base maxima record (2 reals) from XMAXT.
    void writeLayerMaxima(const Mat1<double>& XMAXT, int NL);
    void writeBaseMaxima(const Mat1<double>& XMAXT, int NN);

private:
    void real(double v) { rec::appendImage(buf_, static_cast<float>(v)); }
    void emit() { unit_.writeRecord(buf_); }
    rec::BinaryUnit& unit_;
    std::vector<std::byte> buf_;
    std::vector<float> values_;  // a step record's values
};

// Number of values of a step record of NL layers: 7 NL + 4.
inline std::size_t stepRecordSize(int NL) { return 7 * static_cast<std::size_t>(NL) + 4; }

// The values of a step record, in record order: TIME rounded to single precision, OUTA, OUTV,
// OUTD (1..NL + 1), OUTT, OUTG, OUTS, OUTU (1..NL). `out` holds stepRecordSize(NL) values.
void stepRecordValues(double TIME, const NodalState& nod, const LayerState& lay, int NL, std::span<float> out);

// The step records of both time-history files, written on a thread of its own while the
// analysis goes on. Records are queued in a ring of fixed size made with the writer, so that
// queueing allocates nothing; a full ring makes the analysis wait. Each record goes to
// "MORVENTA.tim", then to "F.20", in the order queued. Nothing else may write to the two files
// between the writer's construction and finish().
class TimeHistoryWriter {
public:
    TimeHistoryWriter(TimeHistoryText& f20, TimeHistoryBinary& tim, int NL);
    // Writes what is queued (a run that ends early keeps every record queued before its end),
    // then stops the thread; an error of the writing then is dropped.
    ~TimeHistoryWriter();
    TimeHistoryWriter(const TimeHistoryWriter&) = delete;
    TimeHistoryWriter& operator=(const TimeHistoryWriter&) = delete;

    // Queues the step record of TIME and the output buffers. Throws the RunError with which a
    // write of an earlier record failed.
    void writeStep(double TIME, const NodalState& nod, const LayerState& lay);
    // Returns once every queued record is written; throws the RunError of a failed write.
    void finish();

private:
    struct Shared;
    void writerLoop();
    void stop() noexcept;

    TimeHistoryText& f20_;
    TimeHistoryBinary& tim_;
    int NL_;
    std::size_t size_;               // values of a record
    std::vector<float> ring_;        // kDepth records
    std::unique_ptr<Shared> shared_; // counters and the writer's error
    std::thread thread_;
};

// The three result files the closing maxima records go to.
struct ResultUnits {
    TimeHistoryText& f20;   // "F.20"
    TimeHistoryBinary& tim; // "MORVENTA.tim"
    rec::Printer& max;      // "MORVENTA.max" (formatted)
};

// The XMAXT rows of a layer in the maxima records, in record order.
inline constexpr int kLayerMaximaRows[5] = {1, 11, 3, 5, 7};
// The XMAXT rows of the base column in the maxima records.
inline constexpr int kBaseMaximaRows[2] = {1, 11};

}  // namespace morv

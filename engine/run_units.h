// run_units.h - the files of a run as the analysis routines see them.
//
// The analysis writes "F.20" through its own record builder (TextSink), "MORVENTA.tim" through
// BinaryUnit and reads the calculation wave through WaveRecordSource; these adapters put the
// record units of the run behind those interfaces, so both write into one buffered file each.
#pragma once

#include <cstddef>
#include <span>

#include "analysis.h"
#include "base_motion.h"
#include "files.h"
#include "result_files.h"
#include "text_sink.h"
#include "records/binary_unit.h"
#include "records/run_end.h"
#include "records/units.h"

namespace morv {

class UnitTextSink final : public TextSink {
public:
    explicit UnitTextSink(rec::FormattedOutput& unit) : unit_(unit) {}
    void write(std::string_view bytes) override { unit_.writeText(bytes); }

private:
    rec::FormattedOutput& unit_;
};

class SegmentedBinaryUnit final : public rec::BinaryUnit {
public:
    explicit SegmentedBinaryUnit(rec::SegmentedWriter& unit) : unit_(unit) {}
    void writeRecord(std::span<const std::byte> bytes) override {
        unit_.writeRecord({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
    }

private:
    rec::SegmentedWriter& unit_;
};

// The calculation wave from "MORVENTA.tmp", read from its first record on.
class ScratchWaveSource final : public WaveRecordSource {
public:
    explicit ScratchWaveSource(rec::SegmentedReader& reader) : reader_(reader) {}
    void readRecord(double* into, int count) override {
        reader_.readDoubles({into, static_cast<std::size_t>(count)});
    }

private:
    rec::SegmentedReader& reader_;
};

// The units of a run as the analysis writes them: "F.20" and "MORVENTA.tim" of `files` through
// their record builders, the listing and "MORVENTA.max" as they are, and the calculation wave
// from `wave`.
struct RunUnits {
    RunUnits(EngineFiles& files, WaveRecordSource& wave)
        : f20Sink(files.f20), f20(f20Sink), timUnit(files.tim), tim(timUnit),
          units{files.listing, f20, tim, timUnit, files.max, wave} {}
    RunUnits(const RunUnits&) = delete;
    RunUnits& operator=(const RunUnits&) = delete;

    UnitTextSink f20Sink;
    TimeHistoryText f20;
    SegmentedBinaryUnit timUnit;
    TimeHistoryBinary tim;
    AnalysisUnits units;
};

}  // namespace morv

// run_case.cpp - the engine run of the case in memory.
#include "app/run_case.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "app/deck_writer.h"

namespace morv::app {

// The depth rows copied below stop at the arrays' end, while NL itself is copied unchanged.
EngineRunCase EngineRunCaseFrom(const CaseData& c) {
    namespace fs = std::filesystem;
    EngineRunCase r;
    r.dataFolder = fs::path(c.DataFolder);
    r.caseName = c.CaseName;
    r.engineProgram = fs::path(c.EngineFolder) / kEngineProgramName;
    r.kind = c.KIND;
    if (!c.WavePath.empty())
        r.wavePath = fs::path(c.WavePath);
    else
        r.wavePath = fs::path(c.WaveFolder.empty() ? c.DataFolder : c.WaveFolder) / c.LDTTL;
    r.waveName = c.LDTTL;
    r.nl = c.NL;
    r.iwdiv = c.IWDIV;
    r.ndata = c.NDATA;
    r.dt = c.DT;
    // The count of rows 0..NL is held to 1..kRows so that the copies never read past the arrays:
    // NL = -5 gives NL + 1 = -4, held to 1, so only row 0 is copied.
    const std::size_t rows = static_cast<std::size_t>(std::clamp<int>(c.NL + 1, 1, CaseData::kRows));
    r.layDepth.assign(c.LayDepth.begin(), c.LayDepth.begin() + static_cast<std::ptrdiff_t>(rows));
    r.layMidDepth.assign(c.LayMidDepth.begin(), c.LayMidDepth.begin() + static_cast<std::ptrdiff_t>(rows));
    r.selection = c.OutWaveSel;
    return r;
}

DeckWriter CaseDeckWriter(CaseData snapshot) {
    // The lambda owns its copy of the snapshot, and each call copies it again, so putting the
    // deck's wave name in LDTTL never changes what later calls write.
    return [snapshot = std::move(snapshot)](const std::filesystem::path& deckPath, const std::string& deckWaveName) {
        CaseData c = snapshot;
        c.LDTTL = deckWaveName;
        return writeDeckFile(deckPath, c);
    };
}

EngineRunReport RunCase(CaseData snapshot, EngineRunSeams& seams, ResultStore& store, DepthScale& depth) {
    // The run's view is read from the snapshot before the snapshot is moved into the deck writer
    // below.
    EngineRunCase runCase = EngineRunCaseFrom(snapshot);
    return RunEngine(std::move(runCase), CaseDeckWriter(std::move(snapshot)), seams, store, depth);
}

}  // namespace morv::app

// fuzz_f20.cpp - the import of the engine's time-history text "F.20" into the result store
// (frontend/app/result_store).
//
// Input: three parameter bytes (the case's number of layers 1..4, IWDIV 0..3, the size of the
// blocks the file is read in, 64..319 bytes, so that values straddle block ends), then the file.
//
// What must hold besides not crashing:
//  * a file refused before its step records leaves the result store and the depth scale exactly
//    as they were; one refused inside them (the last results are released once the header
//    records are read) leaves the case's layers and depth scale, and what it stored obeys the
//    rules below;
//  * an imported file filled every step record it announced, and the store has the case's
//    layers, one slot per kept record, and maxima that are at least every stored magnitude;
//  * the base row holds 0 in every slot for what a record does not give it (relative motion,
//    stress, strain, effective stress, pore pressure). The import writes into memory it does
//    not clear beforehand, and AddressSanitizer fills fresh blocks with a pattern, so a value
//    left unset shows here.
#include <cmath>
#include <string>

#include "app/result_store.h"
#include "fuzz_support.h"

namespace {

using namespace morv::app;
using morv::fuzz::broken;
using morv::fuzz::require;

// A store that an earlier import filled: two layers, three slots, recognisable values.
ResultStore earlierStore() {
    ResultStore s(2, 3);
    for (int slot = 1; slot <= 3; ++slot) s.slotValues(slot)[0] = static_cast<float>(slot);
    s.maxValues()[0] = 3.0f;
    return s;
}

bool sameStore(const ResultStore& a, const ResultStore& b) {
    if (a.layers() != b.layers() || a.slots() != b.slots() || a.ResStepCount() != b.ResStepCount()) return false;
    for (int kind = 1; kind <= kResultKinds; ++kind)
        for (int row = 1; row <= a.layers() + 1; ++row) {
            if (a.ResMax(kind, row) != b.ResMax(kind, row)) return false;
            for (int slot = 1; slot <= a.slots(); ++slot)
                if (a.ResHistory(kind, row, slot) != b.ResHistory(kind, row, slot)) return false;
        }
    return true;
}

bool sameScale(const DepthScale& a, const DepthScale& b) {
    return a.DepMin == b.DepMin && a.DepMax == b.DepMax && a.DepLength == b.DepLength &&
           a.DepRangeMode == b.DepRangeMode && a.DepDivision == b.DepDivision && a.DepBoundary == b.DepBoundary &&
           a.DepCenter == b.DepCenter;
}

// The maxima are finite, start at 0.00001 and cover every stored magnitude; the base row holds 0
// in every slot for what a record does not give it.
void checkStored(const ResultStore& store) {
    for (int kind = 1; kind <= kResultKinds; ++kind)
        for (int row = 1; row <= store.layers() + 1; ++row) {
            const float m = store.ResMax(kind, row);
            const std::string where = "kind " + std::to_string(kind) + ", row " + std::to_string(row);
            if (!(std::isfinite(m) && m >= 0.00001f))
                broken("maxima are finite and start at 0.00001", where + ": " + std::to_string(m));
            for (int slot = 1; slot <= store.slots(); ++slot)
                if (std::fabs(store.ResHistory(kind, row, slot)) > m)
                    broken("a maximum is at least every stored magnitude", where + ", slot " + std::to_string(slot));
        }
    for (int kind : {ResRelVel, ResRelDis, ResStress, ResStrain, ResSigV, ResExcessPwp})
        for (int slot = 1; slot <= store.slots(); ++slot)
            if (store.ResHistory(kind, store.layers() + 1, slot) != 0.0f)
                broken("the base row holds 0 where a record gives it nothing",
                       "kind " + std::to_string(kind) + ", slot " + std::to_string(slot));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static morv::fuzz::MemoryFile file;
    std::string_view in(reinterpret_cast<const char*>(data), size);
    TimeHistoryImport request;
    request.nl = 1 + morv::fuzz::takeByte(in) % 4;
    request.iwdiv = morv::fuzz::takeByte(in) % 4;
    request.blockBytes = 64 + morv::fuzz::takeByte(in);
    file.assign(in);
    request.file = file.path();
    for (int i = 0; i <= request.nl; ++i) {
        request.layDepth.push_back(2.0f * static_cast<float>(i));
        request.layMidDepth.push_back(i == 0 ? 0.0f : 2.0f * static_cast<float>(i) - 1.0f);
    }

    const ResultStore before = earlierStore();
    ResultStore store = before;
    DepthScale depth;
    depth.DepDivision = 1;
    const float earlierDepths[] = {0.0f, 1.0f, 3.0f}, earlierMiddles[] = {0.0f, 0.5f, 2.0f};
    depth.setLayerDepths(2, earlierDepths, earlierMiddles);
    depth.DepDivision = 1;
    const DepthScale depthBefore = depth;

    const ImportResult r = ImportTimeHistories(request, store, depth);
    if (!r.ok()) {
        const std::string why = ImportRefusalText(request, r);
        require(!why.empty(), "a refused F.20 is told why");
        for (char c : why)
            require(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F, "the line that tells why holds no control character");
        if (sameStore(store, before) && sameScale(depth, depthBefore)) return 0;  // refused before the records
        DepthScale newScale = depthBefore;
        newScale.setLayerDepths(request.nl, request.layDepth, request.layMidDepth);
        require(sameScale(depth, newScale), "a F.20 refused inside its step records leaves the case's depth scale");
        require(store.layers() == request.nl, "a F.20 refused inside its step records leaves the case's layers");
        checkStored(store);
        return 0;
    }
    require(r.recordsRead == r.stepRecords, "an imported F.20 filled every step record it announced");
    const int iwdiv = request.iwdiv < 1 ? 1 : request.iwdiv;
    const long long slots = r.stepRecords == 0 ? 0 : 1 + (r.stepRecords - 1 + iwdiv - 1) / iwdiv;
    require(store.layers() == request.nl && store.slots() == slots && store.ResStepCount() == slots,
            "an imported store has the case's layers and one slot per kept record");
    checkStored(store);
    return 0;
}

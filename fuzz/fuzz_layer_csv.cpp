// fuzz_layer_csv.cpp - the soil profile editor's import of a layer CSV file
// (frontend/layers/layer_files), read into the editor's working copy and grid.
//
// Input: the bytes of the CSV file. The editor is opened on the start values of a case (two
// layers) with its edit box over a cell, as when the user chooses the open command.
//
// What must hold besides not crashing:
//  * a refused file says why (the file's name, then the line and the fault) and leaves the
//    working copy, the grid (rows, texts, colours, current cell) and the editor's boxes exactly
//    as they were;
//  * an accepted file sets 1..99 layers, shows them in the grid (a header row, the layers, the
//    base), and round-trips: what the CSV writer makes of the working copy is read back, and
//    writing that again gives the same lines but for the last digit of a number (the file keeps
//    seven significant digits of a single-precision value, so the first writing may round).
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/case_data.h"
#include "layers/layer_editor.h"
#include "platform/grid_model.h"
#include "platform/message_box.h"
#include "fuzz_support.h"

namespace {

using namespace morv;
using layers::LayerTable;
using morv::fuzz::broken;
using morv::fuzz::require;

// Every array of the working copy, so that "untouched" means every value, the ones the file
// does not carry included.
const std::vector<LayerTable::RealRows LayerTable::*> kRealArrays = {
    &LayerTable::EditDepth,     &LayerTable::EditThick,   &LayerTable::EditMidDepth, &LayerTable::EditGamma,
    &LayerTable::EditSigV,      &LayerTable::EditSigM,    &LayerTable::EditVs,       &LayerTable::EditCA,
    &LayerTable::EditCB,        &LayerTable::EditCC,      &LayerTable::EditG0Conf,   &LayerTable::EditG0,
    &LayerTable::EditN,         &LayerTable::EditFc,      &LayerTable::EditD50,      &LayerTable::EditMv,
    &LayerTable::EditPerm,      &LayerTable::EditRefStrain, &LayerTable::EditTauF,   &LayerTable::EditPhi,
    &LayerTable::EditThetaS,    &LayerTable::EditROBETA,  &LayerTable::EditROSTRN,   &LayerTable::EditR20,
    &LayerTable::EditR5,        &LayerTable::EditBp,      &LayerTable::EditBu,       &LayerTable::EditSimGAMLIQ};
const std::vector<LayerTable::IntRows LayerTable::*> kIntArrays = {
    &LayerTable::EditBelowWater, &LayerTable::EditG0Mode,  &LayerTable::EditIFGST,  &LayerTable::EditRFType,
    &LayerTable::EditIFGEF,      &LayerTable::EditSimIPHI, &LayerTable::EditSimNSUB, &LayerTable::EditSimILIQ};

// Bit for bit, so that a value turned into a NaN counts as a change.
template <class Rows>
bool sameBits(const Rows& a, const Rows& b) {
    return std::memcmp(a.data(), b.data(), sizeof(typename Rows::value_type) * a.size()) == 0;
}

bool sameTable(const LayerTable& a, const LayerTable& b) {
    if (a.EditNL != b.EditNL || a.EditWlay != b.EditWlay || a.EditNLW != b.EditNLW) return false;
    for (auto m : kRealArrays)
        if (!sameBits(a.*m, b.*m)) return false;
    for (auto m : kIntArrays)
        if (!sameBits(a.*m, b.*m)) return false;
    return true;
}

// What the window shows of the editor: the grid's cells and colours, its current cell, the
// boxes' texts and the edit box's place.
struct Shown {
    int rows = 0, cols = 0, row = 0, col = 0;
    std::vector<std::string> texts;
    std::vector<platform::GridColor> colours;
    std::string txtNlay, txtWlay, txtGridData;
    int cellRow = 0, cellCol = 0, boxTop = 0, boxLeft = 0;
    bool boxActive = false;
};

Shown shownBy(const layers::LayerEditor& e, const platform::GridModel& g) {
    Shown s;
    s.rows = g.rows();
    s.cols = g.cols();
    s.row = g.row();
    s.col = g.col();
    for (int r = 0; r < g.rows(); ++r)
        for (int c = 0; c < g.cols(); ++c) {
            s.texts.push_back(g.text(r, c));
            s.colours.push_back(g.shownBackColor(r, c));
        }
    s.txtNlay = e.txtNlay;
    s.txtWlay = e.txtWlay;
    s.txtGridData = e.txtGridData;
    s.cellRow = e.EditCellRow;
    s.cellCol = e.EditCellCol;
    s.boxTop = e.boxTop;
    s.boxLeft = e.boxLeft;
    s.boxActive = e.boxActive;
    return s;
}

// Whether the editor still shows `s`, compared in place (this runs for every refused input).
bool stillShows(const Shown& s, const layers::LayerEditor& e, const platform::GridModel& g) {
    if (g.rows() != s.rows || g.cols() != s.cols || g.row() != s.row || g.col() != s.col) return false;
    std::size_t k = 0;
    for (int r = 0; r < g.rows(); ++r)
        for (int c = 0; c < g.cols(); ++c, ++k)
            if (g.text(r, c) != s.texts[k] || !(g.shownBackColor(r, c) == s.colours[k])) return false;
    return e.txtNlay == s.txtNlay && e.txtWlay == s.txtWlay && e.txtGridData == s.txtGridData &&
           e.EditCellRow == s.cellRow && e.EditCellCol == s.cellCol && e.boxTop == s.boxTop &&
           e.boxLeft == s.boxLeft && e.boxActive == s.boxActive;
}

// The editor as the open command finds it: start values, the edit box over layer 1's density.
struct Editor {
    app::CaseData committed = app::CaseData::startValues();
    platform::GridModel grid;
    platform::ScriptedMessageBox box;
    layers::LayerEditor editor{committed, grid, box};
    Editor() {
        editor.open();
        grid.setRow(1);
        grid.setCol(4);
        editor.focusGrid();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static morv::fuzz::MemoryFile file;
    // One editor serves every input: a refused file must leave it as it was (which is checked),
    // and one that replaced the table is followed by a fresh editor, so each input meets the
    // same start.
    static auto e = std::make_unique<Editor>();
    static const LayerTable before = e->editor.table;
    static const Shown shownBefore = shownBy(e->editor, e->grid);
    file.assign({reinterpret_cast<const char*>(data), size});

    const auto error = e->editor.readLayerCsv(file.path());
    if (error) {
        if (error->rfind(file.path() + "\r\n", 0) != 0 || error->size() <= file.path().size() + 2)
            broken("a refused layer CSV names the file and says why", *error);
        if (!sameTable(e->editor.table, before)) broken("a refused layer CSV leaves the working copy untouched", *error);
        if (!stillShows(shownBefore, e->editor, e->grid))
            broken("a refused layer CSV leaves the grid and the boxes untouched", *error);
        require(e->box.shown.empty(), "the reading itself shows no message");
        return 0;
    }

    const LayerTable& t = e->editor.table;
    require(t.EditNL >= 1 && t.EditNL <= LayerTable::kMaxLayers, "an accepted layer CSV has 1..99 layers");
    require(e->grid.rows() == t.EditNL + 2, "the grid shows a header row, the layers and the base");
    require(e->editor.txtNlay == std::to_string(t.EditNL), "the layer-count box shows the layers read");

    // The round trip reads over what the file gave; the file carries every value it writes.
    const std::string written = layers::layerCsvBytes(t);
    file.assign(written);
    if (const auto again = e->editor.readLayerCsv(file.path()))
        broken("a layer CSV that was written can be read", *again + "\n" + written);
    const std::string rewritten = layers::layerCsvBytes(e->editor.table);
    if (!morv::fuzz::sameToSeventhDigit(written, rewritten))
        broken("writing what was read back gives the same file", "first:\n" + written + "\nsecond:\n" + rewritten);
    e = std::make_unique<Editor>();
    return 0;
}

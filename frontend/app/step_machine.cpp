// step_machine.cpp - the table of the main window's workflow.
#include "app/step_machine.h"

#include <initializer_list>

namespace morv::app {
namespace {

using B = MainButton;

// How a row changes the marks before its own `show` and `hide` lists apply.
enum class Marks {
    Keep,       // marks change only as `show` and `hide` say
    HideAll,    // all six hidden
    FromSteps,  // marks 1, 2, 3 and 5 shown exactly where the step string has "1"
};

// Within a row, applyRow works in a fixed order: reset the steps, set positions done, then undone;
// enable buttons, then disable them; apply the Marks mode, then show, then hide. So a later list
// wins over an earlier one.
struct Row {
    MainEvent event;
    std::initializer_list<B> enable;
    std::initializer_list<B> disable;
    std::initializer_list<int> show;  // marks
    std::initializer_list<int> hide;
    std::initializer_list<int> stepsDone;   // positions set to "1"
    std::initializer_list<int> stepsUndone; // positions set to "0"
    Marks marks = Marks::Keep;
    bool resetSteps = false;         // step string := "00000" first
    bool needsFirstFourDone = false; // the row applies only when positions 1..4 are "1"
};

// applyRow uses the first row whose event matches, and each event has one row here. An event with
// no row changes nothing. For example, CaseLoaded on "11111" undoes position 4 and gives "11101".
// SaveFileChosen on "10101" shows marks 1, 3 and 5, hides 2 and 4, and leaves 6 as it was.
const Row kTable[] = {
    {MainEvent::Activated, {B::New, B::LoadControl}, {}, {}, {}, {}, {}},
    {MainEvent::NewAccepted, {B::Title, B::Save},
     {B::ReContrl, B::Init, B::Layer, B::Wave, B::WaveSet, B::Morv2, B::AllPrint}, {}, {}, {}, {},
     Marks::HideAll, true},
    {MainEvent::CaseLoaded, {B::ReContrl},
     {B::Title, B::Init, B::Layer, B::Wave, B::WaveSet, B::Save, B::Morv2, B::AllPrint}, {}, {}, {}, {4},
     Marks::HideAll},
    {MainEvent::WaveNotFound, {}, {B::Morv2}, {}, {6}, {}, {4}},
    {MainEvent::DeckLoaded, {B::Title, B::Init, B::Layer, B::Wave, B::WaveSet}, {}, {}, {}, {}, {4}},
    {MainEvent::DeckWaveNotFound, {}, {B::Morv2}, {}, {4, 6}, {}, {4}},
    {MainEvent::SaveFileChosen, {B::Title, B::Init, B::Layer, B::Wave, B::WaveSet, B::Save}, {}, {}, {4}, {}, {4},
     Marks::FromSteps},
    {MainEvent::TitleClosed, {B::Init}, {B::AllPrint}, {1}, {}, {1}, {}},
    {MainEvent::InitClosed, {B::Layer}, {B::AllPrint}, {2}, {}, {2}, {}},
    {MainEvent::LayerClosed, {B::Wave, B::WaveSet}, {B::AllPrint}, {3}, {}, {3}, {}},
    {MainEvent::WaveClosed, {B::Save, B::MakeDat}, {B::AllPrint}, {4}, {}, {4}, {}},
    {MainEvent::WaveSetClosed, {}, {B::AllPrint}, {5}, {}, {5}, {}},
    {MainEvent::CaseSaved, {B::Morv2}, {}, {6}, {}, {}, {}, Marks::Keep, false, true},
    {MainEvent::RunStarted, {}, {B::Morv2}, {}, {}, {}, {}},
    {MainEvent::RunSucceeded, {B::AllPrint, B::ViewResult}, {}, {}, {6}, {}, {}},
    {MainEvent::ResultsReleased, {}, {B::AllPrint, B::ViewResult}, {}, {}, {}, {}},
};

std::size_t Index(B b) { return static_cast<std::size_t>(b); }

}  // namespace

// `enabled_` and `marks_` start all false, so only these two buttons are usable.
StepMachine::StepMachine() {
    enabled_[Index(B::End)] = true;
    enabled_[Index(B::LoadFile)] = true;
}

bool StepMachine::changesCase(MainButton b) {
    switch (b) {
        case B::New: case B::LoadControl: case B::ReContrl: case B::Title: case B::Init: case B::Layer:
        case B::Wave: case B::WaveSet: case B::Save: case B::Morv2: case B::LoadFile:
            return true;
        default:
            return false;
    }
}

// The two conditions are checked here and never written into `enabled_`. When the engine stops or
// becomes available, the table's state comes back unchanged. Send and Count are never enabled.
bool StepMachine::enabled(MainButton b) const {
    if (b == B::Send || b == B::Count) return false;
    if (engineRunning_ && changesCase(b)) return false;
    if (b == B::Morv2 && !engineAvailable_) return false;
    return enabled_[Index(b)];
}

// `changed_` runs even when no row applied, including a CaseSaved refused because steps 1 to 4 are
// not all done.
void StepMachine::apply(MainEvent event, std::string& stepState) {
    applyRow(event, stepState);
    // what the event changed is shown at once, before anything that follows it
    if (changed_) changed_();
}

void StepMachine::applyRow(MainEvent event, std::string& stepState) {
    // Pads a short string with '0' and cuts a long one to five characters, so the indexes 0 to 4
    // used below are always in range.
    stepState.resize(5, '0');
    for (const Row& row : kTable) {
        if (row.event != event) continue;
        // A CaseSaved before steps 1 to 4 are done changes nothing, so the run stays disabled.
        if (row.needsFirstFourDone && stepState.compare(0, 4, "1111") != 0) return;
        if (row.resetSteps) stepState = "00000";
        for (int k : row.stepsDone) stepState[static_cast<std::size_t>(k - 1)] = '1';
        for (int k : row.stepsUndone) stepState[static_cast<std::size_t>(k - 1)] = '0';
        for (B b : row.enable) enabled_[Index(b)] = true;
        for (B b : row.disable) enabled_[Index(b)] = false;
        if (row.marks == Marks::HideAll) marks_.fill(false);
        if (row.marks == Marks::FromSteps)
            for (int k : {1, 2, 3, 5}) marks_[static_cast<std::size_t>(k)] = stepState[static_cast<std::size_t>(k - 1)] == '1';
        for (int k : row.show) marks_[static_cast<std::size_t>(k)] = true;
        for (int k : row.hide) marks_[static_cast<std::size_t>(k)] = false;
        return;
    }
}

}  // namespace morv::app

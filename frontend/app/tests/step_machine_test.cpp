// The main window's workflow: each row walks events from the start and names the buttons that
// can be used afterwards, the marks shown (positions 1..6) and the step string.
#include "app/step_machine.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace morv::app {
namespace {

using B = MainButton;
using E = MainEvent;

std::set<B> Usable(const StepMachine& m) {
    std::set<B> s;
    for (int i = 0; i < kMainButtons; ++i)
        if (m.enabled(static_cast<B>(i))) s.insert(static_cast<B>(i));
    return s;
}

std::string Marks(const StepMachine& m) {
    std::string s;
    for (int k = 1; k <= 6; ++k) s += m.markShown(k) ? '1' : '0';
    return s;
}

TEST(StepMachine, TableOfEventsAndButtonStates) {
    struct Case {
        const char* what;
        std::string steps;  // the step string before the events
        std::vector<E> events;
        std::set<B> usable;
        const char* marks;
        const char* stepsAfter;
    };
    const std::set<B> always{B::End, B::LoadFile};
    auto with = [&](std::initializer_list<B> more) {
        std::set<B> s = always;
        s.insert(more);
        return s;
    };
    const std::vector<E> open{E::Activated, E::NewAccepted};
    auto after = [&](std::initializer_list<E> more) {
        std::vector<E> v = open;
        v.insert(v.end(), more);
        return v;
    };
    const Case cases[] = {
        {"load step", "00000", {}, always, "000000", "00000"},
        {"activated", "00000", {E::Activated}, with({B::New, B::LoadControl}), "000000", "00000"},
        {"new analysis", "11011", open, with({B::New, B::LoadControl, B::Title, B::Save}), "000000", "00000"},
        {"title closed", "00000", after({E::TitleClosed}),
         with({B::New, B::LoadControl, B::Title, B::Save, B::Init}), "100000", "10000"},
        {"steps 1 to 4 then save enables the run", "00000",
         after({E::TitleClosed, E::InitClosed, E::LayerClosed, E::WaveClosed, E::CaseSaved}),
         with({B::New, B::LoadControl, B::Title, B::Save, B::Init, B::Layer, B::Wave, B::WaveSet, B::MakeDat, B::Morv2}),
         "111101", "11110"},
        {"save without step 4 does not", "00000", after({E::TitleClosed, E::InitClosed, E::LayerClosed, E::CaseSaved}),
         with({B::New, B::LoadControl, B::Title, B::Save, B::Init, B::Layer, B::Wave, B::WaveSet}), "111000", "11100"},
        {"output selection is optional and shows mark 5", "00000",
         after({E::TitleClosed, E::InitClosed, E::LayerClosed, E::WaveSetClosed, E::WaveClosed, E::CaseSaved}),
         with({B::New, B::LoadControl, B::Title, B::Save, B::Init, B::Layer, B::Wave, B::WaveSet, B::MakeDat, B::Morv2}),
         "111111", "11111"},
        {"a run disables the run; its success enables the results and hides mark 6", "00000",
         after({E::TitleClosed, E::InitClosed, E::LayerClosed, E::WaveClosed, E::CaseSaved, E::RunStarted,
                E::RunSucceeded}),
         with({B::New, B::LoadControl, B::Title, B::Save, B::Init, B::Layer, B::Wave, B::WaveSet, B::MakeDat,
               B::AllPrint, B::ViewResult}),
         "111100", "11110"},
        {"a dialog closed after the run disables the results until the next run", "00000",
         after({E::TitleClosed, E::InitClosed, E::LayerClosed, E::WaveClosed, E::CaseSaved, E::RunStarted,
                E::RunSucceeded, E::TitleClosed}),
         with({B::New, B::LoadControl, B::Title, B::Save, B::Init, B::Layer, B::Wave, B::WaveSet, B::MakeDat,
               B::ViewResult}),
         "111100", "11110"},
        {"a second run that let the results go leaves none to show; its steps and marks stay", "00000",
         after({E::TitleClosed, E::InitClosed, E::LayerClosed, E::WaveClosed, E::CaseSaved, E::RunStarted,
                E::RunSucceeded, E::CaseSaved, E::RunStarted, E::ResultsReleased}),
         with({B::New, B::LoadControl, B::Title, B::Save, B::Init, B::Layer, B::Wave, B::WaveSet, B::MakeDat}),
         "111101", "11110"},
        {"loading clears the marks and step 4", "11111", {E::Activated, E::CaseLoaded},
         with({B::New, B::LoadControl, B::ReContrl}), "000000", "11101"},
        {"choosing the save file shows marks 1, 2, 3, 5 from the steps", "11111",
         {E::Activated, E::CaseLoaded, E::SaveFileChosen},
         with({B::New, B::LoadControl, B::ReContrl, B::Title, B::Init, B::Layer, B::Wave, B::WaveSet, B::Save}),
         "111010", "11101"},
        {"after loading, saving does not enable the run until step 4 is confirmed", "11111",
         {E::Activated, E::CaseLoaded, E::SaveFileChosen, E::CaseSaved},
         with({B::New, B::LoadControl, B::ReContrl, B::Title, B::Init, B::Layer, B::Wave, B::WaveSet, B::Save}),
         "111010", "11101"},
        {"a missing wave file of a saved case disables the run and hides mark 6", "00000",
         after({E::TitleClosed, E::InitClosed, E::LayerClosed, E::WaveClosed, E::CaseSaved, E::WaveNotFound}),
         with({B::New, B::LoadControl, B::Title, B::Save, B::Init, B::Layer, B::Wave, B::WaveSet, B::MakeDat}),
         "111100", "11100"},
        {"a deck read opens steps 1 to 5 and clears step 4; the marks stay", "00000",
         after({E::TitleClosed, E::InitClosed, E::LayerClosed, E::WaveClosed, E::CaseSaved, E::DeckLoaded}),
         with({B::New, B::LoadControl, B::Title, B::Save, B::Init, B::Layer, B::Wave, B::WaveSet, B::MakeDat,
               B::Morv2}),
         "111101", "11100"},
        {"a deck read at the start opens steps 1 to 5 only", "00000", {E::Activated, E::DeckLoaded},
         with({B::New, B::LoadControl, B::Title, B::Init, B::Layer, B::Wave, B::WaveSet}), "000000", "00000"},
        {"a deck without its wave file hides marks 4 and 6 and disables the run", "00000",
         after({E::TitleClosed, E::InitClosed, E::LayerClosed, E::WaveClosed, E::CaseSaved, E::DeckLoaded,
                E::DeckWaveNotFound}),
         with({B::New, B::LoadControl, B::Title, B::Save, B::Init, B::Layer, B::Wave, B::WaveSet, B::MakeDat}),
         "111000", "11100"},
    };
    for (const Case& c : cases) {
        StepMachine m;
        std::string steps = c.steps;
        for (E e : c.events) m.apply(e, steps);
        EXPECT_EQ(Usable(m), c.usable) << c.what;
        EXPECT_EQ(Marks(m), c.marks) << c.what;
        EXPECT_EQ(steps, c.stepsAfter) << c.what;
    }
}

TEST(StepMachine, RunningEngineAndMissingEngineLieOverTheTable) {
    StepMachine m;
    std::string steps = "00000";
    for (E e : {E::Activated, E::NewAccepted, E::TitleClosed, E::InitClosed, E::LayerClosed, E::WaveClosed, E::CaseSaved})
        m.apply(e, steps);
    ASSERT_TRUE(m.enabled(B::Morv2));
    m.setEngineRunning(true);
    // Nothing that changes the case or its folders while the engine runs; the end command stays.
    for (B b : {B::New, B::LoadControl, B::ReContrl, B::Title, B::Init, B::Layer, B::Wave, B::WaveSet, B::Save,
                B::Morv2, B::LoadFile})
        EXPECT_FALSE(m.enabled(b)) << static_cast<int>(b);
    EXPECT_TRUE(m.enabled(B::End));
    m.setEngineRunning(false);
    EXPECT_TRUE(m.enabled(B::Title));
    EXPECT_TRUE(m.enabled(B::Morv2));
    m.setEngineAvailable(false);
    EXPECT_FALSE(m.enabled(B::Morv2));
    EXPECT_TRUE(m.enabled(B::Save));
    EXPECT_FALSE(m.enabled(B::Send));  // nothing ever makes it usable
}

}  // namespace
}  // namespace morv::app

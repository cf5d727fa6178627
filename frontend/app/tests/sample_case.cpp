// sample_case.cpp - the soil editor's 16-layer sample profile as a case, ready to run.
#include "sample_case.h"

#include <chrono>

#include "keeping_starter.h"
#include "layers/layer_editor.h"
#include "platform/free_space.h"
#include "platform/message_box.h"
#include "temp_folder.h"

namespace morv::app::testing {

CaseData sampleCase() {
    CaseData c = CaseData::startValues();
    // 32 bytes in code page 932: double-byte kanji and kana, a full-width tilde, half-width kana.
    c.TITLE = "16層サンプル地盤 NIS090 ～ ｻﾝﾌﾟﾙ";
    // The soil editor's own sample profile, committed as the editor commits it.
    layers::LayerTable t;
    for (int i = 1; i <= 17; ++i) t.copyRowFrom(c, i);
    layers::storeSampleProfile(t);
    t.storeInto(c);

    // Wave card: the Kobe record in g, 4 header lines, 5 values a line.
    c.KIND = 1;
    c.IFGPRT = 0;
    c.IWDIV = 0;
    c.NDATA = 4096;
    c.DT = 0.01f;
    c.TEND = 20;
    c.PMUL = 9.81f;
    c.PMAX = 0;
    c.FORMT = "(5E15.6)";
    c.NSKP = 4;
    c.LDTTL = "NIS090.AT2";
    c.StepState = "11110";
    return c;
}

CaseData sampleCaseIn(const std::filesystem::path& folder, const std::filesystem::path& waveSource,
                      const std::filesystem::path& engineExe) {
    namespace fs = std::filesystem;
    const fs::path data = folder / "data", waves = folder / "waves";
    fs::create_directories(data);
    fs::create_directories(waves);
    const fs::path wave = waves / waveSource.filename();
    fs::copy_file(waveSource, wave, fs::copy_options::overwrite_existing);
    CaseData c = sampleCase();
    c.WaveFolder = FolderText(waves);
    c.WavePath = wave.string();
    c.DataFolder = FolderText(data);
    c.EngineFolder = FolderText(engineExe.parent_path());
    c.CaseName = "sample";
    return c;
}

std::string runSampleCase(Session& session, const std::filesystem::path& folder,
                          const std::filesystem::path& waveSource, const std::filesystem::path& engineExe) {
    session.caseData = sampleCaseIn(folder, waveSource, engineExe);
    platform::ScriptedMessageBox messages;
    platform::FixedFreeSpace freeSpace;
    KeepingStarter starter(folder);
    EngineRunSeams seams{messages, freeSpace, starter, {}, std::chrono::milliseconds(5), {}};
    const EngineRunReport run = RunCase(session.caseData, seams, session.results, session.depth);
    if (run.outcome == EngineRunOutcome::Succeeded) return {};
    return messages.shown.empty() ? "the run failed without a message" : messages.shown.front().text;
}

}  // namespace morv::app::testing

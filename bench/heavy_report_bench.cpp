// heavy_report_bench - what the front end does with the heaviest case after the engine ran it:
// the import of "F.20", "ResultW.out", the report's build at its first activation, a second
// activation with nothing changed, its PDF export and its print to a file.
//
// The case is made through the front end's own classes: the soil editor's sample profile drawn
// out to 99 layers (two clay layers above the water table over 97 saturated Ramberg-Osgood sand
// layers of 1 m), drainage with a free surface (KUBC 2), renewal of the reversal stresses at
// every step (IRVMAX 1), Rayleigh damping, and a wave of its own making: 65,536 values at
// 0.01 s (a swept sine under a rising and falling envelope, peak 3 m/s2), run to 655.3 s, so
// that 65,531 steps are stored. 199 histories are selected for "ResultW.out" (the acceleration
// of the 100 nodes and the strain of the 99 layers). The deck is written by the run's deck
// writer and the real engine runs it in a fresh folder under the system's temporary folder;
// the folder is removed at the end.
//
// Each step is timed on its own (wall time), and the peak memory of the process (the resident
// set's high-water mark) is printed after each, so the table shows which step sets it. The
// import runs twice, as in a second run of one session (the second import replaces the
// results of the first); for each of the two the peak of that import alone is printed too
// (the high-water mark is reset before it, where the system allows).
//
//   build/bench/bench_heavy_report ENGINE [--seconds S] [--keep DIR]
//     ENGINE      the engine program (build/engine/IO.Morv)
//     --seconds S a shorter run of S seconds of the same wave (for a quick look)
//     --keep DIR  work in DIR and keep its files; when DIR already holds the engine's "F.20"
//                 of the same case, the engine is not run again (for comparing front ends);
//                 the report window's picture and its PDF stay there too
#include <QApplication>
#include <QEvent>
#include <QPrinter>

#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#include "app/result_store.h"
#include "app/run_case.h"
#include "app/selected_waves.h"
#include "app/session.h"
#include "bench_folder.h"
#include "report/report_window.h"
#include "sample_case.h"

namespace {

namespace fs = std::filesystem;
using namespace morv;

constexpr int kLayers = 99;
constexpr int kWaveValues = 65536;
constexpr float kDt = 0.01f;

double PeakMegabytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// Resets the resident set's high-water mark, so that the next reading of StepPeakMegabytes is the
// peak of what runs after it (Linux: "5" written to /proc/self/clear_refs). False when the
// system does not allow it.
bool ResetStepPeak() {
    std::ofstream f("/proc/self/clear_refs");
    return static_cast<bool>(f << "5" << std::flush);
}

// The resident set's high-water mark since the last reset (VmHWM of /proc/self/status), in MB
// of 2^20 bytes; -1 when it cannot be read.
double StepPeakMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return -1;
}

// Runs the step and prints its wall time and the peak memory so far.
double Timed(const char* what, const std::function<bool()>& step) {
    const auto t0 = std::chrono::steady_clock::now();
    const bool ok = step();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%-44s %8.3f s   peak %7.1f MB%s\n", what, s, PeakMegabytes(), ok ? "" : "   FAILED");
    std::fflush(stdout);
    if (!ok) throw std::runtime_error(std::string(what) + " failed");  // the folder is removed on the way out
    return s;
}

// The wave: a sine swept from 0.3 to 6 Hz under a sin^2 envelope over the whole record, in
// m/s2, written five values a line as the wave card's "(5E15.6)" reads them.
void WriteWave(const fs::path& file) {
    std::ofstream out(file, std::ios::binary);
    const double T = kWaveValues * static_cast<double>(kDt);
    char buf[32];
    for (int k = 0; k < kWaveValues; ++k) {
        const double t = k * static_cast<double>(kDt);
        const double f = 0.3 + 5.7 * t / T;
        const double env = std::pow(std::sin(M_PI * t / T), 2);
        std::snprintf(buf, sizeof buf, "%15.6E", 3.0 * env * std::sin(2 * M_PI * f * t));
        out << buf;
        if (k % 5 == 4 || k + 1 == kWaveValues) out << "\r\n";
    }
}

// The heavy case, from the sample case: layers 1 and 2 are the sample's clay layers 1 and 2,
// layers 3..99 repeat its saturated sand layers 6..11 at 1 m each, with the overburden of
// their depth. The base is the sample's.
app::CaseData HeavyCase(const fs::path& data, const fs::path& wave, const fs::path& engine, float seconds) {
    const app::CaseData s = app::testing::sampleCase();
    app::CaseData c = s;
    c.TITLE = "Heavy case: 99 layers, 97 saturated sand layers";
    c.NL = kLayers;
    c.NLW = kLayers - 2;
    c.updateWlay();
    c.KUBC = 2;
    c.IRVMAX = 1;
    c.IDAMP = 2;
    c.ALPHA = 0.0f;
    c.BETA = 0.00095f;
    auto copyRow = [&](int to, int from) {
        const auto t = static_cast<std::size_t>(to), f = static_cast<std::size_t>(from);
        for (auto* rows : {&c.LayGamma, &c.LayVs, &c.LayG0, &c.LayN, &c.LayFc, &c.LayD50, &c.LayMv, &c.LayPerm,
                           &c.LayRefStrain, &c.LayTauF, &c.LayPhi, &c.LayThetaS, &c.LayR20, &c.LayR5, &c.LayBp,
                           &c.LayBu, &c.LayCA, &c.LayCB, &c.LayCC, &c.LayROBETA, &c.LayROSTRN, &c.LaySimGAMLIQ})
            (*rows)[t] = (*rows)[f];
        for (auto* rows : {&c.LayIFGST, &c.LayIFGEF, &c.LayG0Mode, &c.LayRFType, &c.LaySimIPHI, &c.LaySimNSUB,
                           &c.LaySimILIQ})
            (*rows)[t] = (*rows)[f];
    };
    const int base = s.NL + 1;
    copyRow(kLayers + 1, base);  // the base row first: the layer rows below overwrite the sample's
    for (int i = 3; i <= kLayers; ++i) copyRow(i, 6 + (i - 3) % 6);
    double depth = 0, sigV = 0;
    for (int i = 1; i <= kLayers; ++i) {
        const auto u = static_cast<std::size_t>(i);
        const double thick = i <= 2 ? s.LayThick[u] : 1.0;
        c.LayBelowWater[u] = i >= 3 ? 1 : 0;
        if (i >= 3) c.LayPerm[u] = 1.0e-4f;  // drained through the free surface: m/s
        c.LayThick[u] = static_cast<float>(thick);
        c.LayMidDepth[u] = static_cast<float>(depth + thick / 2);
        const double unit = c.LayGamma[u] - (i >= 3 ? 1.0 : 0.0);  // effective unit weight
        c.LaySigV[u] = static_cast<float>(sigV + unit * thick / 2);
        c.LaySigM[u] = static_cast<float>(c.LaySigV[u] * 2.0 / 3.0);
        depth += thick;
        sigV += unit * thick;
        c.LayDepth[u] = static_cast<float>(depth);
    }
    c.LayBelowWater[static_cast<std::size_t>(kLayers + 1)] = 1;

    c.KIND = 1;
    c.NDATA = kWaveValues;
    c.DT = kDt;
    c.TEND = seconds;
    c.PMUL = 1.0f;
    c.PMAX = 0;
    c.FORMT = "(5E15.6)";
    c.NSKP = 0;
    c.LDTTL = wave.filename().string();
    c.WavePath = wave.string();
    c.WaveFolder = wave.parent_path().string() + "/";
    c.DataFolder = data.string() + "/";
    c.EngineFolder = engine.parent_path().string() + "/";
    c.CaseName = "heavy";
    c.OutWaveSel = {};
    for (int row = 1; row <= kLayers + 1; ++row) c.OutWaveSel[1][static_cast<std::size_t>(row)] = 1;
    for (int row = 1; row <= kLayers; ++row) c.OutWaveSel[5][static_cast<std::size_t>(row)] = 1;
    return c;
}

// Points the document's polylines keep.
std::size_t KeptPoints(const platform::PreviewDocument& doc) {
    std::size_t n = 0;
    for (int p = 1; p <= doc.pageCount(); ++p) n += doc.page(p).ops.pointCount();
    return n;
}

}  // namespace

int Run(int argc, char** argv);

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

int Run(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s ENGINE [--seconds S] [--keep DIR]\n", argv[0]);
        return 2;
    }
    const fs::path engine = fs::absolute(argv[1]);
    float seconds = 655.3f;
    fs::path keep;
    for (int i = 2; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--seconds") seconds = std::stof(argv[i + 1]);
        if (std::string(argv[i]) == "--keep") keep = fs::absolute(argv[i + 1]);
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");  // xcb under Xvfb for a look
    QApplication qt(argc, argv);

    bench::BenchFolder scratch;
    const fs::path folder = keep.empty() ? scratch.path() : keep;
    const fs::path data = folder / "data", waves = folder / "waves";
    const bool rerun = !keep.empty() && fs::exists(data / "F.20");
    fs::create_directories(data);
    fs::create_directories(waves);
    const fs::path wave = waves / "SWEEP655.acc";
    WriteWave(wave);

    app::Session session;
    session.caseData = HeavyCase(data, wave, engine, seconds);
    const app::CaseData& c = session.caseData;
    std::printf("heavy case: %d layers, %d wave values at %.2f s, run to %.1f s\n", c.NL, c.NDATA, c.DT, c.TEND);

    if (!rerun) Timed("engine run (deck, IO.Morv)", [&] {
        if (!app::CaseDeckWriter(c)(data / "FORT.5", c.LDTTL)) return false;
        fs::copy_file(wave, data / c.LDTTL, fs::copy_options::overwrite_existing);
        const std::string command = "cd '" + data.string() + "' && '" + engine.string() + "' </dev/null >stdout.txt 2>stderr.txt";
        if (std::system(command.c_str()) == 0) return true;
        (void)std::system(("tail -n 5 '" + (data / "stderr.txt").string() + "' '" + (data / "stdout.txt").string() + "' >&2").c_str());
        return false;
    });
    std::printf("F.20: %.0f MB\n", static_cast<double>(fs::file_size(data / "F.20")) / 1e6);

    const app::EngineRunCase run = app::EngineRunCaseFrom(c);
    app::TimeHistoryImport request;
    request.file = data / "F.20";
    request.nl = run.nl;
    request.iwdiv = run.iwdiv;
    request.dt = run.dt;
    request.layDepth = run.layDepth;
    request.layMidDepth = run.layMidDepth;
    for (const char* which : {"import of F.20 (first run)", "import of F.20 (second run)"}) {
        const bool reset = ResetStepPeak();
        Timed(which, [&] { return app::ImportTimeHistories(request, session.results, session.depth).ok(); });
        if (reset) std::printf("  peak of this import alone: %.1f MB\n", StepPeakMegabytes());
    }
    std::printf("stored steps: %d\n", session.results.ResStepCount());
    if (keep.empty()) fs::remove(data / "F.20");
    const fs::path table = folder / "ResultW.out";
    Timed("\"ResultW.out\" (199 histories)", [&] {
        return app::WriteSelectedWaves(table, session.results, run.selection, run.nl, run.ndata, run.dt) ==
               app::SelectedWavesStatus::Written;
    });
    std::printf("ResultW.out: %.0f MB\n", static_cast<double>(fs::file_size(table)) / 1e6);
    if (keep.empty()) fs::remove(table);

    report::ReportWindow w({session.caseData, session.results, session.plotItems, session.depth, session.wavePlan});
    w.show();
    QEvent activate(QEvent::WindowActivate);
    Timed("report: first activation (build)", [&] {
        QCoreApplication::sendEvent(&w, &activate);
        return w.document().pageCount() == 38;
    });
    std::printf("points kept by the pages' polylines: %zu\n", KeptPoints(w.document()));
    Timed("report: second activation, nothing changed", [&] {
        QCoreApplication::sendEvent(&w, &activate);
        return w.document().pageCount() == 38;
    });
    QCoreApplication::processEvents();  // the window lays itself out as it would on screen
    if (!keep.empty()) w.grab().save(QString::fromStdString((folder / "report_window.png").string()));
    const fs::path pdf = folder / "report.pdf";
    Timed("report: \"PDF保存\"", [&] { return w.document().exportPdf(pdf); });
    std::printf("PDF: %.1f MB\n", static_cast<double>(fs::file_size(pdf)) / 1e6);
    const fs::path printed = folder / "printed.pdf";
    Timed("report: print to file", [&] {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(printed.string()));
        return w.document().printTo(printer);
    });
    std::printf("peak memory of the process: %.1f MB\n", PeakMegabytes());
    return 0;
}

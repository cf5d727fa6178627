// wave_dialog_logic.h - the input-motion dialog (frmWAVE) without its widgets: the kinds of input
// motion, the boxes as texts, the file choice, "Sample Data", the preview's reading and figure
// plan, and the checks and stores of "設定して閉じる".
//
// Conventions
//  * The boxes hold texts, as the widgets do; numbers are read from them with the text
//    conventions (text/number_text.h): the leading number, whole numbers rounded half to even.
//  * The dialog is made anew at each opening and fills its boxes from the case; what outlives an
//    opening (the preview's value buffer, its largest value, and what the last successful preview
//    read) is WavePreviewMemory, which the program keeps for its whole run.
//  * The previewed mark is not a flag of its own: the wave counts as previewed exactly when the
//    last successful preview read the file, format, skipped lines and number of values that the
//    dialog now names. Choosing another file, "Sample Data", or editing the format, the skipped
//    lines or the number of values therefore makes the close read the file again, so a case is
//    never stored with a wave that was not read.
//  * Closing also refuses values that the wave card of the input deck cannot carry as typed (its
//    fixed columns would hold another time step or end time, a "*" field, a cut format), a
//    format or wave file name that the case file and the deck would refuse (CaseTextRefusal), and
//    a calculation longer than the result store can take (65,536 stored steps).
//  * Message texts and titles are UTF-8; message boxes go through platform::MessageBox. A
//    message without a title of its own is titled with the program's title.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/case_data.h"
#include "app/wave_reader.h"
#include "platform/message_box.h"

namespace morv::app {

// The name of the sample wave file beside the program.
inline constexpr const char* kSampleWaveName = "ELCenNS.acc";

// The boxes of the dialog that a check can put the focus on.
enum class WaveBox { None, NDATA, DT, TEND, PMUL, PMAX, FORMT, NSKP, IWDIV, LDTTL };

// What the dialog's controls hold.
struct WaveDialogBoxes {
    int kind = 1;     // the chosen option of optKIND: 1 acceleration, 2 velocity, 3 displacement, 4 sine
    int ifgprt = 0;   // chkIFGPRT (never visible)
    std::string ndata, dt, tend, pmul, pmax, formt, nskp, iwdiv;
    std::string ldttl;  // read-only box: the wave file name without folder
    bool operator==(const WaveDialogBoxes&) const = default;
};

// The controls that depend on the kind (ShowKindControls).
struct WaveKindControls {
    std::string pmulLabel;     // lblPMUL
    std::string pmaxLabel;     // lblPMAX
    bool fileControls = true;  // format, skipped lines, file name, file button, preview button enabled
    bool caution = true;       // lblCaution shown
};
WaveKindControls KindControls(int kind);

// The box that Enter leads to from `box` (txtNDATA -> txtDT -> txtTEND -> txtPMUL -> txtPMAX ->
// txtFORMT -> txtNSKP -> txtIWDIV -> txtNDATA; for the sine kind txtPMAX leads to txtIWDIV).
WaveBox NextWaveBox(WaveBox box, int kind);

// The unit of the kind in the preview's maximum label.
std::string WaveUnit(int kind);

// What the preview draws, worked out from the boxes after the read, before anything is drawn.
struct WavePreviewPlan {
    int error = kWaveOk;  // a failure before the drawing starts (no number of steps, no width)
    int count = 0;        // c: values read (the NDATA box after the read)
    float dt = 0;         // time step
    float tend = 0;       // end time
    long long steps = 0;  // a: the end time over the time step, rounded half to even
    double width = 0;     // W: the larger of c and a; x runs 0..W
    float maxAbs = 0;     // largest absolute value read
    std::vector<std::string> warnings;  // shown in order before the picture is cleared
    bool zeroWave = false;  // every value read is 0: the trace cannot be normalised (error 11)
    std::string label;      // "max= ... (original= ...)"
};
WavePreviewPlan PlanWavePreview(const WaveDialogBoxes& boxes, float maxAbs);

// The maximum the preview's label shows, in double precision so that a product beyond the single
// range is seen as such: the largest absolute value read times the number in the multiplier box,
// or the number in the wanted-maximum box when that product (in single precision) is below
// 0.000001; with the box it comes from.
struct WaveLabelMaximum {
    double value = 0;
    WaveBox box = WaveBox::PMUL;
};
WaveLabelMaximum LabelMaximum(const WaveDialogBoxes& boxes, float maxAbs);

// A refusal of the dialog: its message and the box that takes the focus.
struct WaveRefusal {
    std::string message;
    WaveBox box = WaveBox::None;
};

// Whether the wave scaled as the boxes say fits single precision: the largest absolute value
// read times the number in the multiplier box (what the label shows, and more than the engine's
// scaled maximum, the multiplier being the box over 100), and the label's maximum whatever box it
// comes from. The refusal names the box; nothing when both fit or nothing was read (a wave of
// zeros scales to zeros). The sine wave reads no file: its amplitude box (the peak in cm/s/s)
// must fit single precision and its period box be positive ("入力値が０もしくは負の値です．").
std::optional<WaveRefusal> ScaledWaveRefusal(const WaveDialogBoxes& boxes, float maxAbs);

// Whether the calculation wave that the analysis forms from the boxes and the values read holds
// its accelerations, velocities and displacements in single precision, as the analysis demands
// of it: the wave scaled, cut to the run or padded with zeros, subdivided, and integrated or
// differentiated at the step (the sine wave generated), in the analysis's double-precision
// arithmetic on the values the deck carries. A velocity or displacement record is differentiated
// into accelerations larger than its peak, and a sine of a long period integrated into
// displacements larger than its amplitude. The refusal names the box that scales the wave (for
// the sine, the amplitude); nothing when the wave fits, or when a box it needs holds a value that
// the dialog refuses by another check.
std::optional<WaveRefusal> CalculationWaveRefusal(const WaveDialogBoxes& boxes, const WaveBuffer& buffer);

// Whether the run that a time step `dt` and an end time `tend` (both positive) make is one the
// front end takes: an end time of 1000 s or more, or more than 65536 steps, are refused naming
// the end time; nothing when it fits.
std::optional<WaveRefusal> RunLengthRefusal(float dt, float tend);
// Whether the analysis takes the steps of that run, subdivided `iwdiv` times for a recorded wave
// (at most kMaxCalculationSteps; refused naming the subdivision), and the results keep a slot for
// every step (the run keeps every IWDIV-th record): refused naming the end time when not.
inline constexpr long long kMaxCalculationSteps = 50'000'000;
std::optional<WaveRefusal> RunSlotsRefusal(float dt, float tend, int iwdiv, bool sine);

// A time tick of the preview: at x, from y = -1 down to y = -1.2 (long, every ten seconds) or
// -1.1. Ticks are made only inside the drawing, at most one per second of its width and never
// more than kMaxWaveTicks. Seconds that stand nearer than kPreviewTickRoom of the drawing's
// width (about a pixel of the dialog's picture) would run together: the ticks are then every
// tenth, hundredth, ... second (platform::AxisMarks::Stride), and every tenth of those is long.
struct WaveTick {
    double x = 0;
    bool longTick = false;
};
inline constexpr int kMaxWaveTicks = 100000;
inline constexpr double kPreviewTickRoom = 1.0 / 500;
std::vector<WaveTick> WavePreviewTicks(float dt, double width);

// Error numbers of the preview beyond those of the reader (wave_reader.h).
enum WavePreviewError : int {
    kWaveBadScale = 5,      // the drawing would have no width
    kWaveDivideByZero = 11, // a time step of 0, or a wave of zeros
    kWaveDriveNotReady = 71,
};

// The message a failed preview shows.
std::string WavePreviewErrorText(int error);
inline constexpr const char* kWaveRespecifyMessage = "入力波形ファイルを再指定して下さい";

// What outlives an opening of the dialog.
struct WavePreviewMemory {
    WaveBuffer buffer;
    // What the last successful preview read: the file, the format and skipped-lines texts, and
    // the number of values it left in the NDATA box.
    struct Read {
        std::string path, format, nskp, ndata;
        bool operator==(const Read&) const = default;
    };
    std::optional<Read> lastRead;
};

struct WaveCloseResult {
    bool closed = false;           // the case was stored and the dialog closes
    WaveBox focus = WaveBox::None; // a failed check puts the focus here, its text selected
};

struct WavePreviewResult {
    bool drawn = false;            // the wave was read and drawn
    WaveBox focus = WaveBox::None; // a refused box takes the focus, its text selected
    explicit operator bool() const { return drawn; }
};

class WaveDialogLogic {
public:
    // Draws the plan into the picture (the window binds it to its drawing surface).
    using Drawer = std::function<void(const WavePreviewPlan&, const WaveBuffer&)>;
    // Clears the picture.
    using Clearer = std::function<void()>;

    // installFolder: the folder of the running program, ending with the path separator.
    WaveDialogLogic(CaseData& c, WavePreviewMemory& memory, platform::MessageBox& messages,
                    std::string installFolder);

    // Form_Load: the boxes from the case (format, skipped lines and file name only for kinds 1
    // to 3), the wave folder and path from the case.
    void load();

    WaveDialogBoxes boxes;
    std::string waveFolder;  // the dialog's wave folder and path, stored on a successful close
    std::string wavePath;

    void setDrawer(Drawer d) { drawer_ = std::move(d); }
    void setClearer(Clearer c) { clearer_ = std::move(c); }

    // The file-open dialog's starting folder (the wave folder, or the data folder when it is
    // empty) and proposed name (the file name box).
    std::string fileDialogFolder() const;
    std::string fileDialogName() const { return boxes.ldttl; }
    // The user chose `fullPath` in the file-open dialog.
    void fileChosen(const std::string& fullPath);

    // "Sample Data": the sample file beside the program and its settings; nothing read or stored.
    void sampleData();

    // Whether the wave the boxes name was read by the last successful preview.
    bool previewed() const;

    // "表示": reads the wave file with the boxes' settings (lowering the NDATA box when the file
    // holds fewer values), refuses a scaling the preview or the engine cannot hold
    // (ScaledWaveRefusal, with the box to focus), shows the preview's warnings and draws. Not
    // drawn, with the error message shown, when anything fails: the picture is then cleared, so
    // that nothing of an earlier preview stands beside the name of the file that failed.
    WavePreviewResult preview();

    // "設定して閉じる": the checks in their order (among them the soil column stepped at the new
    // time step, AnalysisColumn), the wave read when not yet previewed, the scaling of the wave
    // read checked as the preview checks it, the stores into the case and the plausibility
    // warnings. The caller marks step 4 on the main window when it returns closed.
    WaveCloseResult close();

private:
    CaseData& c_;
    WavePreviewMemory& memory_;
    platform::MessageBox& messages_;
    std::string installFolder_;
    Drawer drawer_;
    Clearer clearer_;
};

}  // namespace morv::app

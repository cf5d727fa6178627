// case_data.h - the front end's one case in memory.
//
// Conventions
//  * Member names are the quantity names shared by the case file, the input deck and the dialogs
//    (ISTP, KUBC, NL, NLW, LayThick, OutWaveSel, ...), so that every module finds them by name.
//  * Types follow the stored quantities: 16-bit whole numbers are std::int16_t, the 32-bit count
//    NDATA is std::int32_t, reals are single precision (float), texts are UTF-8 std::string.
//    Conversion to code page 932 happens only where a file is written or read.
//  * Per-layer arrays hold rows 0..100: row 0 is the ground surface and always holds 0 (the
//    depth arrays use it as the depth of the top of layer 1), rows 1..NL are the layers from the
//    top down, row NL+1 is the base. At most 99 layers. Rows beyond NL+1 keep what they hold.
//  * OutWaveSel[kind][row]: kind 0..6 (1 acceleration, 2 velocity, 3 displacement, 4 shear
//    stress, 5 shear strain, 6 pore-pressure ratio), row 0..100; 1 = selected.
//  * Folders end with the path separator. A default-constructed CaseData is the state before the
//    main window's load step: every number 0, every text empty.
//  * The stored result-step count (ResStepCount) belongs to the result store, not to the case;
//    the case file carries it beside the case (see case_file.h).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace morv::app {

struct CaseData {
    static constexpr int kRows = 101;      // rows 0..100
    static constexpr int kMaxLayers = 99;  // NL + 1 <= 100
    static constexpr int kKinds = 7;       // output kinds 0..6
    static constexpr std::int32_t kMaxWaveValues = 65536;

    using RealRows = std::array<float, kRows>;
    using IntRows = std::array<std::int16_t, kRows>;

    // Run controls (deck cards 1 and 2).
    std::string TITLE;
    std::int16_t IRCAL = 0;   // 0 = dynamic equilibrium performed, 1 = not
    std::int16_t IPHI = 0;    // 0 = 1.6 x phase-transformation angle, 1 = ordinary friction angle
    std::int16_t IRNM = 0;    // mass-matrix renewal setting
    std::int16_t IRVMAX = 0;  // steps between renewals of the stress-strain history
    std::int16_t NPRC = 0;    // listing interval of current values (case file only)
    std::int16_t NPRM = 0;    // listing interval of interval maxima (case file only)
    std::int16_t ISTP = 0;    // 1 effective stress, 0 total stress
    std::int16_t KUBC = 0;    // drainage: 0 none, 1 fixed water table, 2 moving free surface
    std::int16_t INDELA = 0;  // base: 1 elastic, 0 rigid
    std::int16_t IDAMP = 0;   // damping: 1 none, 2 Rayleigh, 3 per layer (0 = 1)
    std::int16_t NREV = 0;    // memorised strain-reversal points
    float ACG = 0;            // gravity, m/s/s
    float RHOW = 0;           // unit weight of water, tf/m3
    float MS = 0;             // surcharge, tf/m2
    float ALPHA = 0;          // Rayleigh coefficient of the mass matrix
    float BETA = 0;           // Rayleigh coefficient of the stiffness matrix

    // Layer counts. Invariant after every read or write of a case: Wlay = NL - NLW + 1.
    std::int16_t NL = 0;    // number of layers, 1..99
    std::int16_t Wlay = 0;  // first layer at or below the water table
    std::int16_t NLW = 0;   // layers at or below the water table

    // Per-layer arrays, rows 0..100.
    IntRows LayBelowWater{};  // 1 = row at or below the water table
    RealRows LayDepth{};      // depth of the layer bottom, m
    RealRows LayThick{};      // thickness, m
    RealRows LayMidDepth{};   // depth of the layer middle, m
    RealRows LayGamma{};      // unit weight, g/cm3 (tf/m3)
    RealRows LaySigV{};       // effective overburden at the middle, tf/m2
    RealRows LaySigM{};       // mean effective principal stress, tf/m2
    RealRows LayVs{};         // shear-wave velocity, m/s
    RealRows LayG0{};         // initial shear modulus from Vs, tf/m2 (base row: base modulus)
    RealRows LayN{};          // SPT N value
    RealRows LayFc{};         // fines content, %
    RealRows LayD50{};        // mean grain size, mm
    RealRows LayMv{};         // volume compressibility, cm2/kgf
    RealRows LayPerm{};       // permeability, m/s
    RealRows LayRefStrain{};  // reference strain, %
    RealRows LayTauF{};       // ultimate shear strength, tf/m2
    RealRows LayPhi{};        // internal friction angle, degrees
    RealRows LayThetaS{};     // phase-transformation angle, degrees
    RealRows LayR20{};        // liquefaction strength ratio at 20 cycles
    RealRows LayR5{};         // liquefaction strength ratio at 5 cycles
    RealRows LayBp{};         // pore-pressure model constant Bp
    RealRows LayBu{};         // pore-pressure model constant Bu
    IntRows LayIFGST{};       // 1 = friction angle given, 0 = strength given
    IntRows LayIFGEF{};       // 1 clay, 0 sand
    IntRows LayG0Mode{};      // 1 = modulus from confining pressure (CA, CB, CC), 0 = from Vs
    RealRows LayCA{};         // coefficient CA
    RealRows LayCB{};         // coefficient CB
    RealRows LayCC{};         // exponent CC
    IntRows LayRFType{};      // 1 hyperbolic, 2 Ramberg-Osgood
    RealRows LayROBETA{};     // Ramberg-Osgood r
    RealRows LayROSTRN{};     // Ramberg-Osgood alpha
    IntRows LaySimIPHI{};     // element simulation: 0 = low-confinement friction angle used
    IntRows LaySimNSUB{};     // element simulation: 1 undrained, 0 drained
    IntRows LaySimILIQ{};     // element simulation criterion: 0 complete, 1 strain, 2 initial
    RealRows LaySimGAMLIQ{};  // element simulation strain criterion, %

    // Input motion (deck wave card).
    std::int16_t KIND = 0;    // 1 acceleration, 2 velocity, 3 displacement, 4 sine
    std::int16_t IFGPRT = 0;  // 1 = engine prints the calculation wave
    std::int16_t IWDIV = 0;   // divisions of each wave interval
    std::int32_t NDATA = 0;   // number of wave values, at most 65,536
    float DT = 0;             // time interval, s
    float TEND = 0;           // end time, s
    float PMUL = 0;           // amplitude multiplier (dialog value / 100)
    float PMAX = 0;           // specified maximum (dialog value / 100); sine: period / 100
    std::string FORMT;        // wave format in edit-descriptor notation, <= 16 characters
    std::int16_t NSKP = 0;    // header lines to skip
    std::string LDTTL;        // wave file name without folder
    std::string WaveFolder;   // folder of the wave file
    std::string WavePath;     // full path of the wave file

    // Output time-history selection, [kind 0..6][row 0..100]; the selected-waves file takes it
    // as it stands.
    using OutWaveSelTable = std::array<IntRows, kKinds>;
    OutWaveSelTable OutWaveSel{};

    // Folders, file names and the step string.
    std::string WorkFolder;    // workspace folder
    std::string DataFolder;    // deck, engine run and result folders live here
    std::string EngineFolder;  // folder of the engine program copy
    std::string CasePath;      // full path of the current case file
    std::string CaseName;      // case file name without ".dat"
    std::string StepState;     // 5 characters, "1" at k when step k is done

    // The values the main window gives the case when it loads. Folders stay empty: the
    // workspace preparation sets WorkFolder, DataFolder, WaveFolder and EngineFolder.
    static CaseData startValues();

    // Puts the case back to a new analysis. Keeps WorkFolder, DataFolder, EngineFolder,
    // CasePath, CaseName and WavePath; the caller also sets the result store's step count to 0.
    void resetForNewAnalysis();

    // Wlay := NL - NLW + 1.
    void updateWlay() { Wlay = static_cast<std::int16_t>(NL - NLW + 1); }

    // Checks the counts that index the arrays: NL 1..99, NLW 0..NL, NDATA 0..65,536, and a
    // step string of five "0"/"1" characters. Returns the message of the first failure, or
    // nothing when the case is sound.
    std::optional<std::string> checkCounts() const;

    // The part of checkCounts that decides how many rows a file carries: NL 1..99, NLW 0..NL.
    std::optional<std::string> checkLayerCounts() const;

    bool operator==(const CaseData&) const = default;
};

// The names under which the case file and the input deck refuse the case's texts.
inline constexpr const char* kTitleText = "タイトル";
inline constexpr const char* kWaveNameText = "波形ファイル名";
inline constexpr const char* kFormatText = "入力フォーマット";

// Why the case file and the input deck would refuse `text` as the text named `what`, by their
// own check of every text they write (text::Cp932Texts): "波形ファイル名の「é」（U+00E9）は…".
// Nothing when they carry it. A step dialog refuses such a text where it is typed or chosen,
// so that no step is done with a text the save would refuse.
std::optional<std::string> CaseTextRefusal(const std::string& text, const char* what);

}  // namespace morv::app

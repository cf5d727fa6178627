// case_file.h - the case file (*.dat): writer, tolerant reader, and the soil editor's variant.
//
// Conventions
//  * The file is code page 932 text with CR LF line ends. Text lines hold a text as it stands;
//    value lines hold numbers in print form (" 40 ", " .5 ", "-2.17 ") in 14-column print zones.
//  * Line order (format version 2.1): header "IO_Morventa 2.1.0"; TITLE; IRCAL IPHI IRNM IRVMAX;
//    NPRC NPRM; ISTP KUBC INDELA IDAMP; NL NLW; per row 1..NL+1 four lines (21 reals and
//    LayIFGST LayIFGEF LayBelowWater; LayG0Mode LayCA LayCB LayCC; the six output selections,
//    each followed by a zone move; LayRFType LayROBETA LayROSTRN); NREV ACG RHOW MS ALPHA BETA;
//    the marker 1, DataFolder, WaveFolder; LDTTL; FORMT; KIND IFGPRT IWDIV NDATA DT TEND PMUL
//    PMAX NSKP; ResStepCount; StepState; per row 1..NL+1 LaySimIPHI LaySimNSUB LaySimILIQ
//    LaySimGAMLIQ.
//  * The soil editor's variant replaces the marker and the two folder lines by one line: the
//    wave folder when it differs from the engine folder, else an empty line.
//  * A folder line holds the folder as it stands. A folder whose name code page 932 does not
//    hold (a home folder "café") is written relative to the case file's own folder instead, as
//    "./" for that folder itself, "./sub/" or "../waves/", and a line that begins with "./" or
//    "../" is read back relative to the folder the file is read from; a reader that does not
//    know the form still reads the line as a folder. The file stays code page 932.
//  * A case file is written only where it reads back to the same case: a title, a wave file
//    name, a format or a folder that no line can carry in code page 932 (an "é" or an emoji,
//    not relative to the case file's folder) is refused before anything is written, naming the
//    character, as a real that is not finite is; it never becomes "?".
//  * Reading is tolerant: values are separated by blanks, commas or line ends, and after the
//    last value of a line reading goes on at the next line. Files of format version 1 and files
//    without a header line (they begin with the title) lack the Ramberg-Osgood line of each row;
//    their rows get the hyperbolic model with r = 0 and alpha = 0.
//  * A case is never half-read: the file is parsed into a copy of the current case, the counts
//    are checked, and only a sound case replaces the current one.
//  * Paths are std::filesystem paths; texts inside CaseData are UTF-8.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/case_data.h"
#include "text/text_file.h"

namespace morv::app {

// Which writer produced the folder lines.
enum class CaseFileForm {
    Main,   // marker line 1, DataFolder, WaveFolder
    Editor  // one line: WaveFolder when it differs from EngineFolder, else empty
};

inline constexpr const char* kCaseFileHeader = "IO_Morventa 2.1.0";

// The bytes of the case file of this case (rows 1..NL+1; NL must be 1..99), written as the file
// `caseFile` (its folder is the base of the folder lines code page 932 holds only relative to
// it; without it they stand as they are).
std::string caseFileBytes(const CaseData& c, std::int32_t ResStepCount,
                          CaseFileForm form = CaseFileForm::Main, const std::filesystem::path& caseFile = {});

// The first real of the case (rows 1..NL+1; NL must be 1..99) that is not a finite number,
// named as the writers name it ("2層目のLayDepthが有限の数値ではありません（Inf）"); nothing
// when the case file can hold every one.
std::optional<std::string> nonFiniteCaseValue(const CaseData& c);

// Sets Wlay := NL - NLW + 1, then writes the case file whole (temporary file and rename).
// Refuses a case whose counts do not index the arrays, one with a real that is not a finite
// number (which the reader would refuse), and one with a text or folder that code page 932
// cannot carry (which would read back as another), naming the first; a failure leaves any
// existing file as it was and says why.
text::FileResult writeCaseFile(const std::filesystem::path& path, CaseData& c,
                               std::int32_t ResStepCount, CaseFileForm form = CaseFileForm::Main);

// Outcome of reading a case file.
struct CaseFileRead {
    bool ok = false;
    std::string error;   // why the file was refused (empty when ok)
    std::string notice;  // the version message to show before going on (may be empty)
    bool hasHeader = false;
    double formatVersion = 0;  // from the header; 0 for a file without a header
    CaseData caseData;         // the case read (only meaningful when ok)
    std::int32_t ResStepCount = 0;
};

// Reads the file into a copy of `current` (rows beyond NL+1, and the wave folder when the file
// leaves it open, keep their values from `current`); `current` itself is not touched. The title,
// the wave file name and the format are read as their boxes take text: a tab that another
// program put there becomes a blank and any other control character goes, so that the case,
// which the program saves under its name before any step, can be saved and run.
CaseFileRead readCaseFile(const std::filesystem::path& path, const CaseData& current);

// Reads the file and, only when it is sound, replaces `current` and `ResStepCount`.
// The returned record carries the error or the version notice.
CaseFileRead loadCaseFile(const std::filesystem::path& path, CaseData& current,
                          std::int32_t& ResStepCount);

// The file a save dialog's choice becomes and the case name it gives: a name (without folder)
// that does not end in ".dat" (compared case-sensitively) gets ".dat" appended and is the case
// name as typed ("CASE.DAT" -> "CASE.DAT.dat", case name "CASE.DAT"); otherwise the case name is
// the name without its ".dat".
struct CaseFileName {
    std::filesystem::path path;
    std::string CaseName;
};
CaseFileName caseFileNameFor(const std::filesystem::path& chosen);

// The check made after saving an effective-stress case with drainage (ISTP = 1, KUBC > 0): the
// message for the first sand layer, from the top, whose permeability is not greater than 0
// ("第2層の透水係数が入力されていません"); nothing when every sand layer has one or the check
// does not apply.
std::optional<std::string> missingPermeability(const CaseData& c);

}  // namespace morv::app

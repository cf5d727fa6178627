// wave_reader.h - reading the user's input wave file for the input-motion preview.
//
// Conventions
//  * A format is written in edit-descriptor notation such as "(8F10.2)". It is turned into a
//    column mask: one character per column of a data line, "0" a skipped column, "2" the first
//    column of a value field, "1" a further column of the field started by the nearest "2" on
//    its left. Columns beyond the end of the mask are not read.
//  * Only the widths of the descriptors matter: the decimals of F10.2 are not applied, a value
//    is the leading number of its field text (text/number_text.h: blanks anywhere ignored, E or
//    D exponent, text without a number reads as 0).
//  * Columns are counted in bytes of the line (the wave files are plain ASCII numbers).
//  * Lines may end in CR LF, LF or CR.
//  * Failures carry the error number by which the input-motion dialog names them (the numbers
//    of the platform's run-time errors): see WaveError. 0 means success.
//  * The value buffer is single precision, indexed 1..100000, allocated once and reused; a read
//    overwrites the entries from 1 up to the number it reads.
#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace morv::app {

// Error numbers of the wave reading.
enum WaveError : int {
    kWaveOk = 0,
    kWaveBadDescriptor = 5,   // a descriptor with no "," or ")" after it: its width cannot be measured
    kWaveOverflow = 6,        // a repeat count or width above 32767, a value beyond single precision
    kWaveMaskTooLong = 7,     // the repeats would make a mask longer than kMaxMaskColumns
    kWaveSubscript = 9,       // nesting deeper than nine open parentheses, a ")" with none open,
                              // more than 100 fields, or more values than the buffer holds
    kWaveNoField = 11,        // the format gives no value field (the line count divides by zero)
    kWaveFileNotFound = 53,   // the wave file cannot be opened
    kWavePastEnd = 62,        // the header lines run past the end of the file
};

// Longest column mask that a format may produce, also for any part of it while it is built.
// A data line that wide is far beyond any recorded wave file; the limit keeps a format such as
// "(9(9(32767X)))" from taking memory at all.
inline constexpr std::size_t kMaxMaskColumns = 1u << 20;

// Most value fields a data line may have.
inline constexpr int kMaxWaveFields = 100;

struct WaveMask {
    std::string mask;  // the column mask; empty on failure
    int error = kWaveOk;
};

// Translates a format (leading and trailing blanks already removed) into its column mask.
// Parentheses nest up to nine deep; a count before a descriptor or a parenthesis repeats it
// (at most 32767); X, H, A give skipped columns, E, F, D, I value fields, each as wide as the
// number after the letter (one column when there is none or it is below 2); every other
// character is ignored. A ")" with no parenthesis open empties the mask built so far. The length
// of the mask is checked before any of it is built: a mask that would exceed kMaxMaskColumns
// fails with kWaveMaskTooLong.
WaveMask FormatToMask(std::string_view format);

struct WaveField {
    int first = 0;  // first column, counted from 1
    int width = 0;  // width in columns
};

struct WaveFieldTable {
    std::vector<WaveField> fields;
    int error = kWaveOk;
};

// The value fields of a column mask in order. More than kMaxWaveFields fields fail with
// kWaveSubscript, a mask without any field with kWaveNoField.
WaveFieldTable FieldTable(std::string_view mask);

// The preview's value buffer: single-precision values 1..kCapacity and the largest absolute
// value read.
class WaveBuffer {
public:
    static constexpr int kCapacity = 100000;
    WaveBuffer() : values_(kCapacity + 1, 0.0f) {}
    float& operator()(int i) { return values_[static_cast<std::size_t>(i)]; }
    float operator()(int i) const { return values_[static_cast<std::size_t>(i)]; }
    float maxAbs = 0.0f;

private:
    std::vector<float> values_;
};

// What the dialog's boxes hold for a read.
struct WaveReadSettings {
    std::string format;  // the format box; blank = the values are separated by commas, blanks or line ends
    int nskp = 0;        // header lines to skip
    int ndata = 0;       // number of values wanted
};

struct WaveReadResult {
    int error = kWaveOk;
    int count = 0;              // values read: the number the dialog's NDATA box must show
    bool ndataChanged = false;  // count differs from the wanted number: the box is set to count
    bool shrinkMessage = false; // the message ShrinkMessageText(count) is shown (fixed columns only)
};

// Reads the wave values from `in` (a wave file opened for reading) into `buffer`:
// skips nskp lines (kWavePastEnd when the file ends first), sets buffer.maxAbs to 0, then reads
// up to ndata values, with the format's fields line by line or, with a blank format, one value
// after another. A file with fewer values is not an error: the count is lowered, with the shrink
// message in fixed-column mode (when the file ends before a needed line, or a line ends before a
// field) and silently in list-directed mode. A field of blanks reads as 0. On failure the buffer
// may hold a partial read.
WaveReadResult ReadWaveFile(std::istream& in, const WaveReadSettings& settings, WaveBuffer& buffer);

// The same, opening the file at `path` (kWaveFileNotFound when it cannot be opened).
WaveReadResult ReadWaveFileAt(const std::string& path, const WaveReadSettings& settings, WaveBuffer& buffer);

// The message shown when the number of values is lowered, and its box title.
std::string ShrinkMessageText(int count);
inline constexpr const char* kShrinkMessageTitle = "波形データが少ない";

}  // namespace morv::app

// finite_values.h - what the writers of the program's files do with a number that is not
// finite.
//
// A file the program writes, it reads back, and its readers refuse Inf and NaN (as the engine
// refuses them in its deck). So a writer passes each real it writes through a FiniteValues,
// which remembers the first one that is not finite with the quantity's name and row, and the
// writer then writes nothing and says why.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace morv::app {

class FiniteValues {
public:
    // `layers`: the number of layers of the rows written, so that the row after them is named
    // as the base.
    explicit FiniteValues(int layers = 0) : layers_(layers) {}

    // Passes v through. The first value that is not finite is remembered with its name and row
    // (row 0: a quantity of the case, not of a row).
    float operator()(float v, std::string_view name, int row = 0);

    // Why the file cannot be written, for the first value that was not finite
    // ("1層目のLayThickが有限の数値ではありません（Inf）", "基盤のLayG0が…", "ACGが…"); nothing
    // when every value was finite.
    const std::optional<std::string>& refusal() const { return refusal_; }

private:
    int layers_;
    std::optional<std::string> refusal_;
};

}  // namespace morv::app

// finite_values.cpp - the first value of a file that is not finite, named for the message.
#include "app/finite_values.h"

#include <cmath>

#include "text/number_text.h"

namespace morv::app {

float FiniteValues::operator()(float v, std::string_view name, int row) {
    if (std::isfinite(v) || refusal_) return v;
    std::string where;
    if (row > layers_)
        where = "基盤の";
    else if (row > 0)
        where = std::to_string(row) + "層目の";
    refusal_ = where + std::string(name) + "が有限の数値ではありません（" + text::generalSingle(v) + "）";
    return v;
}

}  // namespace morv::app

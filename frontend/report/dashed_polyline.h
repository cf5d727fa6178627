// dashed_polyline.h - a dashed polyline made of short solid pieces.
//
// The pen walks along the points first..last and alternates between drawn pieces (on) and
// skipped pieces (off); the phase carries across the corners, so the pattern runs on along
// the whole polyline. Lengths are in the caller's units (twips on screen, mm on paper), and
// the walk is done in single precision. Each call starts on, with a full on length.
//
// One segment is cut into at most kMaxPiecesPerSegment pieces; a segment that needs more (an
// on or off length of 0, or tiny against the segment) is left undrawn from there on, and the
// walk goes on with the next segment in the state it had. One call cuts at most
// kMaxPiecesPerCall pieces in all: the rest of a polyline that needs more is left undrawn. A
// segment with an end or a length that is not a finite number is not walked at all: the pen
// moves on to its end, in the state it had. So every call ends, after a bounded number of
// pieces, whatever the points and lengths.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace morv::report {

inline constexpr int kMaxPiecesPerSegment = 200000;
inline constexpr int kMaxPiecesPerCall = 200000;

// Calls drawPiece(xFrom, yFrom, xTo, yTo) for every drawn piece, in order. first..last index
// both arrays; nothing is drawn when last <= first or an index lies outside the arrays.
void DashedPolyline(float onLength, float offLength, std::span<const float> xs, std::span<const float> ys,
                    std::int32_t first, std::int32_t last,
                    const std::function<void(float, float, float, float)>& drawPiece);

}  // namespace morv::report

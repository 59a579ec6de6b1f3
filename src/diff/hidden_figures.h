#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "macro/drawing_figures.h"

// Everything is drawn in white, and a fill's inner pixels are wholly white: a figure that lies
// well inside a fill of the same drawing draws no pixel that shows, whether it is drawn before
// the fill (which covers it) or after (white on white). This proves it from the figures' drawing
// units alone, conservatively, for every zoom of at least kLeastHidingZoom pixels per unit: the
// figure, widened by what its pen, antialiasing and the rounding to pixels can add, must lie
// inside the fill narrowed by what they can take away. A figure that touches the fill's edge or
// reaches outside it is never hidden.
inline constexpr double kLeastHidingZoom = 1.0;

// For each of the figures named by `which` (indices into `figures`), the index of a filled figure
// of `figures` that hides it, or nothing. The fills are sorted by their left edges once, and each
// figure tries those that start left of it, first to last; the tries of one call are bounded
// (2^24), and a figure the bound leaves untried counts as shown.
std::vector<std::optional<std::size_t>> HidingFills(const std::vector<LocatedFigure>& figures,
                                                    const std::vector<std::size_t>& which);

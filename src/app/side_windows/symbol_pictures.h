#pragma once

#include <QImage>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "macro/macro_library.h"

// The macro's name from its header as written: "Resistor" of "[1] Resistor".
std::string MacroName(std::string_view header);

// The zoom each symbol of a library is drawn at in its cell: one for the whole library, at which
// the largest fits, so that a junction dot shows as small beside a lamp as it does in a drawing.
// A body far larger than most (over four times the middle size) would shrink every other symbol
// to a speck: it is drawn at the zoom that fits it alone, and said to be drawn smaller.
class SymbolScale {
  public:
    SymbolScale(const MacroLibrary& library, int cell);

    double ZoomOf(int32_t number) const;
    bool DrawnSmaller(int32_t number) const { return own_.contains(number); }

  private:
    double zoom_ = 1.0;
    std::map<int32_t, double> own_;  // the bodies drawn at a zoom of their own
};

// The macro's body drawn as the window draws it, white on black, at this zoom, centred in a
// square cell.
QImage SymbolPicture(const MacroLibrary& library, int32_t number, int cell, double zoom);

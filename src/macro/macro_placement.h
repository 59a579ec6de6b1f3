#pragma once

#include <cstdint>
#include <utility>

#include "model/primitive.h"

// Where and how a macro body is placed: quarter turns first, then the mirror about the
// placement point. Library coordinates, whose origin is (100, 100), wrap around like every other
// coordinate of the format.
struct Placement {
    uint32_t x, y;
    int32_t orientation;
    int32_t mirror;

    static Placement Of(const MacroCall& call) {
        return {static_cast<uint32_t>(call.x), static_cast<uint32_t>(call.y), call.orientation,
                call.mirror};
    }

    void Place(int32_t& px, int32_t& py) const {
        // Unsigned arithmetic: the format wraps around at 32 bits, as every coordinate does.
        const auto [nx, ny] =
            Placed<uint32_t>(static_cast<uint32_t>(px), static_cast<uint32_t>(py), x, y);
        px = static_cast<int32_t>(nx);
        py = static_cast<int32_t>(ny);
    }

    // Where this point lands worked out without wrapping around 32 bits: it wraps where this
    // lies past them.
    std::pair<int64_t, int64_t> PlaceExactly(int32_t px, int32_t py) const {
        return Placed<int64_t>(px, py, static_cast<int32_t>(x), static_cast<int32_t>(y));
    }

    // Moves every point of a body record (fields x1, y1 to x4, y4) from library coordinates to
    // the placement.
    template <typename Record>
    void PlaceMacroPrimitive(Record& record) const {
        Place(record.x1, record.y1);
        Place(record.x2, record.y2);
        Place(record.x3, record.y3);
        Place(record.x4, record.y4);
    }

  private:
    template <typename Number>
    std::pair<Number, Number> Placed(Number px, Number py, Number at_x, Number at_y) const {
        constexpr Number kOrigin = 100;
        const Number u = px - kOrigin;
        const Number v = py - kOrigin;
        Number nx = px;
        Number ny = py;
        switch (orientation) {
            case 0:
                nx = at_x + u;
                ny = at_y + v;
                break;
            case 1:
                nx = at_x - v;
                ny = at_y + u;
                break;
            case 2:
                nx = at_x - u;
                ny = at_y - v;
                break;
            case 3:
                nx = at_x + v;
                ny = at_y - u;
                break;
            default:  // any other orientation leaves the body in library coordinates
                break;
        }
        if (mirror == 1) {
            nx = Number{2} * at_x - nx;
        } else if (mirror == 2) {
            ny = Number{2} * at_y - ny;
        }
        return {nx, ny};
    }
};

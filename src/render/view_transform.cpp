/*
 * Gives the range error its one message and scales single values through a new ExactScale.
 */
#include "render/view_transform.h"

DrawingRangeError::DrawingRangeError()
    : std::runtime_error(
          "The drawing cannot be drawn at this zoom: a coordinate is out of range.") {}

int32_t ScaleExactly(int32_t value, float factor) {
    return ExactScale(factor).Apply(value);
}

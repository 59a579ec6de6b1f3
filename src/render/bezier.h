#pragma once

// A cubic Bézier curve's coordinate on one axis at t (0 at its first point, 1 at its last), from
// that axis's coordinates of its four points. Every evaluation of a curve goes through it, so the
// hit test, the clipping and the exported bounds follow one curve.
inline double BezierAt(double p0, double p1, double p2, double p3, double t) {
    const double s = 1.0 - t;
    const double a = s * s * s;
    const double b = 3.0 * s * s * t;
    const double c = 3.0 * s * t * t;
    const double d = t * t * t;
    return a * p0 + b * p1 + c * p2 + d * p3;
}

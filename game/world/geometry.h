// Rounding and angle helpers every simulation Part shares.
//
// rnd() rounds to the nearest whole number with halves to the even
// neighbour (the default IEEE mode, like the original's Round); div is C++'s
// own integer division, which truncates toward zero.  Angles are whole
// degrees, 0 up, growing clockwise: the direction of a is
// (cos(a - 90), sin(a - 90)).
#pragma once

#include <cmath>

namespace world {

constexpr double kPi = 3.14159265358979323846;

inline int Rnd(double v) { return static_cast<int>(std::nearbyint(v)); }
inline double Radians(double degrees) { return degrees * kPi / 180.0; }
inline double Degrees(double radians) { return radians * 180.0 / kPi; }
// Unit step of a game angle.
inline double DirX(double angle) { return std::cos(Radians(angle - 90.0)); }
inline double DirY(double angle) { return std::sin(Radians(angle - 90.0)); }

// One correction of 360 only; callers stay within one turn of the range.
inline int WrapAngle(int v) { return v >= 360 ? v - 360 : (v < 0 ? v + 360 : v); }
inline double WrapAngleReal(double v) { return v >= 360 ? v - 360 : (v < 0 ? v + 360 : v); }

}  // namespace world

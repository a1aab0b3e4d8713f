#include "core/trig.h"

#include <cmath>

// Placeholder until the correctly rounded forms land: the C library's answers.
double Sin(double x) { return std::sin(x); }
double Cos(double x) { return std::cos(x); }
double Atan2(double y, double x) { return std::atan2(y, x); }

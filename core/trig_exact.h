// The accurate side of the show's trigonometry: exact argument reduction by the bits of 2/pi
// and 256-bit fixed-point evaluation, for the calls whose double-double result could not be
// rounded with certainty, and for reducing very large sine and cosine arguments.
#pragma once
#include <cstdint>

namespace trig_exact {

// RN(sin x) and RN(cos x) for finite x with 2^-200 <= |x|, from values within 2^-240 of the
// truth; aborts if that interval straddles a rounding boundary (no known argument does).
double Sin(double x);
double Cos(double x);

// RN(atan2(y, x)) for finite nonzero y and x, on the same terms.
double Atan2(double y, double x);

// For finite |x| >= 2^20: x = k*pi/512 + u with |u| <= pi/1024, returning k mod 1024 and u as
// the double-double uh + ul (|ul| <= ulp(uh)), within |u| * 2^-100 of the exact remainder.
uint32_t ReduceLarge(double ax, double& uh, double& ul);

}  // namespace trig_exact

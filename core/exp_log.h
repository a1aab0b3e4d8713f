// The exponential and the natural logarithm, correctly rounded (the exact value rounded to the
// nearest double, ties to even, which no finite argument but the exact cases below meets)
// for every argument, like core/trig: the music's gains, pitches and decay rates come out
// the same on every machine and C library.
//
// Each call first evaluates in double-double arithmetic with a bounded error; when that
// bound leaves the rounding undecided (about one call in 2^35) it recomputes with 256-bit
// fixed point (core/wide_fixed.h). Only IEEE double operations and integer arithmetic.
//
// Exp: exp(NaN) = NaN, exp(+inf) = +inf, exp(-inf) = +0, exp(+-0) = 1; overflow gives +inf
// and underflow rounds through the subnormals to +0.
// Log: log(NaN) = NaN, log(x < 0) = NaN, log(+-0) = -inf, log(+inf) = +inf, log(1) = +0.
#pragma once

double Exp(double x);
double Log(double x);

// The accurate evaluations on their own, for the tests: Exp for finite 2^-54 <= |x| <= 746,
// Log for finite x > 0 other than 1.
namespace exp_log_exact {
double Exp(double x);
double Log(double x);
}  // namespace exp_log_exact

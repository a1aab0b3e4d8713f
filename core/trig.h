// The show's sine, cosine and arctangent: correctly rounded (the exact value rounded to the
// nearest double, ties to even) for every finite argument, so every machine and C library
// draws the same frames. NaN, infinities and signed zeros give what C99 Annex F asks.
//
// Each call first tries a double-double evaluation whose error is bounded; when that bound
// leaves the rounding undecided (a few calls in ten thousand) it recomputes with 256-bit
// fixed-point arithmetic (core/trig_exact.h). No C library function is used, only IEEE
// double operations and integer arithmetic, so the answers do not depend on the platform.
#pragma once

double Sin(double x);
double Cos(double x);
double Atan2(double y, double x);

// Observation hook for tests: when set, every call above reports its function and arguments
// (b is 0 for Sin and Cos; Atan2 reports a = y, b = x) before computing. Unset it costs one
// well-predicted branch per call. Not thread-safe: set it while no other thread calls in.
enum class TrigFunction { kSin, kCos, kAtan2 };
using TrigObserver = void (*)(TrigFunction function, double a, double b);
void SetTrigObserver(TrigObserver observer);  // nullptr stops observing

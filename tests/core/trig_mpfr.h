// MPFR references for the tests of the transcendental functions (trigonometry, exp, log) and the generator of core/trig_tables.h.
#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// Correctly rounded binary64 results (round to nearest, subnormals rounded once).
double MpfrSin(double x);
double MpfrCos(double x);
double MpfrAtan2(double y, double x);
double MpfrExp(double x);
double MpfrLog(double x);

// The full text of core/trig_tables.h as computed now with MPFR.
std::string TrigTablesHeader();

// Same bit pattern (+0 and -0 differ), or both NaN.
bool Same(double a, double b);
// The C99 hexadecimal form, exact.
std::string Hex(double d);

// How many arguments f rounds differently from the reference (comparing bit patterns, so
// +0 and -0 differ; any NaN matches any NaN), with the first few listed.
struct Misses {
    size_t count = 0;
    std::string first;
};
Misses CheckAll(const char* name, double (*f)(double), double (*reference)(double),
                const std::vector<double>& xs);
Misses CheckAll(const char* name, double (*f)(double, double), double (*reference)(double, double),
                const std::vector<std::pair<double, double>>& yxs);

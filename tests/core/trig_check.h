// Comparing the show's trigonometry with the MPFR references, bit for bit.
#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// Same bit pattern (+0 and -0 differ), or both NaN.
bool Same(double a, double b);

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

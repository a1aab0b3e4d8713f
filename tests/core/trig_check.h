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
// Sin and Cos of every argument, against both of MPFR's from one evaluation; name prefixes
// the calls listed.
Misses CheckSinCos(const char* name, double (*sin)(double), double (*cos)(double), const std::vector<double>& xs);

// The distinct arguments of the Sin, Cos and Atan2 calls made while a TrigRecording lives,
// sorted by bit pattern.
struct TrigArguments {
    std::vector<double> sin, cos;
    std::vector<std::pair<double, double>> atan2;
};
class TrigRecording {
public:
    TrigRecording();   // observes every call from here
    ~TrigRecording();  // until here
    TrigRecording(const TrigRecording&) = delete;
    TrigRecording& operator=(const TrigRecording&) = delete;
    TrigArguments Arguments() const;
};
// Sin, Cos and Atan2 of every recorded argument against MPFR, an argument of both Sin and Cos
// evaluated once for the two.
Misses CheckAll(const TrigArguments& args);
// The check of a whole show's recording: far more distinct arguments of each than floors that
// catch a hook that stopped reporting, and every one correctly rounded.
void ExpectShowArgumentsCorrectlyRounded(const TrigArguments& args);

// Correctly rounded values from MPFR: the text of core/trig_tables.h, and the references the
// tests hold the show's trigonometry, exponential and logarithm to.
#pragma once
#include <string>

// Correctly rounded binary64 results (round to nearest, subnormals rounded once).
double MpfrSin(double x);
double MpfrCos(double x);
// Both of one argument from one evaluation, about half the time of the two apart.
struct SinCos {
    double sin, cos;
};
SinCos MpfrSinCos(double x);
double MpfrAtan2(double y, double x);
double MpfrExp(double x);
double MpfrLog(double x);

// The full text of core/trig_tables.h as computed now with MPFR.
std::string TrigTablesHeader();

// The C99 hexadecimal form, exact.
std::string Hex(double d);

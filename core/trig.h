// The show's sine, cosine and arctangent: correctly rounded (the exact value rounded to the
// nearest double, ties to even) for every finite argument, so every machine and C library
// draws the same frames. NaN, infinities and signed zeros give what C99 Annex F asks.
#pragma once

double Sin(double x);
double Cos(double x);
double Atan2(double y, double x);

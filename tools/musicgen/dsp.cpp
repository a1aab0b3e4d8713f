/*
 * Turns musical units into the factors the synthesiser multiplies by, mostly by scaling them to a
 * natural exponent for Exp. The sine table that SinePhase reads is filled during static
 * initialisation, so other files' static initialisers must not rely on it.
 */
#include "tools/musicgen/dsp.h"

#include <array>

#include "core/exp_log.h"
#include "core/trig.h"

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#define MUSICGEN_HAS_MXCSR 1
#endif

namespace musicgen {

namespace {
constexpr double kLn2 = 0.6931471805599453;
constexpr double kLn10 = 2.302585092994046;
}  // namespace

double MidiToHz(double note) { return 440.0 * SemitonesToRatio(note - 69.0); }

double OctavesToRatio(double octaves) { return Exp(octaves * kLn2); }

double SemitonesToRatio(double semitones) { return Exp(semitones * (kLn2 / 12.0)); }

double DbToGain(double db) { return Exp(db * (kLn10 / 20.0)); }

double GainToDb(double gain) { return Log(gain) * (20.0 / kLn10); }

double Tan(double x) { return Sin(x) / Cos(x); }

double DecayCoef(double seconds) {
    // The negated test also catches NaN; a coefficient of 0 ends the decay after one sample.
    if (!(seconds > 0.0)) return 0.0;
    // 60 dB is a factor of 1000.
    return DbToGain(-60.0 / (seconds * kSampleRateD));
}

namespace {
struct SineTable {
    std::array<double, kSineTableSize + 1> v{};
    SineTable() {
        for (int i = 0; i <= kSineTableSize; ++i) v[i] = Sin(kTwoPi * i / kSineTableSize);
        v[kSineTableSize] = v[0];
    }
};
const SineTable kTable;
}  // namespace

const double* const kSineTable = kTable.v.data();

double SoftClip(double x) {
    // Rational tanh approximation, exact at 0, within 2 % up to |x| = 3, clamped beyond.
    if (x > 3.0) return 1.0;
    if (x < -3.0) return -1.0;
    double x2 = x * x;
    // At x = 3 this gives 3 * 36 / 108 = 1, so the curve meets the clamp without a step.
    return x * (27.0 + x2) / (27.0 + 9.0 * x2);
}

DenormalGuard::DenormalGuard() {
#ifdef MUSICGEN_HAS_MXCSR
    saved_ = _mm_getcsr();
    // Setting bits with OR keeps the caller's rounding mode and exception masks.
    _mm_setcsr(saved_ | 0x8040u);  // FTZ (bit 15) and DAZ (bit 6)
#endif
}

DenormalGuard::~DenormalGuard() {
#ifdef MUSICGEN_HAS_MXCSR
    _mm_setcsr(saved_);
#endif
}

}  // namespace musicgen

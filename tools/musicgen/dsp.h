// Shared building blocks of the synthesiser: the sample clock, pitch conversion, a sine
// table, a deterministic noise source and the guard that keeps denormals out of the math.
#pragma once
#include <cstdint>

#include "core/fixed.h"

namespace musicgen {

// ---- clock ------------------------------------------------------------------------------
// 48 kHz makes one beat at 144 beats per minute exactly 20000 samples (a sixteenth 5000).
constexpr int kSampleRate = 48000;
constexpr double kSampleRateD = 48000.0;
constexpr int kBeatSamples = 20000;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 6.28318530717958647692;

// ---- pitch and level --------------------------------------------------------------------
// Every exponential and logarithm goes through core/exp_log and every sine and cosine
// through core/trig (correctly rounded), so the rendering is the same on every machine.
// MIDI note number (69 = A4 = 440 Hz) to frequency; fractional notes are allowed.
double MidiToHz(double note);
// Frequency ratio of an interval in octaves, and in semitones.
double OctavesToRatio(double octaves);
double SemitonesToRatio(double semitones);
// Decibels to a linear gain factor, and back (a gain of 0 or less gives -infinity or NaN).
double DbToGain(double db);
double GainToDb(double gain);
// tan(x) as sin(x) / cos(x) of correctly rounded values: not correctly rounded itself, but
// the same on every machine.
double Tan(double x);
// Per-sample multiplier of an exponential decay that falls by 60 dB in `seconds`.
double DecayCoef(double seconds);

// ---- sine table -------------------------------------------------------------------------
// sin(2*pi*phase) for any phase (one turn per unit), linearly interpolated from a 4096-entry
// table: cheap, and the same numbers on every build.
constexpr int kSineTableSize = 4096;
extern const double* const kSineTable;  // kSineTableSize + 1 entries, the last equal to the first
inline double SinePhase(double phase) {
    double p = phase - static_cast<double>(TruncToInt32(phase));
    if (p < 0.0) p += 1.0;
    double x = p * kSineTableSize;
    int32_t i = TruncToInt32(x);
    if (i < 0) i = 0;
    if (i >= kSineTableSize) i = kSineTableSize - 1;
    double f = x - i;
    return kSineTable[i] + (kSineTable[i + 1] - kSineTable[i]) * f;
}

// ---- noise ------------------------------------------------------------------------------
// xorshift32: a fixed sequence for a given seed, uniform in [-1, 1).
struct Noise {
    uint32_t state = 0x9E3779B9u;
    explicit Noise(uint32_t seed = 1) : state(seed ? seed : 0x9E3779B9u) {}
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) * (2.0 / 4294967296.0) - 1.0;
    }
};

// ---- small helpers ----------------------------------------------------------------------
// NaN gives lo, so a bad setting can never reach a filter or a delay.
inline double Clamp(double v, double lo, double hi) { return !(v >= lo) ? lo : (v > hi ? hi : v); }
// A gentle saturator: a rational approximation of tanh, unity slope at zero, +-1 beyond +-3.
double SoftClip(double x);

// While alive, the CPU flushes denormal results and inputs to zero (SSE FTZ and DAZ), so that
// decaying feedback paths never stall; the previous mode comes back on destruction.
class DenormalGuard {
public:
    DenormalGuard();
    ~DenormalGuard();
    DenormalGuard(const DenormalGuard&) = delete;
    DenormalGuard& operator=(const DenormalGuard&) = delete;

private:
    unsigned saved_ = 0;
};

}  // namespace musicgen

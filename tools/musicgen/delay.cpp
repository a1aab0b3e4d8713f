/*
 * Delays stereo audio one sample at a time, either as filtered echoes crossing between the sides
 * or as a swept copy mixed with the dry signal. Both effects keep one line per side and read it at
 * a distance counted back from the newest write. The echo reads before it pushes, because what it
 * pushes contains its own output; the chorus pushes first. State carries over between calls, so
 * samples must arrive in order.
 */
#include "tools/musicgen/delay.h"

#include <cmath>

#include "tools/musicgen/dsp.h"

namespace musicgen {

DelayLine::DelayLine(int capacity) : buf_(static_cast<size_t>(capacity > 2 ? capacity : 2), 0.0) {}

void DelayLine::Push(double v) {
    pos_ = pos_ + 1 == static_cast<int>(buf_.size()) ? 0 : pos_ + 1;
    buf_[static_cast<size_t>(pos_)] = v;
}

double DelayLine::Read(double delay) const {
    int size = static_cast<int>(buf_.size());
    // Interpolation also needs the next older sample, hence the limit of size - 2. With size 8,
    // pos_ 2 and delay 3.25, i0 wraps from -1 to 7, i1 is 6, and the result is 0.75 * buf_[7] +
    // 0.25 * buf_[6].
    double d = Clamp(delay, 1.0, static_cast<double>(size - 2));
    int32_t whole = TruncToInt32(d);
    double frac = d - whole;
    int i0 = pos_ - whole;
    if (i0 < 0) i0 += size;
    int i1 = i0 - 1;
    if (i1 < 0) i1 += size;
    return buf_[static_cast<size_t>(i0)] + (buf_[static_cast<size_t>(i1)] - buf_[static_cast<size_t>(i0)]) * frac;
}

StereoDelay::StereoDelay(int delaySamples, double feedback, double damping, double lowCut)
    : left_(delaySamples + 4), right_(delaySamples + 4), delay_(delaySamples), feedback_(feedback) {
    dampL_.Set(damping);
    dampR_.Set(damping);
    cutL_.Set(lowCut);
    cutR_.Set(lowCut);
}

void StereoDelay::Process(double inL, double inR, double& outL, double& outR) {
    double d = static_cast<double>(delay_);
    double echoL = left_.Read(d);
    double echoR = right_.Read(d);
    // Cross-feeding the repeats makes them bounce between the sides. The mono sum enters on
    // the left only, so even a centred source ping-pongs.
    double fbL = cutL_.HighPass(dampL_.LowPass(echoR * feedback_));
    double fbR = cutR_.HighPass(dampR_.LowPass(echoL * feedback_));
    left_.Push(0.5 * (inL + inR) + fbL);
    right_.Push(fbR);
    outL = echoL;
    outR = echoR;
}

Chorus::Chorus(double rateHz, double depthMs, double mix)
    : left_(4096), right_(4096), inc_(rateHz / kSampleRateD), depth_(depthMs * kSampleRateD / 1000.0), mix_(mix) {}

void Chorus::Process(double& l, double& r) {
    left_.Push(l);
    right_.Push(r);
    // A centre delay of 12 ms, swept +-depth; the right side a quarter turn behind.
    double centre = 0.012 * kSampleRateD;
    // The centre is 576 samples, so a depth above 575 would be flattened by the clamp in Read.
    double dl = centre + depth_ * SinePhase(phase_);
    double dr = centre + depth_ * SinePhase(phase_ + 0.25);
    double wetL = left_.Read(dl);
    double wetR = right_.Read(dr);
    phase_ += inc_;
    if (phase_ >= 1.0) phase_ -= 1.0;
    l = l * (1.0 - 0.5 * mix_) + wetL * mix_;
    r = r * (1.0 - 0.5 * mix_) + wetR * mix_;
}

}  // namespace musicgen

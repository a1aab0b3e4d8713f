// Time-based stereo effects: a ping-pong echo and a chorus, both on fixed-size delay lines.
#pragma once

#include <vector>

#include "tools/musicgen/filter.h"

namespace musicgen {

// A circular delay line with fractional (linearly interpolated) reads.
class DelayLine {
public:
    explicit DelayLine(int capacity);
    void Push(double v);
    // The sample written `delay` samples ago (1 <= delay <= capacity - 1), interpolated.
    double Read(double delay) const;

private:
    std::vector<double> buf_;
    int pos_ = 0;  // index of the most recent write
};

// Ping-pong echo: the left input repeats on the left, then right, and so on, each repeat
// darker (low-pass) and thinner (high-pass) than the last.
class StereoDelay {
public:
    StereoDelay(int delaySamples, double feedback, double damping, double lowCut);
    void Process(double inL, double inR, double& outL, double& outR);

private:
    DelayLine left_, right_;
    int delay_;
    double feedback_;
    OnePole dampL_, dampR_, cutL_, cutR_;
};

// Chorus: two delay taps per side swept by slow LFOs a quarter turn apart, mixed with the dry
// signal; widens pads without changing their pitch centre.
class Chorus {
public:
    Chorus(double rateHz, double depthMs, double mix);
    void Process(double& l, double& r);

private:
    DelayLine left_, right_;
    double phase_ = 0.0;
    double inc_;
    double depth_;  // samples
    double mix_;
};

}  // namespace musicgen

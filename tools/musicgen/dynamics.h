// Master-bus dynamics: a gentle glue compressor and a look-ahead peak limiter.
#pragma once

#include <vector>

namespace musicgen {

// Feed-forward compressor, stereo-linked, soft knee, on a smoothed peak level.
class Compressor {
public:
    Compressor(double thresholdDb, double ratio, double attackMs, double releaseMs, double kneeDb);
    void Process(double& l, double& r);

private:
    double threshold_, ratio_, knee_;
    double attackCoef_, releaseCoef_;
    double envDb_ = -120.0;  // smoothed gain reduction target, in dB
    int countdown_ = 0;
    double gain_ = 1.0;
};

// Look-ahead limiter: no output sample ever exceeds the ceiling. The gain that each input
// peak needs is held over the look-ahead window, released smoothly, then averaged over the
// same window, so the gain has reached each peak's need by the time that peak comes out.
class Limiter {
public:
    Limiter(double ceiling, int lookahead, double releaseMs);
    // One stereo sample in, the sample from `Latency()` samples ago out.
    void Process(double inL, double inR, double& outL, double& outR);
    int Latency() const { return lookahead_ - 1; }
    // The gain applied to the sample last put out (1 when the limiter is idle).
    double LastGain() const { return lastGain_; }

private:
    double ceiling_;
    int lookahead_;
    double releaseCoef_;
    std::vector<double> delayL_, delayR_;  // the signal, delayed by the latency
    std::vector<double> need_;             // required gains of the last lookahead inputs
    std::vector<double> held_;             // released hold values in the averaging window
    int pos_ = 0;
    double released_ = 1.0;
    double heldSum_ = 0.0;
    // Monotonic queue of input indices with rising need (the window minimum at the front).
    std::vector<long long> queue_;
    int qHead_ = 0, qTail_ = 0;
    long long index_ = 0;
    double lastGain_ = 1.0;
};

}  // namespace musicgen

// Hall reverb: a pre-delay, input diffusers and an eight-line feedback delay network with a
// Householder mixing matrix and damped, decay-matched loops.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "tools/musicgen/delay.h"
#include "tools/musicgen/filter.h"

namespace musicgen {

class Reverb {
public:
    // decaySeconds: time for a 60 dB fall; dampingHz: corner of the loops' low-pass.
    Reverb(double decaySeconds, double dampingHz, double preDelayMs);
    void Process(double inL, double inR, double& outL, double& outR);

private:
    static constexpr int kLines = 8;
    struct Allpass {
        std::vector<double> buf;
        size_t pos = 0;
        double g = 0.6;
        double Process(double x);
    };
    DelayLine pre_;
    int preDelay_;
    std::array<Allpass, 4> diffusers_;
    std::array<std::vector<double>, kLines> lines_;
    std::array<size_t, kLines> pos_{};
    std::array<double, kLines> gain_{};  // per-line feedback gain matching the decay time
    std::array<OnePole, kLines> damp_;
    OnePole lowCut_;
};

}  // namespace musicgen

/*
 * Wraps a starting phase into [0, 1), using 0 for unusable results.
 */
#include "tools/musicgen/oscillator.h"

#include <cmath>

namespace musicgen {

void Oscillator::Reset(double phase) {
    double p = phase - std::floor(phase);
    phase_ = p >= 0.0 && p < 1.0 ? p : 0.0;
}

}  // namespace musicgen

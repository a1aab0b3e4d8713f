/*
 * Reads automation curves and converts between beats, seconds and sample positions, taking the
 * song's offset into account.
 */
#include "tools/musicgen/song.h"

#include <cmath>

#include "tools/musicgen/dsp.h"

namespace musicgen {

double Lane::At(double beat) const {
    if (points.empty()) return fallback;
    if (beat <= points.front().first) return points.front().second;
    if (beat >= points.back().first) return points.back().second;
    // Keeps points[lo] at or before the beat and points[hi] after it. Where two inner points share
    // a beat the later one wins there, which makes a step.
    size_t lo = 0, hi = points.size() - 1;
    while (hi - lo > 1) {
        size_t mid = (lo + hi) / 2;
        if (points[mid].first <= beat) lo = mid; else hi = mid;
    }
    double b0 = points[lo].first, b1 = points[hi].first;
    double span = b1 - b0;
    if (!(span > 0.0)) return points[hi].second;
    double f = (beat - b0) / span;
    return points[lo].second + (points[hi].second - points[lo].second) * f;
}

int64_t BeatToSample(const Song& song, double beat) {
    double s = std::floor(beat * kBeatSamples + 0.5);
    // Written as a negation so that NaN is caught too, before the integer cast.
    if (!(s > -1e15 && s < 1e15)) return song.offsetSamples;
    return song.offsetSamples + static_cast<int64_t>(s);
}

double SecondsToBeat(const Song& song, double seconds) {
    return (seconds * kSampleRateD - static_cast<double>(song.offsetSamples)) / kBeatSamples;
}

}  // namespace musicgen

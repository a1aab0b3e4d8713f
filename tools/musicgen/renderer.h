// Turns a Song into stereo samples, block by block: voices per track, the track mix with
// pan, ducking and automation, the echo and reverb buses, and the master dynamics.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "tools/musicgen/delay.h"
#include "tools/musicgen/dynamics.h"
#include "tools/musicgen/reverb.h"
#include "tools/musicgen/song.h"

namespace musicgen {

// Peak ceiling of the limiter: -2.8 dBFS leaves room for the codec's overshoot (up to
// about 1.3 dB on crashes and hats) under the -1 dBFS true-peak bound of the encoded file.
constexpr double kCeiling = 0.7244;

class Renderer {
public:
    explicit Renderer(const Song& song);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Writes up to maxFrames samples per channel; returns how many (0 once the song is over).
    int Render(float* left, float* right, int maxFrames);
    int64_t TotalFrames() const { return song_.lengthSamples; }
    int64_t Position() const { return position_; }
    // Sum of squares of each track's output so far (for balancing the mix).
    const std::vector<double>& TrackEnergy() const { return energy_; }
    // When kept (for measuring the mix): the limiter's gain for every frame handed out, and
    // each track's energy second by second (by the limiter's input clock).
    void KeepMeasures() { keep_ = true; }
    const std::vector<float>& LimiterGain() const { return gain_; }
    const std::vector<std::vector<double>>& TrackEnergyPerSecond() const { return energyPerSecond_; }

private:
    static constexpr int kBlock = 256;
    struct TrackState;
    struct Pending {
        const Note* note;
        int64_t start;
        int64_t off;
    };
    void RenderBlock(int n);
    void RenderSidechain(int n);

    const Song& song_;
    std::vector<std::unique_ptr<TrackState>> tracks_;
    std::vector<int64_t> kickStarts_;  // onsets of the sidechain tracks, ascending
    size_t kickNext_ = 0;
    int64_t lastKick_ = -1;
    double duckTail_ = 0.0;  // the duck's release, one factor per sample
    StereoDelay delay_;
    Reverb reverb_;
    Compressor compressor_;
    Limiter limiter_;
    OnePole dcL_, dcR_;      // keep the master free of any offset
    OnePole sideLow_;        // the stereo difference below 250 Hz, left as it is
    std::vector<Biquad> eqL_, eqR_;  // the master equaliser, band by band
    int64_t position_ = 0;   // next output sample
    int64_t internal_ = 0;   // next sample into the limiter (ahead by its latency)
    std::vector<double> blockL_, blockR_, overL_, overR_, trackL_, trackR_, duck_;
    std::vector<double> energy_;
    std::vector<float> outL_, outR_;  // rendered block not yet handed out
    std::vector<float> outGain_;      // the limiter's gain for each of them
    bool keep_ = false;
    std::vector<float> gain_;
    std::vector<std::vector<double>> energyPerSecond_;
    int outPos_ = 0, outLen_ = 0;
};

}  // namespace musicgen

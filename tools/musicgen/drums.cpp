#include "tools/musicgen/drums.h"

#include <cmath>

namespace musicgen {

namespace {
constexpr double kKickHz = 48.999;  // G1
// Frequencies of the metallic square bank (a classic analogue cymbal set), in Hz.
constexpr std::array<double, 6> kMetalHz = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};

double Seconds(int64_t samples) { return static_cast<double>(samples) / kSampleRateD; }
}  // namespace

DrumVoice::DrumVoice(DrumKind kind, double velocity, double tune, int64_t lengthSamples, uint32_t seed)
    : kind_(kind),
      velocity_(velocity),
      tune_(SemitonesToRatio(tune)),
      length_(lengthSamples > 1 ? lengthSamples : 1),
      maxAge_(kSampleRate * 4),
      noise_(seed * 2246822519u + 3266489917u) {
    switch (kind) {
        case DrumKind::Kick:
            // Short: the body is a thump under the bass, not a second bass note.
            coefTone_ = DecayCoef(0.15);
            // The sweep passes the bass's range (60-120 Hz) within about 35 ms, so that the
            // bass owns it: the punch is the drop from 190 Hz, the weight the body below.
            coefPitch_ = DecayCoef(0.03);
            coefClick_ = DecayCoef(0.012);
            hp_.Set(1200.0);
            maxAge_ = kSampleRate;
            break;
        case DrumKind::Snare:
            coefTone_ = DecayCoef(0.16);
            coefNoise_ = DecayCoef(0.32);
            coefPitch_ = DecayCoef(0.03);
            svf_.Set(4200.0, 0.15);
            hp_.Set(900.0);
            maxAge_ = kSampleRate;
            break;
        case DrumKind::ClosedHat:
            coefNoise_ = DecayCoef(0.09);
            svf_.Set(9500.0, 0.3);
            hp_.Set(6500.0);
            maxAge_ = kSampleRate / 4;
            break;
        case DrumKind::OpenHat:
            coefNoise_ = DecayCoef(0.7);
            svf_.Set(9000.0, 0.3);
            hp_.Set(6000.0);
            maxAge_ = kSampleRate;
            break;
        case DrumKind::Crash:
            coefNoise_ = DecayCoef(3.2);
            coefClick_ = DecayCoef(0.25);
            svf_.Set(7000.0, 0.1);
            hp_.Set(3500.0);
            maxAge_ = kSampleRate * 4;
            break;
        case DrumKind::Tom:
            coefTone_ = DecayCoef(0.35);  // tight: a long ring only thickens the low mids
            coefPitch_ = DecayCoef(0.15);
            coefNoise_ = DecayCoef(0.08);
            svf_.Set(1500.0, 0.1);
            maxAge_ = kSampleRate;
            break;
        case DrumKind::Impact:
            // The boom's first moment is the hit; a long tail would only thicken the low mids.
            coefTone_ = DecayCoef(0.9);
            coefPitch_ = DecayCoef(0.6);
            coefNoise_ = DecayCoef(1.2);
            svf_.Set(900.0, 0.2);
            svf2_.Set(38.0, 0.0);  // small speakers cannot play below: keep it out of the mix
            maxAge_ = kSampleRate * 5;
            break;
        case DrumKind::Riser:
        case DrumKind::Swell:
        case DrumKind::Whoosh:
        case DrumKind::Flicker:
            hp_.Set(150.0);
            // Plays its length, then a short fade so the end never clicks.
            maxAge_ = length_ + kSampleRate / 20;
            break;
        case DrumKind::Shaker:
            coefNoise_ = DecayCoef(0.06);
            svf_.Set(7000.0, 0.2);
            hp_.Set(4000.0);
            maxAge_ = kSampleRate / 4;
            break;
    }
    Noise phases(seed + 101u);
    for (double& m : metal_) m = 0.5 * (phases.Next() + 1.0);
}

// Only sets the rate; Sample applies the fade from its next call. The voice falls 60 dB in 20 ms
// and is done at 80 dB, after about 27 ms. A second call does not restart the fade, as fade_ keeps
// its value.
void DrumVoice::Choke() { fadeCoef_ = DecayCoef(0.02); }

double DrumVoice::Sample() {
    double t = Seconds(age_);
    double out = 0.0;
    switch (kind_) {
        case DrumKind::Kick: {
            // The body settles on G1 (49.0 Hz, the key's fourth) from about 190 Hz: the drop
            // is the punch.
            double hz = (kKickHz + 142.0 * pitchEnv_) * tune_;
            phase_ += hz / kSampleRateD;
            phase_ -= std::floor(phase_);
            double body = SinePhase(phase_) * ampTone_;
            double click = hp_.HighPass(noise_.Next()) * ampClick_ * 0.5;
            out = SoftClip(1.6 * body) + click;
            ampTone_ *= coefTone_;
            pitchEnv_ *= coefPitch_;
            ampClick_ *= coefClick_;
            if (ampTone_ < 1e-4) done_ = true;
            break;
        }
        case DrumKind::Snare: {
            double drop = 1.0 + 0.5 * pitchEnv_;
            phase_ += 185.0 * tune_ * drop / kSampleRateD;
            phase_ -= std::floor(phase_);
            double tone = (SinePhase(phase_) + 0.6 * SinePhase(phase_ * 1.78)) * ampTone_ * 0.55;
            double nz = svf_.Process(hp_.HighPass(noise_.Next()), FilterMode::LowPass) * ampNoise_;
            out = tone + 0.9 * nz;
            ampTone_ *= coefTone_;
            ampNoise_ *= coefNoise_;
            pitchEnv_ *= coefPitch_;
            if (ampNoise_ < 1e-4) done_ = true;
            break;
        }
        case DrumKind::ClosedHat:
        case DrumKind::OpenHat:
        case DrumKind::Crash: {
            double metal = 0.0;
            double scale = kind_ == DrumKind::Crash ? 1.9 : 3.1;  // brighter bank for hats
            for (size_t i = 0; i < metal_.size(); ++i) {
                metal_[i] += kMetalHz[i] * scale * tune_ / kSampleRateD;
                metal_[i] -= std::floor(metal_[i]);
                metal += metal_[i] < 0.5 ? 1.0 : -1.0;
            }
            double src = metal * 0.12 + noise_.Next() * (kind_ == DrumKind::Crash ? 0.8 : 0.55);
            double v = hp_.HighPass(svf_.Process(src, FilterMode::BandPass) + 0.3 * src);
            double env = ampNoise_;
            if (kind_ == DrumKind::Crash) env = ampNoise_ * (0.75 + 0.25 * ampClick_);
            out = v * env * (kind_ == DrumKind::Crash ? 0.9 : 0.7);
            ampNoise_ *= coefNoise_;
            ampClick_ *= coefClick_;
            if (ampNoise_ < 1e-4) done_ = true;
            break;
        }
        case DrumKind::Tom: {
            // On D3, above the bass's range, so that the fills never blur its root.
            double hz = 146.83 * tune_ * (1.0 + 0.6 * pitchEnv_);
            phase_ += hz / kSampleRateD;
            phase_ -= std::floor(phase_);
            out = SoftClip(1.3 * SinePhase(phase_) * ampTone_) +
                  0.25 * svf_.Process(noise_.Next(), FilterMode::BandPass) * ampNoise_;
            ampTone_ *= coefTone_;
            ampNoise_ *= coefNoise_;
            pitchEnv_ *= coefPitch_;
            if (ampTone_ < 1e-4) done_ = true;
            break;
        }
        case DrumKind::Impact: {
            double hz = (42.0 + 70.0 * pitchEnv_) * tune_;
            phase_ += hz / kSampleRateD;
            phase_ -= std::floor(phase_);
            double boom = SoftClip(1.4 * SinePhase(phase_) * ampTone_);
            double burst = svf_.Process(noise_.Next(), FilterMode::LowPass) * ampNoise_;
            out = svf2_.Process(boom + 0.8 * burst, FilterMode::HighPass);
            ampTone_ *= coefTone_;
            ampNoise_ *= coefNoise_;
            pitchEnv_ *= coefPitch_;
            if (ampTone_ < 1e-4) done_ = true;
            break;
        }
        case DrumKind::Riser:
        case DrumKind::Swell:
        case DrumKind::Whoosh:
        case DrumKind::Flicker: {
            double x = Clamp(static_cast<double>(age_) / static_cast<double>(length_), 0.0, 1.0);
            double hz = 0.0, amp = 0.0, res = 0.0;
            FilterMode mode = FilterMode::BandPass;
            if (kind_ == DrumKind::Riser) {
                hz = 250.0 * OctavesToRatio(5.169925001442312 * x);  // 250 Hz up to 9 kHz (x 36)
                amp = x * x;
                res = 0.55;
            } else if (kind_ == DrumKind::Swell) {
                hz = 2500.0 + 6000.0 * x;
                amp = x * x * x;
                res = 0.1;
                mode = FilterMode::HighPass;
            } else if (kind_ == DrumKind::Whoosh) {
                double arc = SinePhase(0.5 * x);  // 0 -> 1 -> 0
                hz = 300.0 + 3500.0 * arc;
                amp = arc;
                res = 0.4;
            } else {
                // The 31 ms saw-tooth of a flickering light, under a half-sine envelope.
                double saw = t / 0.031;
                saw -= std::floor(saw);
                hz = 2600.0;
                amp = SinePhase(0.5 * x) * (0.3 + 0.7 * saw);
                res = 0.5;
            }
            if ((age_ & 31) == 0) svf_.Set(hz * tune_, res);
            double v = svf_.Process(noise_.Next(), mode);
            if (age_ >= length_) {
                // Past the length: 50 ms fade from the last level.
                double over = static_cast<double>(age_ - length_) / (kSampleRateD / 20.0);
                amp = kind_ == DrumKind::Whoosh || kind_ == DrumKind::Flicker ? 0.0 : Clamp(1.0 - over, 0.0, 1.0);
            }
            out = hp_.HighPass(v) * amp;
            break;
        }
        case DrumKind::Shaker: {
            out = hp_.HighPass(svf_.Process(noise_.Next(), FilterMode::BandPass)) * ampNoise_ * 1.5;
            ampNoise_ *= coefNoise_;
            if (ampNoise_ < 1e-4) done_ = true;
            break;
        }
    }
    if (fadeCoef_ < 1.0) {
        fade_ *= fadeCoef_;
        if (fade_ < 1e-4) done_ = true;
    }
    ++age_;
    if (age_ >= maxAge_) done_ = true;
    return out * fade_ * velocity_;
}

// Adds the same value to both sides, so the buffers must hold valid samples beforehand. Once the
// voice is done, the rest of the block is left as it was.
void DrumVoice::Render(double* left, double* right, int n, double /*cutoffOctaves*/) {
    for (int s = 0; s < n && !done_; ++s) {
        double v = Sample();
        left[s] += v;
        right[s] += v;
    }
}

}  // namespace musicgen

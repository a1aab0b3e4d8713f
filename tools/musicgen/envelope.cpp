/*
 * Produces one envelope level per sample: Start turns times into per-sample steps, and Next
 * returns the current level before moving it on. The level carries over between stages, so a
 * retrigger or an early release continues from where it stands, without a jump.
 */
#include "tools/musicgen/envelope.h"

#include "tools/musicgen/dsp.h"

namespace musicgen {

namespace {
// Below this the release is silence (-100 dB): the level drops to exactly 0.
constexpr double kSilence = 1e-5;
}  // namespace

void Adsr::Start(const AdsrSettings& settings) {
    double attackSamples = settings.attack * kSampleRateD;
    // An attack shorter than one sample uses a step of 1, so full level is reached after a single
    // Next.
    attackStep_ = attackSamples >= 1.0 ? 1.0 / attackSamples : 1.0;
    decayCoef_ = DecayCoef(settings.decay);
    sustain_ = Clamp(settings.sustain, 0.0, 1.0);
    releaseCoef_ = DecayCoef(settings.release);
    stage_ = Stage::Attack;
}

void Adsr::Release() {
    // An idle envelope stays idle, so a late gate-off cannot wake a finished note.
    if (stage_ != Stage::Idle) stage_ = Stage::Release;
}

double Adsr::Next() {
    double out = level_;
    switch (stage_) {
        case Stage::Idle:
            return 0.0;
        case Stage::Attack:
            level_ += attackStep_;
            if (level_ >= 1.0) {
                level_ = 1.0;
                stage_ = Stage::Decay;
            }
            break;
        case Stage::Decay:
            level_ = sustain_ + (level_ - sustain_) * decayCoef_;
            if (level_ - sustain_ < kSilence) {
                level_ = sustain_;
                // With a sustain of 0 the envelope ends here, even while the gate is still open.
                stage_ = sustain_ > 0.0 ? Stage::Sustain : Stage::Idle;
            }
            break;
        case Stage::Sustain:
            break;
        case Stage::Release:
            level_ *= releaseCoef_;
            if (level_ < kSilence) {
                level_ = 0.0;
                stage_ = Stage::Idle;
            }
            break;
    }
    return out;
}

}  // namespace musicgen

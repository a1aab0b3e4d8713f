/*
 * Plays one synth note: up to two oscillators, each a group of detuned copies, plus noise, through
 * drive, a filter and an amplitude envelope. The constructor fixes each copy's pitch, pan and
 * start phase. Render then works in chunks of at most 32 samples, and each time the control
 * countdown runs out it calls UpdateControls to set filter, pitch and pulse width from the
 * envelopes and modulators. Output is added to the caller's buffers until the amplitude envelope
 * is done, so the caller must clear them first.
 */
#include "tools/musicgen/voice.h"

#include <cmath>

#include "tools/musicgen/dsp.h"

namespace musicgen {

namespace {
// Cutoff, vibrato and pulse width move at a control rate of 48000 / 32 = 1500 Hz: smooth to
// the ear and 32 times cheaper than per-sample tangent and power evaluations.
constexpr int kControlPeriod = 32;
}  // namespace

// The oscillator phases and the noise draw on differently scrambled forms of one seed, so equal
// arguments give an identical note.
SynthVoice::SynthVoice(const Patch& patch, double note, double velocity, uint32_t seed)
    : patch_(patch), note_(note), velocity_(velocity), noise_(seed * 2654435761u + 12345u) {
    Noise phases(seed * 40503u + 977u);
    for (int o = 0; o < 2; ++o) {
        const OscSettings& settings = patch.osc[o];
        if (settings.level <= 0.0) continue;
        int count = settings.unison < 1 ? 1 : (settings.unison > kMaxUnison ? kMaxUnison : settings.unison);
        // Dividing by the root of the count keeps the summed power of copies with unrelated phases
        // level: four copies at level 1 get 0.5 each, and four times 0.25 is 1.
        double norm = settings.level / std::sqrt(static_cast<double>(count));
        for (int i = 0; i < count; ++i) {
            // Copies spread evenly over [-1, 1] for detune and stereo position.
            double pos = count > 1 ? (2.0 * i / (count - 1) - 1.0) : 0.0;
            // The spread is the full width in cents: three copies with a spread of 20 sit at -10,
            // 0 and +10.
            double cents = pos * settings.spread * 0.5;
            Copy& c = copies_[o][i];
            c.baseInc = MidiToHz(note + settings.semitones + cents / 100.0) / kSampleRateD;
            double pan = pos * settings.stereo;  // -1 left ... 1 right, constant power
            // The stereo setting must stay within -1 ... 1, or one of the roots would be of a
            // negative number.
            c.gainL = norm * std::sqrt(0.5 * (1.0 - pan));
            c.gainR = norm * std::sqrt(0.5 * (1.0 + pan));
            // Scattered phases keep the copies from starting in step and piling up into a peak at
            // the onset; a single copy starts at 0.
            c.osc.Reset(count > 1 ? 0.5 * (phases.Next() + 1.0) : 0.0);
        }
    }
    // One off-centre copy is enough to need both channels. The exact comparison works because a
    // pan of 0 puts the same value under both roots.
    for (const auto& group : copies_)
        for (const Copy& c : group)
            if (c.gainL != c.gainR) stereo_ = true;
    pitchEnvCoef_ = DecayCoef(patch.pitchEnvTime);
    amp_.Start(patch.amp);
    fenv_.Start(patch.filter);
}

// Only starts the releases; the voice keeps sounding until the amplitude envelope is done.
void SynthVoice::NoteOff() {
    amp_.Release();
    fenv_.Release();
}

// Must run once per 32 samples of the note, because each call moves the LFO on by that much. At 6
// Hz the phase grows by 0.004 a call, so a cycle takes 250 calls.
void SynthVoice::UpdateControls(double cutoffOctaves) {
    const Patch& p = patch_;
    double seconds = static_cast<double>(age_) / kSampleRateD;
    double lfo = p.lfoRate > 0.0 ? SinePhase(lfoPhase_) : 0.0;
    lfoPhase_ += p.lfoRate * kControlPeriod / kSampleRateD;
    lfoPhase_ -= std::floor(lfoPhase_);

    // Modulation adds up in octaves before it becomes a ratio. Note 72 with key tracking 0.5 gives
    // +0.5, a filter envelope of 2 at level 0.5 gives +1, and together they raise the cutoff about
    // 2.83 times.
    double octaves = cutoffOctaves + p.keyTrack * (note_ - 60.0) / 12.0 + p.filterEnv * fenv_.level() +
                     p.velToFilter * velocity_ + p.lfoToFilter * lfo;
    double cutoff = p.cutoff * OctavesToRatio(octaves);
    filterL_.Set(cutoff, p.resonance);
    filterR_.Set(cutoff, p.resonance);

    double semis = p.pitchEnv * pitchEnvLevel_;
    if (p.vibratoDepth > 0.0) {
        // Vibrato is absent for the delay and then fades in over the same time again: with a delay
        // of 0.3 s it is at half depth at 0.45 s and full at 0.6 s.
        double fade = p.vibratoDelay > 0.0 ? Clamp((seconds - p.vibratoDelay) / p.vibratoDelay, 0.0, 1.0) : 1.0;
        semis += p.vibratoDepth * fade * SinePhase(seconds * p.vibratoRate);
    }
    double ratio = semis != 0.0 ? SemitonesToRatio(semis) : 1.0;
    for (int o = 0; o < 2; ++o) {
        for (Copy& c : copies_[o]) {
            if (c.baseInc <= 0.0) continue;
            // Computed from the unmodulated increment each time, so pitch changes do not
            // accumulate.
            c.osc.SetIncrement(c.baseInc * ratio);
        }
    }
    width_ = Clamp(patch_.osc[0].width + p.lfoToWidth * lfo, 0.05, 0.95);
}

void SynthVoice::Render(double* left, double* right, int n, double cutoffOctaves) {
    const Patch& p = patch_;
    // With velToGain at 0.5, a velocity of 0.6 gives a factor of 0.8; at 0, velocity has no effect
    // on loudness.
    double gain = p.gain * (1.0 - p.velToGain + p.velToGain * velocity_);
    double bufL[kControlPeriod], bufR[kControlPeriod];
    int done = 0;
    while (done < n && !amp_.Done()) {
        // The countdown survives between calls, so control updates fall on the same samples of the
        // note however the caller splits it. A new cutoffOctaves takes effect at the next update.
        if (controlCountdown_ <= 0) {
            UpdateControls(cutoffOctaves);
            controlCountdown_ = kControlPeriod;
        }
        // Never more than the buffers hold. For 100 samples with 20 left on the countdown, the
        // chunks are 20, 32, 32 and 16.
        int chunk = n - done < controlCountdown_ ? n - done : controlCountdown_;
        controlCountdown_ -= chunk;
        for (int s = 0; s < chunk; ++s) bufL[s] = bufR[s] = 0.0;

        // Oscillators one copy at a time over the chunk: the wave is fixed per loop.
        for (int o = 0; o < 2; ++o) {
            for (Copy& c : copies_[o]) {
                // Used copies fill the group from index 0, so the first one without an increment
                // ends it.
                if (c.baseInc <= 0.0) break;
                double gl = c.gainL, gr = c.gainR;
                switch (p.osc[o].wave) {
                    case Wave::Sine:
                        if (stereo_) {
                            for (int s = 0; s < chunk; ++s) {
                                double v = c.osc.NextSine();
                                bufL[s] += v * gl;
                                bufR[s] += v * gr;
                            }
                        } else {
                            // Without stereo only the left buffer is filled here, and the final
                            // loop writes it to both channels.
                            for (int s = 0; s < chunk; ++s) bufL[s] += c.osc.NextSine() * gl;
                        }
                        break;
                    case Wave::Triangle:
                        if (stereo_) {
                            for (int s = 0; s < chunk; ++s) {
                                double v = c.osc.NextTriangle();
                                bufL[s] += v * gl;
                                bufR[s] += v * gr;
                            }
                        } else {
                            for (int s = 0; s < chunk; ++s) bufL[s] += c.osc.NextTriangle() * gl;
                        }
                        break;
                    case Wave::Saw:
                        if (stereo_) {
                            for (int s = 0; s < chunk; ++s) {
                                double v = c.osc.NextSaw();
                                bufL[s] += v * gl;
                                bufR[s] += v * gr;
                            }
                        } else {
                            for (int s = 0; s < chunk; ++s) bufL[s] += c.osc.NextSaw() * gl;
                        }
                        break;
                    case Wave::Pulse:
                        // Only the first oscillator's width follows the LFO; the second keeps its
                        // patch setting.
                        c.osc.SetWidth(o == 0 ? width_ : p.osc[o].width);
                        if (stereo_) {
                            for (int s = 0; s < chunk; ++s) {
                                double v = c.osc.NextPulse();
                                bufL[s] += v * gl;
                                bufR[s] += v * gr;
                            }
                        } else {
                            for (int s = 0; s < chunk; ++s) bufL[s] += c.osc.NextPulse() * gl;
                        }
                        break;
                    case Wave::Noise:
                        break;
                }
            }
        }
        if (p.noise > 0.0) {
            for (int s = 0; s < chunk; ++s) {
                // One value goes to both channels, so the noise sits in the centre.
                double nz = p.noise * noise_.Next();
                bufL[s] += nz;
                bufR[s] += nz;
            }
        }
        // Drive comes before the filter, so the filter also shapes the harmonics the clipping
        // adds. At 0 the stage is bypassed.
        if (p.drive > 0.0) {
            for (int s = 0; s < chunk; ++s) {
                bufL[s] = SoftClip(bufL[s] * p.drive);
                if (stereo_) bufR[s] = SoftClip(bufR[s] * p.drive);
            }
        }
        if (!stereo_) {
            // Centred copies only: the right channel would be the left one, sample for sample.
            for (int s = 0; s < chunk; ++s) {
                double l = filterL_.Process(bufL[s], p.filterMode);
                double a = amp_.Next() * gain;
                // Stepped every sample although its level is read only at control updates, so that
                // its times stay in samples.
                fenv_.Next();
                left[done + s] += l * a;
                right[done + s] += l * a;
            }
        } else {
            for (int s = 0; s < chunk; ++s) {
                double l = filterL_.Process(bufL[s], p.filterMode);
                double r = filterR_.Process(bufR[s], p.filterMode);
                double a = amp_.Next() * gain;
                fenv_.Next();
                left[done + s] += l * a;
                right[done + s] += r * a;
            }
        }
        // The pitch envelope only matters at control rate: step it a chunk at a time.
        for (int s = 0; s < chunk; ++s) pitchEnvLevel_ *= pitchEnvCoef_;
        age_ += chunk;
        done += chunk;
    }
}

}  // namespace musicgen

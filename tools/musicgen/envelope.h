// ADSR envelope: linear attack, exponential decay and release, exact silence at the end.
#pragma once

namespace musicgen {

struct AdsrSettings {
    double attack = 0.005;   // seconds from 0 to 1
    double decay = 0.2;      // seconds for a 60 dB fall toward the sustain level
    double sustain = 1.0;    // 0 ... 1
    double release = 0.3;    // seconds for a 60 dB fall toward 0 after the gate closes
};

class Adsr {
public:
    enum class Stage { Idle, Attack, Decay, Sustain, Release };

    void Start(const AdsrSettings& settings);  // gate on: attack from the current level
    void Release();                    // gate off
    double Next();                     // level of this sample, then advance
    Stage stage() const { return stage_; }
    bool Done() const { return stage_ == Stage::Idle; }
    double level() const { return level_; }

private:
    Stage stage_ = Stage::Idle;
    double level_ = 0.0;
    double attackStep_ = 1.0;
    double decayCoef_ = 0.0;
    double sustain_ = 1.0;
    double releaseCoef_ = 0.0;
};

}  // namespace musicgen

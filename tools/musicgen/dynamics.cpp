#include "tools/musicgen/dynamics.h"

#include <cmath>

#include "core/exp_log.h"
#include "tools/musicgen/dsp.h"

namespace musicgen {

namespace {
// Gain changes at 3 kHz are smooth to the ear; per-sample logarithms are not needed.
constexpr int kCompressorPeriod = 16;
}  // namespace

Compressor::Compressor(double thresholdDb, double ratio, double attackMs, double releaseMs, double kneeDb)
    : threshold_(thresholdDb), ratio_(ratio), knee_(kneeDb) {
    attackCoef_ = Exp(-1.0 / (attackMs * 0.001 * kSampleRateD / kCompressorPeriod));
    releaseCoef_ = Exp(-1.0 / (releaseMs * 0.001 * kSampleRateD / kCompressorPeriod));
}

void Compressor::Process(double& l, double& r) {
    if (countdown_ <= 0) {
        countdown_ = kCompressorPeriod;
        double peak = std::fabs(l) > std::fabs(r) ? std::fabs(l) : std::fabs(r);
        double levelDb = peak > 1e-6 ? GainToDb(peak) : -120.0;
        double over = levelDb - threshold_;
        double reduction = 0.0;
        if (over > knee_ * 0.5) {
            reduction = over * (1.0 - 1.0 / ratio_);
        } else if (over > -knee_ * 0.5 && knee_ > 0.0) {
            double x = over + knee_ * 0.5;
            reduction = (1.0 - 1.0 / ratio_) * x * x / (2.0 * knee_);
        }
        double coef = reduction > envDb_ ? attackCoef_ : releaseCoef_;
        envDb_ = reduction + (envDb_ - reduction) * coef;
        gain_ = DbToGain(-envDb_);
    }
    --countdown_;
    l *= gain_;
    r *= gain_;
}

Limiter::Limiter(double ceiling, int lookahead, double releaseMs)
    : ceiling_(ceiling),
      lookahead_(lookahead < 2 ? 2 : lookahead),
      releaseCoef_(Exp(-1.0 / (releaseMs * 0.001 * kSampleRateD))),
      delayL_(static_cast<size_t>(lookahead_), 0.0),
      delayR_(static_cast<size_t>(lookahead_), 0.0),
      need_(static_cast<size_t>(lookahead_), 1.0),
      held_(static_cast<size_t>(lookahead_), 1.0),
      queue_(static_cast<size_t>(lookahead_) + 1, 0) {
    heldSum_ = static_cast<double>(lookahead_);
}

void Limiter::Process(double inL, double inR, double& outL, double& outR) {
    int n = lookahead_;
    int qCap = n + 1;
    double peak = std::fabs(inL) > std::fabs(inR) ? std::fabs(inL) : std::fabs(inR);
    double need = peak > ceiling_ ? ceiling_ / peak : 1.0;

    // Window minimum of the need over the last n inputs.
    need_[static_cast<size_t>(index_ % n)] = need;
    while (qTail_ != qHead_) {
        int last = qTail_ == 0 ? qCap - 1 : qTail_ - 1;
        if (need_[static_cast<size_t>(queue_[static_cast<size_t>(last)] % n)] < need) break;
        qTail_ = last;
    }
    queue_[static_cast<size_t>(qTail_)] = index_;
    qTail_ = qTail_ + 1 == qCap ? 0 : qTail_ + 1;
    if (queue_[static_cast<size_t>(qHead_)] <= index_ - n) qHead_ = qHead_ + 1 == qCap ? 0 : qHead_ + 1;
    double hold = need_[static_cast<size_t>(queue_[static_cast<size_t>(qHead_)] % n)];

    // Release toward unity, never above the hold.
    released_ = 1.0 + (released_ - 1.0) * releaseCoef_;
    if (released_ > hold) released_ = hold;

    // Average of the last n released values.
    size_t slot = static_cast<size_t>(index_ % n);
    heldSum_ += released_ - held_[slot];
    held_[slot] = released_;
    double gain = heldSum_ / n;
    if (gain > 1.0) gain = 1.0;
    lastGain_ = gain;

    // Output the input from n - 1 samples ago (the oldest in the ring is n ago: read first).
    size_t in = static_cast<size_t>(index_ % n);
    size_t outIdx = static_cast<size_t>((index_ + 1) % n);  // n - 1 samples ago after this write
    delayL_[in] = inL;
    delayR_[in] = inR;
    double l = delayL_[outIdx] * gain;
    double r = delayR_[outIdx] * gain;
    // Rounding of the running sum can leave a hair too much: the ceiling is absolute.
    outL = Clamp(l, -ceiling_, ceiling_);
    outR = Clamp(r, -ceiling_, ceiling_);
    ++index_;
}

}  // namespace musicgen

/*
 * Mixes a song in fixed blocks of 256 samples and hands the result out in whatever sizes the
 * caller asks for. The constructor turns each track's notes into onsets and gate ends in samples,
 * sorted by onset, and gathers the onsets that drive the ducking. Render calls RenderBlock when
 * the last block is used up; that computes the ducking curve, renders the voices, mixes the tracks
 * into two buses and the effect sends, then runs the master chain. Filters, effects and the kick
 * cursor carry state across blocks, so blocks must be rendered once each and in order.
 */
#include "tools/musicgen/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/exp_log.h"
#include "tools/musicgen/dsp.h"

namespace musicgen {

// A note passes from pending to active once, when next moves over it, and its voice is destroyed
// as soon as it reports Done.
struct Renderer::TrackState {
    const Track* track = nullptr;
    std::vector<Pending> pending;   // notes in onset order
    size_t next = 0;                // first note not yet started
    struct Active {
        std::unique_ptr<Voice> voice;
        int64_t start = 0;          // onset sample
        int64_t off = 0;            // sample where the gate closes
        // The maximum means no choke is due, so plain comparisons with other sample positions need
        // no special case.
        int64_t chokeAt = INT64_MAX;  // sample where a newer note cuts it short
        bool released = false;
        bool choked = false;
        bool hat = false;           // a hat (the closed one chokes the open one)
    };
    std::vector<Active> active;
    std::unique_ptr<Chorus> chorus;
    std::vector<Biquad> eqL, eqR;
    double gainL = 0.0, gainR = 0.0;  // constant-power pan and volume
};

// The song is held by reference and the pending notes point into its vectors, so it must outlive
// the renderer and its tracks and notes must not be moved or resized meanwhile.
Renderer::Renderer(const Song& song)
    : song_(song),
      delay_(TruncToInt32(song.delayBeats * kBeatSamples), 0.38, 4200.0, 250.0),
      reverb_(song.reverbDecay, 5200.0, 28.0),
      compressor_(-14.0, 2.0, 12.0, 220.0, 6.0),
      limiter_(kCeiling, 96, 120.0),
      blockL_(kBlock), blockR_(kBlock), overL_(kBlock), overR_(kBlock), trackL_(kBlock), trackR_(kBlock), duck_(kBlock),
      energy_(song.tracks.size(), 0.0),
      outL_(kBlock), outR_(kBlock), outGain_(kBlock) {
    for (const Track& t : song.tracks) {
        auto st = std::make_unique<TrackState>();
        st->track = &t;
        for (const Note& n : t.notes) {
            int64_t start = BeatToSample(song, n.beat);
            int64_t off = BeatToSample(song, n.beat + n.length);
            // A note of zero or negative length, or one that rounds to nothing, still gets a gate
            // of one sample, so off is always later than start.
            if (off <= start) off = start + 1;
            st->pending.push_back({&n, start, off});
        }
        // RenderBlock stops at the first onset past its block, so the order matters. Stability
        // keeps notes with equal onsets in written order, which on a mono track lets the last
        // written one sound.
        std::stable_sort(st->pending.begin(), st->pending.end(),
                         [](const Pending& a, const Pending& b) { return a.start < b.start; });
        for (const EqBand& band : t.eq) {
            // Each channel has its own filter per band because a filter carries the history of the
            // signal it processes.
            st->eqL.emplace_back().Set(band);
            st->eqR.emplace_back().Set(band);
        }
        if (t.chorus) st->chorus = std::make_unique<Chorus>(0.23, 3.5, 0.45);
        double volume = DbToGain(t.volumeDb);
        double pan = Clamp(t.pan, -1.0, 1.0);
        // The clamp above keeps both roots real. The squares of the two factors add up to 2 at any
        // pan: 0.5 gives about 0.71 left and 1.22 right, and -1 gives 1.41 left and 0 right.
        st->gainL = volume * std::sqrt(1.0 - pan);  // both 1 in the centre
        st->gainR = volume * std::sqrt(1.0 + pan);
        if (t.sidechain)
            for (const Pending& p : st->pending) kickStarts_.push_back(p.start);
        tracks_.push_back(std::move(st));
    }
    // Several sidechain tracks may contribute, one after the other, so the merged list needs
    // sorting before RenderSidechain can walk it with a single cursor.
    std::sort(kickStarts_.begin(), kickStarts_.end());
    dcL_.Set(8.0);
    dcR_.Set(8.0);
    sideLow_.Set(250.0);
    for (const EqBand& band : song.masterEq) {
        eqL_.emplace_back().Set(band);
        eqR_.emplace_back().Set(band);
    }
}

// Defined here because destroying the unique_ptr elements needs the complete TrackState, which the
// header only declares.
Renderer::~Renderer() = default;

// Fills duck_ with 0 for no ducking up to 1 for full, and moves the kick cursor forward, so it
// must run once per block and before internal_ advances.
void Renderer::RenderSidechain(int n) {
    // The duck follows the most recent kick: 3 ms down, then back up with a 110 ms time
    // constant (a per-sample factor) for 0.6 s, so pads and bass breathe with the beat.
    constexpr int64_t kAttack = 144, kLength = 28800;
    static const double kRelease = Exp(-1.0 / (0.11 * kSampleRateD));
    for (int s = 0; s < n; ++s) {
        int64_t now = internal_ + s;
        // When several kicks are due by this sample, the loop ends on the latest.
        while (kickNext_ < kickStarts_.size() && kickStarts_[kickNext_] <= now) {
            lastKick_ = kickStarts_[kickNext_];
            ++kickNext_;
        }
        double d = 0.0;
        if (lastKick_ >= 0) {
            int64_t age = now - lastKick_;
            if (age < kAttack) {
                d = static_cast<double>(age) / kAttack;
            } else if (age < kLength) {
                // The tail restarts at 1 exactly where the attack ramp ends and then shrinks once
                // per sample, which relies on no sample being skipped. By 0.6 s it is down to
                // about 0.004, so cutting it off there leaves hardly any step.
                duckTail_ = age == kAttack ? 1.0 : duckTail_ * kRelease;
                d = duckTail_;
            }
        }
        duck_[s] = d;
    }
}

void Renderer::RenderBlock(int n) {
    std::fill(blockL_.begin(), blockL_.begin() + n, 0.0);
    std::fill(blockR_.begin(), blockR_.begin() + n, 0.0);
    std::fill(overL_.begin(), overL_.begin() + n, 0.0);
    std::fill(overR_.begin(), overR_.begin() + n, 0.0);
    double sendDL[kBlock] = {}, sendDR[kBlock] = {}, sendRL[kBlock] = {}, sendRR[kBlock] = {};
    RenderSidechain(n);
    int64_t blockStart = internal_;
    int64_t blockEnd = internal_ + n;
    // Filter automation is read once per block, at its middle, and held for the 256 samples.
    double beatMid = (static_cast<double>(blockStart) + 0.5 * n - static_cast<double>(song_.offsetSamples)) / kBeatSamples;

    for (size_t ti = 0; ti < tracks_.size(); ++ti) {
        TrackState& ts = *tracks_[ti];
        const Track& tr = *ts.track;
        std::fill(trackL_.begin(), trackL_.begin() + n, 0.0);
        std::fill(trackR_.begin(), trackR_.begin() + n, 0.0);
        double cutoff = tr.cutoff.At(beatMid);

        // Start the notes whose onsets fall in this block, each at its own sample; a closed
        // hat chokes the open hats, and a note of a mono line the notes before it.
        while (ts.next < ts.pending.size() && ts.pending[ts.next].start < blockEnd) {
            const Pending& p = ts.pending[ts.next];
            // The seed depends only on the track's and the note's index, so the same song renders
            // the same way each time while notes differ: the first track's first two notes get 1
            // and 7920.
            uint32_t seed = static_cast<uint32_t>(ts.next * 7919u + ti * 104729u + 1u);
            bool closedHat = tr.drums && p.note->drum == DrumKind::ClosedHat;
            // Runs before the new note joins the list, so a note cannot choke itself. The
            // comparison keeps the earliest choke when several later notes ask for one.
            for (auto& a : ts.active)
                if ((tr.mono || (closedHat && a.hat)) && a.chokeAt > p.start) a.chokeAt = p.start;
            TrackState::Active a;
            if (tr.drums) {
                a.voice = std::make_unique<DrumVoice>(p.note->drum, p.note->velocity, p.note->tune, p.off - p.start, seed);
                // Only open hats are marked, so a closed hat cuts those and leaves earlier closed
                // ones ringing.
                a.hat = p.note->drum == DrumKind::OpenHat;
            } else {
                a.voice = std::make_unique<SynthVoice>(tr.patch, p.note->pitch, p.note->velocity, seed);
            }
            a.start = p.start;
            a.off = p.off;
            ts.active.push_back(std::move(a));
            ++ts.next;
        }

        for (auto& a : ts.active) {
            int from = a.start > blockStart ? static_cast<int>(a.start - blockStart) : 0;
            // Split the span at the gate-off and the choke, whichever fall inside it.
            while (from < n) {
                // The next event is the gate end or the choke, whichever comes first. In a block
                // from 512, a note from 600 to 700 renders 100 samples at index 88, gets NoteOff
                // at 188, then renders the remaining 68.
                int64_t event = INT64_MAX;
                if (!a.released) event = a.off;
                if (!a.choked && a.chokeAt < event) event = a.chokeAt;
                int until = event < blockEnd ? static_cast<int>(std::max<int64_t>(event - blockStart, from)) : n;
                a.voice->Render(trackL_.data() + from, trackR_.data() + from, until - from, cutoff);
                from = until;
                if (until == n && event >= blockEnd) break;
                // Tested first so that a choke wins when it falls on the same sample as the gate
                // end; marking the note released as well prevents a later NoteOff.
                if (!a.choked && a.chokeAt <= blockStart + until) {
                    a.voice->Choke();
                    a.choked = true;
                    a.released = true;
                } else if (!a.released) {
                    a.voice->NoteOff();
                    a.released = true;
                }
            }
        }
        ts.active.erase(std::remove_if(ts.active.begin(), ts.active.end(),
                                       [](const TrackState::Active& a) { return a.voice->Done(); }),
                        ts.active.end());

        // Mix: automation interpolated across the block, ducking per sample.
        double g0 = tr.gain.At(static_cast<double>(blockStart - song_.offsetSamples) / kBeatSamples);
        double g1 = tr.gain.At(static_cast<double>(blockEnd - song_.offsetSamples) / kBeatSamples);
        double e = 0.0;
        // Tracks on the over bus bypass the master equaliser, width and compressor, but their
        // sends still return through the main bus.
        std::vector<double>& mixL = tr.overBus ? overL_ : blockL_;
        std::vector<double>& mixR = tr.overBus ? overR_ : blockR_;
        for (int s = 0; s < n; ++s) {
            double g = g0 + (g1 - g0) * (static_cast<double>(s) / n);
            // With duck at 0.6, the gain falls to 0.4 when the curve peaks at 1.
            g *= 1.0 - tr.duck * duck_[s];
            double l = trackL_[s], r = trackR_[s];
            for (size_t b = 0; b < ts.eqL.size(); ++b) {
                l = ts.eqL[b].Process(l);
                r = ts.eqR[b].Process(r);
            }
            l *= g * ts.gainL;
            r *= g * ts.gainR;
            if (ts.chorus) ts.chorus->Process(l, r);
            // Measured after volume, ducking and chorus, so it reflects what the track adds to its
            // bus, without its echo or reverb.
            e += l * l + r * r;
            mixL[s] += l;
            mixR[s] += r;
            sendDL[s] += l * tr.delaySend;
            sendDR[s] += r * tr.delaySend;
            sendRL[s] += l * tr.reverbSend;
            sendRR[s] += r * tr.reverbSend;
        }
        energy_[ti] += e;
        if (keep_) {
            if (energyPerSecond_.size() < tracks_.size()) energyPerSecond_.resize(tracks_.size());
            std::vector<double>& perSecond = energyPerSecond_[ti];
            // A block counts wholly towards the second it starts in: the one from 47872 to 48128
            // goes to second 0.
            size_t second = static_cast<size_t>(blockStart / kSampleRate);
            if (perSecond.size() <= second) perSecond.resize(second + 1, 0.0);
            perSecond[second] += e;
        }
    }

    double m0 = song_.master.At(static_cast<double>(blockStart - song_.offsetSamples) / kBeatSamples);
    double m1 = song_.master.At(static_cast<double>(blockEnd - song_.offsetSamples) / kBeatSamples);
    double masterGain = DbToGain(song_.masterGainDb);
    for (int s = 0; s < n; ++s) {
        double dl, dr, rl, rr;
        delay_.Process(sendDL[s], sendDR[s], dl, dr);
        // The echoes also reach the hall, a little.
        reverb_.Process(sendRL[s] + 0.25 * dl, sendRR[s] + 0.25 * dr, rl, rr);
        double l = dcL_.HighPass(blockL_[s] + dl + rl);
        double r = dcR_.HighPass(blockR_[s] + dr + rr);
        for (size_t b = 0; b < eqL_.size(); ++b) {
            l = eqL_[b].Process(l);
            r = eqR_[b].Process(r);
        }
        // Width: the difference of the channels above 250 Hz scaled; the low end stays as
        // it is, so the mono fold-down keeps its weight.
        double side = 0.5 * (l - r);
        double wide = side + (song_.sideGain - 1.0) * (side - sideLow_.LowPass(side));
        // Adding to one channel what the other loses leaves their sum unchanged. Above the low
        // end, 0.6 and 0.2 with a side gain of 1.5 become 0.7 and 0.1.
        l += wide - side;
        r -= wide - side;
        compressor_.Process(l, r);
        // Joins after the compressor but before the limiter, so these hits are still held to the
        // ceiling.
        l += overL_[s];
        r += overR_[s];
        double m = m0 + (m1 - m0) * (static_cast<double>(s) / n);
        // Fades follow the square of the lane: even to the ear rather than to the meter.
        double g = masterGain * m * m;
        double ol, orr;
        limiter_.Process(l * g, r * g, ol, orr);
        outL_[s] = static_cast<float>(ol);
        outR_[s] = static_cast<float>(orr);
        outGain_[s] = static_cast<float>(limiter_.LastGain());
    }
    internal_ += n;
}

int Renderer::Render(float* left, float* right, int maxFrames) {
    DenormalGuard guard;
    int written = 0;
    while (written < maxFrames && position_ < song_.lengthSamples) {
        if (outPos_ == outLen_) {
            // A full block is rendered even if less is wanted, and the rest waits for the next
            // call, so the output does not depend on maxFrames.
            RenderBlock(kBlock);
            outPos_ = 0;
            outLen_ = kBlock;
            // The limiter's first samples are its empty delay line: skip them once.
            if (internal_ == kBlock) outPos_ = limiter_.Latency();
        }
        // Bounded by what is left of the block, the caller's buffer and the song, so the final
        // block may be used only in part.
        int take = std::min<int64_t>(std::min(outLen_ - outPos_, maxFrames - written), song_.lengthSamples - position_);
        std::copy(outL_.begin() + outPos_, outL_.begin() + outPos_ + take, left + written);
        std::copy(outR_.begin() + outPos_, outR_.begin() + outPos_ + take, right + written);
        if (keep_) gain_.insert(gain_.end(), outGain_.begin() + outPos_, outGain_.begin() + outPos_ + take);
        outPos_ += take;
        written += take;
        position_ += take;
    }
    return written;
}

}  // namespace musicgen

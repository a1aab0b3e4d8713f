/*
 * Computes animation curves from the time alone, so calls may come in any order. A list lookup
 * finds a track by id and passes it the time. Outside its spans the track gives a resting value;
 * inside one it turns the time into a fraction for the curve formula.
 */
#include "core/track.h"

#include "core/fixed.h"
#include "core/trig.h"

#include <cmath>

namespace {
// The sine tracks take pi as 3.1415926, not full precision.
constexpr double kTrackPi = 3.1415926;
}  // namespace

int32_t Track::End() const {
    const int32_t period = WrapAdd(duration, gap);
    // No gap follows the last span: start 11800, duration 31, repeats 96, gap 0 end at 11800 + 31
    // + 95 * 31 = 14776.
    return WrapAdd(WrapAdd(start, duration), WrapMul(repeats - 1, period));
}

double Track::ValueAt(double u) const {
    switch (mode) {
        case Linear: return from + u * (to - from);
        case EaseIn: return from + u * u * (to - from);
        case EaseOut: {
            const double v = 1.0 - u;
            return from + (1.0 - v * v) * (to - from);
        }
        case Bezier: {
            const double v = 1.0 - u;
            return v * v * v * from + 3.0 * u * v * v * control2 + 3.0 * u * u * v * control1 + u * u * u * to;
        }
        case Sine: return control2 + to * Sin((kTrackPi / from) * (u + control1));
        default: return from;  // no other mode is used
    }
}

double Track::StartValue() const {
    // Sine uses from as a divisor, so its resting value is the formula at u = 0.
    return mode == Sine ? control2 + to * Sin((kTrackPi / from) * control1) : from;
}

double Track::EndValue() const {
    return mode == Sine ? control2 + to * Sin((kTrackPi / from) * (1.0 + control1)) : to;
}

int32_t Track::TrackPhase(int32_t t) const {
    if (t <= start) return -1;
    if (t >= End()) return 1;
    return 0;
}

double Track::TrackValue(int32_t t) const {
    if (t <= start) return StartValue();
    if (t >= End()) return EndValue();
    const int32_t period = WrapAdd(duration, gap);
    int32_t spanStart = start;
    for (int32_t i = 0; i < repeats; ++i, spanStart = WrapAdd(spanStart, period)) {
        // Both ends are inside, so where spans touch the earlier one wins: with two spans of 100
        // ms from 0 and no gap, t = 100 gives u = 1.
        if (t >= spanStart && t <= WrapAdd(spanStart, duration)) {
            const double u = static_cast<double>(WrapAdd(t, -spanStart)) / static_cast<double>(duration);
            return ValueAt(u);
        }
        if (t < spanStart) break;  // spans only move later; t lies in a gap
    }
    // A gap holds the end value.
    return EndValue();
}

void TrackList::AddTrack(int32_t id, const Track& track) {
    if (entries_.size() >= kCapacity) return;
    entries_.push_back({id, track});
}

void TrackList::AddTracks(std::span<const TrackEntry> table) {
    for (const TrackEntry& e : table) AddTrack(e.id, e.track);
}

// The pointer leads into the vector; a later AddTrack may move the entries and invalidate it.
const Track* TrackList::Find(int32_t id) const {
    for (const TrackEntry& e : entries_)
        if (e.id == id) return &e.track;
    return nullptr;
}

double TrackList::TrackValue(int32_t id, int32_t t) const {
    const Track* tr = Find(id);
    return tr ? tr->TrackValue(t) : 0.0;
}

int32_t TrackList::TrackPhase(int32_t id, int32_t t) const {
    const Track* tr = Find(id);
    return tr ? tr->TrackPhase(t) : 0;
}

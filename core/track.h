// Animation tracks: curves of one double over music time (ms), kept in tables under int32 ids.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

enum TrackMode : int32_t {
    Linear = 256,
    EaseIn = 512,
    EaseOut = 768,
    Bezier = 1024,
    Sine = 1280,
};

// One curve, a plain value: repeats spans of `duration` ms from `start`, `gap` ms apart, each
// going from `from` to `to`. Written with named fields, e.g.
//   {.mode = Linear, .from = 0, .to = 255, .start = 11800, .duration = 31, .repeats = 96}
// Value and phase are computed from the time on each call.
struct Track {
    TrackMode mode = Linear;
    double from = 0;       // value at span start; for Sine the divisor of the angle
    double to = 0;         // value at span end; for Sine the amplitude
    int32_t start = 0;     // ms at which the first span begins
    int32_t duration = 1;  // ms of one span
    int32_t repeats = 1;   // number of spans
    int32_t gap = 0;       // ms between spans
    double control1 = 0;   // Bezier: control next to `to`; Sine: phase added to the span fraction
    double control2 = 0;   // Bezier: control next to `from`; Sine: offset added to the result

    double TrackValue(int32_t t) const;
    // -1 before (t <= start), 1 after (t >= end of the last span), 0 between.
    int32_t TrackPhase(int32_t t) const;

private:
    int32_t End() const;
    double ValueAt(double u) const;
    double StartValue() const;
    double EndValue() const;
};

// A track under its id: one row of a scene's track table.
struct TrackEntry {
    int32_t id;
    Track track;
};

// A table of up to 1000 tracks; the first track added under an id answers for it.
class TrackList {
public:
    static constexpr size_t kCapacity = 1000;

    // Refused when the list is full.
    void AddTrack(int32_t id, const Track& track);
    // Adds every row of a table in order.
    void AddTracks(std::span<const TrackEntry> table);
    // 0.0 and phase 0 for an id that was never added.
    double TrackValue(int32_t id, int32_t t) const;
    int32_t TrackPhase(int32_t id, int32_t t) const;
    size_t Count() const { return entries_.size(); }

private:
    const Track* Find(int32_t id) const;
    std::vector<TrackEntry> entries_;
};

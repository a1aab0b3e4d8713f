// Animation tracks: curves of one double over music time (ms), kept in tables under int32 ids.
#pragma once
#include <cstdint>

enum TrackMode : int32_t {
    Linear = 256,
    EaseIn = 512,
    EaseOut = 768,
    Bezier = 1024,
    Sine = 1280,
};

// One curve. Immutable: value and phase are computed from the time on each call.
class Track {
public:
    // The short form: no control values. Note repeats comes before gap.
    Track(int32_t mode, double from, double to, int32_t start, int32_t duration, int32_t repeats, int32_t gap);
    // The long form, for Bezier and phased or offset Sine tracks.
    Track(int32_t mode, double from, double to, double control1, double control2,
          int32_t start, int32_t duration, int32_t repeats, int32_t gap);

    double TrackValue(int32_t t) const;
    // -1 before (t <= start), 1 after (t >= end of the last span), 0 between.
    int32_t TrackPhase(int32_t t) const;

    int32_t mode;
    double from;      // value at span start; for Sine the divisor of the angle
    double to;        // value at span end; for Sine the amplitude
    double control1;  // Bezier: control next to `to`; Sine: phase added to the span fraction
    double control2;  // Bezier: control next to `from`; Sine: offset added to the result
    int32_t start;    // ms at which the first span begins
    int32_t duration; // ms of one span
    int32_t gap;      // ms between spans
    int32_t repeats;  // number of spans

private:
    int32_t End() const;
    double ValueAt(double u) const;
    double StartValue() const;
    double EndValue() const;
};

// A table of up to 1000 owned tracks; the first track added under an id answers for it.
class TrackList {
public:
    static constexpr int32_t kCapacity = 1000;

    TrackList();
    ~TrackList();
    TrackList(const TrackList&) = delete;
    TrackList& operator=(const TrackList&) = delete;

    // Takes ownership of track; on a full list nothing happens and the caller keeps it.
    void AddTrack(int32_t id, Track* track);
    // 0.0 and phase 0 for an id that was never added.
    double TrackValue(int32_t id, int32_t t) const;
    int32_t TrackPhase(int32_t id, int32_t t) const;

    int32_t count;
    Track* tracks[kCapacity];
    int32_t ids[kCapacity];

private:
    const Track* Find(int32_t id) const;
};

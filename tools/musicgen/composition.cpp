#include "tools/musicgen/composition.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "tools/musicgen/instruments.h"
#include "tools/musicgen/notation.h"

namespace musicgen {

namespace {

// ---- harmony ---------------------------------------------------------------------------
// Every chord the piece uses, with its bass root and its voicings for the pad, the arpeggio
// (four notes, rising) and the stabs. Voicings sit close so that changes move little.
struct ChordShape {
    std::string_view name;
    std::string_view bass;
    bool minor;
    std::string_view pad;
    std::string_view arp;
    std::string_view stab;
    int fifth = 7;  // the bass line's '5', in semitones over the bass note (a slash chord's differs)
};

constexpr ChordShape kChords[] = {
    {"Dm", "D2", true, "D3 A3 D4 F4 A4", "D4 F4 A4 C5", "D4 F4 A4 D5"},
    {"Dm9", "D2", true, "D3 A3 E4 F4 A4", "D4 E4 F4 A4", "D4 E4 F4 A4"},
    {"Bb", "Bb1", false, "Bb2 F3 D4 F4 A4", "Bb3 D4 F4 A4", "D4 F4 Bb4 D5"},
    {"F", "F2", false, "F2 F3 C4 F4 A4", "F4 A4 C5 E5", "C4 F4 A4 C5"},
    {"C", "C2", false, "C3 G3 C4 E4 G4", "C4 E4 G4 C5", "C4 E4 G4 C5"},
    {"Gm", "G2", true, "G2 G3 D4 G4 Bb4", "G3 Bb3 D4 F4", "D4 G4 Bb4 D5"},
    {"A", "A2", false, "A2 E3 A3 C#4 E4", "A3 C#4 E4 A4", "E4 A4 C#5 E5"},
    {"Eb", "Eb2", false, "Eb3 Bb3 Eb4 G4 Bb4", "Eb4 G4 Bb4 D5", "Eb4 G4 Bb4 Eb5"},
    {"D", "D2", false, "D3 A3 D4 F#4 A4 E5", "D4 F#4 A4 E5", "D4 F#4 A4 D5"},
    // The climax's second half, a tone higher (E minor).
    {"Em", "E2", true, "E3 B3 E4 G4 B4", "E4 G4 B4 D5", "E4 G4 B4 E5"},
    {"Am", "A2", true, "A2 E3 A3 C4 E4", "A3 C4 E4 G4", "E4 A4 C5 E5"},
    {"G", "G2", false, "G2 D3 B3 D4 G4", "G3 B3 D4 G4", "D4 G4 B4 D5"},
    {"B", "B1", false, "B2 F#3 B3 D#4 F#4", "B3 D#4 F#4 B4", "F#4 B4 D#5 F#5"},
    // Colours of their own for the glows, the story and the campfire: chords over a third or
    // a fifth in the bass (a line that walks rather than leaps), a suspended dominant, the
    // borrowed C minor.
    {"F/A", "A2", false, "A2 F3 C4 F4 A4", "A3 C4 F4 A4", "C4 F4 A4 C5", 3},
    {"Dm/F", "F2", true, "F3 A3 D4 F4 A4", "D4 F4 A4 C5", "D4 F4 A4 D5", 3},
    {"Asus4", "A2", false, "A2 E3 A3 D4 E4", "A3 D4 E4 A4", "E4 A4 D5 E5"},
    {"Cm", "C2", true, "C3 G3 C4 Eb4 G4", "C4 Eb4 G4 Bb4", "C4 Eb4 G4 C5"},
};

const ChordShape& Chord(std::string_view name) {
    for (const ChordShape& c : kChords)
        if (c.name == name) return c;
    return kChords[0];
}

double Bar(double bar) { return bar * 4.0; }

// +5 dB: the crash and impact of an accented hit over the passage around it.
constexpr double kAccentGain = 1.78;
// +10 dB: scene five's cues, for their first 50 ms, over a bed that makes no room for them.
constexpr double kCueAccentGain = 3.2;

// Master level before the limiter, set for an integrated loudness of about -16 LUFS.
constexpr double kMasterGainDb = 4.3;

// The width: the stereo difference above 250 Hz 3.5 dB up, which opens the pads, strings,
// arpeggio and hall without thinning the mono fold-down.
constexpr double kSideGain = 1.5;

// The mix's tone: the bells, flute and pads crowd the third-octaves around 600 Hz, and the
// lead needs presence above 2.5 kHz to speak over them.
const std::vector<EqBand> kMasterEq = {
    {EqShape::Bell, 600.0, -4.5, 0.9},
    {EqShape::Bell, 420.0, -1.5, 1.2},
    {EqShape::Bell, 320.0, -3.5, 1.4},
    {EqShape::Bell, 850.0, -1.5, 1.2},
    {EqShape::Bell, 160.0, -2.0, 0.9},
    {EqShape::HighShelf, 2600.0, 4.0, 1.0},
};

class Score {
public:
    Score() {
        song.tracks = MakeInstruments();
        song.masterGainDb = kMasterGainDb;
        song.masterEq = kMasterEq;
        song.sideGain = kSideGain;
        song.offsetSamples = kOffsetSamples;
        song.lengthSamples = kLengthSamples;
    }
    Track& operator[](Instrument i) { return song.tracks[static_cast<size_t>(i)]; }
    double Sec(double seconds) const { return SecondsToBeat(song, seconds); }

    // Pad chords: `progression` names one chord per `barsEach` bars from `bar`.
    // Notes under `lowest` (MIDI) are left out: where the bass holds the root alone.
    void Pads(Instrument track, int bar, int barsEach, std::string_view progression, double velocity,
              double lowest = 0.0) {
        int at = bar;
        for (std::string_view name : Words(progression)) {
            std::string voicing;
            for (std::string_view note : Words(Chord(name).pad))
                if (ParsePitch(note) >= lowest) voicing += std::string(voicing.empty() ? "" : " ") + std::string(note);
            AddChord((*this)[track], Bar(at), Bar(barsEach) - 0.05, voicing, velocity);
            at += barsEach;
        }
    }

    // Bass line: one 16-step pattern per bar over the chords. '1' root, '3' third, '4'
    // fourth, '5' fifth, '7' minor seventh, '8' octave, '-' holds the previous note a step
    // longer, anything else is silence.
    void Bass(int bar, int barsEach, std::string_view progression, std::string_view pattern, double velocity) {
        // Under a line that moves (five notes a bar or more), the sub holds the root.
        const bool moving = std::count_if(pattern.begin(), pattern.end(),
                                          [](char ch) { return ch >= '1' && ch <= '8'; }) >= 5;
        int at = bar;
        for (std::string_view name : Words(progression)) {
            const ChordShape& c = Chord(name);
            double root = ParsePitch(c.bass);
            if (moving) {
                double sub = root;  // the root's octave that lies in 60-120 Hz
                while (MidiToHz(sub) < 60.0) sub += 12.0;
                while (MidiToHz(sub) >= 120.0) sub -= 12.0;
                Note n;
                n.beat = Bar(at);
                n.length = Bar(barsEach) - 0.1;
                n.pitch = sub;
                n.velocity = velocity;
                (*this)[kSub].notes.push_back(n);
            }
            for (int b = 0; b < barsEach; ++b) {
                song.bassRoots.push_back({at + b, root});
                for (size_t s = 0; s < pattern.size() && s < 16; ++s) {
                    double step = 0.0;
                    switch (pattern[s]) {
                        case '1': step = 0; break;
                        case '3': step = c.minor ? 3 : 4; break;
                        case '4': step = 5; break;
                        case '5': step = c.fifth; break;
                        case '7': step = 10; break;
                        case '8': step = 12; break;
                        default: continue;
                    }
                    size_t len = 1;
                    while (s + len < pattern.size() && pattern[s + len] == '-') ++len;
                    Note n;
                    n.beat = Bar(at + b) + 0.25 * static_cast<double>(s);
                    // Nearly legato: a root held across its steps reads as one pitch, where
                    // clipped notes smear it over the band.
                    n.length = 0.25 * static_cast<double>(len) * 0.97;
                    n.pitch = root + step;
                    n.velocity = velocity * (s % 4 == 0 ? 1.0 : 0.8);
                    (*this)[kBass].notes.push_back(n);
                }
            }
            at += barsEach;
        }
    }

    // Arpeggio: the pattern's digits pick notes of the chord's arp voicing ('0' ... '3',
    // '4' ... '7' the same an octave up), one per `step` sixteenths; '.' is a rest.
    void Arp(int bar, int barsEach, std::string_view progression, std::string_view pattern, double velocity,
             int step = 1, double transpose = 0.0) {
        int at = bar;
        for (std::string_view name : Words(progression)) {
            std::vector<std::string_view> tones = Words(Chord(name).arp);
            int steps = barsEach * 16 / step;
            for (int s = 0; s < steps; ++s) {
                char c = pattern[static_cast<size_t>(s) % pattern.size()];
                if (c < '0' || c > '7') continue;
                int idx = c - '0';
                double pitch = ParsePitch(tones[static_cast<size_t>(idx % 4)]) + (idx >= 4 ? 12.0 : 0.0) + transpose;
                Note n;
                n.beat = Bar(at) + 0.25 * step * s;
                n.length = 0.25 * step * 0.7;
                n.pitch = pitch;
                n.velocity = velocity * ((s * step) % 4 == 0 ? 1.0 : 0.75);
                (*this)[kArp].notes.push_back(n);
            }
            at += barsEach;
        }
    }

    // A flicker played: the notes in turn in sixteenths from `from` to `to` (beats) on the
    // plucked arpeggio (short notes: a tremolo, not a pile of ringing bells), the level
    // wavering as a failing light does.
    void Tremolo(double from, double to, std::string_view notes, double velocity) {
        const std::vector<std::string_view> tones = Words(notes);
        int i = 0;
        for (double b = from; b + 0.25 <= to; b += 0.25, ++i) {
            Note n;
            n.beat = b;
            n.length = 0.1;
            n.pitch = ParsePitch(tones[static_cast<size_t>(i) % tones.size()]);
            n.velocity = velocity * (0.55 + 0.45 * std::fabs(std::sin(0.9 * i)));
            (*this)[kArp].notes.push_back(n);
        }
    }

    void Stab(double beat, std::string_view chord, double velocity, double beats = 1.5) {
        AddChord((*this)[kStab], beat, beats, Chord(chord).stab, velocity);
    }

    void Drums(Instrument track, int bar, int bars, std::string_view pattern, DrumKind kind, double velocity) {
        AddPattern((*this)[track], bar, bars, pattern, kind, velocity);
    }
    void Hats(int bar, int bars, std::string_view pattern, double velocity) {
        AddHats((*this)[kHats], bar, bars, pattern, velocity);
    }
    void Hit(Instrument track, double beat, DrumKind kind, double velocity, double length = 1.0, double tune = 0.0) {
        AddHit((*this)[track], beat, kind, velocity, length, tune);
    }
    void Line(Instrument track, double beat, std::string_view melody, double velocity, double gate = 0.92,
              double transpose = 0.0) {
        std::vector<Note>& notes = (*this)[track].notes;
        size_t first = notes.size();
        AddMelody((*this)[track], beat, melody, velocity, gate);
        Phrase(notes, first, gate);
        for (size_t i = first; i < notes.size(); ++i) notes[i].pitch += transpose;
    }
    // A line is not played at one velocity: the bar's one leans most, then its three, then
    // the other beats, and off-beat notes least; higher notes open up; the note before a
    // rest or at the line's end falls away.
    static void Phrase(std::vector<Note>& notes, size_t first, double gate) {
        if (first >= notes.size()) return;
        double lo = notes[first].pitch, hi = lo;
        for (size_t i = first; i < notes.size(); ++i) lo = std::min(lo, notes[i].pitch), hi = std::max(hi, notes[i].pitch);
        for (size_t i = first; i < notes.size(); ++i) {
            Note& n = notes[i];
            double inBar = std::fmod(n.beat, 4.0);
            double metric = inBar == 0.0 ? 1.0 : inBar == 2.0 ? 0.8 : inBar == std::floor(inBar) ? 0.65 : 0.45;
            double contour = hi > lo ? 0.5 + 0.5 * (n.pitch - lo) / (hi - lo) : 1.0;
            bool last = i + 1 == notes.size() || notes[i + 1].beat > n.beat + n.length / gate + 1e-6;
            n.velocity = std::min(1.0, n.velocity * metric * contour * (last ? 0.5 : 1.0));
        }
    }
    // A flare or flash: impact, crash and a reversed swell leading into it.
    // `impact` scales the impact under the crash (0: none).
    void Flash(double beat, double velocity, double swellBeats = 4.0, double impact = 1.0) {
        if (impact > 0.0) Hit(kCymbals, beat, DrumKind::Impact, impact * velocity);
        Hit(kCymbals, beat, DrumKind::Crash, 0.9 * velocity);
        if (swellBeats > 0.0) Hit(kEffects, beat - swellBeats, DrumKind::Swell, 0.9 * velocity, swellBeats);
    }
    // A hit that must cut through a loud passage: the build into it (riser, swell, and the
    // snare roll if `roll`) stops 35 ms short of it, the crash and impact come up 5 dB for
    // the hit's first second, and with `boom` a deeper impact lands under them.
    // `hold` and `fall`: how long the crash and impact stay up, and when they are back.
    void Accent(double beat, bool roll, bool boom, double hold = 0.8, double fall = 1.4,
                double accent = kAccentGain) {
        const double t = (beat * kBeatSamples + static_cast<double>(song.offsetSamples)) / kSampleRateD;
        auto dip = [&](Lane& lane) {
            Points(lane, {{Sec(t - 0.05), 1.0}, {Sec(t - 0.035), 0.1}, {Sec(t - 0.003), 0.1}, {beat, 1.0}});
        };
        dip((*this)[kEffects].gain);
        if (roll) dip((*this)[kSnare].gain);
        Points((*this)[kCymbals].gain, {{Sec(t - 0.01), 1.0}, {beat, accent}, {Sec(t + hold), accent},
                                        {Sec(t + fall), 1.0}});
        if (boom) Hit(kCymbals, beat, DrumKind::Impact, 0.3, 1.0, -5.0);
    }
    // A written stop: the tracks fall silent from `from` to `to` (beats), their notes
    // sounding across `from` cut there, so that what plays into a hit is the fill alone.
    void Break(double from, double to, std::initializer_list<Instrument> tracks) {
        for (Instrument i : tracks) {
            std::vector<Note>& notes = (*this)[i].notes;
            std::erase_if(notes, [&](const Note& n) { return n.beat >= from && n.beat < to; });
            for (Note& n : notes)
                if (n.beat < from && n.beat + n.length > from) n.length = from - n.beat;
        }
    }
    // Room for a hit at `t` seconds: everything but the cymbals (the hit itself) eases down
    // by `depthDb` over half a second (the effects, the build into it, half as far), holds
    // there for `hold` seconds and comes back on the hit, so that it lands on a quieter bed.
    // Applied after the whole score is written, on top of every track's own automation.
    // With `tail`, the bed (all but the kick) stays down through the hit and comes back over
    // `tail` seconds after it, so that the hit's first moment is the hit alone.
    void Room(double t, double depthDb, double hold, double tail = 0.0) {
        rooms.push_back({t, DbToGain(depthDb), hold, tail});
    }
    void ApplyRooms() {
        for (Track& track : song.tracks) {
            // The hits themselves (cymbals and stabs) are never held back.
            if (&track == &(*this)[kCymbals] || &track == &(*this)[kStab]) continue;
            const bool build = &track == &(*this)[kEffects];
            const bool kick = &track == &(*this)[kKick];
            for (const RoomDip& room : rooms) {
                // The build into the hit (risers, swells) gives way by half as much.
                const RoomDip r{room.t, build ? std::sqrt(room.gain) : room.gain, room.hold, kick ? 0.0 : room.tail};
                const double b0 = Sec(r.t - r.hold - 0.5), b1 = Sec(r.t - r.hold);
                const double b2 = r.tail > 0.0 ? Sec(r.t) : Sec(r.t - 0.004), b3 = Sec(r.t + r.tail);
                auto dip = [&](double b) {
                    if (b <= b0 || b >= b3) return 1.0;
                    if (b < b1) return 1.0 + (r.gain - 1.0) * (b - b0) / (b1 - b0);
                    if (b <= b2) return r.gain;
                    return r.gain + (1.0 - r.gain) * (b - b2) / (b3 - b2);
                };
                Lane& lane = track.gain;
                std::vector<std::pair<double, double>> pts;
                for (const auto& p : lane.points)
                    pts.push_back({p.first, p.first > b0 && p.first < b3 ? p.second * dip(p.first) : p.second});
                for (double b : {b0, b1, b2, b3}) pts.push_back({b, lane.At(b) * dip(b)});
                std::stable_sort(pts.begin(), pts.end(), [](const auto& a, const auto& c) { return a.first < c.first; });
                lane.points = pts;
            }
        }
    }
    // Points of the master lane, which the renderer squares: the level in dB at a time in s.
    void Level(std::initializer_list<std::pair<double, double>> secondsDb) {
        for (const auto& [t, db] : secondsDb) Points(song.master, {{Sec(t), DbToGain(db / 2.0)}});
    }
    // Automation points (beat, value); a lane holds its value between and beyond them.
    void Points(Lane& lane, std::initializer_list<std::pair<double, double>> pts) {
        for (const auto& p : pts) lane.points.push_back(p);
        std::stable_sort(lane.points.begin(), lane.points.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    }

    Song song;
    struct RoomDip {
        double t, gain, hold, tail;
    };
    std::vector<RoomDip> rooms;
};

// ---- the themes ------------------------------------------------------------------------
// Main theme, one bar per chord of Dm Bb F C Dm Bb Gm A; durations in sixteenths.
constexpr std::string_view kThemeA =
    "A4:6 D5:2 F5:4 E5:2 D5:2  C5:4 D5:2 A4:10  A4:6 C5:2 F5:4 G5:2 A5:2  G5:4 E5:2 C5:2 D5:8 "
    "A4:6 D5:2 F5:4 E5:2 D5:2  C5:4 D5:2 F5:10  G5:4 F5:2 D5:2 Bb4:4 D5:4  C#5:6 E5:2 A4:8";
// Its first two bars alone: the motif that returns everywhere.
constexpr std::string_view kMotif = "A4:6 D5:2 F5:4 E5:2 D5:2  C5:4 D5:2 A4:10";
// Second theme, lyrical, over Bb F Gm Dm at two bars each.
constexpr std::string_view kThemeB =
    "F5:8 E5:4 D5:4  C5:12 A4:4  C5:8 A4:4 F4:4  A4:16  Bb4:4 C5:4 D5:4 F5:4  G5:12 F5:4  "
    "E5:6 F5:2 E5:4 D5:4  D5:16";
// The theme bent to the strider's chords Dm C Bb A.
constexpr std::string_view kThemeStride =
    "A4:6 D5:2 F5:4 E5:2 D5:2  E5:6 C5:2 G4:8  F5:6 D5:2 Bb4:4 C5:2 D5:2  C#5:4 E5:4 A5:8";

constexpr std::string_view kFourFloor = "x...x...x...x...";
constexpr std::string_view kBackbeat = "....x.......x...";

// ---- section one: bars 0-32 (0 - 53.37 s), nightfall ------------------------------------
void Nightfall(Score& s) {
    // A drone on D under slowly changing pads; fade-in over the first 10 s (master lane).
    AddChord(s[kDrone], 0.0, Bar(32) - 0.5, "D2 A2", 0.45);
    AddChord(s[kDrone], Bar(8), Bar(24) - 0.5, "D3", 0.3);
    // Once the drone holds the low D, the pads above D3: the night stays dark, not thick.
    constexpr double kAboveDrone = 50.0;
    s.Pads(kPad, 0, 8, "Dm9", 0.55);
    s.Pads(kPad, 8, 4, "Bb Gm Dm", 0.6, kAboveDrone);
    s.Pads(kPad, 20, 2, "Bb C", 0.7, kAboveDrone);
    s.Pads(kPad, 24, 4, "Dm", 0.8, kAboveDrone);
    s.Pads(kPad, 28, 2, "Bb A", 0.8);
    s.Points(s[kPad].gain, {{0, 0.5}, {Bar(20), 0.65}, {Bar(24), 0.85}, {Bar(32), 1.0}});
    // The bells carry the opening and the campfire, where little else sounds above 600 Hz:
    // 2-4 dB under their level in the full scenes, so they ring rather than stick out.
    s.Points(s[kBell].gain, {{Bar(31), 0.65}, {Bar(32), 1.0}, {Bar(128), 1.0}, {Bar(129), 0.8}});
    // High strings over the opening's drone and pads, where noise would only hiss: a fifth
    // that opens the night, and the chord's top held over the second title.
    AddChord(s[kStrings], 0.0, Bar(7), "A4 E5", 0.25);
    AddChord(s[kStrings], Bar(16), Bar(6) - 0.1, "D5 A5", 0.2);
    s.Points(s[kPad].cutoff, {{0, -1.0}, {Bar(12), -0.5}, {Bar(22), -0.2}, {Bar(24), 0.4}, {Bar(26), 0.0}});

    // 11.8 s: the first title flickers in; a rising figure of bells, and the flicker as a
    // plucked tremolo on its top.
    s.Line(kBell, 28.25, "A3:2 D4:2 F4:2 A4:2 C5:2 D5:2 F5:2 A5:2 C6:2 D6:12", 0.4, 1.0);
    s.Tremolo(s.Sec(11.8), s.Sec(14.8), "D6 A5", 0.15);

    // 20 s: the caption flashes (beat 48, bar 12, with the change to G minor); it flickers
    // from 21 s to 23 s and flashes again at 23 s.
    s.Flash(Bar(12), 0.45, 0.0, 0.0);  // the captions' flashes stay under the climax's hits
    AddChord(s[kBell], Bar(12), 3.0, "D5 G5 Bb5", 0.5);
    s.Tremolo(s.Sec(21.0), s.Sec(23.0), "G5 D6", 0.2);
    s.Flash(s.Sec(23.0), 0.5, 0.0, 0.0);
    AddChord(s[kBell], s.Sec(23.0), 3.0, "D5 A5 D6", 0.5);

    // 26.7 s (bar 16): the second title glows in on a soft flash; the motif's first
    // statement on bells.
    s.Flash(Bar(16), 0.5, 0.0, 0.0);
    AddChord(s[kBell], Bar(16), 2.0, "D6", 0.45);
    s.Line(kBell, Bar(16), kMotif, 0.6);
    s.Line(kBell, Bar(20), "D5:4 C5:2 Bb4:2 F5:8  D5:16  G5:8 E5:8  D5:16", 0.6);

    // Bars 22-24: the swell into the birth flash at 40 s (bar 24).
    s.Hit(kEffects, Bar(22), DrumKind::Riser, 0.8, 8.0);
    s.Drums(kToms, 23, 1, "........g.g.x.xX", DrumKind::Tom, 0.5);
    s.Flash(Bar(24), 0.45, 4.0, 0.5);  // under the climax's hits
    AddChord(s[kBell], Bar(24), 4.0, "D5 F5 A5 E6", 0.6);

    // 41 s: the fairies appear, on a glissando of high bells and a shimmer; then their
    // sparkling bells, a heartbeat kick, bass from bar 28.
    s.Line(kBell, s.Sec(41.0), "A5:1 D6:1 F6:1 A6:1 D7:8", 0.6, 1.0);
    s.Hit(kHats, s.Sec(41.0), DrumKind::OpenHat, 0.7);
    s.Hit(kCymbals, s.Sec(41.0), DrumKind::Crash, 0.35);
    // The fairies sparkle: their bells, answered an octave up, and a shaker; the kick and
    // bass wait for the build into scene two.
    for (int b = 25; b < 31; b += 2) {
        s.Line(kBell, Bar(b) + 0.5, "D6:2 A5:2 F5:2 E6:2 r:4 C6:2 A5:2 F5:2 D6:2 r:12", 0.3);
        s.Line(kBell, Bar(b + 1) + 1.0, "A6:1 F6:1 D6:2 r:4 E6:1 C6:1 A5:2", 0.15);
    }
    s.Hats(26, 4, "s.s.s.s.s.s.s.s.", 0.35);
    s.Drums(kKick, 28, 2, "x.........x.....", DrumKind::Kick, 0.5);
    s.Drums(kKick, 30, 2, kFourFloor, DrumKind::Kick, 0.8);
    s.Bass(30, 2, "A", "1.1.1.1.1.1.1.1.", 0.8);
    s.Arp(30, 2, "A", "0123", 0.5);
    // Open for the flickers' tremolo, closed for the build into scene two.
    s.Points(s[kArp].cutoff, {{0.0, 0.3}, {Bar(29), 0.3}, {Bar(30), -1.5}, {Bar(32), 0.0}});
    s.Hit(kEffects, Bar(30), DrumKind::Riser, 0.9, 8.0);
    s.Drums(kSnare, 31, 1, "....x...x.x.xxxx", DrumKind::Snare, 0.6);
}

// ---- section two: bars 32-48 (53.37 - 80.04 s), fire -----------------------------------
void Fire(Score& s) {
    constexpr std::string_view kProg = "Dm Bb F C Dm Bb Gm A";
    // Flares at 53.4 s (bar 32), 59.6 s (beat 143), 65 s (bar 39) and 73 s (beat 175).
    s.Flash(Bar(32), 1.0, 0.0, 0.8);
    s.Accent(Bar(32), true, false);
    s.Room(53.37, -6.0, 0.6);
    s.Flash(143.0, 0.8, 3.0, 0.0);
    s.Flash(Bar(39), 0.85, 4.0, 0.0);
    s.Flash(175.0, 0.85, 3.0, 0.0);
    s.Accent(175.0, false, false);  // the snare's fill lands on this flare: keep it

    // The beat is established: four on the floor from the first flare; hats and snare join
    // at the second flare, with a tom fill before it and before the fourth.
    s.Drums(kKick, 32, 16, kFourFloor, DrumKind::Kick, 0.95);
    s.Hats(32, 3, "x.x.x.x.x.x.x.x.", 0.8);
    s.Drums(kToms, 35, 1, "........xxXx....", DrumKind::Tom, 0.7);
    s.Hats(35, 1, "..x...x.........", 0.8);
    s.Hats(36, 12, "x.o.x.o.x.o.x.ox", 0.8);
    // Bars 32-35, before the snare proper: a backbeat, strings and a call on the bells
    // over the chords, so the scene does not sag after its first hit.
    s.Drums(kSnare, 33, 2, kBackbeat, DrumKind::Snare, 0.75);
    s.Pads(kStrings, 32, 1, "Dm Bb F C", 0.7);
    s.Line(kBell, Bar(32) + 2.0, "A5:4 C6:4  D6:4 F6:4 Bb5:8  C6:4 A5:4 F6:8  E6:4 G6:4 C6:8", 0.5);
    s.Drums(kSnare, 36, 7, kBackbeat, DrumKind::Snare, 0.9);
    s.Drums(kSnare, 43, 1, "....x...g.xgx...", DrumKind::Snare, 0.9);
    s.Drums(kSnare, 44, 3, kBackbeat, DrumKind::Snare, 0.9);
    s.Drums(kSnare, 47, 1, "....x...........", DrumKind::Snare, 0.9);
    s.Drums(kToms, 47, 1, "........x.xXx.XX", DrumKind::Tom, 0.7);

    s.Pads(kPad, 32, 1, kProg, 0.75);
    s.Pads(kPad, 40, 1, kProg, 0.75);
    s.Bass(32, 1, kProg, "1..1..8.1..1..5.", 0.9);
    s.Bass(40, 1, kProg, "1..1..8.1..1..5.", 0.9);

    // The paddle's rise from 59.6 s (beat 143) to 69.6 s: the arpeggio enters closed and
    // opens as it rises, easing out like the paddle.
    s.Arp(35, 1, "C", "........01231232", 0.7);
    s.Arp(36, 1, "Dm Bb Gm A Dm Bb F C Dm Bb Gm A", "0123123201231232", 0.7);
    s.Points(s[kArp].cutoff,
             {{143.0, -2.2}, {149.0, -0.9}, {155.0, -0.2}, {161.0, 0.15}, {167.0, 0.3}, {Bar(48), 0.3}});

    // The theme on the lead over the second round of chords: the lead 1 dB up, the pads
    // 1.5 dB down under it.
    s.Line(kLead, Bar(40), kThemeA, 0.85);
    s.Points(s[kLead].gain, {{Bar(40) - 0.5, 1.0}, {Bar(40) - 0.1, 1.12}, {Bar(48) - 0.1, 1.12}, {Bar(48), 1.0}});
    s.Points(s[kPad].gain, {{Bar(40) - 0.5, 1.0}, {Bar(40) - 0.1, 0.84}, {Bar(48) - 0.1, 0.84}, {Bar(48), 1.0}});
    // The band stops for the last half bar: the theme's last note and the tom fill alone
    // lead into the glows' hit.
    s.Break(Bar(47) + 2.0, Bar(48), {kKick, kHats, kBass, kSub, kArp, kPad});
}

// ---- section three: bars 48-64 (80.04 - 106.71 s), blue glows, the blob ------------------
void Glows(Score& s) {
    // The first drop after the fire: half time, the kick on the one alone, bass and pads
    // low and soft, the melody up front. B flat, F over A, G minor, D minor over F: the bass
    // walks down a step at a time (B flat, A, G, F); the second round stops on a suspended
    // A, held into the strider's D.
    constexpr std::string_view kProg = "Bb F/A Gm Dm/F";
    constexpr std::string_view kProgEnd = "Bb F/A Gm Asus4";
    s.Flash(Bar(48), 0.8, 0.0);
    s.Accent(Bar(48), false, false);
    // The pads above D3: the held bass owns the low end alone, which keeps 60-250 Hz clear.
    constexpr double kAboveBass = 50.0;
    s.Pads(kPad, 48, 2, kProg, 0.65, kAboveBass);
    s.Pads(kPad, 56, 2, kProgEnd, 0.65, kAboveBass);
    s.Bass(48, 2, kProg, "1-------....1-5-", 0.7);
    s.Bass(56, 2, kProgEnd, "1-------..1.1-5-", 0.75);
    // A held bass fills the low mids by itself: 6 dB under the groove scenes' level.
    s.Points(s[kBass].gain, {{Bar(48) - 0.5, 1.0}, {Bar(48) - 0.05, 0.5}, {Bar(64) - 0.1, 0.5}, {Bar(64) - 0.02, 1.0}});
    // Half time: the kick on the one, a soft snare on three from bar 50, shaker and hats.
    s.Drums(kKick, 48, 15, "x...............", DrumKind::Kick, 0.6);
    s.Drums(kSnare, 50, 13, "........x.......", DrumKind::Snare, 0.5);
    s.Hats(48, 2, "s.s.s.s.s.s.s.s.", 0.55);
    s.Hats(50, 13, "s.sxs.sxs.sxs.sx", 0.6);
    // The blob rises from 85 s (bar 51) for 15 s: strings swell in, the arpeggio opens.
    s.Pads(kStrings, 51, 1, "F/A", 0.6, kAboveBass);
    s.Pads(kStrings, 52, 2, "Gm Dm/F", 0.65, kAboveBass);
    s.Pads(kStrings, 56, 2, kProgEnd, 0.7, kAboveBass);
    s.Points(s[kStrings].gain, {{Bar(51), 0.3}, {Bar(60), 1.0}});
    s.Arp(52, 2, "Gm Dm/F Bb F/A Gm Asus4", "0.1.2.3.4.3.2.1.", 0.55);
    s.Points(s[kArp].cutoff, {{Bar(50), -1.5}, {Bar(56), -0.5}, {Bar(60), 0.2}});
    // The second theme up front: on the flute, then on the lead, the motif echoed by the bells.
    s.Line(kFlute, Bar(48), kThemeB, 0.5, 0.97, -12.0);  // low and warm, under the lead to come
    s.Line(kLead, Bar(56), kThemeB, 0.85);
    s.Line(kBell, Bar(60) + 2.0, kMotif, 0.4);
    // Into the strider: a tom fill and the arpeggio climbing through its last bar.
    s.Drums(kToms, 63, 1, "x.x.x.xxX.x.XxXx", DrumKind::Tom, 0.5);
    s.Arp(63, 1, "Asus4", "0123456701234567", 0.5);
}

// ---- section four: bars 64-80 (106.71 - 133.37 s), the strider --------------------------
void Strider(Score& s) {
    // Lighter than the fire and walking: the kick on one and three, brushes (shaker and a
    // soft snare), a bass walking in eighths and the arpeggio plucked in eighths, so that the
    // scene climbs from the glows without the fire's full band.
    constexpr std::string_view kProg = "Dm C Bb A";
    s.Flash(Bar(64), 0.9, 0.0);
    s.Accent(Bar(64), false, false);
    // The loop, then answers rather than repeats: the second round climbs (the arpeggio an
    // octave wider, strings, a bell call between the chords), the third lays the theme over
    // a new bass and a rising arpeggio, the fourth turns to G minor, C and F with the
    // arpeggio falling and the drums filling out toward the serpent.
    struct Round {
        int bar;
        std::string_view chords, bass, arp;
        double arpVelocity, strings;
    };
    constexpr Round kRounds[] = {
        {64, kProg, "1...8...1.5.8.5.", "02130213", 0.55, 0.35},
        {68, "Dm C Gm A", "1.8.5.8.1.8.3.5.", "02461357", 0.5, 0.4},
        {72, kProg, "1.5.8.1.7.8.5.8.", "01234565", 0.45, 0.35},
        {76, "Gm C F", "1.8.5.3.1.8.5.8.", "75316420", 0.5, 0.45}};
    for (const Round& r : kRounds) {
        s.Pads(kPad, r.bar, 1, r.chords, 0.5);
        s.Pads(kStrings, r.bar, 1, r.chords, r.strings);
        s.Bass(r.bar, 1, r.chords, r.bass, 0.8);
        s.Arp(r.bar, 1, r.chords, r.arp, r.arpVelocity, 2);
    }
    // The first round carries the motif on the bells, so the scene enters with a voice.
    s.Line(kBell, Bar(64), kMotif, 0.55);
    s.Line(kBell, Bar(66), "F5:6 D5:2 Bb4:4 C5:2 D5:2  C#5:4 E5:4 A4:8", 0.5);
    s.Line(kBell, Bar(68) + 2.0, "A5:2 C6:2 D6:4 r:24 G5:2 Bb5:2 D6:4 r:8 C#6:4 E6:4", 0.45);
    s.Points(s[kArp].cutoff, {{Bar(64), -0.3}, {Bar(72), 0.4}, {Bar(79), 0.8}});
    s.Drums(kKick, 64, 12, "x.......x.......", DrumKind::Kick, 0.75);
    s.Drums(kKick, 76, 3, "x.......x.x.....", DrumKind::Kick, 0.8);
    // Brushes: the snare soft on two and four, the shaker in sixteenths.
    s.Drums(kSnare, 64, 7, "....x.......x..g", DrumKind::Snare, 0.45);
    s.Drums(kSnare, 71, 1, "....x.......x.xx", DrumKind::Snare, 0.5);
    s.Drums(kSnare, 72, 6, "....x.......x..g", DrumKind::Snare, 0.45);
    s.Hats(64, 12, "ssssssssssssssss", 0.55);
    s.Hats(76, 3, "x.sxx.sxx.sxx.so", 0.6);
    s.Drums(kToms, 67, 1, "..............xX", DrumKind::Tom, 0.5);
    s.Drums(kToms, 69, 1, "..........x.x.xX", DrumKind::Tom, 0.5);
    s.Line(kLead, Bar(72), kThemeStride, 0.9);
    s.Line(kLead, Bar(76), "A4:6 D5:2 F5:4 E5:2 D5:2  E5:6 C5:2 G4:8  F5:6 D5:2 Bb4:4 C5:2 D5:2  A4:3", 0.9);
    s.Line(kBell, Bar(72), kThemeStride, 0.35);
    // Bar 78 into the black: a snare roll, then only the riser, which peaks as scene five
    // begins at 132 s, three quarters of a beat into bar 79.
    s.Drums(kSnare, 78, 1, "x.x.x.x.xxxxXXXX", DrumKind::Snare, 0.6);
    s.Hit(kEffects, Bar(77), DrumKind::Riser, 0.8, s.Sec(132.0) - Bar(77));
}

// ---- section five: bars 80-96 (133.37 - 160.04 s), the serpent ---------------------------
void Serpent(Score& s) {
    // Tense and sparse: low drones, a pulsing bass and tribal toms, no steady beat; the
    // cues land on that bed as they are, with no hole cut before them.
    // 132 s, as the scene begins (beat 316.7, in bar 79): the downbeat, on a flash, a stab
    // and the drone; the tribal toms lead into bar 80.
    const double downbeat = s.Sec(132.0);
    s.Flash(downbeat, 0.9, 0.0, 0.55);  // a lighter boom: it would only weigh on the limiter
    s.Accent(downbeat, true, false);
    s.Hit(kKick, downbeat, DrumKind::Kick, 1.0);
    s.Stab(downbeat, "Dm", 0.8, 2.0);
    AddChord(s[kDrone], downbeat, Bar(96) - 0.5 - downbeat, "D2 A2", 0.35);
    // The pulse is felt, not heard as a wall: the bass 4.5 dB down under the serpent.
    s.Points(s[kBass].gain, {{downbeat + 0.5, 1.0}, {Bar(80), 0.6}, {Bar(96) - 0.6, 0.6}});
    AddChord(s[kStrings], downbeat, Bar(80) - downbeat, Chord("Dm").pad, 0.5);
    s.Drums(kToms, 79, 1, "......x..x.x.xxX", DrumKind::Tom, 0.5);
    // Phrygian unrest: D minor against E flat while the serpent comes near (bars 80-88).
    s.Hit(kCymbals, Bar(80), DrumKind::Crash, 0.6);
    constexpr double kAboveBass = 50.0;
    s.Pads(kPad, 80, 2, "Dm Eb Dm Eb", 0.6, kAboveBass);
    s.Pads(kStrings, 80, 2, "Dm Eb Dm Eb", 0.5, kAboveBass);
    s.Bass(80, 2, "Dm Dm Dm Dm", "1.1.1.1.1.1.1.1.", 0.45);
    s.Points(s[kBass].cutoff, {{Bar(79.5), 0.0}, {Bar(80), -0.8}, {Bar(88), 0.3}, {Bar(96), 0.0}});
    // The heartbeat: a low kick pulse, not a beat; tribal toms and a shaker around it.
    s.Drums(kKick, 80, 8, "x..x............", DrumKind::Kick, 0.7);
    s.Drums(kToms, 80, 6, "....x.....x..x.x", DrumKind::Tom, 0.35);
    s.Hats(80, 8, "s.ss", 0.7);
    s.Hats(88, 8, "s.ss", 0.5);  // under the cues, lighter: each must stand out of it
    s.Line(kBell, Bar(82), "D5:4 Eb5:4 D5:8  r:16  A4:4 Bb4:4 A4:8  r:16", 0.45);
    s.Line(kBell, Bar(86), "D5:4 Eb5:4 F5:4 Eb5:4  D5:16", 0.5);
    // Into the first cue: the toms gather and the strings rise (no riser).
    s.Drums(kToms, 86, 1, "x...x...x.x.x.x.", DrumKind::Tom, 0.4);
    s.Points(s[kStrings].gain, {{Bar(86), 1.0}, {Bar(88) - 0.1, 1.3}, {Bar(88), 1.0}});

    // Bars 88-96: the seven cues where the head darts, each a stab, an impact and a crash:
    // 146.7 s, 148.38, 150, 151.7, 153.38, 155.46 and 158.38 s.
    struct Cue {
        double beat;
        std::string_view chord;
    };
    constexpr Cue kCues[] = {{352, "Dm"}, {356, "Eb"}, {360, "Dm"}, {364, "Bb"},
                             {368, "C"},  {373, "A"},  {380, "Dm"}};
    for (const Cue& c : kCues) {
        // Short hits, 1.7 s apart: each must be down again before the next lands.
        s.Accent(c.beat, false, false, 0.05, 0.15, kCueAccentGain);
        s.Stab(c.beat, c.chord, 1.0, 0.4);
        s.Hit(kKick, c.beat, DrumKind::Kick, 0.8);  // the heartbeat now falls on the cues alone
        // An impact on every cue, a crash on the middle one and the last: a crash rings
        // on, and the next cue must stand out of it.
        const size_t i = static_cast<size_t>(&c - kCues);
        s.Hit(kCymbals, c.beat, DrumKind::Impact, 0.3);
        if (i == 3 || i == 6) s.Hit(kCymbals, c.beat, DrumKind::Crash, 0.5);
    }
    s.Pads(kPad, 88, 1, "Dm Eb Dm Bb C A A Dm", 0.65, kAboveBass);
    s.Pads(kStrings, 88, 1, "Dm Eb Dm Bb C A A Dm", 0.45, kAboveBass);
    // The bass pulses in eighths under the cues.
    s.Bass(88, 1, "Dm Eb Dm Bb C A A Dm", "1.1.1.1.1.1.1.1.", 0.5);
    // The lead answers between the cues, softer than they are, its phrases ending a beat
    // before the next one.
    s.Line(kLead, Bar(88) + 1.0, "D5:6 F5:6 Bb5:4  G5:4 Eb5:4 r:8", 0.62);
    s.Line(kLead, Bar(90) + 1.0, "F5:6 D5:6 Bb4:4  C5:4 F5:4 r:8", 0.65);
    s.Line(kLead, Bar(92) + 1.0, "G5:6 E5:6 C#5:16 E5:8 A5:16 r:4", 0.85);
}

// ---- section six: bars 96-112 (160.04 - 186.71 s), the story ----------------------------
void Story(Score& s) {
    // The sword: drums gone, strings and pads, the motif slowed on the bells. The story's
    // own colour: G minor, the borrowed C minor, E flat, a bass that climbs (G, C, E flat,
    // F, A) to a suspended dominant, and the build's B flat comes as a deceptive turn.
    constexpr std::string_view kTale = "Gm Cm Eb", kTurn = "Dm/F Asus4";
    // Strings and pads above D3, over the bass alone: the story's low mids stay clear.
    constexpr double kAboveBass = 50.0;
    s.Pads(kStrings, 96, 2, kTale, 0.7, kAboveBass);
    s.Pads(kStrings, 102, 1, kTurn, 0.7, kAboveBass);
    s.Pads(kPad, 96, 2, kTale, 0.5, kAboveBass);
    s.Pads(kPad, 102, 1, kTurn, 0.5, kAboveBass);
    s.Bass(96, 2, kTale, "1---------------", 0.7);
    s.Bass(102, 1, kTurn, "1---------------", 0.7);
    // Hushed: the held bass 6 dB down, 3.7 dB down once the drums return.
    s.Points(s[kBass].gain, {{Bar(96) - 0.5, 1.0}, {Bar(96), 0.5}, {Bar(105) - 0.1, 0.5}, {Bar(105), 0.65},
                             {Bar(112) - 0.1, 0.65}, {Bar(112) - 0.02, 1.0}});
    s.Line(kBell, Bar(96), "A5:12 D6:4 F6:8 E6:4 D6:4  C6:8 D6:4 A5:20", 0.45);
    // 164 s: the shape glides up; 169 s: the first dissolve.
    s.Hit(kEffects, s.Sec(164.0) - 4.0, DrumKind::Swell, 0.6, 4.0);
    s.Hit(kCymbals, s.Sec(164.0), DrumKind::Crash, 0.5);
    s.Line(kFlute, Bar(100), "Bb4:12 C5:4 D5:8 F5:4 G5:4  A5:8 G5:4 F5:4 E5:8 D5:8", 0.8);
    s.Hit(kEffects, s.Sec(169.0) - 2.0, DrumKind::Whoosh, 0.6, 4.0);

    // 175 s (bar 105): the second dissolve and the monster; the build to the white flash.
    constexpr std::string_view kBuild = "Eb Dm/F Bb Gm Asus4 A A";
    s.Flash(Bar(105), 0.8, 4.0);
    s.Pads(kStrings, 104, 1, "Bb", 0.7, kAboveBass);
    s.Pads(kStrings, 105, 1, kBuild, 0.8, kAboveBass);
    s.Pads(kPad, 104, 1, "Bb", 0.6, kAboveBass);
    s.Pads(kPad, 105, 1, kBuild, 0.7, kAboveBass);
    AddChord(s[kDrone], Bar(104), Bar(8) - 0.5, "D2 A2", 0.7);
    s.Bass(105, 1, kBuild, "1.1.1.1.1.1.1.1.", 0.85);
    s.Drums(kKick, 105, 7, kFourFloor, DrumKind::Kick, 0.95);
    s.Drums(kToms, 105, 3, "x..x..x.x..x..x.", DrumKind::Tom, 0.4);
    s.Drums(kSnare, 108, 2, "..x...x...x...x.", DrumKind::Snare, 0.6);
    s.Drums(kSnare, 110, 1, "x.x.x.x.x.x.x.x.", DrumKind::Snare, 0.7);
    s.Drums(kSnare, 111, 1, "xxxxxxxxxxxxXXXX", DrumKind::Snare, 0.85);
    s.Hats(108, 4, "x.x.x.x.x.x.x.x.", 0.7);
    s.Arp(105, 1, kBuild, "0123012301230123", 0.6);
    s.Points(s[kArp].cutoff, {{Bar(105), -2.0}, {Bar(112), 0.6}, {Bar(128), 0.6}, {Bar(136), -0.6}});
    s.Points(s[kStrings].gain, {{Bar(96), 1.0}, {Bar(105), 0.9}, {Bar(112), 1.2}});
    s.Line(kLead, Bar(110), "A4:4 C#5:4 E5:4 G5:4  A5:16", 0.65);
    // 185.7 - 186.7 s: the rise into the white, peaking on bar 112.
    s.Hit(kEffects, Bar(108), DrumKind::Riser, 0.5, 16.0);
    s.Hit(kEffects, s.Sec(185.7), DrumKind::Swell, 0.45, Bar(112) - s.Sec(185.7));
}

// ---- section seven: bars 112-128 (186.71 - 213.37 s), the climax ------------------------
// A theme of its own over a progression of its own, on a brass lead, with a counter-melody
// in the strings and a new bass line; the second half is lifted a tone, to E minor, and
// turns back on its last bar to A, the home key's dominant, for the campfire's B flat.
constexpr std::string_view kClimaxProg = "Bb C Dm F Gm C A A";
constexpr std::string_view kClimaxLifted = "C D Em G Am D B A";
// Seven bars of the theme and of the counter-melody; the eighth is played apart, since the
// lifted half's last bar is not lifted.
constexpr std::string_view kThemeClimax =
    "D5:4 F5:4 Bb5:6 A5:2  G5:6 E5:2 G5:4 C6:4  A5:12 G5:2 F5:2  A5:6 C6:2 F5:8  "
    "Bb5:6 A5:2 G5:4 D5:4  E5:4 G5:4 C6:4 Bb5:4  A5:12 G5:2 E5:2";
constexpr std::string_view kCounterClimax =
    "F4:16  G4:16  A4:8 F4:8  C5:16  D5:8 Bb4:8  C5:8 E4:8  E4:8 A4:8";

void Climax(Score& s) {
    // 186.7 s: the flash, and everything at once.
    s.Flash(Bar(112), 0.85, 0.0, 0.4);
    s.Flash(Bar(120), 0.7, 2.0, 0.3);  // the lift
    s.Accent(Bar(112), true, true);
    s.Accent(Bar(120), false, true);
    s.Room(186.71, -10.0, 1.5, 0.15);
    s.Room(200.04, -10.0, 1.5, 0.15);
    s.Pads(kPad, 112, 1, kClimaxProg, 0.85);
    s.Pads(kPad, 120, 1, kClimaxLifted, 0.85);
    s.Bass(112, 1, kClimaxProg, "1.1.8.1.5.1.8.5.", 0.95);
    s.Bass(120, 1, kClimaxLifted, "1.1.8.1.5.1.8.5.", 0.95);
    // In eighths, so that the brass theme stands clear in the arpeggio's register.
    s.Arp(112, 1, kClimaxProg, "02461357", 0.55, 2);
    s.Arp(120, 1, kClimaxLifted, "02461357", 0.55, 2);
    // Bar 119 breathes before the lift: the kick only on its one, bass and pads held back
    // under the snare's fill, so that the second half lands on a fuller wall.
    // The kick leans on one and three; under the backbeat it is soft, so that kick and
    // snare together do not drive the limiter.
    constexpr std::string_view kClimaxKick = "X...g...X...g...";
    s.Drums(kKick, 112, 7, kClimaxKick, DrumKind::Kick, 0.65);
    s.Drums(kKick, 119, 1, "x...............", DrumKind::Kick, 1.0);
    s.Drums(kKick, 120, 7, kClimaxKick, DrumKind::Kick, 0.63);
    // Bass and pads a little lower through the climax (their peaks are what the limiter
    // would take from the snare, their body what covers the brass).
    for (Instrument held : {kBass, kSub, kPad, kArp}) {
        const double base = held == kArp ? 1.0 : held == kBass ? 0.75 : held == kSub ? 0.5 : 0.75;
        s.Points(s[held].gain, {{Bar(112) - 0.01, 1.0}, {Bar(112), base}, {Bar(119), base}, {Bar(119) + 1.0, 0.45},
                                {Bar(120) - 0.1, 0.45}, {Bar(120), base}, {Bar(128) - 0.01, base}, {Bar(128), 1.0}});
    }
    s.Drums(kKick, 127, 1, "X...g...X.......", DrumKind::Kick, 1.0);
    s.Drums(kSnare, 112, 7, kBackbeat, DrumKind::Snare, 0.5);
    s.Drums(kSnare, 119, 1, "....x...........", DrumKind::Snare, 0.6);
    s.Drums(kToms, 119, 1, "........x.x.xXXX", DrumKind::Tom, 0.7);
    s.Drums(kSnare, 120, 7, kBackbeat, DrumKind::Snare, 0.33);
    s.Drums(kSnare, 127, 1, "....x...........", DrumKind::Snare, 0.55);
    s.Hats(112, 15, "xxoxxxoxxxoxxxoX", 0.85);
    s.Line(kBrass, Bar(112), kThemeClimax, 0.95);
    s.Line(kBrass, Bar(119), "C#6:8 E6:8", 0.95);
    s.Line(kBrass, Bar(120), kThemeClimax, 0.95, 0.92, 2.0);
    s.Line(kBrass, Bar(127), "E6:4 C#6:4 A5:8", 0.95);
    s.Line(kStrings, Bar(112), kCounterClimax, 0.7, 1.0);
    s.Line(kStrings, Bar(119), "C#5:16", 0.7, 1.0);
    s.Line(kStrings, Bar(120), kCounterClimax, 0.75, 1.0, 2.0);
    s.Line(kStrings, Bar(127), "E5:16", 0.75, 1.0);
    s.Stab(Bar(112), "Bb", 0.9, 2.0);
    s.Stab(Bar(120), "C", 0.9, 2.0);
}

// Each hop of the figure is half a sine over 3 s: its top comes halfway.
constexpr double kHopTop = 1.5;

// ---- section eight: bars 128-154 (213.37 - 257 s), the campfire -------------------------
void Campfire(Score& s) {
    // Warm and slow: the chords at two bars each, the theme on bells, gentle drums.
    // The campfire's warmth: G minor, C and F, the relative major reached by its own
    // cadence, under the motif's return; then the bass climbs B flat, F, G, A.
    s.Pads(kPad, 128, 2, "Bb Gm C F Bb Dm/F Gm A Bb", 0.6);
    s.Pads(kStrings, 132, 2, "C F Bb Dm/F Gm A Bb", 0.5);
    s.Bass(128, 2, "Bb Gm C F Bb Dm/F Gm A", "1-------....1-5-", 0.75);
    // The held bass 2 dB down under the campfire; the closing chord's D at full weight.
    s.Points(s[kBass].gain, {{Bar(128) + 0.5, 1.0}, {Bar(129), 0.5}, {Bar(146), 0.5}, {Bar(147), 1.0}});
    s.Bass(144, 2, "Bb", "1---------------", 0.7);
    s.Bass(146, 1, "A", "1---------------", 0.7);
    s.Hit(kCymbals, Bar(128), DrumKind::Crash, 0.6);
    // Warm from its first bar: the pads and strings closed down, opening over four bars.
    s.Points(s[kPad].cutoff, {{Bar(128) - 0.01, 0.0}, {Bar(128), -0.6}, {Bar(132), 0.0}});
    // Air over the warmth before the drums come in: a soft shaker and the bells' sparkle.
    s.Hats(130, 2, "s.s.s.s.s.s.s.s.", 0.3);
    s.Line(kBell, Bar(129), "D6:2 F6:2 A6:4 r:24 C6:2 E6:2 G6:4", 0.2);
    s.Drums(kKick, 132, 6, "x.........x.....", DrumKind::Kick, 0.7);
    s.Drums(kSnare, 132, 6, "........x.......", DrumKind::Snare, 0.45);
    s.Hats(132, 6, "s.s.s.ssx.s.s.ss", 0.5);
    s.Arp(136, 2, "Bb", "0.1.2.3.4.3.2.1.", 0.45);  // then the hops' runs take it over, bright
    s.Points(s[kArp].cutoff, {{Bar(137), -0.6}, {Bar(138), 0.4}});
    s.Line(kBell, Bar(132), "G5:8 E5:4 C5:4 D5:16  A4:6 D5:2 F5:4 E5:2 D5:2  C5:4 D5:2 A4:10", 0.4);
    s.Line(kFlute, Bar(136), "F5:12 D5:4 C5:16  C5:12 A4:4 F5:16  D5:8 Bb4:8 G5:16  E5:8 C#5:8 A4:16", 0.6);
    // The figure's hops every 3 s from 231 s: a plucked run up the chord from the take-off,
    // and a bell when it is at the top of the hop and in the picture, 1.5 s after it.
    struct Hop {
        double sec;
        std::string_view run, top;
    };
    constexpr Hop kHops[] = {{231.0, "D5 F5 A5 D6 F6", "A6"},
                             {234.0, "Bb4 D5 G5 Bb5 D6", "G6"},
                             {237.0, "A4 C#5 E5 A5 C#6", "E6"},
                             {240.0, "Bb5 D6 F6 A6 Bb6", "D7"},
                             {243.0, "Bb4 D5 F5 A5 D6", "F6"}};
    for (const Hop& h : kHops) {
        const std::vector<std::string_view> run = Words(h.run);
        for (size_t i = 0; i < run.size(); ++i) {
            Note n;
            n.beat = s.Sec(h.sec + 0.25 * static_cast<double>(i));
            n.length = 0.5;
            n.pitch = ParsePitch(run[i]);
            n.velocity = 0.25 + 0.04 * static_cast<double>(i);  // growing toward the top
            s[kArp].notes.push_back(n);
        }
        AddChord(s[kBell], s.Sec(h.sec + kHopTop), 2.0, h.top, 0.7);
    }
    // 240 s (bar 144): the drums stop and the fade begins; 245 s (bar 147): the title
    // card, on a D major chord that rings into silence by 253 s.
    // The chord arrives whole: a soft impact under it, the bass on D, the brass voicing it.
    s.Pads(kPad, 146, 1, "A", 0.6);
    AddChord(s[kPad], Bar(147), Bar(6), Chord("D").pad, 0.85);
    AddChord(s[kStrings], Bar(147), Bar(6), Chord("D").pad, 0.75);
    AddChord(s[kDrone], Bar(147), Bar(6), "D2 A2", 0.6);
    AddChord(s[kBass], Bar(147), Bar(5), "D2", 0.7);
    AddChord(s[kBrass], Bar(147), Bar(4), "A4", 0.55);
    AddChord(s[kBell], Bar(147), 4.0, "D6 F#6 A6 E6", 0.6);
    s.Hit(kCymbals, Bar(147), DrumKind::Crash, 0.6);
    s.Hit(kCymbals, Bar(147), DrumKind::Impact, 0.5);
}

}  // namespace

Song ComposeHarvela() {
    Score s;
    Nightfall(s);
    Fire(s);
    Glows(s);
    Strider(s);
    Serpent(s);
    Story(s);
    Climax(s);
    Campfire(s);
    s.ApplyRooms();
    // The arc, in dB on the master: fade in over the first 10 s; a 3 dB build from the first
    // flare to the serpent's last cue; the story hushed and building, the climax above
    // everything, the campfire quiet; the closing chord at 245 s at the campfire's level,
    // then a fade with the picture's, silent at 253 s.
    s.Points(s.song.master, {{s.Sec(0.0), 0.0}});
    // The picture fades to black from 130 s: the music draws breath with it, so that
    // scene five's first hit at 132 s comes out of a lull.
    // The birth flash and scene four's last round stay under the climax.
    // Scenes two to five a little under the climax's second half by 4 dB and more.
    // The fire 1.5 dB under the climax's body and more, the quiet scenes quieter still.
    s.Level({{10.0, 0.0}, {12.0, 0.8}, {37.0, 0.8}, {38.0, 0.0}, {39.9, -4.8}, {53.3, -4.8}, {53.4, -3.8}, {59.5, -3.8}, {60.5, -4.6},
             {75.0, -4.6}, {79.0, -5.0},
             // The glows a clear drop after the fire, the strider and the serpent climbing from it.
             {80.3, -5.0}, {81.0, -8.0},
             // The glows settle as the picture fades to black, and the strider steps up out of it.
             {103.0, -8.0}, {105.5, -9.5}, {106.6, -9.5}, {106.7, -5.1}, {112.0, -6.7},
             {126.5, -6.7}, {126.8, -7.5}, {129.6, -7.5}, {130.6, -13.0}, {131.95, -13.0}, {132.0, -4.6},
             // Scene five drops back after its hit and builds into the cues.
             {133.5, -6.6}, {144.0, -5.1},
             {159.9, -5.1}, {160.1, -6.8}, {175.0, -6.8}, {186.0, -4.7}, {186.6, -5.3},
             // The climax: a first half that climbs, a breath in bar 119, the lift a real
             // step up; it rings over the join into the campfire.
             {186.7, -2.0}, {188.4, -4.6}, {198.2, -0.3}, {198.6, -4.7}, {199.95, -4.7}, {200.04, -1.0},
             {213.2, -1.0}, {214.4, -4.5},
             // The closing chord held to 247 s, then the fade: even steps in dB down to
             // silence at 253 s.
             {247.0, -4.5}, {250.0, -8.5}, {251.0, -11.0}, {252.0, -15.5}, {252.5, -20.5},
             {252.8, -27.0}, {252.9, -30.5}, {252.97, -35.0}});
    s.Points(s.song.master, {{s.Sec(253.0), 0.0}});
    return s.song;
}

}  // namespace musicgen

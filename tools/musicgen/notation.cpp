/*
 * Turns short text notations into notes appended to a track: melodies and chords name pitches,
 * while drum patterns use one character per sixteenth. Time is counted in beats, with four beats
 * and sixteen steps to a bar. Words or characters that cannot be read add no note and raise no
 * error.
 */
#include "tools/musicgen/notation.h"

namespace musicgen {

// Counts semitones with C-1 as 0, so C4 is 12 * 5 + 0 = 60 and Bb3 is 48 + 10 = 58. The octave is
// a single digit with an optional minus. Callers take a negative result as "no pitch".
double ParsePitch(std::string_view name) {
    if (name.size() < 2) return -1.0;
    static constexpr int kLetter[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    char c = name[0];
    if (c < 'A' || c > 'G') return -1.0;
    int semis = kLetter[c - 'A'];
    size_t i = 1;
    // The sum may leave the 0 to 11 range and carries into the next octave by itself: B#3 is 48 +
    // 12 = 60, the same as C4.
    if (name[i] == '#') { ++semis; ++i; }
    else if (name[i] == 'b') { --semis; ++i; }
    if (i >= name.size()) return -1.0;
    bool negative = false;
    if (name[i] == '-') { negative = true; ++i; }
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return -1.0;
    int octave = name[i] - '0';
    if (negative) octave = -octave;
    return 12.0 * (octave + 1) + semis;
}

// The returned views point into `text`, so its characters must outlive them. Runs of spaces yield
// no empty words.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        size_t j = i;
        while (j < text.size() && text[j] != ' ') ++j;
        if (j > i) out.push_back(text.substr(i, j - i));
        i = j;
    }
    return out;
}

namespace {
// One character that is not a digit makes the whole length 0, which AddMelody treats as no note
// and no time.
double ParseSixteenths(std::string_view s) {
    double v = 0.0;
    bool any = false;
    for (char c : s) {
        if (c < '0' || c > '9') return 0.0;
        v = v * 10.0 + (c - '0');
        any = true;
    }
    return any ? v : 0.0;
}

double PatternVelocity(char c) {
    switch (c) {
        case 'X': return 1.0;
        case 'x': return 0.78;
        case 'g': return 0.38;
        default: return 0.0;
    }
}
}  // namespace

// Words have the form pitch:sixteenths. From beat 8, "C4:4 -:2 E4:2" puts C4 at 8, rests half a
// beat, puts E4 at 9.5 and returns 2, the beats to add for the next phrase. `gate` shortens or
// lengthens the sound, not the step to the next word.
double AddMelody(Track& track, double beat, std::string_view melody, double velocity, double gate) {
    double at = beat;
    for (std::string_view w : Words(melody)) {
        size_t colon = w.find(':');
        std::string_view name = w.substr(0, colon);
        double beats = colon == std::string_view::npos ? 0.0 : ParseSixteenths(w.substr(colon + 1)) / 4.0;
        double pitch = ParsePitch(name);
        if (pitch >= 0.0 && beats > 0.0) {
            Note n;
            n.beat = at;
            n.length = beats * gate;
            n.pitch = pitch;
            n.velocity = velocity;
            track.notes.push_back(n);
        }
        // Time moves on outside the test above, so an unreadable pitch with a valid length serves
        // as a rest.
        at += beats;
    }
    return at - beat;
}

// The pattern repeats for as long as the bars last and need not be 16 long; one of 12 steps drifts
// against the bar and lines up again after three bars.
void AddPattern(Track& track, int bar, int bars, std::string_view pattern, DrumKind kind, double velocity) {
    if (pattern.empty()) return;
    int steps = bars * 16;
    for (int s = 0; s < steps; ++s) {
        double v = PatternVelocity(pattern[static_cast<size_t>(s) % pattern.size()]);
        if (v <= 0.0) continue;
        AddHit(track, bar * 4.0 + s * 0.25, kind, v * velocity, 0.25);
    }
}

void AddHats(Track& track, int bar, int bars, std::string_view pattern, double velocity) {
    if (pattern.empty()) return;
    int steps = bars * 16;
    for (int s = 0; s < steps; ++s) {
        char c = pattern[static_cast<size_t>(s) % pattern.size()];
        double beat = bar * 4.0 + s * 0.25;
        // A played feel: the off-eighth sixteenths lighter, and a small fixed unevenness
        // (three levels cycling against the bar) so that no two bars hit quite alike.
        double feel = (s % 2 == 0 ? 1.0 : 0.82) * (1.0 - 0.04 * ((s * 5) % 3));
        // Step 0 plays at full level, step 1 at 0.82 * 0.92 = 0.754 and step 2 at 0.96. As 16 is
        // not a multiple of 3, the three levels shift by one step per bar and come round after
        // three bars.
        double v = velocity * feel;
        switch (c) {
            case 'x': AddHit(track, beat, DrumKind::ClosedHat, 0.6 * v, 0.25); break;
            case 'X': AddHit(track, beat, DrumKind::ClosedHat, 0.9 * v, 0.25); break;
            case 'o': AddHit(track, beat, DrumKind::OpenHat, 0.7 * v, 0.5); break;
            case 's': AddHit(track, beat, DrumKind::Shaker, 0.6 * v, 0.25); break;
            default: break;
        }
    }
}

// Leaves the pitch at the Note default; the drum kind and `tune` describe the sound instead.
void AddHit(Track& track, double beat, DrumKind kind, double velocity, double length, double tune) {
    Note n;
    n.beat = beat;
    n.length = length;
    n.velocity = velocity;
    n.drum = kind;
    n.tune = tune;
    track.notes.push_back(n);
}

// The notes share one start and full length, with no gate applied. Words here are bare pitches:
// one with a length, such as "C4:4", does not parse and is skipped.
void AddChord(Track& track, double beat, double beats, std::string_view voicing, double velocity) {
    for (std::string_view w : Words(voicing)) {
        double pitch = ParsePitch(w);
        if (pitch < 0.0) continue;
        Note n;
        n.beat = beat;
        n.length = beats;
        n.pitch = pitch;
        n.velocity = velocity;
        track.notes.push_back(n);
    }
}

}  // namespace musicgen

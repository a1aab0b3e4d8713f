// The shape of the committed piece, measured on the decoded file the way a listener's meter
// would: loudness per scene (the arc), the balance of the midrange against the spectrum's
// tilt, and the ending under the title card.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "tests/music/decoded_fixture.h"
#include "tests/music/listening.h"
#include "tests/music/meter.h"
#include "tests/music/third_octaves.h"

namespace {

// The scenes on the show's timeline, in seconds; scene eight's loudness is taken up to the
// start of the fade (240 s), its spectrum up to the end of the show.
struct Scene {
    const char* name;
    double from, to;
};
constexpr Scene kScenes[] = {{"one", 0.0, 53.4},     {"two", 53.4, 80.0},     {"three", 80.0, 106.7},
                             {"four", 106.7, 132.0}, {"five", 132.0, 160.0},  {"six", 160.0, 186.7},
                             {"seven", 186.7, 213.4}, {"eight", 213.4, 240.0}};
constexpr double kShowEnd = 253.0;

using musictest::At;

class Shape : public musictest::DecodedMusic {
protected:
    static double Loudness(double from, double to) {
        return musictest::IntegratedLoudness(L().data(), R().data(), At(from), At(to));
    }
};

// A build to the climax and a settling after it: the story quiet, the climax loud and well
// above it, the campfire quiet again.
TEST_F(Shape, LoudnessArcsToTheClimax) {
    std::vector<double> lufs;
    for (const Scene& s : kScenes) {
        lufs.push_back(Loudness(s.from, s.to));
        std::printf("scene %-5s %6.1f - %6.1f s  %6.1f LUFS\n", s.name, s.from, s.to, lufs.back());
    }
    const double six = lufs[5], seven = lufs[6], eight = lufs[7];
    EXPECT_LE(six, -18.5);
    EXPECT_GE(seven, -16.5);
    EXPECT_GE(seven - six, 4.0);
    EXPECT_LE(eight, -18.0);
    // The climax is the loudest scene of all.
    EXPECT_EQ(std::max_element(lufs.begin(), lufs.end()) - lufs.begin(), 6);
}

// No third-octave band of the midrange (250 Hz - 4 kHz) rises more than 4 dB above the line
// fitted to its scene's long-term spectrum from 60 Hz to 10 kHz: nothing boxy or nasal
// sticks out of the mix. The sub-bass and the air are left out of the fit, since how much
// of them a scene has (the kick's body, the cymbals) tilts the line without changing how
// the midrange sounds: a leaner low end must not make the mids read as a bump.
TEST_F(Shape, NoMidrangeBandStandsOutOfTheTilt) {
    for (const Scene& s : kScenes) {
        double to = s.to == 240.0 ? kShowEnd : s.to;
        std::vector<musictest::Band> bands;
        for (const musictest::Band& b : musictest::ThirdOctaveSpectrum(L(), R(), At(s.from), At(to)))
            if (b.centre >= 60.0 && b.centre <= 10500.0) bands.push_back(b);
        std::vector<double> excess = musictest::ExcessOverTilt(bands);
        double worst = -100.0, worstHz = 0.0;
        for (size_t i = 0; i < bands.size(); ++i) {
            if (bands[i].centre < 240.0 || bands[i].centre > 4200.0) continue;
            if (excess[i] > worst) worst = excess[i], worstHz = bands[i].centre;
            EXPECT_LE(excess[i], 4.0) << "scene " << s.name << ", " << bands[i].centre << " Hz";
        }
        std::printf("scene %-5s highest midrange band %5.0f Hz, %+.1f dB over the tilt\n", s.name, worstHz, worst);
    }
}

// The closing chord under the title card at 245 s arrives at full voice, then the music fades
// with the picture (255 to 0 from 240 s to 253 s): still clearly heard at 250 s, falling to
// silence at 253 s.
TEST_F(Shape, TheEndingArrivesAndFadesWithThePicture) {
    double arrival = musictest::MomentaryLoudness(L(), R(), At(245.5));
    double late = musictest::MomentaryLoudness(L(), R(), At(250.0));
    double last = musictest::MomentaryLoudness(L(), R(), At(252.8));
    std::printf("momentary loudness: 245.5 s %.1f LUFS, 250 s %.1f LUFS, 252.8 s %.1f LUFS\n", arrival, late, last);
    EXPECT_GE(arrival, -20.0);
    EXPECT_GE(late, -30.0);
    EXPECT_LE(late, arrival - 3.0);
    EXPECT_LE(last, late - 6.0);
}

}  // namespace

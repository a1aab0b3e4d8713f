// Every picture, palette and the icon the scenes ask for: present, of the recorded size, decodable,
// and fit for how the scenes draw them (black borders for additive pictures, seamless tiling).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "core/resource.h"
#include "gfx/image.h"

namespace {

enum Use : unsigned {
    kPlain = 0,
    kAdditive = 1,   // added to the picture: the border must be black
    kTilesX = 2,     // wraps left to right
    kTilesY = 4,     // wraps top to bottom
    kPiled = 8,      // a glow sprite drawn many times over itself: must keep its hue
};

struct PictureCase {
    const char* type;
    int id;
    int width, height;
    unsigned use;
};

// The scenes' resource tables.
const PictureCase kPictures[] = {
    {"PART1", 202, 512, 1280, kPlain},    {"PART1", 203, 256, 256, kAdditive}, {"PART1", 204, 275, 65, kAdditive},
    {"PART1", 205, 438, 74, kAdditive},   {"PART1", 206, 256, 256, kAdditive}, {"PART1", 207, 256, 256, kAdditive | kPiled},
    {"PART1", 208, 310, 74, kAdditive},   {"PART2", 210, 1600, 300, kPlain},   {"PART2", 211, 256, 256, kAdditive | kPiled},
    {"PART2", 212, 256, 256, kTilesY},    {"PART2", 213, 256, 256, kAdditive}, {"PART3", 215, 512, 472, kPlain},
    {"PART3", 4, 256, 256, kPlain},       {"PART3", 262, 256, 256, kAdditive | kPiled}, {"PART4", 221, 1024, 256, kTilesX},
    {"PART4", 222, 256, 256, kPlain},     {"PART4", 223, 256, 256, kAdditive | kPiled}, {"PART5", 229, 1024, 600, kPlain},
    {"PART5", 230, 256, 256, kAdditive | kPiled},  {"PART6", 233, 512, 300, kPlain},    {"PART6", 234, 256, 256, kPlain},
    {"PART6", 235, 512, 768, kPlain},     {"PART6", 236, 512, 1024, kPlain},   {"PART7", 240, 1024, 768, kPlain},
    {"PART7", 241, 256, 256, kPlain},     {"PART7", 242, 256, 256, kAdditive}, {"PART7", 243, 256, 256, kAdditive | kPiled},
    {"PART7", 244, 256, 256, kAdditive | kPiled},  {"PART7", 245, 256, 256, kTilesX | kTilesY},
    {"PART8", 238, 355, 178, kAdditive},  {"PART8", 247, 256, 256, kPlain},    {"PART8", 248, 512, 600, kPlain},
    {"PART8", 249, 256, 48, kAdditive},   {"PART8", 250, 256, 53, kAdditive},  {"PART8", 251, 256, 46, kAdditive},
    {"PART8", 252, 256, 52, kAdditive},   {"PART8", 253, 256, 45, kAdditive},  {"PART8", 254, 256, 47, kAdditive},
    {"PART8", 255, 256, 49, kAdditive},   {"PART8", 256, 256, 48, kAdditive},  {"PART8", 257, 256, 42, kAdditive},
    {"PART8", 258, 256, 48, kAdditive},   {"PART8", 259, 256, 46, kAdditive},  {"PART8", 260, 256, 52, kAdditive},
    {"PART8", 261, 266, 80, kAdditive},
};

struct Decoded {
    int32_t width = 0, height = 0, channels = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

Decoded Decode(const char* type, int id) {
    Decoded d;
    const ResourceData r = FindResourceData(type, id);
    if (r) d.pixels = DecodeJpeg(&d.width, &d.height, &d.channels, r.bytes, r.size);
    return d;
}

int MaxChannel(uint32_t p) { return std::max({static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255)}); }

int ChannelDiff(uint32_t a, uint32_t b) {
    int sum = 0;
    for (int s = 0; s <= 16; s += 8) sum += std::abs(static_cast<int>((a >> s) & 255) - static_cast<int>((b >> s) & 255));
    return sum;
}

std::string Name(const PictureCase& c) { return std::string(c.type) + " " + std::to_string(c.id); }

void PrintTo(const PictureCase& c, std::ostream* os) { *os << Name(c); }

std::vector<PictureCase> WithUse(unsigned use) {
    std::vector<PictureCase> out;
    for (const PictureCase& c : kPictures)
        if (c.use & use) out.push_back(c);
    return out;
}

std::string CaseName(const ::testing::TestParamInfo<PictureCase>& info) {
    return std::string(info.param.type) + "_" + std::to_string(info.param.id);
}

class PictureTest : public ::testing::TestWithParam<PictureCase> {};
class AdditivePictureTest : public ::testing::TestWithParam<PictureCase> {};
class TilingTextureTest : public ::testing::TestWithParam<PictureCase> {};
class PiledGlowTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureTest, IsEmbeddedAndDecodesAtItsRecordedSize) {
    const PictureCase& c = GetParam();
    const ResourceData r = FindResourceData(c.type, c.id);
    ASSERT_TRUE(r) << Name(c) << " is not in the resource script";
    EXPECT_EQ(r.width, c.width) << Name(c);
    EXPECT_EQ(r.height, c.height) << Name(c);
    const Decoded d = Decode(c.type, c.id);
    EXPECT_EQ(d.width, c.width) << Name(c);
    EXPECT_EQ(d.height, c.height) << Name(c);
    EXPECT_EQ(d.channels, 3) << Name(c);
    EXPECT_EQ(d.pixels.size(), static_cast<size_t>(c.width) * c.height) << Name(c);
    // Not an empty picture: something is painted on it.
    uint32_t brightest = 0;
    for (uint32_t p : d.pixels) brightest = std::max<uint32_t>(brightest, static_cast<uint32_t>(MaxChannel(p)));
    EXPECT_GT(brightest, 60u) << Name(c);
}

TEST_P(AdditivePictureTest, HasBlackBorders) {
    const PictureCase& c = GetParam();
    const Decoded d = Decode(c.type, c.id);
    ASSERT_EQ(d.pixels.size(), static_cast<size_t>(c.width) * c.height);
    // The two outer rows and columns: anything brighter would show as a box around the sprite.
    constexpr int kThreshold = 6;
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x) {
            const bool border = x < 2 || y < 2 || x >= d.width - 2 || y >= d.height - 2;
            if (border) {
                ASSERT_LE(MaxChannel(d.at(x, y)), kThreshold) << Name(c) << " at " << x << "," << y;
            }
        }
}

TEST_P(TilingTextureTest, MatchesAcrossOppositeEdges) {
    const PictureCase& c = GetParam();
    const Decoded d = Decode(c.type, c.id);
    ASSERT_EQ(d.pixels.size(), static_cast<size_t>(c.width) * c.height);
    // The step across the wrap must look like any step between neighbours inside the picture:
    // its mean colour difference stays within twice the mean inside step, plus a little slack.
    if (c.use & kTilesX) {
        double wrap = 0, inside = 0;
        for (int y = 0; y < d.height; ++y) {
            wrap += ChannelDiff(d.at(d.width - 1, y), d.at(0, y));
            inside += ChannelDiff(d.at(d.width / 2, y), d.at(d.width / 2 + 1, y));
        }
        EXPECT_LE(wrap / d.height, 2.0 * inside / d.height + 6.0) << Name(c) << " left/right";
    }
    if (c.use & kTilesY) {
        double wrap = 0, inside = 0;
        for (int x = 0; x < d.width; ++x) {
            wrap += ChannelDiff(d.at(x, d.height - 1), d.at(x, 0));
            inside += ChannelDiff(d.at(x, d.height / 2), d.at(x, d.height / 2 + 1));
        }
        EXPECT_LE(wrap / d.width, 2.0 * inside / d.width + 6.0) << Name(c) << " top/bottom";
    }
}

TEST_P(PiledGlowTest, PeaksBelowWhiteInItsOwnHue) {
    const PictureCase& c = GetParam();
    const Decoded d = Decode(c.type, c.id);
    ASSERT_EQ(d.pixels.size(), static_cast<size_t>(c.width) * c.height);
    // Dozens of these are added over one another: a white-hot centre turns every pile white,
    // and a fade then greys it. The brightest pixel stays below full and clearly coloured.
    uint32_t peak = 0;
    int peakSum = -1;
    for (uint32_t p : d.pixels) {
        const int sum = static_cast<int>(((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255));
        if (sum > peakSum) peakSum = sum, peak = p;
    }
    const int r = (peak >> 16) & 255, g = (peak >> 8) & 255, b = peak & 255;
    const int strongest = std::max({r, g, b}), weakest = std::min({r, g, b});
    EXPECT_LE(strongest, 245) << Name(c);
    EXPECT_GT(strongest, 60) << Name(c);
    EXPECT_LE(weakest * 10, strongest * 6) << Name(c) << " peak " << r << "," << g << "," << b;
}

INSTANTIATE_TEST_SUITE_P(Scenes, PictureTest, ::testing::ValuesIn(kPictures), CaseName);
INSTANTIATE_TEST_SUITE_P(Scenes, AdditivePictureTest, ::testing::ValuesIn(WithUse(kAdditive)), CaseName);
INSTANTIATE_TEST_SUITE_P(Scenes, TilingTextureTest, ::testing::ValuesIn(WithUse(kTilesX | kTilesY)), CaseName);
INSTANTIATE_TEST_SUITE_P(Scenes, PiledGlowTest, ::testing::ValuesIn(WithUse(kPiled)), CaseName);

TEST(LoneGlow, BirthFlashIsTintedWithoutAWhitePlateau) {
    // Drawn alone and large: a core summed past white would clip to a flat white disc. Its centre
    // keeps the halo's blue, and only a small spot comes near the peak, so the light falls off softly.
    const Decoded d = Decode("PART1", 206);
    ASSERT_EQ(d.pixels.size(), 256u * 256u);
    int nearWhite = 0, nearPeak = 0;
    uint32_t peak = 0;
    for (uint32_t p : d.pixels) peak = std::max<uint32_t>(peak, static_cast<uint32_t>(MaxChannel(p)));
    for (uint32_t p : d.pixels) {
        const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
        nearWhite += std::min({r, g, b}) >= 250;
        nearPeak += static_cast<uint32_t>(MaxChannel(p)) + 8 >= peak;
    }
    EXPECT_GT(peak, 200u) << "the flash stays bright";
    EXPECT_EQ(nearWhite, 0);
    EXPECT_LT(nearPeak, 256 * 256 / 50) << "a plateau of " << nearPeak << " pixels at the peak";
    const uint32_t centre = d.at(128, 128);
    const int r = (centre >> 16) & 255, b = centre & 255;
    EXPECT_LE(r * 100, b * 85) << "centre " << r << " red against " << b << " blue";
}

TEST(MountainRing, TopRowsAreTheFlatSkyAboveIt) {
    // Scene four paints 0x24263E above the ring; the picture's top must meet it without a seam.
    const Decoded d = Decode("PART4", 221);
    ASSERT_EQ(d.pixels.size(), 1024u * 256u);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < d.width; x += 7) EXPECT_LE(ChannelDiff(d.at(x, y), 0x24263Eu), 9) << x << "," << y;
}

// Mean of the strongest channel over a block of pixels.
double MeanMaxChannel(const Decoded& d, int x0, int y0, int x1, int y1) {
    double sum = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) sum += MaxChannel(d.at(x, y));
    return sum / ((x1 - x0) * (y1 - y0));
}

TEST(FireTexture, EveryStripEndsSoftly) {
    // Scene two stretches u = 0 ... 255 across each strip of its fire layer: the first and last
    // columns are black, or every strip ends on a hard cut. The flame burns in two bands with a
    // dimmer middle, so a strip squeezed to a pixel or two where the helix twists samples the
    // dark ends and the middle and fades out instead of pinching to a bright point.
    const Decoded d = Decode("PART2", 212);
    ASSERT_EQ(d.pixels.size(), 256u * 256u);
    EXPECT_LE(MeanMaxChannel(d, 0, 0, 3, 256), 6);
    EXPECT_LE(MeanMaxChannel(d, 253, 0, 256, 256), 6);
    const double left = MeanMaxChannel(d, 60, 0, 100, 256), right = MeanMaxChannel(d, 156, 0, 196, 256);
    const double middle = MeanMaxChannel(d, 120, 0, 136, 256);
    EXPECT_GT(left, 60);
    EXPECT_GT(right, 60);
    EXPECT_LT(middle, 0.6 * std::min(left, right));
}

TEST(SphereMap, LitFromTheUpperLeftWithADarkRim) {
    // Scene seven's sphere and arm take their texels by surface normal (u, v = (n + 1) × 127):
    // the light is painted in, brighter where the surface faces up and left, dark at the rim.
    const Decoded d = Decode("PART7", 241);
    ASSERT_EQ(d.pixels.size(), 256u * 256u);
    const double upperLeft = MeanMaxChannel(d, 60, 60, 100, 100);
    const double lowerRight = MeanMaxChannel(d, 156, 156, 196, 196);
    const double rim = MeanMaxChannel(d, 200, 118, 250, 138);  // facing right, seen edge-on
    EXPECT_GT(upperLeft, lowerRight * 1.8);
    EXPECT_GT(upperLeft, rim * 1.8);
}

TEST(Palettes, AreSmoothRampsFromBlackOrOneFaintTint) {
    // Scene three's blob adds its ramp to a smooth reflection face by face: any slope in the ramp
    // would mark every facet, so it is one faint tint at every level. The others light their
    // objects from black up to a highlight.
    const struct {
        const char* type;
        int id;
        bool flat;
    } kPalettes[] = {{"PART3", 216, true}, {"PART4", 220, false}, {"PART5", 231, false}, {"PART6", 237, false}};
    for (const auto& p : kPalettes) {
        const ResourceData r = FindResourceData(p.type, p.id);
        ASSERT_TRUE(r) << p.type << " " << p.id;
        ASSERT_EQ(r.size, 768u) << p.type << " " << p.id;
        uint32_t ramp[kColorRampSize];
        LoadColorRamp(p.type, p.id, ramp);
        int maxStep = 0;
        for (int i = 1; i < kColorRampSize; ++i) maxStep = std::max(maxStep, ChannelDiff(ramp[i - 1], ramp[i]));
        if (p.flat) {
            EXPECT_EQ(maxStep, 0) << p.type << " " << p.id;
            EXPECT_LE(MaxChannel(ramp[0]), 32) << p.type << " " << p.id << ": a faint tint";
            continue;
        }
        EXPECT_EQ(ramp[0], 0u) << p.type << " " << p.id;
        EXPECT_LE(maxStep, 24) << p.type << " " << p.id;
        EXPECT_GT(MaxChannel(ramp[255]), 150) << p.type << " " << p.id << ": the top of the ramp is a highlight";
    }
}

TEST(Icon, IsThirtyTwoSquarePixelsWithTransparentCorners) {
    const ResourceData r = FindResourceData("ICON", 1);
    ASSERT_TRUE(r);
    ASSERT_EQ(r.size, 32u * 32u * 4u);
    auto alpha = [&](int x, int y) { return r.bytes[(y * 32 + x) * 4 + 3]; };
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_EQ(alpha(31, 31), 0);
    EXPECT_EQ(alpha(16, 16), 255);
}

}  // namespace

// The video's format by name, its picture size and frame, and the ffmpeg arguments they make.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tools/capture/video_format.h"

namespace {

TEST(VideoFormat, ByExtensionInAnyCase) {
    EXPECT_EQ(VideoFormatOf("a.mp4"), VideoFormat::Mp4);
    // The dot in the folder's name must not pass for the start of the extension.
    EXPECT_EQ(VideoFormatOf("dir.x/A.MKV"), VideoFormat::Matroska);
    EXPECT_EQ(VideoFormatOf("a.webm"), VideoFormat::WebM);
    EXPECT_EQ(VideoFormatOf("a.mov"), VideoFormat::QuickTime);
    // Only what follows the last dot counts, so a.mp4.part is no video; a bare mp4 has no dot, and
    // .mp4 has no name before it.
    for (const char* other : {"a.avi", "a.mp4.part", "mp4", ".mp4", "-", "a.png", ""})
        EXPECT_EQ(VideoFormatOf(other), VideoFormat::None) << other;
}

TEST(VideoShape, PictureAndFrameTable) {
    // The first four are the arguments in MakeVideoShape's order, 0 standing for a height or frame
    // side not given; the rest is what must come out.
    struct Case {
        int32_t scale, height, frameW, frameH;
        int32_t pictureW, pictureH, outW, outH;
        bool nearest;
    };
    // The sizes start from 512x384. In the 1082 row, 1082 * 4 / 3 is 1442.67, which becomes the
    // even 1442. In the 640x1000 frame the width is the tighter side, so the height is 640 * 3 / 4
    // = 480.
    const Case cases[] = {
        {1, 0, 0, 0, 512, 384, 512, 384, true},            // as rendered
        {3, 0, 0, 0, 1536, 1152, 1536, 1152, true},        // --scale 3
        {1, 768, 0, 0, 1024, 768, 1024, 768, true},        // a whole factor: nearest neighbour
        {1, 1080, 0, 0, 1440, 1080, 1440, 1080, false},    // otherwise smooth, 4:3 kept
        {1, 720, 0, 0, 960, 720, 960, 720, false},
        {1, 1082, 0, 0, 1442, 1082, 1442, 1082, false},    // the width rounded to even
        {1, 0, 1920, 1080, 1440, 1080, 1920, 1080, false}, // --size alone: the largest that fits
        {1, 0, 1024, 768, 1024, 768, 1024, 768, true},     // ... by a whole factor when exact
        {1, 0, 1280, 720, 960, 720, 1280, 720, false},
        {1, 0, 640, 1000, 640, 480, 640, 1000, false},     // a tall frame: bars above and below
        {2, 0, 1920, 1080, 1024, 768, 1920, 1080, true},   // --scale 2 padded to 1080p
        {1, 1080, 1920, 1080, 1440, 1080, 1920, 1080, false},
    };
    for (const Case& c : cases) {
        VideoShape s;
        std::string error;
        ASSERT_TRUE(MakeVideoShape(c.scale, c.height, c.frameW, c.frameH, &s, &error))
            << c.scale << " " << c.height << " " << c.frameW << "x" << c.frameH << ": " << error;
        // Compared as vectors so that a mismatch prints all four sizes at once.
        EXPECT_EQ(std::vector<int32_t>({s.pictureWidth, s.pictureHeight, s.frameWidth, s.frameHeight}),
                  std::vector<int32_t>({c.pictureW, c.pictureH, c.outW, c.outH}))
            << c.scale << " " << c.height << " " << c.frameW << "x" << c.frameH;
        EXPECT_EQ(s.nearest, c.nearest) << c.height << " " << c.frameW;
    }
    VideoShape s;
    std::string error;
    // The width would fit, but 3 * 384 = 1152 lines do not go into 1080: one side too long is
    // enough for a refusal.
    EXPECT_FALSE(MakeVideoShape(3, 0, 1920, 1080, &s, &error));
    EXPECT_EQ(error, "--size 1920x1080 cannot hold the 1536x1152 picture");
    EXPECT_FALSE(MakeVideoShape(1, 1200, 1920, 1080, &s, &error));
}

// The space after each argument, the last one too, lets a search end in a space and so match a
// whole argument: "-crf 12 " is not found in "-crf 120 ".
std::string Joined(const std::vector<std::string>& args) {
    std::string out;
    for (const std::string& a : args) out += a + " ";
    return out;
}

TEST(FfmpegArguments, TaggedBt709ConvertedAlikeIndexAtTheFrontScaledThenPadded) {
    VideoSettings s;
    s.ffmpeg = "ffmpeg";
    s.frames = 60;
    std::string error;
    ASSERT_TRUE(MakeVideoShape(1, 0, 1920, 1080, &s.shape, &error));
    const std::string mp4 = Joined(FfmpegArguments(s, "file:o"));
    // The bars are (1920 - 1440) / 2 = 240 pixels left and right, none above. The picture has to
    // be scaled before the pad, or the bars would be scaled with it.
    EXPECT_NE(mp4.find("-vf scale=1440:1080:flags=lanczos,pad=1920:1080:240:0:black,"
                       "scale=out_color_matrix=bt709:out_range=tv:flags=area,format=yuv420p "),
              std::string::npos) << mp4;
    EXPECT_NE(mp4.find("-c:v libx264 -preset ultrafast -crf 12 "), std::string::npos) << mp4;
    EXPECT_NE(mp4.find("-colorspace bt709 -color_primaries bt709 -color_trc bt709 -color_range tv "),
              std::string::npos) << mp4;
    EXPECT_NE(mp4.find("-movflags +faststart "), std::string::npos) << mp4;
    // 60 frames with the rate left unset must come to one second. ffmpeg applies options to the
    // file named after them, so these stand before the output.
    EXPECT_NE(mp4.find("-t 1.000000 -f mp4 file:o "), std::string::npos) << mp4;

    s.format = VideoFormat::WebM;
    s.crf = 30;
    s.music = "m.ogg";
    ASSERT_TRUE(MakeVideoShape(2, 0, 0, 0, &s.shape, &error));
    const std::string webm = Joined(FfmpegArguments(s, "o"));
    EXPECT_NE(webm.find("-vf scale=1024:768:flags=neighbor,scale=out_color_matrix"), std::string::npos) << webm;
    // libvpx-vp9 takes the crf as constant quality only with a bitrate of 0.
    EXPECT_NE(webm.find("-c:v libvpx-vp9 -crf 30 -b:v 0 "), std::string::npos) << webm;
    EXPECT_NE(webm.find("-c:a libopus "), std::string::npos) << webm;
    EXPECT_EQ(webm.find("faststart"), std::string::npos) << webm;
    EXPECT_NE(webm.find("-f webm o "), std::string::npos) << webm;

    // Lossless: the bgr0 bytes as they are, no conversion and no colour tags.
    s.format = VideoFormat::Matroska;
    // The settings are reused, so the music of the WebM case is still set and a flac track is
    // expected below.
    s.lossless = true;
    s.crf = -1;
    s.shape = VideoShape{};
    const std::string mkv = Joined(FfmpegArguments(s, "o"));
    EXPECT_EQ(mkv.find("-vf"), std::string::npos) << mkv;
    EXPECT_EQ(mkv.find("bt709"), std::string::npos) << mkv;
    EXPECT_NE(mkv.find("-c:v ffv1 -level 3 -slices 4 -pix_fmt bgr0 -c:a flac "), std::string::npos) << mkv;
}

}  // namespace

// The videos the capture writes: the format by the file's extension, the picture's size and
// the frame it sits in, and the ffmpeg arguments that encode raw bgr0 frames into them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum class VideoFormat {
    None,      // not a video name
    Mp4,       // .mp4: H.264 and AAC, the index at the front
    QuickTime, // .mov: the same
    Matroska,  // .mkv: H.264 and AAC, or FFV1 and FLAC when lossless
    WebM,      // .webm: VP9 and Opus
};

// The format a file name asks for, by its extension in any case.
VideoFormat VideoFormatOf(const std::string& file);
// What the refusal of any other name lists.
extern const char* const kVideoFormats;

// The rate factor and preset when none is given: x264's "ultrafast" at 12 (see the .cpp), and
// for VP9 a rate factor that looks about as clean.
int32_t DefaultCrf(VideoFormat format);
extern const char* const kDefaultPreset;
// The highest rate factor each encoder takes (x264 51, VP9 63).
int32_t MaxCrf(VideoFormat format);
// Whether name is one of x264's presets.
bool IsX264Preset(const std::string& name);

// The picture (the 512 x 384 frame scaled) and the video frame it is centred in.
struct VideoShape {
    int32_t pictureWidth = 512, pictureHeight = 384;
    int32_t frameWidth = 512, frameHeight = 384;
    bool nearest = true;  // whole factors: nearest neighbour, keeping pixel edges; else smooth
};
// From --scale (1 when not given), --height (0 when not given) and --size (0 x 0 when not
// given): the picture is scale times the frame, or height rows high with the width that keeps
// 4:3 (even, for 4:2:0), or with only --size the largest 4:3 picture the frame holds. Returns
// false with a one-line message when the sizes do not go together.
bool MakeVideoShape(int32_t scale, int32_t height, int32_t frameWidth, int32_t frameHeight, VideoShape* shape,
                    std::string* error);

struct VideoSettings {
    std::string ffmpeg;       // the program
    std::string file;         // final name
    VideoFormat format = VideoFormat::Mp4;
    int32_t fps = 60;
    VideoShape shape;
    std::string music;        // empty: silent
    double musicStart = 0;    // seconds into the music of the first frame
    int64_t frames = 0;       // frames that will be written; the output lasts frames / fps
    bool lossless = false;    // FFV1 and FLAC in Matroska instead of H.264 and AAC
    int32_t crf = -1;         // -1: DefaultCrf
    std::string preset;       // empty: kDefaultPreset
};

// The whole ffmpeg command line, reading 512 x 384 bgr0 frames from standard input and
// writing the video to output (a name ffmpeg takes as it is, e.g. "file:...").
std::vector<std::string> FfmpegArguments(const VideoSettings& s, const std::string& output);

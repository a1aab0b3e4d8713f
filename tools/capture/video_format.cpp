#include "tools/capture/video_format.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "gfx/framebuffer.h"

const char* const kVideoFormats =
    "FILE.mp4 (H.264 and AAC), FILE.mkv (H.264 and AAC, or FFV1 and FLAC with --lossless), FILE.webm "
    "(VP9 and Opus) or FILE.mov (H.264 and AAC)";

// x264's speed and quality for the default video, measured on 18 s taken from six scenes
// against the exact frames (SSIM and PSNR over RGB): x264's default "medium" at rate factor 16
// gave 0.9836 and 41.3 dB; "ultrafast" at 12 gives 0.9851 and 43.9 dB with about a quarter of
// the processor time, in files about three times as large.
const char* const kDefaultPreset = "ultrafast";

namespace {
constexpr int32_t kX264Crf = 12;
constexpr int32_t kVp9Crf = 20;

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
bool EndsWith(const std::string& s, const char* tail) {
    const std::string t = tail;
    return s.size() > t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}
std::string Format(const char* fmt, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}
std::string Size(int32_t w, int32_t h) { return std::to_string(w) + "x" + std::to_string(h); }
// 4:3 at the given height, rounded to an even width.
int32_t WidthFor(int32_t height) { return 2 * ((height * 4 + 3) / 6); }
}  // namespace

VideoFormat VideoFormatOf(const std::string& file) {
    const std::string f = Lower(file);
    if (EndsWith(f, ".mp4")) return VideoFormat::Mp4;
    if (EndsWith(f, ".mov")) return VideoFormat::QuickTime;
    if (EndsWith(f, ".mkv")) return VideoFormat::Matroska;
    if (EndsWith(f, ".webm")) return VideoFormat::WebM;
    return VideoFormat::None;
}

int32_t DefaultCrf(VideoFormat format) { return format == VideoFormat::WebM ? kVp9Crf : kX264Crf; }
int32_t MaxCrf(VideoFormat format) { return format == VideoFormat::WebM ? 63 : 51; }

bool IsX264Preset(const std::string& name) {
    static const char* const kPresets[] = {"ultrafast", "superfast", "veryfast", "faster", "fast",
                                           "medium",    "slow",      "slower",   "veryslow", "placebo"};
    return std::any_of(std::begin(kPresets), std::end(kPresets), [&](const char* p) { return name == p; });
}

bool MakeVideoShape(int32_t scale, int32_t height, int32_t frameWidth, int32_t frameHeight, VideoShape* shape,
                    std::string* error) {
    VideoShape s;
    const bool sized = frameWidth > 0;
    if (height > 0) {
        s.nearest = height % kScreenHeight == 0;
        s.pictureHeight = height;
        s.pictureWidth = s.nearest ? kScreenWidth * (height / kScreenHeight) : WidthFor(height);
    } else if (scale > 1 || !sized) {
        s.pictureWidth = kScreenWidth * scale;
        s.pictureHeight = kScreenHeight * scale;
    } else {
        // Only a frame: the largest picture it holds, by a whole factor when one fits exactly.
        const int32_t k = std::min(frameWidth / kScreenWidth, frameHeight / kScreenHeight);
        if (k >= 1 && kScreenWidth * k == frameWidth && kScreenHeight * k == frameHeight) {
            s.pictureWidth = frameWidth;
            s.pictureHeight = frameHeight;
        } else {
            s.nearest = false;
            s.pictureHeight = std::min(frameHeight, (frameWidth * 3 / 4) & ~1);
            s.pictureWidth = WidthFor(s.pictureHeight);
        }
    }
    s.frameWidth = sized ? frameWidth : s.pictureWidth;
    s.frameHeight = sized ? frameHeight : s.pictureHeight;
    if (s.pictureWidth > s.frameWidth || s.pictureHeight > s.frameHeight) {
        *error = "--size " + Size(s.frameWidth, s.frameHeight) + " cannot hold the " +
                 Size(s.pictureWidth, s.pictureHeight) + " picture";
        return false;
    }
    *shape = s;
    return true;
}

std::vector<std::string> FfmpegArguments(const VideoSettings& s, const std::string& output) {
    std::vector<std::string> args = {
        s.ffmpeg, "-hide_banner", "-loglevel", "error", "-y",
        "-f", "rawvideo", "-pixel_format", "bgr0", "-video_size", Size(kScreenWidth, kScreenHeight),
        "-framerate", std::to_string(s.fps), "-i", "-"};
    if (!s.music.empty())
        args.insert(args.end(), {"-ss", Format("%.3f", s.musicStart), "-i", "file:" + s.music, "-map", "0:v", "-map", "1:a"});

    // Scaled and padded while still RGB; nearest neighbour at whole factors keeps the pixel edges.
    std::vector<std::string> filters;
    const VideoShape& v = s.shape;
    if (v.pictureWidth != kScreenWidth || v.pictureHeight != kScreenHeight)
        filters.push_back("scale=" + std::to_string(v.pictureWidth) + ":" + std::to_string(v.pictureHeight) +
                          ":flags=" + (v.nearest ? "neighbor" : "lanczos"));
    if (v.frameWidth != v.pictureWidth || v.frameHeight != v.pictureHeight)
        filters.push_back("pad=" + std::to_string(v.frameWidth) + ":" + std::to_string(v.frameHeight) + ":" +
                          std::to_string(((v.frameWidth - v.pictureWidth) / 2) & ~1) + ":" +
                          std::to_string(((v.frameHeight - v.pictureHeight) / 2) & ~1) + ":black");
    if (!s.lossless) {
        // RGB to BT.709 limited-range YUV, the matrix the video is tagged with. Area averaging
        // halves the chroma as the plain mean of each 2 x 2 block, in about half the time of the
        // default conversion.
        filters.push_back("scale=out_color_matrix=bt709:out_range=tv:flags=area");
        filters.push_back("format=yuv420p");
    }
    if (!filters.empty()) {
        std::string chain;
        for (const std::string& f : filters) chain += (chain.empty() ? "" : ",") + f;
        args.insert(args.end(), {"-vf", chain});
    }

    const int32_t crf = s.crf >= 0 ? s.crf : DefaultCrf(s.format);
    if (s.lossless) {
        // FFV1 keeps the bgr0 bytes as they are; version 3 codes slices in parallel.
        args.insert(args.end(), {"-c:v", "ffv1", "-level", "3", "-slices", "4", "-pix_fmt", "bgr0"});
        if (!s.music.empty()) args.insert(args.end(), {"-c:a", "flac"});
    } else {
        if (s.format == VideoFormat::WebM) {
            // Constant quality (-b:v 0), with the speed setting that keeps VP9 within a few
            // times x264's ultrafast; rows coded in parallel.
            args.insert(args.end(), {"-c:v", "libvpx-vp9", "-crf", std::to_string(crf), "-b:v", "0", "-deadline",
                                     "good", "-cpu-used", "5", "-row-mt", "1"});
            if (!s.music.empty()) args.insert(args.end(), {"-c:a", "libopus", "-b:a", "160k"});
        } else {
            args.insert(args.end(), {"-c:v", "libx264", "-preset", s.preset.empty() ? kDefaultPreset : s.preset,
                                     "-crf", std::to_string(crf)});
            // The fast AAC coder takes half the time of the default one, at a rate where both are clean.
            if (!s.music.empty()) args.insert(args.end(), {"-c:a", "aac", "-aac_coder", "fast", "-b:a", "192k"});
        }
        args.insert(args.end(), {"-colorspace", "bt709", "-color_primaries", "bt709", "-color_trc", "bt709",
                                 "-color_range", "tv"});
    }
    // The index at the front, so a player or a browser starts before the whole file is there.
    if (s.format == VideoFormat::Mp4 || s.format == VideoFormat::QuickTime)
        args.insert(args.end(), {"-movflags", "+faststart"});
    static const char* const kMuxers[] = {"mp4", "mp4", "mov", "matroska", "webm"};
    args.insert(args.end(), {"-t", Format("%.6f", static_cast<double>(s.frames) / s.fps), "-f",
                             kMuxers[static_cast<int>(s.format)], output});
    return args;
}

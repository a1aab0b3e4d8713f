#include <cerrno>
#include <cstdlib>

#include "tools/capture/capture.h"

namespace {
#ifdef _WIN32
// The Windows build writes no videos: the Linux build makes them, piping frames to ffmpeg.
constexpr bool kVideo = false;
#else
constexpr bool kVideo = true;
#endif
}  // namespace

const char* CaptureUsage() {
    static const std::string text =
        std::string("usage: harvela-capture [options]\n"
                    "Renders the show without a window, always from music time 0 at a fixed frame rate.\n"
                    "  --at MS --out FILE.png  the frame on screen at music time MS (0 ... 253000), the last\n"
                    "                          one at or before MS, as a 512x384 PNG; repeat the pair for\n"
                    "                          several moments\n"
                    "  --frames DIR            every frame of the range as DIR/frame-NNNNNN.png\n"
                    "                          (N = frame number, at music time N * 1000 / fps)\n") +
        (kVideo ? "  --video FILE.mp4        the range as H.264 video with the music as AAC (needs ffmpeg)\n" : "") +
        "  --hashes FILE           one line per frame of the whole show, up to the one that ends\n"
        "                          it: 'N MS HASH', frame N at music time MS, HASH the 64-bit\n"
        "                          FNV-1a of its 512x384 pixel words (low byte first) in hex\n" +
        (kVideo ? "  --from MS --to MS       the range of --frames and --video (default 0 ... 253000);\n"
                  "                          earlier frames are still rendered, just not written\n"
                : "  --from MS --to MS       the range of --frames (default 0 ... 253000); earlier frames\n"
                  "                          are still rendered, just not written\n") +
        "  --fps N                 frame rate, 1 ... 1000 (default 60)\n" +
        (kVideo ? "  --scale N               enlarge the video N times, nearest neighbour, 1 ... 8 (default 1)\n"
                  "  --music FILE            the music (default Harvela.ogg here or beside the program)\n"
                  "  --no-audio              a silent video\n"
                  "  --lossless              the video as FFV1 (every pixel exact) with the music as FLAC,\n"
                  "                          in Matroska (FILE.mkv)\n"
                : "") +
        "  --help                  this text\n" + (kVideo ? "" : "Videos are made with the Linux build of harvela-capture.\n");
    return text.c_str();
}

namespace {
// A whole decimal number in [lo, hi]; the message names the option and the range.
bool ParseInt(const std::string& option, const std::string& text, int64_t lo, int64_t hi, const char* unit,
              int32_t* out, std::string* error) {
    // Plain digits (a leading minus only to say the value is out of range): strtoll alone would
    // also take leading spaces and a plus sign.
    const size_t digits = text.rfind('-', 0) == 0 ? 1 : 0;
    const bool plain = text.size() > digits && text.find_first_not_of("0123456789", digits) == std::string::npos;
    char* end = nullptr;
    errno = 0;
    const long long v = plain ? std::strtoll(text.c_str(), &end, 10) : 0;
    if (!plain || errno == ERANGE) {
        *error = option + ": '" + text + "' is not a whole number";
        return false;
    }
    if (v < lo || v > hi) {
        *error = option + " " + text + " is outside " + std::to_string(lo) + " ... " + std::to_string(hi) + unit;
        return false;
    }
    *out = static_cast<int32_t>(v);
    return true;
}
}  // namespace

bool ParseCaptureOptions(const std::vector<std::string>& args, CaptureOptions* o, std::string* error) {
    *o = CaptureOptions{};
    bool scaleGiven = false, musicGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            o->help = true;
            continue;
        }
        if (a == "--no-audio" || a == "--lossless") {
            (a == "--no-audio" ? o->noAudio : o->lossless) = true;
            continue;
        }
        if (!kVideo && (a == "--video" || a == "--scale" || a == "--music" || a == "--no-audio" || a == "--lossless")) {
            *error = a + ": videos come from the Linux build of harvela-capture; this one writes stills (--at, "
                         "--out), frames (--frames) and hashes (--hashes)";
            return false;
        }
        const bool takesValue = a == "--at" || a == "--out" || a == "--frames" || a == "--video" || a == "--hashes" ||
                                a == "--from" ||
                                a == "--to" || a == "--fps" || a == "--scale" || a == "--music";
        if (!takesValue) {
            *error = a.rfind("-", 0) == 0 ? "unknown option " + a : "unexpected argument '" + a + "'";
            return false;
        }
        if (i + 1 >= args.size()) {
            *error = a + " needs a value";
            return false;
        }
        const std::string& v = args[++i];
        int32_t n = 0;
        if (a == "--at") {
            if (!ParseInt(a, v, 0, kShowEnd, " ms", &n, error)) return false;
            o->stillTimes.push_back(n);
        } else if (a == "--out") {
            o->stillFiles.push_back(v);
        } else if (a == "--frames") {
            o->framesDir = v;
        } else if (a == "--video") {
            o->videoFile = v;
        } else if (a == "--hashes") {
            o->hashesFile = v;
        } else if (a == "--from") {
            if (!ParseInt(a, v, 0, kShowEnd, " ms", &o->from, error)) return false;
        } else if (a == "--to") {
            if (!ParseInt(a, v, 0, kShowEnd, " ms", &o->to, error)) return false;
        } else if (a == "--fps") {
            if (!ParseInt(a, v, 1, 1000, "", &o->fps, error)) return false;
        } else if (a == "--scale") {
            if (!ParseInt(a, v, 1, 8, "", &o->scale, error)) return false;
            scaleGiven = true;
        } else {  // --music
            o->music = v;
            musicGiven = true;
        }
        if ((a == "--out" || a == "--frames" || a == "--video" || a == "--hashes" || a == "--music") && v.empty()) {
            *error = a + " needs a non-empty name";
            return false;
        }
    }
    if (o->help) return true;
    if (o->stillTimes.size() != o->stillFiles.size()) {
        *error = "each --at needs its own --out FILE.png (" + std::to_string(o->stillTimes.size()) + " --at, " +
                 std::to_string(o->stillFiles.size()) + " --out)";
        return false;
    }
    if (o->stillTimes.empty() && o->framesDir.empty() && o->videoFile.empty() && o->hashesFile.empty()) {
        *error = "nothing to capture: give --at MS --out FILE.png, --frames DIR, --video FILE or --hashes FILE "
                 "(see --help)";
        return false;
    }
    if (o->from >= o->to) {
        *error = "--from " + std::to_string(o->from) + " must be before --to " + std::to_string(o->to);
        return false;
    }
    if (o->videoFile.empty() && (scaleGiven || musicGiven || o->noAudio || o->lossless)) {
        *error = "--scale, --music, --no-audio and --lossless apply to --video only";
        return false;
    }
    const std::string mkv = ".mkv";
    if (o->lossless && (o->videoFile.size() < mkv.size() ||
                        o->videoFile.compare(o->videoFile.size() - mkv.size(), mkv.size(), mkv) != 0)) {
        *error = "--lossless writes Matroska: name the video FILE.mkv";
        return false;
    }
    return true;
}

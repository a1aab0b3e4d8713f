/*
 * Turns the command line into a CaptureOptions and supplies the help and version texts. The work
 * has two stages: getopt_long walks the arguments while each value is checked by itself and
 * stored, then the combinations are checked, since an option may depend on one given after it. The
 * first error ends the parse with its message and leaves the options part-filled, so they count
 * only after a true result. The scan position lives in getopt's globals, so two parses must not
 * run at once. A new option needs its code, its table entry, its case in the switch and its usage
 * text.
 */
#include <getopt.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <map>

#include "tools/capture/capture.h"
#include "tools/capture/video_format.h"

#ifndef HARVELA_VERSION
// The build may define this instead. It has to be a quoted string, because CaptureVersion joins it
// to its neighbours as adjacent literals.
#define HARVELA_VERSION "unknown"
#endif

const char* CaptureVersion() { return "harvela-capture " HARVELA_VERSION "\n"; }

namespace {
#ifdef _WIN32
// The Windows build writes no videos: the Linux build makes them, piping frames to ffmpeg.
constexpr bool kVideoOutput = false;
#else
// A constant rather than an #ifdef around each use, so both branches are compiled on every
// platform. The option table keeps the video options either way, which lets a build without video
// explain its refusal instead of calling them unknown.
constexpr bool kVideoOutput = true;
#endif
}  // namespace

const char* CaptureUsage() {
    // Built on the first call and kept, so the pointer returned stays valid for later callers. The
    // std::string around the first literal is what makes the + signs join text, as two bare
    // literals cannot be added.
    static const std::string text = std::string(
           "usage: harvela-capture [options]\n"
           "Renders the show without a window, always from music time 0 at a fixed frame rate.\n"
           "Options take their value as --name VALUE or --name=VALUE; each is given once, but for\n"
           "--at and --out. TIME is milliseconds (41500) or minutes:seconds (0:41.5, 4:13.000).\n"
           "  --at TIME --out FILE.png  the frame on screen at TIME (0 ... 4:13), the last one at\n"
           "                          or before it, as a 512x384 PNG; repeat the pair for several\n"
           "                          moments; --out - writes the PNG to standard output\n"
           "  --frames DIR            every frame of the range as DIR/frame-NNNNNN.png\n"
           "                          (N = frame number, at music time N * 1000 / fps)\n") +
        (kVideoOutput ? "  --video FILE            the range as a video with the music (needs ffmpeg), its format\n"
                        "                          by the extension: .mp4 or .mov (H.264, AAC), .mkv (H.264, AAC;\n"
                        "                          FFV1, FLAC with --lossless) or .webm (VP9, Opus)\n"
                      : "") +
           "  --hashes FILE           one line per frame, 'N MS HASH': frame N at music time MS, HASH\n"
           "                          the 64-bit FNV-1a of its 512x384 pixel words (low byte first)\n"
           "                          in hex; the whole show up to the frame that ends it, or the\n"
           "                          range when --from or --to is given; - for standard output\n"
           "  --from TIME --to TIME   the range of --frames, " + (kVideoOutput ? "--video " : "") +
           "and --hashes (default 0 ... 4:13);\n"
           "                          earlier frames are still rendered, just not written\n"
           "  --fps N                 frame rate, 1 ... 1000 (default 60)\n" +
        (kVideoOutput ?
           "video only:\n"
           "  --scale N               enlarge N times, nearest neighbour, 1 ... 8 (default 1)\n"
           "  --height N              scale to N rows (even, 96 ... 4320), nearest neighbour at whole\n"
           "                          factors of 384, smooth otherwise; the width keeps 4:3\n"
           "  --size WxH              centre the picture in a WxH frame with black bars; alone, the\n"
           "                          picture is the largest that fits (--size 1920x1080: 1440x1080)\n"
           "  --crf N                 the encoder's rate factor, lower is better (default 12 for\n"
           "                          H.264, 0 ... 51; 20 for VP9, 0 ... 63)\n"
           "  --preset NAME           x264's preset, ultrafast ... placebo (default ultrafast)\n"
           "  --music FILE            the music (default Harvela.ogg here, beside the program or\n"
           "                          in its share/harvela)\n"
           "  --no-audio              a silent video\n"
           "  --lossless              FFV1 (every pixel exact) with the music as FLAC, in FILE.mkv\n"
           : "") +
           "  --help, --version       this text; the version\n" +
        (kVideoOutput ? "" : "Videos are made with the Linux build of harvela-capture.\n");
    return text.c_str();
}

namespace {
// The codes start at 256, above every character, so none can be mistaken for 'h', ':', '?' or the
// 1 that getopt_long also returns.
enum Option {
    kAt = 256, kOut, kFrames, kVideo, kHashes, kFrom, kTo, kFps, kScale, kHeight, kSize, kCrf, kPreset, kMusic,
    kNoAudio, kLossless, kHelp, kVersion,
};
// With a null flag pointer getopt_long returns the entry's code itself. The row of zeros at the
// end is how it finds the end of the table.
const option kOptions[] = {
    {"at", required_argument, nullptr, kAt},         {"out", required_argument, nullptr, kOut},
    {"frames", required_argument, nullptr, kFrames}, {"video", required_argument, nullptr, kVideo},
    {"hashes", required_argument, nullptr, kHashes}, {"from", required_argument, nullptr, kFrom},
    {"to", required_argument, nullptr, kTo},         {"fps", required_argument, nullptr, kFps},
    {"scale", required_argument, nullptr, kScale},   {"height", required_argument, nullptr, kHeight},
    {"size", required_argument, nullptr, kSize},     {"crf", required_argument, nullptr, kCrf},
    {"preset", required_argument, nullptr, kPreset}, {"music", required_argument, nullptr, kMusic},
    {"no-audio", no_argument, nullptr, kNoAudio},    {"lossless", no_argument, nullptr, kLossless},
    {"help", no_argument, nullptr, kHelp},           {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};
// Looks an option's code up in the table to get the name for messages. The code must not be 0:
// that would match the closing row, whose name is null.
std::string Name(int code) {
    for (const option& o : kOptions)
        if (o.val == code) return std::string("--") + o.name;
    return code == 'h' ? "-h" : "?";
}

// Plain digits (a leading minus only to say the value is out of range): strtoll alone would
// also take leading spaces and a plus sign. Sets *out; false when text is not such a number.
bool WholeNumber(const std::string& text, long long* out) {
    // The index of the first digit: 1 after a minus, otherwise 0. The size test then refuses both
    // an empty text and a lone "-".
    const size_t digits = text.rfind('-', 0) == 0 ? 1 : 0;
    if (text.size() <= digits || text.find_first_not_of("0123456789", digits) != std::string::npos) return false;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would make
    // a good number look too large.
    errno = 0;
    *out = std::strtoll(text.c_str(), nullptr, 10);
    return errno != ERANGE;
}

// A whole decimal number in [lo, hi]; the message names the option and the range.
bool ParseInt(const std::string& option, const std::string& text, int64_t lo, int64_t hi, const char* unit,
              int32_t* out, std::string* error) {
    // Read as a long long so that the range is checked before the value is narrowed; lo and hi
    // must themselves fit in 32 bits. On failure *out is left as it was.
    long long v = 0;
    if (!WholeNumber(text, &v)) {
        *error = option + ": '" + text + "' is not a whole number";
        return false;
    }
    // This is where a minus let through by WholeNumber ends up: --fps -5 is told that it is
    // outside 1 ... 1000, not that it is no number.
    if (v < lo || v > hi) {
        *error = option + " " + text + " is outside " + std::to_string(lo) + " ... " + std::to_string(hi) + unit;
        return false;
    }
    *out = static_cast<int32_t>(v);
    return true;
}

// A music time: milliseconds, or minutes:seconds with two digits of seconds below 60 and up
// to three decimals (1:30, 0:41.5, 4:13.000), as ffmpeg's and most players' times read.
bool ParseTime(const std::string& option, const std::string& text, int32_t* out, std::string* error) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return ParseInt(option, text, 0, kShowEnd, " ms", out, error);
    // For 0:41.5 the parts are minutes "0", seconds "41" and fraction "5". Without a dot,
    // substr(0, npos) takes the whole rest as seconds.
    const std::string minutes = text.substr(0, colon), rest = text.substr(colon + 1);
    const size_t dot = rest.find('.');
    const std::string seconds = rest.substr(0, dot), fraction = dot == std::string::npos ? "" : rest.substr(dot + 1);
    long long m = 0, s = 0, f = 0;
    // The cap on minutes keeps the sum below far from overflow; times past the show's end but
    // under the cap get the range message instead. A dot must be followed by digits, so "0:41." is
    // refused, and so is "0:5" for its single digit of seconds.
    const bool ok = WholeNumber(minutes, &m) && m >= 0 && m <= 9999 && seconds.size() == 2 &&
                    WholeNumber(seconds, &s) && s < 60 &&
                    (dot == std::string::npos || (fraction.size() >= 1 && fraction.size() <= 3 &&
                                                  fraction[0] != '-' && WholeNumber(fraction, &f)));
    if (!ok) {
        *error = option + ": '" + text + "' is not a time (milliseconds, or m:ss with up to three decimals)";
        return false;
    }
    // Pads the fraction to thousandths: "5" is multiplied by 10 twice and gives 500, "05" once and
    // gives 50. So 0:41.5 becomes (0 * 60 + 41) * 1000 + 500 = 41500 ms.
    for (size_t i = fraction.size(); i < 3; ++i) f *= 10;
    const long long ms = (m * 60 + s) * 1000 + f;
    // The limits in the message are written out by hand, so they have to be changed along with
    // kShowEnd.
    if (ms > kShowEnd) {
        *error = option + " " + text + " is outside 0 ... 253000 ms (0:00 ... 4:13)";
        return false;
    }
    *out = static_cast<int32_t>(ms);
    return true;
}

// Ignores case, so A.PNG passes, while a bare ".png" is too short to count as a name. The cast to
// unsigned char is needed because tolower is undefined for negative values, which bytes above 127
// can be.
bool HasPngExtension(const std::string& file) {
    if (file.size() <= 4) return false;
    std::string ext = file.substr(file.size() - 4);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".png";
}
}  // namespace

bool ParseCaptureOptions(const std::vector<std::string>& args, CaptureOptions* o, std::string* error) {
    *o = CaptureOptions{};
    // getopt_long begins at argv[1], so a program name has to fill the first place.
    std::vector<std::string> storage = {"harvela-capture"};
    storage.insert(storage.end(), args.begin(), args.end());
    // These pointers, and optarg later, point into the strings of storage, which must therefore
    // not change in size until the scan is over. The closing null follows the C convention and is
    // not counted in the length passed on.
    std::vector<char*> argv;
    for (std::string& a : storage) argv.push_back(a.data());
    argv.push_back(nullptr);

    // '-': arguments that are not options come back in place (code 1), to be refused; ':': a
    // missing value is told apart from an unknown option.
    optind = 0;  // a fresh scan on every call
    // Keeps getopt from printing messages of its own; the caller gets them through error.
    opterr = 0;
    // How often each code was given. The checks after the scan need it too, because the stored
    // values cannot tell --scale 1 from no --scale at all.
    std::map<int, int> seen;
    for (;;) {
        const int code = getopt_long(static_cast<int>(storage.size()), argv.data(), "-:h", kOptions, nullptr);
        if (code == -1) break;
        // After a long option written as one argument, optind stands just past it, so this is the
        // text as typed; an unknown --foo=3 is then reported as --foo.
        const std::string at = argv[optind - 1] ? argv[optind - 1] : "";
        if (code == 1) {
            *error = "unexpected argument '" + std::string(optarg) + "'";
            return false;
        }
        if (code == ':') {
            *error = Name(optopt) + " needs a value";
            return false;
        }
        if (code == '?') {
            *error = optopt ? Name(optopt) + " takes no value" : "unknown option " + at.substr(0, at.find('='));
            return false;
        }
        // getopt_long accepts unambiguous abbreviations, so --vid arrives as --video and messages
        // show the full name.
        const std::string name = Name(code);
        if (!kVideoOutput && (code == kVideo || code == kScale || code == kHeight || code == kSize || code == kCrf ||
                              code == kPreset || code == kMusic || code == kNoAudio || code == kLossless)) {
            *error = name + ": videos come from the Linux build of harvela-capture; this one writes stills (--at, "
                            "--out), frames (--frames) and hashes (--hashes)";
            return false;
        }
        // -h is counted as --help, so the two together are a repeat.
        if (code != kAt && code != kOut && ++seen[code == 'h' ? kHelp : code] > 1) {
            *error = name + " is given twice; give each option once";
            return false;
        }
        const std::string v = optarg ? optarg : "";
        // An empty string in these fields means "not given", so --video= would otherwise be
        // silently ignored.
        if ((code == kOut || code == kFrames || code == kVideo || code == kHashes || code == kMusic ||
             code == kPreset) && v.empty()) {
            *error = name + " needs a non-empty name";
            return false;
        }
        int32_t n = 0;
        switch (code) {
            case kAt:
                if (!ParseTime(name, v, &n, error)) return false;
                o->stillTimes.push_back(n);
                break;
            case kOut: o->stillFiles.push_back(v); break;
            case kFrames: o->framesDir = v; break;
            case kVideo: o->videoFile = v; break;
            case kHashes: o->hashesFile = v; break;
            case kFrom:
                if (!ParseTime(name, v, &o->from, error)) return false;
                // Set even when the time equals the default, since giving a range changes what
                // --hashes covers.
                o->rangeGiven = true;
                break;
            case kTo:
                if (!ParseTime(name, v, &o->to, error)) return false;
                o->rangeGiven = true;
                break;
            case kFps:
                if (!ParseInt(name, v, 1, 1000, "", &o->fps, error)) return false;
                break;
            case kScale:
                if (!ParseInt(name, v, 1, 8, "", &o->scale, error)) return false;
                break;
            case kHeight:
                if (!ParseInt(name, v, 96, 4320, "", &o->height, error)) return false;
                // 4:2:0 keeps one colour sample for each 2 x 2 block of pixels, so a single row
                // left over has no block.
                if (o->height % 2 != 0) {
                    *error = "--height " + v + " is odd: 4:2:0 video needs an even number of rows";
                    return false;
                }
                break;
            case kSize: {
                // Splits at the first x; a second one lands in the height and fails as a number.
                // The test for a missing x must come first, because the substr calls rely on its
                // position.
                const size_t x = v.find('x');
                long long w = 0, h = 0;
                if (x == std::string::npos || !WholeNumber(v.substr(0, x), &w) || !WholeNumber(v.substr(x + 1), &h) ||
                    w < 16 || h < 16 || w > 8192 || h > 8192 || w % 2 || h % 2) {
                    *error = "--size: '" + v + "' is not WIDTHxHEIGHT with even sizes of 16 ... 8192 (e.g. 1920x1080)";
                    return false;
                }
                o->frameWidth = static_cast<int32_t>(w);
                o->frameHeight = static_cast<int32_t>(h);
                break;
            }
            case kCrf:
                // Only the widest range can be checked here, as --video may still follow. The
                // format's own limit is applied after the scan.
                if (!ParseInt(name, v, 0, 63, "", &o->crf, error)) return false;
                break;
            case kPreset:
                if (!IsX264Preset(v)) {
                    *error = "--preset " + v + " is not one of x264's presets: ultrafast, superfast, veryfast, "
                             "faster, fast, medium, slow, slower, veryslow, placebo";
                    return false;
                }
                o->preset = v;
                break;
            case kMusic: o->music = v; break;
            case kNoAudio: o->noAudio = true; break;
            case kLossless: o->lossless = true; break;
            case kVersion: o->version = true; break;
            default: o->help = true; break;  // --help, -h
        }
    }
    // Leaves before the combination checks, so --help works beside an otherwise incomplete command
    // such as a lone --at. Errors met during the scan are still reported.
    if (o->help || o->version) return true;

    // The i-th --at belongs to the i-th --out wherever they stand: --at 1000 --at 2000 --out a.png
    // --out b.png puts 1000 ms in a.png. Equal counts are thus all that needs checking.
    if (o->stillTimes.size() != o->stillFiles.size()) {
        *error = "each --at needs its own --out FILE.png (" + std::to_string(o->stillTimes.size()) + " --at, " +
                 std::to_string(o->stillFiles.size()) + " --out)";
        return false;
    }
    // Testing the times covers the still files too, since their counts were just found equal.
    if (o->stillTimes.empty() && o->framesDir.empty() && o->videoFile.empty() && o->hashesFile.empty()) {
        *error = "nothing to capture: give --at MS --out FILE.png, --frames DIR, --video FILE or --hashes FILE "
                 "(see --help)";
        return false;
    }
    if (o->rangeGiven && o->framesDir.empty() && o->videoFile.empty() && o->hashesFile.empty()) {
        *error = "--from and --to apply to --frames, --video and --hashes; a still takes its own --at";
        return false;
    }
    // The end is exclusive, so equal times would hold no frame. --from 4:13 alone fails here as
    // well, against the default end. The message gives milliseconds even for times typed as m:ss.
    if (o->from >= o->to) {
        *error = "--from " + std::to_string(o->from) + " must be before --to " + std::to_string(o->to);
        return false;
    }
    // Formats by name, before anything is rendered.
    int toStdout = o->hashesFile == "-" ? 1 : 0;
    for (const std::string& f : o->stillFiles) {
        // Standard output has no extension to check, only a count, which includes a "-" given to
        // --hashes.
        if (f == "-") {
            ++toStdout;
        } else if (!HasPngExtension(f)) {
            *error = "--out " + f + ": stills are written as PNG; name the file FILE.png (or - for standard output)";
            return false;
        }
    }
    // Two outputs there would run together in one stream.
    if (toStdout > 1) {
        *error = "only one output can go to standard output (-)";
        return false;
    }
    const VideoFormat format = VideoFormatOf(o->videoFile);
    if (!o->videoFile.empty() && format == VideoFormat::None) {
        *error = "--video " + o->videoFile + ": not a video format written here; name it " + kVideoFormats;
        return false;
    }
    const bool videoOnly = seen[kScale] || seen[kHeight] || seen[kSize] || seen[kCrf] || seen[kPreset] ||
                           seen[kMusic] || o->noAudio || o->lossless;
    // Has to come before the checks below: once it passes, any of these options implies a video
    // file with a known format, so format can be relied on.
    if (o->videoFile.empty() && videoOnly) {
        *error = "--scale, --height, --size, --crf, --preset, --music, --no-audio and --lossless apply to --video only";
        return false;
    }
    if (o->lossless && format != VideoFormat::Matroska) {
        *error = "--lossless writes Matroska: name the video FILE.mkv";
        return false;
    }
    if (o->lossless && (seen[kCrf] || seen[kPreset])) {
        *error = "--crf and --preset set a lossy encoder's quality; --lossless has none";
        return false;
    }
    if (format == VideoFormat::WebM && seen[kPreset]) {
        *error = "--preset names x264's presets; a .webm video is VP9 (--crf alone sets its quality)";
        return false;
    }
    // The second half of the --crf check: 60 passes the scan's 0 ... 63 but is refused when the
    // format's maximum is 51.
    if (seen[kCrf] && o->crf > MaxCrf(format)) {
        *error = "--crf " + std::to_string(o->crf) + " is outside 0 ... " + std::to_string(MaxCrf(format)) +
                 " for this format";
        return false;
    }
    // Goes by what was given, not by the values, so --scale 1 with --height 768 is refused too.
    if (seen[kScale] && seen[kHeight]) {
        *error = "--scale and --height both set the picture's size: give one";
        return false;
    }
    // The shape is dropped on return; the call is made for its checks, so that sizes that do not
    // work together are refused before any rendering.
    VideoShape shape;
    if (!o->videoFile.empty() && !MakeVideoShape(o->scale, o->height, o->frameWidth, o->frameHeight, &shape, error))
        return false;
    return true;
}

// The capture tool's video output in the Windows build: not offered. Videos are made with the
// Linux build (it pipes frames to ffmpeg through POSIX process calls); the options refuse
// --video here with a sentence that says so, so these are never reached.
#include "tools/capture/video_encoder.h"

namespace {
constexpr const char* kNoVideo = "videos come from the Linux build of harvela-capture";
}

std::string FindFfmpeg() { return {}; }
double MediaSeconds(const std::string&, const std::string&) { return -1; }

VideoEncoder::~VideoEncoder() = default;

bool VideoEncoder::Start(const Settings&, std::string* error) {
    *error = kNoVideo;
    return false;
}

bool VideoEncoder::Write(const uint32_t*, std::string* error) {
    *error = kNoVideo;
    return false;
}

bool VideoEncoder::Finish(std::string* error) {
    *error = kNoVideo;
    return false;
}

void VideoEncoder::Abandon() {}

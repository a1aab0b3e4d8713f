// The capture tool's video output in the Windows build: not offered. Videos are made with the
// Linux build (it pipes frames to ffmpeg through POSIX process calls); stills, frame ranges and
// frame hashes work here as there.
#include "tools/capture/video_encoder.h"

std::string FindFfmpeg() { return {}; }  // the tool then refuses --video with its usual message
double MediaSeconds(const std::string&, const std::string&) { return -1; }

VideoEncoder::~VideoEncoder() = default;

bool VideoEncoder::Start(const Settings&, std::string* error) {
    *error = "video output is not available in the Windows build";
    return false;
}

bool VideoEncoder::Write(const uint32_t*, std::string* error) {
    *error = "video output is not available in the Windows build";
    return false;
}

bool VideoEncoder::Finish(std::string* error) {
    *error = "video output is not available in the Windows build";
    return false;
}

void VideoEncoder::Abandon() {}

// The ffmpeg process that turns raw frames into the video: frames go down a pipe as bgr0
// (our pixels' byte order), the music is muxed in, and the file appears under its final
// name only when ffmpeg has finished it.
#pragma once
#include <cstdint>
#include <string>
#include <sys/types.h>

#include "tools/capture/video_format.h"

// The ffmpeg program on PATH, or an empty string when there is none.
std::string FindFfmpeg();

// How long a media file lasts in seconds, as the ffprobe beside ffmpeg reads it; -1 when it
// cannot tell.
double MediaSeconds(const std::string& ffmpeg, const std::string& file);

class VideoEncoder {
public:
    using Settings = VideoSettings;
    VideoEncoder() = default;
    ~VideoEncoder();  // an unfinished video is abandoned: ffmpeg stopped, partial file removed
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    // Starts ffmpeg writing to a temporary name beside the final one.
    bool Start(const Settings& settings, std::string* error);
    // One 512x384 frame of 0xXXRRGGBB pixels. Gives up (error "stopped") on a stop signal,
    // also while ffmpeg is stalled; when ffmpeg lets go of its input, says how it ended.
    bool Write(const uint32_t* pixels, std::string* error);
    // Ends the input, waits for ffmpeg and renames the finished file; a stop signal while
    // ffmpeg finishes abandons it (error "stopped").
    bool Finish(std::string* error);
    // Stops ffmpeg (SIGTERM, SIGKILL if it will not go) and removes the partial file.
    void Abandon();

private:
    pid_t pid_ = -1;
    int pipe_ = -1;
    std::string temp_, final_;
};

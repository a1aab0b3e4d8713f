// Offline rendering of the show: stills, numbered frames and a video with its music, always
// from music time 0 at a fixed frame rate through the real sequencer and a headless driver,
// so every frame is the same on every run and every machine.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/sequencer.h"

struct CaptureOptions {
    int32_t fps = 60;                     // frames per second of music time (1 ... 1000)
    std::vector<int32_t> stillTimes;      // --at: music times (ms) of the stills, in order given
    std::vector<std::string> stillFiles;  // --out: one PNG per still, paired in order
    std::string framesDir;                // --frames: every frame of the range as numbered PNGs
    std::string videoFile;                // --video: H.264 + AAC video of the range
    std::string hashesFile;               // --hashes: one line per frame of the whole show
    int32_t from = 0;                     // the range [from, to) of --frames and --video, in ms
    int32_t to = kShowEnd;
    int32_t scale = 1;                    // --scale: nearest-neighbour enlargement of the video
    bool noAudio = false;                 // --no-audio: a silent video
    bool lossless = false;                // --lossless: FFV1 video (and FLAC music) in Matroska
    std::string music;                    // --music: the music file; empty = Harvela.ogg found
                                          //   here, beside the program or in its data folder
    bool help = false;                    // --help
};

// Parses the command line (without the program name). On bad input returns false and sets
// error to a one-line message.
bool ParseCaptureOptions(const std::vector<std::string>& args, CaptureOptions* options, std::string* error);

// The whole command: parses, checks the outputs and the tools, renders, writes. Messages and
// progress go to err. Returns the exit code: 0 done, 1 failed while running (ffmpeg, disk),
// 2 bad input (nothing written). Harvela.ogg is looked for in the current folder, then in
// programFolder and the data folders it implies (none when it is empty; see platform/data_file.h).
int RunCaptureCommand(const std::vector<std::string>& args, const PartFactories& parts, std::FILE* err,
                      const std::string& programFolder);

// The first frame whose music time is at or after t.
int64_t FrameAtOrAfter(int32_t fps, int32_t t);
// The frame on screen at music time t: the last one whose music time is at or before t.
int64_t FrameAtOrBefore(int32_t fps, int32_t t);

// The usage text printed by --help.
const char* CaptureUsage();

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
    std::vector<std::string> stillFiles;  // --out: one PNG per still, paired in order; "-" = stdout
    std::string framesDir;                // --frames: every frame of the range as numbered PNGs
    std::string videoFile;                // --video: the range as a video, its format by extension
    std::string hashesFile;               // --hashes: one line per frame; "-" = standard output
    int32_t from = 0;                     // the range [from, to) of --frames, --video and --hashes, in ms
    int32_t to = kShowEnd;
    bool rangeGiven = false;              // --from or --to given: --hashes keeps to the range
    int32_t scale = 1;                    // --scale: nearest-neighbour enlargement of the video
    int32_t height = 0;                   // --height: the video's picture rows (0: 384 x scale)
    int32_t frameWidth = 0;               // --size: the video frame the picture is centred in
    int32_t frameHeight = 0;              //   (0: the picture's own size)
    int32_t crf = -1;                     // --crf: the encoder's rate factor (-1: its default here)
    std::string preset;                   // --preset: x264's preset (empty: the default here)
    bool noAudio = false;                 // --no-audio: a silent video
    bool lossless = false;                // --lossless: FFV1 video (and FLAC music) in Matroska
    std::string music;                    // --music: the music file; empty = Harvela.ogg found
                                          //   here, beside the program or in its data folder
    bool help = false;                    // --help
    bool version = false;                 // --version
};

// Parses the command line (without the program name) with getopt_long: --name value or
// --name=value, times as milliseconds or m:ss[.mmm]. Checks everything that needs no file:
// ranges, each option at most once (but --at and --out, which pair up), output formats by
// extension. On bad input returns false and sets error to a one-line message.
bool ParseCaptureOptions(const std::vector<std::string>& args, CaptureOptions* options, std::string* error);

// The whole command: parses, checks the outputs and the tools, renders, writes. Messages and
// progress go to err. Returns the exit code: 0 done, 1 failed while running (ffmpeg, disk),
// 2 bad input (nothing written). Harvela.ogg is looked for in the current folder, then in
// programFolder and the data folders it implies (none when it is empty; see core/data_file.h).
int RunCaptureCommand(const std::vector<std::string>& args, const PartFactories& parts, std::FILE* err,
                      const std::string& programFolder);

// The first frame whose music time is at or after t.
int64_t FrameAtOrAfter(int32_t fps, int32_t t);
// The frame on screen at music time t: the last one whose music time is at or before t.
int64_t FrameAtOrBefore(int32_t fps, int32_t t);

// The usage text printed by --help.
const char* CaptureUsage();
// What --version prints.
const char* CaptureVersion();

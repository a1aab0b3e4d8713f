// The whole show at 60 frames per second, run once in this process by the capture tool's
// --hashes, for the checks that each need all of it: the fingerprint (fingerprint_test.cpp),
// the scenes' spans, the spare frames and the end (whole_show_test.cpp) and, where MPFR is at
// hand, every trig argument (trig_show_test.cpp). The first check to ask runs it; the others
// read what it kept.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#ifdef HARVELA_TRIG_IN_THE_SHOW
#include "tests/core/trig_check.h"
#endif

struct ShowRun {
    int code = -1;                    // the capture command's exit code
    std::string messages;             // and what it said
    std::string hashesFile;           // where it wrote the hashes
    std::vector<std::string> hashes;  // their lines, "FRAME MS HASH", one a frame to the one that ends the show

    // Every Draw of a scene, in order: which, its music time, the frame clock, the target the
    // scene left (the show's frame, which the sequencer made the target before any Setup), and
    // whether the spare frames before and after the show's frame were still all zero after it.
    struct Draw {
        int scene;
        int32_t musicTime;
        double frameSeconds;
        bool leftTheShowsFrame;
        bool spareFramesZero;
    };
    std::vector<Draw> draws;
#ifdef HARVELA_TRIG_IN_THE_SHOW
    TrigArguments trig;  // every Sin, Cos and Atan2 argument of the run, Setup included
#endif
};

const ShowRun& ShowAt60Fps();

// "N MS HASH": the frame number and the music time of a line (-1, -1 if it is no such line).
struct FrameLine {
    int64_t frame = -1;
    int32_t ms = -1;
};
FrameLine FrameLineOf(const std::string& line);

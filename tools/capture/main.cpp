// harvela-capture: the show rendered without a window, to pictures or to a video.
#include <cstdio>
#include <string>
#include <vector>

#include "parts/parts.h"
#include "core/data_file.h"
#include "tools/capture/capture.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return RunCaptureCommand(args, ShowParts(), stderr, ProgramFolder(argc > 0 ? argv[0] : nullptr));
}

// Copies an Ogg Vorbis file with another sample rate written into its header, for the tests that
// play such files through a sound server. Usage: claim_rate IN OUT RATE
#include <cstdio>
#include <cstdlib>

#include "tests/platform/ogg_files.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: claim_rate IN OUT RATE\n");
        return 2;
    }
    std::vector<uint8_t> bytes = ogg_files::ReadBytes(argv[1]);
    if (!ogg_files::ClaimRate(bytes, static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10)))) {
        std::fprintf(stderr, "claim_rate: %s does not start with a Vorbis identification page\n", argv[1]);
        return 1;
    }
    ogg_files::WriteBytes(argv[2], bytes);
    return 0;
}

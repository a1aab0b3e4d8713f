// The committed resources are exactly what the asset generator writes: it runs into a fresh
// folder and every file it writes, every picture the ray marcher lights too, must match its
// committed copy byte for byte. About two minutes on one core: scripts/tests.d/15-regeneration.sh
// runs it; the default run leaves out only the ray-marched pictures (regeneration_test.cpp).
#include <gtest/gtest.h>

#include "tests/assets/regeneration.h"

namespace {

TEST(AssetRegeneration, GeneratorWritesTheCommittedFiles) {
    const assettest::Generated run("");
    ASSERT_TRUE(run.Ok()) << run.Command();
    // The script names the pictures, palettes and icon at least.
    EXPECT_GT(run.ExpectCommitted(), 50);
}

}  // namespace

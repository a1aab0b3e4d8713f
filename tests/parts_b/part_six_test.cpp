#include <gtest/gtest.h>

#include "core/clock.h"
#include "core/fixed.h"
#include "core/random.h"
#include "core/resource.h"
#include "gfx/framebuffer.h"
#include "parts/part_six.h"

namespace {

// No resources: the scene's pictures are the test's own and no mesh or glow adds light.
const ResourceEntry kNoResources[] = {{"NONE", 0, nullptr, nullptr, 0, 0}};

struct PartSixTest : ::testing::Test {
    PixelBlock block;
    PartSix part;
    void TearDown() override { SetResourceTable(nullptr, 0); }
    void SetUp() override {
        SetResourceTable(kNoResources, 1);
        SeedRandom(31337);
        FrameSeconds = 0;
        part.Setup();
        // Paintings whose pixels name their row; the roast is a flat grey.
        for (size_t i = 0; i < part.swordPicture.size(); ++i) part.swordPicture[i] = 0x010000u * (i / 512 % 256) + 0x10;
        for (size_t i = 0; i < part.monsterPicture.size(); ++i) part.monsterPicture[i] = 0x000100u * (i / 512 % 256) + 0x20;
        for (auto& p : part.roastPicture) p = 0x00808080u;
    }
    uint32_t At(int x, int y) const { return block.Frame()[y * 512 + x]; }
    uint32_t SwordRow(int r) const { return 0x010000u * (r % 256) + 0x10; }
    uint32_t MonsterRow(int r) const { return 0x000100u * (r % 256) + 0x20; }
};

TEST_F(PartSixTest, CrossFadeMixesBothSourcesPerByte) {
    struct Case { uint32_t a, b; int32_t level; uint32_t want; } cases[] = {
        {0xFFFFFFFF, 0x00000000, 255, 0xFEFEFEFE},  // A alone at 255/256
        {0x00000000, 0xFFFFFFFF, 0, 0xFEFEFEFE},    // B alone at 255/256
        {0x00FF8000, 0x0000FF40, 128, 0x007FBE1F},  // 127 + 0, 64 + 126, 0 + 31
    };
    for (const Case& c : cases) {
        uint32_t* area = block.Frame() + 42 * 512;
        for (int i = 0; i < 512 * 300; ++i) area[i] = c.a;
        for (auto& p : part.roastPicture) p = c.b;
        part.CrossFadeLetterbox(PartSix::FadeSource::Letterbox, PartSix::FadeSource::Roast, c.level);
        EXPECT_EQ(At(0, 42), c.want) << c.level;
        EXPECT_EQ(At(511, 341), c.want) << c.level;
        EXPECT_EQ(At(0, 41), 0u);
    }
}

TEST_F(PartSixTest, TheSecondDissolveBeginsOneMillisecondAfter175000) {
    // 175000: the sword painting at its last offset, faded by the untouched first state.
    MusicTime = 175000;
    part.Draw(175000);
    EXPECT_EQ(At(0, 42), ScaleLevel(SwordRow(468), 255));
    EXPECT_EQ(At(0, 341), ScaleLevel(SwordRow(468 + 299), 255));
    EXPECT_EQ(FadeLevel, 255);

    // 175001: the monster painting from row 723, dissolving from the roast at level 254.
    part.Draw(175001);
    EXPECT_EQ(FadeLevel, 254);
    EXPECT_EQ(FadeSourceA, PartSix::FadeSource::Roast);
    EXPECT_EQ(At(5, 42), AddSaturate(ScaleLevel(0x00808080u, 254), ScaleLevel(MonsterRow(723), 1)));
}

TEST_F(PartSixTest, LevelFreezesAfterADissolveAndTheLetterboxTurnsWhite) {
    part.Draw(170999);  // one ms before the end of the first dissolve: level 0
    EXPECT_EQ(FadeLevel, 0);
    part.Draw(172000);  // after it: frozen, the roast alone at 255/256
    EXPECT_EQ(FadeLevel, 0);
    EXPECT_EQ(At(100, 100), ScaleLevel(0x00808080u, 255));

    part.Draw(186600);  // the fade to white brightens the bands too
    const uint32_t band = At(0, 0);
    EXPECT_GT(band & 0xFF, 200u);
    EXPECT_EQ(band & 0xFF, (band >> 16) & 0xFF);
}

TEST(PartSixSetup, DrawsNineNumbersPerMoteAndBuildsItsQuads) {
    PixelBlock block;
    SeedRandom(777);
    PartSix part;
    part.Setup();
    const uint32_t after = RandomSeed();
    SeedRandom(777);
    for (int i = 0; i < 900; ++i) Random();
    EXPECT_EQ(after, RandomSeed());
    SceneObject* mote = part.scene->FindObject("PARTicle99");
    ASSERT_NE(mote, nullptr);
    EXPECT_TRUE(mote->fixedVertices);
    EXPECT_EQ(mote->renderMode, Textured);
    EXPECT_EQ(mote->renderLevel, Add);
    EXPECT_EQ(mote->vertexCount, 4);
    EXPECT_EQ(mote->faceCount, 2);
    EXPECT_EQ(part.scene->cameraDistance, 196);
}

}  // namespace

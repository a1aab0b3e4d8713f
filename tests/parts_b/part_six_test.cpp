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
    EXPECT_EQ(part.fadeLevel, 255);

    // 175001: the monster painting from row 723, dissolving from the roast at level 254.
    part.Draw(175001);
    EXPECT_EQ(part.fadeLevel, 254);
    EXPECT_EQ(part.fadeSourceA, PartSix::FadeSource::Roast);
    EXPECT_EQ(At(5, 42), AddSaturate(ScaleLevel(0x00808080u, 254), ScaleLevel(MonsterRow(723), 1)));
}

TEST_F(PartSixTest, LevelFreezesAfterADissolveAndTheLetterboxTurnsWhite) {
    part.Draw(170999);  // one ms before the end of the first dissolve: level 0
    EXPECT_EQ(part.fadeLevel, 0);
    part.Draw(172000);  // after it: frozen, the roast alone at 255/256
    EXPECT_EQ(part.fadeLevel, 0);
    EXPECT_EQ(At(100, 100), ScaleLevel(0x00808080u, 255));

    part.Draw(186600);  // the fade to white brightens the bands too
    const uint32_t band = At(0, 0);
    EXPECT_GT(band & 0xFF, 200u);
    EXPECT_EQ(band & 0xFF, (band >> 16) & 0xFF);
}

// Faces the scene hands to the rasteriser, and the screen row of the first corner of the first.
int gFaces = 0;
double gFirstRow = 0;
void CountFace(Scene&, const Vertex& a, const Vertex&, const Vertex&, const Vertex&, int32_t) {
    if (gFaces++ == 0) gFirstRow = a.screenY;
}

TEST_F(PartSixTest, TheShapeRisesFromJustAfter164000) {
    // Without frame time nothing moves, so only the vertical shift changes the rows.
    part.scene->SetDrawFaceHook(CountFace);
    struct Case { int32_t t; bool drawn; int32_t shift; } cases[] = {
        {164000, false, 0},
        {164001, true, 349},  // trunc(349.9...)
        {166500, true, 162},  // 350 - 250 * 0.75
        {169000, true, 100},
        {186000, true, 100},
    };
    double row349 = 0;
    for (const Case& c : cases) {
        gFaces = 0;
        part.Draw(c.t);
        EXPECT_EQ(gFaces > 0, c.drawn) << c.t;
        if (c.shift == 349) row349 = gFirstRow;
        if (c.drawn) {
            EXPECT_NEAR(gFirstRow - row349, c.shift - 349, 1e-9) << c.t;
        }
    }
}

TEST_F(PartSixTest, MotesWobbleFromTheShapesStartAndDriftFrom172000) {
    FrameSeconds = 0.1;
    const PartSix::Mote before = part.motes[7];
    const double spin = part.starSpin;
    part.Draw(164000);  // no shape: nothing moves
    EXPECT_EQ(part.motes[7].pa, before.pa);
    EXPECT_EQ(part.starSpin, spin);

    part.Draw(170000);  // wobble only
    EXPECT_EQ(part.motes[7].x, before.x);
    EXPECT_EQ(part.motes[7].z, before.z);
    EXPECT_EQ(part.motes[7].pa, before.pa + 0.1 * 10);
    EXPECT_EQ(part.motes[7].pc, before.pc + 0.1 * 10);
    EXPECT_EQ(part.starSpin, spin + 0.1 * 20);

    part.Draw(172001);  // drift: per tenth of a second
    EXPECT_EQ(part.motes[7].x, before.x + 0.1 * before.vx * 10);
    EXPECT_EQ(part.motes[7].y, before.y + 0.1 * before.vy * 10);
    EXPECT_EQ(part.motes[7].z, before.z + 0.1 * before.vz * 10);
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
    EXPECT_EQ(mote->VertexCount(), 4);
    EXPECT_EQ(mote->FaceCount(), 2);
    EXPECT_EQ(part.scene->cameraDistance, 196);
}

}  // namespace

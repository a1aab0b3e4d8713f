/*
 * Draws one scene in layers, back to front: a panned picture is copied into the picture area,
 * another is dissolved over it and out again, the bands are cleared, the five-armed shape and its
 * motes are rendered, and the fades from black and to white come last. Setup must run first, since
 * it loads the pictures and builds the scene whose arm segments DrawShape bends. The tracks turn
 * the time t into pan rows, levels and angles, while mote positions, starSpin and the dissolve
 * state carry over between frames.
 */
#include "parts/part_six.h"

#include <cmath>
#include <cstdio>

#include "core/angles.h"
#include "core/clock.h"
#include "core/fixed.h"
#include "core/random.h"
#include "core/sequencer.h"
#include "core/trig.h"
#include "gfx/framebuffer.h"
#include "gfx/pixels.h"
#include "parts/glow_quad.h"
#include "parts/parts.h"
#include "parts/scene_pictures.h"

namespace {
constexpr const char* kType = "PART6";

// Track ids.
constexpr int32_t kFadeIn = 16, kWhiteOut = 32;
constexpr int32_t kSwordPan = 1792, kMonsterPan = 2048;   // picture rows
constexpr int32_t kRoastIn = 1024, kRoastOut = 1280;      // dissolve levels
constexpr int32_t kShapeRise = 1536, kBendMiddle = 256, kBendTip = 512, kMotesDrift = 768;

// Starts are on the same clock as the t given to Draw. The monster pan and kRoastOut both start at
// 175000, so the change from sword to monster picture happens while the roast picture still covers
// it.
constexpr TrackEntry kTracks[] = {
    {kFadeIn, {.mode = Linear, .from = 0, .to = 255, .start = 160000, .duration = 2000}},
    {kWhiteOut, {.mode = EaseIn, .from = 0, .to = 255, .start = 185700, .duration = 1000}},
    {kShapeRise, {.mode = EaseOut, .from = 350, .to = 100, .start = 164000, .duration = 5000}},
    {kBendMiddle, {.mode = Linear, .from = -64, .to = -16, .start = 170000, .duration = 5000}},
    {kBendTip, {.mode = Linear, .from = -48, .to = -8, .start = 173000, .duration = 5000}},
    {kMotesDrift, {.mode = Linear, .from = 0, .to = 255, .start = 172000, .duration = 20000}},
    {kRoastIn, {.mode = Linear, .from = 255, .to = 0, .start = 169000, .duration = 2000}},
    {kRoastOut, {.mode = Linear, .from = 255, .to = 0, .start = 175000, .duration = 2000}},
    {kSwordPan, {.mode = Linear, .from = 0, .to = 468, .start = 159000, .duration = 10000}},  // 768 - 300 rows
    {kMonsterPan, {.mode = Linear, .from = 724, .to = 0, .start = 175000, .duration = 11700}},  // 1024 - 300 rows
};
}  // namespace

void PartSix::Setup() {
    LoadColorRamp(kType, 237, ramp);
    glowTexture = LoadJpegPixels("PART4", 223);
    shapeTexture = LoadJpegPixels(kType, 234);
    roastPicture = LoadJpegPixels(kType, 233);
    swordPicture = LoadJpegPixels(kType, 235);
    monsterPicture = LoadJpegPixels(kType, 236);
    EnsurePixels(glowTexture, 256 * 256);
    EnsurePixels(shapeTexture, 256 * 256);
    EnsurePixels(roastPicture, 512 * 300);
    // The pans set these heights: the sword ends at row 468 and 468 + 300 = 768, the monster
    // starts at row 724 and 724 + 300 = 1024.
    EnsurePixels(swordPicture, 512 * 768);
    EnsurePixels(monsterPicture, 512 * 1024);

    tracks.AddTracks(kTracks);

    scene = std::make_unique<Scene>();
    scene->LoadSceneResource(kType, 232, DepthEnvMapped, kDrawBothSides, Replace);
    // Runs before the motes are added, so their quads keep the glow texture given to MakeGlowQuad.
    for (const auto& o : scene->objects) {
        o->SetColorRamp(ramp);
        o->SetTexture(shapeTexture.data());
    }

    char name[32];
    for (int i = 0; i < kMotes; ++i) {
        Mote& m = motes[i];
        m.x = (Random() * kRandomScale - 0.5) * 32;
        m.y = (Random() * kRandomScale - 0.5) * 64;
        m.z = -4 - Random() * kRandomScale * 16;
        m.vx = (Random() * kRandomScale - 0.5) * 3;
        m.vy = (Random() * kRandomScale - 0.5) * 3;
        m.vz = (Random() * kRandomScale - 1) * 1.5;
        m.pa = Random() * kRandomScale * 255;
        m.pb = Random() * kRandomScale * 255;
        m.pc = Random() * kRandomScale * 255;

        std::snprintf(name, sizeof name, "PARTicle%d", i);
        moteObjects[i] = scene->AddObject(MakeGlowQuad(name, 5, glowTexture.data()));
    }

    scene->PrepareScene();
    scene->cameraDistance = 196;

    char armName[16];
    for (int n = 0; n < kArms; ++n) {
        ArmRig& arm = arms[n];
        std::snprintf(armName, sizeof armName, "seg%d_1", n + 1);
        arm.root = scene->FindObject(armName);
        std::snprintf(armName, sizeof armName, "seg%d_2", n + 1);
        arm.middle = scene->FindObject(armName);
        std::snprintf(armName, sizeof armName, "seg%d_3", n + 1);
        arm.tip = scene->FindObject(armName);
    }
}

void PartSix::CopyPictureRows(const std::vector<uint32_t>& picture, int32_t row) {
    CopyToPictureArea(Framebuffer, picture, row);
}

// Letterbox means the frame itself, so what it holds depends on the picture Draw copied there
// earlier in the same frame. In both dissolves that source is also the destination, and the mix
// works in place.
const uint32_t* PartSix::SourcePixels(FadeSource s) const {
    return s == FadeSource::Letterbox ? PictureArea(Framebuffer) : roastPicture.data();
}

void PartSix::CrossFadeLetterbox(FadeSource a, FadeSource b, int32_t level) {
    const uint32_t* pa = SourcePixels(a);
    const uint32_t* pb = SourcePixels(b);
    CrossFade(PictureArea(Framebuffer), pa, pb, kPicturePixels, level);
}

void PartSix::DrawShape(int32_t t) {
    Scene& s = *scene;
    s.BeginFrame();
    // Lay every arm onto arm 1's direction, bend it about its crosswise axis, turn it back.
    const double armTurn[kArms] = {0, 51.2, 102.4, 153.60000000000002, 204.8};
    for (int n = 1; n < kArms; ++n)
        if (arms[n].root) arms[n].root->RotateObject(0, 0, armTurn[n]);
    // In 1/256 turns the middle bend goes from -64, a quarter turn, to -16 and the tip from -48 to
    // -8, so the arms straighten as the tracks run.
    const double bendMiddle = tracks.TrackValue(kBendMiddle, t);
    const double bendTip = tracks.TrackValue(kBendTip, t);
    for (const ArmRig& arm : arms) {
        if (arm.middle) arm.middle->RotateObject(bendMiddle, 0, 0);
        if (arm.tip) arm.tip->RotateObject(bendTip, 0, 0);
    }
    for (int n = 1; n < kArms; ++n)
        if (arms[n].root) arms[n].root->RotateObject(0, 0, -armTurn[n]);

    const double f = FrameSeconds;
    const bool drifting = tracks.TrackPhase(kMotesDrift, t) >= 0;
    for (int i = 0; i < kMotes; ++i) {
        Mote& m = motes[i];
        if (drifting) {
            m.x += f * m.vx * 10;
            m.y += f * m.vy * 10;
            m.z += f * m.vz * 10;
        }
        // The wobble goes only into the position handed to the object, so it never builds up in
        // m.x, m.y and m.z. The phases gain 10 a second at 16 to a circle, one swing in 1.6
        // seconds, whether or not the drift has started.
        moteObjects[i]->SetPosition(m.x + 4 * Cos(m.pa * kTurnOver16), m.y + 4 * Sin(m.pb * kTurnOver16),
                                    m.z + 4 * Cos(m.pc * kTurnOver16));
        m.pa += f * 10;
        m.pb += f * 10;
        m.pc += f * 10;
    }

    // Spin comes before tilt, so the shape turns about its own axis while the tilt stays fixed. At
    // 20 units a second a full turn takes 12.8 seconds.
    s.RotateScene(0, 0, starSpin);
    s.RotateScene(-48, 0, 0);
    s.RenderScene(0, TruncToInt32(tracks.TrackValue(kShapeRise, t)));
    starSpin += FrameSeconds * 20;
}

void PartSix::Draw(int32_t t) {
    auto V = [&](int32_t id) { return TruncToInt32(tracks.TrackValue(id, t)); };
    // The monster is tested first because the sword track's phase also stays at or above 0 once it
    // has ended.
    if (tracks.TrackPhase(kMonsterPan, t) >= 0)
        CopyPictureRows(monsterPicture, V(kMonsterPan));
    else if (tracks.TrackPhase(kSwordPan, t) >= 0)
        CopyPictureRows(swordPicture, V(kSwordPan));

    // Only a running track changes the dissolve; at other times the last sources and level are
    // used again. After kRoastIn the level therefore stays near 0 and the roast picture keeps
    // showing, until kRoastOut swaps the sources and starts again from 255.
    if (tracks.TrackPhase(kRoastIn, t) == 0) {
        fadeSourceA = FadeSource::Letterbox;
        fadeSourceB = FadeSource::Roast;
        fadeLevel = V(kRoastIn);
    }
    if (tracks.TrackPhase(kRoastOut, t) == 0) {
        fadeSourceA = FadeSource::Roast;
        fadeSourceB = FadeSource::Letterbox;
        fadeLevel = V(kRoastOut);
    }
    CrossFadeLetterbox(fadeSourceA, fadeSourceB, fadeLevel);
    ClearLetterbox();
    if (tracks.TrackPhase(kShapeRise, t) >= 0) DrawShape(t);
    if (tracks.TrackPhase(kFadeIn, t) <= 0) FadeFramebuffer(Framebuffer, V(kFadeIn));
    if (tracks.TrackPhase(kWhiteOut, t) >= 0) BrightenPixels(Framebuffer, V(kWhiteOut), kScreenPixels);
}

std::unique_ptr<DemoPart> MakePartSix() { return std::make_unique<PartSix>(); }

// Scene one: the opening pan, the titles and the fairies.
#include "parts/part_one.h"

#include <cmath>

#include "core/angles.h"
#include "core/clock.h"
#include "core/fixed.h"
#include "core/random.h"
#include "core/sequencer.h"
#include "core/trig.h"
#include "gfx/framebuffer.h"
#include "gfx/pixels.h"
#include "parts/parts.h"
#include "parts/scene_pictures.h"

namespace {
constexpr uint32_t kLayoutSeed = 31337;        // every scene's random layout follows from it

// Track ids.
constexpr int32_t kFadeIn = 256, kFadeOut = 257, kPanRow = 258;
constexpr int32_t kTitleSaw = 512, kTitleEnvelope = 513;
constexpr int32_t kCaptionFlash = 768, kCaptionSaw = 769, kCaptionEnvelope = 770, kCaptionLastFlash = 771;
constexpr int32_t kSecondTitle = 1024, kFairiesOn = 1280, kBirthFlash = 1536;

// Each saw fits just inside its envelope: 96 runs of 31 last 2976 of 3000, and 64 runs last 1984
// of 2000. The three caption stages follow without a gap at 20000, 21000 and 23000.
constexpr TrackEntry kTracks[] = {
    {kFadeIn, {.mode = Linear, .from = 0, .to = 255, .start = 0, .duration = 10000}},
    {kFadeOut, {.mode = Linear, .from = 255, .to = 0, .start = 48400, .duration = 5000}},
    {kTitleSaw, {.mode = Linear, .from = 0, .to = 255, .start = 11800, .duration = 31, .repeats = 96}},
    {kTitleEnvelope, {.mode = Sine, .from = 1, .to = 255, .start = 11800, .duration = 3000}},
    {kCaptionFlash, {.mode = Sine, .from = 1, .to = 255, .start = 20000, .duration = 1000}},
    {kCaptionSaw, {.mode = Linear, .from = 0, .to = 255, .start = 21000, .duration = 31, .repeats = 64}},
    {kCaptionEnvelope, {.mode = Sine, .from = 1, .to = 255, .start = 21000, .duration = 2000}},
    {kCaptionLastFlash, {.mode = Sine, .from = 1, .to = 255, .start = 23000, .duration = 1000}},
    // From 1.5 with phase 0.5: starts high, peaks a quarter in, falls to nothing.
    {kSecondTitle, {.mode = Sine, .from = 1.5, .to = 255, .start = 26700, .duration = 5000, .control1 = 0.5}},
    {kPanRow, {.mode = EaseIn, .from = 980, .to = 0, .start = 0, .duration = 48500}},
    {kFairiesOn, {.mode = Linear, .from = 0, .to = 255, .start = 41000, .duration = 13500}},
    {kBirthFlash, {.mode = Sine, .from = 1, .to = 255, .start = 40000, .duration = 2000}},
};

// Top-left corner that centres an image on the 512 x 384 target (integer halves).
void AddImageCentred(const Image& image, int32_t level) {
    AddImage(Framebuffer, 256 - image.width / 2, 192 - image.height / 2, image, level);
}

// A fresh draw scaled to 0 ... 1, redrawn while `formula` of it gives exactly 0.
template <class F>
double DrawNonZero(F formula) {
    // The formula must be able to give something other than 0, or the loop never ends. A redraw
    // uses up another random number, so how many are taken depends on the sequence itself.
    double v;
    do {
        v = formula(Random() * kRandomScale);
    } while (v == 0.0);
    return v;
}
}  // namespace

void PartOne::Setup() {
    // Must come before the first draw. Adding or removing a draw below shifts the random numbers
    // that later code gets.
    SeedRandom(kLayoutSeed);

    background = LoadJpegPixels("PART1", 202);
    LoadJpegImage(&groupTitle, "PART1", 205);
    LoadJpegImage(&presents, "PART1", 204);
    LoadJpegImage(&demoTitle, "PART1", 208);
    LoadJpegImage(&birthGlow, "PART1", 206);
    bodyTexture = LoadJpegPixels("PART1", 207);
    wingTexture = LoadJpegPixels("PART1", 203);
    // Sizes are settled here because the fairies keep pointers into the two texture vectors.
    EnsurePixels(background, 512 * 1280);
    EnsurePixels(bodyTexture, 256 * 256);
    EnsurePixels(wingTexture, 256 * 256);

    tracks.AddTracks(kTracks);

    for (int i = 0; i < kFairyCount; ++i) {
        // Each fairy has a scene of its own, as its turn and its wing pose are applied to a whole
        // scene; the textures are shared by all twenty.
        fairyScenes[i] = std::make_unique<Scene>();
        Scene& scene = *fairyScenes[i];
        // Added: the fairies glow on the picture.
        scene.LoadSceneResource("PART1", 201, Textured, kDrawBothSides, Add);
        SceneObject* body = scene.FindObject("body");
        if (body) body->fixedVertices = true;  // carried by the rotations, never turned itself
        scene.light = {-1.0, -1.0, -1.0};
        scene.PrepareScene();
        scene.cameraDistance = 256.0;
        if (body) body->SetTexture(bodyTexture.data());
        FairyRig& rig = rigs[i];
        rig.root = scene.FindObject("fairy01");
        rig.leftWing = scene.FindObject("left wing");
        rig.rightWing = scene.FindObject("right wing");
        if (rig.leftWing) rig.leftWing->SetTexture(wingTexture.data());
        if (rig.rightWing) rig.rightWing->SetTexture(wingTexture.data());

        Fairy& f = fairies[i];
        // The fairies all start at one point and spread only through their velocities: x within -1
        // ... 1, y within -2 ... 0, and z within -4.375 ... -0.875, so each one comes nearer.
        f.position = {0.0, 0.0, 256.0};
        f.velocity.x = DrawNonZero([](double r) { return (r - 0.5) * 2; });
        f.velocity.y = DrawNonZero([](double r) { return r * -2; });
        f.velocity.z = DrawNonZero([](double r) { return (r + 0.25) * -3.5; });
        // With 128 units to a beat, this spreads the starting wing positions over two beats, so
        // the fairies do not flap together.
        f.wingPhase = Random() % 256;
    }
}

// The pan starts at row 980, where 300 rows end exactly at the picture's last row (980 + 300 =
// 1280). A larger start row would run past it.
void PartOne::CopyBackground(int32_t row) { CopyToPictureArea(Framebuffer, background, row); }

// Paints back to front: picture, titles, flash, fairies, then the fades over everything. The
// fairies' state advances in here, so drawing a frame twice also moves them twice.
void PartOne::Draw(int32_t t) {
    const TrackList& l = tracks;
    auto V = [&](int32_t id) { return TruncToInt32(l.TrackValue(id, t)); };

    const int32_t row = V(kPanRow);
    CopyBackground(row);

    // The saw gives the flicker and the envelope its strength. The shift brings the product back
    // to 0 ... 255: 255 * 255 >> 8 is 254, and 128 * 255 >> 8 is 127.
    if (l.TrackPhase(kTitleSaw, t) == 0) AddImageCentred(groupTitle, (V(kTitleSaw) * V(kTitleEnvelope)) >> 8);
    if (l.TrackPhase(kCaptionFlash, t) == 0) AddImageCentred(presents, V(kCaptionFlash));
    if (l.TrackPhase(kCaptionSaw, t) == 0) AddImageCentred(presents, (V(kCaptionSaw) * V(kCaptionEnvelope)) >> 8);
    if (l.TrackPhase(kCaptionLastFlash, t) == 0) AddImageCentred(presents, V(kCaptionLastFlash));
    if (l.TrackPhase(kSecondTitle, t) == 0) AddImageCentred(demoTitle, V(kSecondTitle));
    // The glow rides with the picture: half the pan speed keeps it near the moon's rise.
    if (l.TrackPhase(kBirthFlash, t) == 0) AddImage(Framebuffer, 128, 189 - row / 2, birthGlow, V(kBirthFlash));

    // Only the phase of this track is used, as a switch; its value is never read. It opens at
    // 41000, midway through the birth flash, and phase 1 keeps the fairies flying after the track
    // has ended.
    const int32_t fairiesPhase = l.TrackPhase(kFairiesOn, t);
    if (fairiesPhase == 0 || fairiesPhase == 1) {
        constexpr double k = kSceneAngle2;  // 128 units to a wing beat
        for (int i = 0; i < kFairyCount; ++i) {
            Scene& scene = *fairyScenes[i];
            Fairy& f = fairies[i];
            const FairyRig& rig = rigs[i];
            const double w = f.wingPhase;
            scene.BeginFrame();
            const double flap = 16 * Sin(w * k);
            const double sweep = 16 * Cos(w * k) + 1;
            // The right wing gets the negated angles, which mirrors the left. Each wing turns
            // about y first and z second, and swapping the two would change the pose.
            if (rig.leftWing) rig.leftWing->RotateObject(0, flap, 0);
            if (rig.rightWing) rig.rightWing->RotateObject(0, -flap, 0);
            if (rig.leftWing) rig.leftWing->RotateObject(0, 0, sweep);
            if (rig.rightWing) rig.rightWing->RotateObject(0, 0, -sweep);
            // Bobbing a quarter beat behind the wings; the pan lifts the fairies with the picture.
            if (rig.root)
                rig.root->SetOffset(f.position.x, f.position.y + 125 + 4 * Sin((w + 32) * k) - row / 2,
                                    f.position.z);
            // The lean follows from the velocity, which never changes, so each fairy holds one
            // heading: a velocity of x 0.5 and y -1 gives 12 about y and -8 about x.
            scene.RotateScene(f.velocity.y * 8, f.velocity.x * 24, 0);
            // The step comes after the offset was set, so the first frame shows the starting
            // point. At 20 times the velocity per second, the fastest fairy covers its 256 units
            // of depth in about 2.9 seconds, the slowest in about 14.6.
            f.position.x += FrameSeconds * f.velocity.x * 20;
            f.position.y += FrameSeconds * f.velocity.y * 20;
            f.position.z += FrameSeconds * f.velocity.z * 20;
            scene.RenderScene(0, 0);
            // 160 units a second make 1.25 wing beats.
            f.wingPhase += FrameSeconds * 160;
        }
    }

    const int32_t fadeIn = l.TrackPhase(kFadeIn, t);
    // Phase -1 counts as well, so the fade also applies before its start. Between 10000 and 48400
    // neither fade touches the frame.
    if (fadeIn == -1 || fadeIn == 0) FadeFramebuffer(Framebuffer, V(kFadeIn));
    const int32_t fadeOut = l.TrackPhase(kFadeOut, t);
    if (fadeOut == 0 || fadeOut == 1) FadeFramebuffer(Framebuffer, V(kFadeOut));
    // Comes last because the titles are centred on the full 384 rows and may reach beyond the
    // picture rows.
    ClearLetterbox();
}

std::unique_ptr<DemoPart> MakePartOne() { return std::make_unique<PartOne>(); }

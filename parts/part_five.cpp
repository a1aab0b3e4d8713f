/*
 * Draws a zooming background, a chain of glowing rings that trails a wandering head, and swimmers
 * with beating fins. Setup must run before Draw, since it loads the pictures, builds the rings'
 * rest shape and gives each swimmer a scene and a random start. Tracks read at time t drive the
 * zoom, the fades, the chain's depth and the head's targets, whereas the chain and swimmers carry
 * their state from frame to frame and advance by FrameSeconds. Each frame turns the rings before
 * drawing them and moves the head afterwards, for the next frame to follow.
 */
#include "parts/part_five.h"

#include <cmath>
#include <cstdio>

#include "core/angles.h"
#include "core/clock.h"
#include "core/fixed.h"
#include "core/random.h"
#include "core/sequencer.h"
#include "core/trig.h"
#include "engine/rotation.h"
#include "gfx/framebuffer.h"
#include "gfx/pixels.h"
#include "parts/parts.h"
#include "parts/scene_pictures.h"

namespace {
constexpr const char* kType = "PART5";
constexpr int32_t kBackgroundWidth = 1024;
constexpr int32_t kBackgroundHeight = 600;
constexpr double kMaxSubStep = 0.04;                 // the chain integrates in steps of at most 40 ms

// Track ids. Each cue sends the chain's head to its own target.
constexpr int32_t kFadeIn = 256, kFadeOut = 512, kZoom = 768, kChainDepth = 1280;
// Only whether a cue is on matters; the values of these tracks are not read.
constexpr int32_t kCues[7] = {1025, 1026, 1027, 1028, 1029, 1030, 1031};

constexpr TrackEntry kTracks[] = {
    {kFadeIn, {.mode = Linear, .from = 0, .to = 255, .start = 132000, .duration = 2000}},
    {kFadeOut, {.mode = Linear, .from = 255, .to = 0, .start = 158000, .duration = 2000}},
    {kZoom, {.mode = EaseOut, .from = 4, .to = 0.5, .start = 132000, .duration = 26000}},
    {kChainDepth, {.mode = Linear, .from = 2048, .to = 512, .start = 132000, .duration = 10000}},
    {kCues[0], {.mode = Linear, .from = 0, .to = 255, .start = 146700, .duration = 1000}},
    {kCues[1], {.mode = Linear, .from = 0, .to = 255, .start = 148380, .duration = 1000}},
    {kCues[2], {.mode = Linear, .from = 0, .to = 255, .start = 150000, .duration = 1000}},
    {kCues[3], {.mode = Linear, .from = 0, .to = 255, .start = 151700, .duration = 1000}},
    {kCues[4], {.mode = Linear, .from = 0, .to = 255, .start = 153380, .duration = 1000}},
    {kCues[5], {.mode = Linear, .from = 0, .to = 255, .start = 155460, .duration = 1000}},
    {kCues[6], {.mode = Linear, .from = 0, .to = 255, .start = 158380, .duration = 1000}},
};

// Splits the frame time into sub-steps of at most 40 ms and calls step(h) for each.
template <typename Step>
void ForEachSubStep(Step step) {
    if (!(FrameSeconds > 0)) return;
    for (double remaining = FrameSeconds; remaining > 0; ) {
        // A frame of 0.1 seconds becomes steps of 0.04, 0.04 and 0.02. The last step equals what
        // remains, so the loop ends at exactly zero.
        const double h = remaining < kMaxSubStep ? remaining : kMaxSubStep;
        step(h);
        remaining -= h;
    }
}
}  // namespace

void PartFive::Setup() {
    LoadJpegImage(&glowImage, kType, 230);
    background = LoadJpegPixels(kType, 229);
    LoadColorRamp(kType, 231, ramp);
    EnsureImage(glowImage, 256, 256);
    EnsurePixels(background, static_cast<size_t>(kBackgroundWidth) * kBackgroundHeight);

    // Chain rest shape: 20 pentagon rings widening from head to tail, twisted in depth.
    for (int n = 0; n < kRings; ++n) {
        ChainRing& ring = chain[n];
        ring = ChainRing{};
        // From 25 at the head to 215 at the last ring.
        const double radius = 25 + 10 * n;
        for (int p = 0; p < kPoints; ++p) {
            ChainPoint& pt = ring.points[p];
            // A pentagon, twisted in depth.
            pt.rest = {radius * Cos(p * kTurnOver5), radius * Sin(p * kTurnOver5), radius * Sin(p * kTurnOver40)};
        }
    }

    tracks.AddTracks(kTracks);

    for (int f = 0; f < kSwimmers; ++f) {
        swimmerScenes[f] = std::make_unique<Scene>();
        Scene& scene = *swimmerScenes[f];
        scene.LoadSceneResource(kType, 228, Flat, kDrawBothSides, Add);
        for (const auto& o : scene.objects) {
            o->SetColorRamp(ramp);
            o->SetTexture(glowImage.pixels.data());
        }
        SwimmerRig& rig = swimmerRigs[f];
        char name[16];
        for (int k = 0; k < 3; ++k) {
            std::snprintf(name, sizeof name, "fin%d_1", k + 1);
            rig.finRoots[k] = scene.FindObject(name);
            std::snprintf(name, sizeof name, "fin%d_2", k + 1);
            rig.finTips[k] = scene.FindObject(name);
        }
        rig.body = scene.FindObject("body");
        if (rig.body) rig.body->SetRenderMode(EnvMapped);
        scene.light = {-50, -50, -50};
        scene.PrepareScene();
        scene.cameraDistance = 512;
        // With the scaled random number between 0 and 1, x lies within 512 of the middle, y
        // between 530 and 914, z within 256 of the middle and speed between -4 and -7, so y falls
        // by 80 to 140 a second.
        Swimmer& s = swimmers[f];
        s.x = (Random() * kRandomScale - 0.5) * 1024;
        s.y = Random() * kRandomScale * 384 + 530;
        s.z = (Random() * kRandomScale - 0.5) * 512;
        s.speed = Random() * kRandomScale * (-3) - 4;
        s.phase = Random() * kRandomScale * 255;
    }

    for (int k = 0; k < 6; ++k) {
        // A remainder of 0 to 599 becomes -300 to 299. All six pairs are drawn, though one goes
        // unused; skipping it would change the numbers pair 5 gets.
        targetX[k] = (Random() % 600) - 300;
        targetY[k] = (Random() % 600) - 300;
    }
}

void PartFive::DrawZoomedBackground(int32_t t) {
    ZoomToPictureArea(Framebuffer, background, kBackgroundWidth, kBackgroundHeight, tracks.TrackValue(kZoom, t), 0);
}

// Each ring eases towards the one before it, which has already moved this frame, so going from
// head to tail matters. Points are turned with the angles from before the easing. A full step of
// 0.04 closes 0.32 of the gap in position and 0.53 of the gap in angle; a single uncapped step of
// 0.2 would use a factor of 1.6 and overshoot the ring ahead.
void PartFive::UpdateChain() {
    chain[0].ax = chain[0].ay = chain[0].az = chainSpin;
    for (int n = 1; n < kRings; ++n) {
        ChainRing& ring = chain[n];
        const ChainRing& prev = chain[n - 1];
        // The rings turn about z the other way round from the engine's objects.
        const Rotation turn(ring.ax, ring.ay, -ring.az, kSceneAngle);
        for (ChainPoint& pt : ring.points) pt.turned = turn.Turn(pt.rest);
        ForEachSubStep([&](double h) {
            ring.ax += (prev.ax - ring.ax) * 0.3333333333333333 * h * 40;
            ring.ay += (prev.ay - ring.ay) * 0.3333333333333333 * h * 40;
            ring.az += (prev.az - ring.az) * 0.3333333333333333 * h * 40;
            ring.x += (prev.x - ring.x) * 0.2 * h * 40;
            ring.y += (prev.y - ring.y) * 0.2 * h * 40;
            ring.z += (prev.z - ring.z) * 0.2 * h * 40;
        });
    }
}

void PartFive::DrawChain(int32_t t) {
    const double depthBase = tracks.TrackValue(kChainDepth, t);
    for (int p = 0; p < kPoints; ++p) {
        // Ring 0 only leads: its points are never turned, so it is not drawn.
        for (int n = 1; n < kRings; ++n) {
            const ChainRing& ring = chain[n];
            const ChainPoint& pt = ring.points[p];
            // A turned point is at most about 304 from its ring's centre, so with the track ending
            // at 512 and the rings' own z at 0 the divisor stays well above zero.
            const double depth = depthBase + pt.turned.z + ring.z;
            const double sx = (ring.x + pt.turned.x) * 256 / depth + 256;
            const double sy = (ring.y + pt.turned.y) * 256 / depth + 192;
            // Size follows the point's own turned depth, not the full one: 50 at z = 0, and the
            // floor of 16 takes over beyond z = 204.
            double size = (300 - pt.turned.z) * 0.16666666666666666;
            if (size < 16) size = 16;
            const int32_t side = TruncToInt32(size);
            AddImageStretched(Framebuffer, TruncToInt32(sx - size / 2), TruncToInt32(sy - size / 2), side, side,
                              glowImage);
        }
    }
}

void PartFive::ChaseHead(int32_t t) {
    ChainRing& head = chain[0];
    // The gap is measured once, before the sub-steps, so they add up to the same move however the
    // frame is split: 2 x FrameSeconds of the gap, or a fifth for a frame of 0.1 seconds.
    const double dx = chainTarget[0] - head.x;
    const double dy = chainTarget[1] - head.y;
    ForEachSubStep([&](double h) {
        head.x += dx * 0.2 * h * 10;
        head.y += dy * 0.2 * h * 10;
    });
    // The first cue that is on picks the target; pair 4 of the table is never chosen.
    struct Cue {
        int32_t id;
        double x, y;
    };
    const Cue cues[] = {
        {kCues[0], 0, -200},
        {kCues[1], targetX[0], targetY[0]},
        {kCues[2], targetX[1], targetY[1]},
        {kCues[3], targetX[2], targetY[2]},
        {kCues[4], targetX[3], targetY[3]},
        {kCues[5], targetX[5], targetY[5]},
        {kCues[6], 0, 0},
    };
    for (const Cue& cue : cues) {
        // Between cues nothing matches and the last target stands, so a cue of one second steers
        // the head until the next. The head has already moved, so a new target takes effect a
        // frame later.
        if (tracks.TrackPhase(cue.id, t) == 0) {
            chainTarget[0] = cue.x;
            chainTarget[1] = cue.y;
            break;
        }
    }
}

void PartFive::Draw(int32_t t) {
    DrawZoomedBackground(t);
    UpdateChain();
    DrawChain(t);
    ChaseHead(t);
    auto V = [&](int32_t id) { return TruncToInt32(tracks.TrackValue(id, t)); };
    // The fades and the clearing of the bands come before the swimmers, so they act on the
    // background and the chain alone.
    if (tracks.TrackPhase(kFadeIn, t) <= 0) FadeFramebuffer(Framebuffer, V(kFadeIn));
    if (tracks.TrackPhase(kFadeOut, t) >= 0) FadeFramebuffer(Framebuffer, V(kFadeOut));
    ClearLetterbox();

    for (int f = 0; f < kSwimmers; ++f) {
        Scene& scene = *swimmerScenes[f];
        const SwimmerRig& rig = swimmerRigs[f];
        Swimmer& s = swimmers[f];
        const double p = s.phase;
        scene.BeginFrame();
        for (int k = 0; k < 3; ++k) {
            // The roots swing between 8 and 88 and the tips between 0 and 48, so neither turns
            // below zero. A beat is 64 units of phase, 1.6 seconds at 40 a second.
            if (rig.finRoots[k]) rig.finRoots[k]->RotateObject(0, 40 * Cos(p * kTurnOver64) + 48, 0);
            if (rig.finTips[k]) rig.finTips[k]->RotateObject(0, (Sin(p * kTurnOver64) + 1) * 24, 0);
        }
        // The three fins stand a third of a turn apart.
        if (rig.finRoots[1]) rig.finRoots[1]->RotateObject(0, 0, 85.33);
        if (rig.finRoots[2]) rig.finRoots[2]->RotateObject(0, 0, 170.66);
        if (rig.body) rig.body->SetOffset(s.x, s.y + 16 * Cos((p + 24) * kTurnOver64), s.z);
        s.y += FrameSeconds * s.speed * 20;
        s.phase += FrameSeconds * 40;
        // Uses the phase just advanced, unlike the fins, which were posed with p.
        scene.RotateScene(-64, 2 * s.phase, 0);
        scene.RenderScene(0, 0);
    }
    // Left to grow without wrapping, because the rings ease towards it by plain difference: a jump
    // back to 0 would make the whole chain unwind.
    chainSpin += FrameSeconds * 40;
}

std::unique_ptr<DemoPart> MakePartFive() { return std::make_unique<PartFive>(); }

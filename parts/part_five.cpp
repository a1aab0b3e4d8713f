#include "parts/part_five.h"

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
#include "parts/parts.h"
#include "parts/scene_pictures.h"

double ChainSpin = 0.0;
double ChainTarget[2] = {0.0, 0.0};

namespace {
constexpr const char* kType = "PART5";
constexpr int32_t kBackgroundWidth = 1024;
constexpr int32_t kBackgroundHeight = 600;
constexpr double kFifthTurn = 1.2566370614356002;   // 2 pi / 5: the ring's pentagon
constexpr double kTwentiethHalf = 0.15707963267945002;  // pi / 20: the ring's twist in depth
constexpr double kTurn64 = 0.09817477042465625;     // 2 pi / 64: swimmers' fin beat
constexpr double kMaxSubStep = 0.04;                 // the chain integrates in steps of at most 40 ms

// Splits the frame time into sub-steps of at most 40 ms and calls step(h) for each.
template <typename Step>
void ForEachSubStep(Step step) {
    if (!(FrameSeconds > 0)) return;
    for (double remaining = FrameSeconds; remaining > 0; ) {
        const double h = remaining < kMaxSubStep ? remaining : kMaxSubStep;
        step(h);
        remaining -= h;
    }
}
}  // namespace

PartFive::PartFive() : tracks(new TrackList()) {}

PartFive::~PartFive() { delete tracks; }

void PartFive::Setup() {
    // Chain rest shape: 20 pentagon rings widening from head to tail, twisted in depth.
    for (int n = 0; n < kRings; ++n) {
        ChainRing& ring = chain[n];
        ring = ChainRing{};
        const double radius = 25 + 10 * n;
        for (int p = 0; p < kPoints; ++p) {
            ChainPoint& pt = ring.points[p];
            pt.restX = radius * Cos(p * kFifthTurn);
            pt.restY = radius * Sin(p * kFifthTurn);
            pt.restZ = radius * Sin(p * kTwentiethHalf);
        }
    }

    LoadJpegImage(&glowImage, kType, 230);
    if (glowImage.width != 256 || glowImage.height != 256) {
        glowImage.width = glowImage.height = 256;
        EnsurePixels(glowImage.pixels, 256 * 256);
    }
    background = LoadJpegPixels(kType, 229);
    EnsurePixels(background, static_cast<size_t>(kBackgroundWidth) * kBackgroundHeight);
    LoadColorRamp(kType, 231, ramp);

    tracks->AddTrack(256, new Track(Linear, 0, 255, 132000, 2000, 1, 0));
    tracks->AddTrack(512, new Track(Linear, 255, 0, 158000, 2000, 1, 0));
    tracks->AddTrack(768, new Track(EaseOut, 4, 0.5, 132000, 26000, 1, 0));
    tracks->AddTrack(1280, new Track(Linear, 2048, 512, 132000, 10000, 1, 0));
    tracks->AddTrack(1025, new Track(Linear, 0, 255, 146700, 1000, 1, 0));
    tracks->AddTrack(1026, new Track(Linear, 0, 255, 148380, 1000, 1, 0));
    tracks->AddTrack(1027, new Track(Linear, 0, 255, 150000, 1000, 1, 0));
    tracks->AddTrack(1028, new Track(Linear, 0, 255, 151700, 1000, 1, 0));
    tracks->AddTrack(1029, new Track(Linear, 0, 255, 153380, 1000, 1, 0));
    tracks->AddTrack(1030, new Track(Linear, 0, 255, 155460, 1000, 1, 0));
    tracks->AddTrack(1031, new Track(Linear, 0, 255, 158380, 1000, 1, 0));

    for (int f = 0; f < kSwimmers; ++f) {
        swimmerScenes[f] = std::make_unique<Scene>();
        Scene& scene = *swimmerScenes[f];
        scene.LoadSceneResource(kType, 228, Flat, 256, Add);
        for (int32_t i = 0; i < scene.objectCount; ++i) {
            scene.objects[i]->SetColorRamp(ramp);
            scene.objects[i]->SetTexture(glowImage.pixels.data());
        }
        if (SceneObject* body = scene.FindObject("body")) body->SetRenderMode(EnvMapped);
        scene.light = {-50, -50, -50};
        scene.PrepareScene();
        scene.cameraDistance = 512;
        Swimmer& s = swimmers[f];
        s.x = (Random() * kRandomScale - 0.5) * 1024;
        s.y = Random() * kRandomScale * 384 + 530;
        s.z = (Random() * kRandomScale - 0.5) * 512;
        s.speed = Random() * kRandomScale * (-3) - 4;
        s.phase = Random() * kRandomScale * 255;
    }

    for (int k = 0; k < 6; ++k) {
        targetX[k] = (Random() % 600) - 300;
        targetY[k] = (Random() % 600) - 300;
    }
}

void PartFive::DrawZoomedBackground(int32_t t) {
    ZoomToPictureArea(Framebuffer, background, kBackgroundWidth, kBackgroundHeight, tracks->TrackValue(768, t), 0);
}

void PartFive::UpdateChain() {
    chain[0].ax = chain[0].ay = chain[0].az = ChainSpin;
    for (int n = 1; n < kRings; ++n) {
        ChainRing& ring = chain[n];
        const ChainRing& prev = chain[n - 1];
        const double cx = Cos(ring.ax * kSceneAngle), sx = Sin(ring.ax * kSceneAngle);
        const double cy = Cos(ring.ay * kSceneAngle), sy = Sin(ring.ay * kSceneAngle);
        const double cz = Cos(ring.az * kSceneAngle), sz = Sin(ring.az * kSceneAngle);
        for (ChainPoint& pt : ring.points) {
            const double y1 = pt.restY * cx - pt.restZ * sx;
            const double z1 = pt.restY * sx + pt.restZ * cx;
            const double x2 = pt.restX * cy - z1 * sy;
            const double z2 = pt.restX * sy + z1 * cy;
            pt.turnedX = x2 * cz + y1 * sz;  // the opposite z sense to the engine's rotation
            pt.turnedY = y1 * cz - x2 * sz;
            pt.turnedZ = z2;
        }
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
    const double depthBase = tracks->TrackValue(1280, t);
    for (int p = 0; p < kPoints; ++p) {
        for (int n = 1; n < kRings; ++n) {
            const ChainRing& ring = chain[n];
            const ChainPoint& pt = ring.points[p];
            const double depth = depthBase + pt.turnedZ + ring.z;
            const double sx = (ring.x + pt.turnedX) * 256 / depth + 256;
            const double sy = (ring.y + pt.turnedY) * 256 / depth + 192;
            double size = (300 - pt.turnedZ) * 0.16666666666666666;
            if (size < 16) size = 16;
            const int32_t side = TruncToInt32(size);
            AddImageStretched(Framebuffer, TruncToInt32(sx - size / 2), TruncToInt32(sy - size / 2), side, side,
                              glowImage);
        }
    }
}

void PartFive::ChaseHead(int32_t t) {
    ChainRing& head = chain[0];
    const double dx = ChainTarget[0] - head.x;
    const double dy = ChainTarget[1] - head.y;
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
        {1025, 0, -200},
        {1026, targetX[0], targetY[0]},
        {1027, targetX[1], targetY[1]},
        {1028, targetX[2], targetY[2]},
        {1029, targetX[3], targetY[3]},
        {1030, targetX[5], targetY[5]},
        {1031, 0, 0},
    };
    for (const Cue& cue : cues) {
        if (tracks->TrackPhase(cue.id, t) == 0) {
            ChainTarget[0] = cue.x;
            ChainTarget[1] = cue.y;
            break;
        }
    }
}

void PartFive::Draw(int32_t t) {
    DrawZoomedBackground(t);
    UpdateChain();
    DrawChain(t);
    ChaseHead(t);
    if (tracks->TrackPhase(256, t) <= 0) FadeFramebuffer(Framebuffer, TruncToInt32(tracks->TrackValue(256, t)));
    if (tracks->TrackPhase(512, t) >= 0) FadeFramebuffer(Framebuffer, TruncToInt32(tracks->TrackValue(512, t)));
    ClearLetterbox();

    char name[16];
    for (int f = 0; f < kSwimmers; ++f) {
        Scene& scene = *swimmerScenes[f];
        Swimmer& s = swimmers[f];
        const double p = s.phase;
        scene.BeginFrame();
        for (int i = 1; i <= 3; ++i) {
            std::snprintf(name, sizeof name, "fin%d_1", i);
            if (SceneObject* o = scene.FindObject(name)) o->RotateObject(0, 40 * Cos(p * kTurn64) + 48, 0);
            std::snprintf(name, sizeof name, "fin%d_2", i);
            if (SceneObject* o = scene.FindObject(name)) o->RotateObject(0, (Sin(p * kTurn64) + 1) * 24, 0);
        }
        // The three fins stand a third of a turn apart.
        if (SceneObject* o = scene.FindObject("fin2_1")) o->RotateObject(0, 0, 85.33);
        if (SceneObject* o = scene.FindObject("fin3_1")) o->RotateObject(0, 0, 170.66);
        if (SceneObject* body = scene.FindObject("body"))
            body->SetOffset(s.x, s.y + 16 * Cos((p + 24) * kTurn64), s.z);
        s.y += FrameSeconds * s.speed * 20;
        s.phase += FrameSeconds * 40;
        scene.RotateScene(-64, 2 * s.phase, 0);
        scene.RenderScene(0, 0);
    }
    ChainSpin += FrameSeconds * 40;
}

std::unique_ptr<DemoPart> MakePartFive() { return std::make_unique<PartFive>(); }

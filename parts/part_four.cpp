// Scene four: the figure, the mountain ring and the fireflies.
#include "parts/part_four.h"

#include <algorithm>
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
constexpr uint32_t kSky = 0x24263E;  // flat dark blue-grey

// Track ids.
constexpr int32_t kFadeIn = 256, kFadeOut = 512, kSlide = 768, kDepth = 1024;

// The slide and depth tracks run 25300 from 106700, so they end at 132000, exactly when the fade
// out does (130000 + 2000). Moving one end means moving the others.
constexpr TrackEntry kTracks[] = {
    {kFadeIn, {.mode = Linear, .from = 0, .to = 255, .start = 106700, .duration = 2000}},
    {kFadeOut, {.mode = Linear, .from = 255, .to = 0, .start = 130000, .duration = 2000}},
    {kSlide, {.mode = Linear, .from = 255, .to = -255, .start = 106700, .duration = 25300}},
    {kDepth, {.mode = Sine, .from = 1, .to = -350, .start = 106700, .duration = 25300}},  // half a wave down
};

// S and C take 128 units to a full turn, so adding 64 inside the call gives the opposite swing and
// adding 32 a quarter turn.
double S(double n) { return Sin(n * kSceneAngle2); }
double C(double n) { return Cos(n * kSceneAngle2); }

// The picture area in the sky colour, a row at a time: the part of rows 42 ... 341, columns
// 0 ... 511 that lies on the current target, as pixel-by-pixel clipped writes would leave it.
void FillSky() {
    const int32_t width = std::min(kScreenWidth, FramebufferWidth);
    // A target that ends at or above row 42 leaves the row loop empty, so small targets need no
    // check of their own.
    const int32_t bottom = std::min(kPictureBottom, FramebufferHeight);
    if (width <= 0) return;
    for (int32_t y = kPictureTop; y < bottom; ++y)
        std::fill_n(Framebuffer + int64_t(y) * FramebufferWidth, width, kSky);
}
}  // namespace

// Runs once before the first Draw. The textures get their final sizes before their data pointers
// are handed to scene objects, because resizing a vector later could move its pixels.
void PartFour::Setup() {
    LoadColorRamp("PART4", 220, ramp);
    figureTexture = LoadJpegPixels("PART4", 222);
    fireflyTexture = LoadJpegPixels("PART4", 223);
    mountainTexture = LoadJpegPixels("PART4", 221);
    EnsurePixels(figureTexture, 256 * 256);
    EnsurePixels(fireflyTexture, 256 * 256);
    EnsurePixels(mountainTexture, 1024 * 256);

    tracks.AddTracks(kTracks);

    // Depth-buffered environment map with back faces culled.
    scene = std::make_unique<Scene>();
    scene->LoadSceneResource("PART4", 219, DepthEnvMapped, kCullBackFaces, Replace);
    // The figure texture goes to every object first; the skyline then replaces its own below, so
    // this order must stay.
    for (const auto& o : scene->objects) {
        o->SetColorRamp(ramp);
        o->SetTexture(figureTexture.data());
    }
    skyline = scene->FindObject("skyline");
    if (skyline) {
        // Flat mapped from the 1024-texel-wide panorama; the stored u runs 0 ... 256.
        skyline->SetRenderMode(Textured);
        skyline->SetRenderLevel(ReplaceWide);
        skyline->SetTexture(mountainTexture.data());
        for (TexVertex& tv : skyline->texVertices) tv.u *= 4;
    }
    figure = FindFigureRig(*scene);

    BuildFireflies();

    scene->PrepareScene();
    scene->cameraDistance = 512.0;
}

// Needs fireflyTexture and skyline to be set already, and runs before PrepareScene so that the 500
// new sprites are part of the scene by then.
void PartFour::BuildFireflies() {
    auto f = [](int32_t r) { return r * kRandomScale; };
    for (int g = 0; g < kTrails; ++g) {
        // Separate variables fix the order of the seven draws. Made inside one expression, they
        // could be evaluated in another order and the layout would change.
        const int32_t r1 = Random(), r2 = Random(), r3 = Random(), r4 = Random(), r5 = Random(),
                      r6 = Random(), r7 = Random();
        const double X = (f(r1) - 0.5) * 1024;
        const double Y = -255 - f(r2) * 255;
        const double Z = (f(r3) - 0.5) * 1024;
        const double VX = (f(r4) - 0.5) * 4;
        const double VY = -f(r5);
        const double VZ = (f(r6) - 0.5) * 4;
        const double P = f(r7) * 255;
        for (int k = 0; k < kTrailLength; ++k) {
            // Data and scene object share this index: trail 3, sprite 4 is entry 34 in both
            // arrays.
            const int n = kTrailLength * g + k;
            Firefly& ff = fireflies[n];
            // The trail stretches backwards along its drift, its sprites shrinking to the tail.
            ff.x = X - 2 * k * VX;
            ff.y = Y - 2 * k * VY;
            ff.z = Z - 2 * k * VZ;
            ff.vx = VX, ff.vy = VY, ff.vz = VZ;
            // Each sprite circles one unit, 1/32 of a circle, behind the one before it, which
            // makes the trail wave.
            ff.phase = P - k;
            // The size falls from 20 at the head (k = 0) to 2 at the tail (k = 9), and never
            // reaches zero.
            const double s = (1 - k * 0.1) * 20;

            char name[64];
            std::snprintf(name, sizeof name, "PARTicle%d_%d", g, k);
            SceneObject* o = scene->AddObject(MakeGlowQuad(name, s / 2, fireflyTexture.data()));
            if (skyline) skyline->AttachChild(o);
            fireflyObjects[n] = o;
        }
    }
}

void PartFour::Draw(int32_t t) {
    const TrackList& l = tracks;

    FillSky();

    scene->BeginFrame();

    const double F = FrameSeconds;
    for (int n = 0; n < kFireflyCount; ++n) {
        Firefly& ff = fireflies[n];
        ff.x += F * ff.vx * 10;
        ff.y += F * ff.vy * 10;
        ff.z += F * ff.vz * 10;
        // The circling is added only to the object's position, not to the stored one, so it cannot
        // build up in the drift.
        const double a = ff.phase * kTurnOver32;  // one circling per 32 phase units
        if (SceneObject* o = fireflyObjects[n]) {
            const double c = Cos(a);  // x and z circle in step
            o->SetPosition(ff.x + 16 * c, ff.y + 16 * Sin(a), ff.z + 16 * c);
        }
        ff.phase += F * 10;
    }

    const FigureRig& f = figure;
    const double G = stridePhase;
    // The nod runs on 64 units and the sideways turn on 128, so the head nods twice a stride,
    // between -4 and 12.
    Turn(f.head, 8 * Sin((G + 16) * kTurnOver64) + 4, 8 * C(G + 16), 0);
    Turn(f.rightHand, 0, 0, 24 * S(G) + 64);
    // The swing turn comes before the fixed pose turn on the next line; rotations about different
    // axes do not commute.
    Turn(f.rightArm, 0, 0, 24 * C(G + 64) - 64);
    Turn(f.rightArm, 34, 55, 0);
    Turn(f.leftHand, 0, 0, 24 * S(G) - 64);
    Turn(f.leftArm, 0, 0, 24 * C(G + 64) + 64);
    Turn(f.leftArm, 34, -55, 0);
    Turn(f.leftLeg, 48 * C(G), 0, -4);
    // Adding 1 to the sine keeps the bend between 0 and 48, so the lower leg folds one way only.
    Turn(f.leftBottomLeg, 24 * (S(G) + 1), 0, 0);
    Turn(f.rightLeg, 48 * C(G + 64), 0, 4);
    Turn(f.rightBottomLeg, 24 * (S(G + 64) + 1), 0, 0);

    const double slide = l.TrackValue(kSlide, t);
    if (skyline) skyline->SetOffset(slide, 0, l.TrackValue(kDepth, t));
    Turn(f.torso, 0, 0, 5 * S(G));
    // The slide value that shifts the skyline also turns the world: 255 gives 0 and -255 gives
    // -127.5, just under half a turn over the scene.
    scene->RotateScene(0, WorldTurn(slide), 0);
    scene->RenderScene(0, 150);

    if (l.TrackPhase(kFadeIn, t) <= 0) FadeFramebuffer(Framebuffer, TruncToInt32(l.TrackValue(kFadeIn, t)));
    if (l.TrackPhase(kFadeOut, t) >= 0) FadeFramebuffer(Framebuffer, TruncToInt32(l.TrackValue(kFadeOut, t)));
    ClearLetterbox();
    // At 30 units a second a stride of 128 takes about 4.3 seconds. It advances after drawing, so
    // the first frame shows phase 0.
    stridePhase += FrameSeconds * 30;
}

std::unique_ptr<DemoPart> MakePartFour() { return std::make_unique<PartFour>(); }

// Scene eight: the panned painting, the lines of names, the hopping figure and the title card.
#include "parts/part_eight.h"

#include <cmath>

#include "core/angles.h"
#include "core/clock.h"
#include "core/fixed.h"
#include "core/sequencer.h"
#include "core/trig.h"
#include "gfx/framebuffer.h"
#include "gfx/pixels.h"
#include "parts/parts.h"
#include "parts/scene_pictures.h"

namespace {
constexpr const char* kType = "PART8";
constexpr int32_t kRowWidth = 512;
constexpr int32_t kBackgroundRows = 600;

// Track ids.
constexpr int32_t kFadeIn = 256, kFadeOut = 512, kPanRow = 768;
constexpr int32_t kHops = 1024;  // the figure's height above its floor; on while it is shown
constexpr int32_t kJump = 1280, kWalk = 1536, kArmSwing = 1537, kSomersault = 1792, kSomersaultTurn = 1793;
constexpr int32_t kFirstWave = 2048, kFirstWaveHand = 2049, kSecondWave = 2050, kSecondWaveHand = 2051;
constexpr int32_t kFirstNames = 2304, kSecondNames = 2305, kCaption = 2306, kTitleCard = 2307;

// Times are in milliseconds. The five hops of 3000 span 231000 to 246000, one for each of the
// jump, the walk, the somersault and the two waves, which follow each other without a gap. The arm
// swings (6 x 500) and hand waves (2 x 1500) fill their moves exactly too, so a change to one time
// means changing its partners.
constexpr TrackEntry kTracks[] = {
    {kFadeIn, {.mode = Linear, .from = 0, .to = 255, .start = 213400, .duration = 2000}},
    {kFadeOut, {.mode = Linear, .from = 255, .to = 0, .start = 240000, .duration = 13000}},
    {kPanRow, {.mode = EaseOut, .from = 300, .to = 0, .start = 213400, .duration = 29600}},
    {kHops, {.mode = Sine, .from = 1, .to = 450, .start = 231000, .duration = 3000, .repeats = 5}},
    {kJump, {.mode = Sine, .from = 1, .to = 64, .start = 231000, .duration = 3000}},
    {kWalk, {.mode = Sine, .from = 1, .to = 64, .start = 234000, .duration = 3000}},
    {kArmSwing, {.mode = Sine, .from = 1, .to = 64, .start = 234000, .duration = 500, .repeats = 6}},
    {kSomersault, {.mode = Sine, .from = 1, .to = 64, .start = 237000, .duration = 3000}},
    {kSomersaultTurn, {.mode = Linear, .from = 255, .to = -255, .start = 237000, .duration = 3000}},
    {kFirstWave, {.mode = Sine, .from = 1, .to = 64, .start = 240000, .duration = 3000}},
    {kFirstWaveHand, {.mode = Sine, .from = 1, .to = 64, .start = 240000, .duration = 1500, .repeats = 2}},
    {kSecondWave, {.mode = Sine, .from = 1, .to = 64, .start = 243000, .duration = 3000}},
    {kSecondWaveHand, {.mode = Sine, .from = 1, .to = 64, .start = 243000, .duration = 1500, .repeats = 2}},
    {kFirstNames, {.mode = Sine, .from = 1, .to = 255, .start = 220300, .duration = 5000}},
    {kSecondNames, {.mode = Sine, .from = 1, .to = 255, .start = 230200, .duration = 5000}},
    {kCaption, {.mode = Sine, .from = 1, .to = 255, .start = 240000, .duration = 5000}},
    {kTitleCard, {.mode = Sine, .from = 2, .to = 255, .start = 245000, .duration = 5000}},
};

// Resource ids in display order: the first entry is the top line and the first to appear.
constexpr int kFirstIds[PartEight::kFirstGroup] = {252, 254, 251, 255, 253, 250, 249};
constexpr int kSecondIds[PartEight::kSecondGroup] = {257, 260, 259, 258, 256};
}  // namespace

void PartEight::Setup() {
    background = LoadJpegPixels(kType, 248);
    figureTexture = LoadJpegPixels(kType, 247);
    EnsurePixels(background, static_cast<size_t>(kRowWidth) * kBackgroundRows);
    // Settled before data() is taken below, since growing a vector can move its pixels and leave
    // the objects with a stale pointer.
    EnsurePixels(figureTexture, 256 * 256);
    for (int i = 0; i < kFirstGroup; ++i) LoadJpegImage(&firstGroup[i], kType, kFirstIds[i]);
    for (int i = 0; i < kSecondGroup; ++i) LoadJpegImage(&secondGroup[i], kType, kSecondIds[i]);
    LoadJpegImage(&caption, kType, 261);
    LoadJpegImage(&titleCard, kType, 238);

    tracks.AddTracks(kTracks);

    scene = std::make_unique<Scene>();
    scene->LoadSceneResource(kType, 246, DepthEnvMapped, kCullBackFaces, Replace);
    for (const auto& o : scene->objects) o->SetTexture(figureTexture.data());
    scene->PrepareScene();
    scene->cameraDistance = 196;
    // The rig holds plain pointers to objects of this scene, so it has to be looked up again if
    // the scene is ever replaced.
    figure = FindFigureRig(*scene);
}

void PartEight::CopyBackground(int32_t row) { CopyToPictureArea(Framebuffer, background, row); }

// Poses the figure from the tracks that are on at t, then places and renders it. Each move has its
// own time slot, so normally one pose block runs per frame. The pose is built anew after
// BeginFrame, and of the figure's state only walkPhase comes from earlier frames.
void PartEight::DrawFigure(int32_t t, int32_t row) {
    auto value = [&](int32_t id) { return tracks.TrackValue(id, t); };
    auto on = [&](int32_t id) { return tracks.TrackPhase(id, t) == 0; };
    const FigureRig& f = figure;
    const double w = walkPhase;
    scene->BeginFrame();

    if (on(kJump)) {  // the jump: crouch, stretch, crouch
        const double v = value(kJump);
        Turn(f.head, -0.5 * v, 0, 0);
        Turn(f.leftArm, 0, 0, -0.6666666666666666 * v);
        Turn(f.rightArm, 0, 0, 0.6666666666666666 * v);
        // The knees bend by 32 - v / 2 and the thighs turn back by the same amount: 31.5 at v = 1,
        // about an eighth of a turn, and 0 at v = 64, where the legs are straight.
        Turn(f.leftBottomLeg, 32 - 0.5 * v, 0, 0);
        Turn(f.rightBottomLeg, 32 - 0.5 * v, 0, 0);
        Turn(f.leftLeg, -(32 - 0.5 * v), 0, 0);
        Turn(f.rightLeg, -(32 - 0.5 * v), 0, 0);
    }
    if (on(kWalk)) {  // the walk: legs in opposition, arms swinging
        const double s = value(kArmSwing);
        Turn(f.leftArm, 64, 0, 0);
        Turn(f.rightArm, 64, 0, 0);
        // A separate call after the quarter turn above, because turns about different axes give
        // another pose in another order. s - 32 runs from -31 to 32, so the arms swing to both
        // sides of the middle.
        Turn(f.leftArm, 0, 0, -(s - 32));
        Turn(f.rightArm, 0, 0, s - 32);
        // A stride is 32 units, so the right leg's extra 16 puts it half a stride behind: one
        // thigh is at 36 while the other is at -36.
        Turn(f.leftLeg, 36 * Cos(w * kTurnOver32), 0, -4);
        // Adding 1 to the sine keeps the knee between 0 and 36, so it bends one way only.
        Turn(f.leftBottomLeg, (Sin(w * kTurnOver32) + 1) * 18, 0, 0);
        Turn(f.rightLeg, 36 * Cos((w + 16) * kTurnOver32), 0, 4);
        Turn(f.rightBottomLeg, (Sin((w + 16) * kTurnOver32) + 1) * 18, 0, 0);
    }
    if (on(kSomersault)) {  // the tucked somersault
        Turn(f.leftArm, 64, 0, 0);
        Turn(f.rightArm, 64, 0, 0);
        Turn(f.leftArm, 0, 0, 48);
        Turn(f.rightArm, 0, 0, -48);
        Turn(f.leftBottomLeg, 92, 0, 0);
        Turn(f.rightBottomLeg, 92, 0, 0);
        Turn(f.leftLeg, -32, 0, 0);
        Turn(f.rightLeg, -32, 0, 0);
        // From 255 to -255 is just short of two full turns about x, while the turn about y eases
        // from -31.5 to 0 and back.
        Turn(f.torso, value(kSomersaultTurn), (value(kSomersault) - 64) * 0.5, 0);
    }
    // Shared by both waves. h is the hand's track, which runs twice while a, the arm's track, runs
    // once. At h = 64 the right hand is turned by 51.2 and the head by 4; at a = 64 the right arm
    // is turned by 16.
    auto wave = [&](double h, double a) {
        Turn(f.head, 0, 0, 0.125 * h - 4);
        Turn(f.rightHand, 0, 0, 0.8 * h);
        Turn(f.leftHand, 0, 0, -48);
        Turn(f.leftArm, 64, -16, 0);
        Turn(f.leftArm, 32, 0, 0);
        Turn(f.rightArm, 0, 0, 0.25 * a);
    };
    if (on(kFirstWave)) wave(value(kFirstWaveHand), value(kFirstWave));
    if (on(kSecondWave)) wave(value(kSecondWaveHand), value(kSecondWave));

    // The floor moves with the painting: as row falls from 300 to 0 the base offset grows from 300
    // to 600. The hop is subtracted because smaller offsets are higher, so row 100 with a hop of
    // 450 gives 500 - 450 = 50.
    if (f.torso) f.torso->SetOffset(-10, (600 - row) - value(kHops), 0);
    scene->RenderScene(150, 0);
}

void PartEight::DrawTextAndCards(int32_t t) {
    // Each line follows the one above it a second later; lines overlap by 8 rows.
    auto group = [&](Image* images, int count, int32_t firstRow, int32_t id) {
        int32_t row = firstRow;
        // Each line reads the same track at an earlier time instead of having its own. The third
        // line sees t - 2000, so the first group's third line starts at 222300.
        int32_t tau = t;
        for (int i = 0; i < count; ++i) {
            if (tracks.TrackPhase(id, tau) == 0)
                AddImage(Framebuffer, 0, row, images[i], TruncToInt32(tracks.TrackValue(id, tau)));
            // Advanced for hidden lines as well, so a line keeps its place whether or not those
            // above it are showing.
            row += images[i].height - 8;
            tau -= 1000;
        }
    };
    group(firstGroup, kFirstGroup, 42, kFirstNames);
    group(secondGroup, kSecondGroup, 64, kSecondNames);
    if (tracks.TrackPhase(kCaption, t) == 0)
        AddImage(Framebuffer, 256 - caption.width / 2, 192 - caption.height / 2, caption,
                 TruncToInt32(tracks.TrackValue(kCaption, t)));
    // Unlike the caption, the card is still drawn once its track has ended, at the level the track
    // then gives.
    if (tracks.TrackPhase(kTitleCard, t) >= 0)
        AddImage(Framebuffer, 256 - titleCard.width / 2, 192 - titleCard.height / 2, titleCard,
                 TruncToInt32(tracks.TrackValue(kTitleCard, t)));
}

// Paints back to front, with the fades last so that they dim everything drawn before them. The
// bands are cleared ahead of the figure and the text, so only the background is cut off by it.
void PartEight::Draw(int32_t t) {
    auto V = [&](int32_t id) { return TruncToInt32(tracks.TrackValue(id, t)); };
    const int32_t row = V(kPanRow);
    CopyBackground(row);
    ClearLetterbox();
    if (tracks.TrackPhase(kHops, t) == 0) DrawFigure(t, row);
    DrawTextAndCards(t);
    // 40 units a second make a stride last 0.8 seconds. It advances even while the figure is
    // hidden.
    walkPhase += FrameSeconds * 40;
    if (tracks.TrackPhase(kFadeIn, t) <= 0) FadeFramebuffer(Framebuffer, V(kFadeIn));
    if (tracks.TrackPhase(kFadeOut, t) >= 0) FadeFramebuffer(Framebuffer, V(kFadeOut));
}

std::unique_ptr<DemoPart> MakePartEight() { return std::make_unique<PartEight>(); }

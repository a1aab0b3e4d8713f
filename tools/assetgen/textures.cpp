// Textures of the 3D objects: flames, the mountain ring, the lit-sphere maps, clouds and streaks.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/noise.h"
#include "tools/assetgen/paint_kit.h"
#include "tools/assetgen/pictures.h"
#include "tools/assetgen/shapes.h"
#include "tools/assetgen/terrain.h"


Canvas PaintFire() {
    // Tongues of flame filling the square; the noise repeats every 256 pixels both ways, so the
    // strips cut from it wrap without a seam. Each of the scene's 300 strips squeezes a whole
    // row into anything from 256 pixels down to a few where the helix pinches, and neighbouring
    // strips read rows a step apart: so the flames are broad and smooth in both directions (no
    // detail finer than about 16 texels), or the pinches break into stair-steps and moire.
    Canvas c(256, 256);
    ForEachPixel(c, [&](int x, int y, Rgb& p) {
        const float u = static_cast<float>(x) / 256.0f * 3.0f, v = static_cast<float>(y) / 256.0f * 2.0f;
        const float warp = Fbm(u * 0.66f, v * 2.0f, 5u, 2, 0.5f, 2, 4);
        const float n = Fbm(u + warp * 1.0f, v, 6u, 2, 0.45f, 3, 2);
        // Flames: broad tongues where the noise is high, dark gaps between them. Not the thin
        // ridges of its zero crossings: squeezed across a strip they draw hard lines that all
        // meet at the pinches.
        const float tongue = SmoothStep(-0.2f, 0.3f, n);
        const float body = Fbm(u * 0.66f, v * 0.5f, 9u, 2, 0.5f, 2, 1) * 0.35f;
        // Mostly dark with bright tongues, so the layer does not wash the picture out when added.
        const float heat = tongue * std::sqrt(tongue) * 0.95f + body * 0.6f + 0.05f;
        // Each strip of the scene's fire layer runs u = 0 ... 255 from one end to the other:
        // the first and last columns fade to black so the strips end softly, not on a cut edge.
        // Across the strip two soft bands with a dim middle: where the helix pinches to a pixel
        // or two, the samples fall on the dark ends and the dim middle, so the ribbon fades
        // out at its twist instead of pinching to a bright point.
        const float fx = static_cast<float>(x);
        const float ends = SmoothStep(0.0f, 64.0f, fx) * SmoothStep(255.0f, 191.0f, fx) *
                           (1.0f - 0.8f * std::exp(-(fx - 127.5f) * (fx - 127.5f) / 500.0f));
        // At about half the painted camp fire's brightness, so the fire and the talons it lights
        // stay the focus and the helix reads as its heat rising.
        p = FireRamp(heat * 0.85f) * (ends * 0.62f);
    });
    return c;
}

Canvas PaintMountainRing() {
    // The view out of the ring from its centre, ray marched: row y is the ring's wall at height
    // 1278 (1 - y / 256) and radius 1280, column x the angle 2 pi x / 1024, so the picture wraps
    // by construction. A low warm glow stands behind the crests on one side of the ring, and the
    // world's half turn sweeps the walker from the glow's backlit peaks to their lit faces.
    // The eye stands at knee height of the walker, so the lowest fifth of the wall is the
    // meadow it walks on, darkening toward the walker.
    // Few, large forms: the scene shows this picture at up to two screen pixels a texel, where
    // fine noise turns to mush; crests stand clear of a lit sky.
    // The top rows are the flat sky colour that the scene paints above the ring.
    constexpr int kW = 1024, kH = 256;
    constexpr float kEye = 240.0f, kRadius = 1280.0f, kTop = 1278.0f;
    const Rgb top = Hex(0x24263E);
    Terrain t;
    t.height = [](float x, float z) {
        const float r = std::sqrt(x * x + z * z);
        const float m = RidgedFbm(x / 7500.0f, z / 7500.0f, 21u, 5, 0.4f);
        const float swell = 0.5f + 0.5f * Fbm(x / 9000.0f, z / 9000.0f, 26u, 2);
        const float ground = 14.0f * Fbm(x / 300.0f, z / 300.0f, 22u, 2);
        return SmoothStep(1900.0f, 4600.0f, r) * (120.0f + 4600.0f * m * m * (0.45f + swell)) + ground;
    };
    t.albedo = [](float x, float y, float z, float, float ny, float) {
        // The rock's colour varies with height too, so cliffs seen face on do not streak; slowly,
        // so the strata are broad washes and not fine horizontal combs where the ring is enlarged.
        const float strata = 0.9f + 0.14f * Fbm(x / 1200.0f + y / 420.0f, z / 1200.0f - y / 480.0f, 23u, 3);
        const float tone = Clamp01(0.5f + 1.2f * Fbm(x / 600.0f + y / 420.0f, z / 600.0f + y / 380.0f, 24u, 3));
        const Rgb rock = Mix(Hex(0x5a4866), Hex(0x867082), tone) * strata;
        const float snowAt = 1300.0f + 500.0f * Fbm(x / 900.0f, z / 900.0f, 25u, 2);
        // Soft snow lines: at the screen's edges a texel spans three pixels, and a hard edge
        // would break into steps.
        const float snow = SmoothStep(snowAt, snowAt + 300.0f, y) * SmoothStep(0.3f, 0.65f, ny);
        // The meadow: dark plum heath in broad, gentle patches (the rose dusk's palette; strong
        // small contrasts blur to mud at the magnification the scene shows), a few pale stones.
        const float flat = SmoothStep(260.0f, 80.0f, y) * SmoothStep(0.75f, 0.92f, ny);
        const float patch = Clamp01(0.5f + 1.4f * Fbm(x / 260.0f, z / 260.0f, 27u, 3));
        Rgb meadow = Mix(Hex(0x2a2232), Hex(0x3c3244), patch);
        const CellDistances stones = CellNoise(x / 70.0f, z / 70.0f, 28u);
        const float stone = SmoothStep(0.3f, 0.18f, stones.f1) * (HashUnit(static_cast<int32_t>(stones.cell), 1, 29u) > 0.8f ? 1.0f : 0.0f);
        meadow = Mix(meadow, Hex(0x6a6474), stone * 0.6f);
        return Mix(Mix(rock, meadow, flat), Hex(0xe8e4f4), snow);
    };
    const V3 glow = Normalize3({0.8f, 0.0f, 0.6f});
    t.sky = [glow, top](V3 d) {
        const float toward = std::max(0.0f, d.x * glow.x + d.z * glow.z);
        const Rgb base = Mix(Hex(0x8a78a8), top, std::sqrt(SmoothStep(0.0f, 0.62f, d.y)));
        return base + Rgb{0.6f, 0.36f, 0.26f} * (std::pow(toward, 5.0f) * std::exp(-std::max(0.0f, d.y) * 8.0f));
    };
    t.light = {Normalize3({-0.45f, 0.75f, -0.35f}), Rgb{0.8f, 0.72f, 0.78f}, Rgb{0.42f, 0.38f, 0.6f}};
    t.reach = {13000.0f, 1000.0f, 40000.0f, 5200.0f};
    Canvas c(kW, kH);
    // Four rays a texel, so crests stay clean where the scene enlarges the ring.
    TracePixels(c, [&](int x, int y) {
        Rgb sum;
        for (int k = 0; k < 4; ++k) {
            const float a = 6.2831853f * (static_cast<float>(x) + 0.25f + 0.5f * static_cast<float>(k & 1)) / kW;
            const float h = kTop * (1.0f - (static_cast<float>(y) + 0.25f + 0.5f * static_cast<float>(k >> 1)) / kH);
            sum = sum + TraceTerrain(t, {0.0f, kEye, 0.0f}, Normalize3({kRadius * std::sin(a), h - kEye, kRadius * std::cos(a)}));
        }
        return sum * 0.25f;
    });
    // A 1-2-1 softening across and a lighter 1-6-1 down: the scene magnifies texels up to three
    // pixels wide (and up to one and a half high) and reads them nearest, so a contour that
    // changes row from one column to the next would stair-step in columns; softened, the steps
    // are faint while the crests still read.
    {
        const Canvas src = c;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                c.at(x, y) = (src.at((x + kW - 1) % kW, y) + src.at(x, y) * 2.0f + src.at((x + 1) % kW, y)) * 0.25f;
        const Canvas across = c;
        for (int y = 1; y + 1 < kH; ++y)
            for (int x = 0; x < kW; ++x)
                c.at(x, y) = (across.at(x, y - 1) + across.at(x, y) * 6.0f + across.at(x, y + 1)) * 0.125f;
    }
    // Exactly the scene's sky at the top, so the ring's upper edge does not show; the lowest
    // rows, the ground nearest the walker, a little darker.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const float fy = static_cast<float>(y);
            Rgb& p = c.at(x, y);
            p = Mix(top, p, SmoothStep(20.0f, 40.0f, fy)) * (1.0f - 0.35f * SmoothStep(226.0f, 256.0f, fy));
        }
    return c;
}

namespace {

// The surface normal a lit-sphere texel stands for: the renderer looks texels up by the normal
// (u = (nx + 1) × 127, v = (ny + 1) × 127); texels outside the disc take the rim's normal.
struct Normal {
    float nx, ny, nz;
};
Normal LitSphereNormal(int x, int y) {
    float nx = static_cast<float>(x) / 127.0f - 1.0f, ny = static_cast<float>(y) / 127.0f - 1.0f;
    float d2 = nx * nx + ny * ny;
    if (d2 > 1.0f) {
        const float d = std::sqrt(d2);
        nx /= d;
        ny /= d;
        d2 = 1.0f;
    }
    return {nx, ny, std::sqrt(1.0f - d2)};
}

}  // namespace

Canvas PaintFigureLight(const FigureLight& f) {
    // The figure's coat seen as a lit sphere: every part of it looks its colour up here by its
    // normal, so this is the whole of its light. Matte cloth, no plastic highlight: a wrapped key
    // light, the sky's light from above, a dim bounce from the ground below, a rim of the second
    // light at the grazing edge, and occlusion that darkens the faces turned down and away, so
    // the hollow under the coat, the armpits and the soles read as shadow.
    Canvas c(256, 256);
    const V3 key = Normalize3(f.key), rim = Normalize3(f.rim);
    ForEachPixel(c, [&](int x, int y, Rgb& p) {
        const auto [nx, ny, nz] = LitSphereNormal(x, y);
        // Negative y is up; nz faces the viewer.
        const float lambert = nx * key.x + ny * key.y + nz * key.z;
        const float wrapped = Clamp01((lambert + 0.15f) / 1.15f);
        const float diffuse = wrapped * std::sqrt(wrapped);
        const float up = Clamp01(-ny), down = Clamp01(ny);
        const float edge = 1.0f - nz;
        const float occlusion = 1.0f - 0.55f * down * down - 0.25f * edge * edge * (1.0f - diffuse);
        // The rim only on the side its light comes from, and never in the hollows below.
        const float rimK = std::pow(edge, 2.6f) * Clamp01(nx * rim.x + ny * rim.y) * (1.0f - 0.8f * down);
        const float keySide = Clamp01((nx * key.x + ny * key.y) / std::sqrt(key.x * key.x + key.y * key.y + 1e-6f));
        const float keyRimK = std::pow(edge, 2.2f) * keySide;
        const float sheen = std::pow(Clamp01(lambert), 6.0f);
        const float n = Fbm(static_cast<float>(x) * 0.03f, static_cast<float>(y) * 0.03f, f.seed, 4) * 0.03f;
        const Rgb ambient = f.sky * (0.35f + 0.65f * up) + f.ground * down;
        // Faces turned well down are the hair, the boots and the shadows under the coat (the
        // figure's meshes pull those parts' normals down): a dark band with a faint sheen of
        // the key light across it, so they read as dark stuff rather than holes.
        const float under = SmoothStep(0.5f, 0.85f, ny);
        const Rgb lit = (f.keyColour * diffuse + ambient * occlusion) * (1.0f - 0.8f * under);
        const float gloss = under * std::pow(Clamp01(1.0f - std::fabs(nx - key.x * 0.6f) * 2.5f), 3.0f);
        p = f.cloth * lit * (1.0f + n) + (f.rimColour * rimK + f.keyRimColour * keyRimK) * (1.0f - 0.7f * under) +
            f.keyColour * (0.08f * sheen) + f.sky * (0.35f * gloss);
    });
    return c;
}

Canvas PaintWalkerLight() {
    // The traveller is a dark cloaked shape against the lit crests (its body 20 to 40 of 255,
    // plum, never black), drawn by its rims: the lilac moon's, high on the left, and the low
    // warm glow's on the right. The sky's blue fills from above; the meadow gives nothing back.
    // The warm rim a dusky amber rather than orange: a boot sole kicked back squarely into it
    // takes it whole, and should read as the same light as the coat's edge, not as an orange shoe.
    return PaintFigureLight({Hex(0x8a74a8), {-0.62f, -0.6f, 0.5f}, Rgb{0.32f, 0.3f, 0.38f}, Rgb{0.12f, 0.12f, 0.2f},
                             Rgb{0.03f, 0.025f, 0.035f}, {0.85f, 0.35f, 0.0f}, Rgb{0.98f, 0.64f, 0.44f},
                             Rgb{0.9f, 0.84f, 1.25f}, 61u});
}

Canvas PaintHopperLight() {
    // The same dark cloaked traveller by the camp fire: the fire, low on the left and below,
    // lights its front faintly and rims its lower left edge warm; the moon rims the upper
    // right cool.
    return PaintFigureLight({Hex(0x8a74a8), {-0.7f, 0.45f, 0.55f}, Rgb{0.55f, 0.36f, 0.26f}, Rgb{0.12f, 0.11f, 0.2f},
                             Rgb{0.06f, 0.03f, 0.02f}, {0.6f, -0.8f, 0.0f}, Rgb{0.8f, 0.86f, 1.3f},
                             Rgb{1.4f, 0.8f, 0.4f}, 63u});
}

Canvas PaintLiquidBlob() {
    // Scene three's blob looks this picture up by its corners' normals (each face only adds a
    // constant tint), so it is what a ball of dark glassy water shows: facing the viewer it is
    // deep and clear (the dark lake seen through it, the ice range faint and bent in its upper
    // half), it turns to mirror toward its edge, where a teal glow runs all round (the lake's
    // light caught in the rim), and the spire's blue star, up and to the right of where the blob
    // rests, is one small white highlight with a blue halo, its light gathered low on the far side
    // as a caustic. Every term is continuous and slow:
    // the faces interpolate the normals linearly, and anything sharper than a facet (about 20
    // texels here) would draw the facet's outline.
    Canvas c(256, 256);
    ForEachPixel(c, [&](int x, int y, Rgb& p) {
        const auto [nx, ny, nz] = LitSphereNormal(x, y);
        // Negative y is up. Through the body: dark teal-indigo, a little lighter low down where
        // the lake's glow comes up through it.
        const float low = SmoothStep(-0.2f, 0.9f, ny);
        Rgb body = Mix(Hex(0x0a1a2c), Hex(0x10343e), low);
        // The ice range seen through the upper half, bent by the curve: a faint cold band.
        const float crest = 0.35f + 0.08f * Fbm(nx * 1.6f + 4.0f, ny * 0.5f, 65u, 2);
        const float range = SmoothStep(crest + 0.12f, crest - 0.12f, -ny) * SmoothStep(-0.05f, 0.15f, -ny);
        body = Mix(body, Hex(0x2a4a70), range * 0.45f);
        // Towards the edge the surface mirrors more (Schlick's curve with a glassy base).
        const float facing = Clamp01(nz);
        const float fresnel = 0.04f + 0.96f * std::pow(1.0f - facing, 5.0f);
        // What the mirror shows: sky above, the pale horizon band, the dark lake below.
        const float band = std::exp(-(ny + 0.08f) * (ny + 0.08f) / 0.02f);
        const Rgb mirror = Mix(Hex(0x1c3a66), Hex(0x0c1a30), SmoothStep(-0.1f, 0.6f, ny)) + Hex(0x4a7ab0) * (0.5f * band);
        Rgb col = Mix(body, mirror, Clamp01(fresnel * 1.6f));
        // The teal edge glow: a broad band just inside the silhouette, brightest low on the
        // side facing the lake, and a thin brighter lip at the very edge.
        const float rimBand = SmoothStep(0.85f, 0.3f, facing);
        const float lip = SmoothStep(0.5f, 0.1f, facing);
        col = col + Hex(0x2aa6b4) * (0.8f * rimBand * (0.6f + 0.4f * low)) + Hex(0x7ae8e8) * (0.2f * lip);
        // The star's light gathered by the glass onto its far side, low on the left inside the
        // body: a broad bright caustic, the glass's mark.
        const float kx = nx + 0.28f, ky = ny - 0.42f;
        col = col + Hex(0x5ad8d0) * (0.55f * std::exp(-(kx * kx + ky * ky * 1.8f) / 0.05f));
        // The star: a white core and a blue halo where the normal turns toward it.
        const float sx = nx - 0.3f, sy = ny + 0.45f;
        const float d2 = sx * sx + sy * sy;
        const float core = std::exp(-d2 / 0.02f), halo = std::exp(-d2 / 0.12f);
        col = col + Hex(0xf0f6ff) * (1.1f * core) + Hex(0x3a6ac0) * (0.55f * halo);
        p = col;
    });
    return c;
}

Canvas PaintEmberShape() {
    // Scene six's five-armed shape is the slain beast's ember heart, a charred seed pod: it
    // rises out of the wound, stays in front of all three paintings and scatters sparks. Looked
    // up by normal, so this is a lit sphere of glowing coal: the faces turned to the viewer burn
    // through the cracks between charred plates, the plates darkening to red-brown where the
    // faces turn away, lit faintly by the moon from above left, and the edge keeps an ember rim.
    // Plates large and cracks wide and soft-edged, so they read at the size the shape is shown
    // and do not swim as fine lines across its faces as it turns; the rim kept low, so the
    // shape's silhouette does not stand out as a hard bright edge.
    const Rgb crustDark = Hex(0x180706), crustLit = Hex(0x4a2a26), moon = Hex(0x8a84b8);
    Canvas c(256, 256);
    ForEachPixel(c, [&](int x, int y, Rgb& p) {
        const auto [nx, ny, nz] = LitSphereNormal(x, y);
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        // Negative y is up.
        const float diffuse = Clamp01(-0.45f * nx - 0.62f * ny + 0.64f * nz);
        // The crust breaks into plates; the cracks between them glow, hottest facing the viewer.
        const CellDistances plate = CellNoise(fx / 74.0f, fy / 74.0f, 64u);
        const float crack = 1.0f - SmoothStep(0.0f, 0.34f, plate.f2 - plate.f1);
        const float heat = SmoothStep(0.2f, 0.95f, nz);
        const float glow = Clamp01(crack * (0.45f + 0.55f * heat) + 0.35f * heat * heat);
        const Rgb fire = FireRamp(0.45f + 0.5f * glow);
        const float edge = std::pow(1.0f - nz, 2.2f);
        const Rgb coal = Mix(crustDark, crustLit, diffuse * diffuse) * (0.85f + 0.3f * static_cast<float>(plate.cell >> 24) / 255.0f);
        p = Mix(coal, fire, glow) + FireRamp(0.6f) * (0.3f * edge) + moon * (0.25f * std::pow(diffuse, 3.0f));
    });
    return c;
}

Canvas PaintCloudyTexture() {
    // Scene seven's sphere and arm look this picture up by their surface normals, so the disc
    // is what the sphere shows: a small world of its own, lit from the upper left by the cold
    // moon. Deep teal seas, grey-green lands, an ice cap, bands of cloud, a soft
    // terminator into a navy night side, and an aurora-green atmosphere on the limb (brightest
    // toward the light) that rims the sphere and every edge of the arm in the aurora's colour.
    // The forms are broad, so the arm's rods, sweeping across the disc, read as weathered metal.
    Canvas c(256, 256);
    ForEachPixel(c, [&](int x, int y, Rgb& p) {
        const auto [nx, ny, nz] = LitSphereNormal(x, y);
        const float lon = std::atan2(nx, nz), lat = std::asin(std::clamp(ny, -1.0f, 1.0f));
        const float land = Fbm(lon * 1.3f + 4.0f, lat * 1.6f, 43u, 4, 0.5f);
        const float isLand = SmoothStep(0.05f, 0.16f, land);
        const Rgb sea = Mix(Hex(0x0c2a48), Hex(0x1a4a66), Clamp01(0.5f + land));
        const Rgb ground = Mix(Hex(0x3e5048), Hex(0x6a6250), Clamp01(0.5f + 1.5f * Fbm(lon * 3.0f, lat * 3.0f, 44u, 3)));
        Rgb col = Mix(sea, ground, isLand);
        const float ice = SmoothStep(-0.62f, -0.74f, ny + 0.08f * Fbm(lon * 2.0f, 0.5f, 45u, 2));
        col = Mix(col, Hex(0xc8d8e4), ice);
        // Clouds: streaks along the latitudes, swirled a little.
        const float cloud = SmoothStep(0.1f, 0.45f, Fbm(lon * 1.2f + 2.0f * Fbm(lon, lat * 2.0f, 46u, 2), lat * 5.0f, 47u, 4));
        col = Mix(col, Hex(0xd0dce4), 0.75f * cloud);

        // Negative y is up; the light comes from above left and in front.
        const float diffuse = Clamp01(-0.5f * nx - 0.58f * ny + 0.64f * nz);
        const float day = SmoothStep(0.0f, 0.35f, diffuse);
        const float glint = std::pow(Clamp01(-0.3f * nx - 0.38f * ny + 0.88f * nz), 60.0f) * (1.0f - isLand) * (1.0f - cloud);
        const float limb = std::pow(1.0f - nz, 2.2f);
        const Rgb lit = col * (0.25f + 0.95f * diffuse) * day + Hex(0x0a1430) * (1.0f - day);
        const Rgb air = Hex(0x40d8a0) * (limb * (0.18f + 0.7f * Clamp01(0.3f + diffuse * 1.4f)));
        p = lit * (1.0f - 0.45f * limb) + air + Rgb{0.8f, 0.9f, 1.0f} * (0.6f * glint);
    });
    return c;
}

Canvas PaintStreaks() {
    // The tunnel's wall. The scene reads columns as depth (3000 / radius on its screen, so the
    // 256 columns run from the screen's edge deep into the middle, scrolling outward as the
    // tunnel flies on) and rows as the angle round it; the screen shows it at half size. So
    // every shape is broad and soft-edged (no feature under eight texels, which the half-size
    // screen and the squeezed far end would turn to moire): ribs every 32 columns, each lit on
    // its near face and falling into shadow at its far edge, so the wall reads in relief;
    // grooves every 64 rows; a cold light ring every 32 columns (every other one dimmer), which crowd together into a
    // bright vanishing point; and one bright stretch in
    // every 256 columns, so pools of light rush out of the depth as the tunnel scrolls.
    constexpr float kTwoPi = 6.2831853f;
    Canvas c(256, 256);
    ForEachPixel(c, [&](int x, int y, Rgb& p) {
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        const float t = static_cast<float>(x % 32) / 32.0f;
        const float relief = (0.15f + 0.85f * std::pow(SmoothStep(0.0f, 0.75f, t), 1.3f)) * (1.0f - 0.85f * SmoothStep(0.75f, 0.97f, t));
        const float s = static_cast<float>(y % 64);
        const float groove = SmoothStep(0.0f, 8.0f, s) * SmoothStep(64.0f, 56.0f, s);
        const float grooveLight = std::exp(-std::pow((s - 10.0f) / 3.0f, 2.0f));
        const float pool = 0.55f + 0.45f * std::pow(0.5f + 0.5f * std::cos((fx - 60.0f) * kTwoPi / 256.0f), 2.0f);
        const float grime = 0.88f + 0.12f * Fbm(fx / 32.0f, fy / 32.0f, 51u, 2, 0.5f, 8, 8);
        const float ring = std::exp(-std::pow((static_cast<float>(x % 32) - 22.0f) / 3.5f, 2.0f)) * (x % 64 < 32 ? 1.0f : 0.6f);
        // Each panel round the tunnel is a flat facet turned a little from its neighbour: lit
        // along one edge, darker toward the other, so the wall reads as a polygonal tube.
        // In the groove between panels the facets meet at one shade, so the wall tiles round.
        const float facet = 0.8f + (0.4f * SmoothStep(60.0f, 6.0f, s) - 0.2f) * groove;
        const Rgb wall = Mix(Hex(0x060e2c), Hex(0x5a9af0), relief * pool * facet) * (grime * (0.45f + 0.55f * groove));
        p = wall + Hex(0x4a80d0) * (0.35f * grooveLight * relief * pool) + Hex(0xa8d4ff) * ((0.6f + 0.4f * pool) * ring) + Hex(0x02040c);
    });
    return c;
}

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
        const float n = Fbm(u + warp * 1.0f, v, 6u, 3, 0.45f, 3, 2);
        // Flames: bright ridges where the noise crosses zero, dark gaps between them.
        const float ridge = 1.0f - std::fabs(n) * 2.2f;
        const float body = Fbm(u * 0.66f, v * 0.5f, 9u, 2, 0.5f, 2, 1) * 0.35f;
        // Mostly dark with bright tongues, so the layer does not wash the picture out when added.
        const float heat = std::pow(Clamp01(ridge), 1.8f) * 0.95f + body * 0.6f + 0.05f;
        // Each strip of the scene's fire layer runs u = 0 ... 255 from one end to the other:
        // the first and last columns fade to black so the strips end softly, not on a cut edge.
        const float fx = static_cast<float>(x);
        const float ends = SmoothStep(0.0f, 64.0f, fx) * SmoothStep(255.0f, 191.0f, fx);
        p = FireRamp(heat) * ends;
    });
    return c;
}

Canvas PaintMountainRing() {
    // The view out of the ring from its centre, ray marched: row y is the ring's wall at height
    // 1278 (1 - y / 256) and radius 1280, column x the angle 2 pi x / 1024, so the picture wraps
    // by construction. A low lilac glow stands behind the crests on one side of the ring, and
    // the world's half turn sweeps the walker from the glow's backlit peaks to their lit faces.
    // The top rows are the flat sky colour that the scene paints above the ring.
    constexpr int kW = 1024, kH = 256;
    constexpr float kEye = 150.0f, kRadius = 1280.0f, kTop = 1278.0f;
    const Rgb top = Hex(0x24263E);
    Terrain t;
    t.height = [](float x, float z) {
        const float r = std::sqrt(x * x + z * z);
        const float m = RidgedFbm(x / 5200.0f, z / 5200.0f, 21u, 6);
        const float swell = 0.5f + 0.5f * Fbm(x / 9000.0f, z / 9000.0f, 26u, 2);
        return SmoothStep(1500.0f, 4200.0f, r) * (250.0f + 4200.0f * m * std::sqrt(m) * (0.5f + swell)) + 30.0f * Fbm(x / 400.0f, z / 400.0f, 22u, 3);
    };
    t.albedo = [](float x, float y, float z, float, float ny, float) {
        const float strata = 0.8f + 0.25f * Fbm(x / 900.0f + y / 90.0f, z / 900.0f, 23u, 3);
        const Rgb rock = Mix(Hex(0x6a5a74), Hex(0x84747e), Clamp01(0.5f + Fbm(x / 300.0f, z / 300.0f, 24u, 3))) * strata;
        const float snowAt = 1500.0f + 500.0f * Fbm(x / 700.0f, z / 700.0f, 25u, 3);
        const float snow = SmoothStep(snowAt, snowAt + 250.0f, y) * SmoothStep(0.3f, 0.6f, ny);
        const float meadow = SmoothStep(300.0f, 60.0f, y) * SmoothStep(0.8f, 0.95f, ny);
        return Mix(Mix(rock, Hex(0x4a5040), meadow), Hex(0xe4e2f0), snow);
    };
    const V3 glow = Normalize3({0.8f, 0.0f, 0.6f});
    t.sky = [glow, top](V3 d) {
        const float toward = std::max(0.0f, d.x * glow.x + d.z * glow.z);
        const Rgb base = Mix(Hex(0x7a6a98), top, std::sqrt(SmoothStep(0.0f, 0.68f, d.y)));
        return base + Rgb{0.5f, 0.32f, 0.3f} * (std::pow(toward, 6.0f) * std::exp(-std::max(0.0f, d.y) * 9.0f));
    };
    t.toLight = Normalize3({-0.45f, 0.75f, -0.35f});
    t.light = Rgb{0.8f, 0.7f, 0.72f};
    t.skyLight = Rgb{0.34f, 0.32f, 0.5f};
    t.hazeDistance = 9000.0f;
    t.nearDistance = 1000.0f;
    t.farDistance = 40000.0f;
    t.maxHeight = 5200.0f;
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
    // Exactly the scene's sky at the top, so the ring's upper edge does not show.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < kW; ++x) c.at(x, y) = Mix(top, c.at(x, y), SmoothStep(20.0f, 40.0f, static_cast<float>(y)));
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
        const float rimK = std::pow(edge, 2.4f) * Clamp01(nx * rim.x + ny * rim.y) * (1.0f - 0.8f * down);
        const float sheen = std::pow(Clamp01(lambert), 6.0f);
        const float n = Fbm(static_cast<float>(x) * 0.03f, static_cast<float>(y) * 0.03f, f.seed, 4) * 0.03f;
        const Rgb ambient = f.sky * (0.35f + 0.65f * up) + f.ground * down;
        const Rgb lit = f.keyColour * diffuse + ambient * occlusion;
        p = f.cloth * lit * (1.0f + n) + f.rimColour * rimK + f.keyColour * (0.08f * sheen);
    });
    return c;
}

Canvas PaintWalkerLight() {
    // A dusty violet travelling coat under the lilac moon, high on the left and in front; the
    // low warm glow on the far horizon rims the right and lower edges; the sky's blue fills
    // from above and the dark meadow gives almost nothing back.
    return PaintFigureLight({Hex(0xb490d0), {-0.62f, -0.6f, 0.5f}, Rgb{1.25f, 1.15f, 1.3f}, Rgb{0.22f, 0.24f, 0.42f},
                             Rgb{0.06f, 0.05f, 0.07f}, {0.8f, 0.45f, 0.0f}, Rgb{0.9f, 0.55f, 0.28f}, 61u});
}

Canvas PaintHopperLight() {
    // The same coat by the camp fire: warm light from low on the left, where the fire burns,
    // the violet night from above, the moon's cool rim on the upper right.
    return PaintFigureLight({Hex(0xb494cc), {-0.8f, 0.25f, 0.45f}, Rgb{1.35f, 0.9f, 0.6f}, Rgb{0.2f, 0.17f, 0.38f},
                             Rgb{0.16f, 0.08f, 0.05f}, {0.7f, -0.7f, 0.0f}, Rgb{0.5f, 0.58f, 1.0f}, 63u});
}

Canvas PaintLiquidBlob() {
    // Scene three's blob looks this picture up by its corners' normals (each face only adds a
    // constant tint), so it is what a smooth liquid surface reflects: the night sky darkening
    // to the zenith, a pale band at the horizon that runs on without a break into the dark
    // lake below, a brighter grazing rim, and the spire's blue star as one broad soft highlight
    // high on the right. Every term is continuous and slow: the faces interpolate the normals
    // linearly, and anything sharper than a facet would draw the facet's outline.
    Canvas c(256, 256);
    ForEachPixel(c, [&](int x, int y, Rgb& p) {
        const auto [nx, ny, nz] = LitSphereNormal(x, y);
        // Negative y is up; the reflected view ray rises where the normal leans up.
        const float up = SmoothStep(0.0f, 1.0f, Clamp01(-ny)), down = SmoothStep(0.0f, 1.0f, Clamp01(ny));
        const Rgb horizon = Hex(0x34508a);
        const Rgb env = ny < 0.0f ? Mix(horizon, Hex(0x142352), up) : Mix(horizon, Hex(0x0a1430), std::sqrt(down));
        const float band = std::exp(-(ny + 0.05f) * (ny + 0.05f) / 0.02f);
        const float rim = std::pow(1.0f - nz, 2.0f);
        const float star = Clamp01(0.42f * nx - 0.55f * ny + 0.72f * nz);
        const float glint = std::pow(star, 14.0f), sheen = std::pow(star, 4.0f);
        // The ice range's cold light from the upper left, as a wide faint lift on that side.
        const float ice = std::pow(Clamp01(-0.6f * nx - 0.5f * ny + 0.6f * nz), 3.0f);
        p = env + Hex(0x5a78b0) * (0.4f * band) + Hex(0x6a88c8) * (0.35f * rim) + Hex(0xd8e8ff) * (0.85f * glint) +
            Hex(0x3a5aa0) * (0.25f * sheen) + Hex(0x2a3a5a) * (0.3f * ice);
    });
    return c;
}

Canvas PaintEmberShape() {
    // Scene six's five-armed shape is the slain beast's ember heart: it rises out of the wound,
    // stays in front of all three paintings and scatters sparks. Looked up by normal, so this is
    // a lit sphere of glowing coal: a charred crust broken by cracks of fire that run white-hot
    // where they face the viewer and deep red toward the edge, the crust lit faintly by the moon
    // from above left and rimmed by its own heat. Wide cracks and a slow crust, so they stay
    // smooth when the faces stretch them.
    const Rgb crustDark = Hex(0x140605), crustLit = Hex(0x4a2a26), moon = Hex(0x8a84b8);
    Canvas c(256, 256);
    ForEachPixel(c, [&](int x, int y, Rgb& p) {
        const auto [nx, ny, nz] = LitSphereNormal(x, y);
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        // Negative y is up.
        const float diffuse = Clamp01(-0.45f * nx - 0.62f * ny + 0.64f * nz);
        const CellDistances cell = CellNoise(fx / 34.0f, fy / 34.0f, 64u);
        const float crack = 1.0f - SmoothStep(0.0f, 0.16f, cell.f2 - cell.f1);
        const float heat = Clamp01(0.55f + 0.45f * nz + 0.15f * Fbm(fx * 0.03f, fy * 0.03f, 62u, 3));
        const Rgb fire = FireRamp(0.45f + 0.55f * heat * heat);
        const float edge = std::pow(1.0f - nz, 2.0f);
        const Rgb crust = Mix(crustDark, crustLit, diffuse) * (0.85f + 0.3f * static_cast<float>(cell.cell >> 24) / 255.0f);
        p = Mix(crust, fire, crack * 0.95f) + FireRamp(0.55f) * (0.9f * edge) + moon * (0.25f * std::pow(diffuse, 3.0f));
    });
    return c;
}

Canvas PaintCloudyTexture() {
    // Scene seven's sphere and arm look this picture up by their surface normals, like the lit
    // spheres above, so the light is painted in: cloudy blue-grey metal lit from the upper left,
    // a tight highlight there, the rim falling off dark and cool. Without it the sphere is a
    // flat grey disc over the painting.
    Canvas c(256, 256);
    ForEachPixel(c, [&](int x, int y, Rgb& p) {
        const float u = static_cast<float>(x) / 256.0f * 4.0f, v = static_cast<float>(y) / 256.0f * 4.0f;
        const float w = Fbm(u, v, 41u, 3, 0.5f, 4, 4);
        const float n = Fbm(u + w, v - w, 42u, 6, 0.55f, 4, 4);
        const float t = Clamp01(0.5f + 0.6f * n);
        const Rgb cloud = Mix(Hex(0x26303e), Hex(0x9aa8c0), t * t);

        const auto [nx, ny, nz] = LitSphereNormal(x, y);
        // Negative y is up; the light comes from above left and in front.
        const float diffuse = Clamp01(-0.5f * nx - 0.58f * ny + 0.64f * nz);
        const float highlight = std::pow(Clamp01(-0.3f * nx - 0.38f * ny + 0.88f * nz), 40.0f);
        const float edge = std::pow(1.0f - nz, 1.6f);
        // A faint cool bounce on the lower right rim keeps the dark side from merging with the night.
        const float bounce = std::pow(1.0f - nz, 3.0f) * Clamp01(0.6f * nx + 0.5f * ny);
        const float shade = (0.22f + 1.05f * diffuse) * (1.0f - 0.6f * edge);
        p = cloud * Rgb{0.86f, 0.95f, 1.12f} * shade + Rgb{0.85f, 0.92f, 1.0f} * (highlight * 0.75f) +
            Rgb{0.12f, 0.22f, 0.4f} * bounce;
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
    // grooves every 64 rows; one cold light ring every 128 columns; and one bright stretch in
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
        const float pool = 0.35f + 0.65f * std::pow(0.5f + 0.5f * std::cos((fx - 60.0f) * kTwoPi / 256.0f), 2.0f);
        const float grime = 0.88f + 0.12f * Fbm(fx / 32.0f, fy / 32.0f, 51u, 2, 0.5f, 8, 8);
        const float ring = std::exp(-std::pow((static_cast<float>(x % 128) - 100.0f) / 4.5f, 2.0f));
        const Rgb wall = Mix(Hex(0x0c1c48), Hex(0x3c78d8), relief * pool) * (grime * (0.45f + 0.55f * groove));
        p = wall + Hex(0x4a80d0) * (0.35f * grooveLight * relief * pool) + Hex(0x90d0ff) * (0.9f * ring) + Hex(0x02040c);
    });
    return c;
}

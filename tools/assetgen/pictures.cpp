// The table of every picture the scenes load.
#include "tools/assetgen/pictures.h"

namespace {

Canvas Glow(Rgb halo, Rgb core, float rx = 0.92f, float ry = 0.92f, float haloPower = 2.2f, float corePower = 3.0f, float coreRadius = 0.35f,
            unsigned seed = 1u, float texture = 0.0f) {
    return PaintGlow(256, rx, ry, halo, core, haloPower, corePower, coreRadius, seed, texture);
}

}  // namespace

std::vector<PictureJob> AllPictures() {
    std::vector<PictureJob> p;
    // Scene one: the sky pan, titles and the fairies' glows.
    p.push_back({"PART1", 202, 512, 1280, false, "sky: mountains to clouded moon", PaintMoonSky});
    p.push_back({"PART1", 203, 256, 256, true, "dim oval glow (wings)", PaintFairyWing});
    p.push_back({"PART1", 204, 275, 65, true, "caption", [] { return PaintText(275, 65, "presents", "P052-Italic", 30, 12, 0.03f, 0.35f); }});
    p.push_back({"PART1", 205, 438, 74, true, "first title", [] { return PaintText(438, 74, "Tordune", "P052-Roman", 40, 10, 0.12f, 0.45f); }});
    p.push_back({"PART1", 206, 256, 256, true, "bright oval glow (birth flash)",
                 [] { return Glow({0.55f, 0.65f, 1.0f}, {1.0f, 1.0f, 1.0f}, 0.95f, 0.6f, 1.8f, 2.2f, 0.5f, 2u, 0.15f); }});
    p.push_back({"PART1", 207, 256, 256, true, "blue circular glow (bodies)", PaintFairyBody});
    p.push_back({"PART1", 208, 310, 74, true, "second title", [] { return PaintText(310, 74, "Harvela", "P052-Roman", 30, 10, 0.1f, 0.5f); }});
    // Scene two: the claws, sparks, fire, paddle.
    p.push_back({"PART2", 210, 1600, 300, false, "panorama: a creature's claws", PaintClaws});
    p.push_back({"PART2", 211, 256, 256, true, "soft orange glow (spark)", [] { return Glow({0.95f, 0.42f, 0.08f}, {1.0f, 0.9f, 0.6f}, 0.9f, 0.9f, 2.0f, 2.5f, 0.4f); }});
    p.push_back({"PART2", 212, 256, 256, false, "camp fire (tiles)", PaintFire});
    p.push_back({"PART2", 213, 256, 256, true, "grey pinwheel", PaintPinwheel});
    // Scene three: the valley, its reduced copy, the blue glows.
    p.push_back({"PART3", 4, 256, 256, false, "valley, reduced", PaintLiquidBlob});
    p.push_back({"PART3", 215, 512, 472, false, "dark landscape", PaintValley});
    // The star's stream: drawn at half level and small, so a broad halo and a large core.
    p.push_back({"PART3", 262, 256, 256, true, "light blue glow", [] { return Glow({0.3f, 0.55f, 1.0f}, {0.8f, 0.95f, 1.0f}, 0.92f, 0.92f, 1.5f, 2.0f, 0.5f); }});
    // Scene four: mountain ring, figure, fireflies.
    p.push_back({"PART4", 221, 1024, 256, false, "mountain ring (wraps)", PaintMountainRing});
    p.push_back({"PART4", 222, 256, 256, false, "purple lit sphere (figure)",
                 PaintWalkerLight});
    p.push_back({"PART4", 223, 256, 256, true, "soft yellow glow", [] { return Glow({0.95f, 0.75f, 0.2f}, {1.0f, 0.98f, 0.8f}, 0.9f, 0.9f, 2.2f, 2.5f, 0.4f); }});
    // Scene five: the alien world and the violet glow.
    p.push_back({"PART5", 229, 1024, 600, false, "alien landscape", PaintAlienWorld});
    p.push_back({"PART5", 230, 256, 256, true, "violet glow (serpent, swimmers)", PaintSerpentGlow});
    // Scene six: the three story paintings and the shape's texture.
    p.push_back({"PART6", 233, 512, 300, false, "roasting creature", PaintRoast});
    p.push_back({"PART6", 234, 256, 256, false, "bronze-green lit sphere (shape)", PaintEmberShape});
    p.push_back({"PART6", 235, 512, 768, false, "sword in a slain creature", PaintSword});
    p.push_back({"PART6", 236, 512, 1024, false, "man eating under jaws", PaintJaws});
    // Scene seven: the large painting, arm texture, emblem, glows, tunnel streaks.
    p.push_back({"PART7", 240, 1024, 768, false, "large dark landscape", PaintLake});
    p.push_back({"PART7", 241, 256, 256, false, "cloudy blue-grey", PaintCloudyTexture});
    p.push_back({"PART7", 242, 256, 256, true, "emblem", PaintEmblem});
    p.push_back({"PART7", 243, 256, 256, true, "bright blue glow (ring)", [] { return PaintRingGlow({0.34f, 0.34f, 0.62f}); }});
    p.push_back({"PART7", 244, 256, 256, true, "dim blue glow (ring on the sphere)", [] { return PaintRingGlow({0.16f, 0.16f, 0.3f}); }});
    p.push_back({"PART7", 245, 256, 256, false, "blue streaks (tiles)", PaintStreaks});
    // Scene eight: the bears, the figure, names, caption, title card.
    p.push_back({"PART8", 238, 355, 178, true, "title card", PaintTitleCard});
    p.push_back({"PART8", 247, 256, 256, false, "purple lit sphere (figure)",
                 PaintHopperLight});
    p.push_back({"PART8", 248, 512, 600, false, "bears by a camp fire", PaintBears});
    struct Name {
        int id, height, baseline;
        const char* text;
    };
    // Invented handles, one per line, all at one type size; heights as the scene lays them out.
    // The scene stacks each group's pictures height − 8 rows apart (first group 252, 254, 251,
    // 255, 253, 250, 249; second 257, 260, 259, 258, 256), so each baseline row is chosen to
    // put the lines of a group exactly 40 rows apart on screen.
    // kTopMargin moves every line down alike, so the first line clears the frame's top band.
    const Name names[] = {{249, 48, 30, "Quillon"},  {250, 53, 35, "Marrowlight"}, {251, 46, 31, "Oxbane"}, {252, 52, 34, "Vesper Reed"},
                          {253, 45, 32, "Lanthorn"}, {254, 47, 30, "Cinderwick"},  {255, 49, 33, "Hollis"}, {256, 48, 34, "Duskmere"},
                          {257, 42, 30, "Brannoch"}, {258, 48, 34, "Fennick"},     {259, 46, 32, "Gloam"},  {260, 52, 36, "Ivory Crow"}};
    constexpr int kTopMargin = 3;
    for (const Name& n : names)
        p.push_back({"PART8", n.id, 256, n.height, true, "name", [n] { return PaintName(256, n.height, n.baseline + kTopMargin, n.text); }});
    p.push_back({"PART8", 261, 266, 80, true, "caption", [] { return PaintText(266, 80, "thank you", "P052-Italic", 26, 16, 0.03f, 0.45f, true); }});
    return p;
}

// Every picture of the show: its resource type and id, size, encoding and painter.
#pragma once
#include <functional>
#include <vector>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/terrain.h"

struct PictureJob {
    const char* type;  // "PART1" ... "PART8"
    int id;
    int width, height;
    bool sprite;      // drawn additively or text: 4:4:4 colour, black borders
    const char* what;  // a few words for the contact sheet
    std::function<Canvas()> paint;
};

// All pictures, in resource order.
std::vector<PictureJob> AllPictures();

// Painters, grouped by kind (glows.cpp, text.cpp, textures.cpp, paintings_*.cpp).
Canvas PaintGlow(int size, float rx, float ry, Rgb halo, Rgb core, float haloPower, float corePower, float coreRadius, unsigned seed, float texture);
Canvas PaintFairyWing();
Canvas PaintFairyBody();
Canvas PaintPinwheel();
Canvas PaintEmblem();
Canvas PaintSerpentGlow();   // PART5 230
Canvas PaintRingGlow(Rgb colour);  // PART7 243, 244
// warm: in the closing scene's camp-fire light (cream letters, a warm halo) instead of cool white.
Canvas PaintText(int w, int h, const char* text, const char* font, float marginX, float marginY, float spacing, float glow, bool warm = false);
Canvas PaintName(int w, int h, int baseline, const char* text);
Canvas PaintTitleCard();
Canvas PaintFire();
Canvas PaintMountainRing();
// The light of the figure's coat as a lit sphere (looked up by normal): a wrapped key light,
// sky light from above, ground bounce from below, a rim of the second light toward `rim`.
struct FigureLight {
    Rgb cloth;           // the coat's colour
    V3 key;              // toward the key light (x right, y down, z toward the viewer)
    Rgb keyColour, sky, ground;
    V3 rim;              // the side the rim light comes from (x, y on the picture)
    Rgb rimColour;
    Rgb keyRimColour;    // the key light's own rim, on its side
    unsigned seed;
};
Canvas PaintFigureLight(const FigureLight& f);
Canvas PaintWalkerLight();  // scene four: moonlight high on the left, the ring's warm glow low right
Canvas PaintHopperLight();  // scene eight: the camp fire low on the left, the moon's cool rim
Canvas PaintEmberShape();
Canvas PaintLiquidBlob();
Canvas PaintCloudyTexture();
Canvas PaintStreaks();
Canvas PaintMoonSky();      // PART1 202
Canvas PaintClaws();        // PART2 210
Canvas PaintValley();       // PART3 215 (and its reduced copy, PART3 4)
Canvas PaintAlienWorld();   // PART5 229
Canvas PaintRoast();        // PART6 233
Canvas PaintSword();        // PART6 235
Canvas PaintJaws();         // PART6 236
Canvas PaintLake();         // PART7 240
Canvas PaintBears();        // PART8 248

/*
 * Feeds display modes to a ModeList and checks the resulting menu. Entry 0 is the window, so a
 * mode at table index i appears as entry i + 1, and both the preselection and the dialog result
 * depend on that shift. Modes go in through Offer, OfferModes or OfferDesktop, which differ in how
 * they treat repeats and sizes.
 */
#include <gtest/gtest.h>

#include "platform/mode_list.h"

namespace {

TEST(ModeList, KeepsUsableModesInOrderAndPreselectsTheRecommendedOne) {
    ModeList list;
    OfferModes(&list, {{640, 480, 16}, {640, 480, 32}, {512, 384, 32}});
    EXPECT_EQ(list.Labels(), (std::vector<std::string>{"Windowed mode", "640x480 16bpp", "640x480 32bpp", "512x384 32bpp"}));
    // 512x384 at 32 bits is the third mode kept, so its table index is 2 and its menu entry 3.
    EXPECT_EQ(list.DefaultMode(), 2);
    EXPECT_EQ(list.PreselectedEntry(), 3);
}

TEST(ModeList, FiltersSizesAndDepths) {
    struct Case {
        DisplayMode mode;
        bool kept;
    };
    // The kept sizes mix widths 512 and 640 with heights from 384 to 480; 15 bits is already too
    // shallow, while 16 is enough.
    const Case cases[] = {
        {{800, 600, 32}, false}, {{320, 240, 16}, false}, {{640, 480, 8}, false}, {{512, 384, 8}, false},
        {{640, 384, 32}, true},  {{512, 480, 24}, true},  {{640, 400, 16}, true}, {{512, 400, 15}, false},
        {{1024, 768, 32}, false}, {{640, 600, 32}, false},
    };
    for (const Case& c : cases) {
        ModeList list;
        EXPECT_EQ(list.Offer(c.mode), c.kept) << ModeLabel(c.mode);
        EXPECT_EQ(list.Count(), c.kept ? 1 : 0);
    }
}

TEST(ModeList, WindowedPreselectedWithoutTheRecommendedMode) {
    ModeList list;
    // 512x384 at 16 bits is kept but not preselected: the depth must match too.
    OfferModes(&list, {{640, 480, 32}, {512, 384, 16}, {800, 600, 32}});
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.DefaultMode(), -1);
    EXPECT_EQ(list.PreselectedEntry(), 0);
    ModeList none;
    EXPECT_EQ(none.Labels(), std::vector<std::string>{"Windowed mode"});
    EXPECT_EQ(none.PreselectedEntry(), 0);
}

TEST(ModeList, DialogResultNamesTheModeOneBelowIt) {
    ModeList list;
    OfferModes(&list, {{640, 480, 16}, {640, 480, 32}, {512, 384, 32}});
    EXPECT_EQ(list.ForDialogResult(-1), nullptr);
    EXPECT_EQ(list.ForDialogResult(0), nullptr);  // windowed
    ASSERT_NE(list.ForDialogResult(1), nullptr);
    EXPECT_EQ(*list.ForDialogResult(1), (DisplayMode{640, 480, 16}));
    EXPECT_EQ(*list.ForDialogResult(3), (DisplayMode{512, 384, 32}));
    EXPECT_EQ(list.ForDialogResult(4), nullptr);
}

TEST(ModeList, RefreshRateRepeatsAppearOnce) {
    // The display reports one entry per refresh rate.
    ModeList list;
    // The last repeat follows a different kept mode, so comparing neighbours alone would not catch
    // it.
    OfferModes(&list, {{640, 480, 32}, {640, 480, 32}, {800, 600, 32}, {640, 480, 16}, {640, 480, 32}});
    EXPECT_EQ(list.Labels(), (std::vector<std::string>{"Windowed mode", "640x480 32bpp", "640x480 16bpp"}));
}

TEST(ModeList, TheDesktopIsOfferedScaledWhenNo512x384ModeIs) {
    ModeList list;
    OfferModes(&list, {{640, 480, 32}, {1920, 1080, 32}});
    // The desktop's size would fail the filter that Offer applies, yet it gets an entry, marked by
    // the fourth field of DisplayMode.
    list.OfferDesktop(1920, 1080);
    EXPECT_EQ(list.Labels(),
              (std::vector<std::string>{"Windowed mode", "640x480 32bpp", "Full screen 1920x1080 (scaled)"}));
    ASSERT_NE(list.ForDialogResult(2), nullptr);
    EXPECT_EQ(*list.ForDialogResult(2), (DisplayMode{1920, 1080, 32, true}));
    EXPECT_EQ(list.PreselectedEntry(), 0);  // still the window

    // A 512x384 mode at any depth shows the picture itself: no scaled entry then.
    for (int32_t bits : {16, 32}) {
        ModeList old;
        OfferModes(&old, {{512, 384, bits}, {640, 480, 32}});
        old.OfferDesktop(1024, 768);
        EXPECT_EQ(old.Count(), 2) << bits;
    }
    ModeList none;
    none.OfferDesktop(0, 0);  // the desktop's size unknown
    EXPECT_EQ(none.Count(), 0);
}

TEST(ModeList, TableHoldsAtMostOneHundredModes) {
    ModeList list;
    // Offer itself keeps repeats, unlike OfferModes, so one mode can fill the table; offers beyond
    // kCapacity leave the count unchanged.
    for (int i = 0; i < 150; ++i) list.Offer({640, 480, 32});
    EXPECT_EQ(list.Count(), ModeList::kCapacity);
}

}  // namespace

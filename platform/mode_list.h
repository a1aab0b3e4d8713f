// The full-screen modes the start-up dialog offers: the display's modes filtered to the few
// sizes and depths the 512x384 picture can be centred in, with their drop-down labels.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct DisplayMode {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bits = 0;  // bits per pixel as stored: 16, 24 or 32 for the modes kept
    // The desktop's own mode, the picture scaled to it (no mode change): "Full screen WxH (scaled)".
    bool scaled = false;
    bool operator==(const DisplayMode&) const = default;
};

class ModeList {
public:
    static constexpr int kCapacity = 100;

    // Offers one mode the display reports, in enumeration order. Keeps it when the width is 512
    // or 640, the height 384, 400 or 480 and the depth 16, 24 or 32 bits; returns whether it was kept.
    bool Offer(const DisplayMode& mode);

    // After the display's modes: when none of them is 512x384, the desktop's own size as one
    // more entry, full screen with the picture scaled (today's screens rarely offer the old sizes).
    void OfferDesktop(int32_t width, int32_t height);

    int32_t Count() const { return static_cast<int32_t>(modes_.size()); }
    const DisplayMode& Mode(int32_t i) const { return modes_[static_cast<size_t>(i)]; }
    // Index of 512x384 at 32 bits, -1 while none was offered.
    int32_t DefaultMode() const { return defaultMode_; }

    // The drop-down: "Windowed mode", then one "%dx%d %dbpp" line per kept mode.
    std::vector<std::string> Labels() const;
    // The drop-down entry selected at start: DefaultMode() + 1, else "Windowed mode" (with
    // nothing selected "Run" would quit, and few screens today offer 512x384).
    int32_t PreselectedEntry() const { return defaultMode_ < 0 ? 0 : defaultMode_ + 1; }

    // The mode a dialog result k >= 1 stands for (entry k is mode k - 1); nullptr otherwise.
    const DisplayMode* ForDialogResult(int32_t result) const;

private:
    std::vector<DisplayMode> modes_;
    int32_t defaultMode_ = -1;
};

// The label of one mode, "640x480 16bpp", or "Full screen 1920x1080 (scaled)".
std::string ModeLabel(const DisplayMode& mode);

// Offers a display's mode list to the filter with each size and depth once, in first-seen
// order: the display reports one entry per refresh rate, the list wants one per mode.
void OfferModes(ModeList* list, const std::vector<DisplayMode>& reported);

/*
 * Filters the reported modes and maps dialog results back to them. Entry 0 is windowed, so labels
 * and results both rely on the order of modes_. OfferDesktop must follow OfferModes, since it
 * looks at what was kept.
 */
#include "platform/mode_list.h"

#include <algorithm>
#include <cstdio>

bool ModeList::Offer(const DisplayMode& m) {
    const bool width = m.width == 512 || m.width == 640;
    const bool height = m.height == 384 || m.height == 400 || m.height == 480;
    const bool bits = m.bits == 16 || m.bits == 24 || m.bits == 32;
    if (!width || !height || !bits || Count() >= kCapacity) return false;
    // Count() is read before the push, so it is the index this mode is about to get.
    if (m.width == 512 && m.height == 384 && m.bits == 32) defaultMode_ = Count();
    modes_.push_back(m);
    return true;
}

void ModeList::OfferDesktop(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0 || Count() >= kCapacity) return;
    for (const DisplayMode& m : modes_)
        if (m.width == 512 && m.height == 384) return;
    // Added directly, as Offer would turn down a size such as 1920x1080.
    modes_.push_back({width, height, 32, true});
}

std::vector<std::string> ModeList::Labels() const {
    std::vector<std::string> labels{"Windowed mode"};
    for (const DisplayMode& m : modes_) labels.push_back(ModeLabel(m));
    return labels;
}

// With three modes, results 1 to 3 give modes 0 to 2, and -1, 0 and 4 give nullptr. The pointer is
// into modes_, so adding a mode may invalidate it.
const DisplayMode* ModeList::ForDialogResult(int32_t result) const {
    if (result < 1 || result > Count()) return nullptr;
    return &modes_[static_cast<size_t>(result - 1)];
}

std::string ModeLabel(const DisplayMode& m) {
    char text[64];
    if (m.scaled)
        std::snprintf(text, sizeof text, "Full screen %dx%d (scaled)", m.width, m.height);
    else
        std::snprintf(text, sizeof text, "%dx%d %dbpp", m.width, m.height, m.bits);
    return text;
}

void OfferModes(ModeList* list, const std::vector<DisplayMode>& reported) {
    std::vector<DisplayMode> seen;
    for (const DisplayMode& m : reported) {
        if (std::find(seen.begin(), seen.end(), m) != seen.end()) continue;
        seen.push_back(m);
        list->Offer(m);
    }
}

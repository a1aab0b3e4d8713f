/*
 * Looks up a DirectDraw error code in one constant table, where two flags per row decide at which
 * step of entering full screen its name is given out.
 */
#include "platform/win32/ddraw_errors.h"

namespace {

struct NamedError {
    uint32_t code;
    const char* name;
    bool atCooperativeLevel;
    bool atPrimarySurface;
};

// Keep one row per code: the search stops at the first match, so a second row would never be read.
constexpr NamedError kNamed[] = {
    {0x8007000E, "DDERR_OUTOFMEMORY", true, true},
    {0x80070057, "DDERR_INVALIDPARAMS", true, true},
    {0x88760082, "DDERR_INVALIDOBJECT", true, true},
    {0x8876023A, "DDERR_HWNDSUBCLASSED", true, false},
    {0x8876023B, "DDERR_HWNDALREADYSET", true, false},
    {0x88760245, "DDERR_EXCLUSIVEMODEALREADYSET", true, false},
    {0x8876005F, "DDERR_INCOMPATIBLEPRIMARY", false, true},
    {0x88760064, "DDERR_INVALIDCAPS", false, true},
    {0x88760091, "DDERR_INVALIDPIXELFORMAT", false, true},
    {0x887600B4, "DDERR_NOALPHAHW", false, true},
    {0x887600D4, "DDERR_NOCOOPERATIVELEVELSET", false, true},
    {0x887600E1, "DDERR_NOEXCLUSIVEMODE", false, true},
    {0x887600E6, "DDERR_NOFLIPHW", false, true},
    {0x88760104, "DDERR_NOOVERLAYHW", false, true},
    {0x88760154, "DDERR_NOZBUFFERHW", false, true},
    {0x8876017C, "DDERR_OUTOFVIDEOMEMORY", false, true},
    {0x88760233, "DDERR_NODIRECTDRAWHW", false, true},
    {0x88760234, "DDERR_PRIMARYSURFACEALREADYEXISTS", false, true},
    {0x88760235, "DDERR_NOEMULATION", false, true},
    {0x8876024E, "DDERR_UNSUPPORTEDMODE", false, true},
    {0x8876024F, "DDERR_NOMIPMAPHW", false, true},
};

}  // namespace

// The name is a string literal: it stays valid for the whole run and must not be freed.
const char* ReportedDirectDrawError(uint32_t code, FullscreenStep step) {
    for (const NamedError& e : kNamed) {
        if (e.code != code) continue;
        // A listed code can still give nullptr: 0x8876023A has its name at kCooperativeLevel but
        // none at kPrimarySurface.
        const bool reported = step == FullscreenStep::kCooperativeLevel ? e.atCooperativeLevel : e.atPrimarySurface;
        return reported ? e.name : nullptr;
    }
    return nullptr;
}

/*
 * Runs a table of DirectDraw error codes through ReportedDirectDrawError and checks which name, if
 * any, comes back for each of the two full-screen set-up steps. Each code is asked for at both
 * steps, so a name that turns up at the wrong step fails just as a missing one does. A null
 * pointer stands for a code that is not reported.
 */
#include <gtest/gtest.h>

#include "platform/win32/ddraw_errors.h"

namespace {

using Step = FullscreenStep;

TEST(DirectDrawErrors, NamesExactlyTheCodesEachStepReports) {
    struct Case {
        uint32_t code;
        const char* atCooperativeLevel;  // nullptr: fails silently
        const char* atPrimarySurface;
    };
    // The first three codes have a name at both steps, the next three only at the cooperative
    // level. For example, 0x8876023A must give DDERR_HWNDSUBCLASSED there and null at the primary
    // surface.
    const Case cases[] = {
        {0x8007000E, "DDERR_OUTOFMEMORY", "DDERR_OUTOFMEMORY"},
        {0x80070057, "DDERR_INVALIDPARAMS", "DDERR_INVALIDPARAMS"},
        {0x88760082, "DDERR_INVALIDOBJECT", "DDERR_INVALIDOBJECT"},
        {0x8876023A, "DDERR_HWNDSUBCLASSED", nullptr},
        {0x8876023B, "DDERR_HWNDALREADYSET", nullptr},
        {0x88760245, "DDERR_EXCLUSIVEMODEALREADYSET", nullptr},
        {0x8876005F, nullptr, "DDERR_INCOMPATIBLEPRIMARY"},
        {0x88760064, nullptr, "DDERR_INVALIDCAPS"},
        {0x88760091, nullptr, "DDERR_INVALIDPIXELFORMAT"},
        {0x887600B4, nullptr, "DDERR_NOALPHAHW"},
        {0x887600D4, nullptr, "DDERR_NOCOOPERATIVELEVELSET"},
        {0x887600E1, nullptr, "DDERR_NOEXCLUSIVEMODE"},
        {0x887600E6, nullptr, "DDERR_NOFLIPHW"},
        {0x88760104, nullptr, "DDERR_NOOVERLAYHW"},
        {0x88760154, nullptr, "DDERR_NOZBUFFERHW"},
        {0x8876017C, nullptr, "DDERR_OUTOFVIDEOMEMORY"},
        {0x88760233, nullptr, "DDERR_NODIRECTDRAWHW"},
        {0x88760234, nullptr, "DDERR_PRIMARYSURFACEALREADYEXISTS"},
        {0x88760235, nullptr, "DDERR_NOEMULATION"},
        {0x8876024E, nullptr, "DDERR_UNSUPPORTEDMODE"},
        {0x8876024F, nullptr, "DDERR_NOMIPMAPHW"},
        // Codes with no message: unsupported, surface lost, a generic failure, success.
        {0x80004001, nullptr, nullptr},
        {0x887601C2, nullptr, nullptr},
        {0x80004005, nullptr, nullptr},
        {0x00000000, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const char* coop = ReportedDirectDrawError(c.code, Step::kCooperativeLevel);
        const char* primary = ReportedDirectDrawError(c.code, Step::kPrimarySurface);
        // Adds the code in hex to failures below, since the assertions themselves show only names
        // or pointers.
        SCOPED_TRACE(testing::Message() << std::hex << c.code);
        if (c.atCooperativeLevel) {
            // A missing name ends the whole test here, while a wrong name or an unexpected one
            // lets the remaining rows run.
            ASSERT_NE(coop, nullptr);
            EXPECT_STREQ(coop, c.atCooperativeLevel);
        } else {
            EXPECT_EQ(coop, nullptr);
        }
        if (c.atPrimarySurface) {
            ASSERT_NE(primary, nullptr);
            EXPECT_STREQ(primary, c.atPrimarySurface);
        } else {
            EXPECT_EQ(primary, nullptr);
        }
    }
}

}  // namespace

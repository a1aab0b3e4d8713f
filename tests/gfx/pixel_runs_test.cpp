// Every form of every pixel loop the processor runs (plain, SSE2, AVX2, AVX-512) gives the bytes
// of the arithmetic written out, on random pixels, for run lengths that exercise the four-,
// eight- and sixteen-pixel blocks and every tail, at unaligned starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <span>
#include <vector>

#include "gfx/pixel_runs.h"
#include "pixel_test_util.h"

namespace {
using pixtest::PixelSource;

// Levels that matter: nothing, one step, the middle, the top of a byte, the 16-bit top.
constexpr uint32_t kByteLevels[] = {0, 1, 127, 128, 254, 255};
constexpr uint32_t kFadeLevels[] = {0, 1, 128, 255, 256, 257, 511, 4660, 65535};

std::span<const PixelRuns* const> Forms() { return AvailablePixelRuns(); }

// Calls op on a copy of the same random destination for every form; all copies must match
// the expected bytes. The runs start at offsets 0 ... 3 and are 0 ... 100 pixels long.
template <typename Op, typename Expect>
void CheckAllForms(uint32_t seed, Op op, Expect expect) {
    PixelSource rnd(seed);
    for (int trial = 0; trial < 300; ++trial) {
        const int32_t offset = rnd.Int(0, 3), n = rnd.Int(0, 100);
        std::vector<uint32_t> original(128);
        rnd.Fill(original.data(), original.size());
        std::vector<uint32_t> want = original;
        expect(want.data() + offset, n, trial);
        for (const PixelRuns* form : Forms()) {
            std::vector<uint32_t> got = original;
            op(*form, got.data() + offset, n, trial);
            ASSERT_EQ(got, want) << form->name << " trial " << trial << " n " << n;
        }
    }
}

TEST(PixelRuns, ScaleAgrees) {
    CheckAllForms(
        1, [](const PixelRuns& f, uint32_t* p, int32_t n, int t) { f.scale(p, n, kFadeLevels[t % 9]); },
        [](uint32_t* p, int32_t n, int t) {
            const uint32_t l = kFadeLevels[t % 9];
            for (int32_t i = 0; i < n; ++i) {
                uint32_t r = 0;  // a 16-bit product per byte, bits 8 ... 15 kept
                for (int k = 0; k < 4; ++k) r |= (((pixtest::Byte(p[i], k) * l) & 0xFFFF) >> 8) << (8 * k);
                p[i] = r;
            }
        });
}

TEST(PixelRuns, AddGreyAgrees) {
    CheckAllForms(
        2, [](const PixelRuns& f, uint32_t* p, int32_t n, int t) { f.addGrey(p, n, (t * 37) % 256); },
        [](uint32_t* p, int32_t n, int t) {
            const uint32_t g = static_cast<uint32_t>(t * 37) % 256;
            for (int32_t i = 0; i < n; ++i) p[i] = pixtest::RefAdd(p[i], g * 0x01010101u);
        });
}

// The source starts at every offset from the destination within a 64-byte line.
TEST(PixelRuns, AddScaledAgrees) {
    PixelSource rnd(3);
    std::vector<uint32_t> src(128);
    rnd.Fill(src.data(), src.size());
    CheckAllForms(
        4, [&](const PixelRuns& f, uint32_t* p, int32_t n, int t) { f.addScaled(p, src.data() + t % 16, n, kByteLevels[t % 6]); },
        [&](uint32_t* p, int32_t n, int t) {
            for (int32_t i = 0; i < n; ++i)
                p[i] = pixtest::RefAdd(p[i], pixtest::RefScale(src[t % 16 + i], kByteLevels[t % 6]));
        });
}

// Steps of nothing (one column all along) and of the least fraction, below, at and above one
// pixel, from a start that is not a whole pixel.
constexpr uint32_t kSteps[] = {0, 1, 16384, 32768, 65536, 65537, 98304, 3 * 65536 + 123};
uint32_t Step(int t) { return kSteps[static_cast<size_t>(t) % std::size(kSteps)]; }

TEST(PixelRuns, AddStretchedAgrees) {
    PixelSource rnd(5);
    std::vector<uint32_t> src(512);
    rnd.Fill(src.data(), src.size());
    CheckAllForms(
        6, [&](const PixelRuns& f, uint32_t* p, int32_t n, int t) { f.addStretched(p, src.data(), n, 4660u * t, Step(t)); },
        [&](uint32_t* p, int32_t n, int t) {
            uint32_t acc = 4660u * t;
            for (int32_t i = 0; i < n; ++i, acc += Step(t)) p[i] = pixtest::RefAdd(p[i], src[acc >> 16]);
        });
}

TEST(PixelRuns, AddStretchedScaledAgrees) {
    PixelSource rnd(7);
    std::vector<uint32_t> src(512);
    rnd.Fill(src.data(), src.size());
    CheckAllForms(
        8,
        [&](const PixelRuns& f, uint32_t* p, int32_t n, int t) {
            f.addStretchedScaled(p, src.data(), n, 4660u * t, Step(t), kByteLevels[t % 6]);
        },
        [&](uint32_t* p, int32_t n, int t) {
            uint32_t acc = 4660u * t;
            for (int32_t i = 0; i < n; ++i, acc += Step(t))
                p[i] = pixtest::RefAdd(p[i], pixtest::RefScale(src[acc >> 16], kByteLevels[t % 6]));
        });
}

// Both sources random; the destination is a third buffer, or one of the sources itself, and the
// other sources start at every offset from it within a 64-byte line. The levels sum to 255 as in
// a dissolve, or the second is 255 whatever the first, so the sums of the two scaled bytes
// saturate.
TEST(PixelRuns, CrossFadeAgrees) {
    PixelSource rnd(9);
    std::vector<uint32_t> other(128);
    rnd.Fill(other.data(), other.size());
    auto levelA = [](int t) { return kByteLevels[(t / 3) % 6]; };
    auto levelB = [&](int t) { return (t / 18) % 2 == 0 ? 255 - levelA(t) : 255; };
    auto sourceOffset = [](int t) { return (t / 7) % 16; };
    CheckAllForms(
        10,
        [&](const PixelRuns& f, uint32_t* p, int32_t n, int t) {
            const uint32_t la = levelA(t), lb = levelB(t);
            const uint32_t* o = other.data() + sourceOffset(t);
            switch (t % 3) {
            case 0: f.crossFade(p, p, o, n, la, lb); break;       // into the first source
            case 1: f.crossFade(p, o, p, n, la, lb); break;       // into the second
            default: f.crossFade(p, o, o + 7, n, la, lb); break;
            }
        },
        [&](uint32_t* p, int32_t n, int t) {
            const uint32_t la = levelA(t), lb = levelB(t);
            for (int32_t i = 0; i < n; ++i) {
                const uint32_t* o = other.data() + sourceOffset(t);
                const uint32_t a = t % 3 == 0 ? p[i] : o[i];
                const uint32_t b = t % 3 == 0 ? o[i] : t % 3 == 1 ? p[i] : o[7 + i];
                p[i] = pixtest::RefAdd(pixtest::RefScale(a, la), pixtest::RefScale(b, lb));
            }
        });
}

// Reads past `last` repeat the last column; steps shrink, keep and enlarge.
TEST(PixelRuns, CopyStretchedAgrees) {
    PixelSource rnd(11);
    std::vector<uint32_t> src(512);
    rnd.Fill(src.data(), src.size());
    auto last = [](int t) { return static_cast<uint32_t>(20 + t % 7 * 50); };
    CheckAllForms(
        12,
        [&](const PixelRuns& f, uint32_t* p, int32_t n, int t) {
            f.copyStretched(p, src.data(), n, 4660u * t, Step(t), last(t));
        },
        [&](uint32_t* p, int32_t n, int t) {
            uint32_t acc = 4660u * t;
            for (int32_t i = 0; i < n; ++i, acc += Step(t)) p[i] = src[std::min(acc >> 16, last(t))];
        });
}

TEST(PixelRuns, AvailableFormsStartPlainAndTheActiveOneIsTheWidest) {
    const auto forms = AvailablePixelRuns();
    ASSERT_FALSE(forms.empty());
    EXPECT_EQ(forms.front(), &kPlainRuns);
    EXPECT_EQ(&ActivePixelRuns(), forms.back());
#if defined(HARVELA_HAVE_SSE2)
    EXPECT_EQ(forms[1], &kSse2Runs);
#endif
#if defined(HARVELA_HAVE_AVX2)
    __builtin_cpu_init();
    const bool avx512 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f") &&
                        __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl");
    EXPECT_EQ(std::find(forms.begin(), forms.end(), &kAvx2Runs) != forms.end(), __builtin_cpu_supports("avx2") != 0);
    EXPECT_EQ(forms.back() == &kAvx512Runs, avx512);
#endif
}

}  // namespace

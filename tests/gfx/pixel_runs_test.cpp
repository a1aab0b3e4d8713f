// Both forms of every pixel loop (plain and, where built, SSE2) give the bytes of the arithmetic
// written out, on seeded random cases over the whole input range: runs from empty up to the
// framebuffer width at unaligned starts (every block and every tail), levels anywhere in their
// range, and for the stretched reads start positions anywhere in 16.16 (so that some runs wrap
// round past 2^32), steps that magnify, keep and minify, and copies clamped at any column.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <vector>

#include "gfx/framebuffer.h"
#include "gfx/pixel_runs.h"
#include "pixel_test_util.h"

namespace {
using pixtest::PixelSource;
using pixtest::RefAdd;
using pixtest::RefScale;

constexpr int kTrials = 3000;
constexpr uint32_t kPixelStep = 65536;  // one source pixel a destination pixel, in 16.16

// A source row as wide as a 16.16 position can reach (columns 0 ... 65535), so that every start
// and every wrapped run reads inside it.
const std::vector<uint32_t>& WideRow() {
    static const std::vector<uint32_t> row = [] {
        std::vector<uint32_t> r(65536);
        PixelSource(21).Fill(r.data(), r.size());
        return r;
    }();
    return row;
}

// One random run and the parameters of every loop; each test reads what its loop takes.
struct Case {
    int32_t offset = 0, n = 0;      // the run starts at offset 0 ... 3 of the buffer
    uint32_t fadeLevel = 0;         // 0 ... 65535
    uint32_t levelA = 0, levelB = 0;  // 0 ... 255
    int32_t sourceOffset = 0;       // 0 ... 15 pixels from the destination's start
    uint32_t acc = 0, step = 0;     // stretched reads
    uint32_t last = 0;              // the last column a copy reads
    int into = 0;                   // a cross-fade into the first source, the second, or a third buffer
};

// Mostly the ends of a range and the values beside them, else anywhere in it.
uint32_t EdgeOrAny(PixelSource& rnd, uint32_t top) {
    const uint32_t edges[] = {0, 1, top / 2, top / 2 + 1, top - 1, top};
    return rnd.Int(0, 3) == 0 ? edges[rnd.Int(0, 5)] : static_cast<uint32_t>(rnd.Int(0, static_cast<int32_t>(top)));
}

Case RandomCase(PixelSource& rnd) {
    Case c;
    c.offset = rnd.Int(0, 3);
    // A quarter of the runs short, where the tails and the first blocks meet.
    c.n = rnd.Int(0, 3) == 0 ? rnd.Int(0, 20) : rnd.Int(0, kScreenWidth);
    c.fadeLevel = EdgeOrAny(rnd, 65535);
    c.levelA = EdgeOrAny(rnd, 255);
    c.levelB = rnd.Int(0, 1) == 0 ? 255 - c.levelA : EdgeOrAny(rnd, 255);  // a dissolve, or sums that saturate
    c.sourceOffset = rnd.Int(0, 15);
    c.into = rnd.Int(0, 2);
    switch (rnd.Int(0, 3)) {
        case 0: c.step = static_cast<uint32_t>(rnd.Int(0, kPixelStep)); break;                 // magnifying
        case 1: c.step = kPixelStep + static_cast<uint32_t>(rnd.Int(-3, 3)); break;            // about one pixel
        case 2: c.step = static_cast<uint32_t>(rnd.Int(kPixelStep, 16 * kPixelStep)); break;  // minifying
        default: c.step = static_cast<uint32_t>(rnd.Int(0, 4)) * kPixelStep; break;           // whole pixels
    }
    const uint32_t fraction = static_cast<uint32_t>(rnd.Int(0, kPixelStep - 1));
    const uint32_t reach = static_cast<uint32_t>(c.n) * c.step;  // below 2^32: n <= 512, step <= 2^20
    switch (rnd.Int(0, 2)) {
        case 0: c.acc = (static_cast<uint32_t>(rnd.Int(0, 64)) << 16) + fraction; break;  // near the first column
        case 1: c.acc = 0u - static_cast<uint32_t>(rnd.Int(0, static_cast<int32_t>(reach / 2))); break;  // wraps round
        default: c.acc = static_cast<uint32_t>(rnd.Int(0, 65535)) << 16 | fraction; break;  // anywhere
    }
    // The clamp of a copy at a column the run reaches (or one either side), else anywhere.
    const uint32_t reached = (c.acc + static_cast<uint32_t>(rnd.Int(0, std::max(c.n - 1, 0))) * c.step) >> 16;
    c.last = rnd.Int(0, 1) == 0 ? std::min<uint32_t>(65535, reached + static_cast<uint32_t>(rnd.Int(-1, 1)))
                                : static_cast<uint32_t>(rnd.Int(0, 65535));
    return c;
}

// For each of kTrials random cases, calls op on a copy of the same random destination for every
// form; every copy must equal the one expect made, the pixels round the run included.
template <typename Op, typename Expect>
void CheckAllForms(uint32_t seed, Op op, Expect expect) {
    PixelSource rnd(seed);
    for (int trial = 0; trial < kTrials; ++trial) {
        const Case c = RandomCase(rnd);
        std::vector<uint32_t> original(kScreenWidth + 8);
        rnd.Fill(original.data(), original.size());
        std::vector<uint32_t> want = original;
        expect(want.data() + c.offset, c);
        for (const PixelRuns* form : AvailablePixelRuns()) {
            std::vector<uint32_t> got = original;
            op(*form, got.data() + c.offset, c);
            ASSERT_EQ(got, want) << form->name << " trial " << trial << " n " << c.n << " acc " << c.acc << " step "
                                 << c.step << " last " << c.last << " levels " << c.levelA << "," << c.levelB;
        }
    }
}

// Random pixels as wide as any run with its source offset.
std::vector<uint32_t> RandomSource(uint32_t seed) {
    std::vector<uint32_t> src(kScreenWidth + 16);
    PixelSource(seed).Fill(src.data(), src.size());
    return src;
}

TEST(PixelRuns, ScaleAgrees) {
    CheckAllForms(
        1, [](const PixelRuns& f, uint32_t* p, const Case& c) { f.scale(p, c.n, c.fadeLevel); },
        [](uint32_t* p, const Case& c) {
            for (int32_t i = 0; i < c.n; ++i) {
                uint32_t r = 0;  // a 16-bit product per byte, bits 8 ... 15 kept
                for (int k = 0; k < 4; ++k) r |= (((pixtest::Byte(p[i], k) * c.fadeLevel) & 0xFFFF) >> 8) << (8 * k);
                p[i] = r;
            }
        });
}

TEST(PixelRuns, AddGreyAgrees) {
    CheckAllForms(
        2, [](const PixelRuns& f, uint32_t* p, const Case& c) { f.addGrey(p, c.n, c.levelA); },
        [](uint32_t* p, const Case& c) {
            for (int32_t i = 0; i < c.n; ++i) p[i] = RefAdd(p[i], c.levelA * 0x01010101u);
        });
}

// The source starts at every offset from the destination within a 64-byte line.
TEST(PixelRuns, AddScaledAgrees) {
    const std::vector<uint32_t> src = RandomSource(3);
    CheckAllForms(
        4,
        [&](const PixelRuns& f, uint32_t* p, const Case& c) {
            f.addScaled(p, src.data() + c.sourceOffset, c.n, c.levelA);
        },
        [&](uint32_t* p, const Case& c) {
            for (int32_t i = 0; i < c.n; ++i) p[i] = RefAdd(p[i], RefScale(src[c.sourceOffset + i], c.levelA));
        });
}

TEST(PixelRuns, AddStretchedAgrees) {
    const std::vector<uint32_t>& src = WideRow();
    CheckAllForms(
        6, [&](const PixelRuns& f, uint32_t* p, const Case& c) { f.addStretched(p, src.data(), c.n, c.acc, c.step); },
        [&](uint32_t* p, const Case& c) {
            uint32_t acc = c.acc;
            for (int32_t i = 0; i < c.n; ++i, acc += c.step) p[i] = RefAdd(p[i], src[acc >> 16]);
        });
}

TEST(PixelRuns, AddStretchedScaledAgrees) {
    const std::vector<uint32_t>& src = WideRow();
    CheckAllForms(
        8,
        [&](const PixelRuns& f, uint32_t* p, const Case& c) {
            f.addStretchedScaled(p, src.data(), c.n, c.acc, c.step, c.levelA);
        },
        [&](uint32_t* p, const Case& c) {
            uint32_t acc = c.acc;
            for (int32_t i = 0; i < c.n; ++i, acc += c.step) p[i] = RefAdd(p[i], RefScale(src[acc >> 16], c.levelA));
        });
}

// The destination is a third buffer, or one of the sources itself, the other source starting
// at any offset from it within a 64-byte line.
TEST(PixelRuns, CrossFadeAgrees) {
    const std::vector<uint32_t> other = RandomSource(9);
    CheckAllForms(
        10,
        [&](const PixelRuns& f, uint32_t* p, const Case& c) {
            const uint32_t* o = other.data() + c.sourceOffset;
            switch (c.into) {
                case 0: f.crossFade(p, p, o, c.n, c.levelA, c.levelB); break;
                case 1: f.crossFade(p, o, p, c.n, c.levelA, c.levelB); break;
                default: f.crossFade(p, o, other.data(), c.n, c.levelA, c.levelB); break;
            }
        },
        [&](uint32_t* p, const Case& c) {
            const uint32_t* o = other.data() + c.sourceOffset;
            for (int32_t i = 0; i < c.n; ++i) {
                const uint32_t a = c.into == 0 ? p[i] : o[i];
                const uint32_t b = c.into == 0 ? o[i] : c.into == 1 ? p[i] : other[i];
                p[i] = RefAdd(RefScale(a, c.levelA), RefScale(b, c.levelB));
            }
        });
}

// Reads past `last` repeat the last column.
TEST(PixelRuns, CopyStretchedAgrees) {
    const std::vector<uint32_t>& src = WideRow();
    CheckAllForms(
        12,
        [&](const PixelRuns& f, uint32_t* p, const Case& c) { f.copyStretched(p, src.data(), c.n, c.acc, c.step, c.last); },
        [&](uint32_t* p, const Case& c) {
            uint32_t acc = c.acc;
            for (int32_t i = 0; i < c.n; ++i, acc += c.step) p[i] = src[std::min(acc >> 16, c.last)];
        });
}

TEST(PixelRuns, TheOperationsUseTheWidestFormBuilt) {
    const auto forms = AvailablePixelRuns();
    ASSERT_FALSE(forms.empty());
    EXPECT_EQ(forms.front(), &kPlainRuns);
    EXPECT_EQ(&ActivePixelRuns(), forms.back());
#if defined(HARVELA_HAVE_SSE2)
    ASSERT_EQ(forms.size(), 2u);
    EXPECT_EQ(forms[1], &kSse2Runs);
#else
    EXPECT_EQ(forms.size(), 1u);
#endif
}

}  // namespace

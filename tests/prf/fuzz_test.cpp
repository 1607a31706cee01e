// The reader on random and broken input: it never reads outside its input
// (run under AddressSanitizer) and whatever it accepts it can write back.
#include "prf/iniformat.h"
#include "prf_bytes.h"

#include <gtest/gtest.h>
#include <random>

using namespace prftest;
using pm::prf::Parse;
using pm::prf::Serialize;

namespace {

// Whatever parses is a consistent profile: written and read again it is
// the same.
bool CheckAccepted(const Bytes& input) {
    auto p = Parse(input);
    if (!p)
        return false;
    auto out = Serialize(*p);
    EXPECT_TRUE(out);
    if (!out)
        return true;
    // No part of the file is read twice: what it holds fits in it.
    EXPECT_LE(out->size(), input.size());
    auto again = Parse(*out);
    EXPECT_TRUE(again);
    if (!again)
        return true;
    EXPECT_EQ(*again, *p);
    return true;
}

// A larger valid file: a few applications with keys of assorted sizes.
Bytes RichFile(std::mt19937& rng) {
    pm::prf::Profile p;
    for (int a = 0; a < 4; ++a)
        for (int k = 0; k < 5; ++k)
            p.Set("app" + std::to_string(a), "key" + std::to_string(k),
                  Bytes(rng() % 40, uint8_t(a * 16 + k)));
    return *Serialize(p);
}

} // namespace

TEST(ProfileFuzz, RandomBytes) {
    std::mt19937 rng(20261222);
    for (int i = 0; i < 20000; ++i) {
        Bytes b(rng() % 300);
        for (auto& c : b)
            c = uint8_t(rng());
        if (b.size() >= 20 && i % 2) {
            // A plausible header, so that the records get looked at.
            Image im(0);
            im.b = b;
            im.U32(0, 0xFFFFFFFF).U32(4, 20 + rng() % 40).U32(8, uint32_t(b.size()));
            b = im.b;
        }
        // Exact-size heap copy: any read past the end is caught.
        auto* heap = new uint8_t[b.size()];
        std::copy(b.begin(), b.end(), heap);
        (void)Parse(std::span<const uint8_t>(heap, b.size()));
        delete[] heap;
        CheckAccepted(b);
    }
}

TEST(ProfileFuzz, TruncatedFiles) {
    std::mt19937 rng(7);
    for (const Bytes& whole : {SampleFile(), RichFile(rng)}) {
        for (size_t n = 0; n < whole.size(); ++n) {
            Bytes cut(whole.begin(), whole.begin() + long(n));
            EXPECT_FALSE(Parse(cut)) << n;
            if (n >= 20) {
                // With the length field fixed, the records that now reach
                // past the end must be caught one by one.
                Image im(0);
                im.b = cut;
                im.U32(8, uint32_t(n));
                CheckAccepted(im.b);
            }
        }
    }
}

TEST(ProfileFuzz, MutatedFiles) {
    std::mt19937 rng(42);
    const Bytes rich = RichFile(rng);
    for (const Bytes& base : {SampleFile(), rich}) {
        int accepted = 0;
        for (int i = 0; i < 20000; ++i) {
            Bytes b = base;
            int flips = 1 + int(rng() % 4);
            for (int f = 0; f < flips; ++f) {
                size_t at = 20 + rng() % (b.size() - 20);
                b[at] = rng() % 3 ? uint8_t(rng()) : uint8_t(b[at] ^ (1u << (rng() % 8)));
            }
            accepted += CheckAccepted(b);
        }
        // Flips in values keep a file valid, flips in the records mostly
        // do not: both paths were taken.
        EXPECT_GT(accepted, 0);
        EXPECT_LT(accepted, 20000);
    }
}

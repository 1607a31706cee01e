// Replays the kept corpora of the fuzzers: every input that once found new
// paths is checked again on each test run.
#include "bmp_check.h"
#include "prf_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

TEST(FuzzCorpus, ProfileReaderHoldsOnEveryKeptInput) {
    const fs::path dir = fs::path(PM_FUZZ_CORPUS_DIR) / "prf";
    size_t seen = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (!e.is_regular_file())
            continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
        // An exact-size heap copy: a read past the end is caught under ASan.
        std::vector<uint8_t> exact(bytes);
        exact.shrink_to_fit();
        const char* fault = prffuzz::CheckProfileBytes(exact.data(), exact.size());
        EXPECT_EQ(fault, nullptr) << e.path() << ": " << fault;
        ++seen;
    }
    EXPECT_GT(seen, 0u) << "no corpus in " << dir;
}

TEST(FuzzCorpus, BitmapReaderHoldsOnEveryKeptInput) {
    const fs::path dir = fs::path(PM_FUZZ_CORPUS_DIR) / "bmp";
    size_t seen = 0, accepted = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (!e.is_regular_file())
            continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::vector<uint8_t> exact{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
        exact.shrink_to_fit();
        int code = -1;
        const char* fault = bmpfuzz::CheckBitmapBytes(exact.data(), exact.size(), &code);
        EXPECT_EQ(fault, nullptr) << e.path() << ": " << fault;
        accepted += code == 0;
        ++seen;
    }
    EXPECT_GT(seen, 0u) << "no corpus in " << dir;
    // The corpus reaches past the head checks into whole pictures.
    EXPECT_GT(accepted, 0u);
}

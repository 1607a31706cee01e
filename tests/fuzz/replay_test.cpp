// Replays the kept corpora of the fuzzers: every input that once found new
// paths is checked again on each test run.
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

// The check of startup parameters: the examples and edge cases of the
// letters' rules, and the kept fuzz corpus replayed.
#include "params_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

struct Case {
    const char* typed;
    USHORT valid;
    const char* result;
};

TEST(ValidateParameters, RewritesToTheCompactFormOrNamesTheOffender) {
    const Case cases[] = {
        {"/x/3", 1, "X3"},
        {"/S /T", 1, "ST"},
        {"  /s/x  ", 1, "SX"},
        {"/p/v/f/b/l/r/x/y/s/t/u/w/n/d/j/a/h/i/k/0/9", 1, "PVFBLRXYSTUWNDJAHIK09"},
        {"", 1, ""},
        {"   ", 1, ""},
        {"/K   /H", 1, "KH"},
        {"/XY/S", 0, "/XY"},
        {"/X Y", 0, "/X Y"},
        {"/S/X Y  /T", 0, "/X Y"},
        {"S/T", 0, "S"},
        {"  S /T", 0, "S"},
        {"/Q", 0, "/Q"},
        {"/x/q/r", 0, "/q"},
        {"/X/", 0, "/null"},
        {"/X//S", 0, "/null"},
        {"/", 0, "/null"},
        {"/ ", 0, "/null"},
        {"/X/ S", 0, "/ S"},
        {"/\xe4", 0, "/\xe4"},
    };
    for (const Case& c : cases) {
        char text[64];
        strcpy(text, c.typed);
        EXPECT_EQ(ValidateParameters(text, PARAMETER_LETTERS), c.valid) << '"' << c.typed << '"';
        EXPECT_STREQ(text, c.result) << '"' << c.typed << '"';
    }
}

TEST(ValidateParameters, AShortTextGetsNoMoreThanSixBytesWritten) {
    char text[8];
    memset(text, 'Z', sizeof text);
    strcpy(text, "/");
    EXPECT_EQ(ValidateParameters(text, PARAMETER_LETTERS), 0);
    EXPECT_STREQ(text, "/null");
    EXPECT_EQ(text[6], 'Z');
    EXPECT_EQ(ValidateParameters(nullptr, PARAMETER_LETTERS), 0);
}

TEST(ValidateParameters, HoldsOnEveryKeptFuzzInput) {
    namespace fs = std::filesystem;
    size_t seen = 0;
    for (const auto& e : fs::directory_iterator(PARAMS_CORPUS_DIR)) {
        std::ifstream in(e.path(), std::ios::binary);
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        bytes.shrink_to_fit();
        const char* fault = paramscheck::CheckValidation(bytes.data(), bytes.size());
        EXPECT_EQ(fault, nullptr) << e.path();
        ++seen;
    }
    EXPECT_GT(seen, 0u);
}

} // namespace

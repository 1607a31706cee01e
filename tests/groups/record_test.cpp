// The reader of stored window groups on damaged records, and the replay of
// the fuzzer's kept corpus.
#include "groups/wndgroup.h"

#include <cstring>
#include <dirent.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

Bytes Header(USHORT count) {
    Bytes b(WINDOW_GROUP_HEADER_SIZE, 0);
    b[0] = BYTE(count);
    b[1] = BYTE(count >> 8);
    b[2] = b[3] = 0xFF;
    return b;
}

Bytes Entry(const std::string& text, const std::string& cls) {
    Bytes b(WINDOW_GROUP_ENTRY_FIXED, 0);
    b[0] = 'W';
    b[1] = 0x0C;
    b[3] = 1;
    b.insert(b.end(), text.begin(), text.end());
    b.push_back(0);
    b.insert(b.end(), cls.begin(), cls.end());
    b.push_back(0);
    return b;
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Checks a copy of exactly the value's bytes, so that a read past the
// end would touch memory the sanitizers watch.
USHORT Check(const Bytes& b, USHORT* entries) {
    std::unique_ptr<BYTE[]> exact(new BYTE[b.size() ? b.size() : 1]);
    if (!b.empty())
        memcpy(exact.get(), b.data(), b.size());
    return CheckWindowGroup(b.empty() ? nullptr : exact.get(), ULONG(b.size()), entries);
}

TEST(WindowGroupRecord, GoodAndDamagedRecords) {
    Bytes good = Join({Header(3), Entry("alpha", "GrpA"), Entry("", "#1")});
    Bytes garbage(65535);
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = BYTE((i * 2654435761u) >> 13);
    Bytes noNul = Join({Header(1), Entry("alpha", "GrpA")});
    noNul.pop_back();
    Bytes noTextNul = Join({Header(1), Bytes(WINDOW_GROUP_ENTRY_FIXED, 0)});
    noTextNul.insert(noTextNul.end(), 300, 'x');
    struct Case {
        const char* what;
        Bytes bytes;
        USHORT result;
        USHORT entries;
    } cases[] = {
        {"a header alone", Header(0), 0, 0},
        {"two entries", good, 0, 2},
        {"windowCount smaller than the entries: read by what it holds",
         Join({Header(1), Entry("a", "B"), Entry("c", "D")}), 0, 2},
        {"a text of 199 and a class of 98 characters",
         Join({Header(1), Entry(std::string(199, 't'), std::string(98, 'c'))}), 0, 1},
        {"0 bytes", Bytes(), 1, 0},
        {"a header cut short", Bytes(139, 0), 1, 0},
        {"an entry cut inside its fixed part",
         Join({Header(1), Bytes(good.begin() + 140, good.begin() + 150)}), 1, 0},
        {"the last entry cut inside its class", Bytes(good.begin(), good.end() - 2), 1, 0},
        {"the class without its NUL", noNul, 1, 0},
        {"a text without a NUL in reach", noTextNul, 1, 0},
        {"a text of 200 characters", Join({Header(1), Entry(std::string(200, 't'), "C")}), 1, 0},
        {"a class of 99 characters", Join({Header(1), Entry("t", std::string(99, 'c'))}), 1, 0},
        {"one stray byte after the entries", Join({good, Bytes(1, 'W')}), 1, 0},
        {"64 KB of garbage", garbage, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        USHORT entries = 0xEEEE;
        EXPECT_EQ(Check(c.bytes, &entries), c.result);
        if (c.result == 0) {
            EXPECT_EQ(entries, c.entries);
        }
    }
}

TEST(WindowGroupRecord, EntriesReadBackAsWritten) {
    BYTE record[WINDOW_GROUP_HEADER_SIZE + 2 * WINDOW_GROUP_ENTRY_MAX] = {};
    ULONG length = WINDOW_GROUP_HEADER_SIZE;
    WindowGroupEntry e{};
    e.kind = WGK_VIO_SMALL;
    e.state = WGS_MINIMIZED | WGS_VISIBLE | WGS_TITLE_HIDDEN;
    e.instance = 2;
    e.x = -5;
    e.cy = 321;
    e.minimizeY = 7;
    PutWindowGroupEntry(record, &length, &e, "a title", "VioShield");
    ULONG second = length;
    PutWindowGroupEntry(record, &length, &e, "", "#1");
    EXPECT_EQ(second, ULONG(WINDOW_GROUP_HEADER_SIZE + 29 + 7 + 9));
    EXPECT_EQ(length, second + 29 + 0 + 2);
    // Little-endian fields at their offsets, the strings at 27.
    const BYTE* p = record + WINDOW_GROUP_HEADER_SIZE;
    EXPECT_EQ(p[0], 'S');
    EXPECT_EQ(p[1], 0x29);
    EXPECT_EQ(p[3], 2);
    EXPECT_EQ(p[17], 0xFB);
    EXPECT_EQ(p[18], 0xFF);
    EXPECT_EQ(p[23] | (p[24] << 8), 321);
    EXPECT_STREQ(reinterpret_cast<const char*>(p + 27), "a title");
    WindowGroupItem item;
    ASSERT_EQ(ReadWindowGroupEntry(record, length, second, &item), 0);
    EXPECT_STREQ(item.text, "");
    EXPECT_STREQ(item.className, "#1");
    USHORT instance = item.entry.instance; // a packed field, read by value
    EXPECT_EQ(instance, 2);
    EXPECT_EQ(item.size, 31u);
    USHORT entries = 0;
    EXPECT_EQ(CheckWindowGroup(record, length, &entries), 0);
    EXPECT_EQ(entries, 2);
}

TEST(WindowGroupRecord, OrdinalSuffixes) {
    const std::pair<USHORT, const char*> cases[] = {
        {1, "st"},  {2, "nd"},  {3, "rd"},  {4, "th"},   {11, "th"},  {12, "th"},
        {13, "th"}, {21, "st"}, {22, "nd"}, {111, "th"}, {101, "st"}, {0, "th"}};
    for (auto [n, suffix] : cases)
        EXPECT_STREQ(OrdinalSuffix(n), suffix) << n;
}

// Every input the fuzzer kept is refused or read, within its bytes.
TEST(WindowGroupRecord, TheFuzzCorpusReplays) {
    DIR* d = opendir(GROUP_FUZZ_CORPUS);
    ASSERT_NE(d, nullptr);
    int files = 0;
    while (dirent* f = readdir(d)) {
        if (f->d_name[0] == '.')
            continue;
        std::ifstream in(std::string(GROUP_FUZZ_CORPUS) + "/" + f->d_name, std::ios::binary);
        Bytes b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (b.size() > WINDOW_GROUP_MAX_SIZE)
            continue;
        USHORT entries = 0;
        if (Check(b, &entries) == 0) {
            std::unique_ptr<BYTE[]> exact(new BYTE[b.size()]);
            memcpy(exact.get(), b.data(), b.size());
            ULONG offset = WINDOW_GROUP_HEADER_SIZE;
            for (USHORT i = 0; i < entries; ++i) {
                WindowGroupItem item;
                ASSERT_EQ(ReadWindowGroupEntry(exact.get(), ULONG(b.size()), offset, &item), 0);
                offset += item.size;
            }
            EXPECT_EQ(offset, b.size()) << f->d_name;
        }
        ++files;
    }
    closedir(d);
    EXPECT_GT(files, 0);
}

} // namespace

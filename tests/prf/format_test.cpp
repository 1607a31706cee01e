// The profile layout: the writer produces it exactly, the reader follows
// offsets and refuses every kind of damage.
#include "prf/iniformat.h"
#include "prf_bytes.h"

#include "pm/pm.h"
#include "pmtest.h"

using namespace prftest;
using namespace std::string_literals;
using pm::prf::Parse;
using pm::prf::Profile;

namespace {

Profile SampleProfile() {
    Profile p;
    p.apps = {{"App1", {{"k1", {6, 0}}, {"key2", {'h', 'i', 0}}}}, {"B", {{"x", {}}}}};
    return p;
}

class ProfileLayoutTest : public pmtest::PmTest {};

} // namespace

TEST_F(ProfileLayoutTest, WrittenFileMatchesTheLayoutByteForByte) {
    USHORT format = 6;
    char app1[] = "App1", k1[] = "k1", key2[] = "key2", hi[] = "hi", b[] = "B", x[] = "x";
    ASSERT_TRUE(WinWriteProfileData(0, app1, k1, &format, 2));
    ASSERT_TRUE(WinWriteProfileString(0, app1, key2, hi));
    ASSERT_TRUE(WinWriteProfileData(0, b, x, &format, 0));
    EXPECT_EQ(ReadBytes(ProfilePath()), SampleFile());
}

TEST(ProfileFormat, ReadsTheSample) {
    auto p = Parse(SampleFile());
    ASSERT_TRUE(p);
    EXPECT_EQ(*p, SampleProfile());
}

TEST(ProfileFormat, ReaderFollowsOffsetsNotFileOrder) {
    // The same content as the sample, laid out backwards: values before
    // names before records, the second application first in the file.
    Image im(164);
    im.Header(120);
    im.Raw(20, "\x06\0"s).Raw(22, "hi\0"s).Raw(25, "k1\0"s).Raw(28, "key2\0"s).Raw(33, "x\0"s);
    im.Raw(35, "App1\0"s).Raw(40, "B\0"s);
    im.AppRec(42, 0, 62, 2, 40);      // B, last application
    im.KeyRec(62, 0, 2, 33, 0, 0);    // x: an empty value
    im.KeyRec(86, 0, 5, 28, 3, 22);   // key2
    im.AppRec(120, 42, 140, 5, 35);   // App1, the first
    im.KeyRec(140, 86, 3, 25, 2, 20); // k1
    auto p = Parse(im.b);
    ASSERT_TRUE(p);
    EXPECT_EQ(*p, SampleProfile());
}

TEST(ProfileFormat, EmptyProfileAndApplicationWithoutKeys) {
    Image empty(20);
    empty.Header(0);
    auto p = Parse(empty.b);
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->apps.empty());
    EXPECT_EQ(pm::prf::Serialize(*p), empty.b);

    Image bare(42);
    bare.Header(20).AppRec(20, 0, 0, 2, 40).Raw(40, "A\0"s);
    p = Parse(bare.b);
    ASSERT_TRUE(p);
    ASSERT_EQ(p->apps.size(), 1u);
    EXPECT_EQ(p->apps[0].name, "A");
    EXPECT_TRUE(p->apps[0].keys.empty());
    EXPECT_EQ(pm::prf::Serialize(*p), bare.b);
}

TEST(ProfileFormat, DamagedFilesAreRefused) {
    using namespace sample;
    struct Case {
        const char* what;
        std::function<void(Image&)> damage;
    };
    const std::vector<Case> cases = {
        {"signature", [](Image& im) { im.U32(0, 0xFFFFFFFE); }},
        {"total length too large", [](Image& im) { im.U32(8, kSize + 1); }},
        {"total length too small", [](Image& im) { im.U32(8, kSize - 1); }},
        {"cut short", [](Image& im) { im.b.resize(kSize - 1); }},
        {"cut short, length adjusted",
         [](Image& im) {
             im.b.resize(kSize - 1);
             im.U32(8, kSize - 1);
         }},
        {"shorter than the header", [](Image& im) { im.b.resize(12); }},
        {"empty file", [](Image& im) { im.b.clear(); }},
        {"application name lengths differ", [](Image& im) { im.U16(kApp1 + 14, 6); }},
        {"key name lengths differ", [](Image& im) { im.U16(kK1 + 10, 4); }},
        {"value lengths differ", [](Image& im) { im.U16(kK1 + 18, 3); }},
        {"name without its NUL", [](Image& im) { im.Raw(kApp1Name + 4, "X"); }},
        {"NUL inside a name", [](Image& im) { im.Raw(kKey2Name + 1, "\0"s); }},
        {"empty name",
         [](Image& im) { im.U16(kB + 12, 1).U16(kB + 14, 1).U32(kB + 16, kBName + 1); }},
        {"name length 0", [](Image& im) { im.U16(kK1 + 8, 0).U16(kK1 + 10, 0); }},
        {"name outside the file", [](Image& im) { im.U32(kK1 + 12, kSize - 1); }},
        {"value outside the file", [](Image& im) { im.U32(kK1 + 20, 5000); }},
        {"value across the end", [](Image& im) { im.U32(kKey2 + 20, kSize - 2); }},
        {"offset with the high bit", [](Image& im) { im.U32(kKey2 + 20, 0xFFFFFFF0); }},
        {"first application inside the header", [](Image& im) { im.U32(4, 4); }},
        {"key record inside the header", [](Image& im) { im.U32(kApp1 + 4, 8); }},
        {"key record across the end", [](Image& im) { im.U32(kB + 4, kSize - 10); }},
        {"application chain loops", [](Image& im) { im.U32(kB, kApp1); }},
        {"application points to itself", [](Image& im) { im.U32(kApp1, kApp1); }},
        {"key chain loops", [](Image& im) { im.U32(kKey2, kK1); }},
        {"key chains share a record", [](Image& im) { im.U32(kKey2, kX); }},
        {"application record used as key", [](Image& im) { im.U32(kKey2, kB); }},
        {"duplicate key name",
         [](Image& im) { im.U16(kKey2 + 8, 3).U16(kKey2 + 10, 3).U32(kKey2 + 12, kK1Name); }},
        {"duplicate application name",
         [](Image& im) { im.U16(kB + 12, 5).U16(kB + 14, 5).U32(kB + 16, kApp1Name); }},
    };
    for (const auto& c : cases) {
        Image im(0);
        im.b = SampleFile();
        c.damage(im);
        EXPECT_FALSE(Parse(im.b)) << c.what;
    }
}

TEST(ProfileFormat, SerializeRefusesWhatTheLayoutCannotHold) {
    Profile p;
    p.Set("A", "k", pm::prf::Bytes(65535, 1));
    EXPECT_TRUE(pm::prf::Serialize(p));
    p.Set("A", "k", pm::prf::Bytes(65536, 1));
    EXPECT_FALSE(pm::prf::Serialize(p));

    Profile names;
    names.Set(std::string(65534, 'n'), "k", {1});
    auto out = pm::prf::Serialize(names);
    ASSERT_TRUE(out);
    EXPECT_EQ(Parse(*out), names);
    names.Set(std::string(65535, 'n'), "k", {1});
    EXPECT_FALSE(pm::prf::Serialize(names));
}

TEST(ProfileFormat, UpdatesKeepTheirPlaceAndNewEntriesGoToTheEnd) {
    Profile p;
    p.Set("A", "k1", {1});
    p.Set("A", "k2", {2});
    p.Set("B", "k1", {3});
    p.Set("A", "k1", {9, 9, 9});
    p.Set("A", "k3", {4});
    Profile want;
    want.apps = {{"A", {{"k1", {9, 9, 9}}, {"k2", {2}}, {"k3", {4}}}}, {"B", {{"k1", {3}}}}};
    EXPECT_EQ(p, want);

    EXPECT_TRUE(p.DeleteKey("B", "k1")); // the last key takes its application along
    EXPECT_EQ(p.FindApp("B"), nullptr);
    EXPECT_FALSE(p.DeleteKey("B", "k1"));
    EXPECT_FALSE(p.DeleteKey("A", "nope"));
    EXPECT_TRUE(p.DeleteApp("A"));
    EXPECT_FALSE(p.DeleteApp("A"));
    EXPECT_TRUE(p.apps.empty());
}

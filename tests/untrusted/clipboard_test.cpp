// The clipboard's text comes from whichever client owns the selection: pm
// takes it only as 8-bit text of the types it asked for.
#include "pm/pm.h"
#include "pmtest.h"
#include "queuetest.h"

#include <gtest/gtest.h>

using namespace pmtest;

namespace {

class ClipboardAnswers : public PmQueueTest {
  protected:
    void SetUp() override {
        PmQueueTest::SetUp();
        ASSERT_TRUE(owner.Start());
    }
    void TearDown() override { PmQueueTest::TearDown(); }
    std::string Text() {
        if (!WinOpenClipbrd(hab))
            return "<not open>";
        auto p = reinterpret_cast<const char*>(WinQueryClipbrdData(hab, CF_TEXT));
        std::string t = p ? p : "<none>";
        WinCloseClipbrd(hab);
        return t;
    }
    LinePeer owner{"untrusted_rawx"};
};

} // namespace

TEST_F(ClipboardAnswers, OnlyTextOfTheTypesAskedForIsTaken) {
    struct Case {
        const char* what;
        std::string answer; // TYPE FORMAT HEX...
        std::string text;
    };
    const std::vector<Case> cases = {
        {"UTF-8 text", "UTF8_STRING 8 68 69 c3 a9", "hi\xc3\xa9"},
        {"Latin-1 text", "STRING 8 63 61 66 e9", "caf\xc3\xa9"},
        {"text of 16 bits", "UTF8_STRING 16 68 69 68 69", "<none>"},
        {"text of 32 bits", "UTF8_STRING 32 68 69 68 69", "<none>"},
        {"atoms", "ATOM 32 01 00 00 00", "<none>"},
        {"an image", "image/png 8 89 50 4e 47", "<none>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(owner.Ask("own " + c.answer), "ok");
        EXPECT_EQ(Text(), c.text);
    }
}

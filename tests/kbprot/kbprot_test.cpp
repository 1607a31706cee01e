// The keyboard-protect device served by pmkbprot: opened for exclusive use,
// its state word, password loading, and an engaged keyboard that lets no key
// through to any window until the password's scan codes are typed.
#include "wintest.h"

#include <cstring>

using namespace wintest;

namespace {

constexpr USHORT kCategory = 0x91;
constexpr USHORT kOpenExclusive = 0x0012; // read-write, deny read and write

struct Packet {
    BYTE n;
    BYTE codes[7];
};

Packet PasswordPacket(std::initializer_list<BYTE> codes) {
    Packet p{};
    p.n = BYTE(codes.size());
    std::copy(codes.begin(), codes.end(), p.codes);
    return p;
}

// Set-1 scan codes of the letters used.
constexpr BYTE kScanA = 0x1E, kScanB = 0x30, kScanC = 0x2E;

class KbProt : public WinTest {
  protected:
    bool StartDevice() {
        Process::Options o;
        o.captureOutput = true;
        o.pipeInput = true;
        if (!device.Start({BinPath("pmkbprot"), "--stdin"}, o))
            return false;
        std::string line;
        return device.ReadLine(line, 10s) && line == "ready";
    }
    USHORT Open(HFILE& h, USHORT mode = kOpenExclusive) {
        USHORT action = 0;
        char name[] = "\\DEV\\KBPROT$";
        return DosOpen(name, &h, &action, 0, 0, 0x0001, mode, 0);
    }
    USHORT State(HFILE h, USHORT& state) {
        state = 0xFFFF;
        USHORT parm = 0;
        return DosDevIOCtl(&state, &parm, 0x64, kCategory, h);
    }
    USHORT Call(HFILE h, USHORT function, Packet p) {
        USHORT state = 0;
        return DosDevIOCtl(&state, &p, function, kCategory, h);
    }
    // A focused window of this process that records what reaches it.
    HWND FocusedWindow() {
        HWND w = Make(HWND_DESKTOP, 100, 100, 200, 150);
        if (!w || !WinSetFocus(HWND_DESKTOP, w))
            return 0;
        return w;
    }
    size_t Chars(HWND w) {
        std::vector<ULONG> m = MessagesOf(w);
        return size_t(std::count(m.begin(), m.end(), ULONG(WM_CHAR)));
    }
    bool Key(const std::string& k) { return RunCommand({"xdotool", "key", k}) == 0; }
    Process device;
};

} // namespace

TEST_F(KbProt, WithoutTheDeviceTheOpenFails) {
    HFILE h = 0;
    EXPECT_NE(Open(h), 0);
}

TEST_F(KbProt, OpenedForExclusiveUseWithItsStateWord) {
    ASSERT_TRUE(StartDevice());
    HFILE h = 0;
    ASSERT_EQ(Open(h), 0);
    HFILE second = 0;
    EXPECT_EQ(Open(second), ERROR_SHARING_VIOLATION);
    USHORT state = 0xFFFF;
    ASSERT_EQ(State(h, state), 0);
    EXPECT_EQ(state, 0);
    // No password loaded and none in the packet: nothing to demand.
    EXPECT_NE(Call(h, 0x46, PasswordPacket({})), 0);
    // A length byte over 7 is refused.
    Packet bad{};
    bad.n = 8;
    EXPECT_EQ(Call(h, 0x4B, bad), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosDevIOCtl(nullptr, nullptr, 0x4A, kCategory, h), 0);
    EXPECT_EQ(DosDevIOCtl(nullptr, nullptr, 0x99, kCategory, h), ERROR_INVALID_FUNCTION);
    EXPECT_EQ(DosClose(h), 0);
    ASSERT_EQ(Open(second), 0);
    DosClose(second);
}

TEST_F(KbProt, EngagedKeyboardLetsNothingThroughUntilThePasswordIsTyped) {
    ASSERT_TRUE(StartDevice());
    HWND w = FocusedWindow();
    ASSERT_NE(w, 0u);
    // Keys reach the window before.
    ASSERT_TRUE(Key("x"));
    ASSERT_TRUE(PumpUntil([&] { return Chars(w) >= 2; })); // press and release
    HFILE h = 0;
    ASSERT_EQ(Open(h), 0);
    ASSERT_EQ(Call(h, 0x4B, PasswordPacket({kScanA, kScanB, kScanC})), 0);
    ASSERT_EQ(Call(h, 0x46, PasswordPacket({kScanA, kScanB, kScanC})), 0);
    USHORT state = 0;
    ASSERT_EQ(State(h, state), 0);
    EXPECT_EQ(state, 1);
    ASSERT_EQ(DosClose(h), 0);
    size_t before = Chars(w);
    // Wrong keys, and the password's letters out of order.
    for (const char* k : {"x", "y", "b", "a", "c", "Return"})
        ASSERT_TRUE(Key(k));
    ASSERT_TRUE(Key("a"));
    ASSERT_TRUE(Key("b"));
    // A round trip of this window's own: what was queued has been handled.
    WinPostMsg(w, WM_USER + 5, 0, 0);
    ASSERT_TRUE(PumpUntil([&] {
        std::vector<ULONG> m = MessagesOf(w);
        return std::find(m.begin(), m.end(), ULONG(WM_USER + 5)) != m.end();
    }));
    EXPECT_EQ(Chars(w), before);
    ASSERT_TRUE(Open(h) == 0 && State(h, state) == 0);
    EXPECT_EQ(state, 1);
    DosClose(h);
    // The last letter completes it; the keyboard is free again.
    ASSERT_TRUE(Key("c"));
    ASSERT_TRUE(WaitFor([&] {
        HFILE q = 0;
        USHORT s = 1;
        bool ok = Open(q) == 0 && State(q, s) == 0;
        if (q)
            DosClose(q);
        return ok && s == 0;
    }));
    ASSERT_TRUE(Key("z"));
    ASSERT_TRUE(PumpUntil([&] { return Chars(w) >= before + 2; }));
    // The display keeps the order of input: a key that got through while
    // engaged would have arrived before the z.
    EXPECT_EQ(Chars(w), before + 2);
}

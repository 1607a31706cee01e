// Windows of X clients that are not pm programs, and the inspector.
#include "wintest.h"

using namespace wintest;

namespace {

struct Found {
    HWND hwnd = 0;
    std::string cls, text;
    PID pid = 0;
};

// The top-level window of a process, through the enumeration.
Found FindTopOf(pid_t pid) {
    Found f;
    HENUM e = WinBeginEnumWindows(HWND_DESKTOP);
    while (HWND h = WinGetNextWindow(e)) {
        WinLockWindow(h, FALSE);
        PID p = 0;
        TID t = 0;
        WinQueryWindowProcess(h, &p, &t);
        if (p != PID(pid))
            continue;
        char cls[100], text[200];
        WinQueryClassName(h, sizeof cls, cls);
        WinQueryWindowText(h, sizeof text, text);
        f = Found{h, cls, text, p};
        break;
    }
    WinEndEnumWindows(e);
    return f;
}

std::map<std::string, long> XwinInfo(HWND h) {
    std::map<std::string, long> m;
    std::string out;
    if (RunCommand({"xwininfo", "-id", std::to_string(h)}, &out) != 0)
        return m;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        size_t c = line.find(':');
        if (c == std::string::npos)
            continue;
        std::string key = line.substr(0, c);
        key.erase(0, key.find_first_not_of(' '));
        m[key] = strtol(line.c_str() + c + 1, nullptr, 10);
    }
    return m;
}

// The X server's own answer: the window is mapped and shown.
bool Viewable(HWND h) {
    std::string out;
    return RunCommand({"xwininfo", "-id", std::to_string(h)}, &out) == 0 &&
           out.find("Map State: IsViewable") != std::string::npos;
}

class Foreign : public WinTest {};

} // namespace

TEST_F(Foreign, EnumerationMeetsXtermAndXlogo) {
    Process xlogo, xterm;
    ASSERT_TRUE(xlogo.Start({"xlogo", "-title", "Logo Title"}));
    ASSERT_TRUE(xterm.Start({"xterm", "-title", "Term Title", "-e", "sleep", "60"}));
    Found logo, term;
    ASSERT_TRUE(WaitFor([&] {
        logo = FindTopOf(xlogo.Pid());
        term = FindTopOf(xterm.Pid());
        // A client names its window before it maps it.
        return logo.text == "Logo Title" && term.text == "Term Title" && Viewable(logo.hwnd);
    }));
    EXPECT_EQ(logo.cls, "XLogo");
    EXPECT_EQ(term.cls, "XTerm");
    EXPECT_EQ(logo.pid, PID(xlogo.Pid()));
    EXPECT_EQ(term.pid, PID(xterm.Pid()));
    EXPECT_TRUE(WinQueryWindowULong(logo.hwnd, QWL_STYLE) & WS_VISIBLE);
    EXPECT_TRUE(WinQueryWindowULong(term.hwnd, QWL_STYLE) & FS_SIZEBORDER);
    EXPECT_EQ(WinQueryWindow(logo.hwnd, QW_PARENT, FALSE), HWND_DESKTOP);
    // Text queries are answered from the title; other messages give 0.
    WNDPARAMS wp{};
    char text[50] = "x";
    wp.fsStatus = WPM_TEXT;
    wp.cchText = 49;
    wp.pszText = text;
    EXPECT_TRUE(WinSendMsg(logo.hwnd, WM_QUERYWINDOWPARAMS, &wp, 0));
    EXPECT_STREQ(text, "Logo Title");
    EXPECT_EQ(WinSendMsg(logo.hwnd, WM_USER + 1, MPFROMLONG(1), 0), nullptr);

    // Moved, sized, hidden and shown with X requests; the window's own
    // border is part of its size, as the user sees it.
    ASSERT_TRUE(WinSetWindowPos(logo.hwnd, 0, 100, 200, 120, 90, SWP_MOVE | SWP_SIZE));
    auto info = XwinInfo(logo.hwnd);
    long border = info["Border width"];
    EXPECT_EQ(info["Absolute upper-left X"], 100);
    EXPECT_EQ(info["Absolute upper-left Y"], 768 - (200 + 90));
    EXPECT_EQ(info["Width"] + 2 * border, 120);
    EXPECT_EQ(info["Height"] + 2 * border, 90);
    SWP swp;
    WinQueryWindowPos(logo.hwnd, &swp);
    EXPECT_EQ(std::vector<int>({swp.x, swp.y, swp.cx, swp.cy}),
              std::vector<int>({100, 200, 120, 90}));
    SWP recs[] = {{SWP_HIDE, 0, 0, 0, 0, 0, logo.hwnd}, {SWP_MOVE, 0, 0, 5, 6, 0, term.hwnd}};
    ASSERT_TRUE(WinSetMultWindowPos(hab, recs, 2));
    EXPECT_FALSE(WinIsWindowVisible(logo.hwnd));
    // The terminal may still change its own height: its left edge tells.
    WinQueryWindowPos(term.hwnd, &swp);
    EXPECT_EQ(swp.x, 6);
    WinShowWindow(logo.hwnd, TRUE);
    EXPECT_TRUE(WinIsWindowVisible(logo.hwnd));

    // WM_CLOSE becomes WM_DELETE_WINDOW for clients that take part.
    EXPECT_TRUE(WinPostMsg(logo.hwnd, WM_CLOSE, 0, 0));
    EXPECT_NE(xlogo.Wait(10s), -1);
    EXPECT_FALSE(WinIsWindow(hab, logo.hwnd));
    EXPECT_EQ(WinQueryWindowULong(logo.hwnd, QWL_STYLE), 0u);
}

TEST_F(Foreign, PmwinTreeShowsXlogoInPmCoordinates) {
    Process xlogo;
    ASSERT_TRUE(xlogo.Start({"xlogo", "-title", "logo", "-geometry", "110x70+30+40"}));
    HWND mine = Make(HWND_DESKTOP, 300, 400, 60, 50, "pm \"quoted\"");
    HWND child = WinCreateWindow(mine, WC_BUTTON, "kid", WS_VISIBLE, 2, 3, 20, 10, 0, HWND_TOP,
                                 0x1234, nullptr, nullptr);
    ASSERT_TRUE(mine && child);
    HWND logo = 0;
    ASSERT_TRUE(WaitFor([&] { return (logo = FindTopOf(xlogo.Pid()).hwnd) != 0; }));
    // Our own windows answer text queries while pmwin asks: serve meanwhile.
    Process pmwin;
    Process::Options o;
    o.captureOutput = true;
    ASSERT_TRUE(pmwin.Start({BinPath("pmwin"), "tree"}, o));
    std::vector<std::string> lines;
    std::string line;
    while (true) {
        bool got = false;
        PumpUntil([&] { return (got = pmwin.ReadLine(line, 20ms)) || !pmwin.Running(); });
        if (!got && !pmwin.ReadLine(line, 100ms))
            break;
        lines.push_back(line);
    }
    EXPECT_EQ(pmwin.Wait(), 0);
    auto xi = XwinInfo(logo);
    // Its size with its border.
    long cx = xi["Width"] + 2 * xi["Border width"], cy = xi["Height"] + 2 * xi["Border width"];
    char expected[200];
    snprintf(expected, sizeof expected,
             "0x%04X:%04X XLogo 0x0000 0x%08lX %d %ld %ld %ld %ld visible \"logo\"",
             unsigned(logo >> 16), unsigned(logo & 0xFFFF),
             (unsigned long)WinQueryWindowULong(logo, QWL_STYLE), xlogo.Pid(),
             xi["Absolute upper-left X"], 768 - (xi["Absolute upper-left Y"] + cy), cx, cy);
    EXPECT_NE(std::find(lines.begin(), lines.end(), std::string(expected)), lines.end())
        << expected << "\n"
        << [&] {
               std::string s;
               for (auto& l : lines)
                   s += l + "\n";
               return s;
           }();
    char mineLine[200], childLine[200];
    snprintf(mineLine, sizeof mineLine,
             "0x%04X:%04X Rec 0x0001 0x80000000 %d 300 400 60 50 visible \"pm \\\"quoted\\\"\"",
             unsigned(mine >> 16), unsigned(mine & 0xFFFF), getpid());
    snprintf(childLine, sizeof childLine,
             "  0x%04X:%04X #3 0x1234 0x80000000 %d 2 3 20 10 visible \"kid\"",
             unsigned(child >> 16), unsigned(child & 0xFFFF), getpid());
    auto at = std::find(lines.begin(), lines.end(), std::string(mineLine));
    ASSERT_NE(at, lines.end()) << mineLine;
    ASSERT_NE(at + 1, lines.end());
    EXPECT_EQ(*(at + 1), std::string(childLine));
}

// The window-group tests: the program (doradove) on the test's X server
// beside frames of other pm processes (group_peer), pmvio, pmshell and X
// clients; the stored records are read back with pmprf and taken apart
// here by their byte layout, independently of the program's own reader.
#pragma once

#include "mainwin.h"
#include "peer.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace grouptest {

using namespace pmtest;
using namespace mainwintest;

using Bytes = std::vector<uint8_t>;

// One stored entry, read by its offsets.
struct StoredEntry {
    size_t offset = 0;
    char kind = 0;
    uint16_t state = 0, instance = 0, claimed = 0;
    int16_t restore[4] = {}, minimize[2] = {}, rect[4] = {};
    std::string text, cls;
};

struct StoredGroup {
    uint16_t windowCount = 0;
    int16_t programGroup = 0;
    std::vector<std::pair<int32_t, uint32_t>> colors;
    std::vector<StoredEntry> entries;
};

// Takes a record apart; nullopt when it is not a whole record.
std::optional<StoredGroup> ParseGroup(const Bytes& b);

// The bytes of one stored entry.
Bytes EntryBytes(char kind, uint16_t state, uint16_t instance, const int16_t restore[4],
                 const int16_t minimize[2], const int16_t rect[4], const std::string& text,
                 const std::string& cls);
// A header of the given count and program group, with colours colors (17
// pairs) or the desktop's current ones.
Bytes HeaderBytes(uint16_t windowCount, int16_t programGroup,
                  const std::vector<std::pair<int32_t, uint32_t>>& colors = {});

// The entry for window w as it is now, in its state.
Bytes EntryOf(char kind, uint16_t state, uint16_t instance, const SWP& place,
              const std::string& text, const std::string& cls);

class GroupTest : public MainWinTest {
  protected:
    void SetUp() override;

    // A value of the profile as bytes (pmprf get), nullopt when missing.
    std::optional<Bytes> ProfileValue(const std::string& key);
    bool WriteValue(const std::string& key, const Bytes& b);
    // The names record with these groups saved under these names.
    bool WriteNames(const std::map<int, std::string>& names);

    // A frame of the peer process (started on first use).
    HWND PeerFrame(LinePeer& peer, const std::string& cls, int x, int y, int cx, int cy,
                   const std::string& title);
    HWND PeerBare(LinePeer& peer, int x, int y, int cx, int cy, const std::string& title);

    // The program's menus: the window-group drop-down and "~SaveScreen".
    HWND SaveScreenMenu();
    HWND GroupsMenu();
    std::vector<std::pair<USHORT, std::string>> MenuItems(HWND menu);
    std::string ItemText(HWND menu, USHORT id);
    USHORT ItemAttr(HWND menu, USHORT id, USHORT mask);

    // The Save Screen box: opened with command 27; saving into group g with
    // a name typed into its field.
    HWND OpenSaveBox();
    bool SaveWithBox(HWND box, int g, const std::string& name, bool withMain = false);
    bool CloseSaveBox(HWND box);

    // A message box of the program titled "Parlan - Error #n": its text;
    // it is answered. "" when none came.
    // With click set it is answered by a click of its button.
    std::string TakeMessage(int number, std::chrono::milliseconds bound = 10s, bool click = false);
    // Everything the main window was asked before is done.
    void Sync();

    // The frame titled title whose window class (or client class) is cls.
    HWND TopWith(const std::string& title);
    // The handles of ws in the desktop's z-order, topmost first.
    std::vector<HWND> Stacking(const std::vector<HWND>& ws);

    LinePeer peerA{"group_peer"}, peerB{"group_peer"};
};

} // namespace grouptest

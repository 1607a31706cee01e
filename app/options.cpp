// The options record in memory and in the profile, and its effect on the
// main window's menu, the window list and the hook library.
#include "app/options.h"

#include "app/globals.h"
#include "app/hookcalls.h"
#include "app/message.h"
#include "app/winlist.h"
#include "winsys/winsys.h"

#include <cstdlib>
#include <cstring>
#include <sys/time.h>

OPTIONS Options;
OPTIONS appliedOptions;

namespace {

// Drop-downs of the main window's action bar and the items whose check
// marks follow the options.
// The scrambling constant: the setting when it names a byte, else the
// built-in value.
UCHAR ScrambleKey(void) {
    const char* setting = getenv(SCRAMBLE_KEY_SETTING);
    if (setting != nullptr && *setting != '\0') {
        char* end = nullptr;
        unsigned long value = strtoul(setting, &end, 0);
        if (*end == '\0' && value <= 0xFF)
            return UCHAR(value);
    }
    return SCRAMBLE_KEY_DEFAULT;
}

// Writes the record with both password fields in their stored form. The
// scrambling works on a copy, so that the record in memory, which the
// DeroDize thread reads, never holds a scrambled password.
BOOL WriteOptions(PCSZ app, PCSZ key, const OPTIONS* options) {
    OPTIONS stored = *options;
    ScramblePassword(stored.hideModePassword, PASSWORD_FIELD_SIZE);
    ScramblePassword(stored.deviceScanPassword, PASSWORD_FIELD_SIZE);
    return WinWriteProfileData(0, app, key, &stored, OPTIONS_SIZE);
}

// Reads a value of exactly cb bytes into data (untouched otherwise). The
// buffer is one byte larger, so that a longer value is told apart.
BOOL ReadExactly(PCSZ app, PCSZ key, PVOID data, USHORT cb) {
    UCHAR buffer[OPTIONS_SIZE + 1];
    if (cb >= sizeof buffer)
        return FALSE;
    USHORT got = USHORT(cb + 1);
    if (!WinQueryProfileData(0, app, key, buffer, &got) || got != cb)
        return FALSE;
    memcpy(data, buffer, cb);
    return TRUE;
}

void SetCheck(HWND menu, USHORT item, BOOL checked) {
    SetMenuItemAttr(menu, item, MAKEULONG(MIA_CHECKED, checked ? MIA_CHECKED : 0), ITEM_BY_ID);
}

BOOL OptionsDiffer(const OPTIONS* a, const OPTIONS* b) {
    return a->listMode != b->listMode || a->soundFlags != b->soundFlags ||
           a->repositionFlags != b->repositionFlags || a->hideModeFlags != b->hideModeFlags ||
           a->hideModeMinutes != b->hideModeMinutes || a->beVerbose != b->beVerbose ||
           a->iconsStay != b->iconsStay || a->sortByHandle != b->sortByHandle ||
           a->excludeIconTitles != b->excludeIconTitles ||
           strncmp(a->hideModePassword, b->hideModePassword, PASSWORD_FIELD_SIZE) != 0 ||
           strncmp(a->deviceScanPassword, b->deviceScanPassword, PASSWORD_FIELD_SIZE) != 0;
}

} // namespace

void DefaultOptions(POPTIONS options) {
    memset(options, 0, sizeof *options);
    options->listMode = ID_LIST_TOPLEVEL;
    options->soundFlags = SND_TUNE | SND_BOUNCE;
    options->hideModeMinutes = 15;
    options->hideModeFlags = HM_NO_AUTO_FULLSCREEN;
    options->iconsStay = 1;
}

USHORT CheckProfileFormat(PCSZ app) {
    // One byte more than the value, so that a longer one reads as the wrong
    // size.
    UCHAR format[3] = {0, 0, 0};
    USHORT cb = sizeof format;
    BOOL present = WinQueryProfileData(0, app, FORMAT_KEY, format, &cb);
    USHORT value = USHORT(format[0] | format[1] << 8);
    BOOL convert = FALSE;
    if (present && cb == 2 && value == OPTIONS_FORMAT)
        return 0;
    if (present && cb == 2 && (value == 4 || value == 5)) {
        convert = TRUE;
    } else {
        // Anything but OK keeps the data: a box that could not be shown
        // must not erase the user's section unasked.
        if (ShowMessage(0, nullptr, MSG_PROFILE_RESET, STYLE_RESET_PROMPT) != MBID_OK)
            return 1;
        if (!WinWriteProfileData(0, app, nullptr, nullptr, 0) && present) {
            ShowMessage(0, nullptr, MSG_PROFILE_ERASE_FAILED, STYLE_PROFILE_ERROR);
            return 1;
        }
    }

    USHORT current = OPTIONS_FORMAT;
    if (!WinWriteProfileData(0, app, FORMAT_KEY, &current, sizeof current)) {
        ShowMessage(0, nullptr, MSG_FORMAT_WRITE_FAILED, STYLE_PROFILE_ERROR);
        return 1;
    }

    if (!convert)
        return LoadOptions(app, OPTIONS_KEY, &Options, 0) ? 0 : 1;

    // The old record is the new one without iconsStay; its password fields
    // stay in their stored form until the record is unscrambled below.
    UCHAR old[OLD_OPTIONS_SIZE];
    if (ReadExactly(app, OPTIONS_KEY, old, OLD_OPTIONS_SIZE)) {
        memcpy(&Options, old, OLD_OPTIONS_SIZE);
        WinWriteProfileData(0, app, OPTIONS_KEY, &Options, OPTIONS_SIZE);
        // The converted record is at hand: it is taken as read back, so
        // that a failed write above cannot turn it into the defaults.
        UnscramblePassword(Options.hideModePassword, PASSWORD_FIELD_SIZE);
        UnscramblePassword(Options.deviceScanPassword, PASSWORD_FIELD_SIZE);
        appliedOptions = Options;
    } else if (!LoadOptions(app, OPTIONS_KEY, &Options, 1)) {
        return 1;
    }

    switch (Options.listMode) {
    case 0: Options.listMode = ID_LIST_WINDOWTEXT; break;
    case 1: Options.listMode = ID_LIST_CLASSNAME; break;
    default: Options.listMode = ID_LIST_TOPLEVEL; break;
    }
    Options.iconsStay = 1;
    // A different list mode in appliedOptions makes ApplyOptions write the
    // record in its current form.
    appliedOptions.listMode =
        Options.listMode == ID_LIST_WINDOWTEXT ? ID_LIST_CLASSNAME : ID_LIST_WINDOWTEXT;
    ApplyOptions(app, OPTIONS_KEY, &Options, 0);
    return 0;
}

USHORT LoadOptions(PCSZ app, PCSZ key, POPTIONS options, USHORT prompt) {
    OPTIONS read;
    if (!ReadExactly(app, key, &read, OPTIONS_SIZE)) {
        if (prompt &&
            ShowMessage(0, nullptr, MSG_OPTIONS_UNREADABLE, STYLE_RESET_PROMPT) != MBID_OK)
            return 0;
        DefaultOptions(&read);
        WinWriteProfileData(0, app, key, &read, OPTIONS_SIZE);
    }
    UnscramblePassword(read.hideModePassword, PASSWORD_FIELD_SIZE);
    UnscramblePassword(read.deviceScanPassword, PASSWORD_FIELD_SIZE);
    *options = read;
    appliedOptions = read;
    return 1;
}

SHORT ApplyOptions(PCSZ app, PCSZ key, POPTIONS options, USHORT force) {
    // Before the main window exists only the record is compared and saved.
    HWND menu = hwndMain ? WinWindowFromID(hwndMain, FID_MENU) : 0;
    HWND display = menu ? QueryMenuItemSubmenu(menu, MENU_DISPLAY, ITEM_BY_ID) : 0;
    BOOL rebuild = FALSE;

    if (force || options->listMode != appliedOptions.listMode) {
        if (display) {
            SetCheck(display, appliedOptions.listMode, FALSE);
            // With force no mark of another list mode stays, whatever set it.
            const USHORT listItems[] = {ID_LIST_WINDOWTEXT, ID_LIST_CLASSNAME, ID_LIST_TOPLEVEL};
            if (force)
                for (USHORT item : listItems)
                    SetCheck(display, item, FALSE);
            SetCheck(display, options->listMode, TRUE);
        }
        rebuild = TRUE;
    }
    if (force || options->sortByHandle != appliedOptions.sortByHandle) {
        if (display)
            SetCheck(display, ID_SORT_BY_HANDLE, options->sortByHandle == 1);
        rebuild = TRUE;
    }
    if (force || options->excludeIconTitles != appliedOptions.excludeIconTitles) {
        if (display)
            SetCheck(display, ID_EXCLUDE_ICON_TITLES, options->excludeIconTitles == 1);
        rebuild = TRUE;
    }
    if (rebuild && hwndMain)
        RefreshList(hwndMain, 0, 1);
    if (menu && (force || options->beVerbose != appliedOptions.beVerbose)) {
        if (HWND saveScreen = QueryMenuItemSubmenu(menu, MENU_SAVESCREEN, ITEM_BY_ID))
            SetCheck(saveScreen, ID_BE_VERBOSE, options->beVerbose == 1);
    }
    if (force || options->iconsStay != appliedOptions.iconsStay) {
        if (HWND goodies = menu ? QueryMenuItemSubmenu(menu, MENU_GOODIES, ITEM_BY_ID) : 0)
            SetCheck(goodies, ID_ICONS_STAY, options->iconsStay != 0);
        if (options->iconsStay)
            CallStartStayPut();
        else
            CallStopStayPut(0);
    }

    SHORT result = 0;
    if (OptionsDiffer(options, &appliedOptions) && !WriteOptions(app, key, options)) {
        ShowMessage(0, nullptr, MSG_SAVE_OPTIONS_FAILED, STYLE_ERROR);
        result = -1;
    }
    appliedOptions = *options;
    return result;
}

void ReadGroupNames(PCSZ app, PCSZ key, PVOID names) {
    UCHAR record[GROUP_NAMES_SIZE + 1];
    USHORT cb = sizeof record;
    if (!WinQueryProfileData(0, app, key, record, &cb) || cb != GROUP_NAMES_SIZE) {
        currentGroup = -1;
        return;
    }
    memcpy(names, record, GROUP_NAMES_SIZE);
    auto present = [&](int group) {
        const UCHAR* r = record + GROUP_NAME_RECORD_SIZE * group;
        return (r[0] | r[1]) != 0;
    };
    currentGroup = -1;
    for (int group = 1; group <= 9 && currentGroup < 0; ++group)
        if (present(group))
            currentGroup = SHORT(group);
    if (currentGroup < 0 && present(0))
        currentGroup = 0;
}

// The stored form of a text of length L: from the top of the field down,
// pairs of a random byte and the character XOR that byte XOR K (the last
// character in bytes 17 and 18), random bytes below them, and in byte 19 the
// first byte XOR L XOR K; then the field is reversed.
void ScramblePassword(PCH field, USHORT size) {
    if (field == nullptr || size != PASSWORD_FIELD_SIZE)
        return;
    UCHAR* f = reinterpret_cast<UCHAR*>(field);
    if (f[0] == 0) {
        memset(f, 0, size);
        return;
    }
    const UCHAR k = ScrambleKey();
    // The stored form has room for nine characters; a longer text (only a
    // damaged record holds one) keeps its first nine.
    size_t length = strnlen(field, size);
    if (length > PASSWORD_MAX_LENGTH)
        length = PASSWORD_MAX_LENGTH;
    struct timeval now;
    gettimeofday(&now, nullptr);
    srand(unsigned(now.tv_sec) ^ unsigned(now.tv_usec) << 12);
    auto randomByte = [] { return UCHAR(rand() % 255); };

    UCHAR text[PASSWORD_MAX_LENGTH];
    memcpy(text, f, length);
    size_t high = 18;
    for (size_t i = length; i-- > 0; high -= 2) {
        UCHAR r = randomByte();
        f[high] = r;
        f[high - 1] = UCHAR(text[i] ^ r ^ k);
    }
    for (size_t i = 0; i + 2 * length <= 18; ++i)
        f[i] = randomByte();
    f[19] = UCHAR(f[0] ^ length ^ k);
    for (size_t i = 0; i < size / 2; ++i) {
        UCHAR t = f[i];
        f[i] = f[size - 1 - i];
        f[size - 1 - i] = t;
    }
}

void UnscramblePassword(PCH field, USHORT size) {
    if (field == nullptr || size != PASSWORD_FIELD_SIZE)
        return;
    UCHAR* f = reinterpret_cast<UCHAR*>(field);
    BOOL empty = TRUE;
    for (USHORT i = 0; i < size; ++i)
        if (f[i] != 0)
            empty = FALSE;
    if (empty)
        return;
    const UCHAR k = ScrambleKey();
    for (size_t i = 0; i < size / 2; ++i) {
        UCHAR t = f[i];
        f[i] = f[size - 1 - i];
        f[size - 1 - i] = t;
    }
    size_t length = f[19] ^ f[0] ^ k;
    // A length the stored form cannot hold marks a damaged field (or one
    // scrambled under another key): it reads as no password.
    if (length > PASSWORD_MAX_LENGTH) {
        memset(f, 0, size);
        return;
    }
    for (size_t i = 0; i < length; ++i)
        f[i] = UCHAR(f[19 - 2 * length + 2 * i] ^ f[20 - 2 * length + 2 * i] ^ k);
    f[length] = 0;
}

// The options record: every preference of the program, in memory for the
// whole run and stored as one raw value in the profile, with the check of
// the profile's format, reading and saving, the scrambling of the two
// password fields in storage and the read of the group names at start-up.
#pragma once

#include "pm/pm.h"

#include <cstddef>

// Profile names, all under the application "DoradoVE".
#define OPTIONS_APP "DoradoVE"
#define OPTIONS_KEY "ParlanOptions"
#define FORMAT_KEY "FormatID"
#define GROUP_NAMES_KEY "ParlanGroupNames"
#define BITMAP_PATH_KEY "BitmapPath"
#define HIDE_PROGRAM_KEY "HideModeProgPath"

// The format of the data under "DoradoVE"; 4 and 5 held a 56-byte record
// without iconsStay and with listMode 0, 1 or another value.
#define OPTIONS_FORMAT 6
#define OPTIONS_SIZE 58
#define OLD_OPTIONS_SIZE 56

// The password fields: NUL-terminated texts of at most 9 characters (the
// stored form has room for no more).
#define PASSWORD_FIELD_SIZE 20
#define PASSWORD_MAX_LENGTH 9

// The scrambling constant of the stored password fields. The setting
// PARLAN_SCRAMBLE_KEY (0 to 255, decimal or 0x hexadecimal) replaces the
// built-in value; records scrambled under one value read back only under it.
#define SCRAMBLE_KEY_SETTING "PARLAN_SCRAMBLE_KEY"
#define SCRAMBLE_KEY_DEFAULT 0x5A

// The group names record: ten records of 11 bytes, groups 0 to 9.
#define GROUP_NAMES_SIZE 110
#define GROUP_NAME_RECORD_SIZE 11

// soundFlags
#define SND_REPOSITION 0x01
#define SND_TUNE 0x02
#define SND_BEEP 0x04
#define SND_BOUNCE 0x10
// hideModeFlags
#define HM_BLACKOUT 0x01
#define HM_NO_AUTO_FULLSCREEN 0x02
#define HM_NO_BOUNCE 0x04
#define HM_KILL_PROGRAM 0x08
// repositionFlags
#define REPOS_KEEP_FOCUS 0x01
#define REPOS_BYPASS_ACTIVE 0x02
#define REPOS_KEEP_COLORS 0x04

// The options record, 58 bytes of little-endian 16-bit words without gaps.
// listMode is the id of the Display item that carries the check mark: 21
// window texts, 22 class names, 23 only top-level windows.
typedef struct _OPTIONS {
    USHORT listMode;
    USHORT soundFlags;
    USHORT sortByHandle;      // item 24
    USHORT excludeIconTitles; // item 25
    CHAR hideModePassword[PASSWORD_FIELD_SIZE];
    CHAR deviceScanPassword[PASSWORD_FIELD_SIZE]; // the same as scan codes
    SHORT hideModeMinutes;                        // 0 to 32767, 0 = no Auto DeroDize
    USHORT hideModeFlags;
    USHORT repositionFlags;
    USHORT beVerbose; // item 28
    USHORT iconsStay; // item 45
} OPTIONS, *POPTIONS;

static_assert(sizeof(OPTIONS) == OPTIONS_SIZE);
static_assert(offsetof(OPTIONS, hideModePassword) == 8);
static_assert(offsetof(OPTIONS, deviceScanPassword) == 28);
static_assert(offsetof(OPTIONS, hideModeMinutes) == 48);
static_assert(offsetof(OPTIONS, beVerbose) == 54);
static_assert(offsetof(OPTIONS, iconsStay) == 56);

// The options in effect, and the values last applied to the menu and saved.
extern OPTIONS Options;
extern OPTIONS appliedOptions;

// The default record: Display "~Just Top-Level Windows", tune and bounce
// sound, 15 minutes, no automatic full screen, icons stay.
void DefaultOptions(POPTIONS options);

// Checks "FormatID" under app: resets the data after message 23 (Cancel
// ends the program), converts a record of format 4 or 5. 0: go on; 1: the
// program must end.
USHORT CheckProfileFormat(PCSZ app);

// Reads the record under app/key into options. An unusable one is replaced
// by the defaults, after message 10 when prompt is set. 1: the record is
// usable; 0: the user declined the reset (options is untouched).
USHORT LoadOptions(PCSZ app, PCSZ key, POPTIONS options, USHORT prompt);

// Applies options to the main window's menu, the window list and the hook
// library's icon keeping where they differ from appliedOptions (all of them
// with force), and saves the record when it changed. 0: nothing to write or
// written; -1: the write failed (message 7).
SHORT ApplyOptions(PCSZ app, PCSZ key, POPTIONS options, USHORT force);

// Reads the group names record (GROUP_NAMES_SIZE bytes into names) and sets
// currentGroup: the first saved group of 1 to 9, else 0 when group 0 is
// saved, else -1. names is untouched when there is no such record.
void ReadGroupNames(PCSZ app, PCSZ key, PVOID names);

// The stored form of a password field and back, in place.
void ScramblePassword(PCH field, USHORT size);
void UnscramblePassword(PCH field, USHORT size);

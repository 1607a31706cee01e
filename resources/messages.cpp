// The program's message table: numbers 0 to 47, in three bundles of 16.
// Lines inside a text break at single carriage returns. A number without a
// text only names the box (its title) of a text that the caller builds.
#include "resources/resources.h"

const PMTEXTENTRY messageTable[MESSAGE_COUNT] = {
    {0, ""},
    {MSG_INSTANCE_RUNNING,
     "Multiple instances of \"DORADOVE.EXE\" can only be started if supplied with startup "
     "parameters.  These parameters will then be passed to the already running instance of "
     "DoradoVE.\r(Press <Ctrl+Shift+F1> for help)"},
    {MSG_NO_HOOK_LIBRARY, "Could not load DORADOVE.DLL.\rApplication aborted!"},
    {MSG_HOOK_ENTRY_MISSING, "DORADOVE.DLL file has been corrupted.\rApplication aborted!"},
    {MSG_HOOK_VERSION,
     "Incorrect version of DORADOVE.DLL.\rCorrect version date is 07/16/90.\rApplication aborted!"},
    {MSG_NO_HIDEMODE_THREAD,
     "Error creating timer thread.\r\"DeroDize\" not active.\rTry increasing the \"THREADS=\" "
     "statement in your CONFIG.SYS file."},
    {MSG_BAD_TIME, "You have entered an illegal time value, try again."},
    {MSG_SAVE_OPTIONS_FAILED, "Error saving selection(s) to OS2.INI!"},
    {MSG_WINDOW_GONE, "That window no longer exists, REFRESH."},
    {MSG_INVALID_PARAMETER, ""},
    {MSG_OPTIONS_UNREADABLE,
     "Could not read DoradoVE's saved options from OS2.INI.\r\rResetting all DoradoVE options "
     "to defaults..."},
    {MSG_HIGHLIGHT_FAILED,
     "Error highlighting that window in Parlan.  Perhaps the window no longer exists, or "
     "perhaps it is the Desktop Window, which DoradoVE does not list."},
    {MSG_SAVE_SCREEN_FAILED, "Error saving screen information to OS2.INI!"},
    {MSG_SAVE_GROUP_NAME_FAILED, "Error saving new Window Group name to OS2.INI!"},
    {MSG_GROUP_CHANGE_FAILED, "Error adding/removing screen information to/from OS2.INI!"},
    {MSG_GROUP_WINDOW_MISSING, ""},
    {MSG_START_GROUP_MISSING,
     "Could not find that ItemID in\r\"Start Program\"'s \"Group\" PullDown!"},
    {MSG_DEMO_WINDOWS_FAILED, "Unable to create enough windows to run demo, DEMO CANCELLED!"},
    {MSG_GROUP_SAVE_MEMORY, "Error allocating memory to save window data to OS2.INI!"},
    {MSG_GROUP_READ_MEMORY, "Error allocating memory to read window data from OS2.INI!"},
    {MSG_GROUP_NO_DATA, ""},
    {MSG_NO_GROUPS_TO_RESTORE, "There are no saved Window Groups to restore!"},
    {MSG_NO_GROUPS_TO_LIST, "There are no saved Window Groups to list!"},
    {MSG_PROFILE_RESET,
     "The DoradoVE data saved in your OS2.INI file is either not found, is from an incompatible "
     "version of DoradoVE, or has somehow become corrupted, and will therefore be reset now!!"},
    {MSG_PROFILE_ERASE_FAILED,
     "An error occurred when DoradoVE tried to erase the corrupted/invalid DoradoVE data in "
     "your OS2.INI file, application aborted!"},
    {MSG_FORMAT_WRITE_FAILED,
     "Error writing new FormatID to OS2.INI, DoradoVE application aborted!"},
    {MSG_START_FAILED_HINT,
     "\r\rEnsure that the program information\ris correct and that there is enough\rmemory.  "
     "To release memory, end\rprograms or allow memory paging to\ryour fixed disk."},
    {MSG_BAD_WORKING_PATH, "Working drive and/or path specified is/are invalid!"},
    {MSG_PROGRAM_NOT_AT_PATH, ""},
    {MSG_PROGRAM_NOT_ON_PATH, ""},
    {MSG_OLD_OPTIONS_READ_FAILED,
     "An error occurred while reading options in your OS2.INI file from a previous version of "
     "DoradoVE,\rapplication aborted!"},
    {MSG_OLD_OPTIONS_WRITE_FAILED,
     "An error occurred while writing converted old options back to your OS2.INI file, "
     "application aborted!"},
    {MSG_ALL_WINDOWS_MEMORY, "Not enough memory to show, hide, iconize, or uniconize all windows!"},
    {MSG_HANDOFF_FAILED,
     "An error occurred while attempting to pass command line options to first instance of "
     "DoradoVE!"},
    {34, ""},
    {35, ""},
    {36, ""},
    {37, ""},
    {38, ""},
    {39, ""},
    {40, ""},
    {41, ""},
    {42, ""},
    {43, ""},
    {44, ""},
    {45, ""},
    {46, ""},
    {47, ""},
};

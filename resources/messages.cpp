// The program's message table: numbers 0 to 47, in three bundles of 16.
// Lines inside a text break at single carriage returns. A number without a
// text only names the box (its title) of a text that the caller builds.
#include "resources/resources.h"

const PMTEXTENTRY messageTable[MESSAGE_COUNT] = {
    {0, ""},
    {1, "Multiple instances of \"DORADOVE.EXE\" can only be started if supplied with startup "
        "parameters.  These parameters will then be passed to the already running instance of "
        "DoradoVE.\r(Press <Ctrl+Shift+F1> for help)"},
    {2, "Could not load DORADOVE.DLL.\rApplication aborted!"},
    {3, "DORADOVE.DLL file has been corrupted.\rApplication aborted!"},
    {4,
     "Incorrect version of DORADOVE.DLL.\rCorrect version date is 07/16/90.\rApplication aborted!"},
    {5, "Error creating timer thread.\r\"DeroDize\" not active.\rTry increasing the \"THREADS=\" "
        "statement in your CONFIG.SYS file."},
    {6, "You have entered an illegal time value, try again."},
    {7, "Error saving selection(s) to OS2.INI!"},
    {8, "That window no longer exists, REFRESH."},
    {9, ""},
    {10, "Could not read DoradoVE's saved options from OS2.INI.\r\rResetting all DoradoVE options "
         "to defaults..."},
    {11, "Error highlighting that window in Parlan.  Perhaps the window no longer exists, or "
         "perhaps it is the Desktop Window, which DoradoVE does not list."},
    {12, "Error saving screen information to OS2.INI!"},
    {13, "Error saving new Window Group name to OS2.INI!"},
    {14, "Error adding/removing screen information to/from OS2.INI!"},
    {15, ""},
    {16, "Could not find that ItemID in\r\"Start Program\"'s \"Group\" PullDown!"},
    {17, "Unable to create enough windows to run demo, DEMO CANCELLED!"},
    {18, "Error allocating memory to save window data to OS2.INI!"},
    {19, "Error allocating memory to read window data from OS2.INI!"},
    {20, ""},
    {21, "There are no saved Window Groups to restore!"},
    {22, "There are no saved Window Groups to list!"},
    {23,
     "The DoradoVE data saved in your OS2.INI file is either not found, is from an incompatible "
     "version of DoradoVE, or has somehow become corrupted, and will therefore be reset now!!"},
    {24, "An error occurred when DoradoVE tried to erase the corrupted/invalid DoradoVE data in "
         "your OS2.INI file, application aborted!"},
    {25, "Error writing new FormatID to OS2.INI, DoradoVE application aborted!"},
    {26, "\r\rEnsure that the program information\ris correct and that there is enough\rmemory.  "
         "To release memory, end\rprograms or allow memory paging to\ryour fixed disk."},
    {27, "Working drive and/or path specified is/are invalid!"},
    {28, ""},
    {29, ""},
    {30, "An error occurred while reading options in your OS2.INI file from a previous version of "
         "DoradoVE,\rapplication aborted!"},
    {31, "An error occurred while writing converted old options back to your OS2.INI file, "
         "application aborted!"},
    {32, "Not enough memory to show, hide, iconize, or uniconize all windows!"},
    {33, "An error occurred while attempting to pass command line options to first instance of "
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

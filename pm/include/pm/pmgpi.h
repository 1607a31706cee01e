// Graphics in a presentation space: colours, the current position, boxes,
// logical fonts and character strings. Coordinates are the window's: origin
// lower left, y up.
#pragma once

#include "pm/pmwin.h"

PM_API_BEGIN

#define GPI_ERROR 0L
#define GPI_OK 1L
#define GPI_ALTERROR (-1L)

// Colour values besides the CLR_ indices of pmwin.h.
#define CLR_ERROR (-255L)
#define CLR_FALSE (-5L)
#define CLR_TRUE (-4L)
#define CLR_DEFAULT (-3L)

// Colour table formats (GpiCreateLogColorTable). With LCOLF_RGB every colour
// value is 0x00RRGGBB.
#define LCOLF_DEFAULT 0L
#ifndef LCOLF_INDRGB
#define LCOLF_INDRGB 1L
#endif
#ifndef LCOLF_CONSECRGB
#define LCOLF_CONSECRGB 2L
#endif
#define LCOLF_RGB 3L
#ifndef LCOL_RESET
#define LCOL_RESET 0x0001L
#endif

// Background mixes: what the background of a character cell becomes.
#define BM_DEFAULT 0L
#define BM_OVERPAINT 2L
#define BM_LEAVEALONE 5L

// GpiBox.
#define DRO_FILL 1L
#define DRO_OUTLINE 2L
#define DRO_OUTLINEFILL 3L

// Logical fonts.
#define FACESIZE 32
#define LCID_DEFAULT 0L
#define FONT_DEFAULT 1L
#define FONT_MATCH 2L

#define FATTR_SEL_ITALIC 0x0001
#define FATTR_SEL_UNDERSCORE 0x0002
#define FATTR_SEL_OUTLINE 0x0008
#define FATTR_SEL_STRIKEOUT 0x0010
#define FATTR_SEL_BOLD 0x0020

#define FATTR_TYPE_KERNING 0x0004
#define FATTR_FONTUSE_NOMIX 0x0002
#define FATTR_FONTUSE_OUTLINE 0x0004

typedef struct _STR8 {
    CHAR str[8];
} STR8, *PSTR8;

// What a logical font asks for. The face is matched by name (fixed-pitch
// faces such as "System VIO", "System Monospaced" and "Courier" map to a
// monospace face); the size is the largest whose character cell fits
// lMaxBaselineExt by lAveCharWidth (0: any width).
typedef struct _FATTRS {
    USHORT usRecordLength;
    USHORT fsSelection;
    LONG lMatch;
    CHAR szFacename[FACESIZE];
    USHORT idRegistry;
    USHORT usCodePage;
    LONG lMaxBaselineExt;
    LONG lAveCharWidth;
    USHORT fsType;
    USHORT fsFontUse;
} FATTRS, *PFATTRS;

#define FM_DEFN_OUTLINE 0x0001
#define FM_TYPE_FIXED 0x0001

// The metrics of the current font in pixels.
typedef struct _FONTMETRICS {
    CHAR szFamilyname[FACESIZE];
    CHAR szFacename[FACESIZE];
    USHORT idRegistry;
    USHORT usCodePage;
    LONG lEmHeight;
    LONG lXHeight;
    LONG lMaxAscender;
    LONG lMaxDescender;
    LONG lLowerCaseAscent;
    LONG lLowerCaseDescent;
    LONG lInternalLeading;
    LONG lExternalLeading;
    LONG lAveCharWidth;
    LONG lMaxCharInc;
    LONG lEmInc;
    LONG lMaxBaselineExt;
    SHORT sCharSlope;
    SHORT sInlineDir;
    SHORT sCharRot;
    USHORT usWeightClass;
    USHORT usWidthClass;
    SHORT sXDeviceRes;
    SHORT sYDeviceRes;
    SHORT sFirstChar;
    SHORT sLastChar;
    SHORT sDefaultChar;
    SHORT sBreakChar;
    SHORT sNominalPointSize;
    SHORT sMinimumPointSize;
    SHORT sMaximumPointSize;
    USHORT fsType;
    USHORT fsDefn;
    USHORT fsSelection;
    USHORT fsCapabilities;
    LONG lSubscriptXSize;
    LONG lSubscriptYSize;
    LONG lSubscriptXOffset;
    LONG lSubscriptYOffset;
    LONG lSuperscriptXSize;
    LONG lSuperscriptYSize;
    LONG lSuperscriptXOffset;
    LONG lSuperscriptYOffset;
    LONG lUnderscoreSize;
    LONG lUnderscorePosition;
    LONG lStrikeoutSize;
    LONG lStrikeoutPosition;
    SHORT sKerningPairs;
    SHORT sFamilyClass;
    LONG lMatch;
} FONTMETRICS, *PFONTMETRICS;

// Colours: CLR_ indices, or RGB values once the colour table is in
// LCOLF_RGB. Both also apply to WinFillRect in the same presentation space.
BOOL GpiCreateLogColorTable(HPS hps, ULONG flOptions, LONG lFormat, LONG lStart, LONG lCount,
                            PLONG alTable);
BOOL GpiSetColor(HPS hps, LONG lColor);
LONG GpiQueryColor(HPS hps);
BOOL GpiSetBackColor(HPS hps, LONG lColor);
LONG GpiQueryBackColor(HPS hps);
BOOL GpiSetBackMix(HPS hps, LONG lMixMode);

// The current position.
BOOL GpiMove(HPS hps, PPOINTL pptl);
BOOL GpiQueryCurrentPosition(HPS hps, PPOINTL pptl);

// A box from the current position to the opposite corner, both corners
// included; rounded corners are not drawn (lHRound, lVRound are ignored).
LONG GpiBox(HPS hps, LONG lControl, PPOINTL pptlPoint, LONG lHRound, LONG lVRound);

// Logical fonts: lcid 1 ... 254 of this presentation space.
LONG GpiCreateLogFont(HPS hps, PSTR8 pName, LONG lLcid, PFATTRS pfat);
BOOL GpiDeleteSetId(HPS hps, LONG lLcid);
BOOL GpiSetCharSet(HPS hps, LONG lLcid);
LONG GpiQueryCharSet(HPS hps);
BOOL GpiQueryFontMetrics(HPS hps, LONG lMetricsLength, PFONTMETRICS pfmMetrics);

// Characters with their baseline starting at the point (UTF-8 when valid,
// else one byte a character); the current position moves to their end.
LONG GpiCharStringAt(HPS hps, PPOINTL pptlPoint, LONG lCount, PCCH pchString);
LONG GpiCharString(HPS hps, LONG lCount, PCCH pchString);

PM_API_END

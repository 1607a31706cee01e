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

// Device contexts, presentation spaces on them, and bitmaps. A memory device
// context holds no picture itself; a presentation space created on it
// (PU_PELS | GPIA_ASSOC) draws into the bitmap selected with GpiSetBitmap.
typedef ULONG HDC;     // device context
typedef ULONG HBITMAP; // bitmap
typedef HDC* PHDC;
typedef HBITMAP* PHBITMAP;

#define DEV_ERROR 0L
#define DEV_OK 1L
#define OD_MEMORY 8L

// The device-open data: only asking for a memory context matters here, the
// fields are accepted and not read.
typedef PSZ* PDEVOPENDATA;

#define PU_PELS 0x0008L
#define GPIT_NORMAL 0x0000L
#define GPIA_NOASSOC 0x0000L
#define GPIA_ASSOC 0x4000L

typedef struct _SIZEL {
    LONG cx;
    LONG cy;
} SIZEL, *PSIZEL;

#define HBM_ERROR ((HBITMAP)-1L)
#define CBM_INIT 0x0004L

// GpiBitBlt: the raster operation and how rows and columns are dropped when
// the picture shrinks (BBO_IGNORE drops them; growing repeats pels).
#define ROP_SRCCOPY 0x00CCL
#define BBO_OR 0L
#define BBO_AND 1L
#define BBO_IGNORE 2L

// The bitmap header: 12 bytes, no padding.
#pragma pack(push, 1)
typedef struct _BITMAPINFOHEADER {
    ULONG cbFix; // 12
    USHORT cx;
    USHORT cy;
    USHORT cPlanes;
    USHORT cBitCount;
} BITMAPINFOHEADER, *PBITMAPINFOHEADER;

typedef struct _RGB {
    BYTE bBlue;
    BYTE bGreen;
    BYTE bRed;
} RGB, *PRGB;

// The header followed by 2^cBitCount colour entries for 1, 4 and 8 bits per
// pel (none for 24).
typedef struct _BITMAPINFO {
    ULONG cbFix;
    USHORT cx;
    USHORT cy;
    USHORT cPlanes;
    USHORT cBitCount;
    RGB argbColor[1];
} BITMAPINFO, *PBITMAPINFO;
#pragma pack(pop)

// The later bitmap header, as .BMP files carry it: cbFix is 16 to 64 (the
// fields past cbFix count as 0), 40, or the 52, 56, 108 and 124-byte
// extensions of the 40-byte one. A negative cy (read as signed) means rows
// that run top first; ulCompression BCA_RLE8 and BCA_RLE4 are compressed
// rows (cbImage bytes of them), BCA_BITFIELDS 16-bit pels with red, green
// and blue masks (behind a 40-byte header, inside the longer ones); 16-bit
// pels without it are 5-5-5. cclrUsed colour entries (0: 2^cBitCount) of 4
// bytes follow the header and its masks.
#pragma pack(push, 1)
typedef struct _BITMAPINFOHEADER2 {
    ULONG cbFix;
    ULONG cx;
    ULONG cy;
    USHORT cPlanes;
    USHORT cBitCount;
    ULONG ulCompression;
    ULONG cbImage;
    ULONG cxResolution;
    ULONG cyResolution;
    ULONG cclrUsed;
    ULONG cclrImportant;
    USHORT usUnits;
    USHORT usReserved;
    USHORT usRecording;
    USHORT usRendering;
    ULONG cSize1;
    ULONG cSize2;
    ULONG ulColorEncoding;
    ULONG ulIdentifier;
} BITMAPINFOHEADER2, *PBITMAPINFOHEADER2;

typedef struct _RGB2 {
    BYTE bBlue;
    BYTE bGreen;
    BYTE bRed;
    BYTE fcOptions;
} RGB2, *PRGB2;
#pragma pack(pop)

#define BCA_UNCOMP 0L
#define BCA_RLE8 1L
#define BCA_RLE4 2L
#define BCA_BITFIELDS 3L

// Both headers go wherever the bitmap calls take a PBITMAPINFOHEADER or a
// PBITMAPINFO: they tell them apart by cbFix (12 for the first one).

// The head of a .BMP file as its reader needs it (pm's own call).
typedef struct _BITMAPFILEHEAD {
    ULONG cbHead;  // bytes from the file's start: headers and colour table
    ULONG offBits; // where the rows start
    ULONG cbBits;  // bytes of rows to read from there
    ULONG cbRow;   // one row; 0 for compressed rows, which are read at once
    USHORT cx;
    USHORT cy;
    USHORT cBitCount;
} BITMAPFILEHEAD, *PBITMAPFILEHEAD;

// The most bytes cbHead asks for: file header, a 124-byte header, 12 bytes
// of masks and 256 colour entries of 4 bytes. A 12-byte header's head ends
// by 824.
#define CB_BITMAPFILEHEAD_MAX 1174

// Checks the first cbHave bytes (at least 26) of a .BMP file of cbFile
// bytes, whose types are "BM", "IC" and "PT". 0 for a file the bitmap calls
// read: the bitmap-info structure starts at byte 14 of the head; when
// cbHead comes back larger than cbHave, read the file up to cbHead and
// check again. 2 for any other type, header, offset or size, or a file too
// short for its rows; 5 for more than 24 bits per pel. A 12-byte header
// keeps its own rules: only the low 16 bits of the offset count, the colour
// table runs from 26 to the bits and ends by 824, 1, 4, 8 or 24 bits per
// pel, a row of at most 0x8000 bytes whose size fits 16 bits. Every header:
// at most 32767 pels a side and 64 Mi pels, a row of at most 65536 bytes.
USHORT PmCheckBitmapFileHead(PBYTE pbHead, ULONG cbHave, ULONG cbFile, PBITMAPFILEHEAD pbfh);

// Only OD_MEMORY contexts; 0 (DEV_ERROR) otherwise. DevCloseDC gives DEV_OK,
// or DEV_ERROR for a context that is not open; a presentation space still
// associated is left unassociated.
HDC DevOpenDC(HAB hab, LONG lType, PCSZ pszToken, LONG lCount, PDEVOPENDATA pdopData, HDC hdcComp);
LONG DevCloseDC(HDC hdc);

// A presentation space in pels on a memory context (GPIA_ASSOC), or not yet
// associated (hdc 0 or GPIA_NOASSOC). GpiAssociate(hps, 0) disassociates it.
// GpiDestroyPS sets free the bitmap still selected in it. A bitmap can be
// selected only while the space is associated.
HPS GpiCreatePS(HAB hab, HDC hdc, PSIZEL psizlSize, ULONG flOptions);
BOOL GpiAssociate(HPS hps, HDC hdc);
BOOL GpiDestroyPS(HPS hps);

// Bitmaps of 1, 4, 8, 16 or 24 bits per pel in one plane, at most 32767
// pels a side and 64 Mi pels; with CBM_INIT pbInitData holds the rows as
// GpiSetBitmapBits takes them, described by pbmiInfo.
HBITMAP GpiCreateBitmap(HPS hps, PBITMAPINFOHEADER pbmpNew, ULONG flOptions, PBYTE pbInitData,
                        PBITMAPINFO pbmiInfo);
BOOL GpiDeleteBitmap(HBITMAP hbm);
// Selects a bitmap into a memory presentation space (0 deselects); the one
// selected before, 0 for none, or HBM_ERROR. A bitmap is selected in at
// most one presentation space.
HBITMAP GpiSetBitmap(HPS hps, HBITMAP hbm);
// Sets lScans rows from lScanStart (row 0 is the bottom one, or the top one
// for rows that run top first); each row is padded to 32 bits. Compressed
// rows describe the whole bitmap from row 0. The number of rows set, or
// GPI_ALTERROR (also for compressed rows that do not fit the bitmap).
LONG GpiSetBitmapBits(HPS hps, LONG lScanStart, LONG lScans, PBYTE pbBuffer, PBITMAPINFO pbmi);
BOOL GpiQueryBitmapParameters(HBITMAP hbm, PBITMAPINFOHEADER pbmpData);

// Copies a rectangle of a memory presentation space into another
// presentation space: 3 points copy 1:1 (target lower left, upper right,
// source lower left), 4 points stretch (the source's upper right too);
// upper right corners are exclusive. Only ROP_SRCCOPY. GPI_OK or GPI_ERROR.
LONG GpiBitBlt(HPS hpsTarget, HPS hpsSource, LONG lCount, PPOINTL aptlPoints, LONG lRop,
               ULONG flOptions);

// pm's own: the process is about to paint. The painting libraries and the
// system font are made ready on a thread of their own meanwhile, so that
// the first paint does not wait for them; a process that never calls it
// loads them with its first paint.
VOID PmPreparePainting(VOID);
PM_API_END

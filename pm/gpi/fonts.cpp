// Logical fonts, their metrics and character strings. A logical font is a
// fontconfig face at the largest size whose character cell fits the size
// asked for; the matches are kept, so a program may create its fonts anew
// in every WM_PAINT.
#include "gpi/look/text.h"
#include "gpi/ps.h"
#include "kernel/apiscope.h"
#include "pm/pmgpi.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <tuple>

namespace {

using pm::gpi::LogFont;
using pm::gpi::PsState;
using pm::look::Font;
using pm::look::FontRequest;

bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return tolower((unsigned char)x) == tolower((unsigned char)y);
           });
}

// The fontconfig families for a face name of the platform.
std::string FamiliesOf(const std::string& face, bool& mono) {
    static const char* const fixed[] = {"System VIO", "System Monospaced", "Courier",
                                        "VIO",        "Monospace",         "Fixed"};
    mono = face.empty();
    for (const char* f : fixed)
        mono = mono || EqualNoCase(face, f);
    if (mono)
        return "DejaVu Sans Mono,Liberation Mono,monospace";
    return face + ",DejaVu Sans,sans-serif";
}

bool Fits(const Font& f, LONG height, LONG width) {
    const auto& m = f.Metrics();
    return m.height <= height && (width <= 0 || m.avgCharWidth <= width);
}

// The largest size, in quarter pixels, whose cell fits height by width.
Font Fit(const std::string& families, bool mono, bool bold, LONG height, LONG width) {
    using Key = std::tuple<std::string, bool, LONG, LONG>;
    static std::mutex m;
    static std::map<Key, Font> cache;
    Key key{families, bold, height, width};
    {
        std::lock_guard<std::mutex> g(m);
        if (auto it = cache.find(key); it != cache.end())
            return it->second;
    }
    auto open = [&](int quarters) {
        return Font::Open(FontRequest{families, quarters / 4.0, mono, bold});
    };
    int lo = 4, hi = int(height) * 4; // a cell is never lower than its em
    Font best = open(lo);
    while (lo < hi) {
        int mid = (lo + hi + 1) / 2;
        Font f = open(mid);
        if (Fits(f, height, width)) {
            best = f;
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    std::lock_guard<std::mutex> g(m);
    return cache.emplace(key, best).first->second;
}

const LogFont& CurrentFont(const PsState& st) {
    static const LogFont system{Font::System(), "System Proportional", 0};
    auto it = st.fonts.find(st.charSet);
    return it == st.fonts.end() ? system : it->second;
}

int XHeight(const Font& f) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(s);
    f.Select(cr);
    cairo_text_extents_t te;
    cairo_text_extents(cr, "x", &te);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return int(std::lround(-te.y_bearing));
}

void CopyName(char (&dst)[FACESIZE], const std::string& src) {
    memset(dst, 0, sizeof dst);
    memcpy(dst, src.data(), std::min(src.size(), sizeof dst - 1));
}

} // namespace

VOID PmPreparePainting(VOID) try {
    pm::ApiScope scope;
    Font::PrepareSystem();
}
PM_API_CATCH()

LONG GpiCreateLogFont(HPS hps, PSTR8, LONG lLcid, PFATTRS pfat) try {
    pm::ApiScope scope;
    PsState* st = pm::gpi::StateOf(hps);
    if (!st || !pfat || lLcid < 1 || lLcid > 254)
        return GPI_ERROR;
    std::string face(pfat->szFacename, strnlen(pfat->szFacename, FACESIZE));
    bool mono = false;
    std::string families = FamiliesOf(face, mono);
    const bool bold = pfat->fsSelection & FATTR_SEL_BOLD;
    const LONG height = pfat->lMaxBaselineExt > 0 ? pfat->lMaxBaselineExt : 16;
    Font f = Fit(families, mono, bold, height, pfat->lAveCharWidth);
    st->fonts[lLcid] = LogFont{f, face, pfat->fsSelection};
    // FONT_MATCH when the cell came out as asked (the width within a pixel).
    const auto& m = f.Metrics();
    bool exact = m.height == height &&
                 (pfat->lAveCharWidth <= 0 || m.avgCharWidth >= pfat->lAveCharWidth - 1);
    return exact ? FONT_MATCH : FONT_DEFAULT;
}
PM_API_CATCH(GPI_ERROR)

BOOL GpiDeleteSetId(HPS hps, LONG lLcid) try {
    pm::ApiScope scope;
    PsState* st = pm::gpi::StateOf(hps);
    if (!st || !st->fonts.erase(lLcid))
        return FALSE;
    if (st->charSet == lLcid)
        st->charSet = LCID_DEFAULT;
    return TRUE;
}
PM_API_CATCH(FALSE)

BOOL GpiSetCharSet(HPS hps, LONG lLcid) try {
    pm::ApiScope scope;
    PsState* st = pm::gpi::StateOf(hps);
    if (!st || (lLcid != LCID_DEFAULT && !st->fonts.count(lLcid)))
        return FALSE;
    st->charSet = lLcid;
    return TRUE;
}
PM_API_CATCH(FALSE)

LONG GpiQueryCharSet(HPS hps) try {
    pm::ApiScope scope;
    PsState* st = pm::gpi::StateOf(hps);
    return st ? st->charSet : GPI_ALTERROR;
}
PM_API_CATCH(GPI_ALTERROR)

BOOL GpiQueryFontMetrics(HPS hps, LONG lMetricsLength, PFONTMETRICS pfmMetrics) try {
    pm::ApiScope scope;
    PsState* st = pm::gpi::StateOf(hps);
    if (!st || !pfmMetrics || lMetricsLength < 0)
        return FALSE;
    const LogFont& lf = CurrentFont(*st);
    const auto& m = lf.font.Metrics();
    FONTMETRICS fm{};
    CopyName(fm.szFamilyname, lf.font.Family());
    CopyName(fm.szFacename, lf.facename.empty() ? lf.font.Family() : lf.facename);
    fm.usCodePage = 850;
    const LONG em = LONG(std::lround(lf.font.PixelSize()));
    fm.lEmHeight = em;
    fm.lXHeight = XHeight(lf.font);
    fm.lMaxAscender = m.ascent;
    fm.lMaxDescender = m.descent;
    fm.lLowerCaseAscent = m.ascent;
    fm.lLowerCaseDescent = m.descent;
    fm.lInternalLeading = std::max<LONG>(0, m.height - em);
    fm.lExternalLeading = m.externalLeading;
    fm.lAveCharWidth = m.avgCharWidth;
    fm.lMaxCharInc = m.maxCharWidth;
    fm.lEmInc = m.avgCharWidth;
    fm.lMaxBaselineExt = m.height;
    fm.usWeightClass = (lf.fsSelection & FATTR_SEL_BOLD) ? 7 : 5;
    fm.usWidthClass = 5;
    fm.sXDeviceRes = fm.sYDeviceRes = 96;
    fm.sFirstChar = 32;
    fm.sLastChar = 255;
    fm.sNominalPointSize = fm.sMinimumPointSize = fm.sMaximumPointSize =
        SHORT(std::lround(lf.font.PixelSize() * 720 / 96));
    fm.fsType = m.avgCharWidth == m.maxCharWidth ? FM_TYPE_FIXED : 0;
    fm.fsDefn = FM_DEFN_OUTLINE;
    fm.fsSelection = lf.fsSelection;
    fm.lUnderscoreSize = std::max<LONG>(1, em / 14);
    fm.lUnderscorePosition = std::max<LONG>(1, m.descent / 2);
    fm.lStrikeoutSize = fm.lUnderscoreSize;
    fm.lStrikeoutPosition = fm.lXHeight / 2;
    fm.lMatch = st->charSet ? st->charSet : 1;
    memcpy(pfmMetrics, &fm, std::min<size_t>(size_t(lMetricsLength), sizeof fm));
    return TRUE;
}
PM_API_CATCH(FALSE)

LONG GpiCharString(HPS hps, LONG lCount, PCCH pchString) try {
    pm::ApiScope scope;
    cairo_t* cr = pm::gpi::ContextOf(hps);
    PsState* st = pm::gpi::StateOf(hps);
    pm::gpi::Rgb fg, bg;
    if (!cr || !st || lCount < 0 || (lCount > 0 && !pchString) ||
        !pm::gpi::ResolveColor(*st, st->color, false, fg) ||
        !pm::gpi::ResolveColor(*st, st->backColor, true, bg))
        return GPI_ERROR;
    const LogFont& lf = CurrentFont(*st);
    const auto& m = lf.font.Metrics();
    std::string text = pm::look::ToUtf8(std::string_view(pchString, size_t(lCount)));
    const int width = lf.font.Width(text);
    const POINTL at = st->position;
    // Upright text: the look draws top down, so flip back around the line.
    cairo_save(cr);
    cairo_translate(cr, at.x, at.y);
    cairo_scale(cr, 1, -1);
    if (st->backMix == BM_OVERPAINT) {
        cairo_set_source_rgb(cr, bg.r, bg.g, bg.b);
        cairo_rectangle(cr, 0, -m.ascent, width, m.height);
        cairo_fill(cr);
    }
    cairo_set_source_rgb(cr, fg.r, fg.g, fg.b);
    lf.font.Show(cr, 0, -m.ascent, text);
    const int line = std::max(1, int(lf.font.PixelSize() / 14));
    if (lf.fsSelection & FATTR_SEL_UNDERSCORE) {
        cairo_rectangle(cr, 0, std::max(1, m.descent / 2), width, line);
        cairo_fill(cr);
    }
    if (lf.fsSelection & FATTR_SEL_STRIKEOUT) {
        cairo_rectangle(cr, 0, -m.ascent / 3, width, line);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    st->position.x = at.x + width;
    return GPI_OK;
}
PM_API_CATCH(GPI_ERROR)

LONG GpiCharStringAt(HPS hps, PPOINTL pptlPoint, LONG lCount, PCCH pchString) try {
    pm::ApiScope scope;
    if (!pptlPoint || !GpiMove(hps, pptlPoint))
        return GPI_ERROR;
    return GpiCharString(hps, lCount, pchString);
}
PM_API_CATCH(GPI_ERROR)

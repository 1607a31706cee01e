#include "gpi/look/font.h"

#include "kernel/starttrace.h"
#include "x11/lazycairo.h"

#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <mutex>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace pm::look {

struct Font::State {
    cairo_font_face_t* face = nullptr;
    cairo_scaled_font_t* scaled = nullptr;
    cairo_font_options_t* options = nullptr;
    FontMetrics metrics;
    std::string family;
    std::string file;
    double pixelSize = 0;

    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() {
        if (scaled)
            cairo_scaled_font_destroy(scaled);
        if (face)
            cairo_font_face_destroy(face);
        if (options)
            cairo_font_options_destroy(options);
    }
};

namespace {

struct FcPatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, FcPatternDeleter>;

std::string PatternString(FcPattern* p, const char* object) {
    FcChar8* s = nullptr;
    if (FcPatternGetString(p, object, 0, &s) == FcResultMatch && s)
        return reinterpret_cast<const char*>(s);
    return {};
}

// The matched pattern of the request, or null when fontconfig has nothing.
PatternPtr Match(const FontRequest& req) {
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] {
        StartMark("font configuration reading");
        ready = FcInit() == FcTrue;
        StartMark("font configuration read");
    });
    if (!ready)
        return nullptr;
    PatternPtr pat(FcPatternCreate());
    if (!pat)
        return nullptr;
    std::string_view list = req.families;
    while (!list.empty()) {
        size_t comma = list.find(',');
        std::string name(list.substr(0, comma));
        while (!name.empty() && name.front() == ' ')
            name.erase(0, 1);
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        if (!name.empty())
            FcPatternAddString(pat.get(), FC_FAMILY,
                               reinterpret_cast<const FcChar8*>(name.c_str()));
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
    }
    FcPatternAddDouble(pat.get(), FC_PIXEL_SIZE, req.pixelSize);
    FcPatternAddInteger(pat.get(), FC_WEIGHT, req.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat.get(), FC_SLANT, FC_SLANT_ROMAN);
    if (req.monospace)
        FcPatternAddInteger(pat.get(), FC_SPACING, FC_MONO);
    FcConfigSubstitute(nullptr, pat.get(), FcMatchPattern);
    FcDefaultSubstitute(pat.get());
    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(nullptr, pat.get(), &result));
    if (!match || result != FcResultMatch)
        return nullptr;
    return match;
}

cairo_font_options_t* MakeOptions(bool antialias) {
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_antialias(o, antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_subpixel_order(o, CAIRO_SUBPIXEL_ORDER_DEFAULT);
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_FULL);
    // Whole-pixel advances: the width of a text is the sum of the widths of
    // its parts, so measuring and drawing agree to the pixel.
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_ON);
    return o;
}

} // namespace

Font Font::Open(const FontRequest& req) {
    auto st = std::make_shared<State>();
    st->pixelSize = req.pixelSize;
    if (PatternPtr match = Match(req)) {
        st->family = PatternString(match.get(), FC_FAMILY);
        st->file = PatternString(match.get(), FC_FILE);
        st->face = cairo_ft_font_face_create_for_pattern(match.get());
    }
    if (!st->face || cairo_font_face_status(st->face) != CAIRO_STATUS_SUCCESS) {
        if (st->face)
            cairo_font_face_destroy(st->face);
        st->face = cairo_toy_font_face_create(
            req.monospace ? "monospace" : "sans-serif", CAIRO_FONT_SLANT_NORMAL,
            req.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        st->family = req.monospace ? "monospace" : "sans-serif";
        st->file.clear();
    }
    st->options = MakeOptions(req.antialias);
    cairo_matrix_t fontMatrix, ctm;
    cairo_matrix_init_scale(&fontMatrix, req.pixelSize, req.pixelSize);
    cairo_matrix_init_identity(&ctm);
    st->scaled = cairo_scaled_font_create(st->face, &fontMatrix, &ctm, st->options);

    cairo_font_extents_t fe;
    cairo_scaled_font_extents(st->scaled, &fe);
    FontMetrics& m = st->metrics;
    m.ascent = int(std::ceil(fe.ascent));
    m.descent = int(std::ceil(fe.descent));
    m.height = m.ascent + m.descent;
    m.externalLeading = std::max(0, int(std::lround(fe.height)) - m.height);
    m.maxCharWidth = int(std::ceil(fe.max_x_advance));
    Font f;
    f.state_ = st;
    static constexpr std::string_view kLetters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    int w = f.Width(kLetters);
    m.avgCharWidth = std::max(1, (w + 26) / 52);
    return f;
}

const Font& Font::System() {
    // A Helvetica-like face first; DejaVu Sans is always installed.
    static const Font font = [] {
        Font f = Open(FontRequest{"Helvetica,Nimbus Sans,Arial,DejaVu Sans,sans-serif", 13.0});
        StartMark("system font opened");
        return f;
    }();
    return font;
}

namespace {

struct Preparer {
    std::mutex m;
    bool started = false;
    std::thread thread;
    pid_t owner = 0; // a forked child has no such thread to wait for
};

Preparer& ThePreparer() {
    static Preparer* p = new Preparer; // joined at exit, never destroyed
    return *p;
}

// At exit: a font half opened must not meet the process's teardown.
void JoinPreparer() {
    Preparer& p = ThePreparer();
    std::lock_guard<std::mutex> g(p.m);
    if (p.thread.joinable() && p.owner == getpid())
        p.thread.join();
}

} // namespace

void Font::PrepareSystem() {
    Preparer& p = ThePreparer();
    std::lock_guard<std::mutex> g(p.m);
    if (p.started)
        return;
    p.started = true;
    try {
        p.thread = std::thread([] {
            // A font that cannot be had now is opened again by the first
            // paint, which reports it as any call does.
            try {
                System();
            } catch (abi::__forced_unwind&) {
                throw;
            } catch (...) {
            }
        });
        p.owner = getpid();
    } catch (const std::system_error&) {
        return; // no thread to be had: the first paint opens the font
    }
    atexit(JoinPreparer);
}

const Font& Font::Fixed() {
    static const Font font = Open(FontRequest{"DejaVu Sans Mono,monospace", 13.0, true});
    return font;
}

const FontMetrics& Font::Metrics() const {
    return state_->metrics;
}
DialogBase Font::DlgBase() const {
    return DialogBase{state_->metrics.avgCharWidth, state_->metrics.height};
}
const std::string& Font::Family() const {
    return state_->family;
}
const std::string& Font::File() const {
    return state_->file;
}
double Font::PixelSize() const {
    return state_->pixelSize;
}

int Font::Width(std::string_view utf8) const {
    if (utf8.empty())
        return 0;
    std::string s(utf8);
    cairo_text_extents_t te;
    cairo_scaled_font_text_extents(state_->scaled, s.c_str(), &te);
    return int(std::lround(te.x_advance));
}

void Font::Select(cairo_t* cr) const {
    cairo_set_scaled_font(cr, state_->scaled);
}

void Font::Show(cairo_t* cr, int x, int top, std::string_view utf8) const {
    if (utf8.empty())
        return;
    std::string s(utf8);
    Select(cr);
    cairo_move_to(cr, x, top + state_->metrics.ascent);
    cairo_show_text(cr, s.c_str());
    cairo_new_path(cr);
}

} // namespace pm::look

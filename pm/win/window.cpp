// Classes, creating and destroying windows, window words and texts.
#include "controls/builtin.h"
#include "kernel/apiscope.h"
#include "kernel/codepage.h"
#include "kernel/locking.h"
#include "kernel/settings.h"
#include "win/input.h"
#include "win/queue.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pm::win {

pm::Mutex registryMutex;

namespace {

std::unordered_map<HWND, std::shared_ptr<Window>>&
    windows PM_GUARDED_BY(registryMutex) = *new std::unordered_map<HWND, std::shared_ptr<Window>>;

pm::Mutex classMutex;
std::map<std::string, std::shared_ptr<const ClassInfo>>& classes PM_GUARDED_BY(classMutex) =
    *new std::map<std::string, std::shared_ptr<const ClassInfo>>;

// Pointers stored in class words: the words hold the low 32 bits, the full
// pointer is kept beside them.
pm::Mutex ptrMutex;
std::map<std::pair<HWND, int>, void*>&
    wordPtrs PM_GUARDED_BY(ptrMutex) = *new std::map<std::pair<HWND, int>, void*>;

void RegisterPreregistered() {
    static std::once_flag once;
    std::call_once(once, [] {
        static const int numbers[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 32765};
        for (int n : numbers) {
            auto c = std::make_shared<ClassInfo>();
            c->name = "#" + std::to_string(n);
            c->proc = WinDefWindowProc;
            c->frame = n == 1;
            c->cbWords = n == 1 ? CB_FRAMEWORDS : 8;
            c->style = n == 1 ? CS_FRAME : 0;
            if (const controls::Builtin* b = controls::FindBuiltin(n)) {
                c->proc = b->proc;
                if (n != 1)
                    c->cbWords = b->cbWords;
                c->style |= b->classStyle;
            }
            pm::MutexLock g(classMutex); // WinRegisterClass may add one meanwhile
            classes[c->name] = c;
        }
    });
}

bool IsFrameWord(int index) {
    return index >= QWS_XRESTORE && index < QWS_XRESTORE + 12;
}

} // namespace

std::shared_ptr<Window> FindLocal(HWND hwnd) {
    pm::MutexLock g(registryMutex);
    auto it = windows.find(hwnd);
    return it == windows.end() ? nullptr : it->second;
}

void AddLocal(const std::shared_ptr<Window>& w) {
    pm::MutexLock g(registryMutex);
    windows[w->hwnd] = w;
}

void RemoveLocal(HWND hwnd) {
    {
        pm::MutexLock g(registryMutex);
        windows.erase(hwnd);
    }
    pm::MutexLock g(ptrMutex);
    for (auto it = wordPtrs.begin(); it != wordPtrs.end();)
        it = it->first.first == hwnd ? wordPtrs.erase(it) : std::next(it);
}

std::vector<std::shared_ptr<Window>> AllLocal() {
    pm::MutexLock g(registryMutex);
    std::vector<std::shared_ptr<Window>> v;
    v.reserve(windows.size());
    for (auto& [h, w] : windows)
        v.push_back(w);
    return v;
}

std::string ClassNameOf(PCSZ name) {
    uintptr_t v = uintptr_t(name);
    if ((v & 0xFFFF0000u) == 0xFFFF0000u && (v >> 32) == 0)
        return "#" + std::to_string(v & 0xFFFF);
    return name ? std::string(name) : std::string();
}

std::shared_ptr<const ClassInfo> FindClass(PCSZ name) {
    RegisterPreregistered();
    if (!name)
        return nullptr;
    std::string n = ClassNameOf(name);
    pm::MutexLock g(classMutex);
    auto it = classes.find(n);
    return it == classes.end() ? nullptr : it->second;
}

const std::string& ProgramName() {
    static const std::string name = [] {
        std::ifstream f("/proc/self/comm");
        std::string s;
        std::getline(f, s);
        return s.empty() ? std::string("pm") : s;
    }();
    return name;
}

bool UpdateSharedState(HWND hwnd, const std::function<void(SharedState&)>& change) {
    x11::Lease c;
    if (!c)
        return false;
    c->GrabServer();
    std::string bytes, cls;
    SharedState st;
    bool ok = c->GetProperty(hwnd, x11::Atom::PmState, x11::Atom::PmState, 8, bytes) &&
              UnpackState(bytes, st, &cls);
    if (ok) {
        change(st);
        std::string packed = PackState(st, cls);
        c->SetProperty(hwnd, x11::Atom::PmState, x11::Atom::PmState, 8, packed.data(),
                       uint32_t(packed.size()));
    }
    c->UngrabServer();
    c->Sync();
    if (ok)
        if (auto w = FindLocal(hwnd)) {
            pm::MutexLock g(registryMutex);
            w->st = st;
        }
    SnapshotForget(hwnd);
    return ok;
}

void RefreshLocalState(Window& w, x11::Connection* conn) {
    std::string bytes;
    SharedState st;
    if (conn->GetProperty(w.hwnd, x11::Atom::PmState, x11::Atom::PmState, 8, bytes) &&
        UnpackState(bytes, st, nullptr)) {
        pm::MutexLock g(registryMutex);
        w.st = st;
    }
}

void SetTitleProperties(x11::Connection& c, HWND hwnd, std::string_view text) {
    std::string latin1 = codepage::ToLatin1(text), utf8 = codepage::ToUtf8(text);
    c.SetProperty(hwnd, x11::Atom::WmName, x11::Atom::String, 8, latin1.data(),
                  uint32_t(latin1.size()));
    c.SetProperty(hwnd, x11::Atom::NetWmName, x11::Atom::Utf8String, 8, utf8.data(),
                  uint32_t(utf8.size()));
}

// Writes the text where other processes and X clients read it.
void PublishText(const std::shared_ptr<Window>& w) {
    x11::Lease c;
    if (!c)
        return;
    std::string text;
    bool top;
    {
        pm::MutexLock g(registryMutex);
        text = w->text;
        top = w->parent == HWND_DESKTOP;
    }
    c->SetProperty(w->hwnd, x11::Atom::PmText, x11::Atom::Utf8String, 8, text.data(),
                   uint32_t(text.size()));
    if (top)
        SetTitleProperties(*c.get(), w->hwnd, text);
    c->Sync();
    RaiseTextSerial();
}

bool DestroyLocal(const std::shared_ptr<Window>& w) {
    if (w->destroying)
        return false;
    w->destroying = true;
    std::vector<std::shared_ptr<Window>> all = AllLocal();
    // Owned windows of this thread go first, then the tree, children first.
    for (auto& o : all)
        if (StateOf(*o).owner == w->hwnd && o != w && o->queue == w->queue && !o->destroying &&
            o->parent != w->hwnd)
            DestroyLocal(o);
    bool mapped;
    {
        pm::MutexLock g(registryMutex);
        mapped = w->mapped;
    }
    {
        x11::Lease c;
        if (c && mapped)
            c->Unmap(w->hwnd);
    }
    std::vector<std::shared_ptr<Window>> gone;
    std::function<void(const std::shared_ptr<Window>&)> tree =
        [&](const std::shared_ptr<Window>& x) {
            for (auto& ch : AllLocal())
                if (ch->parent == x->hwnd && ch != x) {
                    ch->destroying = true;
                    tree(ch);
                }
            if (x->queue.get() == CurrentQueue())
                CallProc(x, WM_DESTROY, nullptr, nullptr);
            else
                SendTo(x->hwnd, WM_DESTROY, nullptr, nullptr);
            gone.push_back(x);
        };
    tree(w);
    {
        x11::Lease c;
        if (c) {
            c->DestroyWindow(w->hwnd);
            c->Sync();
        }
        RaiseTextSerial(); // walks read their texts afresh
    }
    for (auto& x : gone) {
        ForgetFocus(x->hwnd);
        ReleaseSurface(*x);
        RemoveLocal(x->hwnd);
        SnapshotForget(x->hwnd);
        if (x->queue) {
            pm::MutexLock g(x->queue->m);
            std::erase_if(x->queue->timers, [&](const Timer& t) { return t.hwnd == x->hwnd; });
        }
    }
    return true;
}

namespace {

// The text serial of the runtime directory, mapped once per directory
// (the directory follows the environment, as every runtime file does).
struct SerialMap {
    std::mutex m;
    std::string dir;
    std::atomic<uint64_t>* p = nullptr;
    // Every mapping made stays for the process's life, so that a walk may
    // keep the word it reads (a directory left behind keeps its own).
    std::unordered_map<std::string, std::atomic<uint64_t>*> kept;
};
static_assert(std::atomic<uint64_t>::is_always_lock_free);

std::atomic<uint64_t>* MapSerial(SerialMap& s) {
    std::string dir = settings::RuntimeDir();
    if (s.p && dir == s.dir)
        return s.p;
    s.p = nullptr;
    s.dir = dir;
    if (auto it = s.kept.find(dir); it != s.kept.end())
        return s.p = it->second;
    if (dir.empty() || !settings::MakeDirs(dir))
        return nullptr;
    int fd = open((dir + "/text-serial").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    void* p = MAP_FAILED;
    if (fstat(fd, &st) == 0 && (st.st_size >= 8 || ftruncate(fd, 8) == 0))
        p = mmap(nullptr, 8, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    s.p = p == MAP_FAILED ? nullptr : static_cast<std::atomic<uint64_t>*>(p);
    if (s.p)
        s.kept[dir] = s.p;
    return s.p;
}

SerialMap& Serial() {
    static SerialMap* s = new SerialMap; // used until the very end
    return *s;
}

} // namespace

bool ReadTextSerial(uint64_t& value) {
    SerialMap& s = Serial();
    std::lock_guard<std::mutex> g(s.m);
    std::atomic<uint64_t>* p = MapSerial(s);
    if (!p)
        return false;
    value = p->load(std::memory_order_acquire);
    return true;
}

const std::atomic<uint64_t>* TextSerialWord() {
    SerialMap& s = Serial();
    std::lock_guard<std::mutex> g(s.m);
    return MapSerial(s);
}

void RaiseTextSerial() {
    SerialMap& s = Serial();
    std::lock_guard<std::mutex> g(s.m);
    if (std::atomic<uint64_t>* p = MapSerial(s))
        p->fetch_add(1, std::memory_order_acq_rel);
}

bool AnswersTextByDefault(PFNWP proc) {
    if (proc == WinDefWindowProc)
        return true;
    // The preregistered procedures that leave text queries to
    // WinDefWindowProc: frame, button, static, title bar, icon title.
    static const int numbers[] = {1, 3, 5, 9, 32765};
    for (int n : numbers)
        if (const controls::Builtin* b = controls::FindBuiltin(n); b && b->proc == proc)
            return true;
    return false;
}

// Copies a text for WM_QUERYWINDOWPARAMS: at most cchText characters and a NUL.
bool TextOfParams(const WNDPARAMS* wp, std::string& text) {
    if (!wp || !(wp->fsStatus & WPM_TEXT))
        return false;
    text.clear();
    if (wp->pszText)
        text.assign(wp->pszText, (wp->fsStatus & WPM_CCHTEXT) ? strnlen(wp->pszText, wp->cchText)
                                                              : strlen(wp->pszText));
    return true;
}

void AnswerTextQuery(const std::string& text, WNDPARAMS* wp) {
    if (!wp)
        return;
    if (wp->fsStatus & WPM_TEXT) {
        size_t n = std::min<size_t>(text.size(), wp->cchText);
        if (wp->pszText) {
            memcpy(wp->pszText, text.data(), n);
            wp->pszText[n] = '\0';
        }
        wp->cchText = USHORT(n);
    } else if (wp->fsStatus & WPM_CCHTEXT) {
        wp->cchText = USHORT(std::min<size_t>(text.size(), USHRT_MAX));
    }
    if (wp->fsStatus & WPM_CBPRESPARAMS)
        wp->cbPresParams = 0;
    if (wp->fsStatus & WPM_CBCTLDATA)
        wp->cbCtlData = 0;
}

void SetLocalText(const std::shared_ptr<Window>& w, const std::string& text) {
    {
        pm::MutexLock g(registryMutex);
        w->text = text;
    }
    PublishText(w);
}

std::string LocalText(const std::shared_ptr<Window>& w) {
    pm::MutexLock g(registryMutex);
    return w->text;
}

} // namespace pm::win

using namespace pm::win;
namespace x11 = pm::x11;

BOOL WinRegisterClass(HAB, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle,
                      USHORT cbWindowData) try {
    pm::ApiScope scope;
    std::string name = ClassNameOf(pszClassName);
    // The shared state carries the name; its reader takes no longer one.
    if (name.empty() || name.size() > kMaxStateClass) {
        SetError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::shared_ptr<const ClassInfo> base = FindClass(pszClassName);
    auto c = std::make_shared<ClassInfo>();
    c->name = name;
    c->proc = pfnWndProc ? pfnWndProc : WinDefWindowProc;
    c->style = flStyle;
    // A preregistered class registered again keeps its own words.
    c->frame = (base && base->frame) || (flStyle & CS_FRAME);
    c->cbWords = c->frame ? std::max<USHORT>(cbWindowData, CB_FRAMEWORDS) : cbWindowData;
    pm::MutexLock g(classMutex);
    classes[name] = c;
    return TRUE;
}
PM_API_CATCH(FALSE)

HWND WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, SHORT x, SHORT y,
                     SHORT cx, SHORT cy, HWND hwndOwner, HWND hwndInsertBehind, USHORT id,
                     PVOID pCtlData, PVOID pPresParams) try {
    pm::ApiScope scope;
    std::shared_ptr<Queue> q = CurrentQueueShared();
    if (!q) {
        SetError(ERROR_INVALID_FUNCTION);
        return 0;
    }
    std::shared_ptr<const ClassInfo> cls = FindClass(pszClass);
    if (!cls) {
        SetError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (!hwndParent)
        hwndParent = HWND_DESKTOP;
    WinInfo pinfo;
    if (!GetInfo(hwndParent, pinfo)) {
        SetError(ERROR_INVALID_HANDLE);
        return 0;
    }
    x11::Connection* c = q->conn.get();
    bool object = hwndParent == HWND_OBJECT;
    bool top = hwndParent == HWND_DESKTOP || object;
    Xid xparent = top ? c->Root() : Xid(hwndParent);
    int ph = top ? c->RootHeight() : (pinfo.cy ? pinfo.cy : 1);
    int xh = cy > 0 ? cy : 1;
    auto w = std::make_shared<Window>();
    // Under a window manager only frames are managed; every other window
    // on the desktop stays where pm puts it.
    w->managed = hwndParent == HWND_DESKTOP && ManagedClass(*cls);
    w->keepsTop = !top && ChildrenKeepTop(c, hwndParent);
    w->hwnd = c->CreateWindow(xparent, x, ph - (y + xh), cx, cy, !top && !w->keepsTop,
                              hwndParent == HWND_DESKTOP && !w->managed);
    w->parent = hwndParent;
    w->queue = q;
    w->cls = cls;
    std::string packed;
    {
        // Other threads cannot see the window yet: the lock only keeps to
        // the rule.
        pm::MutexLock g(registryMutex);
        w->proc = cls->proc;
        w->words.assign(cls->cbWords, 0);
        w->st.pid = uint32_t(getpid());
        w->st.tid = uint32_t(q->tid);
        w->st.flags =
            (object ? uint32_t(kStateObject) : 0u) | (cx <= 0 ? uint32_t(kStateZeroCx) : 0u) |
            (cy <= 0 ? uint32_t(kStateZeroCy) : 0u) | (cls->frame ? uint32_t(kStateFrame) : 0u) |
            (AnswersTextByDefault(w->proc) ? uint32_t(kStateDefaultText) : 0u) |
            (hwndParent == HWND_DESKTOP ? uint32_t(kStateTopLevel) : 0u);
        w->st.style = flStyle & ~WS_VISIBLE;
        w->st.id = id;
        w->st.owner = hwndOwner == HWND_DESKTOP ? 0 : hwndOwner;
        w->text = pszName ? pszName : "";
        w->x = x;
        w->y = y;
        w->cx = cx > 0 ? cx : 0;
        w->cy = cy > 0 ? cy : 0;
        packed = PackState(w->st, cls->name);
    }
    c->SetProperty(w->hwnd, x11::Atom::PmState, x11::Atom::PmState, 8, packed.data(),
                   uint32_t(packed.size()));
    if (hwndParent == HWND_DESKTOP) {
        c->SetWmClass(w->hwnd, ProgramName(), cls->name);
        uint32_t pid = uint32_t(getpid());
        c->SetProperty(w->hwnd, x11::Atom::NetWmPid, x11::Atom::Cardinal, 32, &pid, 1);
        c->SetProtocols(w->hwnd);
        w->takesDelete = true;
        DescribeTopLevel(c, *w);
    }
    HWND modal = hwndParent == HWND_DESKTOP ? DisplaySystemModal() : 0;
    Xid restackBelow = 0;
    bool restack = false;
    if (hwndInsertBehind == HWND_BOTTOM) {
        restack = true;
    } else if (hwndInsertBehind && hwndInsertBehind != HWND_TOP) {
        restack = true;
        restackBelow = hwndInsertBehind;
    } else if (modal && (!hwndOwner || KeptBelowModal(hwndOwner, modal))) {
        // A new top-level window comes below a system-modal one, unless
        // that owns it.
        restack = true;
        restackBelow = modal;
    }
    if (restack) {
        c->Configure(w->hwnd, false, 0, 0, false, 0, 0, true, restackBelow, x11::Stack::Below);
        // The server reports a restack only when the order changes. That
        // notice is pm's own and reports the place the window was made at;
        // taken for news, it would make an older notice pass for the state
        // after pm's later requests, and a managed frame's children would
        // be placed anew from that stale state.
        pm::MutexLock g(registryMutex);
        ExpectNotice(w->ownConfigures, {x, ph - (y + xh), std::max<int>(cx, 1), xh});
    }
    AddLocal(w);
    PublishText(w);
    CREATESTRUCT cs{};
    cs.pPresParams = pPresParams;
    cs.pCtlData = pCtlData;
    cs.id = id;
    cs.hwndInsertBehind = hwndInsertBehind;
    cs.hwndOwner = hwndOwner;
    cs.cx = cx;
    cs.cy = cy;
    cs.x = x;
    cs.y = y;
    cs.flStyle = flStyle;
    std::string text = LocalText(w);
    cs.pszText = text.data();
    std::string cname = cls->name;
    cs.pszClass = cname.data();
    cs.hwndParent = hwndParent;
    if (CallProc(w, WM_CREATE, pCtlData, &cs)) {
        DestroyLocal(w);
        SetError(ERROR_INVALID_FUNCTION);
        return 0;
    }
    int sizeCx, sizeCy;
    {
        pm::MutexLock g(RegistryMutex());
        w->repX = w->x;
        w->repY = w->y;
        sizeCx = w->cx;
        sizeCy = w->cy;
        if (sizeCx || sizeCy) {
            w->repCx = sizeCx;
            w->repCy = sizeCy;
        }
    }
    if (sizeCx || sizeCy)
        CallProc(w, WM_SIZE, MPFROM2SHORT(0, 0), MPFROM2SHORT(sizeCx, sizeCy));
    if ((flStyle & WS_VISIBLE) && !object && FindLocal(w->hwnd)) {
        SizeOf(*w, sizeCx, sizeCy);
        bool defer = DeferMap(*w, c->WindowManagerRunning(), sizeCx <= 0 || sizeCy <= 0);
        {
            pm::MutexLock g(RegistryMutex());
            w->mapped = true;
            w->mapDeferred = defer;
            w->repShown = true;
            if (!defer)
                ++w->pendingMaps;
        }
        if (!defer)
            c->Map(w->hwnd);
    }
    // When the handle is handed out, every client can use the window.
    c->Sync();
    return FindLocal(w->hwnd) ? w->hwnd : 0;
}
PM_API_CATCH(0)

BOOL WinDestroyWindow(HWND hwnd) try {
    pm::ApiScope scope;
    std::shared_ptr<Window> w = FindLocal(hwnd);
    // Only the thread that owns a window destroys it.
    if (!w || w->queue.get() != CurrentQueue() || w->destroying) {
        SetError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return DestroyLocal(w) ? TRUE : FALSE;
}
PM_API_CATCH(FALSE)

SHORT WinQueryClassName(HWND hwnd, SHORT cchMax, PCH pch) try {
    pm::ApiScope scope;
    WinInfo info;
    if (!pch || cchMax <= 0 || !GetInfo(hwnd, info, InfoClass))
        return 0;
    size_t n = std::min<size_t>(info.className.size(), size_t(cchMax - 1));
    memcpy(pch, info.className.data(), n);
    pch[n] = '\0';
    return SHORT(n);
}
PM_API_CATCH(0)

PFNWP WinSubclassWindow(HWND hwnd, PFNWP pfnwp) try {
    pm::ApiScope scope;
    std::shared_ptr<Window> w = FindLocal(hwnd);
    if (!w || !pfnwp)
        return nullptr;
    bool byDefault = AnswersTextByDefault(pfnwp);
    bool flagged;
    {
        pm::MutexLock g(RegistryMutex());
        flagged = (w->st.flags & kStateDefaultText) != 0;
    }
    // While the flag is on, other processes answer text queries of the
    // window from its text property: it goes off before a procedure of
    // another kind takes over, and on only after one of the default kind has.
    if (flagged && !byDefault) {
        UpdateSharedState(hwnd, [](SharedState& s) { s.flags &= ~uint32_t(kStateDefaultText); });
        RaiseTextSerial();
    }
    PFNWP old;
    {
        pm::MutexLock g(RegistryMutex());
        old = w->proc;
        w->proc = pfnwp;
    }
    if (!flagged && byDefault)
        UpdateSharedState(hwnd, [](SharedState& s) { s.flags |= uint32_t(kStateDefaultText); });
    return old;
}
PM_API_CATCH(nullptr)

// Window words.

static bool FrameWordRead(HWND hwnd, SHORT index, ULONG& out, bool wide) {
    WinInfo info;
    if (!GetInfo(hwnd, info, InfoBasic))
        return false;
    if (!info.pm)
        return !wide && ForeignFrameWord(info, index, &out, nullptr);
    if (!(info.st.flags & kStateFrame))
        return false;
    if (index == QWL_HWNDFOCUSSAVE && wide) {
        out = info.st.focusSave;
        return true;
    }
    if (!wide && IsFrameWord(index) && index % 2 == 0) {
        out = USHORT(info.st.frame[(index - QWS_XRESTORE) / 2]);
        return true;
    }
    return false;
}

static bool FrameWordWrite(HWND hwnd, SHORT index, ULONG v, bool wide) {
    WinInfo info;
    if (!GetInfo(hwnd, info, InfoBasic))
        return false;
    if (!info.pm)
        return !wide && ForeignFrameWord(info, index, nullptr, &v);
    if (!(info.st.flags & kStateFrame))
        return false;
    if (index == QWL_HWNDFOCUSSAVE && wide)
        return UpdateSharedState(hwnd, [v](SharedState& s) { s.focusSave = v; });
    if (!wide && IsFrameWord(index) && index % 2 == 0)
        return UpdateSharedState(
            hwnd, [v, index](SharedState& s) { s.frame[(index - QWS_XRESTORE) / 2] = int16_t(v); });
    return false;
}

static bool ClassWordAccess(HWND hwnd, SHORT index, size_t size, void* data, bool write) {
    std::shared_ptr<Window> w = FindLocal(hwnd);
    if (!w || index < 0)
        return false;
    pm::MutexLock g(RegistryMutex());
    if (size_t(index) + size > w->words.size())
        return false;
    if (write)
        memcpy(w->words.data() + index, data, size);
    else
        memcpy(data, w->words.data() + index, size);
    return true;
}

static bool SetStyle(HWND hwnd, ULONG style) {
    WinInfo info;
    if (!GetInfo(hwnd, info, InfoBasic) || !info.pm)
        return false;
    if (!UpdateSharedState(hwnd, [style](SharedState& s) { s.style = style & ~WS_VISIBLE; }))
        return false;
    std::shared_ptr<Window> local = FindLocal(hwnd);
    // A frame that gains or loses its sizing border tells the manager.
    if (local && ((info.style ^ style) & FS_SIZEBORDER))
        UpdateManagedHints(local);
    // The visible bit is the X map state.
    if ((info.style ^ style) & WS_VISIBLE && info.parent != HWND_OBJECT) {
        x11::Lease c;
        if (!c)
            return false;
        bool show = (style & WS_VISIBLE) != 0;
        bool wm = c->WindowManagerRunning();
        int lcx = 0, lcy = 0;
        if (local)
            SizeOf(*local, lcx, lcy);
        bool defer = show && local && DeferMap(*local, wm, lcx <= 0 || lcy <= 0);
        if (show && !defer) {
            if (wm)
                PrepareManagedMap(c.get(), hwnd, info, info.x,
                                  c->RootHeight() - (info.y + std::max(info.cy, 1)), info.cx,
                                  info.cy, false);
            c->Map(hwnd);
        } else if (!show) {
            c->Unmap(hwnd);
        }
        c->Flush();
        if (local) {
            pm::MutexLock g(RegistryMutex());
            if (show != local->mapped && !defer && (show || !local->mapDeferred))
                ++local->pendingMaps;
            local->mapDeferred = defer;
            local->mapped = show;
            local->repShown = show;
        }
    }
    return true;
}

ULONG WinQueryWindowULong(HWND hwnd, SHORT index) try {
    pm::ApiScope scope;
    ULONG v = 0;
    if (index == QWL_STYLE) {
        WinInfo info;
        return GetInfo(hwnd, info, InfoBasic) ? info.style : 0;
    }
    if (index == QWL_HMQ) {
        std::shared_ptr<Window> w = FindLocal(hwnd);
        return w && w->queue ? w->queue->hmq : 0;
    }
    if (FrameWordRead(hwnd, index, v, true))
        return v;
    if (ClassWordAccess(hwnd, index, 4, &v, false))
        return v;
    SetError(ERROR_INVALID_PARAMETER);
    return 0;
}
PM_API_CATCH(0)

BOOL WinSetWindowULong(HWND hwnd, SHORT index, ULONG ul) try {
    pm::ApiScope scope;
    if (index == QWL_STYLE)
        return SetStyle(hwnd, ul) ? TRUE : FALSE;
    if (FrameWordWrite(hwnd, index, ul, true))
        return TRUE;
    if (ClassWordAccess(hwnd, index, 4, &ul, true))
        return TRUE;
    SetError(ERROR_INVALID_PARAMETER);
    return FALSE;
}
PM_API_CATCH(FALSE)

USHORT WinQueryWindowUShort(HWND hwnd, SHORT index) try {
    pm::ApiScope scope;
    if (index == QWS_ID) {
        WinInfo info;
        return GetInfo(hwnd, info, InfoBasic) && (info.pm || info.wmClient) ? USHORT(info.st.id)
                                                                            : 0;
    }
    ULONG v = 0;
    if (FrameWordRead(hwnd, index, v, false))
        return USHORT(v);
    USHORT us = 0;
    if (ClassWordAccess(hwnd, index, 2, &us, false))
        return us;
    SetError(ERROR_INVALID_PARAMETER);
    return 0;
}
PM_API_CATCH(0)

BOOL WinSetWindowUShort(HWND hwnd, SHORT index, USHORT us) try {
    pm::ApiScope scope;
    if (index == QWS_ID)
        return UpdateSharedState(hwnd, [us](SharedState& s) { s.id = us; }) ? TRUE : FALSE;
    if (FrameWordWrite(hwnd, index, us, false))
        return TRUE;
    if (ClassWordAccess(hwnd, index, 2, &us, true))
        return TRUE;
    SetError(ERROR_INVALID_PARAMETER);
    return FALSE;
}
PM_API_CATCH(FALSE)

PVOID WinQueryWindowPtr(HWND hwnd, SHORT index) try {
    pm::ApiScope scope;
    if (index == QWP_PFNWP) {
        std::shared_ptr<Window> w = FindLocal(hwnd);
        if (!w)
            return nullptr;
        pm::MutexLock g(RegistryMutex());
        return reinterpret_cast<PVOID>(w->proc);
    }
    ULONG low = 0;
    if (!ClassWordAccess(hwnd, index, 4, &low, false))
        return nullptr;
    pm::MutexLock g(ptrMutex);
    auto it = wordPtrs.find({hwnd, index});
    if (it != wordPtrs.end() && ULONG(uintptr_t(it->second)) == low)
        return it->second;
    return reinterpret_cast<PVOID>(uintptr_t(low));
}
PM_API_CATCH(nullptr)

BOOL WinSetWindowPtr(HWND hwnd, SHORT index, PVOID p) try {
    pm::ApiScope scope;
    if (index == QWP_PFNWP)
        return WinSubclassWindow(hwnd, reinterpret_cast<PFNWP>(p)) ? TRUE : FALSE;
    ULONG low = ULONG(uintptr_t(p));
    if (!ClassWordAccess(hwnd, index, 4, &low, true))
        return FALSE;
    pm::MutexLock g(ptrMutex);
    wordPtrs[{hwnd, index}] = p;
    return TRUE;
}
PM_API_CATCH(FALSE)

// Texts go through the window's procedure, as the messages PM sends.

BOOL WinSetWindowText(HWND hwnd, PCSZ pszText) try {
    pm::ApiScope scope;
    std::string text = pszText ? pszText : "";
    WNDPARAMS wp{};
    wp.fsStatus = WPM_TEXT | WPM_CCHTEXT;
    wp.cchText = USHORT(std::min<size_t>(text.size(), USHRT_MAX - 1));
    wp.pszText = text.data();
    return SendWithRecord(hwnd, WM_SETWINDOWPARAMS, &wp, sizeof wp, nullptr) ? TRUE : FALSE;
}
PM_API_CATCH(FALSE)

SHORT WinQueryWindowText(HWND hwnd, SHORT cchBufferMax, PCH pchBuffer) try {
    pm::ApiScope scope;
    if (!pchBuffer || cchBufferMax <= 0)
        return 0;
    pchBuffer[0] = '\0';
    WNDPARAMS wp{};
    wp.fsStatus = WPM_TEXT;
    wp.cchText = USHORT(cchBufferMax - 1);
    wp.pszText = pchBuffer;
    if (!SendWithRecord(hwnd, WM_QUERYWINDOWPARAMS, &wp, sizeof wp, nullptr))
        return 0;
    pchBuffer[std::min<int>(wp.cchText, cchBufferMax - 1)] = '\0';
    return SHORT(strlen(pchBuffer));
}
PM_API_CATCH(0)

SHORT WinQueryWindowTextLength(HWND hwnd) try {
    pm::ApiScope scope;
    WNDPARAMS wp{};
    wp.fsStatus = WPM_CCHTEXT;
    if (!SendWithRecord(hwnd, WM_QUERYWINDOWPARAMS, &wp, sizeof wp, nullptr))
        return 0;
    return SHORT(wp.cchText);
}
PM_API_CATCH(0)

BOOL WinShowWindow(HWND hwnd, BOOL fShow) try {
    return WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, fShow ? SWP_SHOW : SWP_HIDE);
}
PM_API_CATCH(FALSE)

BOOL WinEnableWindow(HWND hwnd, BOOL fEnable) try {
    pm::ApiScope scope;
    WinInfo info;
    if (!GetInfo(hwnd, info, InfoBasic) || !info.pm)
        return FALSE;
    bool was = !(info.style & WS_DISABLED);
    if (was == (fEnable != FALSE))
        return TRUE;
    if (!UpdateSharedState(hwnd, [fEnable](SharedState& s) {
            s.style = fEnable ? (s.style & ~WS_DISABLED) : (s.style | WS_DISABLED);
        }))
        return FALSE;
    SendTo(hwnd, WM_ENABLE, MPFROMSHORT(fEnable ? TRUE : FALSE), nullptr);
    return TRUE;
}
PM_API_CATCH(FALSE)

BOOL WinIsWindowEnabled(HWND hwnd) try {
    pm::ApiScope scope;
    WinInfo info;
    return GetInfo(hwnd, info, InfoBasic) && !(info.style & WS_DISABLED) ? TRUE : FALSE;
}
PM_API_CATCH(FALSE)

BOOL WinIsWindowVisible(HWND hwnd) try {
    pm::ApiScope scope;
    // Visible: the window and every ancestor up to the desktop are shown.
    for (int depth = 0; depth < 256; ++depth) {
        if (hwnd == HWND_DESKTOP)
            return TRUE;
        WinInfo info;
        if (!GetInfo(hwnd, info, InfoBasic) || !(info.style & WS_VISIBLE))
            return FALSE;
        hwnd = info.parent;
    }
    return FALSE;
}
PM_API_CATCH(FALSE)

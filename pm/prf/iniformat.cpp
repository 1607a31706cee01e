#include "prf/iniformat.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace pm::prf {

namespace {

constexpr uint32_t kSignature = 0xFFFFFFFFu;

// Bounds-checked little-endian access to the file being parsed.
class Reader {
  public:
    explicit Reader(std::span<const uint8_t> file) : file_(file) {}

    size_t Size() const { return file_.size(); }

    // True when [off, off + len) lies inside the file and behind the header.
    bool Fits(uint32_t off, size_t len) const {
        return off >= kHeaderSize && off <= file_.size() && len <= file_.size() - off;
    }
    uint32_t U32(size_t off) const {
        return uint32_t(file_[off]) | uint32_t(file_[off + 1]) << 8 |
               uint32_t(file_[off + 2]) << 16 | uint32_t(file_[off + 3]) << 24;
    }
    uint16_t U16(size_t off) const { return uint16_t(file_[off] | file_[off + 1] << 8); }

    // A name: both lengths equal, the bytes inside the file, exactly one NUL
    // and that at the end, not empty.
    bool Name(size_t lenAt, size_t offAt, std::string& out) const {
        uint16_t len = U16(lenAt);
        if (len != U16(lenAt + 2) || len < 2)
            return false;
        uint32_t off = U32(offAt);
        if (!Fits(off, len))
            return false;
        const auto* p = reinterpret_cast<const char*>(file_.data() + off);
        if (std::memchr(p, 0, len) != p + len - 1)
            return false;
        out.assign(p, len - 1u);
        return true;
    }

    // A value: both lengths equal, the bytes inside the file.
    bool Value(size_t lenAt, size_t offAt, Bytes& out) const {
        uint16_t len = U16(lenAt);
        if (len != U16(lenAt + 2))
            return false;
        uint32_t off = U32(offAt);
        if (len == 0) {
            out.clear();
            return off <= file_.size();
        }
        if (!Fits(off, len))
            return false;
        out.assign(file_.begin() + off, file_.begin() + off + len);
        return true;
    }

  private:
    std::span<const uint8_t> file_;
};

class Writer {
  public:
    size_t Pos() const { return out_.size(); }
    void U32At(size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out_[at + i] = uint8_t(v >> (8 * i));
    }
    void U16At(size_t at, uint16_t v) {
        out_[at] = uint8_t(v);
        out_[at + 1] = uint8_t(v >> 8);
    }
    size_t Reserve(size_t n) {
        size_t at = out_.size();
        out_.resize(at + n, 0);
        return at;
    }
    void Append(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        out_.insert(out_.end(), b, b + n);
    }
    // The name with its NUL; its offset and length (twice) into the record.
    void Name(const std::string& name, size_t lenAt, size_t offAt) {
        auto len = uint16_t(name.size() + 1);
        U16At(lenAt, len);
        U16At(lenAt + 2, len);
        U32At(offAt, uint32_t(Pos()));
        Append(name.c_str(), name.size() + 1);
    }
    Bytes Take() { return std::move(out_); }

  private:
    Bytes out_;
};

} // namespace

App* Profile::FindApp(std::string_view name) {
    auto it = std::find_if(apps.begin(), apps.end(), [&](const App& a) { return a.name == name; });
    return it == apps.end() ? nullptr : &*it;
}

const App* Profile::FindApp(std::string_view name) const {
    return const_cast<Profile*>(this)->FindApp(name);
}

Key* Profile::FindKey(App& app, std::string_view name) {
    auto it = std::find_if(app.keys.begin(), app.keys.end(),
                           [&](const Key& k) { return k.name == name; });
    return it == app.keys.end() ? nullptr : &*it;
}

const Key* Profile::FindKey(const App& app, std::string_view name) {
    return FindKey(const_cast<App&>(app), name);
}

void Profile::Set(std::string_view app, std::string_view key, Bytes value) {
    App* a = FindApp(app);
    if (!a) {
        apps.push_back(App{std::string(app), {}});
        a = &apps.back();
    }
    if (Key* k = FindKey(*a, key))
        k->value = std::move(value);
    else
        a->keys.push_back(Key{std::string(key), std::move(value)});
}

bool Profile::DeleteKey(std::string_view app, std::string_view key) {
    App* a = FindApp(app);
    if (!a)
        return false;
    auto it =
        std::find_if(a->keys.begin(), a->keys.end(), [&](const Key& k) { return k.name == key; });
    if (it == a->keys.end())
        return false;
    a->keys.erase(it);
    if (a->keys.empty())
        DeleteApp(app);
    return true;
}

bool Profile::DeleteApp(std::string_view app) {
    auto it = std::find_if(apps.begin(), apps.end(), [&](const App& a) { return a.name == app; });
    if (it == apps.end())
        return false;
    apps.erase(it);
    return true;
}

bool ValidName(std::string_view name) {
    return !name.empty() && name.size() <= kMaxNameChars &&
           name.find('\0') == std::string_view::npos;
}

namespace {

// The byte ranges of a file's records, names and values. A file in which
// two of them share a byte is damaged: so nothing of it is read twice, and
// what the reader builds is never larger than the file. The sum of the
// lengths is kept as they come: once it passes the file's size, two ranges
// must overlap, which also ends a chain that loops after a few steps.
class Ranges {
  public:
    explicit Ranges(size_t fileSize) : limit_(fileSize) {}

    bool Add(uint32_t off, size_t len) {
        if (len == 0)
            return true;
        total_ += len;
        if (total_ > limit_)
            return false;
        list_.push_back({off, off + len});
        return true;
    }
    bool Disjoint() {
        std::sort(list_.begin(), list_.end());
        for (size_t i = 1; i < list_.size(); ++i)
            if (list_[i].first < list_[i - 1].second)
                return false;
        return true;
    }

  private:
    size_t limit_;
    size_t total_ = 0;
    std::vector<std::pair<size_t, size_t>> list_;
};

// First pass: the chains and every range, checked for lengths, bounds and
// overlap before any name or value is copied.
bool CheckLayout(const Reader& r) {
    Ranges ranges(r.Size());
    ranges.Add(0, kHeaderSize);
    // A name: both lengths equal, at least one character and its NUL.
    auto name = [&](size_t lenAt, size_t offAt) {
        uint16_t len = r.U16(lenAt);
        uint32_t off = r.U32(offAt);
        return len == r.U16(lenAt + 2) && len >= 2 && r.Fits(off, len) && ranges.Add(off, len);
    };
    for (uint32_t appOff = r.U32(4); appOff != 0; appOff = r.U32(appOff)) {
        if (!r.Fits(appOff, kAppRecordSize) || !ranges.Add(appOff, kAppRecordSize) ||
            !name(appOff + 12, appOff + 16))
            return false;
        for (uint32_t keyOff = r.U32(appOff + 4); keyOff != 0; keyOff = r.U32(keyOff)) {
            if (!r.Fits(keyOff, kKeyRecordSize) || !ranges.Add(keyOff, kKeyRecordSize) ||
                !name(keyOff + 8, keyOff + 12))
                return false;
            uint16_t len = r.U16(keyOff + 16);
            uint32_t off = r.U32(keyOff + 20);
            if (len != r.U16(keyOff + 18))
                return false;
            if (len == 0 ? off > r.Size() : !r.Fits(off, len) || !ranges.Add(off, len))
                return false;
        }
    }
    return ranges.Disjoint();
}

} // namespace

std::optional<Profile> Parse(std::span<const uint8_t> file) {
    Reader r(file);
    if (r.Size() < kHeaderSize || r.U32(0) != kSignature || r.U32(8) != r.Size())
        return std::nullopt;
    if (!CheckLayout(r))
        return std::nullopt;

    // Second pass: the ranges are known to be disjoint and inside the file.
    Profile profile;
    std::unordered_set<std::string> appNames;
    for (uint32_t appOff = r.U32(4); appOff != 0; appOff = r.U32(appOff)) {
        App app;
        if (!r.Name(appOff + 12, appOff + 16, app.name) || !appNames.insert(app.name).second)
            return std::nullopt;
        std::unordered_set<std::string> keyNames;
        for (uint32_t keyOff = r.U32(appOff + 4); keyOff != 0; keyOff = r.U32(keyOff)) {
            Key key;
            if (!r.Name(keyOff + 8, keyOff + 12, key.name) || !keyNames.insert(key.name).second ||
                !r.Value(keyOff + 16, keyOff + 20, key.value))
                return std::nullopt;
            app.keys.push_back(std::move(key));
        }
        profile.apps.push_back(std::move(app));
    }
    return profile;
}

std::optional<Bytes> Serialize(const Profile& profile) {
    // The size first: offsets are 32-bit.
    uint64_t total = kHeaderSize;
    for (const App& app : profile.apps) {
        if (!ValidName(app.name))
            return std::nullopt;
        total += kAppRecordSize + app.name.size() + 1;
        for (const Key& key : app.keys) {
            if (!ValidName(key.name) || key.value.size() > kMaxValueSize)
                return std::nullopt;
            total += kKeyRecordSize + key.name.size() + 1 + key.value.size();
        }
    }
    if (total > 0xFFFFFFFFu)
        return std::nullopt;

    Writer w;
    w.Reserve(kHeaderSize);
    w.U32At(0, kSignature);
    size_t linkAt = 4; // where the offset of the next application goes
    for (const App& app : profile.apps) {
        size_t rec = w.Reserve(kAppRecordSize);
        w.U32At(linkAt, uint32_t(rec));
        linkAt = rec;
        w.Name(app.name, rec + 12, rec + 16);
        size_t keyLinkAt = rec + 4;
        for (const Key& key : app.keys) {
            size_t krec = w.Reserve(kKeyRecordSize);
            w.U32At(keyLinkAt, uint32_t(krec));
            keyLinkAt = krec;
            w.Name(key.name, krec + 8, krec + 12);
            auto len = uint16_t(key.value.size());
            w.U16At(krec + 16, len);
            w.U16At(krec + 18, len);
            w.U32At(krec + 20, uint32_t(w.Pos()));
            w.Append(key.value.data(), key.value.size());
        }
    }
    w.U32At(8, uint32_t(w.Pos()));
    return w.Take();
}

} // namespace pm::prf

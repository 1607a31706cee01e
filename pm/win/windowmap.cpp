// The flat store of window records and its index (win/windowmap.h).
#include "win/windowmap.h"

#include <algorithm>

namespace pm::win {

namespace {

// The chunk of a place and the place within it: chunk k < kDoubling holds
// first << k places and begins at first * (2^k - 1); the later ones hold
// first << kDoubling each, so that the last one is never much too big.
constexpr size_t kDoubling = 7;

inline void Locate(size_t at, size_t first, size_t& chunk, size_t& offset) {
    const size_t doubled = first * ((size_t(1) << kDoubling) - 1);
    if (at >= doubled) {
        chunk = kDoubling + (at - doubled) / (first << kDoubling);
        offset = (at - doubled) % (first << kDoubling);
        return;
    }
    size_t q = at / first + 1;
    chunk = size_t(63 - __builtin_clzll(q));
    offset = at - first * ((size_t(1) << chunk) - 1);
}

inline size_t Hash(x11::Xid id, size_t mask) {
    return (size_t(id) * 0x9E3779B97F4A7C15ull >> 29) & mask;
}

} // namespace

WindowMap::value_type& WindowMap::At(size_t at) {
    size_t chunk, offset;
    Locate(at, kFirst, chunk, offset);
    return chunks_[chunk][offset];
}

const WindowMap::value_type& WindowMap::At(size_t at) const {
    size_t chunk, offset;
    Locate(at, kFirst, chunk, offset);
    return chunks_[chunk][offset];
}

// The index slot that holds id, or the free one where it would go.
size_t WindowMap::Slot(x11::Xid id) const {
    size_t mask = index_.size() - 1;
    for (size_t s = Hash(id, mask);; s = (s + 1) & mask)
        if (index_[s].place == 0 || index_[s].id == id)
            return s;
}

size_t WindowMap::Position(x11::Xid id) const {
    if (id == lastId_ && id != 0)
        return lastAt_;
    if (index_.empty() || id == 0)
        return npos;
    uint32_t v = index_[Slot(id)].place;
    if (!v)
        return npos;
    lastId_ = id;
    lastAt_ = v - 1;
    return lastAt_;
}

void WindowMap::Grow() {
    std::vector<Slotted> old;
    old.swap(index_);
    index_.assign(old.empty() ? 16 : old.size() * 2, Slotted{});
    for (const Slotted& v : old)
        if (v.place)
            index_[Slot(v.id)] = v;
}

size_t WindowMap::Add(x11::Xid id) {
    if ((live_ + 1) * 2 > index_.size())
        Grow();
    size_t chunk, offset;
    Locate(size_, kFirst, chunk, offset);
    if (chunk == chunks_.size())
        chunks_.push_back(std::make_unique<value_type[]>(kFirst << std::min(chunk, kDoubling)));
    size_t at = size_++;
    At(at).first = id;
    index_[Slot(id)] = {id, uint32_t(at + 1)};
    ++live_;
    return at;
}

x11::WindowData& WindowMap::operator[](x11::Xid id) {
    size_t at = Position(id);
    if (at == npos)
        at = Add(id);
    return At(at).second;
}

std::pair<WindowMap::iterator, bool> WindowMap::emplace(x11::Xid id, x11::WindowData&& d) {
    size_t at = Position(id);
    if (at != npos)
        return {iterator(this, at), false};
    at = Add(id);
    At(at).second = std::move(d);
    return {iterator(this, at), true};
}

size_t WindowMap::erase(x11::Xid id) {
    if (index_.empty() || id == 0)
        return 0;
    size_t s = Slot(id);
    if (!index_[s].place)
        return 0;
    value_type& v = At(index_[s].place - 1);
    if (lastId_ == id)
        lastId_ = 0;
    v.first = 0;
    v.second = x11::WindowData{};
    --live_;
    // Backward-shift deletion: the entries after it in its run move up
    // where their probe may find them.
    size_t mask = index_.size() - 1;
    index_[s] = Slotted{};
    for (size_t n = (s + 1) & mask; index_[n].place; n = (n + 1) & mask) {
        size_t home = Hash(index_[n].id, mask);
        // Moves when its home lies cyclically at or before the hole.
        if (((n - home) & mask) >= ((n - s) & mask)) {
            index_[s] = index_[n];
            index_[n] = Slotted{};
            s = n;
        }
    }
    return 1;
}

} // namespace pm::win

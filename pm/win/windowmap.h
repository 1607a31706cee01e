// Windows read from X, by id: the records in one flat store, in the order
// they were added, and an open-addressing index of their ids. A walk's
// snapshot holds thousands of them: no node, no allocation per window but
// its own data, and a record never moves once added (the batched reads keep
// pointers to the records they fill).
#pragma once

#include "x11/xconn.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace pm::win {

class WindowMap {
  public:
    using value_type = std::pair<x11::Xid, x11::WindowData>;
    static constexpr size_t npos = size_t(-1);

    template <typename Map, typename Value> class Iter {
      public:
        Iter(Map* m, size_t at) : m_(m), at_(at) { Skip(); }
        Value& operator*() const { return m_->At(at_); }
        Value* operator->() const { return &m_->At(at_); }
        Iter& operator++() {
            ++at_;
            Skip();
            return *this;
        }
        bool operator==(const Iter& o) const { return at_ == o.at_; }
        bool operator!=(const Iter& o) const { return at_ != o.at_; }
        size_t Position() const { return at_; }

      private:
        // Over the places of erased records (id 0: no window has it).
        void Skip() {
            while (at_ < m_->size_ && m_->At(at_).first == 0)
                ++at_;
        }
        Map* m_;
        size_t at_;
    };
    using iterator = Iter<WindowMap, value_type>;
    using const_iterator = Iter<const WindowMap, const value_type>;

    WindowMap() = default;
    WindowMap(const WindowMap&) = delete;
    WindowMap& operator=(const WindowMap&) = delete;
    // A map moved from is empty.
    WindowMap(WindowMap&& o) noexcept { *this = std::move(o); }
    WindowMap& operator=(WindowMap&& o) noexcept {
        if (this != &o) {
            chunks_ = std::move(o.chunks_);
            index_ = std::move(o.index_);
            size_ = std::exchange(o.size_, 0);
            live_ = std::exchange(o.live_, 0);
            lastId_ = std::exchange(o.lastId_, 0);
            lastAt_ = o.lastAt_;
            o.chunks_.clear();
            o.index_.clear();
        }
        return *this;
    }

    iterator begin() { return {this, 0}; }
    iterator end() { return {this, size_}; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size_}; }

    // The place of the record of id (npos: none); places are dense, from 0.
    // The last one found is kept: a walk asks about one window several
    // times in a row. So not even reading is for two threads at once.
    size_t Position(x11::Xid id) const;
    // The number of places handed out (erased ones included).
    size_t Places() const { return size_; }
    value_type& At(size_t at);
    const value_type& At(size_t at) const;

    iterator find(x11::Xid id) {
        size_t at = Position(id);
        return {this, at == npos ? size_ : at};
    }
    const_iterator find(x11::Xid id) const {
        size_t at = Position(id);
        return {this, at == npos ? size_ : at};
    }
    size_t count(x11::Xid id) const { return Position(id) == npos ? 0 : 1; }
    // The record of id, a new empty one if there is none.
    x11::WindowData& operator[](x11::Xid id);
    std::pair<iterator, bool> emplace(x11::Xid id, x11::WindowData&& d);
    size_t erase(x11::Xid id);
    size_t size() const { return live_; }
    bool empty() const { return live_ == 0; }

  private:
    size_t Add(x11::Xid id);
    void Grow();
    size_t Slot(x11::Xid id) const;

    // The first chunks double from kFirst records, so a small map stays
    // small and a big one takes few allocations (win/windowmap.cpp).
    static constexpr size_t kFirst = 8;
    std::vector<std::unique_ptr<value_type[]>> chunks_;
    size_t size_ = 0; // places handed out
    size_t live_ = 0; // records not erased
    // A slot of the index: the id beside its place, so that a look-up
    // touches no record but the one it finds.
    struct Slotted {
        x11::Xid id = 0;
        uint32_t place = 0; // the place + 1, 0 for a free slot
    };
    // A power of two slots, at most half full.
    std::vector<Slotted> index_;
    mutable x11::Xid lastId_ = 0; // the id last found, at lastAt_
    mutable size_t lastAt_ = 0;
};

} // namespace pm::win

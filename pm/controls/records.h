// The private record of each window of a control class in this process,
// found by its handle. Only the window's own thread uses a record; the
// lock guards the table, not the records, so a record may be used while
// messages are sent.
#pragma once

#include "pm/pmwin.h"

#include <map>
#include <memory>
#include <mutex>

namespace pm::controls {

template <class T> class WindowRecords {
  public:
    T* Add(HWND hwnd) {
        auto r = std::make_unique<T>();
        T* p = r.get();
        std::lock_guard<std::mutex> g(m_);
        map_[hwnd] = std::move(r);
        return p;
    }
    T* Find(HWND hwnd) {
        std::lock_guard<std::mutex> g(m_);
        auto it = map_.find(hwnd);
        return it == map_.end() ? nullptr : it->second.get();
    }
    // The record leaves the table; it lives on while the caller holds it.
    std::unique_ptr<T> Remove(HWND hwnd) {
        std::lock_guard<std::mutex> g(m_);
        auto it = map_.find(hwnd);
        if (it == map_.end())
            return nullptr;
        std::unique_ptr<T> r = std::move(it->second);
        map_.erase(it);
        return r;
    }

  private:
    std::mutex m_;
    std::map<HWND, std::unique_ptr<T>> map_;
};

} // namespace pm::controls

// The private record of each window of a control class, a dialog or a
// message box in this process, found by its handle. Only the window's own
// thread uses a record through Find; the lock guards the table, not the
// records, so a record may be used while messages are sent. Records that
// another thread may read are taken as copies and changed under the lock
// (Copy, Update). A table is made with new and never destroyed, as every
// table a thread may use while the process ends.
#pragma once

#include "pm/pmwin.h"

#include <map>
#include <memory>
#include <mutex>

namespace pm::controls {

template <class T> class WindowRecords {
  public:
    // A fresh record in place of any the window had.
    T* Add(HWND hwnd) { return Add(hwnd, std::make_unique<T>()); }
    T* Add(HWND hwnd, std::unique_ptr<T> r) {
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
    T* FindOrAdd(HWND hwnd) {
        std::lock_guard<std::mutex> g(m_);
        std::unique_ptr<T>& r = map_[hwnd];
        if (!r)
            r = std::make_unique<T>();
        return r.get();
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
    bool Copy(HWND hwnd, T& out) {
        std::lock_guard<std::mutex> g(m_);
        auto it = map_.find(hwnd);
        if (it == map_.end())
            return false;
        out = *it->second;
        return true;
    }
    template <class F> bool Update(HWND hwnd, const F& change) {
        std::lock_guard<std::mutex> g(m_);
        auto it = map_.find(hwnd);
        if (it == map_.end())
            return false;
        change(*it->second);
        return true;
    }

  private:
    std::mutex m_;
    std::map<HWND, std::unique_ptr<T>> map_;
};

} // namespace pm::controls

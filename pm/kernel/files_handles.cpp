#include "kernel/handles.h"

#include <unistd.h>
#include <vector>

namespace pm::handles {

namespace {

constexpr size_t kMaxHandles = 0xFFFF; // 0xFFFF itself is never a handle

struct Table {
    std::mutex mutex;
    std::vector<std::shared_ptr<Entry>> entries;
    bool ready = false;
};

Table& TheTable() {
    static Table* t = new Table; // lives until exit
    return *t;
}

// The standard streams are handles 0, 1 and 2 from the start.
void Prepare(Table& t) {
    if (t.ready)
        return;
    t.ready = true;
    for (int fd = 0; fd < 3; ++fd) {
        auto e = std::make_shared<Entry>();
        e->fd = fd;
        e->ownsFd = false;
        e->access = fd == 0 ? 0 : 1;
        t.entries.push_back(std::move(e));
    }
}

} // namespace

Entry::~Entry() {
    share.Release();
    if (ownsFd && fd >= 0)
        close(fd);
}

bool Add(std::shared_ptr<Entry> entry, HFILE& handle) {
    Table& t = TheTable();
    std::lock_guard<std::mutex> lock(t.mutex);
    Prepare(t);
    for (size_t i = 0; i < t.entries.size(); ++i) {
        if (!t.entries[i]) {
            t.entries[i] = std::move(entry);
            handle = static_cast<HFILE>(i);
            return true;
        }
    }
    if (t.entries.size() >= kMaxHandles)
        return false;
    t.entries.push_back(std::move(entry));
    handle = static_cast<HFILE>(t.entries.size() - 1);
    return true;
}

std::shared_ptr<Entry> Get(HFILE handle) {
    Table& t = TheTable();
    std::lock_guard<std::mutex> lock(t.mutex);
    Prepare(t);
    return handle < t.entries.size() ? t.entries[handle] : nullptr;
}

std::shared_ptr<Entry> Remove(HFILE handle) {
    Table& t = TheTable();
    std::lock_guard<std::mutex> lock(t.mutex);
    Prepare(t);
    if (handle >= t.entries.size())
        return nullptr;
    return std::move(t.entries[handle]);
}

} // namespace pm::handles

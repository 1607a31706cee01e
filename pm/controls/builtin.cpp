#include "controls/builtin.h"

#include <map>
#include <mutex>

namespace pm::controls {

namespace {

struct Table {
    std::mutex mutex;
    std::map<int, Builtin> byNumber;
};

// Built on first use: registrations run during static initialisation.
Table& TheTable() {
    static Table table;
    return table;
}

} // namespace

bool RegisterBuiltin(int number, const Builtin& builtin) {
    Table& t = TheTable();
    std::lock_guard<std::mutex> g(t.mutex);
    return t.byNumber.emplace(number, builtin).second;
}

const Builtin* FindBuiltin(int number) {
    Table& t = TheTable();
    std::lock_guard<std::mutex> g(t.mutex);
    auto it = t.byNumber.find(number);
    return it == t.byNumber.end() ? nullptr : &it->second;
}

} // namespace pm::controls

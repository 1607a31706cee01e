#include "kernel/sessions.h"

#include <cstring>

namespace pm::sessions {

std::vector<std::string> SplitInputs(std::string_view inputs) {
    std::vector<std::string> out;
    std::string cur;
    bool inArg = false, quoted = false;
    for (char c : inputs) {
        if (c == '"') {
            quoted = !quoted;
            inArg = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inArg)
                out.push_back(std::move(cur));
            cur.clear();
            inArg = false;
        } else {
            cur += c;
            inArg = true;
        }
    }
    if (inArg)
        out.push_back(std::move(cur));
    return out;
}

bool ReadEnvironment(const BYTE* block, std::vector<std::string>& env, size_t limit) {
    const char* p = reinterpret_cast<const char*>(block);
    size_t used = 0;
    while (used < limit) {
        size_t len = strnlen(p + used, limit - used);
        if (used + len >= limit)
            return false;
        if (len == 0)
            return true;
        env.emplace_back(p + used, len);
        used += len + 1;
    }
    return false;
}

void SetVariable(std::vector<std::string>& env, const std::string& name, const std::string& value) {
    const std::string prefix = name + "=";
    for (auto it = env.begin(); it != env.end();) {
        if (it->compare(0, prefix.size(), prefix) == 0)
            it = env.erase(it);
        else
            ++it;
    }
    if (!value.empty())
        env.push_back(prefix + value);
}

} // namespace pm::sessions

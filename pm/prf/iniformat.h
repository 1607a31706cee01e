// The profile file in memory, and its binary layout on disk.
//
// The file is a 20-byte header followed by a chain of application records,
// each with a chain of key records; names and values are referenced by
// absolute offsets. Parse() is a strict validating reader: anything that does
// not fit (signature, total length, lengths and their duplicates, offsets
// outside the file, chains that loop or share records, two records, names or
// values that share a byte, names without their NUL, duplicate names) makes
// the whole file damaged. So what it builds is never larger than the file.
// It may throw std::bad_alloc; the store turns that into a status.
// Serialize() writes the usual order: header, application record, its name,
// its first key record, the key name, the value, the next key record, ...,
// the next application.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pm::prf {

using Bytes = std::vector<uint8_t>;

inline constexpr size_t kHeaderSize = 20;
inline constexpr size_t kAppRecordSize = 20;
inline constexpr size_t kKeyRecordSize = 24;
// Lengths are 16-bit: a value holds at most 65535 bytes, a name (with its
// NUL) at most 65535, so at most 65534 characters.
inline constexpr size_t kMaxValueSize = 0xFFFF;
inline constexpr size_t kMaxNameChars = 0xFFFE;

struct Key {
    std::string name;
    Bytes value;
};

struct App {
    std::string name;
    std::vector<Key> keys; // in file order
};

struct Profile {
    std::vector<App> apps; // in file order

    App* FindApp(std::string_view name);
    const App* FindApp(std::string_view name) const;
    static Key* FindKey(App& app, std::string_view name);
    static const Key* FindKey(const App& app, std::string_view name);

    // Sets a value: an existing key keeps its place, a new key goes to the
    // end of its application, a new application to the end of the file.
    void Set(std::string_view app, std::string_view key, Bytes value);
    // Deletes a key (and its application when that was its last key); false
    // when there was no such key.
    bool DeleteKey(std::string_view app, std::string_view key);
    // Deletes an application with all its keys; false when there was none.
    bool DeleteApp(std::string_view app);

    bool operator==(const Profile&) const = default;
};

inline bool operator==(const Key& a, const Key& b) {
    return a.name == b.name && a.value == b.value;
}
inline bool operator==(const App& a, const App& b) {
    return a.name == b.name && a.keys == b.keys;
}

// A name the layout can hold and the API accepts: not empty, no NUL inside,
// at most kMaxNameChars characters.
bool ValidName(std::string_view name);

// The profile in the file's bytes; nullopt when the file is damaged.
std::optional<Profile> Parse(std::span<const uint8_t> file);

// The file's bytes; nullopt when the profile cannot be stored (a name or a
// value too long, or the file would outgrow 32-bit offsets).
std::optional<Bytes> Serialize(const Profile& profile);

} // namespace pm::prf

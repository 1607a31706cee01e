// Profile files built by hand, byte by byte, for the profile tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace prftest {

using Bytes = std::vector<uint8_t>;

// A file image of a fixed size that records are put into at chosen offsets.
struct Image {
    Bytes b;
    explicit Image(size_t size) : b(size, 0) {}
    Image& U32(size_t off, uint32_t v);
    Image& U16(size_t off, uint16_t v);
    Image& Raw(size_t off, const std::string& bytes); // as given, NULs included
    // The header: signature, first application, total length.
    Image& Header(uint32_t firstApp);
    // An application record: next, first key, name length (twice), name offset.
    Image& AppRec(size_t off, uint32_t next, uint32_t firstKey, uint16_t nameLen, uint32_t nameOff);
    // A key record: next, name length (twice), name offset, value length
    // (twice), value offset.
    Image& KeyRec(size_t off, uint32_t next, uint16_t nameLen, uint32_t nameOff, uint16_t valueLen,
                  uint32_t valueOff);
};

// The small profile of the layout tests, in the usual order of writing:
//   App1: k1 = 06 00, key2 = "hi"   B: x = (no bytes)
// Field offsets of interest are named below.
Bytes SampleFile();
namespace sample {
inline constexpr size_t kApp1 = 20, kApp1Name = 40, kK1 = 45, kK1Name = 69, kK1Value = 72,
                        kKey2 = 74, kKey2Name = 98, kKey2Value = 103, kB = 106, kBName = 126,
                        kX = 128, kXName = 152, kSize = 154;
}

Bytes ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const Bytes& bytes);

} // namespace prftest

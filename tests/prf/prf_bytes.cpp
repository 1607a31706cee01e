#include "prf_bytes.h"

#include <fstream>
#include <iterator>

namespace prftest {

Image& Image::U32(size_t off, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.at(off + i) = uint8_t(v >> (8 * i));
    return *this;
}

Image& Image::U16(size_t off, uint16_t v) {
    b.at(off) = uint8_t(v);
    b.at(off + 1) = uint8_t(v >> 8);
    return *this;
}

Image& Image::Raw(size_t off, const std::string& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i)
        b.at(off + i) = uint8_t(bytes[i]);
    return *this;
}

Image& Image::Header(uint32_t firstApp) {
    return U32(0, 0xFFFFFFFF).U32(4, firstApp).U32(8, uint32_t(b.size())).U32(12, 0).U32(16, 0);
}

Image& Image::AppRec(size_t off, uint32_t next, uint32_t firstKey, uint16_t nameLen,
                     uint32_t nameOff) {
    return U32(off, next)
        .U32(off + 4, firstKey)
        .U32(off + 8, 0)
        .U16(off + 12, nameLen)
        .U16(off + 14, nameLen)
        .U32(off + 16, nameOff);
}

Image& Image::KeyRec(size_t off, uint32_t next, uint16_t nameLen, uint32_t nameOff,
                     uint16_t valueLen, uint32_t valueOff) {
    return U32(off, next)
        .U32(off + 4, 0)
        .U16(off + 8, nameLen)
        .U16(off + 10, nameLen)
        .U32(off + 12, nameOff)
        .U16(off + 16, valueLen)
        .U16(off + 18, valueLen)
        .U32(off + 20, valueOff);
}

Bytes SampleFile() {
    using namespace sample;
    using namespace std::string_literals;
    Image im(kSize);
    im.Header(kApp1);
    im.AppRec(kApp1, kB, kK1, 5, kApp1Name).Raw(kApp1Name, "App1\0"s);
    im.KeyRec(kK1, kKey2, 3, kK1Name, 2, kK1Value).Raw(kK1Name, "k1\0"s).Raw(kK1Value, "\x06\0"s);
    im.KeyRec(kKey2, 0, 5, kKey2Name, 3, kKey2Value)
        .Raw(kKey2Name, "key2\0"s)
        .Raw(kKey2Value, "hi\0"s);
    im.AppRec(kB, 0, kX, 2, kBName).Raw(kBName, "B\0"s);
    im.KeyRec(kX, 0, 2, kXName, 0, kSize).Raw(kXName, "x\0"s);
    return im.b;
}

Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

} // namespace prftest

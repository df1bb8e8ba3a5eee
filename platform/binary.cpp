/*
 * Reads and writes little-endian numbers and fixed-length text in a byte string held in memory.
 * The readers check through need that enough bytes are left before they move the position on.
 * Signed and floating-point values pass through the unsigned ones as bare bits. The writers only
 * append, so fields are read back in the order they were written.
 */
#include "platform/binary.h"

#include <cstring>

#include "platform/error.h"
#include "platform/files.h"

namespace platform {

bool BinReader::load(const std::string& path) {
    std::string d;
    if (!read_file(path, d)) return false;
    // Only a successful read replaces the data and the position.
    data_ = std::move(d);
    pos_ = 0;
    return true;
}

void BinReader::need(size_t n) const {
    // A seek may have put the position past the end; without the first test the unsigned
    // subtraction would wrap and let the read through.
    if (pos_ > data_.size() || data_.size() - pos_ < n) throw EndOfFile();
}

uint8_t BinReader::u8() {
    need(1);
    return static_cast<uint8_t>(data_[pos_++]);
}

uint16_t BinReader::u16() {
    need(2);
    auto b = reinterpret_cast<const unsigned char*>(data_.data() + pos_);
    pos_ += 2;
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

int16_t BinReader::i16() { return static_cast<int16_t>(u16()); }

uint32_t BinReader::u32() {
    need(4);
    auto b = reinterpret_cast<const unsigned char*>(data_.data() + pos_);
    pos_ += 4;
    return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
           (static_cast<uint32_t>(b[3]) << 24);
}

int32_t BinReader::i32() { return static_cast<int32_t>(u32()); }

float BinReader::f32() {
    uint32_t bits = u32();
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

double BinReader::f64() {
    // The low half comes first; with four to seven bytes left it is already consumed when the high
    // half throws.
    uint64_t lo = u32();
    uint64_t hi = u32();
    uint64_t bits = lo | (hi << 32);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

std::string BinReader::bytes(size_t n) {
    need(n);
    std::string s = data_.substr(pos_, n);
    pos_ += n;
    return s;
}

void BinWriter::u16(uint16_t v) {
    data_.push_back(static_cast<char>(v & 0xFF));
    data_.push_back(static_cast<char>(v >> 8));
}

void BinWriter::i16(int16_t v) { u16(static_cast<uint16_t>(v)); }

void BinWriter::u32(uint32_t v) {
    // Lowest byte first: 0x01020304 is appended as 04 03 02 01.
    for (int i = 0; i < 4; ++i) data_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void BinWriter::i32(int32_t v) { u32(static_cast<uint32_t>(v)); }

void BinWriter::f32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    u32(bits);
}

void BinWriter::f64(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    u32(static_cast<uint32_t>(bits & 0xFFFFFFFFu));
    u32(static_cast<uint32_t>(bits >> 32));
}

void BinWriter::fixed(std::string_view s, size_t n, char pad) {
    if (s.size() >= n) {
        data_.append(s.substr(0, n));
    } else {
        data_.append(s);
        data_.append(n - s.size(), pad);
    }
}

} // namespace platform

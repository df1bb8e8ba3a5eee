#pragma once
// Little-endian binary records, read and written field by field.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class BinReader {
public:
    BinReader() = default;
    explicit BinReader(std::string data) : data_(std::move(data)) {}
    // Loads a whole file; false when it cannot be read.
    bool load(const std::string& path);

    // Each read throws platform::EndOfFile when the data is too short.
    int16_t i16();
    uint16_t u16();
    int32_t i32();
    uint32_t u32();
    float f32();
    double f64();
    uint8_t u8();
    std::string bytes(size_t n);
    // A fixed-length text field as stored (blank padding kept).
    std::string fixed(size_t n) { return bytes(n); }

    size_t pos() const { return pos_; }
    void seek(size_t p) { pos_ = p; }
    size_t size() const { return data_.size(); }
    size_t remaining() const { return pos_ < data_.size() ? data_.size() - pos_ : 0; }
    bool at_end() const { return pos_ >= data_.size(); }
    const std::string& data() const { return data_; }

private:
    void need(size_t n) const;
    std::string data_;
    size_t pos_ = 0;
};

class BinWriter {
public:
    void i16(int16_t v);
    void u16(uint16_t v);
    void i32(int32_t v);
    void u32(uint32_t v);
    void f32(float v);
    void f64(double v);
    void u8(uint8_t v) { data_.push_back(static_cast<char>(v)); }
    void bytes(std::string_view s) { data_.append(s); }
    // A fixed-length text field: padded with blanks or cut to n characters.
    void fixed(std::string_view s, size_t n, char pad = ' ');

    const std::string& data() const { return data_; }
    std::string& data() { return data_; }

private:
    std::string data_;
};

} // namespace platform

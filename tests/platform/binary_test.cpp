/*
 * Pins down the byte layout that BinWriter produces and BinReader takes back: little-endian
 * integers, IEEE floats and text fields of fixed width. The writer collects the values in a buffer
 * handed out by data(); the reader moves a position through such a buffer or a loaded file. The
 * fields carry no type or length, so they must be read in the order and width in which they were
 * written. Running out of data raises EndOfFile, while a file that cannot be loaded gives a false
 * result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/binary.h"
#include "platform/error.h"
#include "support/temp_dir.h"

using namespace platform;

namespace {
// Takes ints so that values from 0x80 up need no casts; each is narrowed to one byte. Zero bytes
// are kept, where a plain C string would end at the first one.
std::string bytes(std::initializer_list<int> b) {
    std::string s;
    for (int c : b) s += static_cast<char>(c);
    return s;
}
} // namespace

TEST(Binary, WritesLittleEndianFields) {
    // For example, -2 as an i16 is 0xFFFE and lies as FE FF; -2.5f is 0xC0200000 and lies as 00 00
    // 20 C0.
    struct Case {
        const char* what;
        void (*write)(BinWriter&);
        std::string expected;
    } cases[] = {
        {"i16 -2", [](BinWriter& w) { w.i16(-2); }, bytes({0xFE, 0xFF})},
        {"i16 min", [](BinWriter& w) { w.i16(-32768); }, bytes({0x00, 0x80})},
        {"u16", [](BinWriter& w) { w.u16(0x1234); }, bytes({0x34, 0x12})},
        {"i32", [](BinWriter& w) { w.i32(0x12345678); }, bytes({0x78, 0x56, 0x34, 0x12})},
        {"i32 -1", [](BinWriter& w) { w.i32(-1); }, bytes({0xFF, 0xFF, 0xFF, 0xFF})},
        {"u32", [](BinWriter& w) { w.u32(0xA1B2C3D4u); }, bytes({0xD4, 0xC3, 0xB2, 0xA1})},
        {"f32 1", [](BinWriter& w) { w.f32(1.0f); }, bytes({0x00, 0x00, 0x80, 0x3F})},
        {"f32 -2.5", [](BinWriter& w) { w.f32(-2.5f); }, bytes({0x00, 0x00, 0x20, 0xC0})},
        {"f64 1", [](BinWriter& w) { w.f64(1.0); }, bytes({0, 0, 0, 0, 0, 0, 0xF0, 0x3F})},
        {"f64 pi", [](BinWriter& w) { w.f64(3.141592653589793); },
         bytes({0x18, 0x2D, 0x44, 0x54, 0xFB, 0x21, 0x09, 0x40})},
        {"u8", [](BinWriter& w) { w.u8(0xE4); }, bytes({0xE4})},
        {"fixed padded", [](BinWriter& w) { w.fixed("ab", 4); }, "ab  "},
        {"fixed cut", [](BinWriter& w) { w.fixed("abcdef", 4); }, "abcd"},
        {"fixed pad char", [](BinWriter& w) { w.fixed("a", 3, '\0'); }, bytes({'a', 0, 0})},
        {"bytes", [](BinWriter& w) { w.bytes(std::string("\0x", 2)); }, bytes({0, 'x'})},
    };
    for (const Case& c : cases) {
        BinWriter w;
        c.write(w);
        EXPECT_EQ(w.data(), c.expected) << c.what;
    }
}

TEST(Binary, ReadsWhatWasWritten) {
    BinWriter w;
    w.i16(-12345);
    w.u16(65535);
    w.i32(-2000000000);
    w.u32(4000000000u);
    w.f32(0.1f);
    w.f64(-1e300);
    w.u8(7);
    w.fixed("name", 8);
    BinReader r(w.data());
    EXPECT_EQ(r.i16(), -12345);
    EXPECT_EQ(r.u16(), 65535);
    EXPECT_EQ(r.i32(), -2000000000);
    EXPECT_EQ(r.u32(), 4000000000u);
    EXPECT_EQ(r.f32(), 0.1f);
    EXPECT_EQ(r.f64(), -1e300);
    EXPECT_EQ(r.u8(), 7);
    // The padding blanks belong to the field and come back with it.
    EXPECT_EQ(r.fixed(8), "name    ");
    EXPECT_TRUE(r.at_end());
    EXPECT_EQ(r.remaining(), 0u);
}

TEST(Binary, ReadingPastTheEndThrows) {
    struct Case {
        const char* what;
        size_t available;
        void (*read)(BinReader&);
    } cases[] = {
        {"u8", 0, [](BinReader& r) { r.u8(); }},
        {"i16", 1, [](BinReader& r) { r.i16(); }},
        {"u16", 1, [](BinReader& r) { r.u16(); }},
        {"i32", 3, [](BinReader& r) { r.i32(); }},
        {"u32", 3, [](BinReader& r) { r.u32(); }},
        {"f32", 3, [](BinReader& r) { r.f32(); }},
        {"f64", 7, [](BinReader& r) { r.f64(); }},
        {"bytes", 4, [](BinReader& r) { r.bytes(5); }},
        {"fixed", 15, [](BinReader& r) { r.fixed(16); }},
    };
    // Two more bytes are laid in front and skipped, so the reader must go by what is left, not by
    // the total: for i32 there are 5 bytes in all but 3 behind the position.
    for (const Case& c : cases) {
        BinReader r(std::string(c.available + 2, 'x'));
        r.seek(2);
        EXPECT_THROW(c.read(r), EndOfFile) << c.what;
    }
    // a position moved beyond the data
    BinReader r(std::string(4, 'x'));
    r.seek(10);
    EXPECT_EQ(r.remaining(), 0u);
    EXPECT_THROW(r.u8(), EndOfFile);
    // Beyond the end even a read of no bytes throws.
    EXPECT_THROW(r.bytes(0), EndOfFile);
}

TEST(Binary, LoadsFiles) {
    testsupport::TempDir dir;
    std::string f = dir.write("b.bin", bytes({0x01, 0x02, 0x00, 0x80}));
    BinReader r;
    ASSERT_TRUE(r.load(f));
    EXPECT_EQ(r.i16(), 0x0201);
    EXPECT_EQ(r.u16(), 0x8000);
    EXPECT_FALSE(r.load(dir.file("missing.bin")));
    EXPECT_FALSE(r.load(dir.path()));
}

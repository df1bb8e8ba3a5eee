/*
 * Checks the conversions between the raw bytes of receiver packets and numbers, texts and hex
 * dumps. Two helpers build the input byte by byte, and each test compares results with fixed
 * values or sends a value out and back. Much of it pins down bad input: short integer fields
 * throw, while short or unusable floating-point fields give 0 or the no-altitude value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "gps/fields.h"
#include "platform/error.h"

using namespace gps;

namespace {

// Takes ints so that values above 0x7F can be listed without a cast.
std::string bytes(std::initializer_list<int> l) {
    std::string s;
    for (int b : l) s += static_cast<char>(b);
    return s;
}

std::string double_bytes(double d) {
    uint64_t u;
    std::memcpy(&u, &d, 8);
    std::string s;
    // Shifting takes the low byte first whatever the byte order of the machine.
    for (int i = 0; i < 8; ++i) s += static_cast<char>((u >> (8 * i)) & 0xFF);
    return s;
}

} // namespace

TEST(PacketFields, IntegersAreLittleEndianTwosComplement) {
    EXPECT_EQ(str_int(bytes({0xFF, 0xFF})), -1);
    EXPECT_EQ(str_int(bytes({0x00, 0x80})), -32768);
    EXPECT_EQ(str_int(bytes({0x34, 0x12, 0x99})), 0x1234); // only the front is read
    EXPECT_EQ(str_long(bytes({0xFF, 0xFF, 0xFF, 0xFF})), -1);
    EXPECT_EQ(str_long(bytes({0x78, 0x56, 0x34, 0x12})), 0x12345678);
    EXPECT_EQ(long_to_bytes(-1), bytes({0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(long_to_bytes(1), bytes({1, 0, 0, 0}));
    EXPECT_EQ(str_long(long_to_bytes(-123456789)), -123456789);
    // Too short a field is an error for the caller, not a read past the packet.
    EXPECT_THROW(str_int(bytes({1})), platform::Error);
    EXPECT_THROW(str_long(bytes({1, 2, 3})), platform::Error);
}

TEST(PacketFields, SinglesAndAltitudes) {
    EXPECT_EQ(bytes_to_single(bytes({0, 0, 0, 0})), 0.0f);
    EXPECT_EQ(bytes_to_single(bytes({0, 0, 0x80, 0x3F})), 1.0f);
    EXPECT_EQ(bytes_to_single(bytes({0, 0, 0x80})), 0.0f);          // too short
    EXPECT_EQ(bytes_to_single(bytes({0, 0, 0x80, 0x7F})), 0.0f);    // infinity
    EXPECT_EQ(bytes_to_single(bytes({1, 0, 0xC0, 0x7F})), 0.0f);    // not a number
    EXPECT_EQ(single_to_bytes(0.1f), bytes({0xCD, 0xCC, 0xCC, 0x3D}));
    EXPECT_EQ(single_to_bytes(12.5f), bytes({0, 0, 0x48, 0x41}));
    // The sign of a negative zero is dropped; its own bit pattern would end in 0x80.
    EXPECT_EQ(single_to_bytes(-0.0f), bytes({0, 0, 0, 0}));
    EXPECT_EQ(bytes_to_single(single_to_bytes(-1234.5f)), -1234.5f);

    struct Case {
        float f;
        int16_t alt;
    };
    // Halves go to the even neighbour: 12.5 gives 12 and 13.5 gives 14. The value -32768 stands
    // for no altitude, and 32767 and 1.0e25 end there too, while -32767 is still a height.
    const Case cases[] = {{32767.0f, -32768}, {-32767.0f, -32767}, {-32768.0f, -32768}, {12.5f, 12},
                          {13.5f, 14},        {1.0e25f, -32768},   {-3.4f, -3},         {0.0f, 0}};
    for (const Case& c : cases) EXPECT_EQ(hoehe_float(single_to_bytes(c.f)), c.alt) << c.f;
    EXPECT_EQ(hoehe_float(bytes({0x51, 0x59, 0x04, 0x69})), -32768); // Garmin's no-value bytes
    EXPECT_EQ(hoehe_float("ab"), 0);
}

// Half a turn is 2^31 semicircles, so pi / 2 would be exactly 1073741824. Rounding the angle to
// single precision first adds about 4.4e-8 radians, which makes 30 units more; -pi / 4 is off by
// 15 in the same way.
TEST(PacketFields, RadiansBecomeSemicirclesThroughSinglePrecision) {
    EXPECT_EQ(bytes_to_double(double_bytes(std::numbers::pi / 2)), 1073741854);
    EXPECT_EQ(bytes_to_double(double_bytes(-std::numbers::pi / 4)), -536870927);
    EXPECT_EQ(bytes_to_double(double_bytes(0.0)), 0);
    EXPECT_EQ(bytes_to_double(double_bytes(10.0)), 0); // beyond 32 bits
    EXPECT_EQ(bytes_to_double(double_bytes(std::nan(""))), 0);
    EXPECT_EQ(bytes_to_double("1234567"), 0);
}

TEST(PacketFields, NulTokensComeOneByOne) {
    std::string s = bytes({'A', 'B', 'C', 0, 'D', 'E', 0});
    EXPECT_EQ(nul_token(s), "ABC");
    EXPECT_EQ(nul_token(s), "DE");
    // Each call cuts its token and the NUL off the front of s, so the third finds nothing left and
    // returns an empty text.
    EXPECT_EQ(nul_token(s), "");
    EXPECT_EQ(s, "");
    s = "XYZ";
    EXPECT_EQ(nul_token(s), "XYZ");
    EXPECT_EQ(s, "");
}

TEST(PacketFields, HexadecimalByteLists) {
    EXPECT_EQ(hex_to_bytes("10 15 02 22 00 C7 10 03"), bytes({0x10, 0x15, 0x02, 0x22, 0x00, 0xC7, 0x10, 0x03}));
    EXPECT_EQ(hex_to_bytes("10  03"), bytes({0x10, 0x03}));
    EXPECT_EQ(hex_to_bytes("  ff a0 "), bytes({0xFF, 0xA0}));
    EXPECT_EQ(hex_to_bytes(""), "");
    EXPECT_EQ(hex_to_bytes("zz"), bytes({0}));
    // Hexadecimal 100 is 256, one more than a byte holds.
    EXPECT_THROW(hex_to_bytes("100"), platform::Overflow);
    // A data text "\" is a byte 0, not the clipboard.
    EXPECT_EQ(hex_to_bytes("\\"), bytes({0}));
    const std::string all = bytes({0, 1, 0x10, 0x7F, 0x80, 0xFF});
    // The dump ends with a space after its last byte, which must not become an extra byte on the
    // way back.
    EXPECT_EQ(hex_to_bytes(hex_dump(all, false)), all);
}

TEST(PacketFields, DumpLines) {
    EXPECT_EQ(hex_dump(bytes({16, 12, 2}), false), "10 0C 02 ");
    const std::string sixteen = "ABCDEFGHIJKLMNOP";
    EXPECT_EQ(hex_dump(sixteen, true),
              "41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50  >ABCDEFGHIJKLMNOP<");
    const std::string d17 = hex_dump(sixteen + "\x10", true);
    const size_t br = d17.find("\r\n");
    ASSERT_NE(br, std::string::npos);
    // The hex column is 48 characters wide, three per byte, so one byte is followed by 45 spaces
    // to keep the text column aligned. Unprintable bytes show as 0xB0.
    EXPECT_EQ(d17.substr(br + 2), "10 " + std::string(45, ' ') + " >\xB0<");
    // Skips the nine characters of the three hex bytes; 39 spaces fill the column to 48. The brace
    // is replaced although it is printable ASCII.
    EXPECT_EQ(hex_dump(bytes({' ', 'z', '{'}), true).substr(9), std::string(39, ' ') + " > z\xB0<");
    EXPECT_EQ(hex_dump("", true), "");
}

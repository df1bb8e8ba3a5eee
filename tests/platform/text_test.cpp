/*
 * Pins down the byte-string text layer, where a character is one code page 1252 byte and positions
 * count from 1. The conversion tests go from single bytes through whole strings to broken UTF-8,
 * and the helper tests then cover searching, cutting, trimming and replacing. Expected bytes are
 * written as hex escapes, so the results do not depend on the encoding of the source.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/error.h"
#include "platform/text.h"

using namespace platform;

TEST(Cp1252, HighRangeIsNotLatin1) {
    struct Case {
        unsigned char byte;
        char32_t unicode;
    } cases[] = {
        {0x80, 0x20AC}, {0x82, 0x201A}, {0x83, 0x0192}, {0x84, 0x201E}, {0x85, 0x2026},
        {0x86, 0x2020}, {0x87, 0x2021}, {0x88, 0x02C6}, {0x89, 0x2030}, {0x8A, 0x0160},
        {0x8B, 0x2039}, {0x8C, 0x0152}, {0x8E, 0x017D}, {0x91, 0x2018}, {0x92, 0x2019},
        {0x93, 0x201C}, {0x94, 0x201D}, {0x95, 0x2022}, {0x96, 0x2013}, {0x97, 0x2014},
        {0x98, 0x02DC}, {0x99, 0x2122}, {0x9A, 0x0161}, {0x9B, 0x203A}, {0x9C, 0x0153},
        {0x9E, 0x017E}, {0x9F, 0x0178},
        // undefined bytes keep their control code
        {0x81, 0x81}, {0x8D, 0x8D}, {0x8F, 0x8F}, {0x90, 0x90}, {0x9D, 0x9D},
        // outside 0x80..0x9F the code page equals Latin-1
        {0x41, 0x41}, {0xA0, 0xA0}, {0xB0, 0xB0}, {0xDF, 0xDF}, {0xE9, 0xE9}, {0xFF, 0xFF},
    };
    // Each pair is checked in both directions, so a slip in only one of the two mappings is caught
    // too.
    for (auto& c : cases) {
        EXPECT_EQ(cp1252_to_unicode(c.byte), c.unicode) << std::hex << int(c.byte);
        EXPECT_EQ(unicode_to_cp1252(c.unicode), c.byte) << std::hex << int(c.byte);
    }
}

TEST(Cp1252, EveryByteRoundTrips) {
    std::string all;
    // The counter is an int because an unsigned char would wrap at 255 and never end the loop. The
    // string starts with a zero byte, so a conversion that stops at NUL fails as well.
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    EXPECT_EQ(from_qstring(to_qstring(all)), all);
    EXPECT_EQ(cp1252_from_utf8(utf8_from_cp1252(all)), all);
}

TEST(Cp1252, UnmappableBecomesQuestionMark) {
    // C1 controls that the code page replaced by printable characters
    EXPECT_EQ(unicode_to_cp1252(0x80), '?');
    // Byte 0x9F stands for U+0178, which leaves no byte for the control code U+009F.
    EXPECT_EQ(unicode_to_cp1252(0x9F), '?');
    EXPECT_EQ(from_qstring(QString::fromUtf8("a\u4E2Db")), "a?b");
    // a character outside the BMP is one '?', not two
    EXPECT_EQ(from_qstring(QString::fromUtf8("x\U0001F600y")), "x?y");
    // Four UTF-8 bytes form one character and give one '?', so valid input is replaced by
    // character, not by byte.
    EXPECT_EQ(cp1252_from_utf8("x\xF0\x9F\x98\x80y"), "x?y");
}

TEST(Cp1252, Utf8Conversion) {
    EXPECT_EQ(utf8_from_cp1252("\x80 \xB0 \xE4"), "\xE2\x82\xAC \xC2\xB0 \xC3\xA4");
    EXPECT_EQ(cp1252_from_utf8("\xE2\x82\xAC \xC2\xB0 \xC3\xA4"), "\x80 \xB0 \xE4");
    EXPECT_EQ(to_qstring("\x80"), QString(QChar(0x20AC)));
}

TEST(Cp1252, BrokenUtf8DoesNotSwallowText) {
    // cut-off sequence at the end, a lone continuation byte, an overlong form
    EXPECT_EQ(cp1252_from_utf8("ab\xC3"), "ab?");
    EXPECT_EQ(cp1252_from_utf8("a\x80z"), "a?z");
    // 0xC0 can start no valid sequence and 0xAF is then a lone continuation byte: two bytes, two
    // '?'.
    EXPECT_EQ(cp1252_from_utf8("\xC0\xAFz"), "??z");
    // 0xE2 announces three bytes, but 'z' is no continuation. The two bytes read so far give a '?'
    // each and 'z' survives.
    EXPECT_EQ(cp1252_from_utf8("\xE2\x82z"), "??z");
}

TEST(Cp1252, CaseByCodePage) {
    EXPECT_EQ(UCase("abc \xE4\xF6\xFC\xE9 \xDF"), "ABC \xC4\xD6\xDC\xC9 \xDF");
    EXPECT_EQ(LCase("ABC \xC4\xD6\xDC\xC9 \xDF"), "abc \xE4\xF6\xFC\xE9 \xDF");
    // These capitals are not 0x20 below their small letters: 0xFF pairs with 0x9F, and 0x9A with
    // 0x8A.
    EXPECT_EQ(UCase("\xFF\x9A\x9C\x9E"), "\x9F\x8A\x8C\x8E");
    EXPECT_EQ(LCase("\x9F\x8A\x8C\x8E"), "\xFF\x9A\x9C\x9E");
    // division and multiplication signs are no letters
    EXPECT_EQ(UCase("\xF7"), "\xF7");
    // 0xD7 and 0xF7 lie 0x20 apart like a letter pair, so a plain offset rule would turn one into
    // the other.
    EXPECT_EQ(LCase("\xD7"), "\xD7");
    // The Unicode capital of the micro sign is a Greek letter outside the code page, so the byte
    // stays.
    EXPECT_EQ(UCase("\xB5"), "\xB5");
}

TEST(TextHelpers, PositionsAndParts) {
    EXPECT_EQ(Left("abcdef", 2), "ab");
    EXPECT_EQ(Left("ab", 5), "ab");
    EXPECT_EQ(Right("abcdef", 2), "ef");
    EXPECT_EQ(Right("ab", 5), "ab");
    EXPECT_EQ(Mid("abcdef", 3), "cdef");
    EXPECT_EQ(Mid("abcdef", 3, 2), "cd");
    EXPECT_EQ(Mid("abcdef", 7), "");
    EXPECT_EQ(Mid("abcdef", 5, 10), "ef");
    EXPECT_EQ(InStr("abcabc", "c"), 3);
    // The search starts at 4, but the result still counts from the start of the text: 6, not 3.
    EXPECT_EQ(InStr(4, "abcabc", "c"), 6);
    EXPECT_EQ(InStr(7, "abcabc", "c"), 0);
    EXPECT_EQ(InStr(9, "abcabc", "c"), 0);
    EXPECT_EQ(InStr("abc", "x"), 0);
    // An empty search text is found at the start position itself, as long as that lies within the
    // text.
    EXPECT_EQ(InStr(2, "abc", ""), 2);
    EXPECT_EQ(InStr(5, "abc", ""), 0);
    // Case is ignored by the code page rules. The literal is split because the hex escape would
    // otherwise take in the 'e' that follows.
    EXPECT_EQ(InStrText(1, "Stra\xDF" "e M\xDCHLE", "m\xFChle"), 8);
    EXPECT_EQ(InStrRev("a/b/c", "/"), 4);
    EXPECT_EQ(InStrRev("abc", "/"), 0);
}

TEST(TextHelpers, TrimTouchesBlanksOnly) {
    EXPECT_EQ(Trim("  a b  "), "a b");
    EXPECT_EQ(Trim("\ta\t"), "\ta\t");
    EXPECT_EQ(LTrim("  a "), "a ");
    EXPECT_EQ(RTrim("  a "), "  a");
    EXPECT_EQ(Trim("   "), "");
}

TEST(TextHelpers, ReplaceDoesNotRescan) {
    // The search goes on behind the inserted text. Scanning the replacement again would find a new
    // "a" each time and never finish.
    EXPECT_EQ(Replace("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(Replace("a,b,,c", ",", ", "), "a, b, , c");
    EXPECT_EQ(Replace("abc", "", "x"), "abc");
    EXPECT_EQ(Replace("abab", "ab", ""), "");
}

TEST(TextHelpers, CodesAndFills) {
    // The code comes back as 228; read through a signed char it would be -28.
    EXPECT_EQ(Asc("\xE4x"), 0xE4);
    EXPECT_EQ(Chr(0xB0), "\xB0");
    // 321 is reduced to its low byte, 65, instead of being refused.
    EXPECT_EQ(Chr(256 + 65), "A");
    EXPECT_EQ(Space(3), "   ");
    EXPECT_EQ(String(2, '*'), "**");
    EXPECT_EQ(Len("\xE4\xF6"), 2);
}

TEST(TextHelpers, InvalidArgumentsRaiseError) {
    EXPECT_THROW(Asc(""), Error);
    EXPECT_THROW(Mid("abc", 0), Error);
    EXPECT_THROW(Mid("abc", 1, -1), Error);
    EXPECT_THROW(Left("abc", -1), Error);
    EXPECT_THROW(InStr(0, "abc", "a"), Error);
    EXPECT_THROW(Space(-1), Error);
}

/*
 * Checks how text becomes numbers, how numbers round to integers, and how both are written back as
 * text or by a pattern. Most tests walk a local table of inputs and expected results and put the
 * input in the failure message, so a new rule usually means a new row. The separators live in one
 * object shared through locale(), so tests that depend on them hold a LocaleScope while they
 * convert. Reading numbers must ignore that object, while CStr and Format take their decimal sign
 * from it.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "platform/error.h"
#include "platform/locale.h"
#include "platform/number.h"

using namespace platform;

namespace {

// Sets the decimal and group separators for one test and restores them afterwards.
class LocaleScope {
public:
    // The copy is taken in the initializer list, before the body overwrites the two separators in
    // the shared object.
    LocaleScope(char decimal, char thousands) : saved_(locale()) {
        locale().decimal = decimal;
        locale().thousands = thousands;
    }
    // Puts the whole object back, also when a failed assertion returns early. Scopes must end in
    // reverse order of their creation, or an older state would overwrite a newer one.
    ~LocaleScope() { locale() = saved_; }

private:
    Locale saved_;
};

} // namespace

// Blanks, tabs and line feeds are skipped even between digits, so "1 2" is 12, but a carriage
// return ends the number. An exponent without digits is dropped: "1e+" is 1. Up to four hex digits
// are read as a signed 16-bit value: &H8000 is 32768 - 65536 = -32768, while &H10000 needs more
// bits and stays 65536. With eight digits the sign comes from 32 bits, so &HFFFFFFFF is -1.
TEST(Val, LeadingNumberRule) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"  -1.5e2x", -150},
        {"12abc", 12},
        {".5", 0.5},
        {"-", 0},
        {"", 0},
        {"abc", 0},
        {"&HFF", 255},
        {"&hff", 255},
        {"&HFFFF", -1},
        {"&H8000", -32768},
        {"&H10000", 65536},
        {"&HFFFFFFFF", -1},
        {"&O17", 15},
        {"&HZ", 0},
        {"&", 0},
        {"1D2", 100},
        {"1d-2", 0.01},
        {"1,5", 1},
        {"1 2", 12},
        {"\t\n 3 . 2 5", 3.25},
        {"- 7", -7},
        {"+4", 4},
        {"1.5.3", 1.5},
        {"1e", 1},
        {"1e+", 1},
        {"2E 3", 2000},
        {"e5", 0},
        {".", 0},
        {"1.", 1},
        {"--5", 0},
        {"5\r7", 5},    // a carriage return ends the number
        {"\r5", 0},
        {"007", 7},
        {"1e-400", 0},
        {"12\"", 12},   // an attribute value with its closing quote
        {"-47.123456\"", -47.123456},
        {"-.5", -0.5},
        {"3.25 7", 3.257},
        {"3.25e1x", 32.5},
        {"8.5d", 8.5},
    };
    for (auto& c : cases) EXPECT_DOUBLE_EQ(Val(c.text), c.value) << "Val(\"" << c.text << "\")";
}

// Whether a text starts with a number at all, and the number Val reads from it.
TEST(ValNumber, TellsWhetherTheTextStartsWithANumber) {
    struct Case {
        const char* text;
        bool number;
        double value;
    } cases[] = {
        {" 5", true, 5},      {"-3", true, -3},      {"1319.8", true, 1319.8}, {".5", true, 0.5},
        {"-.5", true, -0.5},  {"12abc", true, 12},   {"1E3", true, 1000},      {"&HFF", true, 255},
        {"0", true, 0},       {"-0", true, 0},       {"abc", false, 0},        {"", false, 0},
        {"-", false, 0},      {".", false, 0},       {"&H", false, 0},         {"&HZ", false, 0},
        {"e5", false, 0},     {"\r5", false, 0},    {"--5", false, 0},        {"x12", false, 0},
        {"99999999999999999999", true, 1e20},
    };
    for (const Case& c : cases) {
        // Starts at a value no row expects, so the rows without a number prove that ValNumber
        // writes 0 and does not leave the variable untouched.
        double v = -1;
        EXPECT_EQ(ValNumber(c.text, v), c.number) << c.text;
        EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        EXPECT_DOUBLE_EQ(Val(c.text), c.value) << c.text;
    }
}

// Decimals as files write them come out as the nearest double, to the last bit.
TEST(Val, DecimalsAreTheNearestDouble) {
    // A fixed, nonzero start gives the same 2000 numbers on every run, so a failure can be
    // repeated. From zero the shifts below would yield nothing but zeros.
    uint64_t x = 88172645463325252ULL;
    for (int k = 0; k < 2000; ++k) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        char b[64];
        // Builds a whole part from 0 to 180 and exactly six decimals, with a minus on odd rounds.
        // The zero padding matters: a remainder of 45 must become ".000045", not ".45".
        std::snprintf(b, sizeof b, "%s%llu.%06llu", k % 2 ? "-" : "", static_cast<unsigned long long>(x % 181),
                      static_cast<unsigned long long>((x >> 20) % 1000000));
        double soll = 0; // the nearest double, read without the locale
        std::from_chars(b, b + std::strlen(b), soll);
        // A closing quote and a zero exponent must not change the result by even one bit, hence
        // EXPECT_EQ in place of the tolerant EXPECT_DOUBLE_EQ.
        for (const std::string& t : {std::string(b), std::string(b) + "\"", std::string(b) + "e0"})
            EXPECT_EQ(Val(t), soll) << t;
    }
}

// Reading itself never reports overflow here; the error comes when the infinity is converted to an
// integer. A zero mantissa must stay 0, although multiplying 0 by an infinite power of ten would
// give NaN.
TEST(Val, HugeExponentIsInfinityNotAnError) {
    double v = 0;
    EXPECT_NO_THROW(v = Val("1e999999999999"));
    EXPECT_TRUE(std::isinf(v));
    EXPECT_THROW(CLng(v), Overflow);
    EXPECT_DOUBLE_EQ(Val("0e999999"), 0);
}

// A number of hundreds of digits reads as its true size: beyond the range of a double it is
// infinite when large and 0 when small, within the range its value.
TEST(Val, ALongRowOfDigitsReadsAsItsTrueSize) {
    // Digits and exponent have to be weighed together. A 1 with 400 zeros and E-100 is
    // 10^(400-100) = 1e300, though the digits alone exceed a double. After the point, 400 zeros
    // and a 1 stand for 1e-401, so E500 makes 1e99, while E5 leaves 1e-396, too small for a
    // double, and gives 0.
    const std::string neunen(400, '9'), nullen(400, '0');
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::string text;
        double value;
    } cases[] = {
        {neunen, inf},
        {"-" + neunen, -inf},
        {neunen + ".5", inf},
        {" " + neunen + " ", inf},
        {nullen + neunen, inf},
        {"." + nullen + "1E5", 0},
        {"-." + nullen + "1E5", 0},
        {"0." + nullen + neunen, 0},
        {"1" + nullen + "E-100", 1e300},
        {"1" + nullen + "E-500", 1e-100},
        {"." + nullen + "1E500", 1e99},
        {"." + std::string(350, '0') + "1E300", 1e-51},
        {nullen + "9", 9},
        {neunen + "E-400", 1},
        {"1" + nullen + "E-400", 1},
    };
    for (const Case& c : cases) {
        double v = -1;
        // Even a result of infinity or 0 counts as a number, because the text does start with one.
        EXPECT_TRUE(ValNumber(c.text, v)) << c.text.size();
        EXPECT_DOUBLE_EQ(v, c.value) << c.text.substr(0, 12) << "... (" << c.text.size() << ")";
        EXPECT_DOUBLE_EQ(Val(c.text), c.value) << c.text.size();
    }
}

TEST(Val, IgnoresTheLocale) {
    // With the comma as decimal sign a point must still be read as the decimal point, and "2,75"
    // must still stop at the comma.
    LocaleScope l(',', '.');
    EXPECT_DOUBLE_EQ(Val("2.75"), 2.75);
    EXPECT_DOUBLE_EQ(Val("2,75"), 2);
}

// A tie goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The range applies to the rounded
// value, so -32768.5 is accepted because it rounds to -32768.
TEST(Integers, HalvesToEven) {
    struct Case {
        double v;
        int expected;
    } cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {2.4999, 2},
        {2.5001, 3}, {-0.4, 0}, {12.5, 12}, {13.5, 14}, {32767.4, 32767}, {-32768.5, -32768},
    };
    for (auto& c : cases) {
        EXPECT_EQ(CInt(c.v), c.expected) << c.v;
        EXPECT_EQ(CLng(c.v), c.expected) << c.v;
        EXPECT_EQ(round_half_even(c.v), c.expected) << c.v;
    }
    EXPECT_EQ(CLng(2147483647.4), 2147483647);
    EXPECT_EQ(CLng(-2147483648.0), std::numeric_limits<int32_t>::min());
}

TEST(Integers, OverflowOutsideTheRange) {
    // The tie between 32767 and 32768 goes to the even 32768, one beyond the range.
    EXPECT_THROW(CInt(32767.5), Overflow);
    EXPECT_THROW(CInt(32768), Overflow);
    EXPECT_THROW(CInt(-32768.6), Overflow);
    EXPECT_THROW(CLng(2147483647.5), Overflow);
    EXPECT_THROW(CLng(-2147483649.0), Overflow);
    EXPECT_THROW(CLng(std::numeric_limits<double>::quiet_NaN()), Overflow);
    EXPECT_THROW(CInt(std::numeric_limits<double>::infinity()), Overflow);
    EXPECT_THROW(CInt(-std::numeric_limits<double>::infinity()), Overflow);
    // the error text is the one a procedure's handler shows
    try {
        // Caught as Error while the checks above expect Overflow, so Overflow must remain derived
        // from Error.
        CInt(1e6);
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Overflow");
    }
}

// Both operands are rounded half to even before dividing: 7.6 and 2.5 become 8 and 2, giving 4
// remainder 0. The quotient is cut towards zero and the remainder takes the sign of the dividend,
// so -7 and 2 give -3 and -1.
TEST(Integers, DivisionRoundsOperandsFirst) {
    struct Case {
        double a, b;
        int quotient, remainder;
    } cases[] = {
        {7, 2, 3, 1},      {-7, 2, -3, -1},  {7, -2, -3, 1}, {2.5, 1, 2, 0},
        {3.5, 1, 4, 0},    {7.6, 2.5, 4, 0}, {10, 3.5, 2, 2}, {-7.5, 2, -4, 0},
        {5, 5.5, 0, 5},
    };
    for (auto& c : cases) {
        EXPECT_EQ(IntDiv(c.a, c.b), c.quotient) << c.a << " \\ " << c.b;
        EXPECT_EQ(Mod(c.a, c.b), c.remainder) << c.a << " Mod " << c.b;
    }
    // The divisor 0.4 rounds to 0, so this is a division by zero.
    EXPECT_THROW(IntDiv(1, 0.4), Error);
    EXPECT_THROW(Mod(1, 0), Error);
    // The quotient 2147483648 does not fit 32 bits. The remainder is plainly 0, but C++ leaves %
    // undefined for this pair too, so Mod cannot simply pass it on.
    EXPECT_THROW(IntDiv(-2147483648.0, -1), Overflow);
    EXPECT_EQ(Mod(-2147483648.0, -1), 0);
}

// Int goes down to the next whole number, Fix cuts the fraction off; they differ for negative
// fractions.
TEST(Integers, IntAndFix) {
    EXPECT_EQ(Int(-2.5), -3);
    EXPECT_EQ(Fix(-2.5), -2);
    EXPECT_EQ(Int(2.5), 2);
    EXPECT_EQ(Fix(2.9), 2);
}

// Str reserves a leading blank for the sign and drops the zero before the point; CStrPoint does
// neither. Both keep 15 significant digits, which turns 0.1 + 0.2 into .3. A 15-digit whole number
// is written out, 1e15 takes an exponent, and so does 0.00001.
TEST(NumberText, StrCStrCStrPoint) {
    struct Case {
        double v;
        const char* str;
        const char* cstr_point;
    } cases[] = {
        {5, " 5", "5"},
        {-2.5, "-2.5", "-2.5"},
        {0, " 0", "0"},
        {0.5, " .5", "0.5"},
        {-0.25, "-.25", "-0.25"},
        {1.0 / 3, " .333333333333333", "0.333333333333333"},
        {2.0 / 3, " .666666666666667", "0.666666666666667"},
        {123456789012345, " 123456789012345", "123456789012345"},
        {1e15, " 1E+15", "1E+15"},
        {1e20, " 1E+20", "1E+20"},
        {-1.5e20, "-1.5E+20", "-1.5E+20"},
        {0.0001, " .0001", "0.0001"},
        {0.00001, " 1E-05", "1E-05"},
        {1.25e-7, " 1.25E-07", "1.25E-07"},
        {100, " 100", "100"},
        {0.1 + 0.2, " .3", "0.3"},
        {32873.5, " 32873.5", "32873.5"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(Str(c.v), c.str) << c.v;
        EXPECT_EQ(CStrPoint(c.v), c.cstr_point) << c.v;
    }
}

TEST(NumberText, CStrUsesLocaleDecimal) {
    {
        // The block ends this scope before the next one saves the separators.
        LocaleScope l(',', '.');
        EXPECT_EQ(CStr(2.5), "2,5");
        EXPECT_EQ(CStrPoint(2.5), "2.5");
        EXPECT_EQ(Str(2.5), " 2.5");
        EXPECT_EQ(CStr(1.5e-7), "1,5E-07");
    }
    {
        LocaleScope l('.', ',');
        EXPECT_EQ(CStr(2.5), "2.5");
    }
}

TEST(NumberText, SinglesUseSevenDigits) {
    EXPECT_EQ(CStrPoint(0.1f), "0.1");
    EXPECT_EQ(Str(0.1f), " .1");
    EXPECT_EQ(CStrPoint(1.0f / 3), "0.3333333");
    EXPECT_EQ(CStrPoint(123456789.0f), "1.234568E+08");
    // Widened to double first, the same value shows the digits beyond the seventh that the float
    // version hides.
    EXPECT_EQ(CStrPoint(static_cast<double>(0.1f)), "0.100000001490116");
    // whole numbers still go to the double functions
    EXPECT_EQ(Str(7), " 7");
    EXPECT_EQ(CStrPoint(int16_t{-3}), "-3");
}

// Halves go away from zero here, unlike in CInt: 2.5 with "0" gives 3. Rounding follows the
// decimal digits, so 2.675 gives 2.68 although its double lies slightly below. A "0" pads, a "#"
// shows nothing for a missing digit, and surplus whole digits are kept: 123 with "00" stays 123.
TEST(Format, PatternsOfTheProgram) {
    struct Case {
        double v;
        const char* pattern;
        const char* point; // with '.' as decimal separator
        const char* comma; // with ','
    } cases[] = {
        {5, "0", "5", "5"},
        {2.5, "0", "3", "3"},
        {-2.5, "0", "-3", "-3"},
        {12.34, "0 ", "12 ", "12 "},
        {12.34, "0.0", "12.3", "12,3"},
        {12.35, "0.0 ", "12.4 ", "12,4 "},
        {7, "00", "07", "07"},
        {123, "00", "123", "123"},
        {7, "000", "007", "007"},
        {1234, "0000000", "0001234", "0001234"},
        {42, "00000", "00042", "00042"},
        {5.5, "00.000", "05.500", "05,500"},
        {-5.5, "000.000", "-005.500", "-005,500"},
        {12.3456, "0000.000", "0012.346", "0012,346"},
        {123, "000000", "000123", "000123"},
        {1234.5678, "00000000.000", "00001234.568", "00001234,568"},
        {98765, "00000000000", "00000098765", "00000098765"},
        {0.04, "##0.0", "0.0", "0,0"},
        {1234.56, "##0.0", "1234.6", "1234,6"},
        {0.5, "#0.00", "0.50", "0,50"},
        {2.675, "0.00", "2.68", "2,68"},
        {0.125, "0.00", "0.13", "0,13"},
        {1.0005, "0.000", "1.001", "1,001"},
        {0.9996, "0.000", "1.000", "1,000"},
        {9.96, "0.0", "10.0", "10,0"},
        {0, "#", "", ""},
        {7, "#", "7", "7"},
        {0.4, "#", "", ""},
        {5, "+0 ", "+5 ", "+5 "},
        {3, "0)", "3)", "3)"},
        {0, "0.0", "0.0", "0,0"},
        {1e20, "0", "100000000000000000000", "100000000000000000000"},
    };
    for (auto& c : cases) {
        {
            LocaleScope l('.', ',');
            EXPECT_EQ(Format(c.v, c.pattern), c.point) << c.v << " \"" << c.pattern << "\"";
        }
        {
            LocaleScope l(',', '.');
            EXPECT_EQ(Format(c.v, c.pattern), c.comma) << c.v << " \"" << c.pattern << "\"";
        }
    }
}

// The sign is decided after rounding: -0.04 becomes 0.0 without a minus, -0.05 becomes -0.1. The
// minus goes before any literal at the front of the pattern, hence "-+3 ".
TEST(Format, NegativeSignOnlyWhenNotAllZeros) {
    LocaleScope l('.', ',');
    EXPECT_EQ(Format(-0.04, "0.0"), "0.0");
    EXPECT_EQ(Format(-0.4, "0"), "0");
    EXPECT_EQ(Format(-0.05, "0.0"), "-0.1");
    EXPECT_EQ(Format(-0.0, "0"), "0");
    EXPECT_EQ(Format(-3, "+0 "), "-+3 ");
}

TEST(Format, ExplicitDecimalIgnoresLocale) {
    LocaleScope l(',', '.');
    EXPECT_EQ(Format(1234.5, "0.0 ", '.'), "1234.5 ");
    EXPECT_EQ(Format(1234.5, "0.0 "), "1234,5 ");
}

// A bare % multiplies by 100, so 0.256 becomes 25.6 and then 26%, while an escaped one is plain
// text. Semicolons separate forms for positive, negative and zero values, and the negative form
// brings its own sign marks. Digits fill the places from the right across literals: 12 in "0:00"
// gives 0:12.
TEST(Format, OptionalDigitsGroupingPercentLiterals) {
    LocaleScope l('.', ',');
    struct Case {
        double v;
        const char* pattern;
        const char* expected;
    } cases[] = {
        {1.5, "0.0#", "1.5"},
        {1.25, "0.0#", "1.25"},
        {1.5, "#.##", "1.5"},
        {0.5, "#.##", ".5"},
        {1.5, ".00", "1.50"},
        {1234567, "#,##0", "1,234,567"},
        {123, "#,##0", "123"},
        {1234.5, "#,##0.00", "1,234.50"},
        {0.256, "0%", "26%"},
        {0.5, "0.0\\%", "0.5%"},
        {5, "\"km \"0", "km 5"},
        {5, "0 \"m\"", "5 m"},
        {-5, "0;(0)", "(5)"},
        {5, "0;(0)", "5"},
        {0, "0;(0);\"zero\"", "zero"},
        {12, "0:00", "0:12"},
    };
    for (auto& c : cases) EXPECT_EQ(Format(c.v, c.pattern), c.expected) << c.v << " \"" << c.pattern << "\"";
}

// In the pattern a comma means grouping and a point the decimal place whatever the locale; the
// locale only chooses the characters written.
TEST(Format, GroupingWithCommaLocale) {
    LocaleScope l(',', '.');
    EXPECT_EQ(Format(1234567.891, "#,##0.00"), "1.234.567,89");
}

TEST(Format, EmptyPatternGivesOrdinaryText) {
    LocaleScope l(',', '.');
    EXPECT_EQ(Format(2.5, ""), "2,5");
}

TEST(Format, SinglesRoundOnTheirOwnDigits) {
    LocaleScope l('.', ',');
    // the Single 0.35 is 0.3499999940... as a double; its own 7 digits say 0.35
    EXPECT_EQ(Format(0.35f, "0.0"), "0.4");
    // As a double the value has digits enough to show that it lies below the half, so it rounds
    // down.
    EXPECT_EQ(Format(static_cast<double>(0.35f), "0.0"), "0.3");
    EXPECT_EQ(Format(2.675f, "0.00", ','), "2,68");
}

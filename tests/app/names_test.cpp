// Receiver name rules and colour numbers.
#include <gtest/gtest.h>

#include <string>

#include "app/names.h"
#include "app/state.h"

namespace {

// The character set under test lives in one global state that outlasts a test, so it is reset both
// before and after. A setting left behind would change the results of whatever runs next.
class Names : public ::testing::Test {
protected:
    void SetUp() override { app::reset_state(); }
    void TearDown() override { app::reset_state(); }
};

// app::gps_char_filter changes its string in place, so the character goes in as a string of length
// one and comes back the same way. The setting is written on every call, so no result depends on
// an earlier one.
std::string filtered(int16_t setting, char c, int16_t kind) {
    app::state().gps_zeichensatz = setting;
    std::string ch(1, c);
    app::gps_char_filter(ch, kind);
    return ch;
}

TEST_F(Names, CharFilterBySettingKindAndCharacter) {
    struct Case {
        char c;
        // expected for kinds 0, 1, 2 under settings 0, -1, -2, -3, -4
        const char* want[5][3];
    };
    // Settings 0 and -1 turn the letter 'a' into a capital, the lower ones keep its case. A
    // refused character becomes '-' instead of being dropped. The kind matters in a few cells
    // only: at 0 a blank is refused for kind 0 but kept for 1 and 2, and at -1 the comma and '#'
    // pass for kind 1 alone.
    const Case cases[] = {
        {'a', {{"A", "A", "A"}, {"A", "A", "A"}, {"a", "a", "a"}, {"a", "a", "a"}, {"a", "a", "a"}}},
        {'\xC4', {{"-", "-", "-"}, {"-", "-", "-"}, {"-", "-", "-"}, {"\xC4", "\xC4", "\xC4"}, {"\xC4", "\xC4", "\xC4"}}},
        {'\xE4', {{"-", "-", "-"}, {"-", "-", "-"}, {"-", "-", "-"}, {"\xE4", "\xE4", "\xE4"}, {"\xE4", "\xE4", "\xE4"}}},
        {'\xDF', {{"-", "-", "-"}, {"-", "-", "-"}, {"-", "-", "-"}, {"\xDF", "\xDF", "\xDF"}, {"\xDF", "\xDF", "\xDF"}}},
        {' ', {{"-", " ", " "}, {" ", " ", " "}, {" ", " ", " "}, {" ", " ", " "}, {" ", " ", " "}}},
        {'+', {{"-", "-", "-"}, {"+", "+", "+"}, {"+", "+", "+"}, {"+", "+", "+"}, {"+", "+", "+"}}},
        {',', {{"-", "-", "-"}, {"-", ",", "-"}, {",", ",", ","}, {",", ",", ","}, {",", ",", ","}}},
        {'#', {{"-", "-", "-"}, {"-", "#", "-"}, {"#", "#", "#"}, {"#", "#", "#"}, {"#", "#", "#"}}},
        {'@', {{"-", "-", "-"}, {"-", "-", "-"}, {"-", "-", "-"}, {"-", "-", "-"}, {"@", "@", "@"}}},
        {'\xE9', {{"-", "-", "-"}, {"-", "-", "-"}, {"-", "-", "-"}, {"\xE9", "\xE9", "\xE9"}, {"\xE9", "\xE9", "\xE9"}}},
        {'\xFD', {{"-", "-", "-"}, {"-", "-", "-"}, {"-", "-", "-"}, {"-", "-", "-"}, {"\xFD", "\xFD", "\xFD"}}},
        {'\xD7', {{"-", "-", "-"}, {"-", "-", "-"}, {"-", "-", "-"}, {"-", "-", "-"}, {"\xD7", "\xD7", "\xD7"}}},
        {'\b', {{"\b", "\b", "\b"}, {"\b", "\b", "\b"}, {"\b", "\b", "\b"}, {"\b", "\b", "\b"}, {"\b", "\b", "\b"}}},
        {'7', {{"7", "7", "7"}, {"7", "7", "7"}, {"7", "7", "7"}, {"7", "7", "7"}, {"7", "7", "7"}}},
        {'-', {{"-", "-", "-"}, {"-", "-", "-"}, {"-", "-", "-"}, {"-", "-", "-"}, {"-", "-", "-"}}},
    };
    const int16_t settings[] = {0, -1, -2, -3, -4};
    for (const Case& c : cases)
        for (int s = 0; s < 5; ++s)
            for (int16_t kind = 0; kind < 3; ++kind)
                EXPECT_EQ(filtered(settings[s], c.c, kind), c.want[s][kind])
                    << "char " << static_cast<int>(static_cast<unsigned char>(c.c)) << " setting "
                    << settings[s] << " kind " << kind;
}

TEST_F(Names, UmlautSubst) {
    struct Case {
        int16_t setting;
        char c;
        const char* first;
        const char* ch;
    };
    // A letter with a two-letter form is split: its first letter goes to first, the second stays
    // in ch, so \xE4 gives "A" and "E" at 0 but "a" and "e" at -2. Other characters leave first
    // empty and only follow the case of the setting, as \xE9 becomes \xC9 at 0.
    const Case cases[] = {
        {0, '\xE4', "A", "E"},  {0, '\xC4', "A", "E"},  {-1, '\xE5', "A", "A"},
        {0, '\xF8', "O", "E"},  {0, '\xE6', "A", "E"},  {0, '\xFC', "U", "E"},
        {-2, '\xE4', "a", "e"}, {-2, '\xD6', "O", "E"}, {-2, '\xDF', "s", "s"},
        {0, '\xDF', "S", "S"},  {-1, '\xDF', "S", "S"}, {0, 'x', "", "X"},
        {-2, 'x', "", "x"},     {0, '\xE9', "", "\xC9"},
    };
    for (const Case& c : cases) {
        app::state().gps_zeichensatz = c.setting;
        // The "old" shows whether first was written: it has to become "" even for a character
        // without a two-letter form.
        std::string ch(1, c.c), first = "old";
        app::umlaut_subst(ch, first);
        EXPECT_EQ(first, c.first) << c.setting << " " << c.c;
        EXPECT_EQ(ch, c.ch) << c.setting << " " << c.c;
    }
    // From -3 on nothing is touched, not even first.
    for (int16_t s : {-3, -4}) {
        app::state().gps_zeichensatz = s;
        std::string ch = "\xE4", first = "old";
        app::umlaut_subst(ch, first);
        EXPECT_EQ(ch, "\xE4");
        EXPECT_EQ(first, "old");
    }
}

TEST_F(Names, GpsName) {
    struct Case {
        int16_t setting;
        std::string name;
        int16_t mode;
        std::string want;
    };
    // Outer blanks go first, then each character is replaced one for one: \xFC gives "U", not
    // "UE", and \xDF a single "S". Mode 1 keeps an '@' only at the start, so "@ab c" keeps it and
    // "x@" ends in '-'. The literal is broken after \xDF because the following 'e' would be read
    // as another hex digit.
    const Case cases[] = {
        {0, "  M\xFCller Stra\xDF" "e ", 0, "MULLER-STRASE"},
        {0, "M\xFCller Stra\xDF" "e", 1, "MULLER STRASE"},
        {0, "@ab c", 1, "@AB C"},
        {0, "@ab c", 0, "-AB-C"},
        {0, "x@", 1, "X-"},
        {-1, "@abc, d", 1, "@ABC, D"},
        {-1, "x,y z", 0, "X-Y Z"},
        {-1, "x,y z", 2, "X-Y Z"},
        {-2, "M\xFCller", 0, "Muller"},
        {-3, "\xE9 \xE4 \xFD", 0, "\xE9 \xE4 -"},
        {-4, "Ab \xFD@", 0, "Ab \xFD@"},
        {0, "", 0, ""},
        {0, "   ", 0, ""},
    };
    for (const Case& c : cases) {
        app::state().gps_zeichensatz = c.setting;
        EXPECT_EQ(app::gps_name(c.name, c.mode), c.want) << c.setting << " [" << c.name << "]";
    }
}

TEST_F(Names, NameColorSuffix) {
    struct Case {
        std::string name;
        int16_t color;
        std::string rest;
    };
    // 255 means no colour, and then the text after '&' stays. Codes are matched in capitals and
    // only at the end: "a&R&G" loses just "&G" and gives 10. Outer blanks are trimmed before the
    // code is cut, so " Camp&B " gives "Camp" while "Camp &R" keeps its inner blank.
    const Case cases[] = {
        {"Camp &R", 9, "Camp "},  {"Camp&red", 255, "Camp&red"}, {"Camp&", 255, "Camp&"},
        {"Camp", 255, "Camp"},    {" Camp&B ", 12, "Camp"},      {"x&BL", 0, "x"},
        {"x&DB", 4, "x"},         {"x&L", 7, "x"},               {"x&D", 8, "x"},
        {"x&W", 15, "x"},         {"a&R&G", 10, "a&R"},          {"x&b", 255, "x&b"},
        {"&C", 14, ""},           {"", 255, ""},
    };
    for (const Case& c : cases) {
        // The suffix is cut from the string passed in, so a copy keeps c.name whole for the
        // messages.
        std::string name = c.name;
        EXPECT_EQ(app::name_color_suffix(name), c.color) << c.name;
        EXPECT_EQ(name, c.rest) << c.name;
    }
}

TEST_F(Names, ColourTables) {
    struct Case {
        int16_t n;
        int32_t rgb;
        const char* kml;
    };
    // Both forms put blue before green before red, and the KML text has the opacity in front:
    // colour 3 is 0xFF0000 and "ffff0000", which is blue. Colour 0 is the exception, grey in one
    // table and white in the other. A number outside the table, here -1, gives white like 7.
    const Case cases[] = {
        {0, 0xC0C0C0, "ffffffff"}, {1, 0x000000, "ff000000"}, {2, 0x00FF00, "ff00ff00"},
        {3, 0xFF0000, "ffff0000"}, {4, 0x0000FF, "ff0000ff"}, {5, 0xFFFF00, "ffffff00"},
        {6, 0xFF00FF, "ffff00ff"}, {7, 0xFFFFFF, "ffffffff"}, {-1, 0xFFFFFF, "ffffffff"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app::color_rgb(c.n), c.rgb) << c.n;
        EXPECT_EQ(app::kml_color(c.n), c.kml) << c.n;
    }
}

} // namespace

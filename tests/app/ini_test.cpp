// The settings file on real files: the reading and writing rules the program relies on, the
// documented keys with their defaults, and the profile list and commands.
#include "app/ini.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/profile_settings.h"
#include "app/restxt.h"
#include "app/state.h"
#include "ini_fixture.h"
#include "platform/boxes.h"

namespace {

using app::ini_read;
using app::ini_write;
using app::state;

// Adds nothing to the fixture but a suite name of its own. Googletest builds a new object for each
// test, so a test starts in an empty folder where ini_datei names a pelmoro.ini that does not
// exist until the test writes it.
class Ini : public IniFixture {};

// A table of file texts against the value one lookup returns. A missing file, section or key gives
// the same "" as a key with an empty value, so a caller of ini_read cannot tell these apart.
TEST_F(Ini, ReadRules) {
    struct Case {
        const char* what;
        std::string file;   // "" for no file at all
        std::string section, key, expected;
    };
    // Longer than the 1023 characters a read returns, so the value comes back cut. The row with
    // exactly 1023 characters stands beside it to show that the limit itself still fits.
    const std::string long_value(1500, 'x');
    const Case cases[] = {
        {"missing file", "", "Main", "Scale", ""},
        {"section and key in any case", "[MAIN]\r\nSCALE=25000\r\n", "main", "scale", "25000"},
        {"blanks around names and value", "[ Main ]\r\n  Foto_opt  =  0 5/1  \r\n", "Main",
         "Foto_opt", "0 5/1"},
        {"key written with a trailing blank", "[Main]\r\nFoto_opt =0 5/1\r\n", "Main",
         "Foto_opt", "0 5/1"},
        {"lines ended by LF alone", "[Main]\nA=1\nB=2\n", "Main", "B", "2"},
        {"lines ended by CR alone", "[Main]\rA=1\rB=2\r", "Main", "B", "2"},
        {"missing key", "[Main]\r\nA=1\r\n", "Main", "B", ""},
        {"missing section", "[Main]\r\nA=1\r\n", "Other", "A", ""},
        {"key of another section", "[A]\r\nk=1\r\n[B]\r\nk=2\r\n", "B", "k", "2"},
        {"empty value", "[Main]\r\nA=\r\n", "Main", "A", ""},
        {"empty section name", "[Main]\r\nA=1\r\n", "", "A", ""},
        {"surrounding quotes removed", "[Main]\r\nA=\"x y\"\r\n", "Main", "A", "x y"},
        {"1023 characters at most", "[Main]\r\nA=" + long_value + "\r\n", "Main", "A",
         std::string(1023, 'x')},
        {"exactly 1023 characters", "[Main]\r\nA=" + std::string(1023, 'y') + "\r\n", "Main", "A",
         std::string(1023, 'y')},
        {"Windows-1252 bytes kept", "[Main]\r\nA=M\xfcnchen\r\n", "Main", "A", "M\xfcnchen"},
    };
    for (const auto& c : cases) {
        // Removing the file first keeps the rows independent of their order: a row with an empty
        // file text writes nothing, and a file left by another row would be read in its place. The
        // result is ignored because there may be nothing to remove.
        std::remove(state().ini_datei.c_str());
        if (!c.file.empty()) ini_file(c.file);
        EXPECT_EQ(ini_read(c.section, c.key), c.expected) << c.what;
    }
}

// The third argument replaces ini_datei for that one call. The second read goes back to
// pelmoro.ini, which does not exist in this test, so it gives "" although other.ini holds the key.
TEST_F(Ini, ReadFromAnotherFile) {
    dir_.write("other.ini", "[Pelmoro time correction]\r\ncorr=12\r\n");
    EXPECT_EQ(ini_read("Pelmoro time correction", "corr", dir_.file("other.ini")), "12");
    EXPECT_EQ(ini_read("Pelmoro time correction", "corr"), "");
}

// ini_read_int has no way to report an absent number except by returning the default. The defaults
// in the table are therefore mostly values that the text could not yield, such as 7 for "5.7",
// where rounding would give 6 and cutting would give 5.
TEST_F(Ini, IntegerRead) {
    struct Case {
        const char* value; // nullptr: key missing
        int def, expected;
        // Rows that leave the type out are read as Long; the range rows for Integer name theirs.
        app::ZahlTyp typ = app::ZahlTyp::Long;
    };
    // A point, 300 zeros and 1E5 make about 1e-296, a valid but tiny number. It must give the
    // default and not 0, since a whole number may have neither point nor exponent. The string is
    // held here because the table keeps just a pointer into it.
    const std::string klein = "." + std::string(300, '0') + "1E5";
    const Case cases[] = {
        {" 5", -1, 5}, {"-3", 0, -3}, {"abc", 7, 7},
        {"", 7, 7},    {nullptr, 4, 4}, {"  0", 4, 0}, {"-", 7, 7}, {"+4", 7, 4}, {"007", 9, 7},
        // Only a whole number is one: a point, an exponent or anything after the digits makes
        // the value absent, however it would round.
        {"12abc", 7, 7}, {"5.7", 7, 7}, {"0.6", 7, 7}, {"1e308", 7, 7}, {"1E3", 7, 7}, {"5 6", 7, 7},
        {"- 5", 7, 7}, {"1,5", 7, 7}, {"&H10", 7, 7}, {klein.c_str(), 7, 7},
        {"0.6", 7, 7, app::ZahlTyp::Integer}, {"1e308", 7, 7, app::ZahlTyp::Integer},
        // A number too large for the key's type counts as absent as well.
        {"99999999999999999999", 7, 7}, {"2147483647", 7, 2147483647}, {"2147483648", 7, 7},
        {"32767", 7, 32767, app::ZahlTyp::Integer}, {"40000", 7, 7, app::ZahlTyp::Integer},
        {"-32768", 7, -32768, app::ZahlTyp::Integer}, {"-32769", 7, 7, app::ZahlTyp::Integer},
    };
    for (const auto& c : cases) {
        // A null value writes the section without the key, while "" writes the line "k=". Both
        // have to end in the default, so the two cases are kept apart in the file.
        ini_file(c.value ? std::string("[P]\r\nk=") + c.value + "\r\n" : "[P]\r\n");
        // The message needs the same null test as the line above, because streaming a null
        // character pointer is not allowed.
        EXPECT_EQ(app::ini_read_int("P", "k", c.def, c.typ), c.expected) << (c.value ? c.value : "missing");
    }
}

// The one reading of a number in a settings value: what the program writes reads as it always
// did; no number at the start, or one too large for the type, is absent. A whole number (an
// index, a count) is an optional sign and digits only: a fraction or an exponent is none.
TEST(IniZahl, ANumberAtTheStartReadsAsBeforeAnythingElseIsAbsent) {
    using app::ZahlTyp;
    struct Case {
        const char* text;
        ZahlTyp typ;
        // nullopt stands for absent, which differs from an engaged 0: "-0" and a row of 300 zeros
        // are numbers, "-" and "" are not.
        std::optional<double> expected;
    };
    // Three hundred digits whose value is still 0. Whether a number is too large must follow from
    // its value and not from how many digits it has.
    const std::string nullen(300, '0');
    // Integer and Long accept whole numbers in their 16 and 32 bit ranges. The other types read a
    // number at the start and ignore what follows, so "12abc" is 12 as Twips and absent as
    // Integer. Twips allow fractions but keep the 32 bit limits: 2147483647 fits, 2147483647.5
    // does not. Single takes 3e38 and refuses 1e39, and Zahl takes 1e20 but not 1e999, which no
    // double can hold.
    const Case cases[] = {
        // As the program writes numbers: a leading blank, a minus, a decimal point.
        {" 5", ZahlTyp::Integer, 5},
        {"-3", ZahlTyp::Integer, -3},
        {"1319.8", ZahlTyp::Twips, 1319.8},
        {"-500.0", ZahlTyp::Twips, -500},
        {" 25000.4", ZahlTyp::Zahl, 25000.4},
        {"12abc", ZahlTyp::Twips, 12},
        {"1E3", ZahlTyp::Single, 1000},
        {"&H10", ZahlTyp::Zahl, 16},
        // Whole numbers: blanks around, a sign, digits.
        {" 25000 ", ZahlTyp::Long, 25000},
        {"+4", ZahlTyp::Long, 4},
        {"-0", ZahlTyp::Integer, 0},
        {"0007", ZahlTyp::Integer, 7},
        {nullen.c_str(), ZahlTyp::Integer, 0},
        {" 25000.4", ZahlTyp::Long, std::nullopt},
        {"200.6", ZahlTyp::Integer, std::nullopt},
        {"5.0", ZahlTyp::Integer, std::nullopt},
        {".5", ZahlTyp::Integer, std::nullopt},
        {"0.6", ZahlTyp::Integer, std::nullopt},
        {"12abc", ZahlTyp::Integer, std::nullopt},
        {"-3x", ZahlTyp::Integer, std::nullopt},
        {"1E3", ZahlTyp::Long, std::nullopt},
        {"1e308", ZahlTyp::Integer, std::nullopt},
        {"&H10", ZahlTyp::Integer, std::nullopt},
        {"- 5", ZahlTyp::Integer, std::nullopt},
        {"5 6", ZahlTyp::Long, std::nullopt},
        {"+", ZahlTyp::Long, std::nullopt},
        // No number at the start.
        {"abc", ZahlTyp::Integer, std::nullopt},
        {"", ZahlTyp::Long, std::nullopt},
        {"-", ZahlTyp::Integer, std::nullopt},
        {".", ZahlTyp::Twips, std::nullopt},
        {"x5", ZahlTyp::Zahl, std::nullopt},
        // Numbers that do not fit the type.
        {"99999999999999999999", ZahlTyp::Integer, std::nullopt},
        {"99999999999999999999", ZahlTyp::Long, std::nullopt},
        {"99999999999999999999", ZahlTyp::Twips, std::nullopt},
        {"99999999999999999999", ZahlTyp::Zahl, 1e20},
        {"1e999", ZahlTyp::Zahl, std::nullopt},
        {"32767.4", ZahlTyp::Integer, std::nullopt},
        {"-32768.5", ZahlTyp::Integer, std::nullopt},
        {"32767", ZahlTyp::Integer, 32767},
        {"-32768", ZahlTyp::Integer, -32768},
        {"32768", ZahlTyp::Integer, std::nullopt},
        {"40000", ZahlTyp::Integer, std::nullopt},
        {"40000", ZahlTyp::Long, 40000},
        {"-2147483648", ZahlTyp::Long, -2147483648.0},
        {"2147483648", ZahlTyp::Long, std::nullopt},
        {"999999999", ZahlTyp::Twips, 999999999},
        {"2147483647", ZahlTyp::Twips, 2147483647},
        {"-2147483648.0", ZahlTyp::Twips, -2147483648.0},
        {"2147483647.5", ZahlTyp::Twips, std::nullopt},
        {"-3000000000", ZahlTyp::Twips, std::nullopt},
        {"99999999999999999999", ZahlTyp::Single, 1e20},
        {"3e38", ZahlTyp::Single, 3e38},
        {"1e39", ZahlTyp::Single, std::nullopt},
        {"-1e39", ZahlTyp::Single, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<double> v = app::ini_zahl(c.text, c.typ);
        // Several rows share a text and differ in type, so a failure message needs both to point
        // to one row.
        SCOPED_TRACE(std::string(c.text) + " type " + std::to_string(static_cast<int>(c.typ)));
        // This has to be an ASSERT: it leaves the test on a mismatch, so once v holds a value
        // below, expected holds one too and may be dereferenced.
        ASSERT_EQ(v.has_value(), c.expected.has_value());
        if (v) {
            EXPECT_DOUBLE_EQ(*v, *c.expected);
        }
    }
    // As whole numbers, with the value an absent number gives.
    EXPECT_EQ(app::ini_integer(" 2", 9), 2);
    // A fraction is not rounded in either direction: 2.5 does not become 2, nor 3.5 become 4; both
    // give the default 9.
    EXPECT_EQ(app::ini_integer(" 2.5", 9), 9);
    EXPECT_EQ(app::ini_integer("3.5", 9), 9);
    EXPECT_EQ(app::ini_integer("a b c", 9), 9);
    EXPECT_EQ(app::ini_integer("99999999999999999999", -1), -1);
    // The two extra arguments are an inclusive range. With 0 to 2, the value 3 counts as absent
    // and 2 is accepted. The default 9 is returned as it stands although it lies outside that
    // range.
    EXPECT_EQ(app::ini_integer(" 3", 9, 0, 2), 9);
    EXPECT_EQ(app::ini_integer(" 2", 9, 0, 2), 2);
    EXPECT_EQ(app::ini_long(" 25000", 50000), 25000);
    EXPECT_EQ(app::ini_long(" 25000.4", 50000), 50000);
    EXPECT_EQ(app::ini_long("99999999999999999999", 50000), 50000);
    EXPECT_EQ(app::ini_long("scale", 50000), 50000);
}

// A number of a few hundred digits is as large as it reads: too large for every key, so
// absent, never 0; a long row of zeros after the point is a small number, not an infinite one.
TEST(IniZahl, HundredsOfDigitsAreTheirTrueSize) {
    using app::ZahlTyp;
    // Four hundred nines are close to 1e400, beyond the largest double of about 1.8e308, so not
    // even the widest type can hold the number.
    const std::string neunen(400, '9');
    for (ZahlTyp t : {ZahlTyp::Integer, ZahlTyp::Long, ZahlTyp::Twips, ZahlTyp::Single, ZahlTyp::Zahl}) {
        SCOPED_TRACE(static_cast<int>(t));
        EXPECT_EQ(app::ini_zahl(neunen, t), std::nullopt);
        EXPECT_EQ(app::ini_zahl("-" + neunen, t), std::nullopt);
        // ini_posten gives 0 for an item that is not there; this one is there but too large, so it
        // must be absent and must not fall back to 0.
        EXPECT_EQ(app::ini_posten(neunen, t), std::nullopt);
        // As a whole number it is none at all.
        const bool ganz = t == ZahlTyp::Integer || t == ZahlTyp::Long;
        // The value is about 1e-396, below the smallest double, and so becomes exactly 0.0 for the
        // types that allow fractions. Integer and Long refuse the text for its point and exponent
        // before its size matters.
        EXPECT_EQ(app::ini_zahl("." + std::string(400, '0') + "1E5", t), ganz ? std::nullopt : std::optional<double>(0.0));
    }
    EXPECT_EQ(app::ini_integer(neunen, 7), 7);
    EXPECT_EQ(app::ini_long(neunen, 50000), 50000);
}

// An item of a value with several numbers: one the value ends before reads as 0, as it
// always did; one that is there and no number (or too large) is absent.
TEST(IniZahl, AnItemTheValueEndsBeforeIsZeroABadOneIsAbsent) {
    using app::ZahlTyp;
    // The first two rows are the difference from ini_zahl: an empty text is absent there, while
    // here an empty or blank item is the number 0.
    const struct {
        const char* text;
        std::optional<double> expected;
    } cases[] = {{"", 0.0}, {" ", 0.0}, {"1500.0", 1500.0}, {" -1", -1.0}, {"x", std::nullopt},
                 {"99999999999999999999", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The optionals are compared as a whole, so an engaged 0.0 and an absent value count as
        // different results.
        EXPECT_EQ(app::ini_posten(c.text, ZahlTyp::Twips), c.expected);
    }
}

TEST_F(Ini, WriteCreatesReplacesAndDeletes) {
    // The value is passed with a leading blank, as numbers are written in these tests, and the
    // read below returns it without the blank.
    ini_write("Main", "Scale", std::string(" 25000"));
    EXPECT_EQ(ini_read("Main", "scale"), "25000");
    ini_write("Main", "scale", std::string(" 50000"));
    EXPECT_EQ(ini_read("Main", "Scale"), "50000");
    // Reading back cannot show a duplicate, because a lookup returns one value. Counting the names
    // proves that "scale" replaced "Scale" and did not add a second line.
    EXPECT_EQ(app::ini_key_names("Main").size(), 1u) << "one key, whatever the case";

    ini_write("Work", "Time", std::string("+1 L3 L10"));
    ini_write("Work", "Port", std::string(" 2"));
    // nullopt deletes the key, which is not the same as writing an empty string: that leaves a key
    // with no value in the section.
    ini_write("Work", "Port", std::nullopt);
    EXPECT_EQ(ini_read("Work", "Port"), "");
    EXPECT_EQ(ini_read("Work", "Time"), "+1 L3 L10");

    // The section was written as "Work" and is deleted as "WORK", so sections are matched without
    // regard to case here as well. Checking the key names afterwards rules out a key left behind
    // with an empty value.
    app::ini_delete_section("WORK");
    EXPECT_EQ(ini_read("Work", "Time"), "");
    EXPECT_TRUE(app::ini_key_names("Work").empty());
    EXPECT_EQ(ini_read("Main", "Scale"), "50000") << "other sections stay";
}

// A settings file that cannot be written (a folder in its place, a plain file where its folder
// should be, a file without write rights of its own, which is refused also to the
// administrator) is said once a run, in the chosen language, naming the file; the program goes
// on and every later write fails without a word. While no language is chosen the word waits.
TEST_F(Ini, ASettingsFileThatCannotBeWrittenIsSaidOnceARun) {
    // A plain file that the second path below uses as if it were a folder, so pelmoro.ini cannot
    // be created under it.
    dir_.write("datei", "x");
    std::filesystem::create_directory(dir_.file("ordner.ini"));
    // This path can be read but not written. It holds a section and a key already, so a write here
    // would have to replace an existing file and not create one.
    const std::string gesperrt = dir_.write("gesperrt.ini", "[Main]\r\nscale= 25000\r\n");
    ASSERT_EQ(::chmod(gesperrt.c_str(), 0444), 0);
    for (const std::string& pfad : {dir_.file("ordner.ini"), dir_.file("datei") + "/pelmoro.ini", gesperrt}) {
        SCOPED_TRACE(pfad);
        for (int16_t sprache : {0, 1}) {
            // Resetting the state begins a new run: it also forgets that the failure was already
            // told, which is why each language gets its own message. It clears ini_datei and the
            // language too, so both are set again afterwards.
            app::reset_state();
            state().ini_datei = pfad;
            state().sprache = sprache;
            boxes_->asked.clear();
            // One answer is queued for the one box expected. The later failing writes must not ask
            // for another.
            boxes_->answer(platform::vbOK);
            ini_write("Main", "Opt", std::string(" 0 0 12"));
            ASSERT_EQ(boxes_->asked.size(), 1u);
            // The expected text is fetched while the same language is set, so the comparison
            // covers the chosen language and the inserted path together.
            EXPECT_EQ(boxes_->asked[0].text, app::res_txt(10100, pfad));
            // The mask keeps the icon bits and drops the others, such as the buttons. Comparing
            // the masked value is stricter than testing for a set bit, because vbExclamation
            // shares bits with other icon values.
            EXPECT_EQ(boxes_->asked[0].flags & 0x70, platform::vbExclamation);
            EXPECT_NE(boxes_->asked[0].text.find(pfad), std::string::npos);
            // Three different kinds of change follow, a value, the deletion of a key and the
            // deletion of a section. All of them fail on this path, and none may bring a second
            // message.
            ini_write("Main", "scale", std::string(" 50000"));
            ini_write("Standard", "col_main", std::nullopt);
            app::ini_delete_section("Standard");
            EXPECT_EQ(boxes_->asked.size(), 1u) << "once a run";
            // The failed write must not seem to have worked: the value is not kept in memory and
            // handed back by a later read.
            EXPECT_EQ(ini_read("Main", "Opt"), "");
        }
        // Before a language is chosen it waits, and is said once one is.
        app::reset_state();
        state().ini_datei = pfad;
        // -1 means that no language is chosen yet. No answer is queued for this stretch, as no box
        // may appear in it.
        state().sprache = -1;
        boxes_->asked.clear();
        ini_write("Main", "Lang", std::nullopt);
        ini_write("Main", "Last_W0", std::string("sample.wp|Waypoints"));
        EXPECT_TRUE(boxes_->asked.empty());
        // Asking for the pending message too early must neither show it nor use it up; the same
        // call works once sprache is set to 1 below.
        app::ini_schreibfehler_melden();
        EXPECT_TRUE(boxes_->asked.empty());
        state().sprache = 1;
        boxes_->answer(platform::vbOK);
        app::ini_schreibfehler_melden();
        ASSERT_EQ(boxes_->asked.size(), 1u);
        EXPECT_EQ(boxes_->asked[0].text, app::res_txt(10100, pfad));
        // Once told, the failure is finished for this run, both for another call that reports and
        // for another write that fails.
        app::ini_schreibfehler_melden();
        ini_write("Main", "Opt", std::string(" 0 0 12"));
        EXPECT_EQ(boxes_->asked.size(), 1u);
    }
    // A file that takes the writes says nothing; neither does a name the file does not take,
    // nor a run without a settings file.
    app::reset_state();
    // The state was just reset, so the silence checked below cannot come from a failure that was
    // already reported.
    state().ini_datei = dir_.file("pelmoro.ini");
    boxes_->asked.clear();
    ini_write("Main", "Opt", std::string(" 0 0 12"));
    // A key that starts with "=" would have an empty name, and one that starts with "[" would look
    // like a section header. Such names are turned away without counting as a failed write.
    ini_write("Main", "=x", std::string("1"));
    ini_write("Main", "[x", std::string("1"));
    EXPECT_EQ(ini_read("Main", "Opt"), "0 0 12");
    // An empty ini_datei stands for a run without a settings file, where a write is dropped
    // silently and not reported as a failure.
    state().ini_datei.clear();
    ini_write("Main", "Opt", std::string(" 0 0 12"));
    EXPECT_TRUE(boxes_->asked.empty());
}

// The widths of a list's columns: a width below 0 or wider than the largest window size is
// absent (the column's standard width), 0 hides its column, and a row that leaves no column to
// be seen gives the standard widths.
TEST(IniSpaltenbreiten, AWidthNoColumnCanHaveIsAbsent) {
    // The fourth standard width is 0, so a column can be hidden by default. A bad item in that
    // place then gives 0, as in the rows of four values out of range.
    const std::vector<float> standard = {1000, 2000, 700, 0};
    // The widths the columns have at the moment. They all differ from the standard ones, so a
    // result shows which of the two a column fell back to.
    const std::vector<float> jetzt = {100, 200, 300, 400};
    // The first number is the largest width, 251658225: 251658224 is accepted and 251658226 is
    // not. The second is the least width that counts as seen, so "7 7 7 7" gives the standard
    // widths, while a single 7.5 keeps its row.
    const app::SpaltenMass mass{16777215.0 * 15, 7.5};
    struct Fall {
        std::string row;
        // The width for columns that the row ends before. Without a value they keep their current
        // width: "500.0 0.0" leaves 300 and 400 in place, and with 0.0 it hides both.
        std::optional<float> rest;
        std::vector<float> breiten;
        // Numbers, counted from 1, of the columns whose item was no number or out of range. A
        // column that the row does not reach is not listed.
        std::vector<int> ohne_zahl;
        // True when the row as a whole was replaced because it showed no column. Four items of
        // -999999999 give the same widths but leave this false, since there each column was
        // replaced on its own and is listed in ohne_zahl.
        bool standard;
    };
    const Fall faelle[] = {
        {"500.0 600.0 0.0 800.0", std::nullopt, {500, 600, 0, 800}, {}, false},
        {"500.0 0.0", std::nullopt, {500, 0, 300, 400}, {}, false},
        {"500.0 0.0", 0.0f, {500, 0, 0, 0}, {}, false},
        {"-1 600", std::nullopt, {1000, 600, 300, 400}, {1}, false},
        {"-999999999 -999999999 -999999999 -999999999", std::nullopt, {1000, 2000, 700, 0}, {1, 2, 3, 4}, false},
        {"999999999 999999999 999999999 999999999", std::nullopt, {1000, 2000, 700, 0}, {1, 2, 3, 4}, false},
        {"251658224 0", std::nullopt, {251658224.0f, 0, 300, 400}, {}, false},
        {"251658226 0", std::nullopt, {1000, 0, 300, 400}, {1}, false},
        {std::string(400, '9') + " 5", std::nullopt, {1000, 5, 300, 400}, {1}, false},
        {"0 0 0 0", std::nullopt, {1000, 2000, 700, 0}, {}, true},
        {"0.0 0.0 0.0 0.0 ", 0.0f, {1000, 2000, 700, 0}, {}, true},
        {"0 0", 0.0f, {1000, 2000, 700, 0}, {}, true},
        {"7 7 7 7", std::nullopt, {1000, 2000, 700, 0}, {}, true},
        {"7.5 0 0 0", std::nullopt, {7.5, 0, 0, 0}, {}, false},
        {"0 -5 0 0", std::nullopt, {0, 2000, 0, 0}, {2}, false},
        {"0 -5 0 x", std::nullopt, {0, 2000, 0, 0}, {2, 4}, false},
        {"", std::nullopt, {100, 200, 300, 400}, {}, false},
    };
    for (const Fall& f : faelle) {
        // Cuts the row for the message, as one of them starts with 400 digits.
        SCOPED_TRACE(f.row.substr(0, 50));
        const app::Spaltenbreiten b = app::ini_spaltenbreiten(f.row, jetzt, standard, mass, f.rest);
        EXPECT_EQ(b.breiten, f.breiten);
        EXPECT_EQ(b.ohne_zahl, f.ohne_zahl);
        EXPECT_EQ(b.standard, f.standard);
    }
    // Columns before the first that shows data (a row number) do not make a row visible.
    const app::Spaltenbreiten nummern = app::ini_spaltenbreiten("500 0 0 0", jetzt, standard, mass, 0.0f, 1);
    // The last argument is the number of leading columns that do not count as visible data. With
    // 1, the 500 in the first column is not enough and the standard widths return; the same 500 in
    // the last column keeps its row.
    EXPECT_TRUE(nummern.standard);
    EXPECT_EQ(nummern.breiten, standard);
    EXPECT_FALSE(app::ini_spaltenbreiten("0 0 0 500", jetzt, standard, mass, 0.0f, 1).standard);
    // Without a standard width a column keeps its own.
    const app::Spaltenbreiten b = app::ini_spaltenbreiten("-1 0 0 0", jetzt, {}, mass);
    // The standard list is empty here, so the refused -1 leaves the first column at its current
    // 100, and the three zeros are taken as they are.
    EXPECT_EQ(b.breiten, (std::vector<float>{100, 0, 0, 0}));
    EXPECT_FALSE(b.standard);
    // With nothing to fall back to, even a row that hides all columns is used unchanged.
    EXPECT_EQ(app::ini_spaltenbreiten("0 0 0 0", jetzt, {}, mass).breiten, (std::vector<float>{0, 0, 0, 0}));
}

TEST_F(Ini, NoOutsideTextAddsLines) {
    // A file name holding a line break must not add a key.
    ini_write("Main", "Last_W0", std::string("/tmp/a\r\nFoto_opt =0 5 /tmp/evil\r\n.gpx|GPX"));
    // The value ends at the first line break, and the rest is dropped, not joined on. The text
    // after it therefore never reaches the file as a line of its own.
    EXPECT_EQ(ini_read("Main", "Last_W0"), "/tmp/a");
    EXPECT_EQ(ini_read("Main", "Foto_opt"), "");
    ini_write("Main", "Last_W1", std::string("/tmp/b\nx=1"));
    // A lone LF cuts the value just as CR LF does. A check for the pair alone would let the line
    // "x=1" into the section.
    EXPECT_EQ(ini_read("Main", "x"), "");

    // Names with line breaks are refused altogether.
    ini_write("Main\r\n[Evil", "k", std::string("v"));
    ini_write("Main", "k\nFoto_opt", std::string("v"));
    app::ini_delete_section("Main\nEvil");
    // Comparing the full list proves two things at once: the refused key added nothing, and
    // deleting "Main\nEvil" did not remove Main by matching the part before the break.
    EXPECT_EQ(app::ini_key_names("Main"), (std::vector<std::string>{"Last_W0", "Last_W1"}));
    EXPECT_TRUE(app::ini_key_names("Evil").empty());
}

TEST_F(Ini, KeyNamesInFileOrderAndCutAtTheBuffer) {
    ini_file("[P]\r\nb=1\r\n a =2\r\nC=\r\n[Q]\r\nd=4\r\n");
    // Names come without the blanks around them and in the spelling of the file, C is listed
    // although its value is empty, and the d of the next section is not.
    EXPECT_EQ(app::ini_key_names("p"), (std::vector<std::string>{"b", "a", "C"}));
    EXPECT_TRUE(app::ini_key_names("none").empty());

    // 150 names of 9 characters: 102 fit with their NULs, the next one is cut off.
    std::string many = "[P]\r\n";
    for (int i = 0; i < 150; ++i) {
        char name[16];
        // The fixed width makes each name 9 characters long, or 10 with its NUL, which the
        // arithmetic of the cut depends on.
        std::snprintf(name, sizeof name, "key_%05d", i);
        many += std::string(name) + "=1\r\n";
    }
    ini_file(many);
    auto names = app::ini_key_names("P");
    // The 102 whole names take 102 × 10 = 1020 characters, and the two characters still returned
    // become an entry of their own, hence 103. A caller must not take the last entry of a long
    // list for a real key; copying a profile has its own test for this.
    ASSERT_EQ(names.size(), 103u);
    EXPECT_EQ(names[101], "key_00101");
    EXPECT_EQ(names[102], "ke");
}

TEST_F(Ini, BinaryGarbageNeverCrashes) {
    // A fixed seed with a generator whose sequence the C++ standard defines, so a failing round
    // can be repeated exactly.
    std::mt19937 gen(4711);
    for (int round = 0; round < 20; ++round) {
        std::string bytes;
        for (int i = 0; i < 4000; ++i) {
            // Eight of the 24 results pick a special character, about one byte in three. The rest
            // take any byte value, which can be a special character again.
            int r = static_cast<int>(gen() % 24);
            // Plenty of the characters that matter to the parser.
            const char special[] = {'[', ']', '=', '\r', '\n', '\0', ' ', '"'};
            bytes += r < 8 ? special[r] : static_cast<char>(gen() & 0xFF);
        }
        // The known section and key stand in front of the random bytes, so A must be found
        // whatever follows. The string carries its length, so NUL bytes reach the file as well.
        ini_file("[Main]\r\nA=1\r\n" + bytes);
        EXPECT_EQ(ini_read("Main", "A"), "1");
        EXPECT_LE(ini_read("Main", "B").size(), 1023u);
        // The results of these two calls depend on the random bytes and are not checked; what
        // counts is that the calls return.
        app::ini_key_names("Main");
        app::ini_read_int("Main", "B", 3, app::ZahlTyp::Long);
        // Writing has to work on a damaged file too: the new key must be found again among the
        // garbage.
        ini_write("Main", "Z", std::string("9"));
        EXPECT_EQ(ini_read("Main", "Z"), "9");
    }
}

TEST_F(Ini, DocumentedKeysDefaultAndRoundTrip) {
    struct Table {
        const char* section;
        const std::vector<app::IniKey>& keys;
    };
    const Table tables[] = {{"Main", app::ini_main_keys()}, {"Standard", app::ini_profile_keys()}};
    for (const auto& t : tables) {
        for (const auto& k : t.keys) {
            std::remove(state().ini_datei.c_str());
            EXPECT_EQ(app::ini_read_key(t.section, k), k.def) << k.name << " from no file";
            ini_file("[Main]\r\n[Standard]\r\n");
            EXPECT_EQ(app::ini_read_key(t.section, k), k.def) << k.name << " from an empty file";
            // The key is written under the spelling in k.written and read through the table entry,
            // so the two must lead to the same key. The value holds the list separators $, comma
            // and |, which have to survive; the outer blanks do not.
            ini_write(t.section, k.written, std::string(" 12 a$b,c|d "));
            EXPECT_EQ(app::ini_read_key(t.section, k), "12 a$b,c|d") << k.name;
            // For these keys a stored 0 means the same as no value, so reading must give the
            // default and not "0".
            if (k.zero_is_default) {
                ini_write(t.section, k.written, std::string(" 0"));
                EXPECT_EQ(app::ini_read_key(t.section, k), k.def) << k.name << " reading 0";
            }
        }
    }
    // Spot checks of the documented defaults.
    auto find = [](const std::vector<app::IniKey>& keys, const std::string& n) {
        // An unknown name gives "?", so a key missing from the table fails its comparison with a
        // readable text.
        for (const auto& k : keys)
            if (n == k.name) return std::string(k.def);
        return std::string("?");
    };
    // The loop above compares the table with itself and would accept a changed default. These
    // literal values would not.
    EXPECT_EQ(find(app::ini_main_keys(), "Scale"), "50000");
    EXPECT_EQ(find(app::ini_main_keys(), "OSM1_parse"), "map=|/|/");
    EXPECT_EQ(find(app::ini_profile_keys(), "Chart_t"), "10 0 30 0 30 0 30 0 100 0 0");
    EXPECT_EQ(find(app::ini_profile_keys(), "Font_size"),
              "8 8 8 8 6 5 6 6 6 6 12 12 2 2 1 3 1 0 0 0 4 4");
}

// ---------------------------------------------------------------------------------------
// Profile list and commands

class Profiles : public IniFixture {
protected:
    // Main with the given profile keys and Pr_act, read as at start.
    void profiles(const std::vector<std::string>& names, const std::string& active) {
        // Builds the whole file anew, so keys written earlier in a test are gone after this call
        // and further ones have to be written after it.
        std::string s = "[Main]\r\nPr_act=" + active + "\r\n";
        // An empty name leaves out its Pr_ line but keeps the numbering: "A", "B", "", "D" writes
        // Pr_0, Pr_1 and Pr_3. That makes a gap in the list.
        for (size_t i = 0; i < names.size(); ++i)
            if (!names[i].empty()) s += "Pr_" + std::to_string(i) + "=" + names[i] + "\r\n";
        // Own holds the name of its own section. A copied section can thus be recognised, because
        // it still carries the name of its source.
        for (const auto& n : names)
            if (!n.empty()) s += "[" + n + "]\r\nTime=+0\r\nOwn=" + n + "\r\n";
        ini_file(s);
        app::profil_liste_lesen();
    }
};

TEST_F(Profiles, ListReadAtStart) {
    profiles({"A", "B", "", "D"}, "B");
    EXPECT_EQ(state().profil, "B");
    // profil_max is the highest index and not the count, so two profiles give 1. D, stored as
    // Pr_3, is out of reach behind the gap.
    EXPECT_EQ(state().profil_max, 1) << "the list ends at the first missing key";
    EXPECT_EQ(state().prof_caption, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(state().prof_checked, (std::vector<bool>{false, true}));
    EXPECT_TRUE(state().prof_loesch_enabled);
    EXPECT_EQ(state().profil_anz, "B");

    app::reset_state();
    // The reset cleared ini_datei, and profiles() reads through it, so it must be set before that
    // call.
    state().ini_datei = dir_.file("pelmoro.ini");
    profiles({"Work"}, "work");
    // Section and key names ignore case, but the mark in the list does not: "work" as the active
    // name leaves the entry "Work" unmarked.
    EXPECT_EQ(state().prof_checked, (std::vector<bool>{false})) << "checked by exact name";
    EXPECT_FALSE(state().prof_loesch_enabled);
    EXPECT_EQ(state().profil_anz, "") << "no label with one profile";
}

TEST_F(Profiles, FirstStartCreatesStandard) {
    app::profil_liste_lesen();
    // Reading the list does not create anything when the file is missing. The first profile is
    // made by flags__read, so the order of the two calls matters here.
    EXPECT_EQ(state().profil, "");
    app::flags__read();
    EXPECT_EQ(state().profil, "Standard");
    EXPECT_EQ(state().profil_max, 0);
    EXPECT_EQ(ini_read("Main", "Pr_act"), "Standard");
    EXPECT_EQ(ini_read("Main", "Pr_0"), "Standard");
    EXPECT_EQ(ini_read("Standard", "Time"), "+0");
    EXPECT_EQ(state().prof_caption[0], "Standard");
    EXPECT_EQ(state().profil_anz, "");
}

TEST_F(Profiles, NewProfileAsksAndCopiesTheActiveOne) {
    profiles({"Standard"}, "Standard");
    // A key with an empty value, there to show that the copy leaves it out.
    ini_write("Standard", "Empty", std::string(""));
    ini_write("Standard", "Garmin", std::string("1000 0 50"));
    // The reply is queued before the command runs, since profil_neu asks and goes on within one
    // call. Its outer blanks must not become part of the name.
    boxes_->answer_input("  Car  ");
    app::profil_neu();

    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_EQ(boxes_->asked[0].text, app::res_txt(1240));
    EXPECT_EQ(boxes_->asked[0].title, app::res_txt(1250));
    // The suggested name ends in the number the new profile would have, 2 after the one that
    // exists.
    EXPECT_EQ(boxes_->asked[0].default_text, app::res_txt(1260) + " 2");

    EXPECT_EQ(state().profil, "Car");
    EXPECT_EQ(state().profil_max, 1);
    EXPECT_EQ(ini_read("Main", "Pr_act"), "Car");
    EXPECT_EQ(ini_read("Main", "Pr_1"), "Car");
    EXPECT_EQ(ini_read("Car", "Garmin"), "1000 0 50");
    // Own still reads "Standard", which proves that the value came from the active profile.
    EXPECT_EQ(ini_read("Car", "Own"), "Standard");
    EXPECT_EQ(app::ini_key_names("Car"), (std::vector<std::string>{"Time", "Own", "Garmin"}))
        << "keys without a value are not copied";
    EXPECT_EQ(state().prof_caption, (std::vector<std::string>{"Standard", "Car"}));
    EXPECT_EQ(state().prof_checked, (std::vector<bool>{false, true}));
    EXPECT_TRUE(state().prof_loesch_enabled);
    EXPECT_EQ(state().profil_anz, "Car");
}

TEST_F(Profiles, ANewProfileCopiesEveryKeyHoweverMany) {
    profiles({"Standard"}, "Standard");
    for (int i = 0; i < 150; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "key_%05d", i);
        ini_write("Standard", name, std::to_string(i));
    }
    boxes_->answer_input("Copy");
    app::profil_neu();
    // 101 is the last index that ini_key_names returns whole, and 102 is the one it cuts to "ke".
    // Checking both sides of that limit shows that the copy does not depend on the cut list.
    for (int i : {0, 101, 102, 149}) {
        char name[16];
        std::snprintf(name, sizeof name, "key_%05d", i);
        EXPECT_EQ(ini_read("Copy", name), std::to_string(i)) << name;
    }
    EXPECT_EQ(ini_read("Copy", "ke"), "") << "no cut-off key name";
}

TEST_F(Profiles, NewProfileNamesRefusedOrAccepted) {
    struct Case {
        std::string answer;
        bool accepted;
    };
    // "Main" is the section of the general settings, and sections are matched without case, so
    // "STANDARD" and "Work" would share a section with an existing profile. A bracket would break
    // the header line. "Mainland" is accepted because the whole name is compared, not its start.
    const Case cases[] = {
        {"main", false},     {" MAIN ", false},   {"Main", false},
        {"Standard", false}, {"STANDARD", false}, {"Work", false},
        {"Mainland", true},  {"Main 2", true},    {"[x]", false},
        {"a]b", false},
    };
    for (const auto& c : cases) {
        app::reset_state();
        state().ini_datei = dir_.file("pelmoro.ini");
        profiles({"Standard", "work"}, "Standard");
        boxes_->asked.clear();
        boxes_->answer_input(c.answer);
        // A refused name brings a second box with the reason, which needs an answer of its own.
        if (!c.accepted) boxes_->answer(platform::vbOK);
        app::profil_neu();
        EXPECT_EQ(state().profil_max, c.accepted ? 2 : 1) << c.answer;
        // The file must agree with the state: the third slot, Pr_2, is filled when the name is
        // accepted and stays empty otherwise.
        EXPECT_EQ(ini_read("Main", "Pr_2").empty(), !c.accepted) << c.answer;
        if (!c.accepted) {
            ASSERT_EQ(boxes_->asked.size(), 2u) << c.answer;
            EXPECT_EQ(boxes_->asked[1].text, app::res_txt(1270));
            EXPECT_EQ(boxes_->asked[1].flags & platform::vbCritical, platform::vbCritical);
            EXPECT_EQ(state().profil, "Standard");
        }
    }
}

TEST_F(Profiles, EmptyNameOnlyBeeps) {
    profiles({"Standard"}, "Standard");
    // Blanks alone are an empty name once trimmed. No answer for a message box is queued, because
    // the beep is the only reaction.
    boxes_->answer_input("   ");
    app::profil_neu();
    EXPECT_EQ(boxes_->beeps, 1);
    EXPECT_EQ(state().profil_max, 0);
    EXPECT_EQ(ini_read("Main", "Pr_1"), "");
}

TEST_F(Profiles, DeleteTheFirstOfThree) {
    profiles({"A", "B", "C"}, "A");
    boxes_->answer(platform::vbOK);
    app::profil_loeschen();
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_EQ(boxes_->asked[0].text, app::res_txt(1230, "A"));
    EXPECT_EQ(boxes_->asked[0].flags, platform::vbOKCancel | platform::vbExclamation);

    // The last profile moves into the freed slot, so C takes index 0 and B keeps index 1. The list
    // stays without a gap, which matters because reading it ends at the first missing key.
    EXPECT_EQ(ini_read("Main", "Pr_0"), "C");
    EXPECT_EQ(ini_read("Main", "Pr_1"), "B");
    EXPECT_EQ(ini_read("Main", "Pr_2"), "");
    EXPECT_EQ(ini_read("Main", "Pr_act"), "C");
    EXPECT_TRUE(app::ini_key_names("A").empty());
    // Just the list entry moved; the section of C still holds its own values.
    EXPECT_EQ(ini_read("C", "Own"), "C");
    EXPECT_EQ(state().profil, "C");
    EXPECT_EQ(state().profil_max, 1);
    EXPECT_EQ(state().prof_caption, (std::vector<std::string>{"C", "B"}));
    EXPECT_EQ(state().prof_checked, (std::vector<bool>{true, false}));
    EXPECT_TRUE(state().prof_loesch_enabled);
    EXPECT_EQ(state().profil_anz, "C");
}

TEST_F(Profiles, DeleteTheLastAndCancel) {
    profiles({"A", "B"}, "B");
    // Cancelling must leave both the state and the section untouched, and the same command is then
    // repeated with consent.
    boxes_->answer(platform::vbCancel);
    app::profil_loeschen();
    EXPECT_EQ(state().profil, "B");
    EXPECT_EQ(ini_read("B", "Own"), "B");

    boxes_->answer(platform::vbOK);
    app::profil_loeschen();
    EXPECT_EQ(state().profil, "A");
    EXPECT_EQ(state().profil_max, 0);
    EXPECT_EQ(ini_read("Main", "Pr_1"), "");
    EXPECT_EQ(ini_read("Main", "Pr_act"), "A");
    EXPECT_TRUE(app::ini_key_names("B").empty());
    EXPECT_EQ(state().prof_caption, (std::vector<std::string>{"A"}));
    EXPECT_EQ(state().prof_checked, (std::vector<bool>{true}));
    EXPECT_FALSE(state().prof_loesch_enabled);
    EXPECT_EQ(state().profil_anz, "");

    // The last profile is never deleted.
    app::profil_loeschen();
    // No answer was queued for this third call: with one profile left the command ends without
    // deleting anything.
    EXPECT_EQ(ini_read("Main", "Pr_0"), "A");
}

TEST_F(Profiles, ChooseStoresAndAppliesColumnWidths) {
    profiles({"A", "B"}, "A");
    ini_write("B", "col_main", std::string("100.0 200.5 "));
    // Widths are stored with one decimal, so 500.04 becomes "500.0" in the text checked below.
    state().waypl2_widths = {1319.8f, 500.04f, 720.0f};
    state().routen_geladen = true;
    state().w_liste2_widths = {10.0f, 20.0f};
    ini_write("B", "col_rou", std::string("30.0"));

    // The switch first stores the current widths under the profile being left and then reads those
    // of the new one. In the other order, A would receive the widths of B.
    app::profil_waehlen(1);
    EXPECT_EQ(ini_read("A", "col_main"), "1319.8 500.0 720.0");
    EXPECT_EQ(ini_read("A", "col_rou"), "10.0 20.0");
    EXPECT_EQ(state().profil, "B");
    EXPECT_EQ(ini_read("Main", "Pr_act"), "B");
    EXPECT_EQ(state().prof_checked, (std::vector<bool>{false, true}));
    EXPECT_EQ(state().profil_anz, "B");
    EXPECT_EQ(state().waypl2_widths, (std::vector<float>{100.0f, 200.5f, 720.0f}))
        << "numbers go to the columns while they last";
    // B has one number for this list, so its second column keeps the 20 it had under A.
    EXPECT_EQ(state().w_liste2_widths, (std::vector<float>{30.0f, 20.0f}));

    // A profile without widths gets the standard ones.
    state().waypl2_widths.assign(8, 1.0f);
    // The first switch stored widths for A, so they must be deleted to make A a profile without
    // any.
    ini_write("A", "col_main", std::nullopt);
    app::profil_waehlen(0);
    EXPECT_EQ(ini_read("B", "col_main"), "1.0 1.0 1.0 1.0 1.0 1.0 1.0 1.0");
    EXPECT_FLOAT_EQ(state().waypl2_widths[0], 1319.8f);
    EXPECT_FLOAT_EQ(state().waypl2_widths[5], 2124.3f);
    EXPECT_FLOAT_EQ(state().waypl2_widths[7], 0.0f);
}

TEST_F(Profiles, ChoosingAProfileWithWidthsThatAreNoNumbers) {
    profiles({"A", "B"}, "A");
    // Four items for five columns: no number, one too large, a good one and a lone minus. The
    // fifth column is not reached by the row.
    ini_write("B", "col_main", std::string("abc 99999999999999999999 700.0 -"));
    state().waypl2_widths.assign(5, 1.0f);
    state().routen_geladen = true;
    ini_write("B", "col_rou", std::string("x 25.0"));
    state().w_liste2_widths = {10.0f, 20.0f};
    app::profil_waehlen(1);
    EXPECT_TRUE(boxes_->asked.empty());
    // A width without its number is the column's standard width, or stays without one.
    EXPECT_EQ(state().waypl2_widths, (std::vector<float>{1319.8f, 1319.8f, 700.0f, 500.0f, 1.0f}));
    // No standard widths were handed over for this list, so "x" leaves the first column at its
    // current 10, while the good second item is applied.
    EXPECT_EQ(state().w_liste2_widths, (std::vector<float>{10.0f, 25.0f}));
}

// A profile whose widths no column can have (negative, wider than any window, or none to be
// seen) gives the standard widths at the switch, in both lists.
TEST_F(Profiles, ChoosingAProfileWithWidthsNoColumnCanHave) {
    // The standard widths of the second list come from the caller as the third argument; those of
    // the first list come from col_main_standard_breiten.
    const std::vector<float> rou_standard = {529, 1305, 882};
    for (const std::string& col : {std::string("0 0 0 0 0 0 0 0"), std::string("-999999999 -999999999 -999999999 -999999999 -999999999 -999999999 -999999999 -999999999"),
                                   std::string("999999999 999999999 999999999 999999999 999999999 999999999 999999999 999999999")}) {
        SCOPED_TRACE(col);
        // Starts each pass with a new file and A active again. Otherwise B would still be the
        // active profile from the pass before.
        profiles({"A", "B"}, "A");
        ini_write("B", "col_main", col);
        ini_write("B", "col_rou", col);
        state().waypl2_widths.assign(8, 1000.0f);
        state().routen_geladen = true;
        state().w_liste2_widths = {600, 700, 800};
        app::profil_waehlen(1, app::SpaltenMass{}, rou_standard);
        EXPECT_TRUE(boxes_->asked.empty());
        EXPECT_EQ(state().waypl2_widths, app::col_main_standard_breiten());
        EXPECT_EQ(state().w_liste2_widths, rou_standard);
    }
    // The number column alone shows no leg.
    profiles({"A", "B"}, "A");
    ini_write("B", "col_rou", std::string("700.0 0.0 0.0"));
    state().routen_geladen = true;
    state().w_liste2_widths = {600, 700, 800};
    app::profil_waehlen(1, app::SpaltenMass{}, rou_standard);
    EXPECT_EQ(state().w_liste2_widths, rou_standard);
}

TEST_F(Profiles, OldPortMovesIntoEveryProfile) {
    profiles({"A", "B"}, "A");
    // The port stands in Main, and neither profile has a Port key yet.
    ini_write("Main", "Port", std::string(" 3"));
    int16_t port = 0;
    app::port_in_profile(port);
    // The value goes to the caller's variable as well as to both profiles, and the key in Main is
    // removed so that it is not moved again.
    EXPECT_EQ(port, 3);
    EXPECT_EQ(ini_read("Main", "Port"), "");
    EXPECT_EQ(ini_read("A", "Port"), "3");
    EXPECT_EQ(ini_read("B", "Port"), "3");

    ini_write("Main", "Port", std::string(" 5"));
    port = 100;
    app::port_in_profile(port);
    // The second time, the profiles already have their port. 100 is a marker that the call must
    // leave alone; the 5 from Main is discarded, yet its key is still removed.
    EXPECT_EQ(port, 100) << "a profile with a port keeps it";
    EXPECT_EQ(ini_read("Main", "Port"), "");
    EXPECT_EQ(ini_read("B", "Port"), "3");
}

} // namespace

namespace {

TEST_F(Profiles, DrawingSettingsFollowTheProfileWhenTheDrawingWasOpened) {
    profiles({"A", "B"}, "A");
    ini_write("B", "Print_head", std::string("B1"));
    // This flag decides whether a switch touches the drawing settings. While it is set, "XY" is
    // stored under A before "B1" is read from B.
    state().zeich_offen = true;
    state().zeich_einst.druck_kopf = "XY";
    app::profil_waehlen(1);
    EXPECT_EQ(ini_read("A", "Print_head"), "XY") << "the old profile's settings are stored";
    EXPECT_EQ(state().zeich_einst.druck_kopf, "B1") << "the new profile's settings are read";

    state().zeich_offen = false;
    state().zeich_einst.druck_kopf = "ZZ";
    // With the flag off, nothing moves in either direction: B keeps "B1" and does not receive
    // "ZZ", and the "XY" stored under A is not loaded.
    app::profil_waehlen(0);
    EXPECT_EQ(ini_read("B", "Print_head"), "B1");
    EXPECT_EQ(state().zeich_einst.druck_kopf, "ZZ");
}

} // namespace

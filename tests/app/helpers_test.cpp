// Text, number and path helpers: list syntax, number texts, path parts and file operations.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/helpers.h"
#include "app/restxt.h"
#include "app/state.h"
#include "platform/boxes.h"
#include "platform/files.h"
#include "platform/locale.h"
#include "support/scripted_boxes_fixture.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class Helpers : public ::testing::Test {
protected:
    void SetUp() override {
        app::reset_state();
        saved_locale_ = platform::locale();
        platform::locale().decimal = '.';
    }
    void TearDown() override {
        platform::locale() = saved_locale_;
        app::reset_state();
    }

    // text with every "." replaced by the decimal separator dec
    static std::string with_decimal(std::string text, char dec) {
        for (char& c : text)
            if (c == '.') c = dec;
        return text;
    }

private:
    platform::Locale saved_locale_;
};

// --- List texts ----------------------------------------------------------------------

TEST_F(Helpers, GetTokenTakesListsApartStepByStep) {
    struct Step {
        std::string token;
        std::string rest;
    };
    struct Case {
        const char* what;
        std::string s;
        std::string sep;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        // The ends are trimmed before the token is taken, so the rest keeps the second blank
        // of the run in front of b; the next call trims it away.
        {"blank trims and merges runs", "  a  b ", " ", {{"a", " b"}, {"b", ""}, {"", ""}}},
        {"CR ends a token and the LF after it is dropped", "x|y\r\nz|w", "|",
         {{"x", "y\r\nz|w"}, {"y", "z|w"}, {"z", "w"}, {"w", ""}}},
        {"single item", "abc", ",", {{"abc", ""}}},
        {"empty text", "", ",", {{"", ""}}},
        {"two separators give an empty token", "a,,b", ",", {{"a", ",b"}, {"", "b"}, {"b", ""}}},
        {"separator at the end gives no empty token", "a,b,", ",", {{"a", "b,"}, {"b", ""}}},
        {"CR before a long separator removes as many characters", "ab\r\ncd$$e", "$$",
         {{"ab", "cd$$e"}, {"cd", "e"}}},
        {"lone CR ends a token", "a\rb", ",", {{"a", "b"}, {"b", ""}}},
        {"tabs are not trimmed by the blank", "\ta  b\t", " ", {{"\ta", " b\t"}, {"b\t", ""}}},
        {"letter case counts", "aXbxc", "x", {{"aXb", "c"}, {"c", ""}}},
        {"TAB separator keeps blanks", " a \t b ", "\t", {{" a ", " b "}, {" b ", ""}}},
        {"LF is dropped after a separator too", "a|\nb", "|", {{"a", "b"}}},
    };
    for (const Case& c : cases) {
        std::string s = c.s;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            std::string token = app::get_token(s, c.sep);
            EXPECT_EQ(token, c.steps[i].token) << c.what << ", step " << i + 1;
            EXPECT_EQ(s, c.steps[i].rest) << c.what << ", step " << i + 1;
        }
    }
}

TEST_F(Helpers, TokenCountAndNthToken) {
    struct Case {
        std::string s;
        std::string sep;
        int32_t count;
    };
    const std::vector<Case> counts = {
        {"a,b,", ",", 2},   {"a,,b", ",", 3},       {"", ",", 0},     {"   ", " ", 0},
        {"a b  c ", " ", 3}, {"a\r\nb\r\n", ",", 2}, {",", ",", 1},    {"a$b$", "$", 2},
    };
    for (const Case& c : counts)
        EXPECT_EQ(app::token_count(c.s, c.sep), c.count) << '"' << c.s << "\" sep \"" << c.sep << '"';

    // An empty separator cannot take anything off: the count must still end.
    EXPECT_EQ(app::token_count("abc", ""), 0);

    struct Nth {
        std::string s;
        std::string sep;
        int32_t n;
        std::string token;
    };
    const std::vector<Nth> nths = {
        {"a b c", " ", 2, "b"},  {"a b c", " ", 4, ""},  {"a b c", " ", 0, ""},
        {"a b c", " ", -1, ""},  {"a b c", " ", 3, "c"}, {"a,,b", ",", 2, ""},
        {"a,,b", ",", 3, "b"},   {"  a   b ", " ", 2, "b"}, {"x\r\ny", "\t", 2, "y"},
    };
    for (const Nth& c : nths)
        EXPECT_EQ(app::get_token_n(c.s, c.sep, c.n), c.token) << '"' << c.s << "\" n " << c.n;

    // The text itself is never changed.
    const std::string s = "a,b";
    app::get_token_n(s, ",", 1);
    app::token_count(s, ",");
    EXPECT_EQ(s, "a,b");
}

TEST_F(Helpers, DollarListReverse) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"A$B$C$", "C$B$A$"}, {"", ""}, {"A$", "A$"}, {"A$$B$", "B$$A$"}, {"A$B", "B$A$"},
        {"W 1$W 2$", "W 2$W 1$"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(app::dollar_list_reverse(in), out) << in;
}

TEST_F(Helpers, StrEqualAlnum) {
    struct Case {
        std::string a, b;
        bool equal;
    };
    const std::vector<Case> cases = {
        {"N-1 H\xFCtte", "n1h\xDCTTE", true}, // accented letters by the code page
        {"a.b", "AB", true},
        {"ab", "abc", false},
        {"a0", "a", false},        // "0" itself stays
        {"a:b", "ab", false},      // ":" and "@" lie above "0"
        {"a@", "A@", true},
        {"\xE9", "", false},       // characters above 127 stay
        {"\t\r\n ,.-/", "", true}, // control characters and punctuation below "0" go
        {"", "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::str_equal_alnum(c.a, c.b), c.equal) << '"' << c.a << "\" / \"" << c.b << '"';
}

TEST_F(Helpers, PadLeftAndCommaToPoint) {
    EXPECT_EQ(app::pad_left(7, 3, "0"), "007");
    EXPECT_EQ(app::pad_left("abcd", 2, "x"), "abcd");
    EXPECT_EQ(app::pad_left("ab", 4, " "), "  ab");
    EXPECT_EQ(app::pad_left("a", 3, "xy"), "xxa");
    EXPECT_EQ(app::pad_left("abc", 3, "0"), "abc");
    // Numbers always with a point and without blanks, whatever the locale.
    platform::locale().decimal = ',';
    EXPECT_EQ(app::pad_left(2.5, 5, "0"), "002.5");
    EXPECT_EQ(app::pad_left(12, 4, " "), "  12");
    EXPECT_EQ(app::pad_left(0.1f, 5, "0"), "000.1"); // a float from its 7-digit form

    EXPECT_EQ(app::comma_to_point("1,5,7"), "1.5,7");
    EXPECT_EQ(app::comma_to_point("15"), "15");
    EXPECT_EQ(app::comma_to_point(""), "");
    EXPECT_EQ(app::comma_to_point(",5"), ".5");
}

// --- Number texts --------------------------------------------------------------------

TEST_F(Helpers, FormatDecAndSig3WithBothSeparators) {
    struct Dec {
        float v;
        int limit;
        std::string text; // with "." for the decimal separator
    };
    const std::vector<Dec> decs = {
        {12.34f, 10, "12 "}, {9.96f, 10, "10.0 "}, {0.25f, 1, "0.3 "},
        {10.0f, 10, "10 "},  {3.0f, 10, "3.0 "},   {-2.5f, 0, "-2.5 "},
    };
    struct Sig {
        float v;
        bool sample;
        int16_t unit;
        std::string text;
    };
    const std::vector<Sig> sigs = {
        {12345.0f, false, 0, "12300"},
        {0.5f, false, 0, "0.500"},
        {5.678f, false, 0, "5.68"},
        {56.78f, false, 0, "56.8"},
        {567.8f, false, 0, "568"},
        {1234.5f, false, 0, "1230"},
        {12350.0f, false, 0, "12400"},  // 123.5 rounds to the even 124
        {12250.0f, false, 0, "12200"},  // 122.5 rounds to the even 122
        {99999.0f, false, 0, "100000"},
        {12345.0f, true, 0, "12345.00"}, // km: a sample chooses two decimals
        {12345.0f, true, 2, "12345.00"}, // NM
        {0.5f, true, 1, "0.50"},         // mi
        {12345.0f, true, 3, "12340"},    // ft: three significant digits of a thousand
        {12355.0f, true, 4, "12360"},    // yds
        {-5.0f, false, 0, "-5.000"},
    };
    for (char dec : {'.', ','}) {
        platform::locale().decimal = dec;
        for (const Dec& c : decs)
            EXPECT_EQ(app::format_dec(c.v, c.limit), with_decimal(c.text, dec))
                << c.v << " limit " << c.limit << " separator " << dec;
        for (const Sig& c : sigs) {
            app::state().einheit_dist = c.unit;
            EXPECT_EQ(app::format_sig3(c.v, c.sample), with_decimal(c.text, dec))
                << c.v << " sample " << c.sample << " unit " << c.unit << " separator " << dec;
        }
    }
}

TEST_F(Helpers, ScaleTextAndParse) {
    const std::vector<std::pair<int32_t, std::string>> texts = {
        {25000, "1 : 25 000"},     {1250000, "1 : 1 250 000"}, {500, "1 : 500"},
        {1000, "1 : 1 000"},       {999999, "1 : 999 999"},     {0, "1 : 0"},
        {12345678, "1 : 12 345 678"}, {100, "1 : 100"},
    };
    for (const auto& [n, text] : texts) {
        EXPECT_EQ(app::scale_text(n), text) << n;
        EXPECT_EQ(app::scale_parse(text), n) << text;
    }
    const std::vector<std::pair<std::string, int32_t>> parses = {
        {"25000", 25000},         {"1:1 250 000", 1250000}, {"abc", 0},
        {"", 0},                  {"1 : 99999999999", 0},   // too large for a Long
        {"1 : 3.5", 4},           {"1 : 2.5", 2},           // halves to even
        {"  50 000 m", 50000},    {"1 : x", 0},
    };
    for (const auto& [text, n] : parses) EXPECT_EQ(app::scale_parse(text), n) << text;
}

TEST_F(Helpers, DurationText) {
    struct Case {
        int32_t sec;
        bool with_sec;
        std::string text;
    };
    const std::vector<Case> cases = {
        {0, false, "    0:00"},          {86400, true, " 1d00:00:00"},
        {93900, false, " 1d02:05"},      {3900, false, "    1:05"},
        {3900, true, " 1:05:00"},        {59, true, " 0:00:59"},
        {10 * 86400 + 3600, false, "10d01:00"}, {86399, true, "23:59:59"},
        {86399, false, "   23:59"},      {7 * 3600 + 59, true, " 7:00:59"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::duration_text(c.sec, c.with_sec), c.text) << c.sec << " " << c.with_sec;
}

// --- Paths ---------------------------------------------------------------------------

TEST_F(Helpers, PathParts) {
    struct Case {
        const char* fn;
        std::string in;
        std::string out;
    };
    const std::vector<Case> cases = {
        {"ext", "/my.maps/track", ".maps/track"},
        {"ext", "/maps/track.gpx", ".gpx"},
        {"ext", "abc", ""},
        {"ext", "a.", "."},
        {"base", "x.y.z", "x.y"},
        {"base", "abc", "abc"},
        {"base", "/dir/a.wp", "/dir/a"},
        {"name", "/dir/track.t", "track.t"},
        {"name", "track.t", "track.t"},
        {"name", "/dir/", ""},
        {"name", "c:track.t", "c:track.t"},
        {"name", "/track.t", "track.t"},
    };
    for (const Case& c : cases) {
        std::string got = std::string(c.fn) == "ext"    ? app::file_ext(c.in)
                          : std::string(c.fn) == "base" ? app::file_base(c.in)
                                                        : app::file_name(c.in);
        EXPECT_EQ(got, c.out) << c.fn << " of " << c.in;
    }

    struct Join {
        std::string dir, name, out;
    };
    const std::vector<Join> joins = {
        {"/dir/", "a.wp", "/dir/a.wp"}, {"dir", "/a.wp", "/a.wp"}, {"/dir", "a.wp", "/dir/a.wp"},
        {"", "a.wp", "a.wp"},           {"/", "a", "/a"},          {"sub", "a:b", "sub/a:b"},
    };
    for (const Join& j : joins)
        EXPECT_EQ(app::path_join(j.dir, j.name), j.out) << j.dir << " + " << j.name;
}

TEST_F(Helpers, FileDirIsAbsolute) {
    testsupport::TempDir tmp;
    {
        testsupport::CurrentFolderScope here(tmp.path());
        const std::string cur = platform::current_folder();
        ASSERT_FALSE(cur.empty());
        EXPECT_EQ(app::file_dir("/maps/a.wp"), "/maps");
        EXPECT_EQ(app::file_dir("/a.wp"), "/");
        EXPECT_EQ(app::file_dir("a.wp"), cur);
        EXPECT_EQ(app::file_dir("sub/a.wp"), cur + "/sub");
        EXPECT_EQ(app::file_dir("/maps/sub/"), "/maps/sub");
    }
    {
        testsupport::CurrentFolderScope root("/");
        EXPECT_EQ(app::file_dir("a.wp"), "/");
        EXPECT_EQ(app::file_dir("sub/a.wp"), "/sub");
    }
}

// --- Files ---------------------------------------------------------------------------

TEST_F(Helpers, DateiExistiert) {
    testsupport::TempDir tmp;
    const std::string file = tmp.write("a.wp", "x");
    tmp.write(".hidden.wp", "x");
    tmp.write("q?.wp", "x");
    fs::create_directory(tmp.file("folder.wp"));

    struct Case {
        std::string name;
        bool exists;
    };
    const std::vector<Case> cases = {
        {file, true},
        {"  " + file + " ", true},
        {tmp.file("b.wp"), false},
        {tmp.file("folder.wp"), false},
        {tmp.file(".hidden.wp"), false},
        {tmp.file("*.wp"), false},
        {tmp.file("q?.wp"), false}, // a wildcard name never matches, even when it exists
        {tmp.file("A.WP"), false},  // the name must exist in that spelling
        {"", false},
        {"   ", false},
        {tmp.file("a.wp/x"), false},
    };
    for (const Case& c : cases) EXPECT_EQ(app::datei_existiert(c.name), c.exists) << c.name;

    testsupport::CurrentFolderScope here(tmp.path());
    EXPECT_TRUE(app::datei_existiert("a.wp"));
}

class FListdir : public Helpers {
protected:
    void SetUp() override {
        Helpers::SetUp();
        root_ = tmp_.path();
        tmp_.write("a.gpx", "1");
        tmp_.write("b.GPX", "2");
        tmp_.write("c.txt", "3");
        tmp_.write(".hidden.gpx", "4");
        tmp_.write("sub1/d.gpx", "5");
        tmp_.write("sub1/deep/e.gpx", "6");
        tmp_.write("sub2/f.gpx", "7");
        fs::create_directory(tmp_.file("x.gpx")); // a folder whose name has the extension
        // A link back to the root must not be followed (it would never end).
        fs::create_directory_symlink(root_, tmp_.file("loop"));
    }
    std::vector<std::string> listed() const {
        const auto& st = app::state();
        EXPECT_EQ(st.dir_anz + 1, static_cast<int32_t>(st.dir_liste.size()));
        return st.dir_liste;
    }
    std::string p(const std::string& rel) const { return tmp_.file(rel); }

    testsupport::TempDir tmp_;
    std::string root_;
};

TEST_F(FListdir, CollectsByExtensionAndSearchesSubfoldersDepthFirst) {
    std::string ext = ".GPX";
    EXPECT_EQ(app::f_listdir(root_, ext, 0, false), 2);
    EXPECT_EQ(ext, ".gpx"); // lower-cased in the caller's variable
    EXPECT_EQ(listed(), (std::vector<std::string>{p("a.gpx"), p("b.GPX")}));

    EXPECT_EQ(app::f_listdir(root_, ext, 2, false), 5);
    EXPECT_EQ(listed(), (std::vector<std::string>{p("a.gpx"), p("b.GPX"), p("sub1/d.gpx"),
                                                  p("sub1/deep/e.gpx"), p("sub2/f.gpx")}));

    // Bit value 1: the number of subfolders of the folder itself (the link is none).
    EXPECT_EQ(app::f_listdir(root_, ext, 1, false), 3);
    EXPECT_EQ(listed().size(), 2u);
    EXPECT_EQ(app::f_listdir(root_, ext, 3, false), 3);
    EXPECT_EQ(listed().size(), 5u);

    // Continuing appends; a trailing "/" on the folder gives no double separator.
    std::string txt = ".txt";
    EXPECT_EQ(app::f_listdir(root_ + "/", txt, 0, true), 6);
    EXPECT_EQ(listed().back(), p("c.txt"));

    // Nothing found
    std::string none = ".zzz";
    EXPECT_EQ(app::f_listdir(root_, none, 2, false), 0);
    EXPECT_EQ(app::state().dir_anz, -1);
    EXPECT_TRUE(listed().empty());
}

TEST_F(FListdir, UnreadableFolderIsReportedAndTheSearchGoesOn) {
    testsupport::ScriptedBoxesScope boxes;
    // A folder path that is a file, and one that does not exist.
    for (const std::string& bad : {p("a.gpx"), p("gone")}) {
        boxes->answer(platform::vbOK);
        std::string ext = ".gpx";
        EXPECT_EQ(app::f_listdir(bad, ext, 2, false), 0) << bad;
        EXPECT_EQ(app::state().dir_anz, -1);
        ASSERT_FALSE(boxes->asked.empty());
        const auto& q = boxes->asked.back();
        const std::string tail = " in f_listdir; file = " + bad;
        ASSERT_GE(q.text.size(), tail.size());
        EXPECT_EQ(q.text.substr(q.text.size() - tail.size()), tail);
        EXPECT_GT(q.text.size(), tail.size()); // the error's own text comes first
        EXPECT_EQ(q.flags & platform::vbCritical, platform::vbCritical);
    }
    EXPECT_EQ(boxes->asked.size(), 2u);
}

TEST_F(FListdir, UnreadableSubfolderIsLeftOut) {
    if (geteuid() == 0) GTEST_SKIP() << "rights do not stop root from reading a folder";
    testsupport::ScriptedBoxesScope boxes;
    ASSERT_EQ(chmod(p("sub1").c_str(), 0), 0);
    boxes->answer(platform::vbOK);
    std::string ext = ".gpx";
    EXPECT_EQ(app::f_listdir(root_, ext, 2, false), 3);
    EXPECT_EQ(listed(), (std::vector<std::string>{p("a.gpx"), p("b.GPX"), p("sub2/f.gpx")}));
    ASSERT_EQ(boxes->asked.size(), 1u);
    const std::string tail = " in f_listdir; file = " + p("sub1");
    EXPECT_EQ(boxes->asked.back().text.substr(boxes->asked.back().text.size() - tail.size()), tail);
    chmod(p("sub1").c_str(), 0755);
}

// The backup a replacing save keeps: the program's own files (.wp, .t, whatever the letter
// case) get the name with "b" appended, every other file none. Naming it touches no file: the
// writer makes the backup once the new file is complete.
TEST_F(Helpers, FileBackupNamesTheBackupOfTheProgramsOwnFilesOnly) {
    testsupport::TempDir tmp;
    testsupport::ScriptedBoxesScope boxes; // no question is expected here
    tmp.write("route.wp", "current");
    tmp.write("route.wpb", "older");
    struct Fall {
        const char* name;
        const char* backup; // "" none
    };
    const Fall faelle[] = {
        {"route.wp", "route.wpb"}, {"none.wp", "none.wpb"}, {"track.T", "track.Tb"}, {"Tour.WP", "Tour.WPb"},
        {"list.txt", ""},          {"tour.gpx", ""},        {"route.wpb", ""},       {"track.tb", ""},
        {"wp", ""},
    };
    for (const Fall& f : faelle) {
        const std::string b = f.backup;
        EXPECT_EQ(app::file_backup(tmp.file(f.name)), b.empty() ? b : tmp.file(b)) << f.name;
    }
    EXPECT_EQ(tmp.read("route.wp"), "current");
    EXPECT_EQ(tmp.read("route.wpb"), "older");
    EXPECT_FALSE(fs::exists(tmp.file("none.wpb")));
    EXPECT_TRUE(boxes->asked.empty());
}

TEST_F(Helpers, DateiZeitSetsMidnightOfTheLocalDate) {
    testsupport::TempDir tmp;
    const std::string file = tmp.write("track.gpx", "x");

    // Keep the system's time zone of the test process and put it back afterwards.
    const char* old_tz = std::getenv("TZ");
    const std::string saved_tz = old_tz ? old_tz : "";
    auto set_tz = [](const char* tz) {
        if (tz)
            setenv("TZ", tz, 1);
        else
            unsetenv("TZ");
        tzset();
    };

    struct Case {
        const char* system_zone;  // POSIX rule of the system's local time
        const char* list_zone;    // the program's own rule for the local date of t
        int32_t t;
        double expected;          // seconds since 1970 (UTC)
    };
    const std::vector<Case> cases = {
        // 2020-06-15 23:30 UTC is 2020-06-16 01:30 at +2: midnight of the 16th.
        {"UTC0", "+2", 961198200, 1592265600},
        // The same date's midnight in central European summer time is 22:00 UTC the day before.
        {"CET-1CEST,M3.5.0,M10.5.0/3", "+2", 961198200, 1592258400},
        // The list's rule alone picks the date: at +0 it is still the 15th.
        {"UTC0", "+0", 961198200, 1592265600 - 86400},
        // Winter: 2020-01-10 12:00 UTC, midnight in CET is 23:00 UTC the day before.
        {"CET-1CEST,M3.5.0,M10.5.0/3", "+0", 947592000, 1578610800},
    };
    for (const Case& c : cases) {
        set_tz(c.system_zone);
        app::state().zeitzone_liste = c.list_zone;
        app::state().zz = {};
        EXPECT_EQ(app::datei_zeit(file, c.t), 1) << c.system_zone << " " << c.list_zone;
        auto m = platform::file_mtime(file);
        ASSERT_TRUE(m.has_value());
        EXPECT_DOUBLE_EQ(*m, c.expected) << c.system_zone << " " << c.list_zone;
        // Setting the same time again changes nothing and reports 0.
        EXPECT_EQ(app::datei_zeit(file, c.t), 0);
    }
    set_tz(old_tz ? saved_tz.c_str() : nullptr);

    // A missing file: nothing set.
    EXPECT_EQ(app::datei_zeit(tmp.file("none.gpx"), 961198200), 0);
    EXPECT_EQ(app::datei_zeit(tmp.path(), 961198200), 0); // a folder is not a file
}

} // namespace

/*
 * Exercises the numbered text lookup, the language file behind it and the rebuild of that file
 * from its tab-separated text form. Most tests write a text form into a temporary folder, build
 * the language file there and call res_txt, whose first valid lookup after a reset loads the
 * table. The table and the application state are process-wide, so they are reset around the tests,
 * and language, command line and replacement list must be in place before the lookup that is to
 * notice them. Message boxes are scripted: an answer is queued before a lookup that asks, and the
 * recorded boxes are compared afterwards.
 */
#include "app/restxt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/state.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/locale.h"
#include "platform/number.h"
#include "platform/textfile.h"
#include "support/language_texts.h"
#include "support/scripted_boxes_fixture.h"
#include "support/temp_dir.h"

namespace {

using platform::vbCancel;
using platform::vbCritical;
using platform::vbOK;
using platform::vbOKCancel;

// Uses EXPECT because the ASSERT macros return without a value and so do not compile in a function
// that returns a string. After a failed read the test goes on with whatever data holds.
std::string fixture(const std::string& name) {
    std::string data;
    EXPECT_TRUE(platform::read_file(std::string(PELMORO_TEST_DATA) + "/restxt/" + name, data))
        << name;
    return data;
}

// The last line gets its CR LF too, so the result is a complete text form without an unterminated
// line.
std::string crlf_lines(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\r\n";
    return s;
}

// Every test runs in a fresh folder with a fresh, unloaded text table; the language files
// are opened by bare name, so the folder is made current.
class ResTxtTest : public ::testing::Test {
protected:
    ResTxtTest() : cwd_(dir_.path()) {
        app::reset_state();
        app::res_txt_reset();
        // The hook captures this and counts calls instead of ending anything, so a test can go on
        // after a fatal load.
        previous_hook_ = app::set_res_fatal_hook([this] { ++fatal_calls_; });
    }
    ~ResTxtTest() override {
        // The captured this dies with the fixture, so the earlier hook has to be back before the
        // members are destroyed.
        app::set_res_fatal_hook(previous_hook_);
        app::res_txt_reset();
        app::reset_state();
    }

    // Writes the text form and builds pelmoro.res from it, as the rebuild does.
    void build(const std::string& text_form) {
        dir_.write("pelmoro.txt", text_form);
        app::res_build_file("pelmoro.txt", "pelmoro.res", false);
    }
    void build_fixture(const std::string& name) { build(fixture(name)); }

    // Both files must exist already. The times are set explicitly because two writes in quick
    // succession could get equal times, which would leave open which file is newer. A failed
    // ASSERT here leaves this helper only; the calling test continues.
    void set_times(double txt, double res) {
        ASSERT_TRUE(platform::set_file_mtime("pelmoro.txt", txt));
        ASSERT_TRUE(platform::set_file_mtime("pelmoro.res", res));
    }

    // Declaration order matters: cwd_ is constructed from dir_.path(), so dir_ must come first.
    // Destruction runs in reverse, which ends the folder scope while the directory object still
    // exists.
    testsupport::TempDir dir_;
    testsupport::CurrentFolderScope cwd_;
    testsupport::ScriptedBoxesScope boxes_;
    app::ResFatalHook previous_hook_;
    int fatal_calls_ = 0;
};

TEST_F(ResTxtTest, FillsPlaceholdersInOrder) {
    build_fixture("sample.txt");
    struct Case {
        int n;
        std::vector<std::string> args;
        std::string expected;
    };
    // The search for the next "#" has to continue behind the text just inserted. With "x#y" and
    // "5", a search from the start would hit the inserted "#" and give "Value x5y and #". Surplus
    // arguments are dropped, and missing ones leave their "#" in place.
    const std::vector<Case> cases = {
        {100, {"3", "5"}, "Value 3 and 5"},
        {100, {"3"}, "Value 3 and #"},          // the second "#" stays
        {100, {}, "Value # and #"},
        {100, {"x#y", "5"}, "Value x#y and 5"}, // a "#" inside an argument is no placeholder
        {100, {"#", "7"}, "Value # and 7"},
        {100, {"", ""}, "Value  and "},
        {101, {"1", "2", "3"}, "No placeholder"},
        {102, {"1", "2", "3"}, "1 2 3 #"},      // a fourth "#" is never filled
        {102, {"##", "b", "c"}, "## b c #"},
    };
    for (const Case& c : cases) {
        std::string got;
        // The arguments are separate parameters of res_txt, so each count needs its own call. The
        // default branch takes three, the largest count in the table above.
        switch (c.args.size()) {
        case 0: got = app::res_txt(c.n); break;
        case 1: got = app::res_txt(c.n, c.args[0]); break;
        case 2: got = app::res_txt(c.n, c.args[0], c.args[1]); break;
        default: got = app::res_txt(c.n, c.args[0], c.args[1], c.args[2]); break;
        }
        EXPECT_EQ(got, c.expected) << "text " << c.n << " with " << c.args.size() << " arguments";
    }
}

TEST_F(ResTxtTest, NumberArgumentsUseTheirOrdinaryTextForm) {
    build_fixture("sample.txt");
    // The locale is global and changed in place, so a copy is kept and written back at the end.
    // The checks between are EXPECTs, as a failed ASSERT would return early and leave the changed
    // separator to later tests.
    const platform::Locale saved = platform::locale();
    platform::locale().decimal = ',';
    EXPECT_EQ(app::res_txt(100, 3, -5), "Value 3 and -5");
    // The float must be formatted with float precision: widened to double first, 0.1f would show
    // as 0,10000000149...
    EXPECT_EQ(app::res_txt(100, 2.5, 0.1f), "Value 2,5 and 0,1");
    platform::locale().decimal = '.';
    EXPECT_EQ(app::res_txt(100, 2.5, int16_t{7}), "Value 2.5 and 7");
    platform::locale() = saved;
}

TEST_F(ResTxtTest, NumbersBelowOneGiveEmptyTextAndLoadNothing) {
    // No language file at all: a load would show "File pelmoro.res not found".
    EXPECT_EQ(app::res_txt(0), "");
    // The range check comes before the load, so even a call with arguments touches no file.
    EXPECT_EQ(app::res_txt(-3, "a"), "");
    EXPECT_EQ(app::res_txt(-32768), "");
    EXPECT_TRUE(boxes_->asked.empty());
    EXPECT_EQ(fatal_calls_, 0);
}

TEST_F(ResTxtTest, MissingTextsAndTextTwelve) {
    build_fixture("sample.txt");
    EXPECT_EQ(app::res_txt(5000), "Missing text 5000");      // beyond the last record
    EXPECT_EQ(app::res_txt(50), "Missing text 50");          // inside the table, no record
    EXPECT_EQ(app::res_txt(5000, "x", "y"), "Missing text 5000");
    EXPECT_EQ(app::res_txt(12), "");                          // may be empty
    EXPECT_TRUE(boxes_->asked.empty());

    // With this flag on, a missing text is also reported in a box; the returned string is the same
    // as without it.
    app::state().txt_fehlt_melden = true;
    boxes_->answer(vbOK);
    EXPECT_EQ(app::res_txt(141), "Missing text 141");
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_EQ(boxes_->asked[0].text, "Missing text 141");
    // The flags combine an icon with other bits, so the icon is masked out before the comparison.
    EXPECT_EQ(boxes_->asked[0].flags & vbCritical, vbCritical);
    EXPECT_EQ(app::res_txt(12), "");                          // no message for text 12
    EXPECT_EQ(boxes_->asked.size(), 1u);
}

TEST_F(ResTxtTest, TextTwelveBeyondTheTableStaysEmpty) {
    // The last record is 5, so 12 lies outside the table here, while in the sample it lies inside.
    // The exception for text 12 has to hold on both paths.
    build(crlf_lines({"301\tx\t1", "5\tFive"}));
    EXPECT_EQ(app::res_txt(12), "");
    EXPECT_EQ(app::res_txt(5), "Five");
}

TEST_F(ResTxtTest, HeaderNamesLanguagesAndColumnsFallBackToTheFirst) {
    build_fixture("sample.txt");
    app::AppState& st = app::state();
    // This first lookup performs the load that fills sprachen_anz and lang_menu; the two checks
    // below depend on it.
    EXPECT_EQ(app::res_txt(111), "Open");
    // Counts the languages named after the second TAB of the header. The first text column has no
    // name there, so valid values of sprache run from 0 to 2, and 1 selects "Deutsch".
    EXPECT_EQ(st.sprachen_anz, 2);
    EXPECT_EQ(st.lang_menu, (std::vector<std::string>{"Deutsch", "Italiano"}));

    struct Case {
        int16_t sprache;
        int n;
        std::string expected;
    };
    // The literal "\xD6" "ffnen" is split because a hex escape takes in all following hex digits
    // and would swallow the two letters f.
    const std::vector<Case> cases = {
        {1, 111, "\xD6" "ffnen"},
        {1, 110, "English only"},       // empty column: the first column's text
        {1, 101, "No placeholder"},     // column missing altogether
        {2, 111, "Apri"},
        {2, 100, "Value # and #"},
        {-1, 111, "Open"},              // below 0 behaves like 0
        {0, 140, "Last text"},
        {2, 140, "Ultimo testo"},
    };
    for (const Case& c : cases) {
        // No reset is needed between the cases, since a lookup notices the changed language and
        // reads the table again.
        st.sprache = c.sprache;
        EXPECT_EQ(app::res_txt(c.n), c.expected) << "language " << c.sprache << " text " << c.n;
    }
    EXPECT_TRUE(boxes_->asked.empty());
}

TEST_F(ResTxtTest, LanguageBeyondTheHeaderIsResetOnlyOnTheFirstLoad) {
    build_fixture("sample.txt");
    app::AppState& st = app::state();
    // The header names two languages, so 5 is out of range and the first load writes 0 back into
    // the state.
    st.sprache = 5;
    EXPECT_EQ(app::res_txt(111), "Open");
    EXPECT_EQ(st.sprache, 0);

    st.sprache = 5; // a later change is not clamped; every text comes from the first column
    EXPECT_EQ(app::res_txt(111), "Open");
    EXPECT_EQ(st.sprache, 5);
}

TEST_F(ResTxtTest, TextsInDoubleQuotesLoseExactlyTheTwoQuotes) {
    // Doubled quotes inside the text are not merged: text 3 is stored as """inner""" and comes
    // back as ""inner"", where a CSV reader would give "inner". The pair needs two characters, so
    // the lone quote of text 2 stays.
    build(crlf_lines({"301\tx\t1", "1\t\"  padded  \"", "2\t\"", "3\t\"\"\"inner\"\"\"",
                      "4\t\"left only", "5\t\"\""}));
    EXPECT_EQ(app::res_txt(1), "  padded  ");
    EXPECT_EQ(app::res_txt(2), "\"");            // a single quote is not a pair
    EXPECT_EQ(app::res_txt(3), "\"\"inner\"\"");
    EXPECT_EQ(app::res_txt(4), "\"left only");
    EXPECT_EQ(app::res_txt(5), "Missing text 5"); // nothing left inside the quotes
}

TEST_F(ResTxtTest, ReplacementsKeepTheAccessKeyPosition) {
    build_fixture("sample.txt");
    struct Case {
        std::string rep;
        int n;
        std::string expected;
    };
    // The "&" is put back at its old character index, not at its old word. "Open &File" has it at
    // index 5; with Open shortened to O the bare text is "O File", whose index 5 is the e, hence
    // "O Fil&e". With "Open it File" index 5 is the i.
    const std::vector<Case> cases = {
        // "&" before the word, as its first character, stays before the replaced word.
        {"File\tDocument\r\n", 130, "&Document open"},
        {"File\tDocument\r\n", 131, "Open &Document"},
        // A replacement before the "&" moves it to another letter.
        {"Open\tO\r\n", 131, "O Fil&e"},
        {"Open\tOpen it\r\n", 131, "Open &it File"},
        // A line without TAB deletes its search text.
        {"File\r\n", 130, "& open"},
        // Case counts; the text after a second TAB is not part of the replacement.
        {"open\tshow\tignored\r\n", 111, "Open"},
        {"open\tshow\tignored\r\n", 130, "&File show"},
        // Blank lines change nothing; pairs apply in the order of the lines.
        {"\r\n   \r\nFile\tBook\r\nBook\tPage\r\n", 130, "&Page open"},
        // Every occurrence is replaced.
        {"e\tE\r\n", 140, "Last tExt"},
    };
    for (const Case& c : cases) {
        dir_.write("pelmoro.rep", c.rep);
        // The replacements are applied while the table loads. Without the reset the second case
        // would still see the texts of the first.
        app::res_txt_reset();
        EXPECT_EQ(app::res_txt(c.n), c.expected) << "replacements: " << c.rep;
    }
}

TEST_F(ResTxtTest, OnlyTheFirstAmpersandSurvivesAReplacementList) {
    build(crlf_lines({"301\tx\t1", "1\tA&&B &C"}));
    EXPECT_EQ(app::res_txt(1), "A&&B &C");
    // The list matches nothing, yet its presence is enough to change the text: the ampersands are
    // taken out, giving "AB C", and one goes back at index 1, where the first stood.
    dir_.write("pelmoro.rep", "zzz\tq\r\n");
    app::res_txt_reset();
    EXPECT_EQ(app::res_txt(1), "A&B C");
}

TEST_F(ResTxtTest, LanguageSwitchReloadsWithReplacementsReadAnew) {
    std::string form = fixture("sample.txt");
    // The version is the first three characters of the header. A wrong one is reported, but the
    // table is loaded and used all the same.
    form.replace(0, 3, "300"); // wrong version
    build(form);
    boxes_->answer(vbOK);
    EXPECT_EQ(app::res_txt(111), "Open");
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_EQ(boxes_->asked[0].text, "Wrong res file for 301.2");
    EXPECT_EQ(boxes_->asked[0].flags & vbCritical, vbCritical);

    dir_.write("pelmoro.rep", "\xD6" "ffnen\tAuf\r\n");
    EXPECT_EQ(app::res_txt(111), "Open"); // same language: the table is not read again
    // The language change forces the reload that first picks up the new list. Back in language 0
    // the list is still applied, but its search word does not occur in "Open".
    app::state().sprache = 1;
    EXPECT_EQ(app::res_txt(111), "Auf");
    app::state().sprache = 0;
    EXPECT_EQ(app::res_txt(111), "Open");
    // The version is checked on the first load only.
    EXPECT_EQ(boxes_->asked.size(), 1u);
}

TEST_F(ResTxtTest, DoubleTextIsReportedAndTheLaterOneWins) {
    build(crlf_lines({"301\tx\t1", "100\tFirst", "100\tSecond", "101\tOther"}));
    boxes_->answer(vbOK);
    // The report does not stop the load: the second record overwrites the first, and the records
    // after it are still read.
    EXPECT_EQ(app::res_txt(100), "Second");
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_EQ(boxes_->asked[0].text, "Double text at 100");
    EXPECT_EQ(boxes_->asked[0].flags & vbCritical, vbCritical);
    EXPECT_EQ(app::res_txt(101), "Other");
}

TEST_F(ResTxtTest, TableEndsAtTheLastRecordsNumber) {
    // The upper bound is the number of the last record, not the highest number in the file.
    // Records above it cannot be looked up, so a text form needs ascending numbers for all its
    // texts to be reachable.
    build_fixture("not_ascending.txt");
    EXPECT_EQ(app::res_txt(100), "First");
    EXPECT_EQ(app::res_txt(200), "Second");
    EXPECT_EQ(app::res_txt(300), "Missing text 300");
}

TEST_F(ResTxtTest, NumbersBeyondTheFirstTableSizeAreFound) {
    build(crlf_lines({"301\tx\t1", "999\tA", "1500\tB", "32767\tC"}));
    EXPECT_EQ(app::res_txt(999), "A");
    EXPECT_EQ(app::res_txt(1500), "B");
    EXPECT_EQ(app::res_txt(32767), "C");
    // One past the largest 16-bit number. Cut down to 16 bits it would become -32768 and give an
    // empty text, so the number must stay wide until it has been compared with the table's end.
    EXPECT_EQ(app::res_txt(32768), "Missing text 32768");
}

TEST_F(ResTxtTest, MissingLanguageFileIsFatal) {
    boxes_->answer(vbOK);
    // The hook returns here, so the lookup has to finish as well and hands back the missing-text
    // form.
    EXPECT_EQ(app::res_txt(5), "Missing text 5");
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_EQ(boxes_->asked[0].text, "File pelmoro.res not found");
    EXPECT_EQ(boxes_->asked[0].flags & vbCritical, vbCritical);
    EXPECT_EQ(fatal_calls_, 1);
}

TEST_F(ResTxtTest, LanguageFilesAreFoundWhateverTheirLetterCase) {
    build_fixture("sample.txt");
    platform::rename_file("pelmoro.res", "PELMORO.RES");
    // The expected "First text" proves that both files were found: the text comes from the
    // language file, the changed word from the list.
    dir_.write("Pelmoro.Rep", "Last\tFirst\r\n");
    EXPECT_EQ(app::res_txt(140), "First text");
    EXPECT_TRUE(boxes_->asked.empty());
}

TEST_F(ResTxtTest, DamagedLanguageFileGivesMissingTextsWithoutMessage) {
    build_fixture("sample.txt");
    const std::string good = dir_.read("pelmoro.res");
    // The file starts with a two-byte header length, low byte first, followed by the header. The
    // sample's header has 25 characters, so the records begin at offset 27. Taking the low byte
    // alone is right only while the high byte is 0, which the next line asserts.
    const size_t header_end = 2 + static_cast<unsigned char>(good[0]);
    ASSERT_EQ(good[1], 0);
    app::state().txt_fehlt_melden = true; // not even then

    std::vector<std::pair<std::string, std::string>> damaged;
    // A record is a two-byte number, a two-byte length and the text. The cuts leave an empty file,
    // half a header length, part of the header, half a record number, half a record length, a
    // record without its text, and a last record one byte short.
    for (size_t cut : {size_t{0}, size_t{1}, size_t{5}, header_end + 1, header_end + 3,
                       header_end + 4, good.size() - 1})
        damaged.push_back({"cut at " + std::to_string(cut), good.substr(0, cut)});
    std::string negative_number = good;
    // Both bytes of the first record's number become 0xFF, which reads as -1 in a signed 16-bit
    // value.
    negative_number[header_end] = '\xFF';
    negative_number[header_end + 1] = '\xFF';
    damaged.push_back({"negative number", negative_number});
    std::string negative_length = good;
    // The high byte of the first record's length; 0x80 sets the sign bit.
    negative_length[header_end + 3] = '\x80';
    damaged.push_back({"negative length", negative_length});
    std::string negative_header = good;
    negative_header[1] = '\xFF';
    damaged.push_back({"negative header length", negative_header});

    for (const auto& [what, data] : damaged) {
        dir_.write("pelmoro.res", data);
        app::res_txt_reset();
        // Damage anywhere rejects the whole file. In the longest cut just the last record is
        // incomplete, yet text 100, which lies before it, is not served either.
        EXPECT_EQ(app::res_txt(100), "Missing text 100") << what;
        // The table stayed unloaded: once the file is whole again, the next lookup loads it.
        dir_.write("pelmoro.res", good);
        EXPECT_EQ(app::res_txt(100), "Value # and #") << what;
    }
    EXPECT_TRUE(boxes_->asked.empty());
    EXPECT_EQ(fatal_calls_, 0);
}

TEST_F(ResTxtTest, ReadsTheScrambledFileBuiltFromTheTextForm) {
    build_fixture("sample.txt");
    const std::string raw = dir_.read("pelmoro.res");
    const std::string header = "301\tkept\tDeutsch\tItaliano";
    ASSERT_GE(raw.size(), 2 + header.size());
    // The length bytes are stored plain; just the text is scrambled. Rotated, the 25 (0x19) would
    // read 0xC8.
    EXPECT_EQ(static_cast<unsigned char>(raw[0]), header.size());
    EXPECT_EQ(raw[1], 0);
    // "3" (0x33) rotated three bits to the left is 0x99.
    EXPECT_EQ(static_cast<unsigned char>(raw[2]), 0x99);
    EXPECT_EQ(raw.find("Value"), std::string::npos);
    EXPECT_EQ(raw.find("Deutsch"), std::string::npos);

    EXPECT_EQ(app::res_txt(140), "Last text");
    app::state().sprache = 1;
    EXPECT_EQ(app::res_txt(130), "&Datei \xF6" "ffnen");
}

TEST(Satzanfang, TheFirstLetterBecomesUpperCase) {
    // Just the first character can change, and only if it is a lower-case letter. The umlaut 0xE4
    // maps to 0xC4, which a conversion limited to ASCII would miss; digits, brackets and the empty
    // text pass through.
    const std::pair<std::string, std::string> faelle[] = {
        {"den Track von GPS an die Liste anh\xE4ngen?", "Den Track von GPS an die Liste anh\xE4ngen?"},
        {"\xE4ndern?", "\xC4ndern?"},
        {"Append the track of GPS to the list?", "Append the track of GPS to the list?"},
        {"12 Punkte", "12 Punkte"},
        {"(GPS)", "(GPS)"},
        {"", ""},
    };
    for (const auto& [text, satz] : faelle) EXPECT_EQ(app::satzanfang(text), satz) << text;
}

TEST(ResScramble, RotationIsUndoneForEveryByte) {
    std::string all;
    for (int c = 0; c < 256; ++c) all.push_back(static_cast<char>(c));
    const std::string scrambled = app::res_scramble(all);
    EXPECT_EQ(app::res_unscramble(scrambled), all);
    // The string holds each byte at the index of its own value, so scrambled[x] is the image of x.
    // The three bits pushed out at the top return at the bottom: 0x80 becomes 0x04, and 0xE1
    // (11100001) becomes 00001111, or 0x0F.
    EXPECT_EQ(static_cast<unsigned char>(scrambled[0x01]), 0x08);
    EXPECT_EQ(static_cast<unsigned char>(scrambled[0x80]), 0x04);
    EXPECT_EQ(static_cast<unsigned char>(scrambled[0xE1]), 0x0F);
}

TEST_F(ResTxtTest, LanguageFileRoundTripsToTheTextForm) {
    build_fixture("sample.txt");
    std::string header;
    std::vector<app::ResRecord> records;
    app::res_read_image(dir_.read("pelmoro.res"), header, records);
    EXPECT_EQ(header, "301\tkept\tDeutsch\tItaliano");

    std::vector<std::string> lines;
    ASSERT_TRUE(platform::read_lines("pelmoro.txt", lines));
    std::vector<app::ResRecord> expected;
    // Starts behind the header line. Blank lines produce no record, so they are skipped here as
    // well to keep both lists in step.
    for (size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        size_t t = lines[i].find('\t');
        // Everything after the first TAB is one text, further language columns included; the split
        // into columns is left to the loading. A line without TAB is a record with an empty text.
        expected.push_back({platform::CInt(platform::Val(lines[i].substr(0, t))),
                            t == std::string::npos ? "" : lines[i].substr(t + 1)});
    }
    // Has to be an ASSERT, because the loop below indexes both lists by the same position.
    ASSERT_EQ(records.size(), expected.size());
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].number, expected[i].number) << "record " << i;
        EXPECT_EQ(records[i].text, expected[i].text) << "record " << i;
    }
}

// --- Rebuild on start with the command-line word ---

TEST_F(ResTxtTest, RebuildWhenTheTextFormIsNewer) {
    build(crlf_lines({"301\tx\t1", "1\tOld"}));
    dir_.write("pelmoro.txt", crlf_lines({"301\tx\t1", "1\tNew"}));
    // The language file still holds "Old" and is now the older of the two, the condition under
    // which the rebuild is offered.
    set_times(2000000000, 1000000000);
    app::state().command_line = app::res_rebuild_word;

    boxes_->answer(vbOK);
    EXPECT_EQ(app::res_txt(1), "New");
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_EQ(boxes_->asked[0].text, "File pelmoro.res updated");
    // The lowest three bits hold the choice of buttons; the mask drops the icon and other options.
    EXPECT_EQ(boxes_->asked[0].flags & 7, vbOKCancel);
    EXPECT_EQ(boxes_->beeps, 1);
    EXPECT_TRUE(app::state().txt_fehlt_melden);
}

TEST_F(ResTxtTest, RebuildCancelledLeavesTheFileUnchanged) {
    build(crlf_lines({"301\tx\t1", "1\tOld"}));
    const std::string old = dir_.read("pelmoro.res");
    dir_.write("pelmoro.txt", crlf_lines({"301\tx\t1", "1\tNew"}));
    set_times(2000000000, 1000000000);
    app::state().command_line = app::res_rebuild_word;

    boxes_->answer(vbCancel);
    // After Cancel the lookup goes on with the existing file, so the old text is the right answer.
    EXPECT_EQ(app::res_txt(1), "Old");
    EXPECT_EQ(dir_.read("pelmoro.res"), old);
    EXPECT_EQ(boxes_->beeps, 0);
}

TEST_F(ResTxtTest, OlderTextFormRebuildsNothingButReportsMissingTexts) {
    build(crlf_lines({"301\tx\t1", "1\tOld"}));
    set_times(1000000000, 2000000000);
    app::state().command_line = app::res_rebuild_word;

    EXPECT_EQ(app::res_txt(1), "Old");
    EXPECT_TRUE(boxes_->asked.empty());
    // The rebuild word alone turns the reports on, whether or not anything is rebuilt. The box for
    // text 2 below follows from that.
    EXPECT_TRUE(app::state().txt_fehlt_melden);
    boxes_->answer(vbOK);
    EXPECT_EQ(app::res_txt(2), "Missing text 2");
    EXPECT_EQ(boxes_->asked.size(), 1u);
}

TEST_F(ResTxtTest, RebuildOnlyForTheWholeCommandLine) {
    build(crlf_lines({"301\tx\t1", "1\tOld"}));
    dir_.write("pelmoro.txt", crlf_lines({"301\tx\t1", "1\tNew"}));
    set_times(2000000000, 1000000000);
    // The comparison is for equality, not for a word within the line, so the newer text form is
    // ignored and the reports stay off.
    app::state().command_line = std::string(app::res_rebuild_word) + " x";
    EXPECT_EQ(app::res_txt(1), "Old");
    EXPECT_FALSE(app::state().txt_fehlt_melden);
}

TEST_F(ResTxtTest, RebuildCreatesAMissingLanguageFile) {
    dir_.write("pelmoro.txt", crlf_lines({"301\tx\t1\tDeutsch", "1\tOne\tEins"}));
    app::state().command_line = app::res_rebuild_word;
    // The header names one extra language, so 1 is in range and survives the first load after the
    // rebuild.
    app::state().sprache = 1;
    boxes_->answer(vbOK);
    EXPECT_EQ(app::res_txt(1), "Eins");
    EXPECT_TRUE(platform::file_exists("pelmoro.res"));
}

TEST_F(ResTxtTest, RebuildWithoutTextForm) {
    // No language file and no text form: the rebuild fails, the lookup ends silently.
    app::state().command_line = app::res_rebuild_word;
    // Differs from the plain missing file, which shows a box and calls the fatal hook: with the
    // rebuild word set, the failed rebuild ends the load before either happens.
    EXPECT_EQ(app::res_txt(1), "Missing text 1");
    EXPECT_TRUE(boxes_->asked.empty());
    EXPECT_EQ(fatal_calls_, 0);

    // With a language file the missing text form leaves nothing to rebuild.
    build(crlf_lines({"301\tx\t1", "1\tOld"}));
    platform::remove_file("pelmoro.txt");
    // The command line still holds the rebuild word, so the fresh first load goes through the
    // rebuild check again, this time with a language file present.
    app::res_txt_reset();
    EXPECT_EQ(app::res_txt(1), "Old");
    EXPECT_TRUE(boxes_->asked.empty());
}

TEST_F(ResTxtTest, FailedRebuildKeepsTheOldLanguageFile) {
    build(crlf_lines({"301\tx\t1", "100\tOld"}));
    const std::string old = dir_.read("pelmoro.res");
    dir_.write("pelmoro.txt", fixture("number_out_of_range.txt"));
    set_times(2000000000, 1000000000);
    app::state().command_line = app::res_rebuild_word;

    boxes_->answer(vbOK);
    // A failed rebuild does not fall back to the old file for this lookup, although that file
    // holds a text 100 and stays byte for byte as it was.
    EXPECT_EQ(app::res_txt(100), "Missing text 100");
    EXPECT_EQ(boxes_->asked.size(), 1u); // the question only, no message about the failure
    EXPECT_EQ(dir_.read("pelmoro.res"), old);
    EXPECT_EQ(fatal_calls_, 0);
}

// --- The shipped text form ---

TEST_F(ResTxtTest, ShippedTextFormBuildsWithUniqueAscendingNumbers) {
    std::string raw;
    ASSERT_TRUE(platform::read_file(std::string(PELMORO_TEST_DATA) + "/../../data/pelmoro.txt", raw));
    // Looks at each CR and LF from its own side, so a lone one of either kind is found. The bounds
    // tests come first to keep i - 1 and i + 1 inside the string.
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\n') ASSERT_TRUE(i > 0 && raw[i - 1] == '\r') << "lone LF at byte " << i;
        if (raw[i] == '\r') ASSERT_TRUE(i + 1 < raw.size() && raw[i + 1] == '\n') << "lone CR at byte " << i;
    }
    ASSERT_TRUE(raw.size() >= 2 && raw.substr(raw.size() - 2) == "\r\n") << "last line has no CR LF";

    dir_.write("pelmoro.txt", raw);
    std::vector<std::string> lines;
    ASSERT_TRUE(platform::read_lines("pelmoro.txt", lines));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].substr(0, 4), "301\t");

    std::vector<int> numbers;
    for (size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        // Without a TAB, find gives npos and the whole line is taken as the number field. The two
        // checks below ensure that it is non-empty and all digits before std::stoi, which throws
        // on text it cannot convert.
        const std::string field = lines[i].substr(0, lines[i].find('\t'));
        ASSERT_FALSE(field.empty()) << "line " << i + 1;
        ASSERT_EQ(field.find_first_not_of("0123456789"), std::string::npos) << "line " << i + 1;
        const int n = std::stoi(field);
        // Strictly greater, so a repeated number fails as well as a descending one. Both would
        // cost texts at load time: the later duplicate wins, and the last number ends the table.
        if (!numbers.empty())
            EXPECT_GT(n, numbers.back()) << "line " << i + 1 << " does not ascend";
        numbers.push_back(n);
    }
    ASSERT_NO_THROW(app::res_build_file("pelmoro.txt", "pelmoro.res", true));

    app::AppState& st = app::state();
    // Must come before the loop, as this lookup loads the table and so sets the sprachen_anz that
    // bounds it.
    EXPECT_EQ(app::res_txt(1520).substr(0, 8), "The file");
    EXPECT_EQ(st.lang_menu, (std::vector<std::string>{"Deutsch"}));
    // Runs up to and including sprachen_anz because column 0 is not counted in it: one named
    // language means two passes.
    for (int16_t lang = 0; lang <= st.sprachen_anz; ++lang) {
        st.sprache = lang;
        for (int n : numbers) {
            if (n == 12) continue;
            // rfind with position 0 can match at the very start only, so a text that merely
            // contains these words further on does not fail.
            EXPECT_NE(app::res_txt(n).rfind("Missing text", 0), 0u) << "text " << n;
        }
    }
    EXPECT_TRUE(boxes_->asked.empty());
}

TEST(ShippedTexts, LoadedOnceTheyServeEveryFolder) {
    testsupport::ScriptedBoxesScope boxes;
    app::reset_state();
    // Has to run before the folder changes. Afterwards the lookups must live on the loaded table,
    // since a new load by bare name would find no language file in the empty folder and show a
    // box.
    testsupport::load_shipped_texts();
    testsupport::TempDir elsewhere; // no language file here
    testsupport::CurrentFolderScope here(elsewhere.path());
    EXPECT_EQ(app::res_txt(1520).substr(0, 8), "The file");
    EXPECT_EQ(app::res_txt(1010, "Datum.ini", "/x"), "File Datum.ini not found in folder /x");
    EXPECT_TRUE(boxes->asked.empty());
    // No fixture cleans up here, so the loaded table is dropped by hand to keep it from later
    // tests.
    app::res_txt_reset();
    app::reset_state();
}

} // namespace

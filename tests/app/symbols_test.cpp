// Waypoint symbol tables: loading, queries, commands, write-back, received symbols, editor list.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "app/restxt.h"
#include "app/state.h"
#include "app/symbols.h"
#include "platform/boxes.h"
#include "platform/files.h"
#include "support/scripted_boxes_fixture.h"
#include "support/temp_dir.h"

namespace {

// A small table of set 1 (file SYMBOL_2.INI, here in lower case): a two-word name with a
// two-word alias, a one-word line, a device code from 8000 on, a code given twice, a blank
// line and gaps (codes 2, 4, 6 and 8 are free).
const char kSet1[] =
    "00 dot Dot\r\n"
    "03 hs Big house \\ Residence Home\r\n"
    "05:00FF x\r\n"
    "01 old Old\r\n"
    "01 house House\r\n"
    "07 a\n"
    "\r\n"
    "09:8000 neg Negative code\r\n";

// Gives a test its own temporary folder as the current one, a freshly built language file and
// scripted message boxes. A test writes a symbol file there, sets gps_symbolsatz and then queries.
// The table is loaded by the query, not by setting the number, so the file must be in place first.
class Symbols : public ::testing::Test {
protected:
    Symbols() : cwd_(dir_.path()) {
        // State and texts are shared by the whole process. Without the resets a table or language
        // left by an earlier test could still answer here.
        app::reset_state();
        app::res_txt_reset();
        app::res_build_file(std::string(PELMORO_TEST_DATA) + "/../../data/pelmoro.txt",
                            dir_.file("pelmoro.res"), false);
    }
    ~Symbols() override {
        app::res_txt_reset();
        app::reset_state();
    }
    // symb_ext returns a text and a number together, and the mode decides which of them carries
    // the answer, hence one helper for either part.
    static std::string text(int32_t key, int16_t mode) { return app::symb_ext(key, mode).text; }
    static int32_t num(int32_t key, int16_t mode) { return app::symb_ext(key, mode).num; }

    // The order of these members matters: cwd_ is built from dir_.path(), so dir_ must come first.
    // Destruction runs in reverse, so cwd_ goes before the folder it points to.
    testsupport::TempDir dir_;
    testsupport::CurrentFolderScope cwd_;
    testsupport::ScriptedBoxesScope boxes_;
};

TEST_F(Symbols, NoSymbolSetGivesOutOfRangeValues) {
    app::state().gps_symbolsatz = 0;
    for (int16_t mode : {0, 1, 11, 12, 13}) EXPECT_EQ(text(0, mode), "?") << mode;
    EXPECT_EQ(num(0, 2), 0);
    EXPECT_EQ(num(0, 3), -1);
    EXPECT_EQ(num(0, 31), -1);
    EXPECT_EQ(num(0, 32), -1);
    EXPECT_EQ(text(0, 99), "");
    EXPECT_EQ(app::symb_ext(5, std::string("x")).text, "");
    // The result is display mode * 256 + symbol code. Without a table the code is -1, so mode 1
    // gives 256 - 1 = 255, and no box is shown.
    EXPECT_EQ(app::symb_frage(5, 1, "WP"), 1 * 256 - 1);
    EXPECT_TRUE(boxes_->asked.empty());
}

TEST_F(Symbols, QueriesOfALoadedTable) {
    // The name is in lower case on purpose: set 1 must find its file although the program itself
    // spells such names in capitals.
    dir_.write("symbol_2.ini", kSet1);
    app::state().gps_symbolsatz = 1;
    struct Case {
        int32_t key;
        int16_t mode;
        std::string text;
    };
    // Modes 0 and 1 pad the short name to five places, so a line without one starts with blanks.
    // Mode 12 gives the name and mode 13 the alias, which falls back to the name for code 0 but
    // stays empty for the one-word lines. A free code inside the table (2) gives an empty name, a
    // code past the highest (10) gives "?". Mode 11 takes a line position instead of a code:
    // positions 3 and 4 both hold code 1 and show its later definition.
    const Case texts[] = {
        {0, 0, "  dot"},   {1, 1, "house House"},        {3, 1, "   hs Big house"},
        {3, 13, "Residence Home"}, {3, 12, "Big house"}, {0, 13, "Dot"},
        {5, 12, "x"},      {5, 13, ""},                  {5, 0, "     "},
        {7, 12, "a"},      {7, 13, ""},                  {9, 12, "Negative code"},
        {2, 12, ""},       {10, 0, "?"},                 {10, 1, "?"},
        {10, 12, "?"},     {10, 13, "?"},                {1, 11, "   hs Big house"},
        {3, 11, "house House"}, {4, 11, "house House"},  {7, 11, "?"},
        {0, 4, "1/9"},     {0, 99, ""},
    };
    for (const Case& c : texts) EXPECT_EQ(text(c.key, c.mode), c.text) << c.key << " mode " << c.mode;
    struct NumCase {
        int32_t key;
        int16_t mode;
        int32_t num;
    };
    // Mode 2 gives the device code as a signed 16-bit number, so 8000 hex reads as -32768, and a
    // free code gives -1. Mode 3 turns a code into its line position, the last one if the code
    // occurs twice (1 gives 4). Mode 31 goes from position to code, mode 32 from device code to
    // code. Code 1 has no device code in the file and is found under its own number, while -1 does
    // not match the free codes.
    const NumCase nums[] = {
        {0, 2, 0},   {5, 2, 255}, {9, 2, -32768}, {2, 2, -1},  {10, 2, 0},
        {1, 3, 4},   {3, 3, 1},   {2, 3, -1},     {8, 3, -1},  {10, 3, -1},
        {0, 31, 0},  {3, 31, 1},  {6, 31, 9},     {7, 31, -1},
        {255, 32, 5}, {-32768, 32, 9}, {2, 32, -1}, {-1, 32, -1}, {1, 32, 1},
    };
    for (const NumCase& c : nums) EXPECT_EQ(num(c.key, c.mode), c.num) << c.key << " mode " << c.mode;
    EXPECT_TRUE(boxes_->asked.empty());
}

TEST_F(Symbols, CommandsAndWriteBack) {
    dir_.write("SYMBOL_2.INI", kSet1);
    app::state().gps_symbolsatz = 1;
    // With a text, negative keys are commands: -1 and -13 search without regard to case, -13 among
    // the aliases. A miss and an empty text give 0, the same number as symbol 0, so callers cannot
    // tell them apart by the result.
    EXPECT_EQ(app::symb_ext(-1, std::string("HOUSE")).num, 1);
    EXPECT_EQ(app::symb_ext(-1, std::string("")).num, 0);
    EXPECT_EQ(app::symb_ext(-1, std::string("none")).num, 0);
    EXPECT_EQ(app::symb_ext(-13, std::string("residence home")).num, 3);
    EXPECT_EQ(app::symb_ext(-13, std::string("Flag, Blue")).num, 0);
    // Keys from 100000 up replace the alias of code key - 100000, here code 3. The change stays in
    // memory until the table is written back with -15.
    app::symb_ext(100003, std::string("Home"));
    EXPECT_EQ(text(3, 13), "Home");
    app::symb_ext(100050, std::string("beyond"));  // outside the table: nothing happens

    // Added symbols take the free codes from 0 up and are appended to the file at once.
    EXPECT_EQ(app::symb_ext(0x123, std::string("Wp 1")).num, 2);
    // Line breaks and the backslash in a received name each become a blank. Otherwise the name
    // could start a line of its own in the file or split off an alias.
    EXPECT_EQ(app::symb_ext(0x456, std::string("Wp\r\n99 evil \\ x")).num, 4);
    EXPECT_EQ(text(2, 1), "?? <Wp 1>");
    EXPECT_EQ(num(2, 2), 0x123);
    // The table had seven entries at positions 0 to 6, so the first added symbol stands at
    // position 7 although its code is 2.
    EXPECT_EQ(num(2, 3), 7);
    EXPECT_EQ(num(0x456, 32), 4);
    EXPECT_EQ(dir_.read("SYMBOL_2.INI"),
              std::string(kSet1) + "02:0123 ?? <Wp 1>\r\n04:0456 ?? <Wp  99 evil   x>\r\n");

    // Key -15 rewrites the whole file from memory in line order. The blank line goes, short names
    // are padded, and both lines of code 1 come out with the later definition, so "old" is lost.
    // Names without an alias get a bare backslash.
    app::symb_ext(-15, std::string());
    EXPECT_EQ(dir_.read("SYMBOL_2.INI"),
              "00   dot Dot\r\n"
              "03    hs Big house \\ Home\r\n"
              "05:00FF       x \\ \r\n"
              "01 house House\r\n"
              "01 house House\r\n"
              "07       a \\ \r\n"
              "09:8000   neg Negative code\r\n"
              "02:0123 ?? <Wp 1>\r\n"
              "04:0456 ?? <Wp  99 evil   x>\r\n");
    EXPECT_TRUE(boxes_->asked.empty());

    // Read back after a change of set: the added symbols keep their device codes.
    app::state().gps_symbolsatz = 0;
    // Setting the number alone loads nothing. This query makes symb_ext see set 0, so that the
    // return to set 1 reads the file again instead of using the table in memory.
    text(0, 0);
    app::state().gps_symbolsatz = 1;
    EXPECT_EQ(num(0x123, 32), 2);
    EXPECT_EQ(text(3, 13), "Home");
}

// A symbol table without write rights of its own (mode 444, refused also to the
// administrator) is not written, neither a symbol added nor the table written back: the error
// names the file in the chosen language, and the file stays as it was.
TEST_F(Symbols, ATableThatMayNotBeWrittenStaysAsItWas) {
    const std::string datei = dir_.write("SYMBOL_2.INI", kSet1);
    ASSERT_EQ(::chmod(datei.c_str(), 0444), 0);
    for (int16_t sprache : {int16_t{0}, int16_t{1}}) {
        SCOPED_TRACE(sprache);
        app::state().sprache = sprache;
        // The texts must be dropped after the language changes, so that the message and the
        // expected text are both read in the new one.
        app::res_txt_reset();
        app::state().gps_symbolsatz = 0;
        // Drops the table by a query under set 0, so that the second language does not start from
        // whatever the first pass left in memory.
        text(0, 0);
        app::state().gps_symbolsatz = 1;
        boxes_->asked.clear();
        // Two answers for two failing writes: the append of the new symbol and the write-back of
        // the table.
        boxes_->answer(platform::vbOK);
        boxes_->answer(platform::vbOK);
        app::symb_ext(0x123, std::string("Wp 1"));
        app::symb_ext(-15, std::string());
        ASSERT_EQ(boxes_->asked.size(), 2u);
        for (const auto& q : boxes_->asked) EXPECT_EQ(q.text, app::res_txt(10130, datei) + " in symb_ext");
        EXPECT_EQ(dir_.read("SYMBOL_2.INI"), kSet1);
    }
    ::chmod(datei.c_str(), 0644);
    app::state().sprache = 0;
}

TEST_F(Symbols, GarminSetKeepsEveryDeviceCode) {
    dir_.write("SYMBOL_3.INI", "00 anchor Anchor\r\n02:2000 hwy Interstate \\ Interstate Hwy\r\n");
    app::state().gps_symbolsatz = 2;
    EXPECT_EQ(num(0x2000, 32), 2);
    // Code 1 is the first gap between 0 and 2. Its line still goes to the end of the file, so file
    // order and code order differ from here on.
    EXPECT_EQ(app::symb_ext(0x4000, std::string("Apt")).num, 1);
    app::symb_ext(-15, std::string());
    // Unlike set 1, this set writes the device code even where it equals the symbol code, as in
    // "00:0000". A short name longer than five letters is not cut.
    EXPECT_EQ(dir_.read("SYMBOL_3.INI"),
              "00:0000 anchor Anchor\r\n02:2000    hwy Interstate \\ Interstate Hwy\r\n01:4000 ?? <Apt>\r\n");
}

TEST_F(Symbols, MissingFileIsReportedOnce) {
    app::state().gps_symbolsatz = 3;
    // A single answer is scripted although several calls follow: the failed load is remembered and
    // not reported again.
    boxes_->answer(platform::vbOK);
    EXPECT_EQ(text(0, 0), "?");
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_EQ(boxes_->asked[0].text, app::res_txt(1010, "SYMBOL_4.INI", platform::current_folder()));
    // The mask 0x70 keeps the icon bits of the box style and leaves out the buttons.
    EXPECT_EQ(boxes_->asked[0].flags & 0x70, platform::vbCritical);
    EXPECT_EQ(num(0, 3), -1);
    EXPECT_EQ(app::symb_ext(7, std::string("x")).text, "");
    // Writing back without a loaded table must do nothing; the last check proves that no empty
    // file is created.
    EXPECT_EQ(app::symb_ext(-15, std::string()).text, "");
    EXPECT_EQ(boxes_->asked.size(), 1u);
    EXPECT_FALSE(platform::file_exists(dir_.file("SYMBOL_4.INI")));
}

TEST_F(Symbols, DamagedInputIsReportedAndNeverCrashes) {
    struct Case {
        std::string file;
        bool reported;
    };
    // The reported cases are a device code that is not hexadecimal, a negative symbol code, one
    // that is too large, and a device code of five digits, which does not fit 16 bits. The binary
    // case gives its length explicitly because a plain C string would end at the zero byte.
    const Case cases[] = {
        {"00 dot Dot\r\n01:zz bad\r\n", true},
        {"00 dot Dot\r\n-3 neg Neg\r\n", true},
        {"00 dot Dot\r\n99999 big Big\r\n", true},
        {"00 dot Dot\r\n01:12345 long Long\r\n", true},
        {std::string("\x01\x02\xff\xfe\x00zz\r\n\x80\x81 \x82\r\n", 14) + "02 ok Ok\r\n", false},
        {"", false},
    };
    for (const Case& c : cases) {
        // The set number is 1 in every pass, so without this reset the table of the previous case
        // would stay loaded.
        app::reset_state();
        boxes_->asked.clear();
        dir_.write("SYMBOL_2.INI", c.file);
        app::state().gps_symbolsatz = 1;
        if (c.reported) boxes_->answer(platform::vbOK);
        text(0, 12);
        // The repeated query shows that a damaged file is reported once and not on each access.
        text(0, 12);
        ASSERT_EQ(boxes_->asked.size(), c.reported ? 1u : 0u) << c.file;
        if (c.reported) {
            const std::string& t = boxes_->asked[0].text;
            // The ending " in symb_ext" is 12 characters long.
            EXPECT_EQ(t.substr(t.size() - 12), " in symb_ext") << t;
        }
    }
    // A negative code in a query is a failure as well.
    boxes_->asked.clear();
    boxes_->answer(platform::vbOK);
    EXPECT_EQ(text(-5, 12), "");
    EXPECT_EQ(boxes_->asked.size(), 1u);
}

TEST_F(Symbols, SymbFrage) {
    dir_.write("SYMBOL_3.INI", "00:0012 wpt Waypoint\r\n01:2000 hwy Interstate\r\n");
    app::state().gps_symbolsatz = 2;
    // Display modes of the full set: 1 stays, 5 becomes 2, anything else 0.
    EXPECT_EQ(app::symb_frage(0x2000, 1, "A"), 256 + 1);
    // Display mode 5 is stored as 2, so the result is 2 * 256 + code 1 = 513.
    EXPECT_EQ(app::symb_frage(0x2000, 5, "A"), 512 + 1);
    EXPECT_EQ(app::symb_frage(0x12, 2, "A"), 0);
    EXPECT_EQ(app::symb_frage(0x12, 3, "A"), 0);
    EXPECT_TRUE(boxes_->asked.empty());

    // An unknown symbol: asked once; Yes adds it named after the waypoint.
    boxes_->answer(platform::vbYes);
    // The second box follows the Yes. After No here, the next unknown symbol is added without a
    // question, which the unchanged count of two boxes shows below.
    boxes_->answer(platform::vbNo);
    EXPECT_EQ(app::symb_frage(0x1E05, 1, "Camp"), 256 + 2);
    ASSERT_EQ(boxes_->asked.size(), 2u);
    EXPECT_EQ(boxes_->asked[0].text, app::res_txt(1780, "Camp"));
    EXPECT_EQ(boxes_->asked[0].flags, platform::vbYesNo + platform::vbExclamation);
    EXPECT_EQ(boxes_->asked[1].flags, platform::vbYesNo + platform::vbInformation);
    EXPECT_EQ(app::symb_frage(-1, 1, "High"), 256 + 3);  // 0xFFFF is a symbol like any other
    EXPECT_EQ(boxes_->asked.size(), 2u);
    EXPECT_EQ(text(2, 12), "<Camp>");
    // Here -1 is the real device code FFFF as a signed 16-bit number, though mode 2 also gives -1
    // for a free code.
    EXPECT_EQ(num(3, 2), -1);
    EXPECT_EQ(dir_.read("SYMBOL_3.INI"),
              "00:0012 wpt Waypoint\r\n01:2000 hwy Interstate\r\n02:1E05 ?? <Camp>\r\n03:FFFF ?? <High>\r\n");
}

TEST_F(Symbols, SymbFrageAnsweredNo) {
    dir_.write("SYMBOL_2.INI", "00 dot Dot\r\n01 house House\r\n");
    app::state().gps_symbolsatz = 1;
    // Display modes of the other sets: outside 0 to 2 becomes 0.
    EXPECT_EQ(app::symb_frage(1, 2, "A"), 512 + 1);
    EXPECT_EQ(app::symb_frage(1, 3, "A"), 1);
    EXPECT_EQ(app::symb_frage(1, -1, "A"), 1);
    boxes_->answer(platform::vbNo);
    // A refused symbol loses its display mode too: the whole result is 0, not 2 * 256. The refusal
    // also holds for the next unknown symbol, which is not asked about.
    EXPECT_EQ(app::symb_frage(7, 2, "A"), 0);
    EXPECT_EQ(app::symb_frage(8, 1, "B"), 0);
    EXPECT_EQ(boxes_->asked.size(), 1u);
    EXPECT_EQ(dir_.read("SYMBOL_2.INI"), "00 dot Dot\r\n01 house House\r\n");
}

TEST_F(Symbols, SymbmodeText) {
    EXPECT_EQ(app::symbmode_text(0), app::res_txt(1650) + " + ");
    EXPECT_EQ(app::symbmode_text(2), app::res_txt(1800) + " + ");
    EXPECT_EQ(app::symbmode_text(1), "");
    EXPECT_EQ(app::symbmode_text(7), "");
}

// Records what wp_symbol_list does to the editor. The start value -99 is no valid selection or
// mode, so finding it unchanged proves that the setter was not called.
class FakeEditor : public app::SymbolListTarget {
public:
    void clear() override {
        ++clears;
        items.clear();
    }
    void add(const std::string& text, int32_t code) override { items.emplace_back(text, code); }
    int count() const override { return static_cast<int>(items.size()); }
    void select(int index) override { selected = index; }
    void set_mode(int16_t m) override { mode = m; }

    std::vector<std::pair<std::string, int32_t>> items;
    int clears = 0;
    int selected = -99;
    int mode = -99;
};

TEST_F(Symbols, WpSymbolListFollowsTheFileOrder) {
    dir_.write("SYMBOL_2.INI", kSet1);
    app::state().gps_symbolsatz = 1;
    FakeEditor ed;
    app::wp_symbol_list(ed, 0, 1, 2);
    const std::vector<std::pair<std::string, int32_t>> want = {
        {"  dot Dot", 0}, {"   hs Big house", 3}, {"      x", 5}, {"house House", 1},
        {"house House", 1}, {"      a", 7}, {"  neg Negative code", 9}};
    EXPECT_EQ(ed.items, want);
    // Code 1 stands at positions 3 and 4; the later one is selected, as mode 3 of symb_ext reports
    // it.
    EXPECT_EQ(ed.selected, 4);
    EXPECT_EQ(ed.mode, 2);

    // The same table again: the list stays; a free code selects nothing; mode 5 is no option.
    ed.mode = -99;
    app::wp_symbol_list(ed, 3, 2, 5);
    EXPECT_EQ(ed.clears, 1);
    EXPECT_EQ(ed.selected, -1);
    EXPECT_EQ(ed.mode, -99);
    // A new waypoint (i < 0) selects nothing.
    ed.selected = -99;
    app::wp_symbol_list(ed, -1, 0, 0);
    EXPECT_EQ(ed.selected, -99);
    EXPECT_EQ(ed.mode, -99);
    EXPECT_TRUE(boxes_->asked.empty());
}

TEST_F(Symbols, WithoutATableTheListShowsANoteInsteadOfAnotherProfilesSymbols) {
    dir_.write("SYMBOL_2.INI", kSet1);
    app::state().gps_symbolsatz = 1;
    FakeEditor ed;
    app::wp_symbol_list(ed, 0, 1, 0);
    // More than one entry must be there first, or the single note below would not prove that the
    // list was replaced.
    ASSERT_GT(ed.items.size(), 1u);
    // A profile without a symbol set: the symbols of set 1 go, the note comes.
    app::state().gps_symbolsatz = 0;
    app::wp_symbol_list(ed, 0, 1, 1);
    ASSERT_EQ(ed.items.size(), 1u);
    EXPECT_EQ(ed.items[0].first, app::res_txt(app::txt_kein_symbolsatz));
    // Comparing with res_txt alone would also pass if the text were missing on both sides.
    EXPECT_FALSE(ed.items[0].first.empty());
    EXPECT_EQ(ed.selected, 0);
    EXPECT_EQ(ed.mode, 1);
    // Back to the table: its symbols return.
    app::state().gps_symbolsatz = 1;
    app::wp_symbol_list(ed, 0, 1, 0);
    EXPECT_GT(ed.items.size(), 1u);
    EXPECT_TRUE(boxes_->asked.empty());
}

} // namespace

namespace {

// The shipped tables load without a message, keep their codes below 256 (the low byte of a
// waypoint's mode and symbol), and can be looked up by their GPX names.
TEST(ShippedSymbolTables, LoadAndLookUp) {
    testsupport::CurrentFolderScope cwd(std::string(PELMORO_TEST_DATA) + "/../../data");
    testsupport::ScriptedBoxesScope boxes;
    for (int16_t set = 1; set <= 4; ++set) {
        app::reset_state();
        app::state().gps_symbolsatz = set;
        int32_t lines = 0;
        // Walks the lines by position until mode 31 returns -1. Code and position must agree, so a
        // shipped table has neither gaps nor repeated codes.
        for (;; ++lines) {
            int32_t code = app::symb_ext(lines, 31).num;
            if (code < 0) break;
            EXPECT_LT(code, 256) << set;
            EXPECT_EQ(code, lines) << set;
            std::string name = app::symb_ext(code, 12).text;
            std::string alias = app::symb_ext(code, 13).text;
            EXPECT_FALSE(name.empty()) << set << " " << code;
            EXPECT_EQ(app::symb_ext(-13, alias).num, code) << set << " " << alias;
            // Goes from code to device code and back; two symbols sharing a device code would
            // break this for one of them.
            EXPECT_EQ(app::symb_ext(app::symb_ext(code, 2).num, 32).num, code) << set << " " << name;
        }
        // A table that failed to load would end the loop at once and skip the checks inside it, so
        // a minimum length is required.
        EXPECT_GE(lines, 16) << set;
    }
    // The Garmin set carries the receiver's numbers.
    app::reset_state();
    app::state().gps_symbolsatz = 2;
    EXPECT_EQ(app::symb_ext(app::symb_ext(0x2000, 32).num, 13).text, "Interstate Hwy");
    EXPECT_EQ(app::symb_ext(app::symb_ext(18, 32).num, 13).text, "Waypoint");
    EXPECT_EQ(app::symb_ext(app::symb_ext(-13, std::string("geocache found")).num, 2).num, 8256);
    EXPECT_TRUE(boxes->asked.empty());
    // There is no fixture here to clean up, so the last table must be dropped by hand.
    app::reset_state();
}

} // namespace

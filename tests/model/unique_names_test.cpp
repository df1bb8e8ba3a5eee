// Unique names with the receiver's length limit, the duplicate question's form and answer
// codes, and the shortening of all names with the routes following.
#include "app/restxt.h"
#include "import_fixture.h"
#include "platform/boxes.h"
#include "platform/text.h"

#include <iterator>
#include <set>

using modeltest::ImportTest;
using modeltest::semi;

namespace {

// name_eindeutig counts a name up until neither a waypoint nor a listed name has its key, and
// namen_kuerzen uses the same rule while it cuts long names and corrects the route entries. The
// duplicate question takes its proposed name from the count-up too. Model and app state are
// global, so the length limit is set before a call that depends on it, and boxes and dialogs are
// answered from queues filled beforehand.
class UniqueNames : public ImportTest {};

// A taken name gets its trailing number raised by one, or a 1 appended when it has none, until it
// is free. Leading zeros keep the width (A007 gives A008). When the number needs more room than
// the limit leaves, the stem gives way: ABCDE9 with limit 6 becomes ABCD10.
TEST_F(UniqueNames, CountsUpTheTrailingNumber) {
    struct Case {
        std::vector<std::string> taken; // names in the list
        std::string liste;              // further names that count as taken
        int16_t limit;
        std::string name, komm;
        std::string expected;
    };
    // In the long digit runs the front part is only carried along: X1234567890123 splits into
    // X1234 and 567890123, which becomes 567890124. In X999999999999 the last nine nines grow to
    // 1000000000, ten digits behind an unchanged X999.
    const Case cases[] = {
        {{}, "", 10, "FREE", "", "FREE"},
        {{"NAME"}, "", 10, "NAME", "", "NAME1"},
        {{"NAME", "NAME1"}, "", 10, "NAME", "", "NAME2"},
        {{"NAME"}, "\tNAME1\t", 10, "NAME", "", "NAME2"},
        {{}, "\tLISTED\t", 10, "LISTED", "", "LISTED1"},
        {{"WP09"}, "", 10, "WP09", "", "WP10"},
        {{"WP99"}, "", 10, "WP99", "", "WP100"},
        {{"A007"}, "", 10, "A007", "", "A008"},
        {{"ABCDEF"}, "", 6, "ABCDEF", "", "ABCDE1"},
        {{"ABCDE9"}, "", 6, "ABCDE9", "", "ABCD10"},
        {{"A9"}, "", 2, "A9", "", "10"},
        {{"A9", "10", "11"}, "", 2, "A9", "", "12"},
        // keys compare without regard to letter case; a tag makes another key
        {{"camp"}, "", 10, "CAMP", "", "CAMP1"},
        {{"CAMP"}, "", 10, "CAMP", "@B12 x", "CAMP"},
        // a digit run longer than nine digits: only its last nine count
        {{"X1234567890123"}, "", 20, "X1234567890123", "", "X1234567890124"},
        {{"X999999999999"}, "", 20, "X999999999999", "", "X9991000000000"},
    };
    for (const Case& c : cases) {
        model::reset_state();
        for (const std::string& n : c.taken) add_wp(n);
        app::state().gps_name_len = c.limit;
        std::string name = c.name;
        EXPECT_TRUE(model::name_eindeutig(name, c.komm, -1, c.liste)) << c.name;
        EXPECT_EQ(name, c.expected) << c.name;
    }
}

// The third argument is the index of the one waypoint whose own key does not count as taken; -1 in
// the other tests leaves out none. With index 1, the CAMP at index 0 is a different waypoint, so
// the name moves on to CAMP1.
TEST_F(UniqueNames, SkipsTheWaypointItselfOnly) {
    add_wp("CAMP");
    add_wp("OTHER");
    std::string n = "CAMP";
    model::name_eindeutig(n, "", 0, "");
    EXPECT_EQ(n, "CAMP");
    n = "CAMP";
    model::name_eindeutig(n, "", 1, "");
    EXPECT_EQ(n, "CAMP1");
}

// A name of digits alone has no stem to cut: 999999 would need seven digits with a limit of six,
// and 99 would need three with a limit of two. The call then shows a box, returns false and leaves
// the name untouched.
TEST_F(UniqueNames, RefusesWhenDigitsOutgrowTheLimit) {
    boxes->answer(platform::vbOK);
    boxes->answer(platform::vbOK);
    for (const char* taken : {"999999", "99"}) {
        model::reset_state();
        add_wp(taken);
        app::state().gps_name_len = static_cast<int16_t>(std::string(taken).size());
        std::string name = taken;
        EXPECT_FALSE(model::name_eindeutig(name, "", -1, ""));
        EXPECT_EQ(name, taken) << "the name stays as it was";
    }
    ASSERT_EQ(boxes->asked.size(), 2u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(2041, "999999"));
}

// Unlike the all-digit names above, A still has a letter to give up, so the refusal comes only
// after 1 to 9 have been tried.
TEST_F(UniqueNames, RefusesWhenEveryNumberIsTaken) {
    // Limit 1: "A" and the digits 1 .. 9 are all taken; "10" no longer fits.
    add_wp("A");
    for (int d = 1; d <= 9; ++d) add_wp(std::to_string(d));
    app::state().gps_name_len = 1;
    boxes->answer(platform::vbOK);
    std::string name = "A";
    EXPECT_FALSE(model::name_eindeutig(name, "", -1, ""));
    EXPECT_EQ(boxes->asked.size(), 1u);
}

// Count-ups that note what they found taken give exactly the names of the plain count-up,
// through runs of taken names, zero-padded numbers that grow a digit, the nine-digit cap, a
// name cut to the receiver's length, letter case, and names that become free again.
TEST_F(UniqueNames, NotedCountUpsGiveTheNamesOfThePlainOne) {
    struct Pattern {
        int16_t limit;
        std::vector<std::string> starts;
    };
    // X999999990 has nine numbers left up to 999999999, where the nine-digit cap takes effect.
    // T0000000097 runs past the taken 98 and 99 to T0000000100, which is free at first because the
    // set's own entry for 100 has one zero more.
    const Pattern patterns[] = {
        {10, {"W1", "W09", "w5", "W", "A 7", " LEAD3", "N0998", "W12"}},
        {6, {"ABCDE9", "ABC1", "XY99", "Q"}},
        {20, {"X999999990", "1234567890123", "T0000000097"}},
        {3, {"A9", "99", "B1"}},
        {0, {"Z8", "Z"}},
    };
    for (const Pattern& pat : patterns) {
        app::state().gps_name_len = pat.limit;
        std::set<std::string> taken_upper;
        for (int i = 0; i < 300; ++i) {
            for (const char* stem : {"W", "N0", "ABC", "XY", "A", "T00000000", "B", "Z"}) {
                taken_upper.insert(platform::UCase(stem + std::to_string(i)));
            }
        }
        taken_upper.insert("X999999990");
        taken_upper.insert("1234567890123");
        // Context 1 takes the set; context 2 also every name ending in 7, context 3 every
        // name ending in 3. Contexts 2 and 3 share the set as a part of their tests.
        auto in_set = [&taken_upper](const std::string& n) {
            // The set is captured by reference, so the copies of this test in taken_in and shared
            // see names added or freed in later steps.
            return taken_upper.count(platform::UCase(n)) != 0;
        };
        // In contexts 2 and 3 the last character alone can make a name taken, so a name that is
        // free in one context may be taken in another. Notes must not be mixed between them.
        auto taken_in = [&](int context) {
            return [in_set, context](const std::string& n) {
                if (in_set(n)) return true;
                const char last = n.empty() ? ' ' : n.back();
                return (context == 2 && last == '7') || (context == 3 && last == '3');
            };
        };
        // Contexts 2 and 3 pass this common test under one name, S, beside their own keys C2 and
        // C3. Context 1 consists of nothing but the set and passes nullptr.
        const model::TakenPart shared{"S", in_set};
        model::NameResume resume;
        std::vector<std::string> found;
        unsigned seed = 777;
        // The fixed seed repeats the same steps on every run. The lowest bits of such a generator
        // have very short periods, so they are shifted out before the remainder. n must not be 0.
        auto next = [&seed](unsigned n) {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 8) % n;
        };
        for (int step = 0; step < 400; ++step) {
            const std::string& start = pat.starts[next(static_cast<unsigned>(pat.starts.size()))];
            const int context = 1 + static_cast<int>(next(3));
            std::string plain = start;
            // The run without notes is the reference. Both runs see the same set, because the name
            // found is inserted only after the comparison.
            const bool plain_ok = model::name_eindeutig_mit(plain, taken_in(context), false);
            std::string noted = start;
            const bool noted_ok =
                model::name_eindeutig_mit(noted, taken_in(context), false, &resume,
                                          "C" + std::to_string(context),
                                          context == 1 ? nullptr : &shared);
            ASSERT_EQ(noted_ok, plain_ok) << start << " limit " << pat.limit << " step " << step;
            ASSERT_EQ(noted, plain) << start << " limit " << pat.limit << " step " << step;
            if (plain_ok) {
                taken_upper.insert(platform::UCase(plain));
                found.push_back(plain);
            }
            // Of the 400 steps, 134 free a name. The 67 even ones among them prefer a name that a
            // count-up gave.
            if (step % 3 == 0 && !taken_upper.empty()) {
                // A taken name becomes free again: now and then one that a count-up gave (in
                // other letters), else any.
                std::string freed;
                if (step % 2 == 0 && !found.empty()) {
                    const size_t k = next(static_cast<unsigned>(found.size()));
                    // The set is cleared through the upper-cased form, but the notes get the name
                    // in lower case and must recognise it all the same.
                    freed = platform::LCase(found[k]);
                    found.erase(found.begin() + static_cast<long>(k));
                } else {
                    auto it = taken_upper.begin();
                    std::advance(it, next(static_cast<unsigned>(taken_upper.size())));
                    freed = *it;
                }
                taken_upper.erase(platform::UCase(freed));
                // The notes have to be told as well: if they still held the name as taken, the
                // noted count-up would step over it while the plain one gives it again.
                resume.freed(freed);
            }
        }
    }
}

// --- The duplicate question ---

class Question : public ImportTest {
protected:
    // Both waypoints are called CAMP and lie 0.01 degree of latitude apart, about 1.11 km, so the
    // basic case is one name at two places.
    void SetUp() override {
        ImportTest::SetUp();
        old_wp.name = "CAMP";
        old_wp.comment = "old";
        old_wp.lat = semi(48);
        old_wp.lon = semi(11);
        old_wp.time = 1000;
        neu = io("CAMP", "new", 48.01, 11);
    }
    model::wayp_rec old_wp;
    model::wayp_io_rec neu;
};

// The code is the chosen option, plus 3 with ohne, plus 3 more when nur is set as well: option 2
// with both gives 2 + 3 + 3 = 8. A caller can therefore read option and scope from one number.
TEST_F(Question, AnswerCodesOfEveryChoiceAndScope) {
    struct Case {
        int16_t wp_sel;
        bool ohne, nur;
        int16_t code;
    };
    const Case cases[] = {
        {0, false, false, 0}, {1, false, false, 1}, {2, false, false, 2},
        {0, true, false, 3},  {1, true, false, 4},  {2, true, false, 5},
        {0, true, true, 6},   {1, true, true, 7},   {2, true, true, 8},
        // nur without ohne counts for nothing
        {1, false, true, 1},
    };
    for (const Case& c : cases) {
        model::ScriptedEinfuegQ::Answer a;
        a.wp_sel = c.wp_sel;
        a.ohne = c.ohne;
        a.nur = c.nur;
        dialog->answer(a);
        model::wayp_io_rec r = neu;
        EXPECT_EQ(model::einfueg_frage(old_wp, r, -1, 0), c.code)
            << c.wp_sel << " " << c.ohne << " " << c.nur;
    }
}

TEST_F(Question, CancelKeepsTheOldWaypointAndTheOptionStays) {
    model::ScriptedEinfuegQ::Answer cancel;
    cancel.cancel = true;
    dialog->answer(cancel);
    model::wayp_io_rec r = neu;
    EXPECT_EQ(model::einfueg_frage(old_wp, r, 5, -1), 0);
    // The next question opens with option 0 chosen: OK alone answers 0.
    dialog->answer(model::ScriptedEinfuegQ::Answer{});
    EXPECT_EQ(model::einfueg_frage(old_wp, r, -1, 0), 0);
}

TEST_F(Question, FormOfAnImportAtAnotherPlace) {
    // The proposal is counted up against the list, not against old_wp. Without this entry CAMP
    // would be free and there would be no CAMP1.
    add_wp("CAMP");
    dialog->answer_code(1);
    model::wayp_io_rec r = neu;
    model::einfueg_frage(old_wp, r, -1, 0);
    ASSERT_EQ(dialog->shown.size(), 1u);
    const model::EinfuegQForm& f = dialog->shown[0];
    EXPECT_EQ(f.caption, app::res_txt(2170, "CAMP"));
    EXPECT_EQ(f.entf, app::res_txt(2110, "1.11", "km"));
    EXPECT_EQ(f.wp_sel2_caption, app::res_txt(2130));
    EXPECT_EQ(f.nur_caption, app::res_txt(2090, "km"));
    EXPECT_TRUE(f.nam_enabled);
    EXPECT_TRUE(f.ohne_visible);
    EXPECT_FALSE(f.ohne);
    EXPECT_TRUE(f.wp_sel0_visible);
    EXPECT_TRUE(f.beschr_a_visible);
    EXPECT_FALSE(f.Abbr_visible);
    EXPECT_EQ(f.nam, "CAMP1") << "the proposal is the next free name";
    EXPECT_EQ(f.kom, "new");
    EXPECT_EQ(f.neunam_farbe, app::state().liste_farbe);
    EXPECT_EQ(f.beschr_a.rfind("CAMP old / ", 0), 0u) << f.beschr_a;
    EXPECT_EQ(f.beschr_n.rfind("CAMP new / ", 0), 0u) << f.beschr_n;
    EXPECT_EQ(r.name, "CAMP") << "only option 2 renames the incoming waypoint";
}

// With different names at one place the caption names both waypoints, a fixed text replaces the
// distance, and the name field is locked because no name is taken twice.
TEST_F(Question, FormAtTheSamePlace) {
    neu = io("HUT", "new", 48, 11);
    neu.lat = old_wp.lat + 3; // the lowest 10 bits do not count
    dialog->answer_code(2);
    model::wayp_io_rec r = neu;
    EXPECT_EQ(model::einfueg_frage(old_wp, r, -1, 0), 2);
    const model::EinfuegQForm& f = dialog->shown.at(0);
    EXPECT_EQ(f.caption, app::res_txt(2160, "CAMP", "HUT"));
    EXPECT_EQ(f.entf, app::res_txt(2100));
    EXPECT_EQ(f.wp_sel2_caption, app::res_txt(2120));
    EXPECT_FALSE(f.nam_enabled);
    EXPECT_EQ(r.name, "HUT") << "at the same place both keep their names";
}

// With -2 as the third argument the caption depends on the distance: 0.01 degree, about 1.1 km,
// gives text 2150 and 0.2 degree, about 22 km, gives 2140. The border lies somewhere between.
TEST_F(Question, CaptionsOfAnUpdateOnlyBatch) {
    const struct {
        double lat;
        int text;
    } cases[] = {{48.01, 2150}, {48.2, 2140}};
    for (const auto& c : cases) {
        dialog->answer_code(1);
        model::wayp_io_rec r = io("CAMP", "x", c.lat, 11);
        model::einfueg_frage(old_wp, r, -2, 0);
        EXPECT_EQ(dialog->shown.back().caption, app::res_txt(c.text, "CAMP"));
    }
}

// With 0 and -1 as the last arguments, option 0 and the old waypoint's description are hidden, and
// the cancel button is the way to back out.
TEST_F(Question, FromTheEditorOptionZeroHiddenAndCancelShown) {
    dialog->answer_code(1);
    model::wayp_io_rec r = neu;
    model::einfueg_frage(old_wp, r, 0, -1);
    const model::EinfuegQForm& f = dialog->shown.at(0);
    EXPECT_FALSE(f.ohne_visible);
    EXPECT_FALSE(f.wp_sel0_visible);
    EXPECT_FALSE(f.beschr_a_visible);
    EXPECT_TRUE(f.Abbr_visible);
    EXPECT_EQ(f.beschr_n, "CAMP new") << "the edited waypoint has no time line";
}

TEST_F(Question, KeepingBothTakesTheTypedNameAndComment) {
    add_wp("CAMP");
    model::ScriptedEinfuegQ::Answer a;
    a.wp_sel = 2;
    a.nam = "CAMPX";
    a.kom = "typed";
    dialog->answer(a);
    model::wayp_io_rec r = neu;
    EXPECT_EQ(model::einfueg_frage(old_wp, r, -1, 0), 2);
    EXPECT_EQ(r.name, "CAMPX");
    EXPECT_EQ(r.comment, "typed");
}

// The typed name is checked after OK without regard to letter case, so "other" meets OTHER and the
// form opens again. The count-up keeps the typed letters, giving other1. Option 2 stays chosen,
// which is why a plain OK returns 2.
TEST_F(Question, ATakenTypedNameAsksAgainWithTheNextFreeName) {
    add_wp("CAMP");
    add_wp("OTHER");
    model::ScriptedEinfuegQ::Answer a;
    a.wp_sel = 2;
    a.nam = "other"; // another waypoint's key, in other letters
    dialog->answer(a);
    dialog->answer(model::ScriptedEinfuegQ::Answer{}); // OK with the new proposal
    model::wayp_io_rec r = neu;
    EXPECT_EQ(model::einfueg_frage(old_wp, r, -1, 0), 2);
    ASSERT_EQ(dialog->shown.size(), 2u);
    EXPECT_EQ(dialog->shown[1].nam, "other1");
    EXPECT_EQ(dialog->shown[1].neunam_farbe, 65535u) << "the name panel turns yellow";
    EXPECT_EQ(r.name, "other1");
}

// --- Shortening all names ---

TEST_F(UniqueNames, ShorteningFollowsTheRoutesAndReports) {
    // Both long names cut to ABCDEF. The first one gets it, the second becomes ABCDE1, and SHORT
    // fits already, so the report counts two.
    add_wp("ABCDEFGH");
    add_wp("ABCDEFXY");
    add_wp("SHORT");
    add_rows();
    model::ModelState& s = model::state();
    s.route.resize(2);
    s.route[0].keys = "ABCDEFGH$SHORT$ABCDEFXY$";
    // The blanks around the first key do not stop it from following its waypoint, and they are
    // gone afterwards. ABCDEFXYZ merely begins with an old name and must stay, so entries are
    // matched whole.
    s.route[1].keys = " ABCDEFXY $ABCDEFXYZ$";
    s.route_max = 1;
    app::state().gps_name_len = 6;
    boxes->answer(platform::vbOK); // the warning
    boxes->answer(platform::vbOK); // the count
    model::namen_kuerzen(false);
    EXPECT_EQ(names(), (std::vector<std::string>{"ABCDEF", "ABCDE1", "SHORT"}));
    EXPECT_EQ(s.route[0].keys, "ABCDEF$SHORT$ABCDE1$");
    EXPECT_EQ(s.route[1].keys, "ABCDE1$ABCDEFXYZ$");
    ASSERT_EQ(boxes->asked.size(), 2u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(2035, 6) + "\r\n\r\n" + app::res_txt(2760));
    EXPECT_EQ(boxes->asked[1].text, app::res_txt(2036, 2));
    EXPECT_TRUE(s.wayp_geaendert);
    expect_rows_match_waypoints();
}

// The argument true drops the warning but not the reports. ABCDEFGH counts as shortened; "a b" has
// room enough but becomes A-B for the receiver's character set and is counted in a box of its own.
TEST_F(UniqueNames, QuietShorteningStillReportsTheCounts) {
    add_wp("ABCDEFGH");
    add_wp("a b");
    app::state().gps_zeichensatz = 0;
    app::state().gps_name_len = 6;
    boxes->answer(platform::vbOK);
    boxes->answer(platform::vbOK);
    model::namen_kuerzen(true);
    EXPECT_EQ(names(), (std::vector<std::string>{"ABCDEF", "A-B"}));
    ASSERT_EQ(boxes->asked.size(), 2u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(2036, 1));
    EXPECT_EQ(boxes->asked[1].text, app::res_txt(2038, 1));
}

TEST_F(UniqueNames, NothingToShortenChangesNothing) {
    add_wp("ABC");
    app::state().gps_name_len = 6;
    model::namen_kuerzen(false);
    EXPECT_FALSE(model::state().wayp_geaendert);
    EXPECT_TRUE(boxes->asked.empty());
}

} // namespace

// Route appending: renames of the import applied to whole entries, blanks before the key tag,
// names resolved without regard to letter case, missing names reported, default colours.
#include "app/jobs.h"
#include "app/restxt.h"
#include "formats/route_append.h"
#include "formats_fixture.h"
#include "model/routes.h"
#include "platform/boxes.h"

using formatstest::FormatsTest;

namespace {

// Each test hands route_anhaengen a record as a file reader would fill it and then looks at the
// route stored in the model. The waypoints from the set-up are the names that its key list can be
// resolved to.
class RouteAppendTest : public FormatsTest {
protected:
    // The names are chosen for the cases below: A is a prefix of AB, B1 serves as the target of a
    // rename, c is lower case, and the comment of Peak starts with the tag that its key Peak@XY1
    // carries.
    void SetUp() override {
        FormatsTest::SetUp();
        for (auto r : {io("A", "", 1, 1), io("AB", "", 2, 2), io("B1", "", 3, 3),
                       io("Peak", "@XY12 top", 4, 4), io("c", "", 5, 5)})
            imp(r, -1);
        end_batch();
    }
    // The two leading blanks of the name make left alignment visible. The other lists have two
    // entries whatever the keys hold, so a change made to them would show.
    static model::route_rec rec(const std::string& keys, int16_t color = 0) {
        model::route_rec r;
        r.name = model::route_name_fix("  Trip");
        r.keys = keys;
        r.color = color;
        r.speeds = "$1$2$";
        r.korr = "$3$4$";
        r.instr = "$x$y$";
        return r;
    }
};

// The rename lists are paired by position: entry n of von becomes entry n of nach. Whole entries
// are compared, so B to B1 leaves AB alone, and of two equal entries the first decides. The
// reported text is each missing name plus a blank, which is why an empty entry shows up as a
// single blank.
TEST_F(RouteAppendTest, NamesResolvedToTheListsKeys) {
    const struct {
        std::string name;
        std::string von, nach;   // rename lists of the job
        std::string keys;        // key list as read
        std::string erwartet;    // key list stored
        std::string fehlt;       // names reported as missing, "" none
    } cases[] = {
        {"as read", "", "", "A$AB$c$", "A$AB$c$", ""},
        {"letter case ignored", "", "", "a$ab$C$", "A$AB$c$", ""},
        {"blanks at both ends", "", "", " A $  AB$", "A$AB$", ""},
        {"rename of whole entries only", "B$", "B1$", "AB$B$", "AB$B1$", ""},
        {"first equal rename counts", "X$X$", "A$AB$", "X$", "A$", ""},
        {"empty entry keeps the rest", "B$", "B1$", "A$$B$", "A$B1$", " "},
        {"blanks before the tag", "", "", "Peak   @XY1$", "Peak@XY1$", ""},
        {"missing name dropped", "", "", "A$NONE$AB$", "A$AB$", "NONE "},
        {"all missing", "", "", "X$Y$", "", "X Y "},
    };
    for (const auto& c : cases) {
        // The vector and its last index are reset together, so that each case finds its route at
        // index 0.
        model::state().route.clear();
        model::state().route_max = -1;
        app::jobs().umbenannt_alt = c.von;
        app::jobs().umbenannt_neu = c.nach;
        boxes->asked.clear();
        // An answer is queued just for the cases that report missing names.
        if (!c.fehlt.empty()) boxes->answer(platform::vbOK);
        model::route_rec r = rec(c.keys);
        formats::route_anhaengen(r);
        // A route is added even when none of its names was found. It then has an empty key list.
        ASSERT_EQ(model::state().route_max, 0) << c.name;
        const model::route_rec& s = model::state().route[0];
        EXPECT_EQ(s.keys, c.erwartet) << c.name;
        EXPECT_EQ(s.speeds, "$1$2$") << c.name << ": the lists are stored as they came";
        EXPECT_EQ(s.instr, "$x$y$") << c.name;
        // The key list of the passed record is emptied on return, so a caller that uses the record
        // again has to fill it first.
        EXPECT_EQ(r.keys, "") << c.name;
        if (c.fehlt.empty()) {
            EXPECT_TRUE(boxes->asked.empty()) << c.name;
            EXPECT_EQ(s.name, model::route_name_fix("  Trip")) << c.name;
        } else {
            ASSERT_EQ(boxes->asked.size(), 1u) << c.name;
            EXPECT_EQ(boxes->asked[0].text, app::res_txt(1640, "Trip", c.fehlt)) << c.name;
            // The mask 0x70 cuts out the icon part of the message box flags, leaving buttons and
            // default button aside.
            EXPECT_EQ(boxes->asked[0].flags & 0x70, platform::vbCritical) << c.name;
            EXPECT_EQ(s.name, model::route_name_fix("Trip")) << c.name << ": left-aligned";
        }
    }
}

// This differs from a list whose names are all missing: with no entry at all, no route is stored
// and nothing is reported.
TEST_F(RouteAppendTest, AnEmptyKeyListAddsNothing) {
    model::route_rec r = rec("");
    formats::route_anhaengen(r);
    EXPECT_EQ(model::state().route_max, -1);
    EXPECT_TRUE(boxes->asked.empty());
}

// Colour 0 means that none is set. The colours received fit (index + 1) mod 4 + 1: index 0 gives
// 2, index 2 gives 4, index 3 gives 1.
TEST_F(RouteAppendTest, ColoursCycleByIndexAndCarryOverInOneRecord) {
    for (int16_t erwartet : {2, 3, 4, 1, 2}) {
        model::route_rec r = rec("A$");
        formats::route_anhaengen(r);
        EXPECT_EQ(r.color, erwartet);
        EXPECT_EQ(model::state().route.back().color, erwartet);
    }
    // One work record for several routes keeps the colour the first of them received.
    model::route_rec r = rec("A$");
    formats::route_anhaengen(r);
    EXPECT_EQ(r.color, 3);
    // The index would now give colour 4, but the record still holds the 3 from the call before,
    // and that counts as a colour of its own. The keys need refilling because the call emptied
    // them.
    r.keys = "AB$";
    formats::route_anhaengen(r);
    EXPECT_EQ(model::state().route.back().color, 3);
    // A colour of its own stays.
    model::route_rec f = rec("A$", 6);
    formats::route_anhaengen(f);
    EXPECT_EQ(model::state().route.back().color, 6);
    EXPECT_EQ(model::state().route_max, 7);
    EXPECT_EQ(model::state().route.size(), 8u);
}

// An entry ends at a dollar sign or a line break. Two dollar signs in a row give an empty entry,
// but a line break right after a dollar sign gives none, nor does the dollar sign at the end of
// the text. A last entry without an end mark still counts.
TEST_F(RouteAppendTest, ListReadEntryByEntryAsGetTokenDoes) {
    const struct {
        std::string text;
        std::vector<std::string> entries;
    } cases[] = {
        {"A$B$", {"A", "B"}},
        {"A$$B", {"A", "", "B"}},
        {"A\r\nB$", {"A", "B"}},
        {"A$\nB$", {"A", "B"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        formats::DollarLeser l(c.text);
        std::vector<std::string> v;
        while (!l.leer()) v.push_back(l.naechster());
        EXPECT_EQ(v, c.entries) << c.text;
    }
}

} // namespace

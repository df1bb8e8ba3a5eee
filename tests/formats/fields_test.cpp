// The format field helpers: the datum question of an export, where a waypoint line's
// position begins, the XML text encoding, unquoting a field and the names of files written
// beside the chosen one.
#include "app/restxt.h"
#include "formats/fields.h"
#include "formats/gpx.h"
#include "formats_fixture.h"
#include "geo/state.h"
#include "platform/boxes.h"

using formatstest::FormatsTest;

namespace {

class FieldsTest : public FormatsTest {};

TEST_F(FieldsTest, DatumSchreiben) {
    geo::GeoState& g = geo::state();
    // On WGS 84: no question; the format's own spelling, or the list's name for none.
    EXPECT_EQ(formats::datum_schreiben("WGS84"), "WGS84");
    EXPECT_EQ(formats::datum_schreiben(""), g.datum_liste[static_cast<size_t>(g.datum_wgs84)]);
    EXPECT_TRUE(boxes->asked.empty());

    struct Fall {
        int antwort;
        const char* arg;
        std::string erwartet;
        bool auf_wgs84;
    } faelle[] = {
        {platform::vbNo, "WGS84", "European 1950", false},
        {platform::vbYes, "WGS84", "WGS84", true},
        {platform::vbYes, "", g.datum_liste[static_cast<size_t>(g.datum_wgs84)], true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.arg);
        g.datum = datum_index("European 1950");
        boxes->asked.clear();
        boxes->answer(f.antwort);
        EXPECT_EQ(formats::datum_schreiben(f.arg), f.erwartet);
        ASSERT_EQ(boxes->asked.size(), 1u);
        EXPECT_EQ(boxes->asked[0].text, app::res_txt(3010, "European 1950"));
        EXPECT_EQ(boxes->asked[0].flags, platform::vbYesNo | platform::vbExclamation);
        EXPECT_EQ(g.datum == g.datum_wgs84, f.auf_wgs84);
    }
}

TEST(KoordLesen, Table) {
    struct Fall {
        const char* zeile;
        int32_t erwartet;
    } faelle[] = {
        {"ABCD N47.12345 E008.12345", 4},
        {"ABCD N47.12345 E008.12345 01-JAN-05 10:00:00 -9999", 4},
        {"NAME WITH BLANKS  N47.12345 W008.12345 x", 16}, // the name holds blanks
        {"ABCD +47.12345 -008.12345", 4},
        {"ABCD N47.12.345 E008.12345", 0},   // two points in the latitude
        {"ABCD N47.12345 X008.12345", 0},    // no longitude letter
        {"ABCD N47.123 E008.12345", 0},      // 23 characters
        {"AB N47.12345 E008.12345xx", 0},     // the blank before the position stands too early
        {"ABCD N47.1a345 E008.12345", 0},    // not a number
        {"", 0},
    };
    for (const Fall& f : faelle) EXPECT_EQ(formats::koord_lesen(f.zeile), f.erwartet) << f.zeile;
}

TEST(Utf8Encode, Table) {
    EXPECT_EQ(formats::UTF8_encode(""), "");
    EXPECT_EQ(formats::UTF8_encode("a<b>c&d"), "a&lt;b&gt;c&amp;d") << "markup characters stay text";
    EXPECT_EQ(formats::UTF8_encode("\xfc"), "\xc3\xbc");
    EXPECT_EQ(formats::UTF8_encode("\x80"), "\xe2\x82\xac") << "the euro sign of the code page";
}

TEST(Gaenseweg, Table) {
    const std::pair<const char*, const char*> faelle[] = {
        {"\"abc\"", "abc"}, {"\"a\"\"b\"", "a\"b"}, {"\"\"", ""}, {"\"", "\""},
        {" \"a\" ", " \"a\" "}, {"abc", "abc"}, {"\"a", "\"a"}, {"\"\"\"\"", "\""},
    };
    for (const auto& [ein, aus] : faelle) EXPECT_EQ(formats::gaenseweg(ein), aus) << ein;
}

TEST(EndungErsetzen, StaysInTheChosenFolder) {
    EXPECT_EQ(formats::endung_ersetzen("/a/b/x.txt", ".wpt"), "/a/b/x.wpt");
    EXPECT_EQ(formats::endung_ersetzen("/a/b/x", ".wpt"), "/a/b/x.wpt");
    EXPECT_EQ(formats::endung_ersetzen("/a/docs/x", ".rte"), "/a/docs/x.rte");
    EXPECT_EQ(formats::endung_ersetzen("/a.d/x", ".rte"), "/a.d/x.rte");
    EXPECT_EQ(formats::endung_ersetzen("/a/x.gpx.txt", ".rte"), "/a/x.gpx.rte");
}

} // namespace

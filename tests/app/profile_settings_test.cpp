// The profile settings: the packed keys decoded and encoded, the older key forms, defaults of
// a new or empty profile, damaged values, the menu marks and a write-then-read round trip.
#include "app/profile_settings.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>

#include "app/ini.h"
#include "app/link.h"
#include "support/link_counter.h"
#include "app/restxt.h"
#include "app/state.h"
#include "ini_fixture.h"
#include "platform/boxes.h"
#include "platform/error.h"

namespace {

using app::ini_read;
using app::ini_write;
using app::state;

// Blue is the high byte and red the low one, so this is blue plus green. It is the list colour
// that the blue digit of Flags stands for; the digit 0 stands for farbe_standard.
constexpr uint32_t cyan = 0xFFFF00;

// The digits have the weights 1, 3, 6, 12, 24, 120 and 240. Those of 3 and 12 are inverted: 0
// means druck_sw and gitter_km are on. So 477 = 240 + 120 + 4 * 24 + 12 + 6 + 3 gives altitude and
// blue on, symbol set 4, gitter_km off, utm_null on and druck_sw off.
TEST(FlagsCodec, DecodesTheMixedRadixDigits) {
    struct Case {
        int32_t flags;
        bool druck_sw, utm_null, gitter_km;
        int16_t symbolsatz;
        bool blau, hoehe_kom;
    };
    const Case cases[] = {
        {0, true, false, true, 0, false, false},
        {477, false, true, false, 4, true, true},
        {960, true, false, true, 0, false, false},   // weights of 960 and more are ignored
        {720, true, false, true, 0, false, false},   // altitude digit 3 counts as off
        {480, true, false, true, 0, false, false},   // altitude digit 2 counts as off
        {240, true, false, true, 0, false, true},
        {1437, false, true, false, 4, true, true},   // 477 + 960
        {15360 + 3, false, false, true, 0, false, false},
        {2, true, false, true, 0, false, false},     // the lowest digit is not used
        {24 * 2 + 6, true, true, true, 2, false, false},
    };
    for (const Case& c : cases) {
        const app::FlagsWert w = app::flags_decode(c.flags);
        EXPECT_EQ(w.druck_sw, c.druck_sw) << c.flags;
        EXPECT_EQ(w.utm_null, c.utm_null) << c.flags;
        EXPECT_EQ(w.gitter_km, c.gitter_km) << c.flags;
        EXPECT_EQ(w.gps_symbolsatz, c.symbolsatz) << c.flags;
        EXPECT_EQ(w.liste_blau, c.blau) << c.flags;
        EXPECT_EQ(w.gps_hoehe_kom, c.hoehe_kom) << c.flags;
    }
}

// The 160 values from 0 to 477 in steps of 3 are exactly the 2 * 2 * 2 * 5 * 2 * 2 combinations of
// the six settings, so each combination is tried once. Going on to 480 would fail, since altitude
// digit 2 decodes as off and is written back as 0.
TEST(FlagsCodec, EveryWrittenValueReadsBackUnchanged) {
    // The writer writes the lowest digit as 0 and the altitude digit as 0 or 1.
    for (int32_t f = 0; f < 480; f += 3) {
        EXPECT_EQ(app::flags_encode(app::flags_decode(f)), f);
    }
}

TEST(StOptionsCodec, NewAndOlderForms) {
    struct Case {
        bool older;
        int32_t value;
        int16_t speed_mittel, vorne_modus;
        bool vorne_edit;
    };
    // In the newer form the speed digit has six values, so the weights are 1, 6 and 18: 34 = 18 +
    // 2 * 6 + 4. The older form has five, so they are 1, 5 and 15 and the value wraps at 30. Its
    // nonzero speed digits move up by one to make room for the added choice: 13 = 2 * 5 + 3 gives
    // mode 2 and speed 4.
    const Case cases[] = {
        {false, 0, 0, 0, false},
        {false, 5, 5, 0, false},
        {false, 6 * 2 + 18 + 4, 4, 2, true},
        {false, 36 + 7, 1, 1, false},   // values of 36 and more wrap around
        {true, 16, 2, 0, true},         // 1 stands for ten seconds: there was no five-second choice
        {true, 0, 0, 0, false},
        {true, 4, 5, 0, false},
        {true, 5 * 2 + 3, 4, 2, false},
        {true, 30 + 15, 0, 0, true},
    };
    for (const Case& c : cases) {
        const app::StOptionen o =
            c.older ? app::st_options2_decode(c.value) : app::st_options3_decode(c.value);
        EXPECT_EQ(o.speed_mittel, c.speed_mittel) << c.older << " " << c.value;
        EXPECT_EQ(o.vorne_modus, c.vorne_modus) << c.older << " " << c.value;
        EXPECT_EQ(o.vorne_edit, c.vorne_edit) << c.older << " " << c.value;
    }
}

TEST(UnitsCodec, OlderPackedUnits) {
    struct Case {
        int32_t v;
        int16_t dist, speed, hoehe;
    };
    // Distance and speed have three values each here and altitude two, with the weights 1, 3 and
    // 9: 17 = 9 + 2 * 3 + 2. At 18 the value wraps to 0. The units with index 3 and 4 cannot be
    // expressed in this form.
    const Case cases[] = {{0, 0, 0, 0}, {5, 2, 1, 0}, {9, 0, 0, 1}, {17, 2, 2, 1}, {18, 0, 0, 0}};
    for (const Case& c : cases) {
        const app::Einheiten e = app::units_decode(c.v);
        EXPECT_EQ(e.dist, c.dist) << c.v;
        EXPECT_EQ(e.speed, c.speed) << c.v;
        EXPECT_EQ(e.hoehe, c.hoehe) << c.v;
    }
}

// A factor is the length of the unit in metres. For a speed it is the length of its distance part,
// so min/mi has the same 1609.344 as mph. The tables throw on an index outside them, so a number
// read from a file must be checked before it is looked up.
TEST(UnitTables, NamesFactorsAndBounds) {
    EXPECT_STREQ(app::einheit_dist_tab(2).text, "NM");
    EXPECT_FLOAT_EQ(app::einheit_dist_tab(4).faktor, 0.9144f);
    EXPECT_STREQ(app::einheit_speed_tab(3).text, "min/km");
    EXPECT_FLOAT_EQ(app::einheit_speed_tab(4).faktor, 1609.344f);
    EXPECT_STREQ(app::einheit_hoehe_tab(1).text, "ft");
    EXPECT_THROW(app::einheit_dist_tab(5), platform::Error);
    EXPECT_THROW(app::einheit_speed_tab(-1), platform::Error);
    EXPECT_THROW(app::einheit_hoehe_tab(2), platform::Error);
}

// flags__read on a profile "P" of a real settings file.
class ProfileSettings : public IniFixture {
public:
    // Each test starts with a file whose only profile, P, has no keys, and with a state that
    // already names it. profil_max is the highest profile number, so 0 means one profile.
    ProfileSettings() {
        state().profil = "P";
        state().profil_max = 0;
        ini_file("[Main]\r\nPr_act=P\r\nPr_0=P\r\n[P]\r\n");
    }
    void set(const std::string& key, const std::string& value) { ini_write("P", key, value); }
    // A key that is not there reads as "", which is how the tests below check that a key was
    // deleted.
    std::string get(const std::string& key) { return ini_read("P", key); }
};

// With no Garmin key the first-start receiver values apply, and these also switch utm_null on,
// although absent Flags alone would leave it off. Tests that want to see the flag itself have to
// set a Garmin value.
TEST_F(ProfileSettings, EmptyProfileGivesTheDefaults) {
    app::flags__read();
    const app::AppState& st = state();
    EXPECT_TRUE(boxes_->asked.empty());
    EXPECT_TRUE(st.druck_sw);
    EXPECT_TRUE(st.gitter_km);
    EXPECT_TRUE(st.utm_null) << "the first-start receiver values switch the leading zero on";
    EXPECT_EQ(st.gps_symbolsatz, 0);
    EXPECT_EQ(st.liste_farbe, st.farbe_standard);
    EXPECT_FALSE(st.gps_hoehe_kom);
    EXPECT_EQ(st.speed_mittel, 0);
    EXPECT_EQ(st.vorne_modus, 0);
    EXPECT_FALSE(st.vorne_edit);
    EXPECT_EQ(st.gps_max_wp, 1000);
    EXPECT_EQ(st.gps_max_prox, 0);
    EXPECT_EQ(st.gps_max_routen, 50);
    EXPECT_EQ(st.gps_wp_pro_route, 250);
    EXPECT_EQ(st.gps_max_trackp, 10000);
    EXPECT_EQ(st.gps_name_len, 6);
    EXPECT_EQ(st.gps_max_trackp_gesp, 500);
    EXPECT_EQ(st.gps_max_tracks, 20);
    EXPECT_EQ(st.zeitzone_heim, "") << "only a new profile gets +0";
    EXPECT_EQ(st.gps_port, 0);
    EXPECT_EQ(st.einheit_dist_text, "km");
    EXPECT_FLOAT_EQ(st.fakt_dist, 1000);
    EXPECT_EQ(st.profil_menus.progstart, (std::array<bool, 3>{true, false, false}));
    // The expected caption comes from the same text lookup, so the check covers the inserted zone
    // and not the wording.
    EXPECT_EQ(st.profil_menus.Zeit_S_caption, app::res_txt(1390, ""));
    EXPECT_EQ(get("Units2"), "") << "reading writes nothing but the st_options deletions";
}

// An empty name and a highest number of -1 mean that there is no profile yet. Reading then creates
// one, enters it in Main as number 0 and as the active one, and gives it the time zone +0. This is
// the case in which flags__read writes new keys.
TEST_F(ProfileSettings, FirstStartCreatesTheStandardProfile) {
    state().profil = "";
    state().profil_max = -1;
    ini_file("");
    app::flags__read();
    const app::AppState& st = state();
    EXPECT_EQ(st.profil, "Standard");
    EXPECT_EQ(st.profil_max, 0);
    EXPECT_EQ(ini_read("Main", "Pr_act"), "Standard");
    EXPECT_EQ(ini_read("Main", "Pr_0"), "Standard");
    EXPECT_EQ(ini_read("Standard", "Time"), "+0");
    EXPECT_EQ(st.zeitzone_heim, "+0");
    EXPECT_TRUE(st.gitter_km);
    EXPECT_TRUE(st.utm_null);
    EXPECT_TRUE(st.druck_sw);
    EXPECT_EQ(st.gps_max_wp, 1000);
    EXPECT_EQ(st.profil_menus.progstart, (std::array<bool, 3>{true, false, false}));
    EXPECT_EQ(st.profil_menus.Zeit_S_caption, app::res_txt(1390, "+0"));
}

TEST_F(ProfileSettings, FlagsAndTheirMenuMarks) {
    set("Flags", " 477");
    app::flags__read();
    // This refers to the one global state and is no copy, so the checks after the second read see
    // the new values through it.
    const app::AppState& st = state();
    EXPECT_FALSE(st.druck_sw);
    EXPECT_TRUE(st.utm_null);
    EXPECT_FALSE(st.gitter_km);
    EXPECT_EQ(st.gps_symbolsatz, 4);
    EXPECT_EQ(st.liste_farbe, cyan);
    EXPECT_TRUE(st.gps_hoehe_kom);
    EXPECT_TRUE(st.profil_menus.back_b);
    EXPECT_TRUE(st.profil_menus.ei_grid_u[0]) << "metres";
    EXPECT_FALSE(st.profil_menus.ei_grid_u[1]);
    EXPECT_TRUE(st.profil_menus.ei_grid_u[3]);

    set("Flags", " 960");
    set("Garmin", "500");
    // The Garmin value is needed here: without it the first-start values would set utm_null again
    // and hide the 0 that 960 gives. 960 wraps to 0, so the inverted digits switch druck_sw and
    // gitter_km back on.
    app::flags__read();
    EXPECT_TRUE(st.druck_sw);
    EXPECT_FALSE(st.utm_null);
    EXPECT_TRUE(st.gitter_km);
    EXPECT_EQ(st.liste_farbe, st.farbe_standard);
    EXPECT_FALSE(st.profil_menus.back_b);
    EXPECT_FALSE(st.profil_menus.ei_grid_u[0]);
    EXPECT_TRUE(st.profil_menus.ei_grid_u[1]);
    EXPECT_FALSE(st.profil_menus.ei_grid_u[3]);
}

TEST_F(ProfileSettings, StOptionsKeysAndTheirDeletion) {
    set("st_options2", "16");
    set("st_options", "7");
    // Of the two older keys st_options2 counts: 16 = 15 + 1 sets vorne_edit, and the speed digit 1
    // becomes 2. Both keys stay in the file, because they are still the only source of these
    // settings.
    app::flags__read();
    EXPECT_TRUE(state().vorne_edit);
    EXPECT_EQ(state().vorne_modus, 0);
    EXPECT_EQ(state().speed_mittel, 2);
    EXPECT_EQ(get("st_options2"), "16") << "kept until the drawing settings write st_options3";
    EXPECT_EQ(get("st_options"), "7");

    set("st_options3", " 0");
    // Once st_options3 exists it alone counts, even with the value 0, and reading deletes the two
    // older keys.
    app::flags__read();
    EXPECT_FALSE(state().vorne_edit);
    EXPECT_EQ(state().speed_mittel, 0);
    EXPECT_EQ(get("st_options2"), "");
    EXPECT_EQ(get("st_options"), "");
}

TEST_F(ProfileSettings, UnitsFromBothKeyForms) {
    struct Case {
        const char* units2;   // nullptr: key missing
        const char* units;
        int16_t dist, speed, hoehe;
        const char* dist_text;
        const char* speed_text;
        const char* hoehe_text;
        float fakt_speed;
    };
    // Units2 wins when both keys are there. A number left out at the end differs from one that
    // cannot be read: "3 2" expects altitude 0 right after a case that ended with 1, whereas "4.4"
    // leaves the distance index alone.
    const Case cases[] = {
        {nullptr, "5", 2, 1, 0, "NM", "mph", "m", 1609.344f},
        {"1 4 1", "5", 1, 4, 1, "mi", "min/mi", "ft", 1609.344f},
        {"3 2", nullptr, 3, 2, 0, "ft", "kt", "m", 1852.0f},
        // An index that is not whole is absent: that unit keeps its index.
        {" 4.4  3  1 ", nullptr, 0, 3, 1, "km", "min/km", "ft", 1000.0f},
    };
    for (const Case& c : cases) {
        ini_file("[P]\r\n");
        // The state lives on from case to case and an unreadable index is kept, so the last case
        // would otherwise see the 3 of the case before instead of its expected 0.
        state().einheit_dist = 0;
        if (c.units2) set("Units2", c.units2);
        if (c.units) set("Units", c.units);
        app::flags__read();
        const app::AppState& st = state();
        EXPECT_EQ(st.einheit_dist, c.dist) << c.units2;
        EXPECT_EQ(st.einheit_speed, c.speed) << c.units2;
        EXPECT_EQ(st.einheit_hoehe, c.hoehe) << c.units2;
        EXPECT_EQ(st.einheit_dist_text, c.dist_text) << c.units2;
        EXPECT_EQ(st.einheit_speed_text, c.speed_text) << c.units2;
        EXPECT_EQ(st.einheit_hoehe_text, c.hoehe_text) << c.units2;
        EXPECT_FLOAT_EQ(st.fakt_dist, app::einheit_dist_tab(c.dist).faktor) << c.units2;
        EXPECT_FLOAT_EQ(st.fakt_speed, c.fakt_speed) << c.units2;
        EXPECT_FLOAT_EQ(st.fakt_hoehe, c.hoehe ? 0.3048f : 1.0f) << c.units2;
        // The marks work like radio buttons: exactly the entry of the current index is set, and
        // those of the units before must be cleared.
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(st.profil_menus.einh[i], i == c.dist);
            EXPECT_EQ(st.profil_menus.einh_s[i], i == c.speed);
        }
        EXPECT_EQ(st.profil_menus.einh_alt[1], c.hoehe == 1);
    }
}

// Reading takes 5 = 1 * 3 + 2 from the older key as distance 2, speed 1 and altitude 0 and leaves
// the file alone. Only flags_write stores the three indexes under Units2 and removes Units, so the
// two keys cannot disagree later.
TEST_F(ProfileSettings, OlderUnitsKeyIsReplacedByTheNextWrite) {
    set("Units", "5");
    app::flags__read();
    app::flags_write();
    EXPECT_EQ(get("Units2"), "2 1 0");
    EXPECT_EQ(get("Units"), "");
}

// The indexes are kept, but the texts are still looked up from them: reading brings names in line
// with the indexes even when the file says nothing about units.
TEST_F(ProfileSettings, MissingUnitKeysKeepTheUnits) {
    state().einheit_dist = 1;
    state().einheit_speed = 2;
    state().einheit_hoehe = 1;
    app::flags__read();
    EXPECT_EQ(state().einheit_dist_text, "mi");
    EXPECT_EQ(state().einheit_speed_text, "kt");
    EXPECT_EQ(state().einheit_hoehe_text, "ft");
}

// A unit index of no unit is absent: that unit keeps its index, as with the key missing, and
// the others read; indexes, factors and names agree, and the rest of the settings is read.
TEST_F(ProfileSettings, AUnitIndexOfNoUnitKeepsThatUnit) {
    set("Units2", "1 1 1");
    set("Time", "+1");
    app::flags__read();
    ASSERT_EQ(state().einheit_dist_text, "mi");
    // Set after the first read, so only the second one is counted. The expected single call shows
    // that the bad indexes did not end the reading early, as this update comes at its end.
    int updates = 0;
    state().forms_sprache = [&] { ++updates; };

    set("Units2", "5 0 -1");
    set("Time", "+2");
    app::flags__read();
    EXPECT_TRUE(boxes_->asked.empty());
    // Of "5 0 -1" only the 0 is an index of its table. Distance ends at 4 and altitude at 1, so
    // these two keep the 1 from the first read.
    const app::AppState& st = state();
    EXPECT_EQ(st.einheit_dist, 1);
    EXPECT_EQ(st.einheit_speed, 0);
    EXPECT_EQ(st.einheit_hoehe, 1);
    EXPECT_EQ(st.einheit_dist_text, "mi");
    EXPECT_EQ(st.einheit_speed_text, "km/h");
    EXPECT_FLOAT_EQ(st.fakt_dist, 1609.344f);
    EXPECT_FLOAT_EQ(st.fakt_hoehe, 0.3048f);
    EXPECT_EQ(st.zeitzone_heim, "+2");
    EXPECT_EQ(st.profil_menus.einh, (std::array<bool, 5>{false, true, false, false, false}));
    EXPECT_EQ(st.profil_menus.Zeit_S_caption, app::res_txt(1390, "+2"));
    EXPECT_EQ(updates, 1);
}

TEST_F(ProfileSettings, GarminItems) {
    struct Case {
        const char* garmin;  // nullptr: key missing
        int16_t max_wp, name_len, trackp_gesp, tracks;
        bool avd;
        int16_t zeichensatz, protokoll;
    };
    // The first number, the waypoint capacity, decides about the whole key: if it is absent, all
    // first-start values apply, with 500 and 20 for the saved tracks. If it is there, later items
    // have defaults of their own, 250 and 10. A name length of 0 gives 6, any nonzero number such
    // as 5 switches gps_avd on, and numbers after the fourteenth are ignored.
    const Case cases[] = {
        {nullptr, 1000, 6, 500, 20, false, 0, 0},
        {"", 1000, 6, 500, 20, false, 0, 0},
        {"500 0 20 30 2000 0 3 10 -1 -1 0 -2", 500, 10, 250, 10, true, -2, 3},
        {"500 0 20 30 2000 0 0 0 0 5 0 0 100 7 99 98", 500, 6, 100, 7, true, 0, 0},
        {"junk", 1000, 6, 500, 20, false, 0, 0},
        // A capacity that is not whole is absent, as the key missing.
        {" 200.6   1 ", 1000, 6, 500, 20, false, 0, 0},
    };
    for (const Case& c : cases) {
        ini_file("[P]\r\n");
        if (c.garmin) set("Garmin", c.garmin);
        app::flags__read();
        const app::AppState& st = state();
        const char* what = c.garmin ? c.garmin : "(missing)";
        EXPECT_EQ(st.gps_max_wp, c.max_wp) << what;
        EXPECT_EQ(st.gps_name_len, c.name_len) << what;
        EXPECT_EQ(st.gps_max_trackp_gesp, c.trackp_gesp) << what;
        EXPECT_EQ(st.gps_max_tracks, c.tracks) << what;
        EXPECT_EQ(st.gps_avd, c.avd) << what;
        EXPECT_EQ(st.gps_zeichensatz, c.zeichensatz) << what;
        EXPECT_EQ(st.gps_protokoll, c.protokoll) << what;
        // The leading zero comes on only together with the first-start values, which 1000
        // identifies here because no case gives that capacity itself.
        EXPECT_EQ(st.utm_null, c.max_wp == 1000) << what;
    }
    EXPECT_TRUE(boxes_->asked.empty());
}

// 99999 is a proper whole number but above 32767, the most a signed 16-bit number holds. It must
// neither wrap to another capacity nor bring up a message.
TEST_F(ProfileSettings, GarminNumberTooLargeCountsAsAbsent) {
    set("Garmin", "99999");
    app::flags__read();
    EXPECT_TRUE(boxes_->asked.empty());
    // The waypoint capacity is absent: the first-start values, as without the key.
    EXPECT_EQ(state().gps_max_wp, 1000);
    EXPECT_EQ(state().gps_max_tracks, 20);
}

// The settings that flags__read takes from the file, line by line.
std::string profil_bild() {
    // Everything goes into one string, so two reads can be compared at once and a failure shows
    // both texts. A setting that is not listed here is not covered by the comparison; the time
    // zone is added by the caller.
    const app::AppState& a = state();
    std::ostringstream o;
    o << "flags " << a.druck_sw << a.utm_null << a.gitter_km << " " << a.gps_symbolsatz << " " << a.liste_farbe
      << " " << a.gps_hoehe_kom << "\n";
    o << "st " << a.speed_mittel << " " << a.vorne_modus << " " << a.vorne_edit << "\n";
    o << "units " << a.einheit_dist << a.einheit_speed << a.einheit_hoehe << " " << a.einheit_dist_text << " "
      << a.einheit_speed_text << " " << a.einheit_hoehe_text << " " << a.fakt_dist << " " << a.fakt_speed << " "
      << a.fakt_hoehe << "\n";
    o << "garmin " << a.gps_max_wp << " " << a.gps_max_prox << " " << a.gps_max_routen << " " << a.gps_wp_pro_route
      << " " << a.gps_max_trackp << " " << a.gps_pos_protokoll << " " << a.gps_protokoll << " " << a.gps_name_len
      << " " << a.gps_routen_eindeutig << a.gps_avd << a.gps_lokalzeit << " " << a.gps_zeichensatz << " "
      << a.gps_max_trackp_gesp << " " << a.gps_max_tracks << "\n";
    o << "port " << a.gps_port << " " << a.garmin_CommPort << "\n";
    const auto& m = a.profil_menus;
    o << "marks";
    for (bool b : m.progstart) o << " " << b;
    for (bool b : m.einh) o << " " << b;
    for (bool b : m.einh_s) o << " " << b;
    for (bool b : m.einh_alt) o << " " << b;
    o << " " << m.back_b << " " << m.gar_off_enabled << " " << m.R_Garmin_Lesen_enabled << " "
      << m.Zeit_S_caption << "\n";
    return o.str();
}

// Every number of the profile settings as a word or as a number too large for its type is
// absent: flags__read reports nothing and reads what it reads with the key missing. So is a
// number that fits its type but is none the setting can be (a unit, a port, a start option, a
// protocol or a character set that does not exist, a negative count, a time zone beyond a day
// from UTC).
TEST_F(ProfileSettings, ANumberThatIsNoneOrTooLargeReadsAsWithTheKeyMissing) {
    // 400 nines are beyond the range of a double, about 1.8e308, as well as that of the integer
    // types, so this also covers a conversion that goes through floating point.
    const std::string neunen(400, '9');
    struct Schluessel {
        const char* name;
        int anzahl; // numbers in the value (0: no word or large number is tried)
        std::vector<std::string> sinnlos = {};
    };
    // The extra values are whole numbers of no use for their key, mostly just outside the range:
    // 17 and 101 lie beside the ports 16 and 100, and 3 follows the last start option. The second
    // Garmin line begins with 0, so a capacity of zero counts as absent too.
    const Schluessel schluessel[] = {
        {"Flags", 1},
        {"st_options3", 1},
        {"st_options2", 1},
        {"Units2", 3, {"5 7 2", "-1 -1 -1", neunen + " " + neunen + " " + neunen}},
        {"Units", 1},
        {"Garmin", 14, {"-5 -1 -1 -1 -1 8 -3 -1 0 0 0 -5 -1 -1", "0 0 0 0 0 -1 8 0 0 0 0 1 0 0"}},
        {"Port", 1, {"17", "50", "-3", "99", "101", neunen}},
        {"Start", 1, {"3", "-1", "1.5", neunen}},
        {"Time", 0, {"999999999", "-25 L3 L10", "24.5", neunen}},
    };
    // Reads the profile with one key set, or with none for an empty value, and returns all
    // settings as text. Each call starts from a fresh state, because units that cannot be read
    // keep their index and a result would otherwise depend on the value tried before.
    const auto lesen = [this](const std::string& key, const std::string& wert) {
        app::reset_state();
        state().ini_datei = dir_.file("pelmoro.ini");
        state().profil = "P";
        state().profil_max = 0;
        // Units a missing key leaves as they are.
        state().einheit_dist = 1;
        state().einheit_speed = 2;
        state().einheit_hoehe = 1;
        // Time is given for the other keys, to show that it still reads beside a bad value. It is
        // left out when Time itself is tried, since the comparison there needs a file without that
        // key.
        ini_file(std::string("[Main]\r\nPr_act=P\r\nPr_0=P\r\n[P]\r\n") + (key == "Time" ? "" : "Time=+1\r\n"));
        if (!wert.empty()) set(key, wert);
        app::flags__read();
        return profil_bild() + "time " + state().zeitzone_heim + "\n";
    };
    for (const Schluessel& k : schluessel) {
        // The expected text is not written out but read from the same file without the key, which
        // is the very rule being tested.
        const std::string ohne = lesen(k.name, "");
        std::vector<std::string> werte = k.sinnlos;
        for (const char* falsch : {"abc", "99999999999999999999", "x1", "-"}) {
            std::string wert;
            // The bad word is repeated for each number of the key, so Units2 gets "abc abc abc".
            // With a count of 0 the value stays empty and is not added.
            for (int i = 0; i < k.anzahl; ++i) wert += std::string(i ? " " : "") + falsch;
            if (!wert.empty()) werte.push_back(wert);
        }
        for (const std::string& wert : werte) {
            // Messages pile up in the list, so it is emptied to charge a message to the value that
            // caused it.
            boxes_->asked.clear();
            const std::string bild = lesen(k.name, wert);
            SCOPED_TRACE(std::string(k.name) + "=" + wert.substr(0, 60));
            // The streamed part is evaluated only when the check fails, that is, when there is a
            // first entry to show.
            EXPECT_TRUE(boxes_->asked.empty()) << boxes_->asked[0].text;
            EXPECT_EQ(bild, ohne);
        }
    }
}

// Each item of the receiver settings on its own: a protocol, a character set or a count of
// none is what the missing item gives; the items beside it read.
TEST_F(ProfileSettings, AReceiverItemThatMeansNothingIsAbsentOnItsOwn) {
    set("Garmin", "500 -1 20 30 2000 8 9 -4 -1 0 0 1 -7 5");
    // The capacity of 500 is good, so the key counts and each bad item falls back alone: -1 to 0,
    // the protocols 8 and 9 to 0, the name length -4 to 6, the character set 1 to 0 and the track
    // points -7 to 250.
    app::flags__read();
    const app::AppState& st = state();
    EXPECT_EQ(st.gps_max_wp, 500);
    EXPECT_EQ(st.gps_max_prox, 0);
    EXPECT_EQ(st.gps_max_routen, 20);
    EXPECT_EQ(st.gps_pos_protokoll, 0);
    EXPECT_EQ(st.gps_protokoll, 0);
    EXPECT_EQ(st.gps_name_len, 6);
    EXPECT_TRUE(st.gps_routen_eindeutig);
    EXPECT_EQ(st.gps_zeichensatz, 0);
    EXPECT_EQ(st.gps_max_trackp_gesp, 250);
    EXPECT_EQ(st.gps_max_tracks, 5);
    set("Garmin", "500 0 20 30 2000 7 -2 8 0 0 0 -4 700 5");
    // Now the same items hold usable values, among them 7, just below the refused 8, and -4, the
    // last character set. So negative numbers are not refused as such; it depends on the item.
    app::flags__read();
    EXPECT_EQ(st.gps_pos_protokoll, 7);
    EXPECT_EQ(st.gps_protokoll, -2);
    EXPECT_EQ(st.gps_zeichensatz, -4);
    EXPECT_EQ(st.gps_max_trackp_gesp, 700);
    EXPECT_TRUE(boxes_->asked.empty());
}

// One number of a multi-number value that is not one is absent on its own; the others read.
TEST_F(ProfileSettings, TheOtherNumbersOfAValueStillRead) {
    // A value other than 0 is needed here to tell a kept index from one that was reset.
    state().einheit_speed = 3;
    set("Units2", "2 abc 1");
    set("Garmin", "500 abc 20 30 2000 0 3 10 -1 -1 0 -2 99999999999999999999 7");
    app::flags__read();
    EXPECT_TRUE(boxes_->asked.empty());
    const app::AppState& st = state();
    EXPECT_EQ(st.einheit_dist, 2);
    EXPECT_EQ(st.einheit_speed, 3) << "kept, as without the key";
    EXPECT_EQ(st.einheit_hoehe, 1);
    EXPECT_EQ(st.gps_max_wp, 500);
    EXPECT_EQ(st.gps_max_prox, 0);
    EXPECT_EQ(st.gps_max_routen, 20);
    EXPECT_EQ(st.gps_protokoll, 3);
    EXPECT_EQ(st.gps_name_len, 10);
    EXPECT_EQ(st.gps_zeichensatz, -2);
    EXPECT_EQ(st.gps_max_trackp_gesp, 250) << "as for an empty item";
    EXPECT_EQ(st.gps_max_tracks, 7);
}

TEST_F(ProfileSettings, ProtocolEnablesTheReceiverMenus) {
    struct Case {
        int protokoll;
        bool gar_off, routen_lesen, st_gar_off, akt_pos;
    };
    // Only protocol 0 enables all four entries. The other three each leave a different set: -1 the
    // current position, 3 the reading of routes, and -2 none.
    const Case cases[] = {
        {0, true, true, true, true},
        {-1, false, false, false, true},
        {-2, false, false, false, false},
        {3, false, true, false, false},
    };
    // The two entries with zeich_st in their names belong to the drawing, whose settings are read
    // only once it has been opened.
    state().zeich_offen = true;
    for (const Case& c : cases) {
        set("Garmin", "1000 0 50 250 10000 0 " + std::to_string(c.protokoll));
        app::flags__read();
        const auto& m = state().profil_menus;
        EXPECT_EQ(m.gar_off_enabled, c.gar_off) << c.protokoll;
        EXPECT_EQ(m.R_Garmin_Lesen_enabled, c.routen_lesen) << c.protokoll;
        EXPECT_EQ(m.zeich_st_gar_off_enabled, c.st_gar_off) << c.protokoll;
        EXPECT_EQ(m.zeich_st_akt_pos_enabled, c.akt_pos) << c.protokoll;
    }
    EXPECT_TRUE(boxes_->asked.empty());
}

TEST_F(ProfileSettings, PortClosesTheLinkAndSetsTheSerialPort) {
    struct Case {
        const char* port;
        int16_t gps_port, comm_port;
    };
    // The order matters, because garmin_CommPort keeps its value from case to case. Only a port
    // from 1 to 16 sets it: 4 stays through 100, 17 and 0 until 16 replaces it. Numbers that are
    // no port, and the word "x", give gps_port 0.
    const Case cases[] = {
        {"4", 4, 4}, {"100", 100, 4}, {"17", 0, 4}, {"0", 0, 4}, {"16", 16, 16}, {"x", 0, 16}};
    testsupport::LinkCounter link;
    for (const Case& c : cases) {
        set("Port", c.port);
        // Counted afresh for each case, to show that every read closes the link exactly once, even
        // when the port is refused or stays the same.
        const int closed = link.schliessungen;
        app::flags__read();
        EXPECT_EQ(state().gps_port, c.gps_port) << c.port;
        EXPECT_EQ(state().garmin_CommPort, c.comm_port) << c.port;
        EXPECT_EQ(link.schliessungen, closed + 1) << c.port;
    }
}

TEST_F(ProfileSettings, StartOptionAndTimeZone) {
    struct Case {
        const char* start;
        std::array<bool, 3> marks;
    };
    // A leading blank is accepted, but the number has to be written in plain digits: "1.0" and
    // "2e0" are whole in value and still fall back to the first option.
    const Case cases[] = {{"", {true, false, false}},  {" 1", {false, true, false}},
                          {"2", {false, false, true}}, {"3", {true, false, false}},
                          {"x", {true, false, false}}, {"1.0", {true, false, false}},
                          {"2e0", {true, false, false}}};
    for (const Case& c : cases) {
        set("Start", c.start);
        app::flags__read();
        EXPECT_EQ(state().profil_menus.progstart, c.marks) << c.start;
    }
    set("Time", "+1 L3 L10");
    app::flags__read();
    EXPECT_EQ(state().zeitzone_heim, "+1 L3 L10");
    EXPECT_EQ(state().profil_menus.Zeit_S_caption, app::res_txt(1390, "+1 L3 L10"));
    // A rule is shown and kept as it reads, not as it was typed.
    set("Time", std::string(300, '0') + "  L3   L10");
    app::flags__read();
    // The 300 zeros shrink to "+0" and the runs of blanks to one, so state and caption hold the
    // normalised rule however long the typed one was.
    EXPECT_EQ(state().zeitzone_heim, "+0 L3 L10");
    EXPECT_EQ(state().profil_menus.Zeit_S_caption, app::res_txt(1390, "+0 L3 L10"));
}

TEST_F(ProfileSettings, UpdatesTheListAndTheWindowsAfterReading) {
    std::vector<std::string> calls;
    // The text is taken at the moment of the call, so "dist NM" proves that the new unit was in
    // place before the list was updated. The windows follow after it.
    state().wp_dist_update = [&] { calls.push_back("dist " + state().einheit_dist_text); };
    state().forms_sprache = [&] { calls.push_back("forms"); };
    set("Units2", "2 0 0");
    app::flags__read();
    EXPECT_EQ(calls, (std::vector<std::string>{"dist NM", "forms"}));
}

// The same file is read twice and only zeich_offen changes between the reads, so the 7 can come
// only from the opened drawing. The first check also needs a default k_max other than 7.
TEST_F(ProfileSettings, DrawingSettingsOnlyAfterTheDrawingWasOpened) {
    set("K_MAX", " 7");
    app::flags__read();
    EXPECT_NE(state().zeich_einst.k_max, 7);
    state().zeich_offen = true;
    app::flags__read();
    EXPECT_EQ(state().zeich_einst.k_max, 7);
}

TEST_F(ProfileSettings, WriteThenReadGivesTheSameSettings) {
    app::AppState& st = state();
    set("fil_k", "a");
    set("fil_t", "b");
    set("fil_wp", "c");
    // The values differ from the defaults wherever possible, so that a setting lost on the way
    // shows up after the reset instead of matching by chance.
    st.druck_sw = false;
    st.utm_null = true;
    st.gitter_km = false;
    st.gps_symbolsatz = 3;
    st.liste_farbe = cyan;
    st.gps_hoehe_kom = true;
    st.einheit_dist = 4;
    st.einheit_speed = 3;
    st.einheit_hoehe = 1;
    st.gps_max_wp = 2000;
    st.gps_max_prox = 5;
    st.gps_max_routen = 100;
    st.gps_wp_pro_route = 125;
    st.gps_max_trackp = 20000;
    st.gps_pos_protokoll = 2;
    st.gps_protokoll = -2;
    st.gps_name_len = 14;
    st.gps_routen_eindeutig = true;
    st.gps_avd = false;
    st.gps_lokalzeit = true;
    st.gps_zeichensatz = -3;
    st.gps_max_trackp_gesp = 700;
    st.gps_max_tracks = 15;
    app::flags_write();
    EXPECT_TRUE(boxes_->asked.empty());
    // 453 = 240 + 120 + 3 * 24 + 12 + 6 + 3, where druck_sw and gitter_km add their weights
    // because they are off. The raw file text is searched to see the blank before the number,
    // which ini_read does not return.
    EXPECT_NE(ini_text().find("Flags= 453\r\n"), std::string::npos) << ini_text();
    EXPECT_EQ(get("Units2"), "4 3 1");
    // Switches are written as -1 for on and 0 for off: the three after the name length 14 are
    // gps_routen_eindeutig, gps_avd and gps_lokalzeit. The order of the fourteen items is the file
    // format and must not change.
    EXPECT_EQ(get("Garmin"), "2000 5 100 125 20000 2 -2 14 -1 0 -1 -3 700 15");
    // These three keys are only deleted by flags_write, so the joined text must be empty.
    EXPECT_EQ(get("fil_k") + get("fil_t") + get("fil_wp"), "");

    // This has to be a real copy: st refers to the global state, which the reset on the next line
    // clears.
    const app::AppState written = st;
    app::reset_state();
    // The reset also clears the file and the profile name, and without them the read would not
    // find what was just written.
    state().ini_datei = dir_.file("pelmoro.ini");
    state().profil = "P";
    app::flags__read();
    const app::AppState& r = state();
    EXPECT_EQ(r.druck_sw, written.druck_sw);
    EXPECT_EQ(r.utm_null, written.utm_null);
    EXPECT_EQ(r.gitter_km, written.gitter_km);
    EXPECT_EQ(r.gps_symbolsatz, written.gps_symbolsatz);
    EXPECT_EQ(r.liste_farbe, written.liste_farbe);
    EXPECT_EQ(r.gps_hoehe_kom, written.gps_hoehe_kom);
    EXPECT_EQ(r.einheit_dist, written.einheit_dist);
    EXPECT_EQ(r.einheit_speed, written.einheit_speed);
    EXPECT_EQ(r.einheit_hoehe, written.einheit_hoehe);
    // The text is not in the file; it follows from the index 3 and shows that reading brings the
    // names in line.
    EXPECT_EQ(r.einheit_speed_text, "min/km");
    EXPECT_EQ(r.gps_max_wp, written.gps_max_wp);
    EXPECT_EQ(r.gps_max_prox, written.gps_max_prox);
    EXPECT_EQ(r.gps_max_routen, written.gps_max_routen);
    EXPECT_EQ(r.gps_wp_pro_route, written.gps_wp_pro_route);
    EXPECT_EQ(r.gps_max_trackp, written.gps_max_trackp);
    EXPECT_EQ(r.gps_pos_protokoll, written.gps_pos_protokoll);
    EXPECT_EQ(r.gps_protokoll, written.gps_protokoll);
    EXPECT_EQ(r.gps_name_len, written.gps_name_len);
    EXPECT_EQ(r.gps_routen_eindeutig, written.gps_routen_eindeutig);
    EXPECT_EQ(r.gps_avd, written.gps_avd);
    EXPECT_EQ(r.gps_lokalzeit, written.gps_lokalzeit);
    EXPECT_EQ(r.gps_zeichensatz, written.gps_zeichensatz);
    EXPECT_EQ(r.gps_max_trackp_gesp, written.gps_max_trackp_gesp);
    EXPECT_EQ(r.gps_max_tracks, written.gps_max_tracks);
}

TEST_F(ProfileSettings, FlagsWrittenFromTheDefaults) {
    app::flags__read();
    app::flags_write();
    // Black and white, leading zero, kilometres, symbol set 0, standard colour: 6.
    EXPECT_EQ(get("Flags"), "6");
    // The first-start values are written out in full, so the next read finds a capacity and takes
    // them from the key. The leading zero then rests on the 6 in Flags alone, which is why both
    // keys are checked together.
    EXPECT_EQ(get("Garmin"), "1000 0 50 250 10000 0 0 6 0 0 0 0 500 20");
}

} // namespace

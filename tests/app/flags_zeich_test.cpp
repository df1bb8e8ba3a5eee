// The drawing settings of a profile: defaults, the value forms in the file, round trips
// and damaged values.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/draw_settings.h"
#include "app/ini.h"
#include "app/restxt.h"
#include "app/state.h"
#include "ini_fixture.h"
#include "platform/boxes.h"

namespace {

using app::ini_read;
using app::ini_write;
using app::state;

// The accessors hand out references into the global app::state(), so whatever a test puts there
// before app::flags_zeich_read is the state the read starts from. Values reach the settings
// through the ini file: a test writes keys, calls the read and inspects z() and p(), or calls
// app::flags_zeich_write and inspects the file again. The helpers are public because the check
// functions in the SingleKeys table reach them through a FlagsZeich reference.
class FlagsZeich : public IniFixture {
public:
    // Makes "P" the active profile and gives it a section that holds only Time, so a test that
    // sets nothing reads defaults for the drawing keys.
    FlagsZeich() {
        state().profil = "P";
        ini_file("[Main]\r\nPr_act=P\r\nPr_0=P\r\n[P]\r\nTime=+0\r\n");
    }
    app::DrawSettings& z() { return state().zeich_einst; }
    // The panel's controls are a part of the object z() returns; replacing zeich_einst with a
    // fresh DrawSettings therefore resets the controls too, and anything a test wants in them must
    // be set afterwards.
    app::ZeichStControls& p() { return state().zeich_einst.zeich_st; }
    // Writes to section P whatever state().profil says, so a test that changed the profile would
    // have to write its keys itself.
    void set(const std::string& key, const std::string& value) { ini_write("P", key, value); }
    // Reads the drawing settings from a profile that holds key (nothing when wert is empty),
    // with the lists filled as the drawing control panel fills them; what they read, line by
    // line.
    std::string lesen(const std::string& key, const std::string& wert);
};

TEST_F(FlagsZeich, DefaultsFromAnEmptyProfile) {
    app::flags_zeich_read();
    EXPECT_EQ(z().k_max, 4);
    EXPECT_EQ(p().zeigen_k_best4.caption, app::res_txt(5926, 4));
    EXPECT_NE(p().zeigen_k_best4.caption.find('4'), std::string::npos);
    EXPECT_TRUE(z().track_teilen);
    EXPECT_FALSE(z().datei_trackdatum);
    EXPECT_EQ(z().trim_beim_lesen, 0);
    EXPECT_FALSE(z().trackname_datei);
    EXPECT_TRUE(p().tr_split);
    // Zeigen_wn is the one waypoint box that starts checked; the seven others are added up below,
    // so a single one that came up checked makes the sum differ from 0.
    EXPECT_EQ(p().Zeigen_wn.value, 1);
    EXPECT_EQ(p().zeigen_wd.value + p().zeigen_wss.value + p().Zeigen_ws.value +
                  p().zeigen_wkd.value + p().zeigen_wc.value + p().zeigen_wk.value +
                  p().zeigen_wm.value,
              0);
    EXPECT_EQ(z().zeich_bedien, 3);
    EXPECT_EQ(z().pos_anzeige, 0);
    EXPECT_EQ(p().weich.value, 1) << "an empty Chart4 means smooth";
    EXPECT_EQ(z().web_modus, 0);
    EXPECT_FALSE(p().OSM_Rahmen_visible);
    // These texts are the first, third, fifth, seventh and ninth items of Chart_t, whose default
    // is written as "10 0 30 0 30 0 30 0 100 0 0".
    EXPECT_EQ(z().intervall_wert, (std::array<std::string, 5>{"10", "30", "30", "30", "100"}));
    EXPECT_EQ(p().tr_interv.list_index, 0);
    EXPECT_EQ(p().play_speed.list_index, 2);
    EXPECT_EQ(p().rec_interv.list_index, 3);
    EXPECT_EQ(p().Hell.value, 0);
    EXPECT_EQ(z().lfarbe_schwellen[1][0], "30");
    // A threshold may be empty: mode 2 has the lower one, 500, and no second, which the file shows
    // as two commas in a row after 500.
    EXPECT_EQ(z().lfarbe_schwellen[2][1], "");
    EXPECT_EQ(z().lfarbe_farbe[5], (std::array<int16_t, 3>{3, 2, 4}));
    EXPECT_EQ(p().Lfarbe_sel.list_index, -1) << "the built-in table selects nothing";
    EXPECT_EQ(z().font_size[0], 8);
    // The file holds 12 here. The eleventh size changes its sign on the way in and again on the
    // way out, so memory has -12 while the next size stays 12.
    EXPECT_EQ(z().font_size[10], -12);
    EXPECT_EQ(z().font_size[11], 12);
    EXPECT_EQ(z().font_size[20], 4);
    EXPECT_EQ(z().proj_wahl, 0);
    EXPECT_EQ(z().druck_kopf, "A");
    EXPECT_FALSE(p().Rahmen_diag_visible);
    EXPECT_EQ(p().zeigen_diag.back_color, state().liste_farbe);
    // Reading defaults must not put a question or message to the user; the boxes object of the
    // fixture records what was asked.
    EXPECT_TRUE(boxes_->asked.empty());
}

TEST_F(FlagsZeich, SingleKeys) {
    struct Case {
        const char* what;
        const char* key;
        const char* value;
        // Gets the fixture as an argument, so a row can inspect both the settings and the panel
        // controls after the read.
        std::function<void(FlagsZeich&)> check;
    };
    const Case cases[] = {
        {"K_MAX 0 means 4", "K_MAX", " 0", [](FlagsZeich& t) { EXPECT_EQ(t.z().k_max, 4); }},
        {"K_MAX 7", "K_MAX", " 7",
         [](FlagsZeich& t) {
             EXPECT_EQ(t.z().k_max, 7);
             EXPECT_EQ(t.p().zeigen_k_best4.caption, app::res_txt(5926, 7));
         }},
        {"tracks_split items", "tracks_split", "0 -1 2 -1",
         [](FlagsZeich& t) {
             // The four items in order are 0, -1, 2, -1: the flags are stored as 0 and -1, while
             // the third item is a plain number, here 2, which also picks tr_trim[2] on the panel.
             EXPECT_FALSE(t.z().track_teilen);
             EXPECT_TRUE(t.z().datei_trackdatum);
             EXPECT_EQ(t.z().trim_beim_lesen, 2);
             EXPECT_TRUE(t.z().trackname_datei);
             EXPECT_TRUE(t.p().tr_zeit[0]);
             EXPECT_TRUE(t.p().tr_name);
             EXPECT_TRUE(t.p().tr_trim[2]);
             EXPECT_FALSE(t.p().tr_trim[0]);
         }},
        {"Chart4 item 7 0 checks smooth", "Chart4", "0 0 0 0 0 1 0 0",
         [](FlagsZeich& t) {
             // The seventh item is stored the other way round from the check box: 0 in the file
             // gives a checked box, 1 an unchecked one.
             EXPECT_EQ(t.p().weich.value, 1);
             EXPECT_TRUE(t.p().gesamt_k.enabled);
         }},
        {"Chart4 item 7 1 unchecks smooth", "Chart4", "0 0 0 0 0 0 1 0",
         [](FlagsZeich& t) {
             EXPECT_EQ(t.p().weich.value, 0);
             EXPECT_FALSE(t.p().gesamt_k.enabled);
         }},
        {"web map 2", "Chart4", "0 0 0 0 0 1 1 2",
         [](FlagsZeich& t) {
             // The eighth item is the web map. With one chosen, its name goes into the frame's
             // caption and the two best-map boxes disappear; Karte_OSM counts from 0, so map 2 is
             // entry 1.
             EXPECT_EQ(t.z().web_modus, 2);
             EXPECT_EQ(t.z().web_name, app::res_txt(app::txt_web_karte_2));
             EXPECT_EQ(t.p().OSM_Rahmen_caption, app::res_txt(app::txt_web_karte_2));
             EXPECT_TRUE(t.p().OSM_Rahmen_visible);
             EXPECT_FALSE(t.p().zeigen_k_best.visible);
             EXPECT_FALSE(t.p().zeigen_k_best4.visible);
             EXPECT_TRUE(t.p().Karte_OSM[1]);
             EXPECT_FALSE(t.p().gesamt_k.enabled);
             EXPECT_EQ(t.p().OSM_Web_do_caption, app::res_txt(app::txt_web_karte_2) + " " + app::res_txt(6546));
         }},
        {"web map 1", "Chart4", "0 0 0 0 0 0 0 1",
         [](FlagsZeich& t) {
             EXPECT_EQ(t.z().web_name, "OSM");
             EXPECT_TRUE(t.p().Karte_OSM[0]);
         }},
        {"Map_bri in range", "Map_bri", " -2", [](FlagsZeich& t) { EXPECT_EQ(t.p().Hell.value, -2); }},
        {"Map_bri out of range leaves it", "Map_bri", " 99",
         [](FlagsZeich& t) { EXPECT_EQ(t.p().Hell.value, 1); }},
        {"Font_size item 11 is stored negated", "Font_size",
         " 9 8 8 8 6 5 6 6 6 6 12 12 2 2 1 3 1 0 0 0 0 5 1",
         [](FlagsZeich& t) {
             EXPECT_EQ(t.z().font_size[0], 9);
             EXPECT_EQ(t.z().font_size[10], -12);
             // The 21st number is 0 in this row, and a 0 there is replaced by 4, whereas the 22nd
             // is taken as it stands; the 23rd and last number is not a font size but the
             // projection.
             EXPECT_EQ(t.z().font_size[20], 4) << "0 becomes 4";
             EXPECT_EQ(t.z().font_size[21], 5);
             EXPECT_EQ(t.z().proj_wahl, 1);
         }},
        {"Diag_limits of the selected quantity", "Diag_limits", "0 100$1$-5 5$0$a$1$b$0$",
         [](FlagsZeich& t) {
             // The value is a run of text$flag$ pairs: "0 100" with 1, "-5 5" with 0, "a" with 1,
             // "b" with 0. The texts are kept unparsed, so "a" is accepted as a limit.
             EXPECT_EQ(t.z().diag_grenze_text[1], "-5 5");
             EXPECT_EQ(t.z().diag_grenze_an[2], 1);
             // The panel shows the pair of the quantity selected in zeigen_diag_y, which the loop
             // below sets to entry 0, hence "0 100" and a checked box.
             EXPECT_EQ(t.p().zeigen_diag_sval, "0 100");
             EXPECT_EQ(t.p().zeigen_diag_s.value, 1);
         }},
        {"Diag_limits with four pairs leaves the pulse's limits empty", "Diag_limits",
         "0 100$1$-5 5$0$a$1$b$0$",
         [](FlagsZeich& t) {
             EXPECT_EQ(t.z().diag_grenze_text[3], "b");
             EXPECT_EQ(t.z().diag_grenze_text[4], "");
             EXPECT_EQ(t.z().diag_grenze_an[4], 0);
         }},
        {"Diag_limits keeps a fifth pair for the pulse", "Diag_limits", "$0$$0$$0$$0$60 190$1$",
         [](FlagsZeich& t) {
             EXPECT_EQ(t.z().diag_grenze_text[4], "60 190");
             EXPECT_EQ(t.z().diag_grenze_an[4], 1);
         }},
        {"Map_levels with four modes gets the fifth", "Map_levels",
         " 2,30,60, 3, 5, 4,500,, 3, 4, 6,-5,5, 3, 2, 4,-4,4, 1, 2, 3,",
         [](FlagsZeich& t) {
             // The value starts with the selected mode, then has five items per mode: two
             // thresholds and three colours. Mode 2 is therefore 500, nothing, 3, 4, 6, and mode 4
             // is -4, 4, 1, 2, 3; the text ends there, so mode 5 takes its built-in 100, 130 and
             // 3, 2, 4.
             EXPECT_EQ(t.p().Lfarbe_sel.list_index, 2);
             EXPECT_EQ(t.p().Lfarbe_schwelle, (std::array<std::string, 2>{"500", ""}));
             EXPECT_EQ(t.z().lfarbe_schwellen[4][0], "-4");
             EXPECT_EQ(t.z().lfarbe_farbe[4], (std::array<int16_t, 3>{1, 2, 3}));
             EXPECT_EQ(t.z().lfarbe_schwellen[5], (std::array<std::string, 2>{"100", "130"}));
             EXPECT_EQ(t.z().lfarbe_farbe[5], (std::array<int16_t, 3>{3, 2, 4}));
         }},
        {"Map_levels mode out of range counts as 0", "Map_levels", " 9,1,2, 1, 1, 1,",
         [](FlagsZeich& t) { EXPECT_EQ(t.p().Lfarbe_sel.list_index, 0); }},
        {"Print_head", "Print_head", "ABD1", [](FlagsZeich& t) { EXPECT_EQ(t.z().druck_kopf, "ABD1"); }},
    };
    // The order in a pass matters: file and key first, then the fresh settings, then the two
    // control values, and the read last, since the reset would wipe control values set before it.
    for (const auto& c : cases) {
        ini_file("[P]\r\n");
        set(c.key, c.value);
        state().zeich_einst = app::DrawSettings{};
        // A start value other than the default 0 makes "left alone" visible: the row with Map_bri
        // 99 expects this 1 to survive, while -2 replaces it.
        p().Hell.value = 1;
        p().zeigen_diag_y.list_index = 0;
        app::flags_zeich_read();
        SCOPED_TRACE(c.what);
        c.check(*this);
        EXPECT_TRUE(boxes_->asked.empty());
    }
}

TEST_F(FlagsZeich, MapFlagsOnlyWithTheBestMapOptions) {
    set("map_flags", " 1  1");
    // The pair differs from the " 1  1" in the file, so a read that ignored the missing
    // map_options entry would show up at once.
    z().best_karte_opt = {0, 5};
    app::flags_zeich_read();
    EXPECT_EQ(z().best_karte_opt, (std::array<int16_t, 2>{0, 5})) << "not read";
    // Takes the key out of the file, so that the empty text expected after the write proves the
    // write did not create it.
    ini_write("P", "map_flags", std::nullopt);
    app::flags_zeich_write();
    EXPECT_EQ(ini_read("P", "map_flags"), "") << "not written";

    // This entry in [Main] switches map_flags on for reading and writing alike; the same calls now
    // have an effect.
    ini_write("Main", "map_options", std::string("yes"));
    set("map_flags", " 1  0");
    app::flags_zeich_read();
    EXPECT_EQ(z().best_karte_opt, (std::array<int16_t, 2>{1, 0}));
    EXPECT_TRUE(p().best_plac[0]);
    EXPECT_FALSE(p().best_plac[1]);
    z().best_karte_opt = {0, 1};
    app::flags_zeich_write();
    // Two blanks stand between the numbers, the same form the test set above; ini_read delivers
    // the text without the outer blanks but keeps the inner ones.
    EXPECT_EQ(ini_read("P", "map_flags"), "0  1");
}

TEST_F(FlagsZeich, WrittenForms) {
    // Fills the settings with defaults first. The state fields and Chart3 are changed after it,
    // and the second read and the write then work on that mixture.
    app::flags_zeich_read();
    state().speed_mittel = 2;
    state().vorne_modus = 1;
    state().vorne_edit = true;
    set("Chart3", "1 1 3 7 2 1 0 1 1");
    app::flags_zeich_read();
    app::flags_zeich_write();
    struct Case {
        const char* key;
        const char* value;
    };
    // Chart3 went in with 7 as its fourth number and comes out with 0 there: that item is not
    // carried over, while its other items are written as they were read.
    const Case cases[] = {
        {"K_MAX", "4"},
        {"tracks_split", "-1 0 0 0"},
        {"Chart1", "0 0 0 0 0 0 1 0"},
        {"Chart2", "0 0 0 0 0 0 0"},
        {"Chart3", "1 1 3 0 2 1 0 1 1"},
        {"Chart4", "0 0 0 0 0 0 0 0"},
        {"Chart_t", "10 0 30 0 30 0 30 0 100 0 0"},
        {"Diag", "0 0 0 0 0 0 0"},
        {"Map_bri", "0"},
        {"Map_play", "2"},
        {"Map_rec", "3"},
        {"Map_levels", "-1,30,60, 3, 5, 4,500,, 3, 4, 6,-5,5, 3, 2, 4,-5,5, 3, 2, 4,100,130, 3, 2, 4,"},
        {"Diag_limits", "$0$$0$$0$$0$$0$"},
        {"Font_size", "8 8 8 8 6 5 6 6 6 6 12 12 2 2 1 3 1 0 0 0 4 4 0"},
        {"Print_head", "A"},
        {"st_options3", "26"},
    };
    for (const auto& c : cases) EXPECT_EQ(ini_read("P", c.key), c.value) << c.key;
    // The file itself keeps the leading blanks of the single numbers.
    EXPECT_NE(ini_text().find("K_MAX= 4\r\n"), std::string::npos) << ini_text();
    // The Chart1 line ends in a blank before the line break, which the comparison through ini_read
    // cannot show.
    EXPECT_NE(ini_text().find("Chart1=0 0 0 0 0 0 1 0 \r\n"), std::string::npos) << ini_text();
    // The panel's options follow the fields set on state(): g_mitt[2] for speed_mittel 2,
    // st_sel[1] for vorne_modus 1 and st_sel[4] for vorne_edit.
    EXPECT_TRUE(p().g_mitt[2] && !p().g_mitt[0]);
    EXPECT_TRUE(p().st_sel[1] && !p().st_sel[0] && p().st_sel[4]);
}

TEST_F(FlagsZeich, EverythingRoundTrips) {
    // Without this entry map_flags would be neither read nor written, and its comparison would say
    // nothing about the round trip.
    ini_write("Main", "map_options", std::string("yes"));
    set("K_MAX", " 6");
    set("tracks_split", "0 -1 1 -1");
    set("map_flags", " 1  1");
    set("Diag_limits", "0 500$1$$0$-10 10$1$x$0$50, 200$1$");
    set("Chart1", "1 0 1 0 1 0 1 0 ");
    set("Chart2", "0 1 0 1 0 1 2 ");
    set("Chart3", "1 0 2 0 1 0 1 0 1");
    set("Chart4", "1 1 0 1 0 1 0 0");
    set("Chart_t", "5 1 1:00 2 2 0 3 1 50 2 3");
    set("Diag", "2 1 1 1 0 1 0");
    set("Map_bri", " 3");
    set("Map_play", " 4");
    set("Map_rec", " 1");
    set("Map_levels", " 3,31,61, 1, 2, 3,501,, 4, 5, 6,-6,6, 1, 1, 1,-7,7, 2, 2, 2,101,131, 6, 5, 4,");
    set("Font_size", " 7 8 9 8 6 5 6 6 6 6 14 12 2 2 1 3 1 0 0 0 4 5 2");
    set("Print_head", "AB");
    set("st_options3", " 31");
    const char* keys[] = {"K_MAX", "tracks_split", "map_flags", "Diag_limits", "Chart1", "Chart2",
                          "Chart3", "Chart4", "Chart_t", "Diag", "Map_bri", "Map_play", "Map_rec",
                          "Map_levels", "Font_size", "Print_head"};
    std::vector<std::string> before;
    // Taken through ini_read, as the later values are, so differences in outer blanks between the
    // set and the written text do not count.
    for (const char* k : keys) before.push_back(ini_read("P", k));

    // The same index as the first number of Diag, so the third pair of Diag_limits, "-10 10", is
    // the one to be shown whichever of the two the read goes by.
    p().zeigen_diag_y.list_index = 2;
    app::flags_zeich_read();
    EXPECT_EQ(z().font_size[10], -14);
    EXPECT_EQ(p().zeigen_diag_sval, "-10 10");
    // The fifth quantity (the pulse) keeps its own limits.
    EXPECT_EQ(z().diag_grenze_text[4], "50, 200");
    EXPECT_EQ(z().diag_grenze_an[4], 1);
    app::flags_zeich_write();
    // The values above were chosen in the written form and within range, so each must come back
    // character for character; a key that is normalised on reading would not suit this list.
    for (size_t i = 0; i < std::size(keys); ++i) EXPECT_EQ(ini_read("P", keys[i]), before[i]) << keys[i];

    // Reading the written values again gives the same state.
    app::DrawSettings first = z();
    // A second pass catches values that change a little each time, such as a sign flipped in only
    // one direction, and compares the state with the copy made after the first pass.
    app::flags_zeich_read();
    app::flags_zeich_write();
    for (size_t i = 0; i < std::size(keys); ++i) EXPECT_EQ(ini_read("P", keys[i]), before[i]) << keys[i];
    EXPECT_EQ(z().lfarbe_schwellen, first.lfarbe_schwellen);
    EXPECT_EQ(z().lfarbe_farbe, first.lfarbe_farbe);
    EXPECT_EQ(z().font_size, first.font_size);
    EXPECT_TRUE(boxes_->asked.empty());
}

TEST_F(FlagsZeich, ObsoleteMapValsDeleted) {
    set("Map_vals", "1 2 3");
    app::flags_zeich_read();
    // The read itself removes this key from the profile; no write is called in between.
    EXPECT_EQ(ini_read("P", "Map_vals"), "");
}

TEST_F(FlagsZeich, DrawingWindowControls) {
    struct Case {
        const char* chart3;
        bool pos0, pos1, pos_visible, zoom0, zoom1, zb0, zb1, scroll;
    };
    // The third number of Chart3 acts like two switches: 1 brings zoom_zeig[0] and the scroll
    // bars, 2 brings zoom_zeig[1] and the later zoom buttons, 3 brings both sets, and Zoomb 0
    // shows for any of them. The fifth number picks the position display, 1 for entry 0 and 2 for
    // entry 1; 0 hides it.
    const Case cases[] = {
        {"0 0 0 0 0", false, false, false, false, false, false, false, false},
        {"0 0 1 0 1", true, false, true, true, false, true, false, true},
        {"0 0 2 0 2", false, true, true, false, true, true, true, false},
        {"0 0 3 0 0", false, false, false, true, true, true, true, true},
    };
    // The settings are not reset between rows, so the read must also switch controls off:
    // pos_zeig[1] is on after the third row and has to be off after the fourth.
    for (const auto& c : cases) {
        set("Chart3", c.chart3);
        z().zeich_status = 1;
        app::flags_zeich_read();
        const auto& w = z().zeich;
        SCOPED_TRACE(c.chart3);
        EXPECT_EQ(w.pos_zeig[0], c.pos0);
        EXPECT_EQ(w.pos_zeig[1], c.pos1);
        EXPECT_EQ(w.pos_visible, c.pos_visible);
        EXPECT_EQ(w.zoom_zeig[0], c.zoom0);
        EXPECT_EQ(w.zoom_zeig[1], c.zoom1);
        EXPECT_EQ(w.Zoomb_visible[0], c.zb0);
        EXPECT_EQ(w.Zoomb_visible[1], c.zb1);
        EXPECT_EQ(w.Zoomb_visible[2], c.zb1);
        EXPECT_EQ(w.Scrollx_visible, c.scroll);
        EXPECT_EQ(w.Scrolly_visible, c.scroll);
    }
}

// The drawing settings that flags_zeich_read takes from the file, line by line.
std::string zeich_bild(app::DrawSettings& z) {
    const app::ZeichStControls& p = z.zeich_st;
    // One text for the whole state lets two reads be compared with a single equality, and a
    // failure shows the lines that differ. A setting that is not printed here escapes the
    // comparison.
    std::ostringstream o;
    o << "k_max " << z.k_max << " " << p.zeigen_k_best4.caption << "\n";
    o << "tracks " << z.track_teilen << z.datei_trackdatum << z.trim_beim_lesen << z.trackname_datei << "\n";
    o << "best " << z.best_karte_opt[0] << " " << z.best_karte_opt[1] << "\n";
    for (size_t i = 0; i < z.diag_grenze_text.size(); ++i)
        o << "limit " << z.diag_grenze_text[i] << " " << z.diag_grenze_an[i] << "\n";
    o << "checks";
    for (const app::CheckBoxState* b :
         {&p.zeigen_wd, &p.zeigen_wss, &p.Zeigen_ws, &p.zeigen_wkd, &p.zeigen_wc, &p.zeigen_wk, &p.Zeigen_wn,
          &p.zeigen_wm, &p.zeigen_rt, &p.zeigen_rsum, &p.zeigen_rz, &p.zeigen_rs, &p.zeigen_rd, &p.zeigen_rn,
          &p.zeigen_rm, &p.zeigen_txt, &p.ueber, &p.quer, &p.quer_auto, &p.zeigen_g, &p.zeigen_p, &p.zeigen_pausen,
          &p.zeigen_k_best4, &p.zeigen_k_best, &p.zeigen_k_w, &p.zeigen_k_b, &p.zeigen_k, &p.weich,
          &p.zeigen_diag_zoom, &p.zeigen_diag, &p.zeigen_diag_w, &p.zeigen_diag_p, &p.zeigen_diag_tt,
          &p.zeigen_diag_s})
        o << " " << b->value;
    o << "\n";
    o << "chart3 " << z.zeich_bedien << " " << z.pos_anzeige << " web " << z.web_modus << "\n";
    for (size_t i = 0; i < 5; ++i) o << "interval " << z.intervall_wert[i] << " " << z.intervall_z[i] << "\n";
    o << "lists " << p.tr_interv.list_index << " " << p.zeigen_diag_y.list_index << " "
      << p.zeigen_diag_x.list_index << " " << p.play_speed.list_index << " " << p.rec_interv.list_index << " "
      << p.Lfarbe_sel.list_index << " " << p.Hell.value << "\n";
    // Modes count from 1 in these tables, so entry 0 is left out.
    for (size_t m = 1; m <= 5; ++m)
        o << "mode " << m << " " << z.lfarbe_schwellen[m][0] << " " << z.lfarbe_schwellen[m][1] << " "
          << z.lfarbe_farbe[m][0] << z.lfarbe_farbe[m][1] << z.lfarbe_farbe[m][2] << "\n";
    o << "fonts";
    for (int16_t f : z.font_size) o << " " << f;
    o << " proj " << z.proj_wahl << "\n";
    return o.str();
}

std::string FlagsZeich::lesen(const std::string& key, const std::string& wert) {
    // map_options is on here so that map_flags takes part like the other keys.
    ini_file("[Main]\r\nmap_options=yes\r\n[P]\r\n");
    if (!wert.empty()) set(key, wert);
    // Fresh settings for every call make the result depend on the key alone and not on the call
    // before; the list counts must come after this and before the read.
    state().zeich_einst = app::DrawSettings{};
    // The counts are the bounds an index is checked against: with 20 entries, Map_play accepts 19
    // and treats 20 as absent. They are set by hand because no panel window fills the lists in
    // this test.
    p().play_speed.list_count = 20;
    p().rec_interv.list_count = 11;
    p().tr_interv.list_count = 4;
    p().zeigen_diag_y.list_count = 5;
    p().zeigen_diag_x.list_count = 3;
    p().Hell.value = 1;
    p().zeigen_diag_y.list_index = 0;
    app::flags_zeich_read();
    return zeich_bild(z());
}

// Every number of the drawing settings as a word, as a number that is not whole (a fraction,
// an exponent, however it would round) or as a number too large for its type is absent:
// flags_zeich_read reports nothing and reads what it reads with the key missing (a colour mode
// that is not a number counts as 0, as any other mode does). So is a number that fits its
// type but is none its setting can be (a check box value other than 0, 1 and 2, an index of no
// list entry, -1 in a list that has entries, a web map or position display that does not
// exist, a colour number outside 0 to 6, a projection other than 0 to 2, no best map at all).
TEST_F(FlagsZeich, ANumberThatIsNoneOrTooLargeReadsAsWithTheKeyMissing) {
    // Four hundred digits exceed even the range of a double, so a conversion by way of floating
    // point overflows as well.
    const std::string neunen(400, '9');
    struct Schluessel {
        const char* name;
        const char* muster;        // the value, each "#" one of its numbers
        const char* wie = nullptr; // the value it reads as; nullptr: as the key missing
        // Complete values whose numbers mostly parse but mean nothing to the setting; they are
        // used as they stand, without filling in the muster.
        std::vector<std::string> sinnlos = {};
    };
    // Only the numbers are marked with "#": the interval texts of Chart_t and the thresholds of
    // Map_levels are free text and stay valid. Map_levels needs its own comparison value because a
    // missing key selects no mode (-1), while an unreadable mode counts as 0.
    const Schluessel schluessel[] = {
        {"K_MAX", "#", nullptr, {"-3", "-32768", neunen}},
        {"tracks_split", "# # # #", nullptr, {"-1 0 3 0", "-1 0 -1 0"}},
        {"map_flags", "# #"},
        {"Diag_limits", "$#$$#$$#$$#$$#$", nullptr, {"$5$$-1$$3$$0$$7$", "$" + neunen + "$$0$$0$$0$$0$"}},
        {"Chart1", "# # # # # # # #", nullptr, {"5 3 -1 9 7 3 3 -1", neunen + " 0 0 0 0 0 1 0"}},
        {"Chart2", "# # # # # # #", nullptr, {"3 3 3 3 3 3 3", "-1 -1 -1 -1 -1 -1 -1"}},
        {"Chart3", "# # # # # # # # #", nullptr, {"3 -1 4 0 3 3 3 3 3", "0 0 -1 0 -1 -1 9 9 9"}},
        {"Chart4", "# # # # # # # #", nullptr, {"3 3 3 3 3 3 2 3", "0 0 0 0 0 0 -2 -1"}},
        {"Chart_t", "10 # 30 # 30 # 30 # 100 # #", nullptr,
         {"10 0 30 0 30 0 30 0 100 0 -5", "10 0 30 0 30 0 30 0 100 0 4", "10 0 30 0 30 0 30 0 100 0 -1"}},
        {"Diag", "# # # # # # #", nullptr, {"-7 -7 3 3 3 3 3", "9 9 0 0 0 0 0", "-1 -1 0 0 0 0 0"}},
        {"Map_bri", "#"},
        {"Map_play", "#", nullptr, {"-5", " 20", neunen, "-1", " 9999"}},
        {"Map_rec", "#", nullptr, {"-2", " 11", "-1"}},
        {"Map_levels", "#,30,60,#,#,#,500,,#,#,#,-5,5,#,#,#,-5,5,#,#,#,100,130,#,#,#,",
         " 0,30,60, 3, 5, 4,500,, 3, 4, 6,-5,5, 3, 2, 4,-5,5, 3, 2, 4,100,130, 3, 2, 4,",
         {" 0,30,60, 9, -1, 4,500,, 3, 4, 6,-5,5, 3, 2, 4,-5,5, 3, 2, 4,100,130, 3, 2, 4,",
          " 0,30,60, 3, 5, 4,500,, 3, 4, 99,-5,5, 3, 2, 4,-5,5, 3, -7, 4,100,130, 3, 2, 4,"}},
        {"Font_size", "# # # # # # # # # # # # # # # # # # # # # # #", nullptr,
         {"8 8 8 8 6 5 6 6 6 6 12 12 2 2 1 3 1 0 0 0 4 4 3", "8 8 8 8 6 5 6 6 6 6 12 12 2 2 1 3 1 0 0 0 4 4 -1"}},
    };
    // Small enough for a value of 23 numbers to fit the settings line.
    const std::string klein = "." + std::string(30, '0') + "1E5";
    for (const Schluessel& k : schluessel) {
        // The reference picture is made once per key, from the missing key or from wie, and every
        // damaged value is then held against it.
        const std::string ohne = lesen(k.name, k.wie ? k.wie : "");
        std::vector<std::string> werte = k.sinnlos;
        // "1.0" and "2E0" are whole in value and still refused because of how they are written;
        // the twenty nines exceed a 64-bit integer, and klein is about 1E-26, which would round to
        // 0.
        for (const std::string falsch : {"abc", "99999999999999999999", "0.6", "1.0", "1e308", "2E0", klein.c_str()}) {
            std::string wert = k.muster;
            // Puts the bad number into every place at once, so each item has to fall back by
            // itself. The search starts over after each replacement and ends because no bad number
            // contains "#".
            for (size_t i = wert.find('#'); i != std::string::npos; i = wert.find('#'))
                wert.replace(i, 1, falsch);
            werte.push_back(wert);
        }
        for (const std::string& wert : werte) {
            // The record of questions grows over the reads, so it is emptied to tie a message to
            // the value that caused it.
            boxes_->asked.clear();
            const std::string bild = lesen(k.name, wert);
            SCOPED_TRACE(std::string(k.name) + "=" + wert.substr(0, 60));
            // The text after << is evaluated only when the check fails, and then asked has a first
            // entry to show.
            EXPECT_TRUE(boxes_->asked.empty()) << boxes_->asked[0].text;
            EXPECT_EQ(bild, ohne);
        }
    }
}

// Beside numbers that mean nothing, the numbers that are settings read.
TEST_F(FlagsZeich, TheNumbersASettingCanBeRead) {
    lesen("Chart3", "2 1 1 0 2 1 0 1 2");
    // 2 is the third state of a check box and must not be taken for an invalid value.
    EXPECT_EQ(p().zeigen_txt.value, 2);
    EXPECT_EQ(z().zeich_bedien, 1);
    EXPECT_EQ(z().pos_anzeige, 2);
    lesen("Chart4", "0 0 0 0 0 0 -1 2");
    // Item 7 maps as 1 minus the stored number: 0 gives 1, 1 gives 0 and -1 gives 2. That is why
    // -1 is valid here, while -2 and 2 count as absent in the test above.
    EXPECT_EQ(p().weich.value, 2);
    EXPECT_EQ(z().web_modus, 2);
    lesen("Map_play", " 19");
    // 19 is the last entry of the 20 that lesen sets up, the counterpart to the refused 20.
    EXPECT_EQ(p().play_speed.list_index, 19);
    lesen("Diag", "4 2 0 0 0 0 0");
    EXPECT_EQ(p().zeigen_diag_y.list_index, 4);
    EXPECT_EQ(p().zeigen_diag_x.list_index, 2);
    // lesen does not empty the record, so this covers all the reads of the test.
    EXPECT_TRUE(boxes_->asked.empty());
}

// One number of a multi-number value that is not one gives the default's item; the others read;
// an item the value ends before still reads as 0.
TEST_F(FlagsZeich, TheOtherNumbersOfAValueStillRead) {
    set("Chart1", "1 abc 1 0 1 0 99999999999999999999 1");
    set("Chart3", "1 x");
    set("Font_size", " 9 abc 7");
    app::flags_zeich_read();
    EXPECT_TRUE(boxes_->asked.empty());
    EXPECT_EQ(p().zeigen_wd.value, 1);
    // The second item, "abc", falls back to the second item of the default, 0, and does not shift
    // the items after it.
    EXPECT_EQ(p().zeigen_wss.value, 0);
    EXPECT_EQ(p().Zeigen_ws.value, 1);
    EXPECT_EQ(p().Zeigen_wn.value, 1) << "the default's item";
    EXPECT_EQ(p().zeigen_wm.value, 1);
    EXPECT_EQ(p().zeigen_txt.value, 1);
    EXPECT_EQ(p().ueber.value, 0);
    // Chart3 has just two items here. An item past the end is 0 and not the default's 3, which
    // applies when the whole key is missing.
    EXPECT_EQ(z().zeich_bedien, 0) << "the value ends before it";
    EXPECT_EQ(z().font_size[0], 9);
    EXPECT_EQ(z().font_size[1], 8);
    EXPECT_EQ(z().font_size[2], 7);
    // The fourth size lies past the end of " 9 abc 7" and becomes 0, although the default holds 8;
    // the unreadable second one did get its default 8.
    EXPECT_EQ(z().font_size[3], 0);
}

// A damaged value reads without a word: a number of no check box or list entry is absent, as
// one too large or binary garbage.
TEST_F(FlagsZeich, DamagedValuesReadWithoutAMessage) {
    struct Case {
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"Chart1", "5 0 0"},
        {"Font_size", "99999"},
        {"Diag", "-7"},
        {"Chart_t", "1 1 1 1 1 1 1 1 1 1 \x01\xff\x80"},
    };
    for (const auto& c : cases) {
        ini_file("[P]\r\n");
        set(c.key, c.value);
        // A marker no default produces. Print_head is not in the file, so the read has to replace
        // the marker with "A", which shows that it went on past the damaged key.
        z().druck_kopf = "unchanged";
        boxes_->asked.clear();
        app::flags_zeich_read();
        EXPECT_TRUE(boxes_->asked.empty()) << c.key;
        EXPECT_EQ(z().druck_kopf, "A") << "the keys after it are read";
    }
}

} // namespace

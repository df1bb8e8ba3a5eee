// The main window's list choices: the fourteen sort orders and the marked rows on top, the
// position format with its zones and default datum, units, grid options, time zones, the
// list colour and the title box; each changes the rows as it should and writes its setting
// back to the profile.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/finbox.h"
#include "app/helpers.h"
#include "app/ini.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/trackpoints.h"
#include "geo/pos_text.h"
#include "geo/state.h"
#include "model/list_fixture.h"
#include "model/list_rows.h"
#include "model/save_commands.h"
#include "model/standins.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/number.h"
#include "platform/text.h"
#include "support/temp_dir.h"
#include "ui/main/form1_view.h"

namespace {

using modeltest::semi;
using Names = std::vector<std::string>;

class ScriptedFinbox : public app::FinboxImpl {
public:
    std::deque<std::string> answers;
    std::vector<app::FinboxFrage> asked;
    std::string ask(const app::FinboxFrage& f) override {
        asked.push_back(f);
        if (answers.empty()) return "";
        std::string a = answers.front();
        answers.pop_front();
        return a;
    }
};

// Five waypoints with distinct values in every sortable field, reference point 0/0:
//   0 CAMP-2 (10, 10)   no comment  100 m   time 1000  prox 0
//   1 Camp   (0, 0.5)   "zulu"      none    time 500   prox 50
//   2 ALPHA  (0.5, -5)  "bravo"     -10 m   time 2000  prox 5
//   3 camp   (-20, 3)   no comment  100 m   time 0     prox -3
//   4 Zed    (1, 0.2)   "@X12"      5000 m  time 1500  prox 120
class Form1ViewTest : public modeltest::ListTest {
protected:
    void SetUp() override {
        ListTest::SetUp();
        model::reset_save_state();
        draw::reset_state();
        ui::reset_form1_ansicht();
        app::AppState& a = app::state();
        a.ini_datei = dir.file("pelmoro.ini");
        a.profil = "Standard";
        a.zeitzone_heim = "+0";
        a.zeitzone_liste = "+0";
        struct W {
            const char* name;
            const char* comment;
            double lat, lon;
            int16_t alt;
            int32_t time;
            int16_t prox;
        };
        const W ws[] = {{"CAMP-2", "", 10, 10, 100, 1000, 0},
                        {"Camp", "zulu", 0, 0.5, model::alt_none, 500, 50},
                        {"ALPHA", "bravo", 0.5, -5, -10, 2000, 5},
                        {"camp", "", -20, 3, 100, 0, -3},
                        {"Zed", "@X12", 1, 0.2, 5000, 1500, 120}};
        for (const W& w : ws) {
            const int32_t i = add_wp(w.name, w.comment, w.lat, w.lon);
            model::wayp_rec& r = model::state().wayp[i];
            r.alt = w.alt;
            r.time = w.time;
            r.prox = w.prox;
        }
        model::ModelState& s = model::state();
        s.route.resize(3);
        s.route[0].keys = "ALPHA$Zed@X12$";
        s.route[1].keys = "camp$";
        s.route[2].keys = "ALPHA$";
        s.route_max = 2;
        s.route_auswahl = "111";
        add_rows();
        // Every refresh of the list goes through the sorting job: count them.
        old_sor = app::register_job("SOR", [this](const std::string& p) {
            spalten.push_back(app::job_param_int16(p));
            model::wayp_sort_do(app::job_param_int16(p));
        });
        auto fb = std::make_unique<ScriptedFinbox>();
        finbox = fb.get();
        old_finbox = app::set_finbox_impl(std::move(fb));
    }
    void TearDown() override {
        app::set_finbox_impl(std::move(old_finbox));
        app::register_job("SOR", old_sor);
        ui::reset_form1_ansicht();
        model::reset_save_state();
        ListTest::TearDown();
    }

    Names sort(int order) {
        model::standin().form1.sort = static_cast<int16_t>(order);
        ui::sort_Click();
        return names_in_row_order();
    }
    std::string cell(int32_t i, int k) const {
        const platform::ListView& lv = model::state().Waypl2;
        return lv.cell(lv.Find(model::row_key(i)), k).text;
    }
    void posform(int16_t f) {
        geo::state().posform = f;
        ui::posform_Click();
    }
    void zone(int16_t z) {
        geo::state().zone = z;
        ui::zone_Click();
    }
    std::string profil(const char* key) const { return app::ini_read("Standard", key); }
    // Message boxes whose number and wording belong to the time-zone explanation.
    void explanations_allowed() {
        boxes->on_unexpected = [](const std::string&) {};
    }

    testsupport::TempDir dir;
    std::vector<int> spalten;
    ScriptedFinbox* finbox = nullptr;
    std::unique_ptr<app::FinboxImpl> old_finbox;
    app::JobFn old_sor;
};

TEST_F(Form1ViewTest, EachSortOrderSortsTheRowsByItsColumn) {
    // Order 12: a track along 3 to 3.299 degrees east at 20 degrees south.
    draw::DrawState& st = draw::state();
    for (int k = 0; k < 300; ++k) {
        draw::trackp_rec p;
        p.lat = semi(-20);
        p.lon = semi(3 + k * 0.001);
        st.trackp.push_back(p);
    }
    st.trackp_max = 299;
    // Order 11: the route chooser leaves only the first route (ALPHA - Zed) chosen.
    std::vector<std::string> captions;
    ui::form1_ansicht_nachbarn().selrou_zeigen = [&](const std::string& c, std::vector<bool>& g) {
        captions.push_back(c);
        EXPECT_EQ(g, (std::vector<bool>{true, true, true})); // preselected from the mask
        g = {true, false, false};
    };

    struct Fall {
        int order;
        int spalte;
        Names expected;
    };
    const std::vector<Fall> faelle = {
        {0, 0, {"ALPHA", "Camp", "camp", "CAMP-2", "Zed"}},
        {1, 3, {"ALPHA", "Camp", "camp", "CAMP-2", "Zed"}},
        {2, 1, {"Zed", "ALPHA", "Camp", "camp", "CAMP-2"}},
        {3, 2, {"ALPHA", "camp", "CAMP-2", "Zed", "Camp"}},
        {4, 4, {"Camp", "Zed", "ALPHA", "CAMP-2", "camp"}},
        {5, 4, {"Zed", "CAMP-2", "Camp", "camp", "ALPHA"}},
        {6, 4, {"Camp", "Zed", "ALPHA", "CAMP-2", "camp"}},
        {7, 6, {"camp", "Camp", "CAMP-2", "Zed", "ALPHA"}},
        // by value: west to east, south to north
        {8, 5, {"ALPHA", "Zed", "Camp", "camp", "CAMP-2"}},
        {9, 5, {"camp", "Camp", "ALPHA", "Zed", "CAMP-2"}},
        {10, 4, {"Zed", "camp", "ALPHA", "Camp", "CAMP-2"}},
        {11, 4, {"ALPHA", "Zed", "Camp", "CAMP-2", "camp"}},
        {12, 4, {"camp", "Camp", "Zed", "ALPHA", "CAMP-2"}},
        {13, 4, {"camp", "CAMP-2", "ALPHA", "Camp", "Zed"}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.order);
        sort(0);
        spalten.clear();
        EXPECT_EQ(sort(f.order), f.expected);
        EXPECT_EQ(spalten, std::vector<int>{f.spalte});
        expect_rows_match_waypoints();
    }
    // What column 4 shows: the bearing with the distance for order 5, else the order's value.
    sort(5);
    EXPECT_NE(cell(4, 4).find("\xB0  "), std::string::npos) << cell(4, 4);
    sort(10);
    EXPECT_EQ(cell(2, 4), "1,3");
    EXPECT_EQ(captions, (std::vector<std::string>{app::res_txt(3840)}));
    EXPECT_EQ(model::state().route_auswahl, "100");
    EXPECT_TRUE(boxes->asked.empty());
}

TEST_F(Form1ViewTest, RouteAndTrackOrdersWithoutRoutesOrTrack) {
    // Without a track: the message, then the list is sorted all the same (every distance 0).
    boxes->answer(platform::vbOK);
    EXPECT_EQ(sort(12), (Names{"ALPHA", "Camp", "camp", "CAMP-2", "Zed"}));
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(1280));
    EXPECT_EQ(boxes->asked[0].flags, platform::vbCritical);

    // A cancelled chooser deselects every route: every route distance is 0.
    ui::form1_ansicht_nachbarn().selrou_zeigen = [](const std::string&, std::vector<bool>& g) {
        g.assign(g.size(), false);
    };
    sort(11);
    EXPECT_EQ(model::state().route_auswahl, "000");
    EXPECT_EQ(model::state().route_spalte_auswahl, "");
    EXPECT_EQ(names_in_row_order(), (Names{"ALPHA", "Camp", "camp", "CAMP-2", "Zed"}));

    // No route at all: no chooser, an empty mask.
    int shown = 0;
    ui::form1_ansicht_nachbarn().selrou_zeigen = [&](const std::string&, std::vector<bool>&) { ++shown; };
    model::state().route_max = -1;
    sort(11);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(model::state().route_auswahl, "");
}

TEST_F(Form1ViewTest, UncheckingMarkedOnTopAfterNewMarksBringsThemUp) {
    platform::ListView& lv = model::state().Waypl2;
    sort(0);
    lv.set_selected(lv.Find("I4"), true);
    model::standin().form1.sort_oben = 1;
    ui::sort_oben_Click();
    EXPECT_EQ(names_in_row_order().front(), "Zed");

    // Marks unchanged: the prefixes go and the order is back.
    model::standin().form1.sort_oben = 0;
    ui::sort_oben_Click();
    EXPECT_EQ(model::standin().form1.sort_oben, 0);
    EXPECT_EQ(names_in_row_order(), (Names{"ALPHA", "Camp", "camp", "CAMP-2", "Zed"}));

    // Marked on top again, then a further row marked: unchecking checks the box again instead.
    model::standin().form1.sort_oben = 1;
    ui::sort_oben_Click();
    lv.set_selected(lv.Find("I3"), true);
    model::standin().form1.sort_oben = 0;
    ui::sort_oben_Click();
    EXPECT_EQ(model::standin().form1.sort_oben, 1);
    const Names n = names_in_row_order();
    EXPECT_EQ(Names(n.begin(), n.begin() + 2), (Names{"camp", "Zed"}));
    EXPECT_EQ(cell(3, 0).substr(0, 2), "* ");
}

TEST_F(Form1ViewTest, PositionFormatRebuildsZonesChoosesItsDatumAndRefreshesOnce) {
    const geo::GeoState& g = geo::state();
    std::vector<std::pair<std::string, std::string>> ersetzt;
    ui::form1_ansicht_nachbarn().sort_eintrag_ersetzen = [&](const std::string& a, const std::string& n) {
        ersetzt.push_back({a, n});
    };
    auto datum_von = [&](int16_t f) {
        const std::string name = platform::Trim(g.datum_vorgabe[static_cast<size_t>(f)]);
        for (size_t d = 0; d < g.datum_liste.size(); ++d)
            if (g.datum_liste[d] == name) return static_cast<int16_t>(d);
        return static_cast<int16_t>(-1);
    };

    struct Fall {
        int16_t format;
        size_t zonen;
        int16_t zone;
        std::string zone_text;
    };
    const std::vector<Fall> faelle = {
        {3, 61, 0, "Zone auto"}, {4, 61, 0, "Zone auto"}, {5, 7, 0, "Zone auto"},
        {7, 5, 2, "Zone 2 \xE9td"}, {6, 0, -1, ""}, {0, 0, -1, ""}, {8, 0, -1, ""},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.format);
        const int16_t datum_vorher = g.datum;
        const int16_t datum_neu = datum_von(f.format);
        spalten.clear();
        posform(f.format);
        EXPECT_EQ(g.zone_liste.size(), f.zonen);
        EXPECT_EQ(g.zone, f.zone);
        EXPECT_EQ(g.zone_enabled, f.zonen > 0);
        if (f.zonen > 0) {
            EXPECT_EQ(g.zone_liste[static_cast<size_t>(f.zone)], f.zone_text);
            EXPECT_EQ(g.zone_liste.back(), f.format == 5 ? "Zone 5" : f.format == 7 ? "Zone 4" : "Zone 60");
        }
        if (datum_neu >= 0) EXPECT_EQ(g.datum, datum_neu);
        // One refresh of the position column: through the datum when it changed, else at
        // the end; Lambert's fixed zone refreshes once more.
        const size_t erwartet = f.format == 7 ? 2 : 1;
        EXPECT_EQ(spalten, std::vector<int>(erwartet, 5)) << "datum " << datum_vorher << " -> " << g.datum;
        // The position column shows the new format.
        std::string z, x, y;
        const model::wayp_rec& w = model::state().wayp[4];
        geo::pos_text(geo::pos_rec{w.lat, w.lon}, z, x, y, -1, -1);
        EXPECT_NE(cell(4, 5).find(x), std::string::npos) << cell(4, 5) << " / " << x;
    }
    // The labels of the coordinate orders follow the kind of format.
    const std::vector<std::pair<std::string, std::string>> zu_gitter = {
        {app::res_txt(930), app::res_txt(960)}, {app::res_txt(940), app::res_txt(950)}};
    const std::vector<std::pair<std::string, std::string>> zu_grad = {
        {app::res_txt(960), app::res_txt(930)}, {app::res_txt(950), app::res_txt(940)}};
    using Paare = std::vector<std::pair<std::string, std::string>>;
    ASSERT_EQ(ersetzt.size(), 2 * faelle.size());
    EXPECT_EQ(Paare(ersetzt.begin(), ersetzt.begin() + 2), zu_gitter);
    EXPECT_EQ(Paare(ersetzt.end() - 4, ersetzt.end() - 2), zu_grad);
    EXPECT_EQ(model::standin().form1.sort, 0);
    EXPECT_TRUE(boxes->asked.empty());
}

TEST_F(Form1ViewTest, ZoneChoicesRefreshOnlyWhenTheZoneChanges) {
    posform(3);
    struct Schritt {
        int16_t zone;
        bool refresh;
    };
    // A fixed zone refreshes; back to auto refreshes; auto again does not; no entry does not.
    for (const Schritt& s : {Schritt{32, true}, Schritt{33, true}, Schritt{0, true}, Schritt{0, false},
                             Schritt{-1, false}, Schritt{0, false}}) {
        SCOPED_TRACE(s.zone);
        spalten.clear();
        zone(s.zone);
        EXPECT_EQ(spalten.size(), s.refresh ? 1u : 0u);
        EXPECT_EQ(ui::form1_ansicht().zone_vorher, s.zone);
    }
    // A fixed zone shows every position in that zone.
    zone(32);
    EXPECT_EQ(cell(2, 5).substr(0, 2), "32") << cell(2, 5);
}

TEST_F(Form1ViewTest, FormatChangeHidesTheDrawingAndAbandonsACalibration) {
    app::state().zeich_einst.zeich_status = 2;
    int hidden = 0, aufgegeben = 0, ende = 0;
    bool laeuft = true;
    auto& n = ui::form1_ansicht_nachbarn();
    n.zeich_verbergen = [&] { ++hidden; };
    n.kalibrierung_laeuft = [&] { return laeuft; };
    n.kalibrierung_aufgeben = [&] {
        ++aufgegeben;
        laeuft = false;
    };
    n.kalibrierung_ende = [&] { ++ende; };
    geo::state().vorgabe_lat = "N 47";
    boxes->answer(platform::vbOK);
    posform(3);
    EXPECT_EQ(app::state().zeich_einst.zeich_status, 0);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(aufgegeben, 1);
    EXPECT_EQ(ende, 1);
    EXPECT_EQ(geo::state().vorgabe_lat, "");
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(1220));
    posform(1);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(boxes->asked.size(), 1u);
}

TEST_F(Form1ViewTest, DistanceAndSpeedUnitsAskAboutEachOther) {
    app::AppState& a = app::state();
    struct Fall {
        bool speed_menu;       // the speed menu (else the distance menu)
        int16_t index;
        int16_t dist_vorher, speed_vorher;
        int antwort;           // 0: no question expected
        std::string frage;
        int16_t dist, speed;
    };
    const std::vector<Fall> faelle = {
        {false, 1, 0, 0, platform::vbNo, app::res_txt(746, "mph"), 1, 0},
        {false, 1, 0, 0, platform::vbYes, app::res_txt(746, "mph"), 1, 1},
        {false, 3, 0, 0, 0, "", 3, 0},
        {false, 2, 0, 2, 0, "", 2, 2},
        {true, 3, 0, 0, 0, "", 0, 3},
        {true, 2, 0, 0, platform::vbYes, app::res_txt(745, "NM"), 2, 2},
        {true, 1, 0, 0, platform::vbNo, app::res_txt(745, "mi"), 0, 1},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::to_string(f.speed_menu) + " " + std::to_string(f.index));
        a.einheit_dist = f.dist_vorher;
        a.einheit_speed = f.speed_vorher;
        boxes->asked.clear();
        if (f.antwort) boxes->answer(f.antwort);
        if (f.speed_menu) ui::einh_s_Click(f.index);
        else ui::einh_Click(f.index);
        if (f.antwort) {
            ASSERT_EQ(boxes->asked.size(), 1u);
            EXPECT_EQ(boxes->asked[0].text, f.frage);
            EXPECT_EQ(boxes->asked[0].flags, platform::vbYesNo | platform::vbQuestion);
        } else {
            EXPECT_TRUE(boxes->asked.empty());
        }
        EXPECT_EQ(a.einheit_dist, f.dist);
        EXPECT_EQ(a.einheit_speed, f.speed);
        const auto& marken = f.speed_menu ? a.profil_menus.einh_s : a.profil_menus.einh;
        for (size_t k = 0; k < marken.size(); ++k) EXPECT_EQ(marken[k], static_cast<int16_t>(k) == f.index);
        if (f.antwort == platform::vbYes)
            EXPECT_TRUE((f.speed_menu ? a.profil_menus.einh : a.profil_menus.einh_s)[static_cast<size_t>(f.index)]);
        EXPECT_EQ(profil("Units2"), std::to_string(f.dist) + " " + std::to_string(f.speed) + " 0");
    }
}

TEST_F(Form1ViewTest, UnitChoicesChangeTheListsNumbers) {
    // Zed lies 1 degree north and 0.2 east of the reference point: about 113.4 km.
    sort(0);
    const double km = platform::Val(cell(4, 4));
    EXPECT_NEAR(km, 113.4, 0.5);
    boxes->answer(platform::vbNo);
    ui::einh_Click(1);
    EXPECT_EQ(app::state().einheit_dist_text, "mi");
    EXPECT_NEAR(platform::Val(cell(4, 4)), km / 1.609344, 0.1);
    boxes->answer(platform::vbNo);
    ui::einh_Click(2);
    EXPECT_NEAR(platform::Val(cell(4, 4)), km / 1.852, 0.1);

    // Altitudes in feet: 5000 m are 16404 ft.
    EXPECT_EQ(platform::Val(cell(4, 2)), 5000);
    ui::einh_alt_Click(1);
    EXPECT_EQ(platform::Val(cell(4, 2)), 16404);
    EXPECT_EQ(app::state().einheit_hoehe_text, "ft");
    EXPECT_EQ(app::state().profil_menus.einh_alt, (std::array<bool, 2>{{false, true}}));
    EXPECT_EQ(platform::Right(profil("Units2"), 1), "1");
}

TEST_F(Form1ViewTest, TheDistanceHeaderFollowsAUnitChangeInEveryOrder) {
    // Orders 11 and 12 need a chosen route and a track to go without a message.
    draw::DrawState& st = draw::state();
    for (int k = 0; k < 20; ++k) {
        draw::trackp_rec p;
        p.lat = semi(-20);
        p.lon = semi(3 + k * 0.01);
        st.trackp.push_back(p);
    }
    st.trackp_max = 19;
    ui::form1_ansicht_nachbarn().selrou_zeigen = [](const std::string&, std::vector<bool>& g) {
        g = {true, false, false};
    };
    app::AppState& a = app::state();
    const platform::ListView& lv = model::state().Waypl2;
    for (int order = -1; order < model::sort_orders; ++order) {
        SCOPED_TRACE(order);
        a.einheit_speed = 0;
        ui::einh_Click(0); // km, the speed unit matches: no question
        if (order < 0) {
            sort(0);
            model::standin().form1.sort = -1; // no order chosen
        } else {
            sort(order);
        }
        const std::string km_kopf = lv.header(5).text;
        spalten.clear();
        boxes->answer(platform::vbNo); // the speed unit stays
        ui::einh_Click(1);

        const std::string kopf = model::wp_spalte_parts(0, 4, false).header;
        EXPECT_EQ(lv.header(5).text, kopf);
        const bool entfernung = order != 10 && order != 13;
        if (entfernung) {
            EXPECT_EQ(km_kopf, "km");
            EXPECT_EQ(kopf, "mi");
        }
        // The orders whose column 4 shows the distance from the reference point sort anew;
        // the others only get the header.
        const bool neu = (order >= 0 && order <= 5) || (order >= 7 && order <= 9);
        EXPECT_EQ(spalten, neu ? std::vector<int>{4} : std::vector<int>{});
    }
    EXPECT_EQ(boxes->asked.size(), static_cast<size_t>(model::sort_orders + 1));
}

TEST_F(Form1ViewTest, GridUnitAndUtmLeadingZero) {
    posform(3);
    const std::string metres = cell(4, 5);
    spalten.clear();
    ui::ei_grid_u_Click(1);
    EXPECT_TRUE(app::state().gitter_km);
    EXPECT_EQ(spalten, std::vector<int>{5});
    EXPECT_NE(cell(4, 5), metres);
    EXPECT_NE(cell(4, 5).find('.'), std::string::npos) << cell(4, 5);
    const std::string flags_km = profil("Flags");

    // The leading zero is stored but the list stays until something rebuilds it.
    const std::string km = cell(4, 5);
    spalten.clear();
    ui::ei_grid_u_Click(3);
    EXPECT_TRUE(app::state().utm_null);
    EXPECT_TRUE(spalten.empty());
    EXPECT_EQ(cell(4, 5), km);
    EXPECT_NE(profil("Flags"), flags_km);
    EXPECT_EQ(app::state().profil_menus.ei_grid_u, (std::array<bool, 4>{{false, true, false, true}}));

    ui::ei_grid_u_Click(0);
    EXPECT_FALSE(app::state().gitter_km);
    EXPECT_EQ(app::state().profil_menus.ei_grid_u, (std::array<bool, 4>{{true, false, false, true}}));
}

TEST_F(Form1ViewTest, ListTimeZoneIsStoredWithTheList) {
    explanations_allowed();
    app::AppState& a = app::state();
    struct Fall {
        int16_t index;
        std::string antwort; // of the input box for "other"
        std::string regel;
    };
    const std::vector<Fall> faelle = {
        {1, "", "+1 L3 L10"}, {3, "", "-5 F4 L10"}, {4, "", "+10 L10 L3"},
        {5, "+5,5 L3,1", "+5.5 L3,1"}, {5, "", "+5.5 L3,1"}, {0, "", "+0"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.index);
        model::state().wayp_geaendert = false;
        if (f.index == 5) finbox->answers.push_back(f.antwort);
        const size_t gefragt = finbox->asked.size();
        ui::Zeit_LZ_Click(f.index);
        EXPECT_EQ(a.zeitzone_liste, f.regel);
        EXPECT_EQ(model::save_state().form1_Zeit_LS, app::res_txt(1370, f.regel));
        EXPECT_TRUE(model::state().wayp_geaendert);
        EXPECT_TRUE(ui::form1_ansicht().Zeit_LZ[static_cast<size_t>(f.index)]);
        if (f.index == 5) {
            ASSERT_EQ(finbox->asked.size(), gefragt + 1);
            EXPECT_EQ(finbox->asked.back().prompt, app::res_txt(1360));
            EXPECT_EQ(finbox->asked.back().caption, "UTC +-");
        }
    }
    // The explanation was shown each time.
    EXPECT_FALSE(boxes->asked.empty());
    EXPECT_EQ(a.zeitzone_heim, "+0");
}

TEST_F(Form1ViewTest, HomeTimeZoneIsWrittenToTheProfile) {
    explanations_allowed();
    app::AppState& a = app::state();
    a.zeitzone_liste = "+2";
    ui::Zeit_Z_Click(3);
    EXPECT_EQ(a.zeitzone_heim, "-5 F4 L10");
    EXPECT_EQ(profil("Time"), "-5 F4 L10");
    EXPECT_EQ(a.profil_menus.Zeit_S_caption, app::res_txt(1390, "-5 F4 L10"));
    EXPECT_EQ(a.zeitzone_liste, "+2");
    EXPECT_FALSE(model::state().wayp_geaendert);

    // "Other" offers the stored rule; an empty answer keeps it.
    app::ini_write("Standard", "Time", "+3");
    finbox->answers.push_back("");
    ui::Zeit_Z_Click(5);
    EXPECT_EQ(finbox->asked.back().def1, "+3");
    EXPECT_EQ(finbox->asked.back().prompt, app::res_txt(1380));
    EXPECT_EQ(a.zeitzone_heim, "+3");
    finbox->answers.push_back("+9,5");
    ui::Zeit_Z_Click(5);
    EXPECT_EQ(profil("Time"), "+9.5");
    EXPECT_EQ(a.zeitzone_liste, "+2");
}

// A rule whose offset lies beyond 24 hours from UTC is refused by both input boxes with a
// word: the rule stays as it was, the home rule in the profile too.
TEST_F(Form1ViewTest, BothTimeZoneInputBoxesRefuseAnOffsetBeyondADay) {
    explanations_allowed();
    app::AppState& a = app::state();
    for (const char* falsch : {"999999999", "+25 L3 L10", "-24,5", "1e400"}) {
        SCOPED_TRACE(falsch);
        a.zeitzone_liste = "+2";
        a.zeitzone_heim = "+1 L3 L10";
        app::ini_write("Standard", "Time", "+1 L3 L10");
        boxes->asked.clear();
        finbox->answers.push_back(falsch);
        ui::Zeit_LZ_Click(5);
        EXPECT_EQ(a.zeitzone_liste, "+2");
        ASSERT_FALSE(boxes->asked.empty());
        const std::string regel = app::comma_to_point(falsch);
        EXPECT_EQ(boxes->asked[0].text, app::res_txt(10101, regel));
        EXPECT_EQ(model::save_state().form1_Zeit_LS, app::res_txt(1370, "+2"));

        boxes->asked.clear();
        finbox->answers.push_back(falsch);
        ui::Zeit_Z_Click(5);
        EXPECT_EQ(a.zeitzone_heim, "+1 L3 L10");
        EXPECT_EQ(profil("Time"), "+1 L3 L10");
        EXPECT_EQ(a.profil_menus.Zeit_S_caption, app::res_txt(1390, "+1 L3 L10"));
        ASSERT_FALSE(boxes->asked.empty());
        EXPECT_EQ(boxes->asked[0].text, app::res_txt(10101, regel));
    }
    // A stored rule that can be no time zone's is offered as none, and kept as none.
    app::ini_write("Standard", "Time", "-999999999 L3 L10");
    boxes->asked.clear();
    finbox->answers.push_back("");
    ui::Zeit_Z_Click(5);
    EXPECT_EQ(finbox->asked.back().def1, "");
    EXPECT_EQ(a.zeitzone_heim, "");
    EXPECT_EQ(a.profil_menus.Zeit_S_caption, app::res_txt(1390, ""));
    // A day either way is a rule.
    for (const char* gut : {"+24", "-24 L3 L10"}) {
        boxes->asked.clear();
        finbox->answers.push_back(gut);
        ui::Zeit_LZ_Click(5);
        EXPECT_EQ(a.zeitzone_liste, gut);
        ASSERT_FALSE(boxes->asked.empty());
        EXPECT_NE(boxes->asked[0].text, app::res_txt(10101, gut));
    }
}

TEST_F(Form1ViewTest, ListColourTogglesAndIsWrittenToTheProfile) {
    app::AppState& a = app::state();
    a.liste_farbe = a.farbe_standard;
    ui::back_b_Click();
    EXPECT_EQ(a.liste_farbe, 0xFFFF00u);
    EXPECT_TRUE(a.profil_menus.back_b);
    const std::string blau = profil("Flags");
    ui::back_b_Click();
    EXPECT_EQ(a.liste_farbe, a.farbe_standard);
    EXPECT_FALSE(a.profil_menus.back_b);
    EXPECT_NE(profil("Flags"), blau);
}

TEST_F(Form1ViewTest, TitleBoxSelectsAPlaceholderOnTheFirstClickAndMarksChanges) {
    ui::wayp_titel_GotFocus();
    EXPECT_TRUE(ui::wayp_titel_Click("<new list>"));
    EXPECT_FALSE(ui::wayp_titel_Click("<new list>"));
    ui::wayp_titel_GotFocus();
    EXPECT_FALSE(ui::wayp_titel_Click("Alps"));
    EXPECT_FALSE(app::state().fokus_neu);
    model::state().wayp_geaendert = false;
    ui::wayp_titel_KeyPress();
    EXPECT_TRUE(model::state().wayp_geaendert);
}

} // namespace

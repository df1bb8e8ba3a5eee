// Every waypoint and track format the program writes, under a German and a French locale (a
// decimal comma in the C library and on screen): the same bytes as under C, except the columns
// of the own text formats that are given in the locale's form (the route tables; the distance,
// duration and speed of a track), and every file reads back the same under each locale.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/finbox.h"
#include "app/state.h"
#include "draw/trackpoints.h"
#include "formats/track_fixture.h"
#include "geo/state.h"
#include "model/routes.h"
#include "platform/files.h"
#include "support/comma_locale.h"

namespace {

using formatstest::TrackTest;
using modeltest::semi;
namespace fs = std::filesystem;

// The Fugawi writer asks for its date form: the same answer every time.
class Antwort : public app::FinboxImpl {
public:
    std::string ask(const app::FinboxFrage&) override { return "3"; }
};

struct Format {
    const char* key;
    const char* datei;
};

// The waypoint formats with a writer, and the track formats with a writer.
const Format wegpunkt_formate[] = {
    {"Waypoints", "w.wp"},       {"PELmoro", "p.txt"},        {"GPS", "g.gpx"},
    {"Google", "k.kml"},         {"OziExplorer", "o.wpt"},    {"Waypoint+", "w.txt"},
    {"Fugawi", "f.txt"},         {"StreetAtlas", "s.txt"},    {"PCX5", "x.wpt"},
    {"TerrainNavigator", "t.mxf"}, {"GeogridViewer", "g.ovl"}, {"Garlink", "l.txt"},
    {"Gardown", "d.gd"},         {"Atlas", "b.bna"},          {"CORPSCON", "c.utm"},
    {"CORPSCON", "c.geo"},
};
const Format track_formate[] = {
    {"Track", "t.t"},          {"PELmoro", "p.txt"},      {"3Dfield", "z.txt"},      {"GPS", "g.gpx"},
    {"Google", "k.kml"},       {"OziExplorer", "o.plt"},  {"Waypoint+", "w.txt"},    {"PCX5", "x.trk"},
    {"TerrainNavigator", "t.txt"}, {"GeogridViewer", "g.ovl"}, {"Garlink", "l.txt"}, {"Gardown", "d.gd"},
    {"Atlas", "b.bna"},        {"Fugawi", "f.txt"},       {"StreetAtlas", "s.txt"},
};

const char* const locales[] = {"C", testsupport::deutsch, testsupport::franzoesisch};

// Equal but for decimal points that the locale's text has as commas.
bool bis_auf_komma_gleich(const std::string& c, const std::string& l) {
    if (c.size() != l.size()) return false;
    for (size_t i = 0; i < c.size(); ++i)
        if (c[i] != l[i] && !(c[i] == '.' && l[i] == ',')) return false;
    return true;
}

class LocaleFiles : public TrackTest {
protected:
    void SetUp() override {
        TrackTest::SetUp();
        app::state().ini_datei = dir.file("pelmoro.ini");
        app::state().profil = "Standard";
        vorher_ = app::set_finbox_impl(std::make_unique<Antwort>());
        // The CORPSCON writer takes its header from the templates in the current folder.
        hier_ = std::make_unique<testsupport::CurrentFolderScope>(dir.path());
        dir.write("c_header.utm", "; CORPSCON\r\n; UTM Zone = ##, Units: Meters\r\n");
        dir.write("c_header.geo", "; CORPSCON ## geographic\r\n");
        geo::state().datum = geo::state().datum_wgs84;
        geo::state().posform = 1; // degrees and minutes with decimals
    }
    void TearDown() override {
        hier_.reset();
        app::set_finbox_impl(std::move(vorher_));
        TrackTest::TearDown();
    }

    // Waypoints with fractions in every number a format keeps (position, altitude, proximity),
    // and a route through them.
    void wegpunkte() {
        model::ModelState& m = model::state();
        const auto setzen = [&m](int32_t i, int32_t time, int16_t alt, int16_t prox, int16_t symbol) {
            model::wayp_rec& w = m.wayp[static_cast<size_t>(i)];
            w.time = time;
            w.alt = alt;
            w.prox = prox;
            w.symbol = symbol;
        };
        setzen(add_wp("MILL", "Old mill, river", 47.512345, 8.254321), 500000000, 1000, 0, 18);
        setzen(add_wp("SYD", "@ABC harbour", -33.876543, -70.654321), 0, model::alt_none, 0, 0);
        setzen(add_wp("PEAK", "summit 2.5 km", 46.123456, 7.654321), 500003600, -12, 3, 8);
        add_rows();
        model::route_rec r;
        r.name = model::route_name_fix("Tour");
        r.keys = "MILL$SYD@ABC$PEAK$";
        r.color = 1;
        m.route = {r};
        m.route_max = 0;
    }
    // Two segments; running distances and times with fractions.
    static void track() {
        track_setzen({punkt(semi(47.512345), semi(8.254321), 500000000, "Start", 412, 88),
                      punkt(semi(47.523456), semi(8.265432), 500000060, "", draw::alt_none, draw::pulse_none),
                      punkt(semi(-33.876543), semi(-70.123456), 500003600, "far", -7, 120)});
        draw::DrawState& d = draw::state();
        d.trackp[2].seg_start = -1;
        for (int i = 0; i < 3; ++i) {
            d.trackp[static_cast<size_t>(i)].cum_dist = 1.25f * static_cast<float>(i);
            d.trackp[static_cast<size_t>(i)].cum_time = 1800 * i;
        }
    }

    // The files a write left in its folder, by name.
    static std::map<std::string, std::string> dateien(const std::string& ordner) {
        std::map<std::string, std::string> r;
        for (const auto& e : fs::directory_iterator(ordner)) {
            std::string d;
            EXPECT_TRUE(platform::read_file(e.path().string(), d));
            r[e.path().filename().string()] = d;
        }
        return r;
    }
    std::string ordner(const std::string& name) {
        const std::string o = dir.file(name);
        fs::create_directories(o);
        return o;
    }

    // The waypoints and routes of the list, one text each.
    static std::vector<std::string> liste_text() {
        std::vector<std::string> r;
        const model::ModelState& m = model::state();
        for (int32_t i = 0; i <= m.wayp_max; ++i) {
            const model::wayp_rec& w = m.wayp[static_cast<size_t>(i)];
            r.push_back(w.name + "|" + w.comment + "|" + std::to_string(w.lat) + "|" + std::to_string(w.lon) + "|" +
                        std::to_string(w.time) + "|" + std::to_string(w.alt) + "|" + std::to_string(w.prox) + "|" +
                        std::to_string(w.symbol) + "|" + std::to_string(w.mode));
        }
        for (int32_t i = 0; i <= m.route_max; ++i) r.push_back(m.route[static_cast<size_t>(i)].keys);
        return r;
    }
    static std::vector<std::string> track_text() {
        std::vector<std::string> r;
        const draw::DrawState& d = draw::state();
        for (int32_t i = 0; i <= d.trackp_max; ++i) {
            const draw::trackp_rec& p = d.trackp[static_cast<size_t>(i)];
            r.push_back(std::to_string(p.lat) + "|" + std::to_string(p.lon) + "|" + std::to_string(p.time) + "|" +
                        std::to_string(p.alt) + "|" + std::to_string(p.pulse) + "|" + std::to_string(p.seg_start) +
                        "|" + p.text);
        }
        return r;
    }

    // The list (waypoints and routes) or the track written in format f under C, German and
    // French: the same files with the same bytes (the own text format's columns in the
    // locale's form aside) and the same messages; the file of C read under each locale gives
    // the same list and messages.
    void unter_jedem_locale(const Format& f, bool tracks) {
        SCOPED_TRACE(std::string(f.key) + " " + f.datei);
        const auto fuellen = [this, tracks] {
            if (tracks) {
                track();
                return;
            }
            leeren();
            wegpunkte();
        };
        const auto schreiben_in = [this, tracks, &f, &fuellen](const std::string& o) {
            fuellen();
            boxes->asked.clear();
            return tracks ? schreiben(o + "/" + f.datei, "", f.key) : FormatsTest::schreiben(o + "/" + f.datei, "WR");
        };
        const std::string art = tracks ? "tracks/" : "waypoints/";
        // Once before, for the notes a format gives at its first export of a run.
        ASSERT_TRUE(schreiben_in(ordner("vorab/" + art + f.key)));
        std::map<std::string, std::map<std::string, std::string>> geschrieben;
        std::map<std::string, std::vector<std::string>> meldungen_je;
        for (const char* loc : locales) {
            SCOPED_TRACE(loc);
            testsupport::NumericLocale l(loc);
            if (!l.made() && !testsupport::locales_required()) GTEST_SKIP() << l.reason();
            ASSERT_TRUE(l.made()) << l.reason();
            const std::string o = ordner(loc + std::string("/") + art + f.key);
            ASSERT_TRUE(schreiben_in(o));
            geschrieben[loc] = dateien(o);
            meldungen_je[loc] = mit_meldungen({});
        }
        const auto& c = geschrieben["C"];
        ASSERT_FALSE(c.empty());
        const bool eigen = std::string(f.key) == "PELmoro";
        for (const char* loc : {testsupport::deutsch, testsupport::franzoesisch}) {
            SCOPED_TRACE(loc);
            ASSERT_EQ(geschrieben[loc].size(), c.size());
            EXPECT_EQ(meldungen_je[loc], meldungen_je["C"]);
            for (const auto& [name, text] : c) {
                SCOPED_TRACE(name);
                const std::string& t = geschrieben[loc][name];
                if (eigen && tracks) eigener_text_track(text, t);
                else if (eigen) eigener_text_wegpunkte(text, t);
                else EXPECT_EQ(t, text);
            }
        }
        if (tracks && std::string(f.key) == "3Dfield") return; // written only
        std::vector<std::string> gelesen_c;
        for (const char* loc : locales) {
            SCOPED_TRACE(loc);
            testsupport::NumericLocale l(loc);
            ASSERT_TRUE(l.made());
            if (tracks) draw::reset_state();
            else leeren();
            boxes->asked.clear();
            fragen_erlaubt(); // the same notices and duplicate questions under each locale
            const std::string pfad = dir.file("C/" + art + f.key + "/" + f.datei);
            if (tracks) lesen(pfad, f.key);
            else FormatsTest::lesen(pfad);
            boxes->on_unexpected = nullptr;
            const std::vector<std::string> gelesen = tracks ? track_text() : liste_text();
            if (std::string(loc) == "C") {
                EXPECT_FALSE(gelesen.empty());
                gelesen_c = mit_meldungen(gelesen);
            } else {
                EXPECT_EQ(mit_meldungen(gelesen), gelesen_c);
            }
        }
    }

    // The own text format's waypoint file: its waypoint lines as under C; the route tables, which
    // follow them, with the locale's separator.
    static void eigener_text_wegpunkte(const std::string& c, const std::string& l) {
        const size_t tabellen = c.find("\r\nRoute");
        ASSERT_NE(tabellen, std::string::npos) << c;
        EXPECT_EQ(l.substr(0, tabellen), c.substr(0, tabellen));
        EXPECT_TRUE(bis_auf_komma_gleich(c, l)) << c << "\n---\n" << l;
        EXPECT_NE(l.substr(tabellen), c.substr(tabellen)) << "the route tables follow the locale";
    }

    // The own text format's track file (TAB separated): every column as under C but the last three
    // (distance, duration, speed), which have the locale's separator.
    static void eigener_text_track(const std::string& c, const std::string& l) {
        const std::vector<std::string> zc = zeilen(c), zl = zeilen(l);
        ASSERT_EQ(zc.size(), zl.size());
        for (size_t i = 0; i < zc.size(); ++i) {
            const size_t ende_c = zc[i].rfind('\t', zc[i].rfind('\t', zc[i].rfind('\t') - 1) - 1);
            const size_t ende_l = zl[i].rfind('\t', zl[i].rfind('\t', zl[i].rfind('\t') - 1) - 1);
            if (ende_c == std::string::npos) {
                EXPECT_EQ(zl[i], zc[i]);
                continue;
            }
            EXPECT_EQ(zl[i].substr(0, ende_l), zc[i].substr(0, ende_c)) << i;
            EXPECT_TRUE(bis_auf_komma_gleich(zc[i], zl[i])) << zc[i] << "\n" << zl[i];
        }
    }

    // The texts of a read list followed by the messages the reading gave.
    std::vector<std::string> mit_meldungen(std::vector<std::string> v) {
        for (const auto& a : boxes->asked) v.push_back("message: " + a.text);
        return v;
    }

    std::unique_ptr<app::FinboxImpl> vorher_;
    std::unique_ptr<testsupport::CurrentFolderScope> hier_;
};

TEST_F(LocaleFiles, EveryWaypointFormatWritesTheSameBytesAndReadsBackTheSame) {
    for (const Format& f : wegpunkt_formate) {
        model::state().wayp_format = f.key;
        ASSERT_NO_FATAL_FAILURE(unter_jedem_locale(f, false));
    }
}

TEST_F(LocaleFiles, EveryTrackFormatWritesTheSameBytesAndReadsBackTheSame) {
    for (const Format& f : track_formate) ASSERT_NO_FATAL_FAILURE(unter_jedem_locale(f, true));
}

} // namespace

/*
 * Lets a print job run without a device and keeps its output as a list that tests can query. SetUp
 * hands a RecordingDrucker to the print module and keeps a plain pointer to it. A test fills the
 * model with add_wp and add_route, sets auswahl and fenster, calls drucken and then looks through
 * texte and ereignisse. The app, geo, model and print states are global, so they are reset both
 * before and after a test.
 */
#pragma once
// Common set-up of the printing tests: fresh states, the shipped texts and datum file, and a
// printer object with fixed metrics that records what is printed where, so that every
// position of a printout can be computed by hand: each character is 2 mm wide, every line
// 5 mm high, the printable area 180 mm x 270 mm.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "geo/datum.h"
#include "geo/geodesy.h"
#include "geo/state.h"
#include "model/list_rows.h"
#include "model/standins.h"
#include "model/waypoints.h"
#include "print/druck_hilfen.h"
#include "print/op_druck.h"
#include "support/language_texts.h"
#include "support/scripted_boxes_fixture.h"
#include "support/semicircles.h"

namespace printtest {

struct Gedruckt {
    int32_t seite;
    float x, y;
    std::string text;
    bool unterstrichen;
    // The low byte is red: 255 is pure red and 0 is black.
    int32_t farbe;
};

class RecordingDrucker : public print::Drucker {
public:
    // Public and read at each call, so a test can change the page size up to the moment it prints.
    float breite = 180, hoehe = 270;
    float zeichen = 2, zeile = 5;
    std::vector<Gedruckt> texte;
    std::vector<std::string> ereignisse; // "page", "end", "kill"
    int16_t ausrichtung = print::hochformat;

    void set_font_name(const std::string& n) override { name_ = n; }
    std::string font_name() const override { return name_; }
    void set_font_size(float p) override { size_ = p; }
    float font_size() const override { return size_; }
    void set_font_underline(bool on) override { underline_ = on; }
    bool font_underline() const override { return underline_; }
    void set_fore_color(int32_t c) override { color_ = c; }
    int32_t fore_color() const override { return color_; }
    float scale_width() const override { return breite; }
    float scale_height() const override { return hoehe; }
    // Counts bytes, which equals characters only for code page text. "abc" is 6 mm wide.
    float text_width(const std::string& t) const override { return zeichen * static_cast<float>(t.size()); }
    float text_height(const std::string&) const override { return zeile; }
    // Boxes and the graphics calls below leave no trace here; a derived class can override them to
    // record.
    void fill_box(float, float, float, float, int32_t) override {}
    void text_gedreht(const std::string&, double) override {}
    void cls() override {}
    void line(float, float, float, float, std::optional<uint32_t>, platform::LinienArt) override {}
    void circle(float, float, float, std::optional<uint32_t>) override {}
    void pset(float, float, std::optional<uint32_t>) override {}
    bool paint_picture(const QImage&, float, float, float, float, double, double, double, double, bool) override {
        return true;
    }
    std::string device_name() const override { return "Recorder"; }
    void set_orientation(int16_t o) override { ausrichtung = o; }
    int16_t orientation() const override { return ausrichtung; }
    void set_print_quality(int16_t q) override { qualitaet = q; }
    int16_t print_quality() const override { return qualitaet; }
    int16_t qualitaet = -4;
    int32_t page() const override { return page_; }
    // The position goes back to the top left corner, and texts drawn from now on carry the new
    // page number.
    void new_page() override {
        ++page_;
        CurrentX = CurrentY = 0;
        ereignisse.push_back("page");
    }
    void end_doc() override {
        ereignisse.push_back("end");
        // The next document starts at page 1 again while texte keeps the old entries, so auf_seite
        // would mix the pages of two jobs.
        page_ = 1;
    }
    // Recorded texts stay, so a test can still see what was printed before the job was discarded.
    void kill_doc() override { ereignisse.push_back("kill"); }

    // The texts printed on a page, in order.
    std::vector<Gedruckt> auf_seite(int32_t s) const {
        std::vector<Gedruckt> r;
        for (const Gedruckt& g : texte)
            if (g.seite == s) r.push_back(g);
        return r;
    }
    // The first text that equals t; nullptr when none.
    const Gedruckt* finde(const std::string& t) const {
        // The pointer leads into texte and is invalid once another text is recorded. For a text
        // that occurs more than once, search texte by position instead.
        for (const Gedruckt& g : texte)
            if (g.text == t) return &g;
        return nullptr;
    }
    // The highest page that carries a text: 0 when nothing was printed, and an empty last page
    // does not count.
    int32_t seiten() const {
        int32_t n = 0;
        for (const Gedruckt& g : texte) n = std::max(n, g.seite);
        return n;
    }

protected:
    // Stamps the text with the page, underline and colour in force now; later changes do not touch
    // the entry.
    void draw_text(float x, float y, const std::string& t) override {
        texte.push_back({page_, x, y, t, underline_, color_});
    }

private:
    std::string name_;
    float size_ = 10;
    bool underline_ = false;
    int32_t color_ = 0;
    int32_t page_ = 1;
};

using testsupport::semi;

class DruckTest : public ::testing::Test {
protected:
    // Some tests call this again for each case of a loop. It does not clear auswahl or
    // druckerwahl_gezeigt, so such a loop has to set the choices it depends on. The resets come
    // first so that the texts, formats and datum go into fresh states.
    void SetUp() override {
        app::reset_state();
        app::reset_jobs();
        geo::reset_state();
        model::reset_state();
        print::reset_state();
        testsupport::load_shipped_texts();
        geo::posform_builtin_fill();
        // A failure here leaves only SetUp. The framework then skips the test body, but a test
        // that calls SetUp itself runs on.
        ASSERT_TRUE(geo::datum_datei_lesen(std::string(PELMORO_TEST_DATA) + "/../../data/Datum.ini"));
        geo::state().datum = geo::state().datum_wgs84;
        geo::state().posform = 0;
        model::standin().form1.sort = 0;
        // True gives a coloured printout: marked rows come out red only with this value.
        app::state().druck_sw = true;
        auto d = std::make_unique<RecordingDrucker>();
        // The pointer is taken before the move, as the print module owns the printer afterwards.
        drucker = d.get();
        print::drucker_setzen(std::move(d), 0);
        // Stands in for the printer dialog. It reads drucker_gewaehlt when called, so a test may
        // still change the answer after SetUp.
        print::state().selprinter_zeigen = [this] {
            ++druckerwahl_gezeigt;
            return drucker_gewaehlt;
        };
        // A clock that never moves: only the first poll and the last rows pass by time.
        alte_uhr = print::set_druck_uhr([] { return 100.0; });
        fenster.posform = 0;
        fenster.posform_text = "DDD.ddddd";
        fenster.datum_text = "WGS 84";
        fenster.sort_text = "Name";
        fenster.wayp_titel = "Harz";
    }
    void TearDown() override {
        print::set_druck_uhr(alte_uhr);
        print::reset_state();
        model::reset_state();
        geo::reset_state();
        app::reset_jobs();
        app::reset_state();
    }

    // Adds a waypoint given in degrees and returns its index. With row false it enters the model
    // but not the list.
    int32_t add_wp(const std::string& name, const std::string& comment = "", double lat = 0,
                   double lon = 0, bool row = true) {
        model::ModelState& s = model::state();
        model::wayp_rec w;
        w.name = name;
        w.comment = comment;
        w.lat = semi(lat);
        w.lon = semi(lon);
        // Distance and bearing are worked out now, so a test that moves ref_point must do so
        // before adding waypoints.
        geo::dist_int(geo::pos_rec{w.lat, w.lon}, geo::pos_rec{s.ref_point.lat, s.ref_point.lon},
                      w.dist, w.bearing);
        s.wayp.push_back(w);
        // The highest index, not the count: 0 after the first waypoint.
        s.wayp_max = static_cast<int32_t>(s.wayp.size()) - 1;
        if (row) model::waypl_einfueg(s.wayp_max, false);
        return s.wayp_max;
    }
    // keys, speeds, korr and instr are parallel lists whose entries each end with '$'. With the
    // keys "A$B$C$" the speeds "0$50$$" give B 50 and C none.
    int32_t add_route(const std::string& name, const std::string& keys, int16_t color = 1,
                      const std::string& speeds = "", const std::string& korr = "",
                      const std::string& instr = "") {
        model::ModelState& s = model::state();
        model::route_rec r;
        r.name = name;
        // Names have a fixed length of 16: shorter ones are filled with blanks, longer ones cut.
        r.name.resize(16, ' ');
        r.keys = keys;
        r.color = color;
        r.speeds = speeds;
        r.korr = korr;
        r.instr = instr;
        s.route.push_back(r);
        s.route_max = static_cast<int32_t>(s.route.size()) - 1;
        return s.route_max;
    }
    // row counts from 0 while the list's first waypoint is in row 1. The separate counter must
    // move along with the selection, so mark a row only once.
    void markieren(int32_t row) {
        model::state().Waypl2.set_selected(row + 1, true);
        ++model::state().wayp_markiert;
    }
    void drucken() { print::op_Druck(auswahl, fenster); }

    RecordingDrucker* drucker = nullptr;
    bool drucker_gewaehlt = true;
    int druckerwahl_gezeigt = 0;
    print::DruckUhr alte_uhr;
    print::DruckAuswahl auswahl;
    print::DruckFenster fenster;
    testsupport::ScriptedBoxesScope boxes;
};

} // namespace printtest

// The job FOT: photos of a generated folder placed on a generated track, as photo waypoints
// and for the slide show.
#include "photo/foto_fixture.h"

#include <filesystem>

#include "app/ini.h"
#include "app/jobs.h"
#include "geo/datum.h"
#include "geo/state.h"
#include "model/standins.h"
#include "model/import.h"
#include "model/waypoints.h"
#include "photo/foto_job.h"
#include "photo/jpeg_bau.h"
#include "platform/boxes.h"
#include "platform/date.h"
#include "platform/events.h"

namespace {

using fotobau::exif_zeit;

class FotoJob : public FotoFixture {
protected:
    FotoJob() {
        model::reset_state();
        model::reset_import_batch();
        app::reset_jobs();
        app::headless_job_windows() = app::HeadlessJobWindows{};
        // The waypoint list's position columns.
        geo::reset_state();
        geo::posform_builtin_fill();
        EXPECT_TRUE(geo::datum_datei_lesen(std::string(PELMORO_TEST_DATA) + "/../../data/Datum.ini"));
        geo::state().datum = geo::state().datum_wgs84;
        geo::state().posform = 1;
        model::standin().form1.sort = 0;
        photo::foto_job_nachbarn().foto_slide = [this](photo::SlideOptionen& o) {
            ++dialoge;
            gezeigt = o;
            if (aendern) aendern(o);
        };
        t0 = utc(2010, 6, 1, 10);
        std::vector<int32_t> z;
        for (int k = 0; k < 100; ++k) z.push_back(t0 + 10 * k);
        track(z);
        ordner = dir_.file("fotos");
        std::filesystem::create_directory(ordner);
    }
    ~FotoJob() override {
        photo::foto_job_nachbarn() = {};
        model::reset_state();
        model::reset_import_batch();
        geo::reset_state();
        app::reset_jobs();
    }
    void foto(const std::string& name, int32_t t) { dir_.write("fotos/" + name, fotobau::foto(exif_zeit(t))); }
    std::vector<std::string> feld(int i) const { return draw::state().trackp[static_cast<size_t>(i)].foto; }
    std::string job(const std::string& p) {
        app::jobs().akt.clear();
        photo::foto(p);
        return app::jobs().akt;
    }

    // The program's clock stands, so that each pass draws its progress bar once, at its last
    // photo, however long the machine takes for the photos.
    platform::ScriptedTime uhr_;
    int32_t t0 = 0;
    std::string ordner;
    int dialoge = 0;
    photo::SlideOptionen gezeigt;
    std::function<void(photo::SlideOptionen&)> aendern;
};

} // namespace

TEST_F(FotoJob, SlideShowAttachesPhotosAndReportsThoseOutsideTheTrack) {
    foto("a.jpg", t0 - 600);
    foto("b.jpg", t0 + 503);
    foto("c.jpg", t0 + 2000);
    dir_.write("fotos/notes.txt", "x");
    boxes_->answer(platform::vbOK);  // the uncertainty list
    EXPECT_EQ(job("S" + ordner + "/*.jpg"), "OK");
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_EQ(boxes_->asked[0].text, app::res_txt(5795) + "\r\na.jpg c.jpg \r\n" + app::res_txt(9882));
    EXPECT_EQ(boxes_->asked[0].flags & platform::vbCritical, platform::vbCritical);
    EXPECT_EQ(feld(0), std::vector<std::string>{">a.jpg"});
    EXPECT_EQ(feld(50), std::vector<std::string>{"b.jpg"});
    EXPECT_EQ(feld(99), std::vector<std::string>{">c.jpg"});
    EXPECT_EQ(draw::state().akt_trackp, 0);
    // The options dialog was filled from the defaults and they were written back.
    EXPECT_EQ(dialoge, 1);
    EXPECT_EQ(gezeigt.txt, app::res_txt(5772, 3));
    EXPECT_EQ(gezeigt.Sec, "5/1");
    EXPECT_EQ(gezeigt.zusammen_feld, "25");
    EXPECT_EQ(app::ini_read("Main", "Foto_opt"), "0 5/1");
    EXPECT_EQ(app::ini_read("Main", "Foto_opt2"), "0 25");
    EXPECT_EQ(photo::state().foto_standzeit, "5/1");
    EXPECT_EQ(photo::state().foto_ordner, ordner);
    // Only one pass ran.
    EXPECT_EQ(app::headless_job_windows().boxes.size(), 1u);
}

// One photo placed is said as one.
TEST_F(FotoJob, OnePhotoPlacedIsSaidAsOne) {
    foto("b.jpg", t0 + 503);
    EXPECT_EQ(job("S" + ordner + "/*.jpg"), "OK");
    EXPECT_TRUE(boxes_->asked.empty());
    EXPECT_EQ(feld(50), std::vector<std::string>{"b.jpg"});
    EXPECT_EQ(gezeigt.txt, "1 photo placed on the track.");
}

TEST_F(FotoJob, PhotoWaypointsOnlyInsideTheTimeSpan) {
    foto("a.jpg", t0 - 600);
    foto("Bergsee.jpg", t0 + 503);
    fotobau::Jpeg ohne;
    ohne.ifd0 = {fotobau::ascii(0x010F, "Cam")};
    dir_.write("fotos/c.jpg", fotobau::jpeg(ohne));
    boxes_->answer(platform::vbOK);  // not found
    boxes_->answer(platform::vbOK);  // the import summary
    EXPECT_EQ(job("W" + ordner + "/*.jpg"), "OK");
    ASSERT_EQ(boxes_->asked.size(), 2u);
    EXPECT_EQ(boxes_->asked[0].text, app::res_txt(5794) + "\r\na.jpg c.jpg ");
    EXPECT_EQ(boxes_->asked[1].flags & platform::vbInformation, platform::vbInformation);
    const model::ModelState& m = model::state();
    ASSERT_EQ(m.wayp_max, 0);
    const auto& w = m.wayp[0];
    // The last characters of the name that fit the receiver.
    EXPECT_EQ(w.name, "ERGSEE");
    EXPECT_EQ(w.comment, ">" + ordner + "/Bergsee.jpg");
    EXPECT_EQ(w.lat, draw::state().trackp[50].lat);
    EXPECT_EQ(w.time, t0 + 503);
    EXPECT_TRUE(m.wayp_geaendert);
    EXPECT_TRUE(feld(50).empty());
}

TEST_F(FotoJob, PhotoWithoutCaptureTimeGoesToTheFirstPointAsUncertain) {
    fotobau::Jpeg ohne;
    ohne.ifd0 = {fotobau::ascii(0x010F, "Cam")};
    dir_.write("fotos/x.jpg", fotobau::jpeg(ohne));
    foto("y.jpg", t0);  // exactly the first point's time: uncertain as well
    boxes_->answer(platform::vbOK);
    boxes_->answer(platform::vbOK);  // all photos on one point
    EXPECT_EQ(job("S" + ordner + "/*.jpg"), "OK");
    EXPECT_EQ(boxes_->asked[0].text, app::res_txt(5795) + "\r\nx.jpg y.jpg \r\n" + app::res_txt(9882));
    EXPECT_EQ(boxes_->asked[1].text, app::res_txt(5777));
    // The photo without time (0) is not before y's time, so y goes in front of it.
    EXPECT_EQ(feld(0), (std::vector<std::string>{">y.jpg", ">x.jpg"}));
}

// A walk recorded every 30 to 60 s: the points lie more than the 35 m of the search's
// tolerance apart, so the photos between them are listed as uncertain, with the reason.
TEST_F(FotoJob, UncertainPhotosAreListedWithTheirReason) {
    struct Fall {
        const char* was;
        double meter;                   // between neighbouring points, 45 s apart
        std::vector<int32_t> nach_t0;   // the photos' times
        std::string gruende;            // after the names
        float fakt_dist = 1000;         // the distance unit: metres per unit, and its name
        const char* einheit = "km";
    } faelle[] = {
        {"close points", 30, {1000, 2000}, ""},
        {"points 54 m apart", 54, {1000, 2000}, "\r\n" + app::res_txt(9881, "0.035 km")},
        {"and one after the track", 54, {1000, 9000}, "\r\n" + app::res_txt(9881, "0.035 km") + "\r\n" + app::res_txt(9882)},
        // The tolerance counts in thousandths of the distance unit, as the search compares.
        {"in nautical miles", 100, {1000, 2000}, "\r\n" + app::res_txt(9881, "0.035 nm"), 1852, "nm"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        app::state().fakt_dist = f.fakt_dist;
        app::state().einheit_dist_text = f.einheit;
        std::vector<int32_t> z;
        for (int k = 0; k < 100; ++k) z.push_back(t0 + 45 * k);
        track(z, f.meter);
        std::filesystem::remove_all(ordner);
        std::filesystem::create_directory(ordner);
        foto("a.jpg", t0 + f.nach_t0[0] + 10);
        foto("b.jpg", t0 + f.nach_t0[1] + 10);
        boxes_->asked.clear();
        if (f.meter > 35) boxes_->answer(platform::vbOK);  // the uncertainty list
        EXPECT_EQ(job("S" + ordner + "/*.jpg"), "OK");
        if (f.meter > 35) {
            ASSERT_EQ(boxes_->asked.size(), 1u);
            EXPECT_EQ(boxes_->asked[0].text, app::res_txt(5795) + "\r\na.jpg b.jpg " + f.gruende);
            EXPECT_EQ(boxes_->asked[0].flags & platform::vbCritical, platform::vbCritical);
        } else {
            EXPECT_TRUE(boxes_->asked.empty());
        }
        // Each photo on the nearer point, marked uncertain when listed.
        const int k = (f.nach_t0[0] + 10 + 22) / 45;
        EXPECT_EQ(feld(k), std::vector<std::string>{std::string(f.meter > 35 ? ">" : "") + "a.jpg"});
    }
}

TEST_F(FotoJob, OrderWithinAPoint) {
    foto("e1.jpg", t0 + 101);
    foto("e2.jpg", t0 + 101);
    foto("e3.jpg", t0 + 99);
    foto("e4.jpg", t0 + 102);
    boxes_->answer(platform::vbOK);  // all on one point
    EXPECT_EQ(job("S" + ordner + "/*.jpg"), "OK");
    EXPECT_EQ(feld(10), (std::vector<std::string>{"e3.jpg", "e2.jpg", "e1.jpg", "e4.jpg"}));
}

TEST_F(FotoJob, MergingNearbyPhotoPoints) {
    for (const int seg : {-1, 14}) {
        std::vector<int32_t> z;
        for (int k = 0; k < 40; ++k) z.push_back(t0 + 10 * k);
        track(z, 5);
        if (seg >= 0) draw::state().trackp[static_cast<size_t>(seg)].seg_start = -1;
        app::ini_write("Main", "Foto_opt2", "1 25");
        for (const int k : {10, 11, 13, 30}) foto("p" + std::to_string(k) + ".jpg", t0 + 10 * k);
        EXPECT_EQ(job("S" + ordner + "/*.jpg"), "OK");
        const int ziel = seg >= 0 ? seg : 12;
        EXPECT_EQ(feld(ziel), (std::vector<std::string>{"p10.jpg", "p11.jpg", "p13.jpg"})) << seg;
        EXPECT_EQ(feld(30), std::vector<std::string>{"p30.jpg"});
        for (const int k : {10, 11, 13}) EXPECT_TRUE(k == ziel || feld(k).empty()) << k;
        EXPECT_EQ(app::jobs().akt, "OK");
    }
}

TEST_F(FotoJob, AChangedToleranceRepeatsThePlacementOnce) {
    foto("a.jpg", t0 + 100);
    foto("b.jpg", t0 + 500);
    app::ini_write("Main", "Foto_opt2", "0 25");
    aendern = [](photo::SlideOptionen& o) {
        o.zusammen = 1;
        o.zusammen_feld = "2,5";
        o.Prog = "  /usr/bin/viewer  ";
        o.Sec = "3 / 1";
        o.browser_close = 1;
        o.browser_delay = 1;
    };
    EXPECT_EQ(job("S" + ordner + "/*.jpg"), "OK");
    EXPECT_EQ(dialoge, 1);
    EXPECT_EQ(app::headless_job_windows().boxes.size(), 2u);
    EXPECT_EQ(app::ini_read("Main", "Foto_opt"), "3 3/1 /usr/bin/viewer");
    EXPECT_EQ(app::ini_read("Main", "Foto_opt2"), "1 2,5");
    EXPECT_EQ(photo::state().foto_prog, "/usr/bin/viewer");
    EXPECT_EQ(photo::state().foto_schliessen, 1);
    EXPECT_EQ(photo::state().foto_warten, 1);
    EXPECT_EQ(feld(10), std::vector<std::string>{"a.jpg"});
}

// The first number of Foto_opt (the viewer's close and delay options) that is a word, not a
// whole number or beyond 32 bits counts as absent: the default's 0; the rest of the value
// stands.
TEST_F(FotoJob, AViewerOptionThatIsNoneOrTooLargeIsTheDefaults) {
    foto("a.jpg", t0 + 100);
    const std::pair<const char*, int16_t> faelle[] = {
        {"3 3/1 viewer", 1}, {"abc 3/1 viewer", 0}, {"99999999999999999999 3/1 viewer", 0}, {"-4294967297 3/1 viewer", 0},
        {"3.0 3/1 viewer", 0}, {"3e0 3/1 viewer", 0}};
    for (const auto& [wert, an] : faelle) {
        SCOPED_TRACE(wert);
        dialoge = 0;
        app::ini_write("Main", "Foto_opt", std::string(wert));
        EXPECT_EQ(job("S" + ordner + "/*.jpg"), "OK");
        ASSERT_EQ(dialoge, 1);
        EXPECT_EQ(gezeigt.browser_close, an);
        EXPECT_EQ(gezeigt.browser_delay, an);
        EXPECT_EQ(gezeigt.Sec, "3/1");
        EXPECT_EQ(gezeigt.Prog, "viewer");
    }
    EXPECT_TRUE(boxes_->asked.empty());
}

TEST_F(FotoJob, ListedPhotosTheVanishedOneAndAnEmptyFolder) {
    foto("a|b.jpg", t0 + 100);
    foto("tab\tname.jpg", t0 + 200);
    photo::state().job_fotos = {"a|b.jpg", "tab\tname.jpg"};
    EXPECT_EQ(job("S" + ordner + "/a|b.jpg"), "OK");
    EXPECT_EQ(feld(10), std::vector<std::string>{"a|b.jpg"});
    EXPECT_EQ(feld(20), std::vector<std::string>{"tab\tname.jpg"});
    // A listed photo that is gone stops the loop: no OK.
    photo::state().job_fotos = {"a|b.jpg", "fehlt.jpg", "tab\tname.jpg"};
    boxes_->answer(platform::vbOK);  // all photos on one point
    EXPECT_EQ(job("S" + ordner + "/a|b.jpg"), "");
    EXPECT_EQ(app::headless_job_windows().anz, app::res_txt(2656));
    EXPECT_EQ(feld(10), std::vector<std::string>{"a|b.jpg"});
    EXPECT_TRUE(feld(20).empty());
    // A folder without photos places nothing.
    testsupport::TempDir leer;
    EXPECT_EQ(job("S" + leer.path() + "/*.jpg"), "");
}

// The job window names the kind of file a writer writes in the chosen language, for every
// waypoint and track format that names it.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "app/jobs.h"
#include "app/state.h"
#include "formats/track_fixture.h"
#include "model/routes.h"
#include "support/language_texts.h"

namespace {

// Keeps every text the operations window showed.
class Anzeigen : public app::HeadlessJobWindows {
public:
    void set_anz(const std::string& t) override {
        // Every text is kept, not just the latest, because the kind of file need not be the last
        // thing a writer shows. The base class still gets the text, so the window behaves as
        // usual.
        texte.push_back(t);
        HeadlessJobWindows::set_anz(t);
    }
    std::vector<std::string> texte;
};

// Puts the recording window in place of the current one for the length of a test. The application
// holds only a pointer to it, so the old window has to be back before this object goes away.
class DateiartTest : public formatstest::TrackTest {
protected:
    void SetUp() override {
        TrackTest::SetUp();
        // set_job_windows hands back the window that was active until now, and TearDown needs it.
        vorher_ = app::set_job_windows(&anzeigen_);
    }
    void TearDown() override {
        app::set_job_windows(vorher_);
        // The language is global, so a test that stopped halfway through the German pass would
        // otherwise leave it set for the tests after it.
        app::state().sprache = 0;
        TrackTest::TearDown();
    }
    Anzeigen anzeigen_;
    app::JobWindows* vorher_ = nullptr;
};

TEST_F(DateiartTest, EveryWriterNamesTheKindOfFileInTheChosenLanguage) {
    // Has to live until the end of the test, since the texts of both languages are looked up while
    // the writers run.
    testsupport::ShippedTextsFolder texte;
    // The CORPSCON export begins its file with the header file of the current folder.
    std::ofstream("c_header.geo", std::ios::binary) << "; CORPSCON ## geographic\r\n";
    // One writer to run: key is the format name, used for waypoints or tracks according to track,
    // and the extension of datei matters too where one format has several file kinds.
    struct Fall {
        bool track;
        const char* key;
        const char* datei;
        const char* gezeigt; // in German
    };
    // Every German text must end in "-Datei", because the English one is derived from it below.
    // The Fugawi texts differ between waypoints and tracks.
    const Fall faelle[] = {
        {false, "GPS", "w.gpx", "GPX-Datei"},
        {false, "Google", "w.kml", "kml-Datei"},
        {false, "OziExplorer", "w.wpt", "OziExplorer-Datei"},
        {false, "Waypoint+", "w.txt", "Waypoint+ TXT-Datei"},
        {false, "Fugawi", "w.txt", "Fugawi+ TXT-Datei"},
        {false, "StreetAtlas", "w.txt", "StreetAtlas-Datei"},
        {false, "PCX5", "w.wpt", "PCX5-Datei"},
        {false, "TerrainNavigator", "w.mxf", "TerrainNavigator-Datei"},
        {false, "GeogridViewer", "w.ovl", "GeogridViewer-Datei"},
        {false, "Garlink", "w.swp", "Garlink-Datei"},
        {false, "Gardown", "w.gd", "Gardown-Datei"},
        {false, "Atlas", "w.bna", "BNA-Datei"},
        {false, "CORPSCON", "w.geo", "CORPSCON-Datei"},
        {false, "PELmoro", "w.txt", "TXT-Datei"},
        {true, "GPS", "t.gpx", "GPX-Datei"},
        {true, "Google", "t.kml", "kml-Datei"},
        {true, "OziExplorer", "t.plt", "OziExplorer-Datei"},
        {true, "Waypoint+", "t.txt", "Waypoint+ TXT-Datei"},
        {true, "Fugawi", "t.txt", "Fugawi TXT-Datei"},
        {true, "StreetAtlas", "t.txt", "StreetAtlas-Datei"},
        {true, "PCX5", "t.trk", "PCX5-Datei"},
        {true, "TerrainNavigator", "t.txf", "TerrainNavigator-Datei"},
        {true, "GeogridViewer", "t.ovl", "GeogridViewer-Datei"},
        {true, "Garlink", "t.twp", "Garlink-Datei"},
        {true, "Gardown", "t.gd", "Gardown-Datei"},
        {true, "Atlas", "t.bna", "BNA-Datei"},
        {true, "PELmoro", "t.txt", "TXT-Datei"},
        {true, "3Dfield", "t.txt", "TXT-Datei"},
    };
    for (const int16_t sprache : {1, 0}) {
        app::state().sprache = sprache;
        for (const Fall& f : faelle) {
            SCOPED_TRACE(std::string(f.key) + (f.track ? " track" : " waypoints") + ", language " +
                         std::to_string(sprache));
            fragen_erlaubt();
            // Without this, a text left by an earlier case could satisfy the search, for instance
            // "GPX-Datei" from the waypoint writer when the track writer runs.
            anzeigen_.texte.clear();
            if (f.track) {
                track_setzen({punkt(modeltest::semi(47.5), modeltest::semi(8.25), 1000, "", 400),
                              punkt(modeltest::semi(47.6), modeltest::semi(8.35), 1060, "", 410)});
                // The track writer gets its format as an argument, whereas the waypoint writer
                // below reads it from the model.
                ASSERT_TRUE(schreiben(dir.file(f.datei), "", f.key));
            } else {
                // The model outlives each case, so the waypoints of the previous one have to go
                // before the same two are added again.
                leeren();
                model::state().wayp_format = f.key;
                add_wp("ALPHA", "first", 47.5, 8.25);
                add_wp("BRAVO", "second", 47.6, 8.35);
                add_rows();
                // The base class is named because a plain call would pick the track version of
                // schreiben, as in the branch above.
                ASSERT_TRUE(FormatsTest::schreiben(dir.file(f.datei), "WR")) << (meldungen().empty() ? "" : meldungen().back());
            }
            std::string englisch = f.gezeigt;
            // "-Datei" is six characters long: "GPX-Datei" has nine, so the replacement starts at
            // index 3 and gives "GPX file".
            englisch.replace(englisch.size() - 6, 6, " file");
            const std::string soll = sprache == 1 ? f.gezeigt : englisch;
            const auto& t = anzeigen_.texte;
            // The whole text must match, so a kind of file that appears only as part of a longer
            // message does not count.
            EXPECT_NE(std::find(t.begin(), t.end(), soll), t.end()) << "shown: " << (t.empty() ? "" : t.front());
            if (sprache == 1) {
                // In German no text may contain the English ending, which also catches a writer
                // that shows both versions.
                for (const std::string& s : t) EXPECT_EQ(s.find(" file"), std::string::npos) << s;
            }
        }
    }
}

} // namespace

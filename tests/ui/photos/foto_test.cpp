// The photo windows: the slide-show display with a viewer program, the options dialog, the
// camera clock correction dialog and the photo menu.
#include <QApplication>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "app/ini.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/times.h"
#include "app/state.h"
#include "draw/trackpoints.h"
#include "model/waypoints.h"
#include "photo/foto_job.h"
#include "photo/foto_zeit.h"
#include "photo/jpeg_bau.h"
#include "platform/boxes.h"
#include "platform/date.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/locale.h"
#include "platform/text.h"
#include "support/language_texts.h"
#include "support/scripted_boxes_fixture.h"
#include "support/temp_dir.h"
#include "ui/dialogs/selfil.h"
#include "ui/drawing/foto_zeigen.h"
#include "ui/photos/foto_korr.h"
#include "ui/photos/foto_slide.h"
#include "ui/photos/zeich_st_foto.h"

namespace {

using fotobau::exif_zeit;
using fotobau::utc;

class FotoFenster : public ::testing::Test {
protected:
    void SetUp() override {
        app::reset_state();
        testsupport::load_shipped_texts();
        app::state().ini_datei = dir.file("pelmoro.ini");
        app::state().zeitzone_liste = "+0";
        draw::reset_state();
        photo::reset_state();
        model::reset_state();
        app::reset_jobs();
        vorher = ui::foto_betrachter();
        t0 = utc(2010, 6, 1, 10);
        std::vector<int32_t> z;
        for (int k = 0; k < 100; ++k) z.push_back(t0 + 60 * k);
        draw::DrawState& ds = draw::state();
        for (size_t k = 0; k < z.size(); ++k) {
            draw::trackp_rec p;
            p.lat = 572662306 + static_cast<int32_t>(k * 900);
            p.lon = 119304647;
            p.time = z[k];
            ds.trackp.push_back(p);
        }
        ds.trackp[0].seg_start = -1;
        ds.trackp_max = 99;
        fotos = dir.file("fotos");
        std::filesystem::create_directory(fotos);
    }
    void TearDown() override {
        ui::foto_betrachter() = vorher;
        ui::foto_menu_nachbarn() = {};
        photo::foto_job_nachbarn() = {};
        photo::reset_state();
        draw::reset_state();
        model::reset_state();
        app::reset_jobs();
        app::state().foto_aktiv = false;
    }
    std::string foto(const std::string& name, int32_t t) { return dir.write("fotos/" + name, fotobau::foto(exif_zeit(t))); }

    testsupport::TempDir dir;
    testsupport::ScriptedBoxesScope boxes;
    ui::FotoBetrachter vorher;
    int32_t t0 = 0;
    std::string fotos;
};

} // namespace

TEST(FotoZeiten, DisplayTimeAndStartDelay) {
    struct Fall { const char* text; int32_t d1, d2; };
    for (const Fall& f : {Fall{"20/8", 150, 50}, Fall{"2,5/0", 25, 0}, Fall{"", 0, 0}, Fall{"5/1", 50, 10},
                          Fall{"0.25", 2, 0}, Fall{"-3/-1", 0, 0}}) {
        int32_t d1 = -1, d2 = -1;
        ui::foto_zeiten(f.text, d1, d2);
        EXPECT_EQ(d1, f.d1) << f.text;
        EXPECT_EQ(d2, f.d2) << f.text;
    }
}

// A real viewer program: a script that notes its arguments and then waits; the display
// starts it with the photo's path as its one argument and ends it after the display time.
TEST_F(FotoFenster, ViewerGetsThePathAsItsOneArgumentAndIsEndedAfterTheDisplayTime) {
    const std::string name = "it's a \"test\" $(touch INJ).jpg";
    foto(name, t0);
    const std::string aus = dir.file("argv.txt");
    const std::string skript = dir.write("viewer.sh", "#!/bin/sh\necho $$ > '" + dir.file("pid") + "'\necho $# > '" + aus +
                                                      "'\nprintf '%s\\n' \"$1\" >> '" + aus + "'\nexec sleep 30\n");
    ::chmod(skript.c_str(), 0755);
    photo::FotoState& st = photo::state();
    st.foto_prog = skript;
    st.foto_standzeit = "1/0";
    st.foto_schliessen = 1;
    st.foto_ordner = fotos;
    draw::state().trackp[3].foto = {">" + name};
    app::state().zeich_einst.play_aktiv = 1;
    // The display time counts once the viewer has noted its pid and its arguments: a busy
    // machine may take longer to start the shell than the display lasts.
    const auto starten = ui::foto_betrachter().starten;
    ui::foto_betrachter().starten = [&, starten](const QString& prog, const QString& pfad) {
        std::unique_ptr<QProcess> p = starten(prog, pfad);
        EXPECT_TRUE(QTest::qWaitFor([&] {
            std::string t;
            return platform::read_file(aus, t) && std::count(t.begin(), t.end(), '\n') == 2;
        }, 30000)) << "the viewer noted nothing";
        return p;
    };
    ui::foto_zeigen(3, 10, 10);
    std::ifstream in(aus);
    std::string anzahl, pfad;
    std::getline(in, anzahl);
    std::getline(in, pfad);
    EXPECT_EQ(anzahl, "1");
    EXPECT_EQ(pfad, fotos + "/" + name);
    EXPECT_FALSE(platform::file_exists(platform::current_folder() + "/INJ"));
    std::ifstream p(dir.file("pid"));
    int pid = 0;
    p >> pid;
    ASSERT_GT(pid, 0);
    EXPECT_NE(::kill(pid, 0), 0) << "the viewer still runs";
    EXPECT_EQ(app::state().zeich_einst.play_aktiv, 1);
}

TEST_F(FotoFenster, DisplayTimeZeroOpensAllAndStopsThePlayback) {
    std::vector<std::string> gestartet;
    ui::foto_betrachter().starten_frei = [&](const QString& prog, const QString& pfad) {
        gestartet.push_back(pfad.toStdString());
        return true;
    };
    ui::foto_betrachter().starten = [&](const QString&, const QString&) -> std::unique_ptr<QProcess> {
        ADD_FAILURE() << "no viewer is kept for closing";
        return nullptr;
    };
    photo::FotoState& st = photo::state();
    st.foto_prog = "\"/usr/bin/viewer\"";
    st.foto_standzeit = "";
    st.foto_schliessen = 1;
    st.foto_ordner = fotos;
    draw::state().trackp[5].foto = {"a.jpg", ">b.jpg", "c.jpg"};
    app::state().zeich_einst.play_aktiv = 1;
    platform::ScriptedTime zeit;
    ui::foto_zeigen(5, 10, 10);
    EXPECT_EQ(gestartet, (std::vector<std::string>{fotos + "/a.jpg", fotos + "/b.jpg", fotos + "/c.jpg"}));
    EXPECT_EQ(app::state().zeich_einst.play_aktiv, 0);
}

// The window style of the viewer, slide_foc: 3 when the key is missing, and when its number is
// none, not whole or beyond 16 bits.
TEST_F(FotoFenster, AViewerStyleThatIsNoneOrTooLargeIsTheMissingKeys) {
    ui::foto_betrachter().starten_frei = [](const QString&, const QString&) { return true; };
    const std::pair<std::optional<std::string>, int16_t> faelle[] = {
        {std::nullopt, 3}, {"2", 2}, {"abc", 3}, {"99999999999999999999", 3}, {"70000", 3},
        // A style that is not a whole number is none either.
        {"2.7", 3}, {"2e0", 3}};
    for (const auto& [wert, stil] : faelle) {
        SCOPED_TRACE(wert.value_or("(missing)"));
        photo::FotoState& st = photo::state();
        st.slide_foc = 0;
        st.foto_prog = "viewer";
        st.foto_standzeit = "";
        st.foto_ordner = fotos;
        app::ini_write("Main", "slide_foc", wert);
        draw::state().trackp[5].foto = {"a.jpg"};
        platform::ScriptedTime zeit;
        ui::foto_zeigen(5, 10, 10);
        EXPECT_EQ(st.slide_foc, stil);
    }
    EXPECT_TRUE(boxes->asked.empty());
}

TEST_F(FotoFenster, PlayPressedDuringTheDisplayLeavesTheRestUnopened) {
    int gestartet = 0, gestoppt = 0;
    ui::foto_betrachter().starten_frei = [&](const QString&, const QString&) {
        ++gestartet;
        return true;
    };
    ui::foto_betrachter().play_beendet = [&] { ++gestoppt; };
    photo::FotoState& st = photo::state();
    st.foto_prog = "viewer";
    st.foto_standzeit = "5/0";
    st.foto_ordner = fotos;
    draw::state().trackp[5].foto = {"a.jpg", "b.jpg", "c.jpg"};
    app::state().zeich_einst.play_aktiv = 1;
    platform::ScriptedTime zeit;
    zeit.ereignisse = {[] {}, [] {}, [] { app::state().zeich_einst.play_aktiv = 0; }};
    ui::foto_zeigen(5, 10, 10);
    EXPECT_EQ(gestartet, 1);
    EXPECT_EQ(gestoppt, 1);
}

TEST_F(FotoFenster, WithoutViewerOnlyAnExistingJpegIsOpened) {
    std::vector<std::string> geoeffnet;
    ui::foto_betrachter().oeffnen = [&](const QUrl& u) {
        geoeffnet.push_back(u.toLocalFile().toStdString());
        return true;
    };
    const std::string echt = foto("echt.jpg", t0);
    dir.write("fotos/falsch.jpg", "#!/bin/sh\necho hi\n");
    dir.write("fotos/prog.sh", std::string("\xFF\xD8", 2) + "rest");
    EXPECT_TRUE(ui::foto_oeffnen(echt));
    EXPECT_FALSE(ui::foto_oeffnen(fotos + "/falsch.jpg"));
    EXPECT_FALSE(ui::foto_oeffnen(fotos + "/prog.sh"));
    EXPECT_FALSE(ui::foto_oeffnen(fotos + "/fehlt.jpg"));
    EXPECT_EQ(geoeffnet, std::vector<std::string>{echt});
}

// Without a viewer program a photo that the desktop cannot open (it has no program for JPEG
// files), or that is missing, is said, in the chosen language, and the show stops there: the
// further photos are not tried and Play shows "Play" again. One the desktop opens goes on.
TEST_F(FotoFenster, WithoutViewerAPhotoThatCannotBeOpenedIsSaidAndTheShowStops) {
    testsupport::ShippedTextsFolder texte;
    const std::string a = foto("a.jpg", t0), b = foto("b.jpg", t0 + 60);
    struct Fall {
        const char* name;
        bool desktop;       // the desktop has a program for JPEG files
        std::string erstes; // the point's first photo
        int16_t sprache;
    };
    const Fall faelle[] = {
        {"the desktop opens it", true, "a.jpg", 0},
        {"no program for JPEG", false, "a.jpg", 0},
        {"no program for JPEG, German", false, "a.jpg", 1},
        {"the file is missing", true, "fehlt.jpg", 0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        app::state().sprache = f.sprache;
        std::vector<std::string> versucht;
        ui::foto_betrachter().oeffnen = [&](const QUrl& u) {
            versucht.push_back(u.toLocalFile().toStdString());
            return f.desktop;
        };
        int gestoppt = 0;
        ui::foto_betrachter().play_beendet = [&] { ++gestoppt; };
        photo::FotoState& st = photo::state();
        st.foto_prog.clear();
        st.foto_standzeit = "1/0";
        st.foto_ordner = fotos;
        draw::state().trackp[5].foto = {f.erstes, "b.jpg"};
        app::state().zeich_einst.play_aktiv = 1;
        boxes->asked.clear();
        if (!(f.desktop && f.erstes == "a.jpg")) boxes->answer(platform::vbOK);
        platform::ScriptedTime zeit;
        ui::foto_zeigen(5, 10, 10);
        const std::string pfad = fotos + "/" + f.erstes;
        if (f.desktop && f.erstes == "a.jpg") {
            EXPECT_EQ(versucht, (std::vector<std::string>{a, b}));
            EXPECT_TRUE(boxes->asked.empty());
            EXPECT_EQ(app::state().zeich_einst.play_aktiv, 1);
            EXPECT_EQ(gestoppt, 0);
            continue;
        }
        EXPECT_EQ(versucht, f.desktop ? std::vector<std::string>{} : std::vector<std::string>{a});
        ASSERT_EQ(boxes->asked.size(), 1u);
        EXPECT_EQ(boxes->asked[0].text, app::res_txt(10320, pfad));
        EXPECT_NE(boxes->asked[0].text.find(f.sprache == 1 ? "Diashow" : "slide show"), std::string::npos);
        EXPECT_EQ(app::state().zeich_einst.play_aktiv, 0);
        EXPECT_EQ(gestoppt, 1);
    }
    app::state().sprache = 0;
}

TEST_F(FotoFenster, SlideOptionsDialogMergeFieldAndItsCheck) {
    ui::foto_slide d;
    d.zusammen->setChecked(true);
    EXPECT_TRUE(d.zusammen_feld->isEnabled());
    EXPECT_FALSE(d.zusammen_e->isHidden());
    EXPECT_EQ(d.zusammen->text().toStdString(), app::res_txt(5779));
    d.zusammen->setChecked(false);
    EXPECT_FALSE(d.zusammen_feld->isEnabled());
    EXPECT_TRUE(d.zusammen_e->isHidden());
    EXPECT_EQ(d.zusammen->text().toStdString(), app::res_txt(5778));
    // A distance that is no number is refused while merging is on.
    d.show();
    d.zusammen->setChecked(true);
    d.zusammen_feld->setText("abc");
    boxes->answer(platform::vbOK);
    d.OKButton_Click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(boxes->asked.back().text, app::res_txt(9880));
    d.zusammen_feld->setText("2,5");
    d.OKButton_Click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(photo::zusammen_distanz("2,5").value_or(-1), 2.5);
    EXPECT_EQ(photo::zusammen_distanz("12.5 m"), std::nullopt);
}

TEST_F(FotoFenster, CorrectionDialogShowsAndStoresTheFolderValue) {
    app::ini_write("Main", "Last_Foto", fotos);
    ui::foto_korr k;
    k.Form_Activate();
    EXPECT_EQ(k.korr->text().toStdString(), "0:00");
    EXPECT_TRUE(k.vor[1]->isChecked());
    EXPECT_TRUE(k.ordner_hervorgehoben());
    photo::foto_get_korr(fotos, "-1:00");
    k.Form_Activate();
    EXPECT_EQ(k.korr->text().toStdString(), "1:00");
    EXPECT_TRUE(k.vor[0]->isChecked());
    EXPECT_FALSE(k.ordner_hervorgehoben());
    k.OKButton_Click();
    EXPECT_EQ(photo::foto_get_korr(fotos, ""), "-1:00");
    // An emptied amount removes the correction and its file.
    k.korr->clear();
    k.OKButton_Click();
    EXPECT_FALSE(platform::file_exists(fotos + "/Pelmoro_korr.ini"));
    EXPECT_EQ(ui::foto_korr::betrag_text(3723), "1:02:03");
    EXPECT_EQ(ui::foto_korr::betrag_text(-93603), "1d2:00:03");
    EXPECT_EQ(ui::foto_korr::betrag_text(3720), "1:02");
}

TEST_F(FotoFenster, CorrectionComputedFromAPhotoTakenAtTheCurrentPoint) {
    app::ini_write("Main", "Last_Foto", fotos);
    draw::state().akt_trackp = 50;
    const int32_t tp = t0 + 60 * 50;
    struct Fall { int32_t foto_minus_punkt; int antwort; const char* korr; bool vorne; };
    const std::vector<Fall> faelle = {
        {-62 * 60, platform::vbYes, "1:00", false}, {-62 * 60, platform::vbNo, "1:02", false},
        {20 * 60, 0, "0:20", true},                 {-110 * 60, platform::vbYes, "2:00", false},
        {-130 * 60, platform::vbYes, "2:00", false}, {-90 * 60, 0, "1:30", false},
        {-25 * 60, 0, "0:25", false},               {-14 * 60, platform::vbYes, "0:00", false},
        {3 * 86400 + 7, 0, "3d0:00:07", true},
    };
    ui::foto_korr k;
    std::string gewaehlt;
    k.durchsuchen = [&](const ui::DurchsuchenAuftrag& a) {
        EXPECT_EQ(a.vorgabe, fotos + "/*.jpg");
        ui::DurchsuchenErgebnis r;
        r.abgebrochen = false;
        r.dateien = {gewaehlt};
        return r;
    };
    k.Form_Activate();
    for (size_t n = 0; n < faelle.size(); ++n) {
        const Fall& f = faelle[n];
        gewaehlt = foto("k" + std::to_string(n) + ".jpg", tp + f.foto_minus_punkt);
        if (f.antwort != 0) boxes->answer(f.antwort);
        boxes->answer(platform::vbOK);
        if (f.antwort == platform::vbYes) boxes->answer(platform::vbOK);
        const size_t vorher = boxes->asked.size();
        k.made_here_Click();
        EXPECT_EQ(k.korr->text().toStdString(), f.korr) << n;
        EXPECT_EQ(k.vor[0]->isChecked(), f.vorne) << n;
        EXPECT_EQ(boxes->asked.size() - vorher, f.antwort == 0 ? 1u : f.antwort == platform::vbYes ? 2u : 1u) << n;
        boxes->msg_answers.clear();
    }
    // A photo without capture time changes nothing.
    fotobau::Jpeg ohne;
    ohne.ifd0 = {fotobau::ascii(0x010F, "Cam")};
    gewaehlt = dir.write("fotos/ohne.jpg", fotobau::jpeg(ohne));
    boxes->answer(platform::vbOK);
    k.made_here_Click();
    EXPECT_EQ(boxes->asked.back().text, app::res_txt(5792));
    EXPECT_EQ(k.korr->text().toStdString(), "3d0:00:07");
    // Rounded to the hour, stored for the folder and applied to its photos.
    gewaehlt = foto("r.jpg", tp - 62 * 60);
    boxes->answer(platform::vbYes);
    boxes->answer(platform::vbOK);
    k.made_here_Click();
    k.OKButton_Click();
    EXPECT_EQ(dir.read("fotos/Pelmoro_korr.ini"), "[Pelmoro time correction]\r\ncorr=1:00\r\n");
    EXPECT_EQ(photo::foto_zeit(gewaehlt, true), tp - 2 * 60);
    EXPECT_EQ(photo::foto_zeit(gewaehlt, false), tp - 62 * 60);
}

TEST_F(FotoFenster, APhotoFromAnotherFolderIsStoredForThatFolder) {
    app::ini_write("Main", "Last_Foto", fotos);
    draw::state().akt_trackp = 10;
    testsupport::TempDir andere;
    const std::string p = andere.write("x.jpg", fotobau::foto(exif_zeit(t0 + 600 + 20 * 60)));
    ui::foto_korr k;
    k.durchsuchen = [&](const ui::DurchsuchenAuftrag&) {
        ui::DurchsuchenErgebnis r;
        r.abgebrochen = false;
        r.dateien = {p};
        return r;
    };
    k.Form_Activate();
    EXPECT_EQ(k.ordner(), fotos);
    boxes->answer(platform::vbOK);
    k.made_here_Click();
    EXPECT_EQ(k.ordner(), andere.path());
    EXPECT_TRUE(k.ordner_hervorgehoben());
    EXPECT_NE(k.Label3->text().toStdString().find(andere.path()), std::string::npos);
    k.OKButton_Click();
    EXPECT_EQ(photo::foto_get_korr(andere.path(), ""), "-0:20");
    EXPECT_EQ(photo::foto_get_korr(fotos, ""), "");
    EXPECT_EQ(app::ini_read("Main", "Last_Foto"), andere.path());
}

// The correction file as a user meets it: the program has looked at the folder, then the user
// writes the file by hand. The next photo job places the photos by it, the dialog shows it, and
// OK without a change keeps it. A file changed again, or gone, is followed the same way.
TEST_F(FotoFenster, ACorrectionFileWrittenByHandIsUsedShownAndKept) {
    photo::foto_job_registrieren();
    platform::ScriptedTime uhr;
    const std::string a = foto("a.jpg", t0 + 60 * 40 + 10);
    // Taken 1 h 3 min before track point 20: before the track without the correction.
    const std::string b = foto("b.jpg", t0 + 60 * 20 - 63 * 60);
    std::vector<std::string> gewaehlt = {a};
    ui::foto_menu_nachbarn().durchsuchen = [&](const ui::DurchsuchenAuftrag&) {
        ui::DurchsuchenErgebnis r;
        r.abgebrochen = false;
        r.dateien = gewaehlt;
        return r;
    };
    ui::foto_Click(0);
    ASSERT_EQ(draw::state().akt_trackp, 40);
    ASSERT_TRUE(boxes->asked.empty());

    const std::string ini = fotos + "/Pelmoro_korr.ini";
    const std::string datei = "[Pelmoro time correction]\r\ncorr=1:03\r\n";
    dir.write("fotos/Pelmoro_korr.ini", datei);
    ASSERT_TRUE(platform::set_file_mtime(ini, 1.0e9));
    gewaehlt = {b};
    ui::foto_Click(3);
    EXPECT_EQ(draw::state().trackp[20].foto, std::vector<std::string>{"b.jpg"});
    EXPECT_TRUE(draw::state().trackp[0].foto.empty());
    EXPECT_TRUE(boxes->asked.empty()) << boxes->asked[0].text;

    ui::foto_korr k;
    k.Form_Activate();
    EXPECT_EQ(k.korr->text().toStdString(), "1:03");
    EXPECT_TRUE(k.vor[1]->isChecked());
    k.OKButton_Click();
    EXPECT_EQ(dir.read("fotos/Pelmoro_korr.ini"), datei);
    EXPECT_TRUE(boxes->asked.empty());

    // Changed by hand once more (the same size, another time).
    dir.write("fotos/Pelmoro_korr.ini", "[Pelmoro time correction]\r\ncorr=2:03\r\n");
    ASSERT_TRUE(platform::set_file_mtime(ini, 1.0e9 + 60));
    ui::foto_Click(3);
    EXPECT_EQ(draw::state().trackp[80].foto, std::vector<std::string>{"b.jpg"});
    EXPECT_TRUE(draw::state().trackp[20].foto.empty());
    k.Form_Activate();
    EXPECT_EQ(k.korr->text().toStdString(), "2:03");

    // Gone: the photo is placed without a correction (before the track, so at its first point
    // as uncertain), and the dialog shows none.
    platform::remove_file(ini);
    boxes->answer(platform::vbOK);
    ui::foto_Click(3);
    EXPECT_EQ(draw::state().trackp[0].foto, std::vector<std::string>{">b.jpg"});
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text.rfind(app::res_txt(5795), 0), 0u);
    k.Form_Activate();
    EXPECT_EQ(k.korr->text().toStdString(), "0:00");
    EXPECT_TRUE(k.vor[1]->isChecked());
}

// A file changed while the dialog is open is neither overwritten nor removed unseen: OK shows
// what the file now says, says so, and stores nothing; the next OK stores what is shown.
TEST_F(FotoFenster, OkStoresNothingOverAFileChangedWhileTheDialogWasOpen) {
    app::ini_write("Main", "Last_Foto", fotos);
    ui::foto_korr k;
    k.show();
    ASSERT_EQ(k.korr->text().toStdString(), "0:00");
    const std::string ini = fotos + "/Pelmoro_korr.ini";
    const std::string datei = "[Pelmoro time correction]\r\ncorr=-1:03\r\n";
    dir.write("fotos/Pelmoro_korr.ini", datei);
    boxes->answer(platform::vbOK);
    k.OKButton_Click();
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(10301, ini));
    EXPECT_EQ(dir.read("fotos/Pelmoro_korr.ini"), datei);
    EXPECT_TRUE(k.isVisible());
    EXPECT_EQ(k.korr->text().toStdString(), "1:03");
    EXPECT_TRUE(k.vor[0]->isChecked());
    k.OKButton_Click();
    EXPECT_FALSE(k.isVisible());
    EXPECT_EQ(dir.read("fotos/Pelmoro_korr.ini"), datei);
    // Changed again, and the user's own amount: still nothing stored over it unseen.
    k.show();
    dir.write("fotos/Pelmoro_korr.ini", "[Pelmoro time correction]\r\ncorr=0:07\r\n");
    k.korr->setText("0:00");
    boxes->answer(platform::vbOK);
    k.OKButton_Click();
    EXPECT_TRUE(platform::file_exists(ini));
    EXPECT_EQ(k.korr->text().toStdString(), "0:07");
    EXPECT_EQ(boxes->asked.size(), 2u);
    // Cleared with the file unchanged: removed.
    k.korr->clear();
    k.OKButton_Click();
    EXPECT_FALSE(platform::file_exists(ini));
    EXPECT_EQ(boxes->asked.size(), 2u);
}

// A correction that cannot be read is shown in the dialog as the file holds it, and said once
// (the photo job after it does not say it again).
TEST_F(FotoFenster, TheDialogShowsACorrectionThatCannotBeReadAsItStandsAndSaysSoOnce) {
    photo::foto_job_registrieren();
    platform::ScriptedTime uhr;
    app::ini_write("Main", "Last_Foto", fotos);
    const std::string ini = fotos + "/Pelmoro_korr.ini";
    const std::string datei = "[Pelmoro time correction]\r\ncorr=-abc:xyz\r\n";
    dir.write("fotos/Pelmoro_korr.ini", datei);
    ui::foto_korr k;
    boxes->answer(platform::vbOK);
    k.Form_Activate();
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(10300, ini));
    EXPECT_EQ(k.korr->text().toStdString(), "abc:xyz");
    EXPECT_TRUE(k.vor[0]->isChecked());
    k.Form_Activate();
    k.CancelButton_Click();
    EXPECT_EQ(dir.read("fotos/Pelmoro_korr.ini"), datei);
    const std::string p = foto("p.jpg", t0 + 60 * 30);
    ui::foto_menu_nachbarn().durchsuchen = [&](const ui::DurchsuchenAuftrag&) {
        ui::DurchsuchenErgebnis r;
        r.abgebrochen = false;
        r.dateien = {p};
        return r;
    };
    ui::foto_Click(3);
    EXPECT_EQ(draw::state().trackp[30].foto, std::vector<std::string>{"p.jpg"});
    EXPECT_EQ(boxes->asked.size(), 1u);
}

TEST_F(FotoFenster, SteppingButtonsMoveTheCurrentPointAndStopAtTheEnd) {
    ui::foto_korr k;
    draw::state().akt_trackp = 98;
    platform::ScriptedTime zeit;
    zeit.ereignisse = {[] {}, [] {}, [] {}, [] {}, [&k] { k.trackp_MouseUp(); }};
    k.trackp_MouseDown(1);
    EXPECT_EQ(draw::state().akt_trackp, 99);
    EXPECT_EQ(k.Label2->text().toStdString(), app::res_txt(5816, 100));
    EXPECT_EQ(zeit.schlafen_ms, 500 + 100);
    zeit.ereignisse = {[&k] { k.trackp_MouseUp(); }};
    k.trackp_MouseDown(0);
    EXPECT_EQ(draw::state().akt_trackp, 98);
}

TEST_F(FotoFenster, MenuLocatesAPhotoAndATypedTime) {
    const std::string p = foto("a.jpg", t0 + 60 * 40 + 10);
    ui::foto_menu_nachbarn().durchsuchen = [&](const ui::DurchsuchenAuftrag& a) {
        EXPECT_EQ(a.titel, platform::Replace(app::res_txt(5783), "&", ""));
        ui::DurchsuchenErgebnis r;
        r.abgebrochen = false;
        r.dateien = {p};
        return r;
    };
    ui::foto_Click(0);
    EXPECT_EQ(draw::state().akt_trackp, 40);
    EXPECT_EQ(app::ini_read("Main", "Last_Foto"), fotos);
    EXPECT_FALSE(app::state().foto_aktiv);
    // A typed date: an invalid one is asked again with the current point's time.
    boxes->answer_input("gestern");
    boxes->answer_input("2010-06-01 10:30:20");
    ui::foto_Click(9);
    EXPECT_EQ(draw::state().akt_trackp, 30);
    ASSERT_EQ(boxes->asked.size(), 2u);
    EXPECT_EQ(boxes->asked[1].default_text, platform::general_date_text(app::time_to_local(t0 + 60 * 40)));
    // The question is the menu's caption without its access key sign.
    EXPECT_EQ(boxes->asked[0].text, "Find date and time in the track...");
    // A date in the user's own form is taken too: a German one, day, month and year with
    // points, a year of four or two digits.
    const platform::Locale vorher = platform::locale();
    platform::locale().datum_folge = "dmy";
    platform::locale().datum_trenn = '.';
    for (const char* datum : {"01.06.2010 10:38:00", "1.6.10 10:38", " 01.06.2010 10:38:00 "}) {
        SCOPED_TRACE(datum);
        draw::state().akt_trackp = 5;
        boxes->asked.clear();
        boxes->answer_input(datum);
        ui::foto_Click(9);
        EXPECT_EQ(draw::state().akt_trackp, 38);
        EXPECT_EQ(boxes->asked.size(), 1u);
    }
    // Day and month in the American order, in German: the question in German, without its
    // sign, and a day beyond the month asked again.
    platform::locale().datum_folge = "mdy";
    platform::locale().datum_trenn = '/';
    app::state().sprache = 1;
    testsupport::load_shipped_texts();
    draw::state().akt_trackp = 5;
    boxes->asked.clear();
    boxes->answer_input("06/31/2010 10:20");
    boxes->answer_input("6/1/2010 10:20");
    ui::foto_Click(9);
    EXPECT_EQ(draw::state().akt_trackp, 20);
    ASSERT_EQ(boxes->asked.size(), 2u);
    EXPECT_EQ(boxes->asked[0].text, "Datum, Uhrzeit im Track suchen...");
    platform::locale() = vorher;
    app::state().sprache = 0;
    testsupport::load_shipped_texts();
    // Outside the track.
    boxes->answer_input("2011-01-01 10:00");
    boxes->answer(platform::vbOK);
    ui::foto_Click(9);
    EXPECT_EQ(boxes->asked.back().flags & platform::vbCritical, platform::vbCritical);
    // An empty answer ends without message.
    boxes->answer_input("");
    const size_t n = boxes->asked.size();
    ui::foto_Click(9);
    EXPECT_EQ(boxes->asked.size(), n + 1);
}

TEST_F(FotoFenster, DroppedPhotosOneLocatesSeveralAskAndCancelEnds) {
    const std::string a = foto("a.jpg", t0 + 60 * 20);
    foto("b.jpg", t0 + 60 * 21);
    app::state().foto_dateien_offen = a;
    ui::foto_Click(2);
    EXPECT_EQ(draw::state().akt_trackp, 20);
    EXPECT_TRUE(app::state().foto_dateien_offen.empty());
    EXPECT_EQ(app::ini_read("Main", "Last_Foto"), "");
    app::state().foto_dateien_offen = a + std::string(1, '\0') + "b.jpg" + std::string(1, '\0') + "c.jpg" +
                                      std::string(1, '\0') + "d.jpg" + std::string(1, '\0') + "e.jpg";
    boxes->answer(platform::vbCancel);
    ui::foto_Click(2);
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(5793, 5));
    EXPECT_TRUE(app::state().foto_dateien_offen.empty());
    EXPECT_EQ(model::state().wayp_max, -1);
}

// The program's file dialog as the user meets it: four photos picked in its list, the first
// clicked and the fourth with Shift. Locating a photo takes the one clicked last; placing
// photos takes all four.
TEST_F(FotoFenster, TheLocateDialogTakesOnePhotoAndThePlacingOnesSeveral) {
    photo::foto_job_registrieren();
    for (int k = 0; k < 4; ++k) foto(std::string(1, static_cast<char>('a' + k)) + ".jpg", t0 + 60 * (10 + k));
    app::ini_write("Main", "Last_Foto", fotos);
    ui::selfil dialog;
    ui::foto_menu_nachbarn().durchsuchen = dialog.durchsuchen;
    QStringList gesehen;  // the files the dialog shows as chosen before it is confirmed
    auto waehlen = [&] {
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            QAbstractItemView* liste = nullptr;
            for (const char* n : {"listView", "treeView"})
                if (auto* v = d->findChild<QAbstractItemView*>(n); v && v->isVisible()) liste = v;
            auto finden = [&](const QString& name) {
                for (int r = 0; liste && r < liste->model()->rowCount(liste->rootIndex()); ++r) {
                    const QModelIndex i = liste->model()->index(r, 0, liste->rootIndex());
                    if (i.data().toString() == name) return i;
                }
                return QModelIndex();
            };
            // The folder's files arrive from the file system model's own thread, a few at a
            // time, and are sorted after they came: the clicks wait until the list shows all
            // four photos and nothing else, in the order of their names, so that the range
            // from a to d holds b and c.
            const auto alle_da = [&] {
                if (!liste || liste->model()->rowCount(liste->rootIndex()) != 4) return false;
                int vorige = -1;
                for (const char* n : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}) {
                    const QModelIndex i = finden(QString::fromLatin1(n));
                    if (!i.isValid() || i.row() <= vorige) return false;
                    vorige = i.row();
                }
                return true;
            };
            if (!QTest::qWaitFor(alle_da, 10000)) {
                ADD_FAILURE() << "the dialog does not show the four photos";
                d->reject();
                return;
            }
            QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualRect(finden("a.jpg")).center());
            QTest::mouseClick(liste->viewport(), Qt::LeftButton, Qt::ShiftModifier, liste->visualRect(finden("d.jpg")).center());
            gesehen = d->selectedFiles();
            QTest::mouseClick(d->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Open), Qt::LeftButton);
        });
    };
    waehlen();
    ui::foto_Click(0);
    ASSERT_EQ(gesehen.size(), 1);
    EXPECT_EQ(platform::from_qstring(gesehen[0]), fotos + "/d.jpg");
    EXPECT_EQ(draw::state().akt_trackp, 13);
    waehlen();
    ui::foto_Click(3);
    EXPECT_EQ(gesehen.size(), 4);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(draw::state().trackp[static_cast<size_t>(10 + k)].foto,
                  std::vector<std::string>{std::string(1, static_cast<char>('a' + k)) + ".jpg"});
}

TEST_F(FotoFenster, MenuSlideShowRunsTheJobOnTheChosenPhotos) {
    photo::foto_job_registrieren();
    const std::string a = foto("a.jpg", t0 + 60 * 20);
    const std::string b = foto("b.jpg", t0 + 60 * 30);
    ui::foto_menu_nachbarn().durchsuchen = [&](const ui::DurchsuchenAuftrag& auf) {
        EXPECT_EQ(auf.titel, platform::Replace(app::res_txt(5796), "&", ""));
        EXPECT_TRUE(app::state().foto_aktiv);
        ui::DurchsuchenErgebnis r;
        r.abgebrochen = false;
        r.dateien = {a, b};
        return r;
    };
    draw::state().trackp[70].foto = {"alt.jpg"};
    ui::foto_Click(3);
    EXPECT_EQ(draw::state().trackp[20].foto, std::vector<std::string>{"a.jpg"});
    EXPECT_EQ(draw::state().trackp[30].foto, std::vector<std::string>{"b.jpg"});
    EXPECT_TRUE(draw::state().trackp[70].foto.empty());
    EXPECT_EQ(app::ini_read("Main", "Last_Foto"), fotos);
    // Leaving the file dialog ends the command; Last_Foto stays.
    ui::foto_menu_nachbarn().durchsuchen = [](const ui::DurchsuchenAuftrag&) { return ui::DurchsuchenErgebnis{}; };
    app::ini_write("Main", "Last_Foto", "/elsewhere");
    ui::foto_Click(1);
    EXPECT_EQ(app::ini_read("Main", "Last_Foto"), "/elsewhere");
}

TEST_F(FotoFenster, TheLabelNamesThePhotosAndShowsUncertainOnesInLightRed) {
    QWidget fenster;
    fenster.resize(800, 600);
    auto* label = new QLabel(&fenster);
    label->setStyleSheet("background-color: #FFFFC0;");
    ui::foto_betrachter().label = [label]() -> QLabel* { return label; };
    ui::foto_betrachter().starten_frei = [&](const QString&, const QString&) {
        // While a photo is shown the label stands at the point, light red for an uncertain one.
        EXPECT_TRUE(label->isVisible() || !fenster.isVisible());
        EXPECT_EQ(label->text().toStdString(), " " + app::res_txt(5775, 3) + " ");
        EXPECT_EQ(label->styleSheet().toStdString(), "background-color: #FF8080;");
        EXPECT_EQ(label->x() + label->width(), 700);
        return true;
    };
    fenster.show();
    photo::FotoState& st = photo::state();
    st.foto_prog = "viewer";
    st.foto_standzeit = "";
    st.foto_ordner = fotos;
    draw::state().trackp[5].foto = {"a.jpg", ">b.jpg", "c.jpg"};
    platform::ScriptedTime zeit;
    ui::foto_zeigen(5, 700, 40);
    EXPECT_FALSE(label->isVisible());
    EXPECT_EQ(label->styleSheet().toStdString(), "background-color: #FFFFC0;");
    // One certain photo on the left half: the label starts at the point.
    draw::state().trackp[6].foto = {"d.jpg"};
    ui::foto_betrachter().starten_frei = [&](const QString&, const QString&) {
        EXPECT_EQ(label->text().toStdString(), " " + app::res_txt(5776) + " ");
        EXPECT_EQ(label->x(), 100);
        EXPECT_EQ(label->styleSheet().toStdString(), "background-color: #FFFFC0;");
        return true;
    };
    ui::foto_zeigen(6, 100, 40);
}

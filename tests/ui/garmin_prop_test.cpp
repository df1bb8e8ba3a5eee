// The receiver properties dialog against the simulated receiver on a pty, used through its
// controls as a user would.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "app/ini.h"
#include "app/link.h"
#include "app/profile_settings.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/tracelog.h"
#include "gps/link.h"
#include "gps/state.h"
#include "model/waypoints.h"
#include "platform/files.h"
#include "platform/serial.h"
#include "platform/text.h"
#include "support/garmin_sim.h"
#include "support/language_texts.h"
#include "support/magellan_sim.h"
#include "support/scripted_boxes_fixture.h"
#include "support/temp_dir.h"
#include "ui/panel/zeich_st_tracks.h"
#include "ui/main/form1_files.h"
#include "ui/gps/garmin_link.h"
#include "ui/gps/garmin_prop.h"
#include "ui/base/translation.h"

namespace {

using testsupport::GarminSim;
using ui::Garmin_prop;

constexpr uint32_t gelb = 0x0000FFFF;

class GarminPropTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::reset_state();
        model::reset_state();
        gps::reset_state();
        testsupport::load_shipped_texts();
        app::state().ini_datei = dir_.file("pelmoro.ini");
        app::state().profil = "Standard";
        platform::set_program_folder(dir_.path());
        platform::set_removable_drives(std::vector<std::string>{});
        home_ = qgetenv("HOME");
        qputenv("HOME", QByteArray::fromStdString(dir_.path()));
        app::AppState& a = app::state();
        a.gps_port = 1;
        a.garmin_CommPort = 1;
        a.gps_protokoll = 0;
        a.gps_name_len = 10;
    }
    void TearDown() override {
        ui::Garmin_prop::set_ordner_wahl(nullptr);
        gps::link_oeffnen(false);
        gps::reset_state();
        qputenv("HOME", home_);
        platform::set_removable_drives(std::nullopt);
        platform::set_program_folder("");
        model::reset_state();
        app::reset_state();
    }
    // COM1 opens the simulated receiver; the other ports open devices that do not exist.
    void verbinden(const GarminSim& sim) { dir_.write("pelmoro.ini", "[Main]\r\nCOM1=" + sim.device() + "\r\n"); }
    void ohne_empfaenger() { dir_.write("pelmoro.ini", "[Main]\r\nCOM1=" + dir_.file("kein") + "\r\n"); }
    // Opens the dialog as the command does up to the modal wait: loaded, shown, activated.
    std::unique_ptr<Garmin_prop> oeffnen() {
        auto w = std::make_unique<Garmin_prop>();
        w->show();
        w->Form_Activate();
        return w;
    }
    static std::string text(const QLabel* l) { return platform::from_qstring(l->text()); }

    testsupport::TempDir dir_;
    testsupport::ScriptedBoxesScope boxes_;
    QByteArray home_;
};

TEST_F(GarminPropTest, ShowsTheIdentifiedReceiverAndItsPort) {
    GarminSim sim(testsupport::etrex_legend());
    verbinden(sim);
    auto w = oeffnen();
    EXPECT_EQ(text(w->msg), "GPS " + app::res_txt(1120, "eTrex Legend Software Version 3.70", " " + sim.device()) + "\r\nID 411G");
    EXPECT_FALSE(Garmin_prop::hervorgehoben(w->msg));
    EXPECT_EQ(w->port_des_eintrags(w->Port->currentIndex()), 1);
    EXPECT_EQ(platform::from_qstring(w->Port->currentText()), sim.device());
    EXPECT_EQ(w->f_wp->currentIndex(), 0);
    EXPECT_EQ(w->f_pos->currentIndex(), 0);
    // D108 waypoints: proximity, aviation classes and altitude of their own.
    EXPECT_TRUE(w->mprox->isEnabled());
    EXPECT_TRUE(w->AVD->isEnabled());
    EXPECT_FALSE(w->alt_kom->isEnabled());
    // A301 with D310 track headers: saved tracks can be sent.
    EXPECT_TRUE(w->mtrackss->isEnabled());
    EXPECT_TRUE(w->Command1->isEnabled());
    // The symbol set the identification chose is shown.
    EXPECT_EQ(w->msymb->currentIndex(), app::state().gps_symbolsatz);
    EXPECT_TRUE(boxes_->asked.empty());
}

TEST_F(GarminPropTest, PortListHoldsUsbAndTheSerialDevicesThatExist) {
    GarminSim sim(testsupport::etrex_legend());
    GarminSim zweiter(testsupport::etrex_legend());
    dir_.write("pelmoro.ini", "[Main]\r\nCOM1=" + sim.device() + "\r\nCOM5=" + zweiter.device() + "\r\nCOM6=" +
                                  dir_.file("kein") + "\r\n");
    Garmin_prop w;
    ASSERT_GE(w.Port->count(), 3);
    EXPECT_EQ(platform::from_qstring(w.Port->itemText(0)), "USB / WLAN");
    EXPECT_EQ(w.port_des_eintrags(0), 100);
    std::vector<int> ports;
    for (int i = 1; i < w.Port->count(); ++i) {
        const int n = w.port_des_eintrags(i);
        ports.push_back(n);
        std::error_code ec;
        EXPECT_TRUE(std::filesystem::exists(platform::from_qstring(w.Port->itemText(i)), ec))
            << platform::from_qstring(w.Port->itemText(i));
        EXPECT_EQ(platform::from_qstring(w.Port->itemText(i)), gps::com_geraet(n));
    }
    EXPECT_NE(std::find(ports.begin(), ports.end(), 1), ports.end());
    EXPECT_NE(std::find(ports.begin(), ports.end(), 5), ports.end());
    EXPECT_EQ(std::find(ports.begin(), ports.end(), 6), ports.end());
}

TEST_F(GarminPropTest, ChoosingAPortWritesItAndIdentifiesThere) {
    GarminSim sim(testsupport::gps_150());
    ohne_empfaenger();
    dir_.write("pelmoro.ini", "[Main]\r\nCOM1=" + dir_.file("kein") + "\r\nCOM4=" + sim.device() + "\r\n");
    auto w = oeffnen();
    // The failed identification names the device the port opens.
    EXPECT_EQ(text(w->msg), app::res_txt(1120, app::res_txt(1110), " " + dir_.file("kein")));
    EXPECT_TRUE(Garmin_prop::hervorgehoben(w->msg));
    const int i = w->Port->findData(4);
    ASSERT_GE(i, 0);
    w->Port->setCurrentIndex(i);
    EXPECT_EQ(app::state().gps_port, 4);
    EXPECT_EQ(app::state().garmin_CommPort, 4);
    EXPECT_EQ(app::ini_read("Standard", "Port"), "4");
    EXPECT_EQ(text(w->msg), "GPS " + app::res_txt(1120, "GPS 150 VER 2.50", " " + sim.device()) + "\r\nID 20G");
    EXPECT_FALSE(Garmin_prop::hervorgehoben(w->msg));
    // No A301 track protocol: no saved tracks.
    EXPECT_FALSE(w->mtrackss->isEnabled());
    EXPECT_FALSE(w->mtracks->isEnabled());
    EXPECT_FALSE(w->Label10->isEnabled());
    EXPECT_TRUE(boxes_->asked.empty());
}

// A Magellan exchange leaves the port open at the Magellan rate, on the device it opened.
// Choosing the Garmin protocol closes it, so that the identification that follows reaches a
// Garmin receiver at once: one on the port all along (a Garmin hears nothing at 4800 baud),
// or one plugged in after the Magellan answered.
TEST_F(GarminPropTest, ChoosingGarminAfterAMagellanExchangeIdentifiesAtOnce) {
    for (const bool getauscht : {false, true}) {
        SCOPED_TRACE(getauscht ? "a Garmin plugged in after the Magellan" : "a Garmin on the port all along");
        GarminSim garmin(testsupport::etrex_legend());
        testsupport::MagellanSim magellan;
        app::state().gps_protokoll = 1;
        dir_.write("pelmoro.ini", "[Main]\r\nCOM1=" + (getauscht ? magellan.device() : garmin.device()) + "\r\n");
        auto w = oeffnen();
        ASSERT_EQ(w->f_wp->currentIndex(), 2);
        if (getauscht) {
            EXPECT_EQ(text(w->msg), "GPS " + app::res_txt(1120, "MERIDIAN GPS 1.05", " " + magellan.device()));
            // The version question and the acknowledgement of its answer.
            const std::vector<std::string> e = magellan.empfangen();
            ASSERT_GE(e.size(), 2u);
            EXPECT_EQ(e[0], testsupport::mag_satz("PMGNCMD,VERSION"));
            EXPECT_EQ(e[1].rfind("$PMGNCSM,", 0), 0u);
            verbinden(garmin);
        } else {
            EXPECT_EQ(text(w->msg), app::res_txt(1120, app::res_txt(1110), " " + garmin.device()));
        }
        w->f_wp->setCurrentIndex(0);
        EXPECT_EQ(app::state().gps_protokoll, 0);
        EXPECT_EQ(text(w->msg), "GPS " + app::res_txt(1120, "eTrex Legend Software Version 3.70", " " + garmin.device()) +
                                    "\r\nID 411G");
        EXPECT_FALSE(Garmin_prop::hervorgehoben(w->msg));
        EXPECT_EQ(garmin.host_baud(), 9600);
        w.reset();
        gps::link_oeffnen(false);
    }
    EXPECT_TRUE(boxes_->asked.empty());
}

// What came over the port for one protocol is nothing the other one reads: the switch
// forgets it, also when no receiver answers afterwards.
TEST_F(GarminPropTest, SwitchingTheProtocolForgetsWhatWasReceived) {
    ohne_empfaenger();
    app::state().gps_protokoll = 1;
    auto w = oeffnen();
    gps::GpsState& st = gps::state();
    st.comm_puffer = "$PMGNCMD,END*3D\r\n";
    st.mag_eingang = "$PMGNVER,100,1.05,MERIDIAN GPS*54\r\n";
    st.empfang = "$PMGNTRK,4712.0";
    w->f_wp->setCurrentIndex(0);
    EXPECT_EQ(app::state().gps_protokoll, 0);
    EXPECT_EQ(st.comm_puffer, "");
    EXPECT_EQ(st.mag_eingang, "");
    EXPECT_EQ(st.empfang, "");
    EXPECT_FALSE(gps::garmin().port_open());
}

TEST_F(GarminPropTest, UnknownLinkProtocolIsNamedInTheIdentification) {
    testsupport::GarminModell m = testsupport::etrex_legend();
    m.protokolle[1] = {'L', 3};
    GarminSim sim(m);
    verbinden(sim);
    // The identification itself says so each time it runs: the opening runs it three times
    // (the first choices of the port and the protocol lists identify again).
    for (int i = 0; i < 3; ++i) boxes_->answer(platform::vbOK);
    auto w = oeffnen();
    EXPECT_EQ(boxes_->asked.size(), 3u);
    const std::string t = text(w->msg);
    EXPECT_EQ(t.substr(t.size() - app::res_txt(2720).size()), app::res_txt(2720)) << t;
    EXPECT_TRUE(Garmin_prop::hervorgehoben(w->msg));
}

TEST_F(GarminPropTest, SettingsAreStoredByOkAndReadBackAtTheNextStart) {
    GarminSim sim(testsupport::etrex_legend());
    verbinden(sim);
    auto w = oeffnen();
    w->mwp->setText("1000");
    w->mprox->setText("50");
    w->mrou->setText("50");
    w->mwp_rou->setText("250");
    w->mtrack->setText("10000");
    w->mtrackss->setText("20");
    w->mtracks->setText("500");
    w->mnaml->setText("14");
    w->Zeichen->setCurrentIndex(3);
    w->f_pos->setCurrentIndex(2);
    w->msymb->setCurrentIndex(1);
    w->r_unique->setChecked(true);
    w->AVD->setChecked(true);
    w->Lokalz->setChecked(true);
    // A new symbol set: the user is told to read the waypoints again.
    boxes_->answer(platform::vbOK);
    w->Command1->click();
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_EQ(boxes_->asked[0].text, app::res_txt(1510, "GPS"));
    EXPECT_EQ(app::ini_read("Standard", "Garmin"), "1000 50 50 250 10000 2 0 14 -1 -1 -1 -3 500 20");

    // The next start reads them from the profile.
    const std::string ini = app::state().ini_datei;
    app::reset_state();
    app::state().ini_datei = ini;
    app::state().profil = "Standard";
    app::flags__read();
    const app::AppState& a = app::state();
    EXPECT_EQ(a.gps_max_wp, 1000);
    EXPECT_EQ(a.gps_max_prox, 50);
    EXPECT_EQ(a.gps_max_routen, 50);
    EXPECT_EQ(a.gps_wp_pro_route, 250);
    EXPECT_EQ(a.gps_max_trackp, 10000);
    EXPECT_EQ(a.gps_pos_protokoll, 2);
    EXPECT_EQ(a.gps_protokoll, 0);
    EXPECT_EQ(a.gps_name_len, 14);
    EXPECT_TRUE(a.gps_routen_eindeutig);
    EXPECT_TRUE(a.gps_avd);
    EXPECT_TRUE(a.gps_lokalzeit);
    EXPECT_EQ(a.gps_zeichensatz, -3);
    EXPECT_EQ(a.gps_max_trackp_gesp, 500);
    EXPECT_EQ(a.gps_max_tracks, 20);
    EXPECT_EQ(a.gps_symbolsatz, 1);

    // The dialog opened again shows what was stored.
    auto w2 = oeffnen();
    EXPECT_EQ(w2->mwp->text(), "1000");
    EXPECT_EQ(w2->mtrackss->text(), "20");
    EXPECT_EQ(w2->mnaml->text(), "14");
    EXPECT_EQ(w2->Zeichen->currentIndex(), 3);
    EXPECT_TRUE(w2->Lokalz->isChecked());
}

TEST_F(GarminPropTest, NumberFields) {
    ohne_empfaenger();
    auto w = oeffnen();
    struct Fall {
        const char* was;
        QLineEdit* Garmin_prop::*feld;
        int16_t app::AppState::*wert;
        const char* text;
        int16_t vorher;
        int16_t nachher;
    };
    const std::vector<Fall> faelle = {
        {"whole number", &Garmin_prop::mwp, &app::AppState::gps_max_wp, "500", 7, 500},
        {"empty waypoints keep the value", &Garmin_prop::mwp, &app::AppState::gps_max_wp, "", 7, 7},
        {"text after the number keeps waypoints", &Garmin_prop::mwp, &app::AppState::gps_max_wp, "12abc", 7, 7},
        {"halves go to even", &Garmin_prop::mrou, &app::AppState::gps_max_routen, "2.5", 7, 2},
        {"beyond 16 bits keeps the value", &Garmin_prop::mrou, &app::AppState::gps_max_routen, "99999", 7, 7},
        {"empty proximity gives 0", &Garmin_prop::mprox, &app::AppState::gps_max_prox, "", 7, 0},
        {"leading number of proximity", &Garmin_prop::mprox, &app::AppState::gps_max_prox, "12abc", 7, 12},
        {"no number gives 0", &Garmin_prop::mtrack, &app::AppState::gps_max_trackp, "abc", 7, 0},
        {"leading number beyond 16 bits keeps", &Garmin_prop::mtrack, &app::AppState::gps_max_trackp, "40000", 7, 7},
        {"per route", &Garmin_prop::mwp_rou, &app::AppState::gps_wp_pro_route, "3.5x", 7, 4},
        {"points per saved track", &Garmin_prop::mtracks, &app::AppState::gps_max_trackp_gesp, "250", 7, 250},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        QLineEdit* e = (*w).*f.feld;
        e->setText("1");
        app::state().*f.wert = f.vorher;
        e->setText(f.text);
        EXPECT_EQ(app::state().*f.wert, f.nachher);
    }
}

TEST_F(GarminPropTest, SavedTracksZeroHidesThePointsPerSavedTrack) {
    ohne_empfaenger();
    auto w = oeffnen();
    w->mtrackss->setText("3");
    EXPECT_TRUE(w->mtracks->isVisible());
    EXPECT_TRUE(w->Label6->isVisible());
    w->mtrackss->setText("0");
    EXPECT_EQ(app::state().gps_max_tracks, 0);
    EXPECT_FALSE(w->mtracks->isVisible());
    EXPECT_FALSE(w->Label6->isVisible());
}

TEST_F(GarminPropTest, NameLengthBelowSixDisablesOkAndTheCloseBoxDoesNotKeepIt) {
    ohne_empfaenger();
    app::state().gps_name_len = 10;
    auto w = oeffnen();
    w->mnaml->setText("4");
    EXPECT_EQ(app::state().gps_name_len, 4);
    EXPECT_FALSE(w->Command1->isEnabled());
    EXPECT_EQ(ui::back_color(w->mnaml), gelb);
    w->mnaml->setText("8");
    EXPECT_TRUE(w->Command1->isEnabled());
    EXPECT_NE(ui::back_color(w->mnaml), gelb);
    w->mnaml->setText("5");
    // The close box: no profile keys written, and the refused length is not kept.
    w->mrou->setText("33");
    w->close();
    EXPECT_EQ(app::state().gps_name_len, 10);
    EXPECT_EQ(app::state().gps_max_routen, 33);
    EXPECT_EQ(app::ini_read("Standard", "Garmin"), "");
}

TEST_F(GarminPropTest, GpxFilesUseTheFolderAndNotThePort) {
    ohne_empfaenger();
    auto w = oeffnen();
    w->f_wp->setCurrentIndex(1);
    EXPECT_EQ(app::state().gps_protokoll, -2);
    EXPECT_EQ(w->Port->currentIndex(), 0);
    EXPECT_EQ(app::state().gps_port, 100);
    EXPECT_FALSE(w->Port->isEnabled());
    EXPECT_TRUE(w->Pfad->isVisible());
    EXPECT_FALSE(w->msg->isVisible());
    EXPECT_FALSE(w->Frame3->isVisible());
    // No folder in the profile: GPS in the home folder, which does not exist yet.
    EXPECT_EQ(platform::from_qstring(w->Pfad->currentText()), dir_.path() + "/GPS");
    EXPECT_TRUE(Garmin_prop::hervorgehoben(w->Pfad_Label));

    // The folder chooser, opened when the field gets the focus.
    const std::string ordner = dir_.path() + "/telefon";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(ordner)));
    std::string start;
    Garmin_prop::set_ordner_wahl([&](const std::string& s) {
        start = s;
        return ordner;
    });
    w->Pfad_GotFocus();
    EXPECT_EQ(start, dir_.path() + "/GPS");
    EXPECT_EQ(platform::from_qstring(w->Pfad->currentText()), ordner);
    EXPECT_FALSE(Garmin_prop::hervorgehoben(w->Pfad_Label));
    // The focus coming back at once opens no second chooser.
    start.clear();
    w->Pfad_GotFocus();
    EXPECT_EQ(start, "");

    w->Command1->click();
    EXPECT_EQ(app::ini_read("Standard", "Path_GPX"), ordner);
    EXPECT_EQ(app::ini_read("Standard", "Port"), "100");

    // Another protocol later keeps the stored folder.
    app::state().gps_protokoll = 0;
    auto w2 = oeffnen();
    EXPECT_FALSE(w2->Pfad->isVisible());
    w2->Command1->click();
    EXPECT_EQ(app::ini_read("Standard", "Path_GPX"), ordner);
}

TEST_F(GarminPropTest, StoredGpxFolderIsShownAndAnExistingOneIsNotHighlighted) {
    ohne_empfaenger();
    app::ini_write("Standard", "Path_GPX", dir_.path());
    app::state().gps_protokoll = -2;
    auto w = oeffnen();
    EXPECT_EQ(w->f_wp->currentIndex(), 1);
    EXPECT_EQ(platform::from_qstring(w->Pfad->currentText()), dir_.path());
    EXPECT_FALSE(Garmin_prop::hervorgehoben(w->Pfad_Label));
}

TEST_F(GarminPropTest, MagellanRateOnUsbFallsBackTo4800) {
    ohne_empfaenger();
    auto w = oeffnen();
    w->Port->setCurrentIndex(0);
    ASSERT_EQ(app::state().gps_port, 100);
    w->f_wp->setCurrentIndex(4);
    EXPECT_EQ(w->f_wp->currentIndex(), 2);
    EXPECT_EQ(app::state().gps_protokoll, 1);
    // The live position follows the transfer rate, and the GRMN warning shows for Magellan.
    EXPECT_EQ(w->f_pos->currentIndex(), 1);
    EXPECT_FALSE(w->Frame3->isVisible());
    EXPECT_FALSE(app::state().profil_menus.gar_off_enabled);
    EXPECT_TRUE(app::state().profil_menus.R_Garmin_Lesen_enabled);
    w->f_pos->setCurrentIndex(0);
    EXPECT_FALSE(w->Label7->isHidden());
}

TEST_F(GarminPropTest, NoPortConfigured) {
    ohne_empfaenger();
    app::state().gps_port = 0;
    // The window that chooses the port does not first warn that none is set.
    auto w = std::make_unique<Garmin_prop>();
    w->show();
    w->Form_Activate();
    // The list then shows USB, which sets the port to 100 and writes it.
    EXPECT_EQ(w->Port->currentIndex(), 0);
    EXPECT_EQ(app::state().gps_port, 100);
    EXPECT_EQ(app::ini_read("Standard", "Port"), "100");
    for (const auto& f : boxes_->asked) EXPECT_NE(f.text, app::res_txt(1000));
}

TEST_F(GarminPropTest, MassStorageReceiverOnUsb) {
    dir_.write("E/a.GPX", "x");
    platform::set_removable_drives(std::vector<std::string>{dir_.path() + "/E"});
    app::state().gps_port = 100;
    app::state().gps_symbolsatz = 0;
    auto w = oeffnen();
    EXPECT_EQ(text(w->msg), "Garmin USB Mass storage receiver");
    EXPECT_EQ(w->msymb->currentIndex(), 2);
    EXPECT_EQ(app::state().gps_symbolsatz, 2);
    EXPECT_FALSE(w->f_pos->isEnabled());
    EXPECT_FALSE(w->Frame3->isEnabled());
    EXPECT_FALSE(w->mtrackss->isEnabled());
    EXPECT_FALSE(w->mtracks->isEnabled());
}

TEST_F(GarminPropTest, SymbolSetTheListCannotShowKeepsTheDialogWhole) {
    ohne_empfaenger();
    app::state().gps_symbolsatz = 4;
    app::state().gps_max_wp = 321;
    app::state().gps_lokalzeit = true;
    auto w = oeffnen();
    EXPECT_TRUE(boxes_->asked.empty());
    EXPECT_EQ(w->msymb->currentIndex(), -1);
    EXPECT_EQ(app::state().gps_symbolsatz, 4);
    EXPECT_EQ(w->mwp->text(), "321");
    EXPECT_TRUE(w->Lokalz->isChecked());
    EXPECT_EQ(platform::from_qstring(w->mnaml->text()), "10");
    w->Command1->click();
    EXPECT_TRUE(boxes_->asked.empty());
    EXPECT_EQ(app::state().gps_symbolsatz, 4);
}

// The symbol list's entry for no symbols shows whole in each language, beside its caption.
TEST_F(GarminPropTest, TheEntryForNoSymbolsShowsWholeInEachLanguage) {
    ohne_empfaenger();
    testsupport::ShippedTextsFolder texte;
    for (int16_t sprache : {1, 0}) {
        SCOPED_TRACE(sprache);
        app::state().sprache = sprache;
        auto w = oeffnen();
        QComboBox* c = w->msymb;
        ASSERT_EQ(platform::from_qstring(c->itemText(0)), app::res_txt(1490));
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        const QRect feld = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
        EXPECT_LE(c->fontMetrics().horizontalAdvance(c->itemText(0)) + 4, feld.width());
        EXPECT_LE(c->geometry().right(), w->Frame2->width());
        EXPECT_GE(c->x(), w->Label11->x() + w->Label11->sizeHint().width());
        w->close();
    }
    app::state().sprache = 0;
}

TEST_F(GarminPropTest, SymbolSetChoiceIsForgottenByTheNextActivation) {
    ohne_empfaenger();
    auto w = oeffnen();
    w->msymb->setCurrentIndex(1);
    EXPECT_TRUE(w->symbolsatz_gewaehlt());
    // A port choice identifies again.
    w->Port->setCurrentIndex(0);
    EXPECT_FALSE(w->symbolsatz_gewaehlt());
    w->Command1->click();
    EXPECT_TRUE(boxes_->asked.empty());
}

TEST_F(GarminPropTest, TheMainWindowCommandOpensTheDialogModally) {
    ohne_empfaenger();
    ui::garmin_prop_installieren();
    bool gesehen = false;
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<Garmin_prop*>(QApplication::activeModalWidget());
        if (!w)
            for (QWidget* t : QApplication::topLevelWidgets())
                if (auto* g = qobject_cast<Garmin_prop*>(t); g && g->isVisible()) w = g;
        ASSERT_NE(w, nullptr);
        gesehen = true;
        EXPECT_EQ(platform::from_qstring(w->windowTitle()), app::res_txt(1400));
        EXPECT_EQ(platform::from_qstring(w->msg->text()), app::res_txt(1120, app::res_txt(1110), " " + dir_.file("kein")));
        w->mwp->setText("77");
        w->Command1->click();
    });
    ASSERT_TRUE(ui::form1_nachbarn().garmin_prop_zeigen);
    ui::form1_nachbarn().garmin_prop_zeigen();
    ui::form1_nachbarn().garmin_prop_zeigen = nullptr;
    EXPECT_TRUE(gesehen);
    EXPECT_EQ(app::state().gps_max_wp, 77);
    EXPECT_EQ(app::ini_read("Standard", "Garmin").substr(0, 3), "77 ");
}

} // namespace

namespace {

TEST_F(GarminPropTest, SwitchingOffWaitsForTheReceiversAcknowledgement) {
    ui::garmin_link_installieren();
    bool entladen = false;
    ui::form1_nachbarn().form1_entladen = [&] { entladen = true; };
    {
        GarminSim sim(testsupport::etrex_legend());
        verbinden(sim);
        boxes_->answer(platform::vbNo);
        ui::gar_off_Click();
        ASSERT_EQ(boxes_->asked.size(), 1u);
        EXPECT_EQ(boxes_->asked[0].text, app::res_txt(1160));
        EXPECT_EQ(boxes_->asked[0].flags, platform::vbYesNo | platform::vbCritical | platform::vbDefaultButton2);
        bool aus = false;
        for (const testsupport::GarminPacket& p : sim.empfangen())
            if (p.id == 10 && !p.data.empty() && p.data[0] == 8) aus = true;
        EXPECT_TRUE(aus);
        EXPECT_FALSE(entladen);
    }
    // Nothing on the port: the message says so and asks nothing.
    gps::link_oeffnen(false);
    ohne_empfaenger();
    boxes_->asked.clear();
    boxes_->answer(platform::vbOK);
    ui::gar_off_Click();
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_EQ(boxes_->asked[0].text, app::res_txt(9102));
    ui::form1_nachbarn().form1_entladen = nullptr;
    ui::form1_nachbarn().garmin_comm = nullptr;
}

} // namespace

namespace {

TEST_F(GarminPropTest, ThePanelSwitchesTheReceiverOffWithoutWaiting) {
    ui::garmin_link_installieren();
    {
        GarminSim sim(testsupport::etrex_legend());
        verbinden(sim);
        boxes_->answer(platform::vbOK);
        ui::zeich_st_gar_off_Click();
        ASSERT_EQ(boxes_->asked.size(), 1u);
        EXPECT_EQ(boxes_->asked[0].text, app::res_txt(1161));
        EXPECT_EQ(boxes_->asked[0].flags, platform::vbCritical | platform::vbOKOnly);
        // Command 8 (power off) as its two bytes in a Command_Data packet.
        EXPECT_TRUE(sim.warte_auf(
            [](const std::vector<testsupport::GarminPacket>& ps) {
                for (const testsupport::GarminPacket& p : ps)
                    if (p.id == 10 && p.data == std::string("\x08\x00", 2)) return true;
                return false;
            },
            2.0));
    }
    // Without a port nothing is sent and the box says why.
    app::state().gps_port = 0;
    boxes_->asked.clear();
    boxes_->answer(platform::vbOK);
    ui::zeich_st_gar_off_Click();
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_EQ(boxes_->asked[0].text, app::res_txt(1000));
    ui::form1_nachbarn().garmin_comm = nullptr;
}

} // namespace

namespace {

// The commands that use the port outside a job free it first (the live position lets it
// go), before their first packet; without a port they take nothing and free nothing.
TEST_F(GarminPropTest, TheDirectReceiverCommandsFreeThePortFirst) {
    ui::garmin_link_installieren();
    struct Fall {
        const char* was;
        std::function<void()> befehl;
        int antwort;
    };
    const Fall faelle[] = {
        {"the receiver properties' identification", [this] { oeffnen(); }, 0},
        {"the main window's power off", [] { ui::gar_off_Click(); }, platform::vbNo},
        {"the panel's power off", [] { ui::zeich_st_gar_off_Click(); }, platform::vbOK},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        for (const int16_t port : {int16_t{1}, int16_t{0}}) {
            SCOPED_TRACE(port);
            // (The receiver properties choose a port themselves when none is set.)
            if (port == 0 && f.antwort == 0) continue;
            gps::link_oeffnen(false);
            app::state().gps_port = port;
            GarminSim sim(testsupport::etrex_legend());
            verbinden(sim);
            // The packets the receiver had got each time the port was freed, and where the
            // identifications it was asked for stand among its packets.
            std::vector<size_t> pakete_davor;
            app::PortFreiFn vorher = app::set_port_freigeben([&] { pakete_davor.push_back(sim.empfangen().size()); });
            boxes_->asked.clear();
            if (port == 0 && f.antwort != 0) boxes_->answer(platform::vbOK); // no port: said so
            else if (f.antwort != 0) boxes_->answer(f.antwort);
            f.befehl();
            app::set_port_freigeben(std::move(vorher));
            std::vector<size_t> anfragen;
            const std::vector<testsupport::GarminPacket> ps = sim.empfangen();
            for (size_t i = 0; i < ps.size(); ++i)
                if (ps[i].id == 254) anfragen.push_back(i);
            if (port == 0) {
                EXPECT_TRUE(pakete_davor.empty());
                EXPECT_TRUE(ps.empty());
            } else if (anfragen.empty()) {
                EXPECT_EQ(pakete_davor, std::vector<size_t>{0}); // the power off
            } else {
                // Once before each identification, after the one before it: the unit had got
                // the identification before (it answered it) and not yet the next. (What
                // else the program sent meanwhile, an ACK, may still be on the line.)
                ASSERT_EQ(pakete_davor.size(), anfragen.size());
                for (size_t i = 0; i < anfragen.size(); ++i) {
                    EXPECT_LE(pakete_davor[i], anfragen[i]) << i;
                    if (i > 0) EXPECT_GT(pakete_davor[i], anfragen[i - 1]) << i;
                }
            }
        }
    }
    app::state().gps_port = 1;
    ui::form1_nachbarn().garmin_comm = nullptr;
}

} // namespace

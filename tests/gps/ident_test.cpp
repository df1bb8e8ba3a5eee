// Receiver identification: simulated Garmin receivers on a pseudo-terminal, protocol
// capability lines, and receivers that appear as a drive.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "app/ini.h"
#include "app/jobs.h"
#include "gps/ident.h"
#include "gps/wpt_transfer.h"
#include "gps_fixture.h"

using namespace gps;
using testsupport::GarminSim;

namespace {

class Ident : public GpsFixture {
protected:
    const ProtTable& t() const { return state().prot; }
};

struct Zeile {
    int r;
    std::array<int16_t, 4> v;
};

void zeilen_pruefen(const std::vector<Zeile>& zeilen) {
    for (const Zeile& z : zeilen)
        for (int c = -1; c <= 2; ++c) EXPECT_EQ(state().prot(z.r, c), z.v[c + 1]) << "row " << z.r << " col " << c;
}

} // namespace

TEST_F(Ident, EachSimulatedModelFillsTheTableAndTheCapabilities) {
    struct Case {
        testsupport::GarminModell modell;
        std::string beschreibung;
        std::vector<Zeile> zeilen;
        int32_t prox, hoehe, avd;
        int16_t symbolsatz;
    };
    const Case cases[] = {
        {testsupport::etrex_legend(), "eTrex Legend ",
         {{-1, {1, -1, 411, 370}}, {0, {10, 0, 0, 0}}, {1, {100, 108, 0, 0}}, {2, {201, 202, 108, 210}},
          {3, {301, 310, 301, 0}}, {4, {0, 0, 0, 0}}, {5, {0, 0, 0, 0}}},
         -1, -1, -1, 2},
        {testsupport::gps_150(), "GPS 150 VER 2.50",
         {{-1, {2, -1, 20, 250}}, {0, {11, 0, 0, 0}}, {1, {100, 150, 0, 0}}, {2, {200, 201, 150, 0}},
          {4, {400, 450, 0, 0}}},
         -1, -1, -1, 0},
        {testsupport::gpsmap_60csx(), "GPSMap60CSX ",
         {{-1, {1, -1, 695, 370}}, {1, {100, 110, 0, 0}}, {3, {302, 312, 302, 0}}, {4, {400, 110, 0, 0}}},
         -1, -1, 0, 2},
    };
    for (const Case& c : cases) {
        GarminSim sim(c.modell);
        verbinden(sim);
        gps::reset_state();
        app::state().gps_symbolsatz = 0;
        EXPECT_EQ(garmin_ident(0), c.beschreibung);
        zeilen_pruefen(c.zeilen);
        EXPECT_EQ(state().gps_hat_prox, c.prox) << c.beschreibung;
        EXPECT_EQ(state().gps_hat_hoehe, c.hoehe) << c.beschreibung;
        EXPECT_EQ(state().gps_hat_avd, c.avd) << c.beschreibung;
        EXPECT_EQ(app::state().gps_symbolsatz, c.symbolsatz) << c.beschreibung;
        // The product data, the Ext_Product_Data and the protocol array were acknowledged.
        std::vector<int> acks;
        ASSERT_TRUE(sim.warte_auf([&](auto& v) { return !v.empty() && v.back() == (testsupport::GarminPacket{6, std::string{'\xFD', 0}}); }, 2));
        for (const auto& p : sim.empfangen())
            if (p.id == 6) acks.push_back(static_cast<uint8_t>(p.data[0]));
        std::vector<int> erwartet{255};
        for (size_t i = 0; i < c.modell.ext_product_data.size(); ++i) erwartet.push_back(248);
        erwartet.push_back(253);
        EXPECT_EQ(acks, erwartet) << c.beschreibung;
        EXPECT_TRUE(boxes_->asked.empty()) << boxes_->asked[0].text;
        link_oeffnen(false);
    }
}

TEST_F(Ident, AReceiverThatSendsItsProtocolsWithoutWaiting) {
    // Product_Data and the protocol array arrive in one piece: the array waits in the
    // assembly buffer and is taken from there, no further byte arriving.
    GarminSim sim(testsupport::etrex_legend());
    verbinden(sim);
    GarminSim::Fehler f;
    f.ohne_warten = true;
    sim.fehler(f);
    EXPECT_EQ(garmin_ident(0), "eTrex Legend ");
    EXPECT_EQ(t()(1, 0), 108);
    EXPECT_EQ(t()(-1, 0), -1);
}

TEST_F(Ident, TheDescriptionIsCutBeforeItsVersionUnlessAskedWhole) {
    GarminSim sim(testsupport::etrex_legend());
    verbinden(sim);
    EXPECT_EQ(garmin_ident(-1), "eTrex Legend Software Version 3.70");
    EXPECT_EQ(garmin_ident(0), "eTrex Legend ");
}

TEST_F(Ident, AnOlderReceiverIsLookedUpInGarminIni) {
    app::state().profil = "Test";
    GarminSim sim(testsupport::gps_12());
    verbinden(sim);
    // Missing file: said, and the identification ends.
    boxes_->answer(platform::vbOK);
    EXPECT_EQ(garmin_ident(0), "GPS 12 ");
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_EQ(boxes_->asked[0].text, app::res_txt(1010, "Garmin.ini", dir_.path()));
    EXPECT_EQ(t()(-1, -1), 0);
    // The first line of the product whose version limit lies above the receiver's version.
    dir_.write("Garmin.ini",
               "13 L001 A010 A100 D100\r\n"
               "77 <3.01 L001 A010 A100 D100 A200 D200 D100\r\n"
               "77 <3.51 L001 A010 A100 D103 A200 D200 D103 A300 D300 A400 D403 A500 D501\r\n"
               "77 L001 A010 A100 D999\r\n");
    EXPECT_EQ(garmin_ident(0), "GPS 12 ");
    zeilen_pruefen({{-1, {1, 0, 77, 350}}, {0, {10, 0, 0, 0}}, {1, {100, 103, 0, 0}}, {2, {200, 200, 103, 0}},
                    {3, {300, 300, 0, 0}}, {4, {400, 403, 0, 0}}});
    EXPECT_EQ(state().gps_hat_prox, -1);  // through D403
    EXPECT_EQ(state().gps_hat_hoehe, 0);
    EXPECT_EQ(app::state().gps_symbolsatz, 1);
    EXPECT_EQ(boxes_->asked.size(), 1u);
    // The change of the symbol set is saved with the profile.
    EXPECT_NE(app::ini_read(app::state().profil, "Flags"), "");
}

TEST_F(Ident, TheShippedGarminIniKnowsTheGps12Class) {
    app::state().profil = "Test";
    daten_kopieren({"Garmin.ini"});
    const std::string datei = dir_.read("Garmin.ini");
    // Product 77 in its software versions: D100 before 3.01, then D103, with the proximity
    // protocol except in the versions from 3.50 to 3.60.
    struct Fall {
        int16_t version;
        int16_t wpt, prx;
    };
    const Fall faelle[] = {{250, 100, 400}, {301, 103, 400}, {350, 103, 0}, {360, 103, 0}, {361, 103, 400}, {420, 103, 400}};
    for (const Fall& f : faelle) {
        testsupport::GarminModell m = testsupport::gps_12();
        m.version = f.version;
        GarminSim sim(m);
        verbinden(sim);
        EXPECT_EQ(garmin_ident(0), "GPS 12 ") << f.version;
        EXPECT_EQ(t()(-1, -1), 1) << f.version;
        EXPECT_EQ(t()(0, -1), 10) << f.version;
        EXPECT_EQ(t()(1, -1), 100) << f.version;
        EXPECT_EQ(t()(1, 0), f.wpt) << f.version;
        EXPECT_EQ(t()(2, -1), 200) << f.version;
        EXPECT_EQ(t()(2, 0), 201) << f.version;
        EXPECT_EQ(t()(3, -1), 300) << f.version;
        EXPECT_EQ(t()(4, -1), f.prx) << f.version;
        link_oeffnen(false);
    }
    // Every line of the file has the form the reader takes: a product id, an optional limit,
    // a link and a command protocol.
    std::string rest = datei;
    int zeilen = 0;
    while (!rest.empty()) {
        const size_t e = rest.find("\r\n");
        ASSERT_NE(e, std::string::npos);
        const std::string z = rest.substr(0, e);
        rest.erase(0, e + 2);
        ASSERT_FALSE(z.empty());
        ++zeilen;
        std::vector<ProtEintrag> e2;
        const int id = std::stoi(z);
        ASSERT_TRUE(garmin_ini_eintraege(dir_.file("Garmin.ini"), id, 0, e2)) << z;
        ASSERT_GE(e2.size(), 2u) << z;
        EXPECT_EQ(e2[0].first, 'L') << z;
        EXPECT_EQ(e2[1].first, 'A') << z;
    }
    EXPECT_GT(zeilen, 40);
}

TEST_F(Ident, AReceiverSilentAfterItsProductDataGivesNoAnswer) {
    daten_kopieren({"Garmin.ini"});
    // A receiver the file does not list (it reports its protocols when it speaks at all)
    // that answers nothing after its product data.
    GarminSim sim(testsupport::etrex_legend());
    verbinden(sim);
    GarminSim::Fehler f;
    f.stumm_ab = 1;
    sim.fehler(f);
    EXPECT_EQ(garmin_ident(0), "");
    EXPECT_TRUE(boxes_->asked.empty());
    // The jobs then say that no receiver answers, not that a protocol is not supported.
    app::state().profil = "Test";
    EXPECT_FALSE(G_W_schreiben(WpAuswahl{true, false, false, false, {}, 1}));
    EXPECT_EQ(app::headless_job_windows().op2_anz, app::res_txt(1110));
    EXPECT_TRUE(boxes_->asked.empty());
}

TEST(GarminIni, LinesAndLimits) {
    testsupport::TempDir d;
    const std::string f = d.write("Garmin.ini",
                                  "77 <3.01 L001 A010\r\n"
                                  "77 L001 A011 x5 P000\r\n"
                                  "\r\n"
                                  "88 L002 A011\r\n");
    std::vector<ProtEintrag> e;
    ASSERT_TRUE(garmin_ini_eintraege(f, 77, 300, e));
    EXPECT_EQ(e, (std::vector<ProtEintrag>{{'L', 1}, {'A', 10}}));
    ASSERT_TRUE(garmin_ini_eintraege(f, 77, 301, e));
    EXPECT_EQ(e, (std::vector<ProtEintrag>{{'L', 1}, {'A', 11}, {'X', 5}, {'P', 0}}));
    EXPECT_FALSE(garmin_ini_eintraege(f, 77, 32000, e)); // the limit of 320.00
    EXPECT_FALSE(garmin_ini_eintraege(f, 88, 100, e));   // behind the empty line
    EXPECT_FALSE(garmin_ini_eintraege(d.file("none.ini"), 77, 100, e));
}

TEST(ProtocolEntries, RowsAndTheirDataTypes) {
    gps::reset_state();
    const std::vector<ProtEintrag> e = {
        {'P', 0},   {'L', 1},   {'A', 10},  {'A', 100}, {'D', 108}, {'A', 200}, {'D', 200},
        {'D', 108}, {'A', 300}, {'D', 300}, {'A', 400}, {'D', 400}, {'A', 500}, {'D', 501},
        {'A', 600}, {'D', 600}, {'A', 101}, {'D', 120}, {'A', 201}, {'D', 1},   {'D', 2},
    };
    testsupport::ScriptedBoxesScope boxes;
    boxes->answer(platform::vbOK); // A201 after A200
    prot_eintragen(e, true);
    zeilen_pruefen({{-1, {1, 0, 0, 0}}, {0, {10, 0, 0, 0}}, {1, {100, 108, 0, 0}}, {2, {200, 200, 108, 0}},
                    {3, {300, 300, 0, 0}}, {4, {400, 400, 0, 0}}, {5, {0, 120, 0, 0}}});
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, "Warning: Protocol conflict A200 and A201");
    // Without the check the later protocol of a row replaces the earlier one; a fourth D
    // type is not kept.
    gps::reset_state();
    prot_eintragen({{'A', 200}, {'D', 200}, {'A', 201}, {'D', 202}, {'D', 108}, {'D', 210}, {'D', 999}}, false);
    zeilen_pruefen({{2, {201, 202, 108, 210}}});
    gps::reset_state();
}

TEST(Capabilities, FromTheWaypointAndProximityTypes) {
    struct Case {
        int16_t w, prox_typ;
        int32_t prox, hoehe, avd;
        int16_t satz;
    };
    const Case cases[] = {
        {108, 0, -1, -1, -1, 2}, {103, 0, 0, 0, 0, 1},    {100, 400, -1, 0, 0, 0}, {107, 0, -1, 0, 0, 1},
        {150, 0, 0, -1, -1, 0},  {110, 0, -1, -1, 0, 2},  {105, 0, 0, 0, 0, 2},    {100, 450, -1, 0, 0, 0},
        {155, 0, -1, -1, -1, 2}, {100, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        gps::reset_state();
        app::state().gps_symbolsatz = 3;
        state().prot(1, 0) = c.w;
        state().prot(4, 0) = c.prox_typ;
        EXPECT_TRUE(faehigkeiten_setzen()) << c.w;
        EXPECT_EQ(state().gps_hat_prox, c.prox) << c.w;
        EXPECT_EQ(state().gps_hat_hoehe, c.hoehe) << c.w;
        EXPECT_EQ(state().gps_hat_avd, c.avd) << c.w;
        EXPECT_EQ(app::state().gps_symbolsatz, c.satz) << c.w;
        EXPECT_FALSE(faehigkeiten_setzen()); // the same again: no change
    }
    gps::reset_state();
    app::state().gps_symbolsatz = 0;
}

TEST_F(Ident, AnUnsupportedLinkProtocolIsReported) {
    testsupport::GarminModell m = testsupport::etrex_legend();
    m.protokolle = {{'L', 3}, {'A', 10}, {'A', 100}, {'D', 108}};
    GarminSim sim(m);
    verbinden(sim);
    app::state().gps_symbolsatz = 1;
    boxes_->answer(platform::vbOK);
    EXPECT_EQ(garmin_ident(0), "eTrex Legend ");
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_EQ(boxes_->asked[0].text, app::res_txt(1550, 411));
    // The flags keep what the start set; the symbol set is untouched.
    EXPECT_EQ(state().gps_hat_prox, -1);
    EXPECT_EQ(state().gps_hat_avd, -1);
    EXPECT_EQ(app::state().gps_symbolsatz, 1);
}

TEST_F(Ident, NoAnswerLeavesAnEmptyTable) {
    GarminSim sim(testsupport::etrex_legend());
    verbinden(sim);
    GarminSim::Fehler f;
    f.stumm_ab = 0;
    sim.fehler(f);
    state().prot(1, 0) = 108;
    state().gps_hat_hoehe = -1;
    EXPECT_EQ(garmin_ident(0), "");
    EXPECT_EQ(t()(1, 0), 0);
    EXPECT_EQ(state().gps_hat_prox, -1);
    EXPECT_EQ(state().gps_hat_avd, -1);
    EXPECT_EQ(state().gps_hat_hoehe, -1);
    EXPECT_TRUE(boxes_->asked.empty());
}

TEST_F(Ident, LongNamesOnAReceiverWithSixCharacterNames) {
    testsupport::GarminModell m = testsupport::etrex_legend();
    m.protokolle = {{'L', 1}, {'A', 10}, {'A', 100}, {'D', 103}};
    GarminSim sim(m);
    verbinden(sim);
    app::state().gps_name_len = 10;
    model::state().wayp.resize(2);
    model::state().wayp[0].name = "SHORT";
    model::state().wayp[1].name = "LONGER NAME";
    model::state().wayp_max = 1;
    boxes_->answer(platform::vbOK);
    garmin_ident(0);
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_EQ(boxes_->asked[0].text, app::res_txt(2037));
    // A receiver with names of variable length asks nothing.
    link_oeffnen(false);
    GarminSim sim2(testsupport::gpsmap_60csx());
    verbinden(sim2);
    garmin_ident(0);
    EXPECT_EQ(boxes_->asked.size(), 1u);
}

TEST_F(Ident, WithoutAPortNothingIsAsked) {
    app::state().gps_port = 0;
    boxes_->answer(platform::vbOK);
    EXPECT_EQ(garmin_ident(0), "");
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_EQ(boxes_->asked[0].text, app::res_txt(1000));
    EXPECT_EQ(boxes_->asked[0].flags, platform::vbExclamation);
}

TEST_F(Ident, TheProtocolsGoIntoTheLog) {
    GarminSim sim(testsupport::etrex_legend());
    verbinden(sim);
    log_an();
    garmin_ident(0);
    const std::string log = log_text();
    const size_t p = log.find(" protocols\r\n");
    ASSERT_NE(p, std::string::npos);
    EXPECT_NE(log.find(" 1 -1 411 370\r\n", p), std::string::npos);
    EXPECT_NE(log.find(" 201 202 108 210\r\n", p), std::string::npos);
}

// --- Receivers that appear as a drive ---

namespace {

const char* device_xml =
    "<?xml version=\"1.0\"?>\r\n<Device>\r\n\t<Model>\r\n\t\t<Description>Oregon 450 \xC3\xA9</Description>\r\n\t</Model>\r\n"
    "<MassStorageMode>\r\n"
    "<DataType><Name>GPSData</Name>\r\n"
    " <File><Location><Path>Garmin/GPX</Path><BaseName>Current</BaseName><FileExtension>GPX</FileExtension></Location>"
    "<TransferDirection>OutputFromUnit</TransferDirection></File>\r\n"
    " <File><Location><Path>Garmin/GPX</Path><FileExtension>gpx</FileExtension></Location>"
    "<TransferDirection>InputToUnit</TransferDirection></File>\r\n"
    "</DataType>\r\n"
    "<DataType><Name>UserDataSync</Name>\r\n"
    " <File><Location><Path>Garmin/temp</Path><FileExtension>gpx</FileExtension></Location>"
    "<TransferDirection>InputOutput</TransferDirection></File>\r\n"
    "</DataType>\r\n"
    "</MassStorageMode>\r\n</Device>\r\n";

} // namespace

class Drives : public GpsFixture {
protected:
    Drives() {
        app::state().gps_port = 100;
        app::state().gps_protokoll = -1;
        d_ = dir_.path() + "/D";
        e_ = dir_.path() + "/E";
        ::mkdir(d_.c_str(), 0700);
        ::mkdir(e_.c_str(), 0700);
        platform::set_removable_drives(std::vector<std::string>{d_, e_});
    }
    void geraet(const std::string& root, const std::string& xml) {
        ::mkdir((root + "/Garmin").c_str(), 0700);
        dir_.write(root.substr(dir_.path().size() + 1) + "/Garmin/GarminDevice.xml", xml);
    }
    std::string d_, e_;
};

TEST_F(Drives, TheDescriptionNamesTheFilesToReadAndToWrite) {
    geraet(e_, device_xml);
    EXPECT_EQ(garmin_ident(4), "Oregon 450 \xE9");
    EXPECT_EQ(garmin_ident(2), e_ + "/Garmin/GPX/Current.GPX");
    // New files are numbered; a name left by an earlier run is not taken again.
    ::mkdir((e_ + "/Garmin/GPX").c_str(), 0700);
    dir_.write("E/Garmin/GPX/2Pelmoro.gpx", "old");
    EXPECT_EQ(garmin_ident(3), e_ + "/Garmin/GPX/1Pelmoro.gpx");
    EXPECT_EQ(garmin_ident(3), e_ + "/Garmin/GPX/3Pelmoro.gpx");
    // The folder named "temp" keeps its name.
    EXPECT_EQ(garmin_ident(20), e_ + "/Garmin/temp/temp.gpx");
    ::mkdir((e_ + "/Garmin/temp").c_str(), 0700);
    dir_.write("E/Garmin/temp/1Pelmoro.gpx", "x");
    EXPECT_EQ(garmin_ident(30), e_ + "/Garmin/temp/2Pelmoro.gpx");
    // Nothing was deleted.
    EXPECT_TRUE(platform::file_exists(e_ + "/Garmin/GPX/2Pelmoro.gpx"));
    // The table is cleared by every identification, also of a drive.
    EXPECT_EQ(state().prot(-1, 1), 0);
}

TEST_F(Drives, DrivesWithGpxFiles) {
    dir_.write("E/a.GPX", "x");
    dir_.write("D/sub.txt", "x");
    log_an();
    EXPECT_EQ(garmin_ident(1), "E");
    EXPECT_NE(log_text().find("   present: /a.GPX"), std::string::npos);
    dir_.write("D/b.gpx", "x");
    EXPECT_EQ(garmin_ident(1), "DE");
    EXPECT_EQ(garmin_ident(0), ""); // no question for the configured mass-storage family
}

TEST_F(Drives, ADescriptionCannotPointOutsideTheDrive) {
    struct Case {
        const char* path;
        const char* base;
        const char* ext;
    };
    const Case cases[] = {{"../..", "Current", "gpx"}, {"/etc", "Current", "gpx"}, {"Garmin/GPX", "..", "gpx"},
                          {"Garmin/GPX", "Current", "*"}, {"Garmin/../../x", "Current", "gpx"},
                          {"Garmin/GPX", "a/b", "gpx"}};
    for (const Case& c : cases) {
        const std::string xml = std::string("<Device><MassStorageMode><DataType><Name>GPSData</Name><File><Location><Path>") +
                                c.path + "</Path><BaseName>" + c.base + "</BaseName><FileExtension>" + c.ext +
                                "</FileExtension></Location><TransferDirection>OutputFromUnit</TransferDirection>"
                                "</File></DataType></MassStorageMode></Device>";
        geraet(e_, xml);
        EXPECT_EQ(garmin_ident(2), "") << c.path << " " << c.base << " " << c.ext;
    }
    // A folder on the drive that is a link out of it.
    ::mkdir((e_ + "/Garmin").c_str(), 0700);
    ASSERT_EQ(::symlink(dir_.path().c_str(), (e_ + "/Garmin/GPX").c_str()), 0);
    geraet(e_, device_xml);
    EXPECT_EQ(garmin_ident(2), "");
}

TEST_F(Drives, MagellanUnitsMountedAsADrive) {
    app::state().gps_protokoll = 1;
    ::mkdir((d_ + "/USBTRANS").c_str(), 0700);
    ::mkdir((e_ + "/usbtrans").c_str(), 0700);
    dir_.write("D/USBTRANS/unit_id.dat", "\r\nrest");
    dir_.write("E/usbtrans/UNIT_ID.DAT", "eXplorist 500\r\n");
    EXPECT_EQ(garmin_ident(0), "E");
}


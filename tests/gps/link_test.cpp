// Packet exchanges over a pseudo-terminal with the simulated receiver: the real serial port,
// the real waits and time-outs (those on a receiver that never answers by a scripted clock).
#include <gtest/gtest.h>

#include "gps/fields.h"
#include "gps_fixture.h"
#include "platform/events.h"
#include "platform/serial.h"
#include "support/comma_locale.h"
#include "support/skriptuhr.h"

using namespace gps;
using testsupport::GarminPacket;
using testsupport::GarminSim;
using testsupport::sim_frame;
using testsupport::Skriptuhr;

namespace {

class Link : public GpsFixture {
protected:
    Link() : sim_(testsupport::etrex_legend()) { verbinden(sim_); }

    // Product_Rqst, awaiting Product_Data as the identification does.
    std::string produkt(bool fragen = false) {
        return garmin_comm(pid_product_rqst, std::string(), pid_product_data, fragen);
    }
    // The receiver answers nothing from now on.
    void stumm() {
        testsupport::GarminSim::Fehler f;
        f.stumm_ab = 0;
        sim_.fehler(f);
    }
    static int id_of(const std::string& frame) { return frame.size() >= 2 ? static_cast<uint8_t>(frame[1]) : -1; }
    static std::vector<int> ids(const std::vector<GarminPacket>& v) {
        std::vector<int> out;
        for (const GarminPacket& p : v) out.push_back(p.id);
        return out;
    }

    GarminSim sim_;
};

} // namespace

TEST_F(Link, AskAndAnswer) {
    const std::string r = produkt();
    ASSERT_EQ(id_of(r), 255);
    EXPECT_EQ(str_int(r.substr(3)), 411);
    EXPECT_EQ(str_int(r.substr(5)), 370);
    EXPECT_TRUE(garmin().port_open());
    EXPECT_EQ(garmin().settings(), "9600,n,8,1");
    // The receiver saw the request with its checksum intact.
    ASSERT_TRUE(sim_.warte_auf([](auto& v) { return !v.empty(); }, 2));
    EXPECT_EQ(sim_.empfangen()[0], (GarminPacket{254, ""}));
    // ACK with data 255, awaiting any frame: the protocol array.
    const std::string a = garmin_comm(pid_ack, int16_t{255}, erwartet_jedes, false);
    EXPECT_EQ(id_of(a), 253);
    // Send only: nothing is awaited, the result is empty.
    EXPECT_EQ(garmin_comm(pid_ack, int16_t{253}, nur_senden, false), "");
    ASSERT_TRUE(sim_.warte_auf([](auto& v) { return v.size() == 3; }, 2));
    EXPECT_EQ(sim_.empfangen()[2], (GarminPacket{6, std::string{'\xFD', '\0'}}));
    link_oeffnen(false);
    EXPECT_FALSE(garmin().port_open());
}

TEST_F(Link, TheCommandNumberAndIdsFollowTheReceiversProtocols) {
    state().prot(-1, -1) = 2;
    state().prot(0, -1) = 11;
    sim_.antworten([](const GarminPacket& p) { return std::vector<GarminPacket>{{35, "Records"}}; });
    // Command_Data (L002: 11) with Transfer_Wpt (A011: 21), awaiting Records (L002: 35).
    const std::string r = garmin_comm(pid_command_data, int16_t{7}, pid_records, false);
    EXPECT_EQ(id_of(r), 35);
    ASSERT_TRUE(sim_.warte_auf([](auto& v) { return !v.empty(); }, 2));
    EXPECT_EQ(sim_.empfangen()[0], (GarminPacket{11, std::string{21, 0}}));
}

TEST_F(Link, AWaitEndsEarlyAtTheReceiversTransferComplete) {
    sim_.antworten([](const GarminPacket&) { return std::vector<GarminPacket>{{12, std::string{7, 0}}}; });
    const std::string r = garmin_comm(pid_command_data, int16_t{7}, 35, false);
    EXPECT_EQ(id_of(r), 12);
}

TEST_F(Link, NoiseAndShortAcksBeforeTheReply) {
    testsupport::GarminSim::Fehler f;
    f.muell = std::string("\x00\xFF\x33\x10\x44\x03\x99", 7);
    f.ack_kurz = true;
    sim_.fehler(f);
    EXPECT_EQ(id_of(produkt()), 255);
}

TEST_F(Link, SilenceTimesOutAfterASecondWithoutAQuestion) {
    stumm();
    Skriptuhr zeit;
    EXPECT_EQ(produkt(false), "");
    EXPECT_GE(zeit.vergangen(), garmin_timeout);
    EXPECT_LT(zeit.vergangen(), garmin_timeout + 1.5);
    // The wait sleeps on the port for the rest of the time instead of spinning.
    EXPECT_LE(zeit.pumpen, 3);
    EXPECT_TRUE(boxes_->asked.empty());
}

TEST_F(Link, ATimeOutAsksAndGivingUpEndsTheTransfer) {
    stumm();
    boxes_->answer(platform::vbNo);
    EXPECT_EQ(produkt(true), "");
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_EQ(boxes_->asked[0].text, app::res_txt(1530, "GPS"));
    EXPECT_EQ(boxes_->asked[0].flags, platform::vbYesNo | platform::vbCritical);
    EXPECT_FALSE(state().comm_wiederholen);
    // Giving up sends Xfer_Cmplt.
    EXPECT_TRUE(sim_.warte_auf([](auto& v) { return v.size() == 2 && v[1].id == 12; }, 2));
}

TEST_F(Link, ALostReplyComesBackWithANak) {
    testsupport::GarminSim::Fehler f;
    f.antworten_verlieren = 1;
    sim_.fehler(f);
    boxes_->answer(platform::vbYes);
    const std::string r = produkt(true);
    EXPECT_EQ(id_of(r), 255);
    EXPECT_TRUE(state().comm_wiederholen);
    EXPECT_EQ(ids(sim_.empfangen()), (std::vector<int>{254, 21}));
    // Once the user said Yes, later time-outs ask no more.
    f.antworten_verlieren = 1;
    sim_.fehler(f);
    EXPECT_EQ(id_of(produkt(true)), 255);
    EXPECT_EQ(boxes_->asked.size(), 1u);
}

TEST_F(Link, DamagedRepliesAreAskedForAgain) {
    state().comm_wiederholen = true;
    struct Case {
        const char* name;
        testsupport::GarminSim::Fehler f;
    };
    Case cases[3];
    cases[0].name = "checksum";
    cases[0].f.pruefsumme_falsch = 1;
    cases[1].name = "lost bytes";
    cases[1].f.bytes_verlieren = 3;
    cases[2].name = "noise";
    cases[2].f.muell = std::string("\x10\x05\x00\x55", 4);
    cases[2].f.pruefsumme_falsch = 1;
    for (const Case& c : cases) {
        sim_.fehler(c.f);
        EXPECT_EQ(id_of(produkt(false)), 255) << c.name;
    }
}

TEST_F(Link, ThreeNaksAtMostThenNothing) {
    state().comm_wiederholen = true;
    stumm();
    Skriptuhr zeit;
    EXPECT_EQ(produkt(false), "");
    EXPECT_GE(zeit.vergangen(), 4 * garmin_timeout);
    EXPECT_LT(zeit.vergangen(), 4 * garmin_timeout + 2);
    EXPECT_LE(zeit.pumpen, 4 * 3);
    // The receiver got the request and the three NAKs (the last was sent just now).
    ASSERT_TRUE(sim_.warte_auf([](auto& v) { return v.size() >= 4; }, 10));
    EXPECT_EQ(ids(sim_.empfangen()), (std::vector<int>{254, 21, 21, 21}));
}

TEST_F(Link, TheAbortButtonStopsTheRepeats) {
    state().comm_wiederholen = true;
    stumm();
    // The click arrives as an event during the wait: the first time-out ends the call.
    Skriptuhr zeit;
    zeit.ereignis = [] { app::jobs().job_abbruch = 1; };
    EXPECT_EQ(produkt(true), "");
    EXPECT_GE(zeit.vergangen(), garmin_timeout);
    EXPECT_LT(zeit.vergangen(), garmin_timeout + 1);
    EXPECT_TRUE(boxes_->asked.empty());
    EXPECT_TRUE(sim_.warte_auf([](auto& v) { return v.size() == 2; }, 2));
    EXPECT_EQ(ids(sim_.empfangen()), (std::vector<int>{254, 12}));
}

TEST_F(Link, AReplyGetsThroughANoisyLine) {
    // Half a kilobyte of noise before every reply, DLE bytes with small sizes behind them
    // among it, which start frames that never end.
    std::string noise(512, '\0');
    uint32_t r = 4711;
    for (char& c : noise) {
        r = r * 1103515245u + 12345u;
        c = static_cast<char>(r >> 16);
    }
    for (size_t k = 0; k + 2 < noise.size(); ++k) {
        if (noise[k] != '\x10') continue;
        // No id 1, 2 or 6 (ACK): those frames are dropped whole, with what follows them.
        noise[k + 1] = static_cast<char>(noise[k + 1] | 0x04);
        if (noise[k + 1] == 6) noise[k + 1] = 0x0C;
        noise[k + 2] = static_cast<char>(noise[k + 2] & 0x0F);
    }
    testsupport::GarminSim::Fehler f;
    f.muell = noise;
    sim_.fehler(f);
    EXPECT_EQ(id_of(produkt(false)), 255);
    EXPECT_EQ(id_of(garmin_comm(pid_ack, int16_t{255}, erwartet_jedes, false)), 253);
}

TEST_F(Link, AFloodedLineEndsTheExchangeWithinTheTimeOut) {
    testsupport::GarminSim::Fehler f;
    f.fluten = true;
    f.stumm_ab = 0;
    sim_.fehler(f);
    // Bytes keep coming while the link waits, in steps of 20 ms of its clock: the time-out
    // counts from the request, not from the last byte.
    Skriptuhr zeit(20);
    EXPECT_EQ(produkt(false), "");
    EXPECT_LT(zeit.vergangen(), garmin_timeout + 1.5);
    EXPECT_LE(state().empfang.size(), 2048u);
}

TEST_F(Link, TheLogRecordsEveryPacket) {
    PELMORO_COMMA_LOCALE(komma); // the seconds have a point whatever the locale
    log_an();
    produkt();
    const std::string log = log_text();
    const size_t t = log.find(" transmit\r\n");
    ASSERT_NE(t, std::string::npos) << log;
    EXPECT_NE(log.find("10 FE 00 02 10 03 ", t), std::string::npos);
    const size_t r = log.find(" receive\r\n", t);
    ASSERT_NE(r, std::string::npos);
    EXPECT_NE(log.find("10 FF ", r), std::string::npos);
    EXPECT_NE(log.find("OKcut 10 06 02 FE 00 FA 10 03 "), std::string::npos);
    // A time line: time of day, seconds since midnight, the label.
    const size_t line = log.rfind("\r\n", t - 1);
    const std::string zeit = log.substr(line + 2, t - line - 2);
    EXPECT_EQ(std::count(zeit.begin(), zeit.end(), ':'), 2) << zeit;
    const size_t blank = zeit.find(' ');
    ASSERT_NE(blank, std::string::npos) << zeit;
    const std::string sekunden = zeit.substr(blank + 1, zeit.find_last_not_of(' ') - blank);
    ASSERT_GE(sekunden.size(), 4u) << zeit;
    EXPECT_EQ(sekunden[sekunden.size() - 3], '.') << zeit;
    EXPECT_EQ(sekunden.find_first_not_of("0123456789."), std::string::npos) << zeit;
}

TEST_F(Link, NoPortSetMeansNoExchange) {
    app::state().gps_port = 0;
    EXPECT_EQ(produkt(), "");
    EXPECT_FALSE(garmin().port_open());
    EXPECT_TRUE(sim_.empfangen().empty());
}

TEST_F(Link, APortThatDoesNotExistIsSilentOtherErrorsAreShownOnce) {
    dir_.write("pelmoro.ini", "[Main]\r\nCOM1=/dev/pelmoro-no-such-port\r\n");
    EXPECT_EQ(produkt(), "");
    EXPECT_TRUE(boxes_->asked.empty());
    // A device that is no serial port: shown with the procedure's name, once in a row.
    dir_.write("pelmoro.ini", "[Main]\r\nCOM1=" + dir_.path() + "\r\n");
    boxes_->answer(platform::vbOK);
    EXPECT_EQ(produkt(), "");
    EXPECT_EQ(produkt(), "");
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_NE(boxes_->asked[0].text.find(" in garmin_comm"), std::string::npos);
    EXPECT_EQ(boxes_->asked[0].flags, platform::vbCritical);
}

TEST_F(Link, AnOpenPortKeepsItsSettingsAndDevice) {
    EXPECT_EQ(id_of(produkt()), 255);
    garmin().set_settings("4800,n,8,1");
    EXPECT_EQ(id_of(produkt()), 255);
    EXPECT_EQ(garmin().settings(), "4800,n,8,1"); // not reopened
    link_oeffnen(false);
    link_oeffnen(true);
    EXPECT_EQ(garmin().settings(), "9600,n,8,1");
}

TEST_F(Link, TheDefaultDevicesOfThePortNumbers) {
    EXPECT_EQ(com_geraet(1), sim_.device());
    EXPECT_EQ(com_geraet(2), "/dev/ttyUSB1");
    EXPECT_EQ(com_geraet(9), "/dev/ttyACM0");
    EXPECT_EQ(com_geraet(13), "/dev/ttyS0");
    EXPECT_EQ(platform::serial_default_device(17), "");
}

TEST_F(Link, ANakedPacketIsSentAgain) {
    // The receiver takes the first packet as damaged: it NAKs it, naming its id, and waits
    // for it again.
    testsupport::GarminSim::Fehler f;
    f.nak_senden = 1;
    sim_.fehler(f);
    EXPECT_EQ(id_of(produkt()), 255);
    EXPECT_EQ(ids(sim_.empfangen()), (std::vector<int>{254, 254}));
    EXPECT_TRUE(boxes_->asked.empty());
    // A receiver that NAKs every repeat: three repeats, then the call gives up at once,
    // without waiting for a time-out.
    f.nak_senden = 10;
    sim_.fehler(f);
    log_an();
    EXPECT_EQ(produkt(), "");
    const std::string log = log_text();
    EXPECT_EQ(log.find(" Garmin timeout"), std::string::npos) << log;
    size_t wieder = 0;
    for (size_t p = log.find(" transmit again"); p != std::string::npos; p = log.find(" transmit again", p + 1)) ++wieder;
    EXPECT_EQ(wieder, 3u) << log;
    EXPECT_EQ(ids(sim_.empfangen()), (std::vector<int>{254, 254, 254, 254, 254, 254}));
}

TEST_F(Link, TheNakForADamagedFrameNamesItsId) {
    state().comm_wiederholen = true;
    testsupport::GarminSim::Fehler f;
    f.pruefsumme_falsch = 1;
    sim_.fehler(f);
    EXPECT_EQ(id_of(produkt()), 255);
    ASSERT_TRUE(sim_.warte_auf([](auto& v) { return v.size() >= 2; }, 2));
    // The damaged frame was Product_Data (255): the NAK names it, not Trk_Data (34).
    EXPECT_EQ(sim_.empfangen()[1], (GarminPacket{21, std::string{'\xFF', '\0'}}));
}

TEST_F(Link, ADamagedFrameIsDroppedWholeAndItsRepeatTaken) {
    // A reply with DLEs in its data that loses bytes on the way: the pair of DLEs inside it
    // must not start a frame of its own; the repeat the NAK asks for is delivered.
    state().comm_wiederholen = true;
    const std::string daten = std::string("\x10\x10\x05\x41\x42\x43\x44\x45\x10", 9);
    sim_.antworten([&](const GarminPacket&) { return std::vector<GarminPacket>{{35, daten}}; });
    testsupport::GarminSim::Fehler f;
    f.bytes_verlieren = 1;
    sim_.fehler(f);
    const std::string r = garmin_comm(pid_command_data, int16_t{7}, 35, false);
    ASSERT_EQ(id_of(r), 35);
    EXPECT_EQ(r.substr(3, daten.size()), daten);
    // Damaged frames in the other direction: the receiver NAKs the first Command_Data and the
    // program sends it again.
    f = {};
    f.nak_senden = 1;
    sim_.fehler(f);
    const size_t vorher = sim_.empfangen().size();
    EXPECT_EQ(id_of(garmin_comm(pid_command_data, int16_t{7}, 35, false)), 35);
    const std::vector<GarminPacket> e = sim_.empfangen();
    ASSERT_GE(e.size(), vorher + 2);
    EXPECT_EQ(e[vorher], e[vorher + 1]);
}

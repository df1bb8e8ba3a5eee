// The receiver clock query and the search for the port a receiver answers on, against the
// simulated receiver on a pty.
#include <QTimer>

#include "app/ini.h"
#include "gps/clock.h"
#include "gps/fields.h"
#include "gps/ident.h"
#include "gps/port_search.h"
#include "gps_fixture.h"
#include "platform/serial.h"

namespace {

using testsupport::GarminPacket;
using testsupport::GarminSim;
using testsupport::le16;

// Date_Time_Data as the receiver sends it: month, day, year (16 bits), hour (16 bits),
// minute, second.
std::string datum_zeit(int monat, int tag, int jahr, int stunde, int minute, int sekunde, uint8_t stunde_hoch = 0) {
    // Builds the eight data bytes in wire order. The low byte of the hour goes before its high
    // byte, and stunde_hoch sets that high byte on its own, so a test can fill it without changing
    // the hour.
    std::string d;
    d += static_cast<char>(monat);
    d += static_cast<char>(tag);
    d += le16(static_cast<uint16_t>(jahr));
    d += static_cast<char>(stunde);
    d += static_cast<char>(stunde_hoch);
    d += static_cast<char>(minute);
    d += static_cast<char>(sekunde);
    return d;
}

// The frame as the link hands it on: DLE, id, size, data, checksum, DLE, ETX.
std::string rahmen(uint8_t id, const std::string& data) {
    return std::string("\x10", 1) + static_cast<char>(id) + static_cast<char>(data.size()) + data + "\x00\x10\x03";
}

// The expected seconds count from midnight of 31 December 1989. For 29 February 2024 that is 12478
// days, 12478 * 86400 = 1078099200, plus the one second of the case. Impossible dates, impossible
// times and short data give 0, which is also the value of the epoch itself, so a result of 0 does
// not tell the two apart.
TEST(GarminTimeDecode, FieldsToSecondsSinceTheGarminEpoch) {
    struct Fall {
        const char* was;
        std::string daten;
        int32_t sekunden;
    };
    const std::vector<Fall> faelle = {
        {"the epoch itself", datum_zeit(12, 31, 1989, 0, 0, 0), 0},
        {"one day and a time later", datum_zeit(1, 1, 1990, 12, 34, 56), 86400 + 12 * 3600 + 34 * 60 + 56},
        {"a leap day", datum_zeit(2, 29, 2024, 0, 0, 1), 1078099201},
        {"the high byte of the hour is not read", datum_zeit(1, 1, 1990, 1, 0, 0, 0xFF), 86400 + 3600},
        {"the last second of a day", datum_zeit(12, 27, 2026, 23, 59, 59), 1167350399},
        {"month 13 is no date", datum_zeit(13, 1, 2020, 0, 0, 0), 0},
        {"day 31 of April is no date", datum_zeit(4, 31, 2020, 0, 0, 0), 0},
        {"29 February of a common year is no date", datum_zeit(2, 29, 2023, 0, 0, 0), 0},
        {"hour 24 is no time", datum_zeit(1, 1, 2020, 24, 0, 0), 0},
        {"minute 60 is no time", datum_zeit(1, 1, 2020, 0, 60, 0), 0},
        {"day 0 is no date", datum_zeit(1, 0, 2020, 0, 0, 0), 0},
        {"a short reply", std::string("\x01\x02", 2), 0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        EXPECT_EQ(gps::datum_zeit_sekunden(rahmen(14, f.daten)), f.sekunden);
    }
    // The id byte is not looked at.
    EXPECT_EQ(gps::datum_zeit_sekunden(rahmen(99, datum_zeit(1, 1, 1990, 0, 0, 0))), 86400);
}

class GarminTimeTest : public GpsFixture {};

TEST_F(GarminTimeTest, ReturnsTheSimulatedReceiversTime) {
    GarminSim sim(testsupport::etrex_legend());
    verbinden(sim);
    sim.antworten([](const GarminPacket& p) -> std::vector<GarminPacket> {
        // Only packet 10 with command 5 gets the time from this handler; a request with other
        // numbers would leave garmin_time without its packet 14.
        if (p.id == 10 && p.data == le16(5)) return {{14, datum_zeit(6, 15, 2025, 14, 30, 5)}};
        return {};
    });
    // The time expected below is 12950 days, 1118880000 seconds, plus 52205 seconds for 14:30:05.
    gps::link_oeffnen(true);
    // 2025-06-15 14:30:05 UTC
    EXPECT_EQ(gps::garmin_time(), 1118932205);
    EXPECT_TRUE(boxes_->asked.empty());
    // The Date_Time packet is acknowledged like every packet of the receiver.
    ASSERT_TRUE(sim.warte_auf([](auto& v) { return !v.empty() && v.back().id == 6; }, 2));
    // An acknowledgement is packet 6, and its data is the id it confirms, here 14 in 16 bits.
    EXPECT_EQ(sim.empfangen().back(), (GarminPacket{6, le16(14)}));
}

// This receiver is asked with packet 11 and command 20 and answers with packet 20, where the
// Legend uses 10, 5 and 14. The handler knows just these numbers, so an unmapped request would not
// be answered.
TEST_F(GarminTimeTest, MapsPacketAndCommandNumbersForL002AndA011Receivers) {
    GarminSim sim(testsupport::gps_150());
    verbinden(sim);
    sim.antworten([](const GarminPacket& p) -> std::vector<GarminPacket> {
        if (p.id == 11 && p.data == le16(20)) return {{20, datum_zeit(1, 2, 1990, 0, 0, 10)}};
        return {};
    });
    gps::link_oeffnen(true);
    // The identification comes before the time query, and the ASSERT ends the test here if it
    // fails, since the result below would then say nothing about the mapping.
    ASSERT_FALSE(gps::garmin_ident(-1).empty());
    EXPECT_EQ(gps::garmin_time(), 2 * 86400 + 10);
}

TEST_F(GarminTimeTest, NoAnswerGivesZeroWithoutAQuestion) {
    GarminSim sim(testsupport::etrex_legend());
    verbinden(sim);
    GarminSim::Fehler f;
    // The receiver is silent from the start but still records what it is sent, which the checks on
    // the request below rely on.
    f.stumm_ab = 0;
    sim.fehler(f);
    gps::link_oeffnen(true);
    EXPECT_EQ(gps::garmin_time(), 0);
    EXPECT_TRUE(boxes_->asked.empty());
    // It asked for the time once.
    const auto p = sim.empfangen();
    // Must stop the test on an empty list, because p[0] is read next.
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p[0].id, 10);
    EXPECT_EQ(p[0].data, le16(5));
}

class PortSearchTest : public GpsFixture {
protected:
    // Needed for the test that starts the search as the job "COM"; the others call gps_port_suchen
    // directly.
    PortSearchTest() { gps::port_suche_installieren(); }
    // Every port opens a device of its own: the simulators' devices where given, a device
    // that does not exist for the others.
    void ports(const std::map<int, std::string>& geraete) {
        // Writes one COM line for each port from 1 to 16. A port missing from the map gets a path
        // in the test folder at which no file exists, so the search cannot reach a real serial
        // device of the machine.
        std::string ini = "[Main]\r\n";
        for (int n = 1; n <= 16; ++n) {
            const auto it = geraete.find(n);
            ini += "COM" + std::to_string(n) + "=" + (it != geraete.end() ? it->second : dir_.file("kein" + std::to_string(n))) +
                   "\r\n";
        }
        dir_.write("pelmoro.ini", ini);
    }
};

TEST_F(PortSearchTest, FindsTheReceiverOnPortThree) {
    GarminSim sim(testsupport::etrex_legend());
    ports({{3, sim.device()}});
    // Starts from a port other than the right one, so that the 3 below can only come from the
    // search.
    app::state().gps_port = 7;
    app::job_starten("COM");
    EXPECT_EQ(app::state().gps_port, 3);
    EXPECT_EQ(app::state().garmin_CommPort, 3);
    EXPECT_EQ(gps::garmin().device(), sim.device());
    EXPECT_TRUE(sim.warte_auf([](const std::vector<GarminPacket>& p) { return !p.empty() && p[0].id == 254; }, 1));
    EXPECT_EQ(app::headless_job_windows().anz, app::res_txt(2370, "3"));
    EXPECT_TRUE(boxes_->asked.empty());
    // The port found is not saved.
    EXPECT_EQ(app::ini_read(app::state().profil, "Port"), "");
}

TEST_F(PortSearchTest, NoReceiverOnAnyPort) {
    ports({});
    // The answer is scripted first, because the box is asked while gps_port_suchen is still
    // running.
    boxes_->answer(platform::vbOK);
    gps::gps_port_suchen();
    EXPECT_EQ(app::state().gps_port, 0);
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_EQ(boxes_->asked[0].text, app::res_txt(1110));
    EXPECT_EQ(boxes_->asked[0].flags, platform::vbOKOnly);
}

// Port 16 is tried before port 15. The silent receiver on 16 holds the search long enough for the
// abort, and the working one on 15 would be found if the search went on.
TEST_F(PortSearchTest, AbortDuringTheSearchStopsAtTheNextPort) {
    GarminSim stumm(testsupport::etrex_legend());
    GarminSim::Fehler f;
    f.stumm_ab = 0;
    stumm.fehler(f);
    GarminSim sim(testsupport::etrex_legend());
    ports({{16, stumm.device()}, {15, sim.device()}});
    // The abort comes while port 16 waits for its answer: once its receiver has the request.
    QTimer klick;
    // Looks again at each tick until the silent receiver has the request, then sets the abort flag
    // once and stops. The timer fires only while events are processed, so the search has to let
    // them run as it waits.
    QObject::connect(&klick, &QTimer::timeout, [&] {
        if (stumm.empfangen().empty()) return;
        app::jobs().job_abbruch = 1;
        klick.stop();
    });
    klick.start(5);
    boxes_->answer(platform::vbOK);
    gps::gps_port_suchen();
    EXPECT_EQ(app::state().gps_port, 0);
    // Nothing arrived at port 15, so the search ended before it. The next check shows that port 16
    // really was asked, without which the abort would never have been set.
    EXPECT_TRUE(sim.empfangen().empty());
    EXPECT_FALSE(stumm.empfangen().empty());
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_EQ(boxes_->asked[0].text, app::res_txt(1110));
}

} // namespace

// The Garmin USB transport over an in-memory device: pieces and the zero-length write, the
// interrupt and bulk phases, answers of every size, missing answers, the identification
// through the same simulated receiver as on the serial link, and the failures of the device
// (none, no permission, a kernel driver holding it, gone, refused writes).
#include <gtest/gtest.h>

#include "app/jobs.h"
#include "gps/ident.h"
#include "gps/usb.h"
#include "gps_fixture.h"
#include "usb_sim.h"

using namespace gps;
using testsupport::GarminPacket;
using testsupport::GarminSim;
using testsupport::UsbAnschluss;

namespace {

class Usb : public GpsFixture {
protected:
    Usb() : sim_(testsupport::etrex_legend()), usb_(&sim_) {}
    testsupport::UsbGeraet& g() { return usb_.geraet; }
    void oeffnen() {
        link_oeffnen(true);
        ASSERT_NE(state().usb_handle, 0);
        g().geschrieben.clear();
    }
    // The receiver answers every Command_Data packet with one packet of n data bytes.
    void antwort_mit(size_t n) {
        std::string d;
        for (size_t i = 0; i < n; ++i) d += static_cast<char>(i * 7 + 1);
        antwort_ = d;
        sim_.antworten([d](const GarminPacket& p) {
            return p.id == 10 ? std::vector<GarminPacket>{{42, d}} : std::vector<GarminPacket>{};
        });
    }
    static std::vector<size_t> groessen(const std::vector<std::string>& v) {
        std::vector<size_t> out;
        for (const std::string& s : v) out.push_back(s.size());
        return out;
    }

    GarminSim sim_;
    UsbAnschluss usb_;
    std::string antwort_;
};

const std::string kommando{'\x07', '\0'};

} // namespace

TEST_F(Usb, OpeningStartsTheSession) {
    link_oeffnen(true);
    EXPECT_EQ(state().usb_handle, 1);
    ASSERT_EQ(g().geschrieben.size(), 1u);
    EXPECT_EQ(g().geschrieben[0], std::string("\0\0\0\0\x05\0\0\0\0\0\0\0", 12));
    // Session_Started was read from the interrupt pipe.
    EXPECT_TRUE(g().interrupt.empty());
    EXPECT_EQ(g().aufrufe, (std::vector<std::string>{"open", "claim"}));
    link_oeffnen(false);
    EXPECT_EQ(state().usb_handle, 0);
    EXPECT_EQ(g().aufrufe, (std::vector<std::string>{"open", "claim", "release", "close"}));
    EXPECT_TRUE(boxes_->asked.empty());
}

TEST_F(Usb, PiecesOfThePacketSizeAndTheZeroLengthWrite) {
    struct Case {
        size_t daten;
        std::vector<size_t> stuecke;
    };
    // 12 header bytes: 52 data bytes fill one 64-byte piece exactly.
    const Case cases[] = {{0, {12}}, {51, {63}}, {52, {64, 0}}, {53, {64, 1}}, {116, {64, 64, 0}}, {300, {64, 64, 64, 64, 56}}};
    oeffnen();
    for (const Case& c : cases) {
        g().geschrieben.clear();
        const std::string daten(c.daten, '\x10');
        EXPECT_EQ(usb_transmit(35, daten, nur_senden), "");
        EXPECT_EQ(groessen(g().geschrieben), c.stuecke) << c.daten;
        // The device took the packet whole: the transfer ended where it should.
        EXPECT_EQ(g().pakete.back(), testsupport::usb_paket(20, 35, daten)) << c.daten;
        EXPECT_TRUE(g().eingang.empty()) << c.daten;
    }
    EXPECT_TRUE(boxes_->asked.empty());
}

TEST_F(Usb, AnAckIsNeverSentAndAwaitingOneReturnsAtOnce) {
    oeffnen();
    g().interrupt.push_back("untouched");
    EXPECT_EQ(usb_transmit(pid_ack, std::string{'\x23', '\0'}, nur_senden), "");
    EXPECT_TRUE(g().geschrieben.empty());
    EXPECT_EQ(usb_transmit(35, "abc", pid_ack), (std::string{' ', '\x06'}));
    EXPECT_EQ(groessen(g().geschrieben), std::vector<size_t>{15});
    ASSERT_EQ(g().interrupt.size(), 1u); // nothing was read
    // Through garmin_comm: the upload's record loop finds its ACK at byte 2.
    const std::string r = garmin_comm(35, std::string("xyz"), pid_ack, true);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1], 6);
}

TEST_F(Usb, AnswersOfEverySizeOnBothPipes) {
    struct Case {
        bool bulk;
        size_t n;
    };
    // 72 data bytes on the interrupt pipe come as 64 + 20; 52 as exactly 64 and an empty
    // piece; 300 bytes carry 300 mod 256 = 44 in the size byte.
    const Case cases[] = {{true, 300}, {true, 5}, {true, 0}, {false, 72}, {false, 52}, {false, 300}, {false, 3}};
    for (const Case& c : cases) {
        g().ueber_bulk = c.bulk;
        antwort_mit(c.n);
        oeffnen();
        for (int mal = 0; mal < 2; ++mal) { // the second answer of the opening too
            const std::string r = usb_transmit(10, kommando, erwartet_jedes);
            ASSERT_EQ(r.size(), c.n + 6) << c.bulk << " " << c.n;
            EXPECT_EQ(static_cast<uint8_t>(r[0]), 0x10);
            EXPECT_EQ(static_cast<uint8_t>(r[1]), 42);
            EXPECT_EQ(static_cast<uint8_t>(r[2]), c.n % 256);
            EXPECT_EQ(r.substr(3, c.n), antwort_);
            EXPECT_EQ(r.substr(r.size() - 3), std::string(3, '\0'));
        }
        link_oeffnen(false);
    }
    EXPECT_TRUE(boxes_->asked.empty());
}

TEST_F(Usb, EmptyReadsBeforeTheAnswer) {
    struct Case {
        bool bulk;
        int leer;
        bool antwort;
    };
    // One empty read is waited out, the second ends the reading without an answer.
    const Case cases[] = {{false, 1, true}, {false, 2, false}, {true, 1, true}, {true, 2, false}};
    for (const Case& c : cases) {
        g().ueber_bulk = c.bulk;
        g().leere_lesungen = c.leer;
        antwort_mit(10);
        oeffnen();
        const std::string r = usb_transmit(10, kommando, erwartet_jedes);
        EXPECT_EQ(r.size(), c.antwort ? 16u : 0u) << c.bulk << " " << c.leer;
        link_oeffnen(false);
    }
}

TEST_F(Usb, NoAnswerIsNothingAndNotAFrameOfThreeZeros) {
    oeffnen();
    // Command 99 is nothing the receiver knows.
    EXPECT_EQ(usb_transmit(10, std::string{'\x63', '\0'}, erwartet_jedes), "");
    EXPECT_EQ(garmin_comm(10, std::string{'\x63', '\0'}, erwartet_jedes, true), "");
    // Nor when the device announced data that the bulk pipe does not hold.
    g().interrupt.push_back(testsupport::usb_paket(0, 2, ""));
    EXPECT_EQ(usb_transmit(pid_ack, std::string{'\x0c', '\0'}, erwartet_jedes), "");
    // A piece too short for a header is no answer either.
    g().ueber_bulk = false;
    g().bulk.push_back("\x14\0\0");
    EXPECT_EQ(usb_transmit(pid_ack, std::string{'\x0c', '\0'}, erwartet_jedes), "");
}

TEST_F(Usb, AnAnswerShorterThanItsHeaderSaysIsNothing) {
    g().ueber_bulk = false;
    oeffnen();
    std::string p = testsupport::usb_paket(20, 42, std::string(30, 'x'));
    p.resize(p.size() - 4); // four bytes lost
    g().interrupt.push_back(p);
    EXPECT_EQ(usb_transmit(pid_ack, std::string{'\x2a', '\0'}, erwartet_jedes), "");
}

TEST_F(Usb, TheIdentificationOfEachModelOnBothPipes) {
    struct Case {
        testsupport::GarminModell modell;
        std::string beschreibung;
        int16_t wpt, prox;
    };
    const Case cases[] = {
        {testsupport::etrex_legend(), "eTrex Legend ", 108, 0},
        {testsupport::gps_150(), "GPS 150 VER 2.50", 150, 450},
        {testsupport::gpsmap_60csx(), "GPSMap60CSX ", 110, 110},
    };
    for (const bool bulk : {true, false}) {
        for (const Case& c : cases) {
            GarminSim sim(c.modell);
            g().sim = &sim;
            g().ueber_bulk = bulk;
            gps::reset_state();
            EXPECT_EQ(garmin_ident(0), c.beschreibung) << bulk;
            EXPECT_EQ(state().prot(1, 0), c.wpt) << c.beschreibung << bulk;
            EXPECT_EQ(state().prot(4, 0), c.prox) << c.beschreibung << bulk;
            EXPECT_EQ(state().prot(-1, 1), c.modell.product_id);
            // Only the product request went out: the USB link has no ACKs.
            EXPECT_EQ(sim.empfangen(), (std::vector<GarminPacket>{{254, ""}})) << c.beschreibung;
            link_oeffnen(false);
        }
    }
    g().sim = &sim_;
    EXPECT_TRUE(boxes_->asked.empty()) << boxes_->asked[0].text;
}

TEST_F(Usb, AnOlderReceiverWithoutProtocolsIsLookedUpInGarminIni) {
    // Without an answer after Product_Data the table comes from Garmin.ini, not from a
    // "protocol array" of three zero bytes.
    GarminSim sim(testsupport::gps_12());
    g().sim = &sim;
    dir_.write("Garmin.ini", "77 L001 A010 A100 D103 A200 D200 D103\r\n");
    EXPECT_EQ(garmin_ident(0), "GPS 12 ");
    EXPECT_EQ(state().prot(1, 0), 103);
    EXPECT_EQ(state().prot(-1, 1), 77);
    EXPECT_TRUE(boxes_->asked.empty()) << boxes_->asked[0].text;
    g().sim = &sim_;
}

TEST_F(Usb, NoDeviceGivesNoAnswerAndNoMessage) {
    log_an();
    g().vorhanden = false;
    EXPECT_EQ(garmin_ident(0), "");
    EXPECT_EQ(state().usb_handle, 0);
    EXPECT_EQ(garmin_comm(10, std::string(kommando), erwartet_jedes, true), "");
    EXPECT_TRUE(g().aufrufe.empty());
    EXPECT_EQ(boxes_->asked.size(), 1u); // only the log's own box
    EXPECT_NE(log_text().find("USB open: find vendor 091e " + std::to_string(LIBUSB_ERROR_NOT_FOUND)), std::string::npos);
}

TEST_F(Usb, NoPermissionNamesTheUdevRuleOnce) {
    g().oeffnen_fehler = LIBUSB_ERROR_ACCESS;
    boxes_->answer(platform::vbOK);
    EXPECT_EQ(garmin_ident(0), "");
    EXPECT_EQ(garmin_comm(10, std::string(kommando), erwartet_jedes, true), "");
    EXPECT_EQ(state().usb_handle, 0);
    ASSERT_EQ(boxes_->asked.size(), 1u);
    const std::string& t = boxes_->asked[0].text;
    EXPECT_EQ(t, app::res_txt(8552, "3", "7"));
    EXPECT_NE(t.find(R"(SUBSYSTEM=="usb", ATTR{idVendor}=="091e")"), std::string::npos);
    // Once the receiver opens, a later refusal is said again.
    g().oeffnen_fehler = 0;
    link_oeffnen(true);
    link_oeffnen(false);
    g().oeffnen_fehler = LIBUSB_ERROR_ACCESS;
    boxes_->answer(platform::vbOK);
    link_oeffnen(true);
    EXPECT_EQ(boxes_->asked.size(), 2u);
}

TEST_F(Usb, TheKernelDriverIsDetachedWhileInUseAndSaidInTheLog) {
    log_an();
    g().kernel_gebunden = true;
    link_oeffnen(true);
    EXPECT_NE(state().usb_handle, 0);
    EXPECT_FALSE(g().kernel_gebunden);
    EXPECT_NE(log_text().find("USB kernel driver (garmin_gps) detached 0"), std::string::npos);
    link_oeffnen(false);
    EXPECT_TRUE(g().kernel_gebunden);
    EXPECT_EQ(g().aufrufe, (std::vector<std::string>{"open", "detach", "claim", "release", "attach", "close"}));
    EXPECT_NE(log_text().find("USB kernel driver attached again 0"), std::string::npos);
}

TEST_F(Usb, AnInterfaceAnotherProgramHoldsIsNotUsed) {
    g().beanspruchen_fehler = LIBUSB_ERROR_BUSY;
    g().kernel_gebunden = true;
    link_oeffnen(true);
    EXPECT_EQ(state().usb_handle, 0);
    EXPECT_TRUE(g().kernel_gebunden); // given back at once
    EXPECT_EQ(g().aufrufe, (std::vector<std::string>{"open", "detach", "claim", "attach", "close"}));
    EXPECT_TRUE(g().geschrieben.empty());
    EXPECT_TRUE(boxes_->asked.empty());
}

TEST_F(Usb, ADeviceThatDisappears) {
    oeffnen();
    g().weg = true;
    // Reading fails: no answer, no message.
    EXPECT_EQ(garmin_comm(pid_ack, int16_t{35}, erwartet_jedes, true), "");
    EXPECT_TRUE(boxes_->asked.empty());
    // Writing fails: said, and the running job stops.
    boxes_->answer(platform::vbOK);
    EXPECT_EQ(garmin_comm(10, std::string(kommando), erwartet_jedes, true), "");
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_EQ(boxes_->asked[0].text, app::res_txt(8551));
    EXPECT_EQ(app::jobs().job_abbruch, 1);
    link_oeffnen(false);
    EXPECT_EQ(state().usb_handle, 0);
    EXPECT_EQ(g().aufrufe.back(), "close");
}

TEST_F(Usb, RefusedAndShortWrites) {
    struct Case {
        int ab;
        bool kurz;
        size_t boxen;
    };
    // A refused session start is said but stops no job; a refused or short packet stops it.
    // Every piece of a packet is still written, and each failed one is said.
    const Case cases[] = {{0, false, 3}, {1, false, 2}, {-1, true, 3}};
    for (const Case& c : cases) {
        app::jobs().job_abbruch = 0;
        boxes_->asked.clear();
        g().schreib_fehler_ab = c.ab;
        g().kurz_schreiben = c.kurz;
        g().geschrieben.clear();
        for (size_t i = 0; i < c.boxen; ++i) boxes_->answer(platform::vbOK);
        link_oeffnen(true);
        EXPECT_EQ(app::jobs().job_abbruch, 0);
        EXPECT_EQ(usb_transmit(35, std::string(100, 'a'), nur_senden), "");
        EXPECT_EQ(groessen(g().geschrieben), (std::vector<size_t>{12, 64, 48})) << c.ab;
        EXPECT_EQ(boxes_->asked.size(), c.boxen) << c.ab;
        for (const auto& b : boxes_->asked) EXPECT_EQ(b.text, app::res_txt(8551));
        EXPECT_EQ(app::jobs().job_abbruch, 1);
        link_oeffnen(false);
    }
}

TEST_F(Usb, WithoutAPacketSizeNothingIsSent) {
    g().paket_gr = 0;
    boxes_->answer(platform::vbOK);
    link_oeffnen(true);
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_EQ(boxes_->asked[0].text, app::res_txt(8550));
    g().geschrieben.clear();
    EXPECT_EQ(usb_transmit(10, kommando, erwartet_jedes), "");
    EXPECT_TRUE(g().geschrieben.empty());
    // Asked again at the next opening.
    link_oeffnen(false);
    g().paket_gr = 64;
    link_oeffnen(true);
    antwort_mit(4);
    EXPECT_EQ(usb_transmit(10, kommando, erwartet_jedes).size(), 10u);
    EXPECT_EQ(boxes_->asked.size(), 1u);
}

TEST_F(Usb, TheExchangeGoesIntoTheLog) {
    log_an();
    antwort_mit(4);
    oeffnen();
    usb_transmit(10, kommando, erwartet_jedes);
    const std::string l = log_text();
    for (const char* z : {" curdir: ", " HidName bus 3 address 7", " USBHandle 0", " USBPacketSize 64", " APIVersion sim",
                          " USB transmit 0 14 14", " USB receive 0 Int 12", " USB receive 0 Bulk 16"})
        EXPECT_NE(l.find(z), std::string::npos) << z;
    link_oeffnen(false);
    EXPECT_NE(log_text().find(" USB closed"), std::string::npos);
}

TEST(UsbBytes, ConversionsOfByteArrays) {
    EXPECT_EQ(usb_str_to_bytes(""), std::vector<uint8_t>{});
    EXPECT_EQ(usb_str_to_bytes(std::string("\x00\xff" "a", 3)), (std::vector<uint8_t>{0, 255, 97}));
    const std::vector<uint8_t> a{1, 2, 3, 4, 5};
    struct Case {
        int start, count;
        std::string erwartet;
    };
    const Case cases[] = {
        {0, 2, "\x01\x02"}, {1, 3, "\x02\x03\x04"}, {0, -1, "\x01\x02\x03\x04\x05"},
        {2, 9, "\x03\x04\x05"}, // past the end: what is there
        {0, 4, "\x01\x02\x03\x04"}, {5, 1, ""}, {0, 0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(usb_bytes_to_str(a, c.start, c.count), c.erwartet) << c.start << " " << c.count;
    EXPECT_EQ(usb_bytes_to_str({}, 0, 3), "");
}

TEST(UsbLibusb, WithoutAGarminReceiverNothingOpens) {
    std::unique_ptr<UsbLib> lib = usb_libusb();
    UsbLib::Fund f;
    const int r = lib->finden(f);
    if (r == 0) GTEST_SKIP() << "a Garmin receiver is plugged in";
    EXPECT_LT(r, 0);
    EXPECT_FALSE(usb_error_text(r).empty());
    // Calls on a device never opened fail cleanly.
    std::string d;
    int n = 0;
    EXPECT_EQ(lib->lesen(0x81, false, 64, d, 10), LIBUSB_ERROR_NO_DEVICE);
    EXPECT_EQ(lib->schreiben(0x02, "x", n, 10), LIBUSB_ERROR_NO_DEVICE);
    EXPECT_EQ(lib->oeffnen(), LIBUSB_ERROR_NOT_FOUND);
    lib->schliessen();
}

// Frames and sentences as the receive handler assembles them from what the port delivers.
#include <gtest/gtest.h>

#include "gps/fields.h"
#include "gps_fixture.h"

using namespace gps;
using testsupport::sim_frame;

namespace {

class Framing : public GpsFixture {
protected:
    std::string puffer() const { return state().comm_puffer; }
    void feed(const std::string& b) { Garmin_OnComm(b); }
};

std::string ack8(uint8_t id) { return sim_frame(6, std::string{static_cast<char>(id), '\0'}); }
// The frame as delivered: stuffing removed.
std::string plain(uint8_t id, const std::string& data) {
    std::string f = sim_frame(id, data);
    std::string out(1, '\x10');
    for (size_t i = 1; i + 2 < f.size(); ++i) {
        out += f[i];
        if (f[i] == '\x10') ++i;
    }
    return out + "\x10\x03";
}

} // namespace

TEST(GarminFrame, DoublesEveryDleFromIdToChecksum) {
    // A count of 16: the data byte 0x10 is doubled, the size byte counts it once.
    EXPECT_EQ(hex_dump(garmin_frame(27, std::string{'\x10', '\0'}), false), "10 1B 02 10 10 00 D3 10 03 ");
    EXPECT_EQ(hex_dump(garmin_frame(254, ""), false), "10 FE 00 02 10 03 ");
    EXPECT_EQ(hex_dump(garmin_frame(10, std::string{'\x07', '\0'}), false), "10 0A 02 07 00 ED 10 03 ");
    // A checksum of 0x10 is doubled too; the closing DLE ETX never.
    const std::string f = garmin_frame(0xE0, std::string(1, '\x0F'));
    EXPECT_EQ(hex_dump(f, false), "10 E0 01 0F 10 10 10 03 ");
    // At most 255 data bytes go out.
    const std::string big = garmin_frame(35, std::string(300, 'A'));
    EXPECT_EQ(static_cast<uint8_t>(big[2]), 255);
    EXPECT_EQ(big.size(), 255u + 6);
    EXPECT_EQ(hex_to_bytes(nak_frame_hex), garmin_frame(21, std::string{'\x22', '\0'}));
    EXPECT_EQ(hex_to_bytes(xfer_cmplt_frame_hex), garmin_frame(12, std::string{'\x07', '\0'}));
}

TEST_F(Framing, DeliversFramesWhateverPiecesTheyArriveIn) {
    const std::string data{'\x10', 'A', '\x10', '\x10', 'B'};
    const std::string wire = sim_frame(35, data);
    for (size_t cut = 1; cut < wire.size(); ++cut) {
        state().comm_puffer.clear();
        feed(wire.substr(0, cut));
        EXPECT_EQ(puffer(), "") << cut;
        feed(wire.substr(cut));
        EXPECT_EQ(puffer(), plain(35, data)) << cut;
        EXPECT_EQ(state().empfang, "");
    }
}

TEST_F(Framing, OneFramePerCallTheNextWaits) {
    feed(sim_frame(27, "\x02") + sim_frame(35, "XY"));
    EXPECT_EQ(puffer(), plain(27, "\x02"));
    feed("");
    EXPECT_EQ(puffer(), plain(35, "XY"));
}

TEST_F(Framing, AckFramesWhileAnotherPacketIsAwaited) {
    state().ack_ueberspringen = true;
    // An 8-byte ACK never reaches the buffer; the frame behind it does.
    feed(ack8(10) + sim_frame(27, "\x05"));
    EXPECT_EQ(puffer(), plain(27, "\x05"));
    // Of two ACKs in one event only the first is dropped.
    state().comm_puffer.clear();
    feed(ack8(10) + ack8(27));
    EXPECT_EQ(puffer(), plain(6, std::string{27, 0}));
    // A 7-byte ACK alone is delivered like any frame.
    state().comm_puffer.clear();
    feed(sim_frame(6, "\x0A"));
    EXPECT_EQ(puffer(), plain(6, "\x0A"));
    // While an ACK is awaited, ACKs are delivered.
    state().ack_ueberspringen = false;
    state().comm_puffer.clear();
    feed(ack8(254));
    EXPECT_EQ(puffer(), plain(6, std::string{'\xFE', 0}));
}

TEST_F(Framing, PacketsWithIdsOneAndTwoAreDropped) {
    feed(sim_frame(2, std::string(4, 'x')) + sim_frame(35, "OK"));
    EXPECT_EQ(puffer(), plain(35, "OK"));
}

TEST_F(Framing, NoiseIsCutByteByByteAndLogged) {
    log_an();
    feed(std::string("\x01\x02\x03") + sim_frame(35, "A"));
    EXPECT_EQ(puffer(), plain(35, "A"));
    const std::string log = log_text();
    size_t n = 0;
    for (size_t p = log.find("cut "); p != std::string::npos; p = log.find("cut ", p + 1)) ++n;
    EXPECT_EQ(n, 3u);
    EXPECT_NE(log.find(" receive\r\n"), std::string::npos);
}

TEST_F(Framing, ThePortsLogOfNoiseStaysWithinAFewBytesPerByteAndShowsEachByte) {
    // NMEA sentences met by the Garmin framing, random bytes (some of them DLE, which poses
    // as a frame start), and frames cut into pieces by lost bytes; each in the pieces a port
    // delivers, small ones and ones beyond the assembly buffer's size.
    std::string nmea;
    while (nmea.size() < 60000) nmea += "$GPRMC,081836,A,3751.65,S,14507.36,E,000.0,360.0,130998,011.3,E*62\r\n";
    std::string zufall;
    uint32_t x = 12345;
    while (zufall.size() < 60000) {
        x = x * 1103515245u + 12345u;
        zufall += static_cast<char>((x >> 16) & 0xFF);
    }
    std::string zerhackt;
    while (zerhackt.size() < 60000) {
        std::string f = sim_frame(35, std::string(40, 'W'));
        zerhackt += f.erase(10, 7);
    }
    struct Fall {
        const char* was;
        const std::string& bytes;
        size_t stueck;
    };
    log_an();
    for (const Fall& f : {Fall{"NMEA", nmea, 64}, Fall{"NMEA in large reads", nmea, 5000},
                          Fall{"random bytes", zufall, 64}, Fall{"random bytes in large reads", zufall, 5000},
                          Fall{"frames with lost bytes", zerhackt, 100}}) {
        SCOPED_TRACE(f.was);
        const size_t vorher = log_text().size();
        for (size_t p = 0; p < f.bytes.size(); p += f.stueck) feed(f.bytes.substr(p, f.stueck));
        const std::string log = log_text().substr(vorher);
        EXPECT_LE(log.size(), 16 * f.bytes.size());
        if (f.bytes[0] != '$') continue;
        // Without a DLE every byte is cut alone, on a line that shows it.
        size_t zeilen = 0, p = 0;
        for (size_t i = 0; i < f.bytes.size(); ++i, ++zeilen) {
            const std::string zeile = "cut " + hex_dump(f.bytes.substr(i, 1), false) + "\r\n";
            ASSERT_EQ(log.compare(p, zeile.size(), zeile), 0) << "byte " << i << ": " << log.substr(p, 80);
            p += zeile.size();
        }
        EXPECT_EQ(p, log.size());
        EXPECT_EQ(zeilen, f.bytes.size());
    }
}

// A line that brings DLEs (a wrong speed sends many) costs at most about 10 bytes of log
// per byte received, whatever the pieces a port delivers: lone DLEs that cannot start a
// frame share one " Frame Error" line, each dropped byte a few bytes of hex below it.
TEST_F(Framing, TheLogOfDleRunsStaysWithinTenBytesPerByte) {
    const std::string dle(6000, '\x10');
    std::string dle_etx;
    while (dle_etx.size() < 6000) dle_etx += "\x10\x03";
    std::string dle_muell, dle_dicht;
    uint32_t x = 4711;
    auto zufall = [&x] {
        x = x * 1103515245u + 12345u;
        return static_cast<char>((x >> 16) & 0xFF);
    };
    while (dle_muell.size() < 6000) {
        dle_muell += '\x10';
        dle_muell += zufall();
    }
    // Random bytes of which every third is a DLE.
    while (dle_dicht.size() < 6000) dle_dicht += dle_dicht.size() % 3 == 0 ? '\x10' : zufall();
    struct Fall {
        const char* was;
        const std::string& bytes;
        int frame_error_zeilen; // -1: not counted
    };
    log_an();
    for (const Fall& f : {Fall{"DLE run", dle, 1}, Fall{"DLE ETX run", dle_etx, -1},
                          Fall{"DLE and one byte of garbage", dle_muell, -1},
                          Fall{"garbage, every third byte a DLE", dle_dicht, -1}}) {
        for (const size_t stueck : {size_t{1}, size_t{7}, size_t{64}, size_t{3000}}) {
            SCOPED_TRACE(std::string(f.was) + " in pieces of " + std::to_string(stueck));
            state().empfang.clear();
            trace_zeile("next case");
            const size_t vorher = log_text().size();
            for (size_t p = 0; p < f.bytes.size(); p += stueck) feed(f.bytes.substr(p, stueck));
            const std::string log = log_text().substr(vorher);
            EXPECT_LE(log.size(), 10 * f.bytes.size());
            EXPECT_EQ(puffer(), "");
            if (f.frame_error_zeilen < 0) continue;
            size_t n = 0;
            for (size_t p = log.find(" Frame Error"); p != std::string::npos; p = log.find(" Frame Error", p + 1)) ++n;
            EXPECT_EQ(n, static_cast<size_t>(f.frame_error_zeilen));
        }
    }
    // After the run a frame still comes through, and its log starts afresh.
    state().empfang.clear();
    feed(sim_frame(35, "OK"));
    EXPECT_EQ(puffer(), plain(35, "OK"));
    feed(std::string(60, '\x10'));
    const std::string log = log_text();
    EXPECT_NE(log.find(" Frame Error", log.rfind(" receive")), std::string::npos);
}

// The ACK and id 1/2 drops show on their line only the frame they drop, not the frame that
// came behind it in the same read.
TEST_F(Framing, TheDropLinesShowOnlyTheBytesTheyDrop) {
    struct Fall {
        const char* marke;
        std::string verworfen;
        bool ack_ueberspringen;
    };
    log_an();
    for (const Fall& f : {Fall{"OKcut ", ack8(35), true}, Fall{"02cut ", sim_frame(2, std::string(4, 'x')), false}}) {
        SCOPED_TRACE(f.marke);
        state().ack_ueberspringen = f.ack_ueberspringen;
        state().comm_puffer.clear();
        const size_t vorher = log_text().size();
        feed(f.verworfen + sim_frame(35, "DATA"));
        EXPECT_EQ(puffer(), plain(35, "DATA"));
        const std::string log = log_text().substr(vorher);
        const size_t p = log.find(f.marke);
        ASSERT_NE(p, std::string::npos) << log;
        EXPECT_EQ(log.substr(p, log.find("\r\n", p) + 2 - p), f.marke + hex_dump(f.verworfen, true) + "\r\n");
    }
}

TEST_F(Framing, AFrameWithoutItsEndIsSkippedToTheNextDle) {
    log_an();
    // The size byte promises two bytes more than came: no DLE ETX where it should be.
    std::string broken = sim_frame(35, "ABCD");
    broken.erase(4, 2);
    feed(broken + sim_frame(35, "OK") + sim_frame(35, "later") + sim_frame(35, "more"));
    // The broken frame's end may pose as the start of a longer one until enough bytes are
    // there; the waits call the handler again for what is buffered.
    for (int i = 0; i < 3 && puffer().empty(); ++i) feed("");
    EXPECT_EQ(puffer(), plain(35, "OK"));
    EXPECT_NE(log_text().find(" Frame Error"), std::string::npos);
}

TEST_F(Framing, ABadChecksumEmptiesTheBufferAndAsksAgainWhenRepeatsAreOn) {
    log_an();
    feed(sim_frame(35, "AB", true) + sim_frame(35, "CD"));
    EXPECT_EQ(puffer(), "");
    EXPECT_EQ(state().empfang, ""); // the frame behind it went with it
    EXPECT_NE(log_text().find(" checksum error"), std::string::npos);
    EXPECT_EQ(log_text().find(" transmit nak"), std::string::npos);
    state().comm_wiederholen = true;
    feed(sim_frame(35, "AB", true));
    EXPECT_NE(log_text().find(" transmit nak"), std::string::npos);
}

TEST_F(Framing, ADlePairAtTheFramesEndIsLeftAlone) {
    log_an();
    // A closing DLE doubled by mistake: the pair at the frame's end is not reduced, so the
    // frame has no DLE ETX and is dropped.
    std::string wire = sim_frame(35, "Z");
    wire.insert(wire.size() - 2, "\x10");
    feed(wire);
    EXPECT_EQ(puffer(), "");
    EXPECT_NE(log_text().find(" Frame Error"), std::string::npos);
    // Bytes after a frame are not part of it.
    state().empfang.clear();
    feed(sim_frame(35, "Z") + "\x10\x10");
    EXPECT_EQ(puffer(), plain(35, "Z"));
    EXPECT_EQ(state().empfang, "\x10\x10");
}

TEST_F(Framing, SentencesWhileTheMagellanLinkReads) {
    app::state().gps_protokoll = 1;
    feed("xx$PMGNCMD,END*3D\r\n");
    EXPECT_EQ(puffer(), "$PMGNCMD,END*3D\r\n");
    // A whole sentence goes on at once; the one not yet complete waits for its end.
    state().comm_puffer.clear();
    feed("$PMGNCMD,END*3D\r\n$PMGNCSM,");
    EXPECT_EQ(puffer(), "$PMGNCMD,END*3D\r\n");
    feed("3D*12\r\n");
    EXPECT_EQ(puffer(), "$PMGNCMD,END*3D\r\n$PMGNCSM,3D*12\r\n");
    // New sentences are appended behind those not yet taken; one with a wrong checksum
    // goes alone.
    feed("$PMGNCMD,END*3E\r\n$PMGNCMD,END*3D\r\n");
    EXPECT_EQ(puffer(), "$PMGNCMD,END*3D\r\n$PMGNCSM,3D*12\r\n$PMGNCMD,END*3D\r\n");
    // A sentence without checksum is not checked; the live recording reads sentences too.
    state().comm_puffer.clear();
    app::state().gps_protokoll = 0;
    state().nmea_live = 1;
    feed("$GPGGA,1,2\r\n");
    EXPECT_EQ(puffer(), "$GPGGA,1,2\r\n");
}

TEST_F(Framing, SentencesDamagedOrCutAreDroppedAlone) {
    state().nmea_live = 1;
    struct Fall {
        const char* was;
        std::string eingang;
        std::string erwartet;
    };
    const std::string gut = "$PMGNCMD,END*3D\r\n";
    const std::vector<Fall> faelle = {
        {"checksum digits in lower case", "$PMGNCMD,END*3d\r\n", "$PMGNCMD,END*3d\r\n"},
        {"one digit only", "$PMGNCMD,END*3\r\n" + gut, gut},
        {"no hexadecimal digits", "$PMGNCMD,END*G0\r\n" + gut, gut},
        {"text after the checksum", "$PMGNCMD,END*3Dx\r\n" + gut, gut},
        {"a sentence cut off by the next one", "$GPRMC,12$PMGNCMD,END*3D\r\n", gut},
        {"noise between sentences", gut + "\x01\xFFzz" + gut, gut + gut},
        {"binary garbage without any sentence", std::string("\x10\x03\x00\xFF\r\n", 5), ""},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        state().comm_puffer.clear();
        state().empfang.clear();
        feed(f.eingang);
        EXPECT_EQ(puffer(), f.erwartet);
        EXPECT_TRUE(state().empfang.empty());
    }
    // A batch split at every byte gives the same sentences.
    state().comm_puffer.clear();
    const std::string zwei = "$GPGGA,1*4B\r\n" + gut;
    for (char c : zwei) feed(std::string(1, c));
    EXPECT_EQ(puffer(), zwei);
    // More than the frame assembly buffer in one read is all taken.
    state().comm_puffer.clear();
    std::string viel;
    for (int i = 0; i < 300; ++i) viel += gut;
    feed(viel);
    EXPECT_EQ(puffer(), viel);
}

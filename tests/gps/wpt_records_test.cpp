// Garmin waypoint records and the comment conventions they rely on.
#include <gtest/gtest.h>

#include <cmath>

#include "app/symbols.h"
#include "app/times.h"
#include "platform/date.h"
#include "gps/fields.h"
#include "gps/wpt_records.h"
#include "gps_fixture.h"
#include "platform/locale.h"

using namespace gps;

namespace {

// The four bytes that mark an unset float field. They decode to a proximity of 0, and the encoder
// writes them for altitude, depth and proximity when the waypoint has none.
const std::string kein_wert("\x51\x59\x04\x69", 4);

// A received packet around record bytes, as the link delivers it.
std::string paket(const std::string& daten, uint8_t id = 35) {
    // The size goes into one byte, so daten must not exceed 255 bytes or the frame would state a
    // wrong length. Bytes of value 0x10 inside daten are not doubled.
    std::string f = "\x10" + std::string(1, static_cast<char>(id)) + std::string(1, static_cast<char>(daten.size())) + daten;
    // The length is given because the literal starts with a zero byte, which would otherwise end
    // the string at once. That zero sits in the checksum place and is not computed from the data.
    return f + std::string("\0\x10\x03", 3);
}

class Records : public GpsFixture {
protected:
    Records() {
        symbole_laden();
        // The warnings already shown are remembered between calls. Without this reset a type
        // warned about in one test would stay silent in the next, and the box counts would depend
        // on test order.
        dtyp_warnungen() = DtypWarnungen{};
    }
    // Proximity, symbol, mode and altitude all differ from what a layout lacking them decodes to,
    // so a dropped field shows up in the comparison.
    static model::wayp_rec wp(const std::string& name, const std::string& komm) {
        model::wayp_rec w;
        w.name = name;
        w.comment = komm;
        w.lat = 573741824;
        w.lon = -123456789;
        w.time = 0;
        w.prox = 3;
        w.symbol = 18;
        w.mode = 2;
        w.alt = 412;
        return w;
    }
};

} // namespace

TEST_F(Records, CommentField) {
    // The field is 40 bytes wide: 16 underscores, a zero byte and 23 spaces stand for an empty
    // comment.
    EXPECT_EQ(kommentar_feld(""), std::string(16, '_') + std::string(1, '\0') + std::string(23, ' '));
    EXPECT_EQ(kommentar_feld("   "), kommentar_feld(""));
    const std::string lang(45, 'X');
    // A text that fills the field is cut at 40 and gets no terminator; a shorter one is trimmed,
    // put in capitals, ended with a zero byte and padded, here 2 + 1 + 37.
    EXPECT_EQ(kommentar_feld(lang), std::string(40, 'X'));
    EXPECT_EQ(kommentar_feld("  ab "), "AB" + std::string(1, '\0') + std::string(37, ' '));
}

TEST_F(Records, ReceivedTime) {
    // The clock stands, so that the day cannot turn between the readings.
    platform::FesteUhr uhr(1623752430.0);
    // One second after local midnight: the floor drops the time of day, the difference in days
    // becomes seconds, and 1 is added.
    const int32_t heute = static_cast<int32_t>((std::floor(platform::NowLocal()) - app::zeit_basis) * 86400) + 1;
    // Four zero bytes, four spaces or a missing field all count as no time. Without a date in the
    // comment either, the result is today; any real value, such as 1 in the next check, is taken
    // as it is.
    EXPECT_EQ(wpdat(std::string(4, '\0'), "no date"), heute);
    EXPECT_EQ(wpdat(std::string("\x01\0\0\0", 4), ""), 1);
    EXPECT_EQ(wpdat("    ", ""), heute);
    EXPECT_EQ(wpdat("", ""), heute);
    // A date text in the comment; as local time one hour east of UTC.
    const int32_t mittag = app::datum_text_sek("05-MAY-24 12:00");
    ASSERT_GT(mittag, 0);
    EXPECT_EQ(wpdat("", "seen 05-MAY-24 12:00"), mittag);
    // From here the date text is read as local time, so noon at +1 is 11:00 UTC, 3600 seconds
    // less.
    app::state().gps_lokalzeit = true;
    app::state().zeitzone_liste = "+1";
    EXPECT_EQ(wpdat("", "seen 05-MAY-24 12:00"), mittag - 3600);
}

TEST_F(Records, AltitudeAtTheStartOfTheComment) {
    struct Case {
        const char* in;
        int16_t alt;
        const char* out;
    };
    // The number must open the trimmed text and touch a capital M or FT; 1000 ft is 304.8 m and
    // rounds to 305. Nothing need separate the unit from what follows, hence "USEUM". A fraction,
    // a gap, a small m or a number beyond 16 bits leaves the text alone and yields -32768.
    const Case cases[] = {{"123M FOREST", 123, " FOREST"}, {"1000FT", 305, ""},      {"12.5M", -32768, "12.5M"},
                          {"100 M", -32768, "100 M"},      {"M12", -32768, "M12"},   {"50m", -32768, "50m"},
                          {"123MUSEUM", 123, "USEUM"},     {" -20M x ", -20, " x"},  {"1-2M", -32768, "1-2M"},
                          {"99999M", -32768, "99999M"}};
    for (const Case& c : cases) {
        std::string k = c.in;
        // A start value no case expects, which proves that alt is also written when nothing
        // matches.
        int16_t alt = 7;
        alt_from_kom(k, alt);
        EXPECT_EQ(alt, c.alt) << c.in;
        EXPECT_EQ(k, c.out) << c.in;
    }
}

TEST_F(Records, DepthTexts) {
    float m = 0;
    std::string ohne;
    ASSERT_TRUE(tiefe_lesen("DIVE$ 40 ft deep", m, ohne));
    // 40 ft times 0.3048. The depth is cut out from the dollar sign through the unit, and the rest
    // closes up to "DIVE deep".
    EXPECT_FLOAT_EQ(m, 12.192f);
    EXPECT_EQ(ohne, "DIVE deep");
    ASSERT_TRUE(tiefe_lesen("REEF$ 12,3 m ", m, ohne));
    EXPECT_FLOAT_EQ(m, 12.3f);
    EXPECT_EQ(ohne, "REEF");
    EXPECT_FALSE(tiefe_lesen("no depth", m, ohne));
    EXPECT_FALSE(tiefe_lesen("cost $5", m, ohne));
    // The unit decides: "$5" without one is no depth, while a unit without a number is a depth of
    // 0.
    ASSERT_TRUE(tiefe_lesen("$ m", m, ohne));
    EXPECT_EQ(m, 0.0f);
    platform::locale().decimal = ',';
    EXPECT_EQ(tiefe_text(12.34f), "$ 12,3 m ");
    platform::locale().decimal = '.';
    EXPECT_EQ(tiefe_text(12.34f), "$ 12.3 m ");
}

TEST_F(Records, EveryLayoutCarriesItsFieldsThere) {
    struct Case {
        int16_t dtype;
        size_t laenge;
        bool prox, alt, symbol, mode;
    };
    // A length of 0 marks the layouts with variable strings, whose size is not checked. The flags
    // name the fields that must survive the round trip. D100 is 6 + 4 + 4 + 4 + 40 = 58 bytes;
    // D101 adds a four-byte distance and a symbol byte, giving 63.
    const Case cases[] = {
        {100, 58, false, false, false, false}, {101, 63, true, false, true, false},
        {102, 64, true, false, true, false},   {103, 60, false, false, true, false},
        {104, 65, true, false, true, true},    {107, 65, true, false, true, false},
        {400, 62, true, false, false, false},  {403, 64, true, false, true, false},
        {105, 17, false, false, true, false},  {106, 32, false, false, true, false},
        {108, 0, true, true, true, true},      {109, 0, true, true, true, true},
        {110, 0, true, true, true, true},      {150, 115, false, false, false, false},
        {450, 121, true, false, false, false}, {151, 124, true, false, false, false},
        {152, 124, true, false, false, false}, {154, 126, true, false, true, false},
        {155, 127, true, false, true, true},
    };
    app::state().gps_name_len = 6;
    for (const Case& c : cases) {
        const model::wayp_rec w = wp("ABCDEF", "NICE VIEW");
        const std::string rec = wpt_kodieren(w, c.dtype, false);
        if (c.laenge) {
            EXPECT_EQ(rec.size(), c.laenge) << c.dtype;
        }
        // Proximity types arrive under packet id 19, waypoint types under 35.
        const model::wayp_io_rec r = wpt_dekodieren(paket(rec, c.dtype >= 400 || c.dtype == 450 ? 19 : 35), c.dtype);
        EXPECT_EQ(r.name, "ABCDEF") << c.dtype;
        EXPECT_EQ(r.lat, w.lat) << c.dtype;
        EXPECT_EQ(r.lon, w.lon) << c.dtype;
        // D105 and D106 have no comment field, so the decoder puts the name there.
        EXPECT_EQ(r.comment, c.dtype == 105 || c.dtype == 106 ? "ABCDEF" : "NICE VIEW") << c.dtype;
        EXPECT_EQ(r.prox, c.prox ? 3 : 0) << c.dtype;
        // A missing altitude reads as 0 in the types from 150 on, except 400 and 403, which give
        // -32768 like the 100 series.
        EXPECT_EQ(r.alt, c.alt ? 412 : (c.dtype >= 150 && c.dtype != 400 && c.dtype != 403 ? 0 : -32768)) << c.dtype;
        // The low byte holds the symbol, the high byte the mode.
        EXPECT_EQ(r.mode_symbol & 255, c.symbol ? 18 : 0) << c.dtype;
        EXPECT_EQ(r.mode_symbol >> 8, c.mode ? 2 : 0) << c.dtype;
    }
    EXPECT_TRUE(boxes_->asked.empty());
}

TEST_F(Records, D108DepthColourAndTheirWayBack) {
    // depth 12.34 m, comment REEF, colour 9
    std::string rec = std::string{0, 9, 0, 0x60} + std::string("\x12\x00", 2) + std::string(18, '\0') +
                      long_to_bytes(1) + long_to_bytes(2) + kein_wert + single_to_bytes(12.34f) + kein_wert +
                      "    " + "R1" + std::string(1, '\0') + "REEF" + std::string(5, '\0');
    const model::wayp_io_rec r = wpt_dekodieren(paket(rec), 108);
    // Depth and colour have no field of their own in the waypoint, so they travel as text at the
    // end of the comment. The depth is rounded to one decimal there, which is why 12.3 and not
    // 12.34 comes back below.
    EXPECT_EQ(r.comment, "REEF$ 12.3 m &R");
    EXPECT_EQ(r.alt, -32768);
    model::wayp_rec w = wp(r.name, r.comment);
    // The sample's altitude and proximity are cleared so that both fields must be written as
    // unset.
    w.alt = -32768;
    w.prox = 0;
    const std::string back = wpt_kodieren(w, 108, false);
    EXPECT_EQ(static_cast<uint8_t>(back[1]), 9);
    EXPECT_FLOAT_EQ(bytes_to_single(back.substr(36, 4)), 12.3f);
    EXPECT_EQ(back.substr(32, 4), kein_wert);
    EXPECT_EQ(back.substr(40, 4), kein_wert);
    EXPECT_EQ(back.substr(48), "R1" + std::string(1, '\0') + "REEF" + std::string(5, '\0'));
}

TEST_F(Records, ProximityDistancesRoundToEven) {
    struct Case {
        std::string bytes;
        int16_t prox;
    };
    // Distances are kept in hundreds: 150 gives 1.5 and 250 gives 2.5, and both round to the even
    // 2, while 3.5 becomes 4. The value 32767 counts as no distance.
    const Case cases[] = {{kein_wert, 0},           {single_to_bytes(150), 2},   {single_to_bytes(250), 2},
                          {single_to_bytes(350), 4}, {single_to_bytes(32767), 0}, {single_to_bytes(0), 0}};
    for (const Case& c : cases) {
        std::string rec = wpt_kodieren(wp("A", ""), 101, false);
        // The distance follows the 58 bytes that D101 shares with D100.
        rec.replace(58, 4, c.bytes);
        EXPECT_EQ(wpt_dekodieren(paket(rec), 101).prox, c.prox);
    }
}

TEST_F(Records, DisplayCodesOfD108AndD103) {
    std::string rec = wpt_kodieren(wp("A", "x"), 108, false);
    EXPECT_EQ(rec[2], 2);
    EXPECT_EQ(wpt_dekodieren(paket(rec), 108).mode_symbol >> 8, 2); // display code 5 for set 2
    rec = wpt_kodieren(wp("A", "x"), 103, false);
    EXPECT_EQ(rec[59], 2);
    EXPECT_EQ(wpt_dekodieren(paket(rec), 103).mode_symbol >> 8, 0); // set 2 reads 2 as 0
}

TEST_F(Records, EmptyCommentsAndNames) {
    const std::string rec = wpt_kodieren(wp("AB", ""), 100, false);
    EXPECT_EQ(rec.substr(0, 6), "AB    ");
    EXPECT_EQ(wpt_dekodieren(paket(rec), 100).comment, "");
    std::string r40 = rec;
    // The comment starts after the name and three four-byte fields, at 18. A field full of
    // underscores must read as empty, like the encoder's own filler.
    r40.replace(18, 40, std::string(40, '_'));
    EXPECT_EQ(wpt_dekodieren(paket(r40), 100).comment, "");
    const std::string d450 = wpt_kodieren(wp("AB", ""), 450, false);
    EXPECT_EQ(d450.substr(0, 8), std::string(2, '\0') + "AB    ");
}

TEST_F(Records, D110TimeAndNoTime) {
    model::wayp_rec w = wp("T", "c");
    w.time = 123456;
    std::string rec = wpt_kodieren(w, 110, false);
    EXPECT_EQ(wpt_dekodieren(paket(rec), 110).time, 123456);
    // All bits set in the time field at 56 means no time, which the waypoint expresses as 0.
    rec.replace(56, 4, std::string(4, '\xFF'));
    EXPECT_EQ(wpt_dekodieren(paket(rec), 110).time, 0);
}

TEST_F(Records, AviationTagsAndClasses) {
    app::state().gps_avd = true;
    // D150: the tag becomes class and country; the rest is the comment.
    std::string rec = wpt_kodieren(wp("ADE", "@ADE AIRFIELD"), 150, true);
    // Letter A gives class 0 and DE goes into the country bytes. X, further down, is no known
    // class letter: the class becomes 4, the country stays blank and the whole tag remains in the
    // comment.
    EXPECT_EQ(rec.substr(6, 2), "DE");
    EXPECT_EQ(rec[8], 0);
    EXPECT_EQ(rec.substr(75, 9), "AIRFIELD" + std::string(1, '\0'));
    EXPECT_EQ(wpt_dekodieren(paket(rec), 150).comment, "@ADE AIRFIELD");
    rec = wpt_kodieren(wp("X", "@XDE TEST"), 150, true);
    EXPECT_EQ(rec.substr(6, 2), "  ");
    EXPECT_EQ(rec[8], 4);
    EXPECT_EQ(rec.substr(75, 10), "@XDE TEST" + std::string(1, '\0'));
    // D108: class 40 hex + letter, the tag off the comment string, back on when decoding.
    rec = wpt_kodieren(wp("V", "@VAT TOWER"), 108, true);
    EXPECT_EQ(static_cast<uint8_t>(rec[0]), 0x43);
    EXPECT_EQ(rec.substr(46, 2), "AT");
    EXPECT_EQ(wpt_dekodieren(paket(rec), 108).comment, "@VAT TOWER");
    // Without the option the tag is plain comment text.
    app::state().gps_avd = false;
    rec = wpt_kodieren(wp("V", "@VAT TOWER"), 108, true);
    EXPECT_EQ(rec[0], 0);
}

TEST_F(Records, UnknownTypesWarnOncePerDirection) {
    std::string rec = wpt_kodieren(wp("ABC", "HELLO"), 100, false);
    boxes_->answer(platform::vbOK);
    // An unknown type is still read with the D100 layout after the warning, whereas encoding one
    // yields an empty record. Each direction keeps its own memory of warnings, so four calls raise
    // two boxes.
    EXPECT_EQ(wpt_dekodieren(paket(rec), 111).name, "ABC");
    EXPECT_EQ(wpt_dekodieren(paket(rec), 111).comment, "HELLO");
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_EQ(boxes_->asked[0].text, app::res_txt(1115, "D111"));
    boxes_->answer(platform::vbOK);
    EXPECT_EQ(wpt_kodieren(wp("ABC", "x"), 111, false), "");
    EXPECT_EQ(wpt_kodieren(wp("ABC", "x"), 111, false), "");
    EXPECT_EQ(boxes_->asked.size(), 2u);
}

TEST_F(Records, DamagedPacketsGiveEmptyRecords) {
    const std::string rec = wpt_kodieren(wp("ABC", "x"), 108, false);
    std::string p = paket(rec);
    EXPECT_EQ(wpt_dekodieren(p.substr(0, p.size() - 1), 108).name, "");
    std::string other = p;
    other[1] = 27;
    EXPECT_EQ(wpt_dekodieren(other, 108).name, "");
    // A record shorter than its layout reads what is there, no further.
    const model::wayp_io_rec kurz = wpt_dekodieren(paket(rec.substr(0, 20)), 108);
    // The latitude of D108 starts at byte 24, beyond the 20 bytes present.
    EXPECT_EQ(kurz.lat, 0);
}

TEST_F(Records, LongStringsStayInsideOneFrame) {
    const std::string rec = wpt_kodieren(wp(std::string(100, 'N'), std::string(300, 'C')), 110, false);
    EXPECT_LE(rec.size(), 255u);
    // The zero byte ending the comment, then four empty strings.
    EXPECT_EQ(rec.substr(rec.size() - 5), std::string(5, '\0'));
    const model::wayp_io_rec r = wpt_dekodieren(paket(rec), 110);
    EXPECT_EQ(r.name, std::string(100, 'N'));
    // The comment gives way, not the name: 62 fixed bytes, six terminators and 100 for the name
    // leave 87 of 255.
    EXPECT_EQ(r.comment, std::string(255 - 62 - 6 - 100, 'C'));
}

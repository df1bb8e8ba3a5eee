// Calibration files of scanned maps: the binary and text ".cal" forms and the OziExplorer
// ".map" import, read into the map record and the reference points.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/helpers.h"
#include "app/restxt.h"
#include "draw/ansicht.h"
#include "draw/karte_cal.h"
#include "draw/trackpoints.h"
#include "geo/koord_parse.h"
#include "model/standins.h"
#include "support/language_texts.h"
#include "projektion_fixture.h"

namespace {

using geotest::deg;

// Little-endian fields of the binary form, written byte by byte.
std::string le16(int v) {
    // Low byte first: 300 becomes 2C 01. Negative values come out in two's complement, so -4 gives
    // FC FF, which the tests use as an invalid title length.
    std::string s(2, '\0');
    s[0] = static_cast<char>(v & 0xFF);
    s[1] = static_cast<char>((v >> 8) & 0xFF);
    return s;
}
std::string le32(int32_t v) {
    // The shifts work on the unsigned value, so negative coordinates keep their bit pattern. 4000
    // becomes A0 0F 00 00.
    const uint32_t u = static_cast<uint32_t>(v);
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = static_cast<char>((u >> (8 * i)) & 0xFF);
    return s;
}
// One reference point takes 22 bytes: four 32-bit numbers and a label of exactly six characters.
// Shorter labels are padded with blanks and longer ones cut, because the label has no length field
// and a different size would shift everything after it.
std::string punkt(int32_t x, int32_t y, int32_t lat, int32_t lon, const std::string& text) {
    std::string t = text;
    t.resize(6, ' ');
    return le32(x) + le32(y) + le32(lat) + le32(lon) + t;
}
// A binary file up to and including the title.
std::string binaer(int version, const std::string& titel, int dpi = 300) {
    // The offsets used by the tests follow from this layout: 14 bytes of magic, 2 of version, 8 of
    // picture size and 44 for two points make 68. The resolution ends at 70, the title length at
    // 72, and the title starts there. The length is taken from the title itself, so tests of wrong
    // lengths cut at 70 and append their own.
    std::string d = "PELmoro mapcal" + le16(version) + le32(4000) + le32(3000) +
                    punkt(100, 200, 1000000, 2000000, " P1  ") + punkt(3900, 2800, 1100000, 2100000, "Kirche") +
                    le16(dpi) + le16(static_cast<int>(titel.size())) + titel;
    return d;
}

// Runs the calibration reader on files written to a temporary folder and checks the global map
// record, reference points and title fields it fills. The short accessors return references into
// that state, or its current value, so they can be used both to plant old values before a call and
// to check the result after it.
class KarteCalTest : public drawtest::DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        testsupport::load_shipped_texts();
        draw::reset_kalibrierung();
        model::standin().datei_job_aktiv = 0;
    }
    void TearDown() override {
        draw::reset_kalibrierung();
        DrawTest::TearDown();
    }
    draw::karte_rec& k0() { return draw::ansicht().karten[0]; }
    // In these tests 3 means that the map was calibrated and 1 that it was not.
    int16_t status() { return draw::state().zeichnung.karte_status; }
    draw::calp_rec& p(int i) { return draw::kalibrierung().cal_punkt[i]; }
    app::ZeichStControls& st() { return app::state().zeich_einst.zeich_st; }
};

TEST_F(KarteCalTest, BinaryFormReadsEveryField) {
    // The projection length 9 covers "UTM,32,N," exactly, so the trailing "xyz" must not reach the
    // projection text.
    const std::string d = binaer(201, "Topo 1:25000") + le16(9) + "UTM,32,N," + "xyz";
    const std::string t = dir.write("karte.cal", d);
    // Old values of a previous map: this file holds neither stretch nor borders, so reading it
    // must clear them rather than let them distort the new map.
    draw::kalibrierung().cal_dehnung = 7;
    draw::kalibrierung().cal_neu = true;
    k0().border[1] = 55;
    draw::karte_cal_lesen(t, 0);
    EXPECT_EQ(status(), 3);
    EXPECT_EQ(k0().width, 4000);
    EXPECT_EQ(k0().height, 3000);
    EXPECT_EQ(p(0).x, 100);
    EXPECT_EQ(p(0).y, 200);
    EXPECT_EQ(p(0).pos.lat, 1000000);
    EXPECT_EQ(p(0).pos.lon, 2000000);
    // The stored label is " P1" padded to six bytes; the blanks on both sides are removed.
    // "Kirche" fills all six and shows that the last byte is not lost.
    EXPECT_EQ(p(0).text, "P1");
    EXPECT_EQ(p(1).x, 3900);
    EXPECT_EQ(p(1).text, "Kirche");
    EXPECT_EQ(draw::kalibrierung().scan_dpi, 300);
    EXPECT_EQ(k0().title, "Topo 1:25000");
    EXPECT_EQ(k0().proj, "UTM,32,N,");
    EXPECT_EQ(k0().border[1], 0);
    EXPECT_EQ(draw::kalibrierung().cal_dehnung, 0);
    EXPECT_FALSE(draw::kalibrierung().cal_neu);
    EXPECT_EQ(st().karte_titel, "Topo 1:25000");
    EXPECT_EQ(st().karte_titel2, "karte");
    EXPECT_EQ(st().karte_titel3, "Topo 1:25000");
    EXPECT_TRUE(boxes->asked.empty());
}

TEST_F(KarteCalTest, BinaryTitleAndProjectionEnds) {
    struct Fall {
        std::string titel;
        std::string nach;   // bytes after the title
        std::string titel_erwartet;
        std::string proj_erwartet;
    };
    const std::string leer = app::res_txt(1330);
    const Fall faelle[] = {
        {"Karte", "", "Karte", ""},
        {"Karte", "x", "Karte", ""},              // one byte: no projection length
        {"Karte", le16(0), "Karte", ""},
        {"Karte", le16(3) + "LCC" + "rest", "Karte", "LCC"},
        {"", le16(3) + "MER", leer, "MER"},       // an empty title becomes the default
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.titel + "|" + f.nach);
        // An old projection is planted before each case, so an empty expected value proves that
        // the reader clears the field when the file has none.
        k0().proj = "alt";
        draw::karte_cal_lesen(dir.write("k.cal", binaer(2, f.titel) + f.nach), 0);
        EXPECT_EQ(status(), 3);
        EXPECT_EQ(k0().title, f.titel_erwartet);
        EXPECT_EQ(k0().proj, f.proj_erwartet);
    }
    EXPECT_TRUE(boxes->asked.empty());
}

TEST_F(KarteCalTest, NewerVersionIsRefusedInBothForms) {
    // 202 is the first version refused, since 201 is read normally elsewhere in these tests. The
    // text file is otherwise complete, so the version alone causes the refusal.
    const std::string texte[] = {binaer(202, "Neu"),
                                 "PELmoro cal\r\n202\r\nNeu\r\n4000 3000\r\n1 2 3 4 a\r\n5 6 7 8 b\r\n0 0\r\n0\r\n"};
    for (const std::string& d : texte) {
        // The record is emptied for each form, so a width of 0 and an empty title show that
        // nothing after the version was taken over.
        k0() = draw::karte_rec{};
        boxes->answer(platform::vbOK);
        draw::karte_cal_lesen(dir.write("n.cal", d), 0);
        ASSERT_EQ(boxes->asked.size(), 1u);
        EXPECT_EQ(boxes->asked[0].text, dir.file("n.cal") + "\r\n" + app::res_txt(2390));
        // The mask ignores other bits in the flags, such as the choice of buttons.
        EXPECT_EQ(boxes->asked[0].flags & platform::vbExclamation, platform::vbExclamation);
        EXPECT_EQ(status(), 1);
        EXPECT_EQ(k0().width, 0);
        EXPECT_EQ(k0().title, "");
        // The recorded boxes must be dropped in each round because the count of exactly one is
        // checked per file.
        boxes->asked.clear();
    }
}

TEST_F(KarteCalTest, BadBinaryLengthsEndWithAMessageAndKeepWhatWasRead) {
    // Title length beyond the file, negative title length, projection length beyond the file.
    const std::string faelle[] = {binaer(2, "abc").substr(0, 70) + le16(500) + "abc",
                                  binaer(2, "abc").substr(0, 70) + le16(-4) + "abc",
                                  binaer(2, "abc") + le16(30000) + "xy"};
    // Cutting at byte 70 keeps everything up to the resolution and drops the genuine title length,
    // which is then replaced by 500 or -4. In the third case the title is intact and a projection
    // length of 30000 is followed by only two bytes.
    for (const std::string& d : faelle) {
        boxes->answer(platform::vbOK);
        draw::karte_cal_lesen(dir.write("b.cal", d), 0);
        ASSERT_EQ(boxes->asked.size(), 1u);
        EXPECT_EQ(boxes->asked[0].title, app::res_txt(4780));
        EXPECT_EQ(boxes->asked[0].flags & platform::vbCritical, platform::vbCritical);
        EXPECT_EQ(k0().width, 4000);  // read before the fault
        boxes->asked.clear();
    }
}

TEST_F(KarteCalTest, AFileCutShortCalibratesNothingAndIsNamed) {
    // Text files cut before line 8 (after the title, after the first point, after the
    // second, after the fine adjustment) and a binary file cut in its scan resolution.
    const std::string text = "PELmoro cal\r\n201\r\nTitel\r\n4000 3000\r\n1 2 3 4 a\r\n5 6 7 8 b\r\n0 0\r\n";
    // The text form has one item per line: magic, version, title, size, two points, fine
    // adjustment and resolution. The fourth case is the whole string, which lacks only the
    // resolution. The binary cut at 69 leaves one of the two resolution bytes, since the points
    // end at 68.
    const std::string faelle[] = {text.substr(0, text.find("4000")), text.substr(0, text.find("5 6")),
                                  text.substr(0, text.find("0 0")), text, binaer(2, "abc").substr(0, 69)};
    for (const std::string& d : faelle) {
        SCOPED_TRACE(d);
        // Set to 0 before each file, so the 1 expected below must come from this call and not from
        // the previous round.
        draw::state().zeichnung.karte_status = 0;
        const std::string t = dir.write("kurz.cal", d);
        boxes->answer(platform::vbOK);
        draw::karte_cal_lesen(t, 0);
        ASSERT_EQ(boxes->asked.size(), 1u);
        EXPECT_EQ(boxes->asked[0].title, app::res_txt(4780));
        EXPECT_EQ(boxes->asked[0].flags & platform::vbCritical, platform::vbCritical);
        EXPECT_NE(boxes->asked[0].text.find(t), std::string::npos) << boxes->asked[0].text;
        EXPECT_EQ(status(), 1);
        boxes->asked.clear();
    }
    // A text file that ends right after line 8 is whole.
    draw::karte_cal_lesen(dir.write("ganz.cal", text + "150\r\n"), 0);
    EXPECT_TRUE(boxes->asked.empty());
    // The border and projection lines are optional; eight lines are enough for a calibrated map.
    EXPECT_EQ(status(), 3);
}

TEST_F(KarteCalTest, BinaryCutAtEveryByteNeverCrashes) {
    const std::string d = binaer(2, "Karte") + le16(3) + "LCC";
    // Starting at 14 keeps the magic complete, so each cut is still recognised as the binary form
    // and tests its fields rather than the unknown-content message.
    for (size_t n = 14; n < d.size(); ++n) {
        boxes->answer(platform::vbOK);
        draw::karte_cal_lesen(dir.write("c.cal", d.substr(0, n)), 0);
        // Cut before the end of the title: a message; after it the file is complete.
        if (n < 72 + 5) {
            // The title ends at byte 72 + 5 = 77. From there on the number of boxes is left open,
            // because a cut may fall between the projection length and its text.
            EXPECT_EQ(boxes->asked.size(), 1u) << n;
        }
        boxes->asked.clear();
        // A cut that raises no box leaves its prepared answer in the queue; without this it would
        // be carried into the next round.
        boxes->msg_answers.clear();
    }
}

TEST_F(KarteCalTest, TextFormReadsEveryField) {
    const std::string d =
        "PELmoro cal\r\n201\r\nStadtplan Nord\r\n4000.5 3000\r\n"
        "12.5 20.25 1000000 2000000.5   Alte Kirche  \r\n"
        "3900 2800 -1100000 -2100000\r\n"
        "1.5 -0.25\r\n150.5\r\n"
        "3900 2900 10 20\r\n"
        "LCC,48,50, more\r\n";
    // With this option and a current picture set, the second title field is expected to show the
    // folder and the third to be empty. The binary test sets neither and expects the file's base
    // name and the title again.
    st().zeigen_k_best.value = 1;
    draw::kalibrierung().karte_datei = dir.file("plan.jpg");
    draw::karte_cal_lesen(dir.write("plan.cal", d), 0);
    EXPECT_EQ(status(), 3);
    EXPECT_EQ(k0().title, "Stadtplan Nord");
    EXPECT_EQ(k0().width, 4000);  // a half goes to the even neighbour
    EXPECT_EQ(k0().height, 3000);
    EXPECT_DOUBLE_EQ(p(0).x, 12.5);
    EXPECT_DOUBLE_EQ(p(0).y, 20.25);
    EXPECT_EQ(p(0).pos.lat, 1000000);
    // Coordinates and resolution are rounded like the width: 2000000.5 gives 2000000 and 150.5
    // gives 150. The point's picture position keeps its fraction, 12.5.
    EXPECT_EQ(p(0).pos.lon, 2000000);
    EXPECT_EQ(p(0).text, "Alte Kirche");
    EXPECT_EQ(p(1).pos.lat, -1100000);
    EXPECT_EQ(p(1).text, "");
    EXPECT_FLOAT_EQ(draw::kalibrierung().cal_dehnung, 1.5f);
    EXPECT_FLOAT_EQ(draw::kalibrierung().cal_scherung, -0.25f);
    EXPECT_EQ(draw::kalibrierung().scan_dpi, 150);
    EXPECT_EQ(k0().border[0], 3900);
    EXPECT_EQ(k0().border[1], 2900);
    EXPECT_EQ(k0().border[2], 10);
    EXPECT_EQ(k0().border[3], 20);
    // The projection is the whole tenth line, commas and inner blanks included, unlike the border
    // line, which is split into numbers.
    EXPECT_EQ(k0().proj, "LCC,48,50, more");
    EXPECT_EQ(st().karte_titel, "Stadtplan Nord");
    EXPECT_EQ(st().karte_titel2, dir.path());
    EXPECT_EQ(st().karte_titel3, "");
}

TEST_F(KarteCalTest, TextFormOptionalLinesAndBorderRanges) {
    // Plain line feeds are accepted as well as CR LF. The third line is empty, so each case must
    // end up with the default title.
    const std::string kopf = "PELmoro cal\n201\n\n4000 3000\n1 2 3 4\n5 6 7 8\n0 0\n200\n";
    struct Fall {
        std::string rest;
        double b[4];
        std::string proj;
    };
    // Border values may reach the picture size of 4000 by 3000 but not exceed it. One out of range
    // becomes 0 and is not clipped to the edge: 5000 and 3001 both give 0, while 4000 and 3000
    // stay.
    const Fall faelle[] = {
        {"", {0, 0, 0, 0}, ""},
        {"0 0 5000 -3\n", {0, 0, 0, 0}, ""},          // beyond the width, negative
        {"4000 3000 0 3001\n", {4000, 3000, 0, 0}, ""},
        {"100 x\nTM,9\n", {100, 0, 0, 0}, "TM,9"},    // a token that is no number reads 0
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.rest);
        // Planted so that a missing border line is seen to clear the old border.
        k0().border[2] = 99;
        draw::karte_cal_lesen(dir.write("t.cal", kopf + f.rest), 0);
        EXPECT_EQ(status(), 3);
        EXPECT_EQ(k0().title, app::res_txt(1330));
        for (int i = 0; i < 4; ++i) EXPECT_EQ(k0().border[i], f.b[i]) << i;
        EXPECT_EQ(k0().proj, f.proj);
    }
}

TEST_F(KarteCalTest, UnknownContentAndMissingFiles) {
    // Neither magic: a critical message with the path; nothing is taken.
    const std::string t = dir.write("x.cal", "something else\r\n");
    boxes->answer(platform::vbOK);
    draw::karte_cal_lesen(t, 0);
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(4800, t));
    EXPECT_EQ(boxes->asked[0].flags & platform::vbCritical, platform::vbCritical);
    EXPECT_EQ(status(), 1);
    boxes->asked.clear();

    // Neither a ".cal" nor a ".map" file: uncalibrated, the default title.
    draw::kalibrierung().karte_datei = dir.file("leer.bmp");
    draw::kalibrierung().cal_neu = true;
    k0().border[0] = 5;
    // A missing file is a normal state for a new picture, so no box appears, unlike the
    // unrecognised content above. The reader still resets cal_neu and the border, and names the
    // map after the current picture.
    draw::karte_cal_lesen(dir.file("leer.cal"), 0);
    EXPECT_EQ(status(), 1);
    EXPECT_FALSE(draw::kalibrierung().cal_neu);
    EXPECT_EQ(st().karte_titel, app::res_txt(1330));
    EXPECT_EQ(st().karte_titel2, "leer.bmp");
    EXPECT_EQ(k0().border[0], 0);
    EXPECT_TRUE(boxes->asked.empty());
}

TEST_F(KarteCalTest, CurrentMapFromTheIniFile) {
    // No current map and no INI entry: only cal_datei is cleared.
    app::state().ini_datei = dir.file("pelmoro.ini");
    draw::kalibrierung().cal_datei = "alt.cal";
    draw::state().zeichnung.karte_status = 2;
    // An empty path asks for the current map. With none to be found the call returns early, so the
    // status 2 planted above survives.
    draw::karte_cal_lesen("", 0);
    EXPECT_EQ(draw::kalibrierung().cal_datei, "");
    EXPECT_EQ(status(), 2);

    // The part of the entry before the bar is the picture path, and the calibration name follows
    // from it by exchanging the extension. The picture itself is never written: reading the
    // calibration does not need it.
    app::state().ini_datei = dir.write("pelmoro.ini", "[Main]\r\nLast_K0=" + dir.file("stadt.jpg") + "|maps\r\n");
    dir.write("stadt.cal", binaer(1, "Stadt"));
    draw::karte_cal_lesen("", 0);
    EXPECT_EQ(draw::kalibrierung().karte_datei, dir.file("stadt.jpg"));
    EXPECT_EQ(draw::kalibrierung().cal_datei, dir.file("stadt.cal"));
    EXPECT_EQ(status(), 3);
    EXPECT_EQ(k0().title, "Stadt");
}

TEST_F(KarteCalTest, SeveralPicturesOfOneNameAreReported) {
    // Any two of the map picture types, PNG among them, in any letter case.
    const struct {
        const char* name;
        const char* bilder[2];
    } faelle[] = {{"doppelt", {"doppelt.bmp", "DOPPELT.JPG"}}, {"zwei", {"zwei.png", "zwei.gif"}}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        // The content is no picture at all, since only the file names count here.
        for (const char* b : f.bilder) dir.write(b, "x");
        boxes->answer(platform::vbOK);
        draw::karte_cal_lesen(dir.write(std::string(f.name) + ".cal", binaer(1, "D")), 0);
        ASSERT_EQ(boxes->asked.size(), 1u);
        EXPECT_EQ(boxes->asked[0].text, app::res_txt(4781, f.name));
        // The message is a warning only; the calibration is read all the same.
        EXPECT_EQ(status(), 3);
        boxes->asked.clear();
    }
    // The search ignores letter case but returns the name as it stands on disk, which matters
    // where file names are case-sensitive.
    EXPECT_EQ(draw::karte_bild_suchen(dir.file("doppelt"), {".jpg"}), dir.file("DOPPELT.JPG"));
    EXPECT_EQ(draw::karte_bild_suchen(dir.file("doppelt"), {".gif"}), "");
    // Without a list of types the GIF is found before the PNG, in agreement with the order in the
    // pattern below.
    EXPECT_EQ(draw::karte_bild_suchen(dir.file("zwei")), dir.file("zwei.gif"));
    EXPECT_EQ(draw::karte_bild_muster(), "*.bmp;*.jpg;*.gif;*.png");
    EXPECT_TRUE(draw::ist_karte_bild("/a/b.PNG"));
    EXPECT_FALSE(draw::ist_karte_bild("/a/b.tif"));
}

// Keeps the header reader and the full reader in step: whatever the first marks as too new, the
// second must refuse, and files it does not mark must load without a box.
TEST_F(KarteCalTest, HeaderReaderOfBothForms) {
    auto b = draw::cal_kopf_lesen(dir.write("a.cal", binaer(201, "Topo")));
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->binaer);
    EXPECT_EQ(b->version, 201);
    EXPECT_EQ(b->titel, "Topo");
    // Three lines are enough for the header reader, although karte_cal_lesen would report this
    // file as cut short.
    auto t = draw::cal_kopf_lesen(dir.write("b.cal", "PELmoro cal\r\n201\r\nFluss\r\n"));
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->binaer);
    EXPECT_EQ(t->titel, "Fluss");
    EXPECT_FALSE(draw::cal_kopf_lesen(dir.write("c.cal", "nothing")));
    EXPECT_FALSE(draw::cal_kopf_lesen(dir.file("missing.cal")));
    // The header calls a file too new exactly when the reader refuses it as written by a newer
    // version (text 2390, whatever the size of the version); any other version line beyond 16
    // bits is no header.
    struct Version {
        std::string datei;
        bool kopf, zu_neu;
    };
    const std::string text = "PELmoro cal\r\n";
    const std::string rest = "\r\nFluss\r\n4000 3000\r\n100 200 1000000 2000000 P1\r\n"
                             "3900 2800 1100000 2100000 K\r\n0 0\r\n300\r\n";
    // The pairs lie on both sides of each limit: 201 and 202 for the newest known version, -32768
    // and -40000 for the lower end of 16 bits. Large values such as 99999 and 1e9 do not fit 16
    // bits either, yet count as too new and not as a missing header.
    const Version versionen[] = {
        {text + "201" + rest, true, false},     {text + "202" + rest, true, true},
        {text + "99999" + rest, true, true},    {text + "1e9" + rest, true, true},
        {text + "-32768" + rest, true, false},  {text + "-40000" + rest, false, false},
        {binaer(201, "Topo"), true, false},     {binaer(202, "Topo"), true, true},
        {binaer(32767, "Topo"), true, true},    {binaer(-1, "Topo"), true, false},
    };
    for (const Version& v : versionen) {
        // The first 20 characters are enough to show the version of a text case, since the magic
        // line takes 13.
        SCOPED_TRACE(v.datei.substr(0, 20));
        const std::string f = dir.write("v.cal", v.datei);
        const auto k = draw::cal_kopf_lesen(f);
        ASSERT_EQ(k.has_value(), v.kopf);
        if (k) {
            EXPECT_EQ(k->zu_neu, v.zu_neu);
        }
        boxes->asked.clear();
        // An answer is prepared only where a box is expected; an unused one would stay queued for
        // a later case.
        if (v.zu_neu) boxes->answer(platform::vbOK);
        draw::karte_cal_lesen(f, 0);
        if (v.zu_neu) {
            ASSERT_EQ(boxes->asked.size(), 1u);
            EXPECT_EQ(boxes->asked[0].text, f + "\r\n" + app::res_txt(2390));
        } else {
            EXPECT_TRUE(boxes->asked.empty());
        }
    }
    boxes->asked.clear();
    // A title length that does not fit the file gives no title.
    auto k = draw::cal_kopf_lesen(dir.write("d.cal", binaer(2, "Topo").substr(0, 70) + le16(900) + "To"));
    ASSERT_TRUE(k);
    EXPECT_EQ(k->titel, "");
}

// --- OziExplorer ".map" files -----------------------------------------------------------

std::string ozi_punkt(int n, int x, int y, const std::string& deg, const std::string& grid) {
    char buf[64];
    // The degree argument must bring six comma-separated fields, namely degrees, minutes and
    // letter for latitude and then longitude. The grid argument brings the zone, easting, northing
    // and hemisphere. With numbers of up to five digits the prefix takes 31 characters, well
    // within the buffer.
    std::snprintf(buf, sizeof buf, "Point%02d,xy,%5d,%5d,in, deg,", n, x, y);
    return std::string(buf) + deg + "," + grid + "\r\n";
}

std::string ozi(const std::string& proj, const std::string& punkte, bool iwh = true,
                const std::string& datum = "WGS 84") {
    // The order of lines matters to the import: the datum line is the fifth and must come before
    // the points. The size line comes last, so the picture height is known only after the points
    // have been read.
    std::string d = "OziExplorer Map Data File Version 2.2\r\n"
                    "Topo Karte\r\n"
                    "C:\\Karten\\TOPO.JPG\r\n"
                    "1 ,Map Code,\r\n" +
                    datum + ",WGS 84,   0.0000,   0.0000,WGS 84\r\n"
                    "Reserved 1\r\nReserved 2\r\n"
                    "Magnetic Variation,,,E\r\n"
                    "Map Projection," + proj + ",PolyCal,No,AutoCalOnly,No,BSBUseWPX,No\r\n" + punkte +
                    "Projection Setup,,,,,,,,,,\r\n"
                    "MMPNUM,4\r\n";
    if (iwh) d += "IWH,Map Image Width/Height,3000,2000\r\n";
    return d;
}

// Degree fields without numbers, so that the import has to take the position from the grid fields.
const std::string kein_grad = "    ,        ,N,    ,        ,E";

TEST_F(KarteCalTest, MapFileInDegreesBothHemispheres) {
    const std::string pkt = ozi_punkt(1, 100, 100, "  51, 30.0000,N,   7, 15.0000,E", " grid,   ,           ,           ,N") +
                            ozi_punkt(2, 2900, 1900, "  33, 52.2000,S, 151, 12.6000,W", " grid,   ,           ,           ,N");
    model::standin().datei_job_aktiv = 0;
    draw::kalibrierung().cal_neu = true;
    dir.write("topo.map", ozi("Latitude/Longitude", pkt));
    // The path names a ".cal" file that does not exist; the ".map" file of the same base name is
    // imported in its place.
    draw::karte_cal_lesen(dir.file("topo.cal"), 0);
    EXPECT_EQ(status(), 3);
    EXPECT_EQ(k0().width, 3000);
    EXPECT_EQ(k0().height, 2000);
    EXPECT_EQ(p(0).x, 100);
    // The height is 2000, so row 100 becomes 2000 - 100 = 1900 and row 1900 becomes 100.
    EXPECT_EQ(p(0).y, 1900);  // rows counted from the top become rows from the bottom
    EXPECT_EQ(p(1).y, 100);
    // Minutes are divided by 60 and S and W turn the sign: 33 degrees 52.2 minutes S is -33.87,
    // and 151 degrees 12.6 minutes W is -151.21.
    EXPECT_NEAR(deg(p(0).pos.lat), 51.5, 1e-5);
    EXPECT_NEAR(deg(p(0).pos.lon), 7.25, 1e-5);
    EXPECT_NEAR(deg(p(1).pos.lat), -33.87, 1e-5);
    EXPECT_NEAR(deg(p(1).pos.lon), -151.21, 1e-5);
    // The import sets this fixed title, not the "Topo Karte" of the file.
    EXPECT_EQ(k0().title, "map import");
    EXPECT_EQ(st().karte_titel, "");
    EXPECT_TRUE(draw::kalibrierung().cal_neu);  // the import leaves it alone
    EXPECT_EQ(model::standin().datei_job_aktiv, 0);
    EXPECT_TRUE(boxes->asked.empty());
}

TEST_F(KarteCalTest, MapFileUtmPointsKeepTheirHemisphere) {
    struct Fall {
        std::string zone, ns;
        double lat_ca, lon_ca;
    };
    // Easting 500000 lies on the zone's central meridian.
    const Fall faelle[] = {{"32", "N", 45.1, 9}, {"32", "S", -45.1, 9}, {"5", "S", -45.1, -153}, {"5", "N", 45.1, -153}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.zone + f.ns);
        const std::string grid = " grid, " + f.zone + ", 500000.9, 5000000.7," + f.ns;
        const std::string pkt = ozi_punkt(1, 0, 0, kein_grad, grid) + ozi_punkt(2, 3000, 2000, kein_grad, grid);
        dir.write("utm.map", ozi("(UTM) Universal Transverse Mercator", pkt));
        draw::karte_cal_lesen(dir.file("utm.cal"), 0);
        EXPECT_EQ(status(), 3);
        EXPECT_NEAR(deg(p(0).pos.lon), f.lon_ca, 0.01);
        EXPECT_NEAR(deg(p(0).pos.lat), f.lat_ca, 0.1);
        // Both hemispheres are the same distance from the equator.
        geo::pos_rec erwartet;
        // The expected zone text has two digits and a band letter, U for the north and F for the
        // south. The coordinates are passed without the .9 and .7 of the file, so the exact
        // comparison below also shows that the import drops the fraction and does not round.
        std::string zone = (f.zone.size() == 1 ? "0" : "") + f.zone + (f.ns == "N" ? "U" : "F");
        const bool null_vorher = app::state().utm_null;
        app::state().utm_null = true;
        geo::koord_parse(zone, "500000", "5000000", erwartet, 3, geo::state().datum_wgs84);
        app::state().utm_null = null_vorher;
        EXPECT_EQ(p(0).pos.lat, erwartet.lat);
        EXPECT_EQ(p(0).pos.lon, erwartet.lon);
    }
}

TEST_F(KarteCalTest, MapFileImportEndsEarly) {
    struct Fall {
        const char* name;
        std::string text;
        bool p1_gelesen;
    };
    const std::string deg1 = "  51, 30.0000,N,   7, 15.0000,E";
    const std::string grid = " grid, 32, 500000, 5000000,N";
    // A point line before the datum line.
    std::string frueh = "OziExplorer Map Data File Version 2.2\r\n" + ozi_punkt(1, 10, 10, deg1, grid) +
                        "x\r\ny\r\nWGS 84,\r\n" + ozi_punkt(2, 20, 20, deg1, grid) + "IWH,Map Image Width/Height,3000,2000\r\n";
    // Four ways to stop an import: a point too early, a second point without usable coordinates,
    // no picture size, and a point that is not marked "xy". The last case expects no first point
    // although the two before it stored one, so each import must clear the old points first.
    const Fall faelle[] = {
        {"point before the datum line", frueh, false},
        // Degrees first: the format stays degrees, so a later grid-only point ends the import.
        {"grid after degrees", ozi("(UTM) Universal Transverse Mercator",
                                   ozi_punkt(1, 10, 10, deg1, grid) + ozi_punkt(2, 20, 20, kein_grad, grid)), true},
        {"no size line", ozi("Latitude/Longitude", ozi_punkt(1, 10, 100, deg1, grid) + ozi_punkt(2, 20, 20, deg1, grid), false), true},
        {"not xy", ozi("Latitude/Longitude", "Point01,ab,10,10,in,deg,51,30,N,7,15,E\r\n" + ozi_punkt(2, 20, 20, deg1, grid)), false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        dir.write("e.map", f.text);
        draw::karte_cal_lesen(dir.file("e.cal"), 0);
        EXPECT_EQ(status(), 1);
        // The title is set even when the import fails, so it says nothing about success; the
        // status does.
        EXPECT_EQ(k0().title, "map import");
        EXPECT_EQ(p(0).pos.lat != 0, f.p1_gelesen);
        if (f.p1_gelesen && std::string(f.name) == "no size line") {
            // Without the size line there is no height to subtract from, so the row stays counted
            // from the top.
            EXPECT_EQ(p(0).y, 100);  // unflipped
        }
        // The job flag must be released on each early exit too, not only after a complete import.
        EXPECT_EQ(model::standin().datei_job_aktiv, 0);
    }
}

TEST_F(KarteCalTest, MapFileFrenchLambertEasting) {
    // Six digits get a leading zero, seven are passed as they stand.
    for (const std::string e : {"600000", "1600000"}) {
        SCOPED_TRACE(e);
        const std::string grid = " grid, 1, " + e + ".5, 2200000.2,N";
        const std::string pkt = ozi_punkt(1, 0, 0, kein_grad, grid) + ozi_punkt(2, 3000, 2000, kein_grad, grid);
        // The projection name carries the zone: the expected position is parsed with zone 2,
        // matching the "(II)", although the grid field says 1.
        dir.write("f.map", ozi("Lambert Conformal Conic (II)France", pkt));
        draw::karte_cal_lesen(dir.file("f.cal"), 0);
        EXPECT_EQ(status(), 3);
        geo::pos_rec erwartet;
        app::state().utm_null = true;
        // 600000 is passed as 0600000 and 1600000 unchanged. The fractions .5 and .2 are cut off,
        // as with the UTM points.
        geo::koord_parse("2", e.size() < 7 ? "0" + e : e, "2200000", erwartet, 7, geo::state().datum_wgs84);
        app::state().utm_null = false;
        EXPECT_EQ(p(0).pos.lat, erwartet.lat);
        EXPECT_EQ(p(0).pos.lon, erwartet.lon);
    }
}

} // namespace

// Writing calibration files: the text form byte for byte, read back, and the projection
// rewritten in both forms.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/restxt.h"
#include "draw/ansicht.h"
#include "draw/karte_cal.h"
#include "draw/trackpoints.h"
#include "model/standins.h"
#include "platform/error.h"
#include "support/language_texts.h"
#include "support/temp_dir.h"
#include "cal_fixture.h"
#include "projektion_fixture.h"

namespace {

// Writes calibration files in the text form, changes the projection of existing files in the text
// and binary forms, and compares the bytes on disk. cal_text only builds the text and
// cal_datei_schreiben puts it on disk, while cal_proj_setzen edits a file in place of its old
// projection and returns an error text, empty on success. Where a file is read back,
// karte_cal_lesen fills map slot 0 and the shared calibration. The later tests make writes fail
// and require that the old content survives and that no extra file stays in the folder.
std::string datei(const std::string& pfad) {
    std::ifstream in(pfad, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Low byte first; the masks also give a negative length its two's complement bytes, so -2 becomes
// FE FF.
std::string le16(int v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }

// A binary file up to its title (the points and sizes do not matter to the rewrite).
std::string binaer(const std::string& titel) {
    // The title length lies at offset 70 (14 + 2 + 52 + 2). The file ends with the title, so a
    // test can append a projection's length and text or leave them out.
    return "PELmoro mapcal" + le16(201) + std::string(8 + 44, 'x') + le16(150) +
           le16(static_cast<int>(titel.size())) + titel;
}

class CalSchreibenTest : public caltest::CalFixture {
protected:
    void SetUp() override {
        CalFixture::SetUp();
    }
    void TearDown() override {
        CalFixture::TearDown();
    }
    // Slot 0 is the one the tests hand to karte_cal_lesen.
    draw::karte_rec& k0() { return draw::ansicht().karten[0]; }
};

TEST_F(CalSchreibenTest, TextFormMatchesGoldenFileAndReadsBack) {
    draw::karte_rec m;
    m.width = 4000;
    m.height = 3000;
    m.border[0] = 3900;
    m.border[1] = 0;
    m.border[2] = 12.5;
    m.border[3] = 2950;
    draw::calp_rec p[2];
    // 120.25 and the stretch 1.25 have two decimals on purpose of the check below: the file holds
    // one, so they read back as 120.3 and 1.3.
    p[0] = {120.25, 250.5, {614891250, 126634167}, "Brocken Gipfel"};
    p[1] = {3880, 2900, {610000000, 130000000}, ""};
    // The last argument decides whether the projection line is written; the next test passes false
    // and gets none although it names a projection.
    const std::string text = draw::cal_text(m, p, 1.25f, -0.5f, 150, "Harz Nord", "Mercator", true);
    const std::string golden = datei(std::string(PELMORO_TEST_DATA) + "/cal/harz.cal");
    // datei returns an empty string for a file it cannot open, so a missing golden file is caught
    // here.
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(text, golden);

    const std::string pfad = dir.file("harz.cal");
    dir.write("harz.jpg", "jpg");
    // The longer-lived name already holds other content, which the write has to replace
    // completely.
    dir.write("harz.cal", "PELmoro mapcal old binary file");
    draw::cal_datei_schreiben(pfad, text);
    EXPECT_EQ(datei(pfad), golden);

    draw::karte_cal_lesen(pfad, 0);
    const auto& kal = draw::kalibrierung();
    EXPECT_EQ(draw::state().zeichnung.karte_status, 3);
    EXPECT_EQ(k0().width, 4000);
    EXPECT_EQ(k0().height, 3000);
    EXPECT_DOUBLE_EQ(kal.cal_punkt[0].x, 120.3);
    EXPECT_DOUBLE_EQ(kal.cal_punkt[0].y, 250.5);
    EXPECT_EQ(kal.cal_punkt[0].pos.lat, 614891250);
    EXPECT_EQ(kal.cal_punkt[0].pos.lon, 126634167);
    EXPECT_EQ(kal.cal_punkt[0].text, "Brocken Gipfel");
    EXPECT_EQ(kal.cal_punkt[1].text, "");
    EXPECT_EQ(kal.cal_punkt[1].pos.lon, 130000000);
    EXPECT_FLOAT_EQ(kal.cal_dehnung, 1.3f);
    EXPECT_FLOAT_EQ(kal.cal_scherung, -0.5f);
    EXPECT_EQ(kal.scan_dpi, 150);
    EXPECT_DOUBLE_EQ(k0().border[2], 12.5);
    EXPECT_DOUBLE_EQ(k0().border[3], 2950);
    EXPECT_EQ(k0().title, "Harz Nord");
    EXPECT_EQ(k0().proj, "Mercator");
    EXPECT_TRUE(boxes->asked.empty());
}

TEST_F(CalSchreibenTest, UnsetAndNegativeBordersAndNoProjectionLine) {
    draw::karte_rec m;
    m.width = 10;
    m.height = 20;
    draw::calp_rec p[2];
    // An empty title still takes up its line; without it every later line would move up by one.
    const std::string leer = draw::cal_text(m, p, 0, 0, 0, "", "Conic,1", false);
    EXPECT_EQ(leer, "PELmoro cal\r\n201\r\n\r\n10 20\r\n0.0 0.0 0 0 \r\n0.0 0.0 0 0 \r\n0.0 0.0\r\n0\r\n"
                    " 0   0   0   0  \r\n");
    // In the border line a number has a place for its sign, then its digits and two spaces. The
    // minus takes that place, so -5 starts one column earlier than a positive number, and 0.5
    // loses its leading zero.
    m.border[1] = -5;
    m.border[2] = 0.5;
    const std::string t = draw::cal_text(m, p, 0, 0, 0, "", "", false);
    EXPECT_NE(t.find("\r\n 0  -5   .5   0  \r\n"), std::string::npos) << t;
}

TEST_F(CalSchreibenTest, ProjectionRewritten) {
    // The first six lines, which a rewrite must carry over unchanged.
    const std::string kopf = "PELmoro cal\r\n201\r\nT\r\n4 3\r\n1 2 3 4 a\r\n5 6 7 8 b\r\n";
    struct Fall {
        const char* name;
        std::string vorher;
        std::string proj;
        std::string nachher;  // empty: the file must stay as it was, with an error
    };
    const std::string b = binaer("Titel");
    const Fall faelle[] = {
        {"longer old projection", kopf + "0.0 0.0\r\n150\r\n 0   0   0   0  \r\nConic,10,20,30,40,50\r\n", "Mercator",
         kopf + "0.0 0.0\r\n150\r\n 0   0   0   0  \r\nMercator\r\n"},
        {"ends after line 8", kopf + "1.0 2.0\r\n300\r\n", "",
         kopf + "1.0 2.0\r\n300\r\n\r\n\r\n"},
        {"lone line feeds", "PELmoro cal\n201\nT\n4 3\n1 2 3 4 a\n5 6 7 8 b\n0.0 0.0\n150\n b9\n", "Conic",
         "PELmoro cal\n201\nT\n4 3\n1 2 3 4 a\n5 6 7 8 b\n0.0 0.0\r\n150\r\n b9\r\nConic\r\n"},
        {"binary without projection", b, "Mercator", b + le16(8) + "Mercator"},
        {"binary keeps its length", b + le16(12) + "Conic,1,2,33", "Merc", b + le16(4) + "Merc" + "c,1,2,33"},
        {"binary empty projection", b + le16(3) + "abc", "", b + le16(0) + "abc"},
        {"text ends before line 9", kopf + "0.0 0.0\r\n", "Mercator", ""},
        {"no calibration file", "hello\r\n", "Mercator", ""},
        {"binary title length too long", "PELmoro mapcal" + le16(201) + std::string(54, 'x') + le16(400) + "T", "M", ""},
        {"binary title length negative", "PELmoro mapcal" + le16(201) + std::string(54, 'x') + le16(-2), "M", ""},
        {"binary cut before its title", "PELmoro mapcal" + le16(201), "M", ""},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const std::string pfad = dir.write("k.cal", f.vorher);
        const std::string fehler = draw::cal_proj_setzen(pfad, f.proj);
        if (f.nachher.empty()) {
            EXPECT_FALSE(fehler.empty());
            // A refused file must be the same byte for byte, not merely still readable.
            EXPECT_EQ(datei(pfad), f.vorher);
        } else {
            EXPECT_EQ(fehler, "");
            EXPECT_EQ(datei(pfad), f.nachher);
        }
    }
    EXPECT_FALSE(draw::cal_proj_setzen(dir.file("fehlt.cal"), "M").empty());
}

TEST_F(CalSchreibenTest, RewrittenProjectionReadsBack) {
    dir.write("b.jpg", "jpg");
    // The old projection has 20 bytes and Mercator 8, so 12 old bytes stay in the file. Reading
    // back shows that the stored length, not the end of the file, bounds the projection.
    const std::string pfad = dir.write("b.cal", binaer("Karte") + le16(20) + "Conic,1,2,3,4,5,6,78");
    ASSERT_EQ(draw::cal_proj_setzen(pfad, "Mercator"), "");
    draw::karte_cal_lesen(pfad, 0);
    EXPECT_EQ(k0().proj, "Mercator");
    EXPECT_EQ(k0().title, "Karte");
}

TEST_F(CalSchreibenTest, FailedWriteLeavesTheOldFile) {
    // The folder does not exist, and the write must throw instead of creating it.
    const std::string pfad = dir.file("nicht/da.cal");
    EXPECT_THROW(draw::cal_datei_schreiben(pfad, "x"), platform::Error);

    // A write that fails on the way (the size limit stands in for a full disk).
    const std::string alt = dir.write("alt.cal", "PELmoro cal\r\nold\r\n");
    // Counted before the failing write, so that a leftover temporary file would show as one more
    // entry.
    const long vorher = dir.entries();
    {
        // 64 bytes against a limit of 16: the write can begin but not finish. The block confines
        // the limit, as the files written further down are longer than that.
        testsupport::FileSizeLimit grenze(16);
        ASSERT_TRUE(grenze.ok());
        EXPECT_THROW(draw::cal_datei_schreiben(alt, std::string(64, 'n')), platform::Error);
    }
    EXPECT_EQ(datei(alt), "PELmoro cal\r\nold\r\n");
    EXPECT_EQ(dir.entries(), vorher);  // no temporary file left behind

    // A file without write rights of its own is not replaced, nor is its projection rewritten,
    // also where the administrator writes.
    ASSERT_EQ(::chmod(alt.c_str(), 0444), 0);
    EXPECT_THROW(draw::cal_datei_schreiben(alt, std::string(64, 'n')), platform::Error);
    const std::string text = "PELmoro cal\r\n201\r\nT\r\n4 3\r\n1 2 3 4 a\r\n5 6 7 8 b\r\n0.0 0.0\r\n150\r\n b9\r\nM\r\n";
    const std::string proj = dir.write("proj.cal", text);
    ASSERT_EQ(::chmod(proj.c_str(), 0444), 0);
    EXPECT_EQ(draw::cal_proj_setzen(proj, "Mercator"), "cannot be written");
    EXPECT_EQ(datei(alt), "PELmoro cal\r\nold\r\n");
    EXPECT_EQ(datei(proj), text);
    // The one additional entry is proj.cal, written by the test itself.
    EXPECT_EQ(dir.entries(), vorher + 1);
}

TEST_F(CalSchreibenTest, AProjectionRewriteFailingHalfwayLeavesTheFileWhole) {
    // Both forms with a short projection get a long one; the size limit lets the write
    // start and stops it past the old end.
    const std::string text = "PELmoro cal\r\n201\r\nT\r\n4 3\r\n1 2 3 4 a\r\n5 6 7 8 b\r\n0.0 0.0\r\n150\r\n b9\r\nM\r\n";
    // The binary case stores the length 1 for its one-letter projection, so there the rewrite has
    // to change the length as well as the text.
    const std::string faelle[] = {text, binaer("Titel") + le16(1) + "M"};
    for (const std::string& vorher : faelle) {
        SCOPED_TRACE(vorher.substr(0, 14));
        const std::string pfad = dir.write("halb.cal", vorher);
        // Taken after halb.cal is written, so only what the rewrite adds would count.
        const long eintraege = dir.entries();
        std::string fehler;
        {
            // The new projection has 21 characters instead of 1, so either file grows by 20 bytes,
            // well past the 4 allowed.
            testsupport::FileSizeLimit grenze(vorher.size() + 4);
            ASSERT_TRUE(grenze.ok());
            fehler = draw::cal_proj_setzen(pfad, "Conic,47.5,48.5,11,47");
        }
        EXPECT_FALSE(fehler.empty());
        EXPECT_EQ(datei(pfad), vorher);
        EXPECT_EQ(dir.entries(), eintraege);
    }
}

// Paths are held in the program's code page; on disk the folder's name is UTF-8.
TEST_F(CalSchreibenTest, NonAsciiFolderIsWrittenUnderItsOwnName) {
    // The same letter in two encodings: C3 BC is its UTF-8 form on disk, and the single byte FC is
    // the form in the path given to the functions.
    const std::string ordner_utf8 = dir.path() + "/M\xC3\xBCnchen";
    ASSERT_TRUE(std::filesystem::create_directory(ordner_utf8));
    const std::string pfad = dir.path() + "/M\xFCnchen/k.cal";
    const std::string kopf = "PELmoro cal\r\n201\r\nT\r\n4 3\r\n1 2 3 4 a\r\n5 6 7 8 b\r\n0.0 0.0\r\n150\r\n b9\r\n";
    draw::cal_datei_schreiben(pfad, kopf + "Conic,1,2\r\n");
    EXPECT_EQ(datei(ordner_utf8 + "/k.cal"), kopf + "Conic,1,2\r\n");
    // First a shorter projection, then a longer one, so both directions go through the converted
    // path and no rest of the old text may remain.
    EXPECT_EQ(draw::cal_proj_setzen(pfad, "M"), "");
    EXPECT_EQ(datei(ordner_utf8 + "/k.cal"), kopf + "M\r\n");
    EXPECT_EQ(draw::cal_proj_setzen(pfad, "Mercator,1,2"), "");
    EXPECT_EQ(datei(ordner_utf8 + "/k.cal"), kopf + "Mercator,1,2\r\n");
    // Had the path been used unconverted, a second folder with the raw byte in its name could have
    // appeared.
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/M\xFCnchen"));
}

} // namespace

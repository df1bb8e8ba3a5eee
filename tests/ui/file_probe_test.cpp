// The header probe of the file dialog: titles of the own waypoint, track and calibration
// files by version, damaged headers, and the date part of the information box.
#include <gtest/gtest.h>

#include <ctime>

#include "platform/binary.h"
#include "platform/date.h"
#include "platform/error.h"
#include "platform/files.h"
#include "support/temp_dir.h"
#include "ui/dialogs/file_probe.h"

namespace {

// Builds file headers byte by byte, writes them to a temporary directory and compares what the
// title readers in ui make of them. Texts are stored as a 16-bit length followed by their bytes,
// and wp_kopf puts such texts behind the fields that each waypoint version has before its title.
// The last test needs no file: it checks how a modification time is worded relative to a given
// day.
void text16(platform::BinWriter& w, const std::string& s) {
    w.i16(static_cast<int16_t>(s.size()));
    w.bytes(s);
}

// An own waypoint file header of the given version with the list title.
std::string wp_kopf(int16_t version, const std::string& titel) {
    platform::BinWriter w;
    w.bytes("PELmoro waypoints");
    w.i16(version);
    if (version < 111) {
        // The magic takes 17 bytes and the version 2, so these 22 put the title's length field at
        // offset 41.
        w.bytes(std::string(22, 'x'));
    } else if (version <= 202) {
        w.i16(1);
        w.i16(2);
        // This number sizes the block after it: 5 + 20 = 25 bytes, which puts the title's length
        // at offset 50.
        w.i16(5);
        w.bytes(std::string(5 + 20, 'y'));
    } else if (version == 203) {
        text16(w, "first");
        text16(w, "second");
        w.i16(3);
        w.bytes(std::string(3 + 20, 'z'));
    } else {
        text16(w, "a");
        text16(w, "bb");
        text16(w, "ccc");
        w.i16(7);          // sort order
        text16(w, "REF"); // reference point name; then its coordinates and the scale
        w.bytes(std::string(12, 'q'));
    }
    text16(w, titel);
    // Bytes behind the title show that the reader stops at the stored length and not at the end of
    // the file.
    w.bytes("rest of the list");
    return w.data();
}

TEST(FileProbe, WaypointTitlesByVersion) {
    testsupport::TempDir dir;
    struct Case {
        const char* what;
        std::string bytes;
        bool magie;
        std::string titel;
    };
    // The title limit lies between 255 characters, shown, and 300, read as empty. The header cut
    // to 30 bytes ends inside the third text: its length field is at offset 26, and only two of
    // its three characters remain. Such a cut still counts as a recognised file, with magie true.
    const Case cases[] = {
        {"version 110: title at offset 41", wp_kopf(110, "Alps 1999"), true, "Alps 1999"},
        {"version 150: skips the third number plus 20", wp_kopf(150, "Old list"), true, "Old list"},
        {"version 203: two texts, then a block", wp_kopf(203, "Tour"), true, "Tour"},
        {"version 204: three texts, sort order, reference point", wp_kopf(204, "Harz \xE4\xF6\xFC"), true,
         "Harz \xE4\xF6\xFC"},
        {"title of 255 characters is shown", wp_kopf(204, std::string(255, 'T')), true, std::string(255, 'T')},
        {"title of 300 characters is not shown", wp_kopf(204, std::string(300, 'T')), true, ""},
        {"empty title", wp_kopf(204, ""), true, ""},
        {"a text file named .wp", "Waypoints\tname\r\nA\t1\r\n", false, ""},
        {"header cut short reads as no title", wp_kopf(204, "Cut").substr(0, 30), true, ""},
        {"magic alone", "PELmoro waypoints", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string p = dir.write("list.wp", c.bytes);
        ui::KopfTitel k = ui::wp_titel_lesen(p);
        EXPECT_EQ(k.magie, c.magie);
        EXPECT_EQ(k.titel, c.titel);
    }
}

TEST(FileProbe, DamagedAndMissingFilesFail) {
    testsupport::TempDir dir;
    platform::BinWriter w;
    w.bytes("PELmoro waypoints");
    w.i16(204);
    // Unlike a header that merely ends too early, a negative length must throw and not give an
    // empty title.
    w.i16(-5); // a negative text length
    EXPECT_THROW(ui::wp_titel_lesen(dir.write("bad.wp", w.data())), platform::Error);

    platform::BinWriter t;
    t.bytes("PELmoro track");
    t.i16(3);
    // In a track file the title's length follows the version directly, so this is the title's own
    // length.
    t.i16(-1);
    EXPECT_THROW(ui::track_titel_lesen(dir.write("bad.t", t.data())), platform::Error);

    EXPECT_THROW(ui::wp_titel_lesen(dir.file("missing.wp")), platform::Error);
    EXPECT_THROW(ui::track_titel_lesen(dir.file("missing.t")), platform::Error);
}

TEST(FileProbe, TrackAndCalibrationTitles) {
    testsupport::TempDir dir;
    platform::BinWriter t;
    t.bytes("PELmoro track");
    t.i16(5);
    text16(t, "Morning run");
    t.bytes(std::string(40, '\0'));
    ui::KopfTitel k = ui::track_titel_lesen(dir.write("run.t", t.data()));
    EXPECT_TRUE(k.magie);
    EXPECT_EQ(k.titel, "Morning run");
    k = ui::track_titel_lesen(dir.write("other.t", "Not a track file at all"));
    EXPECT_FALSE(k.magie);
    EXPECT_EQ(k.titel, "");

    platform::BinWriter c;
    c.bytes("PELmoro mapcal");
    // The magic is 14 bytes long, so 56 zeros put the title's length field at offset 70.
    c.bytes(std::string(70 - 14, '\0'));
    text16(c, "Topo 1:25000");
    EXPECT_EQ(ui::cal_titel_lesen(dir.write("a.cal", c.data())), "Topo 1:25000");

    platform::BinWriter c2;
    c2.bytes("PELmoro mapcal");
    c2.bytes(std::string(70 - 14, '\0'));
    // An overlong title gives an empty string, not an exception.
    text16(c2, std::string(256, 'x'));
    EXPECT_EQ(ui::cal_titel_lesen(dir.write("b.cal", c2.data())), "");

    // The text form has its own magic line, and the title is the third line, returned without its
    // line ending.
    EXPECT_EQ(ui::cal_titel_lesen(dir.write("c.cal", "PELmoro cal\r\n2\r\nCity plan\r\n")), "City plan");
    // Written on Linux: lines ended by LF alone.
    EXPECT_EQ(ui::cal_titel_lesen(dir.write("d.cal", "PELmoro cal\n2\nRiver\n")), "River");
    // The calibration reader returns only a string, so a foreign file looks the same as one
    // without a title.
    EXPECT_EQ(ui::cal_titel_lesen(dir.write("e.cal", "something else\r\n")), "");
}

// Seconds since 1970 of a local date and time.
double lokal(int y, int m, int d, int h) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = m - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    // Lets mktime work out daylight saving itself; a fixed value could shift the hour, and near
    // midnight the day.
    tm.tm_isdst = -1;
    return static_cast<double>(std::mktime(&tm));
}

TEST(FileProbe, DatePartTodayYesterdayOrDate) {
    const platform::Date heute = platform::DateSerial(2024, 3, 1) + platform::TimeSerial(9, 30, 0);
    struct Case {
        double mtime;
        std::string out;
    };
    // Calendar days count, not hours elapsed: with now at 09:30 on 1 March, both 00:00 and 23:00
    // of that day are today. Noon on 29 February is yesterday, across the month's end in a leap
    // year. The day after now gets its plain date, like older days.
    const Case cases[] = {
        {lokal(2024, 3, 1, 0), " (today)"},
        {lokal(2024, 3, 1, 23), " (today)"},
        {lokal(2024, 2, 29, 12), " (yesterday)"},
        {lokal(2024, 2, 28, 12), " (2024-02-28)"},
        {lokal(2024, 3, 2, 12), " (2024-03-02)"},
    };
    for (const Case& c : cases) EXPECT_EQ(ui::datei_datum_teil(c.mtime, heute, "today", "yesterday"), c.out);
}

} // namespace

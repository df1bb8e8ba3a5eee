// The track file jobs' frame and the own binary track file: every layout version built byte by
// byte from the layout tables, append blocks, the old-file repair, damaged files, the writer's
// versions and blocks, and the ends of both jobs.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "app/restxt.h"
#include "support/language_texts.h"
#include "app/state.h"
#include "app/times.h"
#include "draw/auswert.h"
#include "draw/mark_bereich.h"
#include "draw/track_loeschen.h"
#include "draw/track_values.h"
#include "draw/trackpoints.h"
#include "formats/fields.h"
#include "formats/track_file.h"
#include "formats/track_fixture.h"
#include "formats/track_jobs.h"
#include "geo/state.h"
#include "platform/boxes.h"
#include "platform/date.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/files.h"

namespace {

using formatstest::Bytes;
using formatstest::TrackTest;

constexpr int16_t keine = -32768;

Bytes kopf(int version, const std::string& titel) {
    Bytes b;
    b.raw("PELmoro track").i16(version).txt(titel);
    return b;
}

struct Rec {
    int32_t lat, lon, time;
    int flags;
    std::string text;
    int16_t alt, pulse;
};

// One point record in the layout of version v: the marker from 203, the text from 200, the
// altitude from 203 and the pulse from 213.
void rec(Bytes& b, int v, const Rec& r) {
    if (v >= 203) b.ch('T');
    b.i32(r.lat).i32(r.lon).i32(r.time).ch(static_cast<char>(r.flags));
    if (v >= 200) b.txt(r.text);
    if (v >= 203) b.i16(r.alt);
    if (v >= 213) b.i16(r.pulse);
    b.ende_ok();
}

const Rec r0{100, 200, 2147483647, 0, "start", 450, 92};
const Rec r1{-120, -220, 5000, 1, "", -5, 150};
const Rec r2{1073741824, -2147483647 - 1, 0, 3, "end", 32767, keine};
const Rec r3{7, 8, 6000, 2, "x", 12, 60};

TEST_F(TrackTest, EveryVersionGivesItsFields) {
    for (int v : {213, 203, 200, 150}) {
        SCOPED_TRACE(v);
        draw::reset_state();
        Bytes b = kopf(v, "Day one");
        for (const Rec& r : {r0, r1, r2, r3}) rec(b, v, r);
        lesen(dir.write("v.t", b.data()));
        EXPECT_TRUE(meldungen().empty());
        ASSERT_EQ(draw::state().trackp_max, 3);
        EXPECT_EQ(draw::state().trackp.size(), 4u);
        const bool text = v >= 200, alt = v >= 203, puls = v >= 213;
        struct Erwartet { int32_t lat, lon, time; int16_t seg, trk; std::string text; int16_t alt, pulse; };
        const Erwartet e[] = {
            {100, 200, 0, -1, 1, text ? "start" : "", alt ? int16_t(450) : keine, puls ? int16_t(92) : keine},
            {-120, -220, 5000, -1, 0, "", alt ? int16_t(-5) : keine, puls ? int16_t(150) : keine},
            {1073741824, -2147483647 - 1, 0, -1, 1, text ? "end" : "", alt ? int16_t(32767) : keine, keine},
            {7, 8, 6000, 0, 1, text ? "x" : "", alt ? int16_t(12) : keine, puls ? int16_t(60) : keine},
        };
        for (int i = 0; i < 4; ++i) {
            const draw::trackp_rec& p = tp(i);
            EXPECT_EQ(p.lat, e[i].lat) << i;
            EXPECT_EQ(p.lon, e[i].lon) << i;
            EXPECT_EQ(p.time, e[i].time) << i;
            EXPECT_EQ(p.seg_start, e[i].seg) << i;
            EXPECT_EQ(p.trk_start, e[i].trk) << i;
            EXPECT_EQ(p.text, e[i].text) << i;
            EXPECT_EQ(p.alt, e[i].alt) << i;
            EXPECT_EQ(p.pulse, e[i].pulse) << i;
            EXPECT_EQ(p.trk_no, 0) << i;
        }
        EXPECT_EQ(app::state().zeich_einst.zeich_st.track_titel, "Day one");
        EXPECT_EQ(app::headless_job_windows().op2_anz, app::res_txt(2410, " 4"));
    }
}

TEST_F(TrackTest, AnAppendBlockStartsANewTrack) {
    Bytes b = kopf(203, "Morning");
    rec(b, 203, r1);
    rec(b, 203, r3);
    b.ch('A').i16(213);
    rec(b, 213, r1);
    rec(b, 213, r0);
    lesen(dir.write("a.t", b.data()));
    ASSERT_EQ(draw::state().trackp_max, 3);
    EXPECT_EQ(tp(2).trk_start, 1);
    EXPECT_EQ(tp(2).seg_start, -1);
    EXPECT_EQ(tp(3).trk_start, 0);
    EXPECT_EQ(tp(1).pulse, keine);
    EXPECT_EQ(tp(2).pulse, 150);
    EXPECT_EQ(tp(3).pulse, 92);
    EXPECT_EQ(app::state().zeich_einst.zeich_st.track_titel, "Morning");
}

TEST_F(TrackTest, ABlockALaterVersionAppendedToAnOldFileIsFoundByItsMarker) {
    Bytes b = kopf(200, "Old");
    rec(b, 200, r0);
    rec(b, 200, r1);
    b.ch('A').i16(203); // reads as a latitude of 0x5400CB41 together with the "T" that follows
    rec(b, 203, r3);
    lesen(dir.write("old.t", b.data()));
    EXPECT_TRUE(meldungen().empty());
    ASSERT_EQ(draw::state().trackp_max, 2);
    EXPECT_EQ(tp(1).alt, keine);
    EXPECT_EQ(tp(2).lat, 7);
    EXPECT_EQ(tp(2).alt, 12);
    EXPECT_EQ(tp(2).trk_start, 1);
    EXPECT_EQ(tp(2).text, "x");
}

TEST_F(TrackTest, AnOldFileWhoseLaterRecordsCarryTextsIsRepaired) {
    Bytes b = kopf(150, "Very old");
    rec(b, 150, r1);
    rec(b, 150, r3);
    rec(b, 200, Rec{300, 400, 7000, 0, "AAxyz", 0, 0});
    rec(b, 200, Rec{310, 410, 7060, 0, "second", 0, 0});
    lesen(dir.write("repair.t", b.data()));
    EXPECT_TRUE(meldungen().empty());
    ASSERT_EQ(draw::state().trackp_max, 3);
    EXPECT_EQ(tp(0).text, "");
    EXPECT_EQ(tp(1).lat, 7);
    EXPECT_EQ(tp(2).text, "AAxyz");
    EXPECT_EQ(tp(3).text, "second");
    EXPECT_EQ(tp(3).time, 7060);
    EXPECT_EQ(app::state().zeich_einst.zeich_st.track_titel, "Very old");
    EXPECT_EQ(app::headless_job_windows().op2_anz, app::res_txt(2410, " 4"));
}

TEST_F(TrackTest, AFileCutAtAnyByteKeepsItsCompleteRecords) {
    Bytes b = kopf(213, "Cut");
    const size_t kopf_ende = b.size();
    rec(b, 213, r0);
    rec(b, 213, r1);
    b.ch('A').i16(213);
    rec(b, 213, r3);
    for (size_t n = 0; n <= b.size(); ++n) {
        SCOPED_TRACE(n);
        draw::reset_state();
        boxes->asked.clear();
        lesen(dir.write("cut.t", b.data().substr(0, n)));
        int32_t ganze = 0;
        for (size_t e : b.ok_ends()) if (e <= n) ++ganze;
        const std::vector<std::string> m = meldungen();
        if (n < 13) {
            ASSERT_EQ(m.size(), 1u);
            EXPECT_EQ(m[0], dir.file("cut.t") + "\r\n" + app::res_txt(2380));
        } else if (n < kopf_ende) {
            ASSERT_EQ(m.size(), 1u);
            EXPECT_EQ(m[0], dir.file("cut.t") + "\r\n" + app::res_txt(2430));
        } else {
            EXPECT_TRUE(m.empty());
        }
        EXPECT_EQ(draw::state().trackp_max, ganze - 1);
        EXPECT_EQ(draw::state().trackp.size(), static_cast<size_t>(ganze));
    }
}

TEST_F(TrackTest, DamagedRecordsEndTheReadingWithTheirMessage) {
    struct Case {
        const char* was;
        int version;
        Rec kaputt;
        bool marker_falsch;
    };
    const Case faelle[] = {
        {"flags above 15", 203, Rec{1, 2, 3, 16, "", 0, 0}, false},
        {"negative time", 213, Rec{1, 2, -5, 0, "", 0, 0}, false},
        {"latitude beyond 90 degrees", 213, Rec{1073741825, 2, 3, 0, "", 0, 0}, false},
        {"latitude beyond -90 degrees", 203, Rec{-1073741825, 2, 3, 0, "", 0, 0}, false},
        {"wrong marker byte", 203, Rec{}, true},
    };
    for (const Case& c : faelle) {
        SCOPED_TRACE(c.was);
        draw::reset_state();
        boxes->asked.clear();
        Bytes b = kopf(c.version, "D");
        rec(b, c.version, r1);
        if (c.marker_falsch) b.ch('X').i32(1).i32(2).i32(3).ch(0);
        else rec(b, c.version, c.kaputt);
        rec(b, c.version, r3);
        lesen(dir.write("d.t", b.data()));
        ASSERT_EQ(meldungen().size(), 1u);
        EXPECT_EQ(boxes->asked[0].text, dir.file("d.t") + "\r\n" + app::res_txt(2430));
        EXPECT_EQ(boxes->asked[0].flags, platform::vbCritical);
        EXPECT_EQ(draw::state().trackp_max, 0) << "the point before the damage stays";
        EXPECT_EQ(tp(0).lat, r1.lat);
        EXPECT_EQ(draw::state().trackp.size(), 1u);
    }
}

TEST_F(TrackTest, ANegativeTextLengthIsDamage) {
    Bytes b = kopf(203, "N");
    rec(b, 203, r1);
    b.ch('T').i32(1).i32(2).i32(3).ch(0).i16(-4).i16(0);
    lesen(dir.write("n.t", b.data()));
    EXPECT_EQ(meldungen(), std::vector<std::string>{dir.file("n.t") + "\r\n" + app::res_txt(2430)});
    EXPECT_EQ(draw::state().trackp_max, 0);
}

TEST_F(TrackTest, AnOldFileThatNoRepairReadsIsReportedAsDamaged) {
    Bytes b = kopf(150, "Bad");
    b.i32(1).i32(2).i32(3).ch(16);
    lesen(dir.write("bad.t", b.data()));
    EXPECT_EQ(meldungen(), std::vector<std::string>{dir.file("bad.t") + "\r\n" + app::res_txt(2430)});
    EXPECT_EQ(draw::state().trackp_max, -1);
    EXPECT_EQ(app::state().zeich_einst.zeich_st.zeigen_t.value, 0);
}

TEST_F(TrackTest, DamageInABlockALaterVersionAppendedToAnOldFileIsNoRepair) {
    // The block appended with its marker is read in its own version: damage inside it ends the
    // reading with the message, and the points before it stay as they were read (no repair of
    // the old part starts).
    Bytes b = kopf(150, "Old");
    rec(b, 150, r1);
    rec(b, 150, r3);
    b.ch('A').i16(203);
    rec(b, 203, Rec{300, 400, 7000, 0, "new", 5, 0});
    rec(b, 203, Rec{1, 2, 3, 16, "", 0, 0}); // flags above 15
    rec(b, 203, Rec{310, 410, 7060, 0, "", 6, 0});
    lesen(dir.write("app.t", b.data()));
    EXPECT_EQ(meldungen(), std::vector<std::string>{dir.file("app.t") + "\r\n" + app::res_txt(2430)});
    ASSERT_EQ(draw::state().trackp_max, 2);
    EXPECT_EQ(tp(0).lat, r1.lat);
    EXPECT_EQ(tp(1).lat, r3.lat);
    EXPECT_EQ(tp(1).text, "");
    EXPECT_EQ(tp(2).text, "new");
    EXPECT_EQ(tp(2).alt, 5);
    EXPECT_EQ(tp(2).trk_start, 1);
}

TEST_F(TrackTest, ARepairThatFailsKeepsThePointsBeforeTheDamage) {
    // Old files whose last record is damaged and that no switch to the layout with texts reads:
    // every intact record stays, also beyond 32767 records.
    for (int n : {1000, 33000}) {
        SCOPED_TRACE(n);
        draw::reset_state();
        boxes->asked.clear();
        Bytes b = kopf(150, "Long");
        // Each latitude's low 16 bits have the top bit set: read as the text length of the
        // layout with texts they are negative, so no switch can read the file.
        auto breite = [](int i) { return 0x8000 | ((i * 16) & 0x7fff); };
        for (int i = 0; i < n - 1; ++i) rec(b, 150, Rec{breite(i), -i, 1000 + i, 0, "", 0, 0});
        rec(b, 150, Rec{5, 6, 7, 16, "", 0, 0});
        lesen(dir.write("long.t", b.data()));
        EXPECT_EQ(meldungen(), std::vector<std::string>{dir.file("long.t") + "\r\n" + app::res_txt(2430)});
        ASSERT_EQ(draw::state().trackp_max, n - 2);
        EXPECT_EQ(draw::state().trackp.size(), static_cast<size_t>(n - 1));
        for (int i = 0; i < n - 1; i += 997) {
            EXPECT_EQ(tp(i).lat, breite(i)) << i;
            EXPECT_EQ(tp(i).time, 1000 + i) << i;
        }
        EXPECT_EQ(tp(n - 2).lat, breite(n - 2));
        EXPECT_EQ(tp(0).trk_start, 1);
        EXPECT_EQ(tp(1).trk_start, 0);
        EXPECT_EQ(app::headless_job_windows().op2_anz, app::res_txt(2410, " " + std::to_string(n - 1)));
    }
}

TEST_F(TrackTest, ALongOldFileIsRepairedWhereItsTextsBegin) {
    // 20000 records without texts, then 20000 with: the switch is found and every point reads.
    Bytes b = kopf(150, "Switch");
    for (int i = 0; i < 20000; ++i) rec(b, 150, Rec{i, i, 100 + i, 0, "", 0, 0});
    for (int i = 0; i < 20000; ++i) rec(b, 200, Rec{-i, -i, 30000 + i, 0, i % 2 ? "AB" : "", 0, 0});
    lesen(dir.write("switch.t", b.data()));
    EXPECT_TRUE(meldungen().empty());
    ASSERT_EQ(draw::state().trackp_max, 39999);
    EXPECT_EQ(tp(19999).lat, 19999);
    EXPECT_EQ(tp(19999).text, "");
    EXPECT_EQ(tp(20000).time, 30000);
    EXPECT_EQ(tp(20001).text, "AB");
    EXPECT_EQ(tp(39999).lat, -19999);
    EXPECT_EQ(tp(39999).time, 49999);
}

TEST_F(TrackTest, ARepairTryReplacesTheForwardReadingOnlyWhenItReadsFurther) {
    // An old file of 33 000 records at ordinary places whose last record is damaged: every
    // try reads misaligned bytes, some of which look like an append marker, and each reads
    // less of the file than the forward reading; all 32 999 intact points stay as they are
    // in the file, and none of a try.
    const int n = 33000;
    Bytes b = kopf(150, "Long walk");
    auto breite = [](int i) { return 570000000 + i * 37; };
    auto laenge = [](int i) { return 100000000 - i * 23; };
    for (int i = 0; i < n - 1; ++i) rec(b, 150, Rec{breite(i), laenge(i), 1000000000 + i, 0, "", 0, 0});
    rec(b, 150, Rec{breite(n - 1), laenge(n - 1), 1000000000 + n - 1, 16, "", 0, 0});
    boxes->answer(platform::vbOK);
    lesen(dir.write("walk.t", b.data()));
    EXPECT_EQ(meldungen(), std::vector<std::string>{dir.file("walk.t") + "\r\n" + app::res_txt(2430)});
    ASSERT_EQ(draw::state().trackp_max, n - 2);
    EXPECT_EQ(draw::state().trackp.size(), static_cast<size_t>(n - 1));
    int abweichend = 0;
    for (int i = 0; i < n - 1; ++i) {
        const draw::trackp_rec& p = tp(i);
        if (p.lat != breite(i) || p.lon != laenge(i) || p.time != 1000000000 + i || !p.text.empty() ||
            p.alt != keine || p.trk_start != (i == 0 ? 1 : 0))
            ++abweichend;
    }
    EXPECT_EQ(abweichend, 0);
    EXPECT_EQ(app::headless_job_windows().op2_anz, app::res_txt(2410, " " + std::to_string(n - 1)));
}

TEST_F(TrackTest, ATryThatMisalignedBytesSendToTheMarkerLayoutDoesNotEndTheRepair) {
    // The texts begin at the second record; its text holds bytes that the forward reading
    // takes for one more record before the damage, and that the try one record later reads
    // as a latitude of the append marker, then a wrong marker byte. The search goes on to the
    // switch at the second record, which reads the whole file.
    std::string text(24, '\0');
    text[6] = 5;             // the forward reading's extra record: latitude 24, time 5
    text[14] = 0x50;         // its next record: latitude beyond 90 degrees (damage) ...
    text[16] = 0x60;         // ... and for the try one record later a latitude of the marker
    Bytes b = kopf(150, "Old");
    rec(b, 150, r1);
    rec(b, 200, Rec{300, 400, 7000, 0, text, 0, 0});
    rec(b, 200, Rec{310, 410, 7060, 0, "second", 0, 0});
    lesen(dir.write("old.t", b.data()));
    EXPECT_TRUE(meldungen().empty());
    ASSERT_EQ(draw::state().trackp_max, 2);
    EXPECT_EQ(tp(0).lat, r1.lat);
    EXPECT_EQ(tp(1).lat, 300);
    EXPECT_EQ(tp(1).text, text);
    EXPECT_EQ(tp(2).text, "second");
    EXPECT_EQ(tp(2).time, 7060);
}

// An old file whose every second record also starts a run of records that reads in the
// layout with texts: read so, record 2k and the one after it make one record whose text is the
// 11 bytes behind the next latitude's low half (11). The even records' latitudes have the top
// bit of their low half set, which is a negative text length for a try from an odd record.
// The last record's flags are damaged; with ende_lesbar its latitude's low half is 11 too, so
// that the run from the record before it reads to the end of the file, else 0x8001 ends every
// run there.
Bytes datei_mit_laeufen(int n, bool ende_lesbar) {
    Bytes b = kopf(150, "Runs");
    for (int i = 0; i < n; ++i) {
        const bool letzter = i == n - 1;
        const int32_t oben = (i % 2 == 0 ? 8000 : 4000) + i % 4000;
        const int32_t unten = i % 2 == 0 ? 0x8000 : letzter && !ende_lesbar ? 0x8001 : 11;
        rec(b, 150, Rec{oben * 65536 + unten, 100000000 - i * 23, 1000000000 + i, letzter ? 16 : 0, "", 0, 0});
    }
    return b;
}

// Watches the reader's record places for a test, and stops watching at its end.
struct Beobachter {
    explicit Beobachter(std::function<void()> f) { formats::track_records_beobachten(std::move(f)); }
    ~Beobachter() { formats::track_records_beobachten(nullptr); }
};

// A click on Cancel that the user makes when the reading reaches the record place bei
// (counted from now); the window events deliver it at their next run, where the test calls
// abgeben. Notes the work and the points up to the click.
struct Klick {
    explicit Klick(uint64_t bei)
        : start(formats::track_records_gezaehlt()), beob([this, bei] {
              if (geklickt || formats::track_records_gezaehlt() - start != bei) return;
              geklickt = true;
              gelesen = formats::track_records_gezaehlt();
              gemerkt = formats::track_plaetze_gemerkt();
              punkte = draw::state().trackp_max + 1;
          }) {}
    // A run of the window events: a click made reaches the job.
    void abgeben() const {
        if (geklickt) app::jobs().job_abbruch = 1;
    }
    // The work since the click: record places read and places noted for later tries.
    uint64_t arbeit_danach() const {
        return formats::track_records_gezaehlt() - gelesen + (formats::track_plaetze_gemerkt() - gemerkt);
    }
    uint64_t start;
    bool geklickt = false;
    uint64_t gelesen = 0, gemerkt = 0;
    int32_t punkte = 0; // the points in the array at the click
    Beobachter beob;
};

TEST_F(TrackTest, ARepairSearchOverManyLongRunsKeepsTheReadingThatWins) {
    // Without a run to the end, the forward reading reads the most records and stays; with
    // one, the try from the record before the last reads to the end and is the repair: the
    // records before it as they are, then one record with a text.
    for (const bool ende_lesbar : {false, true}) {
        for (const int n : {2, 3, 40, 3000}) {
            SCOPED_TRACE(std::to_string(n) + (ende_lesbar ? " records, a run reads to the end" : " records"));
            draw::reset_state();
            boxes->asked.clear();
            const Bytes b = datei_mit_laeufen(n, ende_lesbar);
            lesen(dir.write("runs.t", b.data()));
            const draw::DrawState& d = draw::state();
            // With an odd count the last record is an even one, whose latitude no run takes
            // for a text length: no try reads to the end.
            const bool repariert = ende_lesbar && n % 2 == 0;
            EXPECT_EQ(meldungen(), repariert ? std::vector<std::string>{}
                                             : std::vector<std::string>{dir.file("runs.t") + "\r\n" + app::res_txt(2430)});
            ASSERT_EQ(d.trackp_max, n - 2);
            ASSERT_EQ(d.trackp.size(), static_cast<size_t>(n - 1));
            const int alt_gelesen = repariert ? n - 2 : n - 1;
            int abweichend = 0;
            for (int i = 0; i < alt_gelesen; ++i) {
                const draw::trackp_rec& p = tp(i);
                if (p.lon != 100000000 - i * 23 || p.time != 1000000000 + i || !p.text.empty() || p.alt != keine)
                    ++abweichend;
            }
            EXPECT_EQ(abweichend, 0);
            if (repariert) {
                const draw::trackp_rec& p = tp(n - 2);
                EXPECT_EQ(p.time, 1000000000 + n - 2);
                // The text: the latitude's high half, the longitude, the time and the flags
                // of the last record.
                const std::string& roh = b.data();
                EXPECT_EQ(p.text, roh.substr(roh.size() - 11));
            }
        }
    }
}

// The repair search reads each place of the file about once, whatever the number of tries:
// the forward reading, the search and the second reading of the one that wins read at most
// three records per record of the file.
TEST_F(TrackTest, ARepairSearchReadsEachPlaceAboutOnce) {
    for (const bool ende_lesbar : {false, true}) {
        for (const int n : {3000, 3001}) {
            SCOPED_TRACE(std::to_string(n) + (ende_lesbar ? " records, a run reads to the end" : " records"));
            draw::reset_state();
            boxes->asked.clear();
            const std::string datei = dir.write("runs.t", datei_mit_laeufen(n, ende_lesbar).data());
            const uint64_t vorher = formats::track_records_gezaehlt();
            lesen(datei);
            const uint64_t gelesen = formats::track_records_gezaehlt() - vorher;
            EXPECT_GE(gelesen, static_cast<uint64_t>(n));
            EXPECT_LE(gelesen, 3 * static_cast<uint64_t>(n));
            EXPECT_EQ(draw::state().trackp_max, n - 2);
        }
    }
}

// A stop while the repair search runs ends as a stop while reading: text 2420 and no word of
// damage; the forward reading stays as it was read.
TEST_F(TrackTest, AStopDuringTheRepairSearchKeepsTheForwardReading) {
    const int n = 40;
    const Bytes b = datei_mit_laeufen(n, false);
    const std::string datei = dir.write("runs.t", b.data());
    // The user stops once the search has read two records beyond the forward reading's n.
    platform::ScriptedTime uhr(1000.0);
    const uint64_t start = formats::track_records_gezaehlt();
    Beobachter beob([start] {
        if (formats::track_records_gezaehlt() - start == static_cast<uint64_t>(n) + 3) app::jobs().job_abbruch = 1;
    });
    lesen(datei);
    EXPECT_EQ(meldungen(), std::vector<std::string>{app::res_txt(2420)});
    const draw::DrawState& d = draw::state();
    ASSERT_EQ(d.trackp_max, n - 2);
    int abweichend = 0;
    for (int i = 0; i < n - 1; ++i) {
        const draw::trackp_rec& p = tp(i);
        if (p.lon != 100000000 - i * 23 || p.time != 1000000000 + i || !p.text.empty() || p.alt != keine) ++abweichend;
    }
    EXPECT_EQ(abweichend, 0);
    EXPECT_EQ(app::headless_job_windows().op2_anz, app::res_txt(2410, " " + std::to_string(n - 1)));
}

// An old file whose texts begin after `alt` records: alt records without texts, then neu with,
// each record's latitude and time its number, every third with a text of its own.
Bytes datei_mit_wechsel(int alt, int neu) {
    Bytes b = kopf(150, "Switch");
    for (int i = 0; i < alt; ++i) rec(b, 150, Rec{i, i, 100 + i, 0, "", 0, 0});
    for (int i = alt; i < alt + neu; ++i) rec(b, 200, Rec{i, -i, 100 + i, 0, i % 3 ? "" : "t" + std::to_string(i), 0, 0});
    return b;
}

// The points 0 .. n-1 of datei_mit_wechsel as the repair reads them: the number of those that
// differ.
int abweichend_vom_wechsel(int alt, int n) {
    int abweichend = 0;
    for (int i = 0; i < n; ++i) {
        const draw::trackp_rec& p = draw::state().trackp.at(static_cast<size_t>(i));
        const std::string text = i < alt || i % 3 ? "" : "t" + std::to_string(i);
        if (p.lat != i || p.time != 100 + i || p.text != text) ++abweichend;
    }
    return abweichend;
}

// A click on Cancel reaches a reading only when it lets window events run. The repair lets
// them run every track_halt_abstand record places it reads or notes, in its search and in the
// second reading of the try that wins, whether or not its tries reach whole records: a click
// at any place there stops it within that much work, with text 2420 alone, and the running
// distances wait. While the search runs, the status says the file is being repaired, with a
// count that grows.
TEST_F(TrackTest, AClickDuringTheRepairTakesEffectWithinTheStopInterval) {
    const uint32_t abstand = formats::track_halt_abstand;
    struct Fall {
        const char* name;
        Bytes datei;
        bool suche; // the click comes in the search, else in the second reading
    } faelle[] = {
        // No run reads to the end: a long search, and the forward reading stays.
        {"search", datei_mit_laeufen(static_cast<int>(3 * abstand), false), true},
        // The try at record 1000 reads to the end and is read again: the click comes there.
        {"second reading", datei_mit_wechsel(1000, static_cast<int>(3 * abstand)), false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const std::string datei = dir.write("click.t", f.datei.data());
        // The places of the whole reading without a click.
        platform::ScriptedTime uhr(1000.0);
        draw::reset_state();
        boxes->asked.clear();
        app::jobs().job_abbruch = 0;
        const uint64_t start = formats::track_records_gezaehlt();
        lesen(datei);
        const uint64_t alle = formats::track_records_gezaehlt() - start;
        const int32_t ganz = draw::state().trackp_max + 1;
        const std::vector<std::string> ohne_klick = meldungen();
        // The forward reading's places come first: the search has more than twice the interval.
        if (f.suche) {
            ASSERT_GT(alle, f.datei.data().size() / 13 + 2 * abstand);
        }

        // Every pump of events is a second later, so that each shows the status.
        uhr.schritt = 1.0;
        draw::reset_state();
        boxes->asked.clear();
        app::jobs().job_abbruch = 0;
        // The search ends in the middle of its places, the second reading reads the last
        // 3 * abstand of them: the click comes in the middle of either.
        Klick klick(f.suche ? alle - abstand - abstand / 3 : alle - 3 * abstand / 2);
        std::vector<std::string> status;
        uhr.immer = [&] {
            klick.abgeben();
            const std::string& anz = app::headless_job_windows().anz;
            if (status.empty() || status.back() != anz) status.push_back(anz);
        };
        lesen(datei);
        ASSERT_TRUE(klick.geklickt);
        EXPECT_LE(klick.arbeit_danach(), abstand);
        EXPECT_EQ(meldungen(), std::vector<std::string>{app::res_txt(2420)});
        const int32_t punkte = draw::state().trackp_max + 1;
        // Nor do the running distances of the points follow the click: they wait until they
        // are needed.
        const std::vector<draw::trackp_rec>& t = draw::state().trackp;
        EXPECT_EQ(std::count_if(t.begin(), t.end(), [](const draw::trackp_rec& p) { return p.cum_dist != 0; }), 0);
        if (f.suche) {
            // The forward reading stays as a reading without a click gives it.
            EXPECT_EQ(ohne_klick, std::vector<std::string>{dir.file("click.t") + "\r\n" + app::res_txt(2430)});
            EXPECT_EQ(punkte, ganz);
            // The repair's status, each with more records tried than the one before.
            const std::string form = app::res_txt(10031);
            const std::string vor = form.substr(0, form.find('#')), nach = form.substr(form.find('#') + 1);
            int vorher = 0, reparatur = 0;
            for (const std::string& t : status) {
                if (t.size() <= vor.size() + nach.size() || t.rfind(vor, 0) != 0 ||
                    t.compare(t.size() - nach.size(), nach.size(), nach) != 0)
                    continue;
                const std::string zahl = t.substr(vor.size(), t.size() - vor.size() - nach.size());
                EXPECT_EQ(zahl[0], ' ') << t;
                const int k = std::stoi(zahl);
                EXPECT_GT(k, vorher);
                vorher = k;
                ++reparatur;
            }
            EXPECT_GE(reparatur, 2);
        } else {
            // The second reading keeps the points it has read, as the file holds them.
            EXPECT_TRUE(ohne_klick.empty());
            EXPECT_EQ(ganz, static_cast<int32_t>(1000 + 3 * abstand));
            EXPECT_GT(punkte, 1000 + static_cast<int32_t>(abstand));
            EXPECT_LT(punkte, ganz);
            EXPECT_EQ(abweichend_vom_wechsel(1000, punkte), 0);
        }
        EXPECT_EQ(app::headless_job_windows().op2_anz, app::res_txt(2410, " " + std::to_string(punkte)));
    }
}

// A stop set at any place of the reading, also one that no look for a stop sees before the
// repair ends, ends it as a stopped reading: text 2420 alone, and the points read so far stay
// as the file holds them.
TEST_F(TrackTest, AStopAtAnyMomentOfTheRepairEndsItWithTheStopAlone) {
    const Bytes b = datei_mit_wechsel(300, 400);
    const std::string datei = dir.write("stop.t", b.data());
    platform::ScriptedTime uhr(1000.0);
    uint64_t start = formats::track_records_gezaehlt();
    lesen(datei);
    const uint64_t alle = formats::track_records_gezaehlt() - start;
    ASSERT_EQ(draw::state().trackp_max, 699);
    ASSERT_TRUE(meldungen().empty());
    for (uint64_t bei = 1; bei <= alle; bei += std::max<uint64_t>(alle / 23, 1)) {
        for (const uint64_t stop : {bei, alle}) {
            SCOPED_TRACE(stop);
            draw::reset_state();
            boxes->asked.clear();
            app::jobs().job_abbruch = 0;
            start = formats::track_records_gezaehlt();
            Beobachter beob([&] {
                if (formats::track_records_gezaehlt() - start == stop) app::jobs().job_abbruch = 1;
            });
            lesen(datei);
            EXPECT_EQ(meldungen(), std::vector<std::string>{app::res_txt(2420)});
            // A stop before the second reading keeps the forward reading's points, which
            // the repair has not replaced; one in the second reading keeps the repaired
            // points read so far, all of them when it comes at its last place.
            const int32_t punkte = draw::state().trackp_max + 1;
            EXPECT_LE(punkte, 700);
            if (stop > alle - 400) {
                EXPECT_GE(punkte, 300);
                EXPECT_EQ(abweichend_vom_wechsel(300, punkte), 0);
            }
            if (stop == alle) {
                EXPECT_EQ(punkte, 700);
            }
        }
    }
}

// A long try that fails leaves its places noted for the tries after it, which is work of the
// search as the reading is: a click at the try's last place takes effect while they are
// noted, within track_halt_abstand places of work, and the forward reading stays as it was.
// The file: old records whose latitude, read as a text length, is negative (no try from them
// reads a record), then a long run in the layout with texts that ends in a damaged record.
TEST_F(TrackTest, AClickAtTheEndOfALongTryThatFailsTakesEffectWhileItsPlacesAreNoted) {
    const uint32_t abstand = formats::track_halt_abstand;
    const int alt = 2 * static_cast<int>(abstand), neu = 3 * static_cast<int>(abstand);
    Bytes b = kopf(150, "Long try");
    auto lat = [](int i) { return 0x8000 + (i % 16000) * 65536; };
    for (int i = 0; i < alt; ++i) rec(b, 150, Rec{lat(i), -i, 100 + i, 0, "", 0, 0});
    // Read without texts, "AAAA" gives a latitude beyond 90 degrees: the forward reading ends
    // at the first of these records.
    for (int i = alt; i < alt + neu; ++i) rec(b, 200, Rec{i, -i, 100 + i, i == alt + neu - 1 ? 16 : 0, "AAAA", 0, 0});
    const std::string datei = dir.write("longtry.t", b.data());
    // The forward reading's places (its records and the damaged place), then the try's: its
    // records and its damaged last one.
    const uint64_t vorwaerts = static_cast<uint64_t>(alt) + 2;
    platform::ScriptedTime uhr(1000.0);
    Klick klick(vorwaerts + static_cast<uint64_t>(neu));
    uhr.immer = [&klick] { klick.abgeben(); };
    lesen(datei);
    ASSERT_TRUE(klick.geklickt);
    EXPECT_LE(klick.arbeit_danach(), abstand);
    EXPECT_EQ(meldungen(), std::vector<std::string>{app::res_txt(2420)});
    // The forward reading: the old records and the first of the run, read as an old one.
    ASSERT_EQ(draw::state().trackp_max, alt);
    int abweichend = 0;
    for (int i = 0; i < alt; ++i)
        if (tp(i).lat != lat(i) || tp(i).time != 100 + i) ++abweichend;
    EXPECT_EQ(abweichend, 0);
}

// The second reading takes in every text of the try that won, and a file of long texts holds
// many bytes in few records. A click there takes effect once the texts read since the events
// last ran reach track_halt_bytes, however few records that is: text 2420 alone, and the points
// read so far stay as the file holds them.
TEST_F(TrackTest, AClickDuringTheSecondReadingOfLongTextsTakesEffectWithinTheStopBytes) {
    const int alt = 1000, neu = 3000;
    // Read without texts, the text's bytes give a latitude beyond 90 degrees: the first
    // reading ends at the first record with a text, and the repair switches there.
    const std::string lang(1000, 'A');
    auto text = [&lang](int i) { return i < 1000 ? std::string() : lang + std::to_string(i % 10); };
    Bytes b = kopf(150, "Long");
    for (int i = 0; i < alt; ++i) rec(b, 150, Rec{i, i, 100 + i, 0, "", 0, 0});
    for (int i = alt; i < alt + neu; ++i) rec(b, 200, Rec{i, -i, 100 + i, 0, text(i), 0, 0});
    const std::string datei = dir.write("long.t", b.data());
    platform::ScriptedTime uhr(1000.0);
    const uint64_t start = formats::track_records_gezaehlt();
    lesen(datei);
    const uint64_t alle = formats::track_records_gezaehlt() - start;
    ASSERT_TRUE(meldungen().empty());
    ASSERT_EQ(draw::state().trackp_max, alt + neu - 1);

    draw::reset_state();
    boxes->asked.clear();
    app::jobs().job_abbruch = 0;
    // The second reading's places are the last of all: the click comes a tenth of it in.
    Klick klick(alle - neu + neu / 10);
    uhr.immer = [&klick] { klick.abgeben(); };
    lesen(datei);
    ASSERT_TRUE(klick.geklickt);
    const int32_t bei_klick = klick.punkte;
    ASSERT_GT(bei_klick, alt);
    EXPECT_EQ(meldungen(), std::vector<std::string>{app::res_txt(2420)});
    const int32_t punkte = draw::state().trackp_max + 1;
    EXPECT_LT(punkte, alt + neu);
    size_t danach = 0;
    int abweichend = 0;
    for (int32_t i = 0; i < punkte; ++i) {
        const draw::trackp_rec& p = tp(i);
        if (p.lat != i || p.time != 100 + i || p.text != text(i)) ++abweichend;
        if (i >= bei_klick) danach += p.text.size();
    }
    EXPECT_EQ(abweichend, 0);
    EXPECT_LE(danach, formats::track_halt_bytes + lang.size() + 1);
}

// The status of the repair search ("…is being repaired: # records tried") goes when the search
// ends: it stands neither behind the damaged-file box nor after a repair that read the file.
TEST_F(TrackTest, TheRepairStatusGoesWhenTheSearchEnds) {
    const uint32_t abstand = formats::track_halt_abstand;
    const std::string form = app::res_txt(10031);
    const std::string vor = form.substr(0, form.find('#'));
    auto reparatur_status = [&vor](const std::string& t) { return t.rfind(vor, 0) == 0; };
    struct Fall {
        const char* name;
        Bytes datei;
        bool beschaedigt;
    } faelle[] = {
        {"no try reads to the end", datei_mit_laeufen(static_cast<int>(3 * abstand), false), true},
        {"the try at record 1000 reads to the end", datei_mit_wechsel(1000, static_cast<int>(3 * abstand)), false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        draw::reset_state();
        boxes->asked.clear();
        app::jobs().job_abbruch = 0;
        app::headless_job_windows().anz.clear();
        // Every pump of events is a second later, so that each shows the status.
        platform::ScriptedTime uhr(1000.0, 1.0);
        bool gezeigt = false;
        uhr.immer = [&] { gezeigt = gezeigt || reparatur_status(app::headless_job_windows().anz); };
        std::vector<std::string> bei_box;
        boxes->on_unexpected = [&](const std::string&) { bei_box.push_back(app::headless_job_windows().anz); };
        lesen(dir.write("status.t", f.datei.data()));
        boxes->on_unexpected = nullptr;
        ASSERT_TRUE(gezeigt);
        if (f.beschaedigt) {
            EXPECT_EQ(meldungen(), std::vector<std::string>{dir.file("status.t") + "\r\n" + app::res_txt(2430)});
            EXPECT_EQ(bei_box, std::vector<std::string>{""});
        } else {
            EXPECT_TRUE(meldungen().empty());
            EXPECT_EQ(draw::state().trackp_max, 1000 + static_cast<int32_t>(3 * abstand) - 1);
        }
        EXPECT_FALSE(reparatur_status(app::headless_job_windows().anz)) << app::headless_job_windows().anz;
    }
}

// After a long reading the running distances and times of every point are computed behind the
// job's Cancel. A click there stops them: the points read stay, nothing is said, and the values
// come when they are next needed, here by a save as text, which writes them: the file is the
// one a reading without the click gives.
TEST_F(TrackTest, CancelDuringTheRunningDistancesKeepsTheReadingAndTheyComeWhenNeeded) {
    const int32_t n = 3 * draw::kumulieren_halt_abstand + 7;
    Bytes b = kopf(203, "Long walk");
    for (int32_t i = 0; i < n; ++i) rec(b, 203, Rec{500000000 + i * 2000, 100000000 - i * 700, 900000000 + 5 * i, 0, "", 300, 0});
    const std::string datei = dir.write("walk.t", b.data());
    platform::ScriptedTime uhr(1000.0);
    lesen(datei);
    ASSERT_TRUE(meldungen().empty());
    ASSERT_EQ(draw::state().trackp_max, n - 1);
    ASSERT_TRUE(schreiben(dir.file("ohne_klick.txt"), "", "PELmoro"));
    const std::string ohne_klick = dir.read("ohne_klick.txt");

    draw::reset_state();
    app::jobs().job_abbruch = 0;
    const draw::DrawState& d = draw::state();
    auto gerechnet = [&d] {
        return std::count_if(d.trackp.begin(), d.trackp.end(), [](const draw::trackp_rec& p) { return p.cum_dist > 0; });
    };
    // The click comes at the first run of the events after the distances began.
    bool geklickt = false;
    ptrdiff_t bei_klick = 0;
    uhr.immer = [&] {
        if (geklickt || d.trackp_max != n - 1 || d.trackp[1].cum_dist <= 0) return;
        geklickt = true;
        bei_klick = gerechnet();
        app::jobs().job_abbruch = 1;
    };
    lesen(datei);
    uhr.immer = nullptr;
    ASSERT_TRUE(geklickt);
    EXPECT_TRUE(meldungen().empty());
    ASSERT_EQ(d.trackp_max, n - 1);
    EXPECT_EQ(tp(n - 1).lat, 500000000 + (n - 1) * 2000);
    const ptrdiff_t danach = gerechnet();
    EXPECT_LT(danach, n - 1);
    EXPECT_LE(danach - bei_klick, draw::kumulieren_halt_abstand);
    EXPECT_EQ(app::headless_job_windows().op2_anz, app::res_txt(2410, " " + std::to_string(n)));

    app::jobs().job_abbruch = 0;
    ASSERT_TRUE(schreiben(dir.file("nach_klick.txt"), "", "PELmoro"));
    // The first place where the files differ (none: their length), so that a failure names it.
    const std::string nach_klick = dir.read("nach_klick.txt");
    const auto anders = std::mismatch(nach_klick.begin(), nach_klick.end(), ohne_klick.begin(), ohne_klick.end());
    EXPECT_EQ(anders.first - nach_klick.begin(), static_cast<ptrdiff_t>(ohne_klick.size()));
    EXPECT_EQ(nach_klick.size(), ohne_klick.size());
}

// The own file's reading as the layout tables give it, for small files: a pass over the
// records from a place in a version, and the old file's repair search, each try read again
// from its record on (every try reads to its end; the reader may find a try's end faster,
// but must come to the same reading).
struct Referenz {
    struct Punkt {
        int32_t lat, lon, time;
        int16_t seg, trk;
        std::string text;
        int16_t alt, pulse;
        bool operator==(const Punkt&) const = default;
    };
    enum class Ende { fertig, kaputt, marker_falsch };
    const std::string& d;
    size_t pos = 0;

    size_t rest() const { return pos < d.size() ? d.size() - pos : 0; }
    uint8_t u8() { return static_cast<uint8_t>(d[pos++]); }
    int16_t i16() {
        const auto v = static_cast<uint16_t>(static_cast<uint8_t>(d[pos]) | static_cast<uint8_t>(d[pos + 1]) << 8);
        pos += 2;
        return static_cast<int16_t>(v);
    }
    int32_t i32() {
        uint32_t v = 0;
        for (int k = 3; k >= 0; --k) v = v << 8 | static_cast<uint8_t>(d[pos + static_cast<size_t>(k)]);
        pos += 4;
        return static_cast<int32_t>(v);
    }

    // One pass from pos in version ver, which ends as the version in force where the pass
    // stopped; versuch: a try of the repair, where a record the file cannot hold is damage.
    // starts gets the place of every record begun.
    Ende lauf(int& ver, bool versuch, bool erster, std::vector<Punkt>& out, std::vector<size_t>* starts) {
        for (;;) {
            if (starts) starts->push_back(pos);
            bool marker = ver >= 203;
            for (;;) {
                if (marker) {
                    if (rest() == 0) return Ende::fertig;
                    const uint8_t m = u8();
                    if (m == 'A') {
                        erster = false;
                        if (rest() < 2) return Ende::fertig;
                        ver = i16();
                        marker = ver >= 203;
                        continue;
                    }
                    if (m != 'T') return Ende::marker_falsch;
                }
                if (rest() < 8) return rest() == 0 || !versuch ? Ende::fertig : Ende::kaputt;
                Punkt p{};
                p.lat = i32();
                p.lon = i32();
                if (ver < 203 && p.lat >= 1409338177) {
                    ver = 203;
                    pos -= 8;
                    marker = true;
                    continue;
                }
                const Ende kurz = versuch ? Ende::kaputt : Ende::fertig;
                if (rest() < static_cast<size_t>(ver >= 200 ? 7 : 5)) return kurz;
                p.time = i32();
                if (p.time == 2147483647) p.time = 0;
                const uint8_t flags = u8();
                if (flags > 15 || p.time < 0 || std::llabs(static_cast<int64_t>(p.lat)) > 1073741824) return Ende::kaputt;
                p.seg = (flags & 1) || !erster ? -1 : 0;
                p.trk = static_cast<int16_t>(flags >> 1);
                if (p.trk == 0 && !erster) p.trk = 1;
                if (ver >= 200) {
                    const int16_t n = i16();
                    if (n < 0) return Ende::kaputt;
                    if (rest() < static_cast<size_t>(n)) return kurz;
                    p.text = d.substr(pos, static_cast<size_t>(n));
                    pos += static_cast<size_t>(n);
                }
                if (rest() < static_cast<size_t>((ver >= 203 ? 2 : 0) + (ver >= 213 ? 2 : 0))) return kurz;
                p.alt = ver >= 203 ? i16() : keine;
                p.pulse = ver >= 213 ? i16() : keine;
                erster = true;
                out.push_back(p);
                break;
            }
        }
    }

    // The whole reading of a file with a valid header into an empty track: the points and
    // whether the file is reported as damaged. Without a try that reads to the end, the
    // reading with the most points stays (of equal ones the earlier).
    std::pair<std::vector<Punkt>, bool> lesen() {
        pos = 13;
        const int version = i16();
        const int16_t titel = i16();
        pos += static_cast<size_t>(titel);
        std::vector<size_t> starts;
        std::vector<Punkt> vorwaerts;
        int ver = version;
        const Ende e = lauf(ver, false, false, vorwaerts, &starts);
        if (e == Ende::fertig || e == Ende::marker_falsch || ver >= 203 || version >= 200)
            return {vorwaerts, e != Ende::fertig};
        std::vector<Punkt> beste = vorwaerts;
        Ende beste_ende = e;
        const int32_t gelesen = static_cast<int32_t>(vorwaerts.size());
        for (int32_t r = std::max(gelesen - 1, 0);; --r) {
            std::vector<Punkt> v(vorwaerts.begin(), vorwaerts.begin() + r);
            pos = starts[static_cast<size_t>(r)];
            int ver_versuch = 200;
            const Ende t = lauf(ver_versuch, true, r > 0, v, nullptr);
            if (t == Ende::fertig) return {v, false};
            if (v.size() > beste.size()) {
                beste = v;
                beste_ende = t;
            }
            if (r == 0) return {beste, beste_ende != Ende::fertig};
        }
    }
};

TEST_F(TrackTest, ARepairKeepsTheReadingTheLayoutTablesGive) {
    // Old files put together at random from records without texts, records with texts,
    // blocks with markers, stray bytes and a cut, with small numbers so that misaligned
    // tries often read on for a while and meet places that other tries have read.
    std::mt19937 zufall(74);
    auto wahl = [&zufall](unsigned n) { return static_cast<int>(zufall() % n); };
    auto breite = [&]() -> int32_t {
        switch (wahl(4)) {
        case 0: return wahl(40);
        case 1: return wahl(300) * 65536 + wahl(12); // a low half that reads as a short text
        case 2: return wahl(300) * 65536 + 0x8000 + wahl(4);
        default: return -wahl(1000000);
        }
    };
    auto text = [&]() {
        std::string t(static_cast<size_t>(wahl(14)), '\0');
        for (char& c : t) c = static_cast<char>(wahl(3) == 0 ? wahl(256) : wahl(3));
        return t;
    };
    auto flags = [&]() { return wahl(25) == 0 ? 16 : wahl(4); };
    int ganz = 0, gemeldet = 0;
    for (int n = 0; n < 1500; ++n) {
        const int version = std::vector<int>{100, 150, 199, 199, 150, 200, 203}[static_cast<size_t>(wahl(7))];
        Bytes b = kopf(version, std::string(static_cast<size_t>(wahl(3)), 't'));
        const size_t kopf_ende = b.size();
        // Every third file is an old file whose later records carry texts, as a later program
        // wrote them: records without texts, then records with texts (and sometimes damage).
        const bool umstieg = wahl(3) == 0;
        const int ohne = wahl(15);
        for (int k = umstieg ? ohne + wahl(15) : wahl(30); k > 0; --k) {
            if (umstieg) {
                const int f = wahl(12) == 0 ? 16 : wahl(2);
                if (k > ohne) rec(b, 150, Rec{breite(), wahl(50), wahl(50) + 1, f, "", 0, 0});
                else rec(b, 200, Rec{breite(), wahl(50), wahl(50) + 1, f, text(), 0, 0});
                continue;
            }
            switch (wahl(9)) {
            case 0: case 1: case 2: case 3:
                rec(b, 150, Rec{breite(), wahl(50), wahl(50) + 1, flags(), "", 0, 0});
                break;
            case 4: case 5: case 6:
                rec(b, 200, Rec{breite(), wahl(50), wahl(50) + 1, flags(), text(), 0, 0});
                break;
            case 7: {
                const int v = std::vector<int>{203, 213, 150}[static_cast<size_t>(wahl(3))];
                b.ch('A').i16(v);
                for (int j = wahl(3); j >= 0; --j)
                    rec(b, v, Rec{breite(), wahl(50), wahl(50) + 1, flags(), text(), static_cast<int16_t>(wahl(9)),
                                  static_cast<int16_t>(wahl(9))});
                break;
            }
            default:
                for (int j = wahl(5); j >= 0; --j) b.ch(static_cast<char>(wahl(4) == 0 ? wahl(256) : wahl(3)));
            }
        }
        std::string daten = b.data();
        if (wahl(4) == 0) daten.resize(daten.size() - std::min(daten.size() - kopf_ende, static_cast<size_t>(wahl(12))));
        Referenz r{daten};
        const auto [soll, kaputt] = r.lesen();
        SCOPED_TRACE("file " + std::to_string(n) + ", version " + std::to_string(version));
        // Sometimes into a track that holds a point already.
        draw::reset_state();
        const int32_t vorher = wahl(4) == 0 ? 1 : 0;
        if (vorher) track_setzen({punkt(5, 6, 7)});
        boxes->asked.clear();
        lesen(dir.write("r.t", daten));
        const draw::DrawState& d = draw::state();
        ASSERT_EQ(d.trackp_max + 1, vorher + static_cast<int32_t>(soll.size()));
        ASSERT_EQ(d.trackp.size(), vorher + soll.size());
        if (vorher) EXPECT_EQ(tp(0).lat, 5);
        for (size_t i = 0; i < soll.size(); ++i) {
            const draw::trackp_rec& p = tp(vorher + static_cast<int32_t>(i));
            ASSERT_EQ((Referenz::Punkt{p.lat, p.lon, p.time, p.seg_start, p.trk_start, p.text, p.alt, p.pulse}),
                      soll[i]) << "point " << i;
        }
        EXPECT_EQ(meldungen(), kaputt ? std::vector<std::string>{dir.file("r.t") + "\r\n" + app::res_txt(2430)}
                                      : std::vector<std::string>{});
        (kaputt ? gemeldet : ganz)++;
    }
    // The files are of both kinds: read whole (many of them by a repair) and reported.
    EXPECT_GT(ganz, 100);
    EXPECT_GT(gemeldet, 100);
}

TEST_F(TrackTest, FilesThatAreNotTakenInLeaveTheTrackAsItWas) {
    struct Case {
        const char* was;
        std::string daten;
        int text;      // the message after the path; 0: the frame's error message
        int icon;
    };
    const Case faelle[] = {
        {"empty file", "", 2380, platform::vbCritical},
        {"other header", "PELmoro tracx\xCB\x00\x00\x00", 2380, platform::vbCritical},
        {"newer version", kopf(214, "new").data() + "T", 2390, platform::vbExclamation},
        {"negative title length", Bytes().raw("PELmoro track").i16(203).i16(-1).data(), 0,
         platform::vbCritical},
    };
    for (const Case& c : faelle) {
        SCOPED_TRACE(c.was);
        track_setzen({punkt(5, 6, 100)});
        app::state().zeich_einst.zeich_st.track_titel = "kept";
        boxes->asked.clear();
        lesen(dir.write("x.t", c.daten));
        ASSERT_EQ(meldungen().size(), 1u);
        if (c.text) EXPECT_EQ(boxes->asked[0].text, dir.file("x.t") + "\r\n" + app::res_txt(c.text));
        else EXPECT_NE(boxes->asked[0].text.find(" in D_T_Lesen_click"), std::string::npos);
        EXPECT_EQ(boxes->asked[0].flags & 0x70, c.icon);
        EXPECT_EQ(draw::state().trackp_max, 0);
        EXPECT_EQ(tp(0).lat, 5);
        EXPECT_EQ(app::state().zeich_einst.zeich_st.track_titel, "kept");
        EXPECT_EQ(app::state().job_datei, "");
    }
}

TEST_F(TrackTest, GarbageNeverCrashesOrLeavesSpareElements) {
    std::mt19937 zufall(19);
    for (int lauf = 0; lauf < 300; ++lauf) {
        draw::reset_state();
        boxes->asked.clear();
        Bytes b = kopf(150 + static_cast<int>(zufall() % 70), "g");
        const size_t n = zufall() % 200;
        for (size_t k = 0; k < n; ++k) b.ch(static_cast<char>(zufall() % 256));
        lesen(dir.write("g.t", b.data()));
        const draw::DrawState& d = draw::state();
        EXPECT_GE(d.trackp_max, -1);
        EXPECT_EQ(d.trackp.size(), static_cast<size_t>(d.trackp_max + 1));
        EXPECT_LE(meldungen().size(), 1u);
    }
}

TEST_F(TrackTest, AMissingFileIsReported) {
    lesen(dir.file("none.t"));
    EXPECT_EQ(meldungen(), std::vector<std::string>{dir.file("none.t") + "\r\n" + app::res_txt(8600)});
    EXPECT_EQ(draw::state().trackp_max, -1);
}

// --- The writer ---

TEST_F(TrackTest, ATrackWithoutPulsesIsWrittenAsVersion203) {
    track_setzen({punkt(100, -200, 3000, "a", 50), punkt(110, -210, 3060, "", draw::alt_none)});
    draw::state().trackp[1].seg_start = -1;
    app::state().zeich_einst.zeich_st.track_titel = "Walk";
    ASSERT_TRUE(schreiben(dir.file("w.t")));
    Bytes e = kopf(203, "Walk");
    e.ch('T').i32(100).i32(-200).i32(3000).ch(3).txt("a").i16(50);
    e.ch('T').i32(110).i32(-210).i32(3060).ch(1).txt("").i16(keine);
    EXPECT_EQ(dir.read("w.t"), e.data());
    EXPECT_EQ(app::headless_job_windows().op2_anz, app::res_txt(2490, " 2"));
}

// The default title only stands in the box until the user types one: the file gets no title,
// and reading it shows the default title again (in the language of the moment).
TEST_F(TrackTest, TheDefaultTitleIsNotWrittenAsTheFilesTitle) {
    testsupport::ShippedTextsFolder texte;
    for (const int16_t sprache : {int16_t{0}, int16_t{1}}) {
        SCOPED_TRACE(sprache);
        app::state().sprache = sprache;
        track_setzen({punkt(100, -200, 3000, "a", 50)});
        app::state().zeich_einst.zeich_st.track_titel = app::res_txt(1330);
        const std::string datei = "d" + std::to_string(sprache) + ".t";
        ASSERT_TRUE(schreiben(dir.file(datei)));
        Bytes e = kopf(203, "");
        e.ch('T').i32(100).i32(-200).i32(3000).ch(3).txt("a").i16(50);
        EXPECT_EQ(dir.read(datei), e.data());
        track_setzen({});
        lesen(dir.file(datei));
        EXPECT_EQ(app::state().zeich_einst.zeich_st.track_titel, app::res_txt(1330));
    }
    app::state().sprache = 0;
}

TEST_F(TrackTest, OnePulseAnywhereMakesEveryRecordCarryOne) {
    track_setzen({punkt(1, 2, 3), punkt(4, 5, 6), punkt(7, 8, 9, "", 0, 140)});
    app::state().mark_von = 0;
    app::state().mark_bis = 1;
    ASSERT_TRUE(schreiben(dir.file("p.t"), "B"));
    Bytes e = kopf(213, "");
    e.ch('T').i32(1).i32(2).i32(3).ch(3).txt("").i16(keine).i16(keine);
    e.ch('T').i32(4).i32(5).i32(6).ch(0).txt("").i16(keine).i16(keine);
    EXPECT_EQ(dir.read("p.t"), e.data());
}

TEST_F(TrackTest, WriteAndReadKeepEveryField) {
    std::vector<draw::trackp_rec> pts = {
        punkt(1073741824, -2147483647 - 1, 2147000000, "Start \xE4", 8848, 180),
        punkt(-5, 6, 0, "", draw::alt_none, draw::pulse_none),
        punkt(-1073741824, 2147483647, -86400, std::string(300, 'x'), -400, 0),
        punkt(9, 10, 1234567, "end", 0, 1),
    };
    track_setzen(pts);
    draw::DrawState& d = draw::state();
    d.trackp[1].seg_start = -1;
    d.trackp[2].trk_start = 3; // a track in its own colour
    d.trackp[3].seg_start = -1;
    d.trackp[3].trk_start = 1;
    ASSERT_TRUE(schreiben(dir.file("r.t")));
    // The date without a time of day holds the stored value afterwards.
    EXPECT_EQ(tp(2).time, 2147397248);
    const std::vector<draw::trackp_rec> geschrieben = d.trackp;

    draw::reset_state();
    lesen(dir.file("r.t"));
    EXPECT_TRUE(meldungen().empty());
    ASSERT_EQ(d.trackp_max, 3);
    for (int i = 0; i < 4; ++i) {
        const draw::trackp_rec& a = geschrieben[static_cast<size_t>(i)];
        const draw::trackp_rec& b = tp(i);
        EXPECT_EQ(b.lat, a.lat) << i;
        EXPECT_EQ(b.lon, a.lon) << i;
        EXPECT_EQ(b.time, a.time) << i;
        EXPECT_EQ(b.seg_start, a.seg_start) << i;
        EXPECT_EQ(b.trk_start, a.trk_start) << i;
        EXPECT_EQ(b.text, a.text) << i;
        EXPECT_EQ(b.alt, a.alt) << i;
        EXPECT_EQ(b.pulse, a.pulse) << i;
    }
}

TEST_F(TrackTest, SavingIntoAFileWithDataAppendsABlock) {
    track_setzen({punkt(1, 2, 3, "one"), punkt(4, 5, 6)});
    app::state().zeich_einst.zeich_st.track_titel = "First";
    ASSERT_TRUE(schreiben(dir.file("b.t")));
    const std::string erster = dir.read("b.t");
    track_setzen({punkt(7, 8, 9, "", 0, 100)});
    app::state().zeich_einst.zeich_st.track_titel = "Second";
    ASSERT_TRUE(schreiben(dir.file("b.t"), "A"));
    Bytes e;
    e.raw(erster).ch('A').i16(213).ch('T').i32(7).i32(8).i32(9).ch(3).txt("").i16(0).i16(100);
    EXPECT_EQ(dir.read("b.t"), e.data());

    draw::reset_state();
    app::state().zeich_einst.zeich_st.track_titel.clear();
    lesen(dir.file("b.t"));
    ASSERT_EQ(draw::state().trackp_max, 2);
    EXPECT_EQ(tp(2).trk_start, 1);
    EXPECT_EQ(tp(2).seg_start, -1);
    EXPECT_EQ(tp(0).text, "one");
    EXPECT_EQ(app::state().zeich_einst.zeich_st.track_titel, "First");
}

TEST_F(TrackTest, AStoppedSaveKeepsTheOldFileAndIsNotReportedAsDone) {
    dir.write("s.t", "old content");
    track_setzen({punkt(1, 2, 3), punkt(4, 5, 6)});
    model::save_state().track_geaendert = true;
    app::jobs().job_abbruch = 1;
    EXPECT_FALSE(schreiben(dir.file("s.t")));
    EXPECT_EQ(dir.read("s.t"), "old content");
    EXPECT_TRUE(model::save_state().track_geaendert);
    EXPECT_EQ(meldungen(), std::vector<std::string>{app::res_txt(2500)});
}

TEST_F(TrackTest, ALongSaveGoesToTheFileInPiecesAndOnlyWhole) {
    // A file with one block, then a track of several megabytes appended to it.
    track_setzen({punkt(1, 2, 3, "old")});
    ASSERT_TRUE(schreiben(dir.file("long.t")));
    const std::string alt = dir.read("long.t");
    std::vector<draw::trackp_rec> pts;
    for (int32_t i = 0; i < 150000; ++i)
        pts.push_back(punkt(i * 37, -i * 23, 1000000000 + i, i % 1000 == 0 ? "lap" : "", static_cast<int16_t>(i % 3000),
                            static_cast<int16_t>(60 + i % 120)));
    track_setzen(pts);
    auto eintraege = [&] { return dir.entries(); };
    const auto vorher = eintraege();

    // A write that fails after the first megabyte (the file size limit stands in for a full
    // disk): the error named, the old file unchanged, no temporary file left.
    bool fehlgeschlagen_ok = true;
    {
        testsupport::FileSizeLimit grenze(1500000);
        ASSERT_TRUE(grenze.ok());
        fehlgeschlagen_ok = schreiben(dir.file("long.t"));
    }
    EXPECT_FALSE(fehlgeschlagen_ok);
    ASSERT_EQ(meldungen().size(), 1u);
    EXPECT_NE(meldungen()[0].find(dir.file("long.t") + ": the file could not be written"), std::string::npos);
    EXPECT_EQ(dir.read("long.t"), alt);
    EXPECT_EQ(eintraege(), vorher);

    // A save stopped at its last point, after pieces went to the temporary file.
    boxes->asked.clear();
    app::jobs().fortschritt_zeit = platform::Timer(); // the next progress point is the last one
    app::jobs().job_abbruch = 1;
    EXPECT_FALSE(schreiben(dir.file("long.t")));
    app::jobs().job_abbruch = 0;
    EXPECT_EQ(meldungen(), std::vector<std::string>{app::res_txt(2500)});
    EXPECT_EQ(dir.read("long.t"), alt);
    EXPECT_EQ(eintraege(), vorher);

    boxes->asked.clear();
    ASSERT_TRUE(schreiben(dir.file("long.t")));
    EXPECT_TRUE(meldungen().empty());
    EXPECT_EQ(eintraege(), vorher);
    const std::string neu = dir.read("long.t");
    ASSERT_GT(neu.size(), size_t{2} << 20);
    EXPECT_EQ(neu.substr(0, alt.size()), alt);
    draw::reset_state();
    lesen(dir.file("long.t"));
    ASSERT_EQ(draw::state().trackp_max, static_cast<int32_t>(pts.size()));
    EXPECT_EQ(tp(0).text, "old");
    for (size_t i = 0; i < pts.size(); ++i) {
        const draw::trackp_rec& g = tp(static_cast<int32_t>(i) + 1);
        if (g.lat != pts[i].lat || g.lon != pts[i].lon || g.time != pts[i].time || g.alt != pts[i].alt ||
            g.pulse != pts[i].pulse || g.text != pts[i].text) {
            ADD_FAILURE() << "point " << i << " differs";
            break;
        }
    }
}

TEST_F(TrackTest, OnlyACompleteSaveOfTheWholeTrackMarksItSaved) {
    struct Case { const char* buchst; int32_t von, bis; bool gespeichert; };
    for (const Case c : {Case{"", 0, 0, true}, Case{"B", 0, 2, true}, Case{"B", 0, 1, false},
                         Case{"B", 1, 2, false}, Case{"BA", 0, 2, true}}) {
        SCOPED_TRACE(std::string(c.buchst) + " " + std::to_string(c.von) + ".." + std::to_string(c.bis));
        track_setzen({punkt(1, 2, 3), punkt(4, 5, 6), punkt(7, 8, 9)});
        if (platform::file_exists(dir.file("c.t"))) platform::remove_file(dir.file("c.t"));
        app::state().mark_von = c.von;
        app::state().mark_bis = c.bis;
        model::save_state().track_geaendert = true;
        ASSERT_TRUE(schreiben(dir.file("c.t"), c.buchst));
        EXPECT_EQ(model::save_state().track_geaendert, !c.gespeichert);
    }
}

TEST_F(TrackTest, AStaleMarkedRangeIsCutToThePointsThatExist) {
    track_setzen({punkt(1, 2, 3), punkt(4, 5, 6)});
    app::state().mark_von = 1;
    app::state().mark_bis = 40;
    ASSERT_TRUE(schreiben(dir.file("m.t"), "B"));
    Bytes e = kopf(203, "");
    e.ch('T').i32(4).i32(5).i32(6).ch(0).txt("").i16(keine);
    EXPECT_EQ(dir.read("m.t"), e.data());
}

TEST_F(TrackTest, TheTrackDateOptionDatesTheFileByItsFirstTime) {
    app::state().zeich_einst.datei_trackdatum = true;
    track_setzen({punkt(1, 2, 0), punkt(4, 5, 1000000000)});
    ASSERT_TRUE(schreiben(dir.file("d.t")));
    const platform::Date lokal = app::time_to_local(1000000000);
    std::tm tm{};
    tm.tm_year = platform::Year(lokal) - 1900;
    tm.tm_mon = platform::Month(lokal) - 1;
    tm.tm_mday = platform::Day(lokal);
    tm.tm_isdst = -1;
    EXPECT_EQ(platform::file_mtime(dir.file("d.t")).value_or(0), static_cast<double>(std::mktime(&tm)));

    // A track without any time keeps the date the file got when it was written.
    track_setzen({punkt(1, 2, 0)});
    const double vorher = static_cast<double>(std::time(nullptr));
    ASSERT_TRUE(schreiben(dir.file("e.t")));
    EXPECT_GE(platform::file_mtime(dir.file("e.t")).value_or(0), vorher - 5);
}

// --- The frame ---

TEST_F(TrackTest, AnUnknownFormatKeyReadsAndWritesNothing) {
    lesen(dir.write("u.xyz", "data"), "NoSuch");
    EXPECT_EQ(meldungen(), std::vector<std::string>{app::res_txt(2480, dir.file("u.xyz"))});
    EXPECT_EQ(draw::state().trackp_max, -1);
    EXPECT_EQ(app::state().job_datei, "");
    EXPECT_EQ(app::state().zeich_einst.zeich_st.zeigen_t.value, 0);
    EXPECT_TRUE(app::state().zeich_einst.zeich_st.track_titel_visible);

    boxes->asked.clear();
    track_setzen({punkt(1, 2, 3)});
    EXPECT_FALSE(schreiben(dir.file("u.out"), "", "NoSuch"));
    EXPECT_EQ(meldungen(), std::vector<std::string>{app::res_txt(2480, dir.file("u.out"))});
    EXPECT_FALSE(platform::file_exists(dir.file("u.out")));
    // A key whose sections are not built takes the same path.
    const formats::TrackFormatEintrag alt = formats::register_track_format({"Leer", {}, {}, false});
    boxes->asked.clear();
    EXPECT_FALSE(schreiben(dir.file("u.out"), "", "Leer"));
    EXPECT_EQ(meldungen().size(), 1u);
    boxes->asked.clear();
    lesen(dir.write("u.leer", "x"), "Leer");
    EXPECT_EQ(meldungen(), std::vector<std::string>{app::res_txt(2480, dir.file("u.leer"))});
    formats::register_track_format(alt);
}

TEST_F(TrackTest, TheReadersEndsSetThePanelAndTheTrack) {
    app::AppState& a = app::state();
    a.zeich_einst.zeich_status = 1;
    a.zeich_einst.zeich_st.quer_auto.value = 1;
    a.mark_von = 2;
    a.mark_bis = 5;
    a.zeich_einst.track_edit_aktiv = true;
    const uint64_t vorher = draw::auswert_stand().aufrufe;
    // A highlight of the track before: the reader drops it (style 0 with the range 0, 0).
    draw::MarkBereichStand& st = draw::mark_bereich_stand();
    st = draw::MarkBereichStand{7, 8, 7, 8, true};
    Bytes b = kopf(203, "");
    rec(b, 203, Rec{0, 0, 1000, 0, "", 0, 0});
    rec(b, 203, Rec{0, 11930465, 1060, 0, "", 0, 0});
    lesen(dir.write("e.t", b.data()));

    // The editing mode ended before the reading.
    EXPECT_FALSE(a.zeich_einst.track_edit_aktiv);
    EXPECT_EQ(draw::auswert_stand().aufrufe, vorher + 2);
    EXPECT_EQ(st.gefragt_von, 0);
    EXPECT_EQ(st.gefragt_bis, 0);
    EXPECT_FALSE(st.hervorgehoben);
    draw::reset_mark_bereich();
    const app::ZeichStControls& z = a.zeich_einst.zeich_st;
    EXPECT_EQ(z.track_titel, app::res_txt(1330));
    EXPECT_TRUE(z.track_titel_visible);
    EXPECT_EQ(z.zeigen_t.value, 1);
    EXPECT_EQ(z.quer.value, 2);
    EXPECT_FALSE(z.OK_alle.visible);
    EXPECT_FALSE(z.OSM_Web_do_enabled);
    EXPECT_FALSE(model::save_state().zeich_st_OK1_enabled);
    EXPECT_EQ(draw::state().head_neu, -1);
    EXPECT_EQ(a.mark_von, 0);
    EXPECT_EQ(a.mark_bis, 0);
    EXPECT_EQ(a.job_datei, "");
    EXPECT_NEAR(tp(1).cum_dist, 111.32, 0.01);
    EXPECT_EQ(tp(1).cum_time, 60);
    EXPECT_EQ(model::standin().datei_job_aktiv, 0);
}

TEST_F(TrackTest, ReadingEndsARunningTrimWithItsPointsBackAndDropsTheUndoCopy) {
    app::AppState& a = app::state();
    draw::DrawState& d = draw::state();
    // A trim took the copy of three points and has removed one of them.
    d.trackp = {draw::trackp_rec{}, draw::trackp_rec{}, draw::trackp_rec{}};
    d.trackp[0].trk_start = 1;
    d.trackp[1].lat = 5;
    d.trackp[2].lat = 7;
    d.trackp_max = 2;
    d.track_namen = {"old"};
    d.track_max = 0;
    draw::track_loeschen(draw::tl_trim_kopie);
    d.trackp.erase(d.trackp.begin() + 1);
    d.trackp_max = 1;
    a.zeich_einst.track_edit_aktiv = true;
    a.zeich_einst.trim_aktiv = true;
    Bytes b = kopf(203, "");
    rec(b, 203, Rec{0, 0, 1000, 0, "", 0, 0});
    rec(b, 203, Rec{0, 11930465, 1060, 0, "", 0, 0});
    lesen(dir.write("t.t", b.data()));
    // The trim's points came back and the file's two points follow them.
    EXPECT_FALSE(a.zeich_einst.trim_aktiv);
    ASSERT_EQ(d.trackp_max, 4);
    EXPECT_EQ(tp(1).lat, 5);
    EXPECT_EQ(tp(2).lat, 7);
    EXPECT_EQ(tp(4).lon, 11930465);
    // No undo can bring back the track from before the reading.
    EXPECT_EQ(d.trackp_kopie_max, -1);
    EXPECT_FALSE(d.rueckgaengig_an);
}

TEST_F(TrackTest, ASecondFileExtendsTheTitleAndNamesByFile) {
    app::state().zeich_einst.trackname_datei = true;
    Bytes b = kopf(203, "Hills");
    rec(b, 203, r1);
    rec(b, 203, r3);
    lesen(dir.write("hills.t", b.data()));
    EXPECT_EQ(tp(0).text, "hills");

    Bytes c = kopf(203, "Lake");
    rec(c, 203, Rec{1, 2, 3, 0, "named", 0, 0});
    rec(c, 203, r1);
    lesen(dir.write("lake.t", c.data()));
    Bytes one = kopf(203, "  ");
    rec(one, 203, r1);
    lesen(dir.write("one.t", one.data()));

    ASSERT_EQ(draw::state().trackp_max, 4);
    EXPECT_EQ(tp(2).text, "named");
    EXPECT_EQ(tp(2).trk_no, 1);
    EXPECT_EQ(tp(4).text, "") << "a file of one point is not named";
    EXPECT_EQ(tp(4).trk_no, 2);
    EXPECT_EQ(app::state().zeich_einst.zeich_st.track_titel, "Hills & Lake &   ");
}

TEST_F(TrackTest, TheArrayGrowsInStepsAndIsCutToItsPoints) {
    Bytes b = kopf(203, "Long");
    for (int i = 0; i < 2500; ++i) rec(b, 203, Rec{i, -i, 1000 + i, 0, "", 0, 0});
    lesen(dir.write("long.t", b.data()));
    lesen(dir.file("long.t"));
    const draw::DrawState& d = draw::state();
    ASSERT_EQ(d.trackp_max, 4999);
    EXPECT_EQ(d.trackp.size(), 5000u);
    EXPECT_EQ(tp(2500).lat, 0);
    EXPECT_EQ(tp(2500).trk_start, 1);
    EXPECT_EQ(tp(2500).trk_no, 1);
    EXPECT_EQ(tp(4999).cum_time, 2499);
    EXPECT_EQ(app::headless_job_windows().op2_anz, app::res_txt(2410, " 2500"));
}

TEST_F(TrackTest, AStopWhileReadingKeepsThePointsReadSoFar) {
    Bytes b = kopf(203, "Stop");
    for (int i = 0; i < 10; ++i) rec(b, 203, Rec{i, i, 1000 + i, 0, "", 0, 0});
    app::jobs().job_abbruch = 1;
    lesen(dir.write("stop.t", b.data()));
    EXPECT_EQ(meldungen(), std::vector<std::string>{app::res_txt(2420)});
    EXPECT_EQ(draw::state().trackp_max, 0);
    EXPECT_EQ(draw::state().trackp.size(), 1u);
}

TEST_F(TrackTest, AFileWithWaypointsKeepsItsPathAndSaysSo) {
    const formats::TrackFormatEintrag alt = formats::register_track_format(
        {"Test", [](formats::TrackLeseJob& job) {
             formats::punkt_anhaengen(job);
             job.wegpunkte = true;
             return formats::TrackLeseEnde::A;
         }, {}, false});
    lesen(dir.write("w.gpx", ""), "Test");
    formats::register_track_format(alt);
    EXPECT_EQ(app::state().job_datei, dir.file("w.gpx"));
    EXPECT_FLOAT_EQ(app::headless_job_windows().op2_faktor, 1.7f);
    EXPECT_EQ(app::headless_job_windows().op2_anz2, app::res_txt(2415));
}

TEST_F(TrackTest, AnErrorInASectionRestoresFormatAndDatumAndRunsEndB) {
    geo::GeoState& g = geo::state();
    const int16_t posform = g.posform, datum = g.datum;
    const formats::TrackFormatEintrag alt = formats::register_track_format(
        {"Test",
         [](formats::TrackLeseJob& job) -> formats::TrackLeseEnde {
             formats::punkt_anhaengen(job);
             formats::punkt_anhaengen(job);
             geo::state().posform = 3;
             geo::state().datum = 0;
             throw platform::Error("broken");
         },
         [](formats::TrackSchreibJob& job) {
             geo::state().posform = 3;
             geo::state().datum = 0;
             job.daten = "partial";
             throw platform::Error("broken");
         },
         false});
    dir.write("f.t", "old");
    lesen(dir.file("f.t"), "Test");
    EXPECT_EQ(g.posform, posform);
    EXPECT_EQ(g.datum, datum);
    EXPECT_EQ(draw::state().trackp_max, 1);
    EXPECT_EQ(draw::state().trackp.size(), 2u);
    EXPECT_EQ(app::state().zeich_einst.zeich_st.zeigen_t.value, 1);
    EXPECT_EQ(meldungen(), std::vector<std::string>{"broken in D_T_Lesen_click"});

    boxes->asked.clear();
    EXPECT_FALSE(schreiben(dir.file("f.t"), "", "Test"));
    formats::register_track_format(alt);
    EXPECT_EQ(g.posform, posform);
    EXPECT_EQ(g.datum, datum);
    EXPECT_EQ(dir.read("f.t"), "old");
    EXPECT_EQ(meldungen(), std::vector<std::string>{"broken in D_T_Schreiben"});
    EXPECT_EQ(model::standin().datei_job_aktiv, 0);
}

TEST(Gaenseweg, RemovesTheQuotesOfOneField) {
    struct Case { const char* ein; const char* aus; };
    for (const Case c : {Case{"\"a\"\"b\"", "a\"b"}, Case{"a\"\"b", "a\"\"b"}, Case{"\"\"", ""},
                         Case{"\"", "\""}, Case{"", ""}, Case{"\"\"\"\"", "\""},
                         Case{"\"x\"\"\"", "x\""}, Case{"\"open", "\"open"}}) {
        EXPECT_EQ(formats::gaenseweg(c.ein), c.aus) << c.ein;
    }
}

} // namespace

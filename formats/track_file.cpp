#include "formats/track_file.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/helpers.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/trackpoints.h"
#include "formats/jobs.h"
#include "platform/binary.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/text.h"

namespace formats {

namespace {

constexpr const char* kopf_text = "PELmoro track";
constexpr size_t kopf_laenge = 13;
constexpr int16_t version_neueste = 213;
constexpr int16_t version_marker = 203;  // from here on records begin with a marker byte
constexpr int16_t version_text = 200;    // from here on records carry a text
// The bytes "A", 0xCB, 0x00, "T" (a block of version 203 that a later program appended to an
// old file) read as the latitude of a record without marker.
constexpr int32_t lat_anhang_marker = 1409338177;
constexpr int64_t lat_grenze = 1073741824; // 90 degrees in semicircles
constexpr int32_t zeit_keine = 2147483647;
constexpr int txt_nicht_lesbar = 8600; // the file cannot be read

constexpr int txt_reparatur = 10031;   // the repair search runs, with the records tried

// How one pass over the file ended.
enum class Lauf { fertig, beschaedigt, marker_falsch, gestoppt };

uint64_t g_records_gezaehlt = 0;
uint64_t g_plaetze_gemerkt = 0;
std::function<void()> g_beobachter;

// The repair's look for a stop. Its tries are short, and most end before a record is whole,
// where the reader's progress step would come; so every place read counts, the stop flag is
// looked at each time, and every track_halt_abstand places the window events run, which
// deliver a click on Cancel. The texts a reading takes in count too: long ones cost more than
// the places, so the events also run once track_halt_bytes of texts came in since their last
// run. The clock is read only then, for the status once a second.
struct ReparaturHalt {
    uint32_t zaehler = 0;
    size_t text_bytes = 0; // of the texts taken in since the events last ran
    bool gemeldet = false; // text 2420 shown
    bool suche = true;     // the search runs (else the second reading of the try that won)
    int32_t versucht = 0;  // the search's records tried
    int32_t gesamt = 0;    // the records it can try

    // Text 2420, once.
    void melden() {
        if (gemeldet) return;
        gemeldet = true;
        platform::MsgBox(app::res_txt(2420), platform::vbCritical);
    }
    // True when the user has stopped the job (text 2420 shown).
    bool gestoppt(const TrackLeseJob& job, size_t pos) {
        if (++zaehler >= track_halt_abstand || text_bytes >= track_halt_bytes) {
            zaehler = 0;
            text_bytes = 0;
            if (fortschritt_faellig()) {
                fortschritt_merken();
                if (suche) {
                    if (gesamt > 0) app::op_balken(static_cast<float>(versucht) / static_cast<float>(gesamt));
                    app::op_anz(app::res_txt(txt_reparatur, zahl(versucht)));
                } else {
                    if (job.laenge > 0) app::op_balken(static_cast<float>(static_cast<double>(pos) / job.laenge));
                    app::op_anz(app::res_txt(2410, zahl(job.punkte)));
                }
            }
            platform::DoEvents();
        }
        if (app::jobs().job_abbruch == 0) return false;
        melden();
        return true;
    }
};

// An int16 length field holds at most 32767 characters.
std::string bis_32767(const std::string& s) {
    return s.size() > 32767 ? s.substr(0, 32767) : s;
}

// How the reading from one place of the file went on: the records it read from there and how
// it ended.
struct Verlauf {
    int32_t records = 0;
    Lauf ende = Lauf::fertig;
};

// The repair search's memory. A try reads from a record start in the layout with texts; where
// it reaches a place that an earlier try has read from in the same version, it goes on
// exactly as that try went on, to the same end. So every place is read once in the search,
// whatever the number of tries, and each try is known from the record it begins with up to
// the first place read before.
struct Suche {
    std::unordered_map<uint64_t, Verlauf> bekannt; // by place and version
    std::vector<std::pair<uint64_t, int32_t>> gelesen; // this try's places and its count there
    std::optional<Verlauf> weiter;                     // how the try goes on from a known place

    static uint64_t schluessel(size_t pos, int16_t ver) {
        return static_cast<uint64_t>(pos) << 16 | static_cast<uint16_t>(ver);
    }
};

// How a pass looks for a stop: through the reader's progress step or through the repair's
// (halt).
enum class Halt { fortschritt, reparatur };

// One pass over the records from the reader's position, in version ver until the repair point;
// ver ends as the version in force where the pass stopped. anfaenge, when given, gets the file
// position of every record read (a repair starts again at one of them). With suche (a try of
// the repair search) the texts are passed over, not kept, and the pass stops at a place an
// earlier try has read from. A pass stopped by the user keeps its points.
Lauf records_lesen(platform::BinReader& f, TrackLeseJob& job, int16_t& ver, int32_t reparatur,
                   std::vector<size_t>* anfaenge, Suche* suche = nullptr, Halt art = Halt::fortschritt,
                   ReparaturHalt* halt = nullptr) {
    draw::DrawState& d = draw::state();
    // A try of the search counts its points without storing them: the forward reading stays
    // in the array meanwhile.
    draw::trackp_rec arbeit;
    auto anhaengen = [&]() -> draw::trackp_rec& {
        if (!suche) return punkt_anhaengen(job);
        ++job.punkte;
        return arbeit;
    };
    auto entfernen = [&] {
        if (suche) --job.punkte;
        else punkt_entfernen(job);
    };
    while (true) {
        if (art == Halt::reparatur && halt->gestoppt(job, f.pos())) return Lauf::gestoppt;
        if (job.punkte == reparatur) ver = version_text;
        if (anfaenge) anfaenge->push_back(f.pos());
        if (suche) {
            const uint64_t k = Suche::schluessel(f.pos(), ver);
            const auto it = suche->bekannt.find(k);
            if (it != suche->bekannt.end()) {
                suche->weiter = it->second;
                return it->second.ende;
            }
            suche->gelesen.emplace_back(k, job.punkte);
        }
        ++g_records_gezaehlt;
        if (g_beobachter) g_beobachter();
        // The marker (several in a row when blocks follow one another).
        bool marker_lesen = ver >= version_marker;
        while (true) {
            if (marker_lesen) {
                if (f.at_end()) return Lauf::fertig;
                const uint8_t m = f.u8();
                if (m == 'A') {
                    job.erster_punkt = false;
                    if (f.remaining() < 2) return Lauf::fertig;
                    ver = f.i16();
                    marker_lesen = ver >= version_marker;
                    continue;
                }
                if (m != 'T') return Lauf::marker_falsch;
            }
            // An incomplete record at the end is dropped; while a repair is tried, it means the
            // layout is wrong (a file of whole records ends at a record's end).
            if (f.remaining() < 8) return f.remaining() == 0 || reparatur < 0 ? Lauf::fertig : Lauf::beschaedigt;
            const size_t p8 = f.pos();
            const int32_t lat = f.i32();
            const int32_t lon = f.i32();
            if (ver < version_marker && lat >= lat_anhang_marker) {
                ver = version_marker;
                f.seek(p8);
                marker_lesen = true;
                continue;
            }
            // The record's remaining fixed fields; a file cut inside them drops the record.
            // While a repair is tried, a record the file cannot hold means the layout is wrong.
            const Lauf kurz = reparatur >= 0 ? Lauf::beschaedigt : Lauf::fertig;
            const size_t rest = 5 + (ver >= version_text ? 2 : 0);
            if (f.remaining() < rest) return kurz;
            draw::trackp_rec& p = anhaengen();
            p.lat = lat;
            p.lon = lon;
            p.time = f.i32();
            if (p.time == zeit_keine) p.time = 0;
            const uint8_t flags = f.u8();
            if (flags > 15 || p.time < 0 || std::llabs(static_cast<int64_t>(p.lat)) > lat_grenze) {
                entfernen();
                return Lauf::beschaedigt;
            }
            p.seg_start = (flags & 1) || !job.erster_punkt ? -1 : 0;
            p.trk_start = static_cast<int16_t>(flags >> 1);
            if (p.trk_start == 0 && !job.erster_punkt) p.trk_start = 1;
            p.scr_x = 0;
            p.trk_no = d.track_max;
            if (ver >= version_text) {
                const int16_t n = f.i16();
                if (n < 0) {
                    entfernen();
                    return Lauf::beschaedigt;
                }
                if (f.remaining() < static_cast<size_t>(n)) {
                    entfernen();
                    return kurz;
                }
                if (suche) {
                    f.seek(f.pos() + static_cast<size_t>(n));
                } else {
                    p.text = f.bytes(static_cast<size_t>(n));
                    if (halt) halt->text_bytes += static_cast<size_t>(n);
                }
            }
            const size_t zahlen = (ver >= version_marker ? 2 : 0) + (ver >= version_neueste ? 2 : 0);
            if (f.remaining() < zahlen) {
                entfernen();
                return kurz;
            }
            p.alt = ver >= version_marker ? f.i16() : draw::alt_none;
            p.pulse = ver >= version_neueste ? f.i16() : draw::pulse_none;
            job.erster_punkt = true;
            if (art == Halt::fortschritt && track_lese_fortschritt(job, static_cast<double>(f.pos())))
                return Lauf::fertig;
            break;
        }
    }
}

} // namespace

uint64_t track_records_gezaehlt() { return g_records_gezaehlt; }

uint64_t track_plaetze_gemerkt() { return g_plaetze_gemerkt; }

void track_records_beobachten(std::function<void()> beobachter) { g_beobachter = std::move(beobachter); }

TrackLeseEnde track_file_lesen(TrackLeseJob& job) {
    app::AppState& a = app::state();
    draw::DrawState& d = draw::state();
    std::string& titel_box = a.zeich_einst.zeich_st.track_titel;
    platform::BinReader f;
    if (!f.load(a.job_datei)) {
        track_datei_meldung(txt_nicht_lesbar, platform::vbCritical);
        return TrackLeseEnde::B;
    }

    if (f.size() < kopf_laenge || f.bytes(kopf_laenge) != kopf_text) {
        track_datei_meldung(2380, platform::vbCritical);
        return TrackLeseEnde::B;
    }
    if (f.remaining() < 4) {
        track_datei_meldung(2430, platform::vbCritical);
        return TrackLeseEnde::B;
    }
    const int16_t version = f.i16();
    if (version > version_neueste) {
        track_datei_meldung(2390, platform::vbExclamation);
        return TrackLeseEnde::B;
    }
    const int16_t n = f.i16();
    // A negative title length is an error of the file, reported by the frame.
    if (n < 0) throw platform::Error(app::res_txt(2430));
    if (f.remaining() < static_cast<size_t>(n)) {
        track_datei_meldung(2430, platform::vbCritical);
        return TrackLeseEnde::B;
    }
    const std::string titel = f.bytes(static_cast<size_t>(n));
    titel_box = d.trackp_max < 0 ? titel : titel_box + " & " + titel;
    if (platform::Trim(titel_box).empty()) titel_box = app::res_txt(1330);
    sanduhr(true);
    job.laenge = static_cast<double>(f.size());
    // Room for the points the file can hold (a record has at least 18 bytes), so that a
    // long track is not copied again and again while the array grows.
    d.trackp.reserve(static_cast<size_t>(d.trackp_max + 1) + f.size() / 18 + 1);
    app::op_anz("");

    const size_t basis = static_cast<size_t>(d.trackp_max + 1);
    std::vector<size_t> anfaenge;
    int16_t ver = version;
    Lauf lauf = records_lesen(f, job, ver, -1, &anfaenge);
    // An old file whose later records carry texts: the switch to the layout with texts is
    // searched backwards, one record earlier on each try, until a try reads the whole file.
    // The records before the switch read the same on every try, so a try keeps them and
    // starts at the record where the switch is tried. A header of version 200 or above
    // already reads texts, where the switch changes nothing.
    //
    // A try at the wrong record reads misaligned bytes, which may look like an append marker
    // and then give a wrong marker byte: that try only failed, and the search goes on. When
    // no try reads the whole file, the reading with the most records stays: the forward one
    // unless a try read more (a tie keeps the earlier reading), and nothing of the others.
    //
    // The tries only count (see Suche); the reading that wins is read again in full.
    if (lauf != Lauf::fertig && lauf != Lauf::marker_falsch && ver < version_marker &&
        version < version_text) {
        const int32_t gelesen = job.punkte;
        // The reading with the most records so far: its repair point (the forward reading's
        // is its record count), its count and how it ended.
        int32_t beste = gelesen;
        int32_t beste_punkte = gelesen;
        Lauf beste_lauf = lauf;
        ReparaturHalt halt;
        halt.gesamt = gelesen;
        // The search's progress bar begins anew.
        app::job_windows().op_cls();
        bool gestoppt = false;
        Suche suche;
        // Room for about two places per record: a table that grows doubles at once, which
        // for millions of places would hold up the search longer than a stop may wait.
        suche.bekannt.reserve(2 * static_cast<size_t>(gelesen));
        for (int32_t reparatur = std::max(gelesen - 1, 0);; --reparatur) {
            job.punkte = reparatur;
            job.erster_punkt = reparatur > 0;
            f.seek(anfaenge[static_cast<size_t>(reparatur)]);
            ver = version;
            suche.gelesen.clear();
            suche.weiter.reset();
            halt.versucht = gelesen - reparatur;
            Lauf l = records_lesen(f, job, ver, reparatur, nullptr, &suche, Halt::reparatur, &halt);
            int32_t punkte = job.punkte;
            // A stop ends the search with the readings so far; the stopped try is cut short
            // and does not count.
            gestoppt = l == Lauf::gestoppt;
            if (gestoppt) break;
            if (suche.weiter) {
                punkte += suche.weiter->records;
                l = suche.weiter->ende;
            }
            // A try that reads to the end of the file is the repair.
            if (l == Lauf::fertig || punkte > beste_punkte) {
                beste = reparatur;
                beste_punkte = punkte;
                beste_lauf = l;
            }
            if (l == Lauf::fertig || reparatur == 0) break;
            // The try's places, for the tries after it. A long try has many: noting them is
            // work of the search as reading them is, and the stop is looked for at each.
            for (const auto& [k, n] : suche.gelesen) {
                suche.bekannt[k] = Verlauf{punkte - n, l};
                ++g_plaetze_gemerkt;
                gestoppt = halt.gestoppt(job, f.pos());
                if (gestoppt) break;
            }
            if (gestoppt) break;
        }
        // The search is over: its status and bar go, so that no count that stopped short stands
        // behind the box that follows or beside the second reading's own progress.
        app::job_windows().op_cls();
        app::op_anz("");
        // The points of the reading that wins: the forward reading's up to its repair point,
        // then those of its try, read again with their texts; a stop while it is read keeps
        // its points read so far. A stop in the search keeps the forward reading, whose points
        // stand in the array as they were read, so that it takes effect at once.
        if (gestoppt) beste = gelesen;
        d.trackp_max = static_cast<int32_t>(basis) - 1 + beste;
        job.punkte = beste;
        job.erster_punkt = beste > 0;
        if (beste < gelesen) {
            f.seek(anfaenge[static_cast<size_t>(beste)]);
            ver = version;
            halt.suche = false;
            records_lesen(f, job, ver, beste, nullptr, nullptr, Halt::reparatur, &halt);
        }
        // A stop at any moment of the repair ends it as a stopped reading: the stop is said
        // once, and the reading stays without a word of damage.
        if (gestoppt || app::jobs().job_abbruch != 0) {
            halt.melden();
            lauf = Lauf::fertig;
        } else {
            lauf = beste_lauf;
        }
    }
    if (lauf != Lauf::fertig) track_datei_meldung(2430, platform::vbCritical);
    track_lese_schluss(job);
    return TrackLeseEnde::A;
}

void track_file_schreiben(TrackSchreibJob& job) {
    const app::AppState& a = app::state();
    draw::DrawState& d = draw::state();

    // An existing file is kept: a new block goes after its last byte.
    std::string alt;
    if (datei_fortsetzen(a.job_datei) && !platform::read_file(a.job_datei, alt))
        throw platform::Error(a.job_datei + "\r\n" + app::res_txt(txt_nicht_lesbar));

    bool puls = false;
    for (int32_t i = 0; i <= d.trackp_max && !puls; ++i)
        puls = d.trackp[static_cast<size_t>(i)].pulse != draw::pulse_none;
    const int16_t version = puls ? version_neueste : version_marker;

    platform::BinWriter w;
    w.data() = std::move(alt);
    if (w.data().empty()) {
        const std::string titel = bis_32767(app::datei_titel(a.zeich_einst.zeich_st.track_titel));
        w.bytes(kopf_text);
        w.i16(version);
        w.i16(static_cast<int16_t>(titel.size()));
        w.bytes(titel);
    } else {
        w.u8('A');
        w.i16(version);
    }
    app::op_anz("");

    int32_t erste_zeit = 0;
    for (int32_t i = job.erster; i <= job.letzter; ++i) {
        draw::trackp_rec& p = d.trackp[static_cast<size_t>(i)];
        w.u8('T');
        w.i32(p.lat);
        w.i32(p.lon);
        // A date without a time of day is stored shifted into the positive range; the point
        // holds the stored value afterwards, as a reading of the file gives it.
        if (p.time < 0) p.time = static_cast<int32_t>(static_cast<int64_t>(p.time) + 2147483648LL);
        w.i32(p.time);
        if (erste_zeit == 0) erste_zeit = p.time;
        w.u8(static_cast<uint8_t>(2 * p.trk_start - p.seg_start));
        const std::string text = bis_32767(p.text);
        w.i16(static_cast<int16_t>(text.size()));
        w.bytes(text);
        w.i16(p.alt);
        if (version == version_neueste) w.i16(p.pulse);
        if (w.data().size() >= (size_t{1} << 20)) {
            // A long track goes to the temporary file a piece at a time.
            job.daten.swap(w.data());
            track_schreib_weiter(job);
            job.daten.swap(w.data());
        }
        if (track_schreib_fortschritt(job, i)) break;
    }
    job.daten = std::move(w.data());
    track_schreib_schluss(job);
    // A track without any time keeps the file's own date.
    if (job.ok && a.zeich_einst.datei_trackdatum && erste_zeit != 0)
        app::datei_zeit(a.job_datei, erste_zeit);
}

} // namespace formats

#include "formats/wp_file.h"

#include <algorithm>
#include <functional>
#include <variant>
#include <vector>

#include "app/helpers.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/times.h"
#include "geo/state.h"
#include "model/import.h"
#include "model/list_rows.h"
#include "model/routes.h"
#include "model/save_commands.h"
#include "model/standins.h"
#include "platform/binary.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/text.h"

namespace formats {

namespace {

constexpr const char* crlf = "\r\n";

// The file is damaged where a read would go past its end or a counted length makes no sense.
struct Kaputt {};

// Reads the fields of the file, from a text or from the file itself piece by piece (so that
// a large file is never held whole); every shortcoming throws Kaputt.
class Leser {
public:
    explicit Leser(const std::string& data) : buf_(data) {}
    Leser(platform::FileReader& datei, const std::string& name) : datei_(&datei), name_(name) {}
    int16_t i16() { return static_cast<int16_t>(u16()); }
    int32_t i32() {
        need(4);
        const auto* b = reinterpret_cast<const unsigned char*>(buf_.data() + pos_);
        pos_ += 4;
        return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                                    (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24));
    }
    std::string fest(size_t n) {
        need(n);
        std::string s = buf_.substr(pos_, n);
        pos_ += n;
        return s;
    }
    std::string gezaehlt() {
        const int16_t n = i16();
        if (n < 0) throw Kaputt{};
        return fest(static_cast<size_t>(n));
    }
    bool am_ende() {
        if (pos_ < buf_.size()) return false;
        nachlesen(1);
        return pos_ >= buf_.size();
    }
    uint8_t buchstabe() {
        need(1);
        return static_cast<uint8_t>(buf_[pos_++]);
    }
    size_t pos() const { return basis_ + pos_; }

private:
    uint16_t u16() {
        need(2);
        const auto* b = reinterpret_cast<const unsigned char*>(buf_.data() + pos_);
        pos_ += 2;
        return static_cast<uint16_t>(b[0] | (b[1] << 8));
    }
    void need(size_t n) {
        if (buf_.size() - pos_ < n) nachlesen(n);
        if (buf_.size() - pos_ < n) throw Kaputt{};
    }
    // Keeps the unread rest and reads on until it holds n bytes or the file ends.
    void nachlesen(size_t n) {
        if (!datei_) return;
        buf_.erase(0, pos_);
        basis_ += pos_;
        pos_ = 0;
        while (buf_.size() < n && datei_->read(buf_, std::max(n - buf_.size(), stueck)) > 0) {
        }
        if (datei_->failed()) throw platform::Error(name_ + ": File not found");
    }
    static constexpr size_t stueck = size_t{1} << 20;
    std::string buf_;
    size_t pos_ = 0;
    size_t basis_ = 0; // file position of buf_[0]
    platform::FileReader* datei_ = nullptr;
    std::string name_;
};

} // namespace

bool wp_kopf_lesen(const std::string& data, WpKopf& k, size_t& ende) {
    if (data.size() < 17 || data.compare(0, 17, wp_magic) != 0) return false;
    Leser l(data);
    k = WpKopf{};
    l.fest(17);
    try {
        k.version = l.i16();
        if (k.version > wp_version) {
            ende = l.pos();
            return true;
        }
        if (k.version < 203) {
            k.datum_index = l.i16();
            k.posform_index = l.i16();
        } else {
            k.datum_text = l.gezaehlt();
            k.posform_text = l.gezaehlt();
        }
        if (k.version >= 111) {
            k.zeitzone = l.gezaehlt();
            k.sort = l.i16();
            k.hat_sort = true;
        }
        if (k.version < 204) k.ref.name = platform::Trim(l.fest(6));
        else k.ref.name = l.gezaehlt();
        k.ref.lat = l.i32();
        k.ref.lon = l.i32();
        k.massstab = l.i32();
        k.titel = l.gezaehlt();
    } catch (const Kaputt&) {
        k.kaputt = true;
    }
    ende = l.pos();
    return true;
}

int16_t wp_posform_alt(int16_t version, int16_t k) {
    if (k >= 4) ++k;
    if (version < 114 && k >= 9) ++k;
    if (version < 200 && k >= 10) ++k;
    return k;
}

namespace {

// One item of the file, as read in the layout of its block's version.
struct Block {
    char art = 'A';        // 'A' appended, 'U' merged
    int16_t version = 0;
};
using Item = std::variant<model::wayp_io_rec, model::route_rec, Block>;

struct Eintrag {
    Item item;
    size_t ende = 0;       // read position after the item (progress)
};

model::wayp_io_rec lies_wp(Leser& l, int16_t v) {
    model::wayp_io_rec w;
    if (v < 204) w.name = l.fest(6);
    else w.name = l.gezaehlt();
    if (v < 111) w.comment = platform::Trim(l.fest(16));
    else w.comment = l.gezaehlt();
    w.lat = l.i32();
    w.lon = l.i32();
    w.time = l.i32();
    w.prox = l.i16();
    if (v >= 111) w.mode_symbol = l.i16();
    if (v >= 203) w.alt = l.i16();
    w.name = platform::Trim(w.name);
    return w;
}

model::route_rec lies_rt(Leser& l, int16_t v) {
    model::route_rec r;
    r.name = l.fest(16);
    if (v < 103) {
        r.keys = l.gezaehlt();
        r.color = 0;
    } else if (v < 200) {
        // One text: the key list, "#", the speeds, "%", the course corrections.
        std::string t = l.gezaehlt();
        std::string teil = app::get_token(t, "%");
        r.keys = app::get_token(teil, "#");
        r.speeds = teil;
        r.korr = t;
        r.color = l.i16();
    } else {
        r.keys = l.gezaehlt();
        r.color = l.i16();
        r.speeds = l.gezaehlt();
        r.korr = l.gezaehlt();
        r.instr = l.gezaehlt();
    }
    return r;
}

// What is wrong with a file, as the message the reader shows.
enum class Fehler { keiner, keine_datei, zu_neu, kaputt };

// Reads every item after the header and hands it to nimm, until nimm says false. Stops at the
// first item that is damaged, has an unknown letter or starts a block of a version too new,
// and tells which.
Fehler lies_items(Leser& l, int16_t version, const std::function<bool(Eintrag&)>& nimm) {
    int16_t v = version;
    try {
        while (!l.am_ende()) {
            const char c = static_cast<char>(l.buchstabe());
            Eintrag e;
            if (c == 'W') {
                e.item = lies_wp(l, v);
            } else if (c == 'R') {
                e.item = lies_rt(l, v);
            } else if (c == 'A' || c == 'U') {
                Block b{c, l.i16()};
                if (b.version > wp_version) return Fehler::zu_neu;
                v = b.version;
                e.item = b;
            } else {
                return Fehler::kaputt;
            }
            e.ende = l.pos();
            if (!nimm(e)) break;
        }
    } catch (const Kaputt&) {
        return Fehler::kaputt;
    }
    return Fehler::keiner;
}

// An early end: the message, the count display, and the frame's final steps only.
LeseEnde frueh(Fehler f, const std::string& datei) {
    if (f == Fehler::keine_datei)
        platform::MsgBox(app::res_txt(2520, datei + crlf), platform::vbCritical);
    else if (f == Fehler::zu_neu)
        app::datei_meldung(datei, 2390, platform::vbExclamation);
    else
        app::datei_meldung(datei, 2430, platform::vbCritical);
    model::wp_count_show();
    return LeseEnde::frueh;
}

int16_t liste_finden(const std::vector<std::string>& liste, const std::string& text) {
    for (size_t i = 0; i < liste.size(); ++i)
        if (liste[i] == text) return static_cast<int16_t>(i);
    return -1;
}

// The header's settings go into the main window's lists and the list's state.
void kopf_uebernehmen(const LeseJob& job, const WpKopf& k) {
    geo::GeoState& g = geo::state();
    app::AppState& a = app::state();
    model::ModelState& m = model::state();
    model::SaveState& ss = model::save_state();
    if (k.version < 203) {
        const int16_t f = wp_posform_alt(k.version, k.posform_index);
        if (f >= 0 && static_cast<size_t>(f) < g.posform_liste.size()) form1_posform_setzen(f);
        if (k.datum_index >= 0 && static_cast<size_t>(k.datum_index) < g.datum_liste.size())
            g.datum = k.datum_index;
    } else {
        const int16_t f = liste_finden(g.posform_liste, k.posform_text);
        if (f >= 0) form1_posform_setzen(f);
        const int16_t d = liste_finden(g.datum_liste, k.datum_text);
        if (d >= 0) g.datum = d;
    }
    if (k.hat_sort) {
        // A rule whose offset no time zone has is absent, as an empty one.
        a.zeitzone_liste = app::zeitzone_regel_gilt(k.zeitzone) ? k.zeitzone : std::string();
        if (k.sort >= 0 && k.sort < model::sort_orders && !job.liste_war_voll)
            model::standin().form1.sort = k.sort;
    } else {
        a.zeitzone_liste = a.zeitzone_heim;
    }
    ss.form1_Zeit_LS = app::res_txt(1370, a.zeitzone_liste);
    if (!job.liste_war_voll) {
        m.ref_point = k.ref;
        model::standin().form1.refp = k.ref.name;
    }
    a.massstab_vorgabe = k.massstab;
    if (job.liste_war_voll) ss.form1_wayp_titel = ss.form1_wayp_titel + " & " + k.titel;
    else ss.form1_wayp_titel = k.titel;
    if (platform::Trim(ss.form1_wayp_titel).empty()) ss.form1_wayp_titel = app::res_txt(1330);
}

} // namespace

LeseEnde wp_file_lesen(LeseJob& job) {
    const std::string datei = app::state().job_datei;
    platform::FileReader f;
    if (!f.open(datei)) throw platform::Error(datei + ": File not found");
    // The header's fields are at most five counted texts and a few numbers.
    constexpr size_t kopf_hoechstens = 5 * (2 + 32767) + 64;
    std::string kopf;
    while (kopf.size() < kopf_hoechstens && f.read(kopf, kopf_hoechstens - kopf.size()) > 0) {
    }
    if (f.failed()) throw platform::Error(datei + ": File not found");

    // The whole file is checked before anything of it is taken over, so that a damaged file
    // leaves the list as it was; then it is read again, item by item, into the list.
    WpKopf k;
    size_t start = 0;
    if (!wp_kopf_lesen(kopf, k, start)) return frueh(Fehler::keine_datei, datei);
    if (k.version > wp_version) return frueh(Fehler::zu_neu, datei);
    if (k.kaputt) return frueh(Fehler::kaputt, datei);
    kopf.clear();
    size_t ende = start, wegpunkte = 0;
    auto durchgang = [&](const std::function<bool(Eintrag&)>& nimm) {
        if (!f.rewind()) throw platform::Error(datei + ": File not found");
        Leser l(f, datei);
        l.fest(start);
        return lies_items(l, k.version, nimm);
    };
    const Fehler fehler = durchgang([&](Eintrag& e) {
        ende = e.ende;
        if (std::holds_alternative<model::wayp_io_rec>(e.item)) ++wegpunkte;
        return true;
    });
    if (fehler != Fehler::keiner) return frueh(fehler, datei);
    if (wegpunkte > 1) model::import_expect(wegpunkte);

    kopf_uebernehmen(job, k);

    lese_beginn(job);
    job.total = static_cast<double>(ende);
    app::op_anz("");

    durchgang([&](Eintrag& e) {
        if (auto* w = std::get_if<model::wayp_io_rec>(&e.item)) {
            job.wp = std::move(*w);
            wp_uebergeben(job, 0, true);
        } else if (auto* r = std::get_if<model::route_rec>(&e.item)) {
            job.rt = std::move(*r);
            rt_uebergeben(job);
        } else {
            const Block& b = std::get<Block>(e.item);
            if (job.total > 0) app::op_balken(static_cast<float>(static_cast<double>(e.ende) / job.total));
            app::op_anz(lese_anzahl_text(job));
            platform::DoEvents();
            const int frage = b.art == 'A' ? 2540 : 2550;
            if (platform::MsgBox(app::res_txt(frage, datei + crlf),
                                 platform::vbYesNo | platform::vbQuestion) != platform::vbYes)
                return false;
            model::wayp_import(job.wp, b.art == 'A' ? -10 : -20);
            model::state().wayp_geaendert = true;
        }
        return !lese_fortschritt(job, static_cast<double>(e.ende));
    });

    lese_abschluss(job, 1);
    return LeseEnde::geschlossen;
}

namespace {

void gezaehlt(platform::BinWriter& w, const std::string& s) {
    if (s.size() > 32767) throw platform::Overflow();
    w.i16(static_cast<int16_t>(s.size()));
    w.bytes(s);
}

void kopf_schreiben(platform::BinWriter& w) {
    const geo::GeoState& g = geo::state();
    const model::ModelState& m = model::state();
    auto eintrag = [](const std::vector<std::string>& liste, int16_t i) {
        return i >= 0 && static_cast<size_t>(i) < liste.size() ? liste[static_cast<size_t>(i)]
                                                               : std::string();
    };
    w.bytes(wp_magic);
    w.i16(wp_version);
    gezaehlt(w, eintrag(g.datum_liste, g.datum));
    gezaehlt(w, eintrag(g.posform_liste, g.posform));
    gezaehlt(w, app::state().zeitzone_liste);
    int16_t sort = model::standin().form1.sort;
    if (sort == 6 || sort == 11 || sort == 12) sort = 0;
    w.i16(sort);
    gezaehlt(w, m.ref_point.name);
    w.i32(m.ref_point.lat);
    w.i32(m.ref_point.lon);
    w.i32(app::state().massstab_vorgabe);
    gezaehlt(w, app::datei_titel(model::save_state().form1_wayp_titel));
}

} // namespace

void wp_file_schreiben(SchreibJob& job) {
    const std::string datei = app::state().job_datei;
    const model::ModelState& m = model::state();
    const bool mischen = buchst_hat(job.buchst, "U");

    // The file as it stands, then a new file's header or an existing one's block. The text
    // goes to the file in pieces of about a megabyte; the file replaces the old one only when
    // all of it is written.
    platform::AtomicWriter neu(datei, sicherung_fuer(datei));
    bool leer = true;
    if (datei_fortsetzen(datei)) {
        platform::FileReader alt;
        if (!alt.open(datei)) throw platform::Error(datei + ": Permission denied");
        std::string stueck;
        while (alt.read(stueck, size_t{1} << 20) > 0) {
            neu.write(stueck);
            stueck.clear();
            leer = false;
        }
        if (alt.failed()) throw platform::Error(datei + ": Permission denied");
    }
    platform::BinWriter w;
    if (leer) {
        kopf_schreiben(w);
    } else {
        w.u8(mischen ? 'U' : 'A');
        w.i16(wp_version);
    }
    auto weiter = [&] {
        if (w.data().size() < (size_t{1} << 20)) return;
        neu.write(w.data());
        w.data().clear();
    };

    sanduhr(true);
    app::op_anz("");

    for (int32_t row = 0; row <= m.wayp_max; ++row) {
        const int32_t i = zeile_gewaehlt(job, row, true);
        if (i >= 0) {
            const model::wayp_rec& p = m.wayp[static_cast<size_t>(i)];
            ++job.wp_anz;
            w.u8('W');
            gezaehlt(w, p.name);
            std::string kommentar = platform::Trim(p.comment);
            // What can be loaded can be saved: a comment longer than the counted field (a GPX
            // file may carry one) is cut to it, with a word naming the waypoint.
            if (kommentar.size() > 32767) {
                kommentar.resize(32767);
                platform::MsgBox(app::res_txt(8100, p.name), platform::vbExclamation);
            }
            gezaehlt(w, kommentar);
            w.i32(p.lat);
            w.i32(p.lon);
            w.i32(p.time);
            w.i16(p.prox);
            w.i16(static_cast<int16_t>(p.mode * 256 + p.symbol));
            w.i16(p.alt);
            weiter();
        }
        if (schreib_fortschritt(job, row)) break;
    }

    if (!mischen && buchst_hat(job.buchst, "R")) {
        for (int32_t i = 0; i <= m.route_max && static_cast<size_t>(i) < m.route.size(); ++i) {
            if (!route_gewaehlt(job, i)) continue;
            const model::route_rec& r = m.route[static_cast<size_t>(i)];
            ++job.rt_anz;
            w.u8('R');
            w.fixed(r.name, 16);
            gezaehlt(w, r.keys);
            w.i16(r.color);
            gezaehlt(w, r.speeds);
            gezaehlt(w, r.korr);
            gezaehlt(w, r.instr);
            weiter();
        }
    }

    neu.write(w.data());
    datei_uebernehmen(neu, datei);
    schreib_abschluss(job, true);
}

} // namespace formats

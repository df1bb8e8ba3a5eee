/*
 * Turns waypoints into tab-separated clipboard text and back. A text is a header field, a checksum
 * and CR LF, then a body with one line per waypoint. Writing runs from the line builder through
 * the body to the checksum; reading has clip_check test header and sum and hand back the bare
 * body, which the line functions then split into records. The field readers share one string_view
 * that each call shortens, so fields must be read in the order they were written.
 */
#include "model/clipboard.h"

#include <charconv>

#include "app/restxt.h"
#include "model/import.h"
#include "platform/boxes.h"
#include "platform/clipboard.h"
#include "platform/error.h"
#include "platform/text.h"

namespace model {

namespace {

constexpr int txt_track_ein_punkt = 10171; // "The clipboard holds a track of 1 point."

// Takes the next line off s (ended by CR LF, CR or LF).
std::string_view take_line(std::string_view& s) {
    const size_t p = s.find_first_of("\r\n");
    if (p == std::string_view::npos) {
        std::string_view line = s;
        s = std::string_view();
        return line;
    }
    std::string_view line = s.substr(0, p);
    const char ende = s[p];
    s.remove_prefix(p + 1);
    // CR LF counts as one line end; without this the LF left over would read as an empty line,
    // which ends a waypoint body.
    if (ende == '\r' && !s.empty() && s.front() == '\n') s.remove_prefix(1);
    return line;
}

} // namespace

// Cuts at the first tab or CR and swallows an LF after it, so reading the checksum leaves s at the
// first byte of the body. With no separator left the whole rest is the field and s becomes empty;
// further calls give "", which the number readers reject.
std::string clip_take_field(std::string_view& s) {
    const size_t p = s.find_first_of("\t\r");
    std::string f(s.substr(0, p));
    s = p == std::string_view::npos ? std::string_view() : s.substr(p + 1);
    if (!s.empty() && s.front() == '\n') s.remove_prefix(1);
    return f;
}

// Order counts, since the sum doubles after each byte: "AB" gives (0+65)*2=130, then
// (130+66)*2=392, while "BA" gives 394. Folding by 2000000000 keeps the sum within ±1000000000, so
// it fits the int32_t returned.
int32_t clip_checksum(std::string_view body) {
    int64_t s = 0;
    for (unsigned char c : body) {
        s = (s + c) * 2;
        if (s > 1000000000) s -= 2000000000;
        if (s < -1000000000) s += 2000000000;
    }
    return static_cast<int32_t>(s);
}

std::string clip_text(const std::string& kopf, const std::string& body) {
    return kopf + "\t" + std::to_string(clip_checksum(body)) + "\r\n" + body;
}

std::string clip_feld(std::string_view s) {
    std::string f(s);
    for (char& c : f)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    return f;
}

// Accepts an optional minus and decimal digits filling the whole field: blanks, "+5" and "12x" are
// a type mismatch. A number outside lo to hi is an overflow, so the callers' casts lose nothing.
int64_t clip_zahl(const std::string& feld, int64_t lo, int64_t hi) {
    int64_t v = 0;
    const char* b = feld.data();
    const char* e = b + feld.size();
    if (feld.empty() || feld.size() > 20 || (feld[0] != '-' && (feld[0] < '0' || feld[0] > '9')))
        throw platform::Error("Type mismatch");
    auto [p, ec] = std::from_chars(b, e, v);
    if (ec == std::errc::result_out_of_range) throw platform::Overflow();
    if (ec != std::errc() || p != e) throw platform::Error("Type mismatch");
    if (v < lo || v > hi) throw platform::Overflow();
    return v;
}

// The limit is 2^30 either way, half the range that a longitude may take.
int32_t clip_lat(const std::string& feld) {
    return static_cast<int32_t>(clip_zahl(feld, -1073741824, 1073741824));
}

int16_t clip_take_int16(std::string_view& s) {
    return static_cast<int16_t>(clip_zahl(clip_take_field(s), INT16_MIN, INT16_MAX));
}

int32_t clip_take_int32(std::string_view& s) {
    return static_cast<int32_t>(clip_zahl(clip_take_field(s), INT32_MIN, INT32_MAX));
}

// The field order must match wp_clip_lesen. Mode and symbol share the last number: mode 1 with
// symbol 18 gives 1*256+18=274. Texts go through clip_feld because a tab or line end inside them
// would shift the fields that follow.
std::string wp_clip_zeile(int32_t i) {
    const wayp_rec& w = state().wayp.at(static_cast<size_t>(i));
    const std::string t = "\t";
    return clip_feld(w.name) + t + clip_feld(platform::Trim(w.comment)) + t + std::to_string(w.lat) + t +
           std::to_string(w.lon) + t + std::to_string(w.time) + t + std::to_string(w.prox) + t +
           std::to_string(w.alt) + t + std::to_string(w.mode * 256 + w.symbol) + "\r\n";
}

// Fills a local record first, so a field that throws leaves both rec and text as they were. On
// success text keeps only what follows the eighth field.
void wp_clip_lesen(wayp_io_rec& rec, std::string& text) {
    std::string_view s(text);
    wayp_io_rec r;
    r.name = clip_take_field(s);
    r.comment = clip_take_field(s);
    r.lat = clip_lat(clip_take_field(s));
    r.lon = clip_take_int32(s);
    r.time = clip_take_int32(s);
    r.prox = clip_take_int16(s);
    r.alt = clip_take_int16(s);
    r.mode_symbol = clip_take_int16(s);
    rec = std::move(r);
    text = std::string(s);
}

std::string wp_clip_text(const std::vector<int32_t>& indices) {
    if (indices.empty()) return std::string();
    std::string body;
    for (int32_t i : indices) body += wp_clip_zeile(i);
    return clip_text(clip_kopf_wp, body);
}

// Stops at the first empty line or when fn returns false. A malformed line is counted and skipped
// if uebergangen is given, otherwise its error ends the run. The counter is only added to, so the
// caller sets its start value.
void wp_clip_zeilen(const std::string& body, const std::function<bool(wayp_io_rec&)>& fn,
                    int32_t* uebergangen) {
    std::string_view rest(body);
    while (!rest.empty()) {
        std::string line(take_line(rest));
        if (line.empty()) break;
        wayp_io_rec r;
        try {
            wp_clip_lesen(r, line);
        } catch (const platform::Error&) {
            if (!uebergangen) throw;
            ++*uebergangen;
            continue;
        }
        if (!fn(r)) return;
    }
}

// Counts without parsing, so malformed lines are included.
int32_t wp_clip_zeilen_anzahl(std::string_view body) {
    int32_t n = 0;
    while (!body.empty() && !take_line(body).empty()) ++n;
    return n;
}

// Passes no skip counter, so one malformed line throws and no records are returned.
std::vector<wayp_io_rec> wp_clip_parse(const std::string& body) {
    std::vector<wayp_io_rec> out;
    wp_clip_zeilen(body, [&out](wayp_io_rec& r) {
        out.push_back(std::move(r));
        return true;
    });
    return out;
}

// Returns "" for a foreign header, a kind that modus excludes, a cancelled question or an error.
// Without clip_fragen a wrong checksum does not stop the body from being returned.
std::string clip_check(int modus) {
    try {
        const std::string t = platform::clipboard().text();
        std::string_view s(t);
        const std::string kopf = clip_take_field(s);
        const bool wp = kopf == clip_kopf_wp;
        if (wp) {
            if (modus & clip_ohne_wp) return std::string();
        } else if (kopf == clip_kopf_track) {
            if (modus & clip_ohne_track) return std::string();
        } else {
            return std::string();
        }
        const int32_t summe = clip_take_int32(s);
        const std::string body(s);
        const bool falsch = clip_checksum(body) != summe;
        if ((modus & clip_fragen) && falsch &&
            platform::MsgBox(app::res_txt(569), platform::vbOKCancel + platform::vbCritical) ==
                platform::vbCancel)
            return std::string();

        if (modus & clip_zeigen) {
            std::string meldung;
            std::string_view rest(body);
            if (!wp) {
                // The first line is the number of points.
                const std::string anzahl(take_line(rest));
                meldung = platform::Trim(anzahl) == "1" ? app::res_txt(txt_track_ein_punkt) : app::res_txt(568, anzahl);
            } else {
                std::string namen;
                bool voll = false;
                int32_t anz = 0;
                bool leerzeile = false;
                while (!rest.empty()) {
                    std::string_view line = take_line(rest);
                    if (line.empty()) {
                        // Remembers whether more text follows the empty line, which selects the
                        // message text.
                        leerzeile = !rest.empty();
                        break;
                    }
                    ++anz;
                    // The name list is full, but the loop goes on so that anz covers the remaining
                    // lines.
                    if (voll) continue;
                    std::string_view l = line;
                    namen += clip_take_field(l) + " ";
                    if (namen.size() >= 140) {
                        namen += "...";
                        voll = true;
                    }
                }
                if (!namen.empty())
                    meldung = app::res_txt(leerzeile ? 567 : 566, anz) + "\r\n\r\n" + namen;
            }
            if (!meldung.empty()) {
                if (falsch) meldung += "\r\n" + app::res_txt(569);
                platform::MsgBox(meldung, platform::vbInformation);
            }
        }
        return body;
    } catch (const std::exception& e) {
        platform::MsgBox(std::string(e.what()) + " clip_check", platform::vbCritical, platform::app_title());
        return std::string();
    }
}

// Returns the number of records read, 0 when there is nothing to insert and -1 when the body
// cannot be parsed. Parsing finishes before the first import, so a malformed line leaves the list
// untouched.
int32_t wp_clip_einfuegen(int16_t import_modus, std::string& summary) {
    summary.clear();
    const std::string body = clip_check(clip_fragen + clip_ohne_track);
    if (body.empty()) return 0;
    std::vector<wayp_io_rec> recs;
    try {
        recs = wp_clip_parse(body);
    } catch (const std::exception& e) {
        platform::report_error(e, "wp_clip_einfuegen");
        return -1;
    }
    if (recs.empty()) return 0;
    for (wayp_io_rec& r : recs) wayp_import(r, import_modus);
    wayp_io_rec ende;
    // This closing call comes after all records; the summary is taken from the comment of the
    // record passed to it.
    wayp_import(ende, 1);
    summary = ende.comment;
    return static_cast<int32_t>(recs.size());
}

} // namespace model

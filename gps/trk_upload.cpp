/*
 * Sends the track points, or the marked range of them, to the target the settings select: the
 * installed Magellan handler, a GPX or mass-storage file, or a Garmin receiver by packets. The
 * packet way has two phases. First one loop walks the points, asks about each track through the
 * shared t_write() state and fills a packet list; then the list goes out between a record count
 * and a closing packet. An abort during the questions therefore ends the job before any track data
 * is sent.
 */
#include <algorithm>

#include "app/finbox.h"
#include "app/helpers.h"
#include "app/ini.h"
#include "app/jobs.h"
#include "app/names.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/mark_bereich.h"
#include "draw/track_marken.h"
#include "draw/track_nachbarn.h"
#include "draw/trackpoints.h"
#include "formats/jobs.h"
#include "formats/track_jobs.h"
#include "gps/fields.h"
#include "gps/gpx_ordner.h"
#include "gps/ident.h"
#include "gps/link.h"
#include "gps/selmagfile.h"
#include "gps/state.h"
#include "gps/trk_transfer.h"
#include "gps/trk_write.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/number.h"
#include "platform/text.h"

namespace gps {

namespace {

constexpr int txt_kein_empfaenger = 1110;
constexpr int txt_titel = 1330;
constexpr int txt_frage = 2658;
constexpr int txt_unvollstaendig = 2730;
constexpr int txt_gesendet = 2830;
constexpr int txt_zu_lang = 2850;
constexpr int txt_senden = 2860;
constexpr int txt_beschreibung = 2862;
constexpr int txt_bereich = 2865;
constexpr int txt_keine = 2870;

// The second byte of a reply frame is its packet id, so a reply shorter than two bytes is no
// acknowledgement.
bool ist_ack(const std::string& r) { return r.size() >= 2 && static_cast<uint8_t>(r[1]) == pid_ack; }

// Cuts or pads to exactly ten characters, so that a suffix such as "+A" or "+02" stands in the
// same column and replaces an earlier one.
std::string auf10(const std::string& s) {
    std::string t = s.substr(0, 10);
    t.resize(10, ' ');
    return t;
}

// The bytes of a hexadecimal text as the download writes it (two digits and a blank per
// byte); "" for any other text, so that no free text becomes packet bytes.
std::string hex_feld(const std::string& text) {
    const std::string t = platform::Trim(text);
    // A trimmed text has no blank after its last byte, so the limit of 765 characters admits at
    // most 255 bytes.
    if (t.empty() || t.size() > 3 * 255) return {};
    for (size_t k = 0; k < t.size(); ++k) {
        const char c = t[k];
        const bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
        // Every third character must be the blank: in "0A FF" positions 0, 1, 3 and 4 are digits
        // and position 2 is the separator.
        if (k % 3 == 2 ? c != ' ' : !hex) return {};
    }
    return hex_to_bytes(t);
}

// The profile's default track colour, a Garmin colour number as a track record carries it (one
// byte); 0 when it is none.
int track_defcol_lesen(const std::string& profil) {
    return app::ini_integer(app::ini_read(profil, "track_defcol"), 0, 0, 255);
}

// The Garmin colour of a drawing colour number 1 .. 7.
int garmin_farbe(int16_t c) {
    static const int tab[8] = {-1, 0, 10, 12, 9, 14, 13, 15};
    return c >= 1 && c <= 7 ? tab[c] : -1;
}

// Writes the track file for a phone folder or a mass-storage receiver.
void datei_schreiben(const std::string& datei, bool bereich) {
    app::AppState& a = app::state();
    a.job_datei = datei;
    const std::string format = a.track_format;
    a.track_format = "GPS";
    std::string b;
    if (platform::file_exists(datei) && selmagfile().anh) b += "A";
    if (bereich) b += "B";
    try {
        formats::D_T_Schreiben(b);
    } catch (...) {
        a.track_format = format;
        throw;
    }
    a.track_format = format;
}

// Releases the busy pointer in its destructor, so every return and every exception in
// G_T_schreiben does so too.
class Zeiger {
public:
    ~Zeiger() { platform::SetBusyPointer(false); }
};

} // namespace

void G_T_schreiben() {
    Zeiger zeiger;
    try {
        app::AppState& a = app::state();
        draw::DrawState& d = draw::state();
        const GpsState& st = state();
        trace_zeit(" write tracks command");
        app::job_windows().op_cls();
        int32_t erster = 0, letzter = d.trackp_max;
        bool bereich = false;
        // The range is used only if both marks are set and the user agrees. Its end is cut to the
        // last existing point, because the marks are not checked against the array anywhere else
        // here.
        if (a.mark_von >= 0 && a.mark_bis >= 1 &&
            platform::MsgBox(app::res_txt(txt_bereich), platform::vbYesNo | platform::vbQuestion) == platform::vbYes) {
            erster = a.mark_von;
            letzter = std::min(a.mark_bis, d.trackp_max);
            bereich = true;
        }
        // Both ends are included: points 10 to 19 make 10.
        const int32_t count = letzter - erster + 1;
        if (a.gps_protokoll > 0) {
            if (trk_nachbarn().mag_t_schreiben) trk_nachbarn().mag_t_schreiben();
            else platform::MsgBox(app::res_txt(app::txt_job_fehlt, "T_S"), platform::vbInformation);
            return;
        }
        if (a.gps_protokoll == -2) {
            // The new file takes its base name from the loaded track file; an empty result ends
            // the job without a message.
            const std::string datei = gpx_ordner_neue_datei(app::file_base(app::file_name(a.track_datei)));
            if (datei.empty()) return;
            datei_schreiben(datei, bereich);
            return;
        }

        app::op_anz(app::res_txt(txt_frage));
        const std::string ident = garmin_ident(0);
        if (ident.empty()) {
            // Without an identified packet receiver, only this combination of protocol and port
            // asks for a file path instead; an empty path means that no receiver was found.
            const std::string datei = a.gps_protokoll == 0 && a.gps_port == 100 ? garmin_ident(3) : std::string();
            if (datei.empty()) {
                app::op2_anz(app::res_txt(txt_kein_empfaenger));
                return;
            }
            // Too many points only bring a warning here; after OK the file is written with all of
            // them.
            if (count > a.gps_max_trackp &&
                platform::MsgBox(app::res_txt(txt_zu_lang, "Garmin", a.gps_max_trackp), platform::vbOKCancel) !=
                    platform::vbOK)
                return;
            datei_schreiben(datei, bereich);
            return;
        }

        // The packet upload.
        const int16_t prot = st.prot(3, -1), hdr_typ = st.prot(3, 0);
        const int16_t pkt_typ = prot >= 301 ? st.prot(3, 1) : st.prot(3, 0);
        // The status says that the points are sent once they are, after the questions; while
        // those stand it says nothing.
        app::op_anz("");
        auto senden_anzeigen = [&ident, &d] {
            app::op_anz(app::res_txt(txt_senden, ident, d.trackp_max + 1));
            app::fortschritt_kreis(0);
        };
        // The loop below reads its first point before it tests any bound, so an empty array must
        // leave here.
        if (d.trackp_max < 0) {
            senden_anzeigen();
            app::op2_anz(app::res_txt(txt_keine));
            return;
        }
        // The headers and points are gathered first, with the questions of every track, and
        // then sent as one transfer whose Records count is the number of packets that follow.
        struct Paket {
            int16_t pid;
            std::string daten;
        };
        std::vector<Paket> pakete;

        static bool saved_vorgewaehlt = false; // the saved-track option is preselected once a run
        TWrite& tw = t_write();
        if (!tw.geladen) tw.Form_Load();
        int32_t aktiv_gesendet = 0, gesp_gesendet = 0, im_stueck = 0, angeboten = 0, trk_data = 0;
        int32_t punkte_track = 0, akku = 0, raum = 0;
        bool seg_offen = false, skip = false, saved_gewaehlt = false, kopf_name = false;
        std::string name, ergebnis, gesendete = "", tail;
        char buchst = 'A';
        const int32_t gesp = a.gps_max_trackp_gesp;

        platform::SetBusyPointer(true);
        int32_t i = erster;
        bool abgebrochen = false;
        for (;;) {
            platform::DoEvents();
            char neu_seg = 0;
            const bool start = d.trackp[static_cast<size_t>(i)].trk_start != 0;
            // A header block is due at the first point, at each track start, and when a piece of a
            // split track is full. With gesp 500 the first piece takes points 0 to 499; at 500 the
            // block opens the next piece.
            if (i == erster || start || (ergebnis == "S" && im_stueck >= gesp)) {
                // An empty name is what brings up the dialog below, so a new track is asked about
                // while a further piece of a split one keeps its answer.
                if (start) {
                    ergebnis.clear();
                    name.clear();
                }
                kopf_name = prot == 301 && (hdr_typ == 310 || hdr_typ == 312);
                if (!name.empty()) {
                    // The next piece of a split track starts with the last point of the one before.
                    name = auf10(name) + "+" + buchst;
                    ++buchst;
                    // Stepping back repeats the shared point, so the second piece in the example
                    // runs from 499 to 998. This needs a piece size of at least two, which the
                    // dialog demands before it offers splitting.
                    if (i > erster) --i;
                } else {
                    buchst = 'A';
                    const draw::trackp_rec& p = d.trackp[static_cast<size_t>(i)];
                    // The suggested name is the point's own text unless that is "ACTIVE LOG", then
                    // with a single track the typed title, otherwise the base name of the track's
                    // file.
                    std::string vorgabe = p.text == "ACTIVE LOG" ? std::string() : p.text;
                    const std::string datei_name =
                        p.trk_no >= 0 && p.trk_no < static_cast<int32_t>(d.track_namen.size())
                            ? app::file_base(d.track_namen[static_cast<size_t>(p.trk_no)])
                            : std::string();
                    if (!vorgabe.empty()) {
                        tw.Tracknam = vorgabe;
                    } else if (d.track_max <= 0) {
                        const std::string titel = a.zeich_einst.zeich_st.track_titel;
                        // The placeholder of an empty title box is not a name. From the second
                        // saved track on the title gets a number, such as " 2", to keep the
                        // suggestions apart.
                        if (titel.find(app::res_txt(txt_titel)) == std::string::npos && !platform::Trim(titel).empty())
                            tw.Tracknam = app::gps_name(titel, 2).substr(0, 10) +
                                          (gesp_gesendet >= 1 ? platform::Str(gesp_gesendet + 1) : std::string());
                        else
                            tw.Tracknam = datei_name;
                    } else {
                        tw.Tracknam = datei_name;
                    }
                    // Without a header that carries a name only the active log can be the target.
                    if (!kopf_name) tw.act_Click();
                    // Stops at the next track start or one past the range, so e - i is the number
                    // of points in this track.
                    int32_t e = i + 1;
                    while (e <= letzter && d.trackp[static_cast<size_t>(e)].trk_start == 0) ++e;
                    punkte_track = e - i;
                    draw::mark_bereich(1, i, std::min(e, letzter));
                    // Starting at one less than the number of points makes the compression below
                    // keep the track's first point whenever at least two points may be sent.
                    akku = punkte_track - 1;
                    raum = a.gps_max_trackp - aktiv_gesendet;
                    tw.has = app::res_txt(txt_beschreibung, angeboten + 1, punkte_track);
                    // Str puts a blank before each number, which is what the dialog splits at:
                    // 1200 points, an empty active log and one saved track give " 1200 0 1".
                    tw.com = platform::Str(punkte_track) + platform::Str(aktiv_gesendet) + platform::Str(gesp_gesendet);
                    tw.saved_enabled = kopf_name;
                    if (kopf_name && !saved_vorgewaehlt) {
                        saved_vorgewaehlt = true;
                        tw.saved_Click();
                    }
                    // Must follow the assignment of com, because the length check reads its
                    // numbers from there.
                    tw.Form_Activate();
                    platform::SetBusyPointer(false);
                    tw.visible = true;
                    if (trk_nachbarn().t_write_zeigen) trk_nachbarn().t_write_zeigen();
                    else tw.Abbr_Click();
                    tw.visible = false;
                    platform::SetBusyPointer(true);
                    // Ends only the questions: packets gathered for earlier tracks are still sent
                    // below.
                    if (tw.com == "#") break;
                    ergebnis = tw.com;
                    saved_gewaehlt = tw.saved;
                    skip = false;
                    if (tw.act) {
                        name = "ACTIVE LOG";
                    } else if (tw.saved) {
                        name = platform::Trim(tw.Tracknam).empty() ? "PELMORO" + platform::Str(gesp_gesendet + 1)
                                                                    : tw.Tracknam;
                    } else {
                        // Neither target selected means the dialog was cancelled for this track;
                        // its points are passed over until the next track start asks again.
                        skip = true;
                    }
                }
                std::string kopf;
                if (kopf_name) {
                    name = platform::UCase(name);
                    // A colour suffix in the name comes first; 255 stands for none. Then a saved
                    // track takes its drawing colour, and the active log or a track without a
                    // usable colour takes the profile's default.
                    int farbe = app::name_color_suffix(name);
                    name = app::gps_name(name, 2);
                    if (farbe == 255) {
                        const int g = garmin_farbe(d.trackp[static_cast<size_t>(i)].colour);
                        if (name != "ACTIVE LOG" && g >= 0) farbe = g;
                        // A colour that is no number, too large, or none a track record
                        // carries (a byte), is the missing key's 0.
                        else farbe = track_defcol_lesen(a.profil);
                    }
                    if (name != "ACTIVE LOG") {
                        // The "$" on both sides lets only whole names match, so "RUN" is not found
                        // in "RUNNING". A second "RUN" becomes "RUN", padded to ten characters,
                        // plus "+02", and a third gets "+03".
                        for (int k = 2; gesendete.find("$" + name + "$") != std::string::npos; ++k) {
                            char nr[16];
                            std::snprintf(nr, sizeof nr, "%02d", k);
                            name = auf10(name) + "+" + nr;
                        }
                        gesendete += "$" + name + "$";
                    }
                    // Header layout: display flag, colour byte, name and closing zero.
                    kopf = std::string(1, '\x01') + static_cast<char>(farbe & 0xFF) + name + std::string(1, '\0');
                } else if (prot == 302 && hdr_typ == 311) {
                    // Here the point's text holds two hexadecimal fields parted by a slash. The
                    // first is the header; the second is kept in tail and ends every point packet
                    // until the next header.
                    std::string t = d.trackp[static_cast<size_t>(i)].text;
                    const std::string vor = app::get_token(t, "/");
                    kopf = hex_feld(vor);
                    tail = hex_feld(t);
                }
                if (!kopf.empty() && !skip) {
                    if (saved_gewaehlt) {
                        // Pieces of a split track count singly, as each fills a saved track of its
                        // own in the receiver.
                        ++gesp_gesendet;
                        im_stueck = 0;
                    }
                    pakete.push_back({99, kopf});
                }
                ++angeboten;
            }

            // Read afresh, since i may have moved back by one for a new piece.
            const draw::trackp_rec& p = d.trackp[static_cast<size_t>(i)];
            bool senden = !skip;
            if (ergebnis == "C" && !skip) {
                // Spreads the permitted number of points evenly over the track. With 10 points and
                // room for 4, akku starts at 9 and grows by 3: points 0, 3 and 6 reach 10 and are
                // sent, each taking 10 off again. Point 9 only gets to 9 but goes out as the
                // track's last, which makes 4.
                akku += saved_gewaehlt ? gesp - 1 : raum - 1;
                if (akku < punkte_track) {
                    const bool letzter_punkt =
                        i == letzter || (i + 1 <= d.trackp_max && d.trackp[static_cast<size_t>(i) + 1].trk_start != 0);
                    if (!letzter_punkt) {
                        senden = false;
                        // A dropped point that began a segment hands its mark to the next point
                        // sent, so the break in the track survives compression.
                        seg_offen = seg_offen || p.seg_start != 0;
                    }
                } else {
                    akku -= punkte_track;
                }
            }
            if (senden) {
                neu_seg = p.seg_start != 0 || seg_offen ? 1 : 0;
                seg_offen = false;
                std::string daten = long_to_bytes(p.lat) + long_to_bytes(p.lon) + long_to_bytes(p.time);
                if (pkt_typ == 301 || pkt_typ == 302) {
                    // A missing altitude and the values the program does not hold are filled with
                    // kein_single, so that the packet keeps the length its type demands.
                    daten += p.alt == draw::alt_none ? kein_single : single_to_bytes(static_cast<float>(p.alt));
                    daten += kein_single;
                    if (pkt_typ == 302) daten += kein_single;
                }
                if (prot != 302) daten += neu_seg;
                else daten += tail;
                pakete.push_back({34, daten});
                // These count gathered points, not acknowledged ones; they fix the room left for
                // the next track and the end of a piece.
                if (saved_gewaehlt) ++im_stueck;
                else ++aktiv_gesendet;
            }
            ++i;
            if (i > letzter || app::jobs().job_abbruch > 0) break;
        }
        if (app::jobs().job_abbruch > 0) return;
        senden_anzeigen();
        std::string reply =
            garmin_comm(pid_records, long_to_bytes(std::min<int32_t>(static_cast<int32_t>(pakete.size()), 65535)).substr(0, 2),
                        pid_ack, false);
        if (!ist_ack(reply)) {
            app::op2_anz(app::res_txt(txt_kein_empfaenger));
            return;
        }
        for (size_t k = 0; k < pakete.size() && k < 65535; ++k) {
            app::fortschritt_kreis(static_cast<float>(k + 1) / static_cast<float>(pakete.size()));
            platform::DoEvents();
            reply = garmin_comm(pakete[k].pid, pakete[k].daten, pid_ack, true);
            // No reply at all ends the transfer as incomplete and without the closing packet. Any
            // other reply lets it go on, though only an acknowledgement adds to trk_data.
            if (reply.empty()) {
                abgebrochen = true;
                break;
            }
            // Only acknowledged points count as sent.
            if (pakete[k].pid == 34 && ist_ack(reply)) ++trk_data;
            // After the user's abort the transfer is still closed properly below, and the message
            // gives the points acknowledged so far.
            if (app::jobs().job_abbruch > 0) break;
        }
        if (abgebrochen) {
            app::op2_anz(app::res_txt(txt_unvollstaendig));
            return;
        }
        draw::mark_bereich(1, a.mark_von, a.mark_bis);
        app::op2_anz(app::res_txt(txt_gesendet, trk_data));
        garmin_comm(pid_xfer_cmplt, int16_t{6}, pid_ack, true);
    } catch (const std::exception& e) {
        formats::schreib_fehler(e, "G_T_schreiben");
    }
}

} // namespace gps

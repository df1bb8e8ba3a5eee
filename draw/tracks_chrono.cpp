/*
 * Rearranges the tracks in the shared point array once the user has said yes. The entry function
 * lists the tracks as index ranges with a key each; a key other than 0 that is smaller than its
 * predecessor's leads to the question about sorting. Without such a key, or after a No, appended
 * points lead on to the chaining. Sorting builds a whole new array, while chaining overwrites the
 * array from the second track on. The ranges describe the array before either, so a list serves
 * one rearrangement only.
 */
#include "draw/tracks_chrono.h"

#include <utility>
#include <vector>

#include "app/restxt.h"
#include "draw/trackpoints.h"
#include "geo/geodesy.h"
#include "platform/boxes.h"
#include "platform/events.h"

namespace draw {

namespace {

// One loaded track: its key (the first time of its points that is not 0) and its points.
struct Eintrag {
    int32_t key = 0;
    int32_t erster = 0;
    int32_t letzter = 0;
};

// Point 0 opens a track even without a start mark, so the ranges cover 0 .. trackp_max without gap
// or overlap, which both rearrangements rely on. With starts at 0 and 3 and trackp_max 4 they are
// 0 .. 2 and 3 .. 4; times 0, 70, 80 in the first give it key 70.
std::vector<Eintrag> tracks_auflisten() {
    const DrawState& d = state();
    std::vector<Eintrag> liste;
    for (int32_t i = 0; i <= d.trackp_max; ++i) {
        const trackp_rec& p = d.trackp[static_cast<size_t>(i)];
        if (p.trk_start != 0 || liste.empty()) {
            if (!liste.empty()) liste.back().letzter = i - 1;
            liste.push_back(Eintrag{p.time, i, i});
        } else if (liste.back().key == 0) {
            liste.back().key = p.time;
        }
    }
    if (!liste.empty()) liste.back().letzter = d.trackp_max;
    return liste;
}

// Repeated choice of the smallest key; of equal keys the earlier track comes first.
void sortieren(const std::vector<Eintrag>& liste) {
    DrawState& d = state();
    platform::SetBusyPointer(true);
    std::vector<trackp_rec> neu(static_cast<size_t>(d.trackp_max) + 1);
    std::vector<bool> platziert(liste.size(), false);
    size_t w = 0;
    for (size_t runde = 0; runde < liste.size(); ++runde) {
        size_t best = liste.size();
        // Keys 50, 20, 20 place the tracks 1, 2, 0: the strict comparison keeps index 2 from
        // replacing index 1.
        for (size_t k = 0; k < liste.size(); ++k)
            if (!platziert[k] && (best == liste.size() || liste[k].key < liste[best].key)) best = k;
        platziert[best] = true;
        for (int32_t i = liste[best].erster; i <= liste[best].letzter; ++i)
            neu[w++] = std::move(d.trackp[static_cast<size_t>(i)]);
    }
    d.trackp = std::move(neu);
    platform::SetBusyPointer(false);
}

void verketten(const std::vector<Eintrag>& liste) {
    DrawState& d = state();
    const int32_t basis = liste[1].erster;
    // Writing a chosen track can overwrite points still to be read, so the sources come from this
    // copy. Track 0 stays in place and is left out.
    std::vector<trackp_rec> kopie;
    kopie.reserve(static_cast<size_t>(d.trackp_max - basis + 1));
    for (int32_t i = basis; i <= d.trackp_max; ++i) kopie.push_back(d.trackp[static_cast<size_t>(i)]);
    auto aus_kopie = [&](int32_t i) -> const trackp_rec& { return kopie[static_cast<size_t>(i - basis)]; };
    auto kugel = [](const trackp_rec& p) { return geo::kugelpunkt(geo::pos_rec{p.lat, p.lon}); };

    // The ends of every track as points on the sphere, computed once.
    std::vector<geo::Kugelpunkt> anfang(liste.size()), ende(liste.size());
    for (size_t k = 1; k < liste.size(); ++k) {
        anfang[k] = kugel(aus_kopie(liste[k].erster));
        ende[k] = kugel(aus_kopie(liste[k].letzter));
    }
    geo::Kugelpunkt bezug = kugel(d.trackp[static_cast<size_t>(liste[0].letzter)]);
    // Kept in ascending order, so that of equally near tracks the earlier one wins.
    std::vector<size_t> offen;
    for (size_t k = 1; k < liste.size(); ++k) offen.push_back(k);
    int antwort = 0;
    int32_t w = basis;
    for (size_t m = 1; m < liste.size(); ++m) {
        float best = 1e30f;
        size_t wahl_pos = 0;
        bool rueckwaerts = false;
        for (size_t j = 0; j < offen.size(); ++j) {
            const size_t k = offen[j];
            const float a = geo::dist_kugel(anfang[k], bezug);
            if (a < best) {
                best = a;
                wahl_pos = j;
                rueckwaerts = false;
            }
            const float e = geo::dist_kugel(ende[k], bezug);
            if (e < best) {
                best = e;
                wahl_pos = j;
                rueckwaerts = true;
            }
        }
        const size_t wahl = offen[wahl_pos];
        offen.erase(offen.begin() + static_cast<std::ptrdiff_t>(wahl_pos));
        // While each choice is the next track in its own direction, the array already holds the
        // result and nothing needs writing. The first deviation brings the question, and antwort
        // keeps the reply for the later rounds.
        if (antwort == 0 && (wahl != m || rueckwaerts))
            antwort = platform::MsgBox(app::res_txt(txt_verketten),
                                       platform::vbYesNo | platform::vbDefaultButton2);
        const Eintrag& t = liste[wahl];
        const int32_t n = t.letzter - t.erster + 1;
        if (antwort == platform::vbYes) {
            for (int32_t i = 0; i < n; ++i) {
                // Turned round, a track 10 .. 14 is read as 14, 13, 12, 11, 10.
                const int32_t quelle = rueckwaerts ? t.letzter - i : t.erster + i;
                d.trackp[static_cast<size_t>(w + i)] = aus_kopie(quelle);
            }
            if (rueckwaerts) {
                // The track's start flags stay at its start, with its colour.
                trackp_rec& neu_erster = d.trackp[static_cast<size_t>(w)];
                neu_erster.trk_start = aus_kopie(t.erster).trk_start;
                neu_erster.seg_start = aus_kopie(t.erster).seg_start;
                trackp_rec& neu_letzter = d.trackp[static_cast<size_t>(w + n - 1)];
                // In a track of one point both references name the same record, and clearing it
                // would wipe the start flags just set.
                if (n > 1) {
                    neu_letzter.trk_start = 0;
                    neu_letzter.seg_start = 0;
                }
            }
        }
        w += n;
        // Read after the writing, so a turned track gives its former first point as the place the
        // next distances are measured from.
        bezug = kugel(d.trackp[static_cast<size_t>(w - 1)]);
        if (antwort != platform::vbYes && antwort != 0) {
            // Answered No: nothing is written, and the rest needs no more work.
            break;
        }
    }
}

} // namespace

void tracks_chronologisch(const int16_t& angehaengt) {
    const DrawState& d = state();
    if (d.trackp_max < 1 || d.trackp.size() < static_cast<size_t>(d.trackp_max) + 1) return;
    const std::vector<Eintrag> liste = tracks_auflisten();
    if (liste.size() < 2) return;
    for (size_t k = 1; k < liste.size(); ++k) {
        // A track without times has key 0 and does not bring up the question.
        if (liste[k].key < liste[k - 1].key && liste[k].key != 0) {
            if (platform::MsgBox(app::res_txt(txt_sortieren), platform::vbYesNo) == platform::vbYes) {
                sortieren(liste);
                return;
            }
            break;
        }
    }
    if (angehaengt == 0) return;
    verketten(liste);
}

} // namespace draw

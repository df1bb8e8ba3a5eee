#include "formats/track_jobs.h"

#include <algorithm>
#include <exception>

#include "app/helpers.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/current_point.h"
#include "draw/mark_bereich.h"
#include "draw/optionen.h"
#include "draw/track_marken.h"
#include "draw/track_loeschen.h"
#include "draw/track_nachbarn.h"
#include "draw/track_values.h"
#include "formats/atlas_bna.h"
#include "formats/fugawi_track.h"
#include "formats/garlink_track.h"
#include "formats/geogrid_track.h"
#include "formats/gpx_tracks.h"
#include "formats/jobs.h"
#include "formats/kml_tracks.h"
#include "formats/ozi.h"
#include "formats/pcx5.h"
#include "formats/streetatlas.h"
#include "formats/terrainnav.h"
#include "formats/track_file.h"
#include "formats/track_imports.h"
#include "formats/txt_tracks.h"
#include "formats/waypoint_plus.h"
#include "geo/state.h"
#include "model/save_commands.h"
#include "model/standins.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/events.h"

namespace formats {

namespace {

// Every track format by key. A key whose sections are not built yet has empty entries and
// takes the unknown-format path.
std::vector<TrackFormatEintrag> make_table() {
    auto e = [](const char* key, TrackLeseSektion l, TrackSchreibSektion s, bool alles) {
        return TrackFormatEintrag{key, std::move(l), std::move(s), alles};
    };
    return {
        e("Track", track_file_lesen, track_file_schreiben, true),
        e("PELmoro", txt_track_lesen, txt_track_schreiben, false),
        e("3Dfield", {}, dreid_schreiben, false),
        e("GPS", gpx_track_lesen, gpx_track_schreiben, true),
        e("Google", kml_track_lesen, kml_track_schreiben, false),
        e("Forerunner", forerunner_lesen, {}, false),
        e("OziExplorer", ozi_track_lesen, ozi_track_schreiben, false),
        e("Mapsource", mapsource_lesen, {}, false),
        e("Waypoint+", wpplus_track_lesen, wpplus_track_schreiben, false),
        e("PCX5", pcx5_track_lesen, pcx5_track_schreiben, false),
        e("TerrainNavigator", terrainnav_lesen, terrainnav_schreiben, false),
        e("GeogridViewer", geogrid_track_lesen, geogrid_track_schreiben, false),
        e("Garlink", garlink_track_lesen, garlink_track_schreiben, false),
        e("Gardown", gardown_track_lesen, gardown_track_schreiben, false),
        e("Atlas", atlas_lesen, atlas_schreiben, false),
        e("Fugawi", fugawi_track_lesen, fugawi_track_schreiben, false),
        e("StreetAtlas", streetatlas_track_lesen, streetatlas_track_schreiben, false),
        e("NMEA", nmea_lesen, {}, false),
    };
}

std::vector<TrackFormatEintrag>& table() {
    static std::vector<TrackFormatEintrag> t = make_table();
    return t;
}

// End A of the reader: the spare elements are cut off and the first point starts a segment.
void lese_ende_a() {
    draw::DrawState& d = draw::state();
    d.trackp.resize(static_cast<size_t>(d.trackp_max + 1));
    if (d.trackp_max >= 0) d.trackp[0].seg_start = -1;
    app::state().zeich_einst.zeich_st.track_titel_visible = true;
}

// End B of the reader: naming, the panel's controls, the current point and the running values.
void lese_ende_b(const TrackLeseJob& job) {
    app::AppState& a = app::state();
    app::DrawSettings& z = a.zeich_einst;
    draw::DrawState& d = draw::state();
    if (z.trackname_datei && job.erster_neuer < d.trackp_max) {
        std::string& text = d.trackp[static_cast<size_t>(job.erster_neuer)].text;
        if (text.empty()) text = app::file_base(app::file_name(a.job_datei));
    }
    if (job.wegpunkte) {
        app::job_windows().op2_hoehe_mal(1.7f);
        app::op2_anz2(app::res_txt(2415));
    }
    model::standin().datei_job_aktiv = 0;
    sanduhr(false);
    track_anzeige_neu();
    draw::trackp_akt_setzen(draw::trackp_akt());
    // A long track takes a while: Cancel stops the running values here and keeps the points
    // read; the values are then computed where they are next needed.
    draw::track_kumulieren_abbrechbar();
    if (!job.wegpunkte) a.job_datei.clear();
}

} // namespace

// --- The reader ---

void D_T_Lesen_click(int16_t modus) {
    app::AppState& a = app::state();
    draw::DrawState& d = draw::state();
    TrackLeseJob job;
    job.modus = modus;
    bool ende_a = true;
    try {
        // A running trim ends with its points back; the undo copy belongs to the track
        // before the new points and goes.
        draw::trim_beenden();
        draw::trackp_kopie_verwerfen();
        job.datum_alt = geo::state().datum;
        job.posform_alt = geo::state().posform;
        if (d.trackp_max < 0) {
            draw::trackp_akt_setzen(0);
            a.zeich_einst.zeich_st.track_titel.clear();
        }
        job.erster_neuer = d.trackp_max + 1;
        model::standin().datei_job_aktiv = 2;
        const TrackFormatEintrag* e = track_format_eintrag(a.track_format);
        if (e && e->lesen) {
            const TrackLeseSektion sektion = e->lesen; // a section may register others
            ende_a = sektion(job) == TrackLeseEnde::A;
        } else {
            platform::MsgBox(app::res_txt(2480, a.job_datei), platform::vbCritical);
        }
    } catch (const std::exception& ex) {
        platform::report_error(ex, "D_T_Lesen_click");
        // The main window's lists do not stay on a format or datum the file chose.
        form1_listen_zurueck(job.posform_alt, job.datum_alt);
        ende_a = false;
        // The points read so far stay; the spare elements of the growing array go.
        if (d.trackp_max >= static_cast<int32_t>(d.trackp.size()))
            d.trackp_max = static_cast<int32_t>(d.trackp.size()) - 1;
        d.trackp.resize(static_cast<size_t>(d.trackp_max + 1));
        sanduhr(false);
    }
    if (ende_a) lese_ende_a();
    lese_ende_b(job);
}

draw::trackp_rec& punkt_anhaengen(TrackLeseJob& job) {
    draw::DrawState& d = draw::state();
    ++d.trackp_max;
    ++job.punkte;
    if (d.trackp_max >= static_cast<int32_t>(d.trackp.size())) {
        // Within the room a reader reserved the array grows without moving: a last step of
        // 1000 beyond it would copy the whole track into a block twice its size.
        size_t n = static_cast<size_t>(d.trackp_max) + 1001;
        if (d.trackp.capacity() > static_cast<size_t>(d.trackp_max)) n = std::min(n, d.trackp.capacity());
        d.trackp.resize(n);
    }
    draw::trackp_rec& p = d.trackp[static_cast<size_t>(d.trackp_max)];
    p = draw::trackp_rec{};
    p.pulse = draw::pulse_none;
    return p;
}

void punkt_entfernen(TrackLeseJob& job) {
    draw::DrawState& d = draw::state();
    if (d.trackp_max < job.erster_neuer) return;
    --d.trackp_max;
    --job.punkte;
}

bool track_lese_fortschritt(TrackLeseJob& job, double pos) {
    if (job.punkte <= 1) return lese_schritt(pos, job.laenge, nullptr);
    return lese_schritt(pos, job.laenge, [&job] { return app::res_txt(2410, zahl(job.punkte)); });
}

void track_lese_schluss(TrackLeseJob& job) {
    app::op2_anz(app::res_txt(2410, zahl(job.punkte)));
    sanduhr(false);
}

void track_datei_meldung(int text, int icon) {
    app::datei_meldung(app::state().job_datei, text, icon);
}

void track_anzeige_neu() {
    app::AppState& a = app::state();
    app::DrawSettings& z = a.zeich_einst;
    draw::DrawState& d = draw::state();
    z.zeich_st.zeigen_t.value = d.trackp_max >= 0 ? 1 : 0;
    if (z.zeich_st.quer_auto.value == 1) z.zeich_st.quer.value = 2;
    a.mark_von = 0;
    a.mark_bis = 0;
    if (z.zeich_status != 0) {
        draw::mark_zeigen(-1);
        draw::mark_bereich(0, a.mark_von, a.mark_bis);
    }
    draw::option_geaendert();
}

// --- The writer ---

void D_T_Schreiben(const std::string& buchst) {
    app::AppState& a = app::state();
    const draw::DrawState& d = draw::state();
    TrackSchreibJob job;
    job.buchst = buchst;
    if (buchst.find('B') != std::string::npos) {
        // A stale range never reaches beyond the points that exist.
        job.erster = std::max(a.mark_von, 0);
        job.letzter = std::min(a.mark_bis, d.trackp_max);
    } else {
        job.erster = 0;
        job.letzter = d.trackp_max;
    }
    job.datum_alt = geo::state().datum;
    job.posform_alt = geo::state().posform;
    sanduhr(true);
    model::standin().datei_job_aktiv = 2;
    app::jobs().datei_geschrieben = false;
    try {
        const TrackFormatEintrag* e = track_format_eintrag(a.track_format);
        if (e && e->schreiben) {
            const bool alles = e->speichert_alles;
            const TrackSchreibSektion sektion = e->schreiben;
            sektion(job);
            // Saved in full: the whole array, completely, in a format that keeps every field.
            if (alles && job.ok && app::jobs().job_abbruch == 0 && job.erster == 0 &&
                job.letzter == draw::state().trackp_max)
                model::save_state().track_geaendert = false;
        } else {
            platform::MsgBox(app::res_txt(2480, a.job_datei), platform::vbCritical);
        }
    } catch (const std::exception& ex) {
        schreib_fehler(ex, "D_T_Schreiben");
        form1_listen_zurueck(job.posform_alt, job.datum_alt);
    }
    model::standin().datei_job_aktiv = 0;
    sanduhr(false);
}

bool track_schreib_fortschritt(TrackSchreibJob& job, int32_t i) {
    ++job.punkte;
    if (fortschritt_faellig() || i == job.letzter) {
        fortschritt_merken();
        if (job.letzter - job.erster > 0)
            app::op_balken(static_cast<float>(job.punkte) /
                           static_cast<float>(job.letzter - job.erster));
        if (i > 1) app::op_anz(app::res_txt(2490, zahl(job.punkte)));
        platform::DoEvents();
        if (app::jobs().job_abbruch != 0) {
            platform::MsgBox(app::res_txt(2500), platform::vbCritical);
            job.gestoppt = true;
            return true;
        }
    }
    return false;
}

void track_schreib_weiter(TrackSchreibJob& job) {
    if (job.daten.size() < (size_t{1} << 20)) return;
    if (!job.datei) {
        const std::string& datei = app::state().job_datei;
        job.datei = std::make_unique<platform::AtomicWriter>(datei, sicherung_fuer(datei));
    }
    job.datei->write(job.daten);
    job.daten.clear();
}

void track_schreib_schluss(TrackSchreibJob& job) {
    app::op2_anz(app::res_txt(2490, zahl(job.punkte)));
    sanduhr(false);
    // A stopped save leaves the old file as it was and is not reported as done.
    if (job.gestoppt) return;
    if (job.datei) {
        job.datei->write(job.daten);
        datei_uebernehmen(*job.datei, app::state().job_datei);
    } else {
        datei_schreiben(app::state().job_datei, job.daten);
    }
    job.ok = true;
    app::jobs().akt = "OK";
}

// --- Shared ---

void form1_listen_zurueck(int16_t posform, int16_t datum) {
    if (posform >= 0) form1_posform_setzen(posform);
    if (datum >= 0) geo::state().datum = datum;
}

// --- The dispatch table ---

const std::vector<TrackFormatEintrag>& track_format_tabelle() {
    return table();
}

TrackFormatEintrag register_track_format(const TrackFormatEintrag& e) {
    return tabelle_eintragen(table(), e);
}

const TrackFormatEintrag* track_format_eintrag(const std::string& key) {
    return tabellen_eintrag(table(), key);
}

} // namespace formats

// The clipboard commands of the marked-range menu: cut, copy, paste and test.
#include <algorithm>
#include <vector>

#include "app/restxt.h"
#include "app/state.h"
#include "draw/current_point.h"
#include "draw/track_clipboard.h"
#include "draw/track_loeschen.h"
#include "draw/trackpoints.h"
#include "model/clipboard.h"
#include "model/save_commands.h"
#include "platform/boxes.h"
#include "platform/clipboard.h"
#include "platform/error.h"
#include "platform/events.h"

namespace draw {

namespace {

constexpr int txt_kopiert = 920;      // "Copied to the clipboard: #"
constexpr int txt_zu_viele = 925;     // only the first 10000 points are copied
constexpr int txt_danach = 5731;      // the points go after the current point
constexpr int txt_umgekehrt = 5733;   // insert them reversed?
constexpr int txt_davor = 5735;       // the points go before the current point

bool bereich_markiert() {
    const app::AppState& a = app::state();
    return a.mark_von >= 0 && a.mark_bis > 0;
}

bool kopieren(bool schneiden) {
    app::AppState& a = app::state();
    const DrawState& d = state();
    if (d.trackp_max < 0) {
        platform::Beep();
        return false;
    }
    const bool bereich = bereich_markiert();
    const int32_t von = bereich ? a.mark_von : trackp_akt();
    int32_t n = bereich ? a.mark_bis - a.mark_von + 1 : 1;
    if (n > tp_clip_max) {
        n = tp_clip_max;
        if (platform::MsgBox(app::res_txt(txt_zu_viele), platform::vbOKCancel | platform::vbCritical) == platform::vbCancel) {
            platform::SetBusyPointer(false);
            return false;
        }
    }
    platform::clipboard().set_text("");
    platform::clipboard().set_text(tp_clip_text(von, von + n - 1));
    platform::MsgBox(app::res_txt(txt_kopiert, std::to_string(n)), platform::vbInformation);
    if (schneiden) {
        if (bereich) {
            // Only what is on the clipboard goes: a range cut down to the copy's limit keeps
            // its points beyond it.
            a.mark_bis = von + n - 1;
            track_loeschen(tl_bereich);
        } else {
            track_loeschen(tl_punkt);
        }
    }
    if (n > 1) trackp_akt_setzen(std::max(von - 1, int32_t{0}));
    return true;
}

// The block in the order it is stored: reversed, each point takes the flags of the point that
// followed it in the text, and the block's first place those of the text's first point.
std::vector<trackp_rec> umgekehrt(const std::vector<trackp_rec>& t) {
    const size_t n = t.size();
    std::vector<trackp_rec> b;
    b.reserve(n);
    for (size_t k = 0; k < n; ++k) {
        trackp_rec r = t[n - 1 - k];
        const trackp_rec& flags = k == 0 ? t[0] : t[n - k];
        r.seg_start = flags.seg_start;
        r.trk_start = flags.trk_start;
        b.push_back(std::move(r));
    }
    return b;
}

bool einfuegen() {
    std::vector<trackp_rec> block = tp_clip_einfuegen();
    if (block.empty()) {
        platform::SetBusyPointer(false);
        return false;
    }
    DrawState& d = state();
    const auto n = static_cast<int32_t>(block.size());
    const int fragen = platform::vbYesNoCancel | platform::vbQuestion | platform::vbDefaultButton2;
    int antwort = platform::vbNo;
    int32_t pos = 0;
    if (d.trackp_max < 0) {
        if (n > 1) antwort = platform::MsgBox(app::res_txt(txt_umgekehrt), fragen);
    } else {
        const int32_t akt = trackp_akt();
        const trackp_rec& p = d.trackp.at(static_cast<size_t>(akt));
        const bool innen = p.trk_start == 0 && p.seg_start != -1;
        const std::string wo = app::res_txt(innen ? txt_danach : txt_davor);
        if (n > 1) antwort = platform::MsgBox(wo + "\r\n\r\n" + app::res_txt(txt_umgekehrt), fragen);
        else platform::MsgBox(wo, platform::vbInformation);
        pos = innen ? akt + 1 : akt;
    }
    if (antwort == platform::vbCancel) {
        platform::SetBusyPointer(false);
        return false;
    }
    if (antwort == platform::vbYes) block = umgekehrt(block);
    // The points join the track they are pasted into (the text carries no track number).
    const int32_t nr = d.trackp_max >= 0 ? d.trackp[static_cast<size_t>(trackp_akt())].trk_no : 0;
    for (trackp_rec& r : block) r.trk_no = nr;
    block.front().seg_start = -1;
    // The points were checked whole before; they go in in one step.
    d.trackp.resize(static_cast<size_t>(d.trackp_max + 1));
    d.trackp.insert(d.trackp.begin() + pos, std::make_move_iterator(block.begin()), std::make_move_iterator(block.end()));
    d.trackp_max += n;
    if (pos + n <= d.trackp_max) d.trackp[static_cast<size_t>(pos + n)].seg_start = -1;
    ++d.trackp_revision;
    // The undo copy is of the track before the paste.
    trackp_kopie_verwerfen();
    model::save_state().track_geaendert = true;
    app::AppState& a = app::state();
    a.mark_von = pos;
    a.mark_bis = pos + n - 1;
    trackp_akt_setzen(pos + n - 1);
    return true;
}

} // namespace

bool tp_clip_befehl(int16_t code) {
    try {
        switch (code) {
        case tp_ausschneiden: return kopieren(true);
        case tp_kopieren: return kopieren(false);
        case tp_einfuegen: return einfuegen();
        case tp_clip_pruefen: model::clip_check(model::clip_zeigen); return true;
        default: return false;
        }
    } catch (const std::exception& e) {
        platform::report_error(e, "mark_click_do");
        platform::SetBusyPointer(false);
        return false;
    }
}

} // namespace draw

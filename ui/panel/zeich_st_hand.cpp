// Hand drawing from the drawing control panel: the check box handz switches it on and off
// and prepares the new track (after asking what becomes of the loaded tracks), the track
// menu's entry m_hand toggles it and brings up the Edit Track panel. The clicks on the
// drawing window that become points of the new track are the drawing window's own; it reads
// the box's value (1 on, 2 on while the current point is not the last).
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <exception>

#include "app/restxt.h"
#include "app/state.h"
#include "draw/auswert.h"
#include "draw/current_point.h"
#include "draw/track_loeschen.h"
#include "draw/track_nachbarn.h"
#include "draw/trackpoints.h"
#include "model/save_commands.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/text.h"
#include "ui/base/translation.h"
#include "ui/base/twips.h"
#include "ui/panel/zeich_st.h"
#include "ui/panel/zeich_st_bau.h"
#include "ui/panel/zeich_st_tracks.h"

namespace ui {

namespace {

constexpr int txt_handz = 5730;          // "&Hand drawing"
constexpr int txt_hand_dahinter = 5731;  // the points go in after the current point
constexpr int txt_hand_neu = 9841;       // ... which is the last: a track of its own
constexpr int txt_hand_allein = 5732;    // the loaded tracks go, or stay: the question
constexpr int txt_titel_leer = 1330;

// The hand drawing box: grey only when code sets it; a click on a ticked or grey box
// clears it, on a clear one ticks it.
class HandBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    void nextCheckState() override { setCheckState(checkState() == Qt::Unchecked ? Qt::Checked : Qt::Unchecked); }
};

int16_t wert(const QCheckBox* b) {
    return static_cast<int16_t>(b->checkState() == Qt::Checked ? 1 : b->checkState() == Qt::PartiallyChecked ? 2 : 0);
}

// The name of the hand-drawn track: the command's text without its accelerator mark, in
// brackets.
std::string hand_trackname() { return "(" + platform::Replace(app::res_txt(txt_handz), "&", "") + ")"; }

// What becomes of the points when the loaded tracks stay: they go in after the current
// point, and after the last point they start a track of their own.
std::string hand_frage() {
    const bool am_ende = draw::trackp_akt() >= draw::state().trackp_max;
    std::string t = app::res_txt(txt_hand_dahinter);
    if (am_ende) t += " " + app::res_txt(txt_hand_neu);
    return t + "\r\n\r\n" + app::res_txt(txt_hand_allein);
}

// The name entry that hand drawing added goes again when nothing was drawn into it: it is
// still the last entry, under its own name, and no point carries its number.
void hand_track_aufraeumen(app::ZeichStControls& st) {
    draw::DrawState& d = draw::state();
    const int32_t nr = st.handz_track;
    st.handz_track = -1;
    if (nr < 0 || nr != d.track_max || static_cast<size_t>(nr) >= d.track_namen.size() ||
        d.track_namen[static_cast<size_t>(nr)] != st.handz_track_name)
        return;
    for (int32_t i = 0; i <= d.trackp_max && static_cast<size_t>(i) < d.trackp.size(); ++i)
        if (d.trackp[static_cast<size_t>(i)].trk_no == nr) return;
    --d.track_max;
    d.track_namen.resize(static_cast<size_t>(d.track_max + 1));
}

} // namespace

void zeich_st::hand_bauen() {
    handz = neu<HandBox>(zeich_pu, "handz", 2640, 300, 2100, 255);
    handz->setTristate(true);
    set_tag(handz, std::to_string(txt_handz));
    set_back_color(handz, 0xFFFF00);
    m_hand->setCheckable(true);
    connect(handz, &QCheckBox::stateChanged, this, [this] {
        try {
            handz_Click();
        } catch (const std::exception& e) {
            platform::report_error(e, "handz_Click");
        }
    });
    connect(m_hand, &QAction::triggered, this, [this] {
        try {
            m_hand_Click();
        } catch (const std::exception& e) {
            platform::report_error(e, "m_hand_Click");
        }
        auffrischen();
    });
}

void zeich_st::handz_Click() {
    app::AppState& a = app::state();
    app::ZeichStControls& st = a.zeich_einst.zeich_st;
    st.handz.value = wert(handz);
    if (st.handz.value == 1) {
        draw::DrawState& d = draw::state();
        if (d.trackp_max >= 0) {
            const int antwort =
                platform::MsgBox(hand_frage(), platform::vbYesNo | platform::vbQuestion | platform::vbDefaultButton2);
            if (antwort == platform::vbYes) {
                // Changed tracks are only discarded after the save question.
                if (!track_aenderung_frei()) {
                    handz->setCheckState(Qt::Unchecked);
                    return;
                }
                // The picture stays as it is: the new track is drawn on its view (and map).
                draw::tracks_verwerfen();
                st.track_titel = app::res_txt(txt_titel_leer);
                track_titel->setText(platform::to_qstring(st.track_titel));
                model::zeich_st_filnam_setzen(0, "Man");
                filnam->setText(QStringLiteral("Man"));
            }
        }
        st.handz_track_name = hand_trackname();
        draw::trackname_anhaengen(st.handz_track_name);
        st.handz_track = d.track_max;
        st.handz_ohne_sicht_gemeldet = false;
        // A new hand-drawn track: the undo copy of an earlier edit no longer fits.
        draw::trackp_kopie_verwerfen();
        // Points drawn now go in after the current point.
        if (draw::trackp_akt() < d.trackp_max) handz->setCheckState(Qt::PartiallyChecked);
    } else if (st.handz.value == 0) {
        hand_track_aufraeumen(st);
    }
    m_hand->setChecked(st.handz.value > 0);
    draw::auswert();
}

void zeich_st::m_hand_Click() {
    app::DrawSettings& z = app::state().zeich_einst;
    if (z.zeich_status == 0) OK_Click(0);
    handz->setCheckState(wert(handz) > 0 ? Qt::Unchecked : Qt::Checked);
    option_setzen("zeigen_t", 1);
    if (!z.track_edit_aktiv) Edit_t_Click();
    z.zeich_st.track_titel_visible = true;
    track_titel->setEnabled(true);
    track_titel->show();
}

} // namespace ui

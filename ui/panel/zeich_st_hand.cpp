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
constexpr int txt_hand_neu = 9841;       // the loaded tracks stay ...
constexpr int txt_hand_allein = 5732;    // ... or go: the question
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
                platform::MsgBox(app::res_txt(txt_hand_neu) + "\r\n\r\n" + app::res_txt(txt_hand_allein),
                                 platform::vbYesNo | platform::vbQuestion | platform::vbDefaultButton2);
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
        draw::trackname_anhaengen(hand_trackname());
        // A new hand-drawn track: the undo copy of an earlier edit no longer fits.
        draw::trackp_kopie_verwerfen();
        // Points drawn now go in after the current point.
        if (draw::trackp_akt() < d.trackp_max) handz->setCheckState(Qt::PartiallyChecked);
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

// The map menu's best-map count and placement options, the choice of a web map as the
// background, and the live web page: shown in the drawing window to be moved and zoomed
// there, and taken back as the drawing's new view.
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <algorithm>
#include <cmath>

#include "app/draw_settings.h"
#include "app/finbox.h"
#include "app/ini.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/track_marken.h"
#include "engine/web_karte.h"
#include "engine/zeichnen.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/number.h"
#include "platform/text.h"
#include "ui/base/translation.h"
#include "ui/drawing/web_ansicht.h"
#include "ui/panel/zeich_st.h"

namespace ui {

namespace {

constexpr int txt_best_anzahl = 5921;
constexpr int txt_kalibrierung_ende = 1220;
constexpr int txt_zuruecknehmen = 9721;
constexpr int txt_web_hinweis = 9725;

app::DrawSettings& einst() { return app::state().zeich_einst; }

// The drawing window's caption while the live page shows.
std::string live_titel() { return "Pelmoro - " + einst().web_name; }

// A number text rounded to 16 bits (halves to even); false when it does not fit.
bool int16_aus(const std::string& s, int16_t& v) {
    const double d = std::nearbyint(platform::Val(s));
    if (!(d >= -32768 && d <= 32767)) return false;
    v = static_cast<int16_t>(d);
    return true;
}

QWidget* zeich_fenster() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("zeich")) return w;
    return nullptr;
}

} // namespace

void zeich_st::web_bauen() {
    OSM_Web_back = new QPushButton(OSM_Web_rahmen);
    OSM_Web_back->setObjectName(QStringLiteral("OSM_Web_back"));
    set_tag(OSM_Web_back, std::to_string(txt_zuruecknehmen));
    OSM_Web_back->setText(platform::to_qstring(app::res_txt(txt_zuruecknehmen)));
    OSM_Web_back->setGeometry(16, 28, 300, 28);
    OSM_Web_hinweis = new QLabel(OSM_Web_rahmen);
    OSM_Web_hinweis->setObjectName(QStringLiteral("OSM_Web_hinweis"));
    OSM_Web_hinweis->setTextFormat(Qt::PlainText);
    OSM_Web_hinweis->setWordWrap(true);
    set_tag(OSM_Web_hinweis, std::to_string(txt_web_hinweis));
    OSM_Web_hinweis->setText(platform::to_qstring(app::res_txt(txt_web_hinweis)));
    OSM_Web_hinweis->setGeometry(16, 64, 300, 60);
    connect(OSM_Web_back, &QPushButton::clicked, this, [this] { OSM_Web_back_Click(); });
    connect(OSM_Web_do, &QPushButton::clicked, this, [this] { OSM_Web_do_Click(); });
    for (int i = 0; i < 2; ++i)
        connect(Karte_OSM[static_cast<size_t>(i)], &QAction::triggered, this, [this, i] { Karte_OSM_Click(i); });
    connect(best_anz, &QAction::triggered, this, [this] { best_anz_Click(); });
    for (QAction* a : best_p->actions()) {
        if (a->isSeparator()) continue;
        const int i = a->property(index_property).toInt();
        connect(a, &QAction::triggered, this, [this, i] { best_plac_Click(i); });
    }
}

void zeich_st::web_anzeigen() {
    const app::DrawSettings& z = einst();
    const app::ZeichStControls& c = z.zeich_st;
    OSM_Web_do->setVisible(c.OSM_Rahmen_visible);
    if (z.web_modus != 0 && !c.OSM_Web_do_caption.empty()) {
        OSM_Web_do->setText(platform::to_qstring(c.OSM_Web_do_caption));
        // The caption's whole text is shown: the button grows from its design place, to the
        // left where the frame's edge stops it (back to that place at a change of language).
        ganz_zeigen(OSM_Web_do, 0);
    }
    OSM_Web_do->setToolTip(platform::to_qstring(c.OSM_Rahmen_caption));
    for (int i = 0; i < 2; ++i) {
        Karte_OSM[static_cast<size_t>(i)]->setCheckable(true);
        Karte_OSM[static_cast<size_t>(i)]->setChecked(c.Karte_OSM[static_cast<size_t>(i)]);
    }
    Karte_OSM[1]->setText(platform::to_qstring(app::web_name_von(2)));
    for (QAction* a : best_p->actions()) {
        if (a->isSeparator()) continue;
        const int i = a->property(index_property).toInt();
        if (i == 0 || i == 1) a->setChecked(c.best_plac[static_cast<size_t>(i)]);
    }
}

void zeich_st::best_anz_Click() {
    app::DrawSettings& z = einst();
    // Every failing step is skipped. A largest count that is none (or 0) is 20.
    int16_t max = app::ini_integer(app::ini_read("Main", "K_MAXK"), 0, 0, 32767);
    if (max == 0) max = 20;
    try {
        const std::string a = app::finbox(app::res_txt(txt_best_anzahl), "Pelmoro", std::to_string(z.k_max), "", "", "",
                                          false);
        int16_t k = 0;
        if (!a.empty() && int16_aus(a, k)) z.k_max = k;
    } catch (const std::exception&) {
    }
    if (z.k_max < 2) z.k_max = 2;
    if (z.k_max > max) {
        z.k_max = max;
        platform::Beep();
    }
    // The best-map boxes are ticked through their own handlers, which show the box of
    // several maps at once and the folder's titles.
    option_setzen("zeigen_k_best", 1);
    option_setzen("zeigen_k_best4", 1);
    app::best4_caption_setzen(z.k_max);
    try {
        app::flags_zeich_write();
    } catch (const std::exception&) {
    }
    auffrischen();
}

void zeich_st::best_plac_Click(int index) {
    if (index < 0 || index > 1) return;
    app::DrawSettings& z = einst();
    const size_t i = static_cast<size_t>(index);
    z.best_karte_opt[i] = z.best_karte_opt[i] != 0 ? 0 : -1;
    z.zeich_st.best_plac[i] = z.best_karte_opt[i] != 0;
    app::flags_zeich_write();
    auffrischen();
}

void zeich_st::Karte_OSM_Click(int index) {
    if (index < 0 || index > 1) return;
    app::DrawSettings& z = einst();
    app::ZeichStControls& c = z.zeich_st;
    try {
        z.web_modus = z.web_modus == index + 1 ? 0 : static_cast<int16_t>(index + 1);
        if (z.web_modus != 0) z.web_name = app::web_name_von(z.web_modus);
        c.OSM_Rahmen_caption = z.web_name;
        c.OSM_Rahmen_visible = z.web_modus > 0;
        c.Karte_OSM[0] = z.web_modus == 1;
        c.Karte_OSM[1] = z.web_modus == 2;
        c.karte_titel2.clear();
        c.karte_titel3.clear();
        if (z.web_modus != 0) c.OSM_Web_do_caption = app::web_knopf_caption();
        c.zeigen_k_best.visible = z.web_modus == 0;
        c.zeigen_k_best4.visible = z.web_modus == 0;
        c.gesamt_k.enabled = c.zeigen_k.value == 1 && z.web_modus == 0;
        if (z.web_modus == 0) option_setzen("gesamt_k", 0);
        option_setzen("zeigen_k", 1);
        if (z.cal_modus > 0) {
            z.cal_modus = 0;
            draw::mark_zeigen(-1);
            zeich_cal->hide();
            cal_anzeige_zurueck();
            platform::MsgBox(app::res_txt(txt_kalibrierung_ende), platform::vbCritical);
            if (QWidget* w = zeich_fenster()) w->setCursor(Qt::CrossCursor);
        }
        optionen_zeigen();
        auffrischen();
        if (z.web_modus != 0) web_ohne_browser_melden();
    } catch (const std::exception& e) {
        platform::MsgBox(e.what(), platform::vbCritical);
    }
}

void zeich_st::OSM_Web_do_Click() {
    engine::web_karte().web_zeigen = -1;
    if (engine::WebBrowser* b = engine::web_browser()) b->set_visible(true);
    einst().zeich.Browser_visible = true;
    OSM_Web_rahmen->show();
    OSM_Web_rahmen->raise();
    einst().zeich.Caption = live_titel();
    web_titel_zeigen();
}

void zeich_st::web_titel_zeigen() {
    // While the live page shows, the drawing window is titled with the web map's name; else
    // with its own caption, in the language of the moment.
    QWidget* w = zeich_fenster();
    if (!w) return;
    if (engine::web_karte().web_zeigen == -1) w->setWindowTitle(platform::to_qstring(live_titel()));
    else titel_setzen(w);
}

void zeich_st::OSM_Web_back_Click() {
    Massstab_akt_Click(2);
    app::JobWindows& op2 = app::job_windows();
    op2.set_op2_anz("");
    int16_t ziel = 0;
    engine::zeich_zeichnen_do(ziel);
    engine::web_karte().web_zeigen = 0;
    if (!op2.op2_anz_text().empty()) {
        app::jobs().job_fenster = 3;
        op2.op2_show();
        op2.op2_refresh();
        platform::Sleep(1000);
    } else if (op2.op2_visible()) {
        op2.op2_hide();
    }
    if (engine::WebBrowser* b = engine::web_browser()) b->set_visible(false);
    einst().zeich.Browser_visible = false;
    OSM_Web_rahmen->hide();
    web_titel_zeigen();
    auffrischen();
}

} // namespace ui

/*
 * Asks which waypoints and routes a print or transfer job should take and returns the answer as a
 * SelwpWahl. The function set by selwp_installieren calls zeigen on the one kept dialog; zeigen
 * sets the caption, lets Form_Activate reload the route list, runs the dialog and collects the
 * controls with wahl. The caption has to come first because transfer looks for "GPS" in it to
 * decide which controls sichtbarkeit shows. The click handlers keep the check boxes consistent and
 * recompute routen_anz and gar_v_max, on which the number label depends. OK_Click also writes the
 * list selection back to the model's route_auswahl.
 */
#include "ui/edit/selwp.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>

#include "app/restxt.h"
#include "app/state.h"
#include "model/routes.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/number.h"
#include "platform/text.h"
#include "ui/base/translation.h"
#include "ui/base/twips.h"

namespace ui {

namespace {

// Top and height of the route list in twips; the window heights in ausw_rm_Click are derived from
// them.
constexpr int liste_oben = 1440;
constexpr int liste_hoehe = 615;
constexpr uint32_t gelb = 65535;

// Returns a reference to the pointer so that instanz can set it and the destructor can clear it;
// after a deletion instanz builds a new dialog.
selwp*& dialog_zeiger() {
    static selwp* d = nullptr;
    return d;
}

// Geometry is given in twips and converted for the parent in. A null text or tag skips that
// setting.
template <class W> W* steuerelement(QWidget* in, const char* name, const char* text, const char* tag, int left,
                                    int top, int width, int height) {
    W* w = new W(in);
    w->setObjectName(QString::fromLatin1(name));
    if (text) w->setText(QString::fromUtf8(text));
    if (tag) set_tag(w, tag);
    w->setGeometry(px_from_twips(in, left), px_from_twips(in, top), px_from_twips(in, width),
                   px_from_twips(in, height));
    return w;
}

} // namespace

selwp& selwp::instanz() {
    selwp*& d = dialog_zeiger();
    if (!d) {
        d = new selwp();
        d->Form_Load();
    }
    return *d;
}

selwp* selwp::vorhanden() { return dialog_zeiger(); }

selwp::selwp(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("selwp"));
    set_tag(this, "");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    innen_hoehe(1395);
    ausw_w = steuerelement<QCheckBox>(this, "ausw_w", "Waypoints", "260", 300, 120, 1275, 255);
    ausw_wm = steuerelement<QCheckBox>(this, "ausw_wm", "nur markierte", "3450", 480, 360, 1812, 255);
    ausw_r = steuerelement<QCheckBox>(this, "ausw_r", "Routen", "1450", 300, 600, 975, 255);
    ausw_rm = steuerelement<QCheckBox>(this, "ausw_rm", "nur markierte", "3450", 480, 840, 1812, 255);
    OK = steuerelement<QPushButton>(this, "OK", "OK", "30", 2520, 120, 972, 312);
    Abbr = steuerelement<QPushButton>(this, "Abbr", "Abbr", "2350", 2520, 480, 972, 312);
    r_b = steuerelement<QRadioButton>(this, "r_b", "Beschreibung", "180", 2280, 840, 1572, 252);
    r_k = steuerelement<QRadioButton>(this, "r_k", "Koordinaten", "2650", 2280, 1080, 1572, 252);
    gar_t = steuerelement<QLabel>(this, "gar_t", "Garmin: Route 01 bis 05", nullptr, 480, 1140, 2172, 192);
    gar_t->setTextFormat(Qt::PlainText);
    gar_t->setAutoFillBackground(true);
    gar_v = new QScrollBar(Qt::Horizontal, this);
    gar_v->setObjectName(QStringLiteral("gar_v"));
    gar_v->setGeometry(px_from_twips(this, 3060), px_from_twips(this, 1080), px_from_twips(this, 435),
                       px_from_twips(this, 240));
    gar_v->setRange(1, 19);
    gar_v->setValue(1);
    routen_m = new QListWidget(this);
    routen_m->setObjectName(QStringLiteral("routen_m"));
    routen_m->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QFont mono(QStringLiteral("Liberation Mono"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPointSizeF(9.75);
    routen_m->setFont(mono);
    routen_m->setGeometry(px_from_twips(this, 480), px_from_twips(this, liste_oben), px_from_twips(this, 2352),
                          px_from_twips(this, liste_hoehe));
    // Start values are set before the signals are connected, so no handler runs on a half-built
    // dialog.
    ausw_w->setChecked(true);
    r_b->setChecked(true);
    for (QWidget* w : {static_cast<QWidget*>(r_b), static_cast<QWidget*>(r_k), static_cast<QWidget*>(gar_v),
                       static_cast<QWidget*>(gar_t)})
        w->hide();
    OK->setDefault(true);

    // Exceptions must not escape from a slot into Qt's event loop, so they are caught here and
    // reported under the handler's name.
    auto sicher = [](const char* name, void (selwp::*fn)(), selwp* d) {
        try {
            (d->*fn)();
        } catch (const std::exception& e) {
            platform::report_error(e, name);
        }
    };
    connect(ausw_w, &QCheckBox::toggled, this, [this, sicher] { sicher("ausw_w_Click", &selwp::ausw_w_Click, this); });
    connect(ausw_wm, &QCheckBox::toggled, this, [this, sicher] { sicher("ausw_wm_Click", &selwp::ausw_wm_Click, this); });
    connect(ausw_r, &QCheckBox::toggled, this, [this, sicher] { sicher("ausw_r_Click", &selwp::ausw_r_Click, this); });
    connect(ausw_rm, &QCheckBox::toggled, this, [this, sicher] { sicher("ausw_rm_Click", &selwp::ausw_rm_Click, this); });
    connect(routen_m, &QListWidget::itemSelectionChanged, this,
            [this, sicher] { sicher("routen_m_Click", &selwp::routen_m_Click, this); });
    connect(gar_v, &QScrollBar::valueChanged, this, [this, sicher] { sicher("gar_v_Change", &selwp::gar_v_Change, this); });
    connect(OK, &QPushButton::clicked, this, [this, sicher] { sicher("OK_Click", &selwp::OK_Click, this); });
    connect(Abbr, &QPushButton::clicked, this, [this, sicher] { sicher("Abbr_Click", &selwp::Abbr_Click, this); });
}

selwp::~selwp() {
    if (dialog_zeiger() == this) dialog_zeiger() = nullptr;
}

// The size is fixed for the user; code changes the height to reveal or hide the route list.
void selwp::innen_hoehe(int twips) { setFixedSize(px_from_twips(this, 3630), px_from_twips(this, twips)); }

void selwp::Form_Load() {
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect r = s->geometry();
        move((r.width() - width()) / 2, (r.height() - height()) / 2);
    }
    form_sprache(this);
    routen_m->resize(routen_m->width(), px_from_twips(this, liste_hoehe));
}

bool selwp::transfer() const { return windowTitle().contains(QStringLiteral("GPS")); }

bool selwp::zeigen(const std::string& caption, SelwpWahl& w) {
    setWindowTitle(platform::to_qstring(caption));
    Form_Activate();
    // Reset before exec because the dialog is reused; OK_Click alone sets it to true. w is filled
    // after a cancel too, with both main boxes unticked.
    ok_ = false;
    exec();
    w = wahl();
    return ok_;
}

SelwpWahl selwp::wahl() const {
    SelwpWahl w;
    w.ausw_w = ausw_w->isChecked();
    w.ausw_wm = ausw_wm->isChecked();
    w.ausw_r = ausw_r->isChecked();
    w.ausw_rm = ausw_rm->isChecked();
    for (int i = 0; i < routen_m->count(); ++i) w.routen_m.push_back(routen_m->item(i)->isSelected());
    w.gar_v = static_cast<int16_t>(gar_v->value());
    w.r_k = r_k->isChecked();
    return w;
}

void selwp::Form_Activate() {
    try {
        const model::ModelState& s = model::state();
        {
            // Without the blocker, clear and setSelected would run routen_m_Click on a half-filled
            // list. It is called once below instead.
            const QSignalBlocker still(routen_m);
            routen_m->clear();
            // route_max is the highest index, not the count, so -1 leaves the list empty.
            for (int32_t i = 0; i <= s.route_max; ++i) {
                routen_m->addItem(platform::to_qstring(model::route_name(s.route[static_cast<size_t>(i)])));
                // A route beyond the end of route_auswahl counts as not selected.
                routen_m->item(i)->setSelected(static_cast<size_t>(i) < s.route_auswahl.size() &&
                                               s.route_auswahl[static_cast<size_t>(i)] == '1');
            }
        }
        routen_m_Click();
        // Has to follow routen_m_Click, which restores the previous scroll bar value where it
        // still fits.
        gar_v->setValue(1);
        sichtbarkeit();
        // Abbr_Click leaves both main boxes unticked; this gives the next showing a usable start.
        if (!ausw_r->isChecked()) ausw_w->setChecked(true);
    } catch (const std::exception& e) {
        platform::MsgBox(std::string(e.what()) + " in selwp.Form_Activate", platform::vbCritical);
    }
}

void selwp::sichtbarkeit() {
    const bool routen = ausw_r->isChecked();
    gar_v->setVisible(routen && transfer());
    gar_t->setVisible(routen && transfer());
    r_b->setVisible(routen && !transfer());
    r_k->setVisible(routen && !transfer());
}

// The four box handlers tie a sub-option to its main box: clearing the main box clears the
// sub-option, ticking the sub-option ticks the main box. The mutual calls end because toggled is
// raised only on a real change.
void selwp::ausw_w_Click() {
    if (!ausw_w->isChecked()) ausw_wm->setChecked(false);
}

void selwp::ausw_wm_Click() {
    if (ausw_wm->isChecked()) ausw_w->setChecked(true);
}

void selwp::ausw_r_Click() {
    if (!ausw_r->isChecked()) ausw_rm->setChecked(false);
    sichtbarkeit();
}

void selwp::ausw_rm_Click() {
    if (ausw_rm->isChecked()) {
        ausw_r->setChecked(true);
        // The window grows to 1440 + 615 * 6 / 5 = 2178 twips to uncover the list. Otherwise it
        // ends at 1440, exactly where the list begins.
        innen_hoehe(liste_oben + liste_hoehe * 6 / 5);
    } else {
        innen_hoehe(liste_oben);
    }
    routen_m_Click();
}

void selwp::gar_v_maximum(int32_t max) {
    // Keeps the raw value, which may be zero or negative, while the scroll bar stays at 1 and is
    // disabled.
    gar_v_max = max;
    const QSignalBlocker still(gar_v);
    if (max < 1) {
        gar_v->setRange(1, 1);
        gar_v->setEnabled(false);
    } else {
        gar_v->setRange(1, max);
        gar_v->setEnabled(true);
    }
}

// Counts the chosen rows, or the whole list while ausw_rm is unticked, and refits the first
// receiver number to that count. With a limit of 20 and 3 routes the maximum is 17: a value of 5
// survives, 18 falls back to 1.
void selwp::routen_m_Click() {
    routen_anz = 0;
    for (int i = 0; i < routen_m->count(); ++i)
        if (!ausw_rm->isChecked() || routen_m->item(i)->isSelected()) ++routen_anz;
    const int v = gar_v->value();
    {
        const QSignalBlocker still(gar_v);
        // Without this step, setRange would pull a value that is too high down to the new maximum
        // instead of letting it return to 1.
        gar_v->setValue(1);
    }
    gar_v_maximum(app::state().gps_max_routen - routen_anz);
    if (v >= 1 && v <= gar_v_max) {
        const QSignalBlocker still(gar_v);
        gar_v->setValue(v);
    }
    // The changes above were made with signals blocked, so the label has to be refreshed
    // explicitly.
    gar_v_Change();
}

void selwp::gar_v_Change() {
    const int16_t max_routen = app::state().gps_max_routen;
    std::string t = app::res_txt(3860, "GPS", platform::Format(gar_v->value(), "00"));
    uint32_t grund = app::state().liste_farbe;
    // Too many routes replace the number text with the limit and a yellow background. From two
    // routes on the last number is shown as well: start 3 with 4 routes gives 03 and 06. Otherwise
    // the start number stands alone.
    if (routen_anz > max_routen) {
        t = app::res_txt(3880, max_routen);
        grund = gelb;
    } else if (routen_anz >= 2) {
        t = app::res_txt(3870, t, platform::Format(gar_v->value() + routen_anz - 1, "00"));
    }
    gar_t->setText(platform::to_qstring(t));
    set_back_color(gar_t, grund);
}

void selwp::OK_Click() {
    model::ModelState& s = model::state();
    s.route_auswahl.clear();
    // Builds one character per route, so three routes with the second selected give "010". A route
    // without a row in the list gets '0'.
    for (int32_t i = 0; i <= s.route_max; ++i)
        s.route_auswahl += i < routen_m->count() && routen_m->item(i)->isSelected() ? '1' : '0';
    model::route_list_zeich();
    ok_ = true;
    hide();
}

void selwp::Abbr_Click() {
    // Unticking the main boxes also clears their sub-options through the handlers, so wahl reports
    // neither waypoints nor routes.
    ausw_w->setChecked(false);
    ausw_r->setChecked(false);
    ok_ = false;
    hide();
}

// A close through the window frame or Escape counts as Abbr: nothing is chosen.
void selwp::reject() { Abbr_Click(); }

void selwp::closeEvent(QCloseEvent* e) {
    // The event is ignored so that Qt does not close the window itself; Abbr_Click hides it and
    // that ends exec.
    e->ignore();
    Abbr_Click();
}

// Marked waypoints together with all routes give "WMR"; no choice gives an empty string. A
// sub-option without its main box adds nothing.
std::string selwp_buchst(const SelwpWahl& w) {
    std::string b;
    if (w.ausw_w) b += w.ausw_wm ? "WM" : "W";
    if (w.ausw_r) b += w.ausw_rm ? "RM" : "R";
    return b;
}

void selwp_installieren() {
    // The dialog is looked up at call time, so installing does not create it yet.
    form1_nachbarn().selwp_zeigen = [](const std::string& caption, SelwpWahl& wahl) {
        return selwp::instanz().zeigen(caption, wahl);
    };
}

} // namespace ui

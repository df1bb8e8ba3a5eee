/*
 * Runs the map calibration part of the drawing control panel. One method builds the controls and
 * their handlers, one copies the shared calibration state into the controls, and one starts a
 * calibration by opening a picture, having it drawn and filling that state. User input takes the
 * opposite way to the refresh: a handler writes the state, calls the draw code and refreshes the
 * controls from the result. A counter held during a refresh keeps the controls' own signals from
 * being taken for input. Hooks installed at the end of building let the draw code reach the panel
 * and the drawing window.
 */
#include "ui/panel/zeich_st_cal.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QGroupBox>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <cmath>
#include <exception>
#include <memory>
#include <utility>

#include "app/helpers.h"
#include "app/ini.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/ansicht.h"
#include "draw/cal_eingabe.h"
#include "draw/cal_feinjust.h"
#include "draw/cal_ok.h"
#include "draw/cal_optionen.h"
#include "draw/cal_punkt.h"
#include "draw/calp3.h"
#include "draw/karte_cal.h"
#include "draw/track_marken.h"
#include "draw/zeich_auftrag.h"
#include "draw/zeichnung.h"
#include "engine/zeichnen.h"
#include "geo/state.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/number.h"
#include "platform/text.h"
#include "ui/base/translation.h"
#include "ui/base/twips.h"
#include "ui/dialogs/cal3_accept.h"
#include "ui/drawing/zeich.h"
#include "ui/panel/zeich_st_bau.h"
#include "ui/drawing/zeich_masse.h"
#include "ui/drawing/zeich_nachbarn.h"
#include "ui/panel/zeich_st.h"
#include "ui/panel/zeich_st_karte.h"

namespace ui {

namespace {

constexpr uint32_t gelb = 65535;
// The row captions depend on the position format: length and width for formats below 3, right and
// high values for the others. karte_kalibrieren_Click swaps them together with the rows.
constexpr int txt_laenge = 930, txt_breite = 940, txt_rechts = 2300, txt_hoch = 2320;
constexpr int txt_ohne_kalibrierung = 3540;
constexpr int txt_null_tip = 5635;
constexpr int txt_uebernehmen = 6340;

// ctl and tafel return references into shared state, so an assignment through them is seen at once
// by the draw code and by the next refresh.
app::ZeichStControls& ctl() { return app::state().zeich_einst.zeich_st; }
draw::CalPanel& tafel() { return draw::kalibrierung().panel; }
QString txt(int nr) { return platform::to_qstring(app::res_txt(nr)); }

// A caption of the language file (its number in the tag) or, without one, the text as it stands.
void beschriften(QWidget* w, int nr) { set_tag(w, std::to_string(nr)); }

// Holds the still counter up for the length of a scope. Handlers whose signals a refresh can set
// off return at once while it is above 0. A counter rather than a flag lets scopes nest: an inner
// one takes it from 2 back to 1 and the outer one still counts.
class Still {
public:
    explicit Still(ZeichStCal& c) : c_(c) { ++c_.still; }
    ~Still() { --c_.still; }
    Still(const Still&) = delete;
    Still& operator=(const Still&) = delete;

private:
    ZeichStCal& c_;
};

// An equal text is left alone, because setText moves the cursor to the end and drops the
// selection. With a refresh after each keystroke and on a timer, typing in the middle of a box
// would otherwise be impossible.
void text_setzen(QLineEdit* e, const std::string& t) {
    const QString q = platform::to_qstring(t);
    if (e->text() != q) e->setText(q);
}

// Compares first as well, so the repeated refresh causes no needless repaint of labels whose text
// stayed the same.
void label_setzen(QLabel* l, const std::string& t) {
    const QString q = platform::to_qstring(t);
    if (l->text() != q) l->setText(q);
}

// Maps the stored number to three states: 1 is checked, 2 is partly checked, anything else is
// unchecked.
void haken_setzen(QCheckBox* b, int16_t v) {
    const Qt::CheckState s = v == 1 ? Qt::Checked : v == 2 ? Qt::PartiallyChecked : Qt::Unchecked;
    if (b->checkState() != s) b->setCheckState(s);
}

// Rebuilds the list only if its count or an entry differs. A rebuild loses the current entry and
// the edit text, and Qt makes the first added entry current, so callers set index and text after
// this call, in that order.
void liste_fuellen(QComboBox* c, const std::vector<std::string>& eintraege) {
    bool gleich = c->count() == static_cast<int>(eintraege.size());
    for (int i = 0; gleich && i < c->count(); ++i) gleich = c->itemText(i) == platform::to_qstring(eintraege[i]);
    if (gleich) return;
    c->clear();
    for (const std::string& e : eintraege) c->addItem(platform::to_qstring(e));
}

// The key filters of the position boxes and the waypoint lists, and the first click into the
// title box.
class CalFilter : public QObject {
public:
    // The filter keeps the control list alive: the panel's children go after its members.
    CalFilter(zeich_st& p, std::shared_ptr<ZeichStCal> c) : QObject(&p), halter_(std::move(c)), c_(*halter_) {}

protected:
    // Returning true swallows the event. In the title box a gain of focus arms fokus_neu, and the
    // next mouse release uses it up, so later clicks place the cursor normally.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) return taste(o, static_cast<QKeyEvent*>(e));
        if (o == c_.karte_titel && e->type() == QEvent::FocusIn) c_.fokus_neu = true;
        if (o == c_.karte_titel && e->type() == QEvent::MouseButtonRelease && c_.fokus_neu) {
            const QString t = c_.karte_titel->text();
            // One past the '>' is the length to select: in "<abc> map" it stands at index 4, so p
            // is 5 and "<abc>" is marked, ready to be typed over. Without a '>' indexOf gives -1,
            // p becomes 0 and nothing is marked.
            const int p = t.indexOf(QLatin1Char('>')) + 1;
            if (t.startsWith(QLatin1Char('<')) && p > 0) c_.karte_titel->setSelection(0, p);
            c_.fokus_neu = false;
            return true;
        }
        return false;
    }

private:
    // Decides about one key press: true means the box does not get the key. Position boxes have
    // each printable character tested by the draw code, waypoint lists let a few keys through, and
    // the title box matches neither loop and takes its keys as usual.
    bool taste(QObject* o, QKeyEvent* k) {
        for (int i = 0; i < 2; ++i) {
            if (o == c_.wayp[i] || o == c_.wayp_feld[i]) {
                // A waypoint is only chosen from the list; the arrows still move in it.
                const int key = k->key();
                // The result is negated: the keys named here pass on to the list, and so does
                // anything pressed with Alt. Other keys are swallowed, so no text can be typed
                // into the editable box.
                return !(key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Tab || key == Qt::Key_Backtab ||
                         key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter ||
                         (k->modifiers() & Qt::AltModifier));
            }
        }
        // Editing keys, control characters and Ctrl or Alt shortcuts are not filtered, so
        // Backspace, cursor movement and copying work as in a plain line edit.
        const QString t = k->text();
        if (t.size() != 1 || t[0].unicode() < 32 || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        const std::string ein = platform::from_qstring(t);
        // The draw code tests a single char; a character that converts to more or less than one
        // byte goes to the box unfiltered.
        if (ein.size() != 1) return false;
        for (int i = 0; i < 2; ++i) {
            QLineEdit* e = nullptr;
            char neu_z = 0;
            if (o == c_.zone[i]) {
                e = c_.zone[i];
                neu_z = draw::cal_zone_taste(ein[0]);
            } else if (o == c_.lat[i] || o == c_.lon[i]) {
                // The test depends on the text so far and the cursor position, and the last but
                // one argument tells latitude from longitude. The cast holds because o was just
                // found equal to one of the line edits.
                e = static_cast<QLineEdit*>(o);
                bool beep = false;
                neu_z = draw::cal_taste(platform::from_qstring(e->text()), e->cursorPosition(), ein[0], o == c_.lat[i],
                                        beep);
            }
            if (!e) continue;
            // The draw code may hand back a different character from the one typed, so its result
            // is inserted here and the original key swallowed below. A 0 means refused: nothing is
            // inserted. The insert fires textChanged, which runs the point's change handler.
            if (neu_z != 0) e->insert(platform::to_qstring(std::string(1, neu_z)));
            return true;
        }
        return false;
    }

    std::shared_ptr<ZeichStCal> halter_;
    ZeichStCal& c_;
};

// The rows of one point column: the upper of lon and lat goes first.
void reihen_tauschen(QWidget* a, QWidget* b) {
    // Only the heights are exchanged and each control keeps its own x. The first height is saved
    // because the first move overwrites it.
    const int ya = a->y();
    a->move(a->x(), b->y());
    b->move(b->x(), ya);
}

} // namespace

// Builds the calibration group once for the panel. Positions are in twips, inside the parent given
// to neu. The signals are connected after the controls are set up, so giving ranges and captions
// runs no handler, and the hooks for the draw code come last, when the controls they refresh
// exist.
void zeich_st::cal_bauen() {
    cal_ = std::make_shared<ZeichStCal>();
    ZeichStCal& c = *cal_;
    QGroupBox* f = zeich_cal;
    f->resize(px_from_twips(f, 4992), px_from_twips(f, 7500));
    c.Tip[0] = neu<QLabel>(f, "Tip", 120, 240, 4750, 195, 0);
    for (int i = 0; i < 2; ++i) {
        // The two point columns start at 1740 and 3360; the second ends at 3360 + 1500 = 4860,
        // within the group's 4992.
        const double l = 1740 + i * 1620;
        c.Punkt_l[i] = neu<QLabel>(f, "Punkt_l", l, 420, 1500, 195, i);
        beschriften(c.Punkt_l[i], txt_cal_punkt + i);
        c.x[i] = neu<QLabel>(f, "x", l, 640, 1500, 195, i);
        c.y[i] = neu<QLabel>(f, "y", l, 840, 1500, 195, i);
        c.zone[i] = neu<QLineEdit>(f, "zone", l, 1080, 1500, 285, i);
        c.lon[i] = neu<QLineEdit>(f, "lon", l, 1390, 1500, 285, i);
        c.lat[i] = neu<QLineEdit>(f, "lat", l, 1700, 1500, 285, i);
        c.wayp[i] = neu<QComboBox>(f, "wayp", l, 2040, 1500, 315, i);
        // Editable, so that a text outside the list, such as a name in angle brackets, can be
        // shown. NoInsert keeps Return from adding that text to the entries.
        c.wayp[i]->setEditable(true);
        c.wayp[i]->setInsertPolicy(QComboBox::NoInsert);
        for (QWidget* w : {static_cast<QWidget*>(c.zone[i]), static_cast<QWidget*>(c.lon[i]),
                           static_cast<QWidget*>(c.lat[i]), static_cast<QWidget*>(c.wayp[i])})
            set_tag(w, "");
    }
    c.Bezeichnung3 = neu<QLabel>(f, "Bezeichnung3", 120, 640, 1580, 195);
    beschriften(c.Bezeichnung3, txt_cal_position);
    c.T_zone = neu<QLabel>(f, "T_zone", 120, 1125, 1580, 195);
    beschriften(c.T_zone, 4240);
    c.T_lon = neu<QLabel>(f, "T_lon", 120, 1435, 1580, 195);
    c.T_lat = neu<QLabel>(f, "T_lat", 120, 1745, 1580, 195);
    // Start captions only; karte_kalibrieren_Click sets them anew for the position format in
    // force.
    c.T_lon->setText(txt(txt_laenge));
    c.T_lat->setText(txt(txt_breite));
    set_tag(c.T_lon, "");
    set_tag(c.T_lat, "");
    c.kopiert = neu<QLabel>(f, "kopiert", 120, 2100, 1580, 195);
    beschriften(c.kopiert, 5650);
    c.fest = neu<QCheckBox>(f, "fest", 1740, 2400, 3100, 255);
    beschriften(c.fest, txt_cal_fest);

    c.Frame1 = neu<QGroupBox>(f, "Frame1", 120, 2680, 4752, 920);
    beschriften(c.Frame1, 5642);
    c.dehn_t = neu<QLabel>(c.Frame1, "dehn_t", 120, 280, 1750, 195);
    beschriften(c.dehn_t, txt_cal_dehnung);
    c.Scher_t = neu<QLabel>(c.Frame1, "Scher_t", 120, 600, 1750, 195);
    beschriften(c.Scher_t, txt_cal_scherung);
    c.dehn_w = neu<QScrollBar>(c.Frame1, "dehn_w", 1920, 260, 2160, 255);
    // The limits come from the draw code, so the slider cannot hand its change routine a value
    // beyond them.
    c.dehn_w->setRange(draw::dehn_w_min, draw::dehn_w_max);
    c.Scher_w = neu<QScrollBar>(c.Frame1, "Scher_w", 1920, 580, 2160, 255);
    c.Scher_w->setRange(draw::scher_w_min, draw::scher_w_max);
    for (QScrollBar* s : {c.dehn_w, c.Scher_w}) {
        s->setOrientation(Qt::Horizontal);
        s->setSingleStep(1);
        s->setPageStep(10);
        set_tag(s, "");
    }
    c.dehn_0 = neu<QPushButton>(c.Frame1, "dehn_0", 4180, 235, 450, 300);
    c.scher_0 = neu<QPushButton>(c.Frame1, "scher_0", 4180, 555, 450, 300);
    for (QPushButton* b : {c.dehn_0, c.scher_0}) {
        b->setText(QStringLiteral("0"));
        set_tag(b, std::to_string(txt_cal_null) + " " + std::to_string(txt_null_tip));
        // Hidden at first; cal_zeigen shows each reset button while the fine adjustment marks it
        // as visible.
        b->hide();
    }

    c.Frame2 = neu<QGroupBox>(f, "Frame2", 120, 3660, 4752, 580);
    beschriften(c.Frame2, 3746);
    c.Proj = neu<QComboBox>(c.Frame2, "Proj", 120, 220, 4500, 315);
    c.Proj->setEditable(true);
    c.Proj->setInsertPolicy(QComboBox::NoInsert);
    set_tag(c.Proj, "");

    c.Rahmen2 = neu<QGroupBox>(f, "Rahmen2", 120, 4300, 4752, 1420);
    beschriften(c.Rahmen2, txt_cal_kontrolle);
    // Index 4 is the fixed caption beside the scan list, and 0 to 3 are changing hints. All five
    // must exist before the loop over c.Tip below, which dereferences each of them.
    c.Tip[4] = neu<QLabel>(c.Rahmen2, "Tip", 120, 300, 1600, 195, 4);
    beschriften(c.Tip[4], txt_cal_scan);
    c.scanres = neu<QComboBox>(c.Rahmen2, "scanres", 1800, 240, 2000, 315);
    c.scanres->setEditable(true);
    c.scanres->setInsertPolicy(QComboBox::NoInsert);
    set_tag(c.scanres, "");
    // Hint 1 runs from 570 to 990, hint 2 starts right there at 990 and hint 3 at 1200, ending at
    // 1395 inside the frame's 1420. Changing one height means shifting the hints below it.
    for (int i = 1; i <= 3; ++i) {
        // The first hint may take two whole lines, each of the others one.
        c.Tip[i] = neu<QLabel>(c.Rahmen2, "Tip", 120, i == 1 ? 570 : 990 + 210 * (i - 2), 4572, i == 1 ? 420 : 195, i);
        c.Tip[i]->setAutoFillBackground(true);
        c.Tip[i]->setWordWrap(i == 1);
    }
    for (QLabel* t : c.Tip) {
        // Plain text keeps a hint that contains angle brackets from being read as markup.
        t->setTextFormat(Qt::PlainText);
        if (t != c.Tip[4]) set_tag(t, "");
    }

    c.karte_titel = neu<QLineEdit>(f, "karte_titel", 120, 5780, 4752, 285);
    beschriften(c.karte_titel, txt_cal_titel);
    c.zeigen_cal_w = neu<QCheckBox>(f, "zeigen_cal_w", 120, 6120, 2300, 255);
    c.zeigen_cal_t = neu<QCheckBox>(f, "zeigen_cal_t", 2520, 6120, 2300, 255);
    c.zeigen_cal_g = neu<QCheckBox>(f, "zeigen_cal_g", 120, 6400, 2300, 255);
    c.zeigen_cal_blink = neu<QCheckBox>(f, "zeigen_cal_blink", 2520, 6400, 2300, 255);
    c.zeigen_pend = neu<QCheckBox>(f, "zeigen_pend", 120, 6680, 4600, 255);
    for (int i = 0; i < 3; ++i) beschriften(std::array<QCheckBox*, 3>{c.zeigen_cal_w, c.zeigen_cal_t, c.zeigen_cal_g}[i],
                                            txt_cal_zeigen + i);
    beschriften(c.zeigen_cal_blink, 5910);
    beschriften(c.zeigen_pend, txt_cal_auto);
    const int ok_txt[3] = {30, txt_cal_vorschau, 2350};
    for (int i = 0; i < 3; ++i) {
        c.cal_ok[i] = neu<QPushButton>(f, "cal_ok", 120 + i * 1600, 7000, 1500, 375, i);
        beschriften(c.cal_ok[i], ok_txt[i]);
    }
    // The column of each point: zone, the upper row, the lower row, then the waypoint.
    for (int i = 0; i < 2; ++i) {
        // This order fits the build positions, with lon above lat. It is set again when a
        // calibration starts, since the rows may change places then.
        setTabOrder(c.zone[i], c.lon[i]);
        setTabOrder(c.lon[i], c.lat[i]);
        setTabOrder(c.lat[i], c.wayp[i]);
    }

    auto* filter = new CalFilter(*this, cal_);
    for (int i = 0; i < 2; ++i) {
        for (QWidget* w : {static_cast<QWidget*>(c.zone[i]), static_cast<QWidget*>(c.lon[i]),
                           static_cast<QWidget*>(c.lat[i]), static_cast<QWidget*>(c.wayp[i])})
            w->installEventFilter(filter);
        // In an editable combo box the keys go to the inner line edit, so the filter has to sit
        // there as well. The pointer is kept because taste compares against it and cal_zeigen
        // moves its cursor.
        c.wayp_feld[i] = c.wayp[i]->lineEdit();
        c.wayp_feld[i]->installEventFilter(filter);
    }
    c.karte_titel->installEventFilter(filter);

    // A box of a point changed (typed, or set by code other than the panel's refresh).
    for (int i = 0; i < 2; ++i) {
        // One handler serves zone, lon and lat through a pointer to the panel field. The text must
        // be stored before cal_punkt_change, which gets just the point's index; the refresh then
        // shows whatever the draw code derived from it.
        auto punkt = [this, i](std::string (draw::CalPanel::*feld)[2], QLineEdit* e) {
            connect(e, &QLineEdit::textChanged, this, [this, i, feld, e] {
                if (cal_->still > 0) return;
                (tafel().*feld)[i] = platform::from_qstring(e->text());
                draw::cal_punkt_change(i);
                cal_zeigen();
            });
        };
        punkt(&draw::CalPanel::zone, c.zone[i]);
        punkt(&draw::CalPanel::lon, c.lon[i]);
        punkt(&draw::CalPanel::lat, c.lat[i]);
        connect(c.wayp[i], &QComboBox::activated, this, [this, i](int n) {
            if (cal_->still > 0) return;
            // The chosen row and its name are stored first, because cal_wayp_click is told only
            // which point is meant.
            draw::cal_wayp_box(i).gewaehlt = n;
            tafel().wayp[i] = platform::from_qstring(cal_->wayp[i]->itemText(n));
            draw::cal_wayp_click(i);
            cal_zeigen();
        });
    }
    connect(c.fest, &QCheckBox::toggled, this, [this](bool an) {
        if (cal_->still > 0) return;
        draw::fest_click(an);
        cal_zeigen();
    });
    // The new value goes into the panel state as well as to the change routine. Without the first,
    // the refresh that follows would see the old value there and push the slider back.
    connect(c.dehn_w, &QScrollBar::valueChanged, this, [this](int v) {
        if (cal_->still > 0) return;
        tafel().dehn_w = static_cast<int16_t>(v);
        draw::dehn_w_change(static_cast<int16_t>(v));
        cal_zeigen();
    });
    connect(c.Scher_w, &QScrollBar::valueChanged, this, [this](int v) {
        if (cal_->still > 0) return;
        tafel().Scher_w = static_cast<int16_t>(v);
        draw::scher_w_change(static_cast<int16_t>(v));
        cal_zeigen();
    });
    // No check of still is needed here: a refresh shows or hides this button but does not click
    // it.
    connect(c.dehn_0, &QPushButton::clicked, this, [this] {
        draw::dehn_0_click();
        cal_zeigen();
    });
    connect(c.scher_0, &QPushButton::clicked, this, [this] {
        draw::scher_0_click();
        cal_zeigen();
    });
    connect(c.Proj, &QComboBox::editTextChanged, this, [this](const QString& t) {
        if (cal_->still > 0) return;
        draw::CalOk& ok = draw::cal_ok_state();
        ok.proj_text = platform::from_qstring(t);
        // findText gives -1 when the typed text matches no entry. cal_zeigen then leaves the
        // list's index alone and shows the text only.
        ok.proj_index = static_cast<int16_t>(cal_->Proj->findText(t, Qt::MatchExactly));
        draw::proj_change();
    });
    connect(c.Proj, &QComboBox::activated, this, [this](int n) {
        if (cal_->still > 0) return;
        draw::CalOk& ok = draw::cal_ok_state();
        // Choosing an entry changes the edit text too, so the handler above may have run already
        // with the first entry of that text. Here the row actually chosen replaces it, which
        // matters if two entries read the same.
        ok.proj_index = static_cast<int16_t>(n);
        ok.proj_text = platform::from_qstring(cal_->Proj->itemText(n));
        draw::proj_click();
        cal_zeigen();
    });
    connect(c.scanres, &QComboBox::editTextChanged, this, [this](const QString& t) {
        if (cal_->still > 0) return;
        // Text and index are stored together, for cal_zeigen puts both back. Choosing an entry
        // passes through here as well, since it changes the edit text.
        cal_->scanres_text = platform::from_qstring(t);
        cal_->scanres_index = static_cast<int16_t>(cal_->scanres->currentIndex());
        tafel().scanres = cal_->scanres_text;
        draw::scanres_change(cal_->scanres_text);
        cal_zeigen();
    });
    // The position in this array is the option number handed to the draw code: 0 waypoints box w,
    // 1 t, 2 g, 3 blink. The names in zeigen_option_geaendert follow the same order, so both have
    // to be changed together.
    const std::array<QCheckBox*, 4> spiegel{c.zeigen_cal_w, c.zeigen_cal_t, c.zeigen_cal_g, c.zeigen_cal_blink};
    for (int i = 0; i < 4; ++i)
        connect(spiegel[static_cast<size_t>(i)], &QCheckBox::toggled, this, [this, i](bool an) {
            if (cal_->still > 0) return;
            draw::zeigen_cal_click(i, an ? 1 : 0);
            optionen_zeigen();
            cal_zeigen();
        });
    connect(c.zeigen_pend, &QCheckBox::toggled, this, [this](bool an) {
        if (cal_->still > 0) return;
        draw::zeigen_pend_click(an);
        cal_zeigen();
    });
    for (int i = 0; i < 3; ++i)
        connect(c.cal_ok[i], &QPushButton::clicked, this, [this, i] {
            draw::cal_ok_click(static_cast<int16_t>(i));
            // A cal_modus of 0 after the click means that the calibration has ended. While it goes
            // on, as it may after a preview, the remembered options are kept for a later cancel.
            if (app::state().zeich_einst.cal_modus == 0) {
                // Saved, the options stay as they are now; cancelled, they come back.
                if (i == 2) cal_anzeige_zurueck();
                cal_->anzeige_gemerkt = false;
            }
            auffrischen();
        });
    connect(c.karte_titel, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (cal_->still > 0) return;
        // The title is just stored; no other control depends on it, so no refresh follows.
        ctl().karte_titel = platform::from_qstring(t);
    });
    // The drawing window changes the points and the sliders too (its popup, the three-point
    // search, the blink timer): the open panel follows.
    auto* auffrischung = new QTimer(this);
    auffrischung->setObjectName("cal_auffrischung");
    connect(auffrischung, &QTimer::timeout, this, [this] {
        // A hidden group is skipped. Since the setters compare before they write, running four
        // times a second does not disturb someone typing.
        if (zeich_cal->isVisible()) cal_zeigen();
    });
    auffrischung->start(250);
    connect(karte_kalibrieren, &QAction::triggered, this, [this] {
        karte_kalibrieren_Click();
        auffrischen();
    });
    cal_haken_setzen(*this);
}

// Brings the controls in line with the shared state and writes nothing back to it. It may be
// called at any time, even before cal_bauen, when it returns at once. Still is held throughout, as
// the setters below fire the same signals as user input and would otherwise call the draw code and
// this method again.
void zeich_st::cal_zeigen() {
    if (!cal_) return;
    ZeichStCal& c = *cal_;
    const Still still(c);
    draw::CalPanel& pn = tafel();
    const draw::Feinjust& fj = draw::feinjust();
    for (int i = 0; i < 2; ++i) {
        label_setzen(c.x[i], pn.x[i]);
        label_setzen(c.y[i], pn.y[i]);
        text_setzen(c.zone[i], pn.zone[i]);
        text_setzen(c.lon[i], pn.lon[i]);
        text_setzen(c.lat[i], pn.lat[i]);
        const draw::CalWaypBox& b = draw::cal_wayp_box(i);
        liste_fuellen(c.wayp[i], b.namen);
        // Entries first, then the index, then the text: setting the index overwrites the edit
        // text, so a differing text has to be written after it. A gewaehlt of -1 means no row is
        // chosen, and the text alone counts.
        if (b.gewaehlt >= 0 && b.gewaehlt < c.wayp[i]->count() && c.wayp[i]->currentIndex() != b.gewaehlt)
            c.wayp[i]->setCurrentIndex(b.gewaehlt);
        if (c.wayp[i]->currentText() != platform::to_qstring(pn.wayp[i])) {
            c.wayp[i]->setEditText(platform::to_qstring(pn.wayp[i]));
            // Back to the start, so that a name too long for the box shows its beginning instead
            // of its end.
            c.wayp_feld[i]->setCursorPosition(0);
        }
        c.wayp[i]->setToolTip(platform::to_qstring(b.tooltip));
    }
    label_setzen(c.Tip[0], pn.tip[0]);
    for (int i = 1; i <= 3; ++i) {
        label_setzen(c.Tip[i], pn.tip[i]);
        // A long hint is read whole in the tooltip.
        c.Tip[i]->setToolTip(platform::to_qstring(pn.tip[i]));
    }
    set_back_color(c.Tip[1], pn.tip1_gelb ? gelb : app::state().liste_farbe);
    c.cal_ok[0]->setEnabled(pn.cal_ok);
    const std::string vorschau = pn.vorschau_caption.empty() ? app::res_txt(txt_cal_vorschau) : pn.vorschau_caption;
    c.cal_ok[1]->setText(platform::to_qstring(vorschau));
    // Any standard_knopf other than 0 or 1 leaves both buttons without the default mark.
    c.cal_ok[0]->setDefault(pn.standard_knopf == 0);
    c.cal_ok[1]->setDefault(pn.standard_knopf == 1);
    if (c.fest->isChecked() != fj.fest) c.fest->setChecked(fj.fest);
    if (c.dehn_w->value() != pn.dehn_w) c.dehn_w->setValue(pn.dehn_w);
    if (c.Scher_w->value() != pn.Scher_w) c.Scher_w->setValue(pn.Scher_w);
    label_setzen(c.dehn_t, fj.dehn_t.empty() ? app::res_txt(txt_cal_dehnung) : fj.dehn_t);
    label_setzen(c.Scher_t, fj.Scher_t.empty() ? app::res_txt(txt_cal_scherung) : fj.Scher_t);
    // A label paints no background of its own unless this is on; without it the yellow set below
    // would not show.
    c.dehn_t->setAutoFillBackground(true);
    c.Scher_t->setAutoFillBackground(true);
    set_back_color(c.dehn_t, fj.dehn_t_gelb ? gelb : 0x8000000F);
    set_back_color(c.Scher_t, fj.Scher_t_gelb ? gelb : 0x8000000F);
    c.dehn_0->setVisible(fj.dehn_0_sichtbar);
    c.scher_0->setVisible(fj.scher_0_sichtbar);
    if (c.zeigen_pend->isChecked() != pn.zeigen_pend) c.zeigen_pend->setChecked(pn.zeigen_pend);
    // The lists: the command's entries, the chosen one and the text.
    liste_fuellen(c.Proj, c.proj_eintraege);
    const draw::CalOk& ok = draw::cal_ok_state();
    if (ok.proj_index >= 0 && ok.proj_index < c.Proj->count() && c.Proj->currentIndex() != ok.proj_index)
        c.Proj->setCurrentIndex(ok.proj_index);
    if (c.Proj->currentText() != platform::to_qstring(ok.proj_text)) c.Proj->setEditText(platform::to_qstring(ok.proj_text));
    liste_fuellen(c.scanres, c.scanres_eintraege);
    // As with the projection, the index is set before the text, so a typed resolution survives
    // even though the list's index still points to an entry.
    if (c.scanres_index >= 0 && c.scanres_index < c.scanres->count() && c.scanres->currentIndex() != c.scanres_index)
        c.scanres->setCurrentIndex(c.scanres_index);
    if (!c.scanres_text.empty() && c.scanres->currentText() != platform::to_qstring(c.scanres_text))
        c.scanres->setEditText(platform::to_qstring(c.scanres_text));
    text_setzen(c.karte_titel, ctl().karte_titel);
    haken_setzen(c.zeigen_cal_w, ctl().zeigen_w.value);
    haken_setzen(c.zeigen_cal_t, ctl().zeigen_t.value);
    haken_setzen(c.zeigen_cal_g, ctl().zeigen_g.value);
    haken_setzen(c.zeigen_cal_blink, ctl().zeigen_k_b.value);
    // A picture not calibrated yet is drawn alone, every pass clearing waypoints, tracks and
    // grid: their boxes wait for the preview.
    const int16_t status = draw::state().zeichnung.karte_status;
    // With cal_modus 1, karte_status 2 and zeigen_k_best 0 the three boxes are disabled; once the
    // status is 3 they can be used again. The blink box is not among them.
    const bool nur_bild = app::state().zeich_einst.cal_modus > 0 && (status == 1 || status == 2) &&
                          ctl().zeigen_k_best.value == 0;
    for (QCheckBox* b : {c.zeigen_cal_w, c.zeigen_cal_t, c.zeigen_cal_g}) b->setEnabled(!nur_bild);
}

// Starts a calibration in the numbered steps below. The order matters: the options are remembered
// before any is switched, the picture is opened before its calibration file is picked, and the
// drawing runs before its status and size are read. cal_modus becomes 1 only near the end, so an
// early return leaves no calibration running.
void zeich_st::karte_kalibrieren_Click() {
    app::AppState& a = app::state();
    app::DrawSettings& z = a.zeich_einst;
    draw::Kalibrierung& kal = draw::kalibrierung();
    ZeichStCal& c = *cal_;
    // A second start is refused, since it would overwrite the options remembered for the running
    // calibration.
    if (z.cal_modus > 0) {
        platform::Beep();
        return;
    }
    try {
        const app::ZeichStControls& st = ctl();
        // The order w, r, t, g has to match the names in cal_anzeige_zurueck, which puts the
        // values back by position.
        c.anzeige_vorher = {st.zeigen_w.value, st.zeigen_r.value, st.zeigen_t.value, st.zeigen_g.value};
        c.anzeige_gemerkt = true;

        // 2: the web map off, the best-map boxes shown, diagram, coupling and best map off.
        web_karte_aus();
        option_setzen("zeigen_diag", 0);
        // Still is not held here, so clearing a set box runs its handler and the draw code learns
        // that the coupling is off.
        c.fest->setChecked(false);
        option_setzen("zeigen_k_best", 0);

        // 3: one map picture.
        karte_oeffnen_Click(1);
        // An empty job_datei ends the attempt before the panel opens. The remembered options are
        // dropped, so a later cancel cannot bring back values from this attempt.
        if (a.job_datei.empty()) {
            c.anzeige_gemerkt = false;
            return;
        }

        // 4: the calibration to start from. Only a calibration that was saved can be taken
        // over: a cancelled one left no file.
        const std::string eigene = kal.cal_datei;
        const std::string map_datei = app::file_base(eigene) + ".map";
        std::string start = eigene;
        bool uebernommen = false;
        // The question comes last and appears only if all else holds: the previous calibration is
        // another, existing file, and this picture has neither a calibration nor a .map file of
        // its own. An existing calibration of the picture therefore takes precedence without
        // asking.
        if (kal.cal_datei_neu != eigene && !kal.cal_datei_neu.empty() && !platform::file_exists(eigene) &&
            !platform::file_exists(map_datei) && platform::file_exists(kal.cal_datei_neu) &&
            platform::MsgBox(app::res_txt(txt_uebernehmen, app::file_name(app::file_base(kal.cal_datei_neu))),
                             platform::vbYesNo | platform::vbQuestion) == platform::vbYes) {
            start = kal.cal_datei_neu;
            uebernommen = true;
        }

        // 5: the panel shown, the other modes ended.
        kal.cal_geaendert = -1;
        zeich_cal->show();
        zeich_cal->raise();
        // The neighbour's handler may be unset, and calling an empty std::function would throw,
        // hence the test.
        if (z.track_edit_aktiv && zeich_st_nachbarn().schliess_pu_Click) zeich_st_nachbarn().schliess_pu_Click();
        if (z.akt_pos_aktiv) pos_stop = -1;

        // 6: the rows in the order of the position format.
        const int16_t f = geo::state().posform;
        // Formats below 3 want lat on top, the others lon. Built with lon at 1390 above lat at
        // 1700, format 0 swaps them the first time; on the next start lat is already above and
        // nothing moves. Testing the present positions makes repeated starts harmless.
        for (int i = 0; i < 2; ++i) {
            // Hidden first and shown again below for the formats that have a zone, so a box left
            // from an earlier format does not stay.
            c.zone[i]->hide();
            c.T_zone->hide();
            const bool grad = f < 3;
            c.T_lon->setText(txt(grad ? txt_laenge : txt_rechts));
            c.T_lat->setText(txt(grad ? txt_breite : txt_hoch));
            const bool tauschen = grad ? c.lon[i]->y() < c.lat[i]->y() : c.lon[i]->y() > c.lat[i]->y();
            if (tauschen) {
                reihen_tauschen(c.lon[i], c.lat[i]);
                // Both columns share one pair of captions, so these are swapped once, with the
                // first column; a second swap would undo it.
                if (i == 0) reihen_tauschen(c.T_lon, c.T_lat);
            }
            QWidget* oben = grad ? static_cast<QWidget*>(c.lat[i]) : c.lon[i];
            QWidget* unten = grad ? static_cast<QWidget*>(c.lon[i]) : c.lat[i];
            setTabOrder(c.zone[i], oben);
            setTabOrder(oben, unten);
            setTabOrder(unten, c.wayp[i]);
            if (f == 3 || f == 4 || f == 7 || f == 8 || f == 9) {
                c.zone[i]->show();
                c.T_zone->show();
            }
        }

        // 7, 8: the check, and the drawing options for calibrating.
        draw::cal_check();
        option_setzen("zeigen_r", 0);
        option_setzen("zeigen_k", 1);
        option_setzen("gesamt_w", 0);
        option_setzen("gesamt_t", 0);
        option_setzen("gesamt_r", 0);
        option_setzen("gesamt_k", 1);
        Massstab_akt_Click(0);

        // 9, 10: the drawing window rereads the map from the starting calibration.
        zeich& w = zeich_fenster();
        w.show();
        if (w.isMinimized()) w.showNormal();
        z.zeich_status = 2;
        // The starting file is set just for this drawing pass; further down the picture's own name
        // goes back in. Status 0 is cleared beforehand so that the value read after the pass stems
        // from it.
        kal.cal_datei = start;
        draw::state().zeichnung.karte_status = 0;
        kal.cal_neu = true;
        {
            const int16_t modus = 0;
            draw::zeich_auftrag(modus);
        }

        // 11: the reference points follow the picture's real size. A calibration that gives
        // no size leaves the points as they are.
        draw::karte_rec& m = draw::ansicht().karten.at(0);
        // An unreadable picture gives a size of -1 by -1. The test below then fails, and neither
        // the size nor the points are touched.
        const QSize bild = QImageReader(platform::to_qstring(kal.karte_datei)).size();
        const int32_t wb = bild.width(), hb = bild.height();
        const bool kalibriert = draw::state().zeichnung.karte_status == 3;
        // The old size is the one the points refer to: the calibration's own if the pass ended
        // with status 3, otherwise that of the map record.
        const int32_t W = kalibriert ? kal.cal_breite : m.width, H = kalibriert ? kal.cal_hoehe : m.height;
        if (wb > 0 && hb > 0 && (wb != W || hb != H)) {
            m.width = wb;
            m.height = hb;
            // Guards the division when the old size is unknown; the new size is still taken over.
            if (W > 0 && H > 0) {
                for (draw::calp_rec& p : kal.cal_punkt) {
                    // Points keep their relative place: at x 250 in a width of 1000, a picture
                    // really 2000 wide gives 250 * 2000 / 1000 = 500.
                    p.x = p.x * wb / W;
                    p.y = p.y * hb / H;
                }
            }
            kal.cal_breite = wb;
            kal.cal_hoehe = hb;
        } else {
            // With the size unchanged there is nothing to show anew, so the preview in step 27 is
            // not run.
            kal.cal_neu = false;
        }

        // 12, 13: saving always writes the map's own file.
        kal.cal_datei = eigene;
        m.cal_file = eigene;
        draw::CalPanel& pn = tafel();
        pn.lat[1].clear();

        // 14: the point columns.
        const model::ModelState& wl = model::state();
        // Fills both columns in the panel state; the controls follow with cal_zeigen. A calibrated
        // map shows its stored points, an uncalibrated one empty positions and a yellow hint.
        for (int i = 0; i < 2; ++i) {
            const draw::calp_rec& p = kal.cal_punkt[i];
            if (kalibriert) {
                std::string zt, xt, yt;
                draw::cal_pos_text(p.pos, zt, xt, yt);
                pn.lon[i] = xt;
                pn.lat[i] = yt;
                pn.zone[i] = zt;
                pn.x[i] = draw::zahl_text(static_cast<float>(p.x)) + "/" + std::to_string(m.width);
                pn.y[i] = draw::zahl_text(static_cast<float>(p.y)) + "/" + std::to_string(m.height);
                pn.tip[1].clear();
                pn.tip1_gelb = false;
                pn.cal_pos[i] = p.pos;
            } else {
                pn.lon[i].clear();
                pn.lat[i].clear();
                pn.zone[i].clear();
                const std::string W_t = std::to_string(m.width), H_t = std::to_string(m.height);
                // The uncalibrated points stand at opposite corners: for a picture of 800 by 600
                // the first reads "0 / 800" and "0 / 600", the second "800 / 800" and "600 / 600".
                pn.x[i] = i == 0 ? "0 / " + W_t : W_t + " / " + W_t;
                pn.y[i] = i == 0 ? "0 / " + H_t : H_t + " / " + H_t;
                pn.tip[1] = app::res_txt(txt_ohne_kalibrierung);
                pn.tip1_gelb = true;
            }
            draw::CalWaypBox& b = draw::cal_wayp_box(i);
            b.namen.clear();
            b.daten.clear();
            b.gewaehlt = -1;
            // wayp_max is the last index, not a count, hence <=; the second test keeps the loop
            // inside the vector. namen and daten grow together, so a row in the list leads to its
            // waypoint number.
            for (int32_t j = 0; j <= wl.wayp_max && static_cast<size_t>(j) < wl.wayp.size(); ++j) {
                b.namen.push_back(wl.wayp[static_cast<size_t>(j)].name);
                b.daten.push_back(j);
            }
            if (kalibriert) {
                // The first waypoint with exactly the stored name is taken and -1 means none. If
                // names repeat, only the first one's position is compared below.
                int32_t n = -1;
                for (size_t k = 0; k < b.namen.size() && n < 0; ++k)
                    if (b.namen[k] == p.text) n = static_cast<int32_t>(k);
                const std::string ohne = platform::Trim(p.text);
                if (n >= 0) {
                    const model::wayp_rec& wp = wl.wayp[static_cast<size_t>(b.daten[static_cast<size_t>(n)])];
                    // A name alone is not enough: the waypoint may have moved since the point was
                    // saved. Only at an identical position is it chosen in the list; otherwise the
                    // name is shown in angle brackets as plain text.
                    if (wp.lat == p.pos.lat && wp.lon == p.pos.lon) {
                        // The lock is up just for this call, which is made to fill in the stored
                        // point and not because the user picked a waypoint.
                        draw::cal_wayp_sperre = true;
                        b.gewaehlt = n;
                        pn.wayp[i] = b.namen[static_cast<size_t>(n)];
                        draw::cal_wayp_click(i);
                        draw::cal_wayp_sperre = false;
                    } else {
                        pn.wayp[i] = "<" + ohne + ">";
                    }
                } else {
                    // A text already starting with '<' is kept, so saving and reopening does not
                    // pile up brackets: "A1" becomes "<A1>" and stays so.
                    pn.wayp[i] = !ohne.empty() && ohne[0] == '<' ? ohne : "<" + ohne + ">";
                }
            } else {
                pn.wayp[i].clear();
            }
        }

        // 15 .. 20: OK waits for a check; sliders, hints and the two lists.
        pn.cal_ok = false;
        pn.tip[0] = app::file_name(kal.karte_datei);
        pn.tip[2].clear();
        pn.tip[3].clear();
        const draw::CalListen l = draw::cal_listen_fuellen(kalibriert, app::ini_read(a.profil, "Scan"));
        c.scanres_eintraege = l.scanres;
        c.scanres_index = l.scanres_index;
        // Without a stored text the chosen entry supplies it, so scanres_index must then be a
        // valid row of the list.
        c.scanres_text = l.scanres_text.empty() ? l.scanres[static_cast<size_t>(l.scanres_index)] : l.scanres_text;
        c.proj_eintraege = l.proj;

        // 21, 22: the projection only for degree formats; the mirrors quietly.
        c.Proj->setEnabled(f < 3);
        c.Frame2->setEnabled(f < 3);
        {
            // zeich_status is 0 just during this refresh and gets its earlier value back
            // afterwards.
            const int16_t status_vorher = z.zeich_status;
            z.zeich_status = 0;
            cal_zeigen();
            for (QPushButton* b : {c.dehn_0, c.scher_0}) b->setToolTip(txt(txt_null_tip));
            z.zeich_status = status_vorher;
        }

        // 23 .. 26: the coupling of a taken-over calibration, the check, the blinking markers.
        c.fest->setChecked(uebernommen);
        draw::cal_check();
        draw::mark_controls().blink_phase = 1;
        // Focus set from code arms the title filter too, so the first click afterwards marks the
        // part in angle brackets.
        if (zeich_cal->isVisible()) c.karte_titel->setFocus(Qt::OtherFocusReason);
        kal.cal_geaendert = 0;
        z.cal_modus = 1;
        draw::zeigen_pend_click(false);
        cal_zeigen();

        // 27: an imported calibration whose size changed is shown at once.
        if (kal.cal_neu) {
            // Cleared before the call, so the request for a preview is used up even if the preview
            // fails.
            kal.cal_neu = false;
            draw::cal_ok_click(1);
        }
        cal_zeigen();
    } catch (const std::exception& e) {
        platform::report_error(e, "karte_kalibrieren_Click");
    }
}

// Puts back the four options remembered at the start, through option_setzen so that each change
// takes the usual way. The flag is cleared first, which makes a second call do nothing;
// anzeige_zurueck is set while the options are being switched.
void zeich_st::cal_anzeige_zurueck() {
    if (!cal_ || !cal_->anzeige_gemerkt) return;
    ZeichStCal& c = *cal_;
    c.anzeige_gemerkt = false;
    c.anzeige_zurueck = true;
    static const char* const namen[] = {"zeigen_w", "zeigen_r", "zeigen_t", "zeigen_g"};
    for (size_t i = 0; i < c.anzeige_vorher.size(); ++i) option_setzen(namen[i], c.anzeige_vorher[i]);
    c.anzeige_zurueck = false;
}

// Installs the functions through which the draw code reaches the user interface. They lie in
// shared state and can outlive the panel, so those that use it hold a QPointer, which turns null
// when the panel is destroyed, and test it first. Calling this for another panel replaces the
// earlier hooks.
void cal_haken_setzen(zeich_st& panel) {
    const QPointer<zeich_st> p(&panel);
    draw::CalOk& ok = draw::cal_ok_state();
    ok.zeichnen_laeuft = [] { return engine::state().zeichnen_aktiv != 0; };
    ok.maus_kreuz = [] {
        if (zeich_vorhanden()) zeich_fenster().setCursor(Qt::CrossCursor);
    };
    // Hides the group, removes the markers and border lines and stops the blinking, so nothing of
    // the calibration stays on the map. The closing refresh brings the controls to the final
    // state.
    ok.panel_schliessen = [p] {
        if (!p) return;
        p->zeich_cal->hide();
        draw::mark_zeigen(-1);
        for (draw::MarkLinie& l : draw::mark_controls().borderline) l.visible = false;
        draw::mark_controls().blink_phase = 0;
        p->cal_zeigen();
    };
    draw::feinjust().neu_malen = [p] {
        if (!p) return;
        p->cal_zeigen();
        // repaint draws at once, where update would wait for the event loop; the new texts thus
        // appear even while the calling code is still busy.
        p->repaint();
    };
    draw::zeigen_option_geaendert = [p](int welcher) {
        static const char* namen[] = {"zeigen_w", "zeigen_t", "zeigen_g", "zeigen_k_b"};
        if (!p || welcher < 0 || welcher > 3) return;
        // The option took the mirror's value already: its handler runs as for a change.
        app::CheckBoxState& s = welcher == 0 ? ctl().zeigen_w
                                : welcher == 1 ? ctl().zeigen_t
                                : welcher == 2 ? ctl().zeigen_g
                                               : ctl().zeigen_k_b;
        // The value is kept and the stored one set to something different, so that option_setzen
        // meets a real change: a new 1 is stored as 0 first, a new 0 as 1.
        const int16_t neu_wert = s.value;
        s.value = neu_wert == 0 ? int16_t(1) : int16_t(0);
        p->option_setzen(namen[welcher], neu_wert);
    };
    draw::Calp3& c3 = draw::calp3_state();
    c3.frage = [](const std::string& res, float, float) -> int16_t {
        Cal3_accept dlg;
        dlg.res->setText(platform::to_qstring(res));
        dlg.move(QCursor::pos() + QPoint(16, 16));
        // exec blocks until the dialog is closed, and its answer is read from cal_modus
        // afterwards. A 0 left there is returned as 12.
        dlg.exec();
        return dlg.cal_modus == 0 ? int16_t(12) : dlg.cal_modus;
    };
    c3.zeiger = [](int z) {
        // The test comes first so that a cursor change does nothing when there is no drawing
        // window.
        if (zeich_vorhanden()) zeich_fenster().setCursor(z == 1 ? Qt::SizeAllCursor : Qt::CrossCursor);
    };
    c3.hinweis = [](const std::string& t) {
        if (zeich_vorhanden()) zeich_fenster().setToolTip(platform::to_qstring(t));
    };
    // The third point: marked in picture pixels, searched from the press in window pixels.
    zeich_nachbarn().calp3 = [](int16_t modus, float x, float y) {
        // Only modus 1 has its coordinates converted; for the others x and y go on unchanged. The
        // refresh after the call shows the result without waiting for the timer.
        if (modus == 1) {
            x = zeich_masse::mm_x(x);
            y = zeich_masse::mm_y(y);
        }
        draw::calp3(modus, x, y);
        if (zeich_st_vorhanden()) zeich_st_fenster().cal_zeigen();
    };
}

} // namespace ui

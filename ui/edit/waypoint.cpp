/*
 * Builds and runs the waypoint editor, one window that waypoint_fenster creates on demand and
 * waypoint_fuellen loads from the waypoint list. Form_Activate prepares an opening; after that the
 * change handlers recompute position, bearing, distance and nearest waypoints from each other, and
 * OK_Click writes the record, its list row and the routes' keys. pos_status steers this: 0 closed,
 * 1 position unchanged, 2 position changed, 3 offsets changed, -1 while relativ_Click rewrites
 * fields. The flags pos_eingabe, rel_eingabe, peil_eingabe and prox_eingabe mark the field group
 * being typed in, so that a text the program writes is not taken for input.
 */
#include "ui/edit/waypoint.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <vector>

#include "app/helpers.h"
#include "app/ini.h"
#include "app/names.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/times.h"
#include "app/translation_text.h"
#include "geo/geodesy.h"
#include "geo/koord_parse.h"
#include "geo/pos_text.h"
#include "geo/state.h"
#include "model/routen_fenster.h"
#include "model/list_rows.h"
#include "model/route_insert.h"
#include "model/route_legs.h"
#include "model/route_standins.h"
#include "model/standins.h"
#include "model/unique_names.h"
#include "model/wayp_delete.h"
#include "platform/boxes.h"
#include "platform/date.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/number.h"
#include "platform/text.h"
#include "ui/base/fenster_platz.h"
#include "ui/base/translation.h"
#include "ui/base/twips.h"

namespace ui {

namespace {

// Colour values with red in the lowest byte: 0xFF is red, 0xFFFF is red plus green.
constexpr uint32_t weiss = 0xFFFFFF;
constexpr uint32_t gelb = 0xFFFF;
constexpr uint32_t rot = 0xFF;
constexpr char grad_zeichen = '\xB0';

// Runs a handler; an error shows its text followed by " in " and the procedure's name.
template <class F>
void sicher(const char* proc, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        platform::report_error(e, proc);
    }
}

// Runs one step of the first activation; a failing step is skipped.
template <class F>
void schritt(F&& f) {
    try {
        f();
    } catch (const std::exception&) {
    }
}

QString q(const std::string& s) { return platform::to_qstring(s); }

bool leer(const std::string& s) { return platform::Trim(s).empty(); }

// A reference point name that stands for none.
bool ohne_ref(const std::string& name) { return leer(name) || name == "??????"; }

// Splits a position text at its first TAB.
void teilen(const std::string& s, std::string& vorne, std::string& hinten) {
    // Without a TAB, find gives npos: vorne takes the whole text and hinten becomes empty.
    const auto t = s.find('\t');
    vorne = s.substr(0, t);
    hinten = t == std::string::npos ? std::string() : s.substr(t + 1);
}

bool ist_ziffer(char c) { return c >= '0' && c <= '9'; }

// The focus changes a message box or another program causes are no GotFocus or LostFocus.
bool fremder_fokus(const QFocusEvent* e) {
    return e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason;
}

// A QPointer turns null when the window is deleted, which is how waypoint_fenster knows that it
// must build a new one.
QPointer<WAYPOINT>& fenster_zeiger() {
    static QPointer<WAYPOINT> w;
    return w;
}

// Set by Form_Load, which the constructor runs, so it is true from the first construction on.
bool& geladen_flag() {
    static bool b = false;
    return b;
}

std::string zahl(double v) { return platform::Format(v, "0"); }

} // namespace

// --- Text boxes with the design's events ---

void FeldText::keyPressEvent(QKeyEvent* e) {
    // k stays -1 for keys that make no single printable character, such as the arrows, Backspace
    // or a shortcut; these go to QLineEdit unchanged. Return and Enter both become 13.
    int k = -1;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        k = 13;
    } else if (!(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        const QString t = e->text();
        if (t.size() == 1 && t[0].unicode() >= 32 && t[0].unicode() != 127)
            k = platform::unicode_to_cp1252(t[0].unicode());
    }
    if (k < 0 || !KeyPress) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    e->accept();
    // The handler gets k by reference and may replace it, or set it to 0 to swallow the key. What
    // is left is inserted here as one character, over a selection if there is one; 13 is never
    // inserted. The event was accepted before, so Return does not travel on to the dialog.
    KeyPress(k);
    if (k > 0 && k != 13) {
        const char c = static_cast<char>(k);
        insert(platform::to_qstring(std::string(1, c)));
    }
}

void FeldText::keyReleaseEvent(QKeyEvent* e) {
    QLineEdit::keyReleaseEvent(e);
    if (KeyUp) KeyUp();
}

void FeldText::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    if (GotFocus && !fremder_fokus(e)) GotFocus();
}

void FeldText::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    if (LostFocus && !fremder_fokus(e)) LostFocus();
}

void FeldText::mouseReleaseEvent(QMouseEvent* e) {
    QLineEdit::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && Click) Click();
}

// --- The window ---

WAYPOINT::WAYPOINT(QWidget* parent) : QDialog(parent) {
    // The order matters: verbinden needs the widgets, and Form_Load disables OK last, after the
    // signals connected by then may have enabled it.
    setObjectName("WAYPOINT");
    fenster_bauen();
    verbinden();
    Form_Load();
}

// Without the window there is no relative display.
WAYPOINT::~WAYPOINT() { geo::state().relativ = 0; }

std::string WAYPOINT::text(const QLineEdit* e) { return platform::from_qstring(e->text()); }

void WAYPOINT::set_text(QLineEdit* e, const std::string& s) {
    const QString t = q(s);
    // Writing an equal text would still move the cursor to the end and drop the selection, so it
    // is left out.
    if (e->text() != t) e->setText(t);
}

std::string WAYPOINT::caption(const QLabel* l) const { return platform::from_qstring(l->text()); }

void WAYPOINT::fenster_bauen() {
    set_tag(this, "4170");
    // The fields stand in a scrolled area above the buttons, so that OK and Cancel stay on a
    // screen lower than the fields (groesse_festlegen).
    auto* aussen = new QVBoxLayout(this);
    auto* flaeche = new QWidget;
    flaeche->setObjectName("felder");
    // Widgets made with this as parent move into flaeche when they are added to this grid, so they
    // scroll with it; the buttons go into the outer layout and stay put.
    auto* haupt = new QGridLayout(flaeche);
    haupt->setContentsMargins(0, 0, 0, 0);
    inhalt_ = rollbereich(this, flaeche, "inhalt");
    aussen->addWidget(inhalt_, 1);

    auto label = [](QWidget* parent, const char* name, const char* tag = nullptr) {
        auto* l = new QLabel(parent);
        l->setObjectName(name);
        l->setTextFormat(Qt::PlainText);
        if (tag) set_tag(l, tag);
        return l;
    };
    auto feld = [](QWidget* parent, const char* name) {
        auto* f = new FeldText(parent);
        f->setObjectName(name);
        return f;
    };

    // Name and comment.
    f_wp = new QGroupBox(this);
    f_wp->setObjectName("f_wp");
    set_tag(f_wp, "4170");
    auto* g_wp = new QGridLayout(f_wp);
    Bezeichnung1 = label(f_wp, "Bezeichnung1", "1650");
    nam = feld(f_wp, "nam");
    wnaechst = new QCheckBox(f_wp);
    wnaechst->setObjectName("wnaechst");
    set_tag(wnaechst, "4253");
    kom_b = label(f_wp, "kom_b", "180");
    kom = feld(f_wp, "kom");
    komlen = label(f_wp, "komlen");
    Dat = label(f_wp, "Dat");
    dat_type = label(f_wp, "dat_type");
    g_wp->addWidget(Bezeichnung1, 0, 0);
    auto* nam_zeile = new QHBoxLayout;
    nam_zeile->addWidget(nam);
    nam_zeile->addStretch(1);
    nam_zeile->addWidget(wnaechst);
    g_wp->addLayout(nam_zeile, 0, 1, 1, 2);
    g_wp->addWidget(kom_b, 1, 0);
    g_wp->addWidget(kom, 1, 1);
    g_wp->addWidget(komlen, 1, 2);
    g_wp->addWidget(Dat, 2, 1);
    g_wp->addWidget(dat_type, 2, 2);
    kom->setMinimumWidth(px_from_twips(this, 4800));
    haupt->addWidget(f_wp, 0, 0, 1, 2);

    // Position rows.
    Coord = new QGroupBox(this);
    Coord->setObjectName("Coord");
    set_tag(Coord, "2650");
    auto* v_coord = new QVBoxLayout(Coord);
    auto* oben = new QHBoxLayout;
    Vorgabe = new QPushButton(Coord);
    Vorgabe->setObjectName("Vorgabe");
    set_tag(Vorgabe, "4200 4201");
    // Push buttons in a QDialog are auto-default unless told otherwise, and Return would then
    // press one of them. It is switched off for the three buttons of this window.
    Vorgabe->setAutoDefault(false);
    relativ = new QCheckBox(Coord);
    relativ->setObjectName("relativ");
    set_tag(relativ, "4210");
    T_zone = label(Coord, "T_zone", "4240");
    zone = feld(Coord, "zone");
    zone->setMaximumWidth(px_from_twips(this, 900));
    zone_halt = label(Coord, "zone_halt");
    oben->addWidget(T_zone);
    oben->addWidget(zone);
    oben->addWidget(zone_halt, 1);
    v_coord->addLayout(oben);
    coord_zeilen_ = new QVBoxLayout;
    // Makes one coordinate row: label, field, offset field and the offset's unit. The row is a
    // widget of its own, so that zeilen_anordnen can move it as a whole inside coord_zeilen_.
    auto zeile = [&](const char* name, const char* t_name, const char* tag, const char* f_name,
                     const char* r_name, const char* tt_name, QLabel*& t, FeldText*& f,
                     FeldText*& r, QLabel*& tt) {
        auto* w = new QWidget(Coord);
        w->setObjectName(name);
        w->setProperty(picture_box_property, true);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        t = label(w, t_name, tag);
        t->setMinimumWidth(px_from_twips(this, 1100));
        f = feld(w, f_name);
        r = feld(w, r_name);
        r->setMaximumWidth(px_from_twips(this, 1000));
        tt = label(w, tt_name);
        tt->setText(QStringLiteral("mm"));
        h->addWidget(t);
        h->addWidget(f, 1);
        h->addWidget(r);
        h->addWidget(tt);
        coord_zeilen_->addWidget(w);
        return w;
    };
    lat_feld = zeile("lat_feld", "T_lat", "940", "lat", "lat_rel", "TT_lat_rel", T_lat, lat, lat_rel,
                     TT_lat_rel);
    lon_feld = zeile("lon_feld", "T_lon", "930", "lon", "lon_rel", "TT_lon_rel", T_lon, lon, lon_rel,
                     TT_lon_rel);
    v_coord->addLayout(coord_zeilen_);
    auto* unten = new QHBoxLayout;
    unten->addWidget(Vorgabe);
    unten->addWidget(relativ, 1);
    v_coord->addLayout(unten);
    haupt->addWidget(Coord, 1, 0, 1, 2);

    // Bearing and distance from the reference point.
    refp = new QGroupBox(this);
    refp->setObjectName("refp");
    set_tag(refp, "4220");
    auto* h_ref = new QHBoxLayout(refp);
    Bezeichnung6 = label(refp, "Bezeichnung6");
    bear = feld(refp, "bear");
    bear->setMaximumWidth(px_from_twips(this, 900));
    auto* grad = new QLabel(QString(QChar(0xB0)), refp);
    dist = feld(refp, "dist");
    dist->setMaximumWidth(px_from_twips(this, 1000));
    dist_km = label(refp, "dist_km");
    Massstab_akt = new QCheckBox(refp);
    Massstab_akt->setObjectName("Massstab_akt");
    set_tag(Massstab_akt, "4230");
    Massstab_feld = feld(refp, "Massstab_feld");
    Massstab_feld->setMaximumWidth(px_from_twips(this, 1400));
    h_ref->addWidget(Bezeichnung6);
    h_ref->addWidget(bear);
    h_ref->addWidget(grad);
    h_ref->addWidget(dist);
    h_ref->addWidget(dist_km);
    h_ref->addStretch(1);
    h_ref->addWidget(Massstab_akt);
    h_ref->addWidget(Massstab_feld);
    haupt->addWidget(refp, 2, 0, 1, 2);

    // Nearest waypoints.
    f_naechst = new QGroupBox(this);
    f_naechst->setObjectName("f_naechst");
    set_tag(f_naechst, "4250 4251");
    auto* g_n = new QGridLayout(f_naechst);
    // Labels 0 to 2 hold the names and 3 to 5 the distances of the same three waypoints: label 4
    // stands in row 1, column 1 and belongs to the name in label 1. Hence the i % 3 in
    // naechst_Click and the k + 3 in naechst_anzeigen.
    for (int i = 0; i < 6; ++i) {
        auto* l = label(f_naechst, "naechst");
        l->setProperty(index_property, i);
        l->setVisible(false);
        l->installEventFilter(this);
        g_n->addWidget(l, i % 3, i / 3);
        naechst[static_cast<size_t>(i)] = l;
    }
    // The labels are hidden while there is nothing to show; the fixed row heights keep the group
    // from collapsing then.
    g_n->setRowMinimumHeight(0, QFontMetrics(font()).height());
    g_n->setRowMinimumHeight(1, QFontMetrics(font()).height());
    g_n->setRowMinimumHeight(2, QFontMetrics(font()).height());
    g_n->setColumnStretch(0, 1);
    f_naechst->installEventFilter(this);
    f_naechst->setMinimumWidth(px_from_twips(this, 3600));
    haupt->addWidget(f_naechst, 3, 0, 2, 1);

    // Altitude and proximity.
    alt = new QGroupBox(this);
    alt->setObjectName("alt");
    set_tag(alt, "2345");
    auto* h_alt = new QHBoxLayout(alt);
    alt_feld = feld(alt, "alt_feld");
    alt_feld->setMaximumWidth(px_from_twips(this, 1000));
    alt_m = label(alt, "alt_m");
    h_alt->addWidget(alt_feld);
    h_alt->addWidget(alt_m);
    h_alt->addStretch(1);
    haupt->addWidget(alt, 3, 1);
    prox = new QGroupBox(this);
    prox->setObjectName("prox");
    auto* h_prox = new QHBoxLayout(prox);
    Prox_akt = new QCheckBox(prox);
    Prox_akt->setObjectName("Prox_akt");
    set_tag(Prox_akt, "2340");
    Prox_feld = feld(prox, "Prox_feld");
    Prox_feld->setMaximumWidth(px_from_twips(this, 900));
    prox_km = label(prox, "prox_km");
    h_prox->addWidget(Prox_akt);
    h_prox->addWidget(Prox_feld);
    h_prox->addWidget(prox_km);
    h_prox->addStretch(1);
    haupt->addWidget(prox, 4, 1);

    // Symbol and display mode.
    symb_r = new QGroupBox(this);
    symb_r->setObjectName("symb_r");
    set_tag(symb_r, "2330");
    auto* g_s = new QGridLayout(symb_r);
    // The index of a button is the mode stored in the record, see set_mode and OK_Click; the tags
    // have to keep this order.
    const char* modus_tags[3] = {"4185", "4190", "4180"};
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(symb_r);
        r->setObjectName("Symbmode");
        r->setProperty(index_property, i);
        set_tag(r, modus_tags[i]);
        Symbmode[static_cast<size_t>(i)] = r;
        g_s->addWidget(r, i, 0);
    }
    symb = new QComboBox(symb_r);
    symb->setObjectName("symb");
    symb->setMinimumWidth(px_from_twips(this, 2600));
    // As wide as its longest entry, also after the entries were written in another language.
    symb->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    g_s->addWidget(symb, 0, 1, 3, 1, Qt::AlignTop);
    haupt->addWidget(symb_r, 5, 0, 1, 2);

    // Buttons.
    OK = new QPushButton(this);
    OK->setObjectName("OK");
    set_tag(OK, "30");
    OK->setAutoDefault(false);
    Abbr = new QPushButton(this);
    Abbr->setObjectName("Abbr");
    set_tag(Abbr, "2350");
    Abbr->setAutoDefault(false);
    knoepfe_ = new QHBoxLayout;
    knoepfe_->addStretch(1);
    knoepfe_->addWidget(OK);
    knoepfe_->addWidget(Abbr);
    aussen->addLayout(knoepfe_);
}

void WAYPOINT::verbinden() {
    nam->KeyPress = [this](int& k) { nam_KeyPress(k); };
    kom->KeyPress = [this](int& k) { kom_KeyPress(k); };
    // A mouse press gives the focus first and the click comes with the release. fokus_neu carries
    // the news from one to the other, so that klick_auswahl selects the text at the first click
    // and leaves the cursor alone at the next.
    const auto fokus_neu = [] { app::state().fokus_neu = true; };
    nam->GotFocus = fokus_neu;
    kom->GotFocus = fokus_neu;
    nam->Click = [this] { klick_auswahl(nam); };
    kom->Click = [this] { klick_auswahl(kom); };
    connect(nam, &QLineEdit::textChanged, this, [this] { sicher("nam_change", [this] { nam_Change(); }); });
    connect(kom, &QLineEdit::textChanged, this, [this] { sicher("kom_change", [this] { kom_Change(); }); });

    connect(Prox_akt, &QCheckBox::toggled, this, [this] { sicher("prox_akt_click", [this] { Prox_akt_Click(); }); });
    connect(Prox_feld, &QLineEdit::textChanged, this, [this] {
        sicher("prox_feld_change", [this] { Prox_feld_Change(); });
    });
    Prox_feld->GotFocus = [this] {
        prox_eingabe = -1;
        app::state().fokus_neu = true;
    };
    Prox_feld->LostFocus = [this] { prox_eingabe = 0; };
    Prox_feld->Click = [this] { klick_auswahl(Prox_feld); };
    // Return runs Abbr_Click, so it closes the editor without storing anything. A comma becomes a
    // point at once, the decimal sign the number fields are read with.
    const auto enter_komma = [this](int& k) {
        if (k == 13) {
            k = 0;
            Abbr_Click();
        } else if (k == ',') {
            k = '.';
        }
    };
    Prox_feld->KeyPress = enter_komma;

    // This also fires while the program fills the list, so the flag means a user's change only
    // after Form_Activate or naechst_DblClick has reset it.
    connect(symb, &QComboBox::currentIndexChanged, this, [this] {
        symb_geaendert = -1;
        OK->setEnabled(true);
    });
    for (QRadioButton* r : Symbmode)
        connect(r, &QRadioButton::toggled, this, [this](bool an) {
            // Switching modes toggles two buttons, one off and one on; the one going off is
            // ignored.
            if (!an) return;
            modus_geaendert = -1;
            OK->setEnabled(true);
        });
    connect(alt_feld, &QLineEdit::textChanged, this, [this] { OK->setEnabled(true); });
    alt_feld->KeyPress = [this](int& k) {
        if (k == 13) {
            k = 0;
            Abbr_Click();
        }
    };

    // Position fields.
    lat->KeyPress = [this](int& k) { lat_KeyPress(k); };
    lon->KeyPress = [this](int& k) { lon_KeyPress(k); };
    zone->KeyPress = [this](int& k) { zone_KeyPress(k); };
    for (FeldText* f : {lat, lon}) {
        // Vorgabe_Click needs the place of the cursor in lat or lon, whichever was used last, so
        // it is noted after each click and key.
        f->Click = [this, f] { cursor_pos = static_cast<int16_t>(f->cursorPosition()); };
        f->KeyUp = [this, f] { cursor_pos = static_cast<int16_t>(f->cursorPosition()); };
    }
    // The focus decides whether pos_Change treats a new text as typed: pos_eingabe is -1 between
    // these two events.
    for (FeldText* f : {lat, lon, zone}) {
        f->GotFocus = [this, f] { pos_GotFocus(f); };
        f->LostFocus = [this, f] { pos_LostFocus(f); };
    }
    connect(lat, &QLineEdit::textChanged, this, [this] { sicher("lat_change", [this] { lat_Change(); }); });
    connect(lon, &QLineEdit::textChanged, this, [this] { sicher("lon_change", [this] { lon_Change(); }); });
    connect(zone, &QLineEdit::textChanged, this, [this] { sicher("zone_change", [this] { zone_Change(); }); });

    // Relative entry.
    connect(Vorgabe, &QPushButton::clicked, this, [this] { sicher("vorgabe_click", [this] { Vorgabe_Click(); }); });
    connect(relativ, &QCheckBox::toggled, this, [this] { sicher("relativ_click", [this] { relativ_Click(); }); });
    for (FeldText* f : {lat_rel, lon_rel}) {
        // Offsets count as position input too, so both flags are set together; rel_Change reads
        // rel_eingabe.
        f->GotFocus = [this] {
            pos_eingabe = -1;
            rel_eingabe = -1;
            app::state().fokus_neu = true;
        };
        f->LostFocus = [this] {
            pos_eingabe = 0;
            rel_eingabe = 0;
        };
        f->Click = [this, f] { klick_auswahl(f); };
        f->KeyPress = enter_komma;
    }
    connect(lat_rel, &QLineEdit::textChanged, this, [this] {
        sicher("lat_rel_change", [this] { lat_rel_Change(); });
    });
    connect(lon_rel, &QLineEdit::textChanged, this, [this] {
        sicher("lon_rel_change", [this] { lon_rel_Change(); });
    });

    // Bearing, distance and scale.
    for (FeldText* f : {bear, dist}) {
        // While bear or dist has the focus, their texts determine the position through
        // peil_Change. Without it the texts are mere results of wayp_bear_dist_anz and must not
        // act back on the position.
        f->GotFocus = [this] {
            app::state().fokus_neu = true;
            peil_eingabe = -1;
        };
        f->LostFocus = [this] { peil_eingabe = 0; };
        f->Click = [this, f] { klick_auswahl(f); };
        f->KeyPress = enter_komma;
    }
    connect(bear, &QLineEdit::textChanged, this, [this] { sicher("bear_change", [this] { bear_Change(); }); });
    connect(dist, &QLineEdit::textChanged, this, [this] { sicher("dist_change", [this] { dist_Change(); }); });
    connect(Massstab_akt, &QCheckBox::toggled, this, [this] {
        sicher("massstab_akt_click", [this] { Massstab_akt_Click(); });
    });
    connect(Massstab_feld, &QLineEdit::textChanged, this, [this] {
        sicher("massstab_feld_change", [this] { Massstab_feld_Change(); });
    });
    Massstab_feld->GotFocus = [this] { Massstab_feld_GotFocus(); };
    Massstab_feld->LostFocus = [this] { sicher("massstab_feld_lostfocus", [this] { Massstab_feld_LostFocus(); }); };
    Massstab_feld->KeyPress = [this](int& k) {
        if (k == 13) {
            k = 0;
            Abbr_Click();
        }
    };
    zone->installEventFilter(this);

    connect(wnaechst, &QCheckBox::toggled, this, [this] { sicher("wnaechst_click", [this] { wnaechst_Click(); }); });
    connect(OK, &QPushButton::clicked, this, [this] { OK_Click(); });
    connect(Abbr, &QPushButton::clicked, this, [this] { sicher("abbr_click", [this] { Abbr_Click(); }); });
}

// A click that finds fokus_neu set and nothing selected selects the whole text.
void WAYPOINT::klick_auswahl(FeldText* feld) {
    app::AppState& a = app::state();
    if (a.fokus_neu && !feld->hasSelectedText()) {
        feld->selectAll();
        a.fokus_neu = false;
    }
}

// The exclamation mark in the caption tells the user that the position has changed. Form_Activate
// puts the plain caption back. The ampersands are doubled because Qt would take a single one as a
// shortcut mark.
void WAYPOINT::ok_markieren() {
    OK->setEnabled(true);
    OK->setText(q(app::amp_doppeln(app::res_txt(30)) + " !"));
}

// --- Loading and activation ---

void WAYPOINT::Form_Load() {
    form_sprache(this);
    geladen_flag() = true;
    // A return inside this function ends just the step of the window's place; the rest of
    // Form_Load runs in any case. The value is what schliessen_position_merken wrote: left and top
    // in twips with a blank between.
    schritt([this] {
        std::string p = app::ini_read("Main", "pos_wp", "");
        if (leer(p)) return;
        // A left or top that is no number, or none a window can have, leaves the window at the
        // place a missing key gives; a top the value ends before is 0, as it always was.
        const std::optional<double> left_tw = app::ini_posten(app::get_token(p, " "), app::ZahlTyp::Twips);
        const std::optional<double> top_tw = app::ini_posten(p, app::ZahlTyp::Twips);
        if (!left_tw || !top_tw) return;
        // The size must be known before the frame can be fitted into the screen.
        adjustSize();
        // The frame wholly inside the available area of the screen that holds the place.
        fenster_platzieren(this, QPoint(px_from_twips(this, *left_tw), px_from_twips(this, *top_tw)));
    });
    const int h = static_cast<int>(std::lround(1.5 * QFontMetrics(font()).height()));
    for (QLineEdit* e : {static_cast<QLineEdit*>(nam), static_cast<QLineEdit*>(kom),
                         static_cast<QLineEdit*>(zone), static_cast<QLineEdit*>(lon),
                         static_cast<QLineEdit*>(lat), static_cast<QLineEdit*>(lon_rel),
                         static_cast<QLineEdit*>(lat_rel), static_cast<QLineEdit*>(dist),
                         static_cast<QLineEdit*>(bear), static_cast<QLineEdit*>(Prox_feld)})
        e->setFixedHeight(h);
    lon_rel->setVisible(false);
    lat_rel->setVisible(false);
    TT_lon_rel->setVisible(false);
    TT_lat_rel->setVisible(false);
    relativ->setVisible(false);
    // Form_Activate reads the state of OK to learn whether the editor opens with changes, so it
    // has to start disabled.
    OK->setEnabled(false);
}

void WAYPOINT::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Measured before Form_Activate hides the fields that the position format does not need.
    groesse_festlegen();
    Form_Activate();
}

// The editor keeps one size while it is used, so that no field moves under the pointer
// while the texts beside them change: the size of its widest state (relative fields, zone
// and the zone's explanation shown) in the language shown, taken when it shows. Where that
// is higher (or wider) than the available area of its screen, the frame is cut to the area
// and the fields scroll above the buttons; the frame then goes wholly inside the area.
void WAYPOINT::groesse_festlegen() {
    if (!layout()) return;
    const QRect flaeche = verfuegbare_flaeche(frameGeometry().center());
    if (!rollgroesse_faellig(this, flaeche)) return;
    QWidget* wahlweise[] = {lon_rel, lat_rel, TT_lon_rel, TT_lat_rel, relativ, zone, zone_halt, T_zone};
    std::vector<bool> sichtbar;
    for (QWidget* w : wahlweise) {
        // isHidden gives the widget's own setting, whereas isVisible would also depend on its
        // parents; the setting is what has to be restored below.
        sichtbar.push_back(!w->isHidden());
        w->setVisible(true);
    }
    const QString erklaerung = zone_halt->text();
    // A sample stands in for the explanation while measuring, so that the size does not depend on
    // the zone shown at the moment. The real text comes back right after sizeHint.
    zone_halt->setText(QStringLiteral("Zone 60 : 177\u00B0 \u00B13\u00B0"));
    QWidget* felder = inhalt_->widget();
    felder->setMinimumSize(0, 0);
    felder->layout()->activate();
    const QSize ganz = felder->sizeHint();
    zone_halt->setText(erklaerung);
    for (size_t i = 0; i < std::size(wahlweise); ++i) wahlweise[i]->setVisible(sichtbar[i]);
    // The fields keep their size where the window is lower: they scroll instead of being
    // pressed together.
    felder->setMinimumSize(ganz);
    const QMargins m = layout()->contentsMargins();
    // A negative spacing means that the layout leaves the distance to the style, so the style is
    // asked.
    const int abstand = layout()->spacing() >= 0 ? layout()->spacing() : style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing);
    QSize g(ganz.width() + m.left() + m.right(),
            ganz.height() + abstand + knoepfe_->sizeHint().height() + m.top() + m.bottom());
    // In a language with long captions the button row may need more width than the fields.
    g.setWidth(std::max(g.width(), knoepfe_->sizeHint().width() + m.left() + m.right()));
    rollgroesse_setzen(this, g, flaeche);
}

// The size was measured with the texts of the former language, so it has to be taken again.
void WAYPOINT::sprache_geaendert() { rollgroesse_vergessen(this); }

bool WAYPOINT::event(QEvent* e) {
    // The window usually gets this event after showEvent has already run Form_Activate; the test
    // of pos_status there makes the second call do nothing.
    if (e->type() == QEvent::WindowActivate) Form_Activate();
    return QDialog::event(e);
}

// Puts latitude first in the degree formats and lon_feld first in the others. A row is moved only
// if the two stand the wrong way round.
void WAYPOINT::zeilen_anordnen(bool grad) {
    QWidget* erste = grad ? lat_feld : lon_feld;
    QWidget* zweite = grad ? lon_feld : lat_feld;
    if (coord_zeilen_->indexOf(erste) > coord_zeilen_->indexOf(zweite)) {
        coord_zeilen_->removeWidget(erste);
        coord_zeilen_->insertWidget(0, erste);
    }
    FeldText* f1 = grad ? lat : lon;
    FeldText* r1 = grad ? lat_rel : lon_rel;
    FeldText* f2 = grad ? lon : lat;
    FeldText* r2 = grad ? lon_rel : lat_rel;
    // setTabOrder puts its second widget right after its first, so the chain has to be built from
    // front to back.
    setTabOrder(zone, f1);
    setTabOrder(f1, r1);
    setTabOrder(r1, f2);
    setTabOrder(f2, r2);
    setTabOrder(r2, bear);
}

// Prepares one opening of the editor. The steps are separate, so that a failing one does not stop
// the others. It runs while pos_status is below 1, which OK_Click and Abbr_Click bring about when
// they close the window; a mere return to the open window leaves the input untouched.
void WAYPOINT::Form_Activate() {
    if (pos_status >= 1) return;
    const app::AppState& a = app::state();
    schritt([&] {
        const QFontMetrics fm(font());
        // Room for one wide letter more than the receiver's names may have, but no wider than the
        // comment field, once that has a width.
        int b = fm.horizontalAdvance(QString(a.gps_name_len + 1, QChar('W'))) + 8;
        if (kom->width() > 0 && b > kom->width()) b = kom->width();
        nam->setFixedWidth(b);
        nam->setFocus();
    });
    schritt([this] { wayp_bear_dist_anz(); });
    schritt([this] { wayp_naechste(); });
    // With no position typed by the user these two calls merely refresh the zone's explanation and
    // the preset button. The order counts in format 5: an empty zone field clears the explanation,
    // and lon_Change then writes it from the first digit of lon.
    schritt([this] { zone_Change(); });
    schritt([this] { lon_Change(); });
    // Read before the steps below, because the texts they write enable OK through the change
    // handlers. An enabled OK at this point means that the editor opens with something to store,
    // and pos_status then starts at 2 instead of 1.
    const bool ok_an = OK->isEnabled();
    schritt([this] {
        zone->setVisible(false);
        zone_halt->setVisible(false);
        T_zone->setVisible(false);
        const int16_t f = geo::state().posform;
        const bool grad = f >= 0 && f <= 2;
        T_lon->setText(q(app::res_txt(grad ? 930 : 2300)));
        T_lat->setText(q(app::res_txt(grad ? 940 : 2320)));
        zeilen_anordnen(grad);
        // Formats 3, 4 and 7 have a zone field with an explanation, 8 and 9 a zone field alone.
        // Format 5 shows the explanation without the field, since there the zone is the first
        // digit of lon.
        switch (f) {
        case 3:
        case 4:
        case 7:
            zone->setVisible(true);
            zone_halt->setVisible(true);
            T_zone->setVisible(true);
            break;
        case 5: zone_halt->setVisible(true); break;
        case 8:
        case 9:
            zone->setVisible(true);
            T_zone->setVisible(true);
            break;
        default: break;
        }
    });
    schritt([&] {
        alt_m->setText(q(a.einheit_hoehe_text));
        // waypoint_fuellen has left the distance in km in the field. It is read here into
        // prox_wert as tenths of a km, and prox_anz then rewrites the field in the user's unit:
        // "2.5" gives 25. Reading the field after prox_anz would take the user's unit for km.
        prox_wert = platform::CInt(platform::Val(app::comma_to_point(text(Prox_feld))) * 10);
        prox_anz();
        set_text(Massstab_feld, app::scale_text(a.massstab_vorgabe));
    });
    pos_status = ok_an ? 2 : 1;
    // The change handlers have set these marks while the fields were filled, so they are cleared
    // after the filling and before the user can type.
    symb_geaendert = 0;
    modus_geaendert = 0;
    prox_geaendert = false;
    OK->setEnabled(ok_an);
    OK->setText(q(app::amp_doppeln(app::res_txt(30))));
    schritt([&] {
        const bool mm = Massstab_akt->isChecked();
        dist_km->setText(q(mm ? std::string("mm") : a.einheit_dist_text));
        prox_km->setText(dist_km->text());
        Massstab_feld->setVisible(mm);
    });
    schritt([this] {
        set_text(lon_rel, "");
        set_text(lat_rel, "");
        cursor_pos = 0;
    });
    // Comes after the scale text, whose change handler unchecks relativ, and after pos_status,
    // which relativ_Click saves and restores. A setting remembered from the last closing is
    // applied only if both presets exist.
    schritt([this] {
        const geo::GeoState& g = geo::state();
        const bool zeigen = !g.vorgabe_lat.empty() && !g.vorgabe_lon.empty();
        relativ->setVisible(zeigen);
        if (!zeigen) vorgabe_relativ = false;
        relativ->setChecked(vorgabe_relativ);
    });
    schritt([this] { nam->setSelection(0, static_cast<int>(nam->text().size())); });
    prox->setVisible(a.gps_max_prox >= 1);
}

// --- Name and comment ---

void WAYPOINT::nam_KeyPress(int& k) {
    if (k == 13) {
        k = 0;
        Abbr_Click();
        return;
    }
    // umlaut_subst may split a letter into two: erst goes into the text here and c goes back as k,
    // for keyPressEvent to insert behind it. With the text "Mller", the cursor at 1, erst "u" and
    // c "e", the field becomes "Muller" and then "Mueller".
    std::string c(1, static_cast<char>(k)), erst;
    app::umlaut_subst(c, erst);
    app::gps_char_filter(c, app::kNameWaypoint);
    if (!erst.empty()) {
        const int pos = nam->cursorPosition();
        const std::string t = text(nam);
        nam->setText(q(platform::Left(t, pos) + erst + platform::Mid(t, pos + 1)));
        nam->setCursorPosition(pos + 1);
    }
    // Nothing left of the character means 0, and the key is swallowed.
    k = c.empty() ? 0 : static_cast<unsigned char>(c[0]);
}

void WAYPOINT::nam_Change() {
    const int16_t n = app::state().gps_name_len;
    const std::string t = text(nam);
    // A name that is too long moves to an empty comment as a whole and stays here cut to the
    // limit: with a limit of 6, "Campingplatz" becomes the name "Campin" and the comment
    // "Campingplatz". The user goes on typing in the comment. If there is a comment already, it is
    // kept and a beep warns; OK_Click then cuts the name.
    if (static_cast<long>(t.size()) > n) {
        if (text(kom).empty()) {
            set_text(kom, t);
            set_text(nam, platform::Left(t, n));
            kom->setFocus();
            // Lets the change of focus take effect before the cursor is placed, so that the next
            // letters are added at the end of the comment.
            platform::DoEvents();
            kom->setCursorPosition(static_cast<int>(kom->text().size()));
        } else {
            platform::Beep();
        }
    }
    OK->setEnabled(true);
}

void WAYPOINT::kom_Change() {
    const std::string t = text(kom);
    long n = static_cast<long>(platform::Trim(t).size());
    // A comment beginning with "@" carries a tag of four characters, which the length shown leaves
    // out: "@xyzHello" counts 9 - 4 = 5. At zero or less the counter is hidden.
    if (platform::Left(t, 1) != "@") {
        kom_b->setText(q(app::res_txt(180)));
    } else {
        kom_b->setText(q(app::res_txt(182)));
        n -= 4;
    }
    komlen->setVisible(n >= 1);
    komlen->setText(q("..." + std::to_string(n)));
    OK->setEnabled(true);
}

void WAYPOINT::kom_KeyPress(int& k) {
    if (k == 13) {
        k = 0;
        Abbr_Click();
        return;
    }
    // The tag sign and whatever follows a "$" with a digit behind it are entered as typed, without
    // the replacement of umlauts. InStrRev counts from 1 and finds the last "$", so Mid starts
    // right after it.
    if (k == '@') return;
    const std::string t = text(kom);
    const long dollar = platform::InStrRev(t, "$");
    if (dollar > 0) {
        const std::string rest = platform::Trim(platform::Mid(t, dollar + 1));
        if (!rest.empty() && ist_ziffer(rest[0])) return;
    }
    std::string c(1, static_cast<char>(k)), erst;
    app::umlaut_subst(c, erst);
    if (!erst.empty()) {
        const int pos = kom->cursorPosition();
        // As in nam_KeyPress, the first part goes into the text and the second returns as k.
        kom->setText(q(platform::Left(t, pos) + erst + platform::Mid(t, pos + 1)));
        kom->setCursorPosition(pos + 1);
    }
    k = c.empty() ? 0 : static_cast<unsigned char>(c[0]);
}

// --- Proximity ---

void WAYPOINT::Prox_akt_Click() {
    const bool an = Prox_akt->isChecked();
    Prox_feld->setVisible(an);
    prox_km->setVisible(an);
    prox_geaendert = true;
    OK->setEnabled(true);
}

void WAYPOINT::Prox_feld_Change() {
    OK->setEnabled(true);
    double v = 0;
    // Converts typed text into tenths of a km. In mm on the map, 20 at 1:50000 gives 20 * 50000 /
    // 100000 = 10, which is 1 km; with a unit of 1000 m, 2.5 gives 25. A text written by prox_anz
    // is not read back, or its rounding would creep into prox_wert.
    if (prox_eingabe) {
        const app::AppState& a = app::state();
        v = platform::Val(app::comma_to_point(text(Prox_feld)));
        if (Massstab_akt->isChecked()) v = v * a.massstab_vorgabe / 100000;
        else v = a.fakt_dist * v / 100;
        prox_wert = platform::CInt(v);
    }
    // Up to 999 tenths can be stored, so 99.9 km is the limit; red warns of a value that OK_Click
    // would cut to the range.
    set_back_color(Prox_feld, v >= 0 && v <= 999 ? weiss : rot);
    prox_geaendert = true;
}

void WAYPOINT::prox_anz() {
    const app::AppState& a = app::state();
    const double km = prox_wert / 10.0;
    // The reverse of Prox_feld_Change: 10 tenths are 1 km, and 1 / 50000 * 1000000 = 20 mm on the
    // map.
    if (Massstab_akt->isChecked())
        set_text(Prox_feld, platform::Format(km / a.massstab_vorgabe * 1000000, "0"));
    else
        set_text(Prox_feld, platform::Format(km / a.fakt_dist * 1000, "0.0"));
}

// --- The symbol list ---

void WAYPOINT::clear() {
    // Clearing changes the current index, which would otherwise mark the symbol as changed and
    // enable OK.
    const QSignalBlocker still(symb);
    symb->clear();
}

// The code travels as item data, from where OK_Click takes it; the index in the list has no
// meaning in the record.
void WAYPOINT::add(const std::string& t, int32_t code) { symb->addItem(q(t), code); }

int WAYPOINT::count() const { return symb->count(); }

void WAYPOINT::select(int index) { symb->setCurrentIndex(index); }

void WAYPOINT::set_mode(int16_t mode) {
    // A mode outside 0 to 2 leaves the button chosen before.
    if (mode >= 0 && mode <= 2) Symbmode[static_cast<size_t>(mode)]->setChecked(true);
}

// --- Position fields ---

void WAYPOINT::pos_KeyPress(FeldText* feld, int& k) {
    if (k == 13) {
        k = 0;
        Abbr_Click();
        return;
    }
    const std::string t = text(feld);
    const int caret = feld->cursorPosition();
    // A blank counts as a separator only right behind a digit and from the second place on, so one
    // after the hemisphere letter remains a blank.
    if (caret >= 2 && ist_ziffer(t[static_cast<size_t>(caret - 1)]) && k == ' ') k = '.';
    if (k == '.' || k == ',') {
        const auto hat = [&](char c) { return t.find(c) != std::string::npos; };
        // In format 2, for example, a point after "N47" gives the degree sign, the next one the
        // minute sign, then the decimal point and at last the second sign. Format 0 takes the
        // decimal point first and the degree sign after it.
        switch (geo::state().posform) {
        case 0: k = hat('.') ? grad_zeichen : '.'; break;
        case 1: k = !hat(grad_zeichen) ? grad_zeichen : !hat('.') ? '.' : '\''; break;
        case 2:
            k = !hat(grad_zeichen) ? grad_zeichen : !hat('\'') ? '\'' : !hat('.') ? '.' : '"';
            break;
        default: k = '.'; break;
        }
        // The degree sign is above 127 and negative where char is signed; the mask brings it back
        // to 0xB0.
        k &= 0xFF;
    }
    // The letters are paired by position: both "o" and "O" become "E".
    static const std::string von = "ewoOns", nach = "EWEENS";
    const auto p = von.find(static_cast<char>(k));
    if (k > 0 && k < 256 && p != std::string::npos) k = static_cast<unsigned char>(nach[p]);
    const bool ist_lat = feld == lat;
    // A hemisphere letter of the other axis is refused with a beep instead of being entered.
    if ((ist_lat && (k == 'E' || k == 'W')) || (!ist_lat && (k == 'N' || k == 'S'))) {
        k = 0;
        platform::Beep();
        return;
    }
    k = platform::ucase_char(static_cast<unsigned char>(k));
}

void WAYPOINT::zone_KeyPress(int& k) {
    if (k == 13) {
        k = 0;
        Abbr_Click();
        return;
    }
    if (k == ' ') {
        k = 0;
        return;
    }
    k = platform::ucase_char(static_cast<unsigned char>(k));
}

void WAYPOINT::pos_GotFocus(FeldText* feld) {
    pos_eingabe = -1;
    set_back_color(feld, weiss);
    // While relativ is on, a white field and this caption show that a preset is being edited;
    // pos_LostFocus puts back the list colour and the usual caption.
    if (relativ->isChecked()) relativ->setText(q(app::res_txt(4270)));
}

void WAYPOINT::pos_LostFocus(FeldText* feld) {
    pos_eingabe = 0;
    if (relativ->isChecked()) {
        set_back_color(feld, app::state().liste_farbe);
        relativ->setText(q(app::res_txt(4280)));
    }
}

bool WAYPOINT::position_lesbar() const {
    // In the degree formats a text that has no degree form (such as "E7.27\xB0" "153", which
    // the sign keys make of "E7 27.153" in decimal degrees) is not read as some other place.
    if (geo::state().posform > 2) return true;
    return geo::grad_text_lesbar(text(lon), "EW") && geo::grad_text_lesbar(text(lat), "NS");
}

// Reads the position from the fields as they stand. Field and offset are joined by a TAB, the form
// in which pos_text delivers them and teilen takes them apart, so the same call serves with and
// without relative entry.
geo::pos_rec WAYPOINT::feld_position() const {
    geo::pos_rec p;
    geo::koord_parse(text(zone), text(lon) + "\t" + text(lon_rel), text(lat) + "\t" + text(lat_rel), p,
                     -1, -1);
    return p;
}

// Explains the zone beside its field. aus_lon tells which field has changed: formats 3, 4 and 7
// take the number from the zone field, format 5 from lon, and a change in the other field leaves
// the text as it is.
void WAYPOINT::zone_erklaeren(bool aus_lon) {
    const int16_t f = geo::state().posform;
    const auto n_von = [](const std::string& s) {
        return static_cast<long>(platform::round_half_even(platform::Val(s)));
    };
    std::string c;
    // Nothing typed yet: nothing to explain.
    if (platform::Trim(text(aus_lon ? lon : zone)).empty() && (f == 3 || f == 4 || f == 5 || f == 7)) {
        zone_halt->setText(QString());
        return;
    }
    if (!aus_lon && (f == 3 || f == 4)) {
        const long n = n_von(platform::Left(text(zone), 2));
        // The central meridian of zones 6 degrees wide: zone 32 gives 6 * 32 - 183 = 9 degrees,
        // reaching 3 to either side.
        c = app::res_txt(4240) + " " + std::to_string(n) + " : " + std::to_string(6 * n - 183) +
            grad_zeichen + " \xB1" "3" + grad_zeichen;
    } else if (!aus_lon && f == 7) {
        const long n = n_von(text(zone));
        static const char* namen[] = {" Nord", " Centrale", " Sud", " Corse"};
        if (n >= 1 && n <= 4) c = app::res_txt(4240) + " " + std::to_string(n) + namen[n - 1];
        else c = app::res_txt(4240) + " 2?";
    } else if (aus_lon && f == 5) {
        // Here the zones are 3 degrees wide and the first digit is the number: 4 stands for 12
        // degrees, with 1.5 to either side.
        const long n = n_von(platform::Left(text(lon), 1));
        c = app::res_txt(4240) + " " + std::to_string(n) + " : " + std::to_string(3 * n) + grad_zeichen +
            " \xB1" "1.5" + grad_zeichen;
    } else {
        return;
    }
    if (geo::state().zone > 0) c = app::res_txt(4290, c);
    zone_halt->setText(q(c));
}

// Common handler of lat, lon and zone. The explanation follows any change, also one made by the
// program. The position is evaluated only for typed text: relativ_zweig handles presets, otherwise
// the fields are read as a full position and bearing, distance and neighbours are renewed.
void WAYPOINT::pos_Change(FeldText* feld) {
    const bool ist_zone = feld == zone;
    if (ist_zone) zone_erklaeren(false);
    else if (feld == lon) zone_erklaeren(true);
    if (pos_status == -1) return;
    // A preset can be taken from two filled fields while relative entry is off.
    const auto vorgabe_schalter = [this] {
        Vorgabe->setEnabled(!text(lat).empty() && !text(lon).empty() && !relativ->isChecked());
    };
    if (pos_eingabe == 0) {
        if (!ist_zone) vorgabe_schalter();
        return;
    }
    if (relativ->isChecked()) {
        relativ_zweig(feld);
    } else {
        pos_status = 2;
        wayp_bear_dist_anz();
        wayp_naechste();
        ok_markieren();
    }
    if (!ist_zone) vorgabe_schalter();
}

// --- Relative entry ---

void WAYPOINT::Vorgabe_Click() {
    geo::GeoState& g = geo::state();
    const std::string t_lon = text(lon), t_lat = text(lat);
    // The cursor fits both texts only if they are equally long; otherwise they are taken whole.
    if (t_lon.size() != t_lat.size()) {
        g.vorgabe_lon = t_lon;
        g.vorgabe_lat = t_lat;
    } else {
        long p = cursor_pos;
        // Without a noted cursor place the presets are the complete texts.
        if (p == 0) p = static_cast<long>(t_lon.size());
        std::string suffix;
        const int16_t f = g.posform;
        static const std::string zeichen = std::string(1, grad_zeichen) + "'\".";
        // Cut inside a whole number, the preset is filled with zeros up to and including the next
        // separator. With the cursor at 5 in "N47\xB012.345", the part "N47\xB01" gets "0." and
        // becomes "N47\xB010.". Nothing is added behind a separator or after the decimal point.
        // The ending is found in lat and used for lon as well.
        if (f >= 0 && f <= 2 && p >= 1 && p <= static_cast<long>(t_lat.size())) {
            const char c = t_lat[static_cast<size_t>(p - 1)];
            if (zeichen.find(c) == std::string::npos &&
                platform::Left(t_lat, p).find('.') == std::string::npos) {
                for (size_t j = static_cast<size_t>(p); j < t_lat.size(); ++j) {
                    if (zeichen.find(t_lat[j]) != std::string::npos) {
                        suffix += t_lat[j];
                        break;
                    }
                    suffix += '0';
                }
            }
        }
        g.vorgabe_lon = platform::Left(t_lon, p) + suffix;
        g.vorgabe_lat = platform::Left(t_lat, p) + suffix;
    }
    g.vorgabe_zone = text(zone);
    const bool zeigen = !g.vorgabe_lon.empty() && !g.vorgabe_lat.empty();
    relativ->setVisible(zeigen);
    if (zeigen) relativ->setChecked(true);
    cursor_pos = 0;
}

// Switches between full coordinates and presets with offsets. Switching on keeps the full texts in
// voll_lon, voll_lat and voll_zone. Switching off puts them back unchanged, so that nothing is
// lost by rounding, unless offsets were entered (pos_status 3); then the position is read from the
// fields and written out in full.
void WAYPOINT::relativ_Click() {
    const bool r = relativ->isChecked();
    // Set before the position is written below, so that pos_text works in the new display mode.
    geo::state().relativ = r ? 1 : 0;
    if (r) Massstab_feld->setVisible(true);
    Vorgabe->setEnabled(!text(lon).empty() && !text(lat).empty() && !r);
    lon_rel->setVisible(r);
    lat_rel->setVisible(r);
    TT_lon_rel->setVisible(r);
    TT_lat_rel->setVisible(r);
    const uint32_t farbe = r ? app::state().liste_farbe : weiss;
    for (QLineEdit* e : {static_cast<QLineEdit*>(lon), static_cast<QLineEdit*>(lat),
                         static_cast<QLineEdit*>(zone)})
        set_back_color(e, farbe);
    const int16_t vorher = pos_status;
    // Keeps pos_Change and rel_Change from taking the rewritten texts as input.
    pos_status = -1;
    try {
        if (r || vorher == 3) {
            voll_lon = text(lon);
            voll_lat = text(lat);
            voll_zone = text(zone);
            if (!leer(voll_lon) && !leer(voll_lat)) {
                const geo::pos_rec p = feld_position();
                std::string z, x, y, v, h;
                geo::pos_text(p, z, x, y, 0, -1);
                set_text(zone, z);
                teilen(x, v, h);
                set_text(lon, v);
                set_text(lon_rel, h);
                teilen(y, v, h);
                set_text(lat, v);
                set_text(lat_rel, h);
            }
        } else {
            set_text(lon, voll_lon);
            set_text(lat, voll_lat);
            set_text(zone, voll_zone);
        }
    } catch (...) {
        // Without this an error would leave -1 behind and the fields would no longer react.
        // Offsets that have been worked into the full texts are from now on a plain change of
        // position, hence 2 for 3.
        pos_status = vorher == 3 ? 2 : vorher;
        throw;
    }
    pos_status = vorher == 3 ? 2 : vorher;
    if (r) {
        relativ->setText(q(app::res_txt(4280)));
    } else {
        relativ->setText(q(app::res_txt(4210)));
        set_text(lon_rel, "");
        set_text(lat_rel, "");
    }
}

void WAYPOINT::rel_Change(FeldText* feld, bool& sperre) {
    // The setText below calls this handler again; sperre ends that inner call.
    if (sperre) return;
    const std::string t = text(feld);
    // An offset without a sign gets a plus: "5" becomes "+5", with the cursor behind it.
    if (!t.empty() && t[0] != '+' && t[0] != '-') {
        sperre = true;
        feld->setText(q("+" + t));
        feld->setCursorPosition(static_cast<int>(feld->text().size()));
        sperre = false;
    }
    if (pos_status != -1 && rel_eingabe) {
        pos_status = 3;
        wayp_bear_dist_anz();
        wayp_naechste();
        ok_markieren();
    }
}

// The user types into a preset field while the relative display is on: the position stays,
// the preset of that field becomes the typed text, and the offsets follow.
void WAYPOINT::relativ_zweig(FeldText* feld) {
    geo::GeoState& g = geo::state();
    geo::pos_rec p;
    // Finds the position before the preset changes. If offsets were entered, the full texts are
    // out of date, so it is computed from preset and offset; for the field being typed in, the old
    // preset comes from the state, since the field already holds the new text. Otherwise the full
    // texts give it without rounding.
    if (pos_status == 3) {
        pos_status = 2;
        const std::string z = feld == zone ? g.vorgabe_zone : text(zone);
        const std::string x = (feld == lon ? g.vorgabe_lon : text(lon)) + "\t" + text(lon_rel);
        const std::string y = (feld == lat ? g.vorgabe_lat : text(lat)) + "\t" + text(lat_rel);
        geo::koord_parse(z, x, y, p, -1, -1);
        std::string tz, tx, ty;
        geo::pos_text(p, tz, tx, ty, 1, -1);
        if (feld == zone) voll_zone = tz;
        else if (feld == lon) voll_lon = tx;
        else voll_lat = ty;
    } else {
        geo::koord_parse(voll_zone, voll_lon, voll_lat, p, -1, -1);
    }
    // Stored after the position was read with the old preset and before pos_text works out the
    // offsets against the new one.
    if (feld == zone) g.vorgabe_zone = text(zone);
    else if (feld == lon) g.vorgabe_lon = text(lon);
    else g.vorgabe_lat = text(lat);
    // Just the offsets are written back; the preset parts are dropped, so the field under the
    // cursor stays as typed.
    std::string z, x, y, v, h;
    geo::pos_text(p, z, x, y, 0, -1);
    teilen(x, v, h);
    set_text(lon_rel, h);
    teilen(y, v, h);
    set_text(lat_rel, h);
}

// --- Bearing, distance and scale ---

void WAYPOINT::wayp_bear_dist_anz() {
    const model::ModelState& m = model::state();
    // The reference point is taken over from the program at the first use of an opening, as
    // closing clears its name. A neighbour chosen in naechst_Click therefore holds until the
    // editor closes.
    if (ohne_ref(wp_form_ref.name)) wp_form_ref = m.ref_point;
    if (ohne_ref(wp_form_ref.name)) return;
    refp->setTitle(q(app::amp_doppeln(app::res_txt(2610, wp_form_ref.name))));
    if (text(lon).empty() || text(lat).empty()) return;
    if (!position_lesbar()) {
        set_text(bear, std::string());
        set_text(dist, std::string());
        return;
    }
    const geo::pos_rec p = feld_position();
    float d = 0, b = 0;
    geo::dist_bear(p, geo::pos_rec{wp_form_ref.lat, wp_form_ref.lon}, d, b);
    // Below 0.003 distance units the two points practically coincide and a bearing would mean
    // nothing.
    set_text(bear, d > 0.003f ? platform::Format(b, "0.0") : std::string());
    const app::AppState& a = app::state();
    if (Massstab_akt->isChecked())
        set_text(dist, platform::Format(static_cast<double>(d) * a.fakt_dist * 1000 / a.massstab_vorgabe, "0"));
    else
        set_text(dist, app::format_sig3(d, false));
}

// Moves the position to the typed bearing and distance. The fields are passed through the wp_
// members of the geo state, get_dist computes there, and the results are copied back. The set_text
// calls find pos_eingabe at 0, so pos_Change does not evaluate them again.
void WAYPOINT::peil_Change() {
    if (!peil_eingabe) return;
    pos_status = 2;
    geo::GeoState& g = geo::state();
    g.wp_dist = text(dist);
    g.wp_bear = text(bear);
    g.wp_massstab_akt = Massstab_akt->isChecked();
    if (ohne_ref(wp_form_ref.name)) wp_form_ref = model::state().ref_point;
    g.wp_form_ref = geo::pos_rec{wp_form_ref.lat, wp_form_ref.lon};
    g.wp_zone = text(zone);
    g.wp_lon = text(lon);
    g.wp_lon_rel = text(lon_rel);
    g.wp_lat = text(lat);
    g.wp_lat_rel = text(lat_rel);
    geo::get_dist();
    set_text(zone, g.wp_zone);
    set_text(lon, g.wp_lon);
    set_text(lon_rel, g.wp_lon_rel);
    set_text(lat, g.wp_lat);
    set_text(lat_rel, g.wp_lat_rel);
    wayp_naechste();
    ok_markieren();
}

void WAYPOINT::dist_Change() {
    const app::AppState& a = app::state();
    const double v = platform::Val(app::comma_to_point(text(dist)));
    const double km = Massstab_akt->isChecked() ? v * a.massstab_vorgabe / 1000000 : v * a.fakt_dist / 1000;
    // Colours warn of unlikely distances: yellow from 100 km, red from 1000 km, whatever the unit
    // of input.
    set_back_color(dist, km >= 1000 ? rot : km >= 100 ? gelb : weiss);
    peil_Change();
}

void WAYPOINT::f_naechst_Click() {
    // Returns to the program's reference point after a neighbour had been chosen.
    wp_form_ref = model::state().ref_point;
    // Taking the focus from dist ends a bearing entry. Otherwise the distance written next would
    // count as typed and peil_Change would shift the waypoint.
    lon->setFocus();
    platform::DoEvents();
    wayp_bear_dist_anz();
}

void WAYPOINT::naechst_Click(int i) {
    // Name and distance of one neighbour share a key. An empty key belongs to a hidden row and
    // leaves the reference point as it is.
    const std::string& key = naechst_key[static_cast<size_t>(i % 3)];
    const model::ModelState& m = model::state();
    if (!key.empty()) {
        for (int32_t j = 0; j <= m.wayp_max; ++j) {
            if (model::wayp_key(j) != key) continue;
            const model::wayp_rec& w = m.wayp[static_cast<size_t>(j)];
            wp_form_ref = model::refp_rec{key, w.lat, w.lon};
        }
    }
    lon->setFocus();
    platform::DoEvents();
    wayp_bear_dist_anz();
}

void WAYPOINT::Massstab_akt_Click() {
    const bool mm = Massstab_akt->isChecked();
    const std::string einheit = mm ? std::string("mm") : app::state().einheit_dist_text;
    dist_km->setText(q(einheit));
    prox_km->setText(q(einheit));
    Massstab_feld->setVisible(mm);
    // prox_wert and the position stay the same; only their display changes to the other unit.
    wayp_bear_dist_anz();
    prox_anz();
}

void WAYPOINT::Massstab_feld_Change() {
    const int32_t n = app::scale_parse(text(Massstab_feld));
    // A scale still being typed may not be readable yet; the last valid one stays in force, and
    // leaving the field shows it again.
    if (n <= 0) return;
    // The offsets are in mm of the map, so relative entry ends before the new scale is set and
    // relativ_Click still works with the old one.
    relativ->setChecked(false);
    app::state().massstab_vorgabe = n;
    wayp_bear_dist_anz();
    prox_anz();
}

void WAYPOINT::Massstab_feld_GotFocus() {
    // Selects the number behind the fixed beginning, up to the next blank: in "1 : 50000" the five
    // digits from place 4 on. DoEvents comes first, so that a pending mouse event does not undo
    // the selection.
    Massstab_feld->setCursorPosition(4);
    platform::DoEvents();
    const std::string t = text(Massstab_feld);
    if (t.size() <= 4) return;
    const auto blank = t.find(' ', 4);
    const size_t ende = blank == std::string::npos ? t.size() : blank;
    Massstab_feld->setSelection(4, static_cast<int>(ende - 4));
}

void WAYPOINT::Massstab_feld_LostFocus() {
    set_text(Massstab_feld, app::scale_text(app::state().massstab_vorgabe));
}

// --- Nearest waypoints ---

void WAYPOINT::wayp_naechste() {
    if (text(lon).empty() || text(lat).empty() || !position_lesbar()) {
        for (QLabel* l : naechst) l->setVisible(false);
        return;
    }
    if (naechst_lauf != 0) {
        // The inner call leaves at once; the outer loop sees the 2 after its current piece and
        // reads the fields afresh.
        naechst_lauf = 2;
        return;
    }
    naechst_lauf = 1;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor resets the state and the cursor on each way out, exceptions included.
    struct Ende {
        WAYPOINT* w;
        ~Ende() {
            w->naechst_lauf = 0;
            QApplication::restoreOverrideCursor();
        }
    } ende{this};
    const QPointer<WAYPOINT> selbst(this);
    // Window events run after every piece of this many waypoints, so that typing stays
    // possible and a newer keystroke can ask for a fresh start.
    constexpr int32_t stueck = 1024;
    for (;;) {
        naechst_lauf = 1;
        const geo::pos_rec p = feld_position();
        model::Naechste n;
        // An unmoved waypoint would be its own nearest neighbour, so its index is handed over as
        // the one to leave out. Once the position has changed, its stored place takes part.
        const int32_t ohne = pos_status < 2 ? model::state().wayp_akt : -1;
        bool neu = false;
        // The pieces run 0 to 1023, 1024 to 2047 and so on. wayp_max is read anew each time,
        // because the events in between may change the list.
        for (int32_t von = 0; von <= model::state().wayp_max; von += stueck) {
            model::naechste_pruefen(p, von, von + stueck - 1, ohne, n);
            platform::DoEvents();
            if (!selbst) return;
            if (naechst_lauf == 2) {
                neu = true;
                break;
            }
        }
        if (neu) continue;
        // Stored only after a complete pass, so an interrupted search never shows half a result.
        naechst_stand = n;
        break;
    }
    naechst_anzeigen();
}

void WAYPOINT::naechst_anzeigen() {
    const app::AppState& a = app::state();
    const model::ModelState& m = model::state();
    const model::Naechste& n = naechst_stand;
    for (size_t k = 0; k < 3; ++k) {
        const double km = static_cast<double>(n.abst[k]) * a.fakt_dist / 1000;
        QLabel* l_name = naechst[k];
        QLabel* l_abst = naechst[k + 3];
        // No neighbour, or one 1000 km away or more: the row is hidden and its key cleared, so
        // that a click finds nothing.
        if (km >= 1000 || n.index[k] < 0) {
            l_name->setVisible(false);
            l_abst->setVisible(false);
            naechst_key[k].clear();
            continue;
        }
        naechst_key[k] = model::wayp_key(n.index[k]);
        l_name->setText(q(n.name[k]));
        l_abst->setText(q(app::format_sig3(n.abst[k], false) + " " + a.einheit_dist_text));
        // Yellow is tested first, so the edited waypoint's own stored place stays yellow even at
        // distance 0. Red marks another waypoint within 10 m, a likely duplicate.
        const uint32_t farbe = (km >= 100 || n.index[k] == m.wayp_akt) ? gelb
                               : km <= 0.01                           ? rot
                                                                      : a.liste_farbe;
        for (QLabel* l : {l_name, l_abst}) {
            set_back_color(l, farbe);
            l->setToolTip(q(app::res_txt(4252)));
            l->setVisible(true);
        }
    }
    // With this option on, the new name follows the nearest waypoint, altered where needed to be
    // unique. The test for hidden keeps a checked but unavailable option from renaming.
    if (!wnaechst->isHidden() && wnaechst->isChecked() && n.index[0] >= 0) {
        std::string name = n.name[0];
        std::string komm;
        model::name_eindeutig(name, komm, -1, "");
        set_text(nam, name);
    }
}

// Loads the neighbour into the editor in place of the current waypoint. A double click on a
// distance merely resets the reference point.
void WAYPOINT::naechst_DblClick(int i) {
    model::ModelState& m = model::state();
    wp_form_ref = m.ref_point;
    if (i >= 3) return;
    // An enabled OK means unsaved changes; the question has Cancel as its default.
    if (OK->isEnabled() &&
        platform::MsgBox(app::res_txt(4300), platform::vbOKCancel | platform::vbCritical |
                                                 platform::vbDefaultButton2) != platform::vbOK)
        return;
    // A copy, because events and the search further down rewrite naechst_key.
    const std::string key = naechst_key[static_cast<size_t>(i)];
    // Ends any entry in the position or bearing fields before waypoint_fuellen writes them.
    nam->setFocus();
    platform::DoEvents();
    platform::ListView& lv = m.Waypl2;
    long gefunden = 0;
    int32_t idx = -1;
    for (long r = 1; r <= lv.Count() && !key.empty(); ++r) {
        // Rows count from 1 in the list view but from 0 in lv_wp_index.
        const int32_t k = model::lv_wp_index(static_cast<int32_t>(r - 1));
        if (k >= 0 && k <= m.wayp_max && model::wayp_key(k) == key) {
            gefunden = r;
            idx = k;
            break;
        }
    }
    if (gefunden == 0) return;
    lv.set_selected(gefunden, true);
    lv.set_focus(gefunden);
    lv.EnsureVisible(gefunden);
    m.wayp_akt = idx;
    waypoint_fuellen(*this, idx);
    // Filling has enabled OK and set the change marks, so the state of a freshly opened, unchanged
    // waypoint is restored here. prox_wert is read before prox_anz converts the km in the field,
    // as in Form_Activate.
    pos_status = 1;
    prox_wert = platform::CInt(platform::Val(app::comma_to_point(text(Prox_feld))) * 10);
    prox_anz();
    symb_geaendert = 0;
    modus_geaendert = 0;
    prox_geaendert = false;
    OK->setEnabled(false);
    wayp_bear_dist_anz();
    wayp_naechste();
    const geo::GeoState& g = geo::state();
    relativ->setVisible(!g.vorgabe_lon.empty() && !g.vorgabe_lat.empty());
}

bool WAYPOINT::eventFilter(QObject* o, QEvent* e) {
    const QEvent::Type t = e->type();
    if (o == f_naechst && t == QEvent::MouseButtonRelease) {
        sicher("f_naechst_click", [this] { f_naechst_Click(); });
        return true;
    }
    for (size_t i = 0; i < naechst.size(); ++i) {
        if (o != naechst[i]) continue;
        if (t == QEvent::MouseButtonRelease) {
            // The release that ends a double click is no click of its own.
            if (doppelklick_) {
                doppelklick_ = false;
                return true;
            }
            sicher("naechst_click", [this, i] { naechst_Click(static_cast<int>(i)); });
            return true;
        }
        if (t == QEvent::MouseButtonDblClick) {
            doppelklick_ = true;
            sicher("naechst_dblclick", [this, i] { naechst_DblClick(static_cast<int>(i)); });
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// --- Commit and cancel ---

void WAYPOINT::schliessen_position_merken() {
    const QPoint p = pos();
    // Left and top in twips as whole numbers with a blank between, the form Form_Load reads.
    app::ini_write("Main", "pos_wp",
                   zahl(twips_from_px(this, p.x())) + " " + zahl(twips_from_px(this, p.y())));
}

// Checks the input, stores the waypoint and brings list, reference point, routes and the other
// marked waypoints into line with it. The first try block leaves the waypoint list alone, so a
// return from it keeps the editor open with nothing stored.
void WAYPOINT::OK_Click() {
    model::ModelState& m = model::state();
    app::AppState& a = app::state();
    geo::GeoState& g = geo::state();
    const int16_t f = g.posform;
    try {
        // 1 .. 5: the fields are checked.
        std::string name_t = platform::Trim(text(nam));
        set_text(nam, name_t);
        if (static_cast<long>(name_t.size()) > a.gps_name_len) {
            platform::MsgBox(app::res_txt(2035, a.gps_name_len), platform::vbExclamation);
            set_text(nam, platform::Left(name_t, a.gps_name_len));
        }
        if (text(nam).empty()) {
            platform::MsgBox(app::res_txt(1650) + "?", platform::vbCritical);
            return;
        }
        // An unchanged position is not checked, so a waypoint can be renamed whatever its
        // coordinates look like.
        if (pos_status >= 2 && (((f == 3 || f == 4) && leer(text(zone))) || leer(text(lon)) || leer(text(lat)) ||
                                !position_lesbar())) {
            platform::MsgBox(app::res_txt(4310), platform::vbCritical);
            return;
        }
        if (f == 3 && pos_status >= 2) {
            const std::string z = platform::Trim(text(zone));
            // Format 3 needs a letter at the end of the zone. The answer is kept in band_antwort
            // and the question comes once: yes turns "32" into "32X", no into "32C".
            const char letzt = z.empty() ? '\0' : z.back();
            if (!z.empty() && !(letzt >= 'A' && letzt <= 'Z')) {
                if (band_antwort.empty())
                    band_antwort = platform::MsgBox(app::res_txt(4316), platform::vbYesNo | platform::vbQuestion) ==
                                           platform::vbYes
                                       ? "X"
                                       : "C";
                set_text(zone, text(zone) + band_antwort);
            }
        }
        if (f < 3 && pos_status >= 2 && !grad_bestaetigt) {
            static const std::string erlaubt = "NSEW+-";
            // Degrees with neither letter nor sign are ambiguous: "47.5" brings the question,
            // "N47.5" and "-47.5" do not. After one agreement it is not asked again.
            const auto ohne_hemi = [](const std::string& s) {
                const std::string t = platform::Trim(s);
                return !t.empty() && erlaubt.find(t[0]) == std::string::npos;
            };
            if (ohne_hemi(text(lat)) || ohne_hemi(text(lon))) {
                if (platform::MsgBox(app::res_txt(4315), platform::vbOKCancel | platform::vbExclamation) !=
                    platform::vbOK)
                    return;
                grad_bestaetigt = true;
            }
        }
    } catch (const std::exception& e) {
        platform::report_error(e, "OK_Click");
        return;
    }

    try {
        // 6: the new values.
        std::string name = app::gps_name(text(nam), 0);
        std::string komm = platform::Trim(text(kom));
        const bool lage_da = !leer(text(lon)) && !leer(text(lat));
        geo::pos_rec p;
        bool p_gelesen = false;
        if (lage_da) {
            p = feld_position();
            p_gelesen = true;
        }
        // Searched while the list is still unchanged; the index of the edited waypoint is passed
        // along, so that it is not reported as its own duplicate.
        int32_t dup = model::wayp_suchen(name, komm, m.wayp_akt, -100);
        // An empty field is stored as no altitude, which differs from 0. A value that does not fit
        // into 16 bits becomes 0.
        int16_t hoehe = model::alt_none;
        const std::string alt_t = platform::Trim(text(alt_feld));
        if (!alt_t.empty()) {
            const double v = platform::Val(app::comma_to_point(alt_t)) * a.fakt_hoehe;
            hoehe = (v > -32768 && v <= 32767) ? platform::CInt(v) : int16_t{0};
        }
        // A new waypoint has the index just behind the last one; its place in the vector is made
        // only when it is stored.
        const bool neu = m.wayp_akt == m.wayp_max + 1;
        bool speichern = true;
        // 8: a waypoint with the same key.
        if (dup >= 0) {
            const model::wayp_rec alt_wp = m.wayp[static_cast<size_t>(dup)];
            model::wayp_io_rec ein;
            ein.name = name;
            ein.comment = komm;
            const int16_t antwort = model::einfueg_frage(alt_wp, ein, m.wayp_akt, -1);
            // 0 stores nothing, 2 stores under the name and comment that einfueg_frage has put
            // into ein, with both waypoints kept. With another answer dup stays set and the old
            // one is deleted at the end.
            if (antwort == 0) {
                speichern = false;
            } else if (antwort == 2) {
                name = ein.name;
                komm = ein.comment;
                dup = -1;
            }
        }
        if (speichern) {
            // 9: a position is needed unless the comment carries a tag.
            if (platform::Left(text(kom), 1) != "@" && !lage_da && (pos_status >= 2 || neu)) {
                platform::MsgBox(app::res_txt(4310), platform::vbCritical);
                return;
            }
            // 10: the key before the change.
            std::string alter_key;
            // A new waypoint has no former key, so one is put together from the name and, for a
            // tagged comment, its four characters. For an existing one the key must be read before
            // the record changes below; its row goes now and is inserted again afterwards.
            if (neu) {
                m.wayp_max = m.wayp_akt;
                m.wayp.resize(static_cast<size_t>(m.wayp_max) + 1);
                m.wayp[static_cast<size_t>(m.wayp_akt)] = model::wayp_rec();
                const std::string k = text(kom);
                alter_key = name + (platform::Left(k, 1) == "@" ? platform::Left(k, 4) : std::string());
            } else {
                alter_key = model::wayp_key(m.wayp_akt);
                m.Waypl2.Remove(model::row_key(m.wayp_akt));
            }
            // 11, 12: the record.
            model::wayp_rec& w = m.wayp[static_cast<size_t>(m.wayp_akt)];
            w.name = name;
            w.comment = komm;
            // Tenths of a km, limited to 0 to 999. The sign says whether the proximity is on: 25
            // is 2.5 km switched on, -25 the same distance switched off but remembered.
            int16_t pw = prox_wert < 0 ? int16_t{0} : prox_wert > 999 ? int16_t{999} : prox_wert;
            w.prox = Prox_akt->isChecked() ? pw : static_cast<int16_t>(-pw);
            w.alt = hoehe;
            // Without a symbol set of the receiver the former symbol and mode stay in the record.
            if (a.gps_symbolsatz != 0) {
                const int s = symb->currentIndex();
                w.symbol = s >= 0 ? static_cast<int16_t>(symb->itemData(s).toInt()) : int16_t{0};
                w.mode = Symbmode[1]->isChecked() ? 1 : Symbmode[2]->isChecked() ? 2 : 0;
            }
            // Position and time are touched only if the position has changed; a new name alone
            // keeps the exact coordinates, which would suffer from a round trip through the text.
            if (pos_status >= 2) {
                const geo::pos_rec np = feld_position();
                w.lat = np.lat;
                w.lon = np.lon;
                geo::dist_int(np, geo::pos_rec{m.ref_point.lat, m.ref_point.lon}, w.dist, w.bearing);
                w.scr_x = 0;
                // The list keeps UTC times.
                w.time = platform::CLng((platform::NowUtc() - app::zeit_basis) * 86400);
            }
            // 13: the list row.
            model::waypl_einfueg(m.wayp_akt, true);
            m.wayp_geaendert = true;
            const long row = m.Waypl2.find_or_0(model::row_key(m.wayp_akt));
            if (row > 0) m.Waypl2.set_selected(row, true);
            // 14, 15: the reference point.
            model::Form1Standin& f1 = model::standin().form1;
            // Without a reference point this waypoint becomes it, and the distances in the list
            // are computed anew.
            if (leer(f1.refp)) {
                f1.refp = text(nam);
                const geo::pos_rec rp = p_gelesen ? p : geo::pos_rec{w.lat, w.lon};
                m.ref_point = model::refp_rec{text(nam), rp.lat, rp.lon};
                model::wp_dist_update();
            }
            // The reference point holds a copy of the coordinates, so it has to follow when its
            // waypoint moves.
            if (m.ref_point.name == w.name) {
                m.ref_point.lat = w.lat;
                m.ref_point.lon = w.lon;
                model::wp_dist_update();
            }
            // 16: the key in the routes.
            const std::string neuer_key = model::wayp_key(m.wayp_akt);
            if (neuer_key != alter_key) {
                std::string nummern;
                for (int32_t r = 0; r <= m.route_max; ++r) {
                    model::route_rec& rt = m.route[static_cast<size_t>(r)];
                    // Each key in a route ends with "$". With one more in front, only whole keys
                    // match: in "$AB$CD$" the key "B" is not found, though "AB" contains it.
                    if (("$" + rt.keys).find("$" + alter_key + "$") == std::string::npos) continue;
                    std::string rest = rt.keys, neu_keys;
                    while (!rest.empty()) {
                        std::string t = app::get_token(rest, "$");
                        neu_keys += (t == alter_key ? neuer_key : t) + "$";
                    }
                    rt.keys = neu_keys;
                    if (!nummern.empty()) nummern += ",";
                    // The user sees route numbers counted from 1.
                    nummern += std::to_string(r + 1);
                }
                if (!nummern.empty())
                    platform::MsgBox(app::res_txt(4320, alter_key, nummern, neuer_key), platform::vbExclamation);
            }
            // 17, 18: the routes window.
            model::Route_set_W_Liste(1);
            // Quick skips the question, since the second condition is not evaluated then.
            if (m.routen_offen && neu &&
                (model::routen_fenster().Quick ||
                 platform::MsgBox(app::res_txt(4330, text(nam)), platform::vbYesNo | platform::vbQuestion) ==
                     platform::vbYes))
                model::route_insert_wps(0);
            // 19, 20: the other marked waypoints.
            if (!neu && geo::dist_parse(text(lat) + "\t" + text(lat_rel)) == 0 &&
                geo::dist_parse(text(lon) + "\t" + text(lon_rel)) == 0) {
                const model::wayp_rec ich = m.wayp[static_cast<size_t>(m.wayp_akt)];
                int antw_symb = 0, antw_modus = 0, antw_prox = 0;
                const long zeilen = m.Waypl2.Count();
                for (int32_t r = 0; r < zeilen; ++r) {
                    const int32_t k = model::lv_wp_index(r);
                    if (!model::lv_selected(r) || k == m.wayp_akt || k < 0 || k > m.wayp_max) continue;
                    model::wayp_rec& o = m.wayp[static_cast<size_t>(k)];
                    if (a.gps_symbolsatz != 0) {
                        if (symb_geaendert && o.symbol != ich.symbol) {
                            if (antw_symb == 0)
                                antw_symb = platform::MsgBox(
                                    app::res_txt(4340, app::symb_ext(ich.symbol, 1).text),
                                    platform::vbYesNo | platform::vbQuestion | platform::vbDefaultButton2);
                            if (antw_symb == platform::vbYes) o.symbol = ich.symbol;
                        }
                        if (modus_geaendert && o.mode != ich.mode) {
                            if (antw_modus == 0)
                                antw_modus = platform::MsgBox(
                                    app::res_txt(4350, app::symbmode_text(ich.mode)),
                                    platform::vbYesNo | platform::vbQuestion | platform::vbDefaultButton2);
                            if (antw_modus == platform::vbYes) o.mode = ich.mode;
                        }
                    }
                    if (prox_geaendert && o.prox != ich.prox) {
                        if (antw_prox == 0) {
                            // Tenths of a km times 100 are metres: 25 gives 2500 m, which is 2.5
                            // in a unit of 1000 m.
                            std::string d = platform::Format(std::abs(ich.prox) * 100.0 / a.fakt_dist, "0.0 ") +
                                            a.einheit_dist_text;
                            if (ich.prox <= 0) d = app::res_txt(4360, ich.prox == 0 ? std::string() : d);
                            antw_prox = platform::MsgBox(app::res_txt(4370, d), platform::vbYesNo |
                                                                                   platform::vbQuestion |
                                                                                   platform::vbDefaultButton2);
                        }
                        if (antw_prox == platform::vbYes) o.prox = ich.prox;
                    }
                }
                // Sorting waits until the loop is over, because it may move the rows the loop
                // counts through.
                if (antw_symb == platform::vbYes || antw_modus == platform::vbYes) model::wayp_sort(3);
                if (model::standin().form1.sort == 13 && antw_prox == platform::vbYes) model::wayp_sort(4);
            }
            // 21: the duplicate the edited waypoint replaces.
            if (dup >= 0) {
                // With its name replaced, the duplicate no longer shares a key with the waypoint
                // just stored when wayp_loesch runs. It is deleted last, as the steps above rely
                // on the indices.
                m.wayp[static_cast<size_t>(dup)].name = "$";
                model::wayp_loesch(dup);
            }
        }
        // 22
        if (dup >= 0 && m.wayp_akt > m.wayp_max) m.wayp_akt = dup;
        // 23: closing.
        schliessen_position_merken();
        hide();
        // The entry flags go first, so that events still pending find no input to evaluate.
        // pos_status 0 then lets the next showing run Form_Activate in full.
        pos_eingabe = rel_eingabe = peil_eingabe = prox_eingabe = 0;
        platform::DoEvents();
        pos_status = 0;
        wp_form_ref.name.clear();
        // Remembered before the box is unchecked, for the next opening. Unchecking runs
        // relativ_Click, which restores the 0 in pos_status.
        vorgabe_relativ = relativ->isChecked();
        relativ->setChecked(false);
        model::wp_count_show();
    } catch (const std::exception& e) {
        platform::report_error(e, "ok_click");
    }
}

void WAYPOINT::Abbr_Click() {
    model::ModelState& m = model::state();
    wp_form_ref.name.clear();
    schliessen_position_merken();
    hide();
    pos_eingabe = peil_eingabe = prox_eingabe = rel_eingabe = 0;
    pos_status = 0;
    vorgabe_relativ = relativ->isChecked();
    relativ->setChecked(false);
    // A new waypoint that was never stored has no record behind its index, so no waypoint is
    // current any more.
    if (m.wayp_akt == m.wayp_max + 1) m.wayp_akt = -1;
}

void WAYPOINT::reject() {
    // Escape and the window's close button arrive here and act like Cancel, so that the place is
    // saved and the state reset.
    if (isVisible()) sicher("abbr_click", [this] { Abbr_Click(); });
    else QDialog::reject();
}

// --- The program's editor ---

WAYPOINT& waypoint_fenster() {
    QPointer<WAYPOINT>& w = fenster_zeiger();
    if (!w) w = new WAYPOINT(nullptr);
    return *w;
}

// Deleting a null pointer does nothing, so this may be called without an editor. The next
// waypoint_fenster builds a new one.
void waypoint_entladen() { delete fenster_zeiger().data(); }

bool waypoint_geladen() { return geladen_flag(); }

// Writes record i into the fields; at() throws if there is no such record. The caller still has to
// set pos_status and convert the proximity, as Form_Activate and naechst_DblClick do.
void waypoint_fuellen(WAYPOINT& w, int32_t i) {
    const model::wayp_rec& wp = model::state().wayp.at(static_cast<size_t>(i));
    const app::AppState& a = app::state();
    WAYPOINT::set_text(w.nam, platform::Trim(wp.name));
    WAYPOINT::set_text(w.kom, platform::Trim(wp.comment));
    std::string z, x, y, v, h;
    geo::pos_text(geo::pos_rec{wp.lat, wp.lon}, z, x, y, 0, -1);
    WAYPOINT::set_text(w.zone, z);
    teilen(x, v, h);
    WAYPOINT::set_text(w.lon, v);
    WAYPOINT::set_text(w.lon_rel, h);
    teilen(y, v, h);
    WAYPOINT::set_text(w.lat, v);
    WAYPOINT::set_text(w.lat_rel, h);
    // A negative value is a distance that is switched off: the box stays clear while the field
    // still gets the amount.
    w.Prox_akt->setChecked(wp.prox > 0);
    // In km whatever unit the user has chosen; the conversion follows when prox_anz runs.
    WAYPOINT::set_text(w.Prox_feld, platform::Format(std::abs(wp.prox / 10.0), "#0.0"));
    WAYPOINT::set_text(w.alt_feld, wp.alt == model::alt_none ? std::string()
                                                           : platform::Format(wp.alt / a.fakt_hoehe, "0"));
    w.Dat->setText(q(app::time_text(wp.time, 2)));
    w.dat_type->setText(q(app::time_kind_text(wp.time)));
    app::wp_symbol_list(w, i, wp.symbol, wp.mode);
    // Stands last, since the change handlers of the fields written above enable the button.
    w.OK->setEnabled(false);
}

} // namespace ui

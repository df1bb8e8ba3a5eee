/*
 * Builds the drawing's control panel and keeps its widgets in step with the shared state of app,
 * draw, print and model. A user's input runs from a widget's signal to a handler, which changes
 * that state and asks for a new evaluation or a partial redraw; auffrischen goes the other way and
 * copies the state into the widgets. The constructor makes the controls, and Form_Load must follow
 * to translate, fit and place them, as activation events are ignored until then. zeich_st_fenster
 * makes the single panel on first use, closing merely hides it, and ZeichStScope deletes it.
 */
#include "ui/panel/zeich_st.h"
#include "ui/drawing/zeich_wp.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDesktopServices>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "app/draw_settings.h"
#include "app/helpers.h"
#include "app/names.h"
#include "app/ini.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/current_point.h"
#include "draw/auswert.h"
#include "draw/mark_bereich.h"
#include "draw/optionen.h"
#include "draw/track_marken.h"
#include "draw/track_nachbarn.h"
#include "draw/track_values.h"
#include "draw/trackpoints.h"
#include "draw/zeich_auftrag.h"
#include "draw/zeichnung.h"
#include "engine/zeichnen.h"
#include "model/clipboard.h"
#include "model/route_standins.h"
#include "model/save_commands.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/number.h"
#include "platform/text.h"
#include "print/druck_hilfen.h"
#include "ui/base/fenster_platz.h"
#include "ui/base/hilfe.h"
#include "ui/base/translation.h"
#include "ui/base/twips.h"
#include "ui/panel/zeich_st_ausw.h"
#include "ui/panel/zeich_st_bau.h"
#include "ui/panel/zeich_st_platz.h"
#include "ui/panel/zeich_st_selfont.h"
#include "ui/panel/zeich_st_tracks.h"
#include "ui/panel/zeich_st_trim.h"
#include "ui/main/form1.h"
#include "ui/main/form1_files.h"

namespace ui {

namespace {

// Colours are written with blue in the highest byte and red in the lowest: 0xFFFF00 is blue 255,
// green 255 and red 0, which is cyan and not yellow.
constexpr uint32_t cyan = 0xFFFF00;        // RGB 0, 255, 255
constexpr uint32_t hellgelb = 0xC0FFFF;    // RGB 255, 255, 192
constexpr uint32_t weiss = 0xFFFFFF;

// Texts of our own for controls the window's design gives no number.
constexpr int txt_pause = 9550;            // "Segment"
constexpr int txt_bearb = 9551;            // 9551 .. 9554: the four popup buttons
constexpr int txt_ausw_sel = 9555;         // 9555, 9556: point or range statistics
constexpr int txt_auto_pan = 9557;
constexpr int txt_beschr = 9558;           // "Text"
constexpr int txt_abschnitt = 9559;        // "Track"
constexpr int txt_massstab = 9560;         // the scale field's tooltip
constexpr int txt_pausen = 9561;           // "all &pauses"
constexpr int txt_trackmarken = 9562;      // "all track marks"
constexpr int txt_osm_web = 9563;          // the web map button
constexpr int txt_gps_schreiben = 9565;
constexpr int txt_web_rahmen = 9566;
constexpr int txt_kalibrieren_verlassen = 9567;
constexpr int txt_karte_ordner = 9568;
constexpr int txt_ok = 30;

// The row of "Grid", "Diagram" and "Map" stands below the option frames, which fill the
// selection frame's height: the selection frame is this much taller, and what lies below
// it, and the mode panels that cover it, move or grow with it (twips).
constexpr int zeile_unten = 350;

// Both sides are put in capitals, so the ending may be given in either case. The last characters
// are compared as a whole: "a.T" ends with ".t", "a.txt" does not.
bool endet_mit(const std::string& name, const char* ext) {
    const std::string n = platform::UCase(name);
    const std::string e = platform::UCase(ext);
    return n.size() >= e.size() && n.compare(n.size() - e.size(), e.size(), e) == 0;
}

// A top-level window of the program by its object name (nullptr when there is none).
QWidget* fenster(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name)) return w;
    return nullptr;
}

// A missing or hidden window is left alone, so a key press cannot bring a closed window back.
void fokus_auf(const char* name) {
    if (QWidget* w = fenster(name); w && w->isVisible()) {
        w->raise();
        w->activateWindow();
        w->setFocus();
    }
}

// Key codes of the window toolkit the panel's handlers test.
int tastencode(const QKeyEvent* e) {
    const int k = e->key();
    // The function keys run on from 112 without gaps: F1 is 112, F6 is 117 and F12 is 123, the
    // numbers that Form_KeyDown and Form_KeyUp test.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return 112 + (k - Qt::Key_F1);
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9)) return k;
    switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    // An unknown key becomes 255 and never 0, because eventFilter takes 0 after Form_KeyDown as
    // the sign for a swallowed key.
    default: return k > 0 && k < 256 ? k : 255;
    }
}

// The held keys are added up: Ctrl with Shift gives 3. The handlers compare with the whole sum, so
// 4 means Alt alone and 2 means Ctrl alone.
int umschalt(Qt::KeyboardModifiers m) {
    int s = 0;
    if (m & Qt::ShiftModifier) s += 1;
    if (m & Qt::ControlModifier) s += 2;
    if (m & Qt::AltModifier) s += 4;
    return s;
}

QString txt(int nr) { return platform::to_qstring(app::res_txt(nr)); }

// Tells whether the current point may be used as an index. trackp_max limits the part in use and
// is -1 for an empty list; the vector's size is tested as well. The handlers that write to the
// current point ask this first.
bool punkt_gueltig() {
    const draw::DrawState& d = draw::state();
    const int32_t i = draw::trackp_akt();
    return d.trackp_max >= 0 && i >= 0 && i <= d.trackp_max &&
           static_cast<size_t>(i) < d.trackp.size();
}

// Returns the pointer by reference, so that zeich_st_fenster can set it and the destructor of
// ZeichStScope can reset it. nullptr means that there is no panel.
zeich_st*& fenster_zeiger() {
    static zeich_st* w = nullptr;
    return w;
}

} // namespace

// --- Building ---

namespace {

// nr is the number of the text and is also kept as the tag, for the window translation; with 0 the
// entry gets no text here. Entries of one group share an object name, so their index is stored as
// a property.
QAction* eintrag(QMenu* m, const char* name, int nr, int index = -1) {
    QAction* a = m->addAction(nr > 0 ? txt(nr) : QString());
    a->setObjectName(QLatin1String(name));
    if (nr > 0) set_tag(a, std::to_string(nr));
    if (index >= 0) a->setProperty(index_property, index);
    return a;
}

QMenu* menue_neu(QWidget* eltern, const char* name, int nr, const char* design = nullptr) {
    QMenu* m = new QMenu(nr > 0 ? txt(nr) : QString::fromUtf8(design ? design : ""), eltern);
    m->setObjectName(QLatin1String(name));
    if (nr > 0) set_tag(m, std::to_string(nr));
    return m;
}

} // namespace

zeich_st::zeich_st(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("zeich_st");
    set_tag(this, "5540");
    set_back_color(this, cyan);
    setAcceptDrops(true);
    // Comes first, because the later steps put their controls into the frames made here;
    // edit_track_bauen, for one, needs zeich_pu.
    bauen();
    menues_bauen();
    edit_track_bauen();
    edit_befehle_verbinden();
    live_bauen();
    play_bauen();
    hand_bauen();
    trim_bauen();
    karte_bauen();
    cal_bauen();
    web_bauen();
    // Key preview: the panel sees every key of its controls first; the typing fields keep
    // the focus flags.
    installEventFilter(this);
    // Must stay behind all building steps: findChildren returns the widgets that exist at this
    // moment, and a control made later would slip past the key preview.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

void zeich_st::bauen() {
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    menue = new QMenuBar(this);
    menue->setObjectName("menue");
    spalte->setMenuBar(menue);
    flaeche = new QWidget;
    flaeche->setObjectName("flaeche");
    flaeche->setFixedSize(px_from_twips(this, 5835), px_from_twips(this, 7830 + zeile_unten));
    // Without tracking, pointer moves arrive only while a mouse button is held, and Form_MouseMove
    // could not show the reason beside the disabled print button.
    flaeche->setMouseTracking(true);
    // On a screen lower than the panel the client area scrolls below the menu bar, so that
    // every control and button can be reached (groesse_festlegen).
    spalte->addWidget(rollbereich(this, flaeche, "inhalt"));
    QWidget* f = flaeche;

    filnam = neu<QLabel>(f, "filnam", 480, 60, 4635, 195);
    filnam->setTextFormat(Qt::PlainText);
    track_titel = neu<QLineEdit>(f, "track_titel", 480, 240, 4752, 285);
    track_titel->hide();
    OK[2] = neu<QPushButton>(f, "OK", 3960, 240, 1335, 315, 2);
    OK[2]->hide();
    Rahmen1 = neu<QGroupBox>(f, "Rahmen1", 480, 720, 4872, 2532 + zeile_unten);
    Rahmen4 = neu<QGroupBox>(f, "Rahmen4", 480, 3360 + zeile_unten, 4872, 3195);
    schliess = neu<QPushButton>(f, "schliess", 480, 6780 + zeile_unten, 1335, 315);
    OK[1] = neu<QPushButton>(f, "OK", 2160, 6780 + zeile_unten, 1335, 315, 1);
    OK[1]->setEnabled(false);
    OK[1]->setMouseTracking(true);
    OK[0] = neu<QPushButton>(f, "OK", 3840, 6780 + zeile_unten, 1335, 315, 0);
    OK_alle = neu<QCheckBox>(f, "OK_alle", 2160, 7200 + zeile_unten, 1275, 255);
    OK_alle->hide();
    OK_leer = neu<QCheckBox>(f, "OK_leer", 2160, 7440 + zeile_unten, 2955, 255);
    OK_leer->hide();
    // Starts at the same place as OK_alle. That works because the two belong to opposite states:
    // this text is shown while OK[1] is disabled, the box when there is a drawing to print.
    print_whynot = neu<QLabel>(f, "print_whynot", 2160, 7200 + zeile_unten, 3015, 495);
    print_whynot->setWordWrap(true);
    print_whynot->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    print_whynot->hide();
    set_tag(filnam, "");
    set_tag(track_titel, "");
    set_tag(OK[2], "6000");
    set_tag(Rahmen1, "5809");
    set_tag(Rahmen4, "5810");
    set_tag(schliess, "3120");
    set_tag(OK[1], "380");
    set_tag(OK[0], "6000");
    set_tag(OK_alle, "5800");
    set_tag(OK_leer, "5799");
    set_tag(print_whynot, "6001");

    // What is drawn
    QWidget* r1 = Rahmen1;
    zeigen_w = neu<QCheckBox>(r1, "zeigen_w", 120, 240, 1400, 255);
    zeigen_r = neu<QCheckBox>(r1, "zeigen_r", 1560, 240, 1400, 255);
    zeigen_t = neu<QCheckBox>(r1, "zeigen_t", 3000, 240, 1400, 255);
    zeigen_g = neu<QCheckBox>(r1, "zeigen_g", 120, 2160 + zeile_unten + 10, 1200, 255);
    zeigen_diag = neu<QCheckBox>(r1, "zeigen_diag", 1440, 2160 + zeile_unten + 10, 1400, 255);
    zeigen_k = neu<QCheckBox>(r1, "zeigen_k", 2880, 2160 + zeile_unten + 10, 1000, 255);
    zeigen_r->setTristate(true);
    set_tag(zeigen_w, "260");
    set_tag(zeigen_r, "1450");
    set_tag(zeigen_t, "3730");
    set_tag(zeigen_g, "3780");
    set_tag(zeigen_diag, "6470");
    set_tag(zeigen_k, "5820");
    Edit_t = neu<QPushButton>(r1, "Edit_t", 3480, 540, 1335, 315);
    set_tag(Edit_t, "5860");
    Edit_t->hide();
    rahmen_k = neu<QGroupBox>(r1, "rahmen_k", 840, 600, 3972, 1872);
    Rahmen_w = neu<QGroupBox>(r1, "Rahmen_w", 120, 600, 4692, 1872);
    // The diagram options end above the row of "Grid", "Diagram" and "Map".
    Rahmen_diag = neu<QGroupBox>(r1, "Rahmen_diag", 600, 600, 4212, 1560);
    Rahmen_r = neu<QGroupBox>(r1, "Rahmen_r", 360, 600, 4452, 1872);
    Rahmen_t = neu<QGroupBox>(r1, "Rahmen_t", 600, 600, 4212, 1872);
    // The option frames lie over one another in the same part of Rahmen1, so they start hidden.
    // The white given here counts as a colour already chosen, which keeps the loop near the end of
    // bauen from painting them cyan.
    for (QGroupBox* g : {rahmen_k, Rahmen_w, Rahmen_diag, Rahmen_r, Rahmen_t}) {
        set_tag(g, "");
        set_back_color(g, weiss);
        g->hide();
    }
    Zeigen_ws = neu<QCheckBox>(Rahmen_w, "Zeigen_ws", 120, 120, 2000, 255);
    zeigen_wss = neu<QCheckBox>(Rahmen_w, "zeigen_wss", 120, 420, 2400, 255);
    // Beside the "Edit Track" button, ending before it.
    zeigen_k_b = neu<QCheckBox>(rahmen_k, "zeigen_k_b", 120, 120, 2400, 255);
    set_tag(zeigen_k_b, "5910");
    // The route list with its colour marks behind it, reaching out on the right.
    for (int i = 0; i < 5; ++i) {
        route_farbe[i] = neu<QWidget>(Rahmen_r, "route_farbe", 960, 0, 2172, 72, i);
        route_farbe[i]->setAutoFillBackground(true);
    }
    routen_m = neu<QListWidget>(Rahmen_r, "routen_m", 312, 732, 2472, 1100);
    QFont kurier(QStringLiteral("Courier"));
    // Lets Qt choose another fixed-width font where Courier is not installed.
    kurier.setStyleHint(QFont::TypeWriter);
    routen_m->setFont(kurier);
    set_tag(routen_m, "");

    // Scale, extent and print sheets
    QWidget* r4 = Rahmen4;
    Massstab_feld = neu<QLineEdit>(r4, "Massstab_feld", 240, 360, 1095, 285);
    set_tag(Massstab_feld, std::to_string(txt_massstab));
    // The print sheets' bars and numbers where no option lies under them: the sheet
    // column's number and bar in a row of their own below the options, the sheet row's
    // number and bar at the right, below the extent options and beside the overlapping-texts
    // option. (The Edit Track panel covers all of them.)
    blatt_x = neu<QScrollBar>(r4, "blatt_x", 720, 2460, 1035, 240);
    blatt_x->setOrientation(Qt::Horizontal);
    blatt_y = neu<QScrollBar>(r4, "blatt_y", 4380, 1965, 255, 690);
    blatt_y->setOrientation(Qt::Vertical);
    // Ten units of a bar are one sheet (see blatt_nummer), so both steps move by a whole sheet,
    // while dragging can stop between two. The range stays 0 to 0 until auffrischen brings in the
    // values of a drawing.
    for (QScrollBar* s : {blatt_x, blatt_y}) {
        s->setRange(0, 0);
        s->setSingleStep(10);
        s->setPageStep(10);
        set_tag(s, "");
        s->hide();
    }
    blatt_x_num = neu<QLabel>(r4, "blatt_x_num", 240, 2480, 400, 195);
    blatt_y_num = neu<QLabel>(r4, "blatt_y_num", 3900, 2010, 400, 195);
    for (QLabel* l : {blatt_x_num, blatt_y_num}) {
        l->setText(QStringLiteral("1"));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->hide();
    }
    auto_pan = neu<QCheckBox>(r4, "auto_pan", 240, 2760, 2400, 255);
    set_tag(auto_pan, std::to_string(txt_auto_pan));
    auto_pan->hide();
    OSM_Web_do = neu<QPushButton>(r4, "OSM_Web_do", 3240, 2700, 1455, 315);
    set_tag(OSM_Web_do, std::to_string(txt_osm_web));

    // Mode panels, placed where their owners show them.
    zeich_pu = neu<QGroupBox>(f, "zeich_pu", 0, 0, 4872, 5415 + zeile_unten);
    zeich_pos = neu<QGroupBox>(f, "zeich_pos", 0, 0, 4872, 1572);
    OSM_Web_rahmen = neu<QGroupBox>(f, "OSM_Web_rahmen", 0, 0, 4992, 6855 + zeile_unten);
    zeich_cal = neu<QGroupBox>(f, "zeich_cal", 0, 0, 4992, 6852 + zeile_unten);
    TrimT = neu<QGroupBox>(f, "TrimT", 0, 0, 4872, 3204 + zeile_unten);
    set_tag(zeich_pu, "5720");
    set_tag(zeich_pos, "5690");
    set_tag(OSM_Web_rahmen, std::to_string(txt_web_rahmen));
    set_tag(zeich_cal, "5550");
    set_tag(TrimT, "4685");
    set_back_color(TrimT, hellgelb);
    // These panels are laid over other controls, which would show through without a filled
    // background.
    for (QGroupBox* g : {zeich_pu, zeich_pos, OSM_Web_rahmen, zeich_cal, TrimT}) {
        g->setAutoFillBackground(true);
        g->hide();
    }
    rec_interv = neu<QComboBox>(zeich_pos, "rec_interv", 240, 360, 2000, 315);
    set_tag(rec_interv, "");

    // Runs after the frames have got their own colours, since it paints only what has none yet.
    // Controls that the later building steps make are not reached by it.
    for (QWidget* w : f->findChildren<QWidget*>())
        if (w != TrimT && !w->property(back_color_property).isValid() &&
            (qobject_cast<QGroupBox*>(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)))
            set_back_color(w, cyan);

    connect(schliess, &QPushButton::clicked, this, [this] { schliess_Click(); });
    connect(blatt_x, &QScrollBar::valueChanged, this, [this] { blatt_x_Change(); });
    connect(blatt_y, &QScrollBar::valueChanged, this, [this] { blatt_y_Change(); });
    // clicked comes from the user alone, while setChecked in code sends only toggled. So a tick
    // set by the program starts no evaluation, but still reaches the state through the connection
    // below.
    connect(auto_pan, &QCheckBox::clicked, this, [this] { auto_pan_Click(); });
    // The evaluation reads the follow option from its own state, also when code sets it.
    connect(auto_pan, &QCheckBox::toggled, this, [](bool an) { draw::auswert_panel().auto_pan = an ? 1 : 0; });
    connect(Edit_t, &QPushButton::clicked, this, [this] { Edit_t_Click(); });
    // textEdited is sent for typing and not for setText, so titel_zeigen can fill the field
    // without the text being written back.
    connect(track_titel, &QLineEdit::textEdited, this, [](const QString& t) {
        app::state().zeich_einst.zeich_st.track_titel = platform::from_qstring(t);
    });
    // The option boxes of the selection take their clicks in option_Click.
    connect(Massstab_feld, &QLineEdit::textEdited, this, [](const QString& t) {
        app::state().zeich_einst.zeich_st.Massstab_feld = platform::from_qstring(t);
    });
}

void zeich_st::menues_bauen() {
    datei = menue_neu(this, "datei", 6010);
    Track_datei_lesen = eintrag(datei, "Track_datei_lesen", 350);
    Track_Datei_speich[0] = eintrag(datei, "Track_Datei_speich", 360, 0);
    Track_Datei_speich[1] = eintrag(datei, "Track_Datei_speich", 370, 1);
    datei->addSeparator();
    m_hand = eintrag(datei, "m_hand", 5730);

    gar = menue_neu(this, "gar", 0, "&GPS");
    Track_Garmin_lesen = eintrag(gar, "Track_Garmin_lesen", 6020);
    Track_Garmin_Speichern = eintrag(gar, "Track_Garmin_Speichern", txt_gps_schreiben);
    gar->addSeparator();
    akt_pos = eintrag(gar, "akt_pos", 6040);
    gar_off = eintrag(gar, "gar_off", 440);

    Kart = menue_neu(this, "Kart", 6050);
    Karte_OSM[0] = eintrag(Kart, "Karte_OSM", 0, 0);
    Karte_OSM[0]->setText(QStringLiteral("OSM"));
    Karte_OSM[1] = eintrag(Kart, "Karte_OSM", 0, 1);
    Karte_OSM[1]->setText(QStringLiteral("Google maps"));
    Karte_OSM[1]->setVisible(false);
    Kart->addSeparator();
    karte_oeffnen[0] = eintrag(Kart, "karte_oeffnen", txt_karte_ordner, 0);
    karte_oeffnen[1] = eintrag(Kart, "karte_oeffnen", 6055, 1);
    karte_kalibrieren = eintrag(Kart, "karte_kalibrieren", 6060);

    opt = menue_neu(this, "opt", 6440);
    font_s = eintrag(opt, "font_s", 670);
    QMenu* g = menue_neu(opt, "g_mitt_m", 680);
    const int g_txt[6] = {690, 697, 698, 699, 700, 710};
    for (int i = 0; i < 6; ++i) {
        g_mitt[i] = eintrag(g, "g_mitt", g_txt[i], i);
        g_mitt[i]->setCheckable(true);
    }
    opt->addMenu(g);
    QMenu* tl = menue_neu(opt, "tr_lesen", 6443);
    tr_split = eintrag(tl, "tr_split", 6456);
    tr_split->setCheckable(true);
    tr_name = eintrag(tl, "tr_name", 6453);
    tr_name->setCheckable(true);
    tl->addSeparator();
    for (int i = 0; i < 3; ++i) {
        tr_trim[static_cast<size_t>(i)] = eintrag(tl, "tr_trim", 6445 + i, i);
        tr_trim[static_cast<size_t>(i)]->setCheckable(true);
    }
    opt->addMenu(tl);
    QMenu* ts = menue_neu(opt, "tr_speich", 6455);
    for (int i = 0; i < 2; ++i) tr_zeit[i] = eintrag(ts, "tr_zeit", 6457 + i, i);
    tr_zeit[0]->setCheckable(true);
    opt->addMenu(ts);
    QMenu* sv = menue_neu(opt, "st_sel_m", 6450);
    st_sel[0] = eintrag(sv, "st_sel", 6460, 0);
    st_sel[1] = eintrag(sv, "st_sel", 6462, 1);
    st_sel[2] = eintrag(sv, "st_sel", 6463, 2);
    // The separator has a place of its own in the array, so that the index matches the position in
    // the menu. Loops that set ticks therefore go over 0, 1, 2 and 4.
    st_sel[3] = sv->addSeparator();
    st_sel[4] = eintrag(sv, "st_sel", 6461, 4);
    for (int i : {0, 1, 2, 4}) {
        st_sel[i]->setCheckable(true);
        connect(st_sel[i], &QAction::triggered, this, [this, i] { st_sel_Click(i); });
    }
    opt->addMenu(sv);
    best_anz = eintrag(opt, "best_anz", 5924);
    best_p = menue_neu(opt, "best_p", 5935);
    for (int i = 0; i < 2; ++i) eintrag(best_p, "best_plac", 5936 + i, i)->setCheckable(true);
    opt->addMenu(best_p);

    hh = menue_neu(this, "hh", 820);
    for (int i = 0; i < 5; ++i) {
        hilf[i] = eintrag(hh, "hilf", 6070 + 10 * i, i);
        connect(hilf[i], &QAction::triggered, this, [this, i] { hilf_Click(i); });
    }
    for (QMenu* m : {datei, gar, Kart, opt, hh}) menue->addMenu(m);

    // The popup menus of the Edit Track panel, not on the menu bar.
    Bereich = menue_neu(this, "Bereich", 0);
    const int b_txt[11] = {6120, 6130, 6140, 6150, 6160, 6170, 0, 556, 561, 570, 565};
    // A 0 in the list makes a separator, here at index 6. It still takes up an index, and
    // Bearb_Click relies on the entries 9 and 10 staying where they are.
    for (int i = 0; i < 11; ++i) {
        if (b_txt[i] == 0) mark[i] = Bereich->addSeparator();
        else mark[i] = eintrag(Bereich, "mark", b_txt[i], i);
    }
    // The indices have gaps: after 6 come 10, 11 and 15. A command is therefore known by its index
    // property and not by its position in the menu.
    loeschen = menue_neu(this, "loeschen", 0);
    eintrag(loeschen, "loesch", 4390, 0);
    eintrag(loeschen, "loesch", 4380, 1);
    eintrag(loeschen, "loesch", 6180, 2);
    eintrag(loeschen, "loesch", txt_pausen, 3);
    eintrag(loeschen, "loesch", txt_trackmarken, 4);
    eintrag(loeschen, "loesch", 6200, 5);
    eintrag(loeschen, "loesch", 6210, 6);
    loeschen->addSeparator();
    eintrag(loeschen, "loesch", 4685, 10);
    eintrag(loeschen, "loesch", 4396, 11);
    loeschen->addSeparator();
    eintrag(loeschen, "loesch", 6220, 15)->setEnabled(false);
    nwp = menue_neu(this, "nwp", 0);
    for (int i = 0; i < 3; ++i) {
        QAction* a = eintrag(nwp, "neu_WP", 6240 + 10 * i, i);
        // The function is looked up when the entry is chosen, so it may be installed after the
        // menu was built; without one the entry does nothing.
        connect(a, &QAction::triggered, this, [i] {
            if (zeich_st_nachbarn().neu_WP_Click) zeich_st_nachbarn().neu_WP_Click(static_cast<int16_t>(i));
        });
    }
    foto_m = menue_neu(this, "foto_m", 5782);
    eintrag(foto_m, "foto", 5783, 0);
    eintrag(foto_m, "foto", 5784, 1);
    eintrag(foto_m, "foto", 5785, 3);
    foto_m->addSeparator();
    eintrag(foto_m, "foto", 5786, 8)->setEnabled(false);
    eintrag(foto_m, "foto", 5787, 9);
    foto_m->addSeparator();
    eintrag(foto_m, "foto", 5430, 11);
    // The index is read back from the property, as the entries carry 0, 1, 3, 8, 9 and 11. The
    // missing 2 is used by Form_Activate for photos that were handed over.
    for (QAction* a : foto_m->actions()) {
        if (a->isSeparator()) continue;
        const int16_t i = static_cast<int16_t>(a->property(index_property).toInt());
        connect(a, &QAction::triggered, this, [i] {
            if (zeich_st_nachbarn().foto_Click) zeich_st_nachbarn().foto_Click(i);
        });
    }
    connect(foto_m, &QMenu::aboutToShow, this, [] {
        if (zeich_st_nachbarn().foto_m_Click) zeich_st_nachbarn().foto_m_Click();
    });

    connect(Track_datei_lesen, &QAction::triggered, this, [this] {
        pos_stop_setzen();
        Track_datei_lesen_Click();
        auffrischen();
    });
    connect(Track_Garmin_lesen, &QAction::triggered, this, [this] {
        pos_stop_setzen(true);
        Track_Garmin_lesen_Click();
        auffrischen();
    });
    connect(Track_Garmin_Speichern, &QAction::triggered, this, [this] {
        pos_stop_setzen(true);
        Track_Garmin_Speichern_Click();
        auffrischen();
    });
    for (int16_t i = 0; i < 2; ++i)
        connect(Track_Datei_speich[i], &QAction::triggered, this, [this, i] {
            Track_Datei_speich_Click(i);
            auffrischen();
        });
    connect(font_s, &QAction::triggered, this, [this] { font_s_Click(); });
    track_optionen_bauen();
    optionen_bauen();
}

void zeich_st::edit_track_bauen() {
    QWidget* p = zeich_pu;
    Abschnitt = neu<QCheckBox>(p, "Abschnitt", 120, 600, 1100, 255);
    set_tag(Abschnitt, std::to_string(txt_abschnitt));
    Pause = neu<QCheckBox>(p, "Pause", 120, 300, 1100, 255);
    set_tag(Pause, std::to_string(txt_pause));
    // Radio buttons exclude each other within one parent. In a box of their own the colours stay
    // apart from the two ausw_sel buttons; otherwise choosing a colour would untick the kind of
    // evaluation.
    Farbe_box = neu<QWidget>(p, "Farbe_box", 2640, 600, 2100, 255);
    // Entry 0 is a filler, since the buttons count from 1 to 6. Farbe_Click stores the index plus
    // 1, so button 3, which is blue in this byte order, becomes trk_start 4.
    const uint32_t farben[7] = {0, weiss, 0x00C000, 0xFF0000, 0x0000FF, cyan, 0xFF00FF};
    for (int i = 1; i <= 6; ++i) {
        Farbe[i] = neu<QRadioButton>(Farbe_box, "Farbe", (i - 1) * 345, 0, 330, 255, i);
        set_back_color(Farbe[i], farben[i]);
        Farbe[i]->setAutoFillBackground(true);
        connect(Farbe[i], &QRadioButton::clicked, this, [this, i] { Farbe_Click(i); });
    }
    Farbe_box->hide();
    beschr = neu<QCheckBox>(p, "beschr", 120, 900, 1100, 255);
    set_tag(beschr, std::to_string(txt_beschr));
    beschr_feld = neu<QLineEdit>(p, "beschr_feld", 120, 1200, 4600, 285);
    set_tag(beschr_feld, "");
    beschr_feld->hide();
    const char* pfeile[6] = {"<<", ">>", "<<<", ">>>", "<<<", ">>>"};
    for (int i = 0; i < 6; ++i) {
        // i % 2 gives the column and i / 2 the row. Button 3 stands at 1320 + 480 = 1800 from the
        // left and 300 + 300 = 600 from the top.
        first[i] = neu<QPushButton>(p, "first", 1320 + (i % 2) * 480, 300 + (i / 2) * 300, 450, 270, i);
        first[i]->setText(QString::fromLatin1(pfeile[i]));
        connect(first[i], &QPushButton::clicked, this, [this, i] { first_Click(i); });
    }
    for (int i = 0; i < 4; ++i) {
        Bearb[i] = neu<QPushButton>(p, "Bearb", 120 + i * 1185, 1620, 1140, 315, i);
        set_tag(Bearb[i], std::to_string(txt_bearb + i));
        connect(Bearb[i], &QPushButton::clicked, this, [this, i] { Bearb_Click(i); });
    }
    for (int i = 0; i < 2; ++i) {
        ausw_sel[i] = neu<QRadioButton>(p, "ausw_sel", 120 + i * 2400, 2040, 2300, 255, i);
        set_tag(ausw_sel[i], std::to_string(txt_ausw_sel + i));
        connect(ausw_sel[i], &QRadioButton::clicked, this, [this, i] { ausw_sel_Click(i); });
    }
    ausw_sel[0]->setChecked(true);
    Ausw = neu<AuswBild>(p, "Ausw", 120, 2340, 4632, 2200);
    Ausw->setProperty(picture_box_property, true);
    Ausw->setMouseTracking(true);
    set_tag(Ausw, "");
    play_speed = neu<QComboBox>(p, "play_speed", 120, 4620, 2400, 315);
    set_tag(play_speed, "");
    punkt_index = neu<QScrollBar>(p, "punkt_index", 120, 5040, 2400, 240);
    punkt_index->setOrientation(Qt::Horizontal);
    set_tag(punkt_index, "");
    schliess_pu = neu<QPushButton>(p, "schliess_pu", 3660, 4620, 1095, 315);
    set_tag(schliess_pu, std::to_string(txt_ok));

    connect(Abschnitt, &QCheckBox::clicked, this, [this] { Abschnitt_Click(); });
    connect(beschr, &QCheckBox::clicked, this, [this] { beschr_Click(); });
    // textChanged is also sent when code sets the text. beschr_feld_Change thus runs for the
    // placeholder and for each text that auffrischen shows, and has to tell these from an edit.
    connect(beschr_feld, &QLineEdit::textChanged, this, [this] { beschr_feld_Change(); });
}

// --- Load ---

void zeich_st::sprache_geaendert() {
    beschriftungen_einpassen();
    // The menu bar's captions of the new language may need another height.
    rollgroesse_vergessen(this);
    // A hidden panel gets its size at the next showing, when showEvent asks whether it is due.
    if (isVisible()) groesse_festlegen(verfuegbare_flaeche(frameGeometry().center()));
    play_speed_fuellen();
    // The interval list's first entry is a text; the others are numbers with units.
    if (rec_interv->count() > 0) rec_interv->setItemText(0, txt(6330));
    titel_zeigen();
    // The captions made of a text and a name or number, which the window translation gave
    // their bare design texts.
    app::zeich_st_captions_neu();
    karte_zeigen();
    web_anzeigen();
    // The window translation has given the drawing window its own caption.
    web_titel_zeigen();
    // The evaluation box's report in the new language.
    if (app::state().zeich_einst.track_edit_aktiv) draw::auswert();
}

namespace {

// Names of the properties that keep a control's width and left edge as designed. They are written
// once, so that fitting starts from the design and not from the last result.
constexpr const char* breite_entwurf = "breite_entwurf";
constexpr const char* links_entwurf = "links_entwurf";

// Whether n stands on w's row: its middle within w's height.
bool in_zeile(const QWidget* n, const QWidget* w) {
    const int mitte = n->y() + n->height() / 2;
    return mitte >= w->y() && mitte < w->y() + w->height();
}

bool beschriftet(const QWidget* w) { return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w); }

// A box or option of an option frame whose caption needs more than its design width takes
// what it needs: to the right as far as the frame's edge allows, a control beside it giving
// way to the right while it keeps its right edge and its own caption (one without a caption,
// such as the brightness bar beside "smooth", half its width); where that is not enough, it
// moves to the left as far as the caption of the control before it allows. `sperre` is a
// place it must not reach (the track editing button above the frames). A control without a
// caption keeps `abstand` from the caption, one with a caption a pixel.
void option_einpassen(QWidget* b, const std::vector<QWidget*>& nachbarn, int abstand, const QRect& sperre) {
    const int noetig = b->sizeHint().width();
    if (noetig <= b->width()) return;
    const QWidget* g = b->parentWidget();
    auto luecke = [abstand](const QWidget* n) { return beschriftet(n) ? 1 : abstand; };
    std::vector<QWidget*> rechts_davon, links_davon;
    for (QWidget* n : nachbarn) {
        if (n == b || !in_zeile(n, b)) continue;
        // A neighbour that overlaps b counts for neither side and is not moved.
        if (n->x() >= b->x() + b->width()) rechts_davon.push_back(n);
        else if (n->x() + n->width() <= b->x()) links_davon.push_back(n);
    }
    // Sorted from near to far: once a neighbour stands clear of the caption, the loop can stop,
    // because those behind it stand further to the right.
    std::sort(rechts_davon.begin(), rechts_davon.end(), [](QWidget* a, QWidget* c) { return a->x() < c->x(); });
    int rand = g->width() - 4;
    // The barred place matters only when it shares rows with b and begins to the right of b's left
    // edge; then b has to end a pixel before it.
    if (sperre.top() < b->y() + b->height() && b->y() < sperre.bottom() && sperre.left() > b->x())
        rand = std::min(rand, sperre.left() - 1);
    int ende = std::min(b->x() + noetig, rand);
    for (QWidget* n : rechts_davon) {
        const int links = ende + luecke(n);
        if (n->x() >= links) break;
        const int n_rechts = n->x() + n->width();
        // The neighbour keeps its right edge and loses width on the left. With ende 150 and a gap
        // of 1 its new left edge is 151; if it ended at 200, it has 49 pixels left and gives way
        // only when its caption needs no more than that.
        if (n_rechts - links >= (beschriftet(n) ? n->sizeHint().width() : n->width() / 2)) {
            if (!n->property(links_entwurf).isValid()) n->setProperty(links_entwurf, n->x());
            n->setGeometry(links, n->y(), n_rechts - links, n->height());
            continue;
        }
        // A neighbour that cannot give way becomes the new limit for b.
        rand = n->x() - luecke(n);
        ende = std::min(ende, rand);
        break;
    }
    int x = b->x();
    // With a limit of 200, a need of 120 and b at 100, the caption would end at 220. b then moves
    // to 200 - 120 = 80, unless a caption on its left reaches further than that.
    if (x + noetig > rand) {
        int links_min = 0;
        for (const QWidget* n : links_davon)
            links_min = std::max(links_min, n->x() + (beschriftet(n) ? n->sizeHint().width() : n->width()) + luecke(n));
        x = std::max(links_min, std::min(x, rand - noetig));
        ende = std::min(x + noetig, rand);
        if (x != b->x() && !b->property(links_entwurf).isValid()) b->setProperty(links_entwurf, b->x());
    }
    // Where even this room is too small, b takes what there is, but does not become narrower than
    // it was.
    b->setGeometry(x, b->y(), std::max(b->width(), ende - x), b->height());
}

// The row, counted from its top, on which the style draws the line of a frame without a
// caption of g's size: found on a picture of such an empty frame.
int rahmen_linie(const QGroupBox* g) {
    QGroupBox leer;
    // The place of the line depends on style, palette, filling and size, so the empty frame takes
    // all of these from g. It is drawn into a picture and does not appear on the screen.
    leer.setStyle(g->style());
    leer.setPalette(g->palette());
    leer.setAutoFillBackground(g->autoFillBackground());
    leer.resize(g->size());
    const QImage b = leer.grab().toImage();
    if (b.isNull() || b.width() == 0) return 0;
    const int x = b.width() / 2;
    const QRgb grund = b.pixel(x, 0);
    // Goes down the middle column until a pixel differs from the topmost one. The result is 0 when
    // the first 40 rows show no difference or the picture is empty.
    for (int y = 1; y < std::min(b.height(), 40); ++y)
        if (b.pixel(x, y) != grund) return y;
    return 0;
}

} // namespace

void zeich_st::entwurf_merken() {
    // A width already stored is kept, so a later call cannot take a fitted width for the design.
    // beschriftungen_einpassen calls this again, because it reads the property of each child of
    // these frames.
    for (QGroupBox* g : {Rahmen_diag, rahmen_k, Rahmen_w, Rahmen_r, Rahmen_t})
        for (QWidget* k : g->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (!k->property(breite_entwurf).isValid()) k->setProperty(breite_entwurf, k->width());
}

void zeich_st::beschriftungen_einpassen() {
    // "Evaluate point" and "Evaluate track range" side by side, each whole.
    QRadioButton* punkt = ausw_sel[0];
    QRadioButton* bereich = ausw_sel[1];
    const int abstand = px_from_twips(this, 120);
    ganz_zeigen(bereich, punkt->x() + punkt->sizeHint().width() + abstand);
    // If the first option still reaches into the gap before the second one, it is cut to end
    // there.
    if (punkt->x() + punkt->width() + abstand > bereich->x())
        punkt->resize(bereich->x() - abstand - punkt->x(), punkt->height());
    // The track editing button grows to the left for a longer caption ("Track bearbeiten");
    // an option beneath it that is wider than its caption then ends before the button.
    ganz_zeigen(Edit_t, 0);
    entwurf_merken();
    for (QGroupBox* g : {Rahmen_diag, rahmen_k, Rahmen_w, Rahmen_r, Rahmen_t}) {
        const QList<QWidget*> liste = g->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        const std::vector<QWidget*> kinder(liste.begin(), liste.end());
        // From the design place each time, so that another language's caption fits again.
        for (QWidget* k : kinder) {
            k->resize(k->property(breite_entwurf).toInt(), k->height());
            const QVariant links = k->property(links_entwurf);
            if (links.isValid()) k->move(links.toInt(), k->y());
        }
        for (QWidget* k : kinder) {
            // The options are children of the frames, but Edit_t is a child of Rahmen1. Their
            // places are turned into coordinates of Rahmen1 before the two are compared.
            const QRect r(g->mapTo(Rahmen1, k->pos()), k->size());
            if (!r.intersects(Edit_t->geometry())) continue;
            const int frei = Edit_t->x() - 1 - r.left();
            // Narrowed only when the caption still fits into what is left; the others are dealt
            // with below, where the button is passed on as the barred place.
            if (frei >= k->sizeHint().width()) k->resize(frei, k->height());
        }
        const QRect sperre(g->mapFrom(Rahmen1, Edit_t->pos()), Edit_t->size());
        // Only boxes and buttons are fitted for their own sake. Lists, fields and bars merely give
        // way as neighbours.
        for (QWidget* k : kinder)
            if (qobject_cast<QAbstractButton*>(k)) option_einpassen(k, kinder, px_from_twips(this, 60), sperre);
    }
}

void zeich_st::Form_Load() {
    app::AppState& a = app::state();
    app::ZeichStControls& z = a.zeich_einst.zeich_st;
    // The option frames' controls keep their design widths, which the translation may change.
    entwurf_merken();
    form_sprache(this);
    set_back_color(Farbe[5], cyan);
    routen_m->setFixedHeight(px_from_twips(this, 1100));
    // The mode panels were built at 0, 0. They are placed over the frames they cover and then
    // raised, so that nothing beneath shows above them.
    for (QGroupBox* g : {zeich_pu, zeich_pos, OSM_Web_rahmen}) g->move(Rahmen1->pos());
    for (QGroupBox* g : {zeich_cal, TrimT}) g->move(filnam->pos());
    for (QGroupBox* g : {zeich_pu, zeich_pos, OSM_Web_rahmen, zeich_cal, TrimT}) g->raise();
    // "Edit Track" stands inside the option frames at their top right: their top edge runs
    // just below the row of "Waypoints", "Routes" and "Track", above the button instead of
    // across it, and their controls stay where they are.
    // The style draws a frame's line some rows below its top (the rows above it blank, over
    // the bottom of that row, which is blank too): the line runs above the button.
    const int oben = std::min(zeigen_w->geometry().bottom() + 2, Edit_t->y() - 1 - rahmen_linie(Rahmen_t));
    for (QGroupBox* g : {Rahmen_diag, rahmen_k, Rahmen_w, Rahmen_r, Rahmen_t}) {
        // The frame's top goes up and its height grows by the same amount, so its lower edge
        // stays. With the frame at 40 and oben at 30, a child at 8 moves to 18 inside the frame
        // and stands at 48 on the panel before and after.
        const int tiefer = g->y() - oben;
        if (tiefer <= 0) continue;
        g->setGeometry(g->x(), oben, g->width(), g->height() + tiefer);
        for (QWidget* k : g->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) k->move(k->x(), k->y() + tiefer);
    }
    const double top = twips_from_px(this, routen_m->y());
    for (int i = 0; i < 5; ++i) {
        // The list's 1100 twips are divided into five parts of 220, and a mark begins in the
        // middle of its part: 110, 330, 550, 770 and 990 below the list's top.
        const double t = top + i * 1100.0 / 5 + 1100.0 / 10;
        route_farbe[i]->move(route_farbe[i]->x(), px_from_twips(this, t));
    }
    // The captions made whole once every control stands at its place, as after a change of
    // the language.
    beschriftungen_einpassen();
    a.zeich_st_geladen = true;

    // The place stored at the last exit, the frame wholly inside the available area of the
    // screen that holds it; else at the right edge of the area. The size fits that area.
    const std::string pos_mapc = app::ini_read("Main", "pos_mapc");
    const std::optional<QPointF> ecke = zeich_st_ecke(pos_mapc);
    const QRect fl = verfuegbare_flaeche(ecke ? QPoint(px_from_twips(this, ecke->x()), px_from_twips(this, ecke->y()))
                                              : frameGeometry().topLeft());
    // The size comes before the place, because zeich_st_platz needs the final frame size to keep
    // the window inside the area.
    groesse_festlegen(fl);
    const QRect fg = frameGeometry();
    const QRectF flaeche(twips_from_px(this, fl.left()), twips_from_px(this, fl.top()), twips_from_px(this, fl.width()),
                         twips_from_px(this, fl.height()));
    const ZeichStPlatz p = zeich_st_platz(pos_mapc, flaeche, twips_from_px(this, fg.width()),
                                          twips_from_px(this, fg.height()), twips_from_px(this, fg.y()));
    fenster_platzieren(this, QPoint(px_from_twips(this, p.left), px_from_twips(this, p.top)));

    play_speed->clear();
    play_speed_fuellen();
    // A combo box selects its first entry by itself when it is filled; -1 goes back to nothing
    // chosen.
    play_speed->setCurrentIndex(-1);
    rec_interv->clear();
    rec_interv->addItem(txt(6330));
    for (const char* t : {"2 s", "4 s", "10 s", "30 s", "1 min", "2 min", "5 min", "10 min", "30 min", "1 h"})
        rec_interv->addItem(QString::fromLatin1(t));
    rec_interv->setCurrentIndex(-1);
    z.play_speed.list_count = 20;
    z.play_speed.list_index = -1;
    // The shared state holds the number of entries too: the text and ten intervals make 11. A
    // change of the list above has to be followed here.
    z.rec_interv.list_count = 11;
    z.rec_interv.list_index = -1;

    optionen_texte();
    best_p->menuAction()->setVisible(app::ini_read("Main", "map_options") == "yes");
    z.zeigen_w.value = model::state().wayp_max >= 0 ? 1 : 0;
    zeigen_w->setChecked(z.zeigen_w.value == 1);
    // Set last, because event passes an activation on only from here, when the controls and the
    // state of the panel are complete.
    geladen_ = true;
}

// --- Activation ---

void zeich_st::Form_Activate() {
    // A dialog or message box opened below takes the activation away and gives it back when it
    // closes. Without this guard that would start the method again in the middle of its own run,
    // with the same file still pending.
    if (aktivierung_laeuft_) return;
    aktivierung_laeuft_ = true;
    try {
        app::AppState& a = app::state();
        app::DrawSettings& z = a.zeich_einst;
        z.zeich_st.Zeigen_ws.visible = a.gps_symbolsatz > 0;
        z.zeich_st.zeigen_wss.visible = false;
        if (a.gps_symbolsatz <= 0) z.zeich_st.Zeigen_ws.value = 0;
        if (z.zeich_status == 2) z.zeich_status = 1;
        std::string& offen = a.track_datei_offen;
        if (offen == "<g>") {
            offen.clear();
            Track_Garmin_lesen_Click();
        }
        if (!offen.empty()) {
            // A handed-over file is taken only when it is an existing local file.
            const QFileInfo fi(platform::to_qstring(platform::Replace(offen, "|", "")));
            const QString c = fi.canonicalFilePath();
            // canonicalFilePath is empty for a path that does not exist, and a folder fails
            // isFile; both drop the request. A real file is stored under its resolved path with a
            // bar at the end, which Track_datei_lesen_Click takes off again.
            if (c.isEmpty() || !QFileInfo(c).isFile()) offen.clear();
            else offen = platform::cp1252_from_utf8(c.toStdString()) + "|";
        }
        if (!offen.empty()) Track_datei_lesen_Click();
        std::string& fotos = a.foto_dateien_offen;
        if (!fotos.empty()) {
            // trackp_max is the index of the last point, so a track of a single point is turned
            // down as well as an empty one. The list is emptied, so that the message does not come
            // back at each activation.
            if (draw::state().trackp_max <= 0) {
                platform::MsgBox(app::res_txt(4409), platform::vbCritical | platform::vbOKOnly);
                fotos.clear();
            } else {
                if (!z.track_edit_aktiv) Edit_t_Click();
                if (!fotos.empty() && zeich_st_nachbarn().foto_Click) zeich_st_nachbarn().foto_Click(2);
            }
        }
        auffrischen();
    } catch (...) {
        // Freed on an error too, as the panel would otherwise ignore each later activation. The
        // error is passed on to the caller, which reports it.
        aktivierung_laeuft_ = false;
        throw;
    }
    aktivierung_laeuft_ = false;
}

// --- Keys ---

void zeich_st::Form_KeyDown(int& KeyCode, int Shift) {
    const app::DrawSettings& z = app::state().zeich_einst;
    // Writing 0 to KeyCode swallows the key: eventFilter then keeps it from the control. During a
    // calibration this takes Page Up, Page Down, End and Home (33 to 36) away from the sliders.
    if (z.cal_modus > 0 && regler_fokus && KeyCode >= 33 && KeyCode <= 36) KeyCode = 0;
    // Outside the typing fields the keys belong to the drawing: they are swallowed, and the focus
    // goes to the drawing window when there is a drawing. F1 (112), F12 (123) and Alt (18) are
    // left alone, and so is a key pressed with Alt, which opens the menus.
    if (Shift != 4 && !eingabe_fokus) {
        if (KeyCode != 112 && KeyCode != 123 && KeyCode != 18) {
            KeyCode = 0;
            if (z.zeich_status != 0) fokus_auf("zeich");
        }
    }
}

void zeich_st::Form_KeyUp(int KeyCode, int Shift) {
    const app::DrawSettings& z = app::state().zeich_einst;
    // Delete (46) and Backspace (8) remove track points while the track is edited. In the title
    // and in the text of a point they delete characters, so those two fields are left out.
    if ((KeyCode == 46 || KeyCode == 8) && z.track_edit_aktiv) {
        QWidget* f = focusWidget();
        if (f != track_titel && f != beschr_feld && zeich_st_nachbarn().track_loeschen)
            zeich_st_nachbarn().track_loeschen(-1);
    } else if (KeyCode == 123 && z.track_edit_aktiv) {
        // F12 swaps point and range evaluation. setChecked sends no clicked signal, so the handler
        // has to be called here.
        const int i = ausw_sel[1]->isChecked() ? 0 : 1;
        ausw_sel[i]->setChecked(true);
        ausw_sel_Click(i);
    } else if (KeyCode == 117 && Shift == 2) {
        // Ctrl with F6 (117) goes to the route window if it is open, otherwise to the main window.
        fokus_auf(model::state().routen_offen ? "Routen" : "Form1");
    } else if (KeyCode == 27 && z.zeich_status != 0) {
        fokus_auf("zeich");
    }
}

// --- Mouse ---

void zeich_st::Form_MouseMove(int, int, double X, double Y) {
    app::JobState& j = app::jobs();
    if (j.job_fenster == 2 || j.job_fenster == 3) return;
    j.job_fenster = 0;
    if (app::state().vorne_modus >= 1) model::form_front_delayed("zeich_st", 0.5);
    if (!OK[1]->isEnabled()) {
        const QRect g = OK[1]->geometry();
        const double l = twips_from_px(this, g.x()), t = twips_from_px(this, g.y());
        const double b = twips_from_px(this, g.width()), h = twips_from_px(this, g.height());
        // X, Y and the button's edges are all twips within flaeche. The explanation is visible
        // only while the pointer is inside the disabled button and goes away at the next move
        // outside it.
        print_whynot->setVisible(X > l && X < l + b && Y > t && Y < t + h);
    }
}

// --- Drops ---

int zeich_st::Form_OLEDragOver(const std::vector<std::string>& dateien) const {
    // The first file alone decides. 1 accepts the drop and 0 refuses it, also while
    // app::state().foto_aktiv is set.
    if (app::state().foto_aktiv || dateien.empty()) return 0;
    const std::string& d = dateien.front();
    return endet_mit(d, ".gpx") || endet_mit(d, ".jpg") || endet_mit(d, ".t") ? 1 : 0;
}

void zeich_st::Form_OLEDragDrop(const std::vector<std::string>& dateien) {
    try {
        if (dateien.empty()) return;
        app::AppState& a = app::state();
        const std::string& f = dateien.front();
        if (endet_mit(f, ".t") || endet_mit(f, ".gpx")) {
            a.track_datei_offen = f + "|";
            Track_datei_lesen_Click();
            auffrischen();
        } else if (endet_mit(f, ".jpg")) {
            std::string liste = f;
            // The names are joined by zero characters, which no path can contain. The first photo
            // keeps its folder and the others are bare names: "/a/1.jpg", zero, "2.jpg".
            for (size_t i = 1; i < dateien.size(); ++i) liste += std::string(1, '\0') + app::file_name(dateien[i]);
            a.foto_dateien_offen = liste;
            if (draw::state().trackp_max <= 0) platform::MsgBox(app::res_txt(4409), platform::vbCritical | platform::vbOKOnly);
            else Form_Activate();
        }
    } catch (const std::exception& e) {
        // A read that fails reports itself; whatever else goes wrong is shown, not dropped.
        platform::report_error(e, "Form_OLEDragDrop");
    }
}

void zeich_st::drag_antwort(QDragMoveEvent* e) {
    if (Form_OLEDragOver(lokale_dateien(e->mimeData())) == 1) {
        // The action is fixed to copying, because after a move the program the files came from
        // might delete them.
        e->setDropAction(Qt::CopyAction);
        e->accept();
    } else {
        e->ignore();
    }
}

void zeich_st::dragEnterEvent(QDragEnterEvent* e) {
    if (!e->mimeData()->hasUrls()) return QWidget::dragEnterEvent(e);
    drag_antwort(e);
}

void zeich_st::dragMoveEvent(QDragMoveEvent* e) {
    if (!e->mimeData()->hasUrls()) return QWidget::dragMoveEvent(e);
    drag_antwort(e);
}

void zeich_st::dropEvent(QDropEvent* e) {
    if (!e->mimeData()->hasUrls()) return;
    const std::vector<std::string> dateien = lokale_dateien(e->mimeData());
    // The same test as while dragging, asked again for the files that really arrive.
    if (Form_OLEDragOver(dateien) != 1) {
        e->ignore();
        return;
    }
    e->setDropAction(Qt::CopyAction);
    e->accept();
    Form_OLEDragDrop(dateien);
}

// --- Window events ---

bool zeich_st::eventFilter(QObject* o, QEvent* e) {
    // The option controls get the event first; what they use up does not reach the key and pointer
    // handling below.
    if (optionen_ereignis(o, e)) return true;
    switch (e->type()) {
    case QEvent::KeyPress: {
        // The key goes first to the focused control: the panel previews it there once.
        QWidget* fw = focusWidget();
        // A key that a control does not use goes on to its parents, and each of them has this
        // filter. Without the test one key press would be handled several times.
        if (o != (fw ? fw : this)) break;
        auto* k = static_cast<QKeyEvent*>(e);
        // Enter answers the trim panel through its default button.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !eingabe_fokus && trim_ &&
            trim_->eingabe_taste())
            return true;
        if (o == beschr_feld) model::save_state().track_geaendert = true;
        int code = tastencode(k);
        Form_KeyDown(code, umschalt(k->modifiers()));
        if (code == 0) return true;
        break;
    }
    case QEvent::KeyRelease: {
        QWidget* fw = focusWidget();
        if (o != (fw ? fw : this)) break;
        auto* k = static_cast<QKeyEvent*>(e);
        // A held key sends a release with each repetition. Only the real one counts, so holding
        // Delete does not run through the track.
        if (!k->isAutoRepeat()) Form_KeyUp(tastencode(k), umschalt(k->modifiers()));
        break;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        static const char* felder[] = {"beschr_feld", "track_titel", "karte_titel", "Massstab_feld",
                                       "zeit_feld", "zeigen_diag_sval", "Lfarbe_schwelle", "lat",
                                       "lon", "zone", "Proj", "scanres", "routen_m"};
        const QString n = o->objectName();
        // When the focus moves from one typing field to another, the leaving event comes before
        // the entering one, so the flag ends up true.
        for (const char* f : felder)
            if (n == QLatin1String(f)) eingabe_fokus = e->type() == QEvent::FocusIn;
        if (n == QLatin1String("dehn_w") || n == QLatin1String("Scher_w")) regler_fokus = e->type() == QEvent::FocusIn;
        break;
    }
    case QEvent::MouseMove:
        // A disabled print button passes the pointer's moves on to the panel.
        if (o == OK[1] && !OK[1]->isEnabled()) {
            // Form_MouseMove compares with the button's place in flaeche, so the position within
            // the button is turned into flaeche's coordinates.
            const QPointF p = OK[1]->mapTo(flaeche, static_cast<QMouseEvent*>(e)->position());
            Form_MouseMove(0, 0, twips_from_px(this, static_cast<int>(p.x())), twips_from_px(this, static_cast<int>(p.y())));
            break;
        }
        if (o == flaeche || o == Ausw) {
            const QPointF p = o == flaeche ? static_cast<QMouseEvent*>(e)->position() : QPointF(0, 0);
            // The evaluation box reports the point 0, 0, which lies outside the print button. The
            // move thus counts for the window order, and the explanation is hidden.
            if (o == Ausw) Form_MouseMove(0, 0, 0, 0);
            else Form_MouseMove(0, 0, twips_from_px(this, static_cast<int>(p.x())), twips_from_px(this, static_cast<int>(p.y())));
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(o, e);
}

void zeich_st::keyPressEvent(QKeyEvent* e) { QWidget::keyPressEvent(e); }

void zeich_st::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    const QRect gebiet = verfuegbare_flaeche(frameGeometry().center());
    // Also once the frame is known, when it is not the one the size was cut for.
    if (rollgroesse_faellig(this, gebiet)) groesse_festlegen(gebiet);
}

void zeich_st::groesse_festlegen(const QRect& gebiet) {
    // The menu bar above the client area, in as many rows as its menus need at that width.
    const int breite = flaeche->width();
    // Where the menu bar gives no height for this width, its preferred height is used.
    const int leiste = menue->heightForWidth(breite);
    rollgroesse_setzen(this, QSize(breite, flaeche->height() + (leiste > 0 ? leiste : menue->sizeHint().height())),
                       gebiet);
}

bool zeich_st::event(QEvent* e) {
    // The base class handles the event first, and the panel's own work follows. Errors are caught
    // here, because an exception must not leave a Qt event handler.
    const bool r = QWidget::event(e);
    if (e->type() == QEvent::WindowActivate && geladen_) {
        try {
            Form_Activate();
        } catch (const std::exception& ex) {
            platform::report_error(ex, "Form_Activate");
        }
    }
    return r;
}

bool zeich_st::Form_QueryUnload(int UnloadMode) {
    // 0 stands for the user's close box: the panel closes itself by the command, and true keeps
    // the window from being closed by Qt. Any other mode lets the close go through.
    if (UnloadMode != 0) return false;
    schliess_Click();
    return true;
}

void zeich_st::closeEvent(QCloseEvent* e) {
    // The user's close box runs the close command; the panel stays loaded.
    if (Form_QueryUnload(e->spontaneous() ? 0 : 1)) e->ignore();
    else e->accept();
}

// --- Close, window-to-front choice, help ---

void zeich_st::druck_veraltet() {
    // To be called whenever the drawing no longer fits the settings. It blocks printing and the
    // web map here, and auffrischen opens them again when the state allows it.
    draw::druck_veraltet();
    OK[1]->setEnabled(false);
    OK_alle->hide();
    OSM_Web_do->setEnabled(false);
}

void zeich_st::schliess_Click() {
    app::AppState& a = app::state();
    app::DrawSettings& z = a.zeich_einst;
    pos_stop = -1;
    druck_veraltet();
    draw::state().head_neu = -1;
    OK[0]->setFocus();
    if (QWidget* w = fenster("zeich"); w && w->isVisible()) w->hide();
    hide();
    z.zeich_st.visible = false;
    // 0 means no drawing: auffrischen then keeps the print button disabled, and the keys no longer
    // hand the focus to the drawing window.
    z.zeich_status = 0;
    draw::trim_beenden();
    a.zeich_offen = false;
    app::job_windows().op2_hide();
    // A calibration that the close ends gives back the display options first: they are kept.
    if (z.cal_modus > 0) cal_anzeige_zurueck();
    app::flags_zeich_write();
    if (z.cal_modus > 0) {
        z.cal_modus = 0;
        draw::mark_zeigen(-1);
        zeich_cal->hide();
        platform::MsgBox(app::res_txt(txt_kalibrieren_verlassen), platform::vbCritical);
        if (QWidget* w = fenster("zeich")) w->setCursor(Qt::CrossCursor);
    }
    model::form_front_delayed(0, 0.5);
}

void zeich_st::st_sel_Click(int index) {
    app::AppState& a = app::state();
    app::ZeichStControls& z = a.zeich_einst.zeich_st;
    // Entry 4 is a switch of its own and is turned over. The others exclude each other, so
    // choosing one clears the rest, the unused place of the separator included.
    if (index == 4) {
        a.vorne_edit = !a.vorne_edit;
        z.st_sel[4] = a.vorne_edit;
    } else {
        for (int i = 0; i <= 3; ++i) z.st_sel[static_cast<size_t>(i)] = i == index;
        a.vorne_modus = static_cast<int16_t>(index);
    }
    // Qt turns a checkable entry over at the click. Choosing the active entry once more would
    // leave it without a tick if the state were not shown again here.
    for (int i : {0, 1, 2, 4}) st_sel[static_cast<size_t>(i)]->setChecked(z.st_sel[static_cast<size_t>(i)]);
    app::flags_zeich_write();
}

void zeich_st::hilf_Click(int index) {
    if (index < 0 || index >= static_cast<int>(hilfe_themen.size())) return;
    // An installed function takes the place of the desktop's own way of opening the address.
    auto oeffnen = zeich_st_nachbarn().hilfe_oeffnen;
    hilfe_zeigen(hilfe_themen[static_cast<size_t>(index)],
                 oeffnen ? oeffnen : [](const QUrl& u) { return QDesktopServices::openUrl(u); });
}

// --- Edit Track ---

void zeich_st::Edit_t_Click() {
    zeich_pu->show();
    zeich_pu->raise();
    // auffrischen shows the editing panel by this flag; without it the next refresh would hide the
    // panel again.
    app::state().zeich_einst.track_edit_aktiv = true;
    draw::auswert();
    auto_pan->show();
    auto_pan->setChecked(false);
    // The speed is chosen before a playback starts: the list stands beside Play whenever
    // the panel is open.
    play_speed->show();
}

void zeich_st::redraw_nach_aenderung() {
    if (draw::state().zeichnung.massstab <= 0) return;
    app::AppState& a = app::state();
    draw::DrawState& d = draw::state();
    const int32_t akt = draw::trackp_akt();
    const draw::trackp_rec* pt = punkt_gueltig() ? &d.trackp[static_cast<size_t>(akt)] : nullptr;
    // The screen position is read before the redraw, so that the mark can be put back at the same
    // spot afterwards.
    const float x = pt ? pt->scr_x : -1, y = pt ? pt->scr_y : 0;
    draw::mark_zeigen(-1);
    // Negative limits stand for a range that is remembered but not active. A change of the track
    // thus ends the marking, and ausw_sel_Click can bring the range back.
    if (a.mark_bis > 0) {
        a.mark_von = -a.mark_von;
        a.mark_bis = -a.mark_bis;
        draw::zeich_bereich_auftrag(1, -1, -1);
    }
    // The request covers all points from 0 to the last one, as a new start or colour can change
    // the look of the points behind it.
    draw::zeich_bereich_auftrag(3, 0, d.trackp_max);
    if (pt) draw::mark_zeigen(x, y, pt->seg_start, app::color_rgb(pt->colour), 0);
}

void zeich_st::Abschnitt_Click() {
    if (app::state().zeich_einst.auswert_aktiv != 0) return;
    if (!punkt_gueltig()) {
        platform::Beep();
        return;
    }
    model::save_state().track_geaendert = true;
    const int32_t i = draw::trackp_akt();
    draw::trackp_rec& p = draw::state().trackp[static_cast<size_t>(i)];
    // The first point starts a track whatever the box says. For the others the box decides between
    // 1 and 0, and either value replaces a colour stored there earlier.
    p.trk_start = i == 0 || Abschnitt->checkState() == Qt::Checked ? 1 : 0;
    redraw_nach_aenderung();
    // Moving a track start changes the running values, so they are renewed before the evaluation
    // is shown.
    draw::track_kumulieren();
    draw::auswert();
}

void zeich_st::Farbe_Click(int index) {
    if (!punkt_gueltig()) {
        platform::Beep();
        return;
    }
    // trk_start holds start and colour in one number: 0 is no start, 1 a start without a chosen
    // colour, and 2 to 7 a start in the colour of button 1 to 6. auffrischen takes the 1 off
    // again.
    draw::state().trackp[static_cast<size_t>(draw::trackp_akt())].trk_start = static_cast<int16_t>(index + 1);
    if (engine::state().zeichnen_aktiv != 0 || app::state().zeich_einst.auswert_aktiv != 0) return;
    model::save_state().track_geaendert = true;
    redraw_nach_aenderung();
    draw::auswert();
}

void zeich_st::beschr_Click() {
    const bool an = beschr->isChecked();
    beschr_feld->setVisible(an);
    if (an) {
        const QString platzhalter = txt(6290);
        // The placeholder is selected, so the first typed character replaces it.
        // beschr_feld_Change ignores exactly this text and leaves the point as it is.
        beschr_feld->setText(platzhalter);
        beschr_feld->setSelection(0, static_cast<int>(platzhalter.size()));
    } else {
        // Clearing the field sends textChanged, and through it beschr_feld_Change empties the text
        // of the point.
        beschr_feld->clear();
    }
}

void zeich_st::beschr_feld_Change() {
    const std::string t = platform::from_qstring(beschr_feld->text());
    if (t == app::res_txt(6290) || !punkt_gueltig()) return;
    std::string& text = draw::state().trackp[static_cast<size_t>(draw::trackp_akt())].text;
    // Blanks at the ends do not count. When auffrischen shows the text a point already has, the
    // comparison below finds no difference and the track is not marked as changed.
    const std::string neu_text = platform::Trim(t);
    // A text changed without a key (pasted with the mouse, dropped) is an edit too.
    if (neu_text != text && app::state().zeich_einst.auswert_aktiv == 0) model::save_state().track_geaendert = true;
    text = neu_text;
}

void zeich_st::first_Click(int index) { draw::trackp_schritt(static_cast<int16_t>(index)); }

void zeich_st::Bearb_Click(int index) {
    mark[9]->setEnabled(!model::clip_check(8).empty());
    mark[10]->setEnabled(!model::clip_check(0).empty());
    QMenu* m = index == 0 ? Bereich : index == 1 ? loeschen : index == 2 ? nwp : foto_m;
    // Kept so that the chosen menu is known even when popups_zeigen is off. exec waits until the
    // menu is closed, so it is left out in that case.
    letztes_popup = m;
    if (popups_zeigen) m->exec(QCursor::pos());
}

void zeich_st::ausw_sel_Click(int) {
    try {
        app::AppState& a = app::state();
        const int32_t max = draw::state().trackp_max;
        // A range is active when it has at least two points, lies within the track and starts at 0
        // or later. On a track whose last index is 30, 10 to 20 passes and -10 to -20 does not.
        auto gueltig = [&] { return a.mark_bis <= max && a.mark_von < max && a.mark_bis > 0 && a.mark_von >= 0; };
        const bool bereich = ausw_sel[1]->isChecked();
        // -1 .. -1 is no range at all, not a remembered one.
        const bool keiner = a.mark_von == -1 && a.mark_bis == -1;
        // Acts only when the option and the range disagree. Turning the signs over switches
        // between active and remembered: 10 to 20 becomes -10 to -20 when the point is chosen, and
        // comes back when the range is chosen again.
        if (gueltig() != bereich) {
            a.mark_von = -a.mark_von;
            a.mark_bis = -a.mark_bis;
            if (a.mark_bis > max) a.mark_bis = max;
            // The whole track is taken when there was no range or the remembered one no longer
            // fits. keiner has to be noted before the signs are turned, because -1 to -1 becomes 1
            // to 1 and no longer looks like a missing range.
            if (bereich && (keiner || !gueltig())) {
                a.mark_von = 0;
                a.mark_bis = max;
            }
        }
        if (zeich_st_nachbarn().mark_Click) zeich_st_nachbarn().mark_Click(-1);
    } catch (const std::exception& e) {
        platform::report_error(e, "ausw_sel_Click");
    }
}

void zeich_st::auto_pan_Click() {
    if (auto_pan->isChecked()) draw::auswert();
}

// --- Print sheets ---

namespace {

// Ten units are one sheet and the count begins at 1: 0 gives 1, 10 gives 2, and 15 gives two and a
// half. Whole sheets are written without a decimal part.
QString blatt_nummer(int v) {
    if (v % 10 == 0) return QString::number(v / 10 + 1);
    return platform::to_qstring(platform::CStr(v / 10.0 + 1));
}

} // namespace

void zeich_st::blatt_x_Change() {
    print::PrintState& p = print::state();
    // blatt_sync is set while the program itself moves the bars. Without this test showing a
    // drawing's sheet position would at once declare that drawing outdated.
    if (p.blatt_sync != 0) return;
    const int v = blatt_x->value();
    p.blatt_x.value = static_cast<int16_t>(v);
    p.blatt_pos_x = static_cast<float>(v / 10.0);
    p.blatt_x_num = platform::from_qstring(blatt_nummer(v));
    blatt_x_num->setText(blatt_nummer(v));
    druck_veraltet();
}

void zeich_st::blatt_y_Change() {
    print::PrintState& p = print::state();
    if (p.blatt_sync != 0) return;
    // The row counts from the bar's bottom end, where its value is the maximum.
    const int v = blatt_y->value();
    // With a maximum of 20, the value 20 at the bottom gives row 0 and the number 1, and the value
    // 0 at the top gives 20 and the number 3.
    const int r = blatt_y->maximum() - v;
    p.blatt_y.value = static_cast<int16_t>(v);
    p.blatt_pos_y = static_cast<float>(r / 10.0);
    p.blatt_y_num = platform::from_qstring(blatt_nummer(r));
    blatt_y_num->setText(blatt_nummer(r));
    druck_veraltet();
}

void zeich_st::font_s_Click() {
    selfont dlg(nullptr, zeigen_k_b->isChecked(), zeigen_k->isChecked());
    if (dlg.exec() == QDialog::Accepted) {
        // The dialog leaves its choice in the shared state; after a cancel the box keeps its tick.
        zeigen_k_b->setChecked(app::state().zeich_einst.zeich_st.zeigen_k_b.value == 1);
    }
}

// --- Showing ---

void zeich_st::zeigen() {
    app::state().zeich_einst.zeich_st.visible = true;
    // The values are filled in before the window appears. Form_Activate is called at the end as
    // well, because a window that is already active gets no new activation event.
    auffrischen();
    show();
    raise();
    activateWindow();
    Form_Activate();
}

void zeich_st::titel_zeigen() {
    const app::ZeichStControls& z = app::state().zeich_einst.zeich_st;
    const QString titel = platform::to_qstring(z.track_titel);
    // The comparison keeps the cursor in its place when a refresh comes while the title is being
    // typed.
    if (track_titel->text() != titel) track_titel->setText(titel);
    track_titel->setVisible(z.track_titel_visible);
    filnam->setText(platform::to_qstring(model::zeich_st_filnam()));
}

void zeich_st::auffrischen() {
    // Showing the values runs none of the option handlers.
    optionen_still still(*this);
    app::AppState& a = app::state();
    const app::DrawSettings& zs = a.zeich_einst;
    const app::ZeichStControls& z = zs.zeich_st;
    titel_zeigen();
    karte_zeigen();
    cal_zeigen();
    // The option boxes' ticks follow in optionen_zeigen(); their visibility here.
    Zeigen_ws->setVisible(z.Zeigen_ws.visible);
    zeigen_wss->setVisible(z.zeigen_wss.visible);
    // "all sheets" is offered only with a drawing that can be printed.
    OK_alle->setVisible(z.OK_alle.visible && model::save_state().zeich_st_OK1_enabled && zs.zeich_status != 0);
    // Both conditions must hold: a drawing has released printing, and the panel has not been
    // closed since, which would have set zeich_status to 0.
    OK[1]->setEnabled(model::save_state().zeich_st_OK1_enabled && zs.zeich_status != 0);
    OSM_Web_do->setEnabled(z.OSM_Web_do_enabled);
    web_anzeigen();
    for (int i : {0, 1, 2, 4}) st_sel[static_cast<size_t>(i)]->setChecked(z.st_sel[static_cast<size_t>(i)]);
    if (Massstab_feld->text() != platform::to_qstring(z.Massstab_feld))
        Massstab_feld->setText(platform::to_qstring(z.Massstab_feld));

    // The route list and its colour marks.
    const model::ZeichStRoutesStandin& r = model::route_standin().zeich_st;
    // Filling the list anew would lose the selection and the scroll position, so it is left alone
    // while the number of routes is the same.
    if (routen_m->count() != static_cast<int>(r.routen_m.size())) {
        routen_m->clear();
        for (const std::string& s : r.routen_m) routen_m->addItem(platform::to_qstring(s));
    }
    for (int i = 0; i < 5; ++i) {
        QPalette pal = route_farbe[i]->palette();
        pal.setColor(QPalette::Window, to_qcolor(r.route_farbe[static_cast<size_t>(i)]));
        route_farbe[i]->setPalette(pal);
    }

    // The sheet bars as the drawing left them; their change handlers stay out of it.
    print::PrintState& p = print::state();
    // The former value is put back afterwards and not simply 0, since the caller may have blocked
    // the handlers already.
    const int16_t sync = p.blatt_sync;
    p.blatt_sync = -1;
    // The range is set before the value, because a value outside the old range would be cut to it.
    blatt_x->setRange(p.blatt_x.min, p.blatt_x.max);
    blatt_x->setValue(p.blatt_x.value);
    blatt_y->setRange(p.blatt_y.min, p.blatt_y.max);
    blatt_y->setValue(p.blatt_y.value);
    p.blatt_sync = sync;
    blatt_x->setVisible(p.blatt_x.visible);
    blatt_y->setVisible(p.blatt_y.visible);
    // An empty number stands for the first sheet.
    blatt_x_num->setText(platform::to_qstring(p.blatt_x_num.empty() ? std::string("1") : p.blatt_x_num));
    blatt_y_num->setText(platform::to_qstring(p.blatt_y_num.empty() ? std::string("1") : p.blatt_y_num));
    blatt_x_num->setVisible(p.blatt_x_num_visible);
    blatt_y_num->setVisible(p.blatt_y_num_visible);

    optionen_zeigen();

    // The Edit Track panel shows the current point.
    zeich_pu->setVisible(zs.track_edit_aktiv);
    Edit_t->setVisible(draw::state().trackp_max >= 0);
    if (zs.track_edit_aktiv) {
        const draw::DrawState& d = draw::state();
        if (punkt_gueltig()) {
            const int32_t i = draw::trackp_akt();
            const draw::trackp_rec& pt = d.trackp[static_cast<size_t>(i)];
            // The first point always starts a track and a segment, which is shown as the half
            // state. For other points the third state is switched off, so that a click goes only
            // between on and off.
            Abschnitt->setTristate(i == 0);
            Pause->setTristate(i == 0);
            Abschnitt->setCheckState(i == 0 ? Qt::PartiallyChecked : pt.trk_start != 0 ? Qt::Checked : Qt::Unchecked);
            Pause->setCheckState(i == 0 ? Qt::PartiallyChecked : pt.seg_start != 0 ? Qt::Checked : Qt::Unchecked);
            beschr->setChecked(!pt.text.empty());
            beschr_feld->setVisible(!pt.text.empty());
            if (!pt.text.empty() && platform::from_qstring(beschr_feld->text()) != pt.text)
                beschr_feld->setText(platform::to_qstring(pt.text));
            Farbe_box->setVisible(pt.trk_start > 0);
            // 1 is a start without a chosen colour and leaves the buttons as they are. A value of
            // 4 ticks Farbe[3], the reverse of Farbe_Click.
            if (pt.trk_start >= 2 && pt.trk_start <= 7) Farbe[static_cast<size_t>(pt.trk_start - 1)]->setChecked(true);
        }
    }
    play_abgleich();
}

// --- The program's panel ---

zeich_st& zeich_st_fenster() {
    zeich_st*& w = fenster_zeiger();
    if (!w) {
        // The pointer is set before the two calls below. If one of them asks for the panel, it
        // finds this one, and no second panel is built.
        w = new zeich_st;
        zeich_nachbarn_installieren();
        w->Form_Load();
    }
    return *w;
}

bool zeich_st_vorhanden() { return fenster_zeiger() != nullptr; }

ZeichStScope::ZeichStScope() {
    // The functions installed here look the panel up at each call, so it need not exist yet. Only
    // this one builds it; the others do nothing or return an empty text while there is none.
    form1_nachbarn().zeich_st_zeigen = [] { zeich_st_fenster().zeigen(); };
    form1_nachbarn().zeich_st_position = []() -> std::string {
        if (!zeich_st_vorhanden()) return std::string();
        const zeich_st& w = zeich_st_fenster();
        const QRect g = w.frameGeometry();
        // The place goes out in twips, left and top with a blank between them, so that it does not
        // depend on the resolution of the screen.
        return twips_text(twips_from_px(&w, g.x())) + " " + twips_text(twips_from_px(&w, g.y()));
    };
    draw::auswert_nachbarn().anzeigen = [] {
        if (zeich_st_vorhanden()) ausw_anzeigen(zeich_st_fenster());
    };
    draw::auswert_nachbarn().warn_anzeigen = [] {
        if (zeich_st_vorhanden()) warn_anzeigen(zeich_st_fenster());
    };
    app::set_zeich_st_anwenden([] {
        if (!zeich_st_vorhanden()) return;
        zeich_st& p = zeich_st_fenster();
        p.play_abgleich();
        // Settings read anew are not drawn yet: printing and the web map wait for a drawing.
        p.druck_veraltet();
    });
    edit_nachbarn_installieren();
    trim_installieren();
}

ZeichStScope::~ZeichStScope() {
    // The functions are taken away before the panel is deleted, so that no call can reach it while
    // it goes. The pointer is reset at the end, and zeich_st_vorhanden then answers false.
    form1_nachbarn().zeich_st_zeigen = nullptr;
    form1_nachbarn().zeich_st_position = nullptr;
    draw::auswert_nachbarn().anzeigen = nullptr;
    draw::auswert_nachbarn().warn_anzeigen = nullptr;
    app::set_zeich_st_anwenden(nullptr);
    zeich_st*& w = fenster_zeiger();
    delete w;
    w = nullptr;
}

zeich_st& ZeichStScope::window() { return zeich_st_fenster(); }

} // namespace ui

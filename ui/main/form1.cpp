/*
 * Builds the program's main window and ties its controls and menus to the shared program state.
 * The constructor places the controls, builds the menus and connects the signals; many menu
 * entries start with a "not available" message, which befehl_setzen later replaces by a command.
 * User input goes from the signals into the state and then to a command. menus_aktualisieren and
 * anzeige_aktualisieren carry the state back to the screen, the latter once a second from the
 * timer. Form_Resize keeps the design's distances but does nothing until layout_merken has
 * recorded the controls' places.
 */
#include "ui/main/form1.h"
#include "ui/main/form1_befehle.h"
#include "ui/main/form1_edit.h"
#include "ui/main/form1_neu.h"
#include "ui/main/form1_menues.h"
#include "ui/main/form1_files.h"
#include "ui/main/form1_view.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QThread>
#include <QTime>
#include <QTimer>
#include <QUrl>

#include <filesystem>

#include "app/draw_settings.h"
#include "app/jobs.h"
#include "app/helpers.h"
#include "app/ini.h"
#include "app/names.h"
#include "app/restxt.h"
#include "app/state.h"
#include "formats/jobs.h"
#include "geo/state.h"
#include "model/list_rows.h"
#include "model/route_legs.h"
#include "model/route_standins.h"
#include "model/wayp_index.h"
#include "model/route_insert.h"
#include "model/routes.h"
#include "model/save_commands.h"
#include "model/standins.h"
#include "model/unique_names.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/number.h"
#include "platform/text.h"
#include "ui/dialogs/about.h"
#include "ui/main/form1_list.h"
#include "ui/main/form1_profil.h"
#include "ui/base/instance_link.h"
#include "ui/base/drop_dateien.h"
#include "ui/base/kommentar_link.h"
#include "ui/dialogs/sellang.h"
#include "ui/base/translation.h"
#include "ui/base/twips.h"

namespace ui {

namespace {

// The constructor sets it and the destructor clears it, so form1() gives null while there is no
// window.
Form1* g_form1 = nullptr;

// The window's design (twips): client area, then each control's left, top, width, height.
// Controls whose design top is beyond 2500 keep their distance from the bottom edge, those
// whose design left is beyond 3500 keep theirs from the right edge.
constexpr int design_breite = 9600, design_hoehe = 6000;
struct Rechteck {
    int left, top, width, height;
};
constexpr Rechteck r_wayp_titel{120, 60, 6600, 315};
constexpr Rechteck r_filnam{6900, 60, 2580, 255};
constexpr Rechteck r_rahmen1{120, 420, 6600, 5100};
constexpr Rechteck r_waypl2{60, 240, 6480, 4800}; // inside Rahmen1
constexpr Rechteck r_anz{120, 5580, 6480, 300};
constexpr Rechteck r_posform{6900, 420, 2580, 315};
constexpr Rechteck r_zone{6900, 780, 2580, 315};
constexpr Rechteck r_datum{6900, 1140, 2580, 315};
constexpr Rechteck r_refp_h{6900, 1560, 2580, 240};
constexpr Rechteck r_refp{6900, 1800, 2580, 315};
constexpr Rechteck r_sort{6900, 2160, 2580, 315};
constexpr Rechteck r_sort_oben{6900, 2475, 2580, 300};
constexpr Rechteck r_edit_w1{6900, 4200, 2580, 375};
constexpr Rechteck r_edit_w0{6900, 4620, 2580, 375};
constexpr Rechteck r_r_w_einfueg{6900, 5040, 2580, 375};
constexpr Rechteck r_profil_anz{6900, 5580, 2580, 300};

// At 96 dpi a pixel is 15 twips: the title field's left of 120 becomes 8 pixels and its width of
// 6600 becomes 440.
void platzieren(QWidget* w, const Rechteck& r) {
    w->setGeometry(px_from_twips(w, r.left), px_from_twips(w, r.top), px_from_twips(w, r.width),
                   px_from_twips(w, r.height));
}

// The way back from pixels, rounded to the nearest twip, for comparing real positions with the
// design's numbers.
int twips(const QWidget* w, int px) { return static_cast<int>(std::lround(twips_from_px(w, px))); }

// The object name is what befehl_setzen later searches for, and with "_Click" added it is the name
// handed to form1_sicher. An empty tag sets none, and an empty fn leaves the entry without a
// command.
QAction* eintrag(QMenu* m, const char* name, const QString& caption, const std::string& tag,
                 const std::function<void()>& fn) {
    QAction* a = m->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    if (!tag.empty()) set_tag(a, tag);
    if (fn)
        QObject::connect(a, &QAction::triggered, m,
                         [fn, n = std::string(name) + "_Click"] { form1_sicher(n, fn); });
    return a;
}

QMenu* untermenu(QMenu* m, const char* name, const QString& caption, const std::string& tag) {
    QMenu* u = m->addMenu(caption);
    u->setObjectName(QString::fromLatin1(name));
    if (!tag.empty()) set_tag(u, tag);
    return u;
}

// Entries that share an object name are told apart by this number; befehl_setzen compares it.
void in_array(QAction* a, int index) { a->setProperty(index_property, index); }

} // namespace

Form1* form1() { return g_form1; }

void Form1::nicht_verfuegbar() {
    platform::MsgBox(app::res_txt(txt_nicht_verfuegbar), platform::vbExclamation);
}

// The ui:: prefix is needed: without it the method would call itself instead of the command. The
// refresh shows what the command changed in the state.
void Form1::Wayp_Datei_lesen_Click() {
    ui::Wayp_Datei_lesen_Click();
    form1_auffrischen(*this);
}

// Built like Wayp_Datei_lesen_Click: the free function does the work, then the window is brought
// up to date.
void Form1::zeich_akt_Click() {
    ui::zeich_akt_Click();
    form1_auffrischen(*this);
}

Form1::Form1(QWidget* parent) : QMainWindow(parent) {
    // Set first, so form1() already answers for code that the rest of the constructor calls.
    g_form1 = this;
    setObjectName("Form1");
    set_tag(this, ""); // the caption is the program's title
    setWindowTitle(platform::to_qstring(platform::app_title()));
    setAcceptDrops(true);
    setMouseTracking(true);

    innen = new QWidget(this);
    innen->setObjectName("innen");
    // Without tracking, move events come only while a button is held. innen covers the window's
    // own area, so it needs its own tracking and the filter that passes its moves on to
    // Form_MouseMove.
    innen->setMouseTracking(true);
    innen->installEventFilter(this);
    // The design size is the smallest size of the client area.
    innen->setMinimumSize(px_from_twips(this, design_breite), px_from_twips(this, design_hoehe));
    setCentralWidget(innen);

    wayp_titel = new QLineEdit(innen);
    wayp_titel->setObjectName("wayp_titel");
    platzieren(wayp_titel, r_wayp_titel);
    filnam = new QLabel(innen);
    filnam->setObjectName("filnam");
    filnam->setTextFormat(Qt::PlainText);
    platzieren(filnam, r_filnam);

    Rahmen1 = new QGroupBox(innen);
    Rahmen1->setObjectName("Rahmen1");
    Rahmen1->setMouseTracking(true);
    Rahmen1->installEventFilter(this);
    platzieren(Rahmen1, r_rahmen1);

    model::ModelState& m = model::state();
    // The columns belong to the model and may already be there; they are set up only when fewer
    // than eight exist. Altitude (3) and distance (5) are right-aligned, and column 8 gets width
    // 0, so it stays out of sight.
    if (m.Waypl2.column_count() < 8) {
        m.Waypl2.set_column_count(8);
        m.Waypl2.set_header_right(3, true);
        m.Waypl2.set_header_right(5, true);
        m.Waypl2.set_header_width(8, 0);
    }
    m.Waypl2.set_label_edit(true);
    // The rows live in the model's state, and this object only presents them to Qt, so commands
    // can change the list without knowing the view.
    waypl2_model_ = new Waypl2Model(m.Waypl2, this, this);
    Waypl2 = new Waypl2View(waypl2_model_, this, Rahmen1);
    Waypl2->setObjectName("Waypl2");
    platzieren(Waypl2, r_waypl2);
    // Comes after the view, because it needs the view's selection model.
    waypl2_sync_ = new ListViewSelection(waypl2_model_, Waypl2->selectionModel(), this);

    anz = new QLabel(innen);
    anz->setObjectName("anz");
    anz->setTextFormat(Qt::PlainText);
    platzieren(anz, r_anz);

    posform = new QComboBox(innen);
    posform->setObjectName("posform");
    platzieren(posform, r_posform);
    zone = new QComboBox(innen);
    zone->setObjectName("zone");
    platzieren(zone, r_zone);
    zone->setEnabled(false);
    Datum = new QComboBox(innen);
    Datum->setObjectName("Datum");
    platzieren(Datum, r_datum);
    refp_h = new QLabel(QStringLiteral("Referenzpunkt"), innen);
    refp_h->setObjectName("refp_h");
    set_tag(refp_h, "8261");
    platzieren(refp_h, r_refp_h);
    refp = new QComboBox(innen);
    refp->setObjectName("refp");
    platzieren(refp, r_refp);
    sort = new QComboBox(innen);
    sort->setObjectName("sort");
    platzieren(sort, r_sort);
    sort_oben = new QCheckBox(QStringLiteral("&markierte nach oben"), innen);
    sort_oben->setObjectName("sort_oben");
    set_tag(sort_oben, "8262");
    platzieren(sort_oben, r_sort_oben);

    Edit_w[1] = new QPushButton(QStringLiteral("ne&uer Waypoint"), innen);
    Edit_w[0] = new QPushButton(QStringLiteral("&Edit"), innen);
    // Both buttons have the same object name and differ by the index property. The handler looks
    // up edit_w at the click, not here, so the edit window may be hooked in later; until then the
    // message appears.
    for (auto& [i, b] : Edit_w) {
        b->setObjectName("Edit_w");
        b->setProperty(index_property, i);
        set_tag(b, i == 1 ? "8263" : "8264");
        // i is copied by name because a structured binding can't be relied on as a plain capture,
        // and the loop's own variable is gone by the time of the click.
        connect(b, &QPushButton::clicked, this, [i = i] {
            if (form1_nachbarn().edit_w) form1_nachbarn().edit_w(static_cast<int16_t>(i));
            else nicht_verfuegbar();
        });
    }
    platzieren(Edit_w[1], r_edit_w1);
    platzieren(Edit_w[0], r_edit_w0);
    Edit_w_default_setzen(0);
    R_W_einfueg = new QPushButton(QString::fromUtf8("&in Route einfügen"), innen);
    R_W_einfueg->setObjectName("R_W_einfueg");
    set_tag(R_W_einfueg, "8265");
    platzieren(R_W_einfueg, r_r_w_einfueg);
    R_W_einfueg->setVisible(false);
    connect(R_W_einfueg, &QPushButton::clicked, this,
            [] { form1_sicher("R_W_einfueg_Click", [] { model::route_insert_wps(1); }); });
    profil_anz = new QLabel(innen);
    profil_anz->setObjectName("profil_anz");
    profil_anz->setTextFormat(Qt::PlainText);
    platzieren(profil_anz, r_profil_anz);

    wayp_big_timer = new QTimer(this);
    wayp_big_timer->setObjectName("wayp_big_timer");
    wayp_big_timer->setInterval(1000);
    connect(wayp_big_timer, &QTimer::timeout, this,
            [this] { form1_sicher("wayp_big_timer_Timer", [this] { wayp_big_timer_Timer(); }); });
    wayp_big_timer->start();

    // befehl_setzen finds only entries that exist, so the menus have to be built before commands
    // are put on them.
    menus_bauen();
    lists_verbinden();
    form1_befehle_verbinden(*this);
    // The design height is that of the client area, so the menu bar's height is added; its hint is
    // taken after the menus were filled.
    resize(px_from_twips(this, design_breite), px_from_twips(this, design_hoehe) +
                                                   menuBar()->sizeHint().height());

    // Default hooks: the program's own windows and commands.
    // Inside the event loop the loop ends (and with it the program); before it, at once.
    programm_ende = [] {
        if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
        else std::exit(0);
    };
    sellang_zeigen = [] {
        sellang w;
        w.exec();
    };
    about_zeigen = [] {
        about w;
        w.exec();
    };
    // These hooks and those around them are plain function members, so a caller can put another
    // action in place without changing the code that calls them.
    wayp_speichern = [] { return model::Wayp_Datei_Speichern(0); };
    track_speichern = [] { return model::track_datei_speichern(0); };
    drucker_eigenschaften = [](const std::string&) { nicht_verfuegbar(); };
    form1_edit_verbinden(*this); // the edit menu's commands and the list's keys
    form1_neu_verbinden(*this);  // the "new" menu and the reference point
    form1_menues_verbinden(*this); // the start option and the help entries
    editor_oeffnen = [] {
        if (form1_nachbarn().edit_w) form1_nachbarn().edit_w(0);
        else nicht_verfuegbar();
    };
    link_oeffnen = [](const QUrl& u) { return QDesktopServices::openUrl(u); };
    // Seconds since midnight, so the value drops back to 0 once a day; wayp_big_timer_Timer allows
    // for that.
    uhr = [] { return QTime::currentTime().msecsSinceStartOfDay() / 1000.0; };
}

// Puts a command on a menu entry in place of the one it has. An index of 0 or more picks the entry
// with that number; a negative one picks an entry without a number. Only the first match is
// changed, and false tells the caller that no entry fits.
bool Form1::befehl_setzen(const char* name, int index, std::function<void()> fn) {
    for (QAction* a : findChildren<QAction*>(QString::fromLatin1(name))) {
        if (index >= 0 && a->property(index_property).toInt() != index) continue;
        if (index < 0 && a->property(index_property).isValid()) continue;
        // Removes the placeholder or an earlier command; otherwise one click would run both.
        QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
        connect(a, &QAction::triggered, this,
                [fn = std::move(fn), n = std::string(name) + "_Click"] { form1_sicher(n, fn); });
        return true;
    }
    return false;
}

Form1::~Form1() {
    // A newer window may have taken the pointer over; then it stays.
    if (g_form1 == this) g_form1 = nullptr;
}

void Form1::set_instanz(std::unique_ptr<InstanceLink> link) { instanz_ = std::move(link); }

// --- Menus ---

void Form1::menus_bauen() {
    QMenuBar* bar = menuBar();
    // The placeholder for entries whose command befehl_setzen sets later.
    const auto nv = [] { nicht_verfuegbar(); };

    QMenu* datei = bar->addMenu(QStringLiteral("&Datei"));
    datei->setObjectName("Datei");
    set_tag(datei, "8200");
    eintrag(datei, "wayp_neu", QStringLiteral("&neue Liste"), "8201", nv);
    eintrag(datei, "Wayp_Datei_lesen", QString::fromUtf8("&öffnen"), "8202",
            [this] { Wayp_Datei_lesen_Click(); });
    // Both save entries share one name; 0 is plain saving, 1 is saving under another name.
    in_array(eintrag(datei, "Wayp_Datei_Speich", QStringLiteral("&speichern"), "8203", nv), 0);
    in_array(eintrag(datei, "Wayp_Datei_Speich", QStringLiteral("s&peichern unter..."), "8204", nv), 1);
    eintrag(datei, "druck", QStringLiteral("&drucken..."), "8205", nv);
    QMenu* batch = untermenu(datei, "batch_m", QStringLiteral("to *.gpx"), "8206");
    in_array(eintrag(batch, "batch", QStringLiteral("*.wp"), "", nv), 0);
    in_array(eintrag(batch, "batch", QStringLiteral("*.t"), "", nv), 1);
    datei->addSeparator();
    // Entries kept in members are those that other code enables, checks or renames later; the rest
    // are reached by name.
    Ende = eintrag(datei, "Ende", QStringLiteral("Programm &beenden"), "8207", [this] { Ende_Click(); });

    QMenu* gps = bar->addMenu(QStringLiteral("&GPS"));
    gps->setObjectName("GPS");
    set_tag(gps, "8208");
    eintrag(gps, "Wayp_Garmin_lesen", QStringLiteral("lesen: &WP"), "8209", nv);
    R_Garmin_Lesen = eintrag(gps, "R_Garmin_Lesen", QStringLiteral("lesen: &Routen"), "8210", nv);
    eintrag(gps, "T_Garmin_Lesen", QStringLiteral("lesen: &Track"), "8211", nv);
    eintrag(gps, "Wayp_Garmin_Speichern", QStringLiteral("&schreiben..."), "8212", nv);
    gps->addSeparator();
    gar_off = eintrag(gps, "gar_off", QStringLiteral("&ausschalten"), "8213", nv);
    eintrag(gps, "gar_ident", QString::fromUtf8("&Empfänger Eigenschaften"), "8214", nv);

    bbb = bar->addMenu(QStringLiteral("&Bearbeiten"));
    bbb->setObjectName("bbb");
    set_tag(bbb, "8215");
    eintrag(bbb, "B_kop", QStringLiteral("markierte Waypoints &kopieren"), "8216", nv);
    eintrag(bbb, "B_aus", QStringLiteral("markierte Waypoints a&usschneiden"), "8217", nv);
    eintrag(bbb, "B_loesch", QString::fromUtf8("markierte Waypoints &löschen"), "8218", nv);
    eintrag(bbb, "B_einfueg", QString::fromUtf8("&einfügen"), "8219", nv);
    eintrag(bbb, "B_test", QStringLiteral("Zwischenablage &testen"), "8220", nv);
    bbb->addSeparator();
    eintrag(bbb, "B_alle", QStringLiteral("&alle markieren"), "8221", nv);
    eintrag(bbb, "mark_inv", QStringLiteral("Markierung &umkehren"), "8222", nv);
    eintrag(bbb, "mark_g", QStringLiteral("&Gruppe markieren..."), "8223", nv);
    eintrag(bbb, "mark_recover", QStringLiteral("Markierung wiederherstellen"), "8224", nv);
    bbb->addSeparator();
    eintrag(bbb, "suchen", QStringLiteral("&Suchen..."), "8225", nv);

    QMenu* neu = bar->addMenu(QStringLiteral("neu..."));
    neu->setObjectName("neu");
    set_tag(neu, "8226");
    eintrag(neu, "neu_mitt", QStringLiteral("neuer WP aus &Mittelwert"), "8227", nv);
    eintrag(neu, "neu_symb", QStringLiteral("Symbolliste"), "8228", nv);
    eintrag(neu, "row", QString::fromUtf8("Reihe füllen"), "8229", nv);

    QAction* routen_akt = bar->addAction(QStringLiteral("Routen..."));
    routen_akt->setObjectName("routen_akt");
    set_tag(routen_akt, "8230");
    connect(routen_akt, &QAction::triggered, this, nv);
    QAction* zeich_akt = bar->addAction(QStringLiteral("Track, Zeichnung..."));
    zeich_akt->setObjectName("zeich_akt");
    set_tag(zeich_akt, "8231");
    connect(zeich_akt, &QAction::triggered, this,
            [this] { form1_sicher("zeich_akt_Click", [this] { zeich_akt_Click(); }); });

    QMenu* sys = bar->addMenu(QStringLiteral("S&ystem"));
    sys->setObjectName("System");
    set_tag(sys, "8232");
    QMenu* ei_dist = untermenu(sys, "ei_dist", QString::fromUtf8("Einheit für &Entfernung"), "8233");
    const char* dist[] = {"&Kilometer", "&Meile", "&Nautische Meile", "&Fuß", "&Yard"};
    for (int i = 0; i < 5; ++i) {
        // The tags run on from the index: kilometres get 8234 and yards 8238.
        einh[i] = eintrag(ei_dist, "einh", QString::fromUtf8(dist[i]), std::to_string(8234 + i), nv);
        in_array(einh[i], i);
    }
    QMenu* ei_s = untermenu(sys, "ei_s", QString::fromUtf8("Einheit für &Geschwindigkeit"), "8239");
    const char* speed[] = {"km/h", "mph", "Knoten", "min/km", "min/mile"};
    for (int i = 0; i < 5; ++i) {
        einh_s[i] = eintrag(ei_s, "einh_s", QString::fromUtf8(speed[i]), std::to_string(8240 + i), nv);
        in_array(einh_s[i], i);
    }
    QMenu* ei_alt = untermenu(sys, "ei_alt", QString::fromUtf8("Einheit für &Höhe"), "8245");
    const char* alt[] = {"&Meter", "&Fuß"};
    for (int i = 0; i < 2; ++i) {
        // Feet take tag 8237, the same one the distance menu gives its fourth entry, so both use
        // one text.
        einh_alt[i] = eintrag(ei_alt, "einh_alt", QString::fromUtf8(alt[i]), i == 0 ? "8246" : "8237", nv);
        in_array(einh_alt[i], i);
    }
    QMenu* ei_grid = untermenu(sys, "ei_grid", QString::fromUtf8("Einheit für metrische Koordinaten"), "8247");
    ei_grid_u[0] = eintrag(ei_grid, "ei_grid_u", QStringLiteral("&m"), "8248", nv);
    ei_grid_u[1] = eintrag(ei_grid, "ei_grid_u", QStringLiteral("&km (mit Punkt)"), "8249", nv);
    ei_grid->addSeparator();
    // The index jumps from 1 to 3; there is no entry 2, and menus_aktualisieren reads the state by
    // the same numbers.
    ei_grid_u[3] = eintrag(ei_grid, "ei_grid_u", QString::fromUtf8("UTM: führende 0 ergänzen"), "8250", nv);
    for (auto& [i, a] : ei_grid_u) in_array(a, i);
    // These entries show a check mark that menus_aktualisieren sets from the state.
    for (auto* arr : {&einh, &einh_s, &einh_alt, &ei_grid_u})
        for (auto& [i, a] : *arr) a->setCheckable(true);
    sys->addSeparator();
    const char* zonen[] = {"UTC", "Berlin (MEZ)", "London", "New York", "Sydney", "andere..."};
    QMenu* zls = untermenu(sys, "Zeit_LS", QStringLiteral("&Zeitzone dieser Liste"), "");
    QMenu* zs = untermenu(sys, "Zeit_S", QStringLiteral("&Zeitzone zuhause"), "");
    for (int i = 0; i < 6; ++i) {
        // Both zone menus use the same tags and indices; only the object names tell the list's
        // zone from the home zone.
        in_array(eintrag(zls, "Zeit_LZ", QString::fromUtf8(zonen[i]), std::to_string(8253 + i), nv), i);
        in_array(eintrag(zs, "Zeit_Z", QString::fromUtf8(zonen[i]), std::to_string(8253 + i), nv), i);
    }
    eintrag(zls, "Zeit_LH", QStringLiteral("Hilfe..."), "8259", nv);
    eintrag(zs, "Zeit_H", QStringLiteral("Hilfe..."), "8259", nv);
    // The actions that stand for the two submenus are kept because their captions are rewritten
    // from the state.
    Zeit_LS = zls->menuAction();
    Zeit_S = zs->menuAction();
    back_b = eintrag(sys, "back_b", QStringLiteral("&Hintergrund blau"), "8260", nv);
    back_b->setCheckable(true);
    sys->addSeparator();
    QMenu* progstart_m = untermenu(sys, "progstart_m", QStringLiteral("Programmstart..."), "655");
    const char* ps[] = {"immer fragen", "letzte Datei", "leere Liste"};
    for (int i = 0; i < 3; ++i) {
        progstart[i] = eintrag(progstart_m, "progstart", QString::fromUtf8(ps[i]),
                               std::to_string(656 + i), nv);
        in_array(progstart[i], i);
        progstart[i]->setCheckable(true);
    }
    m_lang = untermenu(sys, "m_lang", QStringLiteral("Sprache / Language"), "590");
    eintrag(sys, "hilf_verb", QStringLiteral("Hilfe Anschluss"), "611", nv);

    pr = bar->addMenu(QStringLiteral("&Profil"));
    pr->setObjectName("pr");
    set_tag(pr, "780");
    // The profile entries are inserted in front of this separator, which makes it the fixed point
    // for menus_aktualisieren.
    prof_t = pr->addSeparator();
    // Deleting can change the active profile's sort order, so the sort list is filled again before
    // the menus are updated.
    prof_loesch = eintrag(pr, "prof_loesch", QString::fromUtf8("Profil &löschen"), "800", [this] {
        app::profil_loeschen();
        auswahl_fuellen(sort);
        menus_aktualisieren();
    });
    prof_loesch->setEnabled(false);
    prof_neu = eintrag(pr, "prof_neu", QStringLiteral("&neues Profil"), "810", [this] {
        app::profil_neu();
        menus_aktualisieren();
    });

    QMenu* hilfe = bar->addMenu(QStringLiteral("&Hilfe"));
    hilfe->setObjectName("Hilfe");
    set_tag(hilfe, "820");
    struct H {
        const char* caption;
        const char* tag;
    };
    const H hilf[] = {{"&Inhalt", "830"},
                      {"&Neu in dieser Version", "850"},
                      {"&Anschluss", "632"},
                      {"-", ""},
                      {"Inf&o...", "860"},
                      {"-", ""},
                      {"Das &Hauptfenster", "870"},
                      {"Das Fenster &WAYPOINT", "880"},
                      {"Das Fenster &ROUTEN", "890"},
                      {"Das Fenster &Zeichnungssteuerung", "900"},
                      {"Koordinatenformat, Geodätisches Datum", "910"}};
    // Separators count too, so the indices follow the table's rows: the Info entry is 4 and the
    // main window's help is 6. Adding or removing a row shifts the numbers of those after it.
    int i = 0;
    for (const H& h : hilf) {
        if (std::string(h.caption) == "-") {
            hilfe->addSeparator();
        } else {
            std::function<void()> fn = nv;
            // Only the Info entry gets its window here; the others keep the placeholder until a
            // command is set.
            if (std::string(h.tag) == "860")
                fn = [this] {
                    about w(this);
                    w.als_info();
                    w.exec();
                };
            in_array(eintrag(hilfe, "hilf", QString::fromUtf8(h.caption), h.tag, fn), i);
        }
        ++i;
    }
    // Comes last, because it uses the entries and the separator created above.
    menus_aktualisieren();
}

// Copies the state into the menus and never the other way. Clicking a checkable entry flips its
// mark by itself, and this puts the mark back to what the state says. setChecked doesn't send
// triggered, so no command runs from here.
void Form1::menus_aktualisieren() {
    const app::AppState& a = app::state();
    const auto& pm = a.profil_menus;
    gar_off->setEnabled(pm.gar_off_enabled);
    R_Garmin_Lesen->setEnabled(pm.R_Garmin_Lesen_enabled);
    for (auto& [i, act] : einh) act->setChecked(pm.einh[static_cast<size_t>(i)]);
    for (auto& [i, act] : einh_s) act->setChecked(pm.einh_s[static_cast<size_t>(i)]);
    for (auto& [i, act] : einh_alt) act->setChecked(pm.einh_alt[static_cast<size_t>(i)]);
    for (auto& [i, act] : ei_grid_u) act->setChecked(pm.ei_grid_u[static_cast<size_t>(i)]);
    back_b->setChecked(pm.back_b);
    for (auto& [i, act] : progstart) act->setChecked(pm.progstart[static_cast<size_t>(i)]);
    // An empty caption means none was set, and the text already shown stays.
    if (!pm.Zeit_S_caption.empty()) Zeit_S->setText(platform::to_qstring(pm.Zeit_S_caption));

    // The profile menu: one entry per profile caption, the active one checked.
    const size_t n = std::max<size_t>(1, a.prof_caption.size());
    // Entries are removed from the end, so the indices captured by the remaining ones still fit.
    // At least one entry is kept even without any caption.
    while (prof.size() > n) {
        delete prof.back();
        prof.pop_back();
    }
    while (prof.size() < n) {
        const int index = static_cast<int>(prof.size());
        auto* act = new QAction(pr);
        act->setObjectName("prof");
        act->setCheckable(true);
        in_array(act, index);
        // Each new entry goes directly in front of the separator and so behind the earlier ones,
        // which keeps the menu in index order.
        pr->insertAction(prof_t, act);
        // After the switch the sort list and the check marks are renewed, since both depend on the
        // profile.
        connect(act, &QAction::triggered, this, [this, index] {
            form1_sicher("prof_Click", [this, index] {
                profil_umschalten(index, Waypl2);
                auswahl_fuellen(sort);
                menus_aktualisieren();
            });
        });
        prof.push_back(act);
    }
    for (size_t k = 0; k < prof.size(); ++k) {
        const std::string cap = k < a.prof_caption.size() ? a.prof_caption[k] : std::string();
        // Only the first profile gets a name of its own when its caption is empty. The caption and
        // check lists may be shorter than the menu, hence the bounds tests.
        prof[k]->setText(cap.empty() && k == 0 ? QStringLiteral("Standard") : platform::to_qstring(cap));
        prof[k]->setChecked(k < a.prof_checked.size() && a.prof_checked[k]);
    }
    prof_loesch->setEnabled(a.prof_loesch_enabled);
    profil_anz->setText(platform::to_qstring(a.profil_anz));
}

// The menu has one entry more than lang_menu: entry 0 is the built-in English one and entry k
// shows lang_menu[k - 1]. With two languages in the list there are three entries, and entry 2
// shows the second.
void Form1::sprach_menu_aktualisieren() {
    const app::AppState& a = app::state();
    const size_t n = a.lang_menu.size() + 1;
    while (m_lang_sel.size() > n) {
        delete m_lang_sel.back();
        m_lang_sel.pop_back();
    }
    while (m_lang_sel.size() < n) {
        const int index = static_cast<int>(m_lang_sel.size());
        QAction* act = eintrag(m_lang, "m_lang_sel", QStringLiteral("&English"), "",
                               [this, index] { sprache_wechseln(static_cast<int16_t>(index)); });
        act->setCheckable(true);
        in_array(act, index);
        m_lang_sel.push_back(act);
    }
    for (size_t k = 1; k < m_lang_sel.size(); ++k)
        m_lang_sel[k]->setText(platform::to_qstring(a.lang_menu[k - 1]));
    // The language number in the state is the entry's index, so 0 checks English.
    for (size_t k = 0; k < m_lang_sel.size(); ++k)
        m_lang_sel[k]->setChecked(static_cast<int>(k) == a.sprache);
}

// Column captions of an empty list (the rows write their own once there are waypoints):
// name, comment, altitude, symbol, distance, position, time.
void Form1::list_headers_setzen() {
    platform::ListView& lv = model::state().Waypl2;
    // With rows present the captions are left alone, and before the columns are set up there is
    // nothing to write to.
    if (lv.Count() > 0 || lv.column_count() < 8) return;
    const int nummern[] = {1650, 180, 2345, 8266, 2220, 2650, 2260};
    for (int k = 0; k < 7; ++k)
        if (nummern[k] > 0) lv.set_header_text(k + 1, app::res_txt(nummern[k]));
}

// Runs once a second and after several commands, so it has to be harmless to repeat and must not
// disturb typing.
void Form1::anzeige_aktualisieren() {
    const model::Standins& st = model::standin();
    const model::SaveState& ss = model::save_state();
    anz->setText(platform::to_qstring(st.form1.anz));
    filnam->setText(platform::to_qstring(ss.form1_filnam));
    // The title isn't overwritten while the user is in the field, and an empty title in the state
    // doesn't wipe what is shown.
    if (!wayp_titel->hasFocus() && !ss.form1_wayp_titel.empty())
        wayp_titel->setText(platform::to_qstring(ss.form1_wayp_titel));
    if (!ss.form1_Zeit_LS.empty()) Zeit_LS->setText(platform::to_qstring(ss.form1_Zeit_LS));
    // The insert button needs both its own flag and an open routes window, as it has no route to
    // insert into otherwise.
    R_W_einfueg->setVisible(st.form1.R_W_einfueg_visible && model::state().routen_offen);
    const QString r = platform::to_qstring(st.form1.refp);
    // Written only when it differs, so the repeated calls don't keep changing the list.
    if (refp->count() > 0 && refp->itemText(0) != r) refp->setItemText(0, r);
}

// --- The lists of the window and the program state they choose ---

void Form1::lists_verbinden() {
    // currentIndexChanged also fires when code changes a list, and with -1 when a list is emptied,
    // so filling a list can run these handlers too. The index is the number the state stores,
    // which is why it is written before the command reads it.
    connect(posform, &QComboBox::currentIndexChanged, this, [this](int i) {
        geo::state().posform = static_cast<int16_t>(i);
        form1_sicher("posform_Click", [this] {
            ui::posform_Click();
            form1_listen_zeigen(*this);
            Waypl2->position_breite();
        });
    });
    connect(Datum, &QComboBox::currentIndexChanged, this, [](int i) {
        geo::state().datum = static_cast<int16_t>(i);
        form1_sicher("Datum_Click", [] { ui::Datum_Click(); });
    });
    connect(zone, &QComboBox::currentIndexChanged, this, [](int i) {
        geo::state().zone = static_cast<int16_t>(i);
        form1_sicher("zone_Click", [] { ui::zone_Click(); });
    });
    connect(sort, &QComboBox::currentIndexChanged, this,
            [this](int) { form1_sicher("sort_Click", [this] { sort_Click(); }); });
    // A new order of the marked rows moves rows in the list, so the lists are shown again after
    // the command.
    connect(sort_oben, &QCheckBox::toggled, this, [this](bool on) {
        form1_sicher("sort_oben_Click", [this, on] {
            model::standin().form1.sort_oben = on ? 1 : 0;
            ui::sort_oben_Click();
            form1_listen_zeigen(*this);
        });
    });
    connect(refp, &QComboBox::currentTextChanged, this, [](const QString& t) {
        model::standin().form1.refp = platform::from_qstring(t);
    });
    // textEdited fires only for typing, not for the setText in anzeige_aktualisieren, so showing
    // the title can't write it back.
    connect(wayp_titel, &QLineEdit::textEdited, this, [](const QString& t) {
        model::save_state().form1_wayp_titel = platform::from_qstring(t);
    });
}

// Reached from the list's signal and, when the order stays the same, straight from
// Waypl2_ColumnClick. The state has to be set before the sort runs.
void Form1::sort_Click() {
    const int order = sort->currentIndex();
    model::standin().form1.sort = static_cast<int16_t>(order);
    ui::sort_Click();
    anzeige_aktualisieren();
}

// --- Layout ---

void Form1::layout_merken() {
    layout_.clear();
    for (QObject* o : innen->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow()) continue;
        // Top comes before left here, and below height comes before width, the reverse of the
        // order in Rechteck.
        layout_.push_back({w, twips(w, w->y()), twips(w, w->x())});
    }
    design_fenster_ = {design_hoehe, design_breite};
    design_rahmen_ = {r_rahmen1.height, r_rahmen1.width};
    design_liste_ = {r_waypl2.height, r_waypl2.width};
}

// Works in two parts: first the other windows are hidden or shown, then the controls are laid out.
// An error in the first part is dropped, so the layout is still done; step records how far the
// code got, for the error report of the second.
void Form1::Form_Resize() {
    int step = 1;
    if (layout_.empty()) return;
    try {
        // The other windows follow the main window into and out of the minimised state.
        step = 2;
        if (isMinimized()) {
            // The windows are found by object name among all top-level windows, so a window that
            // was never created is simply not there.
            for (QWidget* w : QApplication::topLevelWidgets()) {
                const QString n = w->objectName();
                if (n == QLatin1String("op2") || n == QLatin1String("zeich") ||
                    n == QLatin1String("zeich_st") || n == QLatin1String("Routen"))
                    w->hide();
            }
            return;
        }
        step = 3;
        const app::AppState& a = app::state();
        // Only windows that the state counts as open come back; one the user had closed stays
        // closed.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            const QString n = w->objectName();
            if ((n == QLatin1String("Routen") && model::state().routen_offen) ||
                (n == QLatin1String("zeich_st") && a.zeich_offen) ||
                (n == QLatin1String("zeich") && a.zeich_einst.zeich_status != 0))
                w->show();
        }
        step = 4;
        // Showing the others can bring them to the front, so the main window is made active again.
        if (isVisible()) activateWindow();
    } catch (...) {
    }
    try {
        // The design size is the smallest size.
        step = 5;
        const int h = twips(innen, innen->height()), b = twips(innen, innen->width());
        if (h < design_fenster_.hoehe || b < design_fenster_.breite) {
            // The comparison is in twips, but the missing part is taken in pixels and added to the
            // outer size, so frame and menu bar needn't be known.
            const int dh = std::max(0, px_from_twips(this, design_fenster_.hoehe) - innen->height());
            const int db = std::max(0, px_from_twips(this, design_fenster_.breite) - innen->width());
            resize(width() + db, height() + dh);
            return; // the resize comes back here with the new size
        }
        step = 6;
        for (const Platz& p : layout_) {
            // A recorded control may be gone by now.
            if (!p.w) continue;
            int top = twips(p.w, p.w->y()), left = twips(p.w, p.w->x());
            // Uses the design place, not the present one, so rounding doesn't add up over many
            // resizes. With a height of 7000 the count label's 5580 becomes 6580, still 420 from
            // the bottom; with a width of 10600 a left of 6900 becomes 7900.
            if (p.top > 2500) top = h + p.top - design_fenster_.hoehe;
            if (p.left > 3500) left = b + p.left - design_fenster_.breite;
            p.w->move(px_from_twips(p.w, left), px_from_twips(p.w, top));
        }
        // The frame keeps the design's margins: it is 900 twips lower and 3000 narrower than the
        // client area, so a height of 7000 gives 6100.
        const int rh = h + design_rahmen_.hoehe - design_fenster_.hoehe;
        const int rb = b + design_rahmen_.breite - design_fenster_.breite;
        Rahmen1->resize(px_from_twips(this, rb), px_from_twips(this, rh));
        Waypl2->resize(px_from_twips(this, b + design_liste_.breite - design_fenster_.breite),
                       px_from_twips(this, h + design_liste_.hoehe - design_fenster_.hoehe));
        // Both take the new widths of the frame and the list, so these have to be resized first.
        wayp_titel->resize(Rahmen1->width(), wayp_titel->height());
        anz->resize(Waypl2->width(), anz->height());
        // A negative value means that no width was recorded yet, and then the columns are left
        // alone. Storing the new width afterwards makes the next call pass on only the further
        // change.
        if (liste_breite_ >= 0 && Waypl2->width() != liste_breite_) {
            spalten_wachsen(Waypl2->width() - liste_breite_);
            liste_breite_ = Waypl2->width();
        }
    } catch (const std::exception& e) {
        platform::report_error(e, "Form_Resize at " + std::to_string(step));
    }
}

// Shares a change of the list's width between the name and comment columns. With both visible, 300
// twips more give each 150; with the comment hidden the name gets all 300.
void Form1::spalten_wachsen(int delta_px) {
    platform::ListView& lv = model::state().Waypl2;
    if (lv.column_count() < 2 || delta_px == 0) return;
    constexpr float kleinste = 600; // twips
    const float delta = static_cast<float>(twips_from_px(Waypl2, delta_px));
    const float name = lv.header(1).width, kom = lv.header(2).width;
    // A hidden comment column stays hidden; the name column then takes it all.
    const float anteil_kom = kom > 0 ? delta / 2 : 0;
    // A column doesn't shrink below 600 twips, or below its present width if that is already less:
    // a name of 700 that should lose 200 stops at 600, while one of 500 stays at 500.
    lv.set_header_width(1, std::max(std::min(name, kleinste), name + delta - anteil_kom));
    if (kom > 0) lv.set_header_width(2, std::max(std::min(kom, kleinste), kom + anteil_kom));
    // The widths were changed only in the list's data; this carries them over to the view.
    Waypl2->apply_widths();
}

void Form1::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    Form_Resize();
}

void Form1::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    // Being minimised or restored arrives as a change of state, which the hiding and showing in
    // Form_Resize depends on.
    if (e->type() == QEvent::WindowStateChange) Form_Resize();
}

// --- Keys and mouse ---

void Form1::keyReleaseEvent(QKeyEvent* e) {
    form1_sicher("Form_KeyUp",
                 [&] { Form_KeyUp(form1_key_code(e->key()), form1_shift_state(e->modifiers())); });
    QMainWindow::keyReleaseEvent(e);
}

void Form1::Form_KeyUp(int key_code, int shift) {
    if (key_code == 117 && shift == 2) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            const QString n = w->objectName();
            // The drawing control window has priority; the routes window is brought forward only
            // when that one isn't open.
            if ((app::state().zeich_offen && n == QLatin1String("zeich_st")) ||
                (!app::state().zeich_offen && model::state().routen_offen && n == QLatin1String("Routen"))) {
                w->activateWindow();
                return;
            }
        }
    } else if (key_code == 70 && shift == 2) {
        ui::suchen_Click(); // the search dialog
    }
}

// Turns several key combinations into one command number for edit_befehl. Key 45 gives copy (67)
// with shift state 2 and paste (86) with 1, while 8 and 46 both delete whatever the shift state.
// Other keys give 0 and do nothing, as does a missing hook.
void Form1::Waypl2_KeyUp(int key_code, int shift) {
    int befehl = 0;
    if (key_code == 8 || key_code == 46) befehl = 46;             // delete the marked ones
    else if ((key_code == 67 && shift == 2) || (key_code == 45 && shift == 2)) befehl = 67; // copy
    else if ((key_code == 86 && shift == 2) || (key_code == 45 && shift == 1)) befehl = 86; // paste
    else if (key_code == 88 && shift == 2) befehl = 88;           // cut
    else if (key_code == 65 && shift == 2) befehl = 65;           // mark all
    if (befehl != 0 && edit_befehl) edit_befehl(befehl);
}

void Form1::mouseMoveEvent(QMouseEvent* e) {
    form1_sicher("Form_MouseMove", [this] { Form_MouseMove(); });
    QMainWindow::mouseMoveEvent(e);
}

// Brings a window to the front as the mouse moves, depending on vorne_modus: 2 names this window
// with a value of 0.5, 1 passes window 2 with 0, and other values do nothing. While job_fenster is
// 1 nothing happens and the value is kept.
void Form1::Form_MouseMove() {
    app::JobState& j = app::jobs();
    if (j.job_fenster == 1) return;
    j.job_fenster = 0;
    switch (app::state().vorne_modus) {
    case 2: model::form_front_delayed("Form1", 0.5); break;
    case 1: model::form_front_delayed(2, 0); break;
    default: break;
    }
}

void Form1::Waypl2_MouseMove(float x_twips) {
    // Kept for Waypl2_BeforeLabelEdit, which compares it with a column width, also in twips.
    maus_x_ = x_twips;
    Form_MouseMove();
}

// innen and Rahmen1 lie over the window and get the mouse events in its place. The events are only
// watched, not consumed, so the widgets still handle them.
bool Form1::eventFilter(QObject* o, QEvent* e) {
    if (o == innen || o == Rahmen1) {
        if (e->type() == QEvent::MouseMove) form1_sicher("Form_MouseMove", [this] { Form_MouseMove(); });
        if (e->type() == QEvent::MouseButtonRelease) Waypl2->setFocus(); // Form_Click, Rahmen1_Click
    }
    return QMainWindow::eventFilter(o, e);
}

// Notes which waypoint a click chose. The row's key is one character followed by the waypoint's
// index, so Mid from position 2 leaves the number: a key ending in 12 after its first character
// gives 12. Rows count from 1, and nothing is chosen while waypl_sperre is set.
void Form1::Waypl2_ItemClick(long pos) {
    if (formats::state().waypl_sperre) return;
    model::ModelState& m = model::state();
    const platform::ListView& lv = m.Waypl2;
    if (pos < 1 || pos > lv.Count()) return;
    m.wayp_akt = static_cast<int32_t>(platform::Val(platform::Mid(lv.Key(pos), 2)));
    // wayp_big_timer_Timer renews the count half a second or more after this time.
    m.klick_zeit = uhr();
}

void Form1::Waypl2_Click() {
    try {
        if (!formats::state().waypl_sperre) {
            model::wp_count_show();
            anzeige_aktualisieren();
        }
    } catch (...) {
    }
}

// Qt presses a default button on Enter only in dialogs. In this main window the flag alone
// wouldn't do it, so the index is also kept for default_button_druecken.
void Form1::Edit_w_default_setzen(int index) {
    edit_w_default = index;
    for (auto& [i, b] : Edit_w) b->setDefault(i == index);
}

// Uses click(), so the key takes the same way as the mouse; a disabled button is left alone.
void Form1::default_button_druecken() {
    const auto b = Edit_w.find(edit_w_default);
    if (b != Edit_w.end() && b->second->isEnabled()) b->second->click();
}

// With the routes window open and Quick set, the waypoint goes into the route. Otherwise a comment
// that begins with ">" is opened as a link, and any other waypoint goes to the editor.
void Form1::Waypl2_DblClick() {
    model::ModelState& m = model::state();
    if (m.routen_offen && model::routen_fenster().Quick) {
        // Quick insert: the waypoint goes into the current route.
        model::route_insert_wps(0);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("Routen")) w->activateWindow();
        return;
    }
    // wayp_akt comes from the last click, and the list may have become shorter since.
    if (m.wayp_akt < 0 || m.wayp_akt > m.wayp_max) return;
    std::string kom = m.wayp[static_cast<size_t>(m.wayp_akt)].comment;
    if (platform::Left(kom, 1) != ">") {
        editor_oeffnen();
        return;
    }
    link_oeffnen_sicher(kommentar_link(kom), false, link_oeffnen);
}

// The list's context menu is the edit menu itself, so the entries and their state are the same in
// both places.
void Form1::Waypl2_MouseDown(int button, const QPoint& global) {
    if (button != 2) return;
    emit bbb->aboutToShow();
    bbb->popup(global);
}

// Editing in the list is only for the name, so the last mouse position has to be within the first
// column. It is refused too while marked rows are sorted to the top.
bool Form1::Waypl2_BeforeLabelEdit() {
    const platform::ListView& lv = model::state().Waypl2;
    if (lv.column_count() >= 1 && maus_x_ > lv.header(1).width) return false;
    if (sort_oben->isChecked()) return false;
    return true;
}

// Renames a waypoint after its label was edited. False rejects the text: no focused row, an empty
// or unchanged name, or a key that leads to no waypoint. On success the routes that refer to the
// old name are changed as well.
bool Form1::Waypl2_AfterLabelEdit(const std::string& neu) {
    model::ModelState& m = model::state();
    platform::ListView& lv = m.Waypl2;
    const long pos = lv.focus() > 0 ? lv.focus() : 0;
    if (pos < 1) return false;
    const std::string alt = lv.Text(pos);
    // The text is first turned into a name the receiver can take and then cut to its length, so
    // what remains may be empty or equal to the old name.
    std::string name = platform::Left(app::gps_name(neu, 0), app::state().gps_name_len);
    if (name.empty() || name == alt) return false;
    const int32_t i = static_cast<int32_t>(platform::Val(platform::Mid(lv.Key(pos), 2)));
    if (i < 0 || i > m.wayp_max) return false;
    model::wayp_rec& w = m.wayp[static_cast<size_t>(i)];
    // May change the name so that it differs from those of other waypoints; everything after this
    // uses the result, not the typed text.
    model::name_eindeutig(name, w.comment, i, "");
    w.name = name;
    m.wayp_geaendert = true;
    // The index still knows the old name and has to be dropped before the new key is worked out.
    model::wayp_index_invalidate();
    // Routes that hold the old name as a key follow the new key.
    const std::string neuer_key = model::wayp_key(i);
    std::string nummern;
    for (int32_t r = 0; r <= m.route_max; ++r) {
        model::route_rec& rt = m.route[static_cast<size_t>(r)];
        std::vector<std::string> keys = model::dollar_items(rt.keys);
        bool geaendert = false;
        for (std::string& k : keys) {
            if (k == alt) {
                k = neuer_key;
                // Route numbers are shown from 1: changes in routes 0 and 2 give ",1,3", and the
                // message leaves out the first comma. A route that holds the name twice is listed
                // twice.
                nummern += "," + std::to_string(r + 1);
                geaendert = true;
            }
        }
        if (geaendert) rt.keys = model::dollar_join(keys);
    }
    if (!nummern.empty()) {
        platform::MsgBox(app::res_txt(4320, alt, nummern.substr(1), neuer_key), platform::vbExclamation);
        model::Route_set_W_Liste(1);
    }
    // The row shows the name the waypoint got, not the text as typed.
    lv.set_text(pos, w.name);
    return true;
}

void Form1::Waypl2_ColumnClick(int header) {
    // Gives for each sort order the column it sorts by, counted from 0: order 2 has 1, which is
    // header 2. Eight orders share column 4, the distance.
    static const int spalte_der_ordnung[14] = {0, 3, 1, 2, 4, 4, 4, 6, 5, 5, 4, 4, 4, 4};
    const int vorher = sort->currentIndex();
    const bool abstand = vorher >= 0 && vorher < 14 && spalte_der_ordnung[vorher] == 4;
    // When one of the distance orders is active, a click on that header keeps it instead of
    // falling back to order 4: order 10 stays 10 and the list is only sorted anew.
    if (!(abstand && header == 5)) {
        int neu = 0;
        switch (header) {
        case 2: neu = 2; break;
        case 3: neu = 3; break;
        case 4: neu = 1; break;
        case 5: neu = 4; break;
        // Repeated clicks on the position header switch between orders 8 and 9.
        case 6: neu = vorher == 8 ? 9 : 8; break;
        case 7: neu = 7; break;
        default: neu = 0; break;
        }
        if (neu < sort->count()) sort->setCurrentIndex(neu);
    }
    // Selecting the order already set sends no signal, so the sort is started by hand; after a
    // real change the signal has already done it.
    if (sort->currentIndex() == vorher) sort_Click();
}

void Form1::wayp_big_timer_Timer() {
    const app::AppState& a = app::state();
    model::ModelState& m = model::state();
    if (a.zeich_offen) {
        const auto top = static_cast<int16_t>(model::route_standin().zeich_st.routen_m_top);
        // The colours are shown again only when the value changed, not once a second.
        if (top != routen_m_top_) {
            routen_m_top_ = top;
            model::route_colors_show();
        }
    }
    if (m.routen_offen && model::routen_fenster().route_zieh_zeile == -1)
        model::route_liste_pos(-1);
    if (m.klick_zeit != 0) {
        const double jetzt = uhr();
        // The second test covers midnight: a click at 86399.9 is never reached again by a clock
        // that restarts at 0, but a value more than 10 s below it shows the jump.
        if (jetzt >= m.klick_zeit + 0.5 || jetzt < m.klick_zeit - 10) model::wp_count_show();
    }
    anzeige_aktualisieren();
}

// --- Drag and drop ---


bool Form1::datei_drag_ok(const std::vector<std::string>& dateien) const {
    // Only the first file decides; the others aren't looked at. Nothing is taken while foto_aktiv
    // is set.
    if (app::state().foto_aktiv || dateien.empty()) return false;
    const std::string& f = dateien.front();
    return form1_endung(f, ".gpx") || form1_endung(f, ".t") || form1_endung(f, ".wp");
}

void Form1::dragEnterEvent(QDragEnterEvent* e) {
    // Data without file addresses is left to the base class.
    if (!e->mimeData()->hasUrls()) return QMainWindow::dragEnterEvent(e);
    if (datei_drag_ok(lokale_dateien(e->mimeData()))) {
        // Copying is asked for, so the source has no reason to remove the file after the drop.
        e->setDropAction(Qt::CopyAction);
        e->accept();
    } else {
        e->ignore();
    }
}

void Form1::dragMoveEvent(QDragMoveEvent* e) {
    if (!e->mimeData()->hasUrls()) return QMainWindow::dragMoveEvent(e);
    // Tested again for the moves, since each drag event carries its own acceptance.
    if (datei_drag_ok(lokale_dateien(e->mimeData()))) {
        e->setDropAction(Qt::CopyAction);
        e->accept();
    } else {
        e->ignore();
    }
}

void Form1::dropEvent(QDropEvent* e) {
    // The names are copied out first, because the data belong to the event.
    const std::vector<std::string> dateien = lokale_dateien(e->mimeData());
    if (app::state().foto_aktiv) {
        e->ignore();
        return;
    }
    e->setDropAction(Qt::CopyAction);
    // Accepted before the files are read, so the answer to the source doesn't depend on how
    // reading them ends.
    e->accept();
    form1_sicher("Form_OLEDragDrop", [&] { datei_drop(dateien); });
}

bool Form1::event(QEvent* e) {
    const bool r = QMainWindow::event(e);
    // Runs after the base class has handled the activation, so Form_Activate finds the window
    // already active.
    if (e->type() == QEvent::WindowActivate) form1_sicher("Form_Activate", [this] { Form_Activate(); });
    return r;
}

} // namespace ui

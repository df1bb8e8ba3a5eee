/*
 * Edits the receiver settings directly in app::state(): each handler stores its value at once, and
 * OK writes the settings out and refreshes the main list. Form_Activate is the centre: it
 * identifies the receiver and then fills the controls from the state. Filling a list runs that
 * list's handler, and the port and protocol handlers call Form_Activate again, so the functions
 * nest; a list reports only a changed index, which lets the nesting settle. Form_Load must have
 * filled the lists before the first activation.
 */
#include "ui/gps/garmin_prop.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>

#include <filesystem>

#include "app/ini.h"
#include "app/link.h"
#include "app/profile_settings.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/tracelog.h"
#include "gps/ident.h"
#include "gps/link.h"
#include "gps/state.h"
#include "model/list_rows.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/number.h"
#include "platform/text.h"
#include "ui/main/form1.h"
#include "ui/main/form1_files.h"
#include "ui/main/form1_list.h"
#include "ui/dialogs/selfold.h"
#include "ui/base/translation.h"
#include "ui/base/twips.h"

namespace ui {

namespace {

constexpr int txt_keine_antwort = 1110;
constexpr int txt_empfaenger_am_port = 1120;
constexpr int txt_port_waehlen = 1130;
constexpr int txt_zeichensatz = 1446;
constexpr int txt_alle_zeichen = 1447;
constexpr int txt_keine_symbole = 1490;
constexpr int txt_symbole_neu_lesen = 1510;
constexpr int txt_protokoll_unbekannt = 2720;

constexpr uint32_t gelb = 0x0000FFFF;            // red 255, green 255, blue 0
constexpr uint32_t fenster_farbe = 0x80000005;   // the system's window (text field) colour
// Kept in gps_port beside the serial port numbers 1 to 16; 0 there means that no port is chosen.
constexpr int16_t port_usb = 100;

// The position in this table is stored as gps_pos_protokoll, so the order must stay as it is.
const char* const pos_eintraege[] = {
    "Garmin (GRMN)",
    "NMEA 0183 2.0   4800 baud",
    "NMEA 0183 2.0   9600 baud",
    "NMEA 0183 2.0  19200 baud",
    "NMEA 0183 2.0  38400 baud",
    "NMEA 0183 2.0  57600 baud",
    "NMEA 0183 2.0 115200 baud",
    "NMEA 0183 2.0 128000 baud",
};
// The position decides gps_protokoll: entry 0 gives 0, entry 1 gives -2, and entries 2 to 8 give 1
// to 7. A new entry in between would shift the saved values, and f_wp_Click and Form_Activate both
// rely on this order.
const char* const wp_eintraege[] = {
    "Garmin (GRMN)",
    "GPX file (Smartphone)",
    "Magellan USB or 4800 baud",
    "Magellan   9600 baud",
    "Magellan  19200 baud",
    "Magellan  38400 baud",
    "Magellan  57600 baud",
    "Magellan 115200 baud",
    "Magellan 128000 baud",
};

QRect tw(const QWidget* w, int x, int y, int b, int h) {
    return QRect(px_from_twips(w, x), px_from_twips(w, y), px_from_twips(w, b), px_from_twips(w, h));
}

QString q(const std::string& s) { return platform::to_qstring(s); }

// A yellow label: opaque shows the yellow background, transparent hides it.
void hintergrund(QLabel* l, bool opak) {
    // The property is what hervorgehoben reads back, so the state must be changed through this
    // function and not by the fill flag alone.
    l->setProperty("opak", opak);
    l->setAutoFillBackground(opak);
    if (opak) {
        QPalette p = l->palette();
        p.setColor(QPalette::Window, to_qcolor(gelb));
        l->setPalette(p);
    }
}

QLabel* gelbes_label(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    hintergrund(l, false);
    return l;
}

// Holds the replacement for the folder chooser. While it is empty, Pfad_GotFocus uses
// selfold_waehlen.
Garmin_prop::OrdnerWahl& ordner_wahl() {
    static Garmin_prop::OrdnerWahl fn;
    return fn;
}

// When the last folder choice ended (none yet in this run).
std::optional<std::chrono::steady_clock::time_point>& letzte_wahl() {
    // Static, because each opening builds a new dialog object and the time has to outlast it.
    static std::optional<std::chrono::steady_clock::time_point> t;
    return t;
}

// The error code version of is_directory is used, so a path that cannot be examined counts as not
// there instead of throwing. An empty path is not there either.
bool ordner_da(const std::string& pfad) {
    std::error_code ec;
    return !pfad.empty() && std::filesystem::is_directory(platform::utf8_from_cp1252(pfad), ec);
}

} // namespace

// Only builds the path, in the system's notation; the folder is not created.
std::string gpx_ordner_standard() {
    return platform::from_qstring(QDir::toNativeSeparators(QDir::homePath() + "/GPS"));
}

// Hands back the former chooser, so that a caller can put it back later. It is moved out before
// the new one takes its place.
Garmin_prop::OrdnerWahl Garmin_prop::set_ordner_wahl(OrdnerWahl fn) {
    OrdnerWahl vorher = std::move(ordner_wahl());
    ordner_wahl() = std::move(fn);
    return vorher;
}

// Builds all controls at fixed places given in twips, connects them and calls Form_Load last,
// since that fills lists and measures labels which must exist by then.
Garmin_prop::Garmin_prop(QWidget* parent) : QDialog(parent) {
    setObjectName("Garmin_prop");
    set_tag(this, "1400");
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(px_from_twips(this, 9120), px_from_twips(this, 6720));

    const auto gruppe = [this](const char* name, const char* tag, const QRect& r) {
        auto* g = new QGroupBox(this);
        g->setObjectName(name);
        set_tag(g, tag);
        g->setGeometry(r);
        return g;
    };
    const auto liste = [](QWidget* p, const char* name, const QRect& r) {
        auto* c = new QComboBox(p);
        c->setObjectName(name);
        c->setGeometry(r);
        return c;
    };
    const auto kasten = [](QWidget* p, const char* name, const char* tag, const QRect& r) {
        auto* c = new QCheckBox(p);
        c->setObjectName(name);
        set_tag(c, tag);
        c->setGeometry(r);
        return c;
    };
    // Makes one row of caption and number field and stores both pointers through the references.
    // The field starts 30 twips higher and is 30 twips taller than its caption.
    const auto zeile = [this](QWidget* p, QLabel*& l, QLineEdit*& e, const char* lname, const char* ename,
                              const char* tag, int y) {
        l = new QLabel(p);
        l->setObjectName(lname);
        set_tag(l, tag);
        l->setGeometry(tw(this, 120, y, 2640, 285));
        e = new QLineEdit(p);
        e->setObjectName(ename);
        e->setGeometry(tw(this, 2880, y - 30, 1200, 315));
    };

    // Transfer protocol, with the identification or the GPX folder.
    Frame1 = gruppe("Frame1", "1460", tw(this, 120, 120, 4440, 2640));
    f_wp = liste(Frame1, "f_wp", tw(this, 120, 300, 4200, 315));
    msg = gelbes_label(Frame1, "msg");
    msg->setGeometry(tw(this, 120, 720, 4200, 1800));
    msg->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // Pfad_Label and Pfad lie over the area of msg. Only one of the two groups may be visible, and
    // f_wp_Click switches between them.
    Pfad_Label = gelbes_label(Frame1, "Pfad_Label");
    set_tag(Pfad_Label, "1461");
    Pfad_Label->setGeometry(tw(this, 120, 720, 4200, 285));
    Pfad = liste(Frame1, "Pfad", tw(this, 120, 1050, 4200, 315));
    Pfad->setEditable(true);
    // An editable combo box has a line edit of its own, and the focus may arrive at either object,
    // so both are watched.
    Pfad->installEventFilter(this);
    if (Pfad->lineEdit()) Pfad->lineEdit()->installEventFilter(this);
    Pfad_Label->hide();
    Pfad->hide();

    Frame4 = gruppe("Frame4", "620", tw(this, 120, 2880, 4440, 780));
    Port = liste(Frame4, "Port", tw(this, 120, 300, 4200, 315));

    Frame3 = gruppe("Frame3", "1466", tw(this, 120, 3780, 4440, 1500));
    f_pos = liste(Frame3, "f_pos", tw(this, 120, 300, 4200, 315));
    Label7 = gelbes_label(Frame3, "Label7");
    set_tag(Label7, "1516");
    Label7->setGeometry(tw(this, 120, 720, 4200, 600));
    hintergrund(Label7, true);
    Label7->hide();

    alt_kom = kasten(this, "alt_kom", "1445", tw(this, 240, 5400, 4320, 285));

    Frame2 = gruppe("Frame2", "1410", tw(this, 4680, 120, 4320, 5880));
    zeile(Frame2, Label2, mwp, "Label2", "mwp", "260", 360);
    zeile(Frame2, Label5, mprox, "Label5", "mprox", "1430", 760);
    zeile(Frame2, Label3, mrou, "Label3", "mrou", "1450", 1160);
    zeile(Frame2, Label4, mwp_rou, "Label4", "mwp_rou", "1440", 1560);
    zeile(Frame2, Label1, mtrack, "Label1", "mtrack", "1420", 1960);
    zeile(Frame2, Label10, mtrackss, "Label10", "mtrackss", "1421", 2360);
    zeile(Frame2, Label6, mtracks, "Label6", "mtracks", "1422", 2760);
    zeile(Frame2, Label9, mnaml, "Label9", "mnaml", "1435", 3160);
    Zeichen = liste(Frame2, "Zeichen", tw(this, 120, 3560, 3960, 315));
    Label11 = new QLabel(Frame2);
    Label11->setObjectName("Label11");
    set_tag(Label11, "1491");
    Label11->setGeometry(tw(this, 120, 3990, 2640, 285));
    msymb = liste(Frame2, "msymb", tw(this, 2880, 3960, 1200, 315));
    r_unique = kasten(Frame2, "r_unique", "1441", tw(this, 120, 4440, 4080, 285));
    AVD = kasten(Frame2, "AVD", "1442", tw(this, 120, 4800, 4080, 285));
    Lokalz = kasten(Frame2, "Lokalz", "1443", tw(this, 120, 5160, 4080, 285));

    Command1 = new QPushButton(this);
    Command1->setObjectName("Command1");
    set_tag(Command1, "30");
    Command1->setDefault(true);
    Command1->setGeometry(tw(this, 7785, 6180, 1215, 375));

    // List choices.
    connect(Port, &QComboBox::currentIndexChanged, this, [this] { Port_Click(); });
    connect(f_wp, &QComboBox::currentIndexChanged, this, [this] { f_wp_Click(); });
    connect(f_pos, &QComboBox::currentIndexChanged, this, [this] { f_pos_Click(); });
    connect(msymb, &QComboBox::currentIndexChanged, this, [this] { msymb_Click(); });
    connect(Zeichen, &QComboBox::currentIndexChanged, this, [this] { Zeichen_Click(); });
    // Check boxes: each sets its option to whether it is checked.
    const auto option = [this](QCheckBox* c, bool app::AppState::*ziel) {
        connect(c, &QCheckBox::toggled, this, [ziel](bool an) { app::state().*ziel = an; });
    };
    option(alt_kom, &app::AppState::gps_hoehe_kom);
    option(Lokalz, &app::AppState::gps_lokalzeit);
    option(AVD, &app::AppState::gps_avd);
    option(r_unique, &app::AppState::gps_routen_eindeutig);
    // Number fields.
    const auto zahl = [this](QLineEdit* e, int16_t app::AppState::*ziel, bool ganz) {
        connect(e, &QLineEdit::textChanged, this, [this, e, ziel, ganz] { zahl_feld(e, app::state().*ziel, ganz); });
    };
    zahl(mwp, &app::AppState::gps_max_wp, true);
    zahl(mrou, &app::AppState::gps_max_routen, true);
    zahl(mprox, &app::AppState::gps_max_prox, false);
    zahl(mwp_rou, &app::AppState::gps_wp_pro_route, false);
    zahl(mtrack, &app::AppState::gps_max_trackp, false);
    zahl(mtracks, &app::AppState::gps_max_trackp_gesp, false);
    connect(mnaml, &QLineEdit::textChanged, this, [this] { mnaml_Change(); });
    connect(mtrackss, &QLineEdit::textChanged, this, [this] { mtrackss_Change(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    Form_Load();
}

void Garmin_prop::Form_Load() {
    const app::AppState& a = app::state();
    // Remembered for reject, which puts it back when the dialog is closed with a length that is
    // too short.
    name_len_vorher_ = a.gps_name_len;
    if (const QScreen* sc = QGuiApplication::primaryScreen()) {
        const QRect r = sc->geometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
    form_sprache(this);
    // Filling a list selects its first entry; the lists start without a choice and without
    // running their handlers.
    const QSignalBlocker b1(f_pos), b2(f_wp), b3(Zeichen), b4(Port), b5(msymb);
    for (const char* e : pos_eintraege) f_pos->addItem(e);
    for (const char* e : wp_eintraege) f_wp->addItem(e);
    // Entry i is stored as -i in gps_zeichensatz, so the order matters. The last literal is split
    // because a hex escape would otherwise swallow the digits 0 and 9 that follow it.
    for (const char* satz : {"AZ09-", "AZ09- +", "AZaz09- +", "AZaz\xe4\xf6\xfc" "09- +"})
        Zeichen->addItem(q(app::res_txt(txt_zeichensatz, satz)));
    Zeichen->addItem(q(app::res_txt(txt_zeichensatz, app::res_txt(txt_alle_zeichen))));
    // The ports: USB (and receivers that show as a drive), then the serial devices that
    // exist, each by its device name; the configured port also when its device is missing,
    // so that the list can show it.
    Port->addItem("USB / WLAN", int{port_usb});
    // The device number goes into the item data, since gaps in the devices make list position and
    // port number differ. A configured port without a device name is shown as COM and its number.
    for (int n = 1; n <= 16; ++n) {
        const std::string geraet = gps::com_geraet(n);
        std::error_code ec;
        if (n == a.gps_port || (!geraet.empty() && std::filesystem::exists(geraet, ec)))
            Port->addItem(q(geraet.empty() ? "COM" + std::to_string(n) : geraet), n);
    }
    msymb->addItem(q(app::res_txt(txt_keine_symbole)));
    msymb->addItem("16");
    msymb->addItem(">16");
    // The first entry added became the current one. This takes the choice away while the signals
    // are still blocked, so that the first activation counts as a change and runs the handlers.
    for (QComboBox* c : {f_pos, f_wp, Zeichen, Port, msymb}) c->setCurrentIndex(-1);
    // The entry for no symbols in the chosen language, whole; to the left it may reach the
    // end of its caption's text.
    ganz_zeigen(msymb, Label11->x() + Label11->sizeHint().width() + px_from_twips(this, 120));
    set_back_color(mnaml, fenster_farbe);
}

// Reads the property set by hintergrund, not the painted colour.
bool Garmin_prop::hervorgehoben(const QLabel* l) { return l->property("opak").toBool(); }

// Translates a list position into a port number. If only devices 3 and 5 exist, position 2 gives
// 5. A position outside the list gives 0, the value for no port.
int16_t Garmin_prop::port_des_eintrags(int i) const {
    if (i < 0 || i >= Port->count()) return 0;
    return static_cast<int16_t>(Port->itemData(i).toInt());
}

// A running Form_Activate counts as visible, so the handlers it sets off behave as in the open
// window even before it is shown.
bool Garmin_prop::sichtbar() const { return isVisible() || aktivierung_ > 0; }

// Asks the receiver who it is, then writes the state into the controls. The identification comes
// first because it decides which fields are enabled and what msg says. Writing a number field runs
// its handler, which stores the same number again.
void Garmin_prop::Form_Activate() {
    // A counter and not a flag, because the handlers of the lists can call this function again
    // before it ends.
    ++aktivierung_;
    try {
        app::AppState& a = app::state();
        const gps::GpsState& st = gps::state();
        if (app::trace_log()) {
            gps::trace_leer();
            gps::trace_zeit(" receiver properties command");
        }
        // Without a port there is nobody to ask: the window itself says to choose one.
        if (a.gps_port != 0) app::port_freigeben();
        std::string ident = a.gps_port == 0 ? std::string() : gps::garmin_ident(-1);
        bool massenspeicher = false;
        // Only the Garmin protocol on the USB port gets further attempts. An answer to the call
        // with 4 is used as the name; if only the call with 1 answers, a fixed name stands in.
        // Either way the receiver is treated as mass storage.
        if (ident.empty() && a.gps_protokoll == 0 && a.gps_port == port_usb) {
            ident = gps::garmin_ident(4);
            if (ident.empty()) {
                if (!gps::garmin_ident(1).empty()) {
                    ident = "Garmin USB Mass storage receiver";
                    massenspeicher = true;
                }
            } else {
                massenspeicher = true;
            }
        }
        bool track_kopf = true;
        hintergrund(msg, false);
        // The device the port opens, as the user knows it from the system.
        const std::string port_text = a.gps_port == port_usb ? "USB" : " " + gps::com_geraet(a.gps_port);
        if (ident.empty()) {
            hintergrund(msg, true);
            if (a.gps_port != 0)
                ident = app::res_txt(txt_empfaenger_am_port, app::res_txt(txt_keine_antwort), port_text);
            else
                ident = app::res_txt(txt_keine_antwort) + "\r\n" + app::res_txt(txt_port_waehlen);
        } else if (massenspeicher) {
            // A changed choice runs msymb_Click, which stores 2 in gps_symbolsatz. The general
            // assignment below then selects the same entry again.
            msymb->setCurrentIndex(2);
        } else if (a.gps_protokoll == 0) {
            const gps::ProtTable& p = st.prot;
            // Known means that the first value is 1 or 2 and the second is 10 or 11. With 1 and 10
            // the text stays plain; with 1 and 12 the remark is added and the label turns yellow.
            const bool unbekannt = (p(-1, -1) != 1 && p(-1, -1) != 2) || (p(0, -1) != 10 && p(0, -1) != 11);
            // Both conditions must hold, 301 together with 310 or 312. Otherwise the fields for
            // the number of tracks and the saved track points are disabled below.
            track_kopf = p(3, -1) == 301 && (p(3, 0) == 310 || p(3, 0) == 312);
            ident = "GPS " + app::res_txt(txt_empfaenger_am_port, ident, port_text) + "\r\nID " +
                    std::to_string(p(-1, 1)) + (p(-1, 0) != 0 ? "G" : "L");
            if (unbekannt) {
                ident += ". " + app::res_txt(txt_protokoll_unbekannt);
                hintergrund(msg, true);
            }
        } else {
            ident = "GPS " + app::res_txt(txt_empfaenger_am_port, ident, port_text);
        }

        // A symbol set the list cannot show (the profile allows more sets) leaves the list
        // without a choice and the setting as it is.
        msymb->setCurrentIndex(a.gps_symbolsatz >= 0 && a.gps_symbolsatz <= 2 ? a.gps_symbolsatz : -1);
        // The fields follow what the receiver can do. The altitude option runs the other way: it
        // is offered only when the receiver does not transfer an altitude itself.
        Label5->setEnabled(st.gps_hat_prox != 0);
        mprox->setEnabled(st.gps_hat_prox != 0);
        mprox->setText(QString::number(a.gps_max_prox));
        alt_kom->setEnabled(st.gps_hat_hoehe == 0);
        alt_kom->setChecked(a.gps_hoehe_kom);
        AVD->setEnabled(st.gps_hat_avd != 0);
        AVD->setChecked(a.gps_avd);
        Lokalz->setChecked(a.gps_lokalzeit);
        // The setting is zero or negative: -3 selects entry 3. A value with no matching entry
        // leaves the list without a choice.
        Zeichen->setCurrentIndex(-a.gps_zeichensatz >= 0 && -a.gps_zeichensatz < Zeichen->count() ? -a.gps_zeichensatz
                                                                                                   : -1);
        mwp->setText(QString::number(a.gps_max_wp));
        mrou->setText(QString::number(a.gps_max_routen));
        mwp_rou->setText(QString::number(a.gps_wp_pro_route));
        r_unique->setChecked(a.gps_routen_eindeutig);
        mtrack->setText(QString::number(a.gps_max_trackp));
        mtracks->setText(QString::number(a.gps_max_trackp_gesp));
        mtrackss->setText(QString::number(a.gps_max_tracks));

        Frame3->setEnabled(!massenspeicher);
        f_pos->setEnabled(!massenspeicher);

        int eintrag = 0;
        // USB is entry 0. A serial port is looked up by its item data, because its position
        // depends on which devices exist.
        if (a.gps_port != port_usb) {
            const int i = Port->findData(int{a.gps_port});
            eintrag = i >= 0 ? i : 0;
        }
        Port->setCurrentIndex(eintrag);

        msg->setText(q(ident));
        // Runs mnaml_Change, which also sets the colour of the field and enables or disables OK.
        mnaml->setText(QString::number(a.gps_name_len));

        // The reverse of the table in f_wp_Click: protocol 3 selects entry 4, Magellan 19200 baud,
        // and -2 selects the GPX entry. Other values fall back to Garmin.
        if (a.gps_protokoll >= 1 && a.gps_protokoll <= 7) f_wp->setCurrentIndex(a.gps_protokoll + 1);
        else if (a.gps_protokoll == -2) f_wp->setCurrentIndex(1);
        else f_wp->setCurrentIndex(0);
        f_pos->setCurrentIndex(a.gps_pos_protokoll >= 0 && a.gps_pos_protokoll < f_pos->count() ? a.gps_pos_protokoll
                                                                                                : -1);

        const bool tracks = !massenspeicher && track_kopf;
        for (QWidget* w : {static_cast<QWidget*>(Label10), static_cast<QWidget*>(Label6),
                           static_cast<QWidget*>(mtracks), static_cast<QWidget*>(mtrackss)})
            w->setEnabled(tracks);
        // Filling msymb above may have set this flag through msymb_Click. Cleared here, it stands
        // only for a choice made after the last filling.
        symbolsatz_gewaehlt_ = false;
    } catch (const std::exception& e) {
        platform::MsgBox(std::string(e.what()) + " in gar_ident_click", platform::vbCritical);
    }
    // Stands after the try block, so the count is taken back after a reported error too.
    --aktivierung_;
}

// Stores the port, closes the link if the new port is a serial one, and identifies anew. Without a
// choice nothing happens.
void Garmin_prop::Port_Click() {
    const int i = Port->currentIndex();
    if (i < 0) return;
    app::AppState& a = app::state();
    a.gps_port = port_des_eintrags(i);
    if (a.gps_port != port_usb) {
        gps::link_oeffnen(false);
        a.garmin_CommPort = a.gps_port;
    }
    // Written at once and not on OK, so the new port stays in the profile however the dialog is
    // closed.
    app::ini_write(a.profil, "Port", " " + std::to_string(a.gps_port));
    Form_Activate();
}

// Stores the protocol and brings the port, menus, position protocol and folder fields in line with
// it. Selecting an entry in here can run this handler or Port_Click again before the outer call
// goes on.
void Garmin_prop::f_wp_Click() {
    app::AppState& a = app::state();
    if (f_wp->currentIndex() < 0) return;
    // Step by step; an error in one step does not stop the next.
    const auto schritt = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception&) {
        }
    };
    schritt([&] {
        // The entries after 2 are pure baud rates and make no sense on USB. Entry 5 becomes entry
        // 2 there, so the protocol is 1 and not 4.
        if (f_wp->currentIndex() > 2 && a.gps_port == port_usb) f_wp->setCurrentIndex(2);
    });
    // Read only now, because the step before may have moved the choice.
    const int eintrag = f_wp->currentIndex();
    const int16_t vorher = a.gps_protokoll;
    a.gps_protokoll = static_cast<int16_t>(eintrag == 0 ? 0 : eintrag == 1 ? -2 : eintrag - 1);
    if (a.gps_protokoll != vorher) {
        // A port left open by the other protocol keeps its rate, and what came over it belongs
        // to that protocol: the identification below opens the port anew, with nothing received.
        schritt([] { gps::link_oeffnen(false); });
        gps::empfang_leeren();
    }
    schritt([&] {
        app::AppState::ProfilMenus& m = a.profil_menus;
        m.gar_off_enabled = a.gps_protokoll == 0;
        m.R_Garmin_Lesen_enabled = a.gps_protokoll >= 0;
        if (a.zeich_offen) {
            m.zeich_st_gar_off_enabled = a.gps_protokoll == 0;
            m.zeich_st_akt_pos_enabled = a.gps_protokoll == 0 || a.gps_protokoll == -1;
        }
        if (Form1* f = form1()) f->menus_aktualisieren();
    });
    schritt([&] {
        // The tables are built so that the rates match: protocol 3, Magellan 19200 baud, selects
        // position entry 3, NMEA at 19200 baud. The GPX protocol is negative and leaves the
        // position list alone.
        if (sichtbar() && a.gps_protokoll >= 0) f_pos->setCurrentIndex(a.gps_protokoll);
    });
    schritt([&] {
        // GPX files need no serial port, so the first entry, USB / WLAN, is selected; the list is
        // locked further down.
        if (eintrag == 1) Port->setCurrentIndex(0);
    });
    schritt([&] { Form_Activate(); });
    schritt([&] {
        if (eintrag == 1) {
            Port->setEnabled(false);
            msg->hide();
            Pfad->show();
            Pfad_Label->show();
            std::string ordner = app::ini_read(a.profil, "Path_GPX");
            if (ordner.empty()) ordner = gpx_ordner_standard();
            Pfad->setEditText(q(ordner));
            // Yellow marks a folder that does not exist at the moment. The path is shown all the
            // same and can be changed.
            hintergrund(Pfad_Label, !ordner_da(ordner));
        } else {
            Port->setEnabled(true);
            msg->show();
            Pfad->hide();
            Pfad_Label->hide();
        }
    });
    // The position protocol can be chosen only with the Garmin transfer protocol, entry 0.
    Frame3->setVisible(eintrag == 0);
}

void Garmin_prop::f_pos_Click() {
    const int i = f_pos->currentIndex();
    if (i < 0) return;
    app::AppState& a = app::state();
    a.gps_pos_protokoll = static_cast<int16_t>(i);
    // The note appears when a Magellan protocol is combined with the Garmin position protocol.
    Label7->setVisible(a.gps_protokoll > 0 && a.gps_pos_protokoll == 0);
}

void Garmin_prop::msymb_Click() {
    const int i = msymb->currentIndex();
    if (i < 0) return;
    app::state().gps_symbolsatz = static_cast<int16_t>(i);
    // Lets OK ask for the symbols to be read again and sort the list anew.
    symbolsatz_gewaehlt_ = true;
}

void Garmin_prop::Zeichen_Click() {
    const int i = Zeichen->currentIndex();
    if (i < 0) return;
    app::state().gps_zeichensatz = static_cast<int16_t>(-i);
}

// For example, "12abc" leaves a whole-number field's setting alone, while the other fields store
// 12. An emptied field of the second kind stores 0, and 40000 does not fit and changes nothing.
void Garmin_prop::zahl_feld(QLineEdit* feld, int16_t& ziel, bool ganzer_text) {
    const std::string t = platform::from_qstring(feld->text());
    // The whole text must be a number for some fields; the others take the number at the
    // start (none gives 0). A value beyond 16 bits keeps the setting.
    if (ganzer_text && !platform::IsNumeric(t)) return;
    try {
        ziel = platform::CInt(platform::Val(t));
    } catch (const std::exception&) {
    }
}

// The length is stored first and judged afterwards, so even a refused 5 is in the state for a
// while; reject takes it back. A text that is no number keeps the old length, and that length
// decides about OK.
void Garmin_prop::mnaml_Change() {
    app::AppState& a = app::state();
    zahl_feld(mnaml, a.gps_name_len, true);
    const bool gut = a.gps_name_len >= 6;
    Command1->setEnabled(gut);
    set_back_color(mnaml, gut ? fenster_farbe : gelb);
}

// With 0 tracks the field for the saved track points has no use and is hidden together with its
// caption.
void Garmin_prop::mtrackss_Change() {
    app::AppState& a = app::state();
    zahl_feld(mtrackss, a.gps_max_tracks, false);
    Label6->setVisible(a.gps_max_tracks > 0);
    mtracks->setVisible(a.gps_max_tracks > 0);
}

bool Garmin_prop::eventFilter(QObject* o, QEvent* e) {
    // The visibility check keeps the chooser closed while another protocol hides the field. The
    // event is passed on in any case, so the field still gets its focus.
    if (e->type() == QEvent::FocusIn && (o == Pfad || o == Pfad->lineEdit()) && Pfad->isVisible())
        Pfad_GotFocus();
    return QDialog::eventFilter(o, e);
}

void Garmin_prop::Pfad_GotFocus() {
    using clock = std::chrono::steady_clock;
    // The focus coming back to the field after a choice opens no second chooser.
    if (letzte_wahl() && clock::now() - *letzte_wahl() < std::chrono::milliseconds(500)) return;
    try {
        const std::string start = platform::from_qstring(Pfad->currentText());
        const std::string gewaehlt =
            ordner_wahl() ? ordner_wahl()(start) : selfold_waehlen(".*", start);
        // An empty answer keeps the path that was there.
        if (!gewaehlt.empty()) {
            Pfad->setEditText(q(gewaehlt));
            hintergrund(Pfad_Label, !ordner_da(gewaehlt));
        }
    } catch (const std::exception& e) {
        platform::MsgBox(e.what(), platform::vbCritical);
    }
    // Moves the focus off the field, which would otherwise open the chooser again. The time is
    // taken last, so the pause counts from the end of the choice, also after a cancelled or failed
    // one.
    Command1->setFocus();
    letzte_wahl() = clock::now();
}

// The handlers have already stored the settings in the state. What remains is to write them out,
// save the GPX folder and adapt the main window.
void Garmin_prop::Command1_Click() {
    app::AppState& a = app::state();
    if (symbolsatz_gewaehlt_ && a.gps_protokoll == 0)
        platform::MsgBox(app::res_txt(txt_symbole_neu_lesen, "GPS"), platform::vbExclamation);
    app::flags_write();
    if (f_wp->currentIndex() == 1) app::ini_write(a.profil, "Path_GPX", platform::from_qstring(Pfad->currentText()));
    Form1* f = form1();
    if (f) auswahl_fuellen(f->sort);
    // Sorted again only after a new choice of symbol set, and after flags_write.
    if (symbolsatz_gewaehlt_) model::wayp_sort(3);
    if (f) {
        const QFontMetrics fm(f->font());
        // The name column gets the width of one letter O more than the name length: a length of 10
        // gives room for 11 of them.
        const int px = fm.horizontalAdvance(QString(a.gps_name_len + 1, QLatin1Char('O')));
        model::state().Waypl2.set_header_width(1, static_cast<float>(twips_from_px(f, px)));
        f->Waypl2->apply_widths();
    }
    // Tells reject that the dialog was confirmed, so the name length is not put back.
    fertig_ = true;
    accept();
}

void Garmin_prop::reject() {
    // Closed without OK: a name length the dialog refused is not kept, so that the list's
    // names are not cut to it afterwards.
    app::AppState& a = app::state();
    // Opened with 10 and closed while the field holds 5, the length is 10 again. The other
    // settings keep what was entered, as their handlers stored it directly.
    if (!fertig_ && a.gps_name_len < 6) a.gps_name_len = name_len_vorher_;
    QDialog::reject();
}

// Shows the dialog first and identifies afterwards, so the window is already there while the
// receiver is asked. Returns when the dialog is closed.
void Garmin_prop::zeigen() {
    setWindowModality(Qt::ApplicationModal);
    QEventLoop schleife;
    connect(this, &QDialog::finished, &schleife, &QEventLoop::quit);
    show();
    Form_Activate();
    // The dialog can be closed during Form_Activate. The quit signal then came before the loop ran
    // and would be lost, so waiting starts only while the window is still visible.
    if (isVisible()) schleife.exec();
}

void garmin_prop_installieren() {
    form1_nachbarn().garmin_prop_zeigen = [] {
        // A new dialog for each call, owned by this scope. zeigen returns only after closing, so
        // the object lives as long as it is needed.
        Garmin_prop w(form1());
        w.zeigen();
    };
}

} // namespace ui

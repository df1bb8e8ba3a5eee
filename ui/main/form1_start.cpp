// The main window's start-up (Form_Load), its close handling (the shutdown) and the
// hand-over of files from the command line, a second instance and drag and drop.
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QThread>

#include <algorithm>
#include <vector>

#include <filesystem>

#include "app/draw_settings.h"
#include "app/helpers.h"
#include "app/ini.h"
#include "app/jobs.h"
#include "app/profile_settings.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/trackpoints.h"
#include "geo/datum.h"
#include "geo/state.h"
#include "model/list_name.h"
#include "model/list_rows.h"
#include "model/save_commands.h"
#include "model/standins.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/number.h"
#include "platform/text.h"
#include "ui/main/form1.h"
#include "ui/main/form1_files.h"
#include "ui/main/form1_list.h"
#include "ui/base/fenster_platz.h"
#include "ui/base/instance_link.h"
#include "ui/base/translation.h"
#include "ui/base/twips.h"

namespace ui {

void ini_aktualisieren(const std::string& name);

namespace {

// The whole virtual screen in twips (left, top, right, bottom).
struct Schirm {
    double links = 0, oben = 0, breite = 0, hoehe = 0;
};
Schirm schirm(const QWidget* w) {
    Schirm s;
    if (QScreen* sc = QGuiApplication::primaryScreen()) {
        const QRect r = sc->virtualGeometry();
        s.links = twips_from_px(w, r.left());
        s.oben = twips_from_px(w, r.top());
        s.breite = twips_from_px(w, r.right() + 1);
        s.hoehe = twips_from_px(w, r.bottom() + 1);
    }
    return s;
}

// A name from outside names a file that could block or is no file: a folder, a device, a pipe.
bool keine_normale_datei(const std::string& name) {
    std::error_code ec;
    const auto st = std::filesystem::status(platform::utf8_from_cp1252(name), ec);
    if (ec || !std::filesystem::exists(st)) return false;
    return !std::filesystem::is_regular_file(st);
}

} // namespace

// A shipped copy of a data file ("name.ini_") takes the place of a missing "name.ini"; beside
// an existing one it is deleted. Errors are ignored.
void ini_aktualisieren(const std::string& name) {
    try {
        // Data files are found whatever their letter case ("SYMBOL_2.INI" is "symbol_2.ini").
        const auto neu = platform::find_name_nocase(".", name + ".ini_");
        if (!neu || !app::datei_existiert(*neu)) return;
        const auto alt = platform::find_name_nocase(".", name + ".ini");
        if (alt && app::datei_existiert(*alt)) platform::remove_file(*neu);
        else platform::rename_file(*neu, name + ".ini");
    } catch (...) {
    }
}

// --- Start-up ---

void Form1::Form_Load() {
    app::AppState& a = app::state();
    model::ModelState& m = model::state();
    geo::GeoState& g = geo::state();
    try {
        // Step 1: start values; the program's folder becomes current, so that every data
        // file named without a folder is found there.
        schritt(1);
        m.ref_point.name = "??????";
        if (start_ordner.empty()) start_ordner = platform::current_folder();
        platform::set_current_folder(platform::program_folder());
        a.farbe_standard = 0x8000000F;
        a.liste_farbe = a.farbe_standard;
        m.mark_gesichert.assign(1, 0);
        m.wayp_max = -1;
        m.wayp_akt = -1;
        m.route_max = -1;
        draw::state().trackp_max = -1;
        // The profile reader recomputes the list's distances and translates every window.
        a.forms_sprache = [] { forms_sprache(); };
        a.wp_dist_update = [] { model::wp_dist_update(); };
        ini_aktualisieren("Datum");
        ini_aktualisieren("symbol_2");
        ini_aktualisieren("symbol_3");
        try {
            if (app::datei_existiert("pelmoro.hlp")) platform::remove_file("pelmoro.hlp");
        } catch (...) {
        }

        // Step 2: the settings file, the window on the screen, month names and language.
        schritt(2);
        a.ini_datei = app::path_join(platform::program_folder(), "pelmoro.ini");
        {
            const Schirm s = schirm(this);
            const double top = twips_from_px(this, frameGeometry().top());
            const double h = twips_from_px(this, frameGeometry().height());
            if (top + h > s.hoehe) move(x(), px_from_twips(this, std::max(0.0, s.hoehe - h)));
        }
        std::string monate = app::ini_read("Main", "Month");
        if (!monate.empty() && monate.back() != ',') monate += ',';
        a.monatsnamen = monate + app::monatsnamen_standard;
        // A language below 0 is none: the choice at the first start (one beyond the file's
        // languages is the first language, when the file is loaded). The older key knew two
        // languages, 0 and 1.
        a.sprache = static_cast<int16_t>(app::ini_read_int("Main", "Lang3", -1, app::ZahlTyp::Integer));
        if (a.sprache < -1) a.sprache = -1;
        if (a.sprache == -1) {
            const int alt = app::ini_read_int("Main", "Lang", -1, app::ZahlTyp::Integer);
            app::ini_write("Main", "Lang", std::nullopt);
            if (alt == 0 || alt == 1) {
                a.sprache = static_cast<int16_t>(1 - alt);
                app::ini_write("Main", "Lang3", platform::Str(a.sprache));
            }
        }

        // Step 3: the language file, chosen by the user at the first start.
        schritt(3);
        if (a.sprache == -1) {
            sellang_zeigen();
            if (a.sprache < 0) a.sprache = 0;
        } else {
            app::res_txt(11);
        }
        sprach_menu_aktualisieren();
        qt_texte_laden();
        list_headers_setzen();
        // A settings file that could not be written before the language was known is said now.
        app::ini_schreibfehler_melden();

        // Step 4: the recently used files get sample entries at the first start.
        schritt(4);
        const char* const last[][2] = {{"Last_W0", "sample.wp|Waypoints"},
                                       {"Last_T0", "sample.t|Track"},
                                       {"Last_K0", "sample.cal|maps"}};
        for (const auto& l : last)
            if (app::ini_read("Main", l[0]).empty()) app::ini_write("Main", l[0], std::string(l[1]));

        // Step 5: an instance already running.
        schritt(5);
        if (zweite_instanz && !zweite_instanz()) {
            programm_ende();
            return;
        }
        if (!zweite_instanz) {
            if (!instanz_) instanz_ = std::make_unique<InstanceLink>();
            if (instanz_->andere_laeuft()) {
                // Asked before this copy has a window: in front of the copy running, with
                // the keys, so that no key meant for it goes into that copy's window.
                const int antwort = platform::MsgBox(app::res_txt(990),
                                                     platform::vbYesNo | platform::vbDefaultButton2 |
                                                         platform::vbSystemModal,
                                                     "PELmoro");
                if (antwort != platform::vbYes) {
                    try {
                        instanz_->senden(a.command_line);
                    } catch (...) {
                    }
                    programm_ende();
                    return;
                }
                a.titel_zusatz = " 2";
                setWindowTitle(QStringLiteral("PELmoro 2"));
            } else {
                instanz_->on_message = [this](const std::string& t) { DDE_1_Change(t); };
                instanz_->empfangen_starten();
            }
        }

        // Step 6: the help file (opened by topic number from the help menu).
        schritt(6);
        hilfe_datei = "pelmoro.chm";

        // Step 7: the start-up picture (the disclaimer at the first start) and the lists.
        schritt(7);
        about_zeigen();
        geo::posform_builtin_fill();
        {
            const QSignalBlocker still(posform);
            posform->clear();
            for (const std::string& f : g.posform_liste) posform->addItem(platform::to_qstring(f));
            posform->setCurrentIndex(-1);
        }
        refp->clear();
        refp->addItem(QStringLiteral(" "));
        refp->setCurrentIndex(0);

        // Step 8: the profiles.
        schritt(8);
        app::profil_liste_lesen();
        menus_aktualisieren();

        // Step 9: the active profile's settings (the first profile is made when there is none).
        schritt(9);
        app::flags__read();
        menus_aktualisieren();

        // Step 10: the port of older settings files goes into the profiles.
        schritt(10);
        app::port_in_profile(a.gps_port);

        // Step 11: the serial port.
        schritt(11);
        if (a.gps_port != 0 && a.gps_port < 100) {
            a.garmin_CommPort = a.gps_port;
            const int buf = app::ini_read_int("Main", "Buf", -1, app::ZahlTyp::Long);
            if (buf > -1) {
                in_buffer_size = buf;
                platform::MsgBox("InBufferSize = " + std::to_string(buf), platform::vbExclamation);
            }
        }

        // Step 12: the list's time zone and the datum file.
        schritt(12);
        a.zeitzone_liste = a.zeitzone_heim;
        Zeit_LS->setText(platform::to_qstring(app::res_txt(1370, a.zeitzone_liste)));
        model::save_state().form1_Zeit_LS = app::res_txt(1370, a.zeitzone_liste);
        schritt(13);
        if (!geo::datum_datei_lesen()) {
            programm_ende();
            return;
        }
        schritt(15);
        {
            const QSignalBlocker still_d(Datum);
            const QSignalBlocker still_p(posform);
            Datum->clear();
            for (const std::string& d : g.datum_liste) Datum->addItem(platform::to_qstring(d));
            posform->clear();
            for (const std::string& f : g.posform_liste) posform->addItem(platform::to_qstring(f));
        }
        Datum->setCurrentIndex(Datum->count() - 1);
        g.datum = static_cast<int16_t>(Datum->currentIndex());
        posform->setCurrentIndex(0);
        g.posform = 0;
        // A scale 1 : n is one only for n of 1 or more.
        a.massstab_vorgabe = app::ini_long(app::ini_read("Main", "Scale"), 50000);
        if (a.massstab_vorgabe < 1) a.massstab_vorgabe = 50000;
        auswahl_fuellen(sort);

        // Step 16: the list options: sort order, position format and datum.
        schritt(16);
        std::string opt = app::ini_read("Main", "Opt");
        if (!opt.empty()) {
            // A number that is not one, too large, or no index of its list (negative, or not
            // below the list's count) leaves its list's selection, so that the datum stays
            // WGS 84; a number the value ends before is 0, as it always was.
            const auto waehlen = [](const std::string& t, QComboBox* c) {
                const int16_t i = app::ini_integer(t, t.empty() ? int16_t{0} : int16_t{-1});
                if (i >= 0 && i < c->count()) c->setCurrentIndex(i);
            };
            waehlen(app::get_token(opt, " "), sort);
            waehlen(app::get_token(opt, " "), posform);
            waehlen(opt, Datum);
        }

        // Step 17: the design place of every control, for the resize handling.
        schritt(17);
        layout_merken();

        // Step 18: the window's place and size, and the list's column widths.
        schritt(18);
        // (The widths first: the first start's window size follows them.)
        spalten_setzen();
        fenster_position_setzen();
        geladen_ = true;

        // Step 19: the window is shown, then what the command line or the start option asks.
        // The questions of the opening go over the window: it is on the screen, at its
        // place, before they are asked.
        schritt(19);
        zeigen_und_warten(this);
        groesse_anwenden();
        soll_groesse_ = QSize();
        soll_ecke_.reset();
        // From now on the name and comment columns take what the list gains or loses. The
        // standard widths fit the design size: what the list is wider goes to these two;
        // stored widths are those the user left at this size.
        Form_Resize();
        if (spalten_standard_) {
            int belegt = 0;
            for (int k = 0; k < Waypl2->model()->columnCount(); ++k)
                if (!Waypl2->isColumnHidden(k)) belegt += Waypl2->columnWidth(k);
            const int frei = Waypl2->viewport()->width() - belegt;
            if (frei > 0) spalten_wachsen(frei);
        }
        liste_breite_ = Waypl2->width();
        datei_oeffnen_nach_start();
    } catch (const std::exception& e) {
        platform::report_error(e, "Form_Load at " + std::to_string(schritt_));
        show();
    }
}

void Form1::fenster_position_setzen() {
    std::string s = app::ini_read("Main", "pos_main");
    if (s.empty()) {
        // The first start: a size that shows the list's columns with their texts, as far as
        // the screen allows, in the middle of the screen.
        if (QScreen* sc = screen() ? screen() : QGuiApplication::primaryScreen()) {
            const QRect platz = sc->availableGeometry();
            const int rand_b = frameGeometry().width() - width(), rand_h = frameGeometry().height() - height();
            // The list as wide as its columns, with some room for longer names and comments.
            int spalten = 0;
            const platform::ListView& lv = model::state().Waypl2;
            for (int k = 1; k <= lv.column_count(); ++k) spalten += px_from_twips(this, lv.header(k).width);
            const int liste = spalten + 2 * fontMetrics().averageCharWidth() * 12;
            const int breite = width() + std::max(0, liste - px_from_twips(this, r_liste_breite()));
            const QSize g(std::min(breite, platz.width() * 9 / 10 - rand_b),
                          std::min(height() * 3 / 2, platz.height() * 9 / 10 - rand_h));
            soll_groesse_ = g.expandedTo(size());
            move(platz.left() + std::max(0, (platz.width() - soll_groesse_.width() - rand_b) / 2),
                 platz.top() + std::max(0, (platz.height() - soll_groesse_.height() - rand_h) / 2));
            groesse_anwenden();
        }
        return;
    }
    // A number that is not one (or too large) keeps the window's place or its size; a number
    // the value ends before is 0, as it always was.
    const auto zahl = [](const std::string& t, double fehlt) {
        return app::ini_zahl(t, app::ZahlTyp::Twips).value_or(t.empty() ? 0 : fehlt);
    };
    const double left = zahl(app::get_token(s, " "), twips_from_px(this, x()));
    const double top = zahl(app::get_token(s, " "), twips_from_px(this, y()));
    const int16_t zustand = app::ini_integer(app::get_token(s, ","), 0);
    if (!s.empty()) {
        const double h = zahl(app::get_token(s, " "), 0);
        const double b = zahl(app::get_token(s, " "), 0);
        if (h > 0 && b > 0) soll_groesse_ = QSize(px_from_twips(this, b), px_from_twips(this, h));
    }
    soll_maximiert_ = zustand == 2;
    soll_ecke_ = QPoint(px_from_twips(this, left), px_from_twips(this, top));
    groesse_anwenden();
}

// The stored size is the window's own size without the frame, as it is written at exit: the
// frame a window manager adds is known only later (or never, without one), so a size with
// the frame in it would grow the window by the frame at every start. A restored size and
// place come back with the frame cut to the available area of the screen that holds the
// saved place (else of the primary screen), never below the design size, and wholly inside
// it, so that the window and the questions asked over it at the start can be reached; once
// the window shows, again with its own frame.
void Form1::groesse_anwenden() {
    if (soll_ecke_) soll_groesse_ = fenster_zurueckholen(this, *soll_ecke_, soll_groesse_);
    else if (soll_groesse_.isValid()) resize(soll_groesse_);
    if (soll_maximiert_ && isVisible()) setWindowState(windowState() | Qt::WindowMaximized);
}

void Form1::spalten_setzen() {
    std::string s = app::ini_read(app::state().profil, "col_main");
    const bool standard = s.empty();
    if (standard) s = app::col_main_standard;
    platform::ListView& lv = model::state().Waypl2;
    // A width that is absent (no number, negative, or wider than any window) gives the column
    // its standard width; a row that would leave no column to be seen gives them all theirs.
    std::vector<float> breiten;
    for (int k = 1; k <= lv.column_count(); ++k) breiten.push_back(lv.header(k).width);
    const app::Spaltenbreiten b =
        app::ini_spaltenbreiten(s, breiten, app::col_main_standard_breiten(), spalten_mass(Waypl2));
    for (int k = 1; k <= lv.column_count(); ++k) lv.set_header_width(k, b.breiten[static_cast<size_t>(k - 1)]);
    Waypl2->apply_widths();
    // No width stored is as good as none at all.
    const bool alle = standard || b.standard || static_cast<int>(b.ohne_zahl.size()) == lv.column_count();
    spalten_standard_ = alle;
    // The default widths grow to the window's font and both languages' headers.
    if (alle) Waypl2->standard_breiten();
    else if (!b.ohne_zahl.empty()) Waypl2->standard_breiten(b.ohne_zahl);
}

void Form1::datei_oeffnen_nach_start() {
    app::AppState& a = app::state();
    const std::string cmd = platform::Replace(a.command_line, "\"", "");
    if (form1_endung(cmd, ".t")) a.track_datei_offen = cmd;
    std::string name;
    // A Google Earth file is opened like the other waypoint files the program names by their
    // ending, instead of asking for a file.
    if (a.profil_menus.progstart[0] || form1_endung(cmd, ".wp") || form1_endung(cmd, ".gpx") ||
        form1_endung(cmd, ".txt") || form1_endung(cmd, ".kml")) {
        name = cmd;
        datei_per_name_oeffnen(name, true);
    } else if (a.profil_menus.progstart[1]) {
        std::string last = app::ini_read("Main", "Last_W0");
        name = app::get_token(last, "|");
        datei_per_name_oeffnen(name, true);
    } else {
        datei_per_name_oeffnen(name, false);
    }
    if (app::get_token_n(app::ini_read("Main", "pos_mapc"), " ", 3) == "-1") zeich_akt_Click();
}

// --- Hand-over ---

void Form1::datei_per_name_oeffnen(std::string& name, bool fragen) {
    app::AppState& a = app::state();
    if (!name.empty() && name[0] == '"') {
        const size_t zu = name.find('"', 1);
        name = zu == std::string::npos ? name.substr(1) : name.substr(1, zu - 1);
    }
    if (name != app::res_rebuild_word && !name.empty() && !keine_normale_datei(name)) {
        // A bare name is taken as a file in the folder of the last file of its kind.
        const auto ergaenzen = [&name](const char* key) {
            if (name.find('/') != std::string::npos) return;
            std::string last = app::ini_read("Main", key);
            name = app::file_dir(app::get_token(last, "|")) + "/" + name;
            if (name.rfind("//", 0) == 0) name.erase(0, 1);
        };
        if (form1_endung(name, ".txt") || form1_endung(name, ".gpx") || form1_endung(name, ".wp") ||
            form1_endung(name, ".kml")) {
            ergaenzen("Last_W0");
            a.wayp_datei_offen = name + "|";
        } else if (form1_endung(name, ".t")) {
            ergaenzen("Last_T0");
            a.track_datei_offen = name;
        }
    }
    if (!a.wayp_datei_offen.empty() || fragen) Wayp_Datei_lesen_Click();
    if (!a.track_datei_offen.empty()) zeich_akt_Click();
}

void Form1::DDE_1_Change(const std::string& text) {
    try {
        if (isMinimized()) showNormal();
        raise();
        activateWindow();
        std::string name = text;
        datei_per_name_oeffnen(name, false);
    } catch (...) {
    }
}

void Form1::Form_Activate() {
    if (aktiv_flag_) return;
    aktiv_flag_ = true;
    try {
        if (!app::state().wayp_datei_offen.empty()) Wayp_Datei_lesen_Click();
    } catch (const std::exception& e) {
        platform::report_error(e, "Form_Activate");
    }
    aktiv_flag_ = false;
}

void Form1::datei_drop(const std::vector<std::string>& dateien) {
    app::AppState& a = app::state();
    raise();
    activateWindow();
    if (dateien.empty()) return;
    const std::string& f = dateien.front();
    if (form1_endung(f, ".wp")) a.wayp_datei_offen = f;
    else if (form1_endung(f, ".t")) a.track_datei_offen = f;
    else if (form1_endung(f, ".gpx")) a.wayp_datei_offen = f + "|";
    try {
        if (!a.wayp_datei_offen.empty()) Wayp_Datei_lesen_Click();
        if (!a.track_datei_offen.empty()) zeich_akt_Click();
    } catch (...) {
    }
}

// --- Shutdown ---

void Form1::closeEvent(QCloseEvent* e) {
    if (beendet_) {
        e->accept();
        return;
    }
    bool ende = false;
    form1_sicher("Form_QueryUnload", [&] { ende = Form_QueryUnload(); });
    if (!ende) {
        e->ignore();
        return;
    }
    e->accept();
}

void Form1::Ende_Click() { close(); }

bool Form1::Form_QueryUnload() {
    app::AppState& a = app::state();
    model::ModelState& m = model::state();
    // The waypoint list and the track may be saved first; Cancel or a failed save keeps
    // the program running.
    if (m.wayp_max >= 0 && m.wayp_geaendert) {
        const int r = platform::MsgBox(app::res_txt(1030, model::wayp_liste_name()),
                                       platform::vbYesNoCancel | platform::vbExclamation,
                                       app::res_txt(1040));
        if (r == platform::vbYes) {
            if (!wayp_speichern()) {
                platform::MsgBox(app::res_txt(1050), platform::vbCritical);
                return false;
            }
        } else if (r != platform::vbNo) {
            return false;
        }
    }
    if (draw::state().trackp_max >= 0 && model::save_state().track_geaendert) {
        const int r = platform::MsgBox(app::res_txt(1060, model::track_name(a.track_datei)),
                                       platform::vbYesNoCancel | platform::vbExclamation,
                                       app::res_txt(1040));
        if (r == platform::vbYes) {
            if (!track_speichern()) {
                platform::MsgBox(app::res_txt(1070), platform::vbCritical);
                return false;
            }
        } else if (r != platform::vbNo) {
            return false;
        }
    }

    platform::set_current_folder(start_ordner.empty() ? platform::current_folder() : start_ordner);
    // After a start-up that ended early the window shows no restored layout: the stored
    // one is kept then.
    if (geladen_) layout_schreiben();

    while (!drucker_prop_liste.empty()) {
        const std::string drucker = app::get_token(drucker_prop_liste, "\t");
        if (drucker.empty()) continue;
        if (platform::MsgBox(app::res_txt(3818, drucker), platform::vbYesNo | platform::vbQuestion) ==
            platform::vbYes)
            drucker_eigenschaften(drucker);
    }

    app::job_starten("CLE");
    if (form1_nachbarn().laeufe_beenden) form1_nachbarn().laeufe_beenden();
    beendet_ = true;
    programm_ende();
    return true;
}

void Form1::layout_schreiben() {
    app::AppState& a = app::state();
    const int sort_i = sort->currentIndex();
    const int s = (sort_i == 6 || sort_i == 11 || sort_i == 12) ? 0 : sort_i;
    // Each index with its leading blank; a negative one (a list without a selection) after
    // the one before it gets a blank of its own, so that the items stay apart.
    const auto danach = [](int i) { return i < 0 ? " " + platform::Str(i) : platform::Str(i); };
    app::ini_write("Main", "Opt",
                   platform::Str(s) + danach(posform->currentIndex()) + danach(Datum->currentIndex()));
    if (a.zeich_offen) app::flags_zeich_write();

    // The main window: the normal place (of the frame, as move() takes it) and size (without
    // the frame, as resize() takes it) with the state before (minimised counts as normal).
    const int zustand = isMaximized() ? 2 : 0;
    QRect normal(pos(), size());
    if (isMaximized() || isMinimized()) {
        const QRect n = normalGeometry();
        const QPoint versatz = geometry().topLeft() - frameGeometry().topLeft();
        if (n.isValid()) normal = QRect(n.topLeft() - versatz, n.size());
    }
    app::ini_write("Main", "pos_main",
                   twips_text(twips_from_px(this, normal.left())) + " " +
                       twips_text(twips_from_px(this, normal.top())) + " " + std::to_string(zustand) + "," +
                       twips_text(twips_from_px(this, normal.height())) + " " +
                       twips_text(twips_from_px(this, normal.width())));
    app::ini_write("Main", "scale", platform::Str(a.massstab_vorgabe));
    std::string col;
    const platform::ListView& lv = model::state().Waypl2;
    // The widths at the normal size that is stored: a maximised window gave its extra width
    // to the name and comment columns, which they give back here.
    std::vector<float> breiten;
    for (int k = 1; k <= lv.column_count(); ++k) breiten.push_back(lv.header(k).width);
    if (zustand == 2 && breiten.size() >= 2 && normal.width() < width()) {
        const float d = static_cast<float>(twips_from_px(this, width() - normal.width()));
        const float kom = breiten[1] > 0 ? d / 2 : 0;
        breiten[0] = std::max(600.0f, breiten[0] - (d - kom));
        if (breiten[1] > 0) breiten[1] = std::max(600.0f, breiten[1] - kom);
    }
    for (float b : breiten) col += twips_text(b) + " ";
    app::ini_write(a.profil, "col_main", col);
    if (form1_nachbarn().routen_layout_schreiben) form1_nachbarn().routen_layout_schreiben();
    if (a.zeich_einst.zeich_geladen && form1_nachbarn().zeich_layout_schreiben)
        form1_nachbarn().zeich_layout_schreiben();
    // The drawing control panel's place and whether the drawing is to open at the next start.
    if (a.zeich_st_geladen && form1_nachbarn().zeich_st_position) {
        const std::string platz = form1_nachbarn().zeich_st_position();
        if (!platz.empty()) app::ini_write("Main", "pos_mapc", platz + (a.zeich_offen ? " -1" : " 0"));
    }
}

} // namespace ui

#pragma once
// The waypoint editor WAYPOINT: one waypoint of the list is created or changed in it. The
// window is loaded once and afterwards only shown and hidden. A caller writes the waypoint
// into the controls (waypoint_fuellen does it for a waypoint of the list), sets
// model::state().wayp_akt (wayp_max + 1 for a new waypoint), enables OK when the fields
// already hold a position to be stored, and shows the window; OK_Click stores the waypoint,
// Abbr_Click discards the changes, and both hide the window.
//
// The handlers keep the event order of the window's design: a text box's Change runs for
// every change of its text, also when the program writes it; GotFocus and LostFocus set the
// typing flags that tell the user's typing from the program's writing; KeyPress may drop or
// replace the typed character before the box inserts it.
#include <QDialog>
#include <QLineEdit>
#include <QRect>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "app/symbols.h"
#include "model/wayp_mittel.h"
#include "model/waypoints.h"
#include "model/wayp_naechste.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace ui {

// A text box with the events of the window's design: KeyPress (the character code, 13 for
// Enter; set it to 0 to drop the key or to another code to replace it), GotFocus and
// LostFocus (not when a message box or another program takes the focus), Click and KeyUp.
class FeldText : public QLineEdit {
    Q_OBJECT
public:
    explicit FeldText(QWidget* parent = nullptr) : QLineEdit(parent) {}
    std::function<void(int& key)> KeyPress;
    std::function<void()> GotFocus, LostFocus, Click, KeyUp;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};

// A label that reports clicks and double clicks (the nearest-waypoint labels).
class KlickLabel;

class WAYPOINT : public QDialog, public app::SymbolListTarget {
    Q_OBJECT
public:
    explicit WAYPOINT(QWidget* parent = nullptr);
    ~WAYPOINT() override;

    // --- Controls ---
    QCheckBox* wnaechst;
    QGroupBox* f_wp;
    FeldText* kom;
    FeldText* nam;
    QLabel* komlen;
    QLabel* Bezeichnung1;
    QLabel* kom_b;
    QLabel* Dat;
    QLabel* dat_type;
    QGroupBox* f_naechst;
    std::array<QLabel*, 6> naechst{};
    QGroupBox* alt;
    FeldText* alt_feld;
    QLabel* alt_m;
    QGroupBox* symb_r;
    std::array<QRadioButton*, 3> Symbmode{};
    QComboBox* symb;
    QGroupBox* prox;
    QCheckBox* Prox_akt;
    FeldText* Prox_feld;
    QLabel* prox_km;
    QPushButton* Abbr;
    QPushButton* OK;
    QGroupBox* refp;
    FeldText* Massstab_feld;
    QCheckBox* Massstab_akt;
    FeldText* bear;
    FeldText* dist;
    QLabel* Bezeichnung6;
    QLabel* dist_km;
    QGroupBox* Coord;
    QPushButton* Vorgabe;
    QCheckBox* relativ;
    FeldText* zone;
    QWidget* lon_feld;
    FeldText* lon;
    FeldText* lon_rel;
    QLabel* T_lon;
    QLabel* TT_lon_rel;
    QWidget* lat_feld;
    FeldText* lat;
    FeldText* lat_rel;
    QLabel* T_lat;
    QLabel* TT_lat_rel;
    QLabel* T_zone;
    QLabel* zone_halt;

    // --- Form-level state ---
    int16_t pos_eingabe = 0, rel_eingabe = 0, peil_eingabe = 0, prox_eingabe = 0;
    int16_t prox_wert = 0;        // proximity being edited, units of 100 m
    int16_t pos_status = 0;       // 0 closed, 1 unchanged, 2 changed, 3 offset typed, -1 refilling
    int16_t symb_geaendert = 0, modus_geaendert = 0;
    bool prox_geaendert = false;
    int16_t cursor_pos = 0;       // caret last seen in lat or lon
    std::string voll_lon, voll_lat, voll_zone; // full texts while the relative display is on
    std::array<std::string, 3> naechst_key;    // keys of the three nearest waypoints shown
    // The editor's own reference point (an empty name: the list's reference point).
    model::refp_rec wp_form_ref{"", 0, 0};
    // The relative display survives from one opening to the next.
    bool vorgabe_relativ = false;
    // Kept until the program ends: the answer to the UTM band question ("X" or "C") and
    // the confirmation of a degree text without hemisphere.
    std::string band_antwort;
    bool grad_bestaetigt = false;
    // The nearest-waypoint pass: 0 idle, 1 running, 2 running and asked to start again.
    int16_t naechst_lauf = 0;
    model::Naechste naechst_stand;

    // --- Handlers ---
    void Form_Load();
    void Form_Activate();
    void OK_Click();
    void Abbr_Click();
    void nam_Change();
    void nam_KeyPress(int& k);
    void kom_Change();
    void kom_KeyPress(int& k);
    void Prox_akt_Click();
    void Prox_feld_Change();
    void prox_anz();
    void lat_KeyPress(int& k) { pos_KeyPress(lat, k); }
    void lon_KeyPress(int& k) { pos_KeyPress(lon, k); }
    void zone_KeyPress(int& k);
    void lat_Change() { pos_Change(lat); }
    void lon_Change() { pos_Change(lon); }
    void zone_Change() { pos_Change(zone); }
    void Vorgabe_Click();
    void relativ_Click();
    void lat_rel_Change() { rel_Change(lat_rel, lat_rel_sperre_); }
    void lon_rel_Change() { rel_Change(lon_rel, lon_rel_sperre_); }
    void wayp_bear_dist_anz();
    void bear_Change() { peil_Change(); }
    void dist_Change();
    void f_naechst_Click();
    void naechst_Click(int i);
    void naechst_DblClick(int i);
    void Massstab_akt_Click();
    void Massstab_feld_Change();
    void Massstab_feld_GotFocus();
    void Massstab_feld_LostFocus();
    void wayp_naechste();
    void wnaechst_Click() { wayp_naechste(); }

    // --- The symbol list, as wp_symbol_list fills it ---
    void clear() override;
    void add(const std::string& text, int32_t code) override;
    int count() const override;
    void select(int index) override;
    void set_mode(int16_t mode) override;

    // Texts of the controls (8-bit) and writing them (Change runs only for a new text).
    static std::string text(const QLineEdit* e);
    static void set_text(QLineEdit* e, const std::string& s);
    std::string caption(const QLabel* l) const;

    // Escape and the close box act as Abbr.
    void reject() override;
    // After a change of language: the next showing takes the size the new texts need (the
    // symbol list's note is written anew when the editor is filled).
    Q_INVOKABLE void sprache_geaendert();

protected:
    void showEvent(QShowEvent* e) override;
    void groesse_festlegen();
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void pos_KeyPress(FeldText* feld, int& k);
    void pos_Change(FeldText* feld);
    void pos_GotFocus(FeldText* feld);
    void pos_LostFocus(FeldText* feld);
    void zone_erklaeren(bool aus_lon);
    void relativ_zweig(FeldText* feld);
    void rel_Change(FeldText* feld, bool& sperre);
    void peil_Change();
    void klick_auswahl(FeldText* feld);
    void ok_markieren();
    void zeilen_anordnen(bool grad);
    void schliessen_position_merken();
    geo::pos_rec feld_position() const;
    // False when the position texts cannot be read in the shown format.
    bool position_lesbar() const;
    void naechst_anzeigen();
    void fenster_bauen();
    void verbinden();

    bool lat_rel_sperre_ = false;
    bool lon_rel_sperre_ = false;
    bool doppelklick_ = false; // a nearest label got a double click; its release follows
    QVBoxLayout* coord_zeilen_ = nullptr;
    QScrollArea* inhalt_ = nullptr;   // the fields, above the buttons
    QHBoxLayout* knoepfe_ = nullptr;  // OK and Cancel
};

// The program's waypoint editor, loaded on first use (Form_Load) and afterwards kept.
WAYPOINT& waypoint_fenster();
// Unloads the editor (the next use loads it again).
void waypoint_entladen();
// True once the editor was loaded in this run.
bool waypoint_geladen();

// Writes waypoint i of the list into the editor's controls as the main window does when it
// opens the editor on a waypoint: name, comment, position texts, proximity, altitude, date,
// symbol and display mode; OK disabled.
void waypoint_fuellen(WAYPOINT& w, int32_t i);

// The main window's new (index 1) and edit (index 0) commands: fill the editor, show it
// modally and take the proposed name back afterwards.
void Edit_w_Click(int16_t index);
// Their first half: the editor filled for a new waypoint or for the current one, not yet
// shown; false (after a message) when there is no current waypoint to edit.
bool Edit_w_fuellen(int16_t index);
// The main window's mean-waypoint command after its checks: the editor for a new waypoint
// at the mean, shown modally; a waypoint created at the proposed position takes its time.
void neu_mitt_oeffnen(const model::Mittelwert& mittel);
// What both share with the drawing control panel's new-waypoint commands: the editor filled
// for a new waypoint at the proposal (name wayp_neu_name made unique, position, date, altitude)
// and shown modally. A waypoint created at the proposed position takes the proposal's time.
// Returns the new waypoint's index, -1 when none was created. Errors go to the caller.
int32_t neu_wp_bearbeiten(const model::Mittelwert& mittel);

} // namespace ui

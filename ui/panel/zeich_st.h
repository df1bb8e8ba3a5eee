#pragma once
// The drawing control panel zeich_st: the tool window beside the drawing window with the
// track file name and title, the choice of what is drawn, the scale and print-sheet
// controls, the draw, print and close buttons, its menu bar and the mode panels (track
// editing, live position, web map, map calibration, trimming) that cover part of it.
//
// Its controls show the drawing options kept in app::state().zeich_einst; the drawing
// engine and the track services read those. The window loads once (Form_Load) and is only
// hidden when closed.
#include <QRect>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/drawing/zeich_st_nachbarn.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace ui {

// A three-state setting (0 clear, 1 ticked, 2 greyed) as the check state of its box.
inline Qt::CheckState drei_zustand(int16_t v) {
    return v == 1 ? Qt::Checked : v == 2 ? Qt::PartiallyChecked : Qt::Unchecked;
}

struct ZeichStOptionen;
struct ZeichStTrim;
struct ZeichStKarte;
struct ZeichStCal;

// Texts of our own for the option controls that the window's design gives no number.
inline constexpr int txt_opt_symbol = 9643;
inline constexpr int txt_opt_anzeigemodus = 9644;
inline constexpr int txt_opt_name = 9645;
inline constexpr int txt_opt_beschreibung = 9646;
inline constexpr int txt_opt_nur_druck = 9647;
inline constexpr int txt_opt_koordinaten = 9648;
inline constexpr int txt_opt_datum = 9649;
inline constexpr int txt_opt_nur_markierte = 9650;
inline constexpr int txt_opt_routennamen = 9651;
inline constexpr int txt_opt_dauer = 9652;
inline constexpr int txt_opt_zweig = 9653;
inline constexpr int txt_opt_summe = 9654;
inline constexpr int txt_opt_anweisungen = 9655;
inline constexpr int txt_opt_min_max = 9656;
inline constexpr int txt_opt_wp_marken = 9657;
inline constexpr int txt_opt_mit_pausen = 9658;
inline constexpr int txt_opt_tracktexte = 9659;
inline constexpr int txt_opt_zoom_bereich = 9660;
inline constexpr int txt_opt_pausen = 9661;
inline constexpr int txt_opt_texte = 9662;
inline constexpr int txt_opt_einzelpunkte = 9663;
inline constexpr int txt_opt_linienfarbe = 9664;
inline constexpr int txt_opt_intervalle = 9665;
inline constexpr int txt_opt_zusatztext = 9666;
inline constexpr int txt_opt_uebersicht = 9667;  // 9667 .. 9669: the three scale modes
inline constexpr int txt_opt_bereich = 9670;
inline constexpr int txt_opt_quer = 9671;
inline constexpr int txt_opt_auto = 9672;
inline constexpr int txt_opt_ueber = 9673;

class zeich_st : public QWidget {
    Q_OBJECT
public:
    explicit zeich_st(QWidget* parent = nullptr);

    // --- Top level ---
    QMenuBar* menue;
    QWidget* flaeche;          // the client area below the menu bar, in a scrolled area
    QLabel* filnam;
    QLineEdit* track_titel;
    std::array<QPushButton*, 3> OK{};  // 0 draw, 1 print, 2 the upper draw button
    QGroupBox* Rahmen1;
    QGroupBox* Rahmen4;
    QPushButton* schliess;
    QCheckBox* OK_alle;
    QCheckBox* OK_leer;
    QLabel* print_whynot;

    // --- What is drawn (Rahmen1) ---
    QCheckBox *zeigen_w, *zeigen_r, *zeigen_t, *zeigen_g, *zeigen_diag, *zeigen_k;
    QPushButton* Edit_t;
    QGroupBox *rahmen_k, *Rahmen_w, *Rahmen_diag, *Rahmen_r, *Rahmen_t;
    QCheckBox *Zeigen_ws, *zeigen_wss, *zeigen_k_b;
    QListWidget* routen_m;
    std::array<QWidget*, 5> route_farbe{};

    // --- Scale, extent and print sheets (Rahmen4) ---
    QLineEdit* Massstab_feld;
    QCheckBox* auto_pan;
    QScrollBar* blatt_x;
    QScrollBar* blatt_y;
    QLabel* blatt_x_num;
    QLabel* blatt_y_num;
    QPushButton* OSM_Web_do;

    // --- Mode panels ---
    QGroupBox *zeich_pu, *zeich_pos, *OSM_Web_rahmen, *zeich_cal, *TrimT;
    // --- Live web page panel (OSM_Web_rahmen) ---
    QPushButton* OSM_Web_back = nullptr;
    QLabel* OSM_Web_hinweis = nullptr;

    // --- Edit Track panel (zeich_pu) ---
    QCheckBox* Abschnitt;
    QCheckBox* Pause;
    QWidget* Farbe_box;
    std::array<QRadioButton*, 7> Farbe{};  // 1 .. 6 used
    QCheckBox* beschr;
    QLineEdit* beschr_feld;
    std::array<QPushButton*, 6> first{};
    std::array<QPushButton*, 4> Bearb{};
    std::array<QRadioButton*, 2> ausw_sel{};
    QWidget* Ausw;
    QComboBox* play_speed;
    QScrollBar* punkt_index;
    QPushButton* schliess_pu;
    // Track playback and hand drawing (zeich_st_play.cpp, zeich_st_hand.cpp).
    QPushButton* play = nullptr;
    QLabel* play_stat = nullptr;
    QCheckBox* handz = nullptr;

    // --- Live position panel (zeich_pos) ---
    QComboBox* rec_interv;
    QLabel* pos_pos = nullptr;    // the position text
    QLabel* rec_label = nullptr;  // the interval list's caption
    QPushButton* pos_ok = nullptr; // "Stop"

    // --- Menus ---
    QMenu *datei, *gar, *Kart, *opt, *hh, *best_p;
    QAction *Track_datei_lesen, *m_hand, *Track_Garmin_lesen, *Track_Garmin_Speichern, *akt_pos,
        *gar_off, *karte_kalibrieren, *font_s, *best_anz;
    std::array<QAction*, 2> Track_Datei_speich{};
    std::array<QAction*, 2> Karte_OSM{};
    std::array<QAction*, 2> karte_oeffnen{};
    std::array<QAction*, 5> st_sel{};  // 3 is the separator
    std::array<QAction*, 5> hilf{};
    QAction *tr_split, *tr_name;
    std::array<QAction*, 2> tr_zeit{};
    std::array<QAction*, 3> tr_trim{}; // after a receiver read: 0 no trim, 1 trim always, 2 ask
    std::array<QAction*, 6> g_mitt{};
    // The popup menus of the Edit Track panel's buttons.
    QMenu *Bereich, *loeschen, *nwp, *foto_m;
    std::array<QAction*, 11> mark{};

    // --- Form-level state ---
    bool regler_fokus = false;
    bool eingabe_fokus = false;
    // The live position loop ends when this is -1.
    int16_t pos_stop = 0;
    // The recording interval of the live position in seconds, 0 no recording.
    int16_t rec_sek = 0;
    // The first point the trim search considers; -1 while the receiver read opened the Edit
    // Track panel only for trimming.
    int32_t trim_von = 0;
    int32_t trim_panel_auto = 0;
    // The playback speed: seconds per point when positive, minus the real-time factor when
    // negative, 0 no waiting. Only play_speed_Click writes it.
    float play_tempo = 0;

    // --- Window events ---
    void Form_Load();
    // After a change of the language: the captions that need more room than their design
    // place gets it (every caption shows whole in each language), and the texts the panel
    // writes itself are written in the new language.
    Q_INVOKABLE void sprache_geaendert();
    // The captions that need more room than their design place, each made whole.
    void beschriftungen_einpassen();
    // Notes the design width of every control of the option frames (once).
    void entwurf_merken();
    void Form_Activate();
    // KeyCode is set to 0 when the key is swallowed.
    void Form_KeyDown(int& KeyCode, int Shift);
    void Form_KeyUp(int KeyCode, int Shift);
    void Form_MouseMove(int Button, int Shift, double X, double Y);
    // The drag feedback for a list of local files: 1 copy, 0 refused.
    int Form_OLEDragOver(const std::vector<std::string>& dateien) const;
    void Form_OLEDragDrop(const std::vector<std::string>& dateien);
    // Unload mode 0 (the user's close box) is cancelled and runs the close command; true
    // when the unload is cancelled.
    bool Form_QueryUnload(int UnloadMode);

    // --- Commands ---
    void schliess_Click();
    void st_sel_Click(int index);
    void hilf_Click(int index);
    void Edit_t_Click();
    void Abschnitt_Click();
    void Farbe_Click(int index);
    void beschr_Click();
    void beschr_feld_Change();
    void first_Click(int index);
    void Bearb_Click(int index);
    void ausw_sel_Click(int index);
    void auto_pan_Click();
    // The Edit Track panel's commands: the delete menu (100 opens the trim mode as its
    // Trim entry does, keeping trim_von), the range menu, the segment-start box, the close
    // button and the track title box.
    void loesch_Click(int16_t index);
    void mark_Click(int16_t index);
    void Pause_Click();
    void schliess_pu_Click();
    void track_titel_Click();
    void track_titel_GotFocus();
    void track_titel_KeyPress(int16_t& KeyAscii);
    void blatt_x_Change();
    void blatt_y_Change();
    void font_s_Click();
    // The live position (its loop runs inside the first call; a call while it runs asks
    // it to stop), its Stop button and its recording interval list.
    void akt_pos_Click();
    void pos_ok_Click();
    void rec_interv_Click();
    // Track playback: Play starts it (its loop runs inside the call) or stops a running one;
    // the speed list; the point scroll bar's change and its thumb being dragged.
    void play_Click();
    void play_speed_Click();
    void punkt_index_Change();
    void punkt_index_Scroll();
    // Hand drawing: the check box's change (also when code sets it) and the menu entry.
    void handz_Click();
    void m_hand_Click();
    // The point scroll bar, the speed list and the hand drawing box show the shared state.
    void play_abgleich();
    // The speed list's entries in the current language (the chosen entry stays chosen).
    void play_speed_fuellen();

    // --- Track options and the live position panel ---
    void opt_Click();
    void tr_split_Click();
    void tr_name_Click();
    void tr_trim_Click(int index);
    void tr_zeit_Click(int index);
    void g_mitt_Click(int index);
    void gar_off_Click();

    // --- Display options, colours and intervals, scale, drawing and printing ---
    // A click on the option check box of that name (its value is the widget's), and the
    // same value set by code: its handler runs when the value changes.
    void option_Click(const std::string& name);
    void option_setzen(const std::string& name, int16_t wert);
    // Shows the option frame of the check box of that name (the mouse over it).
    void rahmen_zeigen(const std::string& name);
    void routen_m_DblClick();
    void routen_m_LostFocus();
    void zeigen_diag_y_Click();
    void zeigen_diag_sval_Change();
    void tr_interv_Click();
    void tr_interv_z_Click();
    void Lfarbe_sel_Click();
    void Lfarbe_schwelle_Change(int index);
    void Lfarbe_f_Click(int index);
    void zeit_feld_Change();
    void Massstab_akt_Click(int index);
    void Massstab_feld_Change();
    void Massstab_feld_GotFocus();
    void Massstab_feld_LostFocus();
    // 0 and 2 draw on the screen, 1 prints (every sheet with "all sheets").
    void OK_Click(int index);
    // --- Best maps and the web map (zeich_st_web.cpp) ---
    void best_anz_Click();
    void best_plac_Click(int index);
    void Karte_OSM_Click(int index);
    void OSM_Web_do_Click();
    void OSM_Web_back_Click();
    // Titles the drawing window for the live page, or with its own caption when the page is
    // not shown.
    void web_titel_zeigen();
    // The web map's controls show the shared state.
    void web_anzeigen();
    // Fills the option lists in the current language and shows the options.
    void optionen_texte();
    // The widgets show the option values.
    void optionen_zeigen();
    // Printing and the web map wait for a new drawing (the print button disabled, "all
    // sheets" hidden, the web map button disabled).
    void druck_veraltet();
    std::shared_ptr<ZeichStOptionen> optionen_;
    // The trim panel TrimT: its controls, the run and its state.
    ZeichStTrim& trim();
    std::shared_ptr<ZeichStTrim> trim_;
    // While one lives, the option widgets are only shown, their handlers do not run.
    class optionen_still {
    public:
        explicit optionen_still(zeich_st& p);
        ~optionen_still();
        optionen_still(const optionen_still&) = delete;
        optionen_still& operator=(const optionen_still&) = delete;

    private:
        zeich_st& p_;
        bool vorher_;
    };

    // --- Maps: opening, the map options of rahmen_k and the calibration panel zeich_cal ---
    // 0 a map folder, 1 one map picture.
    void karte_oeffnen_Click(int index);
    void karte_kalibrieren_Click();
    // A calibration ended without saving (cancel, another map, the web map, the panel
    // closed): the display options it began with come back.
    void cal_anzeige_zurueck();
    void Hell_Change();
    // The brightness label names the brightness chosen.
    void hell_anz_zeigen();
    // The map frame and the calibration panel show the shared state.
    void karte_zeigen();
    void cal_zeigen();
    std::shared_ptr<ZeichStKarte> karte_;
    std::shared_ptr<ZeichStCal> cal_;

    // Shows the window, brings it up and runs its activation.
    void zeigen();
    // Shows the shared state of the panel's controls.
    void auffrischen();
    // The title box and the file label as the drawing settings and the save state hold them.
    void titel_zeigen();

    // The help topic of each help menu entry.
    static constexpr std::array<int, 5> hilfe_themen{400, 500, 600, 700, 610};

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    // The panel's size for the available area of its screen: the whole client area below the
    // menu bar where the frame has room, else cut to the area, the client area scrolling.
    void groesse_festlegen(const QRect& gebiet);
    void bauen();
    void menues_bauen();
    void edit_track_bauen();
    void live_bauen();
    void play_bauen();
    void hand_bauen();
    void redraw_nach_aenderung();
    void optionen_bauen();
    bool optionen_ereignis(QObject* o, QEvent* e);
    // The drag feedback: copy for files the panel takes, else refused.
    void drag_antwort(QDragMoveEvent* e);
    void track_optionen_bauen();
    void trim_bauen();
    void karte_bauen();
    void cal_bauen();
    void edit_befehle_verbinden();
    void web_bauen();
    bool aktivierung_laeuft_ = false;
    int16_t rec_interv_vorher_ = 0;
    bool geladen_ = false;
    // The popup that Bearb_Click showed last (tests read it).
public:
    QMenu* letztes_popup = nullptr;
    // Whether popups are shown (tests turn it off and read letztes_popup).
    bool popups_zeigen = true;
};

// The program's panel: created and loaded the first time it is needed, then kept.
zeich_st& zeich_st_fenster();
// True while the panel exists.
bool zeich_st_vorhanden();
// Installs the panel's track editing commands where neighbours call them (those already
// set are kept) and the panel's hide and show around the range commands.
void edit_nachbarn_installieren();
// Installs the panel's calls that the drawing window makes (zeich_nachbarn); done when the
// panel is made.
void zeich_nachbarn_installieren();
// Wires the drawing window to its neighbours: the main window's hide hook and exit step,
// the window surface of the drawing pass, and the stand-in panel's draw command.
void zeich_installieren();
// Ends the live position and the track playback (at program end).
void zeich_laeufe_beenden();
// Wires the track editing command to the panel, the drawing window and its dialogs.
void track_edit_installieren();

// Creates the panel on demand and makes it the main window's drawing control panel while it
// lives.
class ZeichStScope {
public:
    ZeichStScope();
    ~ZeichStScope();
    ZeichStScope(const ZeichStScope&) = delete;
    ZeichStScope& operator=(const ZeichStScope&) = delete;
    zeich_st& window();
};

} // namespace ui

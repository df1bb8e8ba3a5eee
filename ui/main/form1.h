#pragma once
// The main window: the waypoint list Waypl2 inside the frame Rahmen1 with the list title box,
// the count label, the position-format, datum, zone, sort and reference-point lists, and the
// main menus. Its load handler Form_Load is the program's start-up, its close handling the
// shutdown; files reach it from the command line, a second instance and drag and drop.
//
// The commands behind most menu entries belong to later work; until they exist an entry
// shows text txt_nicht_verfuegbar instead of pretending a result. Everything that leaves the
// window (ending the program, the modal start-up windows, the open, save and drawing
// commands, opening a link) goes through a replaceable hook so that tests can follow it.
#include <QMainWindow>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;
class QUrl;

namespace ui {

class InstanceLink;
class ListViewSelection;
class Waypl2Model;
class Waypl2View;

// Text shown by a menu entry whose command is not in this version yet.
inline constexpr int txt_nicht_verfuegbar = 2354;

class Form1 : public QMainWindow {
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    // --- Controls ---
    QWidget* innen;            // the window's client area, holding every control below
    QLineEdit* wayp_titel;     // the list title box
    QLabel* filnam;            // file-name part of the current waypoint file
    QGroupBox* Rahmen1;        // the frame around the list
    Waypl2View* Waypl2;        // the waypoint list (rows: model::state().Waypl2)
    QLabel* anz;               // count label
    QComboBox* posform;        // position formats
    QComboBox* zone;           // grid zone
    QComboBox* Datum;          // datums
    QLabel* refp_h;            // label of the reference-point list
    QComboBox* refp;           // reference point
    QComboBox* sort;           // the fourteen sort orders
    QCheckBox* sort_oben;      // marked rows to the top
    std::map<int, QPushButton*> Edit_w; // 0 edit, 1 new waypoint
    // The window's default button, the one Enter presses: the Edit_w button used last (at
    // first the edit button).
    int edit_w_default = 0;
    void Edit_w_default_setzen(int index);
    // Enter: presses the default button.
    void default_button_druecken();
    QPushButton* R_W_einfueg;  // insert the marked waypoints into the current route
    QLabel* profil_anz;        // the active profile's name while there are several
    QTimer* wayp_big_timer;    // the list timer

    // Menus whose entries the start-up, the profile settings and the language texts change.
    QMenu* bbb = nullptr;      // edit menu (also the list's popup)
    QMenu* pr = nullptr;       // profiles
    QMenu* m_lang = nullptr;   // languages
    std::vector<QAction*> prof;        // profile entries
    QAction* prof_t = nullptr;         // separator after them
    QAction* prof_loesch = nullptr;
    QAction* prof_neu = nullptr;
    std::vector<QAction*> m_lang_sel;  // language entries
    std::map<int, QAction*> progstart; // start option 0 ask, 1 last file, 2 empty list
    std::map<int, QAction*> einh, einh_s, einh_alt, ei_grid_u;
    QAction* back_b = nullptr;
    QAction* gar_off = nullptr;
    QAction* R_Garmin_Lesen = nullptr;
    QAction* Zeit_LS = nullptr;        // time zone of the list (submenu)
    QAction* Zeit_S = nullptr;         // home time zone (submenu)
    QAction* Ende = nullptr;

    // --- Start-up (Form_Load) ---
    void Form_Load();
    // The number of the start-up step running (shown in the error message).
    int startschritt() const { return schritt_; }
    // The folder that was current when the program started (the start-up takes the current
    // folder when nobody set it before).
    std::string start_ordner;
    // The help file (help topics are opened by number) and the serial control's input buffer
    // size when the settings set one (-1: left alone).
    std::string hilfe_datei;
    int in_buffer_size = -1;

    // --- Shutdown ---
    // The close question of the window: false keeps the window and the program.
    bool Form_QueryUnload();
    void Ende_Click();
    // Printers whose driver settings were changed in this run, each followed by a TAB.
    std::string drucker_prop_liste;

    // --- Hand-over of files ---
    void Form_Activate();
    // Takes a file name given as text (command line, second instance) into the pending
    // variables and runs the open command (see the .cpp).
    void datei_per_name_oeffnen(std::string& name, bool fragen);
    // The running instance received a command line from a second one.
    void DDE_1_Change(const std::string& text);
    // The drop handlers: the first dropped file is taken; only local regular files count.
    void datei_drop(const std::vector<std::string>& dateien);
    // The drag feedback: true when a drop of these files would be taken.
    bool datei_drag_ok(const std::vector<std::string>& dateien) const;

    // --- Layout ---
    void Form_Resize();
    // The design sizes in twips: window, Rahmen1, Waypl2 (height, width).
    struct Masse {
        int hoehe = 0, breite = 0;
    };
    Masse design_fenster() const { return design_fenster_; }

    // --- The list's events ---
    void Waypl2_ItemClick(long pos);
    void Waypl2_Click();
    void Waypl2_DblClick();
    void Waypl2_KeyUp(int key_code, int shift);
    void Form_KeyUp(int key_code, int shift);
    void Waypl2_MouseDown(int button, const QPoint& global);
    void Waypl2_MouseMove(float x_twips);
    void Form_MouseMove();
    // False cancels the edit before it starts.
    bool Waypl2_BeforeLabelEdit();
    // Returns false (cancel) when the old text stays.
    bool Waypl2_AfterLabelEdit(const std::string& neu);
    // header: 1 .. 8
    void Waypl2_ColumnClick(int header);
    void wayp_big_timer_Timer();

    // The sort list's handler (as far as this window has it): sorts by the chosen order.
    void sort_Click();

    // Copies the model's labels (count, file name, title) into the window.
    void anzeige_aktualisieren();
    // Puts the profile settings' menu marks and the profile menu into the menus.
    void menus_aktualisieren();
    // Rebuilds the language menu from the language file's names and checks entry sprache.
    void sprach_menu_aktualisieren();
    // The language menu's command: language index becomes current and every open window,
    // the time-zone entries, the column headers and an untouched list title follow at once.
    void sprache_wechseln(int16_t index);
    // Puts the texts that the window builds at run time (time zones, headers, a default list
    // title) into the current language; titel_standard: the title is the default one.
    void laufzeit_texte(bool titel_standard);

    // --- Commands the start-up and the hand-over run ---
    // The open command for waypoint files (it opens a pending file without asking).
    virtual void Wayp_Datei_lesen_Click();
    // Opens the drawing control panel (which opens a pending track when it activates).
    virtual void zeich_akt_Click();

    // --- Hooks (replaceable; the defaults are the program's own behaviour) ---
    std::function<void()> programm_ende;     // ends the program at once
    std::function<void()> sellang_zeigen;    // the first-start language choice, modal
    std::function<void()> about_zeigen;      // the start-up picture / disclaimer, modal
    // The second-instance question and hand-over: returns true when this instance runs on.
    std::function<bool()> zweite_instanz;
    std::function<bool()> wayp_speichern;         // save the list under its name (true: written)
    std::function<bool()> track_speichern;        // save the track under its name
    std::function<void(const std::string&)> drucker_eigenschaften; // a printer's driver dialog
    std::function<void(int)> edit_befehl;         // a command of the edit menu, by key code
    std::function<void()> editor_oeffnen;         // the waypoint editor for wayp_akt
    std::function<bool(const QUrl&)> link_oeffnen;// hands a link to the desktop
    std::function<double()> uhr;                  // time of day in seconds (list timer)

    // The link to other instances of the program (created by the start-up).
    InstanceLink* instanz() const { return instanz_.get(); }
    void set_instanz(std::unique_ptr<InstanceLink> link);

    // A menu entry whose command is not built yet.
    static void nicht_verfuegbar();
    // Puts the command behind the menu entry of that name (and index of its array, -1 for an
    // entry that is no array member) in place of its present one; false when there is none.
    bool befehl_setzen(const char* name, int index, std::function<void()> fn);

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    friend class Waypl2View;
    void menus_bauen();
    void lists_verbinden();
    void schritt(int n) { schritt_ = n; }
    void layout_merken();
    void fenster_position_setzen();
    void groesse_anwenden();
    void spalten_setzen();
    void datei_oeffnen_nach_start();
    void layout_schreiben();
    void list_headers_setzen();

    int schritt_ = 0;
    QSize soll_groesse_;         // size restored from the settings, without the frame (pixels)
    std::optional<QPoint> soll_ecke_; // the frame's top left restored from the settings (pixels)
    int liste_breite_ = -1;      // the list's width the column widths belong to, -1 not yet
    bool spalten_standard_ = false; // the columns have the standard widths (none stored)
    // The name and comment columns take the width the list gains (or give back what it
    // loses, down to a small width), half each.
    void spalten_wachsen(int delta_px);
    // The list's design width in twips.
    int r_liste_breite() const { return design_liste_.breite; }
    bool soll_maximiert_ = false;
    bool geladen_ = false;       // Form_Load ran to its end (or past its layout steps)
    bool beendet_ = false;       // the shutdown ran: closing is allowed
    bool aktiv_flag_ = false;    // Form_Activate is running
    float maus_x_ = 0;           // last mouse x over the list (twips)
    int16_t routen_m_top_ = -1;  // first visible line of the panel's route list, last seen
    // The layout table: design top and left of every control (twips), in control order.
    struct Platz {
        QPointer<QWidget> w;
        int top = 0, left = 0;
    };
    std::vector<Platz> layout_;
    Masse design_fenster_, design_rahmen_, design_liste_;
    std::unique_ptr<InstanceLink> instanz_;
    Waypl2Model* waypl2_model_ = nullptr;
    ListViewSelection* waypl2_sync_ = nullptr;
};

// The main window of the run (nullptr before it exists).
Form1* form1();

} // namespace ui

#pragma once
// The program's own file dialog: the file types of a mode with their format keys, the
// recently used files, the export options, an information box on the chosen file, and the
// confirmation that hands the choice back to its starter.
#include <QDialog>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/file_dialog.h"
#include "ui/dialogs/selfil_formats.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace ui {

// What the dialog asks of the platform's file dialog when the user browses.
struct DurchsuchenAuftrag {
    std::string titel;
    bool speichern = false;               // a save dialog (one name, need not exist)
    bool mehrere = false;                 // an open dialog lets several files be chosen
    std::vector<std::string> filter_namen; // shown texts, one per filter
    std::vector<std::string> filter_muster; // their patterns, "*.wpt;*.rte"
    int filter_index = 0;                 // the filter to preselect
    std::string vorgabe;                  // preset path (folder and name or pattern)
};
struct DurchsuchenErgebnis {
    bool abgebrochen = true;
    std::vector<std::string> dateien;     // full paths of the chosen files
    int filter_index = -1;                // the filter the user chose; -1 unknown
};
using DurchsuchenFn = std::function<DurchsuchenErgebnis(const DurchsuchenAuftrag&)>;
// The folder chooser for the map folder mode: (extension, start folder) -> folder, "" when
// cancelled.
using OrdnerwahlFn = std::function<std::string(const std::string&, const std::string&)>;

class selfil : public QDialog {
    Q_OBJECT
public:
    explicit selfil(QWidget* parent = nullptr);

    // Runs the activation and shows the window modally (unless it confirmed at once).
    void Show_Modal();

    // --- Controls ---
    QLabel* akt;                  // hidden: mode on entry, result letters after a save
    QComboBox* filform;           // file types; item data: the item number
    QLabel* Bezeichnung4;
    QComboBox* filnam;            // typed name and recently used files
    QLabel* Bezeichnung1;
    QLabel* pathnam;
    QPlainTextEdit* beschr;       // information box
    QPushButton* durch;
    std::array<QPushButton*, 4> OK{}; // 0 confirm, 1 cancel, 2 append, 3 merge
    QGroupBox* Ausw;
    QCheckBox* ausw_w;
    QCheckBox* ausw_wm;
    QCheckBox* ausw_r;
    QCheckBox* ausw_rm;
    QListWidget* routen_m;
    QCheckBox* ausw_b;
    QComboBox* Trenn;
    QComboBox* Zeitf;
    QComboBox* posform;
    QComboBox* GPX_Tracks;
    QComboBox* Flug;
    QComboBox* naml;
    QCheckBox* Quick;

    // --- Fields ---
    std::string sel_art;          // "W", "T" or "K"
    bool sel_speichern = false;
    bool sel_ordnerwahl = false;  // map mode choosing a folder
    std::string sel_vorgabe;      // the list's current file
    std::string sel_datei;
    std::string sel_ordner;
    bool sel_vorhanden = false;
    bool sel_eigene = false;
    int sel_hinweis = 0;          // button index + 1 whose hint is shown; 0 none
    MruListe mru_liste{};
    int mru_pos = 0;
    // The save confirmed last, whose file becomes a recently used one once it is written
    // (mru_geschrieben): its kind (0 none) and the format key chosen.
    char mru_offen_art = 0;
    std::string mru_offen_key;
    std::string format_folge;
    bool alle_formate = false;
    std::string user_form_wert;   // read at the first activation of the run

    // The browse and folder functions (tests replace them).
    DurchsuchenFn durchsuchen;
    OrdnerwahlFn ordnerwahl;

    // --- Handlers ---
    void Form_Load();
    // The captions and option lists in the current language.
    void texte_setzen();
    // After a change of language while the dialog exists.
    Q_INVOKABLE void sprache_geaendert();
    // The caption the dialog is shown with; one of the file commands' captions follows a
    // change of language.
    void titel_setzen(const std::string& caption);
    void Form_Activate();
    void OK_Click(int index);
    // The file of the save confirmed last was written: it goes into the recently used files.
    void mru_geschrieben(const std::string& datei);
    void OK_MouseMove(int index);
    void Form_MouseMove();
    void durch_Click();
    void filform_Click();
    void filnam_Change();
    void filnam_Click(int index);
    void filnam_KeyDown(int key);
    void datei_info();
    void pfad_setzen(const std::string& pfad);
    void pfad_anzeige();
    void karte_bild_suchen();

    // The format key of the chosen file type.
    std::string format_key() const;
    // True when the last showing ended through a confirmation or cancel.
    bool beendet() const { return beendet_; }

protected:
    void reject() override;
    void mouseMoveEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void filter_eintrag(const std::string& text, int item_nummer, bool mit_filter = true);
    // The file types of a W or T mode: the own type, the order's entries (two and the entry
    // for all formats unless alle_formate), the extra entry of the user form.
    void filform_fuellen(const std::string& modus);
    void mru_zeigen();
    void beschr_farbe(uint32_t farbe);
    void optionen_merken();
    bool alles_gewaehlt() const;
    std::string filnam_text() const;
    int filform_item(int i) const;
    std::string filform_text() const;

    bool geladen_ = false;
    int titel_nr_ = 0;            // text number of the caption, 0 when it is none of ours
    bool aktiviert_ = false;      // the user-form value was read
    bool info_laeuft_ = false;
    bool beendet_ = false;
    int filter_index_ = 0;        // browse filter of the chosen entry
    std::vector<std::string> filter_namen_, filter_muster_;
    std::vector<int> filter_von_eintrag_; // filform index -> filter index, -1 none
};

// The dialog behind app::selfil_zeigen, created on first use and afterwards only hidden.
class QtSelfil : public app::SelfilImpl {
public:
    std::string show(const app::SelfilAuftrag& a) override;
    void geschrieben(const std::string& datei) override;
    selfil* window();

private:
    std::unique_ptr<selfil> win_;
};

// Installs QtSelfil for app::selfil_zeigen while it lives.
class SelfilScope {
public:
    SelfilScope();
    ~SelfilScope();
    SelfilScope(const SelfilScope&) = delete;
    SelfilScope& operator=(const SelfilScope&) = delete;
    QtSelfil& impl() { return *impl_; }

private:
    QtSelfil* impl_;
    std::unique_ptr<app::SelfilImpl> previous_;
};

} // namespace ui

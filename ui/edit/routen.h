#pragma once
// The routes window Routen: one route at a time (the current route model::state().route_akt)
// with its name, drawing colour, first and last point, its legs in the leg list W_Liste2 and
// the speed, course correction and instruction for the marked legs; the route menu with the
// route commands and the edit menu for the legs. Closing it only hides it.
//
// The window shows what the route procedures leave in model::routen_fenster() and hands the
// user's changes to them; it is created on first use and lives until the program ends.
#include <QMainWindow>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "ui/base/listview_model.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;

namespace ui {

class Routen;

// The leg list: a table over the model's list with the list's own mouse and key rules
// (marking, dragging a block of legs, shortcuts).
class ZweigListe : public ListTable {
    Q_OBJECT
public:
    ZweigListe(Routen* fenster, QWidget* parent);
    // The 0-based row at a point of the viewport, -1 for none.
    int zeile_bei(const QPoint& p) const;
    // Brings row r (0-based) into view; true when the list had to scroll.
    bool zeile_zeigen(int r);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    Routen* fenster_;
    int press_zeile_ = -1;         // row of the last press, -1 none
    bool press_aufgeschoben_ = false; // a press on a marked row: the marks wait for the release
};

// The arrow beside the leg list's current row.
class PfeilLinien : public QWidget {
public:
    explicit PfeilLinien(QWidget* parent);
    QColor farbe = Qt::black;

protected:
    void paintEvent(QPaintEvent*) override;
};

// The colour sample: the chosen colour as background with the caption text.
class FarbeBox : public QWidget {
public:
    explicit FarbeBox(QWidget* parent);
    QColor grund = Qt::white;
    QColor schrift = Qt::black;
    QString text;

protected:
    void paintEvent(QPaintEvent*) override;
};

class Routen : public QMainWindow {
    Q_OBJECT
public:
    // The window, created (and loaded) on first use.
    static Routen& instanz();
    // The window if it was created, else nullptr.
    static Routen* vorhanden();
    explicit Routen(QWidget* parent = nullptr);
    ~Routen() override;

    // --- Controls ---
    QWidget* innen = nullptr;
    QGroupBox* Rahmen1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* nam = nullptr;
    std::array<QPushButton*, 2> next{};
    QLabel* Label2 = nullptr;
    FarbeBox* Farbe_box = nullptr;
    std::array<QRadioButton*, 7> Farbe{}; // 1 .. 6
    QLabel* Warn = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    std::array<QLabel*, 2> vonbis{};
    QGroupBox* Rahmen2 = nullptr;
    ZweigListe* W_Liste2 = nullptr;
    PfeilLinien* Pfeil = nullptr;
    QLabel* foot = nullptr;
    QGroupBox* Rahmen3 = nullptr;
    QLabel* Bezeichnung1 = nullptr;
    QLineEdit* speed_feld = nullptr;
    QLabel* speed_eh = nullptr;
    QLabel* Bezeichnung3 = nullptr;
    QLineEdit* korr_feld = nullptr;
    QLabel* Bezeichnung2 = nullptr;
    QLabel* Bezeichnung4 = nullptr;
    QLineEdit* anw = nullptr;
    QPushButton* alle = nullptr;
    QPushButton* schliess = nullptr;
    QCheckBox* Quick = nullptr;
    QMenu* m_route = nullptr;
    std::vector<QAction*> m_rlist;
    QAction* m_r_loesch = nullptr;
    QAction* m_r_kop = nullptr;
    QAction* m_r_versch = nullptr;
    QAction* m_r_sort = nullptr;
    QMenu* m_edit = nullptr;
    QAction* m_w_open = nullptr;
    QAction* m_w_entf = nullptr;
    QAction* m_w_aus = nullptr;
    QAction* m_w_kop = nullptr;
    QAction* m_w_einf = nullptr;
    QAction* m_w_test = nullptr;
    QAction* m_w_alle = nullptr;
    QAction* m_w_mark = nullptr;
    QAction* m_w_markw = nullptr;
    QAction* m_w_rename = nullptr;
    QAction* m_w_track = nullptr;
    QAction* m_w_umk = nullptr;
    QAction* m_w_opt = nullptr;
    QAction* m_w_man = nullptr;
    QAction* hint_right = nullptr;

    // True once a menu was opened with the right mouse button or the hint was chosen.
    bool rechts_benutzt = false;

    // --- Handlers ---
    void Form_Load();
    void Form_Resize();
    void Form_Activate();
    void Form_MouseMove();
    void Form_KeyUp(int key_code, int shift);
    // Right button on the route fields (2) pops up the route menu, on the leg frames the
    // edit menu.
    void Rahmen1_MouseDown(int button);
    void Rahmen2_MouseDown(int button);
    void hint_right_Click();
    void schliess_Click();
    void next_Click(int index);
    void alle_Click();
    void nam_Change();
    void Farbe_Click(int index);
    void m_route_Click();
    void m_edit_Click();
    void m_rlist_Click(int index);
    // Leg commands.
    void m_w_open_Click();
    void m_w_entf_Click();
    void m_w_kop_Click();
    void m_w_aus_Click();
    void m_w_einf_Click();

    // The leg list's events (rows from 0).
    void W_Liste2_ItemClick(int row);
    void W_Liste2_Click();
    void W_Liste2_DblClick();
    void W_Liste2_KeyUp(int key_code, int shift);
    void W_Liste2_MouseDown(int button, int row, const QPoint& global);
    void W_Liste2_MouseMove(int row, int y);
    void W_Liste2_MouseUp(int row);

    // Shows the values the route procedures left in model::routen_fenster().
    void felder_zeigen();
    // After a change of language: the leg list's rows, headers and footer in the new one.
    Q_INVOKABLE void sprache_geaendert();
    // Tells the model where the list's rows are (after layout and scrolling).
    void geometrie_melden();
    // pos_rou and col_rou as the main window writes them at program end.
    std::string pos_rou_text() const;
    std::string col_rou_text() const;

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    friend class ZweigListe;
    struct Platz {
        QWidget* w;
        int top, left;
    };
    void bauen();
    void zweig_feld_verbinden(QLineEdit* feld, int art);
    void menu_eintraege_zeigen();
    void spaltenbreiten_anwenden(const std::vector<float>& breiten);
    void popup(QMenu* menu, const QPoint& global);

    std::vector<Platz> layout_;
    int design_hoehe_ = 0, design_breite_ = 0;
    int design_rahmen2_hoehe_ = 0, design_liste_hoehe_ = 0;
    int design_rahmen2_breite_ = 0, design_rahmen3_breite_ = 0, design_liste_breite_ = 0,
        design_anw_breite_ = 0;
    float y_alt_ = 0;                  // pointer y at the previous move over the leg list
    bool zeigt_ = false;               // felder_zeigen is running
    bool breiten_setzen_ = false;      // column widths are being applied
    std::vector<float> breiten_;       // the column widths last applied or set by the user
};

// Opens the waypoint editor for model::state().wayp_akt as a leg's waypoint (the name
// proposal hidden, OK disabled until a field changes); installed by the editor.
std::function<void()>& wp_editor_oeffnen();

// Installs the routes window in the main window's hooks and the job FIL.
void routen_installieren();

} // namespace ui

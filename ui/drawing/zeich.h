#pragma once
// The drawing window zeich: it shows the picture the drawing pass paints (its persistent
// image, also the pass's window surface) and takes the mouse on it. It is loaded once per
// run (Form_Load) and never unloaded; closing it only minimises it.
//
// Mouse positions are logical window pixels from the top left of the inner area; the hit
// map of the pass is in sheet millimetres, so lookups divide by the window factors first.
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/bild_flaeche.h"

class QAction;
class QFrame;
class QLabel;
class QTimer;
class QMenu;
class QMouseEvent;
class QPushButton;
class QScrollBar;
class QToolButton;

namespace ui {

struct MausArgs;

// The click tolerance of an INI text: its whole number; 0, and a text that is no whole 16-bit
// number (also a missing or empty one), give 2.
int16_t mouse_radius_aus_text(const std::string& text);

// The track point within reach of the window pixel (x, y): the nearest drawn point within
// 2 pixels, or the nearest one whose segment before or after it (inside one track) passes
// within 2 units at the drawing's scale; -1 for none.
int32_t trackpunkt_suchen(float x, float y);

class zeich : public QWidget {
    Q_OBJECT
public:
    explicit zeich(QWidget* parent = nullptr);
    ~zeich() override;

    // The handlers, as the platform calls them.
    void Form_Load();
    void Form_Activate();
    // After a change of the language: the tips the window gives its zoom buttons itself.
    Q_INVOKABLE void sprache_geaendert();
    void scroll_pos();
    // Shows what the display settings put into the window's controls (check marks, the
    // position label, the navigation controls and the back buffer).
    void steuerung_uebernehmen();
    void Form_MouseDown(int16_t button, int16_t shift, float& x, float& y);
    void Form_MouseUp(int16_t button, int16_t shift, float& x, float& y);
    void Form_DblClick();
    // Shows text in the label wp_popup at (x, y) for one second (x = -100: at the last
    // press), without letting events run meanwhile; afterwards a plain left click within a
    // second is not taken as a click.
    void wp_popup_zeigen(const std::string& text, float x, float y);

    // The window's picture (the drawing pass paints it).
    platform::BildFlaeche& bild() { return *flaeche_; }
    // The window's inner size in pixels (scale width and height).
    float scale_width() const { return static_cast<float>(width()); }
    float scale_height() const { return static_cast<float>(height()); }

    // Controls.
    QLabel* pos;
    QScrollBar* Scrollx;
    QScrollBar* Scrolly;
    std::array<QToolButton*, 3> Zoomb{};
    QLabel* karte_b;       // the back buffer over the drawing while map objects blink
    QLabel* zeich_scroll;  // the pan snapshot
    QLabel* wp_popup;      // the waypoint label
    QPushButton* Dummy;
    QMenu* m_zeich;        // the window's popup menu (display items)
    std::array<QAction*, 2> pos_zeig{};
    std::array<QAction*, 2> zoom_zeig{};
    QMenu* m_calp;
    std::array<QAction*, 4> calp{};
    std::array<QAction*, 13> bord{};

    // The waypoint popup (built by mm_wayp_anlegen).
    QMenu* mm_wayp = nullptr;
    std::array<QAction*, 13> m_wayp{};
    QAction* m_nwp = nullptr;
    QAction* m_coord_copy = nullptr;
    QAction* abbr_0 = nullptr;
    std::array<QAction*, 3> m_edit{};
    QAction* abbr_1 = nullptr;

    // What the release kept between calls.
    int16_t Mouse_Radius = 0;
    int32_t klick_warten = 0;
    bool hover_zeit_gesetzt = false;

    // How the popups of a press or release are shown at the cursor (tests replace it).
    // Returns the chosen action or nullptr.
    std::function<QAction*(QMenu&)> popup_zeigen;

    // ---- Navigation (zeich_navi.cpp): zoom, pan, edge pan, scrolling, the frame ----
    QMenu* m_mitte = nullptr;  // the centre popup
    QMenu* mm_rand = nullptr;  // the edge popup
    std::array<QAction*, 6> m_zoom{};
    std::array<QAction*, 2> m_maus{};
    std::array<QAction*, 4> m_pan{};
    std::array<QAction*, 3> cal_pan{};
    QAction* m_help = nullptr;
    std::array<QAction*, 3> m_rand{};
    QTimer* scroll_timer = nullptr;
    QFrame* wp_line = nullptr;  // the hover label's leader line

    void m_zoom_Click(int16_t index);
    void ansicht_merken();
    void Zoomb_Click(int16_t index);
    void m_help_Click();
    void m_pan_Click(int16_t index);
    void m_rand_Click(int16_t index);
    void Scrollx_Scroll();
    void Scrollx_Change();
    void Scrolly_Scroll();
    void Scrolly_Change();
    void scroll_timer_Timer();
    // Always cancels (true): the window is minimised instead.
    bool Form_QueryUnload(int16_t UnloadMode);
    void Form_Resize();
    void pos_zeig_Click(int16_t index);
    void zoom_zeig_Click(int16_t index);
    void Form_MouseMove(int16_t button, int16_t shift, float x, float y);
    // The release of another button than the left one: the end of a drag, or a click.
    void zieh_ende(MausArgs& a);
    void klick(MausArgs& a);
    // The mask of the buttons held (1 left, 2 right, 4 middle).
    static int16_t knopf_maske(Qt::MouseButtons b);

    // The saved view of the back command (one slot).
    struct Ansicht {
        int32_t min_lat = 0, min_lon = 0, max_lat = 0, max_lon = 0;
        float blatt_x = 0, blatt_y = 0;
        int16_t modus = 0;
        int16_t quer = 0;
    } ansicht;
    // The scroll bars' gesture: 0 none, 1 previewed, 2 the commit sets them back; the bar
    // whose change is committed ("X", "Y" or empty).
    int16_t scroll_zustand = 0;
    std::string scroll_achse;
    // The hover wait: the time of the last button-less move while the wait runs.
    double hover_zeit = 0;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void release_dispatch(MausArgs& a);
    void gemeinsames_ende();
    // The drawing's own double click, apart from the system's interval by which Qt makes
    // one: a left press (or what Qt made a double click) within half a second of the
    // release of a click, near it. Called for every press; true for a double click.
    bool doppelklick(const QMouseEvent* e);
    // Notes a left release as the possible first click of a double click.
    void freigabe_merken(const QMouseEvent* e);
    void calp_popup(float x, float y);
    // The picture takes the window's size: a new, empty one (behalten false), or the one
    // drawn, kept (a resize by the user or by the window's own proportions, which draws
    // nothing again).
    void anpassen_bild(bool behalten);
    // The sheet step of the drawing pass: the window takes this size and the pass a new
    // picture when the size changed.
    void blatt_groesse(int w, int h);
    void navi_bauen();
    void neu_zeichnen();
    void vorschau_start();
    void zieh_band_weg();
    void mitte_vorbereiten();
    void popup_befehl(QAction* a);
    void scroll_vorschau(QScrollBar* bar);
    void scroll_change(QScrollBar* bar, const char* achse);
    void pos_label(float x, float y);
    void hover_label(int32_t i);

    // What the move, the scroll commit and the resize keep between calls.
    float letzte_x_ = -1e30f, letzte_y_ = -1e30f;
    float hover_x_ = 0, hover_y_ = 0;
    std::string scroll_fehler_;
    bool resize_aktiv_ = false;
    int16_t fenster_zustand_alt_ = 0;
    QSize resize_gefragt_;
    bool max_zeichnen_ = false;
    // The release a double click counts from (its event time, ms, and screen place), and
    // whether the next release can be one (not the end of a double click).
    bool klick_ende_gueltig_ = false;
    qint64 klick_ende_ms_ = 0;
    QPointF klick_ende_ort_;
    bool freigabe_zaehlt_ = true;

    std::unique_ptr<platform::BildFlaeche> flaeche_;
    class Fenster;
    std::unique_ptr<Fenster> fenster_;
};

// The one drawing window: made and loaded (Form_Load) at the first call.
zeich& zeich_fenster();
// Whether the drawing window was made in this run.
bool zeich_vorhanden();
// The exit step of the main window: a minimised drawing window back to normal, then its
// place as pos_map (left, top and -1 or the larger side, twips).
void zeich_pos_schreiben();

} // namespace ui

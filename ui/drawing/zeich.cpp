/*
 * Runs the drawing window: it shows the picture held in flaeche_, passes Qt's mouse, drop and
 * window events to the Form_ handlers, and keeps controls, menus and the saved place in step with
 * the settings. zeich_fenster makes the one window, and Form_Load hooks it into the drawing,
 * engine and print modules. Form_MouseDown records a press in maus_x and maus_y and what it hit in
 * treffer_wp, treffer_tp or zieh_modus. Form_MouseUp waits for a possible double click, then picks
 * a branch function of ZeichNachbarn from that shared state.
 */
#include "ui/drawing/zeich.h"
#include "ui/drawing/zeich_tp.h"
#include "ui/drawing/web_ansicht.h"
#include "ui/drawing/zeich_marken.h"
#include "ui/drawing/zeich_cal.h"
#include "ui/drawing/zeich_tasten.h"
#include "draw/track_marken.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDropEvent>
#include <QMimeData>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyleHints>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/helpers.h"
#include "app/ini.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/tracelog.h"
#include "draw/ansicht.h"
#include "draw/gummiband.h"
#include "draw/karte_cal.h"
#include "draw/projektion.h"
#include "draw/trackpoints.h"
#include "draw/zeichnung.h"
#include "engine/blatt.h"
#include "engine/zeichnen.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/number.h"
#include "platform/text.h"
#include "print/druck_hilfen.h"
#include "ui/base/fenster_platz.h"
#include "ui/base/translation.h"
#include "ui/base/twips.h"
#include "ui/drawing/zeich_masse.h"
#include "ui/drawing/zeich_nachbarn.h"
#include "ui/drawing/zeich_navi.h"
#include "ui/drawing/zeich_st_nachbarn.h"
#include "ui/drawing/zeich_wp.h"
#include "ui/main/form1_list.h"

namespace ui {

// Made at the first call, so other modules can install their functions before the window exists;
// Form_Load fills just the two slots it serves itself, and those only when they are still empty.
ZeichNachbarn& zeich_nachbarn() {
    static ZeichNachbarn n;
    return n;
}

ZeichStNachbarn& zeich_st_nachbarn() {
    static ZeichStNachbarn n;
    return n;
}

namespace {

constexpr int txt_hilfe = 5424;
constexpr int txt_zoom_ein = 9451;
constexpr int txt_zoom_aus = 9452;
constexpr int txt_titel = 9453;

app::DrawSettings& einst() { return app::state().zeich_einst; }

// Sizes of the navigation controls as designed, twips.
constexpr double scrollx_hoehe_tw = 252;
constexpr double scrolly_breite_tw = 253;
constexpr double zoomb_breite_tw = 253;
constexpr double zoomb_hoehe_tw = 246;

using zeich_masse::mm_x;
using zeich_masse::mm_y;
using zeich_masse::px_x;
using zeich_masse::px_y;
using zeich_masse::runden;

// The Qt mouse button and modifiers as the handlers take them.
int16_t knopf(Qt::MouseButton b) {
    // The handlers compare with these numbers; 0 stands for a button that is neither left, right
    // nor middle.
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}
int16_t umschalt(Qt::KeyboardModifiers m) { return static_cast<int16_t>(form1_shift_state(m)); }

// Returns a reference to the pointer, so that Form_Load and the destructor can set it through the
// call. It is null until Form_Load has run.
zeich*& einziges() {
    static zeich* z = nullptr;
    return z;
}

bool sichtbar() {
    zeich* z = einziges();
    return z && z->isVisible();
}

} // namespace

// The window as the sheet step of the drawing pass sizes it.
class zeich::Fenster : public engine::ZeichFenster {
public:
    // The window owns this object through fenster_, so the reference holds for as long as the
    // object lives.
    explicit Fenster(zeich& z) : z_(z) {}
    float breite() const override { return static_cast<float>(z_.width()); }
    float hoehe() const override { return static_cast<float>(z_.height()); }
    void groesse_setzen(float w, float h) override {
        z_.blatt_groesse(static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h)));
    }
    // The height the window may have: that of the available area of its screen less the
    // frame's top and bottom edges, so that the frame fits.
    float bildschirm_hoehe() const override {
        const QRect f = verfuegbare_flaeche(z_.frameGeometry().topLeft());
        // Without a known screen area the height is left practically unlimited.
        if (f.isEmpty()) return 100000;
        const QMargins r = rahmen_raender(&z_);
        return static_cast<float>(std::max(1, f.height() - r.top() - r.bottom()));
    }

private:
    zeich& z_;
};

// Turns 0 into 2, because Form_MouseUp takes a Mouse_Radius of 0 as not yet read and would
// otherwise read the setting again at every release.
int16_t mouse_radius_aus_text(const std::string& text) {
    const int16_t r = app::ini_integer(text, 0);
    return r == 0 ? 2 : r;
}

// Builds the window and its child controls without making it the one window: that is left to
// Form_Load, which has to run afterwards.
zeich::zeich(QWidget* parent) : QWidget(parent) {
    setObjectName("zeich");
    // The caption comes from the window translation at load and at every change of language.
    set_tag(this, std::to_string(txt_titel));
    // Without tracking Qt delivers moves only while a button is held, and the hover would get
    // none.
    setMouseTracking(true);
    // Qt no longer clears the background before a paint, so paintEvent must cover the whole area
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The picture is at least one pixel each way, even for a window without extent.
    flaeche_ = std::make_unique<platform::BildFlaeche>(std::max(1, width()), std::max(1, height()),
                                                       logicalDpiX());
    flaeche_->bei_refresh = [this] { update(); };
    fenster_ = std::make_unique<Fenster>(*this);

    pos = new QLabel(this);
    pos->setObjectName("pos");
    pos->setTextFormat(Qt::PlainText);
    pos->setAutoFillBackground(true);
    QPalette pal = pos->palette();
    pal.setColor(QPalette::Window, to_qcolor(0xE0E0E0));
    pos->setPalette(pal);
    pos->move(0, 0);
    pos->hide();

    Scrollx = new QScrollBar(Qt::Horizontal, this);
    Scrollx->setObjectName("Scrollx");
    Scrollx->setFixedHeight(px_from_twips(this, scrollx_hoehe_tw));
    Scrolly = new QScrollBar(Qt::Vertical, this);
    Scrolly->setObjectName("Scrolly");
    Scrolly->setFixedWidth(px_from_twips(this, scrolly_breite_tw));
    const char* symbole[3] = {"?", "+", "-"};
    for (int i = 0; i < 3; ++i) {
        Zoomb[i] = new QToolButton(this);
        Zoomb[i]->setObjectName("Zoomb");
        Zoomb[i]->setProperty(index_property, i);
        Zoomb[i]->setText(QString::fromLatin1(symbole[i]));
        Zoomb[i]->setFixedSize(px_from_twips(this, zoomb_breite_tw), px_from_twips(this, zoomb_hoehe_tw));
    }
    // Sets the tool tips, so the three buttons have to exist by now.
    sprache_geaendert();

    karte_b = new QLabel(this);
    karte_b->setObjectName("karte_b");
    karte_b->setProperty(picture_box_property, true);
    karte_b->setMouseTracking(true);
    karte_b->installEventFilter(this);
    karte_b->hide();
    zeich_scroll = new QLabel(this);
    zeich_scroll->setObjectName("zeich_scroll");
    zeich_scroll->setProperty(picture_box_property, true);
    // The snapshot lies over the window during a pan; transparent to the mouse, it leaves the
    // events to the widgets below it.
    zeich_scroll->setAttribute(Qt::WA_TransparentForMouseEvents);
    zeich_scroll->installEventFilter(this);
    zeich_scroll->hide();
    wp_popup = new QLabel(this);
    wp_popup->setObjectName("wp_popup");
    wp_popup->setTextFormat(Qt::PlainText);
    wp_popup->setAutoFillBackground(true);
    QPalette tp = wp_popup->palette();
    tp.setColor(QPalette::Window, tp.color(QPalette::ToolTipBase));
    tp.setColor(QPalette::WindowText, tp.color(QPalette::ToolTipText));
    wp_popup->setPalette(tp);
    wp_popup->installEventFilter(this);
    wp_popup->hide();

    Dummy = new QPushButton(QStringLiteral("Command1"), this);
    Dummy->setObjectName("Dummy");

    m_zeich = new QMenu(this);
    m_zeich->setObjectName("m_zeich");
    const char* pz_tags[2] = {"5420", "5421"};
    const char* zz_tags[2] = {"5422", "5423"};
    for (int i = 0; i < 2; ++i) {
        pos_zeig[i] = m_zeich->addAction(QString());
        pos_zeig[i]->setObjectName("pos_zeig");
        pos_zeig[i]->setProperty(index_property, i);
        pos_zeig[i]->setCheckable(true);
        set_tag(pos_zeig[i], pz_tags[i]);
    }
    m_zeich->addSeparator();
    for (int i = 0; i < 2; ++i) {
        zoom_zeig[i] = m_zeich->addAction(QString());
        zoom_zeig[i]->setObjectName("zoom_zeig");
        zoom_zeig[i]->setProperty(index_property, i);
        zoom_zeig[i]->setCheckable(true);
        set_tag(zoom_zeig[i], zz_tags[i]);
    }

    m_calp = new QMenu(this);
    m_calp->setObjectName("m_calp");
    const char* calp_tags[3] = {"5470", "5480", "5481"};
    // Four entries but three tags: entry 3 is the separator above the border items and takes none.
    for (int i = 0; i < 4; ++i) {
        calp[i] = new QAction(m_calp);
        calp[i]->setObjectName("calp");
        // calp_popup reads this index and the object name back from the chosen action to find the
        // handler and its argument.
        calp[i]->setProperty(index_property, i);
        if (i == 3) calp[i]->setSeparator(true);
        else set_tag(calp[i], calp_tags[i]);
        m_calp->addAction(calp[i]);
    }
    for (int i = 0; i < 13; ++i) {
        bord[i] = new QAction(m_calp);
        bord[i]->setObjectName("bord");
        bord[i]->setProperty(index_property, i);
        // Tags 6550 to 6562. The order must match the array v in calp_popup, which decides by
        // index which of these items show.
        set_tag(bord[i], std::to_string(6550 + i));
        m_calp->addAction(bord[i]);
    }
    mm_wayp_anlegen(*this);
    // Kept as a function that can be replaced. exec blocks until the menu closes and gives nullptr
    // when nothing was chosen, which calp_popup takes as no action.
    popup_zeigen = [](QMenu& m) { return m.exec(QCursor::pos()); };
    navi_bauen();
    // Track files and photos dropped on the drawing (karte_b passes its drops on).
    setAcceptDrops(true);

}

// Takes back only the hooks that still belong to this window, so that destroying another instance
// leaves the registered one working.
zeich::~zeich() {
    if (print::state().zeich == flaeche_.get()) print::state().zeich = nullptr;
    // The installed window is learned by replacing it: the call hands back the previous one, and
    // one that is not ours is put back.
    engine::ZeichFenster* f = engine::set_zeich_fenster(nullptr);
    if (f != fenster_.get()) engine::set_zeich_fenster(f);
    if (einziges() == this) {
        einziges() = nullptr;
        draw::set_zeich_sichtbar(nullptr);
        draw::mark_nachbarn().zeigen = nullptr;
        app::set_zeich_controls_anwenden(nullptr);
    }
}

// Registers the window before installing anything, since the functions handed out below reach it
// through einziges(). It then restores place and size, fits the picture to them, and only after
// that takes the control settings, whose layout depends on the window's size.
void zeich::Form_Load() {
    einziges() = this;
    draw::set_zeich_sichtbar(&sichtbar);
    app::set_zeich_controls_anwenden([] {
        if (einziges()) einziges()->steuerung_uebernehmen();
    });
    print::state().zeich = flaeche_.get();
    engine::set_zeich_fenster(fenster_.get());
    marken_installieren(*this);
    zeich_cal_installieren(*this);
    zeich_tasten_installieren(*this);
    web_ansicht_einrichten(this);

    form_sprache(this);
    ZeichNachbarn& n = zeich_nachbarn();
    if (!n.zieh_ende_zweig) n.zieh_ende_zweig = [](MausArgs& a) { if (einziges()) einziges()->zieh_ende(a); };
    if (!n.klick_zweig) n.klick_zweig = [](MausArgs& a) { if (einziges()) einziges()->klick(a); };
    app::DrawSettings& z = einst();
    // -1 means nothing hit; the press handler also uses -2 and, for treffer_tp, -3, which
    // release_dispatch tells apart.
    z.treffer_wp = -1;
    z.treffer_tp = -1;
    z.zeich_geladen = true;

    // Place and size (twips) from pos_map, or a default from the screen.
    const QScreen* sc = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect sg = sc ? sc->geometry() : QRect(0, 0, 1024, 768);
    const double schirm_b = twips_from_px(this, sg.width());
    const double schirm_h = twips_from_px(this, sg.height());
    std::string s = app::ini_read("Main", "pos_map");
    double zeich_breite = 0;
    bool maximiert = false;
    std::optional<QPoint> ecke;
    if (!s.empty()) {
        // A number that is none, or none a window can have, counts as absent: an absent left or
        // top leaves the place a missing key leaves, an absent width gives the default width; a
        // number the value ends before is 0, as it always was.
        const std::optional<double> links = app::ini_posten(app::get_token(s, " "), app::ZahlTyp::Twips);
        const std::optional<double> oben = app::ini_posten(app::get_token(s, " "), app::ZahlTyp::Twips);
        // get_token takes each piece off the front of s, so left, top and width must be read in
        // this order; what remains is the width.
        zeich_breite = app::ini_posten(s, app::ZahlTyp::Twips).value_or(0);
        if (links && oben) ecke = QPoint(px_from_twips(this, *links), px_from_twips(this, *oben));
        // zeich_pos_schreiben writes -1 as the width of a maximised window.
        maximiert = zeich_breite == -1;
    }
    // A width below a sixth of the screen's, which includes 0 and -1, gives the default. On a 1920
    // by 1080 screen at 96 dpi (28800 by 16200 twips) the limit is 4800 and the default 14580,
    // that is 972 pixels, with a height of about 687.
    if (schirm_b / 6 > zeich_breite) zeich_breite = schirm_h * 0.9;
    if (zeich_breite > schirm_b) zeich_breite = schirm_b;
    const double zeich_hoehe = zeich_breite * 0.707;
    const QSize groesse(px_from_twips(this, zeich_breite), px_from_twips(this, zeich_hoehe));
    // The frame comes back cut to the available area of the screen that holds the saved top
    // left (else of the primary screen), keeping its proportion, and wholly inside it, so
    // that the scroll bars and zoom buttons at its lower edge can be reached.
    if (ecke) fenster_zurueckholen(this, *ecke, groesse, 0.707);
    else resize(groesse);
    if (maximiert) {
        // Maximised only after the normal size is set, so that this is the size the window goes
        // back to.
        setWindowState(windowState() | Qt::WindowMaximized);
        z.zeich.WindowState = 2;
    }
    anpassen_bild(false);

    steuerung_uebernehmen();
    Zoomb[0]->setToolTip(platform::to_qstring(app::res_txt(txt_hilfe)));
    Dummy->move(-100, Dummy->y());
}

void zeich::sprache_geaendert() {
    const int tips[3] = {txt_hilfe, txt_zoom_ein, txt_zoom_aus};
    for (int i = 0; i < 3; ++i) Zoomb[i]->setToolTip(platform::to_qstring(app::res_txt(tips[i])));
}

// Brings the controls into line with the settings; also called from the app module through the
// function Form_Load installs. karte_b can only be hidden here: a set karte_b_visible does not
// show it.
void zeich::steuerung_uebernehmen() {
    anzeige_werte_pruefen();
    const app::ZeichControls& c = einst().zeich;
    for (size_t i = 0; i < 2; ++i) {
        pos_zeig[i]->setChecked(c.pos_zeig[i]);
        zoom_zeig[i]->setChecked(c.zoom_zeig[i]);
    }
    pos->setVisible(c.pos_visible);
    if (!c.karte_b_visible) karte_b->hide();
    scroll_pos();
}

void zeich::Form_Activate() {
    app::DrawSettings& z = einst();
    // Only the step from 1 to 2 is made, so further activations change nothing.
    if (z.zeich_status == 1) z.zeich_status = 2;
}

// Lays out the controls from zeich_bedien: bit 1 shows the scroll bars, bit 2 the two zoom
// buttons, and the help button appears as soon as any bit is set. The buttons are stacked upwards
// from the lower right corner, and the resulting visibility is written back to the settings.
void zeich::scroll_pos() {
    const int w = width();
    const int h = height();
    const int16_t b = einst().zeich_bedien;
    const bool balken = (b & 1) != 0;
    const bool knoepfe = (b & 2) != 0;
    pos->adjustSize();
    // The label stands on the lower edge, or on the horizontal bar when that is shown. adjustSize
    // has to come first because the height is used here.
    pos->move(0, h - pos->height() - (balken ? Scrollx->height() : 0));
    Scrollx->move(0, h - Scrollx->height());
    Scrolly->move(w - Scrolly->width(), 0);
    Zoomb[0]->move(w - Zoomb[0]->width(), h - Zoomb[0]->height());
    Zoomb[1]->move(w - Zoomb[1]->width(), Zoomb[0]->y() - Zoomb[1]->height());
    Zoomb[2]->move(w - Zoomb[2]->width(), Zoomb[1]->y() - Zoomb[2]->height());
    // The vertical bar ends above the buttons. With h = 600, a horizontal bar of 17 and buttons of
    // 16 it is 600 - 17 - 32 = 551 high, and the top button starts at 552.
    Scrolly->setFixedHeight(std::max(0, h - Scrollx->height() - (knoepfe ? 2 * Zoomb[0]->height() : 0)));
    Scrollx->setFixedWidth(std::max(0, w - Zoomb[0]->width()));
    app::ZeichControls& c = einst().zeich;
    c.Zoomb_visible = {b != 0, knoepfe, knoepfe};
    c.Scrollx_visible = c.Scrolly_visible = balken;
    for (int i = 0; i < 3; ++i) Zoomb[i]->setVisible(c.Zoomb_visible[i]);
    Scrollx->setVisible(balken);
    Scrolly->setVisible(balken);
}

// Fits the picture to the window. With behalten the content stays, as during a resize; without it
// a picture of another size is begun anew, and one that already fits is left alone.
void zeich::anpassen_bild(bool behalten) {
    const int w = std::max(1, width());
    const int h = std::max(1, height());
    if (behalten) {
        // The rubber bands stay on the picture kept, at their places.
        flaeche_->groesse_behalten(w, h);
        return;
    }
    if (static_cast<int>(flaeche_->device_width()) != w || static_cast<int>(flaeche_->device_height()) != h) {
        flaeche_->groesse_setzen(w, h);
        // The bands were drawn on the picture just replaced, so nothing of them is left to be
        // erased.
        draw::gummiband_vergessen();
    }
}

void zeich::blatt_groesse(int w, int h) {
    // The picture is new when the window's size differs from the picture's, also when the
    // resize has kept the old one meanwhile.
    const QSize alt(static_cast<int>(flaeche_->device_width()), static_cast<int>(flaeche_->device_height()));
    resize(w, h);
    // The frame at its new size lies inside the available area: one whose lower (or right)
    // edge now passes the area's is moved into it. A window still to be placed at its first
    // paint is placed then, with the size it has then.
    if (isVisible() && !isMaximized() && !isMinimized() && !platz_ausstehend(this))
        fenster_platzieren(this, frameGeometry().topLeft());
    if (alt != QSize(std::max(1, width()), std::max(1, height()))) {
        flaeche_->groesse_setzen(std::max(1, width()), std::max(1, height()));
        draw::gummiband_vergessen();
    }
}

void zeich::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // While a preview snapshot stands, the old drawing is not shown beside it; the picture
    // itself is kept, so that a further preview can be taken from it.
    if (zeich_scroll->isHidden()) p.drawImage(0, 0, flaeche_->bild());
}

// Keeps the old content for now; a drawing pass gets its new picture later through blatt_groesse.
void zeich::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Form_Resize();
    anpassen_bild(true);
}

void zeich::changeEvent(QEvent* e) {
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
    if (e->type() == QEvent::WindowStateChange) {
        int16_t& st = einst().zeich.WindowState;
        // 0 is normal, 1 minimised, 2 maximised. Minimised is asked first because Qt can hold both
        // states at once.
        st = isMinimized() ? 1 : isMaximized() ? 2 : 0;
        QWidget::changeEvent(e);
        Form_Resize();
        return;
    }
    QWidget::changeEvent(e);
}

void zeich::closeEvent(QCloseEvent* e) {
    // The window is never unloaded: closing it minimises it.
    if (Form_QueryUnload(0)) e->ignore();
}

// ---- mouse events as the handlers take them ----

void zeich::mousePressEvent(QMouseEvent* e) {
    if (doppelklick(e)) {
        Form_DblClick();
        return;
    }
    // Copies, because the handlers take x and y by reference and may move them.
    float x = static_cast<float>(e->position().x());
    float y = static_cast<float>(e->position().y());
    Form_MouseDown(knopf(e->button()), umschalt(e->modifiers()), x, y);
}

void zeich::mouseReleaseEvent(QMouseEvent* e) {
    // Noted before Form_MouseUp, which waits half a second for a plain left click: the second
    // press can arrive during that wait and needs this record.
    freigabe_merken(e);
    float x = static_cast<float>(e->position().x());
    float y = static_cast<float>(e->position().y());
    Form_MouseUp(knopf(e->button()), umschalt(e->modifiers()), x, y);
}

void zeich::mouseDoubleClickEvent(QMouseEvent* e) {
    // Qt sends press, release, double click, release, the double click in place of the
    // second press and after the system's interval: the window's own half second decides
    // whether it is a double click or a press.
    mousePressEvent(e);
}

// The release's wait lasts half a second: a double click is a second left press within it,
// as near to the first click as the system asks of a double click.
bool zeich::doppelklick(const QMouseEvent* e) {
    constexpr qint64 doppelklick_ms = 500;
    // Both times are Qt event times in milliseconds. A release at 10000 and a press at 10300 give
    // 300, a double click if the place fits; a press at 10600 is a new click.
    const qint64 seit = static_cast<qint64>(e->timestamp()) - klick_ende_ms_;
    const bool doppelt = e->button() == Qt::LeftButton && klick_ende_gueltig_ && seit >= 0 &&
                         seit <= doppelklick_ms &&
                         (e->globalPosition() - klick_ende_ort_).manhattanLength() <=
                             QGuiApplication::styleHints()->mouseDoubleClickDistance();
    // Each press uses up the noted release, whatever its button, so a later press cannot pair with
    // it again.
    klick_ende_gueltig_ = false;
    // The release of a double click starts no new one.
    freigabe_zaehlt_ = !doppelt;
    return doppelt;
}

void zeich::freigabe_merken(const QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    // After a double click this is false, so of three quick clicks the first two make the double
    // click and the third is a plain press.
    klick_ende_gueltig_ = freigabe_zaehlt_;
    klick_ende_ms_ = static_cast<qint64>(e->timestamp());
    klick_ende_ort_ = e->globalPosition();
    freigabe_zaehlt_ = true;
}

bool zeich::eventFilter(QObject* o, QEvent* e) {
    const QEvent::Type t = e->type();
    // paintEvent leaves out the drawing while the snapshot is shown, so the window is repainted
    // whenever that changes.
    if (o == zeich_scroll && (t == QEvent::Show || t == QEvent::Hide)) {
        update();
        return false;
    }
    if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonRelease && t != QEvent::MouseButtonDblClick &&
        t != QEvent::MouseMove)
        return QWidget::eventFilter(o, e);
    auto* m = static_cast<QMouseEvent*>(e);
    QWidget* w = static_cast<QWidget*>(o);
    // The event carries the child's coordinates, while the handlers work in those of the window.
    const QPointF p = w->mapTo(this, m->position().toPoint());
    float x = static_cast<float>(p.x());
    float y = static_cast<float>(p.y());
    const int16_t b = knopf(m->button());
    const int16_t s = umschalt(m->modifiers());
    app::DrawSettings& z = einst();
    if (t == QEvent::MouseMove) {
        // The back buffer hands on the moves of a pan; the hover label every move, so that
        // the position label and the hover go on over it.
        if (o == wp_popup || (o == karte_b && z.zieh_modus == 2))
            Form_MouseMove(knopf_maske(m->buttons()), s, x, y);
        return true;
    }
    if (o == karte_b) {
        // A press there is always a press (it hides the back buffer), never a double click.
        if (t != QEvent::MouseButtonRelease) klick_ende_gueltig_ = false;
        if (t == QEvent::MouseButtonPress) {
            Form_MouseDown(b, s, x, y);
            // Form_MouseUp drops a plain left release if less than a second has passed since this
            // time when its wait of half a second is over. A press held 0.3 s gives 0.8 and is
            // dropped; one held 0.7 s gives 1.2 and is acted on.
            z.dblklick_zeit = platform::Timer();
        } else if (t == QEvent::MouseButtonRelease) {
            Form_MouseUp(b, s, x, y);
        } else if (t == QEvent::MouseButtonDblClick) {
            Form_MouseDown(b, s, x, y);
            z.dblklick_zeit = platform::Timer();
        }
        return true;
    }
    if (o == wp_popup) {
        // A press on the label only counts as the second click of a double click.
        if (t == QEvent::MouseButtonRelease) {
            freigabe_merken(m);
            // The release counts as one at the place of the press. maus_x and maus_y are passed by
            // reference, so what Form_MouseUp writes to x and y lands in them.
            Form_MouseUp(b, s, z.maus_x, z.maus_y);
        } else if (doppelklick(m)) {
            Form_DblClick();
        }
        return true;
    }
    return QWidget::eventFilter(o, e);
}

// ---- dropped files ----

void zeich::dragEnterEvent(QDragEnterEvent* e) { dragMoveEvent(e); }

void zeich::dragMoveEvent(QDragMoveEvent* e) {
    if (!e->mimeData()->hasUrls()) return e->ignore();
    if (wp_Form_OLEDragOver(lokale_dateien(e->mimeData())) == 1) {
        // Set whatever the source proposes: a source told that its files were moved might delete
        // them.
        e->setDropAction(Qt::CopyAction);
        e->accept();
    } else {
        e->ignore();
    }
}

void zeich::dropEvent(QDropEvent* e) {
    if (!e->mimeData()->hasUrls()) return;
    const std::vector<std::string> dateien = lokale_dateien(e->mimeData());
    if (wp_Form_OLEDragOver(dateien) != 1) return e->ignore();
    e->setDropAction(Qt::CopyAction);
    e->accept();
    wp_Form_OLEDragDrop(dateien);
}

// ---- press ----

void zeich::Form_MouseDown(int16_t button, int16_t shift, float& x, float& y) {
    // A press during a drawing pass leaves the state untouched. If maus_x is still -1 from the
    // last click, Form_MouseUp does not dispatch the left release that follows.
    if (engine::state().zeichnen_aktiv != 0) return;
    app::DrawSettings& z = einst();
    ZeichNachbarn& n = zeich_nachbarn();
    try {
        // With cal_modus 2 a left press belongs to calp3 alone; neither the press position nor the
        // hit values change.
        if (button == 1 && z.cal_modus == 2) {
            if (n.calp3) n.calp3(1, x, y);
            return;
        }
        z.maus_x = x;
        z.maus_y = y;
        karte_b->hide();
        z.zeich.karte_b_visible = false;
        hover_zeit_gesetzt = false;
        if (z.zeich.blink_takt != 0) z.zeich.blink_takt = 4;
        // Here cal_modus is 1 or above 2. calp_popup ends with maus_x at -1, so the release after
        // the menu triggers no branch.
        if (button == 1 && z.cal_modus > 0) {
            calp_popup(x, y);
            return;
        }

        const app::ZeichStControls& st = z.zeich_st;
        // Decides whom a left press serves: waypoints while this holds, otherwise the track
        // points, and those only with zeigen_t on and a track being edited.
        auto wmodus = [&] { return (st.zeigen_r.value >= 1 || st.zeigen_w.value == 1) && !z.track_edit_aktiv; };
        draw::TrefferKarte& hm = draw::state().zeichnung.pixel_treffer;
        if (wmodus()) {
            const float xm = mm_x(x);
            const float ym = mm_y(y);
            // The map holds the waypoint's index plus one, so an entry of 5 means waypoint 4 and 0
            // becomes -1, no hit. This is done for every button, so that a right click knows its
            // waypoint too.
            if (xm <= hm.ub_x() && ym <= hm.ub_y()) z.treffer_wp = hm.at(runden(xm), runden(ym), 1) - 1;
        }

        if (button == 1) {
            if (wmodus()) {
                if (z.treffer_wp >= 0) {
                    float wx = 0, wy = 0;
                    draw::wp_xy(z.treffer_wp, wx, wy);
                    // maus_x and maus_y stand on the waypoint only for this call and are then set
                    // back, because the release reads them as the place of the press.
                    z.maus_x = px_x(wx);
                    z.maus_y = px_y(wy);
                    int16_t anker = 1;
                    draw::zoom_rahmen(z.maus_x, z.maus_y, anker);
                    z.maus_x = x;
                    z.maus_y = y;
                } else {
                    // -2 marks a press beside all waypoints: a rubber band starts, and the release
                    // goes to wp_rahmen_zweig.
                    z.treffer_wp = -2;
                    int32_t farbe = -1;
                    draw::gummiband_linie(x, y, farbe);
                }
                return;
            }
            z.treffer_wp = -1;
            if (st.zeigen_t.value == 1 && z.track_edit_aktiv) {
                z.treffer_tp = trackpunkt_suchen(x, y);
                int16_t anker = 1;
                if (z.treffer_tp >= 0) {
                    float tx = 0, ty = 0;
                    draw::trackp_xy(z.treffer_tp, tx, ty);
                    // x and y move onto the point itself, so the frame starts there and not at the
                    // mouse; maus_x and maus_y keep the mouse's place.
                    x = px_x(tx);
                    y = px_y(ty);
                    draw::zoom_rahmen(x, y, anker);
                } else if (float oben = 0; im_diag_band(x, y, oben)) {
                    draw::zoom_rahmen(z.maus_x, oben, anker);
                    // -3 marks a press in the diagram's band, whose top im_diag_band has put into
                    // oben; the release goes to tp_diag_zweig.
                    z.treffer_tp = -3;
                } else {
                    z.treffer_tp = -2;
                    int32_t farbe = -1;
                    draw::gummiband_linie(x, y, farbe);
                }
            }
            return;
        }

        if (button != 2 && button != 4) return;
        // Inside the diagram no drag begins: zieh_modus is not set here, and with 0 the release
        // does nothing more than the common end.
        if (draw::state().zeichnung.diag_y_art != 0 && y >= n.diag_y_oben) return;
        // The right button alone draws a band (zieh_modus 1). The right button with a modifier
        // key, or the middle button, falls through to the pan below (zieh_modus 2).
        if (button == 2 && shift == 0) {
            z.zieh_modus = 1;
            int32_t farbe = -1;
            draw::gummiband_linie(x, y, farbe);
            return;
        }
        // Pan: a brightened snapshot of the drawing follows the mouse.
        z.zieh_modus = 2;
        const draw::Zeichnung& zn = draw::state().zeichnung;
        zeich_scroll->setGeometry(0, 0,
                                  std::max(0, static_cast<int>(px_x(zn.feld_breite)) - Scrolly->width()),
                                  std::max(0, static_cast<int>(px_y(zn.feld_hoehe)) - Scrollx->height()));
        // A deep copy, so that brightening it leaves the window's own picture as it is.
        QImage schnapp = flaeche_->bild().copy();
        platform::adjustBrightness(schnapp, 100);
        zeich_scroll->setPixmap(QPixmap::fromImage(schnapp));
        zeich_scroll->show();
        zeich_scroll->raise();
        karte_b->clear();
    } catch (const std::exception& e) {
        // Reported here and not passed on, since Qt does not support exceptions leaving an event
        // handler.
        platform::report_error(e, "Form_mousedown");
    }
}

// Works out where on the map the press fell, shows the border items that fit that place, and runs
// the chosen item. The parameters are not used: the place comes from maus_x and maus_y, which
// Form_MouseDown has just set.
void zeich::calp_popup(float, float) {
    app::DrawSettings& z = einst();
    ZeichNachbarn& n = zeich_nachbarn();
    // at() throws when there is no map, and the catch in Form_MouseDown reports it.
    const draw::karte_rec& k = draw::ansicht().karten.at(0);
    if (app::trace_log()) {
        std::string zeile;
        app::print_zone(zeile, "mousedown");
        app::print_zone(zeile, std::to_string(k.pos00.lat));
        app::print_zone(zeile, std::to_string(k.pos00.lon));
        app::print_zone(zeile, std::to_string(k.posWH.lat));
        app::print_zone(zeile, std::to_string(k.posWH.lon));
        app::trace_write(zeile + "\r\n");
    }
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    draw::wgs_to_screen(k.pos00, x0, y0, -1);
    draw::wgs_to_screen(k.posWH, x1, y1, -1);
    const double px0 = px_x(x0), py0 = px_y(y0), px1 = px_x(x1), py1 = px_y(y1);
    const draw::Kalibrierung& cal = draw::kalibrierung();
    const double W = platform::Val(app::comma_to_point(app::get_token_n(cal.panel.x[0], "/", 2)));
    const double H = platform::Val(app::comma_to_point(app::get_token_n(cal.panel.y[0], "/", 2)));
    // Two corners at one window column or row give no picture position: no border items.
    const bool lage = px1 != px0 && py1 != py0;
    // Linear between the two corners. With px0 = 100, px1 = 500, W = 2000 and the mouse at 400 it
    // gives 300 * 2000 / 400 = 1500, which is above 0.7 * W = 1400 and so counts as right. It also
    // holds when px1 is the smaller, since the signs cancel.
    const double px = lage ? (z.maus_x - px0) * W / (px1 - px0) : 0;
    const double py = lage ? (z.maus_y - py0) * H / (py1 - py0) : 0;
    const auto& b = k.border;
    const bool rechts = 0.7 * W < px && px < W, links = 0 < px && px < 0.3 * W;
    const bool unten = 0 < py && py < 0.3 * H, oben = 0.7 * H < py && py < H;
    const bool irgendein = b[0] > 0 || b[1] > 0 || b[2] > 0 || b[3] > 0;
    // Indexed like bord: 0 to 3 are the outer thirds or so along each edge, 4 to 7 the corners
    // where two of them meet, 8 to 11 the outside of one side that has a border, 12 the outside of
    // any side if there is a border at all. A press at 0.9 W and 0.1 H shows items 0, 1 and 4.
    const std::array<bool, 13> v = {rechts,
                                    unten,
                                    links,
                                    oben,
                                    rechts && unten,
                                    links && unten,
                                    links && oben,
                                    rechts && oben,
                                    px >= W && b[0] > 0,
                                    py <= 0 && b[1] > 0,
                                    px <= 0 && b[2] > 0,
                                    py >= H && b[3] > 0,
                                    (px <= 0 || px >= W || py <= 0 || py >= H) && irgendein};
    bool eins = false;
    for (int i = 0; i < 13; ++i) {
        const bool sicht = lage && v[static_cast<size_t>(i)];
        bord[static_cast<size_t>(i)]->setVisible(sicht);
        eins = eins || sicht;
    }
    // The three-point start only where its adjustment is there to take the point.
    calp[2]->setEnabled(draw::state().zeichnung.karte_status == 3 && cal.cal_geaendert != 1 && n.calp3);
    // The separator shows only when a border item follows it.
    calp[3]->setVisible(eins);

    QAction* gewaehlt = popup_zeigen ? popup_zeigen(*m_calp) : nullptr;
    if (gewaehlt) {
        const int16_t i = static_cast<int16_t>(gewaehlt->property(index_property).toInt());
        if (gewaehlt->objectName() == QLatin1String("calp")) {
            if (n.calp_click) n.calp_click(i);
        } else if (n.bord_click) {
            n.bord_click(i);
        }
    }
    z.maus_x = -1;
    if ((z.cal_modus > 0 || z.track_edit_aktiv) && app::state().vorne_edit)
        model::form_front_delayed("zeich_st", 1);
}

// ---- release ----

void zeich::Form_MouseUp(int16_t button, int16_t shift, float& x, float& y) {
    app::DrawSettings& z = einst();
    try {
        if (x > scale_width() || y > scale_height()) return;
        // Read once, at the first release; 0 means not yet read. A text that is no number is
        // therefore reported once, and the replacement value is used from then on.
        if (Mouse_Radius == 0) {
            const std::string t = app::ini_read("Main", "Mouse_Radius");
            Mouse_Radius = mouse_radius_aus_text(t);
            if (!t.empty() && !app::ini_zahl(t, app::ZahlTyp::Integer))
                platform::MsgBox(app::res_txt(9454, t), platform::vbExclamation);
        }
        MausArgs a{button, shift, x, y, Mouse_Radius};
        if (button == 1 && shift == 0) {
            // klick_warten stays at -1 while the loop runs. The wait matches doppelklick_ms, so a
            // second press can come in before the single click is acted on; handlers running
            // meanwhile may change the shared state.
            klick_warten = -1;
            const double start = platform::Timer();
            while (platform::Timer() - start <= 0.5) platform::WaitEvents(0.01);
            klick_warten = 0;
            // dblklick_zeit may have been set before or during the wait, by a press on karte_b or
            // by wp_popup_zeigen. Nothing is dispatched then, and gemeinsames_ende is not run.
            if (platform::Timer() - z.dblklick_zeit < 1) return;
        }
        if (button != 1) {
            karte_b->hide();
            z.zeich.karte_b_visible = false;
            if (z.zieh_modus != 0) {
                ZeichNachbarn& n = zeich_nachbarn();
                const float dx = x - z.maus_x;
                const float dy = z.maus_y - y;
                const float d2 = dx * dx + dy * dy;
                // The squared distance is compared with the radius as it stands: with 2, a shift
                // of (1, 1) gives 2 and is a click, while (2, 0) gives 4 and is a drag. A middle
                // button pan counts as a drag even without movement.
                if (d2 <= Mouse_Radius && !(button == 4 && z.zieh_modus == 2)) {
                    if (n.klick_zweig) n.klick_zweig(a);
                } else if (n.zieh_ende_zweig) {
                    n.zieh_ende_zweig(a);
                }
                // Reset after a click as well as after a drag, so a further release without a
                // press finds nothing to end.
                z.zieh_modus = 0;
                z.treffer_wp = -1;
            }
        } else {
            karte_b->hide();
            z.zeich.karte_b_visible = false;
            // -1 means that no press is open.
            if (z.maus_x != -1) release_dispatch(a);
        }
        x = a.x;
        y = a.y;
    } catch (const std::exception& e) {
        platform::report_error(e, "Form_mouseup");
        return;
    }
    gemeinsames_ende();
}

void zeich::release_dispatch(MausArgs& a) {
    app::DrawSettings& z = einst();
    ZeichNachbarn& n = zeich_nachbarn();
    // handz_zweig goes first and ends the dispatch by returning false; only on true do the hits
    // decide.
    if (z.zeich_st.handz.value != 0 && n.handz_zweig && !n.handz_zweig(a)) return;
    auto lauf = [&a](const std::function<void(MausArgs&)>& f) {
        if (f) f(a);
    };
    // The order matters: a track point result is taken before any waypoint result, and
    // wp_popup_zweig gets what no test matched.
    if (z.treffer_tp >= 0) lauf(n.tp_zweig);
    else if (z.treffer_tp == -2) lauf(n.tp_rahmen_zweig);
    else if (z.treffer_tp == -3) lauf(n.tp_diag_zweig);
    else if (z.treffer_wp >= 0) lauf(n.wp_zweig);
    else if (z.treffer_wp == -2) lauf(n.wp_rahmen_zweig);
    else lauf(n.wp_popup_zweig);
}

void zeich::gemeinsames_ende() {
    app::DrawSettings& z = einst();
    z.maus_x = -1;
    if ((z.cal_modus > 0 || z.track_edit_aktiv) && app::state().vorne_edit)
        model::form_front_delayed("zeich_st", 1);
    // Hiding it reaches eventFilter, which asks for a repaint, and the drawing appears again.
    zeich_scroll->hide();
    zeich_scroll->clear();
}

void zeich::Form_DblClick() {
    if (zeich_nachbarn().dblclick) zeich_nachbarn().dblclick();
}

// ---- the notice label ----

void zeich::wp_popup_zeigen(const std::string& text, float x, float y) {
    app::DrawSettings& z = einst();
    // An x of -100 stands for the place of the last press.
    if (x == -100) {
        x = z.maus_x;
        y = z.maus_y;
    }
    const QFontMetricsF fm(wp_popup->font());
    const QString t = platform::to_qstring(text);
    qreal breit = 0;
    const QStringList zeilen = t.split(QStringLiteral("\r\n"));
    for (const QString& l : zeilen) breit = std::max(breit, fm.horizontalAdvance(l));
    // One letter wider than the longest line, as a margin. An empty text still counts as one line,
    // so the label never has a height of 0 from its text.
    const int w = static_cast<int>(std::lround(fm.horizontalAdvance(QStringLiteral("o")) + breit));
    const int h = static_cast<int>(std::lround(fm.lineSpacing() * zeilen.size()));
    wp_popup->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    wp_popup->setText(t);
    wp_popup->resize(w, h);
    const draw::Zeichnung& zn = draw::state().zeichnung;
    const float rechts = px_x(zn.rand_links + zn.innen_breite) - static_cast<float>(breit);
    if (rechts < x) x = rechts;
    float links = x;
    // Right of the window's middle the label is put to the left of the mouse, whatever x was: with
    // a width of 800, the mouse at 600 and a label of 120 it starts at 480.
    if (scale_width() / 2 < z.maus_x) links = z.maus_x - static_cast<float>(w);
    wp_popup->move(static_cast<int>(std::lround(links)), static_cast<int>(std::lround(y)));
    wp_popup->show();
    wp_popup->raise();
    // The hover label's leader line goes with the hover label.
    wp_line->hide();
    karte_b->hide();
    z.zeich.karte_b_visible = false;
    // Painted at once, before the pause; update() would only queue the paint.
    repaint();
    platform::Sleep(1000);
    // Taken after the pause, so that a plain left click released just now is dropped by the test
    // in Form_MouseUp.
    z.dblklick_zeit = platform::Timer();
    wp_popup->hide();
}

// ---- the one window ----

zeich& zeich_fenster() {
    if (!einziges()) {
        auto* z = new zeich;
        // Form_Load sets einziges(), which the return below relies on.
        z->Form_Load();
    }
    return *einziges();
}

bool zeich_vorhanden() { return einziges() != nullptr; }

void zeich_pos_schreiben() {
    zeich* z = einziges();
    if (!z || !einst().zeich_geladen) return;
    // A minimised window is brought back first, so that its normal place and size are what gets
    // measured.
    if (z->isMinimized()) {
        z->setWindowState(z->windowState() & ~Qt::WindowMinimized);
        z->show();
    }
    const QRect n = z->isMaximized() && z->normalGeometry().isValid() ? z->normalGeometry() : z->geometry();
    const QRect rahmen = z->frameGeometry();
    // normalGeometry leaves out the frame, so the present frame offset is taken off. A normal
    // place of (100, 130), with the contents now at (0, 30) and the frame at (0, 0), gives the
    // corner (100, 100).
    const QPoint ecke = z->isMaximized() ? n.topLeft() - (z->geometry().topLeft() - rahmen.topLeft()) : rahmen.topLeft();
    std::string dritte;
    // Form_Load reads -1 as maximised. Otherwise the longer side is saved and comes back as the
    // width, with the height derived from it.
    if (z->isMaximized()) dritte = "-1";
    else dritte = twips_text(twips_from_px(z, std::max(z->width(), z->height())));
    // At 96 dpi the corner (100, 100) and a longer side of 972 pixels are saved as 1500, 1500 and
    // 14580 twips, in the order Form_Load reads them.
    app::ini_write("Main", "pos_map",
                   twips_text(twips_from_px(z, ecke.x())) + " " + twips_text(twips_from_px(z, ecke.y())) + " " +
                       dritte);
}

} // namespace ui

/*
 * Builds the route editing window and keeps it in step with the model's record of it,
 * model::routen_fenster(). Widget events go to a Routen handler, which calls model functions; the
 * model answers through the geaendert callback, and felder_zeigen copies the record back into the
 * widgets. Two flags break the echo: zeigt_ while values are being shown, breiten_setzen_ while
 * column widths are being set. A window is built by the constructor, then Form_Load notes the
 * design places that each later Form_Resize works from. routen_installieren hands the main window
 * and the model the hooks that show, hide and save it.
 */
#include "ui/edit/routen.h"

#include <QApplication>
#include <QBitmap>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>

#include <algorithm>

#include "app/helpers.h"
#include "app/translation_text.h"
#include "app/ini.h"
#include "app/jobs.h"
#include "app/names.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/route_track.h"
#include "formats/jobs.h"
#include "model/route_befehle.h"
#include "model/route_insert.h"
#include "model/route_zweige.h"
#include "model/wp_reihe.h"
#include "model/route_legs.h"
#include "model/route_standins.h"
#include "model/routen_fenster.h"
#include "model/routes.h"
#include "model/standins.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/number.h"
#include "platform/text.h"
#include "ui/main/form1_files.h"
#include "ui/main/form1_list.h"
#include "ui/base/fenster_platz.h"
#include "ui/base/qt_boxes.h"
#include "ui/base/translation.h"
#include "ui/base/twips.h"

namespace ui {

namespace {

// Design size of the window's inner area in twips, 1440 to the inch: at 96 dpi a pixel is 15
// twips, so 6720 by 6735 is 448 by 449 pixels.
constexpr int design_hoehe = 6735;
constexpr int design_breite = 6720;
constexpr uint32_t farbe_cyan = 0xFFFF00;

// A function-local static returned by reference, so that instanz() can set it and the destructor
// can clear it through the same call.
Routen*& fenster_zeiger() {
    static Routen* f = nullptr;
    return f;
}

int twips(const QWidget* w, int px) { return static_cast<int>(std::lround(twips_from_px(w, px))); }

// Places a widget by twips relative to its parent. The design's order is left, top, width, height,
// while the saved window place puts the height before the width.
void platz(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(px_from_twips(w, left), px_from_twips(w, top), px_from_twips(w, width),
                   px_from_twips(w, height));
}

void sicher(const std::string& name, const std::function<void()>& fn) { form1_sicher(name, fn); }

// The drag pointer of the leg list: an arrow with a small box of dotted lines below it.
QCursor zieh_zeiger() {
    QPixmap bild(32, 32);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    const QPoint pfeil[] = {{0, 0}, {0, 14}, {4, 10}, {7, 16}, {9, 15}, {6, 9}, {11, 9}};
    p.drawPolygon(pfeil, 7);
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(10, 18, 14, 9);
    // The hot spot 0,0 is the arrow's tip, the first point of the polygon, so the row looked up
    // under the pointer is the one the tip touches.
    return QCursor(bild, 0, 0);
}

} // namespace

// --- Leg list ---

ZweigListe::ZweigListe(Routen* fenster, QWidget* parent)
    : ListTable(model::routen_fenster().W_Liste2, parent), fenster_(fenster) {
    setObjectName(QStringLiteral("W_Liste2"));
    // Qt's own drag and drop stays off: moving a block of legs is done by the mouse handlers
    // below, with route_zieh_zeile as the sign that a drag is running.
    setDragEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // With tracking on, moves arrive without a pressed button too; W_Liste2_MouseMove needs them
    // to place the arrow between drags.
    viewport()->setMouseTracking(true);
    horizontalHeader()->setHighlightSections(false);
}

// Gives the row from 0, or -1 where no cell lies under the point. The model's list view counts its
// rows from 1, so callers add 1 before asking it, and -1 then becomes 0.
int ZweigListe::zeile_bei(const QPoint& p) const {
    const QModelIndex i = indexAt(p);
    return i.isValid() ? i.row() : -1;
}

// Tells whether the list really scrolled, not whether the row exists: a row already in view gives
// false. The drag code uses this to repaint and pause just when something moved.
bool ZweigListe::zeile_zeigen(int r) {
    if (r < 0 || r >= model()->rowCount()) return false;
    const int vorher = verticalScrollBar()->value();
    scrollTo(model()->index(r, 0));
    return verticalScrollBar()->value() != vorher;
}

// A right press returns before the base class sees it, so the marks stay and the menu acts on
// them. For the left button: with rows 3 to 5 marked, a press on 4 is postponed; released on 4 it
// marks row 4 alone, released on 7 it leaves the marks and lets W_Liste2_MouseUp offer to move the
// block.
void ZweigListe::mousePressEvent(QMouseEvent* e) {
    const int zeile = zeile_bei(e->position().toPoint());
    const QPoint global = e->globalPosition().toPoint();
    if (e->button() == Qt::RightButton) {
        sicher("W_Liste2_MouseDown", [&] { fenster_->W_Liste2_MouseDown(2, zeile, global); });
        return;
    }
    // A press on a marked row keeps the marks, so that the block can be dragged; a click
    // without a drag marks that row alone when the button is released.
    press_aufgeschoben_ = zeile >= 0 && model::routen_fenster().W_Liste2.Selected(zeile + 1) &&
                          e->modifiers() == Qt::NoModifier;
    press_zeile_ = zeile;
    if (!press_aufgeschoben_) {
        ListTable::mousePressEvent(e);
        if (zeile >= 0) sicher("W_Liste2_ItemClick", [&] { fenster_->W_Liste2_ItemClick(zeile); });
    } else {
        setFocus(Qt::MouseFocusReason);
    }
    // Comes after W_Liste2_ItemClick, so route_zeile already names the pressed row when the drag
    // starts. Whatever button is not the right one is passed on as 1.
    sicher("W_Liste2_MouseDown", [&] { fenster_->W_Liste2_MouseDown(1, zeile, global); });
}

void ZweigListe::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    sicher("W_Liste2_MouseMove", [&] { fenster_->W_Liste2_MouseMove(zeile_bei(p), p.y()); });
    // While a button is held the base class is left out, because its handling of a move could
    // extend the selection along the pointer and so change the block being dragged.
    if (e->buttons() == Qt::NoButton) ListTable::mouseMoveEvent(e);
}

void ZweigListe::mouseReleaseEvent(QMouseEvent* e) {
    // The menu was already opened by the press, and no drag was started, so the release has
    // nothing to end.
    if (e->button() == Qt::RightButton) return;
    const int zeile = zeile_bei(e->position().toPoint());
    if (zeile == press_zeile_ && zeile >= 0) {
        if (press_aufgeschoben_) {
            // This is the marking that mousePressEvent put off. It has to be done before
            // W_Liste2_ItemClick, whose model calls work from the marks and the current row.
            selectionModel()->select(model()->index(zeile, 0), QItemSelectionModel::ClearAndSelect |
                                                                   QItemSelectionModel::Rows);
            // NoUpdate moves the current row without touching the selection just made;
            // keyPressEvent compares against this row to see whether a key has moved it.
            selectionModel()->setCurrentIndex(model()->index(zeile, 0), QItemSelectionModel::NoUpdate);
            sicher("W_Liste2_ItemClick", [&] { fenster_->W_Liste2_ItemClick(zeile); });
        }
        sicher("W_Liste2_Click", [&] { fenster_->W_Liste2_Click(); });
    }
    // Both are reset before W_Liste2_MouseUp, which can stop in a message box, so the press is
    // already finished when that box opens.
    press_aufgeschoben_ = false;
    press_zeile_ = -1;
    sicher("W_Liste2_MouseUp", [&] { fenster_->W_Liste2_MouseUp(zeile); });
}

void ZweigListe::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    sicher("W_Liste2_DblClick", [&] { fenster_->W_Liste2_DblClick(); });
}

void ZweigListe::keyPressEvent(QKeyEvent* e) {
    const int vorher = currentIndex().row();
    ListTable::keyPressEvent(e);
    const int jetzt = currentIndex().row();
    // The arrow keys choose a row as a click does. A key that leaves the current row where it was,
    // such as Down on the last row, reports nothing.
    if (jetzt >= 0 && jetzt != vorher)
        sicher("W_Liste2_ItemClick", [&] { fenster_->W_Liste2_ItemClick(jetzt); });
}

void ZweigListe::keyReleaseEvent(QKeyEvent* e) {
    // A held key sends repeated releases; skipping them makes a held delete key remove the marked
    // legs once, when it is let go, and not once per repeat.
    if (!e->isAutoRepeat())
        sicher("W_Liste2_KeyUp", [&] {
            fenster_->W_Liste2_KeyUp(form1_key_code(e->key()), form1_shift_state(e->modifiers()));
        });
    ListTable::keyReleaseEvent(e);
}

// The arrow beside the list is placed from the first visible row, so each scroll has to be
// reported to the model or the arrow would point at the wrong leg.
void ZweigListe::scrollContentsBy(int dx, int dy) {
    ListTable::scrollContentsBy(dx, dy);
    fenster_->geometrie_melden();
}

void ZweigListe::resizeEvent(QResizeEvent* e) {
    ListTable::resizeEvent(e);
    fenster_->geometrie_melden();
}

// --- Arrow and colour sample ---

PfeilLinien::PfeilLinien(QWidget* parent) : QWidget(parent) {
    // Presses on this strip go through to the frame below it, so a right click there still opens
    // the leg menu.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setObjectName(QStringLiteral("Pfeil"));
}

void PfeilLinien::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(QPen(farbe, 2));
    for (const model::LineControl& l : model::routen_fenster().Pfeil) {
        if (!l.visible) continue;
        // The line ends are in twips measured from the frame, like the list's top that
        // geometrie_melden reports. Subtracting this widget's own place turns them into its local
        // pixels.
        p.drawLine(QPoint(px_from_twips(this, l.X1) - x(), px_from_twips(this, l.Y1) - y()),
                   QPoint(px_from_twips(this, l.X2) - x(), px_from_twips(this, l.Y2) - y()));
    }
}

FarbeBox::FarbeBox(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Farbe_box"));
    setProperty(picture_box_property, true);
}

void FarbeBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), grund);
    p.setPen(schrift);
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignTop, text);
    // Each colour option stands on its own colour.
    for (QWidget* o : findChildren<QWidget*>(QStringLiteral("Farbe"), Qt::FindDirectChildrenOnly))
        p.fillRect(o->geometry(), to_qcolor(back_color(o)));
}

// --- The window ---

Routen& Routen::instanz() {
    // The pointer is set before Form_Load runs, so code reached during loading that asks for the
    // window gets this one and does not build a second.
    Routen*& f = fenster_zeiger();
    if (!f) {
        f = new Routen();
        f->Form_Load();
    }
    return *f;
}

// Null until instanz() has run once. Callers that only hide or save use this, so that they don't
// create a window for it.
Routen* Routen::vorhanden() { return fenster_zeiger(); }

Routen::Routen(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Routen"));
    set_tag(this, "1455");
    setWindowTitle(QStringLiteral("PELmoro Routen"));
    bauen();
}

Routen::~Routen() {
    // The callback holds this window's pointer, so it is dropped first; a later change in the
    // model would otherwise call into a destroyed object.
    model::routen_fenster().geaendert = nullptr;
    if (fenster_zeiger() == this) fenster_zeiger() = nullptr;
}

void Routen::bauen() {
    // The design's captions fit the small dialog font.
    QFont klein = font();
    klein.setPointSizeF(std::min(klein.pointSizeF(), 8.0));
    setFont(klein);
    innen = new QWidget(this);
    innen->setObjectName(QStringLiteral("innen"));
    setCentralWidget(innen);
    // The window cannot be made smaller than the design, so Form_Resize has room to hand out and
    // does not shrink the list below its design size.
    innen->setMinimumSize(px_from_twips(this, design_breite), px_from_twips(this, design_hoehe));
    innen->setMouseTracking(true);

    auto label = [](QWidget* in, const char* name, const char* text, const std::string& tag) {
        auto* l = new QLabel(QString::fromLatin1(text), in);
        l->setObjectName(QString::fromLatin1(name));
        // Plain text, because these labels also show names and texts from the model; with Qt's
        // automatic detection a text that looks like markup would be rendered as such.
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        if (!tag.empty()) set_tag(l, tag);
        return l;
    };

    Rahmen1 = new QGroupBox(QStringLiteral("Route"), innen);
    Rahmen1->setObjectName(QStringLiteral("Rahmen1"));
    set_tag(Rahmen1, "3260");
    platz(Rahmen1, 180, 0, 4515, 1632);
    Label1 = label(Rahmen1, "Label1", "Name", "1650");
    platz(Label1, 0, 360, 1572, 252);
    nam = new QLineEdit(Rahmen1);
    nam->setObjectName(QStringLiteral("nam"));
    QFont mono(QStringLiteral("Liberation Mono"));
    mono.setStyleHint(QFont::Monospace);
    nam->setFont(mono);
    platz(nam, 1680, 324, 2172, 288);
    for (int i = 0; i < 2; ++i) {
        next[i] = new QPushButton(i == 0 ? QStringLiteral("<") : QStringLiteral(">"), Rahmen1);
        next[i]->setObjectName(QStringLiteral("next"));
        next[i]->setProperty(index_property, i);
        platz(next[i], i == 0 ? 3960 : 4200, 360, 252, 252);
        connect(next[i], &QPushButton::clicked, this, [this, i] { sicher("next_Click", [&] { next_Click(i); }); });
    }
    Label2 = label(Rahmen1, "Label2", "Farbe in Zeichnung", "3310");
    platz(Label2, 0, 720, 1572, 252);
    Farbe_box = new FarbeBox(Rahmen1);
    platz(Farbe_box, 1680, 720, 1452, 252);
    auto* gruppe = new QButtonGroup(this);
    gruppe->setObjectName(QStringLiteral("Farbe_gruppe"));
    // The options count from 1, as Farbe in the model does, and slot 0 of the array is not filled
    // here. They stand 240 twips apart: option 3 starts at 240 * 2 = 480.
    for (int i = 1; i <= 6; ++i) {
        auto* o = new QRadioButton(Farbe_box);
        o->setObjectName(QStringLiteral("Farbe"));
        o->setProperty(index_property, i);
        platz(o, 240 * (i - 1), 0, i == 1 ? 252 : 255, 255);
        o->setProperty(grund_vom_eltern_property, true); // the colour box paints the option's colour below it
        set_back_color(o, i == 1 ? 0xFFFFFFu : static_cast<uint32_t>(app::color_rgb(static_cast<int16_t>(i))));
        gruppe->addButton(o, i);
        Farbe[static_cast<size_t>(i)] = o;
    }
    // The signal comes twice for a change, once for the option going off and once for the one
    // going on; an keeps the second. zeigt_ holds back the change felder_zeigen makes itself,
    // which is no choice of the user.
    connect(gruppe, &QButtonGroup::idToggled, this, [this](int id, bool an) {
        if (an && !zeigt_) sicher("Farbe_Click", [&] { Farbe_Click(id); });
    });
    Warn = label(Rahmen1, "Warn", "gleicher Name", "3315");
    platz(Warn, 120, 240, 1452, 492);
    set_back_color(Warn, 0x00FFFF);
    Warn->hide();
    Label3 = label(Rahmen1, "Label3", "von", "1655");
    platz(Label3, 0, 1080, 1572, 252);
    Label4 = label(Rahmen1, "Label4", "nach", "1656");
    platz(Label4, 0, 1320, 1572, 252);
    for (int i = 0; i < 2; ++i) {
        vonbis[i] = label(Rahmen1, "vonbis", "", "");
        vonbis[i]->setProperty(index_property, i);
        vonbis[i]->setFont(mono);
        platz(vonbis[i], 1680, i == 0 ? 1080 : 1320, 2172, 252);
    }

    Rahmen2 = new QGroupBox(QStringLiteral("Folge der Waypoints"), innen);
    Rahmen2->setObjectName(QStringLiteral("Rahmen2"));
    set_tag(Rahmen2, "3130");
    platz(Rahmen2, 180, 1920, 6432, 4632);
    W_Liste2 = new ZweigListe(this, Rahmen2);
    platz(W_Liste2, 240, 360, 5892, 2172);
    Pfeil = new PfeilLinien(Rahmen2);
    platz(Pfeil, 0, 0, 240, 4632);
    foot = label(Rahmen2, "foot", "", "");
    platz(foot, 240, 2640, 5892, 192);
    foot->setAutoFillBackground(true);

    Rahmen3 = new QGroupBox(QStringLiteral("Vorgabe f\u00fcr markierte Zweige"), Rahmen2);
    Rahmen3->setObjectName(QStringLiteral("Rahmen3"));
    set_tag(Rahmen3, "3180");
    platz(Rahmen3, 240, 3060, 5832, 1392);
    Bezeichnung1 = label(Rahmen3, "Bezeichnung1", "Geschwindigkeit", "3210");
    platz(Bezeichnung1, 180, 180, 1332, 252);
    speed_feld = new QLineEdit(Rahmen3);
    speed_feld->setObjectName(QStringLiteral("speed_feld"));
    platz(speed_feld, 180, 360, 615, 285);
    speed_eh = label(Rahmen3, "speed_eh", "km/h", "");
    platz(speed_eh, 840, 420, 780, 252);
    Bezeichnung3 = label(Rahmen3, "Bezeichnung3", "Kurskorrektur", "3220");
    platz(Bezeichnung3, 1620, 180, 2292, 252);
    korr_feld = new QLineEdit(Rahmen3);
    korr_feld->setObjectName(QStringLiteral("korr_feld"));
    platz(korr_feld, 1620, 360, 615, 285);
    // The label helper reads its text as Latin-1, where this single byte is the degree sign; a
    // UTF-8 sequence here would show as two characters.
    Bezeichnung2 = label(Rahmen3, "Bezeichnung2", "\xB0", "");
    platz(Bezeichnung2, 2280, 420, 252, 252);
    Bezeichnung4 = label(Rahmen3, "Bezeichnung4", "Anweisung", "3200");
    platz(Bezeichnung4, 180, 720, 1332, 192);
    anw = new QLineEdit(Rahmen3);
    anw->setObjectName(QStringLiteral("anw"));
    platz(anw, 180, 900, 5412, 288);
    alle = new QPushButton(QStringLiteral("ganze Route"), Rahmen3);
    alle->setObjectName(QStringLiteral("alle"));
    set_tag(alle, "3333");
    platz(alle, 4020, 360, 1572, 312);
    // Connected without sicher, since alle_Click catches and reports its own errors.
    connect(alle, &QPushButton::clicked, this, [this] { alle_Click(); });

    schliess = new QPushButton(QStringLiteral("&schlie\u00dfen"), innen);
    schliess->setObjectName(QStringLiteral("schliess"));
    set_tag(schliess, "3120");
    platz(schliess, 4920, 120, 1572, 312);
    connect(schliess, &QPushButton::clicked, this, [this] { sicher("schliess_Click", [&] { schliess_Click(); }); });
    Quick = new QCheckBox(QStringLiteral("Schnelles Einf\u00fcgen"), innen);
    Quick->setObjectName(QStringLiteral("Quick"));
    set_tag(Quick, "3370");
    platz(Quick, 4920, 1320, 1572, 492);
    // This goes one way: the box writes the flag, and felder_zeigen does not set the box from it.
    // Code that changes the flag in the model would have to update the box too.
    connect(Quick, &QCheckBox::toggled, this, [](bool an) { model::routen_fenster().Quick = an; });

    // Menus: the route commands, the leg commands, and the hint to use the right button.
    m_route = menuBar()->addMenu(QStringLiteral("Route"));
    m_route->setObjectName(QStringLiteral("m_route"));
    set_tag(m_route, "3259");
    connect(m_route, &QMenu::aboutToShow, this, [this] { m_route_Click(); });
    m_edit = menuBar()->addMenu(QStringLiteral("Bearbeiten"));
    m_edit->setObjectName(QStringLiteral("m_edit"));
    set_tag(m_edit, "450");
    connect(m_edit, &QMenu::aboutToShow, this, [this] { m_edit_Click(); });
    hint_right = menuBar()->addAction(QStringLiteral("use right"));
    hint_right->setObjectName(QStringLiteral("hint_right"));
    set_tag(hint_right, "3258");
    hint_right->setVisible(false);
    connect(hint_right, &QAction::triggered, this, [this] { hint_right_Click(); });

    // Makes a leg command, adds it to the menu in the order of the calls, and shows the model's
    // values after each run. fn is called without sicher, so a command given here has to deal with
    // its own errors.
    auto befehl = [this](const char* name, const char* text, const char* tag, std::function<void()> fn) {
        QAction* a = new QAction(QString::fromUtf8(text), this);
        a->setObjectName(QString::fromLatin1(name));
        set_tag(a, tag);
        connect(a, &QAction::triggered, this, [this, fn] {
            fn();
            felder_zeigen();
        });
        m_edit->addAction(a);
        return a;
    };
    m_w_open = befehl("m_w_open", "Waypoint &\u00f6ffnen", "5210", [this] { m_w_open_Click(); });
    m_w_entf = befehl("m_w_entf", "&entfernen", "3240", [this] { m_w_entf_Click(); });
    m_w_aus = befehl("m_w_aus", "&ausschneiden", "3285", [this] { m_w_aus_Click(); });
    m_w_kop = befehl("m_w_kop", "&kopieren", "3280", [this] { m_w_kop_Click(); });
    m_w_einf = befehl("m_w_einf", "&einf\u00fcgen", "570", [this] { m_w_einf_Click(); });
    m_w_test = befehl("m_w_test", "Zwischenablage &testen", "565", [] { model::m_w_test_Click(); });
    m_w_alle = befehl("m_w_alle", "&alle markieren", "3333", [this] { alle_Click(); });
    m_w_mark = befehl("m_w_mark", "Markierung in die Waypointliste &\u00fcbernehmen", "3245",
                      [] { model::m_w_mark_Click(); });
    m_w_markw = befehl("m_w_markw", "Markierung von der &Waypointliste \u00fcbernehmen", "3246",
                       [] { model::m_w_markw_Click(); });
    m_w_rename = befehl("m_w_rename", "alle umbenennen", "3241", [] { model::m_w_rename_Click(); });
    m_w_track = befehl("m_w_track", "Route in &Track umwandeln", "3247", [] { draw::route_in_track(); });
    m_edit->addSeparator()->setObjectName(QStringLiteral("m_w_trenn"));
    m_w_umk = befehl("m_w_umk", "Reihenfolge &umkehren", "3330", [] { model::m_w_umk_Click(); });
    m_w_opt = befehl("m_w_opt", "Reihenfolge &optimieren", "3331", [] { model::m_w_opt_Click(); });
    m_w_man = befehl("m_w_man", "Reihenfolge &manuell \u00e4ndern", "3332", [] { model::m_w_man_Click(); });

    // Unlike befehl, this runs the command through sicher under the name proc and does not add the
    // action to a menu; the caller does that, which lets the separators go in between.
    auto eintrag = [this](const char* name, const char* text, const char* tag, void (*fn)(), const char* proc) {
        QAction* a = new QAction(QString::fromUtf8(text), this);
        a->setObjectName(QString::fromLatin1(name));
        set_tag(a, tag);
        connect(a, &QAction::triggered, this, [this, fn, proc] {
            sicher(proc, fn);
            felder_zeigen();
        });
        return a;
    };
    // The route entries m_rlist go in front of the separator (menu_eintraege_zeigen).
    m_route->addSeparator()->setObjectName(QStringLiteral("m_trenn"));
    m_r_loesch = eintrag("m_r_loesch", "&l\u00f6schen", "3270", model::m_r_loesch_Click, "m_r_loesch_Click");
    m_r_kop = eintrag("m_r_kop", "In neue Route &kopieren", "3360", model::m_r_kop_Click, "m_r_kop_Click");
    m_route->addAction(m_r_loesch);
    m_route->addAction(m_r_kop);
    m_route->addSeparator()->setObjectName(QStringLiteral("m_trenn2"));
    m_r_versch = eintrag("m_r_versch", "Routen &manuell sortieren", "3345", model::m_r_versch_Click,
                         "m_r_versch_Click");
    m_r_sort = eintrag("m_r_sort", "Routen nach Name &sortieren", "3250", model::m_r_sort_Click,
                       "m_r_sort_Click");
    m_route->addAction(m_r_versch);
    m_route->addAction(m_r_sort);

    // Text boxes: the name filter, the focus flags of the leg fields.
    nam->installEventFilter(this);
    connect(nam, &QLineEdit::textChanged, this, [this] { nam_Change(); });
    zweig_feld_verbinden(speed_feld, 0);
    zweig_feld_verbinden(korr_feld, 1);
    zweig_feld_verbinden(anw, 2);

    // The window sees mouse presses and moves on its background and frames and every key.
    for (QWidget* w : {innen, static_cast<QWidget*>(Rahmen1), static_cast<QWidget*>(Rahmen2),
                       static_cast<QWidget*>(Rahmen3)})
        w->setMouseTracking(true);
    // Has to come after the last widget is made, since findChildren returns just those that exist
    // now. nam is among them a second time, but Qt keeps one entry for a filter object, so its
    // events are not handled twice.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);

    model::routen_fenster().geaendert = [this] { felder_zeigen(); };

    // Controls placed near a frame's top edge move below its caption.
    for (QGroupBox* g : {Rahmen1, Rahmen2, Rahmen3}) {
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const int oben = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g).bottom() + 2;
        int erster = oben;
        // Finds the topmost control of the frame. The arrow strip is left out because it starts at
        // 0 by design and must stay there for its line coordinates.
        for (QWidget* w : g->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (w != Pfeil) erster = std::min(erster, w->y());
        if (erster >= oben) continue;
        // Everything moves by the same amount, so the distances between controls stay. With the
        // caption ending at oben 20 and the first control at 16, each goes down by 4 pixels. This
        // happens in the constructor, so Form_Load records the places already moved.
        for (QWidget* w : g->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (w != Pfeil) w->move(w->x(), w->y() + oben - erster);
    }
}

void Routen::zweig_feld_verbinden(QLineEdit* feld, int art) {
    // art is the number of the enum value: the calls in bauen pass 0 for the speed, 1 for the
    // course correction and 2 for the instruction. A change in the order of ZweigFeld has to be
    // followed there.
    const auto welches = static_cast<model::ZweigFeld>(art);
    connect(feld, &QLineEdit::textChanged, this, [this, welches](const QString& text) {
        // setText in felder_zeigen raises this signal as well. Without the test, merely showing a
        // leg's values would be passed on as if the user had typed them for the marked legs.
        if (zeigt_) return;
        // The box keeps what the user typed.
        model::RoutenFenster& w = model::routen_fenster();
        (welches == model::ZweigFeld::speed ? w.speed_feld
         : welches == model::ZweigFeld::korr ? w.korr_feld
                                             : w.anw) = platform::from_qstring(text);
        const char* name = welches == model::ZweigFeld::speed  ? "speed_feld_Change"
                           : welches == model::ZweigFeld::korr ? "korr_feld_Change"
                                                               : "anw_Change";
        sicher(name, [&] { model::zweig_feld_geaendert(welches, platform::from_qstring(text)); });
    });
}

// --- Loading, layout, activation ---

void Routen::Form_Load() {
    form_sprache(this);
    // Replaces the sample colour bauen gave option 5. The box around the options still takes its
    // colour from color_rgb when colour 5 is chosen.
    set_back_color(Farbe[5], farbe_cyan);
    app::AppState& a = app::state();
    a.routen_geladen = true;
    model::RoutenFenster& w = model::routen_fenster();
    // -1 means that no drag is running; rows count from 0, so 0 would already be a drag of the
    // first leg.
    w.route_zieh_zeile = -1;

    // The design places, before anything moves.
    for (QWidget* c : innen->findChildren<QWidget*>()) {
        if (c == Pfeil || qobject_cast<QMenu*>(c) || c->parentWidget() == W_Liste2 ||
            c->parentWidget() == nullptr || c->objectName().startsWith(QLatin1String("qt_")))
            continue;
        // Keeps the controls placed by the design and leaves out the inner parts Qt makes for
        // them, such as scroll bars and viewports, which Qt lays out itself.
        if (c->parentWidget() != innen && c->parentWidget() != Rahmen1 && c->parentWidget() != Rahmen2 &&
            c->parentWidget() != Rahmen3 && c->parentWidget() != Farbe_box)
            continue;
        layout_.push_back(Platz{c, twips(c, c->y()), twips(c, c->x())});
    }
    design_hoehe_ = design_hoehe;
    design_breite_ = design_breite;
    // These sizes are read back from the widgets and not taken from the numbers in bauen, so they
    // contain the rounding to whole pixels that Form_Resize starts from.
    design_rahmen2_hoehe_ = twips(Rahmen2, Rahmen2->height());
    design_liste_hoehe_ = twips(W_Liste2, W_Liste2->height());
    design_rahmen2_breite_ = twips(Rahmen2, Rahmen2->width());
    design_rahmen3_breite_ = twips(Rahmen3, Rahmen3->width());
    design_liste_breite_ = twips(W_Liste2, W_Liste2->width());
    design_anw_breite_ = twips(anw, anw->width());
    // The minimum size covers the inner area alone; the menu bar's height is added so that the
    // inner area gets the full design height.
    resize(innen->minimumSize() + QSize(0, menuBar()->sizeHint().height()));

    // The saved place and size. A number that is none, or none a window can have, counts as
    // absent: an absent left or top gives the place a missing key gives (beside the main
    // window), an absent height or width the design one; a number the value ends before is 0,
    // as it always was.
    std::string s = app::ini_read("Main", "pos_rou");
    if (!s.empty()) {
        // The order is left, top, height, width, as pos_rou_text writes it. get_token takes each
        // number off the front of s, so these calls must keep their order.
        const std::optional<double> links = app::ini_posten(app::get_token(s, " "), app::ZahlTyp::Twips);
        const std::optional<double> oben = app::ini_posten(app::get_token(s, " "), app::ZahlTyp::Twips);
        double hoehe = twips_from_px(this, height()), breite = twips_from_px(this, width());
        // A value that ends after the place leaves the window at the size it has now.
        if (!s.empty()) {
            hoehe = app::ini_posten(app::get_token(s, " "), app::ZahlTyp::Twips).value_or(hoehe);
            breite = app::ini_posten(app::get_token(s, " "), app::ZahlTyp::Twips).value_or(breite);
        }
        const QSize groesse(px_from_twips(this, breite), px_from_twips(this, hoehe));
        if (links && oben) {
            // The frame cut to the available area of the screen that holds the place (never
            // below the design size) and wholly inside it.
            fenster_zurueckholen(this, QPoint(px_from_twips(this, *links), px_from_twips(this, *oben)), groesse);
        } else if (groesse == size()) {
            neben_besitzer(this);
        } else {
            // The saved size beside the main window: cut to the area first, so that no window
            // of a damaged size is made, then cut again where it stands beside it.
            fenster_zurueckholen(this, frameGeometry().topLeft(), groesse);
            neben_besitzer(this);
            fenster_zurueckholen(this, frameGeometry().topLeft(), size());
        }
    } else {
        neben_besitzer(this);
    }

    // The column widths of the profile.
    platform::ListView& lv = w.W_Liste2;
    // The model's list needs its columns before their widths can be read or set below.
    if (lv.column_count() != model::w_liste2_spalten) model::w_liste2_design();
    // The widths are kept under the profile's section, the window's place under Main: switching
    // profiles changes the columns but not where the window stands.
    std::string c = app::ini_read(a.profil, "col_rou");
    std::vector<float> breiten;
    for (int k = 1; k <= lv.column_count(); ++k) breiten.push_back(lv.header(k).width);
    if (!c.empty()) {
        // A width that is absent (no number, negative, or wider than any window) keeps the
        // column's design width, and so do all when the widths would leave no column of the
        // legs to be seen (the numbers alone show none); one the value ends before is 0, as it
        // always was.
        const app::Spaltenbreiten b = app::ini_spaltenbreiten(c, breiten, model::w_liste2_design_breiten(),
                                                                spalten_mass(W_Liste2), 0.0f, 1);
        breiten = b.breiten;
        // The first column keeps at least 330 twips, 22 pixels at 96 dpi, however narrow it was
        // saved, so that there is still something to see and to drag.
        if (!breiten.empty() && breiten[0] < 330) breiten[0] = 330;
    }
    spaltenbreiten_anwenden(breiten);
    // Takes over a width the user drags. It is connected after the saved widths have been applied,
    // and stores the new one in the application state, in breiten_ and in the model's list.
    connect(W_Liste2->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int spalte, int, int neu) {
                if (breiten_setzen_) return;
                platform::ListView& l = model::routen_fenster().W_Liste2;
                if (spalte >= l.column_count()) return;
                // The list showing the model's width is no change of it.
                if (neu == static_cast<int>(W_Liste2->logicalDpiX() / 1440.0 * l.header(spalte + 1).width + 0.5))
                    return;
                const float t = static_cast<float>(twips_from_px(W_Liste2, neu));
                std::vector<float>& b = app::state().w_liste2_widths;
                // The stored list may be shorter than the number of columns; the added places
                // become 0 until their own width is set.
                b.resize(static_cast<size_t>(l.column_count()), 0);
                b[static_cast<size_t>(spalte)] = t;
                // Form_Activate compares breiten_ with the state; keeping the two equal prevents
                // it from applying all widths again after each drag.
                breiten_ = b;
                breiten_setzen_ = true;
                l.set_header_width(spalte + 1, t);
                breiten_setzen_ = false;
            });
    Form_Resize();
    felder_zeigen();
}

// Columns count from 1 in the list view and from 0 in the vector. Columns beyond the end of the
// vector keep the width they have. The flag is raised around the loop so that the header's signals
// are not taken for drags by the user.
void Routen::spaltenbreiten_anwenden(const std::vector<float>& breiten) {
    platform::ListView& lv = model::routen_fenster().W_Liste2;
    breiten_setzen_ = true;
    for (int k = 1; k <= lv.column_count() && static_cast<size_t>(k) <= breiten.size(); ++k)
        lv.set_header_width(k, breiten[static_cast<size_t>(k - 1)]);
    breiten_setzen_ = false;
    app::state().w_liste2_widths = breiten;
    breiten_ = breiten;
}

void Routen::Form_Resize() {
    // The first resize events can come before Form_Load has noted the design places, and a
    // minimized window has no useful size; both leave the layout as it is.
    if (layout_.empty() || isMinimized()) return;
    const int h = twips(innen, innen->height()), b = twips(innen, innen->width());
    for (const Platz& p : layout_) {
        int top = twips(p.w, p.w->y()), left = twips(p.w, p.w->x());
        // Controls whose design top lies below 2500 twips keep their distance to the bottom edge.
        // For a top of 2640 and a height grown from 6735 to 7335: 7335 + 2640 - 6735 = 3240, down
        // by the same 600.
        if (p.top > 2500) top = h + p.top - design_hoehe_;
        const QString n = p.w->objectName();
        // These two buttons keep their distance to the right edge: with a left of 4920 and a width
        // grown from 6720 to 7320 the new left is 5520.
        if (n == QLatin1String("schliess") || n == QLatin1String("alle")) left = b + p.left - design_breite_;
        p.w->move(px_from_twips(p.w, left), px_from_twips(p.w, top));
    }
    // Each size is the design size plus the window's growth, not the present size plus a step, so
    // rounding errors do not add up over many resizes.
    Rahmen2->resize(px_from_twips(this, design_rahmen2_breite_ + b - design_breite_),
                    px_from_twips(this, design_rahmen2_hoehe_ + h - design_hoehe_));
    W_Liste2->resize(px_from_twips(this, design_liste_breite_ + b - design_breite_),
                     px_from_twips(this, design_liste_hoehe_ + h - design_hoehe_));
    Rahmen3->resize(px_from_twips(this, design_rahmen3_breite_ + b - design_breite_), Rahmen3->height());
    anw->resize(px_from_twips(this, design_anw_breite_ + b - design_breite_), anw->height());
    foot->resize(W_Liste2->width(), foot->height());
    // The check box is not one of the names tested in the loop; it takes its left edge from the
    // close button, which must therefore have been moved already.
    Quick->move(schliess->x(), Quick->y());
    Pfeil->resize(Pfeil->width(), Rahmen2->height());
    // Comes last, because it reports the list's new place and height to the model and has the
    // arrow redrawn from them.
    geometrie_melden();
}

void Routen::Form_Activate() {
    speed_eh->setText(platform::to_qstring(app::state().einheit_speed_text));
    // A profile switch may have brought other column widths.
    const std::vector<float>& b = app::state().w_liste2_widths;
    // A copy is passed, because b refers to the very vector that spaltenbreiten_anwenden assigns
    // to.
    if (b != breiten_) spaltenbreiten_anwenden(std::vector<float>(b));
}

void Routen::geometrie_melden() {
    // The list's own scroll and resize events lead here, so this must also cope with there being
    // no list yet.
    if (!W_Liste2) return;
    model::RoutenFenster& w = model::routen_fenster();
    w.W_Liste2_top = static_cast<float>(twips_from_px(W_Liste2, W_Liste2->y()));
    w.W_Liste2_height = static_cast<float>(twips_from_px(W_Liste2, W_Liste2->height()));
    w.header_height = static_cast<float>(
        twips_from_px(W_Liste2, W_Liste2->horizontalHeader()->height() + W_Liste2->frameWidth()));
    w.row_height = static_cast<float>(twips_from_px(W_Liste2, W_Liste2->verticalHeader()->defaultSectionSize()));
    // The first visible row, counted from 1 for the model. An empty list gives -1 here and is
    // reported as 1.
    const int oben = W_Liste2->rowAt(0);
    w.top_index = oben < 0 ? 1 : oben + 1;
    // During a drag W_Liste2_MouseMove places the arrow at the drop target; placing it here as
    // well would make it jump back whenever the list scrolls under the pointer.
    if (model::state().routen_offen && w.route_zieh_zeile == -1) model::route_liste_pos(-1);
    Pfeil->update();
}

// --- Showing the model's values ---

void Routen::sprache_geaendert() {
    if (!model::state().routen_offen) return;
    // The model's lists are filled again first, since felder_zeigen just copies what the record
    // holds.
    model::route_list_fill();
    model::Route_set_W_Liste(3);
    felder_zeigen();
}

void Routen::felder_zeigen() {
    // Setting a widget raises signals whose handlers can lead back here through the model. The
    // flag stops that second round and tells the handlers that the change is not the user's.
    if (zeigt_) return;
    zeigt_ = true;
    const model::RoutenFenster& w = model::routen_fenster();
    Rahmen1->setTitle(platform::to_qstring(w.Rahmen1.empty() ? app::res_txt(3260) : w.Rahmen1));
    // The text is set just when it differs: setText moves the caret to the end, which would
    // disturb someone typing in the middle of a name.
    if (platform::from_qstring(nam->text()) != w.nam) {
        // Showing a name is no edit, so the flag for changed waypoints is put back to what it was
        // before setText.
        const bool geaendert = model::state().wayp_geaendert;
        nam->setText(platform::to_qstring(w.nam));
        model::state().wayp_geaendert = geaendert;
    }
    Warn->setVisible(w.Warn);
    for (size_t i = 0; i < 2; ++i) {
        next[i]->setEnabled(w.next_enabled[i]);
        next[i]->setToolTip(w.next_enabled[i] ? platform::to_qstring(w.next_tooltip[i]) : QString());
        vonbis[i]->setText(platform::to_qstring(w.vonbis[i]));
    }
    foot->setText(platform::to_qstring(w.foot));
    set_back_color(foot, w.foot_back);
    // A colour outside 1 to 6 leaves the options, the sample and the arrow as they were, and keeps
    // the array index in range.
    if (w.Farbe >= 1 && w.Farbe <= 6) {
        Farbe[static_cast<size_t>(w.Farbe)]->setChecked(true);
        const QColor c = to_qcolor(static_cast<uint32_t>(app::color_rgb(w.Farbe)));
        Farbe_box->grund = c;
        Farbe_box->schrift = (w.Farbe == 2 || w.Farbe == 5) ? Qt::black : Qt::white;
        Farbe_box->text = platform::to_qstring(app::res_txt(3310));
        Farbe_box->update();
        Pfeil->farbe = c;
    }
    // A field with the focus is left alone, so a value coming from the model does not overwrite
    // what is being typed. Once it loses the focus, the next call brings it up to date.
    auto feld = [](QLineEdit* f, bool fokus, const std::string& t) {
        if (!fokus && platform::from_qstring(f->text()) != t) f->setText(platform::to_qstring(t));
    };
    feld(speed_feld, w.speed_feld_fokus, w.speed_feld);
    feld(korr_feld, w.korr_feld_fokus, w.korr_feld);
    feld(anw, w.anw_fokus, w.anw);
    m_r_kop->setEnabled(w.m_r_kop);
    m_w_entf->setEnabled(w.m_w_entf);
    m_w_aus->setEnabled(w.m_w_aus);
    m_w_kop->setEnabled(w.m_w_kop);
    m_w_mark->setEnabled(w.m_w_mark);
    m_w_rename->setEnabled(w.m_w_rename);
    m_w_open->setEnabled(w.m_w_open);
    menu_eintraege_zeigen();
    Pfeil->update();
    zeigt_ = false;
}

void Routen::menu_eintraege_zeigen() {
    const std::vector<model::MenuEntry>& e = model::routen_fenster().m_rlist;
    // Actions are added when the model has more entries and are hidden, not removed, when it has
    // fewer. Action i therefore stays entry i, which the number captured in its handler relies on.
    while (m_rlist.size() < e.size()) {
        const int i = static_cast<int>(m_rlist.size());
        QAction* a = new QAction(this);
        a->setObjectName(QStringLiteral("m_rlist"));
        a->setProperty(index_property, i);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, i] { m_rlist_Click(i); });
        // The earlier route entries fill places 0 to i - 1, so place i is the separator: with 3
        // entries there, value(3) is m_trenn and the fourth goes in front of it.
        QAction* vor = m_route->actions().value(i);
        m_route->insertAction(vor, a);
        m_rlist.push_back(a);
    }
    for (size_t i = 0; i < m_rlist.size(); ++i) {
        QAction* a = m_rlist[i];
        if (i >= e.size() || e[i].tag.empty()) {
            a->setVisible(false);
            continue;
        }
        a->setVisible(true);
        // An entry with a route's name shows an "&" in the name as itself.
        const std::string& tag = e[i].tag;
        // R followed by a digit marks a route: R12 gets its ampersands doubled, while a tag such
        // as R alone or one with another letter keeps the caption, where an ampersand sets the
        // menu's shortcut letter.
        const bool mit_name = tag.size() > 1 && tag[0] == 'R' && tag[1] >= '0' && tag[1] <= '9';
        a->setText(platform::to_qstring(mit_name ? app::amp_doppeln(e[i].caption) : e[i].caption));
        // Qt flips the tick of a checkable action by itself on a click; this sets it back to what
        // the model says.
        a->setChecked(e[i].checked);
        a->setData(platform::to_qstring(e[i].tag));
    }
}

// --- Window events ---

void Routen::closeEvent(QCloseEvent* e) {
    // Closing through the title bar only hides the window; the program's end does not close
    // it but ends with it.
    e->ignore();
    sicher("schliess_Click", [&] { schliess_Click(); });
}

void Routen::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    Form_Resize();
}

void Routen::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    Form_Activate();
    geometrie_melden();
}

void Routen::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    // Activation alone, without a new show, also has to refresh the speed unit and the column
    // widths, since other windows may have changed them meanwhile.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
}

bool Routen::eventFilter(QObject* o, QEvent* e) {
    switch (e->type()) {
    case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(e);
        if (!k->isAutoRepeat()) Form_KeyUp(form1_key_code(k->key()), form1_shift_state(k->modifiers()));
        break;
    }
    case QEvent::KeyPress:
        if (o == nam) {
            // The typed character as the receiver's route names allow it, an umlaut as two letters.
            auto* k = static_cast<QKeyEvent*>(e);
            const QString t = k->text();
            // Only single printable characters without Ctrl or Alt are replaced. Control
            // characters such as backspace, below 32, and shortcuts go on to the line edit as
            // usual.
            if (t.size() == 1 && t[0].unicode() >= 32 && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                std::string c = platform::from_qstring(t), erster;
                // The substitution splits the character: erster takes the first letter and c keeps
                // the rest, so the text is put together again as erster + c. insert replaces
                // selected text, just as ordinary typing does.
                app::umlaut_subst(c, erster);
                app::gps_char_filter(c, app::kNameRoute);
                nam->insert(platform::to_qstring(erster + c));
                return true;
            }
        }
        break;
    case QEvent::FocusIn:
        if (o == nam) {
            // Selecting the name at once would be undone by the click that gave the focus. The
            // flag puts it off until the mouse button is released, and later clicks can then place
            // the caret freely.
            app::state().fokus_neu = true;
        } else if (o == speed_feld || o == korr_feld || o == anw) {
            model::RoutenFenster& w = model::routen_fenster();
            (o == speed_feld ? w.speed_feld_fokus : o == korr_feld ? w.korr_feld_fokus : w.anw_fokus) = true;
            // Selected after the click that gave the focus has placed the caret.
            auto* feld = static_cast<QLineEdit*>(o);
            feld->selectAll();
            QTimer::singleShot(0, feld, [feld] { feld->selectAll(); });
        }
        break;
    case QEvent::FocusOut:
        if (o == speed_feld || o == korr_feld || o == anw) {
            // From here on felder_zeigen may write the field again, and a click on a leg may
            // reload the leg fields.
            model::RoutenFenster& w = model::routen_fenster();
            (o == speed_feld ? w.speed_feld_fokus : o == korr_feld ? w.korr_feld_fokus : w.anw_fokus) = false;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (o == nam && app::state().fokus_neu) {
            nam->selectAll();
            app::state().fokus_neu = false;
        }
        break;
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() != Qt::RightButton) break;
        auto* w = qobject_cast<QWidget*>(o);
        if (!w) break;
        // The whole route frame opens the route menu, its labels, name field and colour options
        // included. Returning true keeps the press from the widget itself, so a right press does
        // not change the colour.
        if (w == innen || w == Rahmen1 || w->parentWidget() == Rahmen1 || w->parentWidget() == Farbe_box) {
            sicher("Rahmen1_MouseDown", [&] { Rahmen1_MouseDown(2); });
            return true;
        }
        // Just the bare background of these two frames counts; the fields inside Rahmen3 keep
        // their own handling of the right button.
        if (w == Rahmen2 || w == Rahmen3) {
            sicher("Rahmen2_MouseDown", [&] { Rahmen2_MouseDown(2); });
            return true;
        }
        break;
    }
    case QEvent::MouseMove:
        if (o == innen || o == Rahmen1 || o == Rahmen2 || o == Rahmen3) sicher("Form_MouseMove", [&] { Form_MouseMove(); });
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(o, e);
}

void Routen::Form_MouseMove() {
    app::jobs().job_fenster = 0;
    const int16_t vorne = app::state().vorne_modus;
    // Mode 2 asks for this window by its name, mode 1 passes 0 in place of a name, and other
    // values ask for nothing.
    if (vorne == 2) model::form_front_delayed(std::string("Routen"), 0.5);
    else if (vorne == 1) model::form_front_delayed(0, 0.5);
}

void Routen::Form_KeyUp(int key_code, int shift) {
    if (key_code != 117 || shift != 2) return;
    // The main window is looked up by its object name, so this file needs no pointer to it; when
    // none is found the key does nothing.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("Form1")) {
            w->activateWindow();
            w->setFocus();
            return;
        }
    }
}

// popup returns at once, unlike exec, so the mouse handler has ended by the time the user picks a
// command.
void Routen::popup(QMenu* menu, const QPoint& global) { menu->popup(global); }

void Routen::Rahmen1_MouseDown(int button) {
    if (button != 2) return;
    rechts_benutzt = true;
    popup(m_route, QCursor::pos());
}

void Routen::Rahmen2_MouseDown(int button) {
    if (button != 2) return;
    rechts_benutzt = true;
    // Sets the paste and test entries before the menu opens; aboutToShow calls the same method
    // once more, which changes nothing.
    m_edit_Click();
    popup(m_edit, QCursor::pos());
}

// The hint in the menu bar appears when a menu is opened from the bar, and stays away once the
// right button has been used. The mouse handlers set rechts_benutzt before they open a menu for
// that reason.
void Routen::m_route_Click() { hint_right->setVisible(!rechts_benutzt); }

void Routen::m_edit_Click() {
    // Asked at each opening, since what the clipboard holds can change between two openings.
    m_w_einf->setEnabled(model::zweige_einfuegbar());
    m_w_test->setEnabled(model::ablage_pruefbar());
    hint_right->setVisible(!rechts_benutzt);
}

void Routen::hint_right_Click() {
    rechts_benutzt = true;
    hint_right->setEnabled(false);
}

// The method does not hide the window itself; model code has the routen_hide hook from
// routen_installieren for that.
void Routen::schliess_Click() { model::lists_refresh(); }

// The two buttons become -2 for the left one and -1 for the right one, which cannot be mistaken
// for the numbers of route entries, since those start at 0.
void Routen::next_Click(int index) { m_rlist_Click(index - 2); }

void Routen::m_rlist_Click(int index) {
    model::m_rlist_Click(index);
    felder_zeigen();
}

void Routen::alle_Click() {
    try {
        model::zweige_alle_markieren();
        W_Liste2->setFocus();
    } catch (const std::exception& e) {
        platform::MsgBox(std::string(e.what()) + " alle_click", platform::vbCritical);
    }
}

void Routen::nam_Change() {
    if (zeigt_) return;
    // The record gets the new name first, because route_name_geaendert is given no argument.
    model::routen_fenster().nam = platform::from_qstring(nam->text());
    model::route_name_geaendert();
}

void Routen::Farbe_Click(int index) { model::route_farbe_waehlen(static_cast<int16_t>(index)); }

// --- Leg list events ---

void Routen::W_Liste2_ItemClick(int row) {
    // Set before the two calls below, which are not told the row and depend on the state for it.
    model::state().route_zeile = row;
    model::route_liste_pos(-1);
    model::route_w_felder();
}

void Routen::W_Liste2_Click() {
    const model::RoutenFenster& w = model::routen_fenster();
    // With the focus in one of the leg fields the values are not loaded again, so an unfinished
    // entry survives a click in the list.
    if (!w.speed_feld_fokus && !w.korr_feld_fokus && !w.anw_fokus) model::route_w_felder();
}

void Routen::W_Liste2_DblClick() { m_w_open_Click(); }

// Codes and shift states select the commands: 65 with 2 marks all and returns, 8 or 46 removes, 67
// with 2 copies, 86 with 2 pastes, 88 with 2 cuts. Code 45 serves twice, copying with shift 2 and
// pasting with shift 1.
void Routen::W_Liste2_KeyUp(int key_code, int shift) {
    if (key_code == 65 && shift == 2) {
        alle_Click();
        return;
    }
    if (key_code == 8 || key_code == 46) m_w_entf_Click();
    if ((key_code == 67 && shift == 2) || (key_code == 45 && shift == 2)) m_w_kop_Click();
    if ((key_code == 86 && shift == 2) || (key_code == 45 && shift == 1)) m_w_einf_Click();
    if (key_code == 88 && shift == 2) m_w_aus_Click();
}

// The hook that opens the waypoint editor. It lives outside the window, so it can be filled at
// start before any routes window exists; left unfilled, m_w_open_Click says that the editor is not
// available.
std::function<void()>& wp_editor_oeffnen() {
    static std::function<void()> f;
    return f;
}

void Routen::m_w_open_Click() {
    try {
        if (!model::m_w_open_waypoint()) return;
        if (!wp_editor_oeffnen()) {
            nicht_verfuegbar();
            return;
        }
        wp_editor_oeffnen()();
    } catch (const std::exception& e) {
        platform::report_error(e, "m_w_open_Click");
    }
}

void Routen::m_w_entf_Click() { model::m_w_entf_Click(); }

void Routen::m_w_kop_Click() {
    model::m_w_kop_Click();
    // A copy fills the clipboard, so while the menu is still open its paste and test entries are
    // worked out again.
    if (m_edit->isVisible()) m_edit_Click();
}

void Routen::m_w_aus_Click() { model::m_w_aus_Click(); }

// The main list's item events wait while the pasted waypoints are merged.
void Routen::m_w_einf_Click() {
    // The destructor lifts the lock, so the main list reacts again even when pasting ends in an
    // exception.
    struct Sperre {
        Sperre() { formats::state().waypl_sperre = true; }
        ~Sperre() { formats::state().waypl_sperre = false; }
    } sperre;
    model::m_w_einf_Click();
}

void Routen::W_Liste2_MouseDown(int button, int row, const QPoint& global) {
    if (button == 2) {
        rechts_benutzt = true;
        m_edit_Click();
        popup(m_edit, global);
        return;
    }
    // This starts the drag. A press below the last row gives -1 and starts none.
    if (row >= 0) model::routen_fenster().route_zieh_zeile = row;
}

void Routen::W_Liste2_MouseMove(int row, int y) {
    Form_MouseMove();
    model::RoutenFenster& w = model::routen_fenster();
    const model::ModelState& s = model::state();
    const platform::ListView& lv = w.W_Liste2;
    QWidget* vp = W_Liste2->viewport();
    if (w.route_zieh_zeile == -1) {
        model::route_liste_pos(-1);
        y_alt_ = static_cast<float>(y);
        return;
    }
    const long idx = row + 1;
    const long n = lv.Count();
    // Off the rows there is no drop target; the y value is still noted so that the next move knows
    // its direction.
    if (idx == 0) {
        vp->setCursor(Qt::ForbiddenCursor);
        y_alt_ = static_cast<float>(y);
        return;
    }
    // k chooses the pointer: 1 forbidden, 2 a place to drop, 3 a marked leg, which is part of the
    // block itself. For 3 the arrow gets -2 in place of a target row.
    int k = (s.route_zeile + 1 <= n && idx > 0 && idx <= n) ? 2 : 1;
    if (lv.Selected(idx)) k = 3;
    int32_t t = static_cast<int32_t>(idx - 1);
    // A target directly behind the block would leave it where it is, so the arrow goes one row
    // further. With legs 2 to 4 marked and 10 rows, row 5 becomes 6; on the last row it stays.
    if (t == s.route_mark_bis + 1 && t < n - 1) ++t;
    model::route_liste_pos(k == 2 ? t : -2);
    // Without a marked range there is nothing to move, whatever row the pointer is on.
    if (s.route_mark_von < 0) k = 1;
    if (k == 1) vp->setCursor(Qt::ForbiddenCursor);
    else if (k == 2) vp->setCursor(zieh_zeiger());
    else vp->setCursor(Qt::SizeVerCursor);
    bool gerollt = false;
    // Brings rows ahead of the pointer into view: on row 5 (idx 6) a downward move shows row 6, an
    // upward one row 3. The tests on idx keep both numbers within the list.
    if (static_cast<float>(y) > y_alt_ && idx < n) gerollt = W_Liste2->zeile_zeigen(static_cast<int>(idx));
    else if (static_cast<float>(y) < y_alt_ && idx > 2) gerollt = W_Liste2->zeile_zeigen(static_cast<int>(idx - 3));
    // The window is painted at once and the pause slows the scrolling down, so the user can follow
    // the rows and stop at the right one.
    if (gerollt) {
        repaint();
        platform::Sleep(50);
    }
    y_alt_ = static_cast<float>(y);
}

void Routen::W_Liste2_MouseUp(int row) {
    model::RoutenFenster& w = model::routen_fenster();
    model::ModelState& s = model::state();
    // Reset before the question is asked, so the drag pointer does not stay on the list while the
    // message box is open.
    W_Liste2->viewport()->setCursor(Qt::ArrowCursor);
    const int32_t n = static_cast<int32_t>(w.W_Liste2.Count());
    int32_t t = row;
    try {
        // A move needs a release on a row other than the pressed one and a marked range. A plain
        // click ends on the row it began on and so asks nothing.
        if (s.route_zeile + 1 < n && t != w.route_zieh_zeile && s.route_mark_von >= 0 && t >= 0) {
            t = model::zweig_ziel(t, s.route_mark_von, s.route_mark_bis, n);
            const std::string frage =
                s.route_mark_von == s.route_mark_bis
                    ? app::res_txt(3336, platform::Format(s.route_mark_von + 1, "00"), t)
                    : app::res_txt(3337, platform::Format(s.route_mark_von + 1, "00"),
                                   platform::Format(s.route_mark_bis + 1, "00"), t);
            if (platform::MsgBox(frage, platform::vbOKCancel | platform::vbQuestion) != platform::vbCancel) {
                // The two drawing calls enclose the change: 0 while the route still has its old
                // order, 1 after the list and the marks show the new one.
                model::routen_zeichnen(0);
                int32_t first = 0, end = 0;
                // Copies, because s is the live state and its marked range follows the block once
                // the list is filled again, while von is still needed for the steps below.
                const int32_t von = s.route_mark_von, bis = s.route_mark_bis;
                model::zweige_verschieben(von, bis, t, n, first, end);
                // Moving down, the block no longer stands in front of the target, so the row is
                // one less: t 7 with von 2 gives 6. Moving up needs no correction: t 1 with von 4
                // stays 1.
                s.route_zeile = t > von ? t - 1 : t;
                model::Route_set_W_Liste(1);
                platform::ListView& lv = w.W_Liste2;
                // first and end are rows from 0 with end not included, p counts from 1: first 4
                // and end 7 mark p 5, 6 and 7. The other rows lose their mark in the same pass.
                for (long p = 1; p <= lv.Count(); ++p) lv.set_selected(p, p - 1 >= first && p - 1 < end);
                // The marked range and the leg fields follow the block in its new place.
                model::route_w_felder();
                model::route_liste_pos(-1);
                model::routen_zeichnen(1);
                s.wayp_geaendert = true;
            }
        }
    } catch (const std::exception& e) {
        platform::report_error(e, "W_Liste2_MouseUp");
    }
    // Stands after the catch so that the drag ends in each case: moved, cancelled, refused or
    // failed. Until then the value also keeps geometrie_melden from moving the arrow.
    w.route_zieh_zeile = -1;
}

// --- Values for the settings file ---

std::string Routen::pos_rou_text() const {
    // The empty text tells the caller to write nothing, so the last normal place stays in the
    // settings instead of a maximized or minimized one.
    if (isMinimized() || isMaximized()) return std::string();
    return twips_text(twips_from_px(this, x())) + " " + twips_text(twips_from_px(this, y())) + " " +
           twips_text(twips_from_px(this, height())) + " " + twips_text(twips_from_px(this, width()));
}

// Takes the widths from the model's list in twips, so they hold for a screen of another
// resolution. Each number is followed by a blank, the last one too.
std::string Routen::col_rou_text() const {
    std::string t;
    const platform::ListView& lv = model::routen_fenster().W_Liste2;
    for (int k = 1; k <= lv.column_count(); ++k) t += twips_text(lv.header(k).width) + " ";
    return t;
}

// --- Hooks ---

void routen_installieren() {
    Form1Nachbarn& n = form1_nachbarn();
    // The values are put into the widgets before the window is shown, so it does not come up with
    // those of an earlier route.
    n.routen_zeigen = [] {
        Routen& r = Routen::instanz();
        r.felder_zeigen();
        r.show();
        r.raise();
    };
    n.routen_layout_schreiben = [] {
        Routen* r = Routen::vorhanden();
        // When no window was made in this run, the settings keep what an earlier run saved.
        if (!r || !app::state().routen_geladen) return;
        const std::string pos = r->pos_rou_text();
        if (!pos.empty()) app::ini_write("Main", "pos_rou", pos);
        app::ini_write(app::state().profil, "col_rou", r->col_rou_text());
    };
    app::register_job("FIL", [](const std::string& p) {
        // fill_do works on a copy, so the text of the job list's caller is not changed.
        std::string param = p;
        model::fill_do(param);
    });
    // Hiding asks vorhanden(), so a call before the window was ever opened does nothing and builds
    // none.
    model::standin().routen_hide = [] {
        if (Routen* r = Routen::vorhanden()) r->hide();
    };
}

} // namespace ui

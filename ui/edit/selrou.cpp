/*
 * Runs one shared modal dialog that lists the routes and hands back one flag per route telling
 * whether its row is marked. The installed hooks lead to zeigen, which stores the mode, refills
 * the list from model::state(), blocks in exec and then reads the marks. The mode string steers
 * the rest: D offers a cancel button, S starts from route_auswahl, L and l take one click as the
 * new route_akt, and V reorders routes by dragging. Dragging goes through an event filter on the
 * list's viewport, which sees press, move and release before Qt's own selection handling.
 */
#include "ui/edit/selrou.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

#include "app/restxt.h"
#include "model/route_befehle.h"
#include "model/routes.h"
#include "model/waypoints.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/number.h"
#include "platform/text.h"
#include "ui/main/form1_view.h"
#include "ui/base/translation.h"
#include "ui/base/twips.h"

namespace ui {

namespace {

// Returns a reference to the slot, so that instanz can fill it and the destructor can empty it.
selrou*& dialog_zeiger() {
    static selrou* d = nullptr;
    return d;
}

// The drag pointer: an arrow whose tip is the hot spot, with a small dotted box below and to
// the right of it.
QCursor zieh_zeiger() {
    QPixmap bild(32, 32);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    // The first corner, 16/8, is also the hot spot given to QCursor below; move both together or
    // drops land beside the tip.
    const QPoint pfeil[] = {{16, 8}, {16, 22}, {20, 18}, {23, 24}, {25, 23}, {22, 17}, {27, 17}};
    p.drawPolygon(pfeil, 7);
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(19, 24, 11, 6);
    return QCursor(bild, 16, 8);
}

// Brings row r into view; true when the list had to scroll.
bool zeigen_row(QListWidget* l, int r) {
    // An index outside the list is ignored, so callers may pass a row computed past either end or
    // use an empty list.
    if (r < 0 || r >= l->count()) return false;
    const int vorher = l->verticalScrollBar()->value();
    l->scrollToItem(l->item(r));
    return l->verticalScrollBar()->value() != vorher;
}

} // namespace

selrou& selrou::instanz() {
    selrou*& d = dialog_zeiger();
    if (!d) {
        // The pointer is stored before Form_Load runs, which therefore happens once per dialog
        // object.
        d = new selrou();
        d->Form_Load();
    }
    return *d;
}

selrou* selrou::vorhanden() { return dialog_zeiger(); }

selrou::selrou(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("selrou"));
    set_tag(this, "3840");
    setWindowTitle(QStringLiteral("Welche Routen?"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(px_from_twips(this, 4260), px_from_twips(this, 3930));
    routen_m = new QListWidget(this);
    routen_m->setObjectName(QStringLiteral("routen_m"));
    routen_m->setSelectionMode(QAbstractItemView::ExtendedSelection);
    routen_m->setGeometry(px_from_twips(this, 120), px_from_twips(this, 120), px_from_twips(this, 3000),
                          px_from_twips(this, 3690));
    // Without tracking, moves arrive only while a button is down; y_alt_ would then be stale when
    // a drag begins.
    routen_m->viewport()->setMouseTracking(true);
    // Item views receive their mouse events on the viewport, so a filter on the list itself would
    // miss them.
    routen_m->viewport()->installEventFilter(this);
    OK = new QPushButton(QStringLiteral("OK"), this);
    OK->setObjectName(QStringLiteral("OK"));
    set_tag(OK, "30");
    OK->setGeometry(px_from_twips(this, 3240), px_from_twips(this, 120), px_from_twips(this, 972),
                    px_from_twips(this, 312));
    OK->setDefault(true);
    Abbr = new QPushButton(QStringLiteral("Abbr"), this);
    Abbr->setObjectName(QStringLiteral("Abbr"));
    set_tag(Abbr, "2350");
    Abbr->setGeometry(px_from_twips(this, 3240), px_from_twips(this, 600), px_from_twips(this, 972),
                      px_from_twips(this, 312));
    // This label is never shown; its text holds the mode that mode() reads back.
    com = new QLabel(QStringLiteral("Label1"), this);
    com->setObjectName(QStringLiteral("com"));
    com->hide();
    connect(OK, &QPushButton::clicked, this, [this] { OK_Click(); });
    connect(Abbr, &QPushButton::clicked, this, [this] { Abbr_Click(); });
    connect(routen_m, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* i) { routen_m_ItemClick(routen_m->row(i)); });
}

selrou::~selrou() {
    // Only the shared dialog clears the slot; destroying a separately built one leaves the shared
    // one reachable.
    if (dialog_zeiger() == this) dialog_zeiger() = nullptr;
}

void selrou::Form_Load() {
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect r = s->geometry();
        move((r.width() - width()) / 2, (r.height() - height()) / 2);
    }
    form_sprache(this);
}

std::string selrou::mode() const { return platform::from_qstring(com->text()); }

std::vector<bool> selrou::zeigen(const std::string& caption, const std::string& m) {
    setWindowTitle(platform::to_qstring(caption));
    // The mode must be set before Form_Activate, which chooses buttons, marks and scroll position
    // by it.
    com->setText(platform::to_qstring(m));
    Form_Activate();
    geschlossen_ = false;
    // Blocks until a handler calls hide(), which ends the modal loop. The result code is not used;
    // the answer is read from the marks, which survive hiding.
    exec();
    return gewaehlt();
}

std::vector<bool> selrou::gewaehlt() const {
    std::vector<bool> g;
    // Stops at route_max, so a blank row behind the last route never gets a flag; stopping at
    // count() as well guards against a list shorter than the model.
    for (int32_t i = 0; i <= model::state().route_max && i < routen_m->count(); ++i)
        g.push_back(routen_m->item(i)->isSelected());
    return g;
}

// Row i always stands for route i, and the other methods use row numbers as route indexes. The
// visible number is one higher: route 0 appears as 01. Clearing also drops all marks, so callers
// set them again afterwards.
void selrou::eintraege_fuellen() {
    const model::ModelState& s = model::state();
    routen_m->clear();
    for (int32_t i = 0; i <= s.route_max; ++i)
        routen_m->addItem(platform::to_qstring(app::res_txt(3260) + " " + platform::Format(i + 1, "00") + ": " +
                                               model::route_name(s.route[static_cast<size_t>(i)])));
}

void selrou::Form_Activate() {
    try {
        const model::ModelState& s = model::state();
        const std::string m = mode();
        const std::string gross = platform::UCase(m);
        Abbr->setVisible(m == "D");
        OK->setVisible(gross != "L");
        eintraege_fuellen();
        for (int32_t i = 0; i <= s.route_max; ++i) {
            // In mode S, a route_auswahl of "101" marks routes 0 and 2; routes beyond the end of
            // the string stay unmarked. Other modes mark just the current route.
            const bool an = m == "S" ? static_cast<size_t>(i) < s.route_auswahl.size() &&
                                           s.route_auswahl[static_cast<size_t>(i)] == '1'
                                     : i == s.route_akt;
            routen_m->item(i)->setSelected(an);
        }
        if (gross == "L") routen_m->addItem(QString());
        zeigen_row(routen_m, s.route_akt);
        // Scrolls 15 rows further in the direction of the mode, after the current route was
        // brought into view. With route_akt 30 and route_max 40, L gives 45, cut to 40, and l
        // gives 15.
        int32_t j = m == "L" ? s.route_akt + 15 : m == "l" ? s.route_akt - 15 : s.route_akt;
        j = std::max(0, std::min(j, s.route_max));
        zeigen_row(routen_m, j);
    } catch (const std::exception& e) {
        platform::report_error(e, "selrou.Form_Activate");
    }
}

void selrou::routen_m_ItemClick(int row) {
    // The click signal is connected in every mode, but only L and l take a single click as the
    // final choice.
    if (platform::UCase(mode()) != "L") return;
    model::state().route_akt = row;
    geschlossen_ = true;
    hide();
}

void selrou::OK_Click() {
    geschlossen_ = true;
    hide();
}

void selrou::Abbr_Click() {
    // Clearing the marks is what makes a cancel: zeigen then returns only false flags.
    for (int32_t i = 0; i <= model::state().route_max && i < routen_m->count(); ++i)
        routen_m->item(i)->setSelected(false);
    geschlossen_ = true;
    hide();
}

// Closed through the window frame or Escape: deleting must not act on a selection the user
// did not confirm, and a pick leaves the current route as it was.
void selrou::reject() {
    if (mode() == "D") Abbr_Click();
    geschlossen_ = true;
    hide();
}

void selrou::closeEvent(QCloseEvent* e) {
    // The event is refused so that closing takes the same path as Escape, through reject.
    e->ignore();
    reject();
}

bool selrou::eventFilter(QObject* o, QEvent* e) {
    if (o != routen_m->viewport() || mode() != "V") return QDialog::eventFilter(o, e);
    const QEvent::Type art = e->type();
    if (art != QEvent::MouseButtonPress && art != QEvent::MouseMove && art != QEvent::MouseButtonRelease)
        return QDialog::eventFilter(o, e);
    auto* m = static_cast<QMouseEvent*>(e);
    switch (art) {
    case QEvent::MouseButtonPress: {
        const QModelIndex i = routen_m->indexAt(m->position().toPoint());
        press_zeile_ = i.isValid() ? i.row() : -1;
        routen_m_MouseDown();
        // A press on a chosen route keeps the choice, so that all chosen routes can be dragged.
        press_aufgeschoben_ = i.isValid() && routen_m->item(i.row())->isSelected() &&
                              m->modifiers() == Qt::NoModifier && m->button() == Qt::LeftButton;
        // Swallowing the press keeps Qt from reducing the marks to the pressed row.
        return press_aufgeschoben_;
    }
    case QEvent::MouseMove: {
        const QModelIndex i = routen_m->indexAt(m->position().toPoint());
        routen_m_MouseMove(i.isValid() ? i.row() : -1, m->position().toPoint().y());
        // During a drag the list must not see the moves, or it would extend the selection under
        // the pointer.
        return zieh_aktiv;
    }
    case QEvent::MouseButtonRelease: {
        const QModelIndex i = routen_m->indexAt(m->position().toPoint());
        const int row = i.isValid() ? i.row() : -1;
        // A press and release on the same marked row was a plain click, so the postponed reduction
        // to that row happens now. It has to precede routen_m_MouseUp, which then finds the row
        // marked and moves nothing.
        if (press_aufgeschoben_ && row == press_zeile_ && row >= 0) {
            routen_m->clearSelection();
            routen_m->item(row)->setSelected(true);
        }
        press_aufgeschoben_ = false;
        routen_m_MouseUp(row);
        return true;
    }
    default:
        return QDialog::eventFilter(o, e);
    }
}

void selrou::routen_m_MouseDown() {
    if (mode() == "V") zieh_aktiv = true;
}

void selrou::routen_m_MouseMove(int row, int y) {
    if (zieh_aktiv) {
        // k counts rows from 1, with 0 for no row. With the pointer on row 5, k is 6: moving down
        // reveals row 6, moving up reveals row 3.
        const int k = row + 1;
        QWidget* vp = routen_m->viewport();
        if (k == 0) {
            vp->setCursor(Qt::ForbiddenCursor);
        } else {
            vp->setCursor(routen_m->item(row)->isSelected() ? QCursor(Qt::SizeVerCursor) : zieh_zeiger());
            bool gerollt = false;
            if (static_cast<float>(y) > y_alt_ && k < routen_m->count()) gerollt = zeigen_row(routen_m, k);
            else if (static_cast<float>(y) < y_alt_ && k >= 3) gerollt = zeigen_row(routen_m, k - 3);
            if (gerollt) {
                repaint();
                // Slows scrolling, since each further move can scroll again; the repaint before it
                // shows the new position during the pause.
                platform::Sleep(50);
            }
        }
    }
    // Updated outside a drag too, so the first move of a drag already has a direction.
    y_alt_ = static_cast<float>(y);
}

void selrou::routen_m_MouseUp(int row) {
    if (!zieh_aktiv) return;
    try {
        routen_m->viewport()->setCursor(Qt::ArrowCursor);
        model::ModelState& s = model::state();
        int32_t t = row;
        // A drop outside the rows or on a marked row leaves the order unchanged.
        if (t >= 0 && !routen_m->item(t)->isSelected()) {
            const std::vector<bool> g = gewaehlt();
            int32_t f = 0;
            for (size_t i = 0; i < g.size(); ++i)
                if (g[i]) {
                    f = static_cast<int32_t>(i);
                    break;
                }
            // Dropping on the row just below the first marked one shifts the target one further:
            // with route 2 marked and a drop on row 3, t becomes 4. The limit route_max + 1 is the
            // position behind the last route.
            if (t == f + 1 && t < routen_m->count()) t = std::min(t + 1, s.route_max + 1);
            // The model is reordered at once on release, not when OK is pressed.
            const std::vector<int32_t> bewegt = model::routen_umordnen(g, t);
            if (!bewegt.empty()) {
                eintraege_fuellen();
                // Refilling dropped the marks, so the moved routes are marked again at their new
                // rows and can be dragged on.
                for (int32_t p : bewegt) {
                    routen_m->item(p)->setSelected(true);
                    zeigen_row(routen_m, p);
                }
                routen_m->addItem(QString());
            }
        }
    } catch (const std::exception& e) {
        platform::report_error(e, "routen_m_MouseUp");
    }
    // Stands after the catch so that a failed reorder also ends the drag.
    zieh_aktiv = false;
}

void selrou_installieren() {
    model::routen_waehler() = [](const std::string& caption, const std::string& mode) {
        return selrou::instanz().zeigen(caption, mode);
    };
    // The caller's vector is only overwritten; the starting marks come from route_auswahl, not
    // from its previous contents.
    form1_ansicht_nachbarn().selrou_zeigen = [](const std::string& caption, std::vector<bool>& gewaehlt) {
        gewaehlt = selrou::instanz().zeigen(caption, "S");
    };
}

} // namespace ui

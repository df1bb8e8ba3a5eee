#include "ui/main/op.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>
#include <numbers>

#include "app/restxt.h"
#include "model/waypoints.h"
#include "model/wayp_delete.h"
#include "draw/zeich_auftrag.h"
#include "engine/zeichnen.h"
#include "formats/jobs.h"
#include "formats/track_jobs.h"
#include "platform/error.h"
#include "platform/text.h"
#include "ui/main/form1_edit.h"
#include "ui/main/op2.h"
#include "ui/base/fenster_platz.h"
#include "ui/base/translation.h"
#include "ui/base/twips.h"

namespace ui {

namespace {

QWidget* fenster(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name)) return w;
    return nullptr;
}

// The frame of a window shown (a hidden window, the closed panel, gives no place).
std::optional<QRect> fenster_rechteck(const char* name) {
    const QWidget* w = fenster(name);
    if (w && w->isVisible()) return w->frameGeometry();
    return std::nullopt;
}

double grad(double rad) {
    return rad * 180.0 / std::numbers::pi;
}

// A window system maps a window a little after it is shown, and paints it only when its
// events run; the job that follows keeps the event loop from running (a drawing pass lets
// events run only after a second), so that the window would stand on the screen unpainted,
// black or showing what lay beneath. Wait (briefly) until the window can be painted, and
// paint it.
void auf_dem_schirm_malen(QWidget* w) {
    QElapsedTimer uhr;
    uhr.start();
    while (w->windowHandle() && !w->windowHandle()->isExposed() && uhr.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    w->repaint();
}

} // namespace

op::op(op2* status, QWidget* parent) : QDialog(parent), status_(status) {
    setObjectName("op");
    set_tag(this, "");
    setModal(true);
    setWindowTitle(platform::to_qstring(platform::app_title()));

    anz = new QPlainTextEdit(this);
    anz->setObjectName("anz");
    anz->setReadOnly(true); // progress text only: every key is discarded
    anz->setFocusPolicy(Qt::NoFocus);
    Abbr = new QPushButton(this);
    Abbr->setObjectName("Abbr");
    set_tag(Abbr, "2350");
    neu = new QPushButton(QStringLiteral("Neustart"), this);
    neu->setObjectName("neu");
    neu->setVisible(false);
    set_tag(neu, "2351"); // its caption follows the language
    Dummy = new QPushButton(this);
    Dummy->setObjectName("Dummy");
    Dummy->setFlat(true);
    Dummy->setFixedSize(1, 1); // takes the keyboard focus only, so Enter presses nothing useful
    for (QPushButton* b : {Abbr, neu, Dummy}) b->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Dummy);
    buttons->addStretch();
    buttons->addWidget(neu);
    buttons->addWidget(Abbr);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(anz);
    layout->addLayout(buttons);
    anz->setFixedHeight(px_from_twips(this, 600));

    resize(px_from_twips(this, 4500), px_from_twips(this, 1800));
    connect(Abbr, &QPushButton::clicked, this, &op::Abbr_Click);
    connect(neu, &QPushButton::clicked, this, &op::neu_Click);
    Form_Load();
}

app::JobFn op::register_job(const std::string& code, app::JobFn fn) {
    return app::register_job(code, std::move(fn));
}

void op::Form_Load() {
    kreis_x_ = width() / 2.0;
    kreis_y_ = height() / 2.0;
    kreis_r_ = width() / 2.0;
    Abbr->setText(platform::to_qstring(app::res_txt(2350)));
    if (std::string t = app::res_txt(2351); t.rfind("Missing text", 0) != 0)
        neu->setText(platform::to_qstring(t));
    canvas_sichern();
}

void op::canvas_sichern() {
    if (canvas_.size() == size()) return;
    QPixmap p(size());
    p.fill(Qt::transparent);
    if (!canvas_.isNull()) {
        QPainter painter(&p);
        painter.drawPixmap(0, 0, canvas_);
    }
    canvas_ = p;
}

void op::show_modal() {
    app::JobState& j = app::jobs();
    // The job's windows stand in front of the window the job was started from (of the main
    // window when that one is hidden), so that neither the job nor its result goes behind
    // it, also when that window is shown or raised only during the job or after it. A status
    // window shown anew for its new owner is shown at the job's place at once.
    QWidget* start = fenster(startfenster(j.akt, fenster_rechteck("zeich_st").has_value(),
                                          fenster_rechteck("zeich").has_value()));
    if (!start || !start->isVisible()) start = fenster("Form1");
    if (start && !start->isVisible()) start = nullptr;
    if (!windowHandle()) create();
    if (windowHandle()) windowHandle()->setTransientParent(start ? start->windowHandle() : nullptr);
    // A job that shows no result (the range redraw) leaves the status window as it is: its
    // owner, its place and the result it still shows.
    const app::JobEntry* e = app::job_entry(platform::Left(j.akt, 3));
    const bool op2_lassen = e && e->op2_behalten;
    // The job's window goes to its place before it shows, so that the window manager frames
    // it there (the dispatcher places it again once it runs).
    const bool op2_neu = status_ && !op2_lassen && status_->besitzer_setzen(start);
    platzieren(j.akt, op2_neu);
    if (op2_neu) op2_show();
    j.op_sichtbar = true;
    exec();
    j.op_sichtbar = false;
    // The status window left showing the job's result takes the keys, so that Return
    // closes it.
    if (status_ && status_->isVisible()) {
        status_->raise();
        status_->activateWindow();
    }
}

void op::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The window is made before the language is chosen: its button follows the language
    // of the moment it shows.
    Abbr->setText(platform::to_qstring(app::res_txt(2350)));
    // The job runs from the activation, once the window is on the screen and its modal
    // run has begun.
    QTimer::singleShot(0, this, &op::Form_Activate);
}

void op::Form_Activate() {
    if (isVisible()) auf_dem_schirm_malen(this);
    app::job_dispatch();
}

void op::Abbr_Click() {
    app::JobState& j = app::jobs();
    if (j.job_abbruch != 0) set_anz(app::res_txt(2360));
    j.job_abbruch = 1;
}

void op::neu_Click() {
    app::jobs().job_abbruch = 2;
}

void op::reject() {}

void op::closeEvent(QCloseEvent* e) {
    if (app::jobs().job_laeuft) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void op::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    canvas_sichern();
}

void op::paintEvent(QPaintEvent* e) {
    QDialog::paintEvent(e);
    QPainter p(this);
    p.drawPixmap(0, 0, canvas_);
}

const char* op::startfenster(const std::string& caption, bool zeich_st, bool zeich) {
    if (!caption.empty() && caption[0] == 'T' && zeich_st) return "zeich_st";
    if (caption.compare(0, 3, "ZEI") == 0) return zeich ? "zeich" : "Form1";
    if (!caption.empty() && caption[0] == 'Z' && zeich_st) return "zeich_st";
    return "Form1";
}

std::optional<QPoint> op::platz(const std::string& caption, QSize s,
                                const std::optional<QRect>& form1,
                                const std::optional<QRect>& zeich_st,
                                const std::optional<QRect>& zeich, int unten_6700) {
    const std::string start = startfenster(caption, zeich_st.has_value(), zeich.has_value());
    if (start == "zeich_st" && caption[0] == 'T')
        return QPoint(zeich_st->left() + zeich_st->width() - s.width(), zeich_st->top());
    if (start == "zeich")
        return QPoint(zeich->left() + (zeich->width() - s.width()) / 2,
                      zeich->top() + zeich->height() / 2);
    if (start == "zeich_st")
        return QPoint(zeich_st->left() + (zeich_st->width() - s.width()) / 2,
                      zeich_st->top() + unten_6700);
    if (form1) return QPoint(form1->left() + form1->width() - s.width(), form1->top());
    return std::nullopt;
}

void op::platzieren(const std::string& caption, bool mit_op2) {
    auto p = platz(caption, frameGeometry().size(), fenster_rechteck("Form1"),
                   fenster_rechteck("zeich_st"), fenster_rechteck("zeich"),
                   px_from_twips(this, 6700));
    if (!p) return;
    // The place over the starting window stands where the frame fits there; otherwise each
    // window's frame, at its own size, is kept wholly inside the available area.
    fenster_platzieren(this, *p);
    if (status_ && mit_op2) fenster_platzieren(status_, *p);
}

void op::op_cls() {
    canvas_sichern();
    canvas_.fill(Qt::transparent);
    update();
}

void op::op_box(float x0, float y0, float x1, float y1) {
    canvas_sichern();
    QPainter p(&canvas_);
    const QColor farbe = palette().color(QPalette::WindowText);
    const int l = px_from_twips(this, std::min(x0, x1)), r = px_from_twips(this, std::max(x0, x1));
    const int t = px_from_twips(this, std::min(y0, y1)), b = px_from_twips(this, std::max(y0, y1));
    p.fillRect(QRect(QPoint(l, t), QPoint(r, b)), farbe);
    update();
}

void op::op_sektor(double start, double end) {
    canvas_sichern();
    // Angles count counter-clockwise from 3 o'clock; a negative one also draws the radius
    // at its end. The circle is a flat ellipse, its height 0.2 times its width.
    const double a = std::fabs(start), b = std::fabs(end);
    double span = b - a;
    if (span < 0) span += 2 * std::numbers::pi;
    const QRectF box(kreis_x_ - kreis_r_, kreis_y_ - 0.2 * kreis_r_, 2 * kreis_r_, 0.4 * kreis_r_);
    const QPointF centre(kreis_x_, kreis_y_);
    QPainterPath path;
    if (std::signbit(start)) {
        path.moveTo(centre);
        path.arcTo(box, grad(a), grad(span));
    } else {
        path.arcMoveTo(box, grad(a));
        path.arcTo(box, grad(a), grad(span));
    }
    if (std::signbit(end)) path.lineTo(centre);
    QPainter p(&canvas_);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor farbe = palette().color(QPalette::WindowText);
    p.setPen(farbe);
    if (std::signbit(start) && std::signbit(end)) p.setBrush(farbe);
    p.drawPath(path);
    update();
}

void op::op_refresh() {
    repaint();
}

float op::op_inner_width() const {
    return static_cast<float>(twips_from_px(this, width()));
}

float op::op_inner_height() const {
    return static_cast<float>(twips_from_px(this, height()));
}

void op::set_anz(const std::string& text) {
    anz->setPlainText(platform::to_qstring(text));
}

std::string op::anz_text() const {
    return platform::from_qstring(anz->toPlainText());
}

void op::set_abbr_visible(bool v) {
    Abbr->setVisible(v);
}

bool op::abbr_visible() const {
    return !Abbr->isHidden();
}

void op::set_neu_visible(bool v) {
    neu->setVisible(v);
}

void op::dummy_focus() {
    Dummy->setFocus(Qt::OtherFocusReason);
}

void op::op_hide() {
    hide();
}

void op::set_op2_hinweis(const std::string& text) {
    if (status_) status_->hinweis_setzen(text);
}

std::string op::op2_hinweis_text() const {
    return status_ ? platform::from_qstring(status_->hinweis->text()) : std::string();
}

void op::set_op2_anz(const std::string& text) {
    if (status_) status_->anz_setzen(text);
}

void op::set_op2_anz2(const std::string& text) {
    if (status_) status_->anz2_setzen(text);
}

std::string op::op2_anz_text() const {
    return status_ ? platform::from_qstring(status_->anz->text()) : std::string();
}

std::string op::op2_anz2_text() const {
    return status_ ? platform::from_qstring(status_->anz2->text()) : std::string();
}

void op::op2_show() {
    if (!status_) return;
    const bool war_sichtbar = status_->isVisible();
    status_->show();
    if (war_sichtbar) return;
    // A window system maps the window a little later; the job that follows keeps the event
    // loop from running, so wait (briefly) until the window can be painted, and paint it.
    QElapsedTimer uhr;
    uhr.start();
    // (Without a window system, as in the tests, there is nothing to wait for.)
    const bool schirm = QGuiApplication::platformName() != QLatin1String("offscreen");
    while (schirm && status_->windowHandle() && !status_->windowHandle()->isExposed() && uhr.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    status_->repaint();
}

void op::op2_hoehe_zuruecksetzen() {
    if (!status_) return;
    status_->resize(status_->width(), status_->op2_hoehe());
    status_->text_einpassen();
}

void op::op2_hoehe_mal(float f) {
    if (!status_) return;
    status_->resize(status_->width(), static_cast<int>(std::lround(status_->op2_hoehe() * f)));
    status_->text_einpassen();
}

bool op::op2_visible() const {
    return status_ && status_->isVisible();
}

void op::op2_hide() {
    if (status_) status_->hide();
}

void op::op2_refresh() {
    if (status_) status_->repaint();
}

void job_CLE(const std::string&) {
    app::JobWindows& w = app::job_windows();
    const app::JobState& j = app::jobs();
    w.set_abbr_visible(false);
    w.set_anz(app::res_txt(2360));
    w.op_box(0, 0, j.op_breite, j.op_hoehe);
    w.op_refresh();
    // Short and long lists alike go in one step: the list model is reset once, which is what
    // makes the delete-all message fast for long lists.
    model::state().Waypl2.Clear();
}

JobWindowsScope::JobWindowsScope() {
    op2_ = std::make_unique<op2>();
    op_ = std::make_unique<op>(op2_.get());
    previous_ = app::set_job_windows(op_.get());
    op* w = op_.get();
    previous_show_ = app::set_op_show([w] { w->show_modal(); });
    // The waypoint file jobs: opening reads waypoints and routes, saving passes the letters
    // that the starter wrote behind the job code.
    app::register_job("W_O", [](const std::string&) { formats::D_W_Lesen("WR"); });
    app::register_job("W_C", [](const std::string& p) { formats::D_W_Schreiben(p, false); });
    // The track file jobs: opening appends the file's points, saving passes the letters.
    app::register_job("T_O", [](const std::string&) { formats::D_T_Lesen_click(0); });
    app::register_job("T_C", [](const std::string& p) { formats::D_T_Schreiben(p); });
    previous_cle_ = app::register_job("CLE", job_CLE);
    // A long paste into the main window's list.
    app::register_job("W_E", job_W_E);
    // The drawing jobs and the redraw request of the list commands.
    engine::zei_registrieren();
    draw::zbe_registrieren();
    model::delete_neighbours().zeich_auftrag = [](int16_t m) { draw::zeich_auftrag(m); };
}

JobWindowsScope::~JobWindowsScope() {
    model::delete_neighbours().zeich_auftrag = nullptr;
    app::register_job("CLE", std::move(previous_cle_));
    app::set_op_show(std::move(previous_show_));
    app::set_job_windows(previous_);
}

} // namespace ui

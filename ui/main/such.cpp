/*
 * Searches the waypoints for a text, and on request replaces it, from one reused modal dialog.
 * Each showing returns it to search mode through Form_Activate; ers_Click switches to replacing,
 * and ok_auffrischen enables OK to suit the inputs. OK_Click gathers the fields into an order for
 * model::such_lauf, whose callback paints the progress and lets events through, so that Abbr_Click
 * can raise abgebrochen_ during the run. The shared flag waypl_sperre is set for that time.
 */
#include "ui/main/such.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <QPainter>
#include <QPointer>

#include <algorithm>

#include "app/names.h"
#include "app/restxt.h"
#include "formats/jobs.h"
#include "model/list_rows.h"
#include "model/route_legs.h"
#include "model/suchen.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/text.h"
#include "ui/main/form1.h"
#include "ui/base/translation.h"

namespace ui {

namespace {

constexpr int txt_titel = 4000, txt_ersetzen = 4051, txt_abgebrochen = 4060;
constexpr int txt_ersetzt = 2010, txt_gefunden = 2011;

} // namespace

such::such(QWidget* parent) : QDialog(parent) {
    setObjectName("such");
    set_tag(this, "");
    setModal(true);
    ereignisse = [] { platform::DoEvents(); };
    stext = new QLineEdit(this);
    stext->setObjectName("stext");
    const char* nam_tags[] = {"4030", "4020"};
    for (int i = 0; i < 2; ++i) {
        nam[static_cast<size_t>(i)] = new QCheckBox(this);
        nam[static_cast<size_t>(i)]->setObjectName("nam");
        nam[static_cast<size_t>(i)]->setProperty(index_property, i);
        set_tag(nam[static_cast<size_t>(i)], nam_tags[i]);
        nam[static_cast<size_t>(i)]->setChecked(true);
    }
    const char* anf_tags[] = {"4050", "4040", "4045"};
    for (int i = 0; i < 3; ++i) {
        Anf[static_cast<size_t>(i)] = new QRadioButton(this);
        Anf[static_cast<size_t>(i)]->setObjectName("Anf");
        Anf[static_cast<size_t>(i)]->setProperty(index_property, i);
        set_tag(Anf[static_cast<size_t>(i)], anf_tags[i]);
    }
    Anf[1]->setChecked(true);
    mark = new QCheckBox(this);
    mark->setObjectName("mark");
    set_tag(mark, "4010");
    nmark = new QCheckBox(this);
    nmark->setObjectName("nmark");
    set_tag(nmark, "3450");
    ers = new QPushButton(this);
    ers->setObjectName("ers");
    set_tag(ers, "4051");
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    set_tag(Label1, "4052");
    etext = new QLineEdit(this);
    etext->setObjectName("etext");
    OK = new QPushButton(this);
    OK->setObjectName("OK");
    set_tag(OK, "30");
    OK->setDefault(true);
    Abbr = new QPushButton(this);
    Abbr->setObjectName("Abbr");
    set_tag(Abbr, "2350");
    // Keeps a button from becoming the default by taking the focus, so Enter goes to OK.
    for (QPushButton* b : {ers, OK, Abbr}) b->setAutoDefault(false);

    auto* g = new QGridLayout(this);
    g->addWidget(stext, 0, 0, 1, 3);
    g->addWidget(nam[0], 1, 0);
    g->addWidget(nam[1], 2, 0);
    for (int i = 0; i < 3; ++i) g->addWidget(Anf[static_cast<size_t>(i)], 1 + i, 1);
    // mark and nmark share one grid cell; Form_Activate and ers_Click show one and hide the other.
    g->addWidget(mark, 4, 0, 1, 2);
    g->addWidget(nmark, 4, 0, 1, 2);
    g->addWidget(ers, 1, 2);
    g->addWidget(OK, 2, 2);
    g->addWidget(Abbr, 3, 2);
    g->addWidget(Label1, 5, 0);
    g->addWidget(etext, 5, 1, 1, 2);

    connect(ers, &QPushButton::clicked, this, &such::ers_Click);
    connect(OK, &QPushButton::clicked, this, &such::OK_Click);
    connect(Abbr, &QPushButton::clicked, this, &such::Abbr_Click);
    // Unlike toggled, clicked is not sent for setChecked, so nam_Click can tick the other box
    // without calling itself.
    for (int i = 0; i < 2; ++i)
        connect(nam[static_cast<size_t>(i)], &QCheckBox::clicked, this, [this, i] { nam_Click(i); });
    for (QRadioButton* r : Anf) connect(r, &QRadioButton::toggled, this, [this] { ok_auffrischen(); });
    connect(stext, &QLineEdit::textChanged, this, [this] { ok_auffrischen(); });
    connect(etext, &QLineEdit::textChanged, this, [this] { ok_auffrischen(); });
    stext->installEventFilter(this);
    form_sprache(this);
}

void such::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Form_Activate();
}

void such::paintEvent(QPaintEvent* e) {
    QDialog::paintEvent(e);
    if (fortschritt_ <= 0) return;
    QPainter p(this);
    // A black bar in the strip above the search field: a progress of 0.25 in a window 400 pixels
    // wide fills 100.
    p.fillRect(QRect(0, 0, static_cast<int>(width() * fortschritt_), std::max(2, stext->y())), Qt::black);
}

void such::Form_Activate() {
    // Over the top right corner of the main window.
    if (Form1* f = form1()) {
        // The size is settled before the width is used: a frame 300 wide over a main window at x
        // 100 and 1000 wide goes to 800.
        adjustSize();
        const QRect r = f->frameGeometry();
        move(r.left() + r.width() - frameGeometry().width(), r.top());
    }
    stext->setFocus();
    stext->selectAll();
    Label1->hide();
    etext->hide();
    ers->show();
    mark->show();
    nmark->hide();
    nmark->setChecked(model::state().wayp_markiert > 1);
    setWindowTitle(platform::to_qstring(app::res_txt(txt_titel)));
    ersetzen_modus_ = false;
    ok_auffrischen();
}

void such::ers_Click() {
    ers->hide();
    Label1->show();
    etext->show();
    mark->hide();
    nmark->show();
    // The button ers carries the same text number; the & that marks a shortcut on a button would
    // stand visibly in a title.
    setWindowTitle(platform::to_qstring(platform::Replace(app::res_txt(txt_ersetzen), "&", "")));
    etext->setText(stext->text());
    etext->setFocus();
    etext->selectAll();
    ersetzen_modus_ = true;
    // The setText above could only apply the search rule, as the mode was not yet switched. Both
    // fields are equal now, so OK stays off until one is edited.
    ok_auffrischen();
}

void such::ok_auffrischen() {
    if (!ersetzen_modus_) {
        OK->setEnabled(!stext->text().isEmpty());
        return;
    }
    // With "ALT" sought, an empty replacement is allowed. An empty search text passes only with
    // Anf[0] or Anf[2], and the two texts must differ in either case.
    OK->setEnabled(etext->text() != stext->text() &&
                   (!stext->text().isEmpty() || Anf[0]->isChecked() || Anf[2]->isChecked()));
}

void such::nam_Click(int index) {
    // At least one field is always searched.
    if (!nam[0]->isChecked() && !nam[1]->isChecked()) nam[static_cast<size_t>(1 - index)]->setChecked(true);
}

void such::Abbr_Click() {
    abgebrochen_ = true;
    hide();
}

void such::reject() { Abbr_Click(); }

bool such::eventFilter(QObject* o, QEvent* e) {
    // Typed characters of the search text become what the receiver would store.
    if (o == stext && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const QString t = k->text();
        if (t.size() == 1 && t[0].isPrint() && t != QStringLiteral("@") && !(k->modifiers() & Qt::ControlModifier)) {
            std::string ch = platform::from_qstring(t), erst;
            // Whatever umlaut_subst leaves in erst goes in before ch. Returning true below keeps
            // the field from inserting the typed character a second time.
            app::umlaut_subst(ch, erst);
            stext->insert(platform::to_qstring(erst + ch));
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void such::OK_Click() {
    abgebrochen_ = false;
    model::SuchAuftrag a;
    a.text = platform::from_qstring(stext->text());
    a.ersatz = platform::from_qstring(etext->text());
    a.namen = nam[0]->isChecked();
    a.kommentare = nam[1]->isChecked();
    a.wo = Anf[0]->isChecked() ? 0 : Anf[2]->isChecked() ? 2 : 1;
    a.ersetzen = ersetzen_modus_;
    a.dazu = mark->isChecked();
    a.nur_markierte = nmark->isChecked();
    // Events are handled during the run; with OK hidden, neither a click nor Enter starts a second
    // run inside the first.
    OK->hide();
    bool& sperre = formats::state().waypl_sperre;
    // A plain flag with no guard object: the normal end and the catch block each clear it, and a
    // new way out must do so too.
    sperre = true;
    model::ModelState& m = model::state();
    try {
        int32_t letzter = -1;
        const int32_t n = model::such_lauf(a, [this](double anteil) {
            fortschritt_ = anteil;
            repaint();
            // Events come before the flag is read, so a click on Abbr counts in this same step.
            ereignisse();
            return !abgebrochen_;
        }, letzter);
        fortschritt_ = 0;
        if (a.ersetzen) model::Route_set_W_Liste(1);
        // Hidden before the message boxes, which wait for the user. An aborted run still goes on
        // to report its count.
        hide();
        if (abgebrochen_) platform::MsgBox(app::res_txt(txt_abgebrochen), platform::vbCritical);
        OK->show();
        sperre = false;
        if (letzter >= 0) m.wayp_akt = letzter;
        model::wp_count_show();
        // The count with a blank before it, as the read summary gives it (the texts end at "#").
        platform::MsgBox(app::res_txt(a.ersetzen ? txt_ersetzt : txt_gefunden, " " + std::to_string(n)),
                         platform::vbOKOnly);
        // The hits to the top of the list.
        if (letzter >= 0)
            if (Form1* f = form1()) {
                // setChecked sends toggled only on a change, so the box is cleared first to make
                // the second call count even if it was already ticked.
                f->sort_oben->setChecked(false);
                f->sort_oben->setChecked(true);
            }
    } catch (const std::exception& e) {
        fortschritt_ = 0;
        sperre = false;
        OK->show();
        platform::report_error(e, "such_OK_Click");
    }
}

such& such_fenster() {
    // Owned by the main window, so it goes with it.
    static QPointer<such> w;
    // The QPointer turns null when the main window deletes its child, so a later call builds a new
    // dialog instead of using a dead one.
    if (!w) w = new such(form1());
    return *w;
}

void such_zeigen() { such_fenster().exec(); }

} // namespace ui

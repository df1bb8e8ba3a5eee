/*
 * Shows a job's result in a small tool window of up to three text lines and an OK button. The
 * setters of the lines all end in text_einpassen, which makes the window taller when the text
 * needs it. The button, the keys and a second mouse movement meet in OK_Click, which hides the
 * window and clears job_fenster in the shared job state.
 */
#include "ui/main/op2.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

#include "app/jobs.h"
#include "app/restxt.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/text.h"
#include "ui/base/fenster_platz.h"
#include "ui/base/translation.h"
#include "ui/base/twips.h"

namespace ui {

op2::op2(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setObjectName("op2");
    set_tag(this, "");
    setWindowTitle(platform::to_qstring(platform::app_title()));
    clock = [] { return platform::Timer(); };

    hinweis = new QLabel(this);
    anz = new QLabel(this);
    anz2 = new QLabel(this);
    hinweis->setObjectName("hinweis");
    anz->setObjectName("anz");
    anz2->setObjectName("anz2");
    hinweis->hide();
    // Without mouse tracking Qt reports movement only while a button is held, and a mouse just
    // passing over would go unnoticed.
    for (QLabel* l : {hinweis, anz, anz2}) {
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        l->setMouseTracking(true);
    }
    OK = new QPushButton(this);
    OK->setObjectName("OK");
    set_tag(OK, "30");
    OK->installEventFilter(this);
    anz->installEventFilter(this);
    setMouseTracking(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OK);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hinweis);
    layout->addWidget(anz);
    layout->addWidget(anz2);
    layout->addLayout(buttons);

    // The size must be set before Form_Load, which keeps the height of this moment as the designed
    // height.
    resize(px_from_twips(this, 4200), px_from_twips(this, 1100));
    connect(OK, &QPushButton::clicked, this, &op2::OK_Click);
    Form_Load();
}

void op2::Form_Load() {
    op2_hoehe_ = height();
    OK->setText(platform::to_qstring(app::res_txt(30)));
}

void op2::anz_setzen(const std::string& text) {
    anz->setText(platform::to_qstring(text));
    text_einpassen();
}

void op2::hinweis_setzen(const std::string& text) {
    hinweis->setText(platform::to_qstring(text));
    hinweis->setVisible(!text.empty());
    text_einpassen();
}

void op2::anz2_setzen(const std::string& text) {
    anz2->setText(platform::to_qstring(text));
    text_einpassen();
}

void op2::text_einpassen() {
    QLayout* l = layout();
    if (!l) return;
    // Drops the sizes the layout has cached, so the new text counts. Wrapped labels need more
    // height in a narrower window, hence the question for the present width: at height 73 a need
    // of 95 gives 95, a need of 60 changes nothing.
    l->invalidate();
    const int noetig = l->hasHeightForWidth() ? l->totalHeightForWidth(width()) : l->totalMinimumSize().height();
    if (noetig > height()) resize(width(), noetig);
}

// Grown where it stands (a longer result, a job's taller window), the window keeps its frame
// inside the available area; one still to be placed at its first paint is placed then, at
// the size it has then.
void op2::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (isVisible() && !isMinimized() && !platz_ausstehend(this)) fenster_platzieren(this, frameGeometry().topLeft());
}

bool op2::besitzer_setzen(QWidget* fenster) {
    QWindow* besitzer = fenster ? fenster->window()->windowHandle() : nullptr;
    // Before its first showing the window has no native handle to carry an owner, so one is made.
    // The hiding below leaves job_fenster alone, since the window is to be shown again.
    if (!windowHandle()) create();
    QWindow* eigen = windowHandle();
    if (!eigen || eigen->transientParent() == besitzer) return false;
    eigen->setTransientParent(besitzer);
    if (!isVisible()) return false;
    hide();
    return true;
}

void op2::OK_Click() {
    hide();
    app::jobs().job_fenster = 0;
}

void op2::OK_KeyDown() {
    OK_Click();
}

void op2::bewegung(double& stempel, bool& gesetzt) {
    const double now = clock();
    if (!gesetzt || now - stempel > 1) {
        stempel = now;
        gesetzt = true;
        return;
    }
    OK_Click();
}

void op2::anz_MouseMove() {
    bewegung(anz_zeit_, anz_zeit_gesetzt_);
}

void op2::Form_MouseMove() {
    bewegung(form_zeit_, form_zeit_gesetzt_);
}

bool op2::eventFilter(QObject* o, QEvent* e) {
    if (o == anz && e->type() == QEvent::MouseMove) {
        anz_MouseMove();
        return false;
    }
    if (o == OK && e->type() == QEvent::KeyPress) {
        OK_KeyDown();
        // The key is swallowed, so Tab on OK closes the window too instead of moving the focus.
        return true;
    }
    return QWidget::eventFilter(o, e);
}

void op2::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape) {
        OK_Click();
        return;
    }
    QWidget::keyPressEvent(e);
}

// Shown in the middle of a job, the window paints at once instead of waiting for the job's
// next pause, and its button has the focus for the keys that close it.
void op2::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    OK->setText(platform::to_qstring(app::res_txt(30))); // in the language of the moment
    text_einpassen();
    OK->setFocus(Qt::OtherFocusReason);
    raise();
    repaint();
}

void op2::mouseMoveEvent(QMouseEvent* e) {
    Form_MouseMove();
    QWidget::mouseMoveEvent(e);
}

} // namespace ui

/*
 * Lets the user pick entries from a list and turns the selection into a marked range of track
 * points while the dialog is still open. The caller fills the list and the hidden label sequence,
 * then calls zeigen, which returns once OK_Click has hidden the window. Changes of the selection
 * or the current row lead to Tracklist_Click, which looks up the index pairs in sequence and
 * writes mark_von and mark_bis into the application state. Closing merely hides the dialog, so its
 * contents remain for the caller to read.
 */
#include "ui/edit/seltrack.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "app/helpers.h"
#include "app/state.h"
#include "draw/zeich_auftrag.h"
#include "platform/error.h"
#include "platform/number.h"
#include "platform/text.h"
#include "ui/base/translation.h"
#include "ui/base/twips.h"

namespace ui {

SelTrack::SelTrack(QWidget* parent) : QDialog(parent) {
    setObjectName("SelTrack");
    set_tag(this, "6510");
    setWindowTitle(QStringLiteral("Welche Tracks?"));
    setModal(true);
    auto* spalte = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Welche?"), this);
    Label1->setObjectName("Label1");
    Label1->setTextFormat(Qt::PlainText);
    Label1->setWordWrap(true);
    spalte->addWidget(Label1);
    Tracklist = new QListWidget(this);
    Tracklist->setObjectName("Tracklist");
    Tracklist->setSelectionMode(QAbstractItemView::ExtendedSelection);
    spalte->addWidget(Tracklist);
    sequence = new QLabel(this);
    sequence->setObjectName("sequence");
    sequence->hide();
    auto* knoepfe = new QHBoxLayout;
    incl = new QLabel(QStringLiteral("eingeschlossen"), this);
    incl->setObjectName("incl");
    set_tag(incl, "5523");
    incl->hide();
    alle = new QPushButton(QStringLiteral("Alle"), this);
    alle->setObjectName("alle");
    set_tag(alle, "6540");
    alle->setAutoDefault(false);
    OK = new QPushButton(QStringLiteral("OK"), this);
    OK->setObjectName("OK");
    set_tag(OK, "30");
    OK->setDefault(true);
    knoepfe->addWidget(incl);
    knoepfe->addStretch();
    knoepfe->addWidget(alle);
    knoepfe->addWidget(OK);
    spalte->addLayout(knoepfe);
    resize(px_from_twips(this, 9000), px_from_twips(this, 4200));
    connect(Tracklist, &QListWidget::itemSelectionChanged, this, &SelTrack::Tracklist_Click);
    // One click can raise both signals; that does no harm because the handler works out the range
    // from scratch.
    connect(Tracklist, &QListWidget::currentRowChanged, this, &SelTrack::Tracklist_Click);
    connect(alle, &QPushButton::clicked, this, &SelTrack::alle_Click);
    connect(OK, &QPushButton::clicked, this, &SelTrack::OK_Click);
    Form_Load();
}

void SelTrack::Form_Load() {
    form_sprache(this);
    if (const QScreen* sc = QGuiApplication::primaryScreen()) {
        const QRect r = sc->availableGeometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
}

void SelTrack::Tracklist_Click() {
    const std::string s = platform::from_qstring(sequence->text());
    if (Tracklist->currentRow() < 0 || s.empty()) return;
    try {
        app::AppState& a = app::state();
        a.mark_von = -1;
        int anzahl = 0;
        for (int i = 0; i < Tracklist->count(); ++i) {
            if (!Tracklist->item(i)->isSelected()) continue;
            // Entry i owns tokens 2i+1 and 2i+2. With "10 20 35 50", entry 1 gives 35 and 50; both
            // entries selected mark 10 to 50, including the gap between the runs.
            const auto zahl = [&](int32_t n) { return platform::CLng(platform::Val(app::get_token_n(s, " ", n))); };
            if (a.mark_von == -1) a.mark_von = zahl(2 * i + 1);
            a.mark_bis = zahl(2 * i + 2);
            ++anzahl;
        }
        draw::zeich_bereich_auftrag(1, a.mark_von, a.mark_bis);
        incl->setVisible(anzahl >= 2);
    } catch (const std::exception& e) {
        platform::report_error(e, "Tracklist_Click");
    }
}

void SelTrack::alle_Click() {
    // selectAll raises itemSelectionChanged, so the marks follow without a direct call.
    Tracklist->selectAll();
    OK->setFocus();
}

void SelTrack::OK_Click() { hide(); }

void SelTrack::zeigen() {
    // exec must not be entered again while the dialog is already open.
    if (!isVisible()) exec();
}

void SelTrack::reject() { OK_Click(); }

SelTrack& seltrack_fenster() {
    static SelTrack* fenster = nullptr;
    if (!fenster) fenster = new SelTrack();
    return *fenster;
}

} // namespace ui

/*
 * Asks where and how a track is to be written, as a view on the state in gps::t_write(). Each
 * click goes to that state, and fuellen then redraws the controls from it, so the state decides
 * what is checked, enabled and visible. The flag fuellt_ keeps this redrawing from being taken for
 * user input. After a button the state's visible flag decides whether the window closes or stays
 * open with refreshed contents.
 */
#include "ui/gps/t_write.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include "app/restxt.h"
#include "gps/trk_transfer.h"
#include "gps/trk_write.h"
#include "platform/text.h"
#include "ui/base/twips.h"

namespace ui {

namespace {

constexpr int txt_titel = 2861;
constexpr int txt_anyway = 2851;
constexpr int txt_compress = 2852;
constexpr int txt_saved = 2863;
constexpr int txt_skip = 2864;
constexpr int txt_abbr = 2350;
constexpr int txt_ok = 30;

QString q(const std::string& s) { return platform::to_qstring(s); }

// Uses the area left free by task bars and the widget's present size, so the size must be settled
// before the call. In an area starting at 0 and 1920 wide, a widget 400 wide gets x = 760.
void zentrieren(QWidget* w) {
    if (const QScreen* sc = QGuiApplication::primaryScreen()) {
        const QRect r = sc->availableGeometry();
        w->move(r.x() + (r.width() - w->width()) / 2, r.y() + (r.height() - w->height()) / 2);
    }
}

} // namespace

T_write::T_write(QWidget* parent) : QDialog(parent) {
    setObjectName("T_write");
    setModal(true);
    auto* spalte = new QVBoxLayout(this);
    has = new QLabel(this);
    has->setObjectName("has");
    has->setTextFormat(Qt::PlainText);
    spalte->addWidget(has);
    act = new QRadioButton(QStringLiteral("ACTIVE LOG"), this);
    act->setObjectName("act");
    saved = new QRadioButton(this);
    saved->setObjectName("saved");
    auto* ziel = new QButtonGroup(this);
    // Without exclusivity Qt does not switch one target off when the other goes on; both follow
    // the act and saved values that fuellen sets.
    ziel->setExclusive(false);
    ziel->addButton(act);
    ziel->addButton(saved);
    spalte->addWidget(act);
    auto* zeile = new QHBoxLayout;
    zeile->addWidget(saved);
    Tracknam = new QLineEdit(this);
    Tracknam->setObjectName("Tracknam");
    zeile->addWidget(Tracknam);
    spalte->addLayout(zeile);
    toolong = new QGroupBox(this);
    toolong->setObjectName("toolong");
    auto* rahmen = new QVBoxLayout(toolong);
    for (int i = 0; i < 3; ++i) {
        // The group box as parent keeps these three mutually exclusive among themselves and apart
        // from the two target buttons.
        toolong_do[i] = new QRadioButton(toolong);
        toolong_do[i]->setObjectName("toolong_do");
        toolong_do[i]->setProperty("index", i);
        rahmen->addWidget(toolong_do[i]);
    }
    spalte->addWidget(toolong);
    auto* knoepfe = new QHBoxLayout;
    Abbr = new QPushButton(this);
    Abbr->setObjectName("Abbr");
    CancelButton = new QPushButton(this);
    CancelButton->setObjectName("CancelButton");
    OKButton = new QPushButton(this);
    OKButton->setObjectName("OKButton");
    OKButton->setDefault(true);
    knoepfe->addWidget(Abbr);
    knoepfe->addStretch();
    knoepfe->addWidget(CancelButton);
    knoepfe->addWidget(OKButton);
    spalte->addLayout(knoepfe);

    gps::TWrite& t = gps::t_write();
    connect(act, &QRadioButton::toggled, this, [this](bool an) {
        if (fuellt_) return;
        // A second click on the chosen target keeps it chosen.
        if (an) gps::t_write().act_Click();
        fuellen();
    });
    connect(saved, &QRadioButton::toggled, this, [this](bool an) {
        if (fuellt_) return;
        // A second click on the chosen target keeps it chosen.
        if (an) gps::t_write().saved_Click();
        fuellen();
    });
    for (int i = 0; i < 3; ++i)
        connect(toolong_do[i], &QRadioButton::toggled, this, [this, i](bool an) {
            // A change of choice toggles two buttons, and only the one going on counts: from 0 to
            // 2, the signal of 0 is ignored and that of 2 calls toolong_do_Click(2).
            if (fuellt_ || !an) return;
            gps::t_write().toolong_do_Click(i);
            fuellen();
        });
    connect(Tracknam, &QLineEdit::textChanged, this, [this](const QString& s) {
        if (!fuellt_) gps::t_write().Tracknam = platform::from_qstring(s);
    });
    // Shared end of the three buttons, run after the state has handled the click: if visible is
    // still set, the window stays open and shows what the click changed.
    auto ende = [this] {
        if (!gps::t_write().visible) hide();
        else fuellen();
    };
    connect(OKButton, &QPushButton::clicked, this, [ende] {
        gps::t_write().OKButton_Click();
        ende();
    });
    connect(CancelButton, &QPushButton::clicked, this, [ende] {
        gps::t_write().CancelButton_Click();
        ende();
    });
    connect(Abbr, &QPushButton::clicked, this, [ende] {
        gps::t_write().Abbr_Click();
        ende();
    });
    // The state outlives the window and may already be loaded; geladen prevents a second load.
    // This comes before the first fuellen, which reads the state.
    if (!t.geladen) t.Form_Load();
}

void T_write::fuellen() {
    const gps::TWrite& t = gps::t_write();
    fuellt_ = true;
    setWindowTitle(q(app::res_txt(txt_titel)));
    saved->setText(q(app::res_txt(txt_saved)));
    toolong_do[0]->setText(q(app::res_txt(txt_anyway)));
    toolong_do[1]->setText(q(app::res_txt(txt_compress)));
    // A caption set in the state takes precedence; text 2853 stands in while it is empty.
    toolong_do[2]->setText(q(t.toolong_do2_caption.empty() ? app::res_txt(2853, "") : t.toolong_do2_caption));
    CancelButton->setText(q(app::res_txt(txt_skip)));
    Abbr->setText(q(app::res_txt(txt_abbr)));
    OKButton->setText(q(app::res_txt(txt_ok)));
    has->setText(q(t.has));
    act->setChecked(t.act);
    saved->setChecked(t.saved);
    saved->setEnabled(t.saved_enabled);
    // Setting a line edit's text moves the cursor to the end and drops the undo history, so an
    // equal text is left alone.
    if (platform::from_qstring(Tracknam->text()) != t.Tracknam) Tracknam->setText(q(t.Tracknam));
    Tracknam->setVisible(t.Tracknam_visible);
    toolong->setTitle(q(t.toolong_caption));
    // The group appears only above the height 1728 held in the state: 1728 hides it, 1729 shows
    // it.
    toolong->setVisible(t.hoehe > 1728);
    for (int i = 0; i < 3; ++i) {
        toolong_do[i]->setEnabled(t.toolong_do_enabled[static_cast<size_t>(i)]);
        // Qt refuses to uncheck the checked button of an exclusive set. Going from 0 to 2, button
        // 0 therefore stays on until checking button 2 turns it off.
        toolong_do[i]->setChecked(t.toolong_do == i);
    }
    fuellt_ = false;
    // Showing or hiding the name field and the group changes the space needed, so the window is
    // fitted again after each refill.
    adjustSize();
}

// Filling comes first because it settles the size that the centring uses. exec returns once a
// handler or reject hides the window.
void T_write::zeigen() {
    fuellen();
    zentrieren(this);
    exec();
}

// Escape arrives here too. Unlike the skip button's handler, this hides the window without
// consulting visible.
void T_write::reject() {
    // The window frame's close is the skip button.
    gps::t_write().CancelButton_Click();
    hide();
}

// Hooks the dialog into the track transfer's table of callbacks; the window is built at the first
// request and kept for later ones.
void trk_dialoge_installieren() {
    gps::TrkNachbarn& n = gps::trk_nachbarn();
    n.t_write_zeigen = [] {
        static T_write* fenster = nullptr;
        if (!fenster) fenster = new T_write();
        fenster->zeigen();
    };
}

} // namespace ui

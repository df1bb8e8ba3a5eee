/*
 * Builds a modal dialog whose widgets edit a working copy of the drawing settings. One entry
 * number ties together a scroll bar, its number label, its limits, its default and its place in
 * font_size; entries 17, 18 and 19 have no bar and come from radio buttons and check boxes. The
 * constructor creates and connects the widgets, then Form_Load fills them from the settings, so
 * the change handlers already run during loading. The handlers keep labels, visibility and the
 * projection warning in step. Nothing reaches the settings until OK_Click copies the widgets back
 * and has them written.
 */
#include "ui/panel/zeich_st_selfont.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

#include "app/draw_settings.h"
#include "app/helpers.h"
#include "app/restxt.h"
#include "app/state.h"
#include "geo/state.h"
#include "platform/text.h"
#include "ui/base/translation.h"

namespace ui {

namespace {

constexpr int txt_fenster = 9564;  // the dialog's caption

QLabel* beschriftung(QWidget* eltern, int nr) {
    auto* l = new QLabel(eltern);
    set_tag(l, std::to_string(nr));
    // Room for the accents of capitals in rows as low as a scroll bar.
    l->setMinimumHeight(l->fontMetrics().height() + 4);
    return l;
}

} // namespace

// Holds the one shared function that supplies the map's data; whoever has the map assigns it
// through the returned reference. It starts out empty, so it has to be tested before it is called.
std::function<SelfontKarte()>& selfont_karte() {
    static std::function<SelfontKarte()> f;
    return f;
}

// The widgets are children of the dialog or of its group boxes, so Qt deletes them with it and the
// raw pointers in the class own nothing. Form_Load has to come last because it uses nearly all of
// these pointers.
selfont::selfont(QWidget* parent, bool blink_an, bool karte_gezeigt)
    : QDialog(parent), karte_gezeigt_(karte_gezeigt) {
    setObjectName("selfont");
    set_tag(this, std::to_string(txt_fenster));
    setModal(true);
    auto* spalte = new QVBoxLayout(this);

    // A frame of rows, each with a screen and a printer bar.
    auto zeile = [this](QGridLayout* g, int row, int nr, int links, int rechts) {
        // Number 0 leaves the caption cell empty, as in the point size frame.
        if (nr > 0) g->addWidget(beschriftung(g->parentWidget(), nr), row, 0);
        int spalte_nr = 1;
        // An entry of -1 creates no bar and leaves its pointers null, which is why the loops over
        // all 22 entries test Ausw[e] first.
        for (int e : {links, rechts}) {
            if (e >= 0) {
                auto* s = new QScrollBar(Qt::Horizontal, g->parentWidget());
                s->setObjectName("Ausw");
                s->setProperty(index_property, e);
                s->setRange(minimum[e], maximum[e]);
                s->setMinimumWidth(110);
                Ausw[e] = s;
                num[e] = new QLabel(g->parentWidget());
                num[e]->setObjectName("num");
                num[e]->setMinimumWidth(24);
                g->addWidget(s, row, spalte_nr);
                g->addWidget(num[e], row, spalte_nr + 1);
                connect(s, &QScrollBar::valueChanged, this, [this, e] { Ausw_Change(e); });
            }
            // Moves on even when a bar is left out, so the second bar of a row belongs in columns
            // 3 and 4 under its heading.
            spalte_nr += 2;
        }
    };
    auto kopf = [](QGridLayout* g) {
        g->addWidget(beschriftung(g->parentWidget(), 3760), 0, 1, 1, 2);
        g->addWidget(beschriftung(g->parentWidget(), 3750), 0, 3, 1, 2);
    };

    auto* oben = new QHBoxLayout;
    auto* schrift = new QGroupBox(this);
    set_tag(schrift, "3741");
    auto* gs = new QGridLayout(schrift);
    kopf(gs);
    const int zeilen_txt[6] = {260, 1450, 3790, 3730, 3780, 3770};
    // Row i holds entries 2i and 2i+1: the last row, i = 5, gets 10 for the screen and 11 for the
    // printer.
    for (int i = 0; i < 6; ++i) zeile(gs, i + 1, zeilen_txt[i], 2 * i, 2 * i + 1);
    nudru = new QCheckBox(schrift);
    nudru->setObjectName("nudru");
    set_tag(nudru, "3775");
    gs->addWidget(nudru, 7, 0, 1, 5);
    gs->setRowStretch(8, 1);
    oben->addWidget(schrift);

    auto* rechts = new QVBoxLayout;
    auto* linie = new QGroupBox(this);
    set_tag(linie, "3740");
    auto* gl = new QGridLayout(linie);
    kopf(gl);
    zeile(gl, 1, 1450, 12, 13);
    zeile(gl, 2, 3730, 14, 15);
    transp = new QCheckBox(linie);
    transp->setObjectName("transp");
    set_tag(transp, "3739");
    gl->addWidget(transp, 3, 0, 1, 5);
    rechts->addWidget(linie);
    auto* punkt = new QGroupBox(this);
    set_tag(punkt, "3738");
    auto* gp = new QGridLayout(punkt);
    kopf(gp);
    zeile(gp, 1, 0, 20, 21);
    rechts->addWidget(punkt);
    auto* gitter = new QGroupBox(this);
    set_tag(gitter, "3780");
    auto* gg = new QGridLayout(gitter);
    zeile(gg, 0, 3776, 16, -1);
    gidu = new QCheckBox(gitter);
    gidu->setObjectName("gidu");
    set_tag(gidu, "3777");
    gg->addWidget(gidu, 1, 0, 1, 3);
    rechts->addWidget(gitter);
    oben->addLayout(rechts);
    spalte->addLayout(oben);

    auto* unten = new QHBoxLayout;
    auto* diag = new QGroupBox(this);
    set_tag(diag, "3742");
    auto* gd = new QVBoxLayout(diag);
    for (int i = 0; i < 3; ++i) {
        // Radio buttons with the same parent exclude one another. The separate group boxes keep
        // this choice independent of the projection choice.
        Diag[i] = new QRadioButton(diag);
        Diag[i]->setObjectName("Diag");
        Diag[i]->setProperty(index_property, i);
        set_tag(Diag[i], std::to_string(3743 + i));
        gd->addWidget(Diag[i]);
    }
    unten->addWidget(diag);
    Proj_rahmen = new QGroupBox(this);
    set_tag(Proj_rahmen, "3746");
    auto* gpr = new QVBoxLayout(Proj_rahmen);
    // Proj_Click compares these button texts with the projection name of the map, so changing or
    // translating them changes when the warning appears.
    const char* namen[3] = {"Conic", "Mercator", "Pelmoro old"};
    for (int i = 0; i < 3; ++i) {
        Proj[i] = new QRadioButton(QString::fromLatin1(namen[i]), Proj_rahmen);
        Proj[i]->setObjectName("Proj");
        Proj[i]->setProperty(index_property, i);
        set_tag(Proj[i], "");
        gpr->addWidget(Proj[i]);
        // A change of choice toggles two buttons, the old one off and the new one on; the test
        // lets just the new one through.
        connect(Proj[i], &QRadioButton::toggled, this, [this, i](bool an) {
            if (an) Proj_Click(i);
        });
    }
    Proj_hinweis = beschriftung(Proj_rahmen, 3747);
    gpr->addWidget(Proj_hinweis);
    unten->addWidget(Proj_rahmen);
    spalte->addLayout(unten);

    blink = new QCheckBox(this);
    blink->setObjectName("blink");
    set_tag(blink, "5911");
    blink->setChecked(blink_an);
    spalte->addWidget(blink);
    Warn = new QLabel(this);
    Warn->setObjectName("Warn");
    Warn->setWordWrap(true);
    // The warning includes a file name and a projection name; as plain text, characters such as <
    // are shown and not read as markup.
    Warn->setTextFormat(Qt::PlainText);
    set_tag(Warn, "");
    spalte->addWidget(Warn);

    auto* knoepfe = new QHBoxLayout;
    OK = new QPushButton(this);
    OK->setObjectName("OK");
    set_tag(OK, "30");
    Abbr = new QPushButton(this);
    Abbr->setObjectName("Abbr");
    set_tag(Abbr, "2350");
    Befehl1 = new QPushButton(this);
    Befehl1->setObjectName("Befehl1");
    set_tag(Befehl1, "790");
    OK->setDefault(true);
    knoepfe->addWidget(Befehl1);
    knoepfe->addStretch();
    knoepfe->addWidget(OK);
    knoepfe->addWidget(Abbr);
    spalte->addLayout(knoepfe);

    connect(nudru, &QCheckBox::toggled, this, [this] { nudru_Click(); });
    connect(OK, &QPushButton::clicked, this, [this] { OK_Click(); });
    connect(Abbr, &QPushButton::clicked, this, [this] { Abbr_Click(); });
    connect(Befehl1, &QPushButton::clicked, this, [this] { Befehl1_Click(); });
    Form_Load();
}

void selfont::Form_Load() {
    form_sprache(this);
    adjustSize();
    if (const QScreen* s = QApplication::primaryScreen()) {
        const QRect g = s->geometry();
        move((g.width() - width()) / 2, (g.height() - height()) / 2);
    }
    const app::DrawSettings& z = app::state().zeich_einst;
    for (int e = 0; e < 22; ++e) {
        if (!Ausw[e]) continue;
        // Stored values outside a bar's range are shown at its nearest end.
        const int v = std::clamp(std::abs(static_cast<int>(z.font_size[static_cast<size_t>(e)])), minimum[e], maximum[e]);
        // OK stores what the bar shows, so a stored 25 in entry 0 appears as 20 and is saved as 20
        // even if the bar is not touched.
        Ausw[e]->setValue(v);
        // Called directly because setValue sends no signal when the value stays the same: a bar
        // with range 4 to 20 already stands at 4, and a stored 4 would leave its label empty.
        Ausw_Change(e);
    }
    // The sign of entry 10 carries this check box: -12 means ticked with size 12, 12 means not
    // ticked. Zero counts as ticked.
    nudru->setChecked(z.font_size[10] <= 0);
    // Needed when the box stays unticked, since setChecked then sends no signal.
    nudru_Click();
    gidu->setChecked(z.font_size[18] != 0);
    transp->setChecked(z.font_size[19] != 0);
    const int d = z.font_size[17] >= 0 && z.font_size[17] <= 2 ? z.font_size[17] : 0;
    Diag[static_cast<size_t>(d)]->setChecked(true);
    const bool grad = geo::state().posform >= 0 && geo::state().posform < 3;
    Proj_rahmen->setEnabled(grad);
    Proj_hinweis->setEnabled(grad);
    for (QRadioButton* p : Proj) p->setEnabled(grad);

    SelfontKarte k;
    if (selfont_karte()) k = selfont_karte()();
    karte_proj_ = k.projektion;
    if (karte_gezeigt_ && !k.projektion.empty())
        Warn->setText(platform::to_qstring(app::res_txt(3749, app::file_name(k.bild), k.projektion)));
    else
        Warn->clear();
    Warn->hide();
    const int p = z.proj_wahl >= 0 && z.proj_wahl <= 2 ? z.proj_wahl : 0;
    Proj[static_cast<size_t>(p)]->setChecked(true);
    // Checking the stored projection can run Proj_Click and show the warning, so it is hidden
    // again until the choice changes.
    Warn->hide();
}

void selfont::Ausw_Change(int index) {
    if (Ausw[index] && num[index]) num[index]->setText(QString::number(Ausw[index]->value()));
}

// The hidden bar keeps its value, so the size survives while the box is ticked.
void selfont::nudru_Click() {
    Ausw[10]->setVisible(!nudru->isChecked());
    num[10]->setVisible(!nudru->isChecked());
}

// An empty warning text means there is no map to compare with, and the label stays hidden. The
// comparison uses the first comma-separated part of the map's projection, taken from a copy so
// that karte_proj_ stays whole for the next choice.
void selfont::Proj_Click(int index) {
    std::string rest = karte_proj_;
    const std::string erstes = platform::Trim(app::get_token(rest, ","));
    Warn->setVisible(!Warn->text().isEmpty() && erstes != platform::from_qstring(Proj[index]->text()));
}

// Changes the widgets alone, so cancelling still discards the defaults. The blink box keeps its
// state.
void selfont::Befehl1_Click() {
    for (int e = 0; e < 22; ++e)
        if (Ausw[e]) Ausw[e]->setValue(standard[e]);
    Proj[0]->setChecked(true);
    Diag[0]->setChecked(true);
    gidu->setChecked(false);
    transp->setChecked(false);
    nudru->setChecked(true);
}

void selfont::OK_Click() {
    app::DrawSettings& z = app::state().zeich_einst;
    for (int e = 0; e < 22; ++e)
        if (Ausw[e]) z.font_size[static_cast<size_t>(e)] = static_cast<int16_t>(Ausw[e]->value());
    // Must follow the loop, which has just written the positive bar value; 12 becomes -12 here,
    // the form Form_Load reads back.
    if (nudru->isChecked()) z.font_size[10] = static_cast<int16_t>(-z.font_size[10]);
    for (int i = 0; i < 3; ++i) {
        if (Diag[i]->isChecked()) z.font_size[17] = static_cast<int16_t>(i);
        if (Proj[i]->isChecked()) z.proj_wahl = static_cast<int16_t>(i);
    }
    z.font_size[18] = gidu->isChecked() ? 1 : 0;
    z.font_size[19] = transp->isChecked() ? 1 : 0;
    z.zeich_st.zeigen_k_b.value = blink->isChecked() ? 1 : 0;
    // Comes after all the assignments so that the written settings include them.
    app::flags_zeich_write();
    accept();
}

void selfont::Abbr_Click() { reject(); }

} // namespace ui

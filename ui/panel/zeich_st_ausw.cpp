#include "ui/panel/zeich_st_ausw.h"

#include <algorithm>
#include <functional>
#include <map>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "app/state.h"
#include "draw/auswert.h"
#include "draw/trackpoints.h"
#include "draw/zeich_auftrag.h"
#include "platform/text.h"
#include "ui/base/translation.h"
#include "ui/panel/zeich_st.h"

namespace ui {

namespace {

// The window font at 7.5 points; a character column is its average character width.
QFont box_schrift() {
    QFont f = QApplication::font();
    f.setPointSizeF(7.5);
    return f;
}

void menue_setzen(QAction* a, const draw::MenueEintrag& e, bool ankreuzbar) {
    if (!a) return;
    if (!e.caption.empty()) a->setText(platform::to_qstring(e.caption));
    if (ankreuzbar) {
        a->setCheckable(true);
        a->setChecked(e.checked);
    }
    a->setEnabled(e.enabled);
}

QAction* nach_index(QMenu* m, int index) {
    for (QAction* a : m->actions()) {
        const QVariant v = a->property(index_property);
        if (!a->isSeparator() && v.isValid() && v.toInt() == index) return a;
    }
    return nullptr;
}

QLabel* warn_label(zeich_st& w) {
    auto* l = w.zeich_pu->findChild<QLabel*>(QStringLiteral("Warn"));
    if (!l) {
        l = new QLabel(w.zeich_pu);
        l->setObjectName(QStringLiteral("Warn"));
        l->setTextFormat(Qt::PlainText);
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, QColor(255, 0, 0));
        p.setColor(QPalette::WindowText, QColor(255, 255, 255));
        l->setPalette(p);
        l->hide();
    }
    return l;
}

} // namespace

AuswBild::AuswBild(QWidget* parent) : QWidget(parent) {
    setFont(box_schrift());
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

int AuswBild::spalten_breite() const { return QFontMetrics(font()).averageCharWidth(); }

int AuswBild::zeilen_hoehe() const { return QFontMetrics(font()).height(); }

void AuswBild::paintEvent(QPaintEvent*) {
    QPainter g(this);
    const draw::AuswBox& box = draw::auswert_panel().Ausw;
    const QFontMetrics fm(font());
    const int cw = spalten_breite(), lh = zeilen_hoehe();
    const int luecke = fm.horizontalAdvance(QLatin1Char(' '));
    const QColor gelb(255, 255, 0);
    for (int16_t z : box.gelbe_zeilen) g.fillRect(0, z * lh, width(), lh, gelb);
    g.setPen(Qt::black);
    // A tab column stands where its character column is, or, where a text before it on any
    // line (a longer caption of another language) reaches that far, a column's width after
    // the longest such text: the values of a column stay one below the other and apart from
    // every caption. The columns are settled from the left, each with those before it.
    std::map<int16_t, int> spalte_x;
    for (const draw::AuswEintrag& e : box.eintraege)
        if (e.tab) spalte_x.emplace(e.spalte, (e.spalte - 1) * cw);
    // An item printed straight after the one before continues where that one ended; a tab
    // item starts at its column; any other never over the text before it or touching it.
    auto legen = [&](const std::function<void(const draw::AuswEintrag&, int x, int w)>& f) {
        int zeile = -1, ende_px = 0, ende_spalte = 0;
        for (const draw::AuswEintrag& e : box.eintraege) {
            if (e.zeile != zeile) {
                zeile = e.zeile;
                ende_px = 0;
                ende_spalte = 0;
            }
            int x = (e.spalte - 1) * cw;
            if (e.tab) x = spalte_x[e.spalte];
            else if (e.spalte == ende_spalte) x = ende_px;
            else if (ende_px > 0 && ende_px + luecke > x) x = ende_px + luecke;
            const int w = fm.horizontalAdvance(platform::to_qstring(e.text));
            f(e, x, w);
            ende_px = x + w;
            ende_spalte = e.spalte + static_cast<int>(e.text.size());
        }
    };
    for (auto& [spalte, x] : spalte_x) {
        int noetig = x;
        int ende = 0, zeile = -1;
        legen([&, s = spalte](const draw::AuswEintrag& e, int links, int w) {
            if (e.zeile != zeile) {
                zeile = e.zeile;
                ende = 0;
            }
            if (e.tab && e.spalte == s && ende > 0) noetig = std::max(noetig, ende + cw);
            ende = links + w;
        });
        x = noetig;
    }
    legen([&](const draw::AuswEintrag& e, int x, int w) {
        const int y = e.zeile * lh;
        if (e.gelb) g.fillRect(x, y, w, lh, gelb);
        g.drawText(x, y + fm.ascent(), platform::to_qstring(e.text));
    });
}

void ausw_anzeigen(zeich_st& w) {
    app::DrawSettings& z = app::state().zeich_einst;
    const draw::AuswertPanel& m = draw::auswert_panel();
    const int16_t vorher = z.auswert_aktiv;
    z.auswert_aktiv = -1;
    w.Pause->setTristate(m.Pause == 2);
    w.Pause->setCheckState(drei_zustand(m.Pause));
    w.Abschnitt->setTristate(m.Abschnitt == 2);
    w.Abschnitt->setCheckState(drei_zustand(m.Abschnitt));
    w.beschr->setChecked(m.beschr == 1);
    w.beschr_feld->setVisible(m.beschr == 1);
    if (platform::from_qstring(w.beschr_feld->text()) != m.beschr_feld && m.beschr == 1)
        w.beschr_feld->setText(platform::to_qstring(m.beschr_feld));
    w.Farbe_box->setVisible(m.Farbe_box_visible);
    if (m.Farbe >= 1 && m.Farbe <= 6) {
        w.Farbe[static_cast<size_t>(m.Farbe)]->setChecked(true);
    } else {
        // No option chosen: the exclusive group lets go of the one that was.
        for (int i = 1; i <= 6; ++i) {
            w.Farbe[static_cast<size_t>(i)]->setAutoExclusive(false);
            w.Farbe[static_cast<size_t>(i)]->setChecked(false);
            w.Farbe[static_cast<size_t>(i)]->setAutoExclusive(true);
        }
    }
    for (size_t i = 0; i < 6; ++i) w.first[i]->setEnabled(m.first_enabled[i]);
    w.ausw_sel[static_cast<size_t>(m.ausw_sel == 1 ? 1 : 0)]->setChecked(true);
    for (size_t i = 0; i <= 4; ++i) menue_setzen(w.mark[i], m.mark[i], true);
    for (int i : {0, 1, 2, 3, 4, 11}) menue_setzen(nach_index(w.loeschen, i), m.loesch[static_cast<size_t>(i)], false);
    for (int i : {1, 2}) menue_setzen(nach_index(w.nwp, i), m.neu_WP[static_cast<size_t>(i)], false);
    rueckgaengig_anzeigen(w);
    // After the view followed the point the bar lets go of a drag in progress.
    const QVariant gesehen = w.punkt_index->property("neu_stand");
    if (!gesehen.isValid() || gesehen.toUInt() != m.punkt_index_neu) {
        w.punkt_index->setProperty("neu_stand", m.punkt_index_neu);
        w.punkt_index->setEnabled(false);
        w.punkt_index->setEnabled(true);
    }
    w.Ausw->update();
    w.play_abgleich();
    z.auswert_aktiv = vorher;
}

void rueckgaengig_anzeigen(zeich_st& w) {
    if (QAction* a = nach_index(w.loeschen, 15)) a->setEnabled(draw::state().rueckgaengig_an);
}

void warn_anzeigen(zeich_st& w) {
    const draw::AuswertPanel& m = draw::auswert_panel();
    QLabel* l = warn_label(w);
    auto* box = qobject_cast<AuswBild*>(w.Ausw);
    const int lh = box ? box->zeilen_hoehe() : 14;
    if (m.Warn_visible) {
        l->setText(platform::to_qstring(m.Warn_caption));
        l->adjustSize();
        l->move(w.Ausw->x(), w.Ausw->y() + m.Warn_zeile * lh);
        l->show();
        l->raise();
        w.repaint();
    } else {
        l->hide();
    }
}

} // namespace ui

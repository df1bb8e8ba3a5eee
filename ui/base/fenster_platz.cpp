#include "ui/base/fenster_platz.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QLayout>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace ui {

QMargins eigene_raender(const QWidget* w) {
    const QRect a = w->frameGeometry(), i = w->geometry();
    return QMargins(i.left() - a.left(), i.top() - a.top(), a.right() - i.right(), a.bottom() - i.bottom());
}

QMargins rahmen_raender(const QWidget* w) {
    const QMargins eigen = eigene_raender(w);
    if (!eigen.isNull()) return eigen;
    QMargins m;
    for (const QWidget* t : QApplication::topLevelWidgets()) {
        if (t == w || !t->isVisible() || t->isMinimized() || t->isMaximized() || t->isFullScreen()) continue;
        if (t->windowType() != Qt::Window && t->windowType() != Qt::Dialog) continue;
        if (t->windowFlags().testFlag(Qt::FramelessWindowHint)) continue;
        const QMargins r = eigene_raender(t);
        if (r.left() + r.top() + r.right() + r.bottom() > m.left() + m.top() + m.right() + m.bottom()) m = r;
    }
    return m;
}

namespace {

const char* const ziel_merkmal = "pelmoro_platz_ziel";

// Places the window again once it shows with the frame the window system gave it.
class Nachstellen : public QObject {
public:
    using Groesse = std::function<QSize(const QSize& innen, const QMargins& rand)>;
    // groesse: the size to give the window once its frame is known, as long as it keeps the
    // size `gegeben` until then.
    Nachstellen(QWidget* w, std::function<QPoint(const QSize&)> ziel, Groesse groesse = {},
                QSize gegeben = QSize())
        : QObject(w), ziel_(std::move(ziel)), groesse_(std::move(groesse)), gegeben_(gegeben) {
        setObjectName(QStringLiteral("pelmoro_platz_nachstellen"));
        w->installEventFilter(this);
    }

    bool eventFilter(QObject* o, QEvent* e) override {
        if (o != parent()) return false;
        // A size given to the window meanwhile stands.
        if (e->type() == QEvent::Resize && static_cast<QResizeEvent*>(e)->size() != gegeben_) groesse_ = {};
        if (e->type() != QEvent::Paint) return false;
        auto* w = static_cast<QWidget*>(o);
        w->removeEventFilter(this);
        offen = false;
        deleteLater();
        if (w->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) return false;
        // The size cut again with the frame now known; the window goes to its place first,
        // so that its resize handling sees the frame where it is to stand.
        QSize neu = w->size();
        if (groesse_) {
            const QSize g = groesse_(w->size(), eigene_raender(w));
            if (g.isValid()) neu = g;
        }
        const QRect rahmen = w->frameGeometry();
        const QPoint ziel = ziel_(rahmen.size() - w->size() + neu);
        if (rahmen.topLeft() != ziel) {
            w->setProperty(ziel_merkmal, ziel);
            w->move(ziel);
        }
        if (neu != w->size()) w->resize(neu);
        return false;
    }

    bool offen = true; // the first paint has not come yet

private:
    std::function<QPoint(const QSize&)> ziel_;
    Groesse groesse_;
    QSize gegeben_;
};

Nachstellen* nachstellen_von(const QWidget* w) {
    return w->findChild<Nachstellen*>(QStringLiteral("pelmoro_platz_nachstellen"), Qt::FindDirectChildrenOnly);
}

} // namespace

QRect verfuegbare_flaeche(const QPoint& ecke) {
    const QScreen* s = QGuiApplication::screenAt(ecke);
    if (!s) s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect();
}

QPointF platz_in_flaeche(const QPointF& ecke, const QSizeF& rahmen, const QRectF& flaeche) {
    const auto achse = [](double wert, double laenge, double anfang, double platz) {
        if (laenge >= platz) return anfang;
        return std::clamp(wert, anfang, anfang + platz - laenge);
    };
    return QPointF(achse(ecke.x(), rahmen.width(), flaeche.left(), flaeche.width()),
                   achse(ecke.y(), rahmen.height(), flaeche.top(), flaeche.height()));
}

QPoint platz_auf_schirm(const QPoint& ecke, const QSize& rahmen) {
    const QRect f = verfuegbare_flaeche(ecke);
    if (f.isEmpty()) return ecke;
    const QPointF p = platz_in_flaeche(QPointF(ecke), QSizeF(rahmen), QRectF(f));
    return QPoint(static_cast<int>(p.x()), static_cast<int>(p.y()));
}

QSize groesse_in_flaeche(const QSize& innen, const QMargins& rand, const QSize& kleinste, const QRect& flaeche,
                         double hoehe_je_breite) {
    if (flaeche.isEmpty() || innen.isEmpty()) return innen;
    // Wide enough for any size a settings file can hold.
    const auto passend = [](long long seite, long long raender, long long platz) {
        return std::max(1LL, std::min(seite, platz - raender));
    };
    long long b = passend(innen.width(), rand.left() + rand.right(), flaeche.width());
    long long h = passend(innen.height(), rand.top() + rand.bottom(), flaeche.height());
    if (hoehe_je_breite > 0) {
        b = std::max(1LL, std::min(b, std::llround(h / hoehe_je_breite)));
        h = std::max(1LL, std::llround(b * hoehe_je_breite));
    }
    return QSize(static_cast<int>(b), static_cast<int>(h)).expandedTo(kleinste);
}

namespace {

QSize kleinste_groesse(const QWidget* w) { return w->minimumSize().expandedTo(w->minimumSizeHint()); }

} // namespace

QSize fenster_zurueckholen(QWidget* fenster, const QPoint& ecke, const QSize& innen, double hoehe_je_breite) {
    if (!fenster) return innen;
    const QSize gewollt = innen.isValid() ? innen : fenster->size();
    const QSize groesse =
        groesse_in_flaeche(gewollt, rahmen_raender(fenster), kleinste_groesse(fenster), verfuegbare_flaeche(ecke),
                           hoehe_je_breite);
    // The place first, so that the window's resize handling sees the frame where it stands.
    fenster_platzieren(fenster, ecke, groesse);
    fenster->resize(groesse);
    const QSize gegeben = fenster->size();
    if (!fenster->isVisible()) {
        // Once the frame is known: the size cut again with it, and the place.
        const bool proportion = hoehe_je_breite > 0;
        delete nachstellen_von(fenster);
        new Nachstellen(
            fenster, [ecke](const QSize& s) { return platz_auf_schirm(ecke, s); },
            [fenster, ecke, proportion](const QSize& jetzt, const QMargins& rand) {
                const double p = proportion && jetzt.width() > 0 ? double(jetzt.height()) / jetzt.width() : 0;
                return groesse_in_flaeche(jetzt, rand, kleinste_groesse(fenster), verfuegbare_flaeche(ecke), p);
            },
            gegeben);
    }
    return gegeben;
}

void fenster_platzieren(QWidget* fenster, const QPoint& ecke, const QSize& innen) {
    if (!fenster) return;
    const QSize groesse = innen.isValid() ? innen : fenster->size();
    const QMargins r = rahmen_raender(fenster);
    const QSize rahmen(groesse.width() + r.left() + r.right(), groesse.height() + r.top() + r.bottom());
    // A window shown but not framed yet (X11, just mapped) would take the place as that of
    // its inner area: it is placed at its next paint instead, once framed, as one not shown
    // yet (a window placed before it shows comes there framed already).
    const bool ungerahmt = fenster->isVisible() && eigene_raender(fenster).isNull() &&
                           !fenster->windowFlags().testFlag(Qt::FramelessWindowHint);
    if (!ungerahmt) fenster->move(platz_auf_schirm(ecke, rahmen));
    if (fenster->isVisible() && !ungerahmt) {
        delete nachstellen_von(fenster);
        fenster->setProperty(ziel_merkmal, QVariant());
    } else {
        beim_ersten_malen_platzieren(fenster, [ecke](const QSize& s) { return platz_auf_schirm(ecke, s); });
    }
}

void beim_ersten_malen_platzieren(QWidget* fenster, std::function<QPoint(const QSize&)> ziel) {
    delete nachstellen_von(fenster);
    fenster->setProperty(ziel_merkmal, QVariant());
    new Nachstellen(fenster, std::move(ziel));
}

bool platz_ausstehend(const QWidget* fenster) {
    const Nachstellen* n = fenster ? nachstellen_von(fenster) : nullptr;
    return n && n->offen;
}

QScrollArea* rollbereich(QWidget* eltern, QWidget* inhalt, const char* name) {
    auto* r = new QScrollArea(eltern);
    r->setObjectName(QLatin1String(name));
    r->setFrameShape(QFrame::NoFrame);
    r->setFocusPolicy(Qt::NoFocus);
    r->setWidgetResizable(true);
    r->setWidget(inhalt);
    return r;
}

namespace {

const char* const roll_rand_merkmal = "pelmoro_roll_rand";
const char* const roll_flaeche_merkmal = "pelmoro_roll_flaeche";

QVariant rand_wert(const QMargins& m) { return QVariantList{m.left(), m.top(), m.right(), m.bottom()}; }

} // namespace

void rollgroesse_setzen(QWidget* fenster, QSize ganz, const QRect& flaeche) {
    if (!fenster) return;
    const QMargins rand = rahmen_raender(fenster);
    fenster->setProperty(roll_rand_merkmal, rand_wert(rand));
    fenster->setProperty(roll_flaeche_merkmal, flaeche);
    if (!flaeche.isEmpty()) {
        const int leiste = fenster->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        const int hoehe = flaeche.height() - rand.top() - rand.bottom();
        const int breite = flaeche.width() - rand.left() - rand.right();
        // A scroll bar takes room along the other edge.
        if (ganz.height() > hoehe) ganz = QSize(ganz.width() + leiste, hoehe);
        if (ganz.width() > breite) ganz = QSize(breite, std::min(ganz.height() + leiste, hoehe));
    }
    if (fenster->layout()) fenster->layout()->setSizeConstraint(QLayout::SetNoConstraint);
    fenster->setFixedSize(ganz);
    // Shown over its owner (the window system places a dialog so) or at its saved place: the
    // frame wholly inside the area. A place still waiting for the first paint goes there.
    if (!platz_ausstehend(fenster)) fenster_platzieren(fenster, fenster->frameGeometry().topLeft());
}

bool rollgroesse_faellig(const QWidget* fenster, const QRect& flaeche) {
    if (!fenster) return false;
    const QVariant gebiet = fenster->property(roll_flaeche_merkmal);
    if (!gebiet.isValid() || gebiet.toRect() != flaeche) return true;
    const QVariant benutzt = fenster->property(roll_rand_merkmal);
    const QMargins eigen = eigene_raender(fenster);
    return benutzt.isValid() && !eigen.isNull() && benutzt != rand_wert(eigen);
}

void rollgroesse_vergessen(QWidget* fenster) {
    if (fenster) fenster->setProperty(roll_flaeche_merkmal, QVariant());
}

void zeigen_und_warten(QWidget* fenster) {
    if (!fenster) return;
    struct Gemalt : QObject {
        bool gemalt = false;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) gemalt = true;
            return false;
        }
    } gemalt;
    fenster->installEventFilter(&gemalt);
    fenster->show();
    QElapsedTimer uhr;
    uhr.start();
    const auto fertig = [&] {
        if (!gemalt.gemalt) return false;
        if (platz_ausstehend(fenster)) return false;
        const QVariant ziel = fenster->property(ziel_merkmal);
        return !ziel.isValid() || fenster->frameGeometry().topLeft() == ziel.toPoint();
    };
    while (fenster->isVisible() && !fertig() && uhr.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    fenster->removeEventFilter(&gemalt);
    fenster->setProperty(ziel_merkmal, QVariant());
}

} // namespace ui

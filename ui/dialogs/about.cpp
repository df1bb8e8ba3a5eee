/*
 * Runs the program's start-up picture, the first-start disclaimer and the help menu's information
 * window in a single dialog. Showing it queues Form_Activate, which sets the texts, reveals the
 * lines one by one through warten, and then either goes on to about_ausschluss or turns the
 * address lines into links. Whether OK is hidden tells the start-up picture from the information
 * window, so als_info has to be called before the reveal ends. ausschluss_modus_ overrides that
 * distinction in reject and closeEvent, because OK is visible during the disclaimer too. The waits
 * let window events run, so clicks, closing and another show can arrive in mid-reveal.
 */
#include "ui/dialogs/about.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdlib>

#include "app/ini.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/tracelog.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/text.h"
#include "ui/base/translation.h"
#include "ui/base/twips.h"

namespace ui {

namespace {

// Must match the size of the Vers array, since the loops index it up to this count.
constexpr int zeilen = 8;
// The pauses are in seconds of clock: seven lines at 0.3 and the closing 2.0 keep the start-up
// picture up for about 4.1 seconds.
constexpr double zeilen_pause = 0.3;
constexpr double schluss_pause = 2.0;
constexpr double neubau_pause = 0.5;
constexpr int design_breite = 7340;  // twips
constexpr int txt_hinweis = 8270;    // the notice line under the version

// The program's picture: a compass rose, drawn here so that no image file is needed.
QPixmap bild_zeichnen(int seite) {
    QPixmap p(seite, seite);
    // A new pixmap has undefined contents, so it is cleared before the circle is drawn; the
    // corners stay transparent.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const QPointF m(seite / 2.0, seite / 2.0);
    // The 2 pixels taken off keep the outer half of the pen's stroke inside the pixmap.
    const double r = seite / 2.0 - 2;
    g.setPen(QPen(QColor(0, 70, 140), 2));
    g.setBrush(QColor(220, 235, 250));
    g.drawEllipse(m, r, r);
    g.setBrush(QColor(200, 30, 30));
    // The y axis points down, so -r + 4 puts the red tip at the top, 4 pixels inside the circle;
    // the blue half mirrors it.
    g.drawPolygon(QPolygonF({m + QPointF(0, -r + 4), m + QPointF(r / 5, 0), m + QPointF(-r / 5, 0)}));
    g.setBrush(QColor(0, 70, 140));
    g.drawPolygon(QPolygonF({m + QPointF(0, r - 4), m + QPointF(r / 5, 0), m + QPointF(-r / 5, 0)}));
    return p;
}

// Needs an '@' and refuses control characters, blanks and the listed marks: "a@b" passes, "a@b?c"
// does not. The unsigned char matters: bytes from 0x80 on would be negative in a signed char and
// fail the comparison with the blank.
bool sichere_mailadresse(const std::string& a) {
    if (a.empty() || a.find('@') == std::string::npos) return false;
    for (unsigned char c : a) {
        // Nothing that could add headers, a second address or a different scheme.
        if (c <= ' ' || c == '?' || c == '&' || c == ',' || c == ';' || c == ':' || c == '/' ||
            c == '<' || c == '>' || c == '"' || c == '%')
            return false;
    }
    return true;
}

} // namespace

about::about(QWidget* parent) : QDialog(parent) {
    setObjectName("about");
    set_tag(this, "");
    setModal(true);
    setWindowTitle(platform::to_qstring(platform::app_title()));
    // The replaceable functions get their defaults before anything can show the dialog; calling an
    // empty std::function throws.
    clock = [] { return platform::Timer(); };
    // Running the events lets a hide or close take effect between two checks in warten, and the
    // sleep keeps the wait from using a whole processor core.
    warte_schritt = [] {
        platform::DoEvents();
        platform::Sleep(10);
    };
    programm_ende = [] { std::exit(0); };
    open_url = [](const QUrl& u) { QDesktopServices::openUrl(u); };

    const int links = px_from_twips(this, 1900);
    const int zeilen_h = px_from_twips(this, 280);
    for (int i = 0; i < zeilen; ++i) {
        Vers[i] = new QLabel(this);
        Vers[i]->setObjectName(QStringLiteral("Vers_%1").arg(i));
        Vers[i]->setTextFormat(Qt::PlainText);
        Vers[i]->setGeometry(links, px_from_twips(this, 200) + i * zeilen_h, px_from_twips(this, 5200),
                             zeilen_h);
        // A QLabel has no clicked signal, so presses on the lines and the picture are picked up in
        // eventFilter.
        Vers[i]->installEventFilter(this);
    }

    const int seite = px_from_twips(this, 1400);
    Bild = new QLabel(this);
    Bild->setObjectName("Bild");
    Bild->setPixmap(bild_zeichnen(seite));
    Bild->setGeometry(px_from_twips(this, 240), px_from_twips(this, 240), seite, seite);
    Bild->installEventFilter(this);
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setVisible(false);

    ausschluss = new QLabel(this);
    ausschluss->setObjectName("ausschluss");
    ausschluss->setTextFormat(Qt::PlainText);
    ausschluss->setWordWrap(true);
    // Starts right below the last line: 13 + 8 * 19 = 165 pixels at 96 dpi.
    ausschluss->setGeometry(px_from_twips(this, 240), px_from_twips(this, 200) + zeilen * zeilen_h,
                            px_from_twips(this, 6860), px_from_twips(this, 1500));
    ausschluss->setVisible(false);

    OK = new QPushButton(this);
    OK->setObjectName("OK");
    OK->setGeometry(px_from_twips(this, 4300), px_from_twips(this, 4200), px_from_twips(this, 1300),
                    px_from_twips(this, 375));
    // Hidden explicitly, otherwise showing the dialog would show the button as well and
    // Form_Activate would take the start-up picture for the information window.
    OK->setVisible(false);
    nicht = new QPushButton(this);
    nicht->setObjectName("nicht");
    nicht->setGeometry(px_from_twips(this, 5800), px_from_twips(this, 4200), px_from_twips(this, 1300),
                       px_from_twips(this, 375));
    nicht->setVisible(false);
    // Push buttons in a dialog are auto-default in Qt; without this, Return could press one of
    // them and so answer the disclaimer.
    for (QPushButton* b : {OK, nicht}) b->setAutoDefault(false);
    set_tag(OK, "30");
    set_tag(nicht, "40");
    setFixedSize(px_from_twips(this, design_breite), px_from_twips(this, 4800));

    connect(OK, &QPushButton::clicked, this, &about::OK_Click);
    connect(nicht, &QPushButton::clicked, this, &about::nicht_Click);
    Form_Load();
}

// Each button has its own try block, so a text that fails is reported and neither stops the other
// caption nor lets the exception leave the constructor.
void about::Form_Load() {
    // Captions from the language texts: OK text 30, the refusal text 40.
    const std::pair<QPushButton*, int> texte[] = {{OK, 30}, {nicht, 40}};
    for (const auto& [b, n] : texte) {
        try {
            b->setText(platform::to_qstring(app::res_txt(n)));
        } catch (const std::exception& e) {
            platform::report_error(e, "About_Form_Load");
        }
    }
}

std::string about::web_site() {
    return app::ini_read("Main", "web_site");
}

std::string about::contact() {
    return app::ini_read("Main", "contact");
}

// Only index 4 (site) and 5 (contact) can yield a target. StrictMode refuses a malformed address
// instead of repairing it, and a site entered without its scheme gives no link.
QString about::link_ziel(int index, const std::string& site, const std::string& mail) {
    if (index == 4 && !site.empty()) {
        QUrl u(platform::to_qstring(site), QUrl::StrictMode);
        const QString s = u.scheme().toLower();
        if (u.isValid() && (s == "http" || s == "https") && !u.host().isEmpty()) return u.toString();
    }
    if (index == 5 && sichere_mailadresse(mail)) return "mailto:" + platform::to_qstring(mail);
    return QString();
}

// Asks link_ziel, as Vers_Click does, so a line looks like a link only if a click on it would open
// something. Passing false restores the plain look left over from an earlier showing.
void about::links_faerben(bool als_link) {
    const std::string site = web_site(), mail = contact();
    for (int i : {4, 5}) {
        QLabel* l = Vers[i];
        QFont f = l->font();
        const bool link = als_link && !link_ziel(i, site, mail).isEmpty();
        f.setUnderline(link);
        l->setFont(f);
        QPalette p = l->palette();
        // The plain colour comes from the dialog's palette, because the label's own may still hold
        // the blue.
        p.setColor(QPalette::WindowText, link ? QColor(0, 0, 255) : palette().color(QPalette::WindowText));
        l->setPalette(p);
        l->setCursor(link ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
}

void about::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Form_Activate waits for seconds, so it is queued to start after the show has returned
    // instead of blocking inside it.
    QTimer::singleShot(0, this, &about::Form_Activate);
}

// Visibility is checked before each step and once more at the end, so a hide during the last step
// also returns false. Callers must then stop, as the window is gone.
bool about::warten(double sekunden) {
    const double start = clock();
    while (clock() - start < sekunden) {
        if (!isVisible()) return false;
        warte_schritt();
    }
    return isVisible();
}

void about::Form_Activate() {
    // The waits below run window events, so a second show could start this method again inside
    // itself; laeuft_ turns that call away.
    if (laeuft_ || !isVisible()) return;
    laeuft_ = true;
    // Clears the flag on each way out, the early returns and exceptions included; otherwise the
    // next showing would reveal nothing.
    struct Ende {
        bool& f;
        ~Ende() { f = false; }
    } ende{laeuft_};

    auto schritt = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception& e) {
            platform::report_error(e, "About_Form_Activate");
        }
    };
    const std::string site = web_site(), mail = contact();
    schritt([&] { links_faerben(false); });
    schritt([&] {
        Vers[0]->setText(platform::to_qstring("PELmoro " +
                                              app::res_txt(60, std::to_string(app::res_version) + ".2")));
        ausschluss->setVisible(false);
    });
    // With this command line only the headline appears, for half a second; the events run first so
    // that it can be painted before the time counts.
    if (app::state().command_line == app::res_rebuild_word) {
        platform::DoEvents();
        if (warten(neubau_pause)) hide();
        return;
    }
    schritt([&] {
        Vers[1]->setText(platform::to_qstring(app::res_txt(txt_hinweis)));
        Vers[2]->setText(platform::to_qstring(app::res_txt(20)));
        Vers[3]->setText(platform::to_qstring(app::res_txt(12)));
        // A line without its address shows nothing rather than a dead link.
        Vers[4]->setText(site.empty() ? QString() : platform::to_qstring(app::res_txt(13)));
        Vers[5]->setText(mail.empty() ? QString() : platform::to_qstring(app::res_txt(15, mail)));
        Vers[6]->setText(QString());
        Vers[7]->setText(platform::to_qstring(app::res_txt(14)));
        breite_anpassen();
    });
    for (int i = 1; i < zeilen; ++i) Vers[i]->setVisible(false);
    bild_aktiv_ = false;
    for (int i = 1; i < zeilen; ++i) {
        if (!warten(zeilen_pause)) return;
        Vers[i]->setVisible(true);
        if (i == 6) bild_aktiv_ = true;
    }
    if (OK->isHidden()) {
        // The start-up picture stays complete for a moment before the disclaimer or the hiding
        // follows.
        if (!warten(schluss_pause)) return;
        about_ausschluss();
    } else {
        schritt([&] { links_faerben(true); });
    }
}

// The window grows to the right until its longest line fits (German lines are longer than the
// design); the buttons keep their distance from the right edge.
void about::breite_anpassen() {
    const int design = px_from_twips(this, design_breite);
    int noetig = design;
    for (QLabel* l : Vers) {
        const int rechts = l->x() + l->fontMetrics().horizontalAdvance(l->text()) + px_from_twips(this, 240);
        noetig = std::max(noetig, rechts);
    }
    // Measured against the present width, so a repeated call adds only what is missing and never
    // shrinks the window. At 96 dpi a 400-pixel line needs 127 + 400 + 16 = 543, which is 54 more
    // than the designed 489.
    const int mehr = noetig - width();
    if (mehr <= 0) return;
    for (QLabel* l : Vers) l->resize(l->width() + mehr, l->height());
    ausschluss->resize(ausschluss->width() + mehr, ausschluss->height());
    for (QPushButton* b : {OK, nicht}) b->move(b->x() + mehr, b->y());
    setFixedSize(width() + mehr, height());
}

// An empty setup entry turns the picture into the disclaimer and keeps the window open for an
// answer; with any other value the window just hides.
void about::about_ausschluss() {
    if (app::ini_read("Main", "setup").empty()) {
        ausschluss->setText(platform::to_qstring(app::res_txt(130) + "\r\n" + app::res_txt(140) +
                                                 "\r\n" + app::res_txt(150)));
        ausschluss->setVisible(true);
        nicht->setVisible(true);
        OK->setText(platform::to_qstring(app::res_txt(160)));
        OK->setVisible(true);
        ausschluss_modus_ = true;
        return;
    }
    hide();
}

void about::OK_Click() {
    if (app::ini_read("Main", "setup").empty()) app::ini_write("Main", "Setup ", std::string("1"));
    ausschluss_modus_ = false;
    hide();
}

// The default programm_ende does not return. A replacement that does return leaves the dialog
// open, still in disclaimer mode.
void about::nicht_Click() {
    platform::MsgBox(app::res_txt(70), platform::vbCritical | platform::vbOKOnly);
    programm_ende();
}

// Hides directly instead of calling QDialog::reject. The disclaimer has to be tested first,
// because OK is visible then too and Escape would otherwise pass as a plain close.
void about::reject() {
    // Escape refuses the disclaimer and closes the box opened from the help menu; the
    // start-up picture runs on to its end.
    if (ausschluss_modus_) nicht_Click();
    else if (!OK->isHidden()) hide();
}

// Making OK visible is what sends Form_Activate to the link branch and lets reject and closeEvent
// close the window.
void about::als_info() {
    OK->setVisible(true);
    OK->setDefault(true);
}

void about::closeEvent(QCloseEvent* e) {
    if (ausschluss_modus_) {
        // Ignored first, so the disclaimer stays up behind the message box that nicht_Click opens.
        e->ignore();
        nicht_Click();
        return;
    }
    // The start-up picture cannot be closed early: it leads to the disclaimer on a first start.
    if (OK->isHidden()) {
        e->ignore();
        return;
    }
    // QDialog's handler closes by way of reject(), which hides the window because OK is visible
    // here.
    QDialog::closeEvent(e);
}

// The target is worked out afresh from the settings at each click; lines without one do nothing.
void about::Vers_Click(int index) {
    const QString ziel = link_ziel(index, web_site(), contact());
    if (!ziel.isEmpty()) open_url(QUrl(ziel));
}

void about::Bild_Click() {
    if (!bild_aktiv_) return;
    app::log_schalter();
}

// A press of any mouse button counts. Returning true consumes it, even on a line without a link or
// while the picture does not answer yet.
bool about::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonPress) {
        if (o == Bild) {
            Bild_Click();
            return true;
        }
        for (int i = 0; i < zeilen; ++i) {
            if (o == Vers[i]) {
                Vers_Click(i);
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

} // namespace ui

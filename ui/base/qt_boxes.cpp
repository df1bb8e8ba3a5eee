#include "ui/base/qt_boxes.h"

#include <QApplication>
#include <QTimer>
#include <QElapsedTimer>
#include <QClipboard>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QSpacerItem>
#include <QInputDialog>
#include <QMargins>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QWindow>

#include <algorithm>
#include <vector>

#include "app/restxt.h"
#include "platform/error.h"
#include "platform/text.h"
#include "ui/base/fenster_platz.h"

namespace ui {

namespace {

struct ButtonDef {
    QMessageBox::StandardButton button;
    int result;
};

std::vector<ButtonDef> buttons_for(int flags) {
    switch (flags & 7) {
    case platform::vbOKCancel:
        return {{QMessageBox::Ok, platform::vbOK}, {QMessageBox::Cancel, platform::vbCancel}};
    case platform::vbAbortRetryIgnore:
        return {{QMessageBox::Abort, platform::vbAbort},
                {QMessageBox::Retry, platform::vbRetry},
                {QMessageBox::Ignore, platform::vbIgnore}};
    case platform::vbYesNoCancel:
        return {{QMessageBox::Yes, platform::vbYes},
                {QMessageBox::No, platform::vbNo},
                {QMessageBox::Cancel, platform::vbCancel}};
    case platform::vbYesNo:
        return {{QMessageBox::Yes, platform::vbYes}, {QMessageBox::No, platform::vbNo}};
    case platform::vbRetryCancel:
        return {{QMessageBox::Retry, platform::vbRetry}, {QMessageBox::Cancel, platform::vbCancel}};
    default:
        return {{QMessageBox::Ok, platform::vbOK}};
    }
}

// Language text of a message box button by its result.
int knopf_text(int result) {
    switch (result) {
    case platform::vbOK: return 30;
    case platform::vbCancel: return 2350;
    case platform::vbYes: return 8271;
    case platform::vbNo: return 8272;
    case platform::vbAbort: return 8273;
    case platform::vbRetry: return 8274;
    default: return 8275;
    }
}

// The operations window and the status window: small windows whose text a box must not hide.
bool ist_status(const QWidget* w) {
    return w && (w->objectName() == QLatin1String("op2") || w->objectName() == QLatin1String("op"));
}

// The windows last active, the newest first: no job window and no box among them.
std::vector<QPointer<QWidget>>& zuletzt_aktiv() {
    static std::vector<QPointer<QWidget>> fenster;
    return fenster;
}

void aktiv_merken(QWindow* fenster) {
    if (!fenster) return;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->windowHandle() != fenster) continue;
        if (ist_status(w) || qobject_cast<QMessageBox*>(w) || qobject_cast<QInputDialog*>(w)) return;
        auto& l = zuletzt_aktiv();
        std::erase_if(l, [w](const QPointer<QWidget>& p) { return p.isNull() || p == w; });
        l.insert(l.begin(), w);
        if (l.size() > 8) l.pop_back();
        return;
    }
}

// A message box sizes itself for its texts and buttons, leaving its title only a little room
// beyond the title's own width; the window system's title bar also holds the frame's icon and
// buttons, so a box with a short text ("Found: 10", the summary of the photos placed) showed
// its title cut ("P...o") or not at all. An empty item as wide as the title in bold with room
// for those controls, laid over the box's first row, keeps the whole title visible.
void titel_raum(QMessageBox& box) {
    auto* raster = qobject_cast<QGridLayout*>(box.layout());
    if (!raster) return;
    const int breite = titel_breite(box);
    raster->addItem(new QSpacerItem(breite, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 0, 1,
                    std::max(1, raster->columnCount()));
}

// Where a line may break inside a word: it shows as nothing.
constexpr QChar bruch_marke(0x200B);

// The text with break marks in every word wider than `breite` pixels: after each "/", "_",
// "-" and "." of such a word, and where a piece between them is still too wide, after as
// many of its characters as fit. A long file name then wraps inside the box instead of
// running past its edge; no character of it is dropped or changed.
QString lange_woerter_brechen(const QString& text, const QFontMetrics& fm, int breite) {
    auto trennt = [](QChar c) { return c.isSpace(); };
    auto zeichen = [](QChar c) { return c == u'/' || c == u'_' || c == u'-' || c == u'.'; };
    QString out;
    out.reserve(text.size() + text.size() / 8);
    int i = 0;
    while (i < text.size()) {
        if (trennt(text[i])) {
            out += text[i++];
            continue;
        }
        int ende = i;
        while (ende < text.size() && !trennt(text[ende])) ++ende;
        const QString wort = text.mid(i, ende - i);
        if (fm.horizontalAdvance(wort) <= breite) {
            out += wort;
        } else {
            // Piece by piece; a piece ends after a "/", "_", "-" or ".".
            int stueck_breite = 0;
            for (int k = 0; k < wort.size(); ++k) {
                const int w = fm.horizontalAdvance(wort[k]);
                if (stueck_breite > 0 && stueck_breite + w > breite) {
                    out += bruch_marke;
                    stueck_breite = 0;
                }
                out += wort[k];
                stueck_breite += w;
                if (zeichen(wort[k]) && k + 1 < wort.size()) {
                    out += bruch_marke;
                    stueck_breite = 0;
                }
            }
        }
        i = ende;
    }
    return out;
}

// The widest a word of a message box may be before it is broken: well within the width the
// box wraps its text at (half the screen, at most 500 pixels), beside its icon.
int wort_grenze(const QWidget* ueber) {
    QScreen* sc = ueber && ueber->screen() ? ueber->screen() : QGuiApplication::primaryScreen();
    const int schirm = sc ? sc->availableGeometry().width() : 800;
    return std::max(100, std::min(schirm / 2, 500) * 2 / 3);
}

} // namespace

int titel_breite(const QWidget& fenster) {
    QFont f = fenster.font();
    f.setBold(true);
    const QFontMetrics fm(f);
    int breite = fm.horizontalAdvance(fenster.windowTitle()) + 8 * fm.height();
    if (const QScreen* sc = fenster.screen()) breite = std::min(breite, sc->availableGeometry().width() / 2);
    return breite;
}

// The window a box belongs to: the modal window running, else the active one, else the main
// window. The job windows do not count: a box centred over one would hide its text. A box
// asked during a job, or while the status window shows its result, goes over the window the
// job was started from: the last one active before them (a modal job window lets no other
// become active meanwhile). A window hidden already (a file dialog that started the job) is
// passed over.
QWidget* box_eltern() {
    QWidget* m = QApplication::activeModalWidget();
    if (m && !ist_status(m)) return m;
    QWidget* a = QApplication::activeWindow();
    if (a && !ist_status(a) && a->isVisible()) return a;
    for (const QPointer<QWidget>& w : zuletzt_aktiv())
        if (w && w->isVisible() && !w->isMinimized()) return w;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("Form1") && w->isVisible()) return w;
    return m ? m : a;
}

QPoint box_platz(const QSize& groesse, const QWidget* ueber) {
    QRect screen;
    if (QScreen* sc = ueber ? ueber->screen() : QGuiApplication::primaryScreen())
        screen = sc->availableGeometry();
    QRect r(QPoint(0, 0), groesse);
    r.moveCenter(ueber ? ueber->frameGeometry().center() : screen.center());
    // A shown status window keeps its text readable: the box goes below it, else above it,
    // else to its left.
    QRect s;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (ist_status(w) && w->isVisible() && w != ueber) s = s.united(w->frameGeometry());
    if (!s.isNull()) s.adjust(-4, -4, 4, 4);
    if (!s.isNull() && r.intersects(s)) {
        if (screen.isNull() || s.bottom() + r.height() <= screen.bottom()) r.moveTop(s.bottom() + 1);
        else if (s.top() - r.height() >= screen.top()) r.moveBottom(s.top() - 1);
        else r.moveRight(s.left() - 1);
    }
    if (screen.isEmpty()) return r.topLeft();
    return platz_in_flaeche(QPointF(r.topLeft()), QSizeF(r.size()), QRectF(screen)).toPoint();
}

namespace {

// Puts the frame's top left at `ecke`, the frame taken to have these margins. Qt moves a
// window by the frame it knows: before the window system has framed the window (X11, a box
// being shown for the first time) that is no frame, so the inner area would land at `ecke`
// and the frame above and left of it.
void rahmen_nach(QWidget* box, const QPoint& ecke, const QMargins& raender) {
    const QMargins bekannt = eigene_raender(box);
    box->move(ecke + QPoint(raender.left() - bekannt.left(), raender.top() - bekannt.top()));
}

// A box that places itself when it shows: a message box wraps a long text and takes the
// size it shows with only then, so a place taken before would be that of the unwrapped
// text, as wide as the screen.
template <class Box>
class PlatzBox : public Box {
public:
    PlatzBox(QWidget* eltern, QWidget* ueber) : Box(eltern), ueber_(ueber) {}

    // A box in front of everything: a window of its own (no dialog that a window system
    // keeps with, and so behind, the windows of its program), kept above the other windows,
    // that asks for the keys once it shows and asks for them again when another program
    // takes them (the copy already running comes to the front when a file is handed over to
    // it). The question a second copy of the program asks before it has a window stands so
    // in front of the copy already running, with the keys. Two such questions (of two
    // copies started at once) do not take the keys from each other by turns: a box that
    // lost them again within a second of taking them back leaves them where they are. (A
    // window system that keeps a program from taking the keys while the user works in
    // another one refuses the request anyway.)
    void vorne_halten() {
        vorne_ = true;
        uhr_.start();
        this->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                             Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    }

protected:
    void showEvent(QShowEvent* e) override {
        Box::showEvent(e);
        if (!e->spontaneous()) box_platzieren(this, ueber_);
        if (vorne_) nach_vorne();
    }
    void changeEvent(QEvent* e) override {
        Box::changeEvent(e);
        if (!vorne_ || e->type() != QEvent::ActivationChange || this->isActiveWindow() || !this->isVisible()) return;
        const qint64 jetzt = uhr_.elapsed();
        if (zurueck_ >= 0 && jetzt - zurueck_ < 1000) return;
        zurueck_ = jetzt;
        QTimer::singleShot(0, this, [this] {
            if (this->isVisible() && !this->isActiveWindow()) nach_vorne();
        });
    }

private:
    void nach_vorne() {
        this->raise();
        this->activateWindow();
    }

    QPointer<QWidget> ueber_;
    bool vorne_ = false;
    QElapsedTimer uhr_;
    qint64 zurueck_ = -1; // when the box last took the keys back
};

} // namespace

void box_platzieren(QWidget* box, QWidget* ueber) {
    const QMargins raender = rahmen_raender(box);
    rahmen_nach(box, box_platz(box->size().grownBy(raender), ueber), raender);
    // Centred again at its first paint when the window system framed it otherwise than
    // foreseen (the frame is known for certain only once it shows).
    beim_ersten_malen_platzieren(box, [ueber = QPointer<QWidget>(ueber)](const QSize& s) { return box_platz(s, ueber); });
}

void neben_besitzer(QWidget* fenster, const QWidget* besitzer) {
    if (!besitzer)
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("Form1") && w->isVisible()) besitzer = w;
    if (!besitzer || besitzer == fenster) return;
    QScreen* sc = besitzer->screen();
    if (!sc) return;
    const QRect schirm = sc->availableGeometry();
    const QRect b = besitzer->frameGeometry();
    const QSize g = fenster->frameGeometry().size().expandedTo(fenster->size());
    QRect r(QPoint(0, 0), g);
    if (b.right() + 1 + g.width() <= schirm.right()) r.moveTopLeft(QPoint(b.right() + 1, b.top()));
    else if (b.left() - g.width() >= schirm.left()) r.moveTopRight(QPoint(b.left() - 1, b.top()));
    else r.moveCenter(b.center());
    fenster->move(platz_in_flaeche(QPointF(r.topLeft()), QSizeF(r.size()), QRectF(schirm)).toPoint());
}

QtBoxes::QtBoxes() {
    aktiv_ = QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, aktiv_merken);
}

QtBoxes::~QtBoxes() { QObject::disconnect(aktiv_); }

int QtBoxes::msg_box(const std::string& text, int flags, const std::string& title) {
    const bool vorne = flags & platform::vbSystemModal;
    QWidget* eltern = vorne ? nullptr : box_eltern();
    // A box asked during a job stays modal over the job's window, placed beside it.
    QWidget* modal = QApplication::activeModalWidget();
    PlatzBox<QMessageBox> box(ist_status(modal) && !vorne ? modal : eltern, eltern);
    if (vorne) box.vorne_halten();
    box.setTextFormat(Qt::PlainText); // outside texts are never read as rich text
    const QString ganz = platform::to_qstring(text);
    box.setText(lange_woerter_brechen(ganz, box.fontMetrics(), wort_grenze(eltern)));
    // A part of the text selected and copied goes to the clipboard without the break marks.
    QClipboard* ablage = QGuiApplication::clipboard();
    QObject::connect(ablage, &QClipboard::dataChanged, &box, [ablage, ganz] {
        const QString t = ablage->text();
        if (!t.contains(bruch_marke)) return;
        const QString ohne = QString(t).remove(bruch_marke);
        if (ganz.contains(ohne)) ablage->setText(ohne);
    });
    box.setWindowTitle(platform::to_qstring(title.empty() ? platform::app_title() : title));
    switch (flags & 0x70) {
    case platform::vbCritical: box.setIcon(QMessageBox::Critical); break;
    case platform::vbQuestion: box.setIcon(QMessageBox::Question); break;
    case platform::vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case platform::vbInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    auto defs = buttons_for(flags);
    QMessageBox::StandardButtons set;
    for (auto& d : defs) set |= d.button;
    box.setStandardButtons(set);
    // The buttons speak the chosen language (once the language file is there).
    if (app::res_txt_geladen())
        for (auto& d : defs)
            if (QAbstractButton* b = box.button(d.button))
                b->setText(platform::to_qstring(app::res_txt(knopf_text(d.result))));
    size_t def_index = static_cast<size_t>((flags >> 8) & 3);
    if (def_index < defs.size()) box.setDefaultButton(defs[def_index].button);
    int close_result = platform::default_close_result(flags);
    for (auto& d : defs)
        if (d.result == close_result) box.setEscapeButton(d.button);
    titel_raum(box);
    box.exec();
    auto* clicked = box.clickedButton();
    for (auto& d : defs)
        if (clicked == box.button(d.button)) return d.result;
    return close_result;
}

std::string QtBoxes::input_box(const std::string& prompt, const std::string& title,
                               const std::string& default_text) {
    QWidget* eltern = box_eltern();
    PlatzBox<QInputDialog> dlg(eltern, eltern);
    dlg.setWindowTitle(platform::to_qstring(title.empty() ? platform::app_title() : title));
    dlg.setLabelText(platform::to_qstring(prompt));
    dlg.setTextValue(platform::to_qstring(default_text));
    if (app::res_txt_geladen()) {
        dlg.setOkButtonText(platform::to_qstring(app::res_txt(30)));
        dlg.setCancelButtonText(platform::to_qstring(app::res_txt(2350)));
    }
    if (dlg.exec() != QDialog::Accepted) return "";
    return platform::from_qstring(dlg.textValue());
}

void QtBoxes::beep() { QApplication::beep(); }

} // namespace ui

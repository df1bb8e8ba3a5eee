/*
 * Puts a question with four answers and hands back the chosen one as a number in cal_modus. The
 * knoepfe table drives the construction, the captions and the meaning of each button, since a
 * button's position in the table becomes its answer. Each showing focuses the first button and
 * pulls the window back onto its screen; each answer stores its number and then hides the dialog.
 */
#include "ui/dialogs/cal3_accept.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "app/restxt.h"
#include "platform/text.h"
#include "ui/base/translation.h"
#include "ui/base/twips.h"

namespace ui {

namespace {

// One button: its text number, its fallback caption, and its place and size in twips. The order of
// the entries is binding, because OKButton_Click derives the answer from the index.
struct Knopf {
    int text;
    const char* design;
    int x, y, w, h;
};
// Buttons 0 .. 3 as designed (twips).
constexpr Knopf knoepfe[4] = {
    {30, "OK", 120, 840, 1032, 312},
    {5647, "Richtung", 1320, 840, 2532, 312},
    {2350, "Abbr", 120, 1200, 1032, 312},
    {5648, "Reset", 1320, 1200, 2532, 312},
};

// The designed caption stands in for a text that is empty or starts with "Missing text". The
// designs are read as Latin-1, so a UTF-8 umlaut added to the table would come out garbled.
QString text_oder(int n, const char* design) {
    std::string t = app::res_txt(n);
    if (t.empty() || t.rfind("Missing text", 0) == 0) return QString::fromLatin1(design);
    return platform::to_qstring(t);
}

} // namespace

Cal3_accept::Cal3_accept(QWidget* parent) : QDialog(parent) {
    setObjectName("Cal3_accept");
    set_tag(this, "5642");
    setModal(true);
    res = new QLabel(this);
    res->setObjectName("res");
    set_tag(res, "5646");
    res->setTextFormat(Qt::PlainText);
    res->setWordWrap(true);
    res->setGeometry(px_from_twips(this, 120), px_from_twips(this, 120), px_from_twips(this, 3732),
                     px_from_twips(this, 612));
    for (int i = 0; i < 4; ++i) {
        const Knopf& k = knoepfe[i];
        auto* b = new QPushButton(QString::fromLatin1(k.design), this);
        b->setObjectName(QStringLiteral("OKButton_%1").arg(i));
        set_tag(b, std::to_string(k.text));
        b->setGeometry(px_from_twips(this, k.x), px_from_twips(this, k.y), px_from_twips(this, k.w),
                       px_from_twips(this, k.h));
        // Turned off for all four, so that Return goes to the default button set after the loop
        // and not to whichever button has the focus.
        b->setAutoDefault(false);
        // The index is captured by value; a reference to the loop variable would be dangling by
        // the time of the click.
        connect(b, &QPushButton::clicked, this, [this, i] { OKButton_Click(i); });
        OKButton[i] = b;
    }
    OKButton[0]->setDefault(true);
    setFixedSize(px_from_twips(this, 4020), px_from_twips(this, 1620));
    Form_Load();
}

// Runs once, from the constructor; a later change of language reaches the captions only through
// the tags set there.
void Cal3_accept::Form_Load() {
    setWindowTitle(text_oder(5642, "Feinjustierung"));
    res->setText(text_oder(5646, "Korrekt verschoben ?"));
    for (int i = 0; i < 4; ++i) OKButton[i]->setText(text_oder(knoepfe[i].text, knoepfe[i].design));
}

void Cal3_accept::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Form_Activate();
}

// Shifts the rectangle without resizing it. With a screen 1920 wide, a window 268 wide at 1800
// moves to 1652. The far edges are corrected last, so a window larger than the screen keeps its
// right and bottom edges in view. Left plus width is used because QRect::right() is one pixel
// less.
QRect Cal3_accept::auf_bildschirm(QRect r, QRect screen) {
    if (r.left() < screen.left()) r.moveLeft(screen.left());
    if (r.left() + r.width() > screen.left() + screen.width())
        r.moveLeft(screen.left() + screen.width() - r.width());
    if (r.top() < screen.top()) r.moveTop(screen.top());
    if (r.top() + r.height() > screen.top() + screen.height())
        r.moveTop(screen.top() + screen.height() - r.height());
    return r;
}

void Cal3_accept::Form_Activate() {
    OKButton[0]->setFocus(Qt::OtherFocusReason);
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    // Works on the frame, title bar included, which is also what move() positions.
    const QRect r = auf_bildschirm(frameGeometry(), s->geometry());
    if (r.topLeft() != frameGeometry().topLeft()) move(r.topLeft());
}

void Cal3_accept::OKButton_Click(int index) {
    // Gives 10 for OK, 11 and 13 for the two wide buttons and 12 for cancel. It is stored before
    // hiding, so it is in place when the dialog ends.
    cal_modus = static_cast<int16_t>(10 + index);
    hide();
}

// Closing by the window frame comes through here as well, so it also answers 12.
void Cal3_accept::reject() {
    OKButton_Click(2); // Escape answers as the cancel button
}

} // namespace ui

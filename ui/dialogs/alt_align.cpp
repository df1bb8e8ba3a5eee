/*
 * Asks for two altitudes in a small modal dialog and leaves the answer in its two input fields.
 * The constructor builds both frames from twips and places the window beside the drawing control
 * panel; each showing fetches the captions again. OK and cancel both end in hide() and not in
 * accept() or QDialog::reject(), so the dialog's result code does not tell them apart: two empty
 * fields are the sign of a cancel.
 */
#include "ui/dialogs/alt_align.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/restxt.h"
#include "platform/text.h"
#include "ui/base/translation.h"
#include "ui/base/twips.h"

namespace ui {

namespace {

// Falls back to the designed caption when the text is empty or starts with "Missing text"; rfind
// from position 0 compares just the beginning. The designs hold umlauts, hence fromUtf8.
QString text_oder(int n, const char* design) {
    std::string t = app::res_txt(n);
    if (t.empty() || t.rfind("Missing text", 0) == 0) return QString::fromUtf8(design);
    return platform::to_qstring(t);
}

// Takes twips relative to the parent: 240 become 16 pixels at 96 dpi.
void setze(QWidget* w, int x, int y, int b, int h) {
    w->setGeometry(px_from_twips(w, x), px_from_twips(w, y), px_from_twips(w, b), px_from_twips(w, h));
}

} // namespace

Alt_Align::Alt_Align(QWidget* parent) : QDialog(parent) {
    setObjectName("Alt_Align");
    set_tag(this, "4396");
    setModal(true);
    for (int i = 0; i < 2; ++i) {
        Frame[i] = new QGroupBox(this);
        Frame[i]->setObjectName(QStringLiteral("Frame_%1").arg(i));
        set_tag(Frame[i], i == 0 ? "4400" : "4401");
        setze(Frame[i], 240, i == 0 ? 120 : 1320, 3372, 1092);
        // This label and the unit label carry no tag and are not refilled in Form_Activate, so
        // their design texts stay until other code sets them.
        alt[i] = new QLabel(QStringLiteral("Höhe:"), Frame[i]);
        alt[i]->setObjectName(QStringLiteral("alt_%1").arg(i));
        alt[i]->setTextFormat(Qt::PlainText);
        setze(alt[i], 120, 240, 3252, 252);
        neu[i] = new QLineEdit(Frame[i]);
        neu[i]->setObjectName(QStringLiteral("neu_%1").arg(i));
        // Counted from the frame's corner: the second field lies 1320 + 600 = 1920 twips below the
        // dialog's top.
        setze(neu[i], 120, 600, 1032, 360);
        unit[i] = new QLabel(QStringLiteral("unit"), Frame[i]);
        unit[i]->setObjectName(QStringLiteral("unit_%1").arg(i));
        unit[i]->setTextFormat(Qt::PlainText);
        setze(unit[i], 1200, 720, 612, 252);
    }
    OK = new QPushButton(QStringLiteral("OK"), this);
    OK->setObjectName("OK");
    set_tag(OK, "30");
    OK->setDefault(true);
    setze(OK, 3840, 1680, 1092, 312);
    Abbr = new QPushButton(QStringLiteral("Abbr"), this);
    Abbr->setObjectName("Abbr");
    set_tag(Abbr, "2350");
    // Otherwise Return would cancel while this button has the focus, instead of pressing the
    // default button OK.
    Abbr->setAutoDefault(false);
    setze(Abbr, 3840, 2100, 1095, 315);
    setFixedSize(px_from_twips(this, 5160), px_from_twips(this, 2565));
    connect(OK, &QPushButton::clicked, this, &Alt_Align::OK_Click);
    connect(Abbr, &QPushButton::clicked, this, &Alt_Align::Abbr_Click);
    Form_Load();
}

void Alt_Align::Form_Load() {
    // Beside the drawing control panel, from the middle of its height, when it exists.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Found by object name among all top-level windows, hidden ones included; without a match
        // the position is left to the window system.
        if (w->objectName() != QLatin1String("zeich_st")) continue;
        const QRect r = w->frameGeometry();
        // A panel whose frame starts at 100 and is 400 high puts this window's top at 300.
        move(r.left(), r.top() + r.height() / 2);
        break;
    }
}

void Alt_Align::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Done at each showing, so a language changed since the construction takes effect.
    Form_Activate();
}

void Alt_Align::Form_Activate() {
    setWindowTitle(text_oder(4396, "Höhe angleichen"));
    Frame[0]->setTitle(text_oder(4400, ""));
    Frame[1]->setTitle(text_oder(4401, ""));
    OK->setText(text_oder(30, "OK"));
    Abbr->setText(text_oder(2350, "Abbr"));
}

// The entries are neither checked nor converted here; they stay as typed for whoever opened the
// dialog.
void Alt_Align::OK_Click() {
    hide();
}

void Alt_Align::Abbr_Click() {
    neu[0]->clear();
    neu[1]->clear();
    hide();
}

// Closing the window by its frame also arrives here through QDialog's close handling, so it
// empties the fields too.
void Alt_Align::reject() {
    Abbr_Click(); // Escape is the cancel button
}

} // namespace ui

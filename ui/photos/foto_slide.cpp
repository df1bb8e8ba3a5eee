/*
 * Shows a modal dialog over one SlideOptionen record: zeigen copies the record into the controls,
 * runs the dialog and writes the edited values back to the same record. The dialog object is kept
 * between showings, so zeigen must set the controls before exec. OK and reject both end in
 * OKButton_Click, which means there is no way to leave without the values being taken. The state
 * of the zusammen box decides through zusammen_Click whether the distance field can be used.
 */
#include "ui/photos/foto_slide.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "app/restxt.h"
#include "platform/boxes.h"
#include "platform/text.h"
#include "ui/base/translation.h"

namespace ui {

namespace {
// Our own text: the merge distance is no number.
constexpr int txt_distanz_ungueltig = 9880;

QString text(int n) { return platform::to_qstring(app::res_txt(n)); }
} // namespace

foto_slide::foto_slide(QWidget* parent) : QDialog(parent) {
    setObjectName("foto_slide");
    set_tag(this, "5785");
    setModal(true);
    auto* g = new QGridLayout(this);
    txt = new QLabel("txt", this);
    txt->setObjectName("txt");
    // A text holding characters such as < is shown as it stands instead of being read as rich
    // text.
    txt->setTextFormat(Qt::PlainText);
    Label1 = new QLabel("Programm", this);
    Label1->setObjectName("Label1");
    set_tag(Label1, "5773");
    Prog = new QLineEdit(this);
    Prog->setObjectName("Prog");
    Label2 = new QLabel("Standzeit", this);
    Label2->setObjectName("Label2");
    set_tag(Label2, "5774");
    Sec = new QLineEdit(this);
    Sec->setObjectName("Sec");
    browser_delay = new QCheckBox("browser_delay", this);
    browser_delay->setObjectName("browser_delay");
    set_tag(browser_delay, "5766");
    browser_close = new QCheckBox("browser_close", this);
    browser_close->setObjectName("browser_close");
    set_tag(browser_close, "5765");
    zusammen = new QCheckBox(QString::fromUtf8("zusammenfügen"), this);
    zusammen->setObjectName("zusammen");
    set_tag(zusammen, "5778");
    zusammen_feld = new QLineEdit("30", this);
    zusammen_feld->setObjectName("zusammen_feld");
    zusammen_e = new QLabel("km", this);
    zusammen_e->setObjectName("zusammen_e");
    // Its text is the altitude unit's name, set when the options are shown (the number the
    // layout gives it is the track marks' progress text).
    OKButton = new QPushButton("OK", this);
    OKButton->setObjectName("OKButton");
    set_tag(OKButton, "30");
    OKButton->setDefault(true);
    g->addWidget(txt, 0, 0, 1, 3);
    g->addWidget(Label1, 1, 0);
    g->addWidget(Prog, 1, 1, 1, 2);
    g->addWidget(Label2, 2, 0);
    g->addWidget(Sec, 2, 1, 1, 2);
    g->addWidget(browser_delay, 3, 0, 1, 3);
    g->addWidget(browser_close, 4, 0, 1, 3);
    g->addWidget(zusammen, 5, 0);
    g->addWidget(zusammen_feld, 5, 1);
    g->addWidget(zusammen_e, 5, 2);
    g->addWidget(OKButton, 6, 2);
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    // Also when the job sets the value.
    connect(zusammen, &QCheckBox::toggled, this, [this] { zusammen_Click(); });
    // Comes last because Form_Load, through zusammen_Click, reaches into controls that must exist
    // by then.
    Form_Load();
}

void foto_slide::Form_Load() {
    form_sprache(this);
    // After form_sprache, so that the caption picked by the check state is the one that stays.
    zusammen_Click();
    adjustSize();
    // The dialog has its final size by now, so taking half of it from the screen's centre gives
    // the top left corner.
    if (const QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
}

void foto_slide::OKButton_Click() {
    // A bad distance blocks closing only while merging is switched on.
    if (zusammen->isChecked() && !photo::zusammen_distanz(platform::from_qstring(zusammen_feld->text()))) {
        platform::MsgBox(app::res_txt(txt_distanz_ungueltig), platform::vbCritical);
        zusammen_feld->setFocus();
        return;
    }
    // Reached with an unusable distance only when merging is off; the default replaces it, so
    // zeigen does not hand the bad text back.
    if (!photo::zusammen_distanz(platform::from_qstring(zusammen_feld->text())))
        zusammen_feld->setText(QString::fromLatin1(photo::zusammen_standard));
    hide();
    // Calls done directly, since reject leads back into this method.
    done(QDialog::Accepted);
}

void foto_slide::zusammen_Click() {
    const bool an = zusammen->isChecked();
    zusammen_feld->setEnabled(an);
    zusammen_e->setVisible(an);
    zusammen->setText(text(an ? 5779 : 5778));
}

void foto_slide::zeigen(photo::SlideOptionen& o) {
    txt->setText(platform::to_qstring(o.txt));
    browser_close->setChecked(o.browser_close != 0);
    browser_delay->setChecked(o.browser_delay != 0);
    Sec->setText(platform::to_qstring(o.Sec));
    Prog->setText(platform::to_qstring(o.Prog));
    zusammen->setChecked(o.zusammen == 1);
    // setChecked emits no signal when the state stays the same, so the dependent controls are set
    // here in either case.
    zusammen_Click();
    zusammen_feld->setText(platform::to_qstring(o.zusammen_feld));
    zusammen_e->setText(platform::to_qstring(o.zusammen_e));
    // The result is not looked at: OK and reject both finish as accepted.
    exec();
    o.browser_close = browser_close->isChecked() ? 1 : 0;
    o.browser_delay = browser_delay->isChecked() ? 1 : 0;
    o.Sec = platform::from_qstring(Sec->text());
    o.Prog = platform::from_qstring(Prog->text());
    o.zusammen = zusammen->isChecked() ? 1 : 0;
    o.zusammen_feld = platform::from_qstring(zusammen_feld->text());
}

// Builds a widget at the first call, so a QApplication must exist by then.
foto_slide& foto_slide_fenster() {
    // Made once and kept (hidden) for the program's run.
    static foto_slide* w = new foto_slide();
    return *w;
}

} // namespace ui

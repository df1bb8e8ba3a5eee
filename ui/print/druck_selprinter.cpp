/*
 * Lets the user pick a printer and applies the choice at once, so that later printing code reads
 * it from print::drucker() rather than from this dialog. The constructor builds the widgets and
 * fills the list through Form_Load; after that, showing the dialog runs Form_Activate, which
 * refreshes the options from the program state. Selecting a row leads through psel_Click to
 * print::drucker_waehlen. OK, the test strip button and an answered PDF question end in
 * schliessen_mit_wahl, while cancelling clears the row before closing. The flag lade_aktiv keeps
 * psel_Click silent while code, not the user, changes the list.
 */
#include "ui/print/druck_selprinter.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

#include <memory>

#include "app/helpers.h"
#include "app/ini.h"
#include "app/profile_settings.h"
#include "app/restxt.h"
#include "app/state.h"
#include "model/save_commands.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/files.h"
#include "platform/text.h"
#include "print/druck_hilfen.h"
#include "ui/main/form1.h"
#include "ui/base/translation.h"
#include "ui/base/twips.h"

namespace ui {

namespace {

// Sizes and positions are in twips and become pixels in setzen or px_from_twips. The inner height
// is the starting one; Form_Load adds to it what the list gains.
constexpr int innen_breite = 5490, innen_hoehe = 2160;
constexpr int psel_x = 600, psel_y = 600, psel_w = 3012, psel_h = 255;
constexpr int psel_h_max = 2500;

// A local static creates the holder at its first use and lets selprinter and selprinter_entladen
// share one pointer, which is empty while no dialog exists.
std::unique_ptr<Selprinter>& dialog() {
    static std::unique_ptr<Selprinter> d;
    return d;
}

void setzen(QWidget* w, const QWidget* bezug, int x, int y, int b, int h) {
    w->setGeometry(px_from_twips(bezug, x), px_from_twips(bezug, y), px_from_twips(bezug, b),
                   px_from_twips(bezug, h));
}

std::string& eigene_prop_liste() {
    static std::string liste;
    return liste;
}

} // namespace

// Returned by reference so that a caller can put another function in its place; prop_Click skips
// the call when the function is empty.
std::function<void(const std::string&, QWidget*)>& Selprinter::treiber_dialog() {
    static std::function<void(const std::string&, QWidget*)> fn = drucker_eigenschaften_zeigen;
    return fn;
}

std::function<std::string(const std::string&, QWidget*)>& Selprinter::pdf_datei_fragen() {
    static std::function<std::string(const std::string&, QWidget*)> fn = [](const std::string& vorschlag,
                                                                              QWidget* owner) {
        const QString f = QFileDialog::getSaveFileName(owner, platform::to_qstring(app::res_txt(8901)),
                                                       QString::fromLocal8Bit(vorschlag.c_str()),
                                                       QStringLiteral("PDF (*.pdf)"));
        // A cancelled file dialog gives a null QString, which becomes an empty string here;
        // schliessen_mit_wahl takes that as a cancel.
        return std::string(f.toLocal8Bit().constData());
    };
    return fn;
}

// The main window is looked up at each call, so names gathered in the local list before it exists
// stay there and are not carried over.
std::string& Selprinter::prop_liste() {
    if (Form1* f = form1()) return f->drucker_prop_liste;
    return eigene_prop_liste();
}

std::string Selprinter::prop_key(const std::string& name) {
    // A device name comes from the printing system: an "=" in it would end the key early.
    std::string n = name;
    // The brackets are replaced as well: "A=B[1]" gives the key "Printer_prop A_B_1_".
    for (char& c : n)
        if (c == '=' || c == '[' || c == ']') c = '_';
    return "Printer_prop " + n;
}

Selprinter::Selprinter(QWidget* parent) : QDialog(parent) {
    setObjectName("Selprinter");
    set_tag(this, "3800");
    setModal(true);
    setWindowTitle(QStringLiteral("PELmoro Druckerauswahl"));
    Label1 = new QLabel(QStringLiteral("Bitte wählen Sie den Drucker aus"), this);
    Label1->setObjectName("Label1");
    set_tag(Label1, "3830");
    setzen(Label1, this, psel_x, 240, 4200, 255);
    psel = new QListWidget(this);
    psel->setObjectName("psel");
    setzen(psel, this, psel_x, psel_y, psel_w, psel_h);
    sw = new QCheckBox(QStringLiteral("schwarzweiß"), this);
    sw->setObjectName("sw");
    set_tag(sw, "3810");
    setzen(sw, this, psel_x, 1650, 3000, 285);
    prop = new QPushButton(QStringLiteral("Eigenschaften..."), this);
    prop->setObjectName("prop");
    set_tag(prop, "3820 3819");
    // The button begins at the same place as the quality number and its slider. Form_Activate
    // shows at most one of the two variants, so they do not cover each other.
    setzen(prop, this, 1920, 1200, 1455, 375);
    qual_num = new QLabel(QStringLiteral("4"), this);
    qual_num->setObjectName("qual_num");
    setzen(qual_num, this, 1920, 1236, 900, 255);
    qual = new QScrollBar(Qt::Horizontal, this);
    qual->setObjectName("qual");
    qual->setRange(1, 4);
    qual->setValue(4);
    setzen(qual, this, 2880, 1236, 735, 255);
    Strip = new QPushButton(QStringLiteral("Teststreifen"), this);
    Strip->setObjectName("Strip");
    set_tag(Strip, "3821 3822");
    setzen(Strip, this, 3840, 1200, 1455, 375);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName("OKButton");
    OKButton->setDefault(true);
    set_tag(OKButton, "30");
    setzen(OKButton, this, 3840, 240, 1455, 375);
    CancelButton = new QPushButton(QStringLiteral("Abbr"), this);
    CancelButton->setObjectName("CancelButton");
    set_tag(CancelButton, "2350");
    setzen(CancelButton, this, 3840, 720, 1455, 375);
    resize(px_from_twips(this, innen_breite), px_from_twips(this, innen_hoehe));

    // The connections are made before Form_Load fills the list, so rows inserted there already
    // send signals; lade_aktiv holds them back.
    connect(psel, &QListWidget::currentRowChanged, this, [this](int) { psel_Click(); });
    connect(qual, &QScrollBar::valueChanged, this, [this](int) { qual_Change(); });
    connect(prop, &QPushButton::clicked, this, &Selprinter::prop_Click);
    connect(OKButton, &QPushButton::clicked, this, &Selprinter::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &Selprinter::CancelButton_Click);
    connect(Strip, &QPushButton::clicked, this, &Selprinter::Strip_Click);
    Form_Load();
}

void Selprinter::Form_Load() {
    form_sprache(this);
    psel->clear();
    lade_aktiv = true;
    const std::vector<std::string> namen = print::drucker_sammlung();
    for (size_t i = 0; i < namen.size(); ++i) {
        const QString text = platform::to_qstring(namen[i]);
        // A sorted list: the row goes before the first row that sorts after it.
        int zeile = 0;
        while (zeile < psel->count() &&
               QString::compare(psel->item(zeile)->text(), text, Qt::CaseInsensitive) <= 0)
            ++zeile;
        auto* item = new QListWidgetItem(text);
        // Sorting separates the row from the position in the collection, so the position is kept
        // with the item. The names "b", "a", "C" appear as a, b, C and carry 1, 0, 2.
        item->setData(Qt::UserRole, static_cast<int>(i));
        psel->insertItem(zeile, item);
    }
    // Selects the last row as a fallback while lade_aktiv still blocks the choice. If the current
    // printer is not found below, Form_Activate later makes this row's printer current.
    if (psel->count() > 0) psel->setCurrentRow(psel->count() - 1);
    // Grow the list until every row shows, at most to its largest height.
    const int h0 = psel->height();
    const int zeilen_hoehe = psel->count() > 0 ? psel->sizeHintForRow(0) : 0;
    // With 5 rows of 16 pixels and a frame of 1 pixel, 5 * 16 + 2 * 1 = 82 pixels are needed. From
    // a height of 17 the list then grows by n = 65, provided the upper limit allows it.
    const int noetig = zeilen_hoehe * psel->count() + 2 * psel->frameWidth();
    const int h = std::min(std::max(h0, noetig), px_from_twips(this, psel_h_max));
    const int n = h - h0;
    psel->resize(psel->width(), h);
    resize(width(), height() + n);
    // These widgets move down by the same amount as the window grows; the label and the top of the
    // list stay put. Because h0 is the present height, a repeated Form_Load adds just the missing
    // difference.
    for (QWidget* w : std::initializer_list<QWidget*>{prop, qual, qual_num, Strip, OKButton, CancelButton, sw})
        w->move(w->x(), w->y() + n);
    lade_aktiv = false;
    const std::string aktuell = print::drucker().device_name();
    // The guard is off again, so moving to another row here runs psel_Click. If the matching row
    // is already the current one, Qt sends no signal, and the call at the end of Form_Activate
    // does the work.
    for (int r = 0; r < psel->count(); ++r) {
        if (platform::from_qstring(psel->item(r)->text()) == aktuell) {
            psel->setCurrentRow(r);
            break;
        }
    }
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect g = s->availableGeometry();
        move(g.x() + (g.width() - width()) / 2, g.y() + (g.height() - height()) / 2);
    }
}

void Selprinter::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Form_Activate();
}

// Runs whenever the dialog is shown, because one dialog object serves many printouts and its
// options may have changed elsewhere since the last time.
void Selprinter::Form_Activate() {
    const std::string pp = platform::Trim(app::ini_read("Main", "PrinterProp"));
    // "1" shows the button for the driver's settings, "2" the slider with its number; another
    // value shows neither.
    prop->setVisible(pp == "1");
    qual->setVisible(pp == "2");
    qual_num->setVisible(pp == "2");
    lade_aktiv = true;
    // The box holds the opposite of druck_sw; OKButton_Click relies on this when it looks for a
    // change.
    sw->setChecked(!app::state().druck_sw);
    // Clears a test strip request left from an earlier showing; Strip_Click sets it again.
    print::state().teststreifen = 0;
    Strip->setVisible(print::state().strip_sichtbar);
    if (isVisible()) OKButton->setFocus();
    lade_aktiv = false;
    psel_Click();
}

// Makes the selected row's printer current and then loads its quality into the slider. The order
// matters, since print::drucker() must already be the new printer when its quality is read.
void Selprinter::psel_Click() {
    if (lade_aktiv) return;
    QListWidgetItem* item = psel->currentItem();
    if (!item || psel->currentRow() < 0) return;
    print::drucker_waehlen(item->data(Qt::UserRole).toInt());
    // isHidden asks whether the slider itself was hidden; isVisible would also be false as long as
    // the dialog is not on screen.
    if (!qual->isHidden()) {
        const int q = print::drucker().print_quality();
        // Qualities are held as negative steps: -3 puts the slider at 3. A value outside -4 to -1,
        // such as 600, leaves the slider and the printer's quality as they are.
        if (q >= -4 && q <= -1) qual->setValue(-q);
    }
}

void Selprinter::qual_Change() {
    qual_num->setText(platform::to_qstring(app::res_txt(3825, qual->value())));
    // Also reached through setValue in psel_Click, where it writes back the value just read from
    // the same printer.
    print::drucker().set_print_quality(static_cast<int16_t>(-qual->value()));
}

// Opens the driver's settings between two marks in the settings file. Up to two questions come
// first: one if the last opening did not return, one if waypoints or the track have unsaved
// changes and the printer is not yet marked "ok".
void Selprinter::prop_Click() {
    try {
        // Without a chosen row there is no printer to open.
        if (psel->currentRow() < 0 || !psel->currentItem()) {
            platform::Beep();
            return;
        }
        const std::string name = platform::from_qstring(psel->currentItem()->text());
        const std::string key = prop_key(name);
        const std::string s = app::ini_read("Main", key);
        if (s == "crash") {
            // The second button, No, is the default, so pressing Enter without reading does not
            // open the driver again.
            const int a = platform::MsgBox(app::res_txt(3834), platform::vbYesNo | platform::vbCritical |
                                                                   platform::vbDefaultButton2);
            if (a != platform::vbYes) return;
        }
        const bool wp = model::state().wayp_geaendert;
        const bool tr = model::save_state().track_geaendert;
        if ((wp || tr) && s != "ok") {
            // Picks the text naming what is unsaved: 3836 for both, 4170 for the waypoints alone,
            // 3730 for the track alone.
            const int t = wp && tr ? 3836 : (wp ? 4170 : 3730);
            const int a = platform::MsgBox(app::res_txt(3835, app::res_txt(t)),
                                           platform::vbYesNo | platform::vbCritical);
            // Yes leaves the whole printer choice, so that the user can save first; No goes on to
            // the driver.
            if (a == platform::vbYes) {
                CancelButton_Click();
                return;
            }
        }
        // Must be written before the driver runs. If the call ends the program or throws, the "ok"
        // below is not reached and the mark remains for the next time.
        app::ini_write("Main", key, std::string("crash"));
        if (treiber_dialog()) treiber_dialog()(name, this);
        app::ini_write("Main", key, std::string("ok"));
        std::string& liste = prop_liste();
        // The TAB in the search ends the name, so "Laser" is not taken as present because "Laser
        // 2" is listed.
        if (liste.find(name + "\t") == std::string::npos) liste += name + "\t";
    } catch (const std::exception& e) {
        platform::MsgBox(e.what(), platform::vbCritical);
    }
}

void Selprinter::schliessen_mit_wahl() {
    if (psel->currentRow() >= 0) {
        // The cast gives null for a printer of another class, which then closes the dialog without
        // a file question.
        auto* pdf = dynamic_cast<print::QtDrucker*>(&print::drucker());
        if (pdf && pdf->ist_pdf()) {
            std::string vorschlag = pdf->pdf_datei();
            // A file name chosen earlier is proposed again. Otherwise the proposal takes folder
            // and base name from the waypoint file, or is pelmoro.pdf in the home directory when
            // there is none.
            if (vorschlag.empty()) {
                const std::string& wd = model::state().wayp_datei;
                vorschlag = wd.empty() ? app::path_join(platform::from_qstring(QDir::homePath()), "pelmoro.pdf")
                                       : app::path_join(app::file_dir(wd), app::file_base(app::file_name(wd)) + ".pdf");
            }
            // With an empty function the proposal is used without asking.
            const std::string datei = pdf_datei_fragen() ? pdf_datei_fragen()(vorschlag, this) : vorschlag;
            if (datei.empty()) {
                CancelButton_Click();
                return;
            }
            pdf->set_pdf_datei(datei);
        }
    }
    hide();
    accept();
}

void Selprinter::OKButton_Click() {
    if (psel->currentRow() < 0) platform::Beep();
    const bool geprueft = sw->isChecked();
    // As the box shows the opposite of druck_sw, equal values mean the user changed it. With
    // druck_sw true the box starts unchecked; checking it makes both true, so druck_sw becomes
    // false and the flags are written. Untouched, they differ and nothing is written.
    if (geprueft == app::state().druck_sw) {
        app::state().druck_sw = !geprueft;
        app::flags_write();
    }
    schliessen_mit_wahl();
}

void Selprinter::CancelButton_Click() {
    // Leaves no current row, which distinguishes a cancel from a choice. The signal this sends
    // ends in psel_Click without effect, so the printer selected last stays current.
    psel->setCurrentRow(-1);
    psel->clearSelection();
    hide();
    // The base class is named explicitly, because the override of reject calls this method and a
    // plain call would recurse without end.
    QDialog::reject();
}

void Selprinter::reject() {
    CancelButton_Click();
}

void Selprinter::Strip_Click() {
    // Set before the OK path runs, so the request is in place when the dialog closes.
    print::state().teststreifen = -1;
    OKButton_Click();
}

Selprinter& selprinter() {
    // The main window becomes the Qt parent, and a parent deletes its children. The pointer held
    // here owns the dialog too, so selprinter_entladen has to run before that window is destroyed.
    if (!dialog()) dialog() = std::make_unique<Selprinter>(form1());
    return *dialog();
}

void selprinter_entladen() {
    dialog().reset();
}

// The QPrinter is local to the call and the result of exec is not examined, so prop_Click records
// "ok" whether the user confirmed or cancelled.
void drucker_eigenschaften_zeigen(const std::string& name, QWidget* owner) {
    if (name == print::pdf_eintrag_name()) {
        QPrinter p(QPrinter::HighResolution);
        p.setOutputFormat(QPrinter::PdfFormat);
        QPageSetupDialog d(&p, owner);
        d.exec();
        return;
    }
    QPrinter p(QPrinter::HighResolution);
    p.setPrinterName(platform::to_qstring(name));
    QPrintDialog d(&p, owner);
    d.exec();
}

} // namespace ui

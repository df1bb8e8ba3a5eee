/*
 * Puts together the headline of a printout from checked parts and tests whether it fits the
 * output's width. Showing the dialog runs Form_Activate, which restores the choice saved in
 * druck_kopf, collects the route names and rebuilds the text. Later changes to boxes or extra text
 * go to head_Click, which composes the line and passes it through set_headline to the width test
 * in headline_Change. OK saves the choice for the next showing, and the caller reads headline_text
 * after exec.
 */
#include "ui/print/druck_kopf.h"

#include <QCheckBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <exception>
#include <memory>

#include "app/helpers.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "model/route_standins.h"
#include "model/save_commands.h"
#include "model/waypoints.h"
#include "platform/number.h"
#include "platform/text.h"
#include "print/druck_hilfen.h"
#include "ui/main/form1.h"
#include "ui/base/translation.h"
#include "ui/base/twips.h"

#include <QLineEdit>

namespace ui {

namespace {

constexpr int innen_breite = 8250, innen_hoehe = 4020;

// The pointer owns the dialog, which is also a child of the main window if there is one.
// print_head_entladen must therefore run before that window is destroyed.
std::unique_ptr<Print_head>& dialog() {
    static std::unique_ptr<Print_head> d;
    return d;
}

void setzen(QWidget* w, const QWidget* bezug, int x, int y, int b, int h) {
    w->setGeometry(px_from_twips(bezug, x), px_from_twips(bezug, y), px_from_twips(bezug, b),
                   px_from_twips(bezug, h));
}

// A step of the showing: a failure skips that step only.
template <typename F> void schritt(F&& f) {
    try {
        f();
    } catch (const std::exception&) {
    }
}

// The field in the open main window wins over the saved title.
std::string wayp_titel() {
    if (Form1* f = form1()) return platform::from_qstring(f->wayp_titel->text());
    return model::save_state().form1_wayp_titel;
}

// A title that is blank or contains the default text counts as no title.
bool hat_titel(const std::string& titel, const std::string& standard) {
    return !platform::Trim(titel).empty() && titel.find(standard) == std::string::npos;
}

} // namespace

Print_head::Print_head(QWidget* parent) : QDialog(parent) {
    setObjectName("Print_head");
    set_tag(this, "6570");
    setModal(true);
    setWindowTitle(QStringLiteral("PELmoro Überschrift"));
    const char* ausw_text[2] = {"Automatische Auswahl", "Manuelle Auswahl"};
    for (int i = 0; i < 2; ++i) {
        Ausw[i] = new QRadioButton(QString::fromUtf8(ausw_text[i]), this);
        Ausw[i]->setObjectName("Ausw");
        Ausw[i]->setProperty(index_property, i);
        set_tag(Ausw[i], i == 0 ? "6580" : "6581");
        setzen(Ausw[i], this, i == 0 ? 600 : 3420, 240, 2700, 255);
    }
    Ausw[0]->setChecked(true);
    struct Item {
        const char* caption;
        const char* tag;
        int x, y;
    };
    const Item items[12] = {
        {"Waypoints: Titel", "6572", 600, 840}, {"Dateiname", "6573", 2640, 840},
        {"mit Verzeichnis", "6574", 4320, 840},  {"Routen: Namen", "6575", 600, 1080},
        {"Track: Titel", "6576", 600, 1320},     {"Dateiname", "6573", 2640, 1320},
        {"mit Verzeichnis", "6574", 4320, 1320}, {"Karte: Titel", "6578", 600, 1560},
        {"Dateiname", "6573", 2640, 1560},       {"Verzeichnis", "6577", 4320, 1560},
        {"Maßstab", "4230", 600, 1800},          {"Zusatztext", "6582", 600, 2160},
    };
    for (int i = 0; i < 12; ++i) {
        head[i] = new QCheckBox(QString::fromUtf8(items[i].caption), this);
        head[i]->setObjectName("head");
        head[i]->setProperty(index_property, i);
        set_tag(head[i], items[i].tag);
        setzen(head[i], this, items[i].x, items[i].y, items[i].x == 600 ? 2000 : 1650, 255);
    }
    // The two directory boxes depend on the file name boxes before them; head_Click shows them
    // when those are checked.
    head[2]->hide();
    head[6]->hide();
    zus = new QLineEdit(QStringLiteral("Text1"), this);
    zus->setObjectName("zus");
    setzen(zus, this, 2640, 2130, 3300, 315);
    headline = new QLabel(QStringLiteral("Label1"), this);
    headline->setObjectName("headline");
    headline->setTextFormat(Qt::PlainText);
    headline->setFrameShape(QFrame::Box);
    setzen(headline, this, 240, 2640, 7770, 375);
    // A QLabel has no click signal, so eventFilter watches for the mouse release.
    headline->installEventFilter(this);
    Warn = new QLabel(QStringLiteral("Label1"), this);
    Warn->setObjectName("Warn");
    Warn->setWordWrap(true);
    setzen(Warn, this, 240, 3120, 5400, 600);
    Warn->hide();
    // Never visible: it carries the number of the output from the caller to headline_Change.
    pri = new QLabel(QStringLiteral("Label1"), this);
    pri->setObjectName("pri");
    pri->hide();
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName("OKButton");
    OKButton->setDefault(true);
    set_tag(OKButton, "30");
    setzen(OKButton, this, 6210, 3120, 1800, 375);
    CancelButton = new QPushButton(QString::fromUtf8("Keine Überschrift"), this);
    CancelButton->setObjectName("CancelButton");
    set_tag(CancelButton, "6590");
    setzen(CancelButton, this, 6210, 720, 1800, 375);
    Abbr = new QPushButton(QStringLiteral("Abbr"), this);
    Abbr->setObjectName("Abbr");
    set_tag(Abbr, "2350");
    setzen(Abbr, this, 6210, 1200, 1800, 375);
    resize(px_from_twips(this, innen_breite), px_from_twips(this, innen_hoehe));

    // Connected after all controls are built and preset, because the handlers touch many of them.
    // Switching the radio buttons toggles both, and only the one turned on is acted upon.
    for (int i = 0; i < 2; ++i)
        connect(Ausw[i], &QRadioButton::toggled, this, [this, i](bool an) {
            if (an) Ausw_Click(i);
        });
    for (int i = 0; i < 12; ++i)
        connect(head[i], &QCheckBox::toggled, this, [this, i](bool) { head_Click(i); });
    connect(zus, &QLineEdit::textChanged, this, [this] { zus_Change(); });
    connect(OKButton, &QPushButton::clicked, this, &Print_head::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &Print_head::CancelButton_Click);
    connect(Abbr, &QPushButton::clicked, this, &Print_head::Abbr_Click);
    Form_Load();
}

void Print_head::Form_Load() {
    form_sprache(this);
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect g = s->availableGeometry();
        move(g.x() + (g.width() - width()) / 2, g.y() + (g.height() - height()) / 2);
    }
}

bool Print_head::checked(int i) const {
    return head[static_cast<size_t>(i)]->isChecked();
}

std::string Print_head::headline_text() const {
    return platform::from_qstring(headline->text());
}

// Plays the part of a change event, which a label lacks: headline_Change runs only if the text
// really differs.
void Print_head::set_headline(const std::string& t) {
    const QString neu = platform::to_qstring(t);
    if (headline->text() == neu) return;
    headline->setText(neu);
    headline_Change();
}

void Print_head::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Form_Activate();
}

bool Print_head::eventFilter(QObject* o, QEvent* e) {
    if (o == headline && e->type() == QEvent::MouseButtonRelease) headline_Click();
    return QDialog::eventFilter(o, e);
}

void Print_head::Form_Activate() {
    // Works on a copy that get_token eats from the front; what remains is the extra text. "A 1
    // Sommer" selects automatic mode, checks box 11 and leaves "Sommer" for zus.
    std::string s = app::state().zeich_einst.druck_kopf;
    schritt([&] {
        if (platform::Left(s, 1) == "A") {
            Ausw[0]->setChecked(true);
            app::get_token(s, " ");
            head[11]->setChecked(platform::Val(app::get_token(s, " ")) > 0);
        } else {
            // Switched to manual before the boxes are set, so that their signals find the mode
            // already right.
            Ausw[1]->setChecked(true);
            for (int i = 0; i < 12; ++i) head[static_cast<size_t>(i)]->setChecked(platform::Val(app::get_token(s, " ")) > 0);
        }
    });
    schritt([&] { zus->setText(platform::to_qstring(s)); });
    schritt([&] {
        // Joins the names of the drawn routes, for example "Nord / Süd"; it stays empty when
        // routes are not shown, which disables box 3 in set_enable.
        routen_text.clear();
        const model::ModelState& m = model::state();
        const model::ZeichStRoutesStandin& zs = model::route_standin().zeich_st;
        if (zs.zeigen_r != 0) {
            const bool nur_markierte = app::state().zeich_einst.zeich_st.zeigen_rm.value != 0;
            for (int32_t i = 0; i <= m.route_max; ++i) {
                const size_t k = static_cast<size_t>(i);
                bool zaehlt = true;
                // With marked routes only, a route within the list must be selected there; one
                // beyond the list's end still counts.
                if (nur_markierte && k < zs.routen_m.size())
                    zaehlt = k < zs.routen_m_selected.size() && zs.routen_m_selected[k];
                if (!zaehlt) continue;
                if (!routen_text.empty()) routen_text += " / ";
                routen_text += platform::Trim(m.route[k].name);
            }
        }
    });
    schritt([&] { OKButton->setFocus(); });
    schritt([&] {
        // While this flag is set, changes to the boxes do not count as clicks, so head_Click does
        // not switch to manual mode.
        aufbau_aktiv = true;
        set_enable();
        head_Click(-1);
        aufbau_aktiv = false;
    });
    // Measured again even if the text is the same as at the last showing, because the output or
    // the font sizes may have changed since.
    schritt([&] { headline_Change(); });
}

// The argument is not needed, as set_enable reads the mode from the radio buttons.
void Print_head::Ausw_Click(int) {
    aufbau_aktiv = true;
    set_enable();
    head_Click(-1);
    aufbau_aktiv = false;
}

// Enables the boxes whose content exists and then adjusts the checks. Automatic mode picks the
// scale and one title; manual mode just clears boxes that have become unavailable. Box 11 keeps
// its check in both.
void Print_head::set_enable() {
    const std::string t = app::res_txt(1330);
    const print::PrintState::Zeichnung& z = print::state().zeichnung;
    const bool w = z.zeigen_w != 0, tr = z.zeigen_t != 0;
    const bool k = app::state().zeich_einst.zeich_st.zeigen_k.value != 0;
    const bool wd = !model::state().wayp_datei.empty();
    const bool td = !app::state().track_datei.empty();
    // The order is that of the boxes: 0 to 2 waypoints, 3 routes, 4 to 6 track, 7 to 9 map, 10
    // scale, 11 extra text.
    const bool an[12] = {w && hat_titel(wayp_titel(), t), w && wd, w && wd, !routen_text.empty(),
                         tr && hat_titel(z.track_titel, t), tr && td, tr && td, k && hat_titel(z.karte_titel, t),
                         k, k, true, true};
    for (int i = 0; i < 12; ++i) head[static_cast<size_t>(i)]->setEnabled(an[i]);
    if (Ausw[0]->isChecked()) {
        for (int i = 0; i <= 9; ++i) head[static_cast<size_t>(i)]->setChecked(false);
        head[10]->setChecked(true);
        // The order is the priority: track title, route names, waypoint title, map title. With an
        // untitled track and two drawn routes, box 3 is checked and the search stops.
        for (int i : {4, 3, 0, 7}) {
            if (an[i]) {
                head[static_cast<size_t>(i)]->setChecked(true);
                break;
            }
        }
    } else {
        for (int i = 0; i <= 9; ++i)
            if (!an[i]) head[static_cast<size_t>(i)]->setChecked(false);
    }
}

void Print_head::head_Click(int index) {
    // A click on a part in automatic mode switches to manual, which first runs Ausw_Click and a
    // nested rebuild. The extra text (11) is allowed in both modes, and -1 stands for a rebuild
    // without a click.
    if (index != 11 && index != -1 && !aufbau_aktiv && !Ausw[1]->isChecked()) Ausw[1]->setChecked(true);
    const print::PrintState::Zeichnung& z = print::state().zeichnung;
    const std::string sep = " | ";
    std::string h;
    const std::string& wd = model::state().wayp_datei;
    const std::string& td = app::state().track_datei;
    if (checked(0)) h += wayp_titel() + sep;
    if (checked(1)) h += (checked(2) ? wd : app::file_name(wd)) + sep;
    if (checked(3)) h += routen_text + sep;
    if (checked(4)) h += z.track_titel + sep;
    if (checked(5)) h += (checked(6) ? td : app::file_name(td)) + sep;
    if (checked(7)) h += z.karte_titel + sep;
    if (checked(9)) h += app::file_dir(z.karte_datei);
    // The slash is added only between directory and file name, so either of them can also stand
    // alone.
    if (checked(8) && checked(9)) h += "/";
    if (checked(8)) h += app::file_name(z.karte_datei);
    if (checked(8) || checked(9)) h += sep;
    // Drops the separator after the last part: "Nord | Tour | " becomes "Nord | Tour". Extra text
    // and scale follow after this and are set off by a space.
    if (h.size() > 3) h.resize(h.size() - 3);
    if (checked(11)) h += " " + platform::from_qstring(zus->text());
    if (checked(10)) {
        h += " ";
        // Remembers where the scale begins, which works because the scale is the last part. For
        // "Tour" the position is 5. The space before it keeps the position above 0, so 0 can mean
        // that there is no scale.
        massstab_pos = static_cast<int16_t>(h.size());
        h += z.massstab > 0 ? app::scale_text(z.massstab) : "1 : ??? ???";
    } else {
        massstab_pos = 0;
    }
    head[2]->setVisible(checked(1));
    head[6]->setVisible(checked(5));
    zus->setVisible(checked(11));
    set_headline(h);
}

void Print_head::zus_Change() {
    head_Click(-1);
}

void Print_head::headline_Click() {
    // Checking the box brings up the extra text field through head_Click; if it is checked
    // already, nothing happens.
    head[11]->setChecked(true);
}

// Tests the headline at the wanted font size, then at smaller ones, and sets the warning and the
// OK button by the result.
void Print_head::headline_Change() {
    const std::string h = headline_text();
    // Mid counts from 1, so this looks at the text from the scale's position on. A headline that
    // already holds the placeholder is not measured.
    if (platform::Mid(h, massstab_pos + 1) == "<###>") return;
    const int p = static_cast<int>(platform::Val(platform::from_qstring(pri->text())));
    // 1 stands for the printer, other values for the drawing's output, which can be null; then
    // nothing fits and OK is disabled.
    print::Ausgabe* ziel = p == 1 ? static_cast<print::Ausgabe*>(&print::drucker()) : print::state().zeich;
    const std::array<int16_t, 22>& fs = app::state().zeich_einst.font_size;
    // Entries 10 and 11 hold the wanted size for drawing and printer, entries 4 and 5 the smallest
    // allowed.
    const int groesse = fs[static_cast<size_t>(10 + (p == 1 ? 1 : 0))];
    const int kleinste = fs[static_cast<size_t>(4 + (p == 1 ? 1 : 0))];
    // A text that cannot be measured counts as too wide.
    auto passt = [&](int pt) {
        try {
            if (!ziel) return false;
            // Measuring changes the output's font size and leaves it at the last size tried.
            ziel->set_font_size(static_cast<float>(pt));
            return ziel->text_width(h) <= ziel->scale_width();
        } catch (const std::exception&) {
            return false;
        }
    };
    if (passt(groesse)) {
        Warn->hide();
        OKButton->setEnabled(true);
        return;
    }
    int gepasst = -1;
    // Going down point by point makes the first fit the largest one: with 12 wanted and 8 as the
    // limit, 11, 10, 9 and 8 are tried.
    for (int pt = groesse - 1; pt >= kleinste; --pt) {
        if (passt(pt)) {
            gepasst = pt;
            break;
        }
    }
    Warn->show();
    if (gepasst >= 0) {
        Warn->setText(platform::to_qstring(app::res_txt(6585, groesse, gepasst)));
        set_back_color(Warn, app::state().liste_farbe);
        // A smaller font is acceptable, so the user is warned but may go on.
        OKButton->setEnabled(true);
    } else {
        Warn->setText(platform::to_qstring(app::res_txt(6586)));
        set_back_color(Warn, 0xFFFF);
        OKButton->setEnabled(false);
    }
}

void Print_head::OKButton_Click() {
    // Builds the string that Form_Activate reads back: "A" and the flag of box 11 in automatic
    // mode, else twelve flags, then the extra text.
    std::string k;
    if (Ausw[0]->isChecked()) {
        k = std::string("A") + (checked(11) ? " 1" : " 0");
    } else {
        for (int i = 0; i < 12; ++i) k += checked(i) ? " 1" : " 0";
    }
    k += " " + platform::from_qstring(zus->text());
    app::state().zeich_einst.druck_kopf = k;
    // With "Tour 1 : 50 000" and position 5 the headline becomes "Tour <###>". It is set directly
    // on the label, so no new width test runs.
    if (massstab_pos != 0) {
        // The scale text becomes a placeholder that the drawing fills in.
        headline->setText(platform::to_qstring(platform::Left(headline_text(), massstab_pos) + "<###>"));
    }
    hide();
    accept();
}

// Does not close the dialog: it changes to manual mode and clears the boxes, which leaves an empty
// headline for OK to confirm.
void Print_head::CancelButton_Click() {
    Ausw[1]->setChecked(true);
    for (int i = 0; i < 12; ++i) head[static_cast<size_t>(i)]->setChecked(false);
}

void Print_head::Abbr_Click() {
    // Tells the running job to stop, beyond just closing the dialog.
    app::jobs().job_abbruch = 1;
    hide();
    // The base class is called by name, because the override of reject leads back here.
    QDialog::reject();
}

// Escape and closing the window arrive here and so count as aborting the job.
void Print_head::reject() {
    Abbr_Click();
}

// Builds the dialog on demand, so a call after print_head_entladen gives a fresh one.
Print_head& print_head() {
    if (!dialog()) dialog() = std::make_unique<Print_head>(form1());
    return *dialog();
}

void print_head_entladen() {
    dialog().reset();
}

} // namespace ui

/*
 * Creates a new route or a single waypoint from the track. neu_WP_Click is the entry: index 2
 * leads to neue_route, which fills T_to_R, runs it and packs the answers into a caption for
 * job_starten; other values lead to neuer_wp, which derives a waypoint from the track and opens it
 * for editing. An empty nam is the sign that T_to_R was cancelled, since the result of exec is not
 * used. T_to_R2 is asked through a function that t_to_r_installieren places in the drawing code's
 * neighbours, and answers with the index of the chosen button. Both dialogs are kept after their
 * first use, so old entries remain until they are set again.
 */
#include "ui/edit/t_to_r.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <exception>
#include <initializer_list>
#include <utility>

#include "app/helpers.h"
#include "app/ini.h"
#include "app/jobs.h"
#include "app/names.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/translation_text.h"
#include "draw/route_from_track.h"
#include "draw/track_mittel.h"
#include "draw/trackpoints.h"
#include "engine/zeichnen.h"
#include "model/unique_names.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/number.h"
#include "platform/text.h"
#include "ui/base/translation.h"
#include "ui/base/twips.h"
#include "ui/edit/waypoint.h"

namespace ui {

namespace {

// Shared by instanz, vorhanden and the destructor, which clears it so that no dangling pointer
// stays behind. dialog2 does the same for T_to_R2.
T_to_R*& dialog1() {
    static T_to_R* d = nullptr;
    return d;
}

T_to_R2*& dialog2() {
    static T_to_R2* d = nullptr;
    return d;
}

template <class W> W* element(QWidget* in, const char* name, const char* text, const char* tag, int left, int top,
                              int width, int height) {
    W* w = new W(in);
    w->setObjectName(QString::fromLatin1(name));
    // QGroupBox has no setText, so the call is compiled only for types that offer it; the frame
    // gets its title separately.
    if constexpr (requires { w->setText(QString()); }) {
        if (text) w->setText(QString::fromUtf8(text));
    }
    if (tag) set_tag(w, tag);
    w->setGeometry(px_from_twips(in, left), px_from_twips(in, top), px_from_twips(in, width),
                   px_from_twips(in, height));
    return w;
}

void zentrieren(QWidget* w) {
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect r = s->geometry();
        w->move((r.width() - w->width()) / 2, (r.height() - w->height()) / 2);
    }
}

// Keeps exceptions from leaving a Qt slot and reports them under the name proc.
template <class F> void sicher(const char* proc, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        platform::report_error(e, proc);
    }
}

// A typed character after the transliteration and the receiver's character filter; the
// first letter of a two-letter transliteration is put in at the caret.
void zeichen_filtern(QLineEdit* feld, int& k, int16_t art) {
    // Control codes such as backspace, and codes that do not fit into one byte, pass through
    // unchanged.
    if (k < 32 || k > 255) return;
    std::string c(1, static_cast<char>(k)), erst;
    app::umlaut_subst(c, erst);
    if (!erst.empty()) {
        const int pos = feld->cursorPosition();
        const std::string t = platform::from_qstring(feld->text());
        // With "BR", the caret after B and erst "A", the field becomes "BAR". setText moves the
        // caret to the end, so it is put back behind the inserted letter, where the remaining
        // character in k belongs.
        feld->setText(platform::to_qstring(platform::Left(t, pos) + erst + platform::Mid(t, pos + 1)));
        feld->setCursorPosition(pos + 1);
    }
    app::gps_char_filter(c, art);
    // A character removed by the filter turns k into 0, the same value the Enter handling uses for
    // a consumed key.
    k = c.empty() ? 0 : static_cast<unsigned char>(c[0]);
}

std::string text(const QLineEdit* f) { return platform::from_qstring(f->text()); }

// The limit as the job reads it: a number with a decimal point; no number is 0.
bool limit_lesen(const std::string& eingabe, std::string& zahl) {
    const std::string t = app::comma_to_point(platform::Trim(eingabe));
    const double v = platform::Val(t);
    // On a refusal zahl is left untouched.
    if (v < 0 || !std::isfinite(v)) return false;
    // A plain decimal stays as typed; anything else becomes its number.
    bool schlicht = !t.empty();
    int punkte = 0;
    for (const char c : t) {
        if (c == '.') ++punkte;
        else if (c < '0' || c > '9') schlicht = false;
    }
    // "0,5" becomes "0.5" and is kept as typed. An empty entry, a lone point or other notation
    // goes through Format instead, so nothing typed yields 0.
    zahl = schlicht && punkte <= 1 && t != "." ? t : platform::Format(v, "0.##########", '.');
    // Removes a point with no decimals after it, so "5." becomes "5".
    if (!zahl.empty() && zahl.back() == '.') zahl.pop_back();
    return true;
}

} // namespace

// --- T_to_R ---

T_to_R& T_to_R::instanz() {
    T_to_R*& d = dialog1();
    if (!d) {
        d = new T_to_R();
        d->Form_Load();
    }
    return *d;
}

T_to_R* T_to_R::vorhanden() { return dialog1(); }

T_to_R::T_to_R(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("T_to_R"));
    set_tag(this, "4080");
    setWindowTitle(QStringLiteral("Neue Route aus Trackbereich"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(px_from_twips(this, 6500), px_from_twips(this, 2400));
    Label3 = element<QLabel>(this, "Label3", "Name der neuen Route", "4120", 120, 150, 3800, 255);
    Rounam = element<FeldText>(this, "Rounam", nullptr, nullptr, 4000, 120, 2380, 315);
    Label_nam = element<QLabel>(this, "Label_nam", "Name des ersten erzeugten Waypoints", "4130", 120, 540, 3800, 255);
    nam = element<FeldText>(this, "nam", nullptr, nullptr, 4000, 510, 2380, 315);
    Label1 = element<QLabel>(this, "Label1", "Maximaler Abstand der Route vom Track", "4140", 120, 930, 3800, 255);
    limit = element<QLineEdit>(this, "limit", nullptr, nullptr, 4000, 900, 1500, 315);
    einh = element<QLabel>(this, "einh", "m", nullptr, 5600, 930, 780, 255);
    Frame1 = element<QGroupBox>(this, "Frame1", nullptr, "4090", 120, 1320, 4300, 960);
    Frame1->setTitle(QStringLiteral("Waypoints verwenden"));
    for (int i = 0; i < 2; ++i) {
        // The parent is Frame1, so positions are relative to the frame and the two buttons exclude
        // each other. They share one object name; the index property tells them apart.
        erzeug[static_cast<size_t>(i)] =
            element<QRadioButton>(Frame1, "erzeug", i == 0 ? "Auch vorhandene, wenn möglich" : "Nur neu erzeugte",
                                  i == 0 ? "4100" : "4110", 150, 330 + 300 * i, 4050, 255);
        erzeug[static_cast<size_t>(i)]->setProperty(index_property, i);
    }
    erzeug[0]->setChecked(true);
    OK = element<QPushButton>(this, "OK", "OK", "30", 5020, 1380, 1360, 360);
    Abbr = element<QPushButton>(this, "Abbr", "Abbr", "2350", 5020, 1860, 1360, 360);
    OK->setDefault(true);
    OK->setAutoDefault(true);
    // Design sizes are recorded before any translation, so spalte_einpassen can start from them
    // each time.
    spalte_entwurf_ = Label3->width();
    breite_entwurf_ = width();
    // These controls shift when the label column widens; Frame1 keeps its place.
    for (QWidget* w : std::initializer_list<QWidget*>{Rounam, nam, limit, einh, OK, Abbr})
        rechts_entwurf_.emplace_back(w, w->x());
    // k is passed by reference, so the handler can replace the character or clear it.
    nam->KeyPress = [this](int& k) { nam_KeyPress(k); };
    Rounam->KeyPress = [this](int& k) { Rounam_KeyPress(k); };
    connect(OK, &QPushButton::clicked, this, [this] { sicher("OK_Click", [this] { OK_Click(); }); });
    connect(Abbr, &QPushButton::clicked, this, [this] { sicher("Abbr_Click", [this] { Abbr_Click(); }); });
}

T_to_R::~T_to_R() {
    if (dialog1() == this) dialog1() = nullptr;
}

void T_to_R::Form_Load() {
    // The order matters: the column is fitted to the translated texts, and centring needs the
    // final width.
    form_sprache(this);
    spalte_einpassen();
    zentrieren(this);
}

void T_to_R::sprache_geaendert() { spalte_einpassen(); }

// Widens the label column to its longest text. If the design width is 300 pixels and a label needs
// 340, the controls on the right move by 40 and the window grows by 40. Working from the design
// values keeps repeated language changes from adding up, and shorter texts bring back the original
// layout.
void T_to_R::spalte_einpassen() {
    int breite = spalte_entwurf_;
    for (QLabel* l : {Label3, Label_nam, Label1}) breite = std::max(breite, l->sizeHint().width());
    const int mehr = breite - spalte_entwurf_;
    for (QLabel* l : {Label3, Label_nam, Label1}) l->resize(breite, l->height());
    for (const auto& [w, links] : rechts_entwurf_) w->move(links + mehr, w->y());
    setFixedSize(breite_entwurf_ + mehr, height());
}

// Leaves nam as it is; a name that is not empty tells neue_route to go on.
void T_to_R::OK_Click() { hide(); }

void T_to_R::Abbr_Click() {
    // The cleared name is the cancel signal that neue_route checks after exec.
    nam->clear();
    hide();
}

void T_to_R::nam_KeyPress(int& k) {
    // Enter confirms the dialog and is consumed, so it never reaches the character filter.
    if (k == 13) {
        k = 0;
        OK_Click();
        return;
    }
    zeichen_filtern(nam, k, app::kNameWaypoint);
}

void T_to_R::Rounam_KeyPress(int& k) {
    if (k == 13) {
        k = 0;
        OK_Click();
        return;
    }
    zeichen_filtern(Rounam, k, app::kNameRoute);
}

void T_to_R::closeEvent(QCloseEvent* e) {
    // Closing through the frame counts as a cancel too, so the name has to go here as well.
    nam->clear();
    QDialog::closeEvent(e);
}

// Escape is the cancel button.
void T_to_R::reject() {
    Abbr_Click();
    QDialog::reject();
}

// --- T_to_R2 ---

T_to_R2& T_to_R2::instanz() {
    T_to_R2*& d = dialog2();
    if (!d) {
        d = new T_to_R2();
        d->Form_Load();
    }
    return *d;
}

T_to_R2* T_to_R2::vorhanden() { return dialog2(); }

T_to_R2::T_to_R2(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("T_to_R2"));
    set_tag(this, "4080");
    setWindowTitle(QStringLiteral("Neue Route aus Trackbereich"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(px_from_twips(this, 7000), px_from_twips(this, 3000));
    anw = element<QLabel>(this, "anw", nullptr, nullptr, 120, 120, 6760, 900);
    anw->setWordWrap(true);
    anw->setTextFormat(Qt::PlainText);
    // Texts 1 and 2 are placeholders that zeigen replaces before showing, which is why they carry
    // no translation tag.
    const char* texte[4] = {"Trotzdem behalten. Ich werde sie selbst verkürzen.", "aufteilen", "Abstand",
                            "Route verwerfen."};
    const char* tags[4] = {"4160", nullptr, nullptr, "4150"};
    for (int i = 0; i < 4; ++i) {
        akt[static_cast<size_t>(i)] = element<QRadioButton>(this, "akt", texte[i], tags[i], 240, 1110 + 330 * i, 6640, 270);
        akt[static_cast<size_t>(i)]->setProperty(index_property, i);
    }
    akt[0]->setChecked(true);
    OK = element<QPushButton>(this, "OK", "OK", "30", 2820, 2520, 1360, 360);
    OK->setDefault(true);
    connect(OK, &QPushButton::clicked, this, [this] { sicher("OK_Click", [this] { OK_Click(); }); });
}

T_to_R2::~T_to_R2() {
    if (dialog2() == this) dialog2() = nullptr;
}

void T_to_R2::Form_Load() {
    form_sprache(this);
    zentrieren(this);
}

void T_to_R2::OK_Click() { hide(); }

// Returns the index of the chosen button: 0 keep, 1 split, 2 distance, 3 discard. Closing through
// the frame gives 0.
int T_to_R2::zeigen(const std::string& anw_text, const std::string& teilen, const std::string& abstand) {
    anw->setText(platform::to_qstring(anw_text));
    // Qt takes a single & in a button text as a shortcut mark, so the variable texts pass through
    // amp_doppeln.
    akt[1]->setText(platform::to_qstring(app::amp_doppeln(teilen)));
    akt[2]->setText(platform::to_qstring(app::amp_doppeln(abstand)));
    // The dialog is reused, so a flag left from an earlier close would falsify this answer.
    geschlossen_ = false;
    exec();
    if (geschlossen_) {
        // Closed by its frame: the dialog's state is gone, its design default holds.
        akt[0]->setChecked(true);
        return 0;
    }
    // Button 0 needs no test because it is the fallback below. After OK the choice stays set and
    // is preselected next time.
    for (int i = 1; i < 4; ++i)
        if (akt[static_cast<size_t>(i)]->isChecked()) return i;
    return 0;
}

void T_to_R2::closeEvent(QCloseEvent* e) {
    // Must be set before the base call: QDialog::closeEvent goes through reject, which lets the
    // close pass only with this flag set.
    geschlossen_ = true;
    QDialog::closeEvent(e);
}

// Without a cancel button Escape does nothing.
void T_to_R2::reject() {
    if (geschlossen_) QDialog::reject();
}

// --- The menu neu_WP ---

namespace {

void neue_route() {
    model::ModelState& m = model::state();
    app::AppState& a = app::state();
    if (m.routen_offen) model::lists_refresh();
    std::string dist = app::ini_read(a.profil, "Track_dist");
    // Default for the first use, in the unit shown beside the field.
    if (dist.empty()) dist = "0.5";
    T_to_R& d = T_to_R::instanz();
    d.limit->setText(platform::to_qstring(dist));
    d.einh->setText(platform::to_qstring(a.einheit_dist_text));
    if (m.wayp_neu_name.empty()) m.wayp_neu_name = "TR-001";
    model::name_eindeutig(m.wayp_neu_name, "", -1, "");
    d.nam->setText(platform::to_qstring(m.wayp_neu_name));
    // route_max counts from 0, so with route_max 4 there are five routes and the proposal is
    // "TR-6"; without routes (-1) it is "TR-1".
    d.Rounam->setText(platform::to_qstring("TR-" + std::to_string(m.route_max + 2)));
    d.exec();
    if (text(d.nam).empty()) return;
    std::string zahl;
    // A negative or infinite limit ends the command with a beep, before the typed name or the
    // setting is stored.
    if (!limit_lesen(text(d.limit), zahl)) {
        platform::Beep();
        return;
    }
    m.wayp_neu_name = platform::UCase(text(d.nam));
    // Checked a second time because the user may have typed a different name.
    model::name_eindeutig(m.wayp_neu_name, "", -1, "");
    // Stores the entry as typed, apart from outer blanks and the decimal comma, rather than the
    // normalised zahl.
    app::ini_write(a.profil, "Track_dist", app::comma_to_point(platform::Trim(text(d.limit))));
    // The job receives its parameters through this text. Limit 0.5 and route TR-6 give "T_RW0.5
    // TR-6" when existing waypoints may be used, otherwise "T_R0.5 TR-6".
    const std::string caption = "T_R" + std::string(d.erzeug[0]->isChecked() ? "W" : "") + zahl + " " + text(d.Rounam);
    app::job_windows().op2_show();
    app::job_starten(caption);
}

void neuer_wp(int16_t index) {
    model::ModelState& m = model::state();
    const app::AppState& a = app::state();
    model::Mittelwert r;
    // Index 1 averages the marked range mark_von to mark_bis; other values take the current track
    // point. If the source yields nothing, a beep ends the command before the model is changed.
    if (index == 1) {
        if (!draw::track_mittelwert(a.mark_von, a.mark_bis, r)) {
            platform::Beep();
            return;
        }
    } else {
        const draw::DrawState& d = draw::state();
        if (d.trackp_max < 0) {
            platform::Beep();
            return;
        }
        r = draw::trackp_als_wp(d.akt_trackp);
    }
    if (m.wayp_neu_name.empty()) m.wayp_neu_name = "TR-001";
    // This is a notice with just an OK button; editing goes on afterwards.
    if (index == 1 && r.weit) platform::MsgBox(app::res_txt(1200), platform::vbExclamation | platform::vbOKOnly);
    const int32_t neu = neu_wp_bearbeiten(r);
    if (neu < 0) {
        // Cancelled: no current waypoint.
        m.wayp_akt = -1;
        return;
    }
    // The callback is optional, so it is tested before the call.
    if (draw::route_aus_track_nachbarn().wp_kreis)
        draw::route_aus_track_nachbarn().wp_kreis(neu, a.zeich_einst.font_size[20] / 5.0F);
}

} // namespace

void neu_WP_Click(int16_t index) {
    try {
        if (index == 2) neue_route();
        else neuer_wp(index);
    } catch (const std::exception& e) {
        platform::report_error(e, "neu_WP_click");
    }
}

void t_to_r_installieren() {
    draw::t_r_registrieren();
    draw::RouteAusTrackNachbarn& n = draw::route_aus_track_nachbarn();
    // The drawing code reaches the dialog through this function and gets back 0 to 3 from zeigen.
    // The dialog is not built until the first call.
    n.t_to_r2 = [](const std::string& anw, const std::string& teilen, const std::string& abstand) {
        return T_to_R2::instanz().zeigen(anw, teilen, abstand);
    };
    n.zeichnen = [] {
        int16_t ziel = 0;
        engine::zeich_zeichnen_do(ziel);
    };
}

} // namespace ui

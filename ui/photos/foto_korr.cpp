/*
 * Edits one folder's clock correction as a sign, held by the vor radio pair, and an amount text in
 * korr. Each show runs Form_Activate, which takes the folder from the settings and fills the
 * fields from its correction file. The amount is then typed, or worked out by made_here_Click as
 * track point time minus photo time. OKButton_Click writes only if the file still matches
 * gezeigt_, so whatever changes ordner_ has to refresh gezeigt_ too. The arrow buttons move the
 * track point shared with the drawing, which changes the time the calculation uses.
 */
#include "ui/photos/foto_korr.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <cstdlib>

#include "app/helpers.h"
#include "app/ini.h"
#include "app/restxt.h"
#include "draw/current_point.h"
#include "draw/auswert.h"
#include "draw/track_nachbarn.h"
#include "draw/trackpoints.h"
#include "photo/foto_job.h"
#include "photo/foto_zeit.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/number.h"
#include "platform/text.h"
#include "ui/base/translation.h"
#include "ui/photos/zeich_st_foto.h"

namespace ui {

namespace {

QString q(const std::string& s) { return platform::to_qstring(s); }

// The folder's correction file was changed while the dialog was open.
constexpr int txt_geaendert = 10301;

// Gives 0 when the index lies outside trackp_max or the vector's size, which are checked
// separately. Callers take 0 as "no time".
int32_t akt_zeit() {
    const draw::DrawState& ds = draw::state();
    const int32_t i = draw::trackp_akt();
    if (i < 0 || i > ds.trackp_max || i >= static_cast<int32_t>(ds.trackp.size())) return 0;
    return ds.trackp[static_cast<size_t>(i)].time;
}

} // namespace

foto_korr::foto_korr(QWidget* parent) : QDialog(parent) {
    setObjectName("foto_korr");
    set_tag(this, "5786");
    setModal(true);
    auto* g = new QGridLayout(this);
    Frame1 = new QGroupBox("Frame1", this);
    Frame1->setObjectName("Frame1");
    set_tag(Frame1, "5815");
    auto* fg = new QGridLayout(Frame1);
    made_here = new QPushButton("here", Frame1);
    made_here->setObjectName("made_here");
    set_tag(made_here, "5817");
    for (int i = 0; i < 2; ++i) {
        trackp[i] = new QPushButton(i == 0 ? "<" : ">", Frame1);
        trackp[i]->setObjectName("trackp");
        trackp[i]->setProperty(index_property, i);
        // Without this a focused arrow button would become the dialog's default, and Enter would
        // press it instead of OK.
        trackp[i]->setAutoDefault(false);
        // Pressed and released are used instead of clicked because holding the button repeats the
        // step until it is let go.
        connect(trackp[i], &QPushButton::pressed, this, [this, i] { trackp_MouseDown(i); });
        connect(trackp[i], &QPushButton::released, this, [this] { trackp_MouseUp(); });
    }
    Label2 = new QLabel("Label2", Frame1);
    Label2->setObjectName("Label2");
    Label2->setTextFormat(Qt::PlainText);
    fg->addWidget(trackp[0], 0, 0);
    fg->addWidget(Label2, 0, 1);
    fg->addWidget(trackp[1], 0, 2);
    fg->addWidget(made_here, 1, 0, 1, 3);
    Label1 = new QLabel("Uhr falsch um:", this);
    Label1->setObjectName("Label1");
    Label1->setTextFormat(Qt::PlainText);
    for (int i = 0; i < 2; ++i) {
        vor[i] = new QRadioButton(i == 0 ? "ging vor" : "ging nach", this);
        vor[i]->setObjectName("vor");
        vor[i]->setProperty(index_property, i);
        set_tag(vor[i], i == 0 ? "5813" : "5814");
    }
    korr = new QLineEdit("0:00", this);
    korr->setObjectName("korr");
    Label3 = new QLabel(QString::fromUtf8("angewendet auf:"), this);
    Label3->setObjectName("Label3");
    Label3->setTextFormat(Qt::PlainText);
    Label3->setWordWrap(true);
    OKButton = new QPushButton("OK", this);
    OKButton->setObjectName("OKButton");
    set_tag(OKButton, "30");
    OKButton->setDefault(true);
    CancelButton = new QPushButton("Abbrechen", this);
    CancelButton->setObjectName("CancelButton");
    set_tag(CancelButton, "2350");
    g->addWidget(Frame1, 0, 0, 1, 2);
    g->addWidget(Label1, 1, 0, 1, 2);
    g->addWidget(vor[0], 2, 0);
    g->addWidget(vor[1], 2, 1);
    g->addWidget(korr, 3, 0, 1, 2);
    g->addWidget(Label3, 4, 0, 1, 2);
    g->addWidget(OKButton, 5, 0);
    g->addWidget(CancelButton, 5, 1);
    connect(made_here, &QPushButton::clicked, this, [this] { made_here_Click(); });
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
    Form_Load();
}

void foto_korr::Form_Load() {
    form_sprache(this);
    setMinimumWidth(320);
    adjustSize();
    if (const QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
}

// Reloading at each show matters because foto_korr_fenster keeps one dialog, which would otherwise
// still hold the values of its last use.
void foto_korr::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Form_Activate();
}

void foto_korr::ordner_zeigen(const std::string& ordner) {
    ordner_ = ordner;
    const std::string caption = app::res_txt(5818) + "\n" + ordner_;
    // Yellow marks a caption that differs from the last one shown, so the first call highlights as
    // well. The comparison has to come before ordner_caption_vorher_ is overwritten at the end.
    hervorgehoben_ = caption != ordner_caption_vorher_;
    Label3->setText(q(caption));
    Label3->setAutoFillBackground(hervorgehoben_);
    Label3->setStyleSheet(hervorgehoben_ ? QStringLiteral("background-color: #FFFF00;") : QString());
    Label3->setToolTip(q(app::res_txt(5811, app::res_txt(5783))));
    ordner_caption_vorher_ = caption;
}

void foto_korr::korr_zeigen(const std::string& gespeichert) {
    // Keeps the raw text, not the "0:00" put in for an empty one, because OK compares it with a
    // fresh read of the file. For the fields, "-1:30" becomes vor[0] with "1:30", and "1:30"
    // becomes vor[1].
    gezeigt_ = gespeichert;
    std::string wert = gespeichert.empty() ? std::string("0:00") : gespeichert;
    const bool vorne = wert[0] == '-';
    vor[0]->setChecked(vorne);
    vor[1]->setChecked(!vorne);
    if (vorne) wert.erase(0, 1);
    korr->setText(q(wert));
}

// A point without a time cannot be compared with a photo, so the button is then disabled and shows
// another text.
void foto_korr::made_here_setzen() {
    const bool zeit = akt_zeit() > 0;
    made_here->setEnabled(zeit);
    made_here->setText(q(app::res_txt(zeit ? 5817 : 4540)));
}

void foto_korr::Form_Activate() {
    try {
        Label2->setText(q(app::res_txt(5816, draw::trackp_akt() + 1)));
        std::string ordner = app::ini_read("Main", "Last_Foto");
        // The setting may name a photo instead of a folder; it is then cut back to the photo's
        // folder.
        if (photo::ist_jpg(ordner)) ordner = app::file_dir(ordner);
        ordner_zeigen(ordner);
        // What the folder's file says now; one that cannot be read is shown as it stands, and
        // said.
        korr_zeigen(photo::foto_get_korr(ordner_, ""));
        photo::foto_korrektur(ordner_);
        made_here_setzen();
        Label1->setText(q(app::res_txt(5812, "\n")));
    } catch (const std::exception& e) {
        platform::report_error(e, "Form_Activate");
    }
}

// Drops the sign, which the radio buttons carry. Days and seconds appear only when they are not
// zero, and hours are not padded: 5400 gives "1:30", 3605 gives "1:00:05", 93784 gives
// "1d2:03:04".
std::string foto_korr::betrag_text(int64_t d) {
    int64_t a = std::llabs(d);
    std::string t;
    if (a >= 86400) {
        t = std::to_string(a / 86400) + "d";
        a %= 86400;
    }
    t += std::to_string(a / 3600) + ":";
    const int64_t m = a % 3600 / 60;
    t += (m < 10 ? "0" : "") + std::to_string(m);
    if (a % 60 != 0) t += (a % 60 < 10 ? ":0" : ":") + std::to_string(a % 60);
    return t;
}

void foto_korr::made_here_Click() {
    try {
        const DurchsuchenAuftrag auf = foto_auftrag(5817, false);
        // With no durchsuchen function set, the default result has no files and ends the click
        // like a cancelled dialog.
        const DurchsuchenErgebnis r = durchsuchen ? durchsuchen(auf) : DurchsuchenErgebnis{};
        if (r.abgebrochen || r.dateien.empty()) return;
        const std::string datei = r.dateien.front();
        const std::string ordner = app::file_dir(datei);
        app::ini_write("Main", "Last_Foto", ordner);
        // The amount is the clock error of this photo's camera: it is stored for the folder
        // the photo came from, which the caption then names.
        if (ordner != ordner_) {
            ordner_zeigen(ordner);
            gezeigt_ = photo::foto_get_korr(ordner_, "");
        }
        const int32_t t = photo::foto_zeit(datei, false);
        if (t == 0) {
            platform::MsgBox(app::res_txt(5792), platform::vbCritical);
            return;
        }
        // Widened before subtracting, so the difference of two 32-bit times cannot overflow.
        // Positive means the camera was behind, negative that it was ahead.
        int64_t d = static_cast<int64_t>(akt_zeit()) - t;
        for (;;) {
            vor[0]->setChecked(d < 0);
            vor[1]->setChecked(d >= 0);
            const std::string betrag = betrag_text(d);
            // Minutes past the full hour, seconds ignored. Below 1 or from 16 to 44 the amount is
            // taken as it is; from 1 to 15 and 45 to 59 it is near a full hour, and rounding is
            // offered.
            const int64_t m = std::llabs(d) % 86400 % 3600 / 60;
            const std::string meldung = app::res_txt(d < 0 ? 5813 : 5814) + "\r\n" + betrag;
            if (m < 1 || (m >= 16 && m <= 44)) {
                platform::MsgBox(meldung, platform::vbInformation);
                korr->setText(q(betrag));
                return;
            }
            if (platform::MsgBox(meldung + "\r\n\r\n" + app::res_txt(5819), platform::vbYesNo | platform::vbInformation) ==
                platform::vbYes) {
                // For d = -6900 ("1:55", m = 55) Yes gives -1.92, rounded to -2, so -7200. The
                // next pass finds m = 0, shows "2:00" and ends, so there are at most two passes.
                // That pass also sets the radio buttons anew, as -300 rounds to 0 and changes
                // sides.
                d = static_cast<int64_t>(platform::round_half_even(static_cast<double>(d) / 3600)) * 3600;
                continue;
            }
            korr->setText(q(betrag));
            return;
        }
    } catch (const std::exception& e) {
        platform::report_error(e, "made_here_Click");
    }
}

void foto_korr::OKButton_Click() {
    try {
        // A file changed while the dialog was open is shown, not overwritten or removed unseen.
        const std::string jetzt = photo::foto_get_korr(ordner_, "");
        if (jetzt != gezeigt_) {
            // This also renews gezeigt_, so the dialog stays open with the file's present value
            // and a second OK can store.
            korr_zeigen(jetzt);
            platform::MsgBox(app::res_txt(txt_geaendert, app::path_join(ordner_, photo::korr_datei_name)),
                             platform::vbExclamation);
            photo::foto_korrektur(ordner_);
            return;
        }
        // The trailing space keeps the argument from being empty even when korr is, since "" is
        // what the calls that only read pass.
        const std::string wert = (vor[0]->isChecked() ? "-" : "") + platform::from_qstring(korr->text()) + " ";
        photo::foto_get_korr(ordner_, wert);
        hide();
        done(QDialog::Accepted);
    } catch (const std::exception& e) {
        platform::report_error(e, "OKButton_Click");
    }
}

void foto_korr::CancelButton_Click() {
    hide();
    done(QDialog::Rejected);
}

// Runs until trackp_MouseUp clears schritt_, which can only happen inside DoEvents; without those
// calls the loop would not end. Index 0 steps by -1, index 1 by +1. The first wait is 500 ms, so a
// short click makes a single step, later ones are 100 ms.
void foto_korr::trackp_MouseDown(int Index) {
    schritt_ = true;
    bool erster = true;
    while (schritt_) {
        draw::trackp_akt_setzen(draw::trackp_akt() + 2 * Index - 1);
        Label2->setText(q(app::res_txt(5816, draw::trackp_akt() + 1)));
        draw::auswert();
        platform::DoEvents();
        if (!schritt_) break;
        platform::Sleep(erster ? 500 : 100);
        platform::DoEvents();
        erster = false;
    }
    // The new point may have no time, or have one where the old had none.
    made_here_setzen();
}

void foto_korr::trackp_MouseUp() { schritt_ = false; }

foto_korr& foto_korr_fenster() {
    // Made on the first call, so the QApplication must exist by then. The pointer is not deleted
    // here, so no widget destructor runs during static destruction.
    static foto_korr* w = new foto_korr();
    return *w;
}

} // namespace ui

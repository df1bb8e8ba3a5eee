/*
 * Runs the dialog that picks files to open or save for waypoints, tracks and maps. The caller's
 * mode letters go into the hidden label akt, and Form_Activate fills the lists and options for
 * that mode. A change of name or format first completes sel_datei; datei_info then examines that
 * file and sets the information text, the visible options and the buttons. OK_Click leaves the
 * file in the application state and, when saving, result letters in akt. Controls signal
 * programmatic changes too, so signal blockers and a running flag keep these steps from
 * re-entering each other.
 */
#include "ui/dialogs/selfil.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "app/helpers.h"
#include "app/ini.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/karte_cal.h"
#include "formats/jobs.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/date.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/text.h"
#include "ui/base/qt_boxes.h"
#include "ui/dialogs/file_probe.h"
#include "ui/dialogs/selfold.h"

namespace ui {

namespace {

using platform::from_qstring;
using platform::to_qstring;

const std::string crlf = "\r\n";
// The lowest byte is red: 0x0000FFFF gives red 255, green 255 and blue 0, which is yellow.
constexpr uint32_t farbe_gelb = 0x0000FFFF;
// "The file is not of this type or it is damaged."
constexpr int txt_cal_beschaedigt = 2430;
// "This file was written by a newer version of the program and cannot be read."
constexpr int txt_cal_zu_neu = 2390;
constexpr uint32_t farbe_rot = 0x000000FF;

// A colour value of the form 0x00BBGGRR; values with the top bit set name a system colour,
// of which the lists use the button face.
QColor vb_farbe(uint32_t c, const QPalette& pal) {
    if (c & 0x80000000u) return pal.color(QPalette::Button);
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

// The text of a route name as the route chooser lists it.
std::string routen_name(const std::string& n) {
    // The NULs go first, because blanks standing before them could not be trimmed otherwise.
    std::string s = n;
    while (!s.empty() && s.back() == '\0') s.pop_back();
    return platform::Trim(s);
}

// Patterns for the platform dialog: each pattern also in capitals, since names on Linux
// keep their letter case.
QString qt_muster(const std::string& muster) {
    // "*.wpt; *.rte" becomes "*.wpt *.WPT *.rte *.RTE". A pattern without small letters, such as
    // "*.*", appears once.
    QStringList out;
    std::string rest = muster;
    while (!rest.empty()) {
        std::string t = platform::Trim(app::get_token(rest, ";"));
        if (t.empty()) continue;
        out << to_qstring(t);
        const std::string gross = platform::UCase(t);
        if (gross != t) out << to_qstring(gross);
    }
    return out.join(' ');
}

// Translates the dialog's request into a Qt file dialog and its answer back. The result counts as
// cancelled until the dialog was accepted with at least one file.
DurchsuchenErgebnis qt_durchsuchen(const DurchsuchenAuftrag& a) {
    // Over the window it was asked from, as a box is (at the start, before any window has
    // become active, the main window).
    QFileDialog d(box_eltern(), to_qstring(a.titel));
    d.setOption(QFileDialog::DontUseNativeDialog);
    // The program's own dialog warns before a file is replaced.
    d.setOption(QFileDialog::DontConfirmOverwrite);
    d.setAcceptMode(a.speichern ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A file to be saved need not exist yet, so saving takes any name; opening insists on existing
    // files.
    d.setFileMode(a.speichern ? QFileDialog::AnyFile : a.mehrere ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    QStringList filter;
    for (size_t i = 0; i < a.filter_namen.size(); ++i)
        filter << to_qstring(a.filter_namen[i]) + " (" + qt_muster(a.filter_muster[i]) + ")";
    if (!filter.isEmpty()) {
        d.setNameFilters(filter);
        // An index outside the list leaves the first filter selected.
        if (a.filter_index >= 0 && a.filter_index < filter.size()) d.selectNameFilter(filter[a.filter_index]);
    }
    const std::string ordner = app::file_dir(a.vorgabe);
    d.setDirectory(to_qstring(ordner));
    const std::string name = app::file_name(a.vorgabe);
    // A pattern such as "*.wp" stands in for a name when the name box was empty, and must not
    // appear as a file name.
    if (!name.empty() && name.find('*') == std::string::npos) d.selectFile(to_qstring(name));
    DurchsuchenErgebnis r;
    if (d.exec() != QDialog::Accepted) return r;
    r.abgebrochen = false;
    for (const QString& f : d.selectedFiles()) r.dateien.push_back(from_qstring(f));
    r.filter_index = static_cast<int>(filter.indexOf(d.selectedNameFilter()));
    if (r.dateien.empty()) r.abgebrochen = true;
    return r;
}

// Runs one step of the activation; a failure is reported and the next step follows.
template <typename F>
void schritt(F f) {
    // Catching here, per step, means that a failure in one step still leaves the dialog with the
    // results of the others.
    try {
        f();
    } catch (const std::exception& e) {
        platform::report_error(e, "selfil");
    }
}

// The name box: a recent file counts as chosen only when it was picked from the box's list.
// (The box itself also "activates" a line whose text equals the typed one when the typing
// ends, which would silently switch to that file and its type.)
class NamenBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    bool aus_liste() const { return aus_liste_; }
    void hidePopup() override {
        // The list is closed before the flag goes up, and the zero timer takes it down as soon as
        // control returns to the event loop. A choice signalled in between is thus known to come
        // from the list, while one raised by the Enter key on typed text is not.
        QComboBox::hidePopup();
        // The choice of a line follows right after the list closes.
        aus_liste_ = true;
        QTimer::singleShot(0, this, [this] { aus_liste_ = false; });
    }

private:
    bool aus_liste_ = false;
};

} // namespace

selfil::selfil(QWidget* parent) : QDialog(parent) {
    setObjectName("selfil");
    setModal(true);
    setWindowTitle(to_qstring("\xD6" "ffnen"));
    // Without tracking, moves arrive only while a mouse button is held. Form_MouseMove needs the
    // plain ones to take a button's hint away again.
    setMouseTracking(true);

    // Never shown: it carries the mode letters in and the result letters out.
    akt = new QLabel(this);
    akt->setObjectName("akt");
    akt->setVisible(false);
    // Also hidden; a tick asks Form_Activate to confirm the preset file without showing the
    // dialog.
    Quick = new QCheckBox(this);
    Quick->setObjectName("Quick");
    Quick->setVisible(false);

    Bezeichnung4 = new QLabel(this);
    Bezeichnung4->setObjectName("Bezeichnung4");
    {
        QPalette p = Bezeichnung4->palette();
        // The colour is only prepared here. It becomes visible when filform_Click switches on the
        // automatic background.
        p.setColor(QPalette::Window, vb_farbe(farbe_gelb, p));
        Bezeichnung4->setPalette(p);
    }
    filform = new QComboBox(this);
    filform->setObjectName("filform");
    Bezeichnung1 = new QLabel(this);
    Bezeichnung1->setObjectName("Bezeichnung1");
    auto* namen_box = new NamenBox(this);
    filnam = namen_box;
    filnam->setObjectName("filnam");
    filnam->setEditable(true);
    // No completion: a name completed to a recent file of another type would not be the
    // file the chosen type writes.
    filnam->setCompleter(nullptr);
    filnam->setInsertPolicy(QComboBox::NoInsert);
    // A fixed width, because mru_zeigen shortens the recent paths to fit it; the same holds for
    // pathnam below and pfad_anzeige.
    filnam->setFixedWidth(380);
    durch = new QPushButton(this);
    durch->setObjectName("durch");
    pathnam = new QLabel(this);
    pathnam->setObjectName("pathnam");
    pathnam->setTextFormat(Qt::PlainText);
    pathnam->setFixedWidth(480);
    beschr = new QPlainTextEdit(this);
    beschr->setObjectName("beschr");
    beschr->setReadOnly(true);
    beschr->setMinimumHeight(90);

    Ausw = new QGroupBox(this);
    Ausw->setObjectName("Ausw");
    Ausw->setMouseTracking(true);
    ausw_w = new QCheckBox(Ausw);
    ausw_wm = new QCheckBox(Ausw);
    ausw_r = new QCheckBox(Ausw);
    ausw_rm = new QCheckBox(Ausw);
    routen_m = new QListWidget(Ausw);
    routen_m->setSelectionMode(QAbstractItemView::MultiSelection);
    ausw_w->setObjectName("ausw_w");
    ausw_wm->setObjectName("ausw_wm");
    ausw_r->setObjectName("ausw_r");
    ausw_rm->setObjectName("ausw_rm");
    routen_m->setObjectName("routen_m");
    auto* ausw_layout = new QGridLayout(Ausw);
    ausw_layout->addWidget(ausw_w, 0, 0);
    ausw_layout->addWidget(ausw_wm, 0, 1);
    ausw_layout->addWidget(ausw_r, 1, 0);
    ausw_layout->addWidget(ausw_rm, 1, 1);
    ausw_layout->addWidget(routen_m, 2, 0, 1, 2);
    ausw_b = new QCheckBox(this);
    ausw_b->setObjectName("ausw_b");

    Trenn = new QComboBox(this);
    Zeitf = new QComboBox(this);
    posform = new QComboBox(this);
    GPX_Tracks = new QComboBox(this);
    Flug = new QComboBox(this);
    naml = new QComboBox(this);
    Trenn->setObjectName("Trenn");
    Zeitf->setObjectName("Zeitf");
    posform->setObjectName("posform");
    GPX_Tracks->setObjectName("GPX_Tracks");
    Flug->setObjectName("Flug");
    naml->setObjectName("naml");
    // The option lists are refilled in the other language and with the receiver's name
    // length: each takes the width of its longest entry every time, not only at its first
    // showing.
    for (QComboBox* c : {Trenn, Zeitf, posform, GPX_Tracks, Flug, naml})
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    for (size_t i = 0; i < OK.size(); ++i) {
        OK[i] = new QPushButton(this);
        OK[i]->setObjectName(QString("OK_%1").arg(i));
        // Only the probe chooses the default button; focus does not move it.
        OK[i]->setAutoDefault(false);
        // The filter reports the pointer entering a button and the button getting the focus, both
        // of which show its hint.
        OK[i]->installEventFilter(this);
        connect(OK[i], &QPushButton::clicked, this, [this, i] { OK_Click(static_cast<int>(i)); });
    }
    durch->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(Bezeichnung4, 0, 0);
    grid->addWidget(filform, 0, 1, 1, 2);
    grid->addWidget(Bezeichnung1, 1, 0);
    grid->addWidget(filnam, 1, 1);
    grid->addWidget(durch, 1, 2);
    grid->addWidget(pathnam, 2, 1, 1, 2);
    // The information box takes the selection frame's place while the frame is hidden.
    auto* mitte = new QHBoxLayout;
    mitte->addWidget(beschr, 1);
    mitte->addWidget(Ausw);
    auto* optionen = new QHBoxLayout;
    optionen->addWidget(ausw_b);
    for (QComboBox* c : {Trenn, Zeitf, posform, GPX_Tracks, Flug, naml}) optionen->addWidget(c);
    optionen->addStretch();
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    for (QPushButton* b : OK) knoepfe->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(mitte);
    layout->addLayout(optionen);
    layout->addLayout(knoepfe);

    // Both choosers are held as function objects, so that they can be exchanged; durch_Click copes
    // with an empty one.
    durchsuchen = qt_durchsuchen;
    ordnerwahl = [](const std::string& ext, const std::string& start) { return selfold_waehlen(ext, start); };

    // This signal also comes when the program changes the selection, so code that refills the list
    // blocks it first.
    connect(filform, &QComboBox::currentIndexChanged, this, [this](int) { filform_Click(); });
    connect(filnam, &QComboBox::editTextChanged, this, [this](const QString&) { filnam_Change(); });
    connect(filnam, &QComboBox::activated, this, [this, namen_box](int i) {
        if (namen_box->aus_liste()) filnam_Click(i);
    });
    filnam->installEventFilter(this);
    // Key presses go to the line edit inside the box while the user types, so both objects are
    // watched.
    if (filnam->lineEdit()) filnam->lineEdit()->installEventFilter(this);
    Ausw->installEventFilter(this);
    connect(durch, &QPushButton::clicked, this, &selfil::durch_Click);
    // toggled also fires when the dialog sets a box itself.
    for (QCheckBox* c : {ausw_w, ausw_wm, ausw_r, ausw_rm})
        connect(c, &QCheckBox::toggled, this, [this](bool) { datei_info(); });
}

// --- Loading and activation ---

void selfil::Form_Load() {
    try {
        if (QScreen* s = QApplication::primaryScreen()) {
            // The size must be settled before it is used for centring; otherwise the window would
            // be centred by a provisional one.
            adjustSize();
            const QRect r = s->geometry();
            move(r.left() + (r.width() - width()) / 2, r.top() + (r.height() - height()) / 2);
        }
        // Fills the option lists, which must have their entries before the stored indexes below
        // can be checked against their counts.
        texte_setzen();

        const FileOpt o = file_opt_lesen(app::ini_read("Main", "File_opt"));
        // The order must match the one in which OK_Click writes these values, since they are
        // stored without names.
        QComboBox* listen[] = {Trenn, Zeitf, posform, GPX_Tracks, Flug};
        for (size_t i = 0; i < o.size(); ++i) {
            // A stored index that the list does not have selects the first entry, as a missing
            // key does; so does -1 (no entry) in a list that has entries.
            const int v = o[i];
            listen[i]->setCurrentIndex(v >= 0 && v < listen[i]->count() ? v : 0);
        }
        optionen_merken();
    } catch (const std::exception& e) {
        platform::report_error(e, "selfil.Form_Load");
    }
}

// Runs at loading and again at each change of language, so it may replace texts but must not lose
// what the user has chosen.
void selfil::texte_setzen() {
    Bezeichnung4->setText(to_qstring(app::res_txt(3460)));
    Bezeichnung1->setText(to_qstring(app::res_txt(3490)));
    durch->setText(to_qstring(app::res_txt(3390)));
    durch->setToolTip(to_qstring(app::res_txt(3391)));
    OK[0]->setText(to_qstring(app::res_txt(30)));
    OK[1]->setText(to_qstring(app::res_txt(2350)));
    OK[2]->setText(to_qstring(app::res_txt(3430)));
    OK[3]->setText(to_qstring(app::res_txt(3410)));
    Ausw->setTitle(to_qstring(app::res_txt(3440)));
    ausw_w->setText(to_qstring(app::res_txt(260)));
    ausw_wm->setText(to_qstring(app::res_txt(3450)));
    ausw_r->setText(to_qstring(app::res_txt(1450)));
    ausw_rm->setText(to_qstring(app::res_txt(3450)));
    ausw_b->setText(to_qstring(app::res_txt(3420)));

    // The option lists keep the entry chosen in them.
    auto fuellen = [](QComboBox* c, const std::vector<std::string>& eintraege) {
        // Clearing the list drops its selection, hence the index is kept and set again. At the
        // first filling it is -1 and the list picks its own first entry.
        const int wahl = c->currentIndex();
        c->clear();
        for (const std::string& e : eintraege) c->addItem(to_qstring(e));
        if (wahl >= 0 && wahl < c->count()) c->setCurrentIndex(wahl);
    };
    // Choices are stored and handed to the writing job as indexes, so the entries of these lists
    // must keep their order.
    fuellen(Trenn, {app::res_txt(3610, app::res_txt(3620)), app::res_txt(3610, ";"),
                    app::res_txt(3610, ",")});
    fuellen(Zeitf, {app::res_txt(3621), app::res_txt(3622)});
    fuellen(posform, {"+ddd.ddddd\xB0", "hddd.ddddd\xB0", "hddd\xB0mm.mmm'", "hddd\xB0mm'ss.s\""});
    fuellen(GPX_Tracks, {app::res_txt(3605), app::res_txt(3606)});
    fuellen(Flug, {app::res_txt(3607), app::res_txt(3608), app::res_txt(3609)});
}

// Remembers which text number the caption came from, so that sprache_geaendert can show it in
// another language. Any other caption gives 0 and stays as it was passed.
void selfil::titel_setzen(const std::string& caption) {
    // The captions of the open and save commands of the waypoint and track files.
    titel_nr_ = 0;
    for (int n : {1300, 1950, 1810, 6410})
        if (app::res_txt(n) == caption) titel_nr_ = n;
    setWindowTitle(to_qstring(caption));
}

void selfil::sprache_geaendert() {
    texte_setzen();
    if (titel_nr_ > 0) setWindowTitle(to_qstring(app::res_txt(titel_nr_)));
    // A hidden dialog needs no more than this, as Form_Activate refills its lists at the next
    // showing.
    if (!isVisible()) return;
    // The open dialog: its format list and the file's description in the new language.
    const std::string modus = from_qstring(akt->text());
    const char art = selfil_art(modus);
    if (art == 'W' || art == 'T') {
        // Refilling changes the selection several times, and each change would otherwise run
        // filform_Click on a half-filled list.
        const QSignalBlocker still(filform);
        const int wahl = filform->currentIndex();
        filform_fuellen(modus);
        if (wahl >= 0 && wahl < filform->count()) filform->setCurrentIndex(wahl);
    }
    Bezeichnung1->setText(to_qstring(app::res_txt(sel_ordnerwahl ? 6577 : 3490)));
    datei_info();
}

// Adds a line to the format list and, when it has a pattern, to the browse filters as well.
// filter_von_eintrag_ grows by one for each line, with the filter's index or -1, so it stays
// parallel to the list and can be used with a row number.
void selfil::filter_eintrag(const std::string& text, int item_nummer, bool mit_filter) {
    filform->addItem(to_qstring(filter_anzeige(text)), item_nummer > 0 ? item_nummer : 0);
    if (mit_filter) {
        filter_von_eintrag_.push_back(static_cast<int>(filter_namen_.size()));
        filter_namen_.push_back(platform::Trim(text.substr(0, text.find('*'))));
        filter_muster_.push_back(filter_muster(text));
    } else {
        filter_von_eintrag_.push_back(-1);
    }
}

// Builds the list in this order: the own type, the foreign formats by preference, then an extra
// entry if there is one. Unless all formats are asked for, the foreign ones stop after two and a
// line for more follows. The order 3, 1, 4, 2, 5 thus gives own, 3, 1, more, extra, with the
// filter indexes 0, 1, 2, -1, 3.
void selfil::filform_fuellen(const std::string& modus) {
    filform->clear();
    filter_namen_.clear();
    filter_muster_.clear();
    filter_von_eintrag_.clear();
    const char art = selfil_art(modus);
    const int count = selfil_anzahl(modus);
    format_folge = format_reihenfolge(modus, count);
    filter_eintrag(selfil_eigener_typ(art), 0);
    int hinzu = 0;
    for (int n : format_folge_zahlen(format_folge)) {
        // The preference order may hold numbers that this mode does not have; they are passed
        // over.
        if (n < 1 || n > count) continue;
        filter_eintrag(selfil_eintrag(modus, n), n);
        ++hinzu;
        if (hinzu == 2 && !alle_formate) {
            filter_eintrag(app::res_txt(3461), mehr_formate_nr, false);
            break;
        }
    }
    const std::string extra = selfil_extra(modus, user_form_wert);
    if (!extra.empty()) filter_eintrag(extra, 0);
}

// Prepares the dialog for the mode in akt. It runs at each showing and once more when the user
// asks for more formats, so it must reset what the previous run left. Later steps rely on sel_art,
// sel_speichern and sel_ordnerwahl, which the fourth step sets.
void selfil::Form_Activate() {
    std::string modus;
    QSignalBlocker sperre_filform(filform);
    schritt([&] {
        filform->clear();
        filnam->setEditText(QString());
        pathnam->clear();
    });
    schritt([&] {
        if (!aktiviert_) {
            // Read at the first activation only; later showings use the kept value.
            user_form_wert = user_form_lesen();
            aktiviert_ = true;
        }
    });
    schritt([&] {
        filform->clear();
        filter_namen_.clear();
        filter_muster_.clear();
        filter_von_eintrag_.clear();
        mru_pos = 0;
        sel_ordnerwahl = false;
        modus = from_qstring(akt->text());
    });
    const char art = selfil_art(modus);
    schritt([&] {
        if (art == 'W' || art == 'T') {
            // The file the current list came from. datei_info compares the chosen path with it to
            // tell saving the own file from replacing another one.
            sel_vorgabe = art == 'W' ? model::state().wayp_datei : app::state().track_datei;
            filform_fuellen(modus);
            const std::string& fmt = art == 'W' ? model::state().wayp_format : app::state().track_format;
            // Looks the preset format up by its key rather than by the displayed text; -1 means it
            // is not in the list.
            auto eintrag_von = [&]() {
                for (int i = 0; i < filform->count(); ++i)
                    if (format_schluessel(from_qstring(filform->itemText(i))) == fmt) return i;
                return -1;
            };
            int wahl = eintrag_von();
            if (wahl < 0 && !fmt.empty() && !alle_formate) {
                // A preset format beyond the preferred entries (a file handed over from
                // outside): every format is offered, so that its entry can be chosen.
                alle_formate = true;
                filform_fuellen(modus);
                wahl = eintrag_von();
                // Not even the full list has the format, so the short list comes back and the own
                // type is selected below.
                if (wahl < 0) {
                    alle_formate = false;
                    filform_fuellen(modus);
                }
            }
            filform->setCurrentIndex(wahl < 0 ? 0 : wahl);
            sel_art = std::string(1, art);
            sel_speichern = selfil_speichern(modus);
        } else if (art == 'K') {
            // Depending on this setting, the user picks a folder of maps instead of a single map
            // file.
            sel_ordnerwahl = app::state().zeich_einst.zeich_st.zeigen_k_best.value == 1;
            filter_eintrag(app::res_txt(3624, draw::karte_bild_muster()), 0);
            // The first filter also shows the calibration files.
            filter_muster_.back() += ";*.cal";
            filter_eintrag(app::res_txt(3625, "*.cal"), 0);
            filform->setCurrentIndex(0);
            sel_art = "K";
            sel_speichern = false;
        }
    });
    schritt([&] {
        Bezeichnung1->setText(to_qstring(app::res_txt(sel_ordnerwahl ? 6577 : 3490)));
        // Maps offer no choice of format. Their list is still filled, because the browse dialog
        // takes its filters from it.
        Bezeichnung4->setVisible(sel_art != "K");
        filform->setVisible(sel_art != "K");
    });
    schritt([&] {
        mru_liste = mru_lesen(sel_art.empty() ? 'W' : sel_art[0], sel_ordnerwahl);
        mru_zeigen();
        // The full list is meant for one activation; the next one starts with the short list
        // again.
        alle_formate = false;
    });
    // The entry chosen above takes effect through its click handling.
    sperre_filform.unblock();
    // Blocked signals are dropped and not delivered later, so the handler has to be called by
    // hand.
    schritt([&] { filform_Click(); });
    schritt([&] {
        pfad_setzen(app::state().job_datei);
        datei_info();
    });
    schritt([&] {
        Ausw->setVisible(sel_art == "W" && sel_speichern);
        ausw_b->setVisible(sel_art == "T" && sel_speichern);
        const app::AppState& st = app::state();
        // Saving a marked part of a track makes sense only when a range has been marked.
        ausw_b->setEnabled(st.mark_von >= 0 && st.mark_bis > 0);
    });
    schritt([&] {
        if (!sel_speichern) return;
        // Saving starts with everything chosen and no narrowing, which is the state alles_gewaehlt
        // tests for. Setting the boxes can already run datei_info, so the texts follow along.
        ausw_w->setChecked(true);
        ausw_r->setChecked(true);
        ausw_wm->setChecked(false);
        ausw_rm->setChecked(false);
        ausw_b->setChecked(false);
        routen_m->clear();
        const model::ModelState& m = model::state();
        // route_max is the highest index, not a count, so the loop includes it; a value of -1
        // means no routes. The selection string may be shorter than the route list, and routes
        // beyond its end are left unselected.
        for (int32_t i = 0; i <= m.route_max && i < static_cast<int32_t>(m.route.size()); ++i) {
            auto* item = new QListWidgetItem(to_qstring(routen_name(m.route[static_cast<size_t>(i)].name)), routen_m);
            item->setSelected(static_cast<size_t>(i) < m.route_auswahl.size() &&
                              m.route_auswahl[static_cast<size_t>(i)] == '1');
        }
    });
    schritt([&] {
        if (Quick->isChecked()) {
            // The tick is used up here, so that it does not confirm the next dialog as well. If
            // the preset file cannot be confirmed, the dialog is shown normally.
            Quick->setChecked(false);
            if (OK[0]->isEnabled()) OK_Click(0);
        } else {
            filnam->setFocus();
            // Puts the caret behind the name without selecting it, so the first key does not erase
            // the preset.
            if (filnam->lineEdit()) filnam->lineEdit()->end(false);
        }
    });
    // The second entry exists only if the receiver takes more than 6 characters: a length of 10
    // gives the entries 6 and 10, a length of 6 just the first. An earlier choice of the second is
    // kept while there is one.
    schritt([&] {
        const int vorher = naml->currentIndex();
        naml->clear();
        naml->addItem(to_qstring(app::res_txt(1435) + ": 6"));
        naml->setCurrentIndex(0);
        const int16_t len = app::state().gps_name_len;
        if (len > 6) naml->addItem(to_qstring(app::res_txt(1435) + ": " + std::to_string(len)));
        if (vorher == 1 && naml->count() > 1) naml->setCurrentIndex(1);
        app::state().selfil.naml = static_cast<int16_t>(naml->currentIndex());
    });
}

// Loads once, then activates at each call. beendet_ must be cleared before Form_Activate, because
// a quick confirmation in there calls OK_Click, and exec must then be left out.
void selfil::Show_Modal() {
    if (!geladen_) {
        Form_Load();
        geladen_ = true;
    }
    beendet_ = false;
    sel_hinweis = 0;
    Form_Activate();
    if (!beendet_) exec();
}

// --- Small helpers ---

std::string selfil::filnam_text() const {
    return from_qstring(filnam->currentText());
}

// Gives 0 for the own type and the extra entry, the format's number for a foreign format,
// mehr_formate_nr for the line offering more, and -1 for a row outside the list.
int selfil::filform_item(int i) const {
    if (i < 0 || i >= filform->count()) return -1;
    return filform->itemData(i).toInt();
}

std::string selfil::filform_text() const {
    return from_qstring(filform->currentText());
}

std::string selfil::format_key() const {
    return format_schluessel(filform_text());
}

// True when both kinds are to be written and neither is narrowed down. Only then does saving to
// the own file keep the whole list, which the default button and the warning depend on.
bool selfil::alles_gewaehlt() const {
    return ausw_w->isChecked() && !ausw_wm->isChecked() && ausw_r->isChecked() && !ausw_rm->isChecked();
}

void selfil::beschr_farbe(uint32_t farbe) {
    QPalette p = beschr->palette();
    p.setColor(QPalette::Base, vb_farbe(farbe, p));
    beschr->setPalette(p);
}

// Copies the choices into two places: the application state, and the part of them that the writing
// job reads.
void selfil::optionen_merken() {
    app::AppState::SelfilOptionen& o = app::state().selfil;
    o.Trenn = static_cast<int16_t>(Trenn->currentIndex());
    o.Zeitf = static_cast<int16_t>(Zeitf->currentIndex());
    o.posform = static_cast<int16_t>(posform->currentIndex());
    o.GPX_Tracks = static_cast<int16_t>(GPX_Tracks->currentIndex());
    o.Flug = static_cast<int16_t>(Flug->currentIndex());
    o.naml = static_cast<int16_t>(naml->currentIndex());
    o.filform = filform_text();
    // The writing job reads the options and the chosen routes of the file dialog.
    formats::OptionenState& f = formats::state().selfil;
    f.Trenn = o.Trenn;
    f.Zeitf = o.Zeitf;
    f.naml = o.naml;
    f.posform = o.posform;
    // Rebuilt from nothing, one flag per list row; the rows were added in the order of the routes,
    // so the row number is the route's index.
    f.routen_m.clear();
    for (int i = 0; i < routen_m->count(); ++i) f.routen_m.push_back(routen_m->item(i)->isSelected());
}

// Refills the drop-down list of recent files while keeping what stands in the edit line. The lines
// are shortened for display, so filnam_Click goes back to mru_liste by row and never reads a path
// from the box.
void selfil::mru_zeigen() {
    const QSignalBlocker sperre(filnam);
    const QString text = filnam->currentText();
    filnam->clear();
    const QFontMetrics fm(filnam->font());
    const int breite = filnam->width();
    for (const std::string& e : mru_liste) {
        // The first empty entry ends the list. Rows in the box and indexes in mru_liste therefore
        // stay the same.
        if (e.empty()) break;
        std::string zeile = mru_pfad(e);
        if (sel_ordnerwahl) zeile = app::file_dir(zeile);
        zeile = pfad_kuerzen(
            zeile, [&](const std::string& s) { return fm.horizontalAdvance(to_qstring(s)); }, breite);
        filnam->addItem(to_qstring(zeile));
    }
    // Without a selected row the edit line is emptied, which is why the saved text is put back
    // after this and not before.
    filnam->setCurrentIndex(-1);
    filnam->setEditText(text);
}

// --- File name and path ---

void selfil::karte_bild_suchen() {
    try {
        // The ui:: prefix is needed to reach the free function, as the plain name would find this
        // method.
        sel_datei = ui::karte_bild_suchen(sel_art.empty() ? 'W' : sel_art[0], sel_ordner, filnam_text(),
                                          filform_text());
    } catch (const std::exception&) {
        // a name that cannot be completed stays as it is
    }
}

void selfil::pfad_setzen(const std::string& pfad) {
    const std::string p = pfad_nul_ersetzen(pfad);
    // Must be set before the name box, whose change handler completes the typed name with this
    // folder.
    sel_ordner = app::file_dir(p);
    const QString neu = to_qstring(sel_ordnerwahl ? sel_ordner : app::file_name(p));
    const bool gleich = neu == filnam->currentText();
    filnam->setEditText(neu);
    if (gleich) filnam_Change(); // the same text raises no change of its own
    if (sel_ordnerwahl) {
        // In folder mode the handler has just completed the folder's name as if it were a file, so
        // the full path is put in its place.
        sel_datei = platform::Trim(p);
        pathnam->clear();
    } else {
        pfad_anzeige();
    }
}

void selfil::pfad_anzeige() {
    // A full path typed into the name box needs no folder line.
    if (!filnam_text().empty() && filnam_text()[0] == '/') {
        pathnam->clear();
        return;
    }
    // Shortens the folder by measured text width, so the result fits the label whatever the font.
    const QFontMetrics fm(pathnam->font());
    pathnam->setText(to_qstring(pfad_kuerzen(
        sel_ordner, [&](const std::string& s) { return fm.horizontalAdvance(to_qstring(s)); },
        pathnam->width())));
}

void selfil::filnam_Change() {
    // Comes first, because datei_info examines sel_datei and would otherwise judge the previous
    // file.
    karte_bild_suchen();
    datei_info();
}

// Takes over a recent file by its row, from the drop-down list or the arrow keys: first its
// format, then its path, then the displayed name. Rows without an entry are ignored.
void selfil::filnam_Click(int index) {
    if (index < 0 || index >= static_cast<int>(mru_liste.size()) || mru_liste[static_cast<size_t>(index)].empty())
        return;
    const std::string eintrag = mru_liste[static_cast<size_t>(index)];
    mru_pos = index;
    const std::string key = mru_format(eintrag);
    auto suchen = [&]() {
        // The line offering more formats is skipped, as selecting it would activate the whole
        // dialog again.
        for (int i = 0; i < filform->count(); ++i)
            if (filform_item(i) != mehr_formate_nr && format_schluessel(from_qstring(filform->itemText(i))) == key)
                return i;
        return -1;
    };
    int i = suchen();
    if (i < 0 && !key.empty() && (sel_art == "W" || sel_art == "T")) {
        // The file's type is not in the short list: the full list is shown, so that the
        // recent file keeps its own type instead of being renamed to the chosen one.
        const QSignalBlocker sperre(filform);
        const int vorher = filform->currentIndex();
        // Raised only for this one filling, so a later activation starts with the short list.
        alle_formate = true;
        filform_fuellen(from_qstring(akt->text()));
        alle_formate = false;
        filform->setCurrentIndex(vorher >= 0 && vorher < filform->count() ? vorher : 0);
        i = suchen();
    }
    // Selecting the format runs filform_Click, which completes the old name under the new type.
    // The recent file's path is therefore set afterwards.
    if (i >= 0) filform->setCurrentIndex(i);
    sel_datei = mru_pfad(eintrag);
    sel_ordner = app::file_dir(sel_datei);
    {
        // The handler is held back while the name changes, and its two steps follow explicitly
        // below with the folder line between them.
        const QSignalBlocker sperre(filnam);
        filnam->setEditText(to_qstring(app::file_name(sel_datei)));
    }
    // The name box now shows the file's name; the path is completed from it as after typing.
    karte_bild_suchen();
    pfad_anzeige();
    datei_info();
}

// Walks through the recent files and stops at both ends: with three lines, Down does nothing at
// position 2 and Up does nothing at position 0.
void selfil::filnam_KeyDown(int key) {
    if (key == Qt::Key_Up && mru_pos > 0)
        filnam_Click(mru_pos - 1);
    else if (key == Qt::Key_Down && mru_pos < filnam->count() - 1)
        filnam_Click(mru_pos + 1);
}

void selfil::filform_Click() {
    const int i = filform->currentIndex();
    if (i < 0) return;
    if (filform_item(i) == mehr_formate_nr) {
        // Asks the activation for the full list. It selects a real format and runs this method for
        // it, so nothing is left to do here afterwards.
        alle_formate = true;
        Form_Activate();
        filform->setFocus();
        return;
    }
    // Turns the row of the list into the index of the browse filter. The two differ below the line
    // for more formats, which has no filter.
    filter_index_ = i < static_cast<int>(filter_von_eintrag_.size()) ? filter_von_eintrag_[static_cast<size_t>(i)] : -1;
    // The yellow caption marks a foreign file type.
    Bezeichnung4->setAutoFillBackground(!(sel_art == "K" || i == 0));
    // The format can decide the ending of the completed name, so a new format needs a new
    // sel_datei before the file is examined.
    karte_bild_suchen();
    datei_info();
}

// --- The information box ---

void selfil::datei_info() {
    // The code below ticks boxes whose toggled signal calls this method again; the flag ends such
    // nested calls at once.
    if (info_laeuft_) return;
    info_laeuft_ = true;
    try {
        pfad_anzeige();
        // Starts from the normal list colour, since a hint or an earlier warning may have left
        // another one.
        beschr_farbe(app::state().liste_farbe);
        uint32_t farbe = app::state().liste_farbe;
        const std::string eintrag = filform_text();
        const char art = sel_art.empty() ? 0 : sel_art[0];
        std::string t;
        if (sel_speichern && art == 'W' && ausw_w->isChecked() && ausw_r->isChecked()) {
            // These exports write waypoints and routes into two files.
            if (eintrag_enthaelt(eintrag, "OziExplorer") || eintrag_enthaelt(eintrag, "PCX5"))
                t = app::res_txt(3500, ".wpt", ".rte") + crlf;
            else if (eintrag_enthaelt(eintrag, "TerrainNavigator"))
                t = app::res_txt(3500, ".mxf", ".rxf") + crlf;
        }
        if (sel_datei.empty()) {
            sel_vorhanden = false;
        } else {
            // In folder mode the folder stands for a file in it: the first .cal found, else the
            // first .map, else the folder itself. A folder with a.map and b.cal thus gives b.cal.
            if (sel_ordnerwahl && art == 'K') {
                const std::string ordner = app::file_dir(sel_datei);
                sel_datei = ordner;
                std::string cal, map;
                for (const platform::DirEntry& e : platform::list_dir(ordner)) {
                    if (e.is_dir) continue;
                    const std::string ext = platform::LCase(app::file_ext(e.name));
                    if (ext == ".cal" && cal.empty()) cal = e.name;
                    if (ext == ".map" && map.empty()) map = e.name;
                }
                if (!cal.empty())
                    sel_datei = app::path_join(ordner, cal);
                else if (!map.empty())
                    sel_datei = app::path_join(ordner, map);
            }
            sel_vorhanden = false;
            const std::string s = platform::Trim(sel_datei);
            // Unfinished names and lists of several files joined by "|" are not looked up on the
            // disk and count as not existing.
            if (!s.empty() && !s.ends_with('.') && !s.ends_with(':') && !s.ends_with('/') &&
                s.find('|') == std::string::npos)
                sel_vorhanden = app::datei_existiert(sel_datei);
            // A calibration that is missing under .cal also counts as present when a .map of the
            // same name lies beside it.
            if (!sel_vorhanden && app::file_ext(sel_datei) == ".cal")
                sel_vorhanden = app::datei_existiert(ohne_endung(sel_datei) + ".map");
            const std::string name = app::file_name(sel_datei);
            if (sel_vorhanden) {
                const std::string klein = platform::LCase(sel_datei);
                // Only the own formats have a title that can be read here. An existing file of
                // another type is described by its name and date alone.
                if (art == 'W' && (klein.ends_with(".wpb") || klein.ends_with(".wp"))) {
                    KopfTitel k = wp_titel_lesen(sel_datei);
                    if (k.magie) t = k.titel;
                } else if (art == 'T' && (klein.ends_with(".t") || klein.ends_with(".tb"))) {
                    KopfTitel k = track_titel_lesen(sel_datei);
                    if (k.magie) t = k.titel;
                }
                if (art == 'K') {
                    if (sel_ordnerwahl) {
                        t = app::res_txt(3602);
                    } else {
                        // The calibration is expected beside the picture under the same name:
                        // plan.png goes with plan.cal.
                        const std::string cal = ohne_endung(sel_datei) + ".cal";
                        const bool cal_da = app::datei_existiert(cal);
                        // Empty in two cases, when there is no calibration file and when its
                        // header is not recognised; cal_da tells them apart below.
                        const auto kopf = cal_da ? draw::cal_kopf_lesen(cal) : std::nullopt;
                        if (kopf && kopf->zu_neu) {
                            // Too new to read: what the reader says when the map is drawn.
                            t = crlf + cal + crlf + app::res_txt(txt_cal_zu_neu);
                            farbe = farbe_gelb;
                        } else if (cal_da && !kopf) {
                            // No header this program wrote: opening it says what is wrong.
                            t = crlf + app::res_txt(txt_cal_beschaedigt);
                            farbe = farbe_gelb;
                        } else if (cal_da) {
                            const auto bild = platform::file_mtime(sel_datei);
                            const auto kal = platform::file_mtime(cal);
                            // A picture changed after its calibration is marked in yellow. If
                            // either time cannot be read, the calibration counts as up to date.
                            if (bild && kal && *bild > *kal) {
                                t = crlf + app::res_txt(3520);
                                farbe = farbe_gelb;
                            } else {
                                t = crlf + app::res_txt(3530);
                            }
                            t += crlf + cal_titel_lesen(cal);
                        } else {
                            // Without a .cal file a .map beside the picture chooses the text, but
                            // the yellow marking is the same for both.
                            t = app::res_txt(app::datei_existiert(ohne_endung(sel_datei) + ".map") ? 3539 : 3540);
                            farbe = farbe_gelb;
                        }
                    }
                }
            } else if (sel_speichern) {
                if (sel_datei.find('|') != std::string::npos)
                    t = app::res_txt(3572);
                else
                    t += app::res_txt(3571, name);
            }
            // Tested a second time because this part puts the name in front of the text that the
            // branches above have composed.
            if (sel_vorhanden) {
                if (art == 'W' || art == 'T') {
                    std::string datum;
                    if (auto m = platform::file_mtime(sel_datei))
                        datum = datei_datum_teil(*m, platform::NowLocal(), app::res_txt(3550), app::res_txt(3560));
                    std::string zeile;
                    // When saving, the line reads differently for the own file and for another
                    // existing one; when opening, the bare name is enough.
                    if (sel_speichern)
                        zeile = app::res_txt(sel_datei == sel_vorgabe ? 3580 : 3570, name);
                    else
                        zeile = name;
                    t = zeile + datum + crlf + t;
                } else if (art == 'K' && !sel_ordnerwahl) {
                    t = name + " " + t;
                }
            }
        }
        beschr->setPlainText(to_qstring(t));
        beschr_farbe(farbe);
        // With nothing typed or nothing to say, the box disappears instead of standing empty.
        beschr->setVisible(!filnam_text().empty() && !t.empty());

        const bool eigener_typ = filform->currentIndex() == 0;
        if (sel_speichern) {
            // For these formats the route boxes are hidden and waypoints are ticked, so that there
            // is still something to write.
            const bool mit_routen = !(eintrag_enthaelt(eintrag, "Garlink") || eintrag_enthaelt(eintrag, "Fugawi") ||
                                      eintrag_enthaelt(eintrag, "StreetAtlas"));
            ausw_r->setVisible(mit_routen);
            ausw_rm->setVisible(mit_routen);
            if (!mit_routen) ausw_w->setChecked(true);
            Trenn->setVisible(eintrag_enthaelt(eintrag, "PELmoro Text"));
            Zeitf->setVisible(eintrag_enthaelt(eintrag, "PELmoro Text"));
            posform->setVisible(eintrag_enthaelt(eintrag, "PCX5"));
            Flug->setVisible(art == 'T' && eintrag_enthaelt(eintrag, "Google"));
            naml->setVisible(art == 'W' && app::state().gps_name_len > 6 && eintrag_enthaelt(eintrag, "PCX5"));
            // A narrowing box ticks the main box it belongs to. Unticking the routes while their
            // narrowing box is still ticked therefore brings them straight back.
            if (ausw_rm->isChecked()) ausw_r->setChecked(true);
            if (ausw_wm->isChecked()) ausw_w->setChecked(true);
            routen_m->setEnabled(ausw_r->isChecked() && ausw_rm->isChecked());
            // At least one kind stays chosen: unticking waypoints while routes are off ticks
            // waypoints again.
            if (!ausw_r->isChecked()) ausw_w->setChecked(true);
            // Names on Linux keep their letter case: only the same path is the list's own file.
            sel_eigene = sel_datei == sel_vorgabe;
            OK[0]->setEnabled(!app::file_name(sel_datei).empty() && sel_datei.find('|') == std::string::npos &&
                              !filnam_text().empty());
            // The caption changes when an existing file other than the own one would be replaced.
            OK[0]->setText(to_qstring(app::res_txt(sel_vorhanden && !sel_eigene ? 3590 : 360)));
            OK[2]->setVisible((sel_vorhanden && (eigener_typ || eintrag_enthaelt(eintrag, "GPS") ||
                                                 eintrag_enthaelt(eintrag, "Google"))) ||
                              (sel_datei.find('|') != std::string::npos && art == 'W' && eigener_typ));
            OK[3]->setVisible(art == 'W' && eigener_typ && sel_vorhanden);
            // Enter confirms only where no other file is at stake: a file that does not exist yet,
            // or the own file with everything chosen. In the remaining cases the button has to be
            // pressed deliberately.
            OK[0]->setDefault((alles_gewaehlt() && sel_eigene) || !sel_vorhanden);
        } else {
            for (QComboBox* c : {Flug, Trenn, Zeitf, posform, naml}) c->setVisible(false);
            const std::string name = app::file_name(sel_datei);
            // Opening needs an existing file. For waypoints and tracks a name whose base is "*" or
            // a list of several files will do as well, though neither passes the check for
            // existence.
            OK[0]->setEnabled(sel_vorhanden ||
                              ((art == 'W' || art == 'T') &&
                               (app::file_base(name) == "*" || sel_datei.find('|') != std::string::npos)));
            OK[0]->setText(to_qstring(app::res_txt(350)));
            OK[0]->setDefault(true);
            OK[2]->setVisible(false);
            OK[3]->setVisible(false);
        }
        GPX_Tracks->setVisible(art == 'T' && eintrag_enthaelt(eintrag, "GPS"));
    } catch (const std::exception&) {
        // A file that cannot be read cannot be confirmed.
        OK[0]->setEnabled(false);
    }
    // Reached after a caught failure too. If the flag stayed set, the information box would never
    // be updated again.
    info_laeuft_ = false;
}

// --- Buttons ---

void selfil::OK_MouseMove(int index) {
    // sel_hinweis holds the button's index plus 1, with 0 for no hint: the first button gives 1. A
    // second event for the same button, such as focus after entering, changes nothing.
    if (sel_hinweis == index + 1) return;
    sel_hinweis = index + 1;
    const std::string name = app::file_name(sel_datei);
    const bool mehrere = sel_datei.find('|') != std::string::npos;
    std::string t;
    uint32_t farbe = farbe_gelb;
    if (index == 0 && sel_speichern) {
        // Writing only a part over the own file would lose the rest of it, so this case gets a
        // warning of its own.
        const bool teil = sel_art == "W" ? !alles_gewaehlt() : ausw_b->isChecked();
        if (sel_eigene && teil)
            t = app::res_txt(3680) + crlf + app::res_txt(3690, name);
        else if (!sel_eigene && sel_vorhanden)
            t = app::res_txt(3680) + crlf + app::res_txt(3700, name);
        farbe = farbe_rot;
    } else if (index == 2) {
        if (sel_art == "W")
            t = mehrere ? app::res_txt(3630) : app::res_txt(3640, name);
        else if (sel_art == "T")
            t = app::res_txt(3650, name);
    } else if (index == 3) {
        t = mehrere ? app::res_txt(3660) : app::res_txt(3670, name);
    }
    // No hint applies, so the file's description stays in the box.
    if (t.empty()) return;
    beschr->setPlainText(to_qstring(t));
    beschr_farbe(farbe);
    beschr->setVisible(true);
}

// Takes a button's hint away once the pointer has left the buttons, by having datei_info write the
// normal text again. The test keeps this from happening on each mouse move.
void selfil::Form_MouseMove() {
    if (sel_hinweis == 0) return;
    sel_hinweis = 0;
    datei_info();
}

// Ends the dialog for all four buttons. Index 1 cancels and leaves an empty job_datei; the others
// hand over the chosen file, and when saving the index goes into the result letters. The option
// and format settings are stored in either case, after cancelling too.
void selfil::OK_Click(int index) {
    // Read before the result letters replace it, because the stored format order is kept under the
    // original mode.
    const std::string modus = from_qstring(akt->text());
    app::AppState& st = app::state();
    // Forgets a file still pending from an earlier save, so that a later report of a written file
    // cannot be credited to it.
    mru_offen_art = 0;
    if (index == 1) {
        st.job_datei.clear();
    } else {
        if (sel_speichern) {
            AuswahlWerte a;
            a.ausw_w = ausw_w->isChecked();
            a.ausw_wm = ausw_wm->isChecked();
            a.ausw_r = ausw_r->isChecked();
            a.ausw_rm = ausw_rm->isChecked();
            a.ausw_b = ausw_b->isChecked();
            akt->setText(to_qstring(ergebnis_buchstaben(sel_art.empty() ? 0 : sel_art[0], a, index)));
            if (sel_art == "W") {
                model::ModelState& m = model::state();
                std::string auswahl;
                for (int32_t i = 0; i <= m.route_max; ++i) {
                    // A row that does not exist counts as not selected. The string gets one
                    // character per route: with route_max 2 and only the middle route selected it
                    // is "010".
                    QListWidgetItem* item = routen_m->item(i);
                    auswahl += item && item->isSelected() ? '1' : '0';
                }
                m.route_auswahl = auswahl;
            }
        }
        st.job_datei = sel_datei;
        const char art = sel_art.empty() ? 'W' : sel_art[0];
        if (sel_speichern) {
            // A file to be saved is a recently used file only once it is written.
            mru_offen_art = art;
            // Kept for mru_geschrieben, as the format list may have been refilled by the time the
            // file is written.
            mru_offen_key = format_key();
        } else {
            try {
                // Has its own handler so that a failure to store the recent list is reported and
                // the file is opened all the same.
                mru_schreiben(mru_liste, art, sel_datei, format_key());
            } catch (const std::exception& e) {
                platform::report_error(e, "selfil");
            }
        }
    }
    beschr_farbe(st.liste_farbe);
    std::vector<int> items;
    for (int i = 0; i < filform->count(); ++i) items.push_back(filform_item(i));
    const std::string folge = format_folge_text(items, filform->currentIndex());
    if (!folge.empty()) app::ini_write("Main", "File_order" + modus, folge);
    app::ini_write("Main", "File_opt",
                   file_opt_text({Trenn->currentIndex(), Zeitf->currentIndex(), posform->currentIndex(),
                                  GPX_Tracks->currentIndex(), Flug->currentIndex()}));
    optionen_merken();
    // Tells Show_Modal that the answer is already there if this happened during activation, before
    // exec was reached.
    beendet_ = true;
    done(index == 1 ? QDialog::Rejected : QDialog::Accepted);
}

// Called once a file has been written, and adds it to the recent files under the mode and format
// of the last save. Without such a save it does nothing. The list is read afresh, because the
// stored one may have changed since the dialog closed.
void selfil::mru_geschrieben(const std::string& datei) {
    if (mru_offen_art == 0 || datei.empty()) return;
    try {
        MruListe liste = mru_lesen(mru_offen_art, false);
        mru_schreiben(liste, mru_offen_art, datei, mru_offen_key);
    } catch (const std::exception& e) {
        platform::report_error(e, "selfil");
    }
}

void selfil::reject() {
    // Escape and the window's close button cancel.
    OK_Click(1);
}

// --- Browsing ---

void selfil::durch_Click() {
    try {
        const std::string eintrag = filform_text();
        std::string vorgabe;
        // With an empty name box the format's pattern takes the place of the name; the file dialog
        // then takes just the folder from it.
        if (filnam_text().empty())
            vorgabe = app::path_join(sel_ordner, filter_muster(eintrag));
        else
            vorgabe = app::path_join(sel_ordner, filnam_text());
        // From several joined files only the part before the first "|" is kept as the preset; a
        // path without one stays whole.
        vorgabe = vorgabe.substr(0, vorgabe.find('|'));
        const bool ordner_modus = sel_art == "K" && sel_ordnerwahl;
        DurchsuchenErgebnis r;
        if (ordner_modus) {
            const std::string ordner = ordnerwahl ? ordnerwahl(".cal", sel_ordner) : std::string();
            if (ordner.empty()) return;
            // The pattern is appended so that pfad_setzen, which cuts off the last part as the
            // file name, is left with the chosen folder itself.
            pfad_setzen(app::path_join(ordner, "*.*"));
        } else {
            DurchsuchenAuftrag a;
            a.titel = from_qstring(windowTitle());
            a.speichern = sel_speichern;
            // Several files open at once (the modes that take one say so below).
            a.mehrere = true;
            a.filter_namen = filter_namen_;
            a.filter_muster = filter_muster_;
            a.filter_index = filter_index_;
            a.vorgabe = vorgabe;
            if (!durchsuchen) return;
            r = durchsuchen(a);
            if (r.abgebrochen || r.dateien.empty()) return;
            // A map or a track to be saved can only be one file, so a choice of several is refused
            // before anything is changed.
            if (r.dateien.size() > 1 && (sel_art == "K" || (sel_art == "T" && sel_speichern))) {
                platform::MsgBox(app::res_txt(3600), platform::vbCritical);
                return;
            }
            std::string pfad = r.dateien.front();
            if (r.dateien.size() > 1) {
                // Several files are joined as their common folder followed by a NUL and the bare
                // name of each: x.wp and y.wp give folder, NUL, x.wp, NUL, y.wp. pfad_setzen
                // replaces the NULs.
                pfad = app::file_dir(r.dateien.front());
                for (const std::string& d : r.dateien) pfad += std::string(1, '\0') + app::file_name(d);
            }
            pfad_setzen(pfad);
        }
        karte_bild_suchen();
        datei_info();
        // Goes back from the filter used while browsing to its row in the format list. The line
        // for more formats holds -1 and cannot match.
        if (r.filter_index >= 0)
            for (int i = 0; i < static_cast<int>(filter_von_eintrag_.size()); ++i)
                if (filter_von_eintrag_[static_cast<size_t>(i)] == r.filter_index) {
                    filform->setCurrentIndex(i);
                    break;
                }
        if (ordner_modus) {
            // The name box is emptied after the folder was taken over, which hides the information
            // box; a message about a folder without a usable map must therefore be shown by hand.
            filnam->setEditText(QString());
            datei_info();
            if (!sel_vorhanden) {
                beschr->setPlainText(to_qstring(app::res_txt(3603)));
                beschr->setVisible(true);
            }
            return;
        }
        filnam->setFocus();
        // A map chosen by browsing is confirmed at once; other files wait for the button, so that
        // options can still be set.
        if (sel_art == "K" && OK[0]->isEnabled()) OK_Click(0);
    } catch (const std::exception& e) {
        platform::MsgBox(e.what(), platform::vbCritical);
    }
}

// --- Events ---

void selfil::mouseMoveEvent(QMouseEvent* e) {
    Form_MouseMove();
    QDialog::mouseMoveEvent(e);
}

bool selfil::eventFilter(QObject* o, QEvent* e) {
    for (size_t i = 0; i < OK.size(); ++i)
        if (o == OK[i] && (e->type() == QEvent::Enter || e->type() == QEvent::FocusIn))
            OK_MouseMove(static_cast<int>(i));
    // Over the selection frame the moves go to the frame and not to the dialog, so they are picked
    // up here to remove a button's hint.
    if (o == Ausw && e->type() == QEvent::MouseMove) Form_MouseMove();
    if ((o == filnam || (filnam && o == filnam->lineEdit())) && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            filnam_KeyDown(key);
            // The box would move through its lines a second time.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// --- The dialog behind app::selfil_zeigen ---

selfil* QtSelfil::window() {
    // Created when first needed and then kept, so the options chosen last are still set at the
    // next call.
    if (!win_) win_ = std::make_unique<selfil>();
    return win_.get();
}

// Title, mode and quick flag must be in place before Show_Modal, which reads them while
// activating. After cancelling, the returned letters are still the ones passed in, and the empty
// job_datei tells the difference.
std::string QtSelfil::show(const app::SelfilAuftrag& a) {
    selfil* w = window();
    w->titel_setzen(a.caption);
    w->akt->setText(to_qstring(a.akt));
    w->Quick->setChecked(a.quick);
    w->Show_Modal();
    return from_qstring(w->akt->text());
}

void QtSelfil::geschrieben(const std::string& datei) {
    // If no dialog was ever created, no save can be pending.
    if (win_) win_->mru_geschrieben(datei);
}

SelfilScope::SelfilScope() {
    auto impl = std::make_unique<QtSelfil>();
    // The pointer is kept for impl(), as ownership passes to the application on the next line.
    impl_ = impl.get();
    previous_ = app::set_selfil_impl(std::move(impl));
}

// Puts the former dialog back; nested scopes must therefore end in the reverse order of their
// creation.
SelfilScope::~SelfilScope() {
    app::set_selfil_impl(std::move(previous_));
}

} // namespace ui

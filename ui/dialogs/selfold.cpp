/*
 * Lets the user pick a folder in a modal window that is kept and shown again. FolderList holds one
 * full path per row. Moving the highlight or opening a folder ends in Dir1_Click, which counts the
 * contents and writes the candidate into res_path. That label is therefore the result: OK merely
 * closes the window, while cancelling empties the label. The wanted extension and the start folder
 * must be set before showing, because Form_Activate reads both at every show.
 */
#include "ui/dialogs/selfold.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <exception>

#include "app/helpers.h"
#include "app/restxt.h"
#include "platform/files.h"
#include "platform/text.h"
#include "ui/base/translation.h"

namespace ui {

namespace {

QString q(const std::string& s) { return platform::to_qstring(s); }

// The folder without a trailing "/" (the root stays "/").
std::string plain_folder(std::string d) {
    while (d.size() > 1 && d.back() == '/') d.pop_back();
    return d;
}

// Shared by all windows of the class. While the function is empty, drives_refresh falls back to
// platform::mount_points().
selfold::DriveSource& drive_source() {
    static selfold::DriveSource fn;
    return fn;
}

} // namespace

// --- Folder list ---

FolderList::FolderList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        open_row(row(item));
    });
}

// entry_path returns a reference into paths_, which set_path replaces. This works because set_path
// copies its argument before it touches the members. An unreadable folder leaves the list as it
// was and emits nothing.
void FolderList::open_row(int r) {
    if (r >= 0 && static_cast<size_t>(r) < paths_.size() && set_path(entry_path(r))) emit opened();
}

void FolderList::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        open_row(currentRow());
        e->accept();
        return;
    }
    QListWidget::keyPressEvent(e);
}

// The folder is read before anything is changed, so a failure leaves rows, path_ and highlight
// untouched. An empty dir means the root. For "/a/b" the rows are "/", "a" and "b", indented by 0,
// 2 and 4 blanks, then the subfolders of b with 6 blanks; row 2 is highlighted.
bool FolderList::set_path(const std::string& dir) {
    const std::string d = plain_folder(dir.empty() ? std::string("/") : dir);
    std::vector<platform::DirEntry> entries;
    try {
        entries = platform::list_dir(d);
    } catch (const std::exception&) {
        return false;
    }
    std::vector<std::string> paths;
    std::vector<QString> texts;
    // The folders from the root down to d, each one step further indented.
    std::vector<std::string> chain;
    for (std::string p = d;; p = plain_folder(app::file_dir(p))) {
        chain.insert(chain.begin(), p);
        if (p == "/" || p.empty()) break;
    }
    for (size_t k = 0; k < chain.size(); ++k) {
        paths.push_back(chain[k]);
        const std::string name = k == 0 ? chain[k] : app::file_name(chain[k]);
        texts.push_back(QString(static_cast<int>(2 * k), ' ') + q(name));
    }
    const int indent = static_cast<int>(2 * chain.size());
    for (const platform::DirEntry& e : entries) {
        // Hidden folders are left out here, but one that lies on the way down to d still shows,
        // since the chain is not filtered.
        if (!e.is_dir || e.hidden || platform::is_hidden_name(e.name)) continue;
        paths.push_back(app::path_join(d, e.name));
        texts.push_back(QString(indent, ' ') + q(e.name));
    }
    // clear and setCurrentRow would otherwise emit currentRowChanged while paths_ does not yet
    // match the rows. The price is that the window hears nothing of the new folder: callers must
    // emit opened or call Dir1_Click themselves. The former blocking state is put back, so an
    // outer block survives.
    const bool blocked = blockSignals(true);
    clear();
    for (const QString& t : texts) addItem(t);
    path_ = d;
    paths_ = std::move(paths);
    setCurrentRow(static_cast<int>(chain.size()) - 1);
    blockSignals(blocked);
    return true;
}

std::string FolderList::highlighted() const {
    const int r = currentRow();
    if (r < 0 || static_cast<size_t>(r) >= paths_.size()) return path_;
    return paths_[static_cast<size_t>(r)];
}

// Compares full paths exactly, apart from trailing slashes. Signals are not blocked here, so a
// change of row makes the window count again.
bool FolderList::highlight(const std::string& dir) {
    const std::string d = plain_folder(dir);
    for (size_t k = 0; k < paths_.size(); ++k) {
        if (paths_[k] == d) {
            setCurrentRow(static_cast<int>(k));
            return true;
        }
    }
    return false;
}

// --- The window ---

selfold::selfold(QWidget* parent) : QDialog(parent) {
    setObjectName("selfold");
    set_tag(this, "6056");
    setWindowTitle("Folder");

    ext = new QLabel(this);
    ext->setObjectName("ext");
    ext->setTextFormat(Qt::PlainText);
    ext->hide();
    Drive1 = new QComboBox(this);
    Drive1->setObjectName("Drive1");
    Dir1 = new FolderList(this);
    Dir1->setObjectName("Dir1");
    Dir1->setMinimumSize(320, 240);
    set_tag(Dir1, "");
    mit_uo = new QCheckBox("Subfolders", this);
    mit_uo->setObjectName("mit_uo");
    set_tag(mit_uo, "5824");
    res_path = new QLabel(this);
    res_path->setObjectName("res_path");
    res_path->setTextFormat(Qt::PlainText);
    res_path->setWordWrap(true);
    res_num = new QLabel(this);
    res_num->setObjectName("res_num");
    res_num->setTextFormat(Qt::PlainText);
    OK = new QPushButton("OK", this);
    OK->setObjectName("OK");
    set_tag(OK, "30");
    OK->setDefault(true);
    OK->setAutoDefault(true);
    Abbr = new QPushButton("Cancel", this);
    Abbr->setObjectName("Abbr");
    Abbr->setProperty(index_property, 0);
    set_tag(Abbr, "2350");
    // A focused autoDefault button would take over the Enter key from OK.
    Abbr->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OK);
    buttons->addWidget(Abbr);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Drive1);
    layout->addWidget(Dir1, 1);
    layout->addWidget(mit_uo);
    layout->addWidget(res_path);
    layout->addWidget(res_num);
    layout->addLayout(buttons);

    connect(Dir1, &QListWidget::currentRowChanged, this, [this](int) { Dir1_Click(); });
    // Needed besides currentRowChanged, because set_path fills the list with its signals blocked.
    connect(Dir1, &FolderList::opened, this, [this] { Dir1_Click(); });
    connect(mit_uo, &QCheckBox::toggled, this, [this](bool) { mit_uo_Click(); });
    connect(Drive1, &QComboBox::currentIndexChanged, this, [this](int) { Drive1_Change(); });
    connect(OK, &QPushButton::clicked, this, [this] { OK_Click(); });
    connect(Abbr, &QPushButton::clicked, this, [this] { Abbr_Click(); });
}

std::string selfold::ext_caption() const { return platform::from_qstring(ext->text()); }
void selfold::set_ext(const std::string& e) { ext->setText(q(e)); }
std::string selfold::res_path_caption() const { return platform::from_qstring(res_path->text()); }
std::string selfold::res_num_caption() const { return platform::from_qstring(res_num->text()); }

void selfold::set_res_path(const std::string& p) { res_path->setText(q(p)); }

// Returns the former source so that the caller can put it back; an empty fn restores the mounted
// file systems.
selfold::DriveSource selfold::set_drive_source(DriveSource fn) {
    DriveSource old = std::move(drive_source());
    drive_source() = std::move(fn);
    return old;
}

void selfold::Form_Load() {
    // The size must be settled before centring. On a screen 1920 wide starting at 0, a frame 400
    // wide goes to x = (1920 - 400) / 2 = 760.
    adjustSize();
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect r = s->availableGeometry();
        move(r.x() + (r.width() - frameGeometry().width()) / 2,
             r.y() + (r.height() - frameGeometry().height()) / 2);
    }
    form_sprache(this);
}

void selfold::showEvent(QShowEvent* e) {
    // Placement and translation happen once per window, activation at every show, so that drives
    // and counts are fresh each time.
    if (!loaded_) {
        loaded_ = true;
        Form_Load();
    }
    QDialog::showEvent(e);
    Form_Activate();
}

void selfold::Form_Activate() {
    // Unticking mit_uo below emits toggled, which would start a count before the drives and the
    // folder are settled.
    activating_ = true;
    const std::string e = ext_caption();
    const bool offered = e == ".t" || e == ".wp";
    mit_uo->setVisible(offered);
    // A hidden box must not stay ticked, or the count would include subfolders and selfold_waehlen
    // would report them. Where the box is offered, its tick from the previous showing stays.
    if (!offered) mit_uo->setChecked(false);
    drives_refresh();
    // The caller's start folder stays; a folder that is gone falls back to its drive.
    const bool readable = Dir1->set_path(Dir1->path());
    activating_ = false;
    if (!readable) {
        // Called by hand because drives_refresh selects the drive with signals blocked.
        // activating_ must be down by now, or the count inside would return at once.
        Drive1_Change();
        return;
    }
    // A previous showing may have ended on an unreadable drive, which disables the list and hides
    // the label.
    Dir1->setEnabled(true);
    OK->setEnabled(true);
    res_path->show();
    Dir1_Click();
}

// The drive list from the mounted file systems; the drive holding Dir1's folder is chosen.
void selfold::drives_refresh() {
    drives_ = drive_source() ? drive_source()() : platform::mount_points();
    const std::string cur = Dir1->path();
    int best = -1;
    size_t best_len = 0;
    for (size_t k = 0; k < drives_.size(); ++k) {
        const std::string d = plain_folder(drives_[k]);
        // The added "/" keeps "/media/a" from claiming "/media/ab"; the root is tested apart
        // because "//" would match nothing. The longest holder wins: for "/home/x" with drives "/"
        // and "/home", lengths 1 and 5 choose "/home".
        const bool holds = cur == d || d == "/" || cur.rfind(d + "/", 0) == 0;
        if (holds && (best < 0 || d.size() > best_len)) {
            best = static_cast<int>(k);
            best_len = d.size();
        }
    }
    // An emitted index change would run Drive1_Change and replace the start folder by the drive's
    // mount point.
    const bool blocked = Drive1->blockSignals(true);
    Drive1->clear();
    for (const std::string& d : drives_) Drive1->addItem(q(d));
    Drive1->setCurrentIndex(best);
    Drive1->blockSignals(blocked);
}

void selfold::Dir1_Click() {
    if (activating_) return;
    // Hidden and repainted first, so that the old numbers do not stand beside the new highlight
    // during a long count.
    res_num->hide();
    repaint();
    const std::string kandidat = Dir1->highlighted();
    std::string e = ext_caption();
    // A separate copy goes into the call, so that e keeps the caption for the comparisons below.
    std::string wanted = e;
    const int32_t n = app::f_listdir(kandidat, wanted, mit_uo->isChecked() ? 2 : 0, false);
    std::string folders = ".*";
    const int32_t m = app::f_listdir(kandidat, folders, 1, false);
    set_res_path(kandidat);
    const std::string ns = std::to_string(n);
    const std::string ms = std::to_string(m);
    if (e == ".*") {
        res_num->setText(q(ms + " " + app::res_txt(5822)));
    } else if (e == ".wp" || e == ".t") {
        std::string t = ns + " " + e + " " + app::res_txt(5823);
        // With subfolders included their number is left out: 12 files and 3 subfolders give both
        // numbers unticked, but just the 12 when ticked.
        if (!mit_uo->isChecked()) t += ", " + ms + " " + app::res_txt(5822);
        res_num->setText(q(t));
    } else if (e == ".cal") {
        res_num->setText(q(ns + " " + app::res_txt(5823) + ", " + ms + " " + app::res_txt(5822)));
    }
    // Any folder will do for ".*"; otherwise at least one wanted file must be found. Ticking
    // mit_uo can therefore enable OK for a folder whose files all lie deeper.
    OK->setEnabled(e == ".*" || n > 0);
    res_num->show();
}

void selfold::mit_uo_Click() { Dir1_Click(); }

void selfold::Drive1_Change() {
    const int k = Drive1->currentIndex();
    const std::string drive = k >= 0 && static_cast<size_t>(k) < drives_.size() ? drives_[k] : "";
    // The test for an empty drive (no selection) matters, since set_path would take "" as the
    // root.
    if (!drive.empty() && Dir1->set_path(drive)) {
        Dir1->setEnabled(true);
        // Provisional: Dir1_Click sets it again from the count.
        OK->setEnabled(true);
        res_path->show();
        res_num->show();
        Dir1_Click();
    } else {
        // An unreadable drive (an empty card reader, a stale mount): no message; the user
        // may choose another drive or cancel.
        Dir1->setEnabled(false);
        OK->setEnabled(false);
        res_path->hide();
        res_num->hide();
    }
}

void selfold::OK_Click() { accept(); }

void selfold::Abbr_Click() {
    set_res_path("");
    // The base class is named on purpose: the override calls Abbr_Click, so a plain reject() would
    // recurse without end.
    QDialog::reject();
}

// Closing the window by its frame also arrives here, so it too returns an empty folder.
void selfold::reject() { Abbr_Click(); }

selfold& selfold_window() {
    // Lives until the program ends; never deleted after the application object is gone.
    static QPointer<selfold> w;
    if (!w) w = new selfold();
    return *w;
}

std::string selfold_waehlen(const std::string& extension, const std::string& start,
                            bool* mit_unterordnern) {
    selfold& w = selfold_window();
    w.set_ext(extension);
    // An empty start lists the root; the current folder steps in when start cannot be read.
    if (!w.Dir1->set_path(start)) w.Dir1->set_path(platform::current_folder());
    w.exec();
    // Also written after a cancel, so the returned folder has to be checked first.
    if (mit_unterordnern) *mit_unterordnern = w.mit_uo->isChecked();
    return w.res_path_caption();
}

} // namespace ui

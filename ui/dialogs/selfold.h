#pragma once
// The folder chooser: the user picks a folder (of waypoint, track or calibration files, or
// any folder), seeing at once how many files of the wanted kind and how many subfolders the
// highlighted folder holds. The drives are the mounted file systems worth offering (the
// root, the home folder, mounted removable media), each shown by its mount point.
//
// Calling protocol: set the caption of ext to the wanted extension (".wp", ".t", ".cal" or
// ".*" for folders only), set Dir1's path to the start folder, show the window modally, then
// read res_path ("" = cancelled) and, for ".wp" and ".t", mit_uo (checked = with all
// subfolders). selfold_waehlen does all of this on the program's one window.
#include <QDialog>
#include <QListWidget>

#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace ui {

// The folder list: the folders from the root down to the current folder, then the current
// folder's subfolders. A click highlights an entry; a double click (or Enter) opens it.
class FolderList : public QListWidget {
    Q_OBJECT
public:
    explicit FolderList(QWidget* parent = nullptr);
    // Makes dir the current folder and lists it; false (list unchanged) when it cannot be read.
    bool set_path(const std::string& dir);
    const std::string& path() const { return path_; }
    // The highlighted folder's full path; the current folder while none is highlighted.
    std::string highlighted() const;
    // Full path of entry row (from 0).
    const std::string& entry_path(int row) const { return paths_.at(static_cast<size_t>(row)); }
    // Highlights the entry with that full path; false when the list has none.
    bool highlight(const std::string& dir);

signals:
    void opened();

protected:
    // Enter opens the highlighted folder and goes no further (it does not press OK).
    void keyPressEvent(QKeyEvent* e) override;

private:
    void open_row(int r);
    std::string path_;
    std::vector<std::string> paths_;
};

class selfold : public QDialog {
    Q_OBJECT
public:
    explicit selfold(QWidget* parent = nullptr);

    // --- Controls ---
    QLabel* ext;
    QComboBox* Drive1;
    FolderList* Dir1;
    QCheckBox* mit_uo;
    QLabel* res_path;
    QLabel* res_num;
    QPushButton* OK;
    QPushButton* Abbr;

    // Caption texts of the labels (8-bit texts).
    std::string ext_caption() const;
    void set_ext(const std::string& e);
    std::string res_path_caption() const;
    std::string res_num_caption() const;

    // --- Handlers ---
    void Form_Load();
    void Form_Activate();
    void Dir1_Click();
    void mit_uo_Click();
    void Drive1_Change();
    void OK_Click();
    void Abbr_Click();

    // Escape acts as Abbr.
    void reject() override;

    // The drives offered: platform::mount_points() unless replaced (tests).
    using DriveSource = std::function<std::vector<std::string>()>;
    static DriveSource set_drive_source(DriveSource fn);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void drives_refresh();
    void set_res_path(const std::string& p);
    bool loaded_ = false;
    bool activating_ = false;
    std::vector<std::string> drives_;
};

// The program's folder chooser, created on first use and afterwards only hidden.
selfold& selfold_window();

// Shows the folder chooser for the extension with the start folder; returns the chosen
// folder ("" when cancelled) and, when mit_unterordnern is given, whether all subfolders
// are meant.
std::string selfold_waehlen(const std::string& extension, const std::string& start,
                            bool* mit_unterordnern = nullptr);

} // namespace ui

#pragma once
// A stand-in for the drawing control panel zeich_st until the panel itself is built: a small
// window with the panel's track file commands (open, save, save as) and the controls the
// track jobs set (the title box, the file label, "Tracks") and its receiver commands. The main window's drawing
// command shows it; when it comes up it opens a track file handed over from outside.
// It draws nothing; the drawing, the track editing and the receiver commands come with the
// panel.
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {

// The panel's track open command: the file dialog in mode T_O (a handed-over file is taken
// without asking), the question whether to append to the loaded tracks, then job T_O for
// each chosen file. Returns the number of files read.
int Track_datei_lesen_Click();
// The panel's save commands: 0 saves under the current name, 1 always asks for one.
void Track_Datei_speich_Click(int16_t index);
// The panel's receiver commands: reading replaces the loaded tracks with the receiver's
// (job T_L), sending runs job T_S.
void Track_Garmin_lesen_Click();
void Track_Garmin_Speichern_Click();
// What the panel does when it comes up: it opens the pending track file.
void zeich_st_Form_Activate();

// The panel's draw command, installed by the drawing window (none: the button is hidden).
std::function<void()>& zeich_st_zeichnen();

class zeich_st_standin : public QWidget {
    Q_OBJECT
public:
    explicit zeich_st_standin(QWidget* parent = nullptr);

    QLineEdit* track_titel;
    QLabel* filnam;
    QCheckBox* zeigen_t;
    QPushButton* Track_datei_lesen;
    QPushButton* Track_Datei_speich[2];
    QPushButton* Track_Garmin_lesen;
    QPushButton* zeichnen;
    QPushButton* Track_Garmin_Speichern;

    // Shows the window, brings it up and runs its activation.
    void zeigen();
    // Shows the shared state of the panel's controls.
    void auffrischen();
    // After a change of language: the texts in the new one.
    Q_INVOKABLE void sprache_geaendert() { auffrischen(); }

private:
    bool platziert_ = false; // placed beside the main window at its first showing
};

// Creates the window and makes it the main window's drawing control panel while it lives.
class ZeichStStandinScope {
public:
    ZeichStStandinScope();
    ~ZeichStStandinScope();
    ZeichStStandinScope(const ZeichStStandinScope&) = delete;
    ZeichStStandinScope& operator=(const ZeichStStandinScope&) = delete;
    zeich_st_standin& window() { return *w_; }

private:
    zeich_st_standin* w_;
};

} // namespace ui

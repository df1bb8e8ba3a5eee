#pragma once
// The track chooser SelTrack ("Which tracks?"): a list of tracks or runs of track points of
// which the user picks one or more. Its callers fill it before and read it after showing it
// modally: the drawing window's frame over the track, when the framed points form several
// runs (each entry then owns a range of point indices in sequence, and every change of the
// selection marks and highlights the covered range at once), and the receiver's download of
// several tracks (sequence empty: the entries are plain choices read back afterwards).
#include <QDialog>

#include <string>

class QLabel;
class QListWidget;
class QPushButton;

namespace ui {

class SelTrack : public QDialog {
    Q_OBJECT
public:
    explicit SelTrack(QWidget* parent = nullptr);

    QLabel* Label1;
    QListWidget* Tracklist;  // several entries selectable
    // Blank-separated point indices, the first and last of each entry's run in list order;
    // empty when the entries carry no ranges. A hidden label.
    QLabel* sequence;
    QLabel* incl;            // "included": two or more entries are selected
    QPushButton* alle;
    QPushButton* OK;

    void Form_Load();
    // The selection changed (also by code): with ranges, the range from the first point of the
    // first selected entry to the last point of the last one becomes the marked range and is
    // highlighted; incl shows while two or more entries are selected.
    void Tracklist_Click();
    void alle_Click();
    void OK_Click();
    // Shows the dialog modally until OK (or the window's frame) closes it.
    void zeigen();

protected:
    // Escape and the window's frame close it as OK does: the callers read its state.
    void reject() override;
};

// The one chooser, made at its first use and kept.
SelTrack& seltrack_fenster();

} // namespace ui

#pragma once
// The window of T_write: whether a track goes into the receiver's active log or becomes a
// named saved track, and what to do with one that is too long. It shows and changes the
// state gps::t_write(); the track upload reads that state after the window hid itself.
#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui {

class T_write : public QDialog {
    Q_OBJECT
public:
    explicit T_write(QWidget* parent = nullptr);

    QRadioButton* act;
    QRadioButton* saved;
    QLineEdit* Tracknam;
    QLabel* has;
    QGroupBox* toolong;
    QRadioButton* toolong_do[3];
    QPushButton* OKButton;
    QPushButton* CancelButton;
    QPushButton* Abbr;

    // Fills the controls from the state, shows the window modally until an answer hides it.
    void zeigen();
    // Shows the state in the controls.
    void fuellen();

protected:
    void reject() override;

private:
    bool fuellt_ = false;
};

// Makes the track upload show this window.
void trk_dialoge_installieren();

} // namespace ui

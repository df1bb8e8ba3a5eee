#pragma once
// The window SelMagfile: the choice of GPX files on a receiver drive or in a phone folder.
// It shows and changes the choice's state (gps::selmagfile()), which outlives the window, so
// that the jobs read the chosen entries, the drive and the append option after it closed.
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace ui {

class SelMagfile : public QDialog {
    Q_OBJECT
public:
    explicit SelMagfile(QWidget* parent = nullptr);

    QRadioButton* anh;
    QRadioButton* anh_;
    QComboBox* drv;
    QLineEdit* filnam;
    QListWidget* List1;
    QPushButton* CancelButton;
    QPushButton* OKButton;
    QLabel* Label1;

    // Shows the window modally with the state as the choice left it and writes the user's
    // actions back into it.
    void zeigen();

private:
    void fuellen();
    bool fuellt_ = false;
};

// Makes gps::gpx_datei_waehlen show this window.
void selmagfile_installieren();

} // namespace ui

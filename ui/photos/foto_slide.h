#pragma once
// The slide-show options dialog: the viewer program, the display time and start delay, the
// close option and the merging of nearby photo points. The photo job fills it, shows it
// modally and reads it back.
#include <QDialog>

#include "photo/foto_job.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {

class foto_slide : public QDialog {
    Q_OBJECT
public:
    explicit foto_slide(QWidget* parent = nullptr);

    QCheckBox* browser_delay;
    QCheckBox* zusammen;
    QLineEdit* zusammen_feld;
    QLineEdit* Sec;
    QCheckBox* browser_close;
    QLineEdit* Prog;
    QPushButton* OKButton;
    QLabel* zusammen_e;
    QLabel* Label2;
    QLabel* Label1;
    QLabel* txt;

    void Form_Load();
    // Closes the dialog; a merge distance that is no number keeps it open with a message.
    void OKButton_Click();
    void zusammen_Click();

    // Fills the controls, shows the dialog modally and reads them back.
    void zeigen(photo::SlideOptionen& o);

    void reject() override { OKButton_Click(); }
};

// The program's dialog, made at its first use.
foto_slide& foto_slide_fenster();

} // namespace ui

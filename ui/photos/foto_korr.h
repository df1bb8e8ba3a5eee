#pragma once
// The camera clock correction dialog: by how much the camera's clock was wrong for the
// photos of the last photo folder, typed or computed from a photo taken at the current
// track point; stored in the folder's correction file.
#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "ui/dialogs/selfil.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui {

class foto_korr : public QDialog {
    Q_OBJECT
public:
    explicit foto_korr(QWidget* parent = nullptr);

    QGroupBox* Frame1;
    QPushButton* made_here;
    std::array<QPushButton*, 2> trackp{};
    QLabel* Label2;
    std::array<QRadioButton*, 2> vor{};
    QLineEdit* korr;
    QPushButton* CancelButton;
    QPushButton* OKButton;
    QLabel* Label3;
    QLabel* Label1;

    // The file dialog for one photo (tests replace it).
    DurchsuchenFn durchsuchen;

    void Form_Load();
    void Form_Activate();
    void made_here_Click();
    void OKButton_Click();
    void CancelButton_Click();
    void trackp_MouseDown(int Index);
    void trackp_MouseUp();

    // The folder the dialog works on, and whether Label3 is highlighted.
    const std::string& ordner() const { return ordner_; }
    bool ordner_hervorgehoben() const { return hervorgehoben_; }

    // The amount of an error of |d| seconds as the dialog writes it ("1d2:00:03").
    static std::string betrag_text(int64_t d);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void ordner_zeigen(const std::string& ordner);
    // Shows the folder's correction wert ("" none) in vor and korr.
    void korr_zeigen(const std::string& wert);
    void made_here_setzen();
    std::string ordner_;
    // The folder's correction as its file said when the dialog showed it: OK stores only
    // while the file still says so.
    std::string gezeigt_;
    std::string ordner_caption_vorher_;
    bool hervorgehoben_ = false;
    bool schritt_ = false;
};

// The program's dialog, made at its first use and kept.
foto_korr& foto_korr_fenster();

} // namespace ui

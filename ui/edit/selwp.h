#pragma once
// The transfer and print selection selwp: waypoints (all or the marked rows), routes (all or
// the ones chosen in its list), and the receiver number of the first route (sending, when the
// caption holds "GPS") or the style of the route printout (printing). The caller sets the
// caption and shows it modally; the jobs read the choice afterwards.
#include <QDialog>

#include <cstdint>
#include <string>

#include "ui/main/form1_files.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace ui {

class selwp : public QDialog {
    Q_OBJECT
public:
    // The dialog, created (and loaded) on first use.
    static selwp& instanz();
    static selwp* vorhanden();
    explicit selwp(QWidget* parent = nullptr);
    ~selwp() override;

    QCheckBox* ausw_w = nullptr;
    QCheckBox* ausw_wm = nullptr;
    QCheckBox* ausw_r = nullptr;
    QCheckBox* ausw_rm = nullptr;
    QListWidget* routen_m = nullptr;
    QRadioButton* r_b = nullptr;
    QRadioButton* r_k = nullptr;
    QScrollBar* gar_v = nullptr;
    QLabel* gar_t = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* Abbr = nullptr;

    // The number of routes the choice would send.
    int16_t routen_anz = 0;
    // The highest first number gps_max_routen - routen_anz; the scroll bar itself never goes
    // below 1 (it is disabled while this is below 1).
    int32_t gar_v_max = 19;

    // Shows the dialog modally with the caption; the choice as it closed. False after Abbr or
    // a close through the window frame.
    bool zeigen(const std::string& caption, SelwpWahl& wahl);
    // The choice the controls hold.
    SelwpWahl wahl() const;

    void Form_Load();
    void Form_Activate();
    void ausw_w_Click();
    void ausw_wm_Click();
    void ausw_r_Click();
    void ausw_rm_Click();
    void routen_m_Click();
    void gar_v_Change();
    void OK_Click();
    void Abbr_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    bool transfer() const;
    void sichtbarkeit();
    void gar_v_maximum(int32_t max);
    void innen_hoehe(int twips);
    bool ok_ = false;
};

// The selection letters of a writing job for a choice: "W" (then "M" for the marked waypoints
// only) and "R" (then "M" for the chosen routes only).
std::string selwp_buchst(const SelwpWahl& wahl);

// Installs the dialog for the main window's print and send commands.
void selwp_installieren();

} // namespace ui

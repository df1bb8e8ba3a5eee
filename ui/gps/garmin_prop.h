#pragma once
// The receiver properties dialog Garmin_prop: the port, the transfer and live-position
// protocols, the receiver's capacities, the name rules, the symbol set, four options and the
// folder of GPX files for phones. While it shows it identifies the receiver on the chosen
// port and shows who answered.
//
// Every handler writes its setting into the shared settings at once; OK writes them into the
// profile (the port is written when it is chosen). Setting a control from code runs its
// handler when the value changes, as a user's choice does: the activation relies on this.
#include <QDialog>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {

class Garmin_prop : public QDialog {
    Q_OBJECT
public:
    explicit Garmin_prop(QWidget* parent = nullptr);

    QGroupBox* Frame1;
    QGroupBox* Frame2;
    QGroupBox* Frame3;
    QGroupBox* Frame4;
    QComboBox* Port;
    QComboBox* f_wp;
    QComboBox* f_pos;
    QComboBox* msymb;
    QComboBox* Zeichen;
    QComboBox* Pfad;
    QCheckBox* alt_kom;
    QCheckBox* Lokalz;
    QCheckBox* AVD;
    QCheckBox* r_unique;
    QLineEdit* mwp;
    QLineEdit* mprox;
    QLineEdit* mrou;
    QLineEdit* mwp_rou;
    QLineEdit* mtrack;
    QLineEdit* mtracks;
    QLineEdit* mtrackss;
    QLineEdit* mnaml;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Label9;
    QLabel* Label10;
    QLabel* Label11;
    QLabel* Pfad_Label;
    QLabel* msg;
    QPushButton* Command1;

    // Shows the dialog modally: centres and translates it, shows it, identifies the receiver
    // and returns when OK or the close box ended it.
    void zeigen();

    // --- Handlers ---
    void Form_Load();
    void Form_Activate();
    void Port_Click();
    void f_wp_Click();
    void f_pos_Click();
    void msymb_Click();
    void Zeichen_Click();
    void Pfad_GotFocus();
    void Command1_Click();

    // Whether the yellow highlight of a label is on.
    static bool hervorgehoben(const QLabel* l);
    // The port number an entry of the port list stands for (100 for "USB / WLAN").
    int16_t port_des_eintrags(int i) const;
    bool symbolsatz_gewaehlt() const { return symbolsatz_gewaehlt_; }

    // The folder chooser of Pfad_GotFocus: start folder in, chosen folder out ("" when
    // cancelled). The program's folder chooser unless replaced (tests).
    using OrdnerWahl = std::function<std::string(const std::string& start)>;
    static OrdnerWahl set_ordner_wahl(OrdnerWahl fn);

protected:
    void reject() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void zahl_feld(QLineEdit* feld, int16_t& ziel, bool ganzer_text);
    void mnaml_Change();
    void mtrackss_Change();
    bool sichtbar() const;
    int16_t name_len_vorher_ = 6;
    bool symbolsatz_gewaehlt_ = false;
    int aktivierung_ = 0;
    bool fertig_ = false;
};

// The folder a GPX folder setting stands for when the profile has none: GPS in the home
// folder.
std::string gpx_ordner_standard();

// Makes the main window's receiver properties command open this dialog.
void garmin_prop_installieren();

} // namespace ui

#pragma once
// The dialogs of the new route from a track range: T_to_R asks for the route's name, the
// first new waypoint's name, the largest distance of the route from the track and whether
// existing waypoints may be used; T_to_R2 asks what to do with a route longer than the
// receiver takes. Both are loaded once and keep their option choices. And the drawing
// control panel's menu neu_WP, which starts them and the waypoint editor.
#include <QDialog>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui {

class FeldText;

class T_to_R : public QDialog {
    Q_OBJECT
public:
    static T_to_R& instanz();
    static T_to_R* vorhanden();
    explicit T_to_R(QWidget* parent = nullptr);
    ~T_to_R() override;

    QLabel* Label3;
    FeldText* Rounam;
    QLabel* Label_nam;
    FeldText* nam;
    QLabel* Label1;
    QLineEdit* limit;
    QLabel* einh;
    QGroupBox* Frame1;
    std::array<QRadioButton*, 2> erzeug{};
    QPushButton* OK;
    QPushButton* Abbr;

    void Form_Load();
    void OK_Click();
    void Abbr_Click();
    void nam_KeyPress(int& k);
    void Rounam_KeyPress(int& k);
    // After a change of language: the labels take the width of their new texts.
    Q_INVOKABLE void sprache_geaendert();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    // The labels of the left column as wide as their texts in the language shown (at least
    // their design width); the fields, the unit and the buttons right of them move along, and
    // the window grows by as much.
    void spalte_einpassen();
    // The design places: the left column's width, the window's width, and the x of each
    // control right of the column.
    int spalte_entwurf_ = 0;
    int breite_entwurf_ = 0;
    std::vector<std::pair<QWidget*, int>> rechts_entwurf_;
};

class T_to_R2 : public QDialog {
    Q_OBJECT
public:
    static T_to_R2& instanz();
    static T_to_R2* vorhanden();
    explicit T_to_R2(QWidget* parent = nullptr);
    ~T_to_R2() override;

    QLabel* anw;
    std::array<QRadioButton*, 4> akt{};
    QPushButton* OK;

    void Form_Load();
    void OK_Click();
    // Fills the texts, shows the dialog modally and returns the option chosen (0 .. 3).
    int zeigen(const std::string& anw_text, const std::string& teilen, const std::string& abstand);

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    bool geschlossen_ = false;
};

// The menu handler: 0 a new waypoint at the current track point, 1 at the mean of the
// marked range, 2 a new route through the marked range.
void neu_WP_Click(int16_t index);

// Installs the job T_R, the overrun dialog and the drawing for the job.
void t_to_r_installieren();

} // namespace ui

#pragma once
// The heading dialog Print_head: composes the one-line heading written above a drawing, on
// paper or in the drawing window, from twelve items (titles and file names of the waypoint
// list, the track and the map, the names of the drawn routes, the scale and an extra text),
// chosen by the user or automatically. The heading is fitted to the width of the paper or
// the window by lowering the font size; OK is refused while even the smallest size is too
// large. OK stores the choice in the heading options (the profile key Print_head).
//
// Caller: set pri to "1" (printer) or "0" (drawing window), show the dialog modally, then
// app::jobs().job_abbruch is 1 after "Abbr"; otherwise headline holds the heading, in which
// a trailing "<###>" stands for the scale text, and the target's font size is the heading
// size.
#include <QDialog>

#include <array>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui {

class Print_head : public QDialog {
    Q_OBJECT
public:
    explicit Print_head(QWidget* parent = nullptr);

    std::array<QRadioButton*, 2> Ausw;
    std::array<QCheckBox*, 12> head;
    QLineEdit* zus;
    QLabel* headline;
    QLabel* Warn;
    QLabel* pri;
    QPushButton* OKButton;
    QPushButton* CancelButton;
    QPushButton* Abbr;

    std::string routen_text;
    bool aufbau_aktiv = false;
    int16_t massstab_pos = 0;

    void Form_Load();
    void Form_Activate();
    void Ausw_Click(int index);
    void head_Click(int index);
    void set_enable();
    void zus_Change();
    void headline_Change();
    void headline_Click();
    void OKButton_Click();
    void CancelButton_Click();
    void Abbr_Click();

    // The preview text (Windows-1252).
    std::string headline_text() const;
    // Escape is "Abbr".
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void set_headline(const std::string& t);
    bool checked(int i) const;
};

// The dialog of the program, made at its first use.
Print_head& print_head();
void print_head_entladen();

} // namespace ui

#pragma once
// The search and replace dialog: finds a text in the names and comments of the waypoint
// list and marks the rows that contain it; in replace mode it replaces the text (see
// model/suchen.h). Loaded once and then shown and hidden, so its options stay within a run.
#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui {

class such : public QDialog {
    Q_OBJECT
public:
    explicit such(QWidget* parent = nullptr);

    QLineEdit* stext;
    std::array<QCheckBox*, 2> nam{};      // 0 names, 1 comments
    std::array<QRadioButton*, 3> Anf{};   // 0 at the start, 1 anywhere, 2 at the end
    QCheckBox* mark;                      // search: add to the marks
    QCheckBox* nmark;                     // replace: marked rows only
    QPushButton* ers;
    QLabel* Label1;
    QLineEdit* etext;
    QPushButton* OK;
    QPushButton* Abbr;

    void Form_Activate();
    void ers_Click();
    void nam_Click(int index);
    void ok_auffrischen();
    void OK_Click();
    void Abbr_Click();
    bool ersetzen_modus() const { return ersetzen_modus_; }

    // Lets window events run once a second during a run (replaceable for tests).
    std::function<void()> ereignisse;

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool abgebrochen_ = false;
    double fortschritt_ = 0; // share of the run done, drawn as a bar above the search text
    bool ersetzen_modus_ = false;
};

// The program's search dialog (made on first use) and the main window's command showing it.
such& such_fenster();
void such_zeigen();

} // namespace ui

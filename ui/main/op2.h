#pragma once
// The status window op2: a small window beside the job window that carries a job's result
// (two lines, and above them, when there is one, a notice of what was done before the job)
// until the user dismisses it with OK, a key on OK, or by moving the mouse across it.
#include <QWidget>

#include <functional>
#include <string>

class QLabel;
class QPushButton;

namespace ui {

class op2 : public QWidget {
    Q_OBJECT
public:
    explicit op2(QWidget* parent = nullptr);

    QLabel* hinweis;
    QLabel* anz;
    QLabel* anz2;
    QPushButton* OK;

    void Form_Load();
    void OK_Click();
    void OK_KeyDown();
    void anz_MouseMove();
    void Form_MouseMove();

    // The window the status window stands in front of (none: no window of ours). A window
    // system keeps a window in front of the window it belongs to and takes the owner when
    // the window is shown: for a new owner a status window that shows is hidden, to be shown
    // anew (true).
    bool besitzer_setzen(QWidget* fenster);

    // The designed height (pixels), taken when the window loads.
    int op2_hoehe() const { return op2_hoehe_; }

    // Sets the first or second line and makes the window tall enough for both at its width,
    // so a text that wraps is not cut off (the window never shrinks here).
    void anz_setzen(const std::string& text);
    // The notice above the result; the line is hidden while it is empty.
    void hinweis_setzen(const std::string& text);
    void anz2_setzen(const std::string& text);
    void text_einpassen();

    // The clock of the mouse-move rule (seconds); replaceable for tests.
    std::function<double()> clock;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    // Return, Enter and Escape close the window wherever its focus is.
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // A second movement within a second at the same place closes the window.
    void bewegung(double& stempel, bool& gesetzt);

    int op2_hoehe_ = 0;
    double anz_zeit_ = 0;
    bool anz_zeit_gesetzt_ = false;
    double form_zeit_ = 0;
    bool form_zeit_gesetzt_ = false;
};

} // namespace ui

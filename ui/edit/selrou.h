#pragma once
// The route chooser selrou: every route of the list as one item; the caller sets the caption
// and the mode letter com, shows it modally and reads the items' selected states afterwards.
// Modes: "S" choose routes (preselected from route_auswahl), "D" choose routes to delete
// (Abbr chooses none), "V" reorder the routes by dragging the chosen ones, "L" and "l" pick
// the current route with one click (the list scrolled after or before the current route).
#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace ui {

class selrou : public QDialog {
    Q_OBJECT
public:
    // The dialog, created (and loaded) on first use.
    static selrou& instanz();
    static selrou* vorhanden();
    explicit selrou(QWidget* parent = nullptr);
    ~selrou() override;

    QListWidget* routen_m = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* Abbr = nullptr;
    QLabel* com = nullptr;         // hidden; holds the mode letter

    // Sets caption and mode, shows the dialog modally and returns each route's selected state.
    std::vector<bool> zeigen(const std::string& caption, const std::string& mode);
    // The selected state of the items of routes 0 .. route_max.
    std::vector<bool> gewaehlt() const;

    void Form_Load();
    void Form_Activate();
    void routen_m_ItemClick(int row);
    void OK_Click();
    void Abbr_Click();
    // Reordering in mode "V" (rows from 0, -1 for none; y in the list's pixels).
    void routen_m_MouseDown();
    void routen_m_MouseMove(int row, int y);
    void routen_m_MouseUp(int row);

    bool zieh_aktiv = false;

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::string mode() const;
    void eintraege_fuellen();
    float y_alt_ = 0;
    int press_zeile_ = -1;
    bool press_aufgeschoben_ = false;
    bool geschlossen_ = false;     // closed through a button or an item click
};

// Installs the chooser for the routes window's commands and the main window's sort order.
void selrou_installieren();

} // namespace ui

#pragma once
// The drawing properties dialog selfont: font sizes, line widths and point sizes for the
// screen and the printer, the grid's density and darkness, the printed diagram's style,
// semi-transparent lines, the heading on the screen, the projection used with the degree
// position formats and the blinking of objects over a map. OK stores them in the drawing
// settings (font_size, proj_wahl) and the profile; cancel leaves them as they were.
#include <QDialog>

#include <array>
#include <functional>
#include <string>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace ui {

// The current map as the dialog's projection warning reads it: its picture file and its
// projection field (empty when no map is loaded or it names no projection).
struct SelfontKarte {
    std::string bild;
    std::string projektion;
};
std::function<SelfontKarte()>& selfont_karte();

class selfont : public QDialog {
    Q_OBJECT
public:
    // blink: the panel's "blinking objects" box; karte_gezeigt: the panel shows the map.
    selfont(QWidget* parent, bool blink_an, bool karte_gezeigt);

    // The entries' ranges and defaults (entry 10 as shown: positive).
    static constexpr std::array<int, 22> minimum{4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 1, 1, 1, 1, 1, 0, 0, 0, 1, 1};
    static constexpr std::array<int, 22> maximum{20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20,
                                                 8,  30, 8,  30, 3,  2,  1,  1,  20, 30};
    static constexpr std::array<int, 22> standard{8, 8, 8, 8, 6, 5, 6, 6, 6, 6, 12, 12, 2, 2, 1, 3, 1, 0, 0, 0, 4, 4};

    std::array<QScrollBar*, 22> Ausw{};  // none at 17, 18, 19
    std::array<QLabel*, 22> num{};
    QCheckBox *nudru, *gidu, *transp, *blink;
    std::array<QRadioButton*, 3> Diag{};
    std::array<QRadioButton*, 3> Proj{};
    QGroupBox* Proj_rahmen;
    QLabel* Proj_hinweis;
    QLabel* Warn;
    QPushButton *OK, *Abbr, *Befehl1;

    void Form_Load();
    void Ausw_Change(int index);
    void nudru_Click();
    void Proj_Click(int index);
    void Befehl1_Click();
    void OK_Click();
    void Abbr_Click();

private:
    bool karte_gezeigt_;
    std::string karte_proj_;
};

} // namespace ui

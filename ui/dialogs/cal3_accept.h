#pragma once
// The question after a three-point map calibration whether the map now sits right, with four
// answers left in cal_modus: 10 OK, 11 direction, 12 cancel (also Escape), 13 reset.
#include <QDialog>

#include <array>
#include <cstdint>

class QLabel;
class QPushButton;

namespace ui {

class Cal3_accept : public QDialog {
    Q_OBJECT
public:
    explicit Cal3_accept(QWidget* parent = nullptr);

    QLabel* res;
    std::array<QPushButton*, 4> OKButton{};

    // The answer: 10 + the index of the button pressed.
    int16_t cal_modus = 0;

    void Form_Load();
    void Form_Activate();
    void OKButton_Click(int index);

    // Keeps a window rectangle on the screen: a left or top edge before the screen's is
    // moved onto it, then a right or lower edge beyond the screen is moved onto its edge.
    static QRect auf_bildschirm(QRect r, QRect screen);

    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
};

} // namespace ui

#pragma once
// The two altitude fields for the first and the last point of the marked track range, used
// to level the altitudes of that range. Cancel empties both fields.
#include <QDialog>

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {

class Alt_Align : public QDialog {
    Q_OBJECT
public:
    explicit Alt_Align(QWidget* parent = nullptr);

    std::array<QGroupBox*, 2> Frame{};
    std::array<QLabel*, 2> alt{};
    std::array<QLineEdit*, 2> neu{};
    std::array<QLabel*, 2> unit{};
    QPushButton* OK;
    QPushButton* Abbr;

    void Form_Load();
    void Form_Activate();
    void OK_Click();
    void Abbr_Click();

    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
};

} // namespace ui

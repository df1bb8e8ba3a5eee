#pragma once
// The language choice of the first start: one option per language of the language file,
// each under its own name in its own language; the choice becomes the current language and
// is stored in the settings file (Main, Lang3).
#include <QDialog>

#include <vector>

class QPushButton;
class QRadioButton;

namespace ui {

class sellang : public QDialog {
    Q_OBJECT
public:
    explicit sellang(QWidget* parent = nullptr);

    std::vector<QRadioButton*> sel; // sel(0 .. sprachen_anz)
    QPushButton* OKButton;

    void Form_Activate();
    void OKButton_Click();

protected:
    void showEvent(QShowEvent* e) override;
};

} // namespace ui

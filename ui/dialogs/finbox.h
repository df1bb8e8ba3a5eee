#pragma once
// The program's input box window: a question with one value, or with two alternative values
// of which at most one keeps a text.
#include <QDialog>
#include <QPointer>

#include <memory>
#include <string>

#include "app/finbox.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {

class FInBox : public QDialog {
    Q_OBJECT
public:
    explicit FInBox(QWidget* parent = nullptr);

    // Fills the window, shows it modally and returns the answer (see app::finbox).
    std::string ask(const app::FinboxFrage& f);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLineEdit* Text1;
    QLineEdit* Text2;
    QPushButton* OKButton;
    QPushButton* CancelButton;

    void OKButton_Click();
    void CancelButton_Click();
    void Text1_Change();
    void Text2_Change();

    // Escape and the window's close button act as Cancel.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    QPointer<QWidget> ueber_; // the window the box belongs to while it is asked
};

// The input box on this window, created on first use and afterwards only hidden, so that it
// keeps its last texts.
class QtFinbox : public app::FinboxImpl {
public:
    std::string ask(const app::FinboxFrage& f) override;
    FInBox* window() const { return box_.get(); }

private:
    std::unique_ptr<FInBox> box_;
};

// Installs QtFinbox for app::finbox while it lives (the program holds one for its run, so
// that the window goes before the application object).
class FinboxScope {
public:
    FinboxScope();
    ~FinboxScope();
    FinboxScope(const FinboxScope&) = delete;
    FinboxScope& operator=(const FinboxScope&) = delete;
    QtFinbox& impl() { return *impl_; }

private:
    QtFinbox* impl_;
    std::unique_ptr<app::FinboxImpl> previous_;
};

} // namespace ui

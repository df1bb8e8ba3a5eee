#pragma once
// The duplicate question: keep the old waypoint, take the new one, or keep both with the new
// one under another name, optionally from now on without asking. The window is created on
// first use and afterwards only hidden, so the option chosen last stays selected.
#include <QDialog>
#include <QLineEdit>

#include <memory>

#include "model/unique_names.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace ui {

// The name and comment boxes: typed characters pass the receiver's rules as they are typed.
class EinfuegQEdit : public QLineEdit {
    Q_OBJECT
public:
    EinfuegQEdit(bool is_name, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool is_name_;
};

class einfueg_q : public QDialog {
    Q_OBJECT
public:
    explicit einfueg_q(QWidget* parent = nullptr);

    // Fills the controls from f, shows the window modally and reads the answer back into f.
    void frage(model::EinfuegQForm& f);

    QLabel* entf;
    QRadioButton* wp_sel[3];
    QLabel* beschr_a;
    QLabel* beschr_n;
    QCheckBox* ohne;
    QCheckBox* nur;
    QWidget* neunam;
    QLabel* Bezeichnung1;
    EinfuegQEdit* nam;
    QLabel* Bezeichnung2;
    EinfuegQEdit* kom;
    QPushButton* OK;
    QPushButton* Abbr;

    void Form_Activate();
    void wp_sel_Click(int index);
    void ohne_Click();
    void OK_Click();
    void Abbr_Click();
    void nam_Change();

    // Escape acts as the cancel button while that is offered; otherwise it does nothing.
    void reject() override;
    // The width of a text in the window's own font, in twips.
    double text_width(const QString& s) const;
    // The width a control needs for its whole caption in its own font, in twips.
    double caption_width(const QWidget* w) const;

protected:
    void showEvent(QShowEvent* e) override;
};

// The question on this window.
class QtEinfuegQ : public model::EinfuegQ {
public:
    void show_modal(model::EinfuegQForm& f) override;
    einfueg_q* window() const { return window_.get(); }

private:
    std::unique_ptr<einfueg_q> window_;
};

// Installs QtEinfuegQ for model::einfueg_frage while it lives (the program holds one for its
// run, so that the window goes before the application object).
class EinfuegQScope {
public:
    EinfuegQScope();
    ~EinfuegQScope();
    EinfuegQScope(const EinfuegQScope&) = delete;
    EinfuegQScope& operator=(const EinfuegQScope&) = delete;
    QtEinfuegQ& impl() { return *impl_; }

private:
    QtEinfuegQ* impl_;
    std::unique_ptr<model::EinfuegQ> previous_;
};

} // namespace ui

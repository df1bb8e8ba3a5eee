#pragma once
// The printer choice dialog Selprinter, through which every printout passes: the installed
// printers and the PDF file entry (sorted by name), black and white, the print quality or
// the printer driver's own settings (as the settings file's key PrinterProp asks), and the
// test strip of the drawing. Choosing a row makes that printer current at once.
//
// Before the driver's settings dialog opens the printer is marked "crash" in the settings
// file and "ok" after it returned, so that a driver that took the program down is noticed
// the next time; every printer whose settings were opened is listed for the question at
// exit.
#include <QDialog>

#include <functional>
#include <string>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollBar;

namespace ui {

class Selprinter : public QDialog {
    Q_OBJECT
public:
    explicit Selprinter(QWidget* parent = nullptr);

    QLabel* Label1;
    QListWidget* psel;
    QCheckBox* sw;
    QPushButton* prop;
    QScrollBar* qual;
    QLabel* qual_num;
    QPushButton* Strip;
    QPushButton* OKButton;
    QPushButton* CancelButton;

    bool lade_aktiv = false;

    void Form_Load();
    void Form_Activate();
    void psel_Click();
    void qual_Change();
    void prop_Click();
    void OKButton_Click();
    void CancelButton_Click();
    void Strip_Click();

    // The driver's settings dialog of a printer (by device name), owned by this dialog.
    static std::function<void(const std::string& name, QWidget* owner)>& treiber_dialog();
    // Asks for the PDF file of the PDF entry ("" cancels): the proposed file name in, the
    // chosen one out.
    static std::function<std::string(const std::string& vorschlag, QWidget* owner)>& pdf_datei_fragen();
    // The list of printers whose driver settings were opened (each name followed by a TAB);
    // the main window's when there is one.
    static std::string& prop_liste();

    // The settings key that marks a printer.
    static std::string prop_key(const std::string& name);

    // Escape and the window's close button cancel.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    // Hides the dialog; with a printer chosen for the PDF entry its file is asked first.
    void schliessen_mit_wahl();
};

// The dialog of the program (made at its first use), shown modally by the printer check.
Selprinter& selprinter();
// Removes the dialog (tests start with a fresh one).
void selprinter_entladen();

// The driver settings of a printer: the print dialog of that printer (a PDF file: the page
// set-up dialog).
void drucker_eigenschaften_zeigen(const std::string& name, QWidget* owner);

} // namespace ui

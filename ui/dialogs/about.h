#pragma once
// The about box: the start-up picture that reveals its lines one after the other and then
// closes itself, on the first start the disclaimer that must be accepted before the program
// runs, and from the Help menu the about box with links to the program's web site and
// contact address. A click on its picture switches the communication log on.
#include <QDialog>

#include <array>
#include <functional>

class QLabel;
class QPushButton;
class QUrl;

namespace ui {

class about : public QDialog {
    Q_OBJECT
public:
    explicit about(QWidget* parent = nullptr);

    std::array<QLabel*, 8> Vers{};
    QLabel* Bild;
    QLabel* Image1;
    QLabel* ausschluss;
    QPushButton* OK;
    QPushButton* nicht;

    void Form_Load();
    void Form_Activate();
    void about_ausschluss();
    void OK_Click();
    void nicht_Click();
    void Vers_Click(int index);
    void Bild_Click();
    // Shows the box as the help menu's information window: OK visible and the default
    // button, so that Return and Escape close it.
    void als_info();

    // The picture answers clicks (from the sixth line's showing on).
    bool bild_aktiv() const { return bild_aktiv_; }
    // The disclaimer is showing and waits for the user.
    bool ausschluss_modus() const { return ausschluss_modus_; }

    // The elapsed-time clock of the reveal (seconds) and the step that lets window events
    // run while waiting; replaceable so that tests need not wait.
    std::function<double()> clock;
    std::function<void()> warte_schritt;
    // Ends the program after a refused disclaimer (the default exits at once).
    std::function<void()> programm_ende;
    // Opens a link (the default hands it to the desktop).
    std::function<void(const QUrl&)> open_url;

    // The line texts of the program's web site and contact address as set in the settings
    // file (Main, web_site and contact; empty: no link).
    static std::string web_site();
    static std::string contact();
    // The address a line opens, empty when it is no link: only http and https addresses
    // for the web site and "mailto:" with a plain address for the contact.
    static QString link_ziel(int index, const std::string& site, const std::string& mail);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

public:
    void reject() override;

private:
    // Waits the given seconds of the clock, letting window events run; false when the
    // window was hidden meanwhile.
    bool warten(double sekunden);
    void links_faerben(bool als_link);
    void breite_anpassen();

    bool bild_aktiv_ = false;
    bool ausschluss_modus_ = false;
    bool laeuft_ = false;
};

} // namespace ui

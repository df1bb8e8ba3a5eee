/*
 * Shows the input box behind app::finbox and returns the typed text, or two texts joined by a tab
 * when a second prompt was given. ask fills the reused window, runs it modally and reads the
 * fields, while the button handlers only hide it. Cancelling empties both fields, so it cannot be
 * told from an empty answer. The two fields exclude each other through their change handlers.
 */
#include "ui/dialogs/finbox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "app/restxt.h"
#include "platform/text.h"
#include "ui/base/qt_boxes.h"

namespace ui {

FInBox::FInBox(QWidget* parent) : QDialog(parent) {
    setObjectName("FInBox");
    setModal(true);
    Label1 = new QLabel(this);
    Label2 = new QLabel(this);
    Label3 = new QLabel(this);
    for (QLabel* l : {Label1, Label2, Label3}) {
        l->setTextFormat(Qt::PlainText); // outside texts are never read as rich text
        l->setWordWrap(true);
    }
    Text1 = new QLineEdit(this);
    Text2 = new QLineEdit(this);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    Label1->setObjectName("Label1");
    Label2->setObjectName("Label2");
    Label3->setObjectName("Label3");
    Text1->setObjectName("Text1");
    Text2->setObjectName("Text2");
    OKButton->setObjectName("OKButton");
    CancelButton->setObjectName("CancelButton");
    // Only the button chosen for each call is the default; focus does not move it.
    OKButton->setAutoDefault(false);
    CancelButton->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Text1);
    layout->addWidget(Label2);
    layout->addWidget(Label3);
    layout->addWidget(Text2);
    layout->addLayout(buttons);

    connect(OKButton, &QPushButton::clicked, this, &FInBox::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &FInBox::CancelButton_Click);
    // textChanged also fires when the box fills the fields itself.
    connect(Text1, &QLineEdit::textChanged, this, &FInBox::Text1_Change);
    connect(Text2, &QLineEdit::textChanged, this, &FInBox::Text2_Change);
}

// Hiding the window ends the exec loop in ask.
void FInBox::OKButton_Click() {
    hide();
}

void FInBox::CancelButton_Click() {
    Text1->clear();
    Text2->clear();
    hide();
}

void FInBox::reject() {
    CancelButton_Click();
}

// The test for empty text stops the two handlers from calling each other on: clearing a field
// raises its own change, which then does nothing.
void FInBox::Text1_Change() {
    if (!Text1->text().isEmpty()) Text2->clear();
}

void FInBox::Text2_Change() {
    if (!Text2->text().isEmpty()) Text1->clear();
}

void FInBox::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Over the window that asked, like the message boxes, by the size it shows with.
    if (!e->spontaneous()) box_platzieren(this, ueber_);
    activateWindow();
    Text1->setFocus(Qt::OtherFocusReason);
    Text1->selectAll();
}

std::string FInBox::ask(const app::FinboxFrage& f) {
    Text2->setVisible(!f.prompt2.empty());
    setWindowTitle(platform::to_qstring(f.caption));
    Label1->setText(platform::to_qstring(f.prompt));
    Label2->setText(platform::to_qstring(f.note));
    Label3->setText(platform::to_qstring(f.prompt2));
    // Filling the fields runs the change handlers. A non-empty first default clears the last
    // call's second text, and if both defaults have a text the second wins, because it is set
    // later.
    Text1->setText(platform::to_qstring(f.def1));
    Text2->setText(platform::to_qstring(f.def2));
    // Until the language texts are loaded the buttons keep their built-in captions.
    if (app::res_txt_geladen()) {
        OKButton->setText(platform::to_qstring(app::res_txt(30)));
        CancelButton->setText(platform::to_qstring(app::res_txt(2350)));
    }
    // The flag makes Cancel the button that Enter presses.
    CancelButton->setDefault(f.flag);
    OKButton->setDefault(!f.flag);

    // A short question leaves the window narrower than its title: the title stays whole.
    setMinimumWidth(titel_breite(*this));
    adjustSize();
    // Taken before exec, because showEvent needs it to place the box and the box is itself the
    // active window afterwards.
    ueber_ = box_eltern();
    exec();

    std::string result = platform::from_qstring(Text1->text());
    // The tab is added even when both fields are empty, so the caller can split the answer in the
    // same way each time.
    if (!f.prompt2.empty()) result += "\t" + platform::from_qstring(Text2->text());
    return result;
}

std::string QtFinbox::ask(const app::FinboxFrage& f) {
    if (!box_) box_ = std::make_unique<FInBox>();
    return box_->ask(f);
}

FinboxScope::FinboxScope() {
    auto impl = std::make_unique<QtFinbox>();
    impl_ = impl.get();
    previous_ = app::set_finbox_impl(std::move(impl));
}

// Puts the former implementation back, so nested scopes must end in reverse order.
FinboxScope::~FinboxScope() {
    app::set_finbox_impl(std::move(previous_));
}

} // namespace ui

#include "ui/dialogs/sellang.h"

#include <QPushButton>
#include <QRadioButton>

#include "app/ini.h"
#include "app/restxt.h"
#include "app/state.h"
#include "platform/number.h"
#include "platform/text.h"
#include "ui/base/translation.h"
#include "ui/base/twips.h"

namespace ui {

namespace {

// Inner size and control positions as designed (twips).
constexpr int innen_breite = 6030, innen_hoehe = 3195;
constexpr int sel_x = 480, sel_y = 240, sel_w = 5052, sel_h = 252;
constexpr int ok_x = 4440, ok_y = 720, ok_w = 1215, ok_h = 375;

} // namespace

sellang::sellang(QWidget* parent) : QDialog(parent) {
    setObjectName("sellang");
    set_tag(this, ""); // each option is named in its own language: nothing to translate
    setModal(true);
    setWindowTitle(QStringLiteral("Welcome to Pelmoro"));
    auto* first = new QRadioButton(QStringLiteral("l"), this);
    first->setObjectName("sel_0");
    first->setGeometry(px_from_twips(this, sel_x), px_from_twips(this, sel_y),
                       px_from_twips(this, sel_w), px_from_twips(this, sel_h));
    sel.push_back(first);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName("OKButton");
    OKButton->setDefault(true);
    OKButton->setGeometry(px_from_twips(this, ok_x), px_from_twips(this, ok_y),
                          px_from_twips(this, ok_w), px_from_twips(this, ok_h));
    setFixedWidth(px_from_twips(this, innen_breite));
    resize(px_from_twips(this, innen_breite), px_from_twips(this, innen_hoehe));
    connect(OKButton, &QPushButton::clicked, this, &sellang::OKButton_Click);
}

void sellang::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Form_Activate();
}

void sellang::Form_Activate() {
    app::AppState& st = app::state();
    // Options of an earlier showing are made again, none of them selected.
    while (sel.size() > 1) {
        delete sel.back();
        sel.pop_back();
    }
    sel[0]->setAutoExclusive(false);
    sel[0]->setChecked(false);
    sel[0]->setAutoExclusive(true);

    st.sprache = 0;
    sel[0]->setText(platform::to_qstring(app::res_txt(11)));
    for (int i = 1; i <= st.sprachen_anz; ++i) {
        st.sprache = static_cast<int16_t>(i);
        QRadioButton* prev = sel.back();
        auto* b = new QRadioButton(this);
        b->setObjectName(QStringLiteral("sel_%1").arg(i));
        const int top = prev->y() + prev->height();
        b->setGeometry(prev->x(), top, prev->width(), prev->height());
        b->setText(platform::to_qstring(app::res_txt(11)));
        b->setChecked(false);
        b->show();
        sel.push_back(b);
        OKButton->move(OKButton->x(), top);
        resize(width(), OKButton->y() + 2 * OKButton->height());
        repaint();
    }
    // Until a choice is made the texts come from the first language.
    st.sprache = 0;
    setWindowTitle(QStringLiteral("PELmoro user language selection"));
    OKButton->setVisible(true);
    // The option rows are wide and made after the button: keep the button above them, so that
    // a click on it is not taken by the row beside it.
    OKButton->raise();
}

void sellang::OKButton_Click() {
    for (size_t i = 0; i < sel.size(); ++i) {
        if (!sel[i]->isChecked()) continue;
        app::state().sprache = static_cast<int16_t>(i);
        // Hidden first, so that a settings file that cannot be written is not said over it.
        hide();
        app::ini_write("Main", "Lang3", platform::Str(static_cast<double>(i)));
        return;
    }
}

} // namespace ui

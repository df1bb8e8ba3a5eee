/*
 * Shows the file choice kept in gps::selmagfile() and feeds the user's actions back into it; the
 * widgets hold no state of their own that outlasts a showing. The constructor builds and wires the
 * controls without texts, and fuellen loads captions, drives, entries and the append option from
 * the state before each showing. Handlers pass a click or an edit to the state object first and
 * then copy its answer back to the controls. Hiding the window ends the modal loop that zeigen
 * waits in.
 */
#include "ui/gps/selmagfile.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "app/restxt.h"
#include "gps/selmagfile.h"
#include "platform/text.h"
#include "ui/base/twips.h"

namespace ui {

namespace {

QRect tw(QWidget* w, int x, int y, int b, int h) {
    return QRect(px_from_twips(w, x), px_from_twips(w, y), px_from_twips(w, b), px_from_twips(w, h));
}

} // namespace

SelMagfile::SelMagfile(QWidget* parent) : QDialog(parent) {
    setObjectName("SelMagfile");
    setModal(true);
    Label1 = new QLabel(this);
    Label1->setTextFormat(Qt::PlainText);
    Label1->setWordWrap(true);
    drv = new QComboBox(this);
    drv->setObjectName("drv");
    filnam = new QLineEdit(this);
    filnam->setObjectName("filnam");
    List1 = new QListWidget(this);
    List1->setObjectName("List1");
    List1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    anh = new QRadioButton(this);
    anh->setObjectName("anh");
    anh_ = new QRadioButton(this);
    anh_->setObjectName("anh_");
    OKButton = new QPushButton(this);
    OKButton->setObjectName("OKButton");
    OKButton->setDefault(true);
    CancelButton = new QPushButton(this);
    CancelButton->setObjectName("CancelButton");
    resize(px_from_twips(this, 5400), px_from_twips(this, 4800));
    drv->setGeometry(tw(this, 240, 120, 780, 315));
    filnam->setGeometry(tw(this, 240, 840, 4920, 315));
    List1->setGeometry(tw(this, 240, 1200, 4920, 2400));
    anh->setGeometry(tw(this, 240, 3720, 2400, 255));
    anh_->setGeometry(tw(this, 2640, 3720, 2400, 255));
    CancelButton->setGeometry(tw(this, 2640, 4140, 1215, 375));
    OKButton->setGeometry(tw(this, 3945, 4140, 1215, 375));

    // Choosing another drive closes the window as well as telling the state. The fuellt_ check
    // matters because clear, addItem and setCurrentIndex in fuellen emit this signal too; without
    // it, filling the list would count as a choice and hide the window.
    connect(drv, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (fuellt_) return;
        gps::selmagfile().drv_Click(i);
        hide();
    });
    connect(filnam, &QLineEdit::textChanged, this, [this](const QString& t) {
        gps::SelMagfile& s = gps::selmagfile();
        s.filnam_Change(platform::from_qstring(t));
        anh->setVisible(s.anh_visible);
        anh_->setVisible(s.anh_visible);
    });
    connect(List1, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) {
        gps::SelMagfile& s = gps::selmagfile();
        const int row = List1->row(it);
        s.List1_Click(row, it->isSelected());
        // A '1' in multi limits the list to one entry: the extended selection is reduced to the
        // clicked row.
        if (s.multi.find('1') != std::string::npos) {
            List1->clearSelection();
            it->setSelected(true);
        }
        filnam->setText(platform::to_qstring(s.filnam));
    });
    connect(List1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { OKButton->click(); });
    connect(OKButton, &QPushButton::clicked, this, [this] {
        gps::SelMagfile& s = gps::selmagfile();
        // List1_selected must have an entry for each row; fuellen indexes it the same way.
        // Selection, name and append option are stored before OKButton_Click, so that it works
        // with the final input.
        for (int i = 0; i < List1->count(); ++i)
            s.List1_selected[static_cast<size_t>(i)] = List1->item(i)->isSelected();
        s.filnam = platform::from_qstring(filnam->text());
        s.anh = anh->isChecked();
        s.OKButton_Click();
        hide();
    });
    connect(CancelButton, &QPushButton::clicked, this, [this] {
        gps::selmagfile().CancelButton_Click();
        hide();
    });
}

void SelMagfile::fuellen() {
    gps::SelMagfile& s = gps::selmagfile();
    fuellt_ = true;
    setWindowTitle(platform::to_qstring(s.caption));
    anh->setText(platform::to_qstring(app::res_txt(3430)));
    anh_->setText(platform::to_qstring(app::res_txt(3590)));
    CancelButton->setText(platform::to_qstring(app::res_txt(2350)));
    OKButton->setText(platform::to_qstring(app::res_txt(30)));
    Label1->setText(platform::to_qstring(s.Label1));
    // The label's right edge stays at 5160 twips wherever it starts: a left of 240 gives a width
    // of 4920, a left of 1140 gives 4020.
    Label1->setGeometry(tw(this, s.Label1_left, 120, 5160 - s.Label1_left, 600));
    drv->clear();
    for (const std::string& d : s.drv) drv->addItem(platform::to_qstring(d));
    drv->setCurrentIndex(s.drv_index);
    drv->setVisible(s.drv_visible);
    List1->clear();
    for (size_t i = 0; i < s.List1.size(); ++i) {
        List1->addItem(platform::to_qstring(s.List1[i]));
        List1->item(static_cast<int>(i))->setSelected(s.List1_selected[i]);
    }
    // NoUpdate moves the current row without touching the selection restored above; a plain
    // setCurrentRow would replace it. A negative index sets no current row.
    if (s.List1_index >= 0) List1->setCurrentRow(s.List1_index, QItemSelectionModel::NoUpdate);
    filnam->setVisible(s.filnam_visible);
    // A changed text runs filnam_Change through textChanged even during filling, so the visibility
    // of the append buttons is read from the state after this.
    filnam->setText(platform::to_qstring(s.filnam));
    (s.anh ? anh : anh_)->setChecked(true);
    anh->setVisible(s.anh_visible);
    anh_->setVisible(s.anh_visible);
    fuellt_ = false;
}

void SelMagfile::zeigen() {
    fuellen();
    if (const QScreen* sc = QGuiApplication::primaryScreen()) {
        const QRect r = sc->availableGeometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
    exec();
}

// The window is created at the first call and then reused, which works because zeigen refills it
// each time.
void selmagfile_installieren() {
    gps::selmagfile_zeigen() = [] {
        static SelMagfile* fenster = nullptr;
        if (!fenster) fenster = new SelMagfile();
        fenster->zeigen();
    };
}

} // namespace ui

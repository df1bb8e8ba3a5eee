// The main window's default button and the list's double click with the routes window open:
// Enter in the list presses the new-waypoint or edit button, whichever was used last (a
// comment that is a link does not matter to it), and with "Quick insert" ticked a double
// click puts the waypoint into the current route.
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <string>
#include <vector>

#include "app/ini.h"
#include "app/restxt.h"
#include "model/routen_fenster.h"
#include "model/routes.h"
#include "model/waypoints.h"
#include "platform/text.h"
#include "ui/edit/edit_windows.h"
#include "ui/edit/routen.h"
#include "ui/edit/waypoint.h"
#include "ui/form1_fixture.h"
#include "ui/main/form1_files.h"
#include "ui/main/form1_list.h"

namespace {

class Form1EnterTest : public form1test::Form1Test {
protected:
    Form1EnterTest() { ui::install_edit_windows(); }
    ~Form1EnterTest() override {
        delete ui::Routen::vorhanden();
        model::standin().routen_hide = nullptr;
    }
    form1test::TestForm1& fenster() {
        form1test::TestForm1& f = starten_in(0);
        f.link_oeffnen = [this](const QUrl& u) {
            links_.push_back(u.toString().toStdString());
            return true;
        };
        model::ModelState& m = model::state();
        for (const char* kom : {">https://example.org/hut", "plain"}) {
            model::wayp_rec w;
            w.name = std::string("HUT") + std::to_string(m.wayp.size());
            w.comment = kom;
            w.lat = 1000000;
            w.lon = 2000000;
            m.wayp.push_back(w);
        }
        m.wayp_max = 1;
        for (int32_t i = 0; i <= m.wayp_max; ++i) model::waypl_einfueg(i, false);
        f.anzeige_aktualisieren();
        QApplication::processEvents();
        return f;
    }
    // The caption of the editor shown by fn (closed at once), "" when none showed.
    std::string editor_bei(const std::function<void()>& fn) {
        std::string titel;
        QTimer t;
        t.setInterval(5);
        QObject::connect(&t, &QTimer::timeout, [&titel, &t] {
            if (auto* d = qobject_cast<ui::WAYPOINT*>(QApplication::activeModalWidget())) {
                t.stop();
                titel = platform::from_qstring(d->windowTitle());
                d->Abbr->click();
            }
        });
        t.start();
        fn();
        t.stop();
        return titel;
    }
    static void klick_auf(form1test::TestForm1& f, int zeile, int spalte = 0) {
        const QRect r = f.Waypl2->visualRect(f.Waypl2->model()->index(zeile, spalte));
        QTest::mouseClick(f.Waypl2->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        QApplication::processEvents();
    }
    static void enter_auf(form1test::TestForm1& f, int zeile) {
        f.Waypl2->setFocus();
        f.Waypl2->setCurrentIndex(f.Waypl2->model()->index(zeile, 0));
        QTest::keyClick(f.Waypl2, Qt::Key_Return);
    }
    std::vector<std::string> links_;
};

TEST_F(Form1EnterTest, EnterPressesTheButtonUsedLastAndNeverOpensALink) {
    form1test::TestForm1& f = fenster();
    const std::string bearbeiten = app::res_txt(301), neu = app::res_txt(302);
    // At first Enter edits the row, also one whose comment is a link.
    EXPECT_EQ(editor_bei([&] { enter_auf(f, 0); }), bearbeiten);
    EXPECT_EQ(model::state().wayp_akt, 0);
    EXPECT_TRUE(links_.empty());

    // After the new-waypoint button, Enter proposes a new waypoint again.
    EXPECT_EQ(editor_bei([&] { f.Edit_w[1]->click(); }), neu);
    EXPECT_EQ(f.edit_w_default, 1);
    EXPECT_TRUE(f.Edit_w[1]->isDefault());
    EXPECT_EQ(editor_bei([&] { enter_auf(f, 1); }), neu);
    EXPECT_EQ(model::state().wayp_max, 1) << "cancelled: nothing was added";

    // After the edit button, Enter edits.
    klick_auf(f, 0);
    EXPECT_EQ(editor_bei([&] { f.Edit_w[0]->click(); }), bearbeiten);
    EXPECT_EQ(editor_bei([&] { enter_auf(f, 0); }), bearbeiten);
    EXPECT_TRUE(links_.empty());

    // A double click on the link row still opens the link.
    klick_auf(f, 0, 1);
    const QRect r = f.Waypl2->visualRect(f.Waypl2->model()->index(0, 1));
    QTest::mouseDClick(f.Waypl2->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    EXPECT_EQ(links_, std::vector<std::string>{"https://example.org/hut"});
}

TEST_F(Form1EnterTest, ADoubleClickWithQuickInsertTickedPutsTheWaypointIntoTheRoute) {
    form1test::TestForm1& f = fenster();
    int editor = 0;
    f.editor_oeffnen = [&editor] { ++editor; };
    model::ModelState& m = model::state();
    model::route_rec r;
    model::route_name_set(r, "R1");
    r.keys = m.wayp[1].name + "$";
    m.route.push_back(r);
    m.route_max = 0;
    m.route_auswahl = "1";
    ui::routen_akt_Click();
    QApplication::processEvents();
    ui::Routen* w = ui::Routen::vorhanden();
    ASSERT_TRUE(w && m.routen_offen);

    auto doppelklick = [&f](int zeile) {
        klick_auf(f, zeile, 1);
        const QRect rr = f.Waypl2->visualRect(f.Waypl2->model()->index(zeile, 1));
        QTest::mouseDClick(f.Waypl2->viewport(), Qt::LeftButton, Qt::NoModifier, rr.center());
        QApplication::processEvents();
    };
    // Not ticked: the double click edits (row 1 has no link).
    doppelklick(1);
    EXPECT_EQ(editor, 1);
    EXPECT_EQ(m.route[0].keys, m.wayp[1].name + "$");

    w->Quick->setChecked(true);
    boxes_->answer(6); // Yes: the waypoint is in the route already, insert it again
    doppelklick(1);
    EXPECT_EQ(editor, 1);
    EXPECT_EQ(links_.size(), 0u);
    EXPECT_NE(m.route[0].keys, m.wayp[1].name + "$");
    EXPECT_NE(m.route[0].keys.find(m.wayp[1].name), std::string::npos);
    // A link row is inserted too, not opened.
    const std::string vorher = m.route[0].keys;
    doppelklick(0);
    EXPECT_TRUE(links_.empty());
    EXPECT_NE(m.route[0].keys.find(m.wayp[0].name), std::string::npos);
    EXPECT_NE(m.route[0].keys, vorher);
    w->hide();
    m.routen_offen = false;
}

} // namespace

// The route chooser: its modes, the pick with one click, cancel, the scroll position, and
// reordering the chosen routes by dragging them.
#include <QPushButton>
#include <QScrollBar>

#include "platform/text.h"
#include "routen_fixture.h"

namespace {

using routentest::RoutenFensterTest;

// The tests put routes into model::state() and open the chooser through zeigen, which hands the
// dialog to a callback. The callback ends the dialog by a click or Escape, and what the choice did
// is checked after zeigen has returned.
class Selrou : public RoutenFensterTest {
protected:
    // The names count from zero, A0 to A(n-1), so after a reorder a name still tells where its
    // route stood before.
    void routen(int n) {
        punkte(1);
        for (int i = 0; i < n; ++i) route("A" + std::to_string(i), keys(1));
    }
    std::vector<std::string> namen() {
        std::vector<std::string> v;
        for (const model::route_rec& r : model::state().route) v.push_back(model::route_name(r));
        return v;
    }
    // The callback has to be registered first, because the call to the chooser comes back only
    // with the finished choice, one flag for each route.
    std::vector<bool> zeigen(const std::string& mode, std::function<void(ui::selrou&)> fn) {
        beim_dialog([fn](QWidget* d) { fn(*static_cast<ui::selrou*>(d)); });
        return ui::selrou::instanz().zeigen("Routes", mode);
    }
    // Presses on row von and lets go on row nach. The move in between is built by hand so that it
    // reports the left button as held and no button as its cause, as a real drag does.
    static void drop(ui::selrou& c, int von, int nach) {
        QWidget* vp = c.routen_m->viewport();
        QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, eintrag(c.routen_m, von));
        QMouseEvent e(QEvent::MouseMove, eintrag(c.routen_m, nach), vp->mapToGlobal(eintrag(c.routen_m, nach)),
                      Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &e);
        QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, eintrag(c.routen_m, nach));
    }
};

TEST_F(Selrou, ItemsAndPreselection) {
    routen(3);
    // The third route has no digit in the mask and must come out as not selected.
    model::state().route_auswahl = "01"; // shorter than the list
    model::state().route_akt = 2;
    const std::vector<bool> g = zeigen("S", [](ui::selrou& c) {
        EXPECT_EQ(c.routen_m->count(), 3);
        // The item text counts from one, so index 1 shows 02 beside the name A1.
        EXPECT_EQ(platform::from_qstring(c.routen_m->item(1)->text()), app::res_txt(3260) + " 02: A1");
        EXPECT_FALSE(c.Abbr->isVisible());
        EXPECT_TRUE(c.OK->isVisible());
        QTest::mouseClick(c.OK, Qt::LeftButton);
    });
    EXPECT_EQ(g, (std::vector<bool>{false, true, false}));

    // Delete mode: the current route preselected, cancel chooses nothing.
    const std::vector<bool> d = zeigen("D", [](ui::selrou& c) {
        EXPECT_TRUE(c.routen_m->item(2)->isSelected());
        EXPECT_TRUE(c.Abbr->isVisible());
        QTest::mouseClick(c.Abbr, Qt::LeftButton);
    });
    // Route 2 was selected when Cancel was pressed, yet its flag comes back false too.
    EXPECT_EQ(d, (std::vector<bool>{false, false, false}));
}

TEST_F(Selrou, PickWithOneClick) {
    routen(3);
    model::state().route_akt = 0;
    zeigen("L", [](ui::selrou& c) {
        EXPECT_FALSE(c.OK->isVisible());
        EXPECT_EQ(c.routen_m->count(), 4); // with the blank item
        QTest::mouseClick(c.routen_m->viewport(), Qt::LeftButton, Qt::NoModifier, eintrag(c.routen_m, 2));
    });
    EXPECT_EQ(model::state().route_akt, 2);
    zeigen("l", [](ui::selrou& c) {
        QTest::mouseClick(c.routen_m->viewport(), Qt::LeftButton, Qt::NoModifier, eintrag(c.routen_m, 3));
    });
    // The routes have the indexes 0 to 2, so row 3 is stored although no route has that index.
    EXPECT_EQ(model::state().route_akt, 3); // one past the last route
    // Closed without a pick: the current route stays.
    model::state().route_akt = 1;
    zeigen("L", [](ui::selrou& c) { QTest::keyClick(&c, Qt::Key_Escape); });
    EXPECT_EQ(model::state().route_akt, 1);
}

TEST_F(Selrou, PickModesScrollAfterOrBeforeTheCurrentRoute) {
    routen(40);
    model::state().route_akt = 20;
    // An item rectangle is in viewport coordinates, so a row that is only partly in view counts as
    // visible too.
    auto sichtbar = [](ui::selrou& c, int r) {
        const QRect v = c.routen_m->viewport()->rect();
        return v.intersects(c.routen_m->visualItemRect(c.routen_m->item(r)));
    };
    zeigen("L", [&](ui::selrou& c) {
        EXPECT_TRUE(sichtbar(c, 35));
        EXPECT_TRUE(sichtbar(c, 20));
        QTest::keyClick(&c, Qt::Key_Escape);
    });
    zeigen("l", [&](ui::selrou& c) {
        EXPECT_TRUE(sichtbar(c, 5));
        QTest::keyClick(&c, Qt::Key_Escape);
    });
}

TEST_F(Selrou, ReorderByDragging) {
    routen(6);
    model::state().route_akt = 4;
    zeigen("V", [](ui::selrou& c) {
        c.routen_m->clearSelection();
        c.routen_m->item(1)->setSelected(true);
        c.routen_m->item(4)->setSelected(true);
        // The two chosen routes move as a block and keep their order. A0 A1 A2 A3 A4 A5 becomes A0
        // A2 A1 A4 A3 A5, which puts the block on rows 2 and 3 and A3 on row 4.
        drop(c, 1, 3); // A1 and A4 onto A3
        EXPECT_TRUE(c.routen_m->item(2)->isSelected());
        EXPECT_TRUE(c.routen_m->item(3)->isSelected());
        EXPECT_FALSE(c.routen_m->item(4)->isSelected());
        QTest::mouseClick(c.OK, Qt::LeftButton);
    });
    EXPECT_EQ(namen(), (std::vector<std::string>{"A0", "A2", "A1", "A4", "A3", "A5"}));
    // The current route was A4 at index 4. The index follows the route to its new place.
    EXPECT_EQ(model::state().route_akt, 3);

    // Onto the route right below the first chosen one: after that route.
    zeigen("V", [](ui::selrou& c) {
        c.routen_m->clearSelection();
        c.routen_m->item(0)->setSelected(true);
        // Putting A0 in front of A2 would leave the order as it was, so the drop places it behind.
        // A0 then stands on row 1 and is still chosen, which makes the next drop one onto itself.
        drop(c, 0, 1);
        // Dropping onto a chosen route or outside changes nothing.
        drop(c, 1, 1);
        QTest::mouseClick(c.OK, Qt::LeftButton);
    });
    EXPECT_EQ(namen(), (std::vector<std::string>{"A2", "A0", "A1", "A4", "A3", "A5"}));
}

} // namespace

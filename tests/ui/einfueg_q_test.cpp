// The duplicate question as a real window offscreen: its buttons and check boxes give the
// answer codes, Escape and the cancel button keep the old waypoint, the option stays between
// questions, typing follows the receiver's rules, a too long name continues in the comment,
// and outside texts stay plain text.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/restxt.h"
#include "app/state.h"
#include "geo/state.h"
#include "model/standins.h"
#include "model/unique_names.h"
#include "model/waypoints.h"
#include "platform/text.h"
#include "support/language_texts.h"
#include "support/scripted_boxes_fixture.h"
#include "ui/dialogs/einfueg_q.h"
#include "ui/base/translation.h"
#include "ui/base/twips.h"

namespace {

// Scales degrees so that 180 maps to 2^31, giving the signed 32-bit form of the coordinates: 48
// becomes 572662306, the fraction being cut off. The argument has to stay at or above -180 and
// below 180, because exactly 180 would give 2147483648, one more than an int32_t holds.
int32_t semi(double deg) { return static_cast<int32_t>(deg / 180 * 2147483648.0); }

// Runs f on the question once it shows modally (polls until then).
void when_shown(std::function<void(ui::einfueg_q*)> f) {
    // Has to be called before the question opens: the modal call blocks the test, and the timer
    // then fires inside the window's own event loop. f is captured by value because this function
    // has long returned by then. While the window is not up, each try arms a new 5 ms timer.
    QTimer::singleShot(5, [f] {
        // With no modal window, or one of another class, the cast yields null and the polling goes
        // on.
        auto* w = qobject_cast<ui::einfueg_q*>(QApplication::activeModalWidget());
        if (!w || !w->isVisible()) {
            when_shown(f);
            return;
        }
        // Offscreen windows get the keyboard focus only once they are the active window.
        QApplication::setActiveWindow(w);
        // f has to close the window, by OK, cancel or a key, or the blocked question does not
        // return to the test.
        f(w);
    });
}

std::string txt(const QLineEdit* e) { return platform::from_qstring(e->text()); }

// The room a control takes in its window: for a label, check box or option the extent of
// its caption (text lines centred in its height, the indicator included), for any other
// control its whole rectangle.
QRect belegt(const QWidget* fenster, const QWidget* w) {
    // Mapping into the window's coordinates makes controls from different panels comparable.
    const QRect r(w->mapTo(fenster, QPoint(0, 0)), w->size());
    QString text;
    if (auto* l = qobject_cast<const QLabel*>(w)) text = l->text();
    else if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))
        text = static_cast<const QAbstractButton*>(w)->text();
    else return r;
    // A null rectangle intersects nothing, so a control with an empty caption never counts as
    // covering another.
    if (text.isEmpty()) return {};
    // Only explicit line breaks count as lines; a text wrapped by the label itself would be
    // measured too low.
    const int h = static_cast<int>(text.count(u'\n') + 1) * w->fontMetrics().height();
    // A caption of one 16 px line in a control 40 px high starts (40 - 16) / 2 = 12 px below its
    // top. The width is the smaller of the control and its hint, so blank space to the right of a
    // short caption is not taken as occupied.
    return QRect(r.left(), r.top() + (r.height() - h) / 2, std::min(r.width(), w->sizeHint().width()), h);
}

// Every caption of the shown window that is cut (narrower than it needs), reaches past its
// window or its panel, or lies under another control.
std::vector<std::string> captions_not_whole(const QWidget* fenster) {
    std::vector<std::string> fehler;
    std::vector<const QWidget*> controls;
    for (const QWidget* w : fenster->findChildren<QWidget*>()) {
        // Leaves out unnamed widgets and the helper children that Qt creates under names starting
        // with qt_.
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))) continue;
        // Measured relative to the window, so a control inside a hidden panel is left out as well.
        if (w->isVisibleTo(fenster)) controls.push_back(w);
    }
    for (const QWidget* a : controls) {
        QString text;
        if (auto* l = qobject_cast<const QLabel*>(a)) text = l->text();
        else if (auto* b = qobject_cast<const QAbstractButton*>(a)) text = b->text();
        // Controls without a caption, such as edit fields and panels, are not examined themselves
        // but stay in the list as possible covers in the inner loop.
        if (text.isEmpty()) continue;
        const std::string name = a->objectName().toStdString() + " \"" + text.toStdString() + "\"";
        if (a->width() < a->sizeHint().width()) fehler.push_back(name + " is cut");
        const QRect c = qobject_cast<const QPushButton*>(a) ? QRect(a->mapTo(fenster, QPoint(0, 0)), a->size())
                                                            : belegt(fenster, a);
        if (!fenster->rect().contains(c)) fehler.push_back(name + " reaches past the window");
        const QWidget* p = a->parentWidget();
        // Only the direct parent is tested here; a caption lying straight on the window was
        // covered by the check before.
        if (p != fenster && !QRect(p->mapTo(fenster, QPoint(0, 0)), p->size()).contains(c))
            fehler.push_back(name + " reaches past " + p->objectName().toStdString());
        for (const QWidget* b : controls) {
            // A panel necessarily overlaps the controls it holds, so ancestors and descendants are
            // not neighbours.
            if (b == a || b->isAncestorOf(a) || a->isAncestorOf(b)) continue;
            // Each pair is visited from both sides, so two overlapping captions give two entries,
            // while an edit field over a caption gives one.
            if (belegt(fenster, b).intersects(c))
                fehler.push_back(name + " lies under " + b->objectName().toStdString());
        }
    }
    return fehler;
}

// Types each character of text (UTF-8) as a key press carrying that character, into w or,
// when w is null, into whichever control has the focus at that moment.
void type(QWidget* w, const char* utf8) {
    // Goes by character, not by byte: the two bytes C3 A4 arrive as one key press.
    for (QChar ch : QString::fromUtf8(utf8)) {
        // The focus is looked up anew for each character, so typing follows when a key press moves
        // the focus to another field.
        QWidget* target = w ? w : QApplication::focusWidget();
        // A failed assertion leaves only this function; the calling test carries on.
        ASSERT_NE(target, nullptr);
        // The key code is 0, so a receiver can tell the character only from the event's text.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &release);
    }
}

// Sets up two waypoints with the same name, 0.01 degrees of latitude apart, and asks the question
// about them. The tests change alt, neu or the model before calling ask() and read the answer from
// its return value and from neu.
class EinfuegQ : public ::testing::Test {
protected:
    void SetUp() override {
        // The resets come first, as the values set below live in the same state.
        app::reset_state();
        geo::reset_state();
        model::reset_state();
        testsupport::load_shipped_texts();
        // Names longer than six characters are too long in these tests; the splitting and cutting
        // cases count on this limit.
        app::state().gps_name_len = 6;
        app::state().gps_zeichensatz = 0;
        alt.name = "CAMP";
        alt.comment = "old";
        alt.lat = semi(48);
        alt.lon = semi(11);
        neu.name = "CAMP";
        neu.comment = "new";
        neu.lat = semi(48.01);
        neu.lon = semi(11);
    }
    void TearDown() override {
                model::reset_state();
        app::reset_state();
    }
    // One question with act run on the shown window.
    int16_t ask(std::function<void(ui::einfueg_q*)> act, int32_t modus = -1, int editor = 0) {
        // The callback is armed first because the next call returns only once the question is
        // answered. An accepted new name and comment come back in neu.
        when_shown(std::move(act));
        return model::einfueg_frage(alt, neu, modus, editor);
    }

    // Being members, the scopes exist before SetUp runs and end only after TearDown.
    ui::EinfuegQScope scope;
    testsupport::ScriptedBoxesScope boxes;
    model::wayp_rec alt;
    model::wayp_io_rec neu;
};

TEST_F(EinfuegQ, ButtonsAndCheckBoxesGiveTheAnswerCodes) {
    struct Case {
        int option;
        bool ohne;
        bool untick_nur;
        int16_t code;
    };
    // The code is the option plus 0 without ohne, plus 3 with ohne alone and plus 6 with both ohne
    // and nur. Option 2 with both boxes ticked gives 2 + 6 = 8.
    const Case cases[] = {
        {0, false, false, 0}, {1, false, false, 1}, {2, false, false, 2},
        {0, true, true, 3},   {1, true, true, 4},   {2, true, true, 5},
        {0, true, false, 6},  {1, true, false, 7},  {2, true, false, 8},
    };
    for (const Case& c : cases) {
        int16_t code = ask([&](ui::einfueg_q* w) {
            QRadioButton* b = w->wp_sel[c.option];
            QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); // the indicator
            if (c.ohne) {
                // The click toggles, so the case relies on ohne being unticked whenever the
                // question opens.
                QTest::mouseClick(w->ohne, Qt::LeftButton);
                EXPECT_TRUE(w->nur->isVisible());
                EXPECT_TRUE(w->nur->isChecked()) << "ticking ohne ticks nur";
            }
            // nur was ticked along with ohne, so one click here unticks it.
            if (c.untick_nur) QTest::mouseClick(w->nur, Qt::LeftButton);
            w->OK->click();
        });
        EXPECT_EQ(code, c.code) << c.option << " " << c.ohne << " " << c.untick_nur;
    }
}

TEST_F(EinfuegQ, EnterPressesOkAndTheOptionStaysForTheNextQuestion) {
    EXPECT_EQ(ask([](ui::einfueg_q* w) {
                  w->wp_sel[1]->setChecked(true);
                  // The key goes to the window itself, not to the button, and still has to accept
                  // option 1.
                  QTest::keyClick(w, Qt::Key_Return);
              }),
              1);
    EXPECT_EQ(ask([](ui::einfueg_q* w) {
                  EXPECT_TRUE(w->wp_sel[1]->isChecked());
                  EXPECT_FALSE(w->ohne->isChecked()) << "each showing unticks ohne";
                  EXPECT_FALSE(w->nur->isVisible());
                  w->OK->click();
              }),
              1);
}

TEST_F(EinfuegQ, CancelFromTheEditorKeepsTheOldWaypoint) {
    EXPECT_EQ(ask(
                  [](ui::einfueg_q* w) {
                      EXPECT_TRUE(w->Abbr->isVisible());
                      EXPECT_FALSE(w->wp_sel[0]->isVisible());
                      EXPECT_FALSE(w->beschr_a->isVisible());
                      EXPECT_FALSE(w->ohne->isVisible());
                      // Option 1 would answer 1 if accepted, so the expected 0 shows that
                      // cancelling overrides the choice.
                      w->wp_sel[1]->setChecked(true);
                      w->Abbr->click();
                  },
                  3, -1),
              0);
    // Escape cancels as well while the cancel button is offered.
    EXPECT_EQ(ask(
                  [](ui::einfueg_q* w) {
                      // Again a choice other than 0, so that the result tells Escape from OK.
                      w->wp_sel[2]->setChecked(true);
                      QTest::keyClick(w, Qt::Key_Escape);
                  },
                  3, 1),
              0);
    // The next import question opens with option 0 chosen.
    EXPECT_EQ(ask([](ui::einfueg_q* w) {
                  // Option 2 was checked in the question just cancelled, yet it is not carried
                  // over to this one.
                  EXPECT_TRUE(w->wp_sel[0]->isChecked());
                  EXPECT_FALSE(w->Abbr->isVisible());
                  w->OK->click();
              }),
              0);
}

TEST_F(EinfuegQ, EscapeDoesNothingForAnImport) {
    EXPECT_EQ(ask([](ui::einfueg_q* w) {
                  // If Escape cancelled here, the answer would be 0; option 1 makes the difference
                  // visible.
                  w->wp_sel[1]->setChecked(true);
                  QTest::keyClick(w, Qt::Key_Escape);
                  EXPECT_TRUE(w->isVisible());
                  w->OK->click();
              }),
              1);
}

TEST_F(EinfuegQ, NamePanelOnlyWithOptionTwoAtAnotherPlace) {
    ask([](ui::einfueg_q* w) {
        w->wp_sel[2]->setChecked(true);
        EXPECT_TRUE(w->neunam->isVisible());
        w->wp_sel[0]->setChecked(true);
        EXPECT_FALSE(w->neunam->isVisible());
        w->wp_sel[2]->setChecked(true);
        EXPECT_TRUE(w->nam->isEnabled());
        w->OK->click();
    });
    neu.name = "HUT";
    // The longitudes are equal already from SetUp, so copying the latitude is enough to make the
    // places coincide.
    neu.lat = alt.lat; // the same place
    ask([](ui::einfueg_q* w) {
        // Option 2 is still chosen from the question before, but at the same place it offers no
        // new name.
        EXPECT_TRUE(w->wp_sel[2]->isChecked());
        EXPECT_FALSE(w->nam->isEnabled());
        EXPECT_FALSE(w->neunam->isVisible());
        w->OK->click();
    });
    // Option 2 was accepted, yet the name is unchanged since its field was disabled.
    EXPECT_EQ(neu.name, "HUT");
}

TEST_F(EinfuegQ, TypedNameAndCommentAreTakenWithOptionTwo) {
    model::state().wayp.push_back(alt);
    // wayp_max is the index of the last waypoint, not the count: 0 for one entry, 1 for two.
    model::state().wayp_max = 0;
    int16_t code = ask([](ui::einfueg_q* w) {
        // CAMP is taken by the entry pushed above, so a number is appended.
        EXPECT_EQ(txt(w->nam), "CAMP1") << "the proposal";
        EXPECT_EQ(txt(w->kom), "new");
        w->wp_sel[2]->setChecked(true);
        w->nam->selectAll();
        // The blank turns into a hyphen and the umlaut into two letters, so three typed characters
        // become the four of B-AE.
        type(w->nam, "b \xC3\xA4");  // lower case, a blank and an umlaut
        w->kom->selectAll();
        type(w->kom, "@\xC3\xA4x");
        w->OK->click();
    });
    EXPECT_EQ(code, 2);
    EXPECT_EQ(neu.name, "B-AE");
    EXPECT_EQ(neu.comment, "@AEX");
}

TEST_F(EinfuegQ, ATakenNameShowsTheWindowAgainWithAYellowPanel) {
    model::state().wayp.push_back(alt);
    model::wayp_rec other = alt;
    other.name = "HUT";
    model::state().wayp.push_back(other);
    model::state().wayp_max = 1;
    int shown = 0;
    // Answers the second showing, which opens within the same einfueg_frage call; ask() arms a
    // callback for the first showing only.
    std::function<void(ui::einfueg_q*)> second = [&](ui::einfueg_q* w) {
        ++shown;
        EXPECT_EQ(txt(w->nam), "HUT1");
        EXPECT_EQ(ui::back_color(w->neunam), 65535u);
        w->OK->click();
    };
    int16_t code = ask([&](ui::einfueg_q* w) {
        ++shown;
        w->wp_sel[2]->setChecked(true);
        // HUT is already the name of the second stored waypoint, so OK cannot accept it.
        w->nam->setText("HUT");
        // Armed before the click, since accepting the taken name is what brings the window up
        // again.
        when_shown(second);
        w->OK->click();
    });
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(code, 2);
    EXPECT_EQ(neu.name, "HUT1");
}

TEST_F(EinfuegQ, ATooLongNameContinuesInTheComment) {
    // A name continues only in an empty comment; with text there it is cut instead, as the next
    // test shows.
    neu.comment = "";
    ask([](ui::einfueg_q* w) {
        w->wp_sel[2]->setChecked(true);
        w->nam->setFocus();
        w->nam->selectAll();
        EXPECT_EQ(QApplication::focusWidget(), w->nam);
        // A to F fill the six places, G moves the focus to the comment and H is then typed there
        // directly.
        type(nullptr, "ABCDEFGH");
        EXPECT_EQ(QApplication::focusWidget(), w->kom);
        EXPECT_EQ(txt(w->nam), "ABCDEF");
        EXPECT_EQ(txt(w->kom), "GH") << "typing went on in the comment";
        w->OK->click();
    });
    EXPECT_EQ(neu.name, "ABCDEF");
    EXPECT_EQ(neu.comment, "GH");
}

TEST_F(EinfuegQ, PastedLongNameSplitsOrIsCutWithABeep) {
    neu.comment = "";
    ask([](ui::einfueg_q* w) {
        // Ten characters at once: six stay in the name and the remaining four go into the empty
        // comment.
        w->nam->setText("ABCDEFGHIJ");
        EXPECT_EQ(txt(w->nam), "ABCDEF");
        EXPECT_EQ(txt(w->kom), "GHIJ");
        // The cursor stands after GH, not at the end of the moved text.
        EXPECT_EQ(w->kom->cursorPosition(), 2);
        // The comment now holds GHIJ, so the seventh character, Q, is dropped rather than moved.
        w->nam->setText("KLMNOPQ");
        EXPECT_EQ(txt(w->nam), "KLMNOP") << "with a comment present the name is cut";
        EXPECT_EQ(txt(w->kom), "GHIJ");
        w->OK->click();
    });
    // Only the cut beeps; splitting the first text into the comment is silent.
    EXPECT_EQ(boxes->beeps, 1);
}

TEST_F(EinfuegQ, CaptionsComeFromTheQuestionAsPlainText) {
    // Markup in a name would be rendered, and its tags lost from view, if the label guessed its
    // text format.
    alt.name = "<b>old</b>";
    alt.comment = "<i>x</i>";
    ask([](ui::einfueg_q* w) {
        EXPECT_EQ(w->beschr_a->textFormat(), Qt::PlainText);
        EXPECT_EQ(w->beschr_n->textFormat(), Qt::PlainText);
        EXPECT_TRUE(w->beschr_a->text().startsWith("<b>old</b> <i>x</i>"));
        EXPECT_EQ(platform::from_qstring(w->windowTitle()), app::res_txt(2170, "CAMP"));
        // The 0.01 degrees of latitude between the two waypoints are about 1.11 km.
        EXPECT_EQ(platform::from_qstring(w->entf->text()), app::res_txt(2110, "1.11", "km"));
        EXPECT_EQ(platform::from_qstring(w->wp_sel[0]->text()), app::res_txt(210));
        EXPECT_EQ(platform::from_qstring(w->wp_sel[2]->text()), app::res_txt(2130));
        EXPECT_EQ(platform::from_qstring(w->nur->text()), app::res_txt(2090, "km"));
        w->OK->click();
    });
}

TEST_F(EinfuegQ, LayoutFollowsTheDescriptions) {
    int short_width = 0;
    ask([&](ui::einfueg_q* w) {
        short_width = w->width();
        const int ok_right = w->OK->x() + w->OK->width();
        EXPECT_NEAR(w->width() - ok_right, ui::px_from_twips(w, 420), 2) << "the margin on the right";
        EXPECT_EQ(w->Abbr->x(), w->OK->x());
        // The field is seven wide letters across, one more than the name length of six.
        EXPECT_NEAR(w->nam->width(), ui::px_from_twips(w, w->text_width("WWWWWWW")), 1);
        w->OK->click();
    });
    // A description this long has to widen the window beyond the width noted in the first
    // question.
    neu.comment = std::string(300, 'x');
    ask([&](ui::einfueg_q* w) {
        EXPECT_GT(w->width(), short_width);
        // In twips: 720 to the left of the description, its text, and the same 420 margin as
        // beside OK.
        const double need = 720 + w->text_width(w->beschr_n->text()) + 420;
        EXPECT_NEAR(w->width(), ui::px_from_twips(w, need), 2);
        EXPECT_GE(w->beschr_n->x() + w->beschr_n->width(), ui::px_from_twips(w, need - 420) - 1);
        w->OK->click();
    });
}

TEST_F(EinfuegQ, EveryCaptionShowsWhole) {
    // "from now on without asking" and the other boxes and buttons keep their whole caption
    // in both languages (a switch reads the language file again: it stays in reach).
    testsupport::TempDir d;
    app::res_build_file(std::string(PELMORO_TEST_DATA) + "/../../data/pelmoro.txt", d.file("pelmoro.res"), true);
    // Declared after d and therefore ended before it, so the folder is left again before the
    // TempDir object goes.
    testsupport::CurrentFolderScope hier(d.path());
    for (int16_t sprache : {0, 1}) {
        SCOPED_TRACE(sprache);
        app::state().sprache = sprache;
        ui::forms_sprache(); // as the language menu does
        ask([](ui::einfueg_q* w) {
            for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
                // Buttons hidden in this kind of question are passed over, as are those without a
                // caption.
                if (!b->isVisibleTo(w) || b->text().isEmpty()) continue;
                EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
            }
            EXPECT_EQ(platform::from_qstring(w->ohne->text()), app::res_txt(220));
            w->OK->click();
        });
    }
    app::state().sprache = 0;
}

TEST_F(EinfuegQ, NoCaptionIsCutOrCoveredByANeighbour) {
    // Each question as the import, the update and the waypoint editor ask it, in both
    // languages: every caption shows whole, inside the window, and no control stands over it
    // ("from now on without asking" beside the new-name panel, the distance beside OK).
    testsupport::TempDir d;
    app::res_build_file(std::string(PELMORO_TEST_DATA) + "/../../data/pelmoro.txt", d.file("pelmoro.res"), true);
    testsupport::CurrentFolderScope hier(d.path());
    // One way of asking the question: was labels the case in failure messages, neu_lat and
    // neu_name replace those of neu, and modus and editor are passed on to ask().
    struct Fall {
        const char* was;
        double neu_lat;
        const char* neu_name;
        int32_t modus;
        int editor;
        bool ohne_ticken;
    };
    // The latitudes vary the distance caption: 0.0003 degrees are about 33 m, shown as 0.03 km,
    // while -47.5 lies 95.5 degrees away and needs far more digits.
    const Fall faelle[] = {
        {"import, 0.03 km", 48.0003, "CAMP", -1, 0, false},
        {"import, from now on ticked", 48.0003, "CAMP", -1, 0, true},
        {"update, far away", -47.5, "CAMP", -2, 0, true},
        {"same position", 48, "HUT", -1, 0, true},
        {"waypoint editor", 48.0003, "CAMP", 3, -1, false},
    };
    for (int16_t sprache : {0, 1}) {
        app::state().sprache = sprache;
        ui::forms_sprache();
        for (const Fall& c : faelle) {
            SCOPED_TRACE(std::string(c.was) + (sprache ? " (German)" : " (English)"));
            neu.lat = semi(c.neu_lat);
            // Set anew for each case, because a question answered with option 2 may have written
            // another name into neu.
            neu.name = c.neu_name;
            ask(
                [&c](ui::einfueg_q* w) {
                    // Option 2 brings up the new-name panel where the places differ, the fullest
                    // layout to check for overlaps.
                    w->wp_sel[2]->setChecked(true);
                    if (c.ohne_ticken) {
                        QTest::mouseClick(w->ohne, Qt::LeftButton, {}, QPoint(6, w->ohne->height() / 2));
                        EXPECT_TRUE(w->nur->isVisible());
                    }
                    // Comparing with an empty list, rather than testing for emptiness, makes a
                    // failure print each faulty caption.
                    EXPECT_EQ(captions_not_whole(w), std::vector<std::string>{});
                    w->OK->click();
                },
                c.modus, c.editor);
        }
    }
    app::state().sprache = 0;
}

} // namespace

// Hand drawing switched on the drawing control panel: the new track and its name, the
// questions about the tracks already loaded, the grey box in the middle of a track, and the
// track menu's entry.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

#include "draw/track_loeschen.h"
#include "platform/boxes.h"
#include "platform/text.h"
#include "support/language_texts.h"
#include "zeich_st_edit_fixture.h"

namespace {

constexpr int32_t t0 = 1150444800;

class HandTest : public edittest::ZeichStEdit {
protected:
    // Three tracks of two points each.
    void drei_tracks() {
        punkte({t0, t0 + 1, t0 + 2, t0 + 3, t0 + 4, t0 + 5});
        draw::DrawState& d = draw::state();
        d.trackp[2].trk_start = d.trackp[4].trk_start = 1;
        d.trackp[2].seg_start = d.trackp[4].seg_start = -1;
        for (int i = 0; i < 6; ++i) d.trackp[static_cast<size_t>(i)].trk_no = i / 2;
        d.track_namen = {"A", "B", "C"};
        d.track_max = 2;
        draw::track_kumulieren();
        app::state().track_datei = dir.file("drei.t");
        model::zeich_st_filnam_setzen(0, "drei.t");
    }
    static int wert(const QCheckBox* b) {
        return b->checkState() == Qt::Checked ? 1 : b->checkState() == Qt::PartiallyChecked ? 2 : 0;
    }
    // The hand-drawn track's name as the texts give it.
    std::string name() {
        std::string t = txt(5730);
        std::string r;
        for (char c : t)
            if (c != '&') r += c;
        return "(" + r + ")";
    }
    // The question over kept tracks: the points go after the current point, which, when it
    // is the last, makes them a track of their own.
    std::string frage(bool am_ende) {
        return txt(5731) + (am_ende ? " " + txt(9841) : std::string()) + "\r\n\r\n" + txt(5732);
    }
};

TEST_F(HandTest, WithoutTracksTheBoxStartsTheOnlyTrackWithoutAsking) {
    ui::zeich_st& w = bearbeiten();
    w.handz->click();
    EXPECT_TRUE(boxes->asked.empty());
    EXPECT_EQ(wert(w.handz), 1);
    EXPECT_EQ(einst().zeich_st.handz.value, 1);
    EXPECT_TRUE(w.m_hand->isChecked());
    const draw::DrawState& d = draw::state();
    EXPECT_EQ(d.track_max, 0);
    EXPECT_EQ(d.track_namen, std::vector<std::string>{name()});
    EXPECT_EQ(name(), "(Hand drawing)");

    // Unticked before a point was drawn, hand drawing ends and its name goes with it.
    w.handz->click();
    EXPECT_EQ(einst().zeich_st.handz.value, 0);
    EXPECT_FALSE(w.m_hand->isChecked());
    EXPECT_EQ(d.track_max, -1);
    EXPECT_TRUE(d.track_namen.empty());
}

// When hand drawing ends, its name entry stays while a point carries its number, or when it
// is no longer the last entry or no longer its own name.
TEST_F(HandTest, TheEndKeepsTheNameOnlyWhenItIsInUse) {
    struct Fall {
        const char* was;
        bool punkt;          // a point of the drawn track
        bool danach;         // a further name was appended after it
        bool umbenannt;      // its entry holds another name now
        size_t namen;        // entries after the end
    } faelle[] = {
        {"unused", false, false, false, 2},
        {"drawn", true, false, false, 3},
        {"not last", false, true, false, 4},
        {"renamed", false, false, true, 3},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        drei_tracks();
        draw::DrawState& d = draw::state();
        d.track_namen.pop_back();
        d.track_max = 1;
        for (draw::trackp_rec& p : d.trackp) p.trk_no = std::min<int32_t>(p.trk_no, 1);
        ui::zeich_st& w = bearbeiten(5);
        boxes->answer(platform::vbNo);
        w.handz->click();
        ASSERT_EQ(d.track_max, 2);
        if (f.punkt) d.trackp.back().trk_no = 2;
        if (f.danach) draw::trackname_anhaengen("later");
        if (f.umbenannt) d.track_namen[2] = "mine";
        w.handz->click();
        EXPECT_EQ(einst().zeich_st.handz.value, 0);
        EXPECT_EQ(d.track_namen.size(), f.namen);
        EXPECT_EQ(d.track_max + 1, static_cast<int32_t>(f.namen));
        w.handz->setCheckState(Qt::Unchecked);
    }
}

TEST_F(HandTest, NoKeepsTheTracksAndAppendsTheNewName) {
    drei_tracks();
    ui::zeich_st& w = bearbeiten(5);
    boxes->answer(platform::vbNo);
    w.handz->click();
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, frage(true));
    EXPECT_EQ(boxes->asked[0].text, "The points are inserted after the current point. Hand drawing adds a new track "
                                    "to the tracks now loaded.\r\n\r\nDiscard the loaded tracks and draw the new "
                                    "track alone?");
    EXPECT_EQ(boxes->asked[0].flags, platform::vbYesNo | platform::vbQuestion | platform::vbDefaultButton2);
    const draw::DrawState& d = draw::state();
    EXPECT_EQ(d.track_namen, (std::vector<std::string>{"A", "B", "C", name()}));
    EXPECT_EQ(d.track_max, 3);
    EXPECT_EQ(d.trackp_max, 5);
    // At the last point the new points follow it: the box is ticked, not grey.
    EXPECT_EQ(wert(w.handz), 1);
}

TEST_F(HandTest, YesDiscardsTheTracksAndLeavesOnlyTheNewOne) {
    drei_tracks();
    ui::zeich_st& w = bearbeiten(5);
    einst().zeich_status = 2;  // the drawing is shown
    boxes->answer(platform::vbYes);
    w.handz->click();
    ASSERT_EQ(boxes->asked.size(), 1u);  // unchanged tracks: no save question
    // The picture stays for the new track to be drawn on: no drawing is requested.
    EXPECT_EQ(zeichnungen, 0);
    const draw::DrawState& d = draw::state();
    EXPECT_EQ(d.trackp_max, -1);
    EXPECT_EQ(d.track_max, 0);
    EXPECT_EQ(d.track_namen, std::vector<std::string>{name()});
    EXPECT_EQ(draw::trackp_akt(), 0);
    EXPECT_EQ(platform::from_qstring(w.track_titel->text()), txt(1330));
    EXPECT_EQ(platform::from_qstring(w.filnam->text()), "Man");
    EXPECT_TRUE(app::state().track_datei.empty());
    EXPECT_EQ(wert(w.handz), 1);
    EXPECT_TRUE(w.m_hand->isChecked());
}

// The discarded tracks leave a placeholder title for the new one, not a list's name: in each
// language it stands in angle brackets, the first click into the box selects it whole and
// what the user types replaces it.
TEST_F(HandTest, TheNewTrackGetsAPlaceholderTitleThatTypingReplaces) {
    testsupport::ShippedTextsFolder texte;
    for (const int16_t sprache : {int16_t{0}, int16_t{1}}) {
        SCOPED_TRACE(sprache);
        app::state().sprache = sprache;
        drei_tracks();
        ui::zeich_st& w = bearbeiten(5);
        w.handz->setChecked(false);
        model::save_state().track_geaendert = false;
        boxes->asked.clear();
        boxes->answer(platform::vbYes);
        w.handz->click();
        ASSERT_EQ(draw::state().trackp_max, -1);
        const QString titel = w.track_titel->text();
        EXPECT_EQ(titel, platform::to_qstring(txt(1330)));
        EXPECT_TRUE(titel.startsWith(QLatin1Char('<')) && titel.endsWith(QLatin1Char('>'))) << titel.toStdString();
        EXPECT_NE(titel, platform::to_qstring(txt(260)));
        w.track_titel->setEnabled(true);
        QFocusEvent rein(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(w.track_titel, &rein);
        QTest::mouseClick(w.track_titel, Qt::LeftButton, Qt::NoModifier, QPoint(4, w.track_titel->height() / 2));
        EXPECT_EQ(w.track_titel->selectedText(), titel);
        QTest::keyClicks(w.track_titel, "Tour");
        EXPECT_EQ(w.track_titel->text(), QStringLiteral("Tour"));
    }
    // Back to English while the language file is at hand.
    app::state().sprache = 0;
    app::res_txt(30);
}

TEST_F(HandTest, ANewHandDrawnTrackDropsTheUndoCopy) {
    drei_tracks();
    ui::zeich_st& w = bearbeiten(5);
    draw::trackp_kopie_nehmen();
    ASSERT_FALSE(draw::state().trackp_kopie.empty());
    boxes->answer(platform::vbNo);
    w.handz->click();
    EXPECT_TRUE(draw::state().trackp_kopie.empty());
    EXPECT_FALSE(draw::state().rueckgaengig_an);
}

TEST_F(HandTest, ChangedTracksAreOnlyDiscardedAfterTheSaveQuestion) {
    struct Fall {
        int antwort;          // to the save question
        bool verworfen;       // the tracks went
    };
    for (const Fall& f : {Fall{platform::vbNo, true}, Fall{platform::vbCancel, false}}) {
        drei_tracks();
        model::save_state().track_geaendert = true;
        ui::zeich_st& w = bearbeiten(5);
        boxes->asked.clear();
        boxes->answer(platform::vbYes);
        boxes->answer(f.antwort);
        w.handz->click();
        ASSERT_EQ(boxes->asked.size(), 2u) << f.antwort;
        EXPECT_EQ(boxes->asked[1].text, app::res_txt(1060, "drei.t"));
        EXPECT_EQ(boxes->asked[1].flags, platform::vbYesNoCancel | platform::vbExclamation);
        const draw::DrawState& d = draw::state();
        if (f.verworfen) {
            EXPECT_EQ(d.track_namen, std::vector<std::string>{name()});
            EXPECT_EQ(wert(w.handz), 1);
        } else {
            EXPECT_EQ(d.track_namen, (std::vector<std::string>{"A", "B", "C"}));
            EXPECT_EQ(d.trackp_max, 5);
            EXPECT_EQ(wert(w.handz), 0);
            EXPECT_EQ(einst().zeich_st.handz.value, 0);
            EXPECT_FALSE(w.m_hand->isChecked());
        }
        w.handz->setCheckState(Qt::Unchecked);
    }
}

TEST_F(HandTest, AFailedSaveKeepsTheTracksAndHandDrawingOff) {
    drei_tracks();
    // The track's file lies in a folder that does not exist: the save fails.
    app::state().track_datei = dir.file("fehlt/drei.t");
    model::save_state().track_geaendert = true;
    ui::zeich_st& w = bearbeiten(5);
    boxes->answer(platform::vbYes);
    boxes->answer(platform::vbYes);
    boxes->on_unexpected = [](const std::string&) {};
    w.handz->click();
    bool gemeldet = false;
    for (const auto& a : boxes->asked) gemeldet = gemeldet || a.text == txt(1070);
    EXPECT_TRUE(gemeldet);
    EXPECT_EQ(draw::state().track_namen, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(wert(w.handz), 0);
}

TEST_F(HandTest, InTheMiddleOfAKeptTrackTheBoxTurnsGrey) {
    drei_tracks();
    ui::zeich_st& w = bearbeiten(2);
    boxes->answer(platform::vbNo);
    w.handz->click();
    // The points go into the kept track: the question says so, and no new track.
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, frage(false));
    EXPECT_EQ(wert(w.handz), 2);
    EXPECT_EQ(einst().zeich_st.handz.value, 2);
    EXPECT_TRUE(w.m_hand->isChecked());
    // A click on the grey box ends hand drawing.
    w.handz->click();
    EXPECT_EQ(einst().zeich_st.handz.value, 0);
    EXPECT_FALSE(w.m_hand->isChecked());
}

TEST_F(HandTest, TheMenuEntryOpensTheEditPanelAndTogglesHandDrawing) {
    ui::zeich_st& w = panel();
    ASSERT_FALSE(einst().track_edit_aktiv);
    einst().zeich_status = 1;  // the drawing is open
    w.m_hand->trigger();
    EXPECT_TRUE(einst().track_edit_aktiv);
    EXPECT_TRUE(w.zeich_pu->isVisibleTo(&w));
    EXPECT_EQ(einst().zeich_st.handz.value, 1);
    EXPECT_TRUE(w.m_hand->isChecked());
    EXPECT_EQ(einst().zeich_st.zeigen_t.value, 1);
    EXPECT_TRUE(w.track_titel->isVisibleTo(&w));
    EXPECT_TRUE(w.track_titel->isEnabled());
    EXPECT_EQ(draw::state().track_namen, std::vector<std::string>{name()});
    EXPECT_TRUE(boxes->asked.empty());

    // On a grey box the entry turns hand drawing off.
    w.handz->setCheckState(Qt::PartiallyChecked);
    w.m_hand->trigger();
    EXPECT_EQ(einst().zeich_st.handz.value, 0);
    EXPECT_FALSE(w.m_hand->isChecked());
    EXPECT_TRUE(einst().track_edit_aktiv);
}

TEST_F(HandTest, TheMenuEntryDrawsFirstWhenTheDrawingIsClosed) {
    ui::zeich_st& w = panel();
    ASSERT_EQ(einst().zeich_status, 0);
    w.m_hand->trigger();
    EXPECT_EQ(zeichnungen, 1);
    EXPECT_EQ(einst().zeich_status, 2);
    EXPECT_EQ(einst().zeich_st.handz.value, 1);
}

TEST_F(HandTest, TheNameFollowsTheLanguageTextWithoutItsAcceleratorMark) {
    // A switch reads the language file again: it stays in reach.
    testsupport::TempDir d;
    app::res_build_file(std::string(PELMORO_TEST_DATA) + "/../../data/pelmoro.txt", d.file("pelmoro.res"), true);
    testsupport::CurrentFolderScope hier(d.path());
    app::state().sprache = 1;
    ui::zeich_st& w = bearbeiten();
    w.handz->click();
    EXPECT_EQ(draw::state().track_namen, std::vector<std::string>{"(Handzeichnung)"});
    app::state().sprache = 0;
    app::res_txt(1520);
}

TEST_F(HandTest, CodeThatEndsHandDrawingUnticksTheBox) {
    ui::zeich_st& w = bearbeiten();
    w.handz->click();
    ASSERT_TRUE(w.m_hand->isChecked());
    // The end of the track editing clears the shared value; the panel shows it.
    einst().zeich_st.handz.value = 0;
    w.auffrischen();
    EXPECT_EQ(wert(w.handz), 0);
    EXPECT_FALSE(w.m_hand->isChecked());
}

} // namespace

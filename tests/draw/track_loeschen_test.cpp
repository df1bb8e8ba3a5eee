// The track editing command: deleting the current point, the range or what lies outside it,
// removing breaks, marks and time stamps, merging pairs, the undo copy with its Cancel, and
// the altitude alignment of the marked range.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/restxt.h"
#include "app/state.h"
#include "support/language_texts.h"
#include "draw/current_point.h"
#include "track_edit_fixture.h"

namespace {

using Auftrag = testsupport::ZbeAufzeichnung::Auftrag;

class TrackLoeschen : public TrackEditFixture {
protected:
    static std::vector<std::string> texte() { return TrackEditFixture::texte(0, draw::state().trackp_max); }
    // One point is said as one.
    static std::string entfernt(int n) { return n == 1 ? "1 point removed." : app::res_txt(4810, std::to_string(n)); }
};

} // namespace

TEST_F(TrackLoeschen, TheDeleteKeyTakesAValidRangeElseTheCurrentPoint) {
    track(100);
    bereich(10, 20);
    boxes->answer(platform::vbOK);
    draw::track_loeschen(draw::tl_taste);
    ASSERT_EQ(draw::state().trackp_max, 88);
    EXPECT_EQ(p(9).text, "p9");
    EXPECT_EQ(p(10).text, "p21");
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, entfernt(11));
    EXPECT_EQ(boxes->asked[0].flags, platform::vbOKCancel | platform::vbExclamation);
    // The range is hidden, the point at the gap current, the changed stretch drawn anew.
    EXPECT_EQ(app::state().mark_von, -10);
    EXPECT_EQ(app::state().mark_bis, -20);
    EXPECT_EQ(draw::trackp_akt(), 10);
    // The highlight and the stretch taken off the picture, the points joined across the gap
    // drawn again.
    EXPECT_EQ(zbe.auftraege, (std::vector<Auftrag>{{1, -1, -1}, {2, 9, 21}, {3, 9, 10}}));
    EXPECT_TRUE(model::save_state().track_geaendert);
    EXPECT_TRUE(draw::state().rueckgaengig_an);

    // With the range hidden the key deletes the current point.
    zbe.auftraege.clear();
    draw::trackp_akt_setzen(50);
    const std::string weg = p(50).text;
    boxes->answer(platform::vbOK);
    draw::track_loeschen(draw::tl_taste);
    EXPECT_EQ(draw::state().trackp_max, 87);
    EXPECT_NE(p(50).text, weg);
    EXPECT_EQ(boxes->asked.back().text, entfernt(1));
    EXPECT_EQ(zbe.auftraege, (std::vector<Auftrag>{{1, -1, -1}, {2, 49, 51}, {3, 49, 50}}));

    // One point in German.
    testsupport::ShippedTextsFolder texte;
    app::state().sprache = 1;
    boxes->answer(platform::vbOK);
    draw::track_loeschen(draw::tl_taste);
    EXPECT_EQ(boxes->asked.back().text, "1 Punkt entfernt.");
    app::state().sprache = 0;
    app::res_txt(30);
}

TEST_F(TrackLoeschen, DeletedStartsAndLongGapsCarryOverToTheNextPoint) {
    struct Case {
        const char* was;
        int32_t von, bis;        // deleted range (von == bis: the current point)
        std::vector<int> seg, trk;  // extra segment and track starts before
        int16_t seg_danach, trk_danach;  // flags of the point after the gap
    } cases[] = {
        {"a point inside a segment", 5, 5, {}, {}, 0, 0},
        {"the first point of a segment", 5, 5, {5}, {}, -1, 0},
        {"the first point of the track", 0, 0, {}, {}, -1, 1},
        {"six points", 3, 8, {}, {}, 0, 0},
        {"seven points", 3, 9, {}, {}, -1, 0},
        {"two later track starts", 3, 8, {4}, {4, 7}, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.was);
        track(20);
        for (int i : c.seg) p(i).seg_start = -1;
        for (int i : c.trk) p(i).trk_start = 1;
        const std::string danach = p(c.bis + 1).text;
        if (c.von == c.bis) {
            bereich(-1, -1);
            draw::trackp_akt_setzen(c.von);
        } else {
            bereich(c.von, c.bis);
        }
        boxes->answer(platform::vbOK);
        draw::track_loeschen(c.von == c.bis ? draw::tl_punkt : draw::tl_bereich);
        ASSERT_EQ(draw::state().trackp_max, 19 - (c.bis - c.von + 1));
        ASSERT_EQ(p(c.von).text, danach);
        EXPECT_EQ(p(c.von).seg_start, c.seg_danach);
        EXPECT_EQ(p(c.von).trk_start, c.trk_danach);
    }
}

TEST_F(TrackLoeschen, DeletingTheEndOrEverything) {
    track(5);
    draw::trackp_akt_setzen(4);
    boxes->answer(platform::vbOK);
    draw::track_loeschen(draw::tl_punkt);
    EXPECT_EQ(draw::state().trackp_max, 3);
    EXPECT_EQ(draw::trackp_akt(), 3);

    bereich(0, 3);
    boxes->answer(platform::vbOK);
    draw::track_loeschen(draw::tl_bereich);
    EXPECT_EQ(draw::state().trackp_max, -1);
    EXPECT_EQ(draw::trackp_akt(), 0);
    EXPECT_EQ(boxes->asked.back().text, entfernt(4));
    // Undo brings the four points back.
    draw::track_loeschen(draw::tl_rueckgaengig);
    EXPECT_EQ(texte(), (std::vector<std::string>{"p0", "p1", "p2", "p3"}));
}

TEST_F(TrackLoeschen, OutsideTheRangeDeletesBeforeAndAfterIt) {
    track(20);
    bereich(5, 9);
    boxes->answer(platform::vbOK);
    draw::track_loeschen(draw::tl_ausser_bereich);
    EXPECT_EQ(texte(), (std::vector<std::string>{"p5", "p6", "p7", "p8", "p9"}));
    EXPECT_EQ(boxes->asked.back().text, entfernt(15));
    EXPECT_EQ(draw::trackp_akt(), 0);
    // More than six points went before it: the first kept point starts a segment.
    EXPECT_EQ(p(0).seg_start, -1);
    // The kept stretch, whose ends the white lines touched, is drawn again.
    EXPECT_EQ(zbe.auftraege, (std::vector<Auftrag>{{1, -1, -1}, {2, 0, 5}, {2, 9, 19}, {3, 0, 4}}));

    // From the first point only the points after the range go.
    track(10);
    bereich(0, 3);
    draw::trackp_akt_setzen(7);
    boxes->answer(platform::vbOK);
    draw::track_loeschen(draw::tl_ausser_bereich);
    EXPECT_EQ(texte(), (std::vector<std::string>{"p0", "p1", "p2", "p3"}));
    EXPECT_EQ(draw::trackp_akt(), 0);
}

TEST_F(TrackLoeschen, CancelUndoesAtOnceAndASecondUndoBeeps) {
    track(10);
    const std::vector<draw::trackp_rec> vorher = draw::state().trackp;
    bereich(2, 4);
    boxes->answer(platform::vbCancel);
    draw::track_loeschen(draw::tl_bereich);
    EXPECT_EQ(draw::state().trackp_max, 9);
    for (int i = 0; i <= 9; ++i) {
        EXPECT_EQ(p(i).text, vorher[static_cast<size_t>(i)].text);
        EXPECT_EQ(p(i).scr_x, 0);
    }
    EXPECT_EQ(app::state().mark_von, -2);
    EXPECT_EQ(app::state().mark_bis, -4);
    EXPECT_FALSE(draw::state().rueckgaengig_an);
    EXPECT_EQ(draw::state().trackp_kopie_max, -1);
    EXPECT_EQ(boxes->beeps, 0);
    draw::track_loeschen(draw::tl_rueckgaengig);
    EXPECT_EQ(boxes->beeps, 1);
    EXPECT_EQ(draw::state().trackp_max, 9);
}

TEST_F(TrackLoeschen, UndoRefusesOnceTheTrackChangedSinceItsEdit) {
    // A longer or a shorter track than the edit left.
    for (const int n : {6, 3}) {
        track(4);
        draw::trackp_kopie_nehmen();
        track(n);
        draw::track_loeschen(draw::tl_rueckgaengig);
        EXPECT_EQ(draw::state().trackp_max, n - 1);
        EXPECT_FALSE(draw::state().rueckgaengig_an);
    }
    EXPECT_EQ(boxes->beeps, 2);
    boxes->beeps = 0;
    // A dropped copy offers nothing either.
    draw::trackp_kopie_nehmen();
    draw::trackp_kopie_verwerfen();
    EXPECT_FALSE(draw::state().rueckgaengig_an);
    draw::track_loeschen(draw::tl_rueckgaengig);
    EXPECT_EQ(boxes->beeps, 1);
}

TEST_F(TrackLoeschen, TheFirstPointDrawnIntoAnEmptyTrackIsUndone) {
    track(0);
    draw::trackp_kopie_nehmen(1);
    EXPECT_TRUE(draw::state().rueckgaengig_an);
    track(1);  // the point the hand insert adds
    draw::track_loeschen(draw::tl_rueckgaengig);
    EXPECT_EQ(boxes->beeps, 0);
    EXPECT_EQ(draw::state().trackp_max, -1);
    EXPECT_FALSE(draw::state().rueckgaengig_an);
}

TEST_F(TrackLoeschen, BreaksMarksAndTimeStamps) {
    track(10);
    for (int i : {3, 6}) p(i).seg_start = -1;
    p(6).trk_start = 4;
    boxes->answer(platform::vbOK);
    draw::track_loeschen(draw::tl_pausen);
    EXPECT_EQ(boxes->asked.back().text, app::res_txt(4820, "2"));
    EXPECT_EQ(boxes->asked.back().flags, platform::vbOKOnly | platform::vbExclamation);
    EXPECT_EQ(p(0).seg_start, -1);  // the first point keeps its flags
    EXPECT_EQ(p(3).seg_start, 0);
    EXPECT_EQ(p(6).seg_start, 0);
    EXPECT_EQ(p(6).trk_start, 4);
    boxes->answer(platform::vbOK);
    draw::track_loeschen(draw::tl_trackmarken);
    // One mark is said as one.
    EXPECT_EQ(boxes->asked.back().text, "1 mark removed.");
    EXPECT_EQ(p(0).trk_start, 1);
    EXPECT_EQ(p(6).trk_start, 0);
    // Nothing left to remove: 0.
    boxes->answer(platform::vbOK);
    draw::track_loeschen(draw::tl_pausen);
    EXPECT_EQ(boxes->asked.back().text, app::res_txt(4820, "0"));
    // One mark in German.
    {
        testsupport::ShippedTextsFolder texte;
        app::state().sprache = 1;
        p(3).seg_start = -1;
        boxes->answer(platform::vbOK);
        draw::track_loeschen(draw::tl_pausen);
        EXPECT_EQ(boxes->asked.back().text, "1 Markierung entfernt.");
        app::state().sprache = 0;
        app::res_txt(30);
    }

    const size_t gefragt = boxes->asked.size();
    draw::track_loeschen(draw::tl_zeitstempel);
    EXPECT_EQ(boxes->asked.size(), gefragt);
    for (int i = 0; i <= 9; ++i) {
        EXPECT_EQ(p(i).time, 0);
        EXPECT_EQ(p(i).pulse, draw::pulse_none);
        EXPECT_EQ(p(i).alt, 100 + i);
        EXPECT_EQ(p(i).lon, i * km);
    }
    // The undo brings the times back.
    draw::track_loeschen(draw::tl_rueckgaengig);
    EXPECT_EQ(p(9).time, 100000 + 540);
}

TEST_F(TrackLoeschen, MergingPairs) {
    struct Case { int n; int32_t max; int entfernt; } cases[] = {{5, 1, 3}, {1, -1, 1}, {0, -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        track(c.n);
        bereich(-1, -1);
        boxes->answer(platform::vbOK);
        draw::track_loeschen(draw::tl_komprimieren);
        EXPECT_EQ(draw::state().trackp_max, c.max);
        EXPECT_EQ(boxes->asked.back().text, entfernt(c.entfernt));
        EXPECT_EQ(boxes->asked.back().flags, platform::vbOKOnly | platform::vbExclamation);
    }
    track(5);
    p(1).foto = {"a.jpg"};
    p(3).seg_start = -1;
    p(3).foto = {"b.jpg"};
    p(2).pulse = 120;
    boxes->answer(platform::vbOK);
    draw::track_loeschen(draw::tl_komprimieren);
    // Pair 0-1 averaged, halves to even.
    EXPECT_EQ(p(0).lon, 53586);  // (0 + 107173) / 2 = 53586.5
    EXPECT_EQ(p(0).time, 100030);
    EXPECT_EQ(p(0).alt, 100);    // 100.5
    EXPECT_EQ(p(0).text, "p0p1");
    EXPECT_EQ(p(0).foto, std::vector<std::string>{"a.jpg"});
    EXPECT_EQ(p(0).seg_start, -1);
    EXPECT_EQ(p(0).trk_start, 1);
    // Pair 2-3: its second point starts a segment, so the merged point is that point, unaveraged.
    EXPECT_EQ(p(1).lon, 3 * km);
    EXPECT_EQ(p(1).time, 100180);
    EXPECT_EQ(p(1).alt, 103);
    EXPECT_EQ(p(1).seg_start, -1);
    EXPECT_EQ(p(1).text, "p2p3");
    EXPECT_EQ(p(1).pulse, 120);
    EXPECT_EQ(p(1).foto, std::vector<std::string>{"b.jpg"});
    EXPECT_EQ(zbe.auftraege.back(), (Auftrag{3, 0, 1}));
}

TEST_F(TrackLoeschen, MergingNeverMakesUpATimeOrALongitudeAndKeepsTheRangeOnItsPoints) {
    track(8);
    p(1).time = 0;              // pair 0-1: one time missing
    p(2).time = 2147483647;     // pair 2-3: one time is the no-time value
    p(4).time = 0;
    p(5).time = 0;              // pair 4-5: neither has a time
    p(4).alt = draw::alt_none;  // and one altitude is missing
    // Pair 6-7 across the date line: 179.9 and -179.9 degrees.
    p(6).lon = 2147483647 - 1193046;
    p(7).lon = -2147483647 + 1193046;
    bereich(-4, -7);
    boxes->answer(platform::vbOK);
    draw::track_loeschen(draw::tl_komprimieren);
    ASSERT_EQ(draw::state().trackp_max, 3);
    EXPECT_EQ(p(0).time, 100000);
    EXPECT_EQ(p(1).time, 100180);
    EXPECT_EQ(p(2).time, 0);
    EXPECT_EQ(p(2).alt, draw::alt_none);
    // On the date line, not at 0 degrees.
    EXPECT_TRUE(p(3).lon == 2147483647 || p(3).lon == -2147483647 - 1) << p(3).lon;
    // The hidden range 4 .. 7 covers pairs 2 and 3.
    EXPECT_EQ(app::state().mark_von, -2);
    EXPECT_EQ(app::state().mark_bis, -3);
}

TEST_F(TrackLoeschen, OutsideTheEditModeOnlyTheTrimCopyIsTaken) {
    track(6);
    app::state().zeich_einst.track_edit_aktiv = false;
    bereich(1, 2);
    draw::track_loeschen(draw::tl_bereich);
    draw::track_loeschen(draw::tl_komprimieren);
    EXPECT_EQ(draw::state().trackp_max, 5);
    EXPECT_TRUE(boxes->asked.empty());
    EXPECT_EQ(draw::state().trackp_kopie_max, -1);
    draw::track_loeschen(draw::tl_trim_kopie);
    EXPECT_EQ(draw::state().trackp_kopie_max, 5);
    EXPECT_EQ(draw::state().trackp_kopie, draw::state().trackp);
    EXPECT_TRUE(draw::state().rueckgaengig_an);
    EXPECT_EQ(draw::state().trackp_max, 5);
    EXPECT_TRUE(boxes->asked.empty());
    // The range stays as it was.
    EXPECT_EQ(app::state().mark_von, 1);
}

TEST_F(TrackLoeschen, AShownDeletionIsReportedInThePopupWithoutAQuestion) {
    track(10);
    app::DrawSettings& z = app::state().zeich_einst;
    z.zeich_status = 1;
    draw::Zeichnung& zn = draw::state().zeichnung;
    zn.rand_links = 10;
    zn.rand_oben = 10;
    zn.innen_breite = 100;
    zn.innen_hoehe = 80;
    for (int i = 0; i <= 9; ++i) {
        p(i).scr_x = 20.0f + i;
        p(i).scr_y = 50;
    }
    p(8).scr_x = 500;  // outside the inner area
    std::vector<std::string> popups;
    draw::track_loeschen_nachbarn().wp_popup_zeigen = [&](const std::string& t, float x, float y) {
        popups.push_back(t);
        EXPECT_EQ(x, 25);
        EXPECT_EQ(y, 50);
    };
    draw::trackp_akt_setzen(4);
    draw::track_loeschen(draw::tl_punkt);
    EXPECT_EQ(popups, std::vector<std::string>{entfernt(1)});
    EXPECT_TRUE(boxes->asked.empty());
    // The point that took the place lies outside: a question instead.
    draw::trackp_akt_setzen(6);
    boxes->answer(platform::vbOK);
    draw::track_loeschen(draw::tl_punkt);
    EXPECT_EQ(p(6).scr_x, 500);
    EXPECT_EQ(popups.size(), 1u);
    EXPECT_EQ(boxes->asked.size(), 1u);
}

TEST_F(TrackLoeschen, AlignmentByTimeRaisesEachPointByItsShare) {
    track(11);
    bereich(0, 10);
    std::vector<draw::HoehenDialog> gezeigt;
    draw::track_loeschen_nachbarn().alt_align_zeigen = [&](draw::HoehenDialog& h) {
        gezeigt.push_back(h);
        h.neu[0] = "110";
        h.neu[1] = "130";
    };
    draw::track_loeschen(draw::tl_hoehe);
    ASSERT_EQ(gezeigt.size(), 1u);
    EXPECT_EQ(gezeigt[0].neu[0], "100 ");
    EXPECT_EQ(gezeigt[0].neu[1], "110 ");
    EXPECT_EQ(gezeigt[0].alt[0], app::res_txt(4402, "100 m"));
    EXPECT_EQ(gezeigt[0].unit[1], "m");
    for (int k = 0; k <= 10; ++k) EXPECT_EQ(p(k).alt, 100 + k + 10 + k) << k;
    // The range stays shown, the undo is offered.
    EXPECT_EQ(app::state().mark_von, 0);
    EXPECT_EQ(app::state().mark_bis, 10);
    EXPECT_TRUE(draw::state().rueckgaengig_an);
    EXPECT_TRUE(model::save_state().track_geaendert);
    draw::track_loeschen(draw::tl_rueckgaengig);
    EXPECT_EQ(p(10).alt, 110);
}

TEST_F(TrackLoeschen, AlignmentUsesDistanceUnlessEveryPointHasATime) {
    // Points at 0, 1, 3 and 4 km: a quarter, three quarters and all of the change.
    struct Case { const char* was; int ohne_zeit; int32_t zeit; } cases[] = {
        {"an untimed point after the first", 1, 0},
        {"the no-time value", 2, 2147483647},
        {"the first point untimed", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.was);
        track(4);
        p(2).lon = 3 * km;
        p(3).lon = 4 * km;
        for (int i = 0; i < 4; ++i) p(i).alt = 200;
        p(1).time = 100600;  // times alone would give other shares
        p(c.ohne_zeit).time = c.zeit;
        bereich(0, 3);
        draw::track_loeschen_nachbarn().alt_align_zeigen = [](draw::HoehenDialog& h) {
            h.neu[0] = "200";
            h.neu[1] = "240";
        };
        draw::track_loeschen(draw::tl_hoehe);
        EXPECT_EQ(p(0).alt, 200);
        EXPECT_EQ(p(1).alt, 210);
        EXPECT_EQ(p(2).alt, 230);
        EXPECT_EQ(p(3).alt, 240);
    }
}

TEST_F(TrackLoeschen, AlignmentInFeetAndWithACommaKeepsTheShownValues) {
    track(5);
    app::AppState& a = app::state();
    a.fakt_hoehe = 0.3048f;
    a.einheit_hoehe_text = "ft";
    p(2).alt = draw::alt_none;
    bereich(0, 4);
    draw::HoehenDialog gesehen;
    draw::track_loeschen_nachbarn().alt_align_zeigen = [&](draw::HoehenDialog& h) { gesehen = h; };
    draw::track_loeschen(draw::tl_hoehe);
    // 100 m is 328 ft; confirmed unchanged it gives back 100 m.
    EXPECT_EQ(gesehen.neu[0], "328 ");
    EXPECT_EQ(gesehen.alt[0], app::res_txt(4402, "328 ft"));
    EXPECT_EQ(gesehen.unit[0], "ft");
    for (int i : {0, 1, 3, 4}) EXPECT_EQ(p(i).alt, 100 + i);
    EXPECT_EQ(p(2).alt, draw::alt_none);
    a.fakt_hoehe = 1;
    a.einheit_hoehe_text = "m";
    draw::track_loeschen_nachbarn().alt_align_zeigen = [](draw::HoehenDialog& h) {
        h.neu[0] = "100,6";
        h.neu[1] = "104.4";
    };
    draw::track_loeschen(draw::tl_hoehe);
    EXPECT_EQ(p(0).alt, 101);
    EXPECT_EQ(p(4).alt, 104);
}

TEST_F(TrackLoeschen, AlignmentRefusals) {
    struct Case {
        const char* was;
        std::string neu0, neu1;
        int32_t von, bis;
        int beeps;
        std::string meldung;
    } cases[] = {
        {"cancel", "", "", 0, 4, 0, ""},
        {"not a number", "abc", "120", 0, 4, 1, ""},
        {"too high", "40000", "120", 0, 4, 0, app::res_txt(9001)},
        {"one point", "120", "130", 2, 2, 0, app::res_txt(9000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.was);
        track(5);
        boxes->beeps = 0;
        boxes->asked.clear();
        bereich(c.von, c.bis);
        draw::track_loeschen_nachbarn().alt_align_zeigen = [&](draw::HoehenDialog& h) {
            h.neu[0] = c.neu0;
            h.neu[1] = c.neu1;
        };
        if (!c.meldung.empty()) boxes->answer(platform::vbOK);
        draw::track_loeschen(draw::tl_hoehe);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(p(i).alt, 100 + i);
        EXPECT_EQ(boxes->beeps, c.beeps);
        EXPECT_EQ(boxes->asked.size(), c.meldung.empty() ? 0u : 1u);
        if (!c.meldung.empty()) EXPECT_EQ(boxes->asked[0].text, c.meldung);
        // The copy was taken all the same: the undo stays offered.
        EXPECT_TRUE(draw::state().rueckgaengig_an);
    }
    // A range end without an altitude: text 6501, no dialog.
    track(5);
    p(4).alt = draw::alt_none;
    bereich(0, 4);
    bool gezeigt = false;
    draw::track_loeschen_nachbarn().alt_align_zeigen = [&](draw::HoehenDialog&) { gezeigt = true; };
    boxes->answer(platform::vbOK);
    draw::track_loeschen(draw::tl_hoehe);
    EXPECT_FALSE(gezeigt);
    EXPECT_EQ(boxes->asked.back().text, app::res_txt(6501));
    EXPECT_EQ(boxes->asked.back().flags, platform::vbCritical);
    // No usable range: the error report, nothing changed.
    bereich(-1, -1);
    boxes->answer(platform::vbOK);
    draw::track_loeschen(draw::tl_hoehe);
    EXPECT_FALSE(gezeigt);
    EXPECT_EQ(boxes->asked.back().text, "Subscript out of range in track_l\xF6schen");
    EXPECT_EQ(p(0).alt, 100);
}

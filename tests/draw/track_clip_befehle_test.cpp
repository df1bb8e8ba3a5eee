// The clipboard commands of the marked range: copy and cut (the count limit too), paste after
// or before the current point, in the text's order or reversed, into an empty track, and
// texts that leave the track as it was.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/restxt.h"
#include "draw/current_point.h"
#include "draw/track_clipboard.h"
#include "model/clipboard.h"
#include "platform/boxes.h"
#include "platform/clipboard.h"
#include "support/language_texts.h"
#include "track_edit_fixture.h"

namespace {

// Runs the clipboard commands of `tp_clip_befehl` (copy, cut, paste, check) on a track in memory.
// A test builds the track with `track`, sets the marked range or the current point, and queues the
// answers to the message boxes. The answers have to be queued before the command runs, because the
// boxes come up inside it. Afterwards the test compares the clipboard text, the points, the mark
// and the messages in `boxes->asked`. The clipboard is exchanged for the length of each test, so
// the tests share no text through it.
class TrackClipBefehle : public TrackEditFixture {
protected:
    void SetUp() override {
        TrackEditFixture::SetUp();
        // The clipboard in place so far is handed over here and kept, so that TearDown can put it
        // back.
        vorher_ = platform::set_clipboard(nullptr);
    }
    void TearDown() override {
        // Put back before the base class tears down, the reverse of the order in SetUp.
        platform::set_clipboard(std::move(vorher_));
        TrackEditFixture::TearDown();
    }
    static std::string clip() { return platform::clipboard().text(); }
    // The clipboard text of three points A, B (a segment start, track colour 3) and C.
    static void abc_kopieren() {
        // This replaces the track in memory, so a test calls the helper first and builds its
        // target track afterwards.
        track(3, "");
        p(0).text = "A";
        p(1).text = "B";
        p(1).seg_start = -1;
        p(1).trk_start = 3;
        p(2).text = "C";
        // A goes into the text without any start flag. A segment start found on a pasted A
        // therefore comes from the paste and not from the text.
        p(0).trk_start = 0;
        p(0).seg_start = 0;
        platform::clipboard().set_text(draw::tp_clip_text(0, 2));
    }

    std::unique_ptr<platform::Clipboard> vorher_;
};

} // namespace

TEST_F(TrackClipBefehle, CopyTakesTheRangeOrTheCurrentPoint) {
    track(10);
    // -1 for both ends means that no range is marked.
    bereich(-1, -1);
    draw::trackp_akt_setzen(4);
    boxes->answer(platform::vbOK);
    EXPECT_TRUE(draw::tp_clip_befehl(draw::tp_kopieren));
    // The expected text comes from the same function the command's text is compared with, so this
    // checks which points were chosen, not the format of the text.
    EXPECT_EQ(clip(), draw::tp_clip_text(4, 4));
    EXPECT_EQ(boxes->asked.back().text, app::res_txt(920, "1"));
    EXPECT_EQ(boxes->asked.back().flags, platform::vbInformation);
    bereich(2, 6);
    boxes->answer(platform::vbOK);
    EXPECT_TRUE(draw::tp_clip_befehl(draw::tp_kopieren));
    EXPECT_EQ(clip(), draw::tp_clip_text(2, 6));
    // Both ends count: 2 to 6 are five points.
    EXPECT_EQ(boxes->asked.back().text, app::res_txt(920, "5"));
    // The track is not changed; the current point moves before the range.
    EXPECT_EQ(draw::state().trackp_max, 9);
    // One before the start of the range, 2 - 1.
    EXPECT_EQ(draw::trackp_akt(), 1);
    EXPECT_FALSE(model::save_state().track_geaendert);
}

// The message after a copy counts the track points copied; it is the message of a waypoint
// copy too, so in neither language does it call them waypoints.
TEST_F(TrackClipBefehle, TheCopyMessageCountsPointsWithoutCallingThemWaypoints) {
    testsupport::ShippedTextsFolder texte;
    track(10);
    for (const int16_t sprache : {int16_t{0}, int16_t{1}}) {
        SCOPED_TRACE(sprache);
        app::state().sprache = sprache;
        // Points 2 to 5 are four, the " 4" looked for in the message.
        bereich(2, 5);
        boxes->answer(platform::vbOK);
        EXPECT_TRUE(draw::tp_clip_befehl(draw::tp_kopieren));
        const std::string t = boxes->asked.back().text;
        EXPECT_NE(t.find(" 4"), std::string::npos) << t;
        EXPECT_EQ(t.find("Waypoint"), std::string::npos) << t;
        EXPECT_EQ(t.find(app::res_txt(260)), std::string::npos) << t;
    }
    // Back to English while the language file is at hand.
    app::state().sprache = 0;
    // The result is dropped; the call is made for the lookup itself, which has to happen before
    // `texte` goes out of scope.
    app::res_txt(30);
}

TEST_F(TrackClipBefehle, ARangeBeyondTheLimitCopiesItsFirstPointsAndACutDeletesOnlyThose) {
    track(10005);
    // 10002 - 2 + 1 = 10001 points, one more than the 10000 that a copy takes.
    bereich(2, 10002);
    // Cancel at the limit message ends the command: it returns false and the clipboard stays
    // empty.
    boxes->answer(platform::vbCancel);
    EXPECT_FALSE(draw::tp_clip_befehl(draw::tp_kopieren));
    EXPECT_EQ(boxes->asked.back().text, app::res_txt(925));
    EXPECT_EQ(boxes->asked.back().flags, platform::vbOKCancel | platform::vbCritical);
    EXPECT_EQ(clip(), "");
    // The cut asks three times: the limit message, the message after the copy, the count of the
    // deletion. The range is not marked again, as the cancelled copy has left it in place.
    boxes->answer(platform::vbOK);
    boxes->answer(platform::vbOK);
    boxes->answer(platform::vbOK);  // the count of the deletion
    EXPECT_TRUE(draw::tp_clip_befehl(draw::tp_ausschneiden));
    const std::string body = model::clip_check(0);
    // Seven characters: the five digits of the count and the line break.
    EXPECT_EQ(body.substr(0, 7), "10000\r\n");
    // Points 2 .. 10001 went; 10002 (not on the clipboard) stays.
    ASSERT_EQ(draw::state().trackp_max, 10004 - 10000);
    EXPECT_EQ(texte(0, 4), (std::vector<std::string>{"p0", "p1", "p10002", "p10003", "p10004"}));
}

TEST_F(TrackClipBefehle, CutOfARangeLeavesThePointBeforeItCurrent) {
    track(300);
    bereich(100, 199);
    boxes->answer(platform::vbOK);  // copied
    boxes->answer(platform::vbOK);  // removed
    EXPECT_TRUE(draw::tp_clip_befehl(draw::tp_ausschneiden));
    EXPECT_EQ(draw::state().trackp_max, 199);
    // The range began at 100, so 99 is the last point before the gap, and the former point 200
    // moves up to 100.
    EXPECT_EQ(draw::trackp_akt(), 99);
    EXPECT_EQ(p(99).text, "p99");
    EXPECT_EQ(p(100).text, "p200");
    EXPECT_EQ(boxes->asked.back().text, app::res_txt(4810, "100"));
    // Without a range the current point alone goes.
    bereich(-1, -1);
    draw::trackp_akt_setzen(5);
    boxes->answer(platform::vbOK);
    boxes->answer(platform::vbOK);
    EXPECT_TRUE(draw::tp_clip_befehl(draw::tp_ausschneiden));
    EXPECT_EQ(draw::state().trackp_max, 198);
    EXPECT_EQ(p(5).text, "p6");
}

TEST_F(TrackClipBefehle, PasteAfterAPointInsideASegmentOrBeforeAStart) {
    abc_kopieren();
    // `erster` is the index the first pasted point must get: 11 when the text goes in after point
    // 10, 10 when point 10 starts a segment and the text goes in before it.
    struct Case { const char* was; bool start; int32_t erster; } cases[] = {
        {"inside a segment", false, 11},
        {"at a segment start", true, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.was);
        track(20);
        if (c.start) p(10).seg_start = -1;
        for (int i = 0; i <= 19; ++i) p(i).trk_no = 2;
        draw::trackp_akt_setzen(10);
        // No keeps the order of the text, Yes reverses it.
        boxes->answer(platform::vbNo);
        EXPECT_TRUE(draw::tp_clip_befehl(draw::tp_einfuegen));
        const platform::ScriptedBoxes::Asked& f = boxes->asked.back();
        EXPECT_EQ(f.text, app::res_txt(c.start ? 5735 : 5731) + "\r\n\r\n" + app::res_txt(5733));
        // The second button is the default, so Enter alone pastes in the text's order.
        EXPECT_EQ(f.flags, platform::vbYesNoCancel | platform::vbQuestion | platform::vbDefaultButton2);
        // 20 points and 3 pasted ones make 23, the last at index 22.
        ASSERT_EQ(draw::state().trackp_max, 22);
        const int32_t e = c.erster;
        EXPECT_EQ(texte(e, e + 2), (std::vector<std::string>{"A", "B", "C"}));
        EXPECT_EQ(p(e + 3).text, c.start ? "p10" : "p11");
        EXPECT_EQ(p(e).seg_start, -1);
        // The point behind the pasted ones starts a segment too, otherwise C would be joined to
        // it. Inside a segment this splits the old one: p11 becomes a start.
        EXPECT_EQ(p(e + 3).seg_start, -1);
        EXPECT_EQ(app::state().mark_von, e);
        EXPECT_EQ(app::state().mark_bis, e + 2);
        EXPECT_EQ(draw::trackp_akt(), e + 2);
        EXPECT_TRUE(model::save_state().track_geaendert);
        // The pasted points belong to the track they went into and carry only what the text
        // holds.
        EXPECT_EQ(p(e).trk_no, 2);
        EXPECT_EQ(p(e + 2).trk_no, 2);
        EXPECT_EQ(p(e).scr_x, 0);
        EXPECT_TRUE(p(e).foto.empty());
    }
}

// The text holds two parts, A alone and B with C. Reversed they are C with B, then A, so the start
// that B carried has to move to A, the first point of the second part.
TEST_F(TrackClipBefehle, ReversedPasteKeepsTheStartsAtTheStartsOfTheReversedParts) {
    abc_kopieren();
    track(10);
    draw::trackp_akt_setzen(4);
    boxes->answer(platform::vbYes);
    EXPECT_TRUE(draw::tp_clip_befehl(draw::tp_einfuegen));
    EXPECT_EQ(texte(5, 7), (std::vector<std::string>{"C", "B", "A"}));
    // C takes A's flags (and starts a segment anyway), B takes C's, A takes B's.
    EXPECT_EQ(p(5).seg_start, -1);
    EXPECT_EQ(p(5).trk_start, 0);
    EXPECT_EQ(p(6).seg_start, 0);
    EXPECT_EQ(p(6).trk_start, 0);
    EXPECT_EQ(p(7).seg_start, -1);
    EXPECT_EQ(p(7).trk_start, 3);
}

TEST_F(TrackClipBefehle, PasteIntoAnEmptyTrackAndOfASinglePoint) {
    abc_kopieren();
    track(0);
    boxes->answer(platform::vbNo);
    EXPECT_TRUE(draw::tp_clip_befehl(draw::tp_einfuegen));
    // With no point to paste after or before, the message leaves out the place and holds just the
    // question about the order.
    EXPECT_EQ(boxes->asked.back().text, app::res_txt(5733));
    ASSERT_EQ(draw::state().trackp_max, 2);
    EXPECT_EQ(texte(0, 2), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(p(0).seg_start, -1);

    // One point: the place is told, nothing asked.
    platform::clipboard().set_text(draw::tp_clip_text(1, 1));
    track(5);
    draw::trackp_akt_setzen(2);
    boxes->answer(platform::vbOK);
    EXPECT_TRUE(draw::tp_clip_befehl(draw::tp_einfuegen));
    EXPECT_EQ(boxes->asked.back().text, app::res_txt(5731));
    EXPECT_EQ(boxes->asked.back().flags, platform::vbInformation);
    EXPECT_EQ(p(3).text, "B");
}

TEST_F(TrackClipBefehle, APasteDropsTheUndoCopy) {
    abc_kopieren();
    track(6);
    // The copy is from before the paste; an undo to it would lose the pasted points, so the paste
    // must discard it.
    draw::trackp_kopie_nehmen();
    draw::trackp_akt_setzen(2);
    boxes->answer(platform::vbNo);
    EXPECT_TRUE(draw::tp_clip_befehl(draw::tp_einfuegen));
    EXPECT_EQ(draw::state().trackp_kopie_max, -1);
    EXPECT_FALSE(draw::state().rueckgaengig_an);
}

TEST_F(TrackClipBefehle, CancelledDamagedOrForeignTextsLeaveTheTrackAsItWas) {
    track(6);
    // A full copy of the points, so that a change in any compared field shows, not just a changed
    // count.
    const std::vector<draw::trackp_rec> vorher = draw::state().trackp;
    const std::string zeile = draw::tp_clip_zeile(1);
    struct Case { const char* was; std::string text; std::vector<int> antworten; } cases[] = {
        {"cancelled", draw::tp_clip_text(0, 2), {platform::vbCancel}},
        {"count beyond the lines", model::clip_text("Pelmoro track", "4\r\n" + zeile + zeile), {platform::vbOK}},
        {"a field not a number", model::clip_text("Pelmoro track", "2\r\n" + zeile + "1\tx\t3\t4\t0\t0\tt\t5\r\n"),
         {platform::vbOK}},
        {"waypoints", model::clip_text("Pelmoro waypoints", "A\t\t0\t0\t0\t0\t0\t0\r\n"), {}},
        {"foreign text", "hello", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.was);
        platform::clipboard().set_text(c.text);
        draw::trackp_akt_setzen(2);
        for (int a : c.antworten) boxes->answer(a);
        EXPECT_FALSE(draw::tp_clip_befehl(draw::tp_einfuegen));
        EXPECT_EQ(draw::state().trackp_max, 5);
        EXPECT_EQ(draw::state().trackp, vorher);
        // An answer left in the queue would mean that an expected message did not come.
        EXPECT_TRUE(boxes->msg_answers.empty());
    }
    // Checked once after the loop, so none of the refused pastes may have set it.
    EXPECT_FALSE(model::save_state().track_geaendert);
}

TEST_F(TrackClipBefehle, TheTestShowsWhatTheClipboardHolds) {
    track(4);
    platform::clipboard().set_text(draw::tp_clip_text(0, 3));
    boxes->answer(platform::vbOK);
    EXPECT_TRUE(draw::tp_clip_befehl(draw::tp_clip_pruefen));
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(draw::state().trackp_max, 3);
    // Nothing to copy from an empty track.
    track(0);
    EXPECT_FALSE(draw::tp_clip_befehl(draw::tp_kopieren));
    // The one beep of the whole test belongs to the refused copy, so the check before it gave
    // none.
    EXPECT_EQ(boxes->beeps, 1);
}

/*
 * Checks the text form in which track points travel over the clipboard: writing a range, reading
 * it back, and refusing damaged or foreign text. Each test starts from the same four points in the
 * global draw state. The text passes through the platform clipboard, while message boxes get
 * scripted answers and are recorded for comparison.
 */
#include <gtest/gtest.h>

#include "app/state.h"
#include "draw/track_clipboard.h"
#include "draw/trackpoints.h"
#include "model/clipboard.h"
#include "model/waypoints.h"
#include "platform/boxes.h"
#include "platform/clipboard.h"
#include "platform/text.h"
#include "support/language_texts.h"
#include "support/scripted_boxes_fixture.h"

namespace {

class TrackClipboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::reset_state();
        model::reset_state();
        draw::reset_state();
        testsupport::load_shipped_texts();
        // The clipboard in place before the test is kept here, so that TearDown can hand it back.
        previous_ = platform::set_clipboard(nullptr);
        auto& t = draw::state();
        // The points cover the edges: missing altitude and pulse, blanks around a text, an empty
        // text, negative altitude and 32-bit extremes.
        t.trackp = {
            {100, 200, 1000, -1, -1, "start", 450, 92, 17.5f},
            {110, 210, 1005, 0, 0, "  with blanks ", draw::alt_none, draw::pulse_none, 0},
            {-120, -220, 2147483647, -1, 0, "", -5, 150, 3},
            {1073741824, -2147483647 - 1, -86400, 0, 0, "end", 32767, 0, 0},
        };
        // Index of the last point, not the count: four points give 3.
        t.trackp_max = 3;
    }
    void TearDown() override {
        platform::set_clipboard(std::move(previous_));
        draw::reset_state();
        model::reset_state();
        app::reset_state();
    }
    testsupport::ScriptedBoxesScope boxes;
    std::unique_ptr<platform::Clipboard> previous_;
};

TEST_F(TrackClipboardTest, LineAndTextLayout) {
    // The altitude comes before the two start flags and the pulse after the text, unlike the order
    // in the record.
    EXPECT_EQ(draw::tp_clip_zeile(0), "100\t200\t1000\t450\t-1\t-1\tstart\t92\r\n");
    // A missing altitude or pulse is written as the number -32768, not as an empty field.
    EXPECT_EQ(draw::tp_clip_zeile(1), "110\t210\t1005\t-32768\t0\t0\twith blanks\t-32768\r\n");
    // The body opens with the number of points, so the range 2 to 2 gives 1.
    const std::string body = "1\r\n" + draw::tp_clip_zeile(2);
    EXPECT_EQ(draw::tp_clip_text(2, 2), model::clip_text("Pelmoro track", body));
    // A TAB in a point's text would shift the fields: it becomes a blank.
    draw::state().trackp[0].text = "a\tb";
    EXPECT_EQ(draw::tp_clip_zeile(0), "100\t200\t1000\t450\t-1\t-1\ta b\t92\r\n");
}

TEST_F(TrackClipboardTest, RangeCopiedAndPastedBackGivesTheSamePoints) {
    // Both ends are included: 1 to 2 gives two points, 3 to 3 just the last.
    struct Case { int32_t von, bis; } cases[] = {{0, 3}, {1, 2}, {3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.von);
        platform::clipboard().set_text(draw::tp_clip_text(c.von, c.bis));
        const std::vector<draw::trackp_rec> pts = draw::tp_clip_einfuegen();
        ASSERT_EQ(pts.size(), static_cast<size_t>(c.bis - c.von + 1));
        for (int32_t i = c.von; i <= c.bis; ++i) {
            draw::trackp_rec expected = draw::state().trackp[static_cast<size_t>(i)];
            // Writing trims the text, so "  with blanks " comes back as "with blanks".
            expected.text = platform::Trim(expected.text);
            expected.scr_x = 0; // the cached screen position is not carried
            EXPECT_EQ(pts[static_cast<size_t>(i - c.von)], expected) << i;
        }
    }
    EXPECT_TRUE(boxes->asked.empty());
}

TEST_F(TrackClipboardTest, DamagedOrForeignTextsAreRefused) {
    const std::string line = draw::tp_clip_zeile(0);
    // The cases built with clip_text have a matching header, so their errors come from the body;
    // only the last spoils the header itself.
    struct Case { const char* what; std::string text; std::string message; int answer; } cases[] = {
        {"count larger than the lines", model::clip_text("Pelmoro track", "3\r\n" + line + line),
         "Input past end of file in tp_clip_einfuegen", platform::vbOK},
        {"absurd count", model::clip_text("Pelmoro track", "-5\r\n" + line),
         "Overflow in tp_clip_einfuegen", platform::vbOK},
        {"count not a number", model::clip_text("Pelmoro track", "many\r\n" + line),
         "Type mismatch in tp_clip_einfuegen", platform::vbOK},
        {"line cut off", model::clip_text("Pelmoro track", "2\r\n" + line + "1\t2\t3\r\n"),
         "Type mismatch in tp_clip_einfuegen", platform::vbOK},
        {"pulse beyond 16 bits", model::clip_text("Pelmoro track", "1\r\n1\t2\t3\t4\t0\t0\tx\t70000\r\n"),
         "Overflow in tp_clip_einfuegen", platform::vbOK},
        {"bad checksum, cancelled", "Pelmoro track\t12\r\n1\r\n" + line, app::res_txt(569), platform::vbCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::clipboard().set_text(c.text);
        // The answer must be queued before the paste asks its question.
        boxes->answer(c.answer);
        EXPECT_TRUE(draw::tp_clip_einfuegen().empty());
        // Stops the test here, as back() on an empty list is undefined.
        ASSERT_FALSE(boxes->asked.empty());
        EXPECT_EQ(boxes->asked.back().text, c.message);
    }
    // A waypoint text is not pasted as a track, without a message.
    boxes->asked.clear();
    platform::clipboard().set_text(model::clip_text("Pelmoro waypoints", "A\t\t0\t0\t0\t0\t0\t0\r\n"));
    EXPECT_TRUE(draw::tp_clip_einfuegen().empty());
    EXPECT_TRUE(boxes->asked.empty());
    EXPECT_EQ(draw::state().trackp_max, 3);
}

} // namespace

/*
 * Checks the message and input boxes without a screen, and the error reports built on them. MsgBox
 * and InputBox go to whichever Boxes object is installed; set_boxes swaps it and hands the former
 * one back, so a test can restore it. A scripted object takes its answers from those queued
 * beforehand and records each question in asked. Without an answer, or without an object, a box
 * ends with the result of being closed.
 */
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <stdexcept>

#include "platform/boxes.h"
#include "platform/error.h"
#include "support/scripted_boxes_fixture.h"

using namespace platform;

// The result follows the buttons: Cancel where there is one, else No, Abort or OK. The icon and
// default-button flags must be masked out first, as vbYesNo with vbQuestion and vbDefaultButton2
// still gives vbNo.
TEST(Boxes, DefaultCloseResult) {
    struct Case {
        int flags;
        int result;
    } cases[] = {
        {vbOKOnly, vbOK},
        {vbOKCancel, vbCancel},
        {vbAbortRetryIgnore, vbAbort},
        {vbYesNoCancel, vbCancel},
        {vbYesNo, vbNo},
        {vbRetryCancel, vbCancel},
        {vbYesNo | vbQuestion | vbDefaultButton2, vbNo},
        {vbOKCancel | vbCritical, vbCancel},
        {vbExclamation, vbOK},
    };
    for (auto& c : cases) EXPECT_EQ(default_close_result(c.flags), c.result) << c.flags;
}

TEST(Boxes, ScriptedAnswersInOrderAndRecordsQuestions) {
    // The answers must be queued before the boxes open, as nobody is there to press a button
    // later.
    testsupport::ScriptedBoxesScope scope;
    scope->answer(vbNo);
    scope->answer(vbYes);
    scope->answer_input("Profil 2");
    EXPECT_EQ(MsgBox("first?", vbYesNo | vbQuestion, "T"), vbNo);
    EXPECT_EQ(MsgBox("second?", vbYesNo), vbYes);
    EXPECT_EQ(InputBox("Name", "Title", "Profil 1"), "Profil 2");
    Beep();
    auto& asked = scope->asked;
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_FALSE(asked[0].input);
    EXPECT_EQ(asked[0].text, "first?");
    EXPECT_EQ(asked[0].title, "T");
    EXPECT_EQ(asked[0].flags, vbYesNo | vbQuestion);
    EXPECT_EQ(asked[1].text, "second?");
    EXPECT_TRUE(asked[2].input);
    EXPECT_EQ(asked[2].text, "Name");
    EXPECT_EQ(asked[2].title, "Title");
    EXPECT_EQ(asked[2].default_text, "Profil 1");
    EXPECT_EQ(scope->beeps, 1);
}

TEST(Boxes, UnexpectedQuestionIsReportedAndClosed) {
    ScriptedBoxes b;
    std::vector<std::string> unexpected;
    // This object is used directly and not installed, so its hook collects the texts here instead
    // of failing the test.
    b.on_unexpected = [&](const std::string& t) { unexpected.push_back(t); };
    EXPECT_EQ(b.msg_box("Save?", vbYesNoCancel, ""), vbCancel);
    EXPECT_EQ(b.msg_box("Sure?", vbYesNo, ""), vbNo);
    EXPECT_EQ(b.input_box("Name", "", "x"), "");
    EXPECT_EQ(unexpected, (std::vector<std::string>{"Save?", "Sure?", "Name"}));
    // Unanswered questions are recorded like answered ones.
    EXPECT_EQ(b.asked.size(), 3u);
}

TEST(Boxes, InstallingReturnsThePreviousImplementation) {
    auto first = std::make_unique<ScriptedBoxes>();
    // Ownership moves into set_boxes, so the plain pointer is kept to script the object and to
    // recognise it when it comes back.
    ScriptedBoxes* raw = first.get();
    auto before = set_boxes(std::move(first));
    raw->answer(vbRetry);
    EXPECT_EQ(MsgBox("again?", vbRetryCancel), vbRetry);
    auto back = set_boxes(std::move(before));
    EXPECT_EQ(back.get(), raw);
}

TEST(Boxes, WithoutImplementationTheBoxIsClosedAtOnce) {
    auto before = set_boxes(nullptr);
    testing::internal::CaptureStderr();
    int r = MsgBox("Delete all?", vbYesNo);
    std::string in = InputBox("Name");
    std::string err = testing::internal::GetCapturedStderr();
    // The former object goes back before the checks, so that a failing check cannot leave later
    // tests without boxes.
    set_boxes(std::move(before));
    EXPECT_EQ(r, vbNo);
    EXPECT_EQ(in, "");
    EXPECT_NE(err.find("Delete all?"), std::string::npos);
}

// The test mains run every test with scripted boxes: a box that the test did not script
// fails it, and a scope of its own goes back to that default when it ends.
TEST(Boxes, EveryTestFailsOnABoxItDidNotScript) {
    EXPECT_NE(dynamic_cast<ScriptedBoxes*>(&boxes()), nullptr);
    // The macro catches the failure that the box raises and looks for the given text in it, so
    // this test passes because the box failed.
    EXPECT_NONFATAL_FAILURE(MsgBox("Not scripted", vbYesNo), "unexpected question: Not scripted");
    EXPECT_NONFATAL_FAILURE(InputBox("Name?"), "unexpected question: Name?");
    Boxes* standard = &boxes();
    {
        testsupport::ScriptedBoxesScope scope;
        scope->answer(vbYes);
        EXPECT_EQ(MsgBox("Scripted?", vbYesNo), vbYes);
    }
    // The address is compared: the very same object must be installed again, not just one of the
    // same kind.
    EXPECT_EQ(&boxes(), standard);
}

TEST(ErrorReport, ShowsTextInProcedureAsCriticalBox) {
    testsupport::ScriptedBoxesScope scope;
    // Each report opens a box of its own and so uses up one of these answers.
    scope->answer(vbOK);
    scope->answer(vbOK);
    scope->answer(vbOK);
    report_error(Overflow(), "Form_Load at 7");
    report_error(std::runtime_error("File not found"), "f_listdir; file = /x/y");
    report_error_text("Bad file name", "selfil");
    auto& asked = scope->asked;
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].text, "Overflow in Form_Load at 7");
    EXPECT_EQ(asked[0].flags, vbCritical);
    EXPECT_EQ(asked[0].title, "PELmoro");
    EXPECT_EQ(asked[1].text, "File not found in f_listdir; file = /x/y");
    EXPECT_EQ(asked[2].text, "Bad file name in selfil");
}

TEST(ErrorReport, UsesTheCurrentTitle) {
    testsupport::ScriptedBoxesScope scope;
    // The title is shared by the whole program. It is put back before the ASSERT below, which
    // would leave the test early on failure.
    std::string saved = app_title();
    set_app_title("PELmoro 2");
    scope->answer(vbOK);
    report_error(EndOfFile(), "res_txt");
    set_app_title(saved);
    ASSERT_EQ(scope->asked.size(), 1u);
    EXPECT_EQ(scope->asked[0].title, "PELmoro 2");
    EXPECT_EQ(scope->asked[0].text, "Input past end of file in res_txt");
    EXPECT_EQ(app_title(), "PELmoro");
}

// The input box as a real window offscreen: typing, the buttons, Enter and Escape, the two
// alternative values and the caption rules.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

#include "app/finbox.h"
#include "platform/text.h"
#include "ui/dialogs/finbox.h"

namespace {

// Runs f on the input box once it shows modally (polls until then).
void when_shown(std::function<void(ui::FInBox*)> f) {
    // The timer fires inside the box's own modal event loop, so the poll goes on while the caller
    // is blocked in app::finbox. Each miss arms a fresh 5 ms shot with a copy of f, and f runs
    // once, on the first visible box.
    QTimer::singleShot(5, [f] {
        auto* box = qobject_cast<ui::FInBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            when_shown(f);
            return;
        }
        f(box);
    });
}

// The action is armed before the call, because app::finbox comes back only after the box has been
// answered. For that reason act has to end by closing the box, through a button or a key.
std::string ask(const std::string& prompt2, const std::string& def1, const std::string& def2,
                bool flag, std::function<void(ui::FInBox*)> act) {
    when_shown(std::move(act));
    return app::finbox("Name?", "&New profile", def1, "note", prompt2, def2, flag);
}

TEST(FInBox, AnswersOfTheButtonsAndKeys) {
    struct Case {
        const char* what;
        // An empty prompt2 asks for one value and the result is that text alone. With a prompt2
        // the result holds both values with a TAB between them.
        std::string prompt2, def1, def2;
        bool flag;
        std::function<void(ui::FInBox*)> act;
        std::string result;
    };
    const Case cases[] = {
        {"typing replaces the selected proposal, OK", "", "Profile 2", "", false,
         [](ui::FInBox* b) {
             // The proposal is selected when the box opens, so the first key overwrites it: the
             // result is "Work", not "Profile 2Work".
             QTest::keyClicks(b->Text1, "Work");
             b->OKButton->click();
         },
         "Work"},
        {"OK keeps the proposal", "", "Profile 2", "", false,
         [](ui::FInBox* b) { b->OKButton->click(); }, "Profile 2"},
        {"Cancel gives an empty text", "", "Profile 2", "", false,
         [](ui::FInBox* b) { b->CancelButton->click(); }, ""},
        {"Cancel with two values gives a TAB alone", "Other?", "a", "", false,
         [](ui::FInBox* b) { b->CancelButton->click(); }, "\t"},
        {"Enter presses OK when flag is false", "", "x", "", false,
         [](ui::FInBox* b) {
             QTest::keyClicks(b->Text1, "12");
             QTest::keyClick(b->Text1, Qt::Key_Return);
         },
         "12"},
        {"Enter cancels when flag is true", "", "x", "", true,
         [](ui::FInBox* b) {
             // Same typing as in the case before, but flag makes Cancel the default button, so
             // Enter drops the "12".
             QTest::keyClicks(b->Text1, "12");
             QTest::keyClick(b->Text1, Qt::Key_Return);
         },
         ""},
        {"Escape cancels", "", "x", "", false,
         [](ui::FInBox* b) { QTest::keyClick(b->Text1, Qt::Key_Escape); }, ""},
        {"typing into the second box empties the first", "Other?", "abc", "", false,
         [](ui::FInBox* b) {
             // The proposal "abc" is gone once "7" is typed, which leaves an empty first value
             // before the TAB.
             QTest::keyClicks(b->Text2, "7");
             b->OKButton->click();
         },
         "\t7"},
        {"typing into the first box empties the second", "Other?", "", "def", false,
         [](ui::FInBox* b) {
             QTest::keyClicks(b->Text1, "z");
             b->OKButton->click();
         },
         "z\t"},
        {"both proposals: the second one stays", "Other?", "one", "two", false,
         [](ui::FInBox* b) { b->OKButton->click(); }, "\ttwo"},
        {"a Windows-1252 text round-trips", "", "M\xfcnchen", "", false,
         [](ui::FInBox* b) { b->OKButton->click(); }, "M\xfcnchen"},
    };
    // One scope spans all cases, so they run one after the other on the same window and text left
    // over from an earlier case would show up in a later result.
    ui::FinboxScope scope;
    for (const auto& c : cases) {
        EXPECT_EQ(ask(c.prompt2, c.def1, c.def2, c.flag, c.act), c.result) << c.what;
        // This one is an ASSERT because the next line dereferences the window.
        ASSERT_NE(scope.impl().window(), nullptr);
        EXPECT_FALSE(scope.impl().window()->isVisible()) << c.what;
    }
}

TEST(FInBox, WindowFilledFromTheArguments) {
    ui::FinboxScope scope;
    // The expectations run while the box is open, since visibility and focus can't be read after
    // the answer. The closing click lets app::finbox return.
    when_shown([](ui::FInBox* b) {
        EXPECT_EQ(b->windowTitle(), QString("New profile"));
        EXPECT_EQ(b->Label1->text(), QString("Name?"));
        EXPECT_EQ(b->Label2->text(), QString("note"));
        EXPECT_EQ(b->Label1->textFormat(), Qt::PlainText);
        EXPECT_FALSE(b->Text2->isVisible());
        EXPECT_EQ(b->focusWidget(), b->Text1);
        EXPECT_EQ(b->Text1->selectedText(), QString("proposal"));
        EXPECT_TRUE(b->OKButton->isDefault());
        b->OKButton->click();
    });
    EXPECT_EQ(app::finbox("Name?", "&New profile", "proposal", "note", "", "", false), "proposal");

    // The second call turns the inputs round: no caption, a second prompt and flag set, on the
    // window the first call has already filled.
    when_shown([](ui::FInBox* b) {
        EXPECT_EQ(b->windowTitle(), QString("PELmoro"));
        EXPECT_TRUE(b->Text2->isVisible());
        EXPECT_EQ(b->Label3->text(), QString("<b>alt</b>"));
        EXPECT_TRUE(b->CancelButton->isDefault());
        EXPECT_FALSE(b->OKButton->isDefault());
        b->OKButton->click();
    });
    // OK on two empty fields gives the TAB alone, the same result as Cancel with two values.
    EXPECT_EQ(app::finbox("q", "", "", "", "<b>alt</b>", "", true), "\t");
}

// A short question leaves the window room for its whole title in the title bar beside the
// frame's icon and buttons (the German title of the date search, "Datum und Uhrzeit", stood
// cut to "Datum... hrzeit" over "Datum, Uhrzeit im Track suchen").
TEST(FInBox, AShortQuestionLeavesRoomForTheWholeTitle) {
    ui::FinboxScope scope;
    struct Fall {
        const char* frage;
        const char* titel;
    };
    for (const Fall f : {Fall{"Datum, Uhrzeit im Track suchen...", "Datum und Uhrzeit"},
                         Fall{"?", "A title of some length"}}) {
        SCOPED_TRACE(f.frage);
        // Filled by the lambda through references, which stay valid because app::finbox returns
        // before this loop pass ends.
        int breite = 0, titel = 0;
        when_shown([&](ui::FInBox* b) {
            QFont fett = b->font();
            fett.setBold(true);
            // The title in bold, and room for the frame's icon and three buttons.
            titel = QFontMetrics(fett).horizontalAdvance(b->windowTitle()) + 4 * QFontMetrics(fett).height();
            breite = b->width();
            b->OKButton->click();
        });
        app::finbox(f.frage, f.titel, "x", "", "", "", false);
        EXPECT_GE(breite, titel);
    }
}

TEST(FInBox, KeepsItsWindowBetweenCalls) {
    ui::FinboxScope scope;
    when_shown([](ui::FInBox* b) { b->OKButton->click(); });
    app::finbox("a", "t", "1", "", "", "", false);
    ui::FInBox* first = scope.impl().window();
    when_shown([first](ui::FInBox* b) {
        // The same address shows that the window is reused, and the "2" below that its text is
        // filled anew on each call.
        EXPECT_EQ(b, first);
        b->OKButton->click();
    });
    EXPECT_EQ(app::finbox("b", "t", "2", "", "", "", false), "2");
}

TEST(FInBox, ShowsOverTheMainWindow) {
    ui::FinboxScope scope;
    QWidget haupt;
    haupt.setObjectName("Form1");
    haupt.setGeometry(300, 200, 640, 480);
    haupt.show();
    // Lets the main window's show be processed before the box is placed over it.
    QApplication::processEvents();
    QPoint mitte;
    when_shown([&](ui::FInBox* b) {
        // Under a window system the frame is known once the box has been framed and
        // painted (offscreen at once).
        QTest::qWaitFor([b] { return b->frameGeometry() != b->geometry(); }, 500);
        QTest::qWaitForWindowExposed(b, 500);
        QApplication::processEvents();
        mitte = b->frameGeometry().center();
        b->OKButton->click();
    });
    app::finbox("Name?", "&New profile", "x", "", "", "", false);
    // The horizontal and vertical offsets are added: 2 and 2 pixels pass, 3 and 2 do not.
    EXPECT_LE((mitte - haupt.frameGeometry().center()).manhattanLength(), 4);
}

TEST(Finbox, CaptionRules) {
    EXPECT_EQ(app::finbox_caption(""), "PELmoro");
    EXPECT_EQ(app::finbox_caption("&&"), "PELmoro");
    // Every ampersand is dropped, a doubled one too, and the spaces on both sides of it stay,
    // hence the two in a row. A caption of ampersands only ends up empty and gets the default.
    EXPECT_EQ(app::finbox_caption("&File && more"), "File  more");
}

} // namespace

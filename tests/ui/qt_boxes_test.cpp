// The Qt message and input boxes, driven offscreen: buttons, results, plain text, code page.
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/text.h"
#include "support/language_texts.h"
#include "ui/base/qt_boxes.h"
#include "ui/main/op.h"
#include "ui/main/op2.h"

namespace {

// Runs f on the modal box once it shows; the polling timer deletes itself afterwards.
void when_modal(std::function<void(QWidget*)> f) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, f] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) return;
        timer->stop();
        timer->deleteLater();
        f(w);
    });
    timer->start();
}

void click(QWidget* box, QMessageBox::StandardButton b) {
    auto* mb = qobject_cast<QMessageBox*>(box);
    ASSERT_NE(mb, nullptr);
    ASSERT_NE(mb->button(b), nullptr);
    mb->button(b)->click();
}

TEST(QtBoxes, ABoxGoesOverItsWindowAndOffTheStatusWindow) {
    QWidget haupt;
    haupt.setObjectName("Form1");
    haupt.setGeometry(100, 100, 640, 480);
    haupt.show();
    QWidget status(nullptr, Qt::Tool);
    status.setObjectName("op2");
    status.setGeometry(420, 300, 280, 80);
    status.show();
    QApplication::processEvents();
    ui::QtBoxes boxes;
    QRect gesehen;
    when_modal([&](QWidget* w) {
        gesehen = w->frameGeometry();
        click(w, QMessageBox::Ok);
    });
    boxes.msg_box("A question whose text is long enough to be seen", platform::vbOKOnly, "t");
    EXPECT_FALSE(gesehen.intersects(status.frameGeometry())) << gesehen.x() << "," << gesehen.y();
    EXPECT_TRUE(haupt.frameGeometry().intersects(gesehen));
    // Without a status window the box is centred over its window.
    status.hide();
    const QPoint p = ui::box_platz(QSize(200, 100), &haupt);
    EXPECT_EQ(QRect(p, QSize(200, 100)).center(), haupt.frameGeometry().center());
}

// A long text is wrapped by the box, which takes its final size only when it shows: the box
// stands centred over its window by the size it shows with, wholly on the screen, in both
// languages (the notice of the web map without a browser, shown over the drawing's panel).
TEST(QtBoxes, ALongTextStandsCentredOverItsWindowByTheSizeItShowsWith) {
    testsupport::ShippedTextsFolder texte;
    ui::QtBoxes boxes;
    const QRect a = QGuiApplication::primaryScreen()->availableGeometry();
    struct Fall {
        const char* name;
        QRect fenster; // the window the box belongs to, without its frame
    };
    const Fall faelle[] = {
        {"in the screen's middle", QRect(a.left() + a.width() / 4, a.top() + 60, a.width() / 2, a.height() / 2)},
        {"a narrow panel at the right edge", QRect(a.right() - 300, a.top() + 20, 280, a.height() - 80)},
        {"a small window in the lower left corner", QRect(a.left() + 10, a.bottom() - 120, 160, 90)},
    };
    for (int16_t sprache : {0, 1}) {
        app::state().sprache = sprache;
        const std::string text = app::res_txt(9726);
        for (const Fall& f : faelle) {
            SCOPED_TRACE(std::string(sprache ? "German, " : "English, ") + f.name);
            QWidget fenster;
            fenster.setObjectName("zeich_st");
            fenster.setGeometry(f.fenster);
            fenster.show();
            fenster.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster));
            QRect gesehen;
            QString gezeigt;
            when_modal([&](QWidget* w) {
                // Under a window system the box's frame is known once it has been framed
                // and painted (offscreen at once).
                QTest::qWaitFor([w] { return w->frameGeometry() != w->geometry(); }, 500);
                QTest::qWaitForWindowExposed(w, 500);
                QApplication::processEvents();
                gesehen = w->frameGeometry();
                gezeigt = qobject_cast<QMessageBox*>(w)->text();
                click(w, QMessageBox::Ok);
            });
            boxes.msg_box(text, platform::vbExclamation, "");
            EXPECT_EQ(gezeigt, platform::to_qstring(text));
            ASSERT_FALSE(gesehen.isEmpty());
            // Wrapped: narrower than the screen, so it can stand over the window.
            EXPECT_LT(gesehen.width(), a.width() * 3 / 4);
            EXPECT_TRUE(a.contains(gesehen)) << gesehen.x() << "," << gesehen.y() << " " << gesehen.width()
                                             << "x" << gesehen.height();
            // Centred over the window's frame, moved only as far as the screen's edges ask.
            const QRect r = fenster.frameGeometry();
            const int mitte_x = r.left() + r.width() / 2, mitte_y = r.top() + r.height() / 2;
            const int links = std::clamp(mitte_x - gesehen.width() / 2, a.left(), a.left() + a.width() - gesehen.width());
            const int oben = std::clamp(mitte_y - gesehen.height() / 2, a.top(), a.top() + a.height() - gesehen.height());
            EXPECT_LE(std::abs(gesehen.left() - links), 1) << gesehen.left() << " for " << links;
            EXPECT_LE(std::abs(gesehen.top() - oben), 1) << gesehen.top() << " for " << oben;
        }
    }
    app::state().sprache = 0;
}

// A file name longer than the box is wide (the question whether a file is appended to the
// list) shows whole: the label lays its text out within its own width, inside the box, every
// character of the name kept; the text selected and copied holds the name unchanged. Names with
// folder, word and extension marks, and one without any, in both languages.
TEST(QtBoxes, ALongFileNameShowsWholeInsideTheBox) {
    testsupport::ShippedTextsFolder texte;
    ui::QtBoxes boxes;
    const QRect a = QGuiApplication::primaryScreen()->availableGeometry();
    std::string mit_zeichen = "/media/usb-stick/Touren_2023/Alpenueberquerung-Oberstdorf-Meran.Etappe_01";
    while (mit_zeichen.size() < 196) mit_zeichen += "_bis_Etappe-06.mit_allen_Wegpunkten";
    mit_zeichen = mit_zeichen.substr(0, 196) + ".gpx";
    const std::string ohne_zeichen = std::string(196, 'W') + ".gpx";
    const std::string lang_ohne = std::string(120, 'm') + "/" + std::string(75, 'i') + ".gpx";
    for (int16_t sprache : {0, 1}) {
        app::state().sprache = sprache;
        for (const std::string& name : {mit_zeichen, ohne_zeichen, lang_ohne}) {
            SCOPED_TRACE(std::string(sprache ? "German, " : "English, ") + name.substr(0, 20));
            ASSERT_EQ(name.size(), 200u);
            const std::string text = app::res_txt(1290, name);
            QString gezeigt, kopiert;
            QRect box_rahmen, box_innen, label_platz, feld;
            std::vector<qreal> zeilen;
            int hoehe_noetig = 0;
            when_modal([&](QWidget* w) {
                QTest::qWaitForWindowExposed(w, 500);
                QApplication::processEvents();
                auto* l = w->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
                ASSERT_NE(l, nullptr);
                gezeigt = l->text();
                box_rahmen = w->frameGeometry();
                box_innen = w->rect();
                label_platz = QRect(l->mapTo(w, QPoint(0, 0)), l->size());
                feld = l->contentsRect();
                // The label's text laid out as the label lays it out: wrapped at word ends
                // within the label's width.
                QTextLayout layout(gezeigt, l->font());
                QTextOption opt;
                opt.setWrapMode(QTextOption::WordWrap);
                layout.setTextOption(opt);
                layout.beginLayout();
                qreal y = 0;
                for (QTextLine z = layout.createLine(); z.isValid(); z = layout.createLine()) {
                    z.setLineWidth(feld.width());
                    zeilen.push_back(z.naturalTextWidth());
                    y += z.height();
                }
                layout.endLayout();
                hoehe_noetig = static_cast<int>(std::ceil(y));
                // The text selected with the mouse and copied.
                QApplication::clipboard()->clear();
                l->setSelection(0, static_cast<int>(gezeigt.size()));
                QTest::keyClick(l, Qt::Key_C, Qt::ControlModifier);
                kopiert = QApplication::clipboard()->text();
                click(w, QMessageBox::Yes);
            });
            boxes.msg_box(text, platform::vbYesNoCancel | platform::vbQuestion, "");
            // Every character of the question, none dropped or changed; only invisible
            // break marks may stand between them.
            QString ohne_marken = gezeigt;
            ohne_marken.remove(QChar(0x200B));
            EXPECT_EQ(ohne_marken, platform::to_qstring(text));
            EXPECT_TRUE(kopiert.contains(platform::to_qstring(name))) << platform::from_qstring(kopiert);
            EXPECT_FALSE(kopiert.contains(QChar(0x200B)));
            // The box on the screen, the label inside it, each line within the label's width
            // and all lines within its height.
            EXPECT_TRUE(a.contains(box_rahmen)) << box_rahmen.width() << "x" << box_rahmen.height();
            EXPECT_TRUE(box_innen.contains(label_platz));
            ASSERT_FALSE(zeilen.empty());
            for (size_t i = 0; i < zeilen.size(); ++i)
                EXPECT_LE(zeilen[i], feld.width()) << "line " << i;
            EXPECT_LE(hoehe_noetig, feld.height() + 1);
        }
    }
    app::state().sprache = 0;
}

// A box asked during a job, or after it while the status window shows its result, belongs
// to the window the job was started from: it stands over the drawing window that started
// the job, not over the main window behind it.
TEST(QtBoxes, ABoxDuringAJobGoesOverTheWindowThatStartedIt) {
    testsupport::load_shipped_texts();
    app::reset_jobs();
    ui::QtBoxes boxes;
    QWidget haupt;
    haupt.setObjectName("Form1");
    haupt.setGeometry(20, 20, 340, 240);
    haupt.show();
    QWidget zeichnung;
    zeichnung.setObjectName("zeich");
    zeichnung.setGeometry(400, 300, 380, 280);
    zeichnung.show();
    zeichnung.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&zeichnung));
    ui::JobWindowsScope job_fenster;
    // Answers the next box and notes where it stood.
    QRect gesehen;
    auto beantworten = [&gesehen] {
        gesehen = QRect();
        auto* timer = new QTimer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [&gesehen, timer] {
            auto* mb = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!mb) return;
            timer->stop();
            timer->deleteLater();
            // Under a window system the box's frame is known once it has been framed and
            // painted (offscreen at once).
            QTest::qWaitFor([mb] { return mb->frameGeometry() != mb->geometry(); }, 500);
            QTest::qWaitForWindowExposed(mb, 500);
            QApplication::processEvents();
            gesehen = mb->frameGeometry();
            mb->button(QMessageBox::Ok)->click();
        });
        timer->start();
    };
    auto ueber_zeichnung = [&] {
        ASSERT_FALSE(gesehen.isNull());
        EXPECT_LE((gesehen.center() - zeichnung.frameGeometry().center()).manhattanLength(), 4);
        EXPECT_FALSE(gesehen.intersects(haupt.frameGeometry()));
    };
    QString modal_waehrend;
    app::JobFn vorher = app::register_job("SOR", [&](const std::string&) {
        modal_waehrend = QApplication::activeModalWidget() ? QApplication::activeModalWidget()->objectName() : "";
        app::job_windows().op2_show();
        beantworten();
        boxes.msg_box("A question asked while the job runs", platform::vbOKOnly, "t");
    });
    app::job_starten("SOR 1");
    app::register_job("SOR", vorher);
    EXPECT_EQ(modal_waehrend, QString("op"));
    ueber_zeichnung();
    // The status window shows the result and has the keys.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&job_fenster.status()));
    beantworten();
    boxes.msg_box("A question asked after the job", platform::vbOKOnly, "t");
    ueber_zeichnung();
    job_fenster.status().hide();
    app::reset_jobs();
}

TEST(QtBoxes, ButtonsGiveTheirResults) {
    struct Case {
        int flags;
        QMessageBox::StandardButton press;
        int result;
    };
    const Case cases[] = {
        {platform::vbOKOnly, QMessageBox::Ok, platform::vbOK},
        {platform::vbOKCancel, QMessageBox::Cancel, platform::vbCancel},
        {platform::vbYesNo | platform::vbQuestion, QMessageBox::No, platform::vbNo},
        {platform::vbYesNoCancel, QMessageBox::Yes, platform::vbYes},
        {platform::vbYesNoCancel | platform::vbCritical, QMessageBox::Cancel, platform::vbCancel},
        {platform::vbRetryCancel, QMessageBox::Retry, platform::vbRetry},
        {platform::vbAbortRetryIgnore, QMessageBox::Ignore, platform::vbIgnore},
    };
    ui::QtBoxes boxes;
    for (const auto& c : cases) {
        when_modal([&](QWidget* w) { click(w, c.press); });
        EXPECT_EQ(boxes.msg_box("question", c.flags, "t"), c.result) << c.flags;
    }
}

// A question asked in front of everything (the second copy's question, asked before it has a
// window, while another program's window is active) is a window of its own, not a dialog
// kept with the windows of its program: it stays above the other windows and, once shown,
// is the active window with its default button, and takes the keys back when another window
// comes to the front. An ordinary box belongs to the window that is active.
TEST(QtBoxes, ABoxAskedInFrontStandsAboveEveryWindowWithTheKeys) {
    QWidget anderes;
    anderes.setGeometry(100, 100, 400, 300);
    anderes.show();
    ui::QtBoxes boxes;
    struct Fall {
        int flags;
        bool vorne;
    };
    for (const Fall f : {Fall{platform::vbYesNo | platform::vbDefaultButton2 | platform::vbSystemModal, true},
                         Fall{platform::vbYesNo | platform::vbDefaultButton2, false}}) {
        SCOPED_TRACE(f.vorne ? "in front" : "ordinary");
        anderes.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&anderes));
        Qt::WindowFlags flags;
        QWidget* eltern = nullptr;
        QWindow* besitzer = nullptr;
        bool aktiv = false, fokus = false, zurueck = false;
        when_modal([&](QWidget* w) {
            flags = w->windowFlags();
            eltern = w->parentWidget();
            besitzer = w->windowHandle() ? w->windowHandle()->transientParent() : nullptr;
            aktiv = QTest::qWaitForWindowActive(w);
            auto* mb = qobject_cast<QMessageBox*>(w);
            fokus = mb && QApplication::focusWidget() == mb->button(QMessageBox::No);
            if (f.vorne) {
                // Another window comes to the front (the copy running, handed a file): the
                // question takes the keys back.
                anderes.activateWindow();
                zurueck = QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }, 2000);
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        });
        EXPECT_EQ(boxes.msg_box("Start a second one?", f.flags, "PELmoro"), platform::vbNo);
        if (f.vorne) {
            EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Window);
            EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
            EXPECT_EQ(eltern, nullptr);
            EXPECT_EQ(besitzer, nullptr);
            EXPECT_TRUE(aktiv);
            EXPECT_TRUE(fokus);
            EXPECT_TRUE(zurueck);
        } else {
            EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
            EXPECT_FALSE(flags & Qt::WindowStaysOnTopHint);
            EXPECT_EQ(eltern, &anderes);
        }
    }
}

TEST(QtBoxes, EscapeGivesCancelOrNo) {
    ui::QtBoxes boxes;
    struct Case {
        int flags;
        int result;
    };
    for (const Case c : {Case{platform::vbYesNoCancel, platform::vbCancel},
                         Case{platform::vbYesNo, platform::vbNo},
                         Case{platform::vbOKCancel, platform::vbCancel}}) {
        when_modal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
        EXPECT_EQ(boxes.msg_box("q", c.flags, ""), c.result) << c.flags;
    }
}

TEST(QtBoxes, TextIsPlainAndConvertedFromTheCodePage) {
    ui::QtBoxes boxes;
    QString shown, title;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    when_modal([&](QWidget* w) {
        auto* mb = qobject_cast<QMessageBox*>(w);
        shown = mb->text();
        title = mb->windowTitle();
        format = mb->textFormat();
        icon = mb->icon();
        mb->button(QMessageBox::Ok)->click();
    });
    // "<b>" must stay visible text; 0x80 is the euro sign, 0xFC is u umlaut.
    boxes.msg_box("<b>M\xFC" "nchen \x80", platform::vbCritical, "");
    EXPECT_EQ(shown, QString::fromUtf8("<b>M\u00fcnchen \u20ac"));
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(title, QString::fromUtf8(platform::app_title().c_str()));
}

// A box with a short text (a count, the summary of the photos placed) is still wide enough for
// its whole title in the window's title bar, beside the frame's icon and its three buttons
// (each at least as wide as a line of the title's bold text is high).
TEST(QtBoxes, AShortTextLeavesRoomForTheWholeTitle) {
    ui::QtBoxes boxes;
    struct Fall {
        const char* text;
        int flags;
        std::string titel;
    };
    const Fall faelle[] = {
        {"Found: 10", platform::vbOKOnly, ""},
        {"Added: 5  ", platform::vbInformation, ""},
        {"1", platform::vbOKOnly, "PELmoro 2"},
        {"Replaced: 3", platform::vbOKOnly, "Paste waypoints"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        int breite = 0;
        QString titel;
        QFont schrift;
        when_modal([&](QWidget* w) {
            QApplication::processEvents();
            breite = w->width();
            titel = w->windowTitle();
            schrift = w->font();
            click(w, QMessageBox::Ok);
        });
        boxes.msg_box(f.text, f.flags, f.titel);
        EXPECT_EQ(titel, QString::fromStdString(f.titel.empty() ? platform::app_title() : f.titel));
        schrift.setBold(true);
        const QFontMetrics fm(schrift);
        EXPECT_GE(breite, fm.horizontalAdvance(titel) + 4 * fm.height()) << titel.toStdString();
    }
}

TEST(QtBoxes, InputBoxReturnsTextOrEmptyOnCancel) {
    ui::QtBoxes boxes;
    when_modal([](QWidget* w) {
        auto* dlg = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->textValue(), QString("preset"));
        dlg->setTextValue(QString::fromUtf8("Z\u00fcrich"));
        dlg->accept();
    });
    EXPECT_EQ(boxes.input_box("Name?", "t", "preset"), "Z\xFCrich");

    when_modal([](QWidget* w) { qobject_cast<QInputDialog*>(w)->reject(); });
    EXPECT_EQ(boxes.input_box("Name?", "t", "preset"), "");
}

} // namespace

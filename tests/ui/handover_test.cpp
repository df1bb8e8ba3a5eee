// Files handed to the running program: by name (command line, second instance), over the
// per-user socket from a second instance, by dropping them on the main window, and a
// waypoint file left pending for the next activation of the main window.
#include <QFileInfo>
#include <QLocalSocket>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>

#include "app/file_dialog.h"
#include "app/ini.h"
#include "app/restxt.h"
#include "model/list_name.h"
#include "platform/text.h"
#include "ui/base/instance_link.h"
#include "form1_fixture.h"

namespace {

using form1test::Form1Test;

// Lets events run until cond holds or a generous bound of rounds passed (no clock involved).
template <class F> bool warten_bis(F cond) {
    for (int i = 0; i < 2000 && !cond(); ++i) QTest::qWait(5);
    return cond();
}

TEST_F(Form1Test, NamesGivenAsTextBecomePendingFiles) {
    struct Fall {
        const char* name;
        bool fragen;
        std::vector<std::string> geoeffnet;
        int gefragt;
        std::vector<std::string> zeichnung;
    };
    const Fall faelle[] = {
        {"\"/data/my tour.gpx\" more", false, {"/data/my tour.gpx|"}, 0, {}},
        {"\"/data/open end.wp", false, {"/data/open end.wp|"}, 0, {}},
        {"tour.wp", false, {"/gps/tour.wp|"}, 0, {}},
        {"LIST.TXT", false, {"/gps/LIST.TXT|"}, 0, {}},
        {"route.t", false, {}, 0, {"/logs/route.t"}},
        {"/other/route.T", false, {}, 0, {"/other/route.T"}},
        {"notes.doc", false, {}, 0, {}},
        {"notes.doc", true, {}, 1, {}},
        {"", false, {}, 0, {}},
        {"$$$blx_snj$$$", true, {}, 1, {}},
    };
    ini("[Main]\r\nLast_W0=/gps/alt.wp|Waypoints\r\nLast_T0=/logs/a.t|Track\r\n");
    for (const Fall& c : faelle) {
        form1test::TestForm1& f = neues_fenster();
        app::state().wayp_datei_offen.clear();
        app::state().track_datei_offen.clear();
        std::string name = c.name;
        f.datei_per_name_oeffnen(name, c.fragen);
        EXPECT_EQ(f.geoeffnet, c.geoeffnet) << c.name;
        EXPECT_EQ(f.gefragt, c.gefragt) << c.name;
        EXPECT_EQ(f.zeichnung, c.zeichnung) << c.name;
    }
}

TEST_F(Form1Test, ANameOfAFolderOrPipeIsNotOpened) {
    std::filesystem::create_directory(dir_.file("folder.gpx"));
    ASSERT_EQ(mkfifo(dir_.file("pipe.wp").c_str(), 0600), 0);
    for (const std::string& n : {dir_.file("folder.gpx"), dir_.file("pipe.wp")}) {
        form1test::TestForm1& f = neues_fenster();
        std::string name = n;
        f.datei_per_name_oeffnen(name, false);
        EXPECT_TRUE(f.geoeffnet.empty()) << n;
        EXPECT_TRUE(app::state().wayp_datei_offen.empty()) << n;
    }
}

TEST_F(Form1Test, DroppedFilesOnlyTheFirstLocalOneCounts) {
    const std::string wp = dir_.write("a.wp", "x");
    const std::string gpx = dir_.write("b.GPX", "x");
    const std::string t = dir_.write("c.t", "x");
    const std::string txt = dir_.write("d.txt", "x");
    struct Fall {
        std::vector<std::string> dateien;
        bool annehmen;
        std::vector<std::string> geoeffnet;
        std::vector<std::string> zeichnung;
    };
    const Fall faelle[] = {
        {{wp}, true, {wp}, {}},
        {{gpx, wp, t}, true, {gpx + "|"}, {}},
        {{t}, true, {}, {t}},
        {{txt}, false, {}, {}},
        {{txt, wp}, false, {}, {}},
    };
    for (const Fall& c : faelle) {
        form1test::TestForm1& f = neues_fenster();
        app::state().wayp_datei_offen.clear();
        app::state().track_datei_offen.clear();
        EXPECT_EQ(f.datei_drag_ok(c.dateien), c.annehmen) << c.dateien.front();
        if (c.annehmen) f.datei_drop(c.dateien);
        EXPECT_EQ(f.geoeffnet, c.geoeffnet) << c.dateien.front();
        EXPECT_EQ(f.zeichnung, c.zeichnung) << c.dateien.front();
    }
    // While photos are placed every drop is refused.
    form1test::TestForm1& f = neues_fenster();
    app::state().foto_aktiv = true;
    EXPECT_FALSE(f.datei_drag_ok({wp}));
    app::state().foto_aktiv = false;
}

TEST_F(Form1Test, ADropEventTakesOnlyLocalRegularFiles) {
    const std::string wp = dir_.write("drop.wp", "x");
    form1test::TestForm1& f = neues_fenster();
    f.show();
    struct Fall {
        QList<QUrl> urls;
        bool angenommen;
    };
    const Fall faelle[] = {
        {{QUrl::fromLocalFile(QString::fromStdString(wp))}, true},
        {{QUrl(QStringLiteral("https://example.org/x.wp"))}, false},
        {{QUrl::fromLocalFile(QString::fromStdString(dir_.file("missing.wp")))}, false},
    };
    for (const Fall& c : faelle) {
        f.geoeffnet.clear();
        QMimeData data;
        data.setUrls(c.urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&f, &enter);
        EXPECT_EQ(enter.isAccepted(), c.angenommen) << c.urls.front().toString().toStdString();
        if (!enter.isAccepted()) continue;
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&f, &drop);
        EXPECT_EQ(f.geoeffnet, (std::vector<std::string>{wp}));
    }
}

TEST_F(Form1Test, AFilePendingForTheMainWindowOpensAtItsNextActivation) {
    form1test::TestForm1& f = neues_fenster();
    app::state().wayp_datei_offen = "/data/left.gpx|";
    f.Form_Activate();
    EXPECT_EQ(f.geoeffnet, (std::vector<std::string>{"/data/left.gpx|"}));
    f.Form_Activate();
    EXPECT_EQ(f.geoeffnet.size(), 1u);
}

// The file dialog: confirms the handed-over file as preset, or is cancelled.
class SelfilAntwort : public app::SelfilImpl {
public:
    explicit SelfilAntwort(bool abbrechen) : abbrechen_(abbrechen) {}
    std::string show(const app::SelfilAuftrag& a) override {
        ++gezeigt;
        if (abbrechen_) app::state().job_datei.clear();
        else app::state().selfil.filform = "GPX GPS *.gpx";
        return a.akt;
    }
    int gezeigt = 0;

private:
    bool abbrechen_;
};

TEST_F(Form1Test, ACancelledHandOverIsNotOfferedAgainAtTheNextActivation) {
    // The real open command on the real main window: Cancel at the save question, in the
    // file dialog or at the append question, and a save before opening that fails, end the
    // hand-over, so activating the window again asks nothing (the scripted box fails the
    // test on a question it was not given).
    enum class Weg { Drop, Name, ZweiteInstanz };
    struct Fall {
        const char* was;
        Weg weg;
        const char* liste_datei;      // the list's own file ("": none, saving asks for one)
        bool geaendert;               // the list is modified: the save question comes first
        bool dialog_abbruch;          // every file dialog is cancelled
        std::vector<int> antworten;   // the answers to the questions, in order
        std::vector<int> texte;       // the texts asked
        int dialoge;                  // file dialogs shown
    };
    const Fall faelle[] = {
        {"save question", Weg::Drop, "list.wp", true, false, {platform::vbCancel}, {1030}, 0},
        {"file dialog", Weg::Name, "list.wp", false, true, {}, {}, 1},
        {"append question", Weg::ZweiteInstanz, "list.wp", false, false, {platform::vbCancel}, {1290}, 1},
        {"failed save", Weg::Drop, "", true, true, {platform::vbYes, platform::vbOK}, {1030, 1050}, 1},
    };
    const std::string gpx = dir_.write("handed.gpx", "<gpx></gpx>");
    QWidget anderes;
    anderes.setObjectName("anderes");
    anderes.resize(100, 100);
    for (const Fall& c : faelle) {
        SCOPED_TRACE(c.was);
        form1test::TestForm1& f = starten_in(0);
        f.echt_oeffnen = true;
        namen_liste({"ALPHA", "BETA"});
        const std::string liste_datei = *c.liste_datei ? dir_.file(c.liste_datei) : "";
        model::state().wayp_datei = liste_datei;
        model::state().wayp_geaendert = c.geaendert;
        auto selfil = std::make_unique<SelfilAntwort>(c.dialog_abbruch);
        SelfilAntwort* dialog = selfil.get();
        std::unique_ptr<app::SelfilImpl> vorher = app::set_selfil_impl(std::move(selfil));
        app::state().track_datei_offen.clear();
        std::vector<std::string> erwartet;
        for (int t : c.texte) {
            if (t == 1030) erwartet.push_back(app::res_txt(1030, model::wayp_liste_name()));
            else if (t == 1290) erwartet.push_back(app::res_txt(1290, "handed.gpx " + app::res_txt(260)));
            else erwartet.push_back(app::res_txt(t));
        }

        f.show();
        anderes.show();
        anderes.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&anderes));

        boxes_->asked.clear();
        for (int antwort : c.antworten) boxes_->answer(antwort);
        switch (c.weg) {
        case Weg::Drop:
            f.datei_drop({gpx});
            break;
        case Weg::Name: {
            std::string name = gpx;
            f.datei_per_name_oeffnen(name, false);
            break;
        }
        case Weg::ZweiteInstanz:
            f.DDE_1_Change("\"" + gpx + "\"");
            break;
        }
        // The main window becomes active again, twice: nothing more is asked or opened.
        for (int i = 0; i < 2; ++i) {
            QApplication::processEvents();
            anderes.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&anderes));
            f.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
            QApplication::processEvents();
        }
        std::vector<std::string> gefragt;
        for (const auto& q : boxes_->asked) gefragt.push_back(q.text);
        EXPECT_EQ(gefragt, erwartet);
        EXPECT_EQ(dialog->gezeigt, c.dialoge);
        EXPECT_EQ(app::state().wayp_datei_offen, "");
        // The list stays as it was.
        EXPECT_EQ(model::state().wayp_max, 1);
        EXPECT_EQ(model::state().wayp_datei, liste_datei);
        EXPECT_EQ(model::state().wayp_geaendert, c.geaendert);
        EXPECT_EQ(app::state().track_datei_offen, "");

        app::set_selfil_impl(std::move(vorher));
        f.hide();
    }
}

TEST_F(Form1Test, ASecondInstanceHandsItsCommandLineToTheFirst) {
    const QString name = QStringLiteral("pelmoro-test-%1").arg(QCoreApplication::applicationPid());
    ini("[Main]\r\nLang3= 0\r\nLast_W0=/gps/alt.wp|Waypoints\r\nPr_act=S\r\nPr_0=S\r\n[S]\r\nStart= 2\r\n");

    // The first instance starts and listens.
    form1test::TestForm1& erste = neues_fenster();
    erste.zweite_instanz = nullptr;
    erste.set_instanz(std::make_unique<ui::InstanceLink>(name));
    erste.Form_Load();
    ASSERT_TRUE(erste.instanz()->empfaengt());
    EXPECT_EQ(erste.windowTitle(), QStringLiteral("PELmoro"));
    std::unique_ptr<form1test::TestForm1> erste_behalten = std::move(form_);

    // A second one, answered No: it hands its command line over and ends before the picture.
    boxes_->answer(platform::vbNo);
    form1test::TestForm1& zweite = neues_fenster();
    zweite.zweite_instanz = nullptr;
    zweite.set_instanz(std::make_unique<ui::InstanceLink>(name));
    app::state().command_line = "\"/data/with blank.gpx\"";
    zweite.Form_Load();
    ASSERT_EQ(boxes_->asked.size(), 1u);
    EXPECT_EQ(boxes_->asked[0].text, app::res_txt(990));
    EXPECT_EQ(boxes_->asked[0].title, "PELmoro");
    // Asked before this copy has a window: in front of every window, with the keys.
    EXPECT_EQ(boxes_->asked[0].flags,
              platform::vbYesNo | platform::vbDefaultButton2 | platform::vbSystemModal);
    EXPECT_EQ(zweite.ablauf, (std::vector<std::string>{"ende"}));

    EXPECT_TRUE(warten_bis([&] { return !erste_behalten->geoeffnet.empty(); }));
    EXPECT_EQ(erste_behalten->geoeffnet, (std::vector<std::string>{"/data/with blank.gpx|"}));

    // Answered Yes: it runs beside the first, marked " 2".
    boxes_->answer(platform::vbYes);
    form1test::TestForm1& dritte = neues_fenster();
    dritte.zweite_instanz = nullptr;
    dritte.set_instanz(std::make_unique<ui::InstanceLink>(name));
    app::state().command_line.clear();
    dritte.Form_Load();
    EXPECT_EQ(dritte.windowTitle(), QStringLiteral("PELmoro 2"));
    EXPECT_EQ(app::state().titel_zusatz, " 2");
    EXPECT_EQ(dritte.ablauf, (std::vector<std::string>{"about"}));
    form_.reset();
    erste_behalten.reset();
}

TEST_F(Form1Test, AnEmptyOrOddHandOverOpensNothing) {
    form1test::TestForm1& f = neues_fenster();
    for (const std::string& t : {std::string(), std::string("\""), std::string("\"\""),
                                 std::string("\x01\x02 garbage"), std::string(5000, '"')}) {
        f.DDE_1_Change(t);
        EXPECT_TRUE(f.geoeffnet.empty());
        EXPECT_EQ(f.gefragt, 0);
        EXPECT_TRUE(f.zeichnung.empty());
    }
}

TEST_F(Form1Test, TheSocketRefusesMessagesBeyondItsLimit) {
    const QString name = QStringLiteral("pelmoro-limit-%1").arg(QCoreApplication::applicationPid());
    ui::InstanceLink server(name);
    std::vector<std::string> empfangen;
    server.on_message = [&](const std::string& t) { empfangen.push_back(t); };
    ASSERT_TRUE(server.empfangen_starten());
    ui::InstanceLink client(name);
    EXPECT_TRUE(client.andere_laeuft());
    EXPECT_FALSE(client.senden(std::string(ui::InstanceLink::max_laenge + 1, 'x')));
    EXPECT_TRUE(client.senden("ok.wp"));
    EXPECT_TRUE(warten_bis([&] { return !empfangen.empty(); }));
    EXPECT_EQ(empfangen, (std::vector<std::string>{"ok.wp"}));

    // A sender that announces more than the limit is cut off without a message.
    QLocalSocket roh;
    roh.connectToServer(name);
    ASSERT_TRUE(roh.waitForConnected(2000));
    roh.write(QByteArray("\xff\xff\xff\xff", 4));
    roh.flush();
    EXPECT_TRUE(warten_bis([&] { return roh.state() == QLocalSocket::UnconnectedState; }));
    EXPECT_EQ(empfangen.size(), 1u);

    // The socket file is for its owner only.
    struct stat st {};
    ASSERT_EQ(stat(server.voller_name().toLocal8Bit().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u);
}

TEST(InstanceName, OneNamePerUserDisplayAndProgramFolder) {
    const QString a = ui::InstanceLink::standard_name(":0", "/opt/pelmoro");
    EXPECT_EQ(a, ui::InstanceLink::standard_name(":0", "/opt/pelmoro"));
    EXPECT_NE(a, ui::InstanceLink::standard_name(":1", "/opt/pelmoro"));
    EXPECT_NE(a, ui::InstanceLink::standard_name(":0", "/home/u/pelmoro"));
    EXPECT_NE(a, ui::InstanceLink::standard_name("", "/opt/pelmoro"));
    // The display's odd characters do not reach the file name.
    const QString n = QFileInfo(ui::InstanceLink::standard_name("host/x:10.0", "/p")).fileName();
    EXPECT_FALSE(n.contains(u'/'));
    EXPECT_FALSE(n.contains(u':'));
    EXPECT_TRUE(n.contains(QStringLiteral("host_x_10_0")));
}

} // namespace

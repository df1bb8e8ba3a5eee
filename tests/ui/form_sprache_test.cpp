// Window translation on real widgets: captions and tooltips by the tag convention in two
// languages, the "&" rules per kind of control, background colours, the lists that are built
// from texts and units, and the refill of the sort list.
#include "ui/base/translation.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/restxt.h"
#include "app/state.h"
#include "app/translation_text.h"
#include "geo/state.h"
#include "platform/error.h"
#include "support/temp_dir.h"

namespace {

// Colours are held as 0xBBGGRR, with red in the lowest byte. 0xFFFF00 is therefore blue FF, green
// FF, red 00, which to_qcolor turns into QColor(0, 255, 255), and 0x0000FF is pure red.
constexpr uint32_t cyan = 0xFFFF00;
constexpr uint32_t red = 0x0000FF;

// English and German; Windows-1252 bytes in the German column.
const char* const text_form =
    "301\tTest texts\t1\tDeutsch\r\n"
    "100\t&Waypoints\t&Wegpunkte\r\n"
    "110\t&File\t&Datei\r\n"
    "120\t&Open\t\xD6&ffnen\r\n"
    "130\tName:\tName:\r\n"
    "131\tThe waypoint's name\tDer Name des Wegpunkts\r\n"
    "140\t&Accept\t\xDC&bernehmen\r\n"
    "141\tTake the values\tWerte \xFC""bernehmen\r\n"
    "150\t&Show\t&Zeigen\r\n"
    "160\tOption &A\tWahl &A\r\n"
    "161\tFirst choice\tErste Wahl\r\n"
    "170\t&Frame\t&Rahmen\r\n"
    "175\t<b>bold</b> & more\t<b>fett</b> & mehr\r\n"
    "180\tDescription\tBeschreibung\r\n"
    "930\tLongitude\tL\xE4nge\r\n"
    "940\tLatitude\tBreite\r\n"
    "950\tNorthing\tHochwert\r\n"
    "960\tEasting\tRechtswert\r\n"
    "1080\tNearest waypoint\tN\xE4""chster Wegpunkt\r\n"
    "1090\tDistance to routes\tAbstand zu Routen\r\n"
    "1100\tDistance to track\tAbstand zum Track\r\n"
    "1450\tRoutes\tRouten\r\n"
    "1650\tName\tName\r\n"
    "2220\tDistance\tEntfernung\r\n"
    "2230\tBearing\tRichtung\r\n"
    "2260\tDate\tDatum\r\n"
    "2330\tSymbol\tSymbol\r\n"
    "2340\tProximity\tN\xE4he\r\n"
    "2345\tAltitude\tH\xF6he\r\n"
    "3160\tDistance\tStrecke\r\n"
    "3170\tTime\tZeit\r\n"
    "3210\tSpeed\tTempo\r\n"
    "4470\ttotal\tgesamt\r\n"
    "4535\tPulse\tPuls\r\n"
    "4536\tSlope\tSteigung\r\n"
    "5630\tnone\tkeine\r\n"
    "5950\tTime of day\tUhrzeit\r\n"
    "5993\tby track\tje Track\r\n"
    "5994\tVertical speed\tVertikal\r\n"
    "6480\tDistance\tStrecke\r\n"
    "6481\tTime\tZeit\r\n"
    "6482\tClock\tUhr\r\n";

// Gives each test its own text table, built from text_form in a temporary folder. The language,
// list colour, units and position format live in global state shared by the whole test program, so
// both the constructor and the destructor reset them.
class FormSprache : public ::testing::Test {
protected:
    // The table is written through dir_ but built by its bare file name, which resolves because
    // cwd_ has already made dir_ the current folder. cwd_ is a member and so is initialised before
    // this body runs.
    FormSprache() : cwd_(dir_.path()) {
        app::reset_state();
        geo::reset_state();
        app::res_txt_reset();
        dir_.write("pelmoro.txt", text_form);
        app::res_build_file("pelmoro.txt", "pelmoro.res", true);
    }
    // The body runs before the members are destroyed, so the texts are reset while the temporary
    // folder still exists.
    ~FormSprache() override {
        app::res_txt_reset();
        app::reset_state();
        geo::reset_state();
    }
    // Picks the text column: 0 is English, 1 is German. This changes state alone; a window shows
    // the new language after the next form_sprache or forms_sprache call.
    static void sprache(int s) { app::state().sprache = static_cast<int16_t>(s); }

    // The order of these two members matters: cwd_ is constructed from dir_.path(), so dir_ has to
    // come first. Destruction runs the other way round, and cwd_ goes before the folder it refers
    // to.
    testsupport::TempDir dir_;
    testsupport::CurrentFolderScope cwd_;
};

// A window with a control of every kind.
struct TestForm {
    // The window is held by value and owns the widgets, the menu and the action below through Qt's
    // parent links. The raw pointers must not be deleted and are valid as long as w lives.
    QMainWindow w;
    QMenu* datei;
    QAction* oeffnen;
    QLabel* label;
    QLabel* frei;
    QPushButton* ok;
    QCheckBox* zeigen;
    QRadioButton* option;
    QGroupBox* rahmen;
    QComboBox* liste;
    QLineEdit* blau;
    QLineEdit* rot;
    QLineEdit* feld;
    QCheckBox* rot_check;
    QLabel* reich;

    // Captions start as "design", so a control that was skipped can be told from one that was
    // translated. In a tag the first number is the caption's text and the second the tooltip's:
    // "130 131" gives the label "Name:" and the tooltip "The waypoint's name".
    TestForm() {
        w.setObjectName("TestForm");
        w.setWindowTitle("design");
        ui::set_tag(&w, "100");
        datei = w.menuBar()->addMenu("design");
        ui::set_tag(datei, "110");
        oeffnen = datei->addAction("design");
        ui::set_tag(oeffnen, "120");
        auto* central = new QWidget(&w);
        w.setCentralWidget(central);
        auto* lay = new QVBoxLayout(central);
        label = new QLabel("design", central);
        ui::set_tag(label, "130 131");
        frei = new QLabel(central);
        ok = new QPushButton("design", central);
        ui::set_tag(ok, "140 141");
        zeigen = new QCheckBox("design", central);
        // The tag set next has a single number, so this tooltip must survive the translation.
        zeigen->setToolTip("design tip");
        ui::set_tag(zeigen, "150");
        option = new QRadioButton("design", central);
        // The extra blanks are deliberate: leading and repeated spaces must not shift the numbers,
        // so 160 is still the caption and 161 the tooltip.
        ui::set_tag(option, " 160   161 ");
        rahmen = new QGroupBox("design", central);
        ui::set_tag(rahmen, "170");
        // The list is a child of the frame, not of the central widget, so the translation has to
        // reach nested controls as well.
        liste = new QComboBox(rahmen);
        ui::set_tag(liste, "180");
        blau = new QLineEdit(central);
        ui::set_back_color(blau, cyan);
        rot = new QLineEdit(central);
        ui::set_back_color(rot, red);
        feld = new QLineEdit(central);
        rot_check = new QCheckBox(central);
        ui::set_back_color(rot_check, red);
        reich = new QLabel(central);
        // Number 0 stands for an empty caption and keeps the second place for the tooltip. Text
        // 175 contains markup and an ampersand for the tooltip test.
        ui::set_tag(reich, "0 175");
        // The element type is spelled out because the pointers have different types, from which a
        // plain braced list could not deduce one. liste is left out since it sits inside rahmen.
        for (QWidget* c : std::initializer_list<QWidget*>{label, frei, ok, zeigen, option, rahmen,
                                                          blau, rot, feld, rot_check, reich})
            lay->addWidget(c);
    }
};

TEST_F(FormSprache, CaptionsAndTooltipsInTwoLanguages) {
    TestForm f;
    struct Expected {
        int sprache;
        QString title, menu, action, label, label_tip, ok, ok_tip, zeigen, option, option_tip,
            rahmen, liste_tip;
    };
    // The last case goes back to English on the same window. It passes only if texts are looked up
    // from the tags again, whatever caption is currently shown.
    const Expected cases[] = {
        {0, "Waypoints", "&File", "&Open", "Name:", "The waypoint's name", "&Accept",
         "Take the values", "&Show", "Option &A", "First choice", "Frame", "Description"},
        {1, "Wegpunkte", "&Datei", QString::fromUtf8("Ö&ffnen"), "Name:",
         "Der Name des Wegpunkts", QString::fromUtf8("Ü&bernehmen"),
         QString::fromUtf8("Werte übernehmen"), "&Zeigen", "Wahl &A", "Erste Wahl", "Rahmen",
         "Beschreibung"},
        {0, "Waypoints", "&File", "&Open", "Name:", "The waypoint's name", "&Accept",
         "Take the values", "&Show", "Option &A", "First choice", "Frame", "Description"},
    };
    for (const Expected& e : cases) {
        sprache(e.sprache);
        ui::form_sprache(&f.w);
        EXPECT_EQ(f.w.windowTitle(), e.title) << "the window's caption loses its \"&\"";
        EXPECT_EQ(f.datei->title(), e.menu);
        EXPECT_EQ(f.oeffnen->text(), e.action);
        EXPECT_EQ(f.label->text(), e.label);
        EXPECT_EQ(f.label->toolTip(), e.label_tip);
        EXPECT_EQ(f.ok->text(), e.ok) << "a button keeps its access key";
        EXPECT_EQ(f.ok->toolTip(), e.ok_tip);
        EXPECT_EQ(f.zeigen->text(), e.zeigen);
        EXPECT_EQ(f.zeigen->toolTip(), "design tip") << "one number leaves the tooltip alone";
        EXPECT_EQ(f.option->text(), e.option);
        EXPECT_EQ(f.option->toolTip(), e.option_tip);
        EXPECT_EQ(f.rahmen->title(), e.rahmen) << "a frame's caption loses its \"&\"";
        EXPECT_EQ(f.liste->toolTip(), e.liste_tip) << "a list takes its tag as the tooltip";
        EXPECT_EQ(f.frei->text(), "") << "no tag: left alone";
        EXPECT_EQ(f.reich->text(), "") << "text 0 is empty";
    }
}

TEST_F(FormSprache, TooltipsShowMarkupAsText) {
    TestForm f;
    ui::form_sprache(&f.w);
    // Whatever markup the tooltip holds is shown as its characters.
    QTextDocument doc;
    // Qt renders a tooltip that looks like rich text as HTML. Parsing it the same way yields what
    // the user would read: unescaped, "<b>bold</b>" would come out as "bold" without its tags.
    doc.setHtml(f.reich->toolTip());
    EXPECT_EQ(doc.toPlainText(), "<b>bold</b> & more");
    EXPECT_EQ(f.label->textFormat(), Qt::PlainText);
}

TEST_F(FormSprache, SecondInstanceSuffixInTheTitle) {
    TestForm f;
    // The suffix is appended to the finished caption: "&Waypoints" loses its mark and becomes
    // "Waypoints 2".
    app::state().titel_zusatz = " 2";
    ui::form_sprache(&f.w);
    EXPECT_EQ(f.w.windowTitle(), "Waypoints 2");
}

TEST_F(FormSprache, FreeTextsAsLabelCaptions) {
    QLabel l;
    // A QLabel treats "&" as an access key mark only when it has a buddy. Without one, doubled
    // marks would be shown doubled, so set_caption has to undo the doubling.
    ui::set_caption(&l, app::amp_doppeln("R&D <b>Hut</b> &&"));
    EXPECT_EQ(l.text(), "R&D <b>Hut</b> &&");
    EXPECT_EQ(l.textFormat(), Qt::PlainText);
    // With a buddy the label shows the marks itself.
    QLineEdit buddy;
    // Now Qt itself draws "&&" as a single "&", so the doubled text must reach the label
    // unchanged.
    l.setBuddy(&buddy);
    ui::set_caption(&l, app::amp_doppeln("R&D"));
    EXPECT_EQ(l.text(), "R&&D");
}

TEST_F(FormSprache, BackgroundsFollowTheListColour) {
    TestForm f;
    app::AppState& st = app::state();
    struct Step {
        uint32_t liste_farbe;
        uint32_t window, blau, zeigen, rahmen;
    };
    // The way back to cyan is the hard step: after the second step blau has the standard colour,
    // yet it must still follow the list colour. A field that was given its own red must not be
    // swept along in any step.
    const Step steps[] = {
        {cyan, cyan, cyan, cyan, cyan},
        {st.farbe_standard, st.farbe_standard, st.farbe_standard, st.farbe_standard,
         st.farbe_standard},
        {cyan, cyan, cyan, cyan, cyan},
    };
    for (const Step& s : steps) {
        st.liste_farbe = s.liste_farbe;
        ui::form_sprache(&f.w);
        EXPECT_EQ(ui::back_color(&f.w), s.window);
        EXPECT_EQ(ui::back_color(f.blau), s.blau);
        EXPECT_EQ(ui::back_color(f.zeigen), s.zeigen);
        EXPECT_EQ(ui::back_color(f.rahmen), s.rahmen);
        EXPECT_EQ(ui::back_color(f.rot), red) << "other colours stay";
        EXPECT_EQ(ui::back_color(f.rot_check), red);
        EXPECT_EQ(ui::back_color(f.feld), 0x80000005u) << "a plain text box keeps its colour";
        EXPECT_FALSE(f.ok->property(ui::back_color_property).isValid()) << "buttons are not coloured";
        // A text box paints its background with the palette's Base role and a window with its
        // Window role, so the stored colour is also checked where it becomes visible.
        EXPECT_EQ(f.blau->palette().color(QPalette::Base), ui::to_qcolor(s.blau));
        EXPECT_EQ(f.w.palette().color(QPalette::Window), ui::to_qcolor(s.window));
    }
    EXPECT_EQ(ui::to_qcolor(cyan), QColor(0, 255, 255));
    EXPECT_EQ(ui::to_qcolor(red), QColor(255, 0, 0));
}

// A window with no child controls is treated differently: its tag is not applied to the title, and
// it gets the standard colour even while the list colour is cyan.
TEST_F(FormSprache, WindowWithoutControlsKeepsCaptionAndBackground) {
    QDialog d;
    d.setWindowTitle("design");
    ui::set_tag(&d, "100");
    app::state().liste_farbe = cyan;
    ui::form_sprache(&d);
    EXPECT_EQ(d.windowTitle(), "design");
    EXPECT_EQ(ui::back_color(&d), app::state().farbe_standard);
}

TEST_F(FormSprache, TooltipNumbersWhereThereIsNoTooltipFail) {
    {
        // Each case builds a fresh form, because the exception can leave the previous one partly
        // translated.
        TestForm f;
        ui::set_tag(f.oeffnen, "120 131");
        EXPECT_THROW(ui::form_sprache(&f.w), platform::Error) << "a menu item takes one number";
    }
    {
        TestForm f;
        // The timer is a child of the window but not a widget. Its tag is examined all the same,
        // and here a single number is enough to fail.
        auto* t = new QTimer(&f.w);
        ui::set_tag(t, "131");
        EXPECT_THROW(ui::form_sprache(&f.w), platform::Error) << "a timer has no tooltip";
    }
}

TEST_F(FormSprache, OwnedWindowsAreNotControls) {
    TestForm f;
    // The dialog is a child in Qt's object tree but a window in its own right. Taken for a
    // control, it would receive text 110 as its title.
    auto* child = new QDialog(&f.w);
    child->setWindowTitle("child");
    ui::set_tag(child, "110");
    ui::form_sprache(&f.w);
    EXPECT_EQ(child->windowTitle(), "child");
}

TEST_F(FormSprache, PanelListsRefilledKeepingTheirPositions) {
    QWidget panel;
    // The lists are recognised by object name, so the panel and its combo boxes must carry exactly
    // these names to be filled.
    panel.setObjectName("zeich_st");
    auto make = [&](const char* name) {
        auto* c = new QComboBox(&panel);
        c->setObjectName(name);
        return c;
    };
    QComboBox* lfarbe = make("Lfarbe_sel");
    QComboBox* interv = make("tr_interv");
    QComboBox* diag_y = make("zeigen_diag_y");
    QComboBox* diag_x = make("zeigen_diag_x");
    ui::form_sprache(&panel);
    EXPECT_EQ(lfarbe->count(), 6);
    EXPECT_EQ(interv->count(), 8);
    EXPECT_EQ(diag_y->count(), 5);
    EXPECT_EQ(diag_x->count(), 3);
    EXPECT_EQ(interv->currentIndex(), 0) << "none selected counts as the first entry";

    lfarbe->setCurrentIndex(2);
    interv->setCurrentIndex(7);
    // The spies are attached after the selections above, so they count signals from the refill
    // alone. Clearing and refilling a combo box normally emits several index changes; a count of
    // one shows that the intermediate ones are held back.
    QSignalSpy lfarbe_sel(lfarbe, &QComboBox::currentIndexChanged);
    QSignalSpy interv_sel(interv, &QComboBox::currentIndexChanged);
    // Unit and language change together, so the selected entry's old text no longer exists after
    // the refill. The selection can be kept by position only: entry 2 becomes "Höhe (ft)" from
    // text 2345 and the new unit.
    app::state().einheit_hoehe_text = "ft";
    sprache(1);
    ui::form_sprache(&panel);
    EXPECT_EQ(lfarbe->currentIndex(), 2);
    EXPECT_EQ(lfarbe->currentText(), QString::fromUtf8("Höhe (ft)"));
    EXPECT_EQ(interv->currentText(), QString::fromUtf8("Höhe ft"));
    ASSERT_EQ(lfarbe_sel.count(), 1) << "the selection handler runs once";
    EXPECT_EQ(lfarbe_sel[0][0].toInt(), 2);
    ASSERT_EQ(interv_sel.count(), 1);
    EXPECT_EQ(diag_x->itemText(2), "Uhr");
}

TEST_F(FormSprache, RoutesWindowLegListHeaders) {
    QWidget routen;
    routen.setObjectName("Routen");
    auto* liste = new QTreeWidget(&routen);
    liste->setObjectName("W_Liste2");
    liste->setColumnCount(10);
    liste->setHeaderLabels({"", "nam", "", QString::fromUtf8("°"), "Zweig", "Total", "Speed",
                            "Dauer", "Total", "Instr"});
    // Columns 1 and 2 take their headers from the text table, while "Zweig" in column 4 must stay
    // as the design set it.
    sprache(1);
    ui::form_sprache(&routen);
    EXPECT_EQ(liste->headerItem()->text(1), "Name");
    EXPECT_EQ(liste->headerItem()->text(2), "Beschreibung");
    EXPECT_EQ(liste->headerItem()->text(4), "Zweig");
}

TEST_F(FormSprache, AllWindowsAndTheCyanColourChoices) {
    TestForm a;
    TestForm b;
    QMainWindow fremd;   // not one of the program's windows: no tag property
    fremd.setWindowTitle("fremd");
    new QLabel(&fremd);
    QWidget routen;
    routen.setObjectName("Routen");
    ui::set_tag(&routen, "");
    std::vector<QRadioButton*> farbe;
    for (int i = 1; i <= 6; ++i) {
        auto* r = new QRadioButton(&routen);
        r->setObjectName("Farbe");
        // The six buttons share one object name and are told apart by this index, which counts
        // from 1. farbe[4] therefore has index 5 and farbe[3] index 4.
        r->setProperty(ui::index_property, i);
        farbe.push_back(r);
    }
    // With the standard list colour, a cyan control would normally be recoloured, as blau is in
    // the test above. This button offers cyan as a choice and has to keep it.
    ui::set_back_color(farbe[4], cyan);
    app::state().routen_geladen = true;
    app::state().liste_farbe = app::state().farbe_standard;
    sprache(1);
    // One call translates both forms and the routes window, while fremd must keep its title and
    // receive no colour property.
    ui::forms_sprache();
    EXPECT_EQ(a.w.windowTitle(), "Wegpunkte");
    EXPECT_EQ(b.ok->toolTip(), QString::fromUtf8("Werte übernehmen"));
    EXPECT_EQ(fremd.windowTitle(), "fremd");
    EXPECT_FALSE(fremd.property(ui::back_color_property).isValid());
    EXPECT_EQ(ui::back_color(farbe[4]), cyan) << "entry 5 is the cyan colour";
    EXPECT_EQ(ui::back_color(farbe[3]), app::state().farbe_standard);
}

TEST_F(FormSprache, SortListRefill) {
    QComboBox sort;
    int handler = 0;
    // Stands in for the sort list's selection handler. Setting the index from the test fires it
    // too, which is why the counter is cleared before the refill below.
    QObject::connect(&sort, &QComboBox::currentIndexChanged, [&] { ++handler; });
    // Position format 0 shows degrees, so entries 8 and 9 use texts 930 and 940. The grid format 3
    // further down switches them to 960 and 950.
    geo::state().posform = 0;
    ui::auswahl_fuellen(&sort);
    ASSERT_EQ(sort.count(), 14);
    EXPECT_EQ(sort.currentIndex(), -1) << "nothing was selected, nothing is";
    EXPECT_EQ(handler, 0);
    EXPECT_EQ(sort.itemText(8), "Longitude");
    EXPECT_EQ(sort.itemText(9), "Latitude");

    // Same texts: the entry is found again by its text.
    sort.setCurrentIndex(3);
    handler = 0;
    ui::auswahl_fuellen(&sort);
    EXPECT_EQ(sort.currentIndex(), 3);
    EXPECT_EQ(handler, 1) << "the sort list's handler runs for the selection";

    // A grid format in the other language: the texts changed, the position stays.
    sort.setCurrentIndex(8);
    // "Longitude" turns into "Rechtswert", so the search by text finds nothing and position 8 is
    // used instead.
    geo::state().posform = 3;
    sprache(1);
    ui::auswahl_fuellen(&sort);
    EXPECT_EQ(sort.itemText(8), "Rechtswert");
    EXPECT_EQ(sort.itemText(9), "Hochwert");
    EXPECT_EQ(sort.currentIndex(), 8);
    EXPECT_EQ(sort.itemText(3), QString::fromUtf8("Höhe"));
}

} // namespace

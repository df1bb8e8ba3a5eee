// Printing from the windows offscreen: the printer choice dialog (sorted printers, the PDF
// entry, black and white, quality, the driver settings guard), the print heading dialog
// (automatic and manual items, fitting, the options string) and the job DRU started by the
// main window's print command.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/ini.h"
#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "geo/datum.h"
#include "geo/state.h"
#include "model/list_rows.h"
#include "model/route_standins.h"
#include "model/save_commands.h"
#include "model/waypoints.h"
#include "platform/text.h"
#include "print/druck_fixture.h"
#include "print/druck_hilfen.h"
#include "support/language_texts.h"
#include "support/scripted_boxes_fixture.h"
#include "support/temp_dir.h"
#include "ui/print/druck_job.h"
#include "ui/print/druck_kopf.h"
#include "ui/print/druck_selprinter.h"
#include "ui/main/form1_files.h"

namespace {

using printtest::RecordingDrucker;

// Reads the caption of a label or a button. Another widget type, or null, gives an empty string,
// so a comparison with a real text fails instead of crashing.
std::string text(const QWidget* w) {
    if (auto* l = qobject_cast<const QLabel*>(w)) return platform::from_qstring(l->text());
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return platform::from_qstring(b->text());
    return {};
}

class DruckFensterTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::reset_state();
        app::reset_jobs();
        model::reset_state();
        geo::reset_state();
        print::reset_state();
        testsupport::load_shipped_texts();
        app::state().ini_datei = dir.file("pelmoro.ini");
        app::state().profil = "Standard";
        // The names are unsorted on purpose: zeta is position 0 and Alpha position 1, so a sorted
        // row and its collection position differ.
        alte_sammlung = print::set_drucker_sammlung([] { return std::vector<std::string>{"zeta", "Alpha"}; });
        // The PDF entry gets a real QtDrucker, because its test casts to that type to read the
        // file name. Other entries get a recorder.
        alte_fabrik = print::set_drucker_fabrik([this](const std::string& name, bool pdf) {
            erzeugt.push_back(name);
            if (pdf) return std::unique_ptr<print::Drucker>(std::make_unique<print::QtDrucker>(name, true));
            return std::unique_ptr<print::Drucker>(std::make_unique<RecordingDrucker>());
        });
        alter_treiber = ui::Selprinter::treiber_dialog();
        // Reads the ini mark while the driver dialog would be open. The value in between can't be
        // seen afterwards, as it has been overwritten by then.
        ui::Selprinter::treiber_dialog() = [this](const std::string& name, QWidget*) {
            treiber.push_back(name);
            marke_im_dialog = app::ini_read("Main", ui::Selprinter::prop_key(name));
        };
        alte_pdf_frage = ui::Selprinter::pdf_datei_fragen();
        // The answer is read at call time through this, so a test can change pdf_antwort between
        // two shows. Empty stands for a cancelled question.
        ui::Selprinter::pdf_datei_fragen() = [this](const std::string&, QWidget*) { return pdf_antwort; };
        // The list is static and outlives a test. A printer left in it would spoil the check that
        // Alpha is listed once.
        ui::Selprinter::prop_liste().clear();
    }
    // Unloads the dialogs first, then puts the old hooks back. The hooks installed in SetUp
    // capture this and must not stay installed once the fixture is gone.
    void TearDown() override {
        ui::selprinter_entladen();
        ui::print_head_entladen();
        ui::Selprinter::treiber_dialog() = alter_treiber;
        ui::Selprinter::pdf_datei_fragen() = alte_pdf_frage;
        print::set_drucker_sammlung(alte_sammlung);
        print::set_drucker_fabrik(alte_fabrik);
        print::reset_state();
        model::reset_state();
        app::reset_jobs();
        app::reset_state();
    }
    // Shows the dialog modally and runs act while it is open.
    template <typename D, typename F> void zeigen(D& d, F act) {
        // exec blocks, so act is queued beforehand and runs from the dialog's own event loop.
        // Capturing by reference works because exec returns after act has finished.
        QTimer::singleShot(0, &d, [&] {
            act();
            // Hiding a modal dialog ends its exec. Without this, an act that leaves the dialog
            // open would hang the test.
            if (d.isVisible()) d.hide();
        });
        d.exec();
    }

    testsupport::TempDir dir;
    testsupport::ScriptedBoxesScope boxes;
    print::SammlungFn alte_sammlung;
    print::DruckerFabrik alte_fabrik;
    std::function<void(const std::string&, QWidget*)> alter_treiber;
    std::function<std::string(const std::string&, QWidget*)> alte_pdf_frage;
    // The printer names handed to the factory and to the driver dialog, in call order.
    std::vector<std::string> erzeugt, treiber;
    std::string marke_im_dialog, pdf_antwort;
};

TEST_F(DruckFensterTest, PrinterListIsSortedAndChoosesByCollectionPosition) {
    ui::Selprinter& d = ui::selprinter();
    // Two collected printers plus the PDF entry, which is sorted in among them by its text.
    ASSERT_EQ(d.psel->count(), 3);
    EXPECT_EQ(d.psel->item(0)->text(), QString("Alpha"));
    EXPECT_EQ(d.psel->item(1)->text(), platform::to_qstring(app::res_txt(8900)));
    EXPECT_EQ(d.psel->item(2)->text(), QString("zeta"));
    // The item data holds the position in the unsorted collection, not the row: Alpha is row 0 but
    // position 1.
    EXPECT_EQ(d.psel->item(0)->data(Qt::UserRole).toInt(), 1);
    EXPECT_EQ(d.psel->item(2)->data(Qt::UserRole).toInt(), 0);
    EXPECT_EQ(d.windowTitle(), QString("PELmoro printer choice"));
    // Without a system default the PDF entry is current and stays selected.
    EXPECT_EQ(d.psel->currentRow(), 1);
    zeigen(d, [&] {
        d.psel->setCurrentRow(2);
        d.OKButton->click();
    });
    // Row 2 is zeta, collection position 0. An index of 2 here would mean the row had been stored
    // instead.
    EXPECT_EQ(print::state().drucker_index, 0);
    EXPECT_EQ(d.psel->currentRow(), 2);
    EXPECT_FALSE(d.Strip->isVisible());
}

TEST_F(DruckFensterTest, CancelLeavesNoPrinterAndOkWithoutOneBeeps) {
    ui::Selprinter& d = ui::selprinter();
    app::state().druck_sw = true;
    zeigen(d, [&] {
        d.sw->setChecked(true);
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    // A current row of -1 is how the dialog tells its caller that no printer was chosen.
    EXPECT_EQ(d.psel->currentRow(), -1);
    EXPECT_TRUE(app::state().druck_sw); // the box change was not taken
    zeigen(d, [&] {
        // The box is the inverse of druck_sw: true shows it unticked. The tick made before Escape
        // is gone because the state is read again on showing.
        EXPECT_FALSE(d.sw->isChecked());
        d.OKButton->click();
    });
    EXPECT_EQ(boxes->beeps, 1);
    EXPECT_EQ(d.psel->currentRow(), -1);
    // The printer check then prints nothing.
    print::state().selprinter_zeigen = [&] {
        d.exec();
        return d.psel->currentRow() >= 0;
    };
    // Nothing hides the dialog here as zeigen does, so the OK click itself has to end exec even
    // with no printer chosen.
    QTimer::singleShot(0, &d, [&] { d.OKButton->click(); });
    int16_t quer = 0;
    EXPECT_FALSE(print::drucker_pruefen(quer));
}

TEST_F(DruckFensterTest, BlackAndWhiteIsStoredOnOk) {
    ui::Selprinter& d = ui::selprinter();
    app::state().druck_sw = true;
    zeigen(d, [&] {
        d.psel->setCurrentRow(0);
        d.sw->setChecked(true);
        d.OKButton->click();
    });
    EXPECT_FALSE(app::state().druck_sw);
    // The flags go to the section named after the profile, which SetUp sets to Standard.
    EXPECT_FALSE(app::ini_read("Standard", "Flags").empty());
}

TEST_F(DruckFensterTest, PrinterPropChoosesTheOptionalControls) {
    struct Fall {
        const char* wert;
        bool prop, qual;
    };
    // Value 1 shows the driver button, 2 the quality bar with its label, 3 neither. The spaces
    // around 2 check that the value is trimmed.
    for (const Fall f : {Fall{"1", true, false}, Fall{" 2 ", false, true}, Fall{"3", false, false}}) {
        app::ini_write("Main", "PrinterProp", std::string(f.wert));
        ui::Selprinter& d = ui::selprinter();
        // Visibility must be checked while the dialog is open, since a child of a hidden window
        // never counts as visible.
        zeigen(d, [&] {
            EXPECT_EQ(d.prop->isVisible(), f.prop) << f.wert;
            EXPECT_EQ(d.qual->isVisible(), f.qual) << f.wert;
            EXPECT_EQ(d.qual_num->isVisible(), f.qual) << f.wert;
            d.OKButton->click();
        });
    }
    // Quality: moving the bar sets the printer's quality and the label.
    ui::Selprinter& d = ui::selprinter();
    zeigen(d, [&] {
        d.psel->setCurrentRow(0);
        d.qual->setValue(2);
        d.OKButton->click();
    });
    // The bar's position is stored negated: 2 becomes quality -2, while the label text gets the
    // plain 2.
    EXPECT_EQ(print::drucker().print_quality(), -2);
    EXPECT_EQ(text(d.qual_num), app::res_txt(3825, 2));
}

TEST_F(DruckFensterTest, DriverSettingsAreGuardedAndListedOnce) {
    ui::Selprinter& d = ui::selprinter();
    d.psel->setCurrentRow(0);
    const std::string key = ui::Selprinter::prop_key("Alpha");
    // Called twice to show that the driver opens each time while the list takes the name once.
    d.prop_Click();
    d.prop_Click();
    EXPECT_EQ(treiber, (std::vector<std::string>{"Alpha", "Alpha"}));
    // The mark is "crash" while the driver runs and "ok" after it returns, so a program that dies
    // inside the driver leaves "crash" behind for the next attempt.
    EXPECT_EQ(marke_im_dialog, "crash");
    EXPECT_EQ(app::ini_read("Main", key), "ok");
    EXPECT_EQ(ui::Selprinter::prop_liste(), "Alpha\t");

    // A mark left at "crash": the user is warned and No stops.
    app::ini_write("Main", key, std::string("crash"));
    // Answers are queued before the click, because the scripted box replies from this queue when
    // it is asked.
    boxes->answer(platform::vbNo);
    d.prop_Click();
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(3834));
    // Still the two calls from above: the driver was not opened after No.
    EXPECT_EQ(treiber.size(), 2u);

    // Unsaved track, no mark: Yes cancels the whole dialog.
    boxes->asked.clear();
    app::ini_write("Main", key, std::nullopt);
    model::save_state().track_geaendert = true;
    boxes->answer(platform::vbYes);
    d.prop_Click();
    ASSERT_EQ(boxes->asked.size(), 1u);
    EXPECT_EQ(boxes->asked[0].text, app::res_txt(3835, app::res_txt(3730)));
    // The row is cleared just as by Escape, which also sets up the next step, a click with no
    // printer chosen.
    EXPECT_EQ(d.psel->currentRow(), -1);
    EXPECT_EQ(treiber.size(), 2u);
    // Without a chosen row there is nothing to open.
    d.prop_Click();
    EXPECT_EQ(boxes->beeps, 1);
}

TEST_F(DruckFensterTest, PdfEntryAsksForItsFile) {
    ui::Selprinter& d = ui::selprinter();
    pdf_antwort = dir.file("aus.pdf");
    zeigen(d, [&] {
        d.psel->setCurrentRow(1);
        d.OKButton->click();
    });
    // The cast succeeds because the fixture's factory makes a QtDrucker for the PDF entry.
    auto* q = dynamic_cast<print::QtDrucker*>(&print::drucker());
    ASSERT_TRUE(q);
    EXPECT_EQ(q->pdf_datei(), pdf_antwort);
    EXPECT_EQ(d.psel->currentRow(), 1);
    // A cancelled file question is a cancelled choice.
    pdf_antwort.clear();
    // The PDF row is still current from the first run, so OK alone asks for the file again.
    zeigen(d, [&] { d.OKButton->click(); });
    EXPECT_EQ(d.psel->currentRow(), -1);
}

TEST_F(DruckFensterTest, PrintCommandRunsTheJobOnTheChosenPrinter) {
    geo::posform_builtin_fill();
    ASSERT_TRUE(geo::datum_datei_lesen(std::string(PELMORO_TEST_DATA) + "/../../data/Datum.ini"));
    geo::state().datum = geo::state().datum_wgs84;
    geo::state().posform = 0;
    model::state().wayp.push_back(model::wayp_rec{});
    model::state().wayp[0].name = "Brocken";
    // wayp_max is the highest index, not the count, so one waypoint means 0.
    model::state().wayp_max = 0;
    model::waypl_einfueg(0, false);
    model::save_state().form1_wayp_titel = "Harz";

    ui::DruckScope scope;
    auto rec = std::make_unique<RecordingDrucker>();
    // drucker_setzen takes ownership, so this plain pointer is kept for reading the recorded
    // output. It is valid only while that printer stays set.
    RecordingDrucker* r = rec.get();
    print::drucker_setzen(std::move(rec), 0);
    int gezeigt = 0;
    // Stands in for the printer dialog: counts the call and returns true for "a printer was
    // chosen".
    print::state().selprinter_zeigen = [&] {
        ++gezeigt;
        EXPECT_FALSE(print::state().strip_sichtbar);
        return true;
    };
    ui::reset_form1_befehle();
    std::string caption;
    // Stands in for the selection dialog: keeps the caption, ticks the waypoints and confirms.
    ui::form1_nachbarn().selwp_zeigen = [&](const std::string& c, ui::SelwpWahl& w) {
        caption = c;
        w.ausw_w = true;
        return true;
    };
    ui::druck_Click();
    EXPECT_EQ(caption, app::res_txt(970));
    EXPECT_EQ(gezeigt, 1);
    ASSERT_NE(r->finde("Brocken"), nullptr);
    ASSERT_NE(r->finde("Harz "), nullptr);
    EXPECT_EQ(app::headless_job_windows().op2_anz, app::res_txt(2655, " 1", " 1", " 0"));

    // The routes window's command asks for the routes.
    ui::form1_nachbarn().selwp_zeigen = [&](const std::string&, ui::SelwpWahl& w) {
        EXPECT_TRUE(w.ausw_r);
        EXPECT_TRUE(w.ausw_rm);
        return true;
    };
    ui::routen_druck_Click();
    EXPECT_EQ(gezeigt, 2);
    ui::reset_form1_befehle();
}

// --- the print heading dialog ---

class KopfTest : public DruckFensterTest {
protected:
    void SetUp() override {
        // Must run first: it resets the state that the following lines fill.
        DruckFensterTest::SetUp();
        auto rec = std::make_unique<SkalierenderDrucker>();
        drucker = rec.get();
        print::drucker_setzen(std::move(rec), 0);
        // The heading starts at 12 points and may be lowered to 5, the two limits that the fitting
        // test below relies on.
        app::state().zeich_einst.font_size[11] = 12;
        app::state().zeich_einst.font_size[5] = 5;
        app::state().zeich_einst.druck_kopf = "A";
    }
    // A printer whose text widths grow with the font size: 0.2 mm per character and point.
    struct SkalierenderDrucker : RecordingDrucker {
        float text_width(const std::string& t) const override { return 0.2f * font_size() * static_cast<float>(t.size()); }
    };
    // Shows the heading dialog, runs act in it and confirms with OK unless act has already closed
    // it. Returns the heading as it stands after closing.
    std::string zeigen_kopf(const std::function<void(ui::Print_head&)>& act = {}) {
        ui::Print_head& d = ui::print_head();
        d.pri->setText("1");
        zeigen(d, [&] {
            if (act) act(d);
            if (d.isVisible()) d.OKButton->click();
        });
        return d.headline_text();
    }
    SkalierenderDrucker* drucker = nullptr;
};

TEST_F(KopfTest, AutomaticChoiceTakesTheTrackTitleAndTheScale) {
    print::PrintState::Zeichnung& z = print::state().zeichnung;
    z.zeigen_t = 1;
    z.track_titel = "Harz";
    z.massstab = 25000;
    app::state().zeich_einst.zeich_st.zeigen_k.value = 1;
    z.karte_titel = "Karte";
    // Track and map are both shown and titled, yet the automatic heading takes the track title
    // alone.
    EXPECT_EQ(zeigen_kopf(), "Harz <###>");
    EXPECT_EQ(app::state().zeich_einst.druck_kopf, "A 0 ");
    // Before the first drawing the scale is unknown; nothing titled: the scale alone.
    z.zeigen_t = 0;
    app::state().zeich_einst.zeich_st.zeigen_k.value = 0;
    z.massstab = 0;
    std::string vorschau;
    // The preview is read while the dialog is open. Its leading space remains because no title
    // precedes the scale.
    zeigen_kopf([&](ui::Print_head& d) { vorschau = d.headline_text(); });
    EXPECT_EQ(vorschau, " 1 : ??? ???");
}

TEST_F(KopfTest, RouteNamesAndManualOptionsString) {
    model::ModelState& m = model::state();
    for (const char* n : {"  A1", "B2  "}) {
        model::route_rec r;
        r.name = n;
        // Names are padded to 16 characters with spaces; the heading must trim both ends, giving
        // "A1 / B2".
        r.name.resize(16, ' ');
        m.route.push_back(r);
    }
    m.route_max = 1;
    model::route_standin().zeich_st.zeigen_r = 1;
    print::state().zeichnung.zeigen_w = 1;
    model::save_state().form1_wayp_titel = app::res_txt(1330); // the default title counts as none
    // Twelve 0/1 marks, then the free text. Marks 0, 3, 10 and 11 are set; mark 0 drops out
    // because its item is disabled, leaving the route names, the text and the scale.
    app::state().zeich_einst.druck_kopf = " 1 0 0 1 0 0 0 0 0 0 1 1 Testfahrt";
    std::string vorschau;
    zeigen_kopf([&](ui::Print_head& d) {
        EXPECT_TRUE(d.Ausw[1]->isChecked());
        EXPECT_FALSE(d.head[0]->isEnabled());
        EXPECT_FALSE(d.head[0]->isChecked()); // disabled items are unchecked in manual mode
        EXPECT_TRUE(d.zus->isVisible());
        EXPECT_EQ(platform::from_qstring(d.zus->text()), "Testfahrt");
        vorschau = d.headline_text();
    });
    EXPECT_EQ(vorschau, "A1 / B2 Testfahrt 1 : ??? ???");
    EXPECT_EQ(app::state().zeich_einst.druck_kopf, " 0 0 0 1 0 0 0 0 0 0 1 1 Testfahrt");
}

TEST_F(KopfTest, NoHeadingClearsEveryItemAndAbortSetsTheFlag) {
    app::state().zeich_einst.druck_kopf = "A 1 Kalibrierung";
    EXPECT_EQ(zeigen_kopf([](ui::Print_head& d) { d.CancelButton->click(); }), "");
    // Choosing no heading replaces the automatic "A" by twelve zeros but keeps the free text for
    // later.
    EXPECT_EQ(app::state().zeich_einst.druck_kopf, " 0 0 0 0 0 0 0 0 0 0 0 0 Kalibrierung");
    ui::Print_head& d = ui::print_head();
    // Escape aborts the print job, unlike the button above, and leaves the stored options
    // untouched.
    zeigen(d, [&] { QTest::keyClick(&d, Qt::Key_Escape); });
    EXPECT_EQ(app::jobs().job_abbruch, 1);
    EXPECT_EQ(app::state().zeich_einst.druck_kopf, " 0 0 0 0 0 0 0 0 0 0 0 0 Kalibrierung");
}

TEST_F(KopfTest, HeadingIsFittedByLoweringTheFontSize) {
    // 180 mm wide: at 12 points a character takes 2.4 mm (75 fit), at 10 points 2 mm (90).
    print::state().zeichnung.zeigen_t = 1;
    // 85 characters need 204 mm at 12 points, 187 mm at 11 and 170 mm at 10, so 10 is the first
    // whole size that fits 180 mm.
    print::state().zeichnung.track_titel = std::string(85, 't');
    // Only mark 4, the track title, is set, so no other item adds to the measured width.
    app::state().zeich_einst.druck_kopf = " 0 0 0 0 1 0 0 0 0 0 0 0 ";
    bool ok = false;
    std::string warn;
    zeigen_kopf([&](ui::Print_head& d) {
        ok = d.OKButton->isEnabled();
        warn = text(d.Warn);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(warn, app::res_txt(6585, 12, 10));
    // The printer itself is left at the fitted size, not just the warning text.
    EXPECT_FLOAT_EQ(drucker->font_size(), 10);
    // Too long even at 5 points: OK is refused.
    print::state().zeichnung.track_titel = std::string(200, 't');
    ui::Print_head& d = ui::print_head();
    d.pri->setText("1");
    zeigen(d, [&] {
        EXPECT_FALSE(d.OKButton->isEnabled());
        EXPECT_EQ(text(d.Warn), app::res_txt(6586));
        d.Abbr->click();
    });
}

} // namespace

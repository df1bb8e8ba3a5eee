// The printer output helpers: text boxes, axis labels, the printer check and the sheet bars.
#include "druck_fixture.h"

#include <QPrinterInfo>

#include "platform/locale.h"
#include "platform/text.h"

using namespace printtest;

namespace {

// A drawing window with the same fixed metrics that records its boxes.
class Fenster : public RecordingDrucker {
public:
    struct Box {
        // Two opposite corners, not a corner and a size.
        float x0, y0, x1, y1;
        int32_t farbe;
    };
    std::vector<Box> kisten;
    // The base class drops boxes. Here they are kept in drawing order, while texts still go to
    // this window's own texte.
    void fill_box(float x0, float y0, float x1, float y1, int32_t c) override { kisten.push_back({x0, y0, x1, y1, c}); }
};

class HilfenTest : public DruckTest {
protected:
    // The base set-up must run first because it resets the print state, which holds the zeich
    // pointer set here.
    void SetUp() override {
        DruckTest::SetUp();
        print::state().zeich = &fenster;
    }
    // Hides the member of the same name in DruckTest: in these tests fenster is the drawing
    // window, not the print settings.
    Fenster fenster;
};

} // namespace

TEST_F(HilfenTest, TextboxOnTheWindowKeepsOrEndsTheLine) {
    // 0 draws on the window, 1 prints.
    int16_t ziel = 0;
    print::druck_textbox("abc", 10, 20, ziel, 0xFFFF, false);
    ASSERT_EQ(fenster.kisten.size(), 1u);
    // Three characters of 2 mm from 10 end at 16; one line of 5 mm from 20 ends at 25.
    EXPECT_FLOAT_EQ(fenster.kisten[0].x1, 16);
    EXPECT_FLOAT_EQ(fenster.kisten[0].y1, 25);
    EXPECT_EQ(fenster.kisten[0].farbe, 0xFFFF);
    // With false as the last argument the position moves to the start of the next line; with true,
    // below, it stays on the line right behind the text.
    EXPECT_FLOAT_EQ(fenster.CurrentX, 0);
    EXPECT_FLOAT_EQ(fenster.CurrentY, 25);
    print::druck_textbox("abc", 10, 20, ziel, 0xFFFF, true);
    EXPECT_FLOAT_EQ(fenster.CurrentX, 16);
    EXPECT_FLOAT_EQ(fenster.CurrentY, 20);
    EXPECT_TRUE(drucker->texte.empty());
}

TEST_F(HilfenTest, TextboxOnThePrinterShowsWhiteAsABlackPreviewBox) {
    int16_t ziel = 1;
    print::state().druck_farbe = 0xFF;
    // White would not show in the preview, so its box turns black (0); another background keeps
    // its colour.
    for (int32_t hinter : {0xFFFFFF, 0xFFFF}) {
        fenster.kisten.clear();
        print::druck_textbox("Text", 5, 7, ziel, hinter, false);
        ASSERT_EQ(fenster.kisten.size(), 1u);
        EXPECT_EQ(fenster.kisten[0].farbe, hinter == 0xFFFFFF ? 0 : 0xFFFF);
        EXPECT_FLOAT_EQ(fenster.kisten[0].x1, 13);
        // The window stays on the line of the text, while the printer moves on to 7 + 5 = 12.
        EXPECT_FLOAT_EQ(fenster.CurrentY, 7);
    }
    // The printer's list is not cleared in the loop, so it holds one text from each round.
    ASSERT_EQ(drucker->texte.size(), 2u);
    EXPECT_EQ(drucker->texte[0].farbe, 0xFF);
    EXPECT_FLOAT_EQ(drucker->texte[0].x, 5);
    EXPECT_FLOAT_EQ(drucker->CurrentY, 12);
}

TEST_F(HilfenTest, LegendSkipsLabelsThatRunIntoTheLastOne) {
    int16_t ziel = 1, achse = 0;
    EXPECT_TRUE(print::druck_legende("100", 10, 50, ziel, achse));  // extent 10 .. 18
    EXPECT_FALSE(print::druck_legende("200", 12, 50, ziel, achse)); // starts inside
    EXPECT_TRUE(print::druck_legende("300", 20, 50, ziel, achse));
    // 175 + 3 x 2 = 181 lies beyond the width of 180.
    EXPECT_FALSE(print::druck_legende("400", 175, 50, ziel, achse)); // off the page: not remembered
    EXPECT_TRUE(print::druck_legende("500", 29, 50, ziel, achse));   // beyond 20 .. 28
    // A new axis starts from 0 .. 0: a label at 0 overlaps it.
    int16_t senkrecht = 1;
    EXPECT_FALSE(print::druck_legende("0", 5, 0, ziel, senkrecht));
    // The second axis compares y, not x: both labels have x 5, but 10 lies clear of the start.
    EXPECT_TRUE(print::druck_legende("10", 5, 10, ziel, senkrecht));
    // Printed were 100, 300, 500 and 10; a refused label leaves no text behind.
    EXPECT_EQ(drucker->texte.size(), 4u);
}

TEST_F(HilfenTest, PrinterCheckWarnsWhenThePageDoesNotSuit) {
    struct Fall {
        // 0 asks for upright paper, -1 for landscape.
        int16_t quer;
        float breite, hoehe;
        bool warnung;
        int antwort;
        bool ergebnis;
    };
    // Upright 180 x 270 suits. The same page asked for as landscape does not, being higher than
    // wide, and 140 is too narrow even upright. When the warning appears, OK lets the job go on
    // and Cancel stops it.
    const Fall faelle[] = {
        {0, 180, 270, false, 0, true},
        {-1, 180, 270, true, platform::vbOK, true},
        {-1, 180, 270, true, platform::vbCancel, false},
        {0, 140, 270, true, platform::vbCancel, false},
        {-1, 270, 180, false, 0, true},
    };
    for (const Fall& f : faelle) {
        drucker->breite = f.breite;
        drucker->hoehe = f.hoehe;
        boxes->asked.clear();
        // An answer is queued only where a question is due, so none is left over for the next
        // case.
        if (f.warnung) boxes->answer(f.antwort);
        int16_t quer = f.quer;
        EXPECT_EQ(print::drucker_pruefen(quer), f.ergebnis);
        // The orientation is set on the printer even when the user then cancels.
        EXPECT_EQ(drucker->ausrichtung, f.quer ? print::querformat : print::hochformat);
        ASSERT_EQ(boxes->asked.size(), f.warnung ? 1u : 0u);
        if (f.warnung) {
            EXPECT_EQ(boxes->asked[0].text, app::res_txt(4890));
            // The second button, Cancel, is the default, so a hasty Enter does not print on an
            // unsuitable page.
            EXPECT_EQ(boxes->asked[0].flags, platform::vbOKCancel | platform::vbCritical | platform::vbDefaultButton2);
        }
    }
    // No printer chosen: nothing to check, nothing asked.
    drucker_gewaehlt = false;
    // Narrower than the 140 that drew a warning above, so the missing question shows that the
    // check ended at the printer choice.
    drucker->breite = 100;
    boxes->asked.clear();
    int16_t quer = 0;
    EXPECT_FALSE(print::drucker_pruefen(quer));
    EXPECT_TRUE(boxes->asked.empty());
}

TEST_F(HilfenTest, SheetBarsFollowThePosition) {
    print::PrintState& s = print::state();
    // Smallest value, largest value, current value.
    s.blatt_x = {0, 40, 0};
    s.blatt_y = {0, 40, 0};
    s.blatt_pos_x = 0.5f;
    s.blatt_pos_y = 1;
    platform::locale().decimal = ',';
    print::blatt_rollbalken();
    // Ten steps to a sheet: 0.5 gives 5. The number shown counts sheets from 1, so 0.5 reads "1,5"
    // with the comma set above.
    EXPECT_EQ(s.blatt_x.value, 5);
    EXPECT_EQ(s.blatt_x_num, "1,5");
    // The vertical bar runs the other way: 40 - 10 x 1 = 30.
    EXPECT_EQ(s.blatt_y.value, 30);
    EXPECT_EQ(s.blatt_y_num, "2");
    platform::locale().decimal = '.';
    s.blatt_pos_x = 7;
    s.blatt_pos_y = -1;
    print::blatt_rollbalken();
    // 7 would give 70 and is held at the end, 40. Outside the range the number stays empty.
    EXPECT_EQ(s.blatt_x.value, 40);
    EXPECT_EQ(s.blatt_x_num, "");
    // 40 + 10 = 50 is held at 40 too.
    EXPECT_EQ(s.blatt_y.value, 40);
    EXPECT_EQ(s.blatt_y_num, "");
    EXPECT_EQ(s.blatt_sync, 0);
}

TEST_F(HilfenTest, CollectionEndsWithThePdfEntryAndChoosesByPosition) {
    print::SammlungFn alt = print::set_drucker_sammlung([] { return std::vector<std::string>{"Zeta", "Alpha"}; });
    std::vector<std::pair<std::string, bool>> erzeugt;
    // Notes what the factory is asked for, so the choice can be checked without real printers.
    print::DruckerFabrik altf = print::set_drucker_fabrik([&](const std::string& n, bool pdf) {
        erzeugt.emplace_back(n, pdf);
        return std::make_unique<RecordingDrucker>();
    });
    const std::vector<std::string> namen = print::drucker_sammlung();
    ASSERT_EQ(namen.size(), 3u);
    EXPECT_EQ(namen[2], app::res_txt(8900));
    // Positions count from 0 in the order delivered, without sorting: 0 is Zeta, 1 Alpha, and 2
    // the added PDF entry.
    print::drucker_waehlen(1);
    print::drucker_waehlen(2);
    print::drucker_waehlen(3); // outside: nothing
    ASSERT_EQ(erzeugt.size(), 2u);
    EXPECT_EQ(erzeugt[0], std::make_pair(std::string("Alpha"), false));
    EXPECT_EQ(erzeugt[1].second, true);
    // The refused position 3 has not changed the index.
    EXPECT_EQ(print::state().drucker_index, 2);
    print::set_drucker_sammlung(alt);
    print::set_drucker_fabrik(altf);
}

TEST_F(HilfenTest, CollectionListsThePrintersQtKnows) {
    // The expected list is built from Qt's own, so the test also holds on a machine without
    // printers, where only the PDF entry remains.
    std::vector<std::string> erwartet;
    for (const QString& n : QPrinterInfo::availablePrinterNames()) erwartet.push_back(platform::from_qstring(n));
    erwartet.push_back(app::res_txt(8900));
    EXPECT_EQ(print::drucker_sammlung(), erwartet);
}

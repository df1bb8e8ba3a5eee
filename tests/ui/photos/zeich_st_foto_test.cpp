// The panel's photo menu: what its opening enables, and its entries reaching the commands.
#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/ini.h"
#include "app/jobs.h"
#include "app/state.h"
#include "draw/trackpoints.h"
#include "model/waypoints.h"
#include "support/language_texts.h"
#include "support/scripted_boxes_fixture.h"
#include "support/temp_dir.h"
#include "ui/base/translation.h"
#include "ui/panel/zeich_st.h"
#include "ui/photos/zeich_st_foto.h"
#include "tests/ui/panel/zeich_st_fixture.h"

namespace {

// Checks a panel's photo menu in two ways: which entries are enabled once it opens, and whether
// triggering an entry hands its index to the photo command. The set-up runs the base class first,
// then fenster(), and then enters the real opening handler among the panel's neighbours. Entries
// are found by their index property, so separators and the order in the menu don't matter.
class ZeichStFoto : public zeichsttest::ZeichStBasis {
protected:
    void SetUp() override {
        ZeichStBasis::SetUp();
        fenster();
        ui::zeich_st_nachbarn().foto_m_Click = ui::foto_m_Click;
    }
    QAction* eintrag(int index) {
        for (QAction* a : scope->window().foto_m->actions())
            if (!a->isSeparator() && a->property(ui::index_property).toInt() == index) return a;
        return nullptr;
    }
    // The ini value has to be written before aboutToShow is emitted, because the state of entry 8
    // is settled as the menu opens.
    bool korrektur_an(const std::string& last_foto) {
        app::ini_write("Main", "Last_Foto", last_foto);
        emit scope->window().foto_m->aboutToShow();
        return eintrag(8)->isEnabled();
    }
};

} // namespace

TEST_F(ZeichStFoto, TheClockCorrectionNeedsAPhotoFolder) {
    testsupport::TempDir leer, fotos;
    leer.write("notes.txt", "x");
    const std::string p = fotos.write("IMG_1.JPG", "\xFF\xD8");
    EXPECT_FALSE(korrektur_an(leer.path()));
    EXPECT_TRUE(eintrag(0)->isEnabled());
    EXPECT_TRUE(korrektur_an(fotos.path()));
    EXPECT_FALSE(korrektur_an(""));
    EXPECT_TRUE(korrektur_an(fotos.file("IMG_1.JPG")));
    EXPECT_FALSE(korrektur_an(fotos.file("fehlt.jpg")));
}

TEST_F(ZeichStFoto, EachEntryRunsThePhotoCommandWithItsIndex) {
    std::vector<int16_t> gerufen;
    ui::zeich_st_nachbarn().foto_Click = [&](int16_t i) { gerufen.push_back(i); };
    for (const int i : {0, 1, 3, 8, 9, 11}) {
        QAction* a = eintrag(i);
        ASSERT_NE(a, nullptr) << i;
        // Enabled by hand, so that the result rests on the index alone and not on the photo
        // folder.
        a->setEnabled(true);
        a->trigger();
    }
    EXPECT_EQ(gerufen, (std::vector<int16_t>{0, 1, 3, 8, 9, 11}));
}

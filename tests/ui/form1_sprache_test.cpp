// The main window in one language: every caption it shows comes from the language texts in
// the chosen language, and a switch of the language while it runs reaches every text at once
// (menus, labels, buttons, the sort list, the time-zone entries, the column headers and an
// untouched list title).
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

#include <set>
#include <string>
#include <vector>

#include "app/helpers.h"
#include "app/ini.h"
#include "app/restxt.h"
#include "app/state.h"
#include "model/list_rows.h"
#include "model/save_commands.h"
#include "model/waypoints.h"
#include "platform/number.h"
#include "platform/text.h"
#include "ui/main/form1_list.h"
#include "ui/base/translation.h"
#include "form1_fixture.h"

namespace {

// Objects whose captions the window writes at run time from data, not from a design caption:
// the profile and language entries, the time zones with their rules, the batch patterns, and
// the labels showing the file name, the count and the profile.
const std::set<QString> laufzeit_objekte = {"prof",   "m_lang_sel", "Zeit_LS", "Zeit_S",   "batch",
                                            "filnam", "anz",        "profil_anz"};

std::string ohne_amp(std::string s) { return platform::Replace(s, "&", ""); }

std::string text_in(int16_t sprache, int n) {
    app::AppState& st = app::state();
    const int16_t vorher = st.sprache;
    st.sprache = sprache;
    std::string t = app::res_txt(n);
    st.sprache = vorher;
    return t;
}

struct Beschriftung {
    QString name;
    std::string text, tag;
    std::string klasse;
};

// Every caption of the window that a user can see: menus and their entries, buttons, boxes
// and labels.
std::vector<Beschriftung> beschriftungen(QWidget& fenster) {
    std::vector<Beschriftung> out;
    auto tag = [](const QObject* o) { return platform::from_qstring(o->property(ui::tag_property).toString()); };
    for (QMenu* m : fenster.findChildren<QMenu*>()) {
        if (m->title().isEmpty()) continue; // the menu bar's own overflow menu
        out.push_back({m->objectName(), platform::from_qstring(m->title()), tag(m), "QMenu"});
    }
    for (QAction* a : fenster.findChildren<QAction*>()) {
        if (a->isSeparator() || a->menu() || a->text().isEmpty()) continue;
        out.push_back({a->objectName(), platform::from_qstring(a->text()), tag(a), a->parent()->metaObject()->className()});
    }
    for (QAbstractButton* b : fenster.findChildren<QAbstractButton*>()) {
        if (b->text().isEmpty()) continue;
        out.push_back({b->objectName(), platform::from_qstring(b->text()), tag(b), b->metaObject()->className()});
    }
    for (QLabel* l : fenster.findChildren<QLabel*>()) {
        if (l->text().isEmpty()) continue;
        out.push_back({l->objectName(), platform::from_qstring(l->text()), tag(l), l->metaObject()->className()});
    }
    return out;
}

class Form1SpracheTest : public form1test::Form1Test {
protected:
    form1test::TestForm1& fenster(int sprache) { return starten_in(sprache); }
    void liste(const std::vector<std::string>& namen) { namen_liste(namen); }
    // Every caption is its tag's text in the language; only run-time captions have no tag.
    void alles_in_sprache(form1test::TestForm1& f, int16_t sprache) {
        for (const Beschriftung& b : beschriftungen(f)) {
            SCOPED_TRACE(b.name.toStdString() + ": " + b.text);
            if (b.tag.empty()) {
                EXPECT_TRUE(laufzeit_objekte.count(b.name))
                    << "a caption without a text number: [" << b.text << "] " << b.klasse;
                continue;
            }
            const int n = platform::CLng(platform::Val(b.tag));
            EXPECT_EQ(ohne_amp(b.text), ohne_amp(text_in(sprache, n)));
        }
    }
};

TEST_F(Form1SpracheTest, WithEnglishChosenNoCaptionIsGerman) {
    form1test::TestForm1& f = fenster(0);
    alles_in_sprache(f, 0);
    // The design captions the window is built with are the German ones; none is left.
    std::set<std::string> deutsch;
    for (const Beschriftung& b : beschriftungen(f))
        if (!b.tag.empty()) {
            const int n = platform::CLng(platform::Val(b.tag));
            if (text_in(1, n) != text_in(0, n)) deutsch.insert(ohne_amp(text_in(1, n)));
        }
    ASSERT_FALSE(deutsch.empty());
    for (const Beschriftung& b : beschriftungen(f))
        EXPECT_EQ(deutsch.count(ohne_amp(b.text)), 0u) << b.name.toStdString() << ": " << b.text;
    EXPECT_EQ(f.refp_h->text(), platform::to_qstring(app::res_txt(8261)));
    EXPECT_EQ(ohne_amp(platform::from_qstring(f.sort_oben->text())), ohne_amp(app::res_txt(8262)));
}

TEST_F(Form1SpracheTest, GermanChosenShowsGermanCaptions) {
    form1test::TestForm1& f = fenster(1);
    alles_in_sprache(f, 1);
}

TEST_F(Form1SpracheTest, ASwitchReachesEveryTextAtOnce) {
    form1test::TestForm1& f = fenster(0);
    model::save_state().form1_wayp_titel = app::res_txt(1330);
    f.wayp_titel->setText(platform::to_qstring(app::res_txt(1330)));
    liste({"ALPHA", "BRAVO"});
    f.anzeige_aktualisieren();
    QApplication::processEvents();
    ASSERT_EQ(f.wayp_titel->text(), platform::to_qstring(text_in(0, 1330)));

    f.sprache_wechseln(1);
    QApplication::processEvents();
    alles_in_sprache(f, 1);
    const app::AppState& a = app::state();
    EXPECT_EQ(f.Zeit_LS->text(), platform::to_qstring(text_in(1, 1370).substr(0, text_in(1, 1370).find('#')) +
                                                      a.zeitzone_liste));
    EXPECT_EQ(f.Zeit_S->text(), platform::to_qstring(app::res_txt(1390, a.zeitzone_heim)));
    EXPECT_EQ(f.wayp_titel->text(), platform::to_qstring(text_in(1, 1330)));
    EXPECT_EQ(f.sort->itemText(0), platform::to_qstring(text_in(1, 1650)));
    const QAbstractItemModel* kopf = f.Waypl2->model();
    EXPECT_EQ(kopf->headerData(2, Qt::Horizontal).toString(), platform::to_qstring(text_in(1, 2345)));
    EXPECT_EQ(kopf->headerData(3, Qt::Horizontal).toString(), platform::to_qstring(text_in(1, 8266)));
    EXPECT_EQ(kopf->headerData(5, Qt::Horizontal).toString(), platform::to_qstring(text_in(1, 2650)));
    EXPECT_EQ(platform::Val(app::ini_read("Main", "Lang3")), 1);

    // A title the user typed stays as typed.
    model::save_state().form1_wayp_titel = "My own title";
    f.sprache_wechseln(0);
    alles_in_sprache(f, 0);
    EXPECT_EQ(model::save_state().form1_wayp_titel, "My own title");
    EXPECT_EQ(kopf->headerData(2, Qt::Horizontal).toString(), platform::to_qstring(text_in(0, 2345)));
}

TEST_F(Form1SpracheTest, AnEmptyListHasEveryHeaderInTheLanguage) {
    form1test::TestForm1& f = fenster(1);
    const QAbstractItemModel* kopf = f.Waypl2->model();
    const int nummern[] = {1650, 180, 2345, 8266, 2220, 2650, 2260};
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(kopf->headerData(k, Qt::Horizontal).toString(), platform::to_qstring(text_in(1, nummern[k])))
            << k;
}

} // namespace


// A change of language with the main window, the routes window, the track window and the
// save dialog open: afterwards no window shows a text of the language left, in captions,
// labels, buttons, frames, menus, tooltips, list entries, column headers and list rows.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTimer>

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/file_dialog.h"
#include "app/helpers.h"
#include "app/ini.h"
#include "app/restxt.h"
#include "app/state.h"
#include "model/route_legs.h"
#include "model/routen_fenster.h"
#include "model/routes.h"
#include "model/waypoints.h"
#include "platform/text.h"
#include "support/semicircles.h"
#include "ui/edit/edit_windows.h"
#include "ui/edit/routen.h"
#include "ui/form1_fixture.h"
#include "ui/main/form1_files.h"
#include "ui/dialogs/selfil.h"
#include "ui/panel/zeich_st.h"

namespace {

using testsupport::semi;

// The texts of the shipped text form by number: column 1 English, column 2 German.
std::map<int, std::vector<std::string>> textform() {
    // Binary mode leaves the line ends as they are in the file; a carriage return is taken off
    // each line below.
    std::ifstream in(form1test::data_file("pelmoro.txt"), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::map<int, std::vector<std::string>> out;
    std::string zeile;
    bool kopf = true;
    while (std::getline(ss, zeile)) {
        if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
        if (kopf) {
            kopf = false;
            continue;
        }
        std::vector<std::string> f;
        size_t a = 0;
        // Splits at each tab and keeps empty fields, also one after a last tab: a number, a tab,
        // "OK" and a tab give three fields, the third empty.
        for (;;) {
            const size_t t = zeile.find('\t', a);
            f.push_back(zeile.substr(a, t == std::string::npos ? std::string::npos : t - a));
            if (t == std::string::npos) break;
            a = t + 1;
        }
        // Lines without a number or without a text field are passed over; any other first field
        // must begin with a number, or std::stoi throws.
        if (f.size() < 2 || f[0].empty()) continue;
        std::vector<std::string> spalten(f.begin() + 1, f.end());
        // Without a German text the English one stands in, so t[0] and t[1] exist for every entry.
        // Such a pair is equal and is later skipped as no sign of either language.
        if (spalten.size() < 2 || spalten[1].empty()) spalten.resize(2), spalten[1] = spalten[0];
        // Runs after the fallback, so a copied text loses its outer quotes too.
        for (std::string& s : spalten)
            if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
        out[std::stoi(f[0])] = spalten;
    }
    return out;
}

// Takes out the marks of the shortcut letters, so that "&File" and "File" compare as equal.
std::string ohne_amp(const std::string& s) { return platform::Trim(platform::Replace(s, "&", "")); }

// wo tells where the text was found; it appears in failure messages and is also searched to leave
// out the language menu.
struct Sichtbar {
    std::string wo, text;
};

// Blank texts are dropped here, so callers pass on whatever a widget holds, set or not.
void dazu(std::vector<Sichtbar>& out, const QObject* o, const QString& t, const char* art) {
    if (t.trimmed().isEmpty()) return;
    const QObject* fenster = o;
    while (fenster->parent()) fenster = fenster->parent();
    // The form is window/object, a blank, then the kind. The search for "/m_lang_sel " relies on
    // that slash and blank.
    out.push_back({fenster->objectName().toStdString() + "/" + o->objectName().toStdString() + " " + art,
                   platform::from_qstring(t)});
}

// Reads the actions without opening the menu and calls itself for submenus, so a submenu's title
// is noted once, by its own call.
void menue(std::vector<Sichtbar>& out, QMenu* m) {
    dazu(out, m, m->title(), "menu");
    for (QAction* a : m->actions()) {
        if (!a->isVisible() || a->isSeparator()) continue;
        if (a->menu()) menue(out, a->menu());
        else dazu(out, a, a->text(), "item");
    }
}

// Every text of every shown window that a user can see.
std::vector<Sichtbar> sichtbare_texte() {
    std::vector<Sichtbar> out;
    for (QWidget* f : QApplication::topLevelWidgets()) {
        // Menus are windows of their own in Qt; they are left out here because they are read
        // through the menu bar.
        if (!f->isVisible() || qobject_cast<QMenu*>(f)) continue;
        dazu(out, f, f->windowTitle(), "title");
        if (auto* mb = f->findChild<QMenuBar*>())
            for (QAction* a : mb->actions()) {
                if (!a->isVisible()) continue;
                if (a->menu()) menue(out, a->menu());
                else dazu(out, a, a->text(), "item");
            }
        for (QWidget* w : f->findChildren<QWidget*>()) {
            // Asks whether the widget would show within f, which leaves out widgets that are
            // hidden themselves or lie in a hidden parent.
            if (!w->isVisibleTo(f) || qobject_cast<QMenu*>(w)) continue;
            dazu(out, w, w->toolTip(), "tooltip");
            if (auto* l = qobject_cast<QLabel*>(w)) dazu(out, w, l->text(), "label");
            else if (auto* b = qobject_cast<QAbstractButton*>(w)) dazu(out, w, b->text(), "button");
            else if (auto* g = qobject_cast<QGroupBox*>(w)) dazu(out, w, g->title(), "frame");
            else if (auto* e = qobject_cast<QLineEdit*>(w)) dazu(out, w, e->text(), "box");
            else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) dazu(out, w, p->toPlainText(), "box");
            else if (auto* c = qobject_cast<QComboBox*>(w)) {
                // Takes every entry, not just the selected one, since the others show when the
                // list is opened.
                for (int i = 0; i < c->count(); ++i) dazu(out, w, c->itemText(i), "entry");
            } else if (auto* v = qobject_cast<QAbstractItemView*>(w)) {
                const QAbstractItemModel* m = v->model();
                // A view directly inside a combo box is skipped, as the entries have been read
                // from the box itself.
                if (!m || qobject_cast<QComboBox*>(w->parentWidget())) continue;
                // Reads from the model, so rows scrolled out of sight and hidden columns are
                // checked as well.
                for (int c = 0; c < m->columnCount(); ++c) {
                    dazu(out, w, m->headerData(c, Qt::Horizontal).toString(), "header");
                    for (int r = 0; r < m->rowCount(); ++r) {
                        dazu(out, w, m->data(m->index(r, c)).toString(), "row");
                        dazu(out, w, m->data(m->index(r, c), Qt::ToolTipRole).toString(), "row tooltip");
                    }
                }
            }
        }
    }
    return out;
}

// Runs fn once a modal dialog is up (inside the dialog's own event loop).
void im_dialog(const std::function<void(QWidget*)>& fn) {
    // The timer outlives this call: it must be started before the code that opens the dialog and
    // blocks, and it then looks every 5 ms until a modal window is active.
    auto* t = new QTimer;
    t->setInterval(5);
    QObject::connect(t, &QTimer::timeout, [t, fn] {
        if (QWidget* d = QApplication::activeModalWidget()) {
            // Stopped before fn runs, because fn may process events itself and the timer would
            // then start it a second time.
            t->stop();
            t->deleteLater();
            fn(d);
        }
    });
    t->start();
}

class SpracheFensterTest : public form1test::Form1Test {
protected:
    SpracheFensterTest() {
        ui::install_edit_windows();
        texte_ = textform();
    }
    // Runs before the members are destroyed, so the routes window goes while the scopes of the
    // other windows still stand. Deleting null does nothing if it was never made.
    ~SpracheFensterTest() override {
        delete ui::Routen::vorhanden();
        model::standin().routen_hide = nullptr;
    }

    // A text of the language left: a whole text that differs between the two languages and
    // that no text of the language chosen has; for texts with placeholders, every part
    // between them that is long enough to be a word of its own.
    void keine_fremden_texte(int neu) {
        // Languages are 0 and 1 and index the texts directly: 0 English, 1 German.
        const int alt = 1 - neu;
        std::set<std::string> eigene, fremde_ganz;
        std::vector<std::string> fremde_teile;
        for (const auto& [n, t] : texte_) eigene.insert(ohne_amp(t[static_cast<size_t>(neu)]));
        auto in_eigenen = [&](const std::string& teil) {
            for (const auto& [n, t] : texte_)
                if (t[static_cast<size_t>(neu)].find(teil) != std::string::npos) return true;
            return false;
        };
        for (const auto& [n, t] : texte_) {
            const std::string f = ohne_amp(t[static_cast<size_t>(alt)]);
            // Skips texts that cannot prove a leftover: the same in both languages, under three
            // bytes such as "OK", or also used in the chosen language under another number.
            if (f == ohne_amp(t[static_cast<size_t>(neu)]) || f.size() < 3 || eigene.count(f)) continue;
            if (f.find('#') == std::string::npos) {
                fremde_ganz.insert(f);
                continue;
            }
            std::string rest = f;
            while (!rest.empty()) {
                // Each "#" is filled in at run time, so only the parts between can be found. The
                // loop ends because get_token takes each part off rest.
                const std::string teil = platform::Trim(app::get_token(rest, "#"));
                // Short parts such as "km" could turn up by chance inside other words, and a part
                // that occurs in any text of the chosen language proves nothing.
                if (teil.size() >= 8 && !in_eigenen(teil)) fremde_teile.push_back(teil);
            }
        }
        const std::vector<Sichtbar> alle = sichtbare_texte();
        // Without this, windows that failed to show would pass with nothing to compare. A failed
        // ASSERT leaves only this method, not the test.
        ASSERT_GT(alle.size(), 100u);
        for (const Sichtbar& s : alle) {
            // Each language is named in its own language in the language menu.
            if (s.wo.find("/m_lang_sel ") != std::string::npos) continue;
            const std::string t = ohne_amp(s.text);
            // Whole texts must match entirely, while the parts of placeholder texts are searched
            // for anywhere within the shown text.
            EXPECT_EQ(fremde_ganz.count(t), 0u) << s.wo << ": [" << s.text << "]";
            for (const std::string& teil : fremde_teile)
                EXPECT_EQ(t.find(teil), std::string::npos) << s.wo << ": [" << s.text << "] holds [" << teil << "]";
        }
    }

    // Waypoints on a square and a route over them that crosses itself.
    void liste_mit_route() {
        model::ModelState& m = model::state();
        // In this order the first and third legs are the diagonals of the square, which cross at
        // 50.005, 8.005. Sorting the corners around the square would remove the crossing.
        const double ecken[][2] = {{50.0, 8.0}, {50.01, 8.01}, {50.0, 8.01}, {50.01, 8.0}};
        std::string keys;
        for (int i = 0; i < 4; ++i) {
            model::wayp_rec w;
            w.name = "P" + std::to_string(i);
            w.lat = semi(ecken[i][0]);
            w.lon = semi(ecken[i][1]);
            m.wayp.push_back(w);
            keys += w.name + "$";
        }
        // The highest index, not the count: 3 for four points. This relies on the list being empty
        // before the points are added.
        m.wayp_max = 3;
        for (int32_t i = 0; i <= m.wayp_max; ++i) model::waypl_einfueg(i, false);
        model::route_rec r;
        model::route_name_set(r, "R1");
        r.keys = keys;
        m.route.push_back(r);
        m.route_max = 0;
    }

    std::map<int, std::vector<std::string>> texte_;
    ui::ZeichStScope zeich_st_;
    ui::SelfilScope selfil_;
};

TEST_F(SpracheFensterTest, ASwitchWithEveryWindowOpenLeavesNoTextOfTheOtherLanguage) {
    // Both directions are run, since a text left untranslated may show in only one of them.
    for (int start : {1, 0}) {
        SCOPED_TRACE("from language " + std::to_string(start));
        form1test::TestForm1& f = starten_in(start);
        liste_mit_route();
        f.anzeige_aktualisieren();
        model::state().route_auswahl = "1";
        ui::routen_akt_Click();
        zeich_st_.window().zeigen();
        QApplication::processEvents();
        ui::Routen* routen = ui::Routen::vorhanden();
        // Stops here if there is no window, before routen is used further down.
        ASSERT_TRUE(routen && routen->isVisible());
        // The crossing is written below the leg list, the new-point row at its end.
        ASSERT_EQ(model::routen_fenster().foot, app::res_txt(1680));

        // The save dialog is modal: the switch happens while it is up.
        bool gesehen = false;
        const int ziel = 1 - start;
        // Switches there and back under the same dialog, so it must follow a change more than once
        // and not just the first.
        im_dialog([&](QWidget* d) {
            f.sprache_wechseln(static_cast<int16_t>(ziel));
            QApplication::processEvents();
            keine_fremden_texte(ziel);
            f.sprache_wechseln(static_cast<int16_t>(start));
            QApplication::processEvents();
            keine_fremden_texte(start);
            gesehen = true;
            // Ends the modal loop; until then selfil_zeigen does not return.
            d->close();
        });
        app::selfil_zeigen(app::SelfilAuftrag{app::res_txt(1950), "W_C"});
        EXPECT_TRUE(gesehen);

        // The dialog opened after the switch is in the new language too.
        f.sprache_wechseln(static_cast<int16_t>(ziel));
        gesehen = false;
        im_dialog([&](QWidget* d) {
            keine_fremden_texte(ziel);
            gesehen = true;
            d->close();
        });
        app::selfil_zeigen(app::SelfilAuftrag{app::res_txt(1950), "W_C"});
        EXPECT_TRUE(gesehen);
        // The next pass starts the program anew in the other language, so the windows are hidden
        // and the open mark is cleared before the reset.
        zeich_st_.window().hide();
        routen->hide();
        model::state().routen_offen = false;
        zuruecksetzen();
    }
}

} // namespace

#pragma once
// Set-up of the routes window tests: fresh program state, the shipped language texts, a
// settings file in a temporary folder, scripted message boxes, the editing windows installed
// in the main window's hooks, waypoints 1 km apart on a meridian, and helpers that click and
// drag in the windows' lists and answer their modal dialogs.
#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/jobs.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/trackpoints.h"
#include "geo/state.h"
#include "model/list_rows.h"
#include "model/route_befehle.h"
#include "model/route_legs.h"
#include "model/routen_fenster.h"
#include "model/routes.h"
#include "model/standins.h"
#include "model/waypoints.h"
#include "support/language_texts.h"
#include "support/scripted_boxes_fixture.h"
#include "support/temp_dir.h"
#include "ui/edit/edit_windows.h"
#include "ui/edit/routen.h"
#include "ui/edit/selrou.h"
#include "ui/edit/selwp.h"
#include "ui/main/form1_files.h"
#include "ui/main/form1_view.h"
#include "ui/base/translation.h"
#include "ui/base/twips.h"
#include "support/semicircles.h"

namespace routentest {

using testsupport::semi;

class RoutenFensterTest : public ::testing::Test {
protected:
    void SetUp() override {
        loeschen();
        app::reset_state();
        app::reset_jobs();
        geo::reset_state();
        model::reset_state();
        draw::reset_state();
        ui::reset_form1_befehle();
        ui::reset_form1_ansicht();
        testsupport::load_shipped_texts();
        app::AppState& a = app::state();
        a.ini_datei = dir_.file("pelmoro.ini");
        a.profil = "Standard";
        a.gps_wp_pro_route = 250;
        a.gps_max_routen = 20;
        a.gps_zeichensatz = -2;
        a.einheit_speed_text = "km/h";
        a.einheit_dist_text = "km";
        a.einheit_hoehe_text = "m";
        ui::install_edit_windows();
    }
    void TearDown() override {
        loeschen();
        ui::reset_form1_befehle();
        ui::reset_form1_ansicht();
        model::routen_waehler() = nullptr;
        model::reset_state();
        draw::reset_state();
        app::reset_state();
    }
    static void loeschen() {
        delete ui::Routen::vorhanden();
        delete ui::selrou::vorhanden();
        delete ui::selwp::vorhanden();
        model::standin().routen_hide = nullptr;
    }

    // Waypoints P0 .. P(n-1), 1 km apart northwards.
    void punkte(int n) {
        model::ModelState& s = model::state();
        for (int i = 0; i < n; ++i) {
            model::wayp_rec w;
            w.name = "P" + std::to_string(i);
            w.lat = semi(50.0 + i * 0.0089932);
            w.lon = semi(8.0);
            s.wayp.push_back(w);
            s.wayp_max = static_cast<int32_t>(s.wayp.size()) - 1;
            s.Waypl2.Add(model::row_key(s.wayp_max), w.name);
        }
    }
    static std::string keys(int n) {
        std::string k;
        for (int i = 0; i < n; ++i) k += "P" + std::to_string(i) + "$";
        return k;
    }
    int32_t route(const std::string& name, const std::string& k, const std::string& speeds = "") {
        model::ModelState& s = model::state();
        model::route_rec r;
        model::route_name_set(r, name);
        r.keys = k;
        r.speeds = speeds;
        s.route.push_back(r);
        s.route_max = static_cast<int32_t>(s.route.size()) - 1;
        return s.route_max;
    }

    // Opens the routes window on route r as the main window's command does.
    ui::Routen& oeffnen(int32_t r) {
        model::state().route_auswahl = std::string(static_cast<size_t>(r), '0') + "1";
        ui::routen_akt_Click();
        QApplication::processEvents();
        return ui::Routen::instanz();
    }

    platform::ListView& legs() { return model::routen_fenster().W_Liste2; }
    std::string cell(long i, int c) { return legs().cell(i + 1, c - 1).text; }

    // The centre of a row of the leg list, in its viewport.
    QPoint zeile(ui::Routen& w, int r) {
        return w.W_Liste2->visualRect(w.W_Liste2->model()->index(r, 1)).center();
    }
    void klicken(ui::Routen& w, int r, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::mouseClick(w.W_Liste2->viewport(), Qt::LeftButton, m, zeile(w, r));
    }
    static QPoint eintrag(QListWidget* l, int r) { return l->visualItemRect(l->item(r)).center(); }

    // Runs fn as soon as a modal dialog shows (the dialog's own event loop runs it).
    static void beim_dialog(std::function<void(QWidget*)> fn) {
        auto* t = new QTimer;
        t->setInterval(5);
        QObject::connect(t, &QTimer::timeout, [t, fn] {
            if (QWidget* d = QApplication::activeModalWidget()) {
                t->stop();
                t->deleteLater();
                fn(d);
            }
        });
        t->start();
    }

    testsupport::TempDir dir_;
    testsupport::ScriptedBoxesScope boxes;
};

} // namespace routentest

#pragma once
// Set-up of the import and duplicate tests: the list fixture, a fresh import batch, the
// receiver's name length, receiver names taken as they are, and a scripted duplicate dialog
// whose unexpected questions fail the test.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "list_fixture.h"
#include "model/import.h"
#include "model/unique_names.h"
#include "model/wayp_index.h"

namespace modeltest {

class ImportTest : public ListTest {
protected:
    void SetUp() override {
        ListTest::SetUp();
        model::reset_import_batch();
                app::state().gps_name_len = 10;
        app::state().gps_zeichensatz = -4; // names pass unchanged unless a test says otherwise
        auto q = std::make_unique<model::ScriptedEinfuegQ>();
        dialog = q.get();
        dialog->on_unexpected = [](const model::EinfuegQForm& f) {
            ADD_FAILURE() << "unexpected duplicate question: " << f.caption;
        };
        previous_dialog = model::set_einfueg_q(std::move(q));
    }
    void TearDown() override {
        model::set_einfueg_q(std::move(previous_dialog));
        model::reset_import_batch();
                ListTest::TearDown();
    }

    static model::wayp_io_rec io(const std::string& name, const std::string& comment = "",
                                 double lat = 0, double lon = 0) {
        model::wayp_io_rec r;
        r.name = name;
        r.comment = comment;
        r.lat = semi(lat);
        r.lon = semi(lon);
        r.time = 1000;
        return r;
    }
    // One call; returns the record as wayp_import left it.
    static model::wayp_io_rec imp(model::wayp_io_rec r, int16_t modus) {
        model::wayp_import(r, modus);
        return r;
    }
    // The end call's summary.
    static std::string end_batch(int16_t modus = 1) {
        model::wayp_io_rec r;
        model::wayp_import(r, modus);
        return r.comment;
    }
    // Puts waypoints into the list through a batch of its own (which is then ended).
    void fill(std::initializer_list<model::wayp_io_rec> recs) {
        for (const auto& r : recs) imp(r, 0);
        end_batch();
    }
    // The names of waypoints 0 .. wayp_max in index order.
    static std::vector<std::string> names() {
        std::vector<std::string> v;
        const model::ModelState& s = model::state();
        for (int32_t i = 0; i <= s.wayp_max; ++i) v.push_back(s.wayp[static_cast<size_t>(i)].name);
        return v;
    }

    model::ScriptedEinfuegQ* dialog = nullptr;
    std::unique_ptr<model::EinfuegQ> previous_dialog;
};

} // namespace modeltest

#pragma once
// Records the range-draw requests (the job ZBE) of one test instead of drawing them.
#include <cstdint>
#include <vector>

#include "app/jobs.h"

namespace testsupport {

class ZbeAufzeichnung {
public:
    struct Auftrag {
        int16_t art = 0;
        int32_t von = 0;
        int32_t bis = 0;
        bool operator==(const Auftrag&) const = default;
    };
    ZbeAufzeichnung() {
        vorher_ = app::register_job("ZBE", [this](const std::string& p) {
            const app::ZbeParameter z = app::zbe_parameter(p);
            auftraege.push_back({z.modus, z.von, z.bis});
        });
    }
    ~ZbeAufzeichnung() { app::register_job("ZBE", std::move(vorher_)); }
    ZbeAufzeichnung(const ZbeAufzeichnung&) = delete;
    ZbeAufzeichnung& operator=(const ZbeAufzeichnung&) = delete;

    std::vector<Auftrag> auftraege;

private:
    app::JobFn vorher_;
};

} // namespace testsupport

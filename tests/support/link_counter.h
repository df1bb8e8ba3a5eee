#pragma once
// Counts the receiver link's open and close calls for one test in place of the real link.
#include "app/link.h"

namespace testsupport {

class LinkCounter {
public:
    LinkCounter() {
        previous_ = app::set_link_oeffnen([this](bool auf) {
            if (auf) ++oeffnungen;
            else ++schliessungen;
        });
    }
    ~LinkCounter() { app::set_link_oeffnen(std::move(previous_)); }
    LinkCounter(const LinkCounter&) = delete;
    LinkCounter& operator=(const LinkCounter&) = delete;
    int oeffnungen = 0;
    int schliessungen = 0;

private:
    app::LinkFn previous_;
};

} // namespace testsupport

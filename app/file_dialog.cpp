/*
 * Forwards file choices to the one dialog object held in a shared slot, and answers as a cancel
 * while that slot is empty.
 */
#include "app/file_dialog.h"

#include "app/helpers.h"
#include "app/state.h"

namespace app {

namespace {

std::unique_ptr<SelfilImpl>& impl_slot() {
    static std::unique_ptr<SelfilImpl> impl;
    return impl;
}

} // namespace

std::unique_ptr<SelfilImpl> set_selfil_impl(std::unique_ptr<SelfilImpl> impl) {
    // Moved out first, because the assignment below would otherwise destroy the old implementation
    // instead of leaving it to the caller.
    std::unique_ptr<SelfilImpl> previous = std::move(impl_slot());
    impl_slot() = std::move(impl);
    return previous;
}

std::string selfil_zeigen(const SelfilAuftrag& a) {
    if (impl_slot()) return impl_slot()->show(a);
    // No window to ask: nothing was chosen.
    state().job_datei.clear();
    return a.akt;
}

void selfil_geschrieben(const std::string& datei) {
    if (impl_slot()) impl_slot()->geschrieben(datei);
}

std::string selfil_format_key() {
    return get_token_n(state().selfil.filform, " ", 2);
}

} // namespace app

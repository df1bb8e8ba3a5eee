#include "model/standins.h"

#include "model/list_rows.h"
#include "platform/text.h"

namespace model {

Standins& standin() {
    static Standins s;
    return s;
}

void op_show_modal() {
    OpStandin& op = standin().op;
    op.visible = true;
    std::string job = op.akt;
    op.akt.clear();
    if (platform::Left(job, 4) == "SOR ") wayp_sort_do(std::stoi(job.substr(4)));
    op.visible = false;
}

} // namespace model

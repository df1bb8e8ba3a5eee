#include "ui/panel/zeich_st_platz.h"

#include "app/helpers.h"
#include "platform/number.h"

namespace ui {

ZeichStPlatz zeich_st_platz(const std::string& pos_mapc, double screen_w, double screen_h, double w,
                            double h, double left_jetzt, double top_jetzt) {
    ZeichStPlatz p{left_jetzt, top_jetzt};
    if (pos_mapc.empty()) {
        p.left = screen_w - w;
        return p;
    }
    std::string rest = pos_mapc;
    p.left = platform::Val(app::get_token(rest, " "));
    p.top = platform::Val(app::get_token(rest, " "));
    if (p.left + w > screen_w) p.left = screen_w - w;
    if (p.top + h > screen_h) p.top = screen_h - h;
    if (p.left < 0) p.left = 0;
    if (p.top < 0) p.top = 0;
    return p;
}

} // namespace ui

#include "ui/panel/zeich_st_platz.h"

#include <QSizeF>

#include "app/helpers.h"
#include "platform/number.h"
#include "ui/base/fenster_platz.h"

namespace ui {

std::optional<QPointF> zeich_st_ecke(const std::string& pos_mapc) {
    if (pos_mapc.empty()) return std::nullopt;
    std::string rest = pos_mapc;
    const double left = platform::Val(app::get_token(rest, " "));
    const double top = platform::Val(app::get_token(rest, " "));
    return QPointF(left, top);
}

ZeichStPlatz zeich_st_platz(const std::string& pos_mapc, const QRectF& flaeche, double w, double h,
                            double top_jetzt) {
    const std::optional<QPointF> ecke = zeich_st_ecke(pos_mapc);
    if (!ecke) return {flaeche.left() + flaeche.width() - w, top_jetzt};
    const QPointF p = platz_in_flaeche(*ecke, QSizeF(w, h), flaeche);
    return {p.x(), p.y()};
}

} // namespace ui

#include "ui/panel/zeich_st_platz.h"

#include <QSizeF>

#include "app/helpers.h"
#include "app/ini.h"
#include "ui/base/fenster_platz.h"

namespace ui {

std::optional<QPointF> zeich_st_ecke(const std::string& pos_mapc) {
    if (pos_mapc.empty()) return std::nullopt;
    std::string rest = pos_mapc;
    // A left or top that is no number, or none a window can have, gives no place (as a missing
    // key); one the value ends before is 0, as it always was.
    const std::optional<double> left = app::ini_posten(app::get_token(rest, " "), app::ZahlTyp::Twips);
    const std::optional<double> top = app::ini_posten(app::get_token(rest, " "), app::ZahlTyp::Twips);
    if (!left || !top) return std::nullopt;
    return QPointF(*left, *top);
}

ZeichStPlatz zeich_st_platz(const std::string& pos_mapc, const QRectF& flaeche, double w, double h,
                            double top_jetzt) {
    const std::optional<QPointF> ecke = zeich_st_ecke(pos_mapc);
    if (!ecke) return {flaeche.left() + flaeche.width() - w, top_jetzt};
    const QPointF p = platz_in_flaeche(*ecke, QSizeF(w, h), flaeche);
    return {p.x(), p.y()};
}

} // namespace ui

#include "ui/drawing/foto_zeigen.h"

#include <QDesktopServices>
#include <QFontMetricsF>
#include <QLabel>
#include <QProcess>
#include <QUrl>

#include <algorithm>
#include <vector>

#include "app/helpers.h"
#include "app/ini.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/trackpoints.h"
#include "photo/foto_zeit.h"
#include "platform/boxes.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/number.h"
#include "platform/text.h"
#include "ui/base/kommentar_link.h"
#include "ui/drawing/zeich.h"
#include "ui/drawing/zeich_nachbarn.h"

namespace ui {

namespace {

// The photo # cannot be opened; the slide show stops.
constexpr int txt_nicht_geoeffnet = 10320;

FotoBetrachter standard_betrachter() {
    FotoBetrachter b;
    b.starten = [](const QString& program, const QString& pfad) -> std::unique_ptr<QProcess> {
        auto p = std::make_unique<QProcess>();
        p->setProgram(program);
        p->setArguments({pfad});
        p->setProcessChannelMode(QProcess::ForwardedChannels);
        p->start();
        if (!p->waitForStarted(3000)) return nullptr;
        return p;
    };
    b.starten_frei = [](const QString& program, const QString& pfad) {
        return QProcess::startDetached(program, {pfad});
    };
    b.oeffnen = [](const QUrl& u) { return QDesktopServices::openUrl(u); };
    b.label = []() -> QLabel* { return zeich_vorhanden() ? zeich_fenster().wp_popup : nullptr; };
    return b;
}

// Each statement of the display goes on after a failure of the one before.
template <typename F>
void still(F f) {
    try {
        f();
    } catch (...) {
    }
}

} // namespace

FotoBetrachter& foto_betrachter() {
    static FotoBetrachter b = standard_betrachter();
    return b;
}

void betrachter_beenden(std::unique_ptr<QProcess> p) {
    if (!p) return;
    if (p->state() != QProcess::NotRunning) {
        p->terminate();
        if (!p->waitForFinished(1000)) {
            p->kill();
            p->waitForFinished(1000);
        }
    }
}

void foto_zeiten(const std::string& standzeit, int32_t& d1, int32_t& d2) {
    auto feld = [&](int n, int32_t max) {
        const std::string t = app::comma_to_point(app::get_token_n(standzeit, "/", n));
        const double v = platform::round_half_even(platform::Val(t) * 10);
        return static_cast<int32_t>(std::clamp(v, 0.0, static_cast<double>(max)));
    };
    d1 = feld(1, 150);
    d2 = feld(2, 50);
}

bool foto_oeffnen(const std::string& pfad) {
    // As a photo link is opened: only an existing JPEG file that is no program.
    const QUrl u = link_pruefen(pfad, true);
    const auto& b = foto_betrachter();
    return !u.isEmpty() && b.oeffnen && b.oeffnen(u);
}

void foto_zeigen(int32_t i, float x, float y) {
    photo::FotoState& st = photo::state();
    app::DrawSettings& z = app::state().zeich_einst;
    FotoBetrachter& b = foto_betrachter();
    int32_t d1 = 0, d2 = 0;
    std::vector<std::string> fotos;
    QLabel* label = b.label ? b.label() : nullptr;
    QString stil_vorher;
    still([&] {
        // The window style cannot be chosen for another program here; it is read and kept
        // as the setting says.
        if (st.slide_foc == 0) {
            const std::string s = app::ini_read("Main", "slide_foc");
            // 3 when the key is missing, or its number is none or beyond 16 bits.
            st.slide_foc = static_cast<int16_t>(app::ini_zahl(s, app::ZahlTyp::Integer).value_or(3));
        }
    });
    still([&] { foto_zeiten(st.foto_standzeit, d1, d2); });
    still([&] {
        const draw::DrawState& ds = draw::state();
        if (i >= 0 && i < static_cast<int32_t>(ds.trackp.size())) fotos = ds.trackp[static_cast<size_t>(i)].foto;
    });
    const size_t n = fotos.size();
    const bool unsicher = std::any_of(fotos.begin(), fotos.end(), [](const std::string& f) { return !f.empty() && f[0] == '>'; });
    still([&] {
        if (!label) return;
        const std::string text = " " + (n > 1 ? app::res_txt(5775, static_cast<int>(n)) : app::res_txt(5776)) + " ";
        const QFontMetricsF fm(label->font());
        const QString t = platform::to_qstring(text);
        const int w = static_cast<int>(std::lround(fm.horizontalAdvance(t) + fm.horizontalAdvance(QStringLiteral("o"))));
        const int h = static_cast<int>(std::lround(fm.lineSpacing()));
        label->setText(t);
        label->resize(w, h);
        float links = x;
        // Right of the window's middle the label ends at the point.
        const QWidget* fenster = label->parentWidget();
        if (fenster && x > static_cast<float>(fenster->width()) / 2) links = x - static_cast<float>(w);
        label->move(static_cast<int>(std::lround(links)), static_cast<int>(std::lround(y)));
        stil_vorher = label->styleSheet();
        if (unsicher) label->setStyleSheet(QStringLiteral("background-color: #FF8080;"));
        label->show();
        label->raise();
    });
    platform::DoEvents();
    for (size_t k = 0; k < n; ++k) {
        std::string name = fotos[k];
        // The mark of an uncertain placement is not part of the name.
        if (!name.empty() && name[0] == '>') name.erase(0, 1);
        const std::string pfad = app::path_join(st.foto_ordner, name);
        std::unique_ptr<QProcess> viewer;
        // A viewer that is to be closed again is one we keep; otherwise it runs on its own.
        const bool schliessen = st.foto_schliessen != 0 && d1 > 0;
        bool geoeffnet = true;
        still([&] {
            if (!st.foto_prog.empty()) {
                if (k == 0) platform::Sleep(static_cast<int>(d2) * 100);
                const QString prog = platform::to_qstring(platform::Replace(st.foto_prog, "\"", ""));
                const QString arg = platform::to_qstring(pfad);
                if (schliessen) {
                    if (b.starten) viewer = b.starten(prog, arg);
                } else if (b.starten_frei) {
                    b.starten_frei(prog, arg);
                }
            } else {
                geoeffnet = foto_oeffnen(pfad);
            }
        });
        if (!geoeffnet) {
            // No program of the desktop shows it (or the file is none): said, and the show
            // stops here instead of passing over every further photo in silence.
            still([&] { platform::MsgBox(app::res_txt(txt_nicht_geoeffnet, pfad), platform::vbExclamation); });
            z.play_aktiv = 0;
            still([&] {
                if (b.play_beendet) b.play_beendet();
            });
            break;
        }
        if (d1 > 0) {
            bool gestoppt = false;
            for (int32_t s = 0; s < d1; ++s) {
                platform::Sleep(100);
                platform::DoEvents();
                if (z.play_aktiv == 0) {
                    gestoppt = true;
                    break;
                }
            }
            betrachter_beenden(std::move(viewer));
            if (gestoppt) {
                still([&] {
                    if (b.play_beendet) b.play_beendet();
                });
                break;
            }
        } else {
            z.play_aktiv = 0;
        }
    }
    still([&] {
        if (z.zeich_status != 0 && zeich_vorhanden()) zeich_fenster().activateWindow();
        else if (zeich_nachbarn().panel_aktivieren) zeich_nachbarn().panel_aktivieren();
    });
    still([&] {
        if (z.zeich.blink_takt != 0) {
            z.zeich.blink_takt = 3;
            z.zeich.karte_b_visible = false;
            if (zeich_vorhanden()) zeich_fenster().karte_b->hide();
        }
    });
    platform::DoEvents();
    platform::Sleep(static_cast<int>(d2) * 100);
    still([&] {
        if (!label) return;
        label->hide();
        label->setStyleSheet(stil_vorher);
    });
    platform::DoEvents();
}

} // namespace ui

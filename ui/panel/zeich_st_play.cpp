#include "ui/panel/zeich_st_play.h"

#include <QComboBox>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>

#include "app/helpers.h"
#include "app/names.h"
#include "app/restxt.h"
#include "app/state.h"
#include "app/times.h"
#include "draw/current_point.h"
#include "draw/projektion.h"
#include "draw/track_marken.h"
#include "draw/track_nachbarn.h"
#include "draw/trackpoints.h"
#include "platform/boxes.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/number.h"
#include "platform/text.h"
#include "ui/base/translation.h"
#include "ui/base/twips.h"
#include "ui/drawing/foto_zeigen.h"
#include "ui/drawing/zeich.h"
#include "ui/drawing/zeich_masse.h"
#include "ui/panel/zeich_st.h"
#include "ui/panel/zeich_st_bau.h"

namespace ui {

namespace {

// The point i, or nullptr when the track has no such point (the user may delete points
// while the playback waits).
const draw::trackp_rec* punkt(int32_t i) {
    const draw::DrawState& d = draw::state();
    if (i < 0 || i > d.trackp_max || static_cast<size_t>(i) >= d.trackp.size()) return nullptr;
    return &d.trackp[static_cast<size_t>(i)];
}

const draw::trackp_rec& punkt_da(int32_t i) {
    const draw::trackp_rec* p = punkt(i);
    if (!p) throw platform::Error("Subscript out of range");
    return *p;
}

bool hat_fotos(int32_t i) {
    const draw::trackp_rec* p = punkt(i);
    return p && !p->foto.empty();
}

// Lets window events run and sleeps until one arrives or the seconds have passed (whole
// milliseconds, rounded up, so that a short rest is slept and not spun).
void events_warten(double sekunden) {
    if (!(sekunden > 0)) {
        platform::WaitEvents(0);
        return;
    }
    const double ms = std::ceil(std::min(sekunden, 3600.0) * 1000.0);
    platform::WaitEvents((ms + 0.4) / 1000.0);
}

void blink_neu() {
    int16_t& takt = app::state().zeich_einst.zeich.blink_takt;
    if (takt != 0) takt = 3;
}

int32_t farbe_von(int32_t i) {
    const draw::trackp_rec* p = punkt(i);
    return app::color_rgb(p ? p->colour : 0);
}

// The marker glides in steps this long at the most; other waits look at the clock at least
// this often (the countdown, a stop request).
constexpr double gleit_takt = 0.04;
constexpr double warte_takt = 0.1;

} // namespace

float play_tempo_aus_text(const std::string& text, const std::string& punkt_text, const std::string& echtzeit_text) {
    if (!punkt_text.empty() && text.find(punkt_text) != std::string::npos)
        return static_cast<float>(platform::Val(text));
    if (!echtzeit_text.empty() && text.find(echtzeit_text) != std::string::npos)
        return -static_cast<float>(platform::Val(text));
    return 0;
}

PlayLauf::PlayLauf(PlayAnzeige anzeige, std::function<float()> tempo)
    : anzeige_(std::move(anzeige)), tempo_(std::move(tempo)) {}

void PlayLauf::starten() {
    faellig_ = platform::Timer();
    start_ = draw::trackp_akt();
}

void PlayLauf::status(const std::string& t) {
    if (t == status_) return;
    status_ = t;
    if (anzeige_.status) anzeige_.status(t);
}

void PlayLauf::notiz(int text) {
    status(app::res_txt(text));
    notiz_zeit_ = platform::Timer();
    notiz_da_ = true;
}

bool PlayLauf::schritt() {
    const draw::DrawState& d = draw::state();
    const int32_t i = draw::trackp_akt();
    if (i >= d.trackp_max) return false;
    int32_t n = i + 1;
    const float tempo = tempo_();

    // In real time the points without a time are passed one by one without waiting.
    if (tempo < 0 && !app::has_time(punkt_da(n).time)) {
        notiz(txt_play_ohne_zeit);
        while (!app::has_time(punkt_da(n).time)) {
            ++n;
            if (n > draw::state().trackp_max) return false;
            draw::trackp_akt_setzen(n);
        }
    }
    draw::trackp_akt_setzen(n);

    const int32_t ti = punkt_da(i).time, tn = punkt_da(n).time;
    if (tempo >= 0) {
        warte_ = tempo;
    } else {
        const int64_t dt = std::llabs(static_cast<int64_t>(tn) - ti);
        warte_ = dt == 0 ? 1.0f : static_cast<float>(static_cast<double>(dt) / -tempo);
    }
    faellig_ += warte_;
    if (warte_ == 0) faellig_ = platform::Timer();

    if (tempo != 0 && faellig_ + 0.1 < platform::Timer()) {
        // Behind the schedule: it starts again from now.
        faellig_ = platform::Timer();
        notiz(txt_play_verzug);
    } else if (tempo < 0 && (!app::has_time(ti) || !app::has_time(tn))) {
        notiz(txt_play_ohne_zeit);
        return false;
    }
    schritt_tempo_ = tempo;
    draw::trackp_xy(i, xi_, yi_);
    draw::trackp_xy(n, xn_, yn_);

    if (i == start_ && hat_fotos(i)) {
        if (anzeige_.fotos) anzeige_.fotos(i, xi_, yi_);
        faellig_ = platform::Timer();
    }
    farbe_ = farbe_von(i);
    segment_ = static_cast<int16_t>(segment_ | punkt_da(n).seg_start);

    warten(i, n);

    if (pause_label_) {
        if (anzeige_.pause_weg) anzeige_.pause_weg();
        pause_label_ = false;
    }
    // The marker never glides into a segment start, nor on while the points after it
    // repeat the place of the point before them.
    const draw::trackp_rec* q = punkt(n);
    const draw::trackp_rec* v = punkt(n - 1);
    if (!(n > 0 && q && v && q->lat == v->lat && q->lon == v->lon)) segment_ = 0;

    // The time the photos are shown is not taken from the schedule.
    const int32_t akt = draw::trackp_akt();
    if (hat_fotos(akt)) {
        if (anzeige_.fotos) anzeige_.fotos(akt, xn_, yn_);
        faellig_ = platform::Timer();
    }
    return true;
}

void PlayLauf::warten(int32_t i, int32_t n) {
    app::DrawSettings& z = app::state().zeich_einst;
    for (;;) {
        double jetzt = platform::Timer();
        // The clock jumped, or the schedule lies too far ahead: it starts again from now.
        if (faellig_ < jetzt - 1 || faellig_ > jetzt + 1 + warte_) {
            faellig_ = jetzt;
            notiz(txt_play_verzug);
        }

        // In real time the marker glides from point i to point n.
        const bool gleiten = schritt_tempo_ < 0 && segment_ == 0;
        if (gleiten) {
            double f = (faellig_ - jetzt) / warte_;
            if (f < 0) f = 0;
            const float x = static_cast<float>((1 - f) * xn_ + f * xi_);
            const float y = static_cast<float>((1 - f) * yn_ + f * yi_);
            const draw::trackp_rec* pn = punkt(n);
            const draw::trackp_rec* pi = punkt(i);
            draw::mark_zeigen(x, y, pn ? pn->seg_start : int16_t{0}, farbe_, -1);
            blink_neu();
            if (pn && pi) {
                // A point outside the diagram's range has no place there: the line goes to n.
                const float dx = pn->diag_x >= 0 && pi->diag_x >= 0
                                     ? static_cast<float>((1 - f) * pn->diag_x + f * pi->diag_x)
                                     : pn->diag_x;
                draw::mark_d_zeigen(dx, farbe_, -1);
            }
        }

        const double rest = faellig_ - platform::Timer();
        events_warten(std::min(rest, gleiten ? gleit_takt : warte_takt));

        jetzt = platform::Timer();
        if (!notiz_da_ || jetzt - notiz_zeit_ > 1) {
            const double bis = faellig_ - jetzt;
            const int32_t sek = static_cast<int32_t>(std::clamp(std::trunc(bis), -2.0e9, 2.0e9));
            const draw::trackp_rec* pn = punkt(n);
            const bool segmentanfang = pn && pn->seg_start != 0;
            // A pause before a segment start is waited for three seconds at the most.
            if (sek > 3 && segmentanfang) faellig_ = jetzt + 3;
            if (segmentanfang && !pause_label_) {
                const draw::trackp_rec* pv = punkt(n - 1);
                std::string text = app::res_txt(txt_play_pause);
                if (pv && app::has_time(pn->time) && app::has_time(pv->time) && pn->time >= pv->time)
                    text += " " + platform::Trim(app::duration_text(pn->time - pv->time, false));
                if (anzeige_.pause_zeigen) anzeige_.pause_zeigen(text, xn_, yn_);
                pause_label_ = true;
                if (hat_fotos(draw::trackp_akt())) {
                    platform::DoEvents();
                    platform::Sleep(2000);
                }
            }
            if (sek > 0) {
                if (sek != countdown_) {
                    status(std::to_string(sek) + " s");
                    countdown_ = sek;
                }
                blink_neu();
            } else {
                status(std::string());
            }
        }

        // The user moved the current point: the playback goes on from there at once.
        if (draw::trackp_akt() != n) {
            faellig_ = platform::Timer();
            return;
        }
        farbe_ = farbe_von(n);
        if (!(faellig_ > platform::Timer() && z.play_aktiv == 1 && tempo_() == schritt_tempo_)) return;
    }
}

void PlayLauf::ausklingen() {
    while (notiz_da_) {
        const double jetzt = platform::Timer();
        if (jetzt - notiz_zeit_ > 1 || jetzt < notiz_zeit_) return;
        // At least a millisecond: the wait ends only once more than a second has passed.
        events_warten(std::clamp(notiz_zeit_ + 1 - jetzt, 0.001, warte_takt));
    }
}

// --- The panel's handlers ---

namespace {

QString txt(int nr) { return platform::to_qstring(app::res_txt(nr)); }

// The play button's caption: Play, or Stop while it plays; its tag follows, so that a change
// of language writes the caption of the state it is in.
void knopf_text(QPushButton* play, int nr) {
    set_tag(play, std::to_string(nr));
    play->setText(txt(nr));
}

// The pause label of the drawing window at a point's place: the width of its text and an
// "o", one line high, left of the point when the point lies right of the window's middle.
void pause_label_zeigen(const std::string& text, float x, float y) {
    if (!zeich_vorhanden()) return;
    zeich& w = zeich_fenster();
    QLabel* l = w.wp_popup;
    const QString t = platform::to_qstring(text);
    const QFontMetricsF fm(l->font());
    const int breite = static_cast<int>(std::lround(fm.horizontalAdvance(t) + fm.horizontalAdvance(QStringLiteral("o"))));
    const int hoehe = static_cast<int>(std::lround(fm.height()));
    float links = zeich_masse::px_x(x);
    if (links > w.scale_width() / 2) links -= static_cast<float>(breite);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    l->setText(t);
    l->resize(breite, hoehe);
    l->move(static_cast<int>(std::lround(links)), static_cast<int>(std::lround(zeich_masse::px_y(y))));
    l->show();
    l->raise();
    if (w.wp_line) w.wp_line->hide();
}

void pause_label_weg() {
    if (zeich_vorhanden()) zeich_fenster().wp_popup->hide();
}

} // namespace

void zeich_st::play_bauen() {
    QWidget* p = zeich_pu;
    play = neu<QPushButton>(p, "play", 2580, 4620, 1020, 315);
    set_tag(play, std::to_string(txt_play));
    // Beside the point scroll bar, wide enough for the notices.
    play_stat = neu<QLabel>(p, "play_stat", 2580, 5040, 2175, 240);
    play_stat->setTextFormat(Qt::PlainText);
    play_stat->setAlignment(Qt::AlignCenter);
    play_stat->setAutoFillBackground(true);
    set_tag(play_stat, "");
    play_stat->hide();
    punkt_index->setTracking(false);
    punkt_index->setRange(0, 0);

    connect(play, &QPushButton::clicked, this, [this] { play_Click(); });
    connect(play_speed, &QComboBox::currentIndexChanged, this, [this](int i) {
        app::state().zeich_einst.zeich_st.play_speed.list_index = static_cast<int16_t>(i);
        play_speed_Click();
    });
    connect(punkt_index, &QScrollBar::valueChanged, this, [this] { punkt_index_Change(); });
    connect(punkt_index, &QScrollBar::sliderMoved, this, [this] { punkt_index_Scroll(); });
}

void zeich_st::play_speed_fuellen() {
    const int wahl = play_speed->currentIndex();
    {
        const QSignalBlocker still(play_speed);
        play_speed->clear();
        const char* sek[9] = {"5", "2", "1", "0.5", "0.2", "0.1", "0.05", "0.02", "0.01"};
        for (const char* t : sek) play_speed->addItem(QString::fromLatin1(t) + QStringLiteral(" s / ") + txt(txt_play_punkt));
        play_speed->addItem(txt(txt_play_ohne));
        const char* mal[10] = {"1", "2", "5", "10", "20", "50", "100", "200", "500", "1000"};
        for (const char* t : mal) play_speed->addItem(QString::fromLatin1(t) + QStringLiteral(" x ") + txt(txt_play_echtzeit));
        play_speed->setCurrentIndex(wahl);
    }
    // The speed is read from the entry's text, which is now in the current language.
    if (wahl >= 0) play_speed_Click();
}

void zeich_st::play_speed_Click() {
    play_tempo = play_tempo_aus_text(platform::from_qstring(play_speed->currentText()), app::res_txt(txt_play_punkt),
                                     app::res_txt(txt_play_echtzeit));
}

void zeich_st::punkt_index_Change() {
    try {
        app::state().zeich_einst.zeich_st.punkt_index_value = static_cast<int16_t>(punkt_index->sliderPosition());
        draw::punkt_index_Change();
    } catch (const std::exception& e) {
        platform::report_error(e, "punkt_index_Change");
    }
}

void zeich_st::punkt_index_Scroll() {
    if (!auto_pan->isChecked()) punkt_index_Change();
}

void zeich_st::play_abgleich() {
    const app::ZeichStControls& z = app::state().zeich_einst.zeich_st;
    if (!punkt_index->isSliderDown()) {
        const QSignalBlocker still(punkt_index);
        punkt_index->setRange(0, std::max<int>(0, z.punkt_index_max));
        punkt_index->setValue(z.punkt_index_value);
    }
    const int li = z.play_speed.list_index;
    if (li >= -1 && li < play_speed->count() && play_speed->currentIndex() != li) play_speed->setCurrentIndex(li);
    const Qt::CheckState h = drei_zustand(z.handz.value);
    if (handz->checkState() != h) handz->setCheckState(h);
}

void zeich_st::play_Click() {
    app::DrawSettings& z = app::state().zeich_einst;
    // A press while it plays only asks the running loop to end.
    if (z.play_aktiv == 1) {
        z.play_aktiv = 0;
        return;
    }
    if (z.play_aktiv != 0) return;
    auto zurueck = [this, &z] {
        z.play_aktiv = 0;
        knopf_text(play, txt_play);
        foto_betrachter().play_beendet = nullptr;
    };
    try {
        if (draw::trackp_akt() == draw::state().trackp_max) {
            platform::MsgBox(app::res_txt(txt_play_letzter), platform::vbCritical);
            return;
        }
        if (!auto_pan->isChecked()) {
            auto_pan->setChecked(true);
            auto_pan_Click();
        }
        z.play_aktiv = 1;
        play_speed->show();
        play_stat->clear();
        set_back_color(play_stat, app::state().liste_farbe);
        play_stat->show();
        knopf_text(play, txt_play_stop);
        // The photo display ends a playback it stops with the caption back to Play.
        foto_betrachter().play_beendet = [this] { knopf_text(play, txt_play); };

        PlayAnzeige anzeige;
        anzeige.status = [this](const std::string& t) { play_stat->setText(platform::to_qstring(t)); };
        anzeige.pause_zeigen = pause_label_zeigen;
        anzeige.pause_weg = pause_label_weg;
        anzeige.fotos = [](int32_t i, float x, float y) { foto_zeigen(i, zeich_masse::px_x(x), zeich_masse::px_y(y)); };
        PlayLauf lauf(std::move(anzeige), [this] { return play_tempo; });
        lauf.starten();
        while (z.play_aktiv == 1 && z.track_edit_aktiv) {
            if (!lauf.schritt()) break;
        }
        lauf.ausklingen();
        zurueck();
    } catch (const std::exception& e) {
        // The playback ends with its state, the caption and the pause label back to idle,
        // so that the next press of Play starts a new one.
        platform::report_error(e, "play_click");
        pause_label_weg();
        zurueck();
    }
}

} // namespace ui

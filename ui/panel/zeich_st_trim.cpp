/*
 * Trims the loaded track in five category passes, either removing all candidates of a category at
 * once or showing them one by one for a decision. trim_oeffnen resets the search, and the buttons
 * lead through Trim_ok_Click into lauf, which works until it needs an answer and then returns; the
 * next click resumes from suche, trim_gefunden and trim_zaehler. Because lauf lets events through
 * while it works, each run takes a number from lauf_nr and gives up when a newer one has started.
 * After the last pass fertig updates the drawing and the values, and schliessen hides the panel.
 * trim_installieren offers the entry points to the other panel code.
 */
#include "ui/panel/zeich_st_trim.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <string>

#include "app/draw_settings.h"
#include "app/helpers.h"
#include "app/ini.h"
#include "app/restxt.h"
#include "app/state.h"
#include "draw/auswert.h"
#include "draw/current_point.h"
#include "draw/projektion.h"
#include "draw/track_marken.h"
#include "draw/track_values.h"
#include "draw/trackpoints.h"
#include "draw/zeich_auftrag.h"
#include "geo/state.h"
#include "model/save_commands.h"
#include "model/standins.h"
#include "model/waypoints.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/number.h"
#include "platform/text.h"
#include "ui/base/translation.h"
#include "ui/base/twips.h"
#include "ui/drawing/zeich.h"
#include "ui/drawing/zeich_navi.h"
#include "ui/panel/zeich_st.h"
#include "ui/panel/zeich_st_bau.h"

namespace ui {

namespace {

constexpr int txt_kat = 4686;       // 4686 .. 4690, the category boxes
constexpr int txt_punkt = 4691;     // "Point # of #"
constexpr int txt_punkte = 5524;    // "Points: #"
constexpr int txt_entfernt = 4810;  // "# points removed."
constexpr int txt_punkt_entfernt = 10170; // "1 point removed."
constexpr uint32_t gelb = 0x00FFFF; // RGB 255, 255, 0
// The colour values hold blue, green and red from the high byte to the low one, so this is red
// 255, green 255, blue 192.
constexpr uint32_t hellgelb = 0xC0FFFF;

QString txt(int nr) { return platform::to_qstring(app::res_txt(nr)); }

// Passes the mouse movements over a widget on.
class MausBewegung : public QObject {
public:
    // The watched widget is the parent and deletes this object with itself, so the creator keeps
    // no pointer. Tracking is switched on because Qt otherwise reports movements only while a
    // button is held.
    MausBewegung(QWidget* w, std::function<void()> f) : QObject(w), f_(std::move(f)) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::MouseMove) f_();
        // The event is passed on rather than consumed, so the widget still handles it as usual.
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> f_;
};

// A box corner rounded to whole semicircles (halves to even), kept within the positions.
int32_t ecke(double v, double grenze) {
    // The value is limited before rounding and again before the cast, as converting a double
    // outside the 32 bit range is undefined. A latitude of 1073741800 plus 100 ends at 1073741824,
    // the pole.
    const double r = platform::round_half_even(std::clamp(v, -grenze, grenze));
    return static_cast<int32_t>(std::clamp(r, -2147483648.0, 2147483647.0));
}
constexpr double lat_grenze = 1073741824.0;   // 90 degrees
constexpr double lon_grenze = 2147483647.0;   // 180 degrees

// The view box around point p with half the span d (latitude, longitude) on each side.
void box_um(int32_t p, double dlat, double dlon) {
    // p is used as an index without a test; both callers make sure that points are loaded and pass
    // the current point.
    const draw::trackp_rec& t = draw::state().trackp[static_cast<size_t>(p)];
    geo::GeoState& g = geo::state();
    // A box that reaches over a pole or the 180 degree line is cut off there, not wrapped round,
    // so the point is then no longer in its middle.
    g.box_min.lat = ecke(static_cast<double>(t.lat) - dlat, lat_grenze);
    g.box_min.lon = ecke(static_cast<double>(t.lon) - dlon, lon_grenze);
    g.box_max.lat = ecke(static_cast<double>(t.lat) + dlat, lat_grenze);
    g.box_max.lon = ecke(static_cast<double>(t.lon) + dlon, lon_grenze);
}

int32_t zeit(int32_t i) { return draw::state().trackp[static_cast<size_t>(i)].time; }

// A time difference as the duration text (with seconds), kept within the counter.
std::string dauer(int64_t sek) {
    return app::duration_text(static_cast<int32_t>(std::clamp<int64_t>(sek, INT32_MIN, INT32_MAX)), true);
}

} // namespace

ZeichStTrim::ZeichStTrim(zeich_st& panel) : p_(panel) { bauen(); }

void ZeichStTrim::bauen() {
    QGroupBox* t = p_.TrimT;
    trim_farbe = hellgelb;
    for (int i = 0; i < 5; ++i) {
        trim_kat_o[i] = neu<QCheckBox>(t, "trim_kat_o", 120, 240 + i * 240, 4632, 240, i);
        set_tag(trim_kat_o[i], std::to_string(txt_kat + i));
        set_back_color(trim_kat_o[i], trim_farbe);
        // A check box fills its background from the button role; the boxes show their colour.
        trim_kat_o[i]->setBackgroundRole(QPalette::Window);
    }
    progress = neu<QWidget>(t, "progress", 120, 1440, 4632, 132);
    set_back_color(progress, 0xFF0000);  // blue
    progress->hide();
    Trim_man = neu<QCheckBox>(t, "Trim_man", 120, 1620, 2400, 255);
    set_tag(Trim_man, "4697");
    set_back_color(Trim_man, trim_farbe);
    Trim_man->setBackgroundRole(QPalette::Window);
    Trim_ok[0] = neu<QPushButton>(t, "Trim_ok", 120, 1920, 1095, 375, 0);
    set_tag(Trim_ok[0], "4698");
    // Buttons 0 (start) and 3 (accept) share one place, so only one of them may be visible at a
    // time.
    Trim_ok[3] = neu<QPushButton>(t, "Trim_ok", 120, 1920, 1095, 375, 3);
    set_tag(Trim_ok[3], "30");
    Trim_abbr = neu<QPushButton>(t, "Trim_abbr", 1320, 1920, 1095, 375);
    set_tag(Trim_abbr, "2350");
    trim_msg = neu<QLabel>(t, "trim_msg", 2520, 1980, 2232, 255);
    trim_msg->setTextFormat(Qt::PlainText);
    set_tag(trim_msg, "");

    Trim_Frame1 = neu<QGroupBox>(t, "Trim_Frame1", 120, 1560, 4632, 1620);
    set_tag(Trim_Frame1, "4691");
    set_back_color(Trim_Frame1, trim_farbe);
    // The number is the index that Trim_ok_Click receives: 1 acts on the shown candidate, 2 acts
    // on it and on the rest of its category without asking, 4 skips it. Index 3 is missing here
    // because it lies outside this frame.
    const std::array<std::pair<int, const char*>, 3> knoepfe{{{1, "4700"}, {2, "4702"}, {4, "4701"}}};
    for (int k = 0; k < 3; ++k) {
        const int i = knoepfe[k].first;
        Trim_ok[i] = neu<QPushButton>(Trim_Frame1, "Trim_ok", 120 + k * 1140, 360, 1020, 375, i);
        set_tag(Trim_ok[i], knoepfe[k].second);
    }
    const std::array<const char*, 3> pfeile{"<", ">", "|"};
    // The third button, which returns to the candidate, stands between the two arrows: 120, 540
    // and 960 from the left.
    const std::array<double, 3> pfeil_links{120, 960, 540};
    for (int i = 0; i < 3; ++i) {
        Trim_trackp[i] = neu<QPushButton>(Trim_Frame1, "Trim_trackp", pfeil_links[i], 840, 375, 375, i);
        Trim_trackp[i]->setText(QString::fromLatin1(pfeile[i]));
        set_tag(Trim_trackp[i], "");
    }
    Trim_Label1 = neu<QLabel>(Trim_Frame1, "Trim_Label1", 1440, 900, 3072, 255);
    set_tag(Trim_Label1, "4695");
    set_back_color(Trim_Label1, gelb);
    // The label has its yellow from the start but shows it only while the fill is on.
    // Trim_trackp_Click switches that with the position of the shown point.
    Trim_Label1->setAutoFillBackground(false);
    for (int i = 0; i < 2; ++i) {
        Trim_zoom[i] = neu<QPushButton>(Trim_Frame1, "Trim_zoom", 120 + i * 1320, 1215, 1200, 330, i);
        set_tag(Trim_zoom[i], std::to_string(4693 + i));
    }
    Trim_Frame1->hide();
    Trim_ok[3]->hide();
    // The cancel button was created before the frame and is its sibling, so without this it would
    // lie hidden beneath the frame.
    Trim_abbr->raise();

    // The panel is the context object of the connections, so Qt ends them when the panel is
    // destroyed.
    for (int i : {0, 1, 2, 3, 4})
        QObject::connect(Trim_ok[i], &QPushButton::clicked, &p_, [this, i] { Trim_ok_Click(i); });
    QObject::connect(Trim_abbr, &QPushButton::clicked, &p_, [this] { Trim_abbr_Click(); });
    for (int i = 0; i < 3; ++i)
        QObject::connect(Trim_trackp[i], &QPushButton::clicked, &p_, [this, i] { Trim_trackp_Click(i); });
    for (int i = 0; i < 2; ++i)
        QObject::connect(Trim_zoom[i], &QPushButton::clicked, &p_, [this, i] { Trim_zoom_Click(i); });
    new MausBewegung(Trim_Frame1, [this] { Trim_Frame1_MouseMove(0, 0, 0, 0); });
}

// Takes twips, converts them to pixels and raises the button again, since its place may lie over
// the candidate frame.
void ZeichStTrim::abbr_setzen(double links, double oben) {
    Trim_abbr->move(px_from_twips(Trim_abbr, links), px_from_twips(Trim_abbr, oben));
    Trim_abbr->raise();
}

void ZeichStTrim::trim_oeffnen() {
    app::AppState& a = app::state();
    const draw::DrawState& d = draw::state();
    p_.TrimT->show();
    p_.TrimT->raise();
    a.zeich_einst.trim_aktiv = true;
    // With no category yet and the position on the last point, the first step in lauf runs over
    // the end and so picks the first checked category.
    suche.kat = -1;
    suche.akt = d.trackp_max;
    // Points before trim_von are not searched, which confines trimming to newly read points. A
    // negative value means the whole track.
    suche.start = std::max<int32_t>(p_.trim_von, 0);
    trim_max_start = d.trackp_max;
    trim_gefunden = 0;
    // No category has the number -1, so every category asks again until button 2 is pressed.
    trim_alle_kat = -1;
    Trim_ok[0]->show();
    standard_setzen(Trim_ok[0]);
    Trim_ok[0]->setFocus();
    abbr_setzen(1320, twips_from_px(Trim_ok[0], Trim_ok[0]->y()));
    Trim_ok[3]->hide();
    Trim_Frame1->hide();
    Trim_man->show();
    trim_msg->clear();
    progress->hide();
    std::string werte = app::ini_read(a.profil, "Trim");
    const bool gespeichert = !werte.empty();
    for (int i = 0; i < 5; ++i) {
        trim_kat_o[i]->setText(txt(txt_kat + i));
        set_back_color(trim_kat_o[i], trim_farbe);
        // Each get_token takes one mark off the text, so it has to run for every box in order: "1
        // 0 0 1 0 " checks boxes 0 and 3. Without a stored text the boxes keep their state.
        if (gespeichert) trim_kat_o[i]->setChecked(platform::Val(app::get_token(werte, " ")) == 1);
    }
}

void ZeichStTrim::standard_setzen(QPushButton* b) {
    // Leaves one button as the default and remembers it for eingabe_taste, so both must be changed
    // together through this method.
    for (QPushButton* k : Trim_ok) k->setDefault(k == b);
    standard_ = b;
}

// Clicks the current default button and returns true. False means the key was not used, because
// the panel is hidden or the button is hidden or disabled, as during a redraw.
bool ZeichStTrim::eingabe_taste() {
    if (!p_.TrimT->isVisible() || !standard_ || !standard_->isVisible() || !standard_->isEnabled()) return false;
    standard_->click();
    return true;
}

void ZeichStTrim::trim_knoepfe(bool automatisch) {
    // An automatic run must not stop for questions, so manual mode is switched off. Ending it
    // brings the cancel button back but leaves manual mode off.
    if (automatisch) {
        Trim_man->setChecked(false);
        Trim_abbr->hide();
    } else {
        Trim_abbr->show();
    }
}

// Handling events can let another button click start a new lauf inside the current one. False
// tells the caller that its run has been overtaken and must return without touching the search any
// further.
bool ZeichStTrim::ereignisse(uint64_t nr) {
    platform::DoEvents();
    return lauf_nr == nr;
}

void ZeichStTrim::Trim_ok_Click(int index) {
    try {
        lauf(index);
    } catch (const std::exception& e) {
        platform::report_error(e, "Trim_ok_Click");
    }
}

void ZeichStTrim::schliessen(bool speichern) {
    app::AppState& a = app::state();
    a.zeich_einst.trim_aktiv = false;
    p_.TrimT->hide();
    p_.OK[0]->setFocus();
    if (speichern) {
        std::string werte;
        // Writes one mark and a space for each box, in the order in which trim_oeffnen reads them
        // back.
        for (QCheckBox* b : trim_kat_o) werte += b->isChecked() ? "1 " : "0 ";
        app::ini_write(a.profil, "Trim", werte);
    }
    if (p_.trim_panel_auto != 0) {
        // Reset before the call, so that nothing reached from it finds the mark still set.
        p_.trim_panel_auto = 0;
        if (zeich_st_nachbarn().schliess_pu_Click) zeich_st_nachbarn().schliess_pu_Click();
    }
}

void ZeichStTrim::lauf(int index) {
    app::AppState& a = app::state();
    draw::DrawState& d = draw::state();
    // "OK" also accepts a trim that removed every point.
    if (d.trackp_max < 0 && index != 3) return;
    if (index == 3) {
        schliessen(true);
        if (!p_.ausw_sel[0]->isChecked()) {
            // setChecked does not emit the clicked signal, so the handler is called directly.
            p_.ausw_sel[0]->setChecked(true);
            p_.ausw_sel_Click(0);
        }
        return;
    }
    // The new number makes any run still waiting further down the stack stop at its next check.
    const uint64_t nr = ++lauf_nr;
    if (index == 0) {
        Trim_ok[0]->hide();
        // Only the start button clears the counters; the other buttons continue a search whose
        // totals go on growing.
        trim_zaehler = {};
    } else if (index == 2) {
        trim_alle_kat = suche.kat;
    } else if (index == 4) {
        trim_gefunden = 0;
        // Skipping passes over the whole candidate, and the loop then adds one more. For a
        // candidate from 10 to 14 the next point tested is 15 after a standstill and 16 in the
        // positions category.
        if (suche.kat == draw::trim_stillstand && suche.bis > suche.akt) suche.akt = suche.bis;
        if (suche.kat == draw::trim_positionen) suche.akt = suche.bis + 1;
    }
    model::HourglassPointer sanduhr;
    if (!ereignisse(nr)) return;
    double t0 = -1e300;  // no progress shown yet in this click
    // A candidate left waiting by an earlier click is dealt with before the search goes on. Button
    // 4 has just cleared it, so skipping goes straight to the next point.
    bool handeln = trim_gefunden != 0;
    for (;;) {
        if (!handeln) {
            // The next point, or the next chosen category from the first point.
            if (++suche.akt > d.trackp_max) {
                suche.akt = suche.start;
                t0 = platform::Timer();
                progress->hide();
                p_.TrimT->repaint();
                do {
                    // Takes the colour off the finished category and moves to the next checked
                    // one. With only boxes 1 and 3 checked, kat goes from -1 to 1, then to 3, then
                    // to 5. The break at 5 comes before the loop condition could use it as an
                    // index.
                    if (suche.kat >= 0 && suche.kat <= 4) set_back_color(trim_kat_o[suche.kat], trim_farbe);
                    if (++suche.kat > 4) break;
                    set_back_color(trim_kat_o[suche.kat], gelb);
                } while (!trim_kat_o[suche.kat]->isChecked());
                // A pass that asks nothing takes all its candidates in one sweep over the points.
                if (suche.kat <= 4 && !Trim_man->isChecked() && a.zeich_einst.trim_aktiv &&
                    suche.start <= d.trackp_max) {
                    draw::trim_automatisch(suche.kat, suche.start, trim_zaehler);
                    // Set to the last point as it is after the removal, so that the next step runs
                    // over the end and picks the next category.
                    suche.akt = d.trackp_max;
                    trim_gefunden = 0;
                    pass_fertig();
                    if (!ereignisse(nr)) return;
                    continue;
                }
            }
            const double jetzt = platform::Timer();
            // The bar is renewed about once a second, and this is also where waiting clicks are
            // let in, so a cancel can take effect during a long search.
            if (jetzt - t0 > 1) {
                t0 = jetzt;
                // Point 250 with a last index of 1000 fills a quarter of the width. A track with a
                // single point would divide by zero and counts as complete.
                const double anteil = d.trackp_max > 0 ? static_cast<double>(suche.akt) / d.trackp_max : 1.0;
                progress->resize(static_cast<int>(trim_kat_o[0]->width() * std::clamp(anteil, 0.0, 1.0)),
                                 progress->height());
                progress->show();
                if (!ereignisse(nr)) return;
            }
            if (suche.kat > 4) {
                fertig();
                return;
            }
            // Closing the panel clears trim_aktiv, and a run that is still going ends here.
            if (!a.zeich_einst.trim_aktiv) return;
            // A pass that starts beyond the last point (nothing new was read) has nothing to test.
            if (suche.akt > d.trackp_max) {
                pass_fertig();
                continue;
            }
            trim_gefunden = draw::trim_punkte_suchen(suche);
            if (trim_gefunden != 0) {
                // Returning leaves trim_gefunden set, and the next click on a button of the frame
                // finds the candidate there.
                if (suche.kat != trim_alle_kat && Trim_man->isChecked()) {
                    kandidat_zeigen();
                    return;
                }
                handeln = true;
            }
        }
        if (handeln) {
            handeln = false;
            aktion();
            // The preview in aktion lets events through, so a newer run or a cancel may have come
            // meanwhile.
            if (lauf_nr != nr || !a.zeich_einst.trim_aktiv) return;
        }
        if (suche.akt >= d.trackp_max) pass_fertig();
    }
}

void ZeichStTrim::vorschau(int32_t von, int32_t bis) {
    const int32_t max = draw::state().trackp_max;
    // Callers may ask for points beyond either end. The range is cut to the track, and if nothing
    // is left only the mark is refreshed.
    von = std::max<int32_t>(von, 0);
    bis = std::min(bis, max);
    if (von <= bis) draw::zeich_bereich_auftrag(3, von, bis);
    draw::mark_zeigen(-1);
}

void ZeichStTrim::aktion() {
    const uint64_t nr = lauf_nr;
    // Kept as they were before the removal, because the preview needs the old range together with
    // the position that suche holds afterwards.
    const int32_t kat = suche.kat, i = suche.akt, j = suche.bis;
    const bool zeigen = kat != trim_alle_kat && Trim_man->isChecked() && app::state().zeich_einst.zeich_status != 0;
    const int32_t max = draw::state().trackp_max;
    if (zeigen && (kat == draw::trim_stillstand || kat == draw::trim_positionen)) {
        // The part is drawn before the removal, while its points still exist, with one neighbour
        // on each side: for 10 to 14 that is 9 to 15, cut at the ends of the track.
        const int32_t von = std::max<int32_t>(i - 1, 0), bis = std::min(std::max(i, j) + 1, max);
        if (von <= bis) draw::zeich_bereich_auftrag(2, von, bis);
    }
    draw::trim_kandidat_entfernen(suche, trim_zaehler);
    // Acted on: a click that arrives during the preview finds no candidate waiting.
    trim_gefunden = 0;
    // No preview is drawn for repeated points and heights, nor in a run that does not ask.
    if (!zeigen || kat == draw::trim_wiederholt || kat == draw::trim_hoehen) return;
    if (kat == draw::trim_segmente) vorschau(i - 1, i + 1);
    else vorschau(suche.akt - 2, std::max(i, j) + 3);
    // The short pause leaves the preview visible before the search goes on. A run that has been
    // overtaken does not wait.
    if (!ereignisse(nr)) return;
    platform::Sleep(500);
}

void ZeichStTrim::pass_fertig() {
    const int32_t k = suche.kat;
    // Before the first pass kat is -1 and after the last it is 5; neither has a box to label.
    if (k < 0 || k > 4) return;
    std::string s;
    // Category k counts in slot k + 1, so category 4 reads slot 5. Standstill also has slot 0,
    // shown before the slash.
    if (k == draw::trim_stillstand)
        s = app::res_txt(txt_kat + k) + " (" + std::to_string(trim_zaehler[0]) + "/" + std::to_string(trim_zaehler[3]) + ")";
    else
        s = app::res_txt(txt_kat + k) + " (" + std::to_string(trim_zaehler[static_cast<size_t>(k) + 1]) + ")";
    trim_kat_o[k]->setText(platform::to_qstring(s));
}

void ZeichStTrim::fertig() {
    app::AppState& a = app::state();
    draw::DrawState& d = draw::state();
    // The difference of the last indices is the number of points removed: 999 at the start and 949
    // now give 50.
    trim_msg->setText(platform::to_qstring(app::res_txt_anzahl(int64_t{trim_max_start} - d.trackp_max, txt_punkt_entfernt, txt_entfernt)));
    // Accept takes the place of start, so the next confirmation closes the panel instead of
    // starting another search.
    Trim_ok[0]->hide();
    Trim_ok[3]->show();
    standard_setzen(Trim_ok[3]);
    Trim_ok[3]->setFocus();
    Trim_Frame1->hide();
    Trim_man->show();
    progress->hide();
    abbr_setzen(1320, twips_from_px(Trim_ok[3], Trim_ok[3]->y()));
    // Cleared segment marks and new segment breaks are changes too, not only removed points.
    if (trim_max_start != d.trackp_max || trim_zaehler[0] > 0 || trim_zaehler[2] > 0)
        model::save_state().track_geaendert = true;
    draw::track_kumulieren();
    // Removal shifts the later points, so a marked range from before would now cover different
    // ones. It is cleared before the evaluation and the redraw.
    a.mark_von = a.mark_bis = -1;
    draw::auswert();
    if (a.zeich_einst.zeich_status != 0) draw::zeich_auftrag(0);
    platform::DoEvents();
    model::form_front_delayed(0, 0);
    model::form_front_delayed("zeich_st", 0.5);
}

void ZeichStTrim::kandidat_zeigen() {
    app::AppState& a = app::state();
    const draw::DrawState& d = draw::state();
    const int32_t i = suche.akt, j = suche.bis;
    Trim_Frame1->show();
    Trim_man->hide();
    // In twips this puts the cancel button beside the row in the frame: the row's top is 1560 +
    // 360 = 1920, and its last button ends at 120 + 2400 + 1020 = 3540.
    abbr_setzen(3600, 1920);
    // Indices count from 0 and the title from 1, so index 10 with a last index of 99 reads as
    // point 11 of 100.
    std::string titel = app::res_txt(txt_punkt, i + 1, d.trackp_max + 1);
    if (suche.kat == draw::trim_stillstand) {
        // A range from 10 to 14 counts as 5 points. The times are subtracted in 64 bits, as the
        // difference of two 32 bit values can overflow.
        if (j >= i)
            titel += " (" + app::res_txt(txt_punkte, j - i + 1) + "," +
                     dauer(static_cast<int64_t>(zeit(j)) - zeit(i)) + ")";
        else if (i > 0)  // a pause: the gap before the point
            titel += " (" + app::res_txt(txt_trim_pause, dauer(static_cast<int64_t>(zeit(i)) - zeit(i - 1))) + ")";
    }
    Trim_Frame1->setTitle(platform::to_qstring(titel));
    Trim_ok[0]->hide();
    standard_setzen(Trim_ok[1]);
    Trim_ok[1]->setFocus();
    Trim_Label1->setAutoFillBackground(false);
    for (QPushButton* z : Trim_zoom) z->setEnabled(a.zeich_einst.zeich_status != 0);
    // A range of several points is also marked and evaluated. A single point or a pause clears the
    // mark, so that none remains from the candidate before.
    if (suche.kat == draw::trim_stillstand && j > i) {
        draw::zeich_bereich_auftrag(-1, i, j);
        a.mark_von = i;
        a.mark_bis = j;
        draw::auswert();
    } else {
        a.mark_von = a.mark_bis = -1;
    }
    int32_t kopie = i;
    draw::trackp_akt_setzen(kopie);
    trim_punkt_zeigen();
}

void ZeichStTrim::Trim_abbr_Click() {
    try {
        if (zeich_st_nachbarn().track_loeschen) zeich_st_nachbarn().track_loeschen(15);
        // An empty track closes the panel without storing the categories.
        schliessen(draw::state().trackp_max >= 0);
    } catch (const std::exception& e) {
        platform::report_error(e, "Trim_abbr_Click");
        // Closes the panel even when cancelling failed halfway, so that a run still in progress
        // stops at its next check.
        app::state().zeich_einst.trim_aktiv = false;
        p_.TrimT->hide();
    }
}

void ZeichStTrim::Trim_trackp_Click(int index) {
    const draw::DrawState& d = draw::state();
    if (d.trackp_max < 0 || index < 0 || index > 2) return;
    // The candidate's last point (a pause candidate is its point alone).
    int32_t e = suche.akt;
    if (suche.kat == draw::trim_stillstand || suche.kat == draw::trim_positionen) e = std::max(suche.bis, suche.akt);
    const int32_t jetzt = draw::trackp_akt();
    draw::trackp_akt_setzen(index == 0 ? jetzt - 1 : index == 1 ? jetzt + 1 : suche.akt);
    // Read back instead of reusing the requested number, so that the title and the colour follow
    // the point really in force after a step at either end.
    const int32_t p = draw::trackp_akt();
    // Yellow warns that the shown point is not part of the candidate: for 10 to 14 it appears at 9
    // and at 15.
    Trim_Label1->setAutoFillBackground(p < suche.akt || p > e);
    Trim_Label1->update();
    Trim_Frame1->setTitle(platform::to_qstring(app::res_txt(txt_punkt, p + 1, d.trackp_max + 1)));
    trim_punkt_zeigen();
    draw::auswert();
}

void ZeichStTrim::Trim_zoom_Click(int index) {
    const draw::DrawState& d = draw::state();
    if (d.trackp_max < 0 || index < 0 || index > 1) return;
    massstab_waehlen(2);
    geo::pos_rec span;
    draw::bild_ausdehnung(span);
    // The part is applied to each side of the point, so a quarter of the span gives a box half as
    // wide as the picture, and the full span one twice as wide. A width of 400 becomes 200 or 800.
    const double teil = index == 0 ? 4.0 : 1.0;
    box_um(draw::trackp_akt(), span.lat / teil, span.lon / teil);
    draw::zeich_auftrag(0);
}

void ZeichStTrim::Trim_Frame1_MouseMove(int, int, double, double) { p_.Form_MouseMove(0, 0, 0, 0); }

void ZeichStTrim::trim_punkt_zeigen() {
    const app::DrawSettings& z = app::state().zeich_einst;
    const draw::DrawState& d = draw::state();
    if (z.zeich_status == 0 || d.trackp_max < 0) return;
    const draw::Zeichnung& zn = d.zeichnung;
    float x = draw::nicht_zeichenbar, y = draw::nicht_zeichenbar;
    draw::trackp_xy(draw::trackp_akt(), x, y);
    // The position becomes a fraction of the inner drawing area. With a left margin of 50 and a
    // width of 1000, x = 100 gives 0.05, which is too close to the edge, so the view moves.
    const float fx = (x - zn.rand_links) / zn.innen_breite;
    const float fy = (y - zn.rand_oben) / zn.innen_hoehe;
    if (fx >= 0.1f && fx <= 0.9f && fy >= 0.1f && fy <= 0.9f) return;
    geo::pos_rec span;
    draw::bild_ausdehnung(span);
    // Half the span on each side keeps the scale and puts the point in the middle.
    box_um(draw::trackp_akt(), span.lat / 2.0, span.lon / 2.0);
    massstab_waehlen(2);
    // Disabled during the redraw, so that neither a click nor eingabe_taste can use these two
    // buttons meanwhile. Disabling also takes the focus away, hence default and focus are set
    // again afterwards.
    Trim_ok[1]->setEnabled(false);
    Trim_ok[4]->setEnabled(false);
    if (zeich_vorhanden()) zeich_fenster().raise();
    draw::zeich_auftrag(0);
    Trim_ok[1]->setEnabled(true);
    Trim_ok[4]->setEnabled(true);
    standard_setzen(Trim_ok[1]);
    Trim_ok[1]->setFocus();
}

} // namespace ui

namespace ui {

void zeich_st::trim_bauen() {
    trim_ = std::make_shared<ZeichStTrim>(*this);
}

// trim_bauen must have run before, since the pointer is followed without a test.
ZeichStTrim& zeich_st::trim() { return *trim_; }

void trim_installieren() {
    // The handlers look the panel up at each call instead of keeping a pointer, so they may stay
    // installed without a panel and then do nothing. trim_aktiv needs only the shared settings.
    ZeichStNachbarn& n = zeich_st_nachbarn();
    n.Trim_ok_Click = [](int16_t i) {
        if (zeich_st_vorhanden()) zeich_st_fenster().trim().Trim_ok_Click(i);
    };
    n.trim_aktiv = [] { return app::state().zeich_einst.trim_aktiv; };
    n.trim_knoepfe = [](bool automatisch) {
        if (zeich_st_vorhanden()) zeich_st_fenster().trim().trim_knoepfe(automatisch);
    };
    n.trim_oeffnen = [] {
        if (zeich_st_vorhanden()) zeich_st_fenster().trim().trim_oeffnen();
    };
}

} // namespace ui

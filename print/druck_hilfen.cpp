/*
 * Holds the printing state in one static object and chooses, creates and uses the current printer.
 * Printers are addressed by their index in a list that ends with the PDF entry, and the first use
 * without a choice takes the default one. Texts and legends go to the drawing window or the
 * printer depending on a target value, where 0 is the window. The page check runs the printer
 * choice first and then tests the page size; the scroll bar values are derived from the sheet
 * position.
 */
#include "print/druck_hilfen.h"

#include <QPrinterInfo>

#include <exception>

#include "app/restxt.h"
#include "platform/boxes.h"
#include "platform/number.h"
#include "platform/text.h"

namespace print {

namespace {

// Empty until a replacement list is set; an empty function means that Qt's printers are listed. It
// lives outside PrintState, so reset_state leaves it in place.
SammlungFn& sammlung_fn() {
    static SammlungFn fn;
    return fn;
}

DruckerFabrik& fabrik_fn() {
    static DruckerFabrik fn;
    return fn;
}

std::vector<std::string> qt_drucker_namen() {
    std::vector<std::string> namen;
    for (const QString& n : QPrinterInfo::availablePrinterNames())
        namen.push_back(platform::from_qstring(n));
    return namen;
}

std::unique_ptr<Drucker> neuer_drucker(const std::string& name, bool pdf) {
    if (fabrik_fn()) return fabrik_fn()(name, pdf);
    // The PDF entry starts without a file; the printer choice dialog asks for one.
    return std::make_unique<QtDrucker>(name, pdf);
}

// A step of druck_textbox: a failure skips only that step.
template <typename F> void schritt(F&& f) {
    try {
        f();
    } catch (const std::exception&) {
    }
}

} // namespace

PrintState& state() {
    static PrintState s;
    return s;
}

void reset_state() {
    // The current printer goes with the old state, so a reference obtained from drucker() must not
    // be used afterwards.
    state() = PrintState{};
}

std::string pdf_eintrag_name() {
    return app::res_txt(txt_pdf_eintrag);
}

std::vector<std::string> drucker_sammlung() {
    std::vector<std::string> namen = sammlung_fn() ? sammlung_fn()() : qt_drucker_namen();
    // The PDF entry has to be last: standard_drucker_index and drucker_waehlen recognise it by its
    // position, not by its name.
    namen.push_back(pdf_eintrag_name());
    return namen;
}

SammlungFn set_drucker_sammlung(SammlungFn fn) {
    SammlungFn old = std::move(sammlung_fn());
    sammlung_fn() = std::move(fn);
    // The previous function is handed back so that the caller can restore it later.
    return old;
}

DruckerFabrik set_drucker_fabrik(DruckerFabrik fn) {
    DruckerFabrik old = std::move(fabrik_fn());
    fabrik_fn() = std::move(fn);
    return old;
}

int32_t standard_drucker_index() {
    const std::vector<std::string> namen = drucker_sammlung();
    // With a replacement list the system's default is not asked for, so the result is the PDF
    // entry.
    const std::string standard =
        sammlung_fn() ? std::string() : platform::from_qstring(QPrinterInfo::defaultPrinterName());
    // The loop leaves out the last entry, the PDF one, which is the fallback below. The list is
    // never empty, so the result is at least 0; with two printers and no match it is 2.
    for (size_t i = 0; i + 1 < namen.size(); ++i)
        if (!standard.empty() && namen[i] == standard) return static_cast<int32_t>(i);
    return static_cast<int32_t>(namen.size()) - 1;
}

void drucker_waehlen(int32_t index) {
    const std::vector<std::string> namen = drucker_sammlung();
    // An index outside the list changes nothing; the current printer stays.
    if (index < 0 || static_cast<size_t>(index) >= namen.size()) return;
    PrintState& s = state();
    // The printer that is current already keeps its settings (quality, PDF file).
    if (s.drucker && s.drucker_index == index) return;
    const bool pdf = static_cast<size_t>(index) + 1 == namen.size();
    s.drucker = neuer_drucker(namen[static_cast<size_t>(index)], pdf);
    s.drucker_index = index;
}

Drucker& drucker() {
    PrintState& s = state();
    // Creates the default printer on first use. The reference holds only until another printer is
    // chosen or set.
    if (!s.drucker) drucker_waehlen(standard_drucker_index());
    return *s.drucker;
}

void drucker_setzen(std::unique_ptr<Drucker> d, int32_t index) {
    state().drucker = std::move(d);
    // The index is stored with the object so that choosing the same index again keeps this printer
    // instead of creating a new one.
    state().drucker_index = index;
}

void druck_textbox(const std::string& text, float x, float y, int16_t& ziel, int32_t hinter,
                   bool pos_behalten) {
    PrintState& s = state();
    Ausgabe* fenster = s.zeich;
    if (ziel == 0) {
        if (!fenster) return;
        // Box and text are separate steps, so the text is still attempted when filling the box
        // fails.
        schritt([&] {
            fenster->fill_box(x, y, x + fenster->text_width(text), y + fenster->text_height(text), hinter);
        });
        schritt([&] {
            fenster->CurrentX = x;
            fenster->CurrentY = y;
            fenster->print(text, !pos_behalten);
        });
        return;
    }
    // This changes the window's box only: a white background becomes 0 there, while the printer's
    // box is filled with white whatever hinter says.
    if (hinter == 0xFFFFFF) hinter = 0;
    Drucker& d = drucker();
    // Both sizes start at 0, so if measuring fails the boxes shrink but the text is still printed.
    float b = 0, h = 0;
    schritt([&] {
        b = d.text_width(text);
        h = d.text_height(text);
    });
    // The window's box takes the size measured on the printer, so it marks the area the text
    // covers on paper.
    if (fenster) schritt([&] { fenster->fill_box(x, y, x + b, y + h, hinter); });
    schritt([&] { d.fill_box(x, y, x + b, y + h, 0xFFFFFF); });
    schritt([&] {
        d.CurrentX = x;
        d.CurrentY = y;
        if (fenster) fenster->CurrentY = y;
    });
    schritt([&] { d.set_fore_color(s.druck_farbe); });
    schritt([&] { d.print(text, !pos_behalten); });
}

bool druck_legende(const std::string& text, float x, float y, int16_t& ziel, int16_t& achse) {
    PrintState& s = state();
    // The remembered range belongs to one axis; a change of axis starts afresh, so labels of the
    // other axis do not block this one.
    if (achse != s.legende_achse) {
        s.legende_achse = achse;
        s.legende_links = s.legende_rechts = s.legende_oben = s.legende_unten = 0;
    }
    float x2 = 0, y2 = 0;
    if (ziel != 0) {
        Drucker& d = drucker();
        // On the printer a text that would stick out of the printable area is refused before
        // anything is remembered or drawn. The window has no such check.
        if (x < 0 || y < 0 || x > d.scale_width() - d.text_width(text) ||
            y > d.scale_height() - d.text_height(text))
            return false;
        // The extra blank is added to the end of the range, which keeps neighbouring labels at
        // least a blank apart.
        x2 = x + d.text_width(" " + text);
        y2 = y + d.text_height(" " + text);
    } else {
        if (!s.zeich) return false;
        x2 = x + s.zeich->text_width(" " + text);
        y2 = y + s.zeich->text_height(" " + text);
    }
    // Axis 0 compares horizontally, any other axis vertically. The text is refused when its start
    // or its end falls into the range of the last one: after 10 to 30, a text from 25 to 45 is
    // dropped and one from 31 to 50 is drawn.
    const bool ueberlappt =
        achse == 0 ? ((x >= s.legende_links && x <= s.legende_rechts) ||
                      (x2 >= s.legende_links && x2 <= s.legende_rechts))
                   : ((y >= s.legende_oben && y <= s.legende_unten) ||
                      (y2 >= s.legende_oben && y2 <= s.legende_unten));
    if (ueberlappt) return false;
    // Only the label just accepted is remembered; a refused one leaves the range as it was.
    if (achse == 0) {
        s.legende_links = x;
        s.legende_rechts = x2;
    } else {
        s.legende_oben = y;
        s.legende_unten = y2;
    }
    druck_textbox(text, x, y, ziel, 0xFFFFFF, false);
    return true;
}

bool drucker_pruefen(int16_t& quer) {
    try {
        PrintState& s = state();
        // Without a choice function nothing counts as chosen, and the result is false.
        const bool gewaehlt = s.selprinter_zeigen && s.selprinter_zeigen();
        // Without a chosen printer nothing is printed: the page is not checked either.
        if (!gewaehlt) return false;
        Drucker& d = drucker();
        // The orientation must be set before the sizes are read, because width and height depend
        // on it.
        d.set_orientation(quer != 0 ? querformat : hochformat);
        const float breite = d.scale_width();
        const float hoehe = d.scale_height();
        const bool quer_seite = hoehe < breite;
        // Asks when the printer did not take the orientation or a side is under 150 units. Upright
        // 190 by 277 passes without a question; 128 by 190 asks. Cancel is the default button, and
        // OK prints anyway.
        if (quer_seite != (quer != 0) || breite < 150 || hoehe < 150) {
            const int antwort = platform::MsgBox(
                app::res_txt(4890), platform::vbOKCancel | platform::vbCritical | platform::vbDefaultButton2);
            if (antwort != platform::vbOK) return false;
        }
        return true;
    } catch (const std::exception& e) {
        // A printer that cannot be set up does not print.
        platform::MsgBox(e.what(), platform::vbCritical);
        return false;
    }
}

namespace {

void rollbalken_setzen(Rollbalken& r, std::string& num, double v, bool von_oben) {
    const int32_t w = platform::CLng(v);
    // The limits are compared in 32 bits before the value is narrowed to int16_t. Outside them the
    // bar stops at its end and the number text is cleared, since no sheet number fits that
    // position.
    if (w < r.min) {
        r.value = r.min;
        num.clear();
    } else if (w > r.max) {
        r.value = r.max;
        num.clear();
    } else {
        r.value = static_cast<int16_t>(w);
        // Ten steps make one sheet and counting starts at 1: w = 15 gives 2.5. Counted from the
        // top, max = 100 and w = 80 give 3.
        const double blatt = von_oben ? (r.max - w) / 10.0 + 1 : w / 10.0 + 1;
        num = platform::CStr(blatt);
    }
}

} // namespace

void blatt_rollbalken() {
    PrintState& s = state();
    // Stays at -1 while both bars are being set from here and returns to 0 afterwards.
    s.blatt_sync = -1;
    rollbalken_setzen(s.blatt_x, s.blatt_x_num, 10.0 * s.blatt_pos_x, false);
    // The vertical bar runs the other way, so the position is subtracted from max and von_oben
    // undoes this for the number: position 2 shows sheet 3, as it does horizontally.
    rollbalken_setzen(s.blatt_y, s.blatt_y_num, s.blatt_y.max - 10.0 * s.blatt_pos_y, true);
    s.blatt_sync = 0;
}

} // namespace print

/*
 * Collects the labels of a drawing pass in one shared list and hands them, in the order added, to
 * an installed function once two empty texts ask for it.
 */
#include "draw/zeichnung.h"

#include "draw/trackpoints.h"

namespace draw {

namespace {
BeschriftungZeichnen zeichnen_fn = nullptr;
}

void set_beschriftung_zeichnen(BeschriftungZeichnen fn) { zeichnen_fn = fn; }

void beschriftung_liste(const std::string& text1, const std::string& text2, float x, float y, int32_t wert) {
    std::vector<BeschriftungEintrag>& l = state().zeichnung.beschriftungen;
    if (text1 == "\t") {
        l.clear();
        return;
    }
    if (text1.empty() && text2.empty()) {
        if (!zeichnen_fn) return;
        // Taken out first: a placement that fails leaves no half-drawn list behind.
        std::vector<BeschriftungEintrag> eintraege;
        // Labels added during the calls below go into the emptied list, not into the one being
        // walked.
        eintraege.swap(l);
        for (const BeschriftungEintrag& e : eintraege) zeichnen_fn(e, static_cast<int16_t>(wert));
        return;
    }
    l.push_back({text1, text2, x, y, wert});
}

} // namespace draw

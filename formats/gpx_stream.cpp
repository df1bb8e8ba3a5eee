#include "formats/gpx_stream.h"

#include <algorithm>

#include "app/xml.h"
#include "platform/error.h"

namespace formats {

namespace {

constexpr size_t npos = std::string::npos;

size_t& stueck() {
    static size_t n = size_t{1} << 20;
    return n;
}

// Behind an element's close tag far enough (a billion characters) the walk takes "/>" as its
// end instead, as xml_get does.
constexpr size_t kein_slash = 1000000000;
// An element of the file shorter than this is shorter than kein_slash in its normal form too
// (which writes at most six characters for one of the file: "&quot;" for a quote).
constexpr uint64_t sicher_kurz = kein_slash / 6;

bool xml_leer(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The tag's normal form may begin with "<" name or "</" name ending there: the tag begins so
// (after "<" or "</") and the name is followed by a blank, "/", ">" or the tag's end.
bool name_vorn(std::string_view tag, std::string_view name) {
    for (size_t i : {size_t{1}, size_t{2}}) {
        if (i == 2 && (tag.size() < 2 || tag[1] != '/')) break;
        if (tag.size() < i + name.size() || tag.compare(i, name.size(), name) != 0) continue;
        const size_t e = i + name.size();
        if (e == tag.size() || tag[e] == '>' || tag[e] == '/' || xml_leer(tag[e])) return true;
    }
    return false;
}

} // namespace

void GpxStrom::stueck_setzen(size_t bytes) { stueck() = std::max<size_t>(1, bytes); }

bool GpxStrom::oeffnen(const std::string& datei) {
    name_ = datei;
    return datei_.open(datei);
}

// Reads the next piece of the file behind what is left of roh_ (the constructs before ri_
// are done and dropped). A construct longer than what is held makes the piece as long as
// that, so that a long one is read in a few steps.
bool GpxStrom::roh_lesen(size_t mindestens) {
    roh_.erase(0, ri_);
    roh_basis_ += ri_;
    ri_ = 0;
    datei_.read(roh_, std::max({stueck(), roh_.size(), mindestens}));
    if (datei_.failed()) throw platform::Error(name_ + ": File not found");
    return true;
}

// One step of the element walk (see naechstes) at a "<" of the content, r being the normal
// form from there to the end of its tag.
void GpxStrom::walk_schritt(Anfang& a, std::string_view r, uint64_t pos) {
    if (a.im.empty()) {
        // The next element. Its name: up to the first ">", or, when a blank comes before it,
        // from the first character that is no blank up to the next blank.
        const std::string_view rest = r.substr(1);
        const size_t gt = rest.find('>');
        std::string_view name;
        if (gt == npos) {
            name = {};
            a.unsicher = true; // a tag cut by the end of the file: the name runs on
        } else if (rest.substr(0, gt).find(' ') == npos) {
            name = rest.substr(0, gt);
        } else {
            const size_t b = rest.find_first_not_of(' ');
            const size_t e = b == npos ? npos : rest.find(' ', b);
            if (e == npos) a.unsicher = true;
            else name = rest.substr(b, e - b);
        }
        if (name.find('<') != npos || name.find('>') != npos) a.unsicher = true;
        if (a.unsicher || name.empty()) {
            // No element the walk goes on from ("<>" ends it).
            a.walk_ende = true;
            return;
        }
        if (name == "trk") {
            a.trk = true;
            return;
        }
        a.im.assign(name);
        a.im_von = pos;
        a.im_offen = 0;
        return;
    }
    // Inside an element: the closing tag of its name ends it once each element of its name
    // opened inside it (with attributes or without) has had its own.
    const std::string_view n = a.im;
    if (r.size() >= n.size() + 3 && r[1] == '/' && r.compare(2, n.size(), n) == 0 && r[n.size() + 2] == '>') {
        if (a.im_offen > 0) {
            --a.im_offen;
        } else {
            // Too long to vouch for where the walk ends it: what follows is left to the walk.
            if (pos - a.im_von >= sicher_kurz) a.unsicher = a.walk_ende = true;
            a.im.clear();
        }
    } else if (app::xml_opens_element(r, n)) {
        ++a.im_offen;
    }
}

void GpxStrom::tag_sehen(uint64_t pos, std::string_view tag) {
    if (tag.size() < 2) return;
    const char c = tag[1];
    if (c == 'w' && tag.size() > 4 && tag.compare(1, 3, "wpt") == 0) {
        const char d = tag[4];
        if (d == '>' || d == '/' || d == ' ' || d == '\t' || d == '\r' || d == '\n') ++wpt_tags_;
    }
    auto dahinter = [](const Stelle& s, const Stelle& auf) {
        return s.tag != auf.tag ? s.tag > auf.tag : s.off >= auf.off + 5;
    };
    // The walk needs every tag between two elements; inside one only the tags of its name.
    // It is followed only while the note can stand for it: the reader walks a file with
    // waypoints or routes anyway.
    const bool folgen = wpt_tags_ == 0;
    bool walk = false;
    for (const Anfang* a : {&mit_gt_, &mit_blank_})
        if (folgen && a->folgt() && (a->im.empty() || name_vorn(tag, a->im))) walk = true;
    // Only a tag that starts so, or holds another "<", can hold what else is looked for.
    if (!walk && c != 'g' && c != 'r' && !(c == '/' && tag.size() > 2 && tag[2] == 'g') &&
        tag.find('<', 1) == npos)
        return;
    const std::string t = app::xml_normalize_tag(tag);
    for (size_t k = t.find('<'); k != npos; k = t.find('<', k + 1)) {
        const std::string_view r = std::string_view(t).substr(k);
        const Stelle s{pos, k, tag.size(), true};
        if (r.starts_with("<gpx")) {
            if (!erstes_gpx_.da) erstes_gpx_ = s;
            if (r.size() > 4 && r[4] == '>' && !mit_gt_.auf.da) mit_gt_.auf = s;
            if (r.size() > 4 && r[4] == ' ' && !mit_blank_.auf.da) mit_blank_.auf = s;
        } else if (r.starts_with("</gpx>")) {
            if (erstes_gpx_.da && !zu_nach_erstem_.da) zu_nach_erstem_ = s;
            for (Anfang* a : {&mit_gt_, &mit_blank_})
                if (a->auf.da && !a->zu.da && dahinter(s, a->auf)) {
                    a->zu = s;
                    // An element still open: the walk takes its end from the text.
                    if (!a->trk && !a->walk_ende && !a->im.empty()) a->unsicher = true;
                }
        } else if (r.starts_with("<rte")) {
            for (Anfang* a : {&mit_gt_, &mit_blank_})
                if (a->auf.da && !a->zu.da && dahinter(s, a->auf)) a->rte = true;
        }
        for (Anfang* a : {&mit_gt_, &mit_blank_})
            if (folgen && a->folgt() && dahinter(s, a->auf)) walk_schritt(*a, r, pos);
    }
}

bool GpxStrom::pruefen() {
    const app::XmlTagScan sehen = [this](size_t p, std::string_view tag) { tag_sehen(roh_basis_ + p, tag); };
    for (;;) {
        const bool ende = datei_.at_end();
        const size_t weiter = app::xml_scan_piece(roh_, ri_, ende, sehen);
        if (ende) break;
        ri_ = weiter;
        roh_lesen(0);
    }
    if (!erstes_gpx_.da || !zu_nach_erstem_.da) return false;
    anfang_ = mit_gt_.auf.da ? &mit_gt_ : mit_blank_.auf.da ? &mit_blank_ : nullptr;
    if (!anfang_) return false;
    hat_rte_ = anfang_->rte;
    hat_trk_ = anfang_->trk;
    tracks_sicher_ = hat_trk_ || (!anfang_->unsicher && !anfang_->rte && wpt_tags_ == 0);

    // The second pass starts with the opening tag: its normal form behind "<gpx>" or
    // "<gpx " is the first text of the content.
    if (!datei_.rewind()) throw platform::Error(name_ + ": File not found");
    roh_.clear();
    roh_basis_ = 0;
    ri_ = 0;
    const Stelle& auf = anfang_->auf;
    while (roh_basis_ + roh_.size() < auf.tag + auf.laenge && !datei_.at_end()) {
        ri_ = static_cast<size_t>(std::min<uint64_t>(roh_.size(), auf.tag > roh_basis_ ? auf.tag - roh_basis_ : 0));
        roh_lesen(0);
    }
    const size_t a = static_cast<size_t>(std::min<uint64_t>(roh_.size(), auf.tag >= roh_basis_ ? auf.tag - roh_basis_ : 0));
    const size_t l = std::min(auf.laenge, roh_.size() - a);
    const std::string t = app::xml_normalize_tag(std::string_view(roh_).substr(a, l));
    const size_t von = std::min(t.size(), auf.off + 5);
    ri_ = a + l;
    const Stelle& zu = anfang_->zu;
    if (zu.da && zu.tag == auf.tag) {
        buf_ = t.substr(von, std::max(von, std::min(t.size(), zu.off)) - von);
        fertig_ = true;
    } else {
        buf_ = t.substr(von);
    }
    // An empty content counts as none.
    while (buf_.empty() && fuellen()) {
    }
    return !buf_.empty();
}

bool GpxStrom::fuellen() {
    if (fertig_) return false;
    const size_t vorher = buf_.size();
    const Stelle& zu = anfang_->zu;
    while (!fertig_ && buf_.size() == vorher) {
        const uint64_t roh_ende = roh_basis_ + roh_.size();
        if (zu.da && zu.tag + zu.laenge <= roh_ende) {
            // The last piece: the constructs before the closing tag, then its normal form up
            // to "</gpx>".
            const size_t z = static_cast<size_t>(zu.tag >= roh_basis_ ? zu.tag - roh_basis_ : 0);
            if (z >= ri_) {
                app::xml_normalize_piece(std::string_view(roh_).substr(0, z), ri_, buf_, true);
                const std::string t = app::xml_normalize_tag(std::string_view(roh_).substr(z, zu.laenge));
                buf_.append(t, 0, std::min(t.size(), zu.off));
            }
            ri_ = std::max(ri_, std::min(roh_.size(), z + zu.laenge));
            fertig_ = true;
        } else if (datei_.at_end()) {
            app::xml_normalize_piece(roh_, ri_, buf_, true);
            ri_ = roh_.size();
            fertig_ = true;
        } else {
            ri_ = app::xml_normalize_piece(roh_, ri_, buf_, false);
            roh_lesen(0);
        }
    }
    if (fertig_ && trimmen_)
        while (buf_.size() > pos_ && buf_.back() == ' ') buf_.pop_back();
    return buf_.size() > vorher;
}

// The first place of muster at or after ab, reading on while it is not found; npos when the
// content does not hold it.
size_t GpxStrom::suchen(std::string_view muster, size_t ab) {
    size_t von = ab;
    for (;;) {
        const size_t p = buf_.find(muster, von);
        if (p != npos) return p;
        if (fertig_) return npos;
        von = std::max(ab, buf_.size() >= muster.size() ? buf_.size() - muster.size() + 1 : size_t{0});
        fuellen();
    }
}

void GpxStrom::kuerzen() {
    if (pos_ < 65536 || pos_ * 2 < buf_.size()) return;
    buf_.erase(0, pos_);
    pos_ = 0;
}

// The walk of xml_get(x, "", false) on the content (see app/xml.cpp), reading on as far as
// each of its searches needs.
bool GpxStrom::naechstes(std::string_view& name, std::string_view& inhalt) {
    kuerzen();
    const size_t lt = suchen("<", pos_);
    pos_ = lt == npos ? buf_.size() : lt + 1;
    const size_t gt = suchen(">", pos_);
    const bool blank = gt != npos && std::string_view(buf_).substr(pos_, gt - pos_).find(' ') != npos;
    size_t name_von = pos_, name_len = 0;
    if (blank) {
        while (pos_ < buf_.size() && buf_[pos_] == ' ') ++pos_;
        // Blanks at the end of the content are dropped from here on.
        trimmen_ = true;
        if (fertig_)
            while (buf_.size() > pos_ && buf_.back() == ' ') buf_.pop_back();
        if (pos_ < buf_.size()) {
            size_t e = suchen(" ", pos_);
            if (e == npos) e = buf_.size();
            name_von = pos_;
            name_len = e - pos_;
            pos_ = std::min(buf_.size(), e + 1);
        }
    } else if (pos_ < buf_.size()) {
        const size_t e = gt == npos ? buf_.size() : gt;
        name_von = pos_;
        name_len = e - pos_;
        pos_ = std::min(buf_.size(), e + 1);
    }
    if (name_len == 0) return false;
    const std::string n = buf_.substr(name_von, name_len);
    const size_t base = pos_;
    const std::string close = "</" + n + ">";
    const std::string open = "<" + n + ">";
    const size_t c = suchen(close, base);
    const bool bis_close = c != npos && c - base + 1 <= kein_slash;
    const std::string_view m = bis_close ? std::string_view(close) : std::string_view("/>");
    size_t p = npos;
    if (bis_close) {
        // One pass over the tags: the elements of the same name inside it are counted off.
        uint64_t tiefe = 0;
        for (size_t q = suchen("<", base); q != npos; q = suchen("<", q + 1)) {
            // Enough of the tag to tell: its name and what follows up to its end or the next "<".
            for (size_t ab = q + n.size() + 1; !fertig_; fuellen()) {
                if (buf_.size() >= q + n.size() + 3 && buf_.find_first_of("<>", ab) != npos) break;
                ab = std::max(ab, buf_.size());
            }
            const std::string_view r = std::string_view(buf_).substr(q);
            if (r.starts_with(close)) {
                if (tiefe == 0) {
                    p = q;
                    break;
                }
                --tiefe;
            } else if (app::xml_opens_element(r, n)) {
                ++tiefe;
            }
        }
    } else {
        // Ended by "/>": an end is skipped while an opening "<name>" stands before it.
        size_t ab = base;
        for (;;) {
            p = suchen(m, ab);
            if (p == npos) break;
            if (std::string_view(buf_).substr(ab, p - ab).find(open) == npos) break;
            ab = p + 1;
        }
    }
    size_t inhalt_len;
    if (p == npos) {
        inhalt_len = buf_.size() - base;
        pos_ = buf_.size();
    } else {
        inhalt_len = p - base;
        pos_ = std::min(buf_.size(), p + m.size());
    }
    // The name stands in the text once more, right before the content.
    name = std::string_view(buf_).substr(name_von, name_len);
    inhalt = std::string_view(buf_).substr(base, inhalt_len);
    return true;
}

} // namespace formats

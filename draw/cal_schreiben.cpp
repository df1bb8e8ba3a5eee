// Writing calibration files: the text form whole, and the projection of either form (the
// folder-wide projection change).
#include <string>

#include "app/restxt.h"
#include "draw/karte_cal.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/number.h"

namespace draw {

namespace {

constexpr const char* crlf = "\r\n";
// "#: the file could not be written"
constexpr int txt_nicht_geschrieben = 10130;

std::string eine_stelle(double v) { return platform::Format(v, "0.0", '.'); }

std::string punkt_zeile(const calp_rec& p) {
    return eine_stelle(p.x) + " " + eine_stelle(p.y) + " " + std::to_string(p.pos.lat) + " " +
           std::to_string(p.pos.lon) + " " + p.text;
}

// The next line of d from a (CR LF or a lone LF ends it); false at the end of the data.
bool naechste_zeile(const std::string& d, size_t& a, std::string& z) {
    if (a >= d.size()) return false;
    size_t e = d.find('\n', a);
    if (e == std::string::npos) {
        z = d.substr(a);
        a = d.size();
    } else {
        z = d.substr(a, e - a);
        a = e + 1;
    }
    if (!z.empty() && z.back() == '\r') z.pop_back();
    return true;
}

std::string text_proj(const std::string& d, const std::string& proj, std::string& neu) {
    size_t a = 0;
    std::string z;
    if (!naechste_zeile(d, a, z) || z != cal_magie_text) return "no calibration file";
    for (int i = 2; i <= 6; ++i)
        if (!naechste_zeile(d, a, z)) return "the file ends before line 7";
    const size_t ab = a;
    std::string z7, z8, z9;
    if (!naechste_zeile(d, a, z7) || !naechste_zeile(d, a, z8)) return "the file ends before line 9";
    naechste_zeile(d, a, z9);
    neu = d.substr(0, ab) + z7 + crlf + z8 + crlf + z9 + crlf + proj + crlf;
    return "";
}

std::string binaer_proj(const std::string& d, const std::string& proj, std::string& neu) {
    if (d.size() < 72) return "the file ends before its title";
    const auto b = [&](size_t i) { return static_cast<unsigned char>(d[i]); };
    const int16_t n = static_cast<int16_t>(b(70) | (b(71) << 8));
    if (n < 0 || static_cast<size_t>(n) > d.size() - 72) return "the title length does not fit the file";
    if (proj.size() > 32767) return "the projection is too long";
    const size_t ab = 72 + static_cast<size_t>(n);
    neu = d;
    const size_t ende = ab + 2 + proj.size();
    if (neu.size() < ende) neu.resize(ende, '\0');
    neu[ab] = static_cast<char>(proj.size() & 0xFF);
    neu[ab + 1] = static_cast<char>((proj.size() >> 8) & 0xFF);
    neu.replace(ab + 2, proj.size(), proj);
    return "";
}

} // namespace

std::string cal_text(const karte_rec& m, const calp_rec (&p)[2], float dehnung, float scherung, int16_t dpi,
                     const std::string& titel, const std::string& proj, bool proj_zeile) {
    std::string s;
    s += std::string(cal_magie_text) + crlf;
    s += std::to_string(cal_version_max) + crlf;
    s += titel + crlf;
    s += std::to_string(m.width) + " " + std::to_string(m.height) + crlf;
    s += punkt_zeile(p[0]) + crlf;
    s += punkt_zeile(p[1]) + crlf;
    s += eine_stelle(dehnung) + " " + eine_stelle(scherung) + crlf;
    s += std::to_string(dpi) + crlf;
    // Each border as the classic Print writes a number: a sign place, the number and a blank,
    // then the blank of the next print zone.
    for (double b : m.border) s += platform::Str(b) + "  ";
    s += crlf;
    if (proj_zeile) s += proj + crlf;
    return s;
}

void cal_datei_schreiben(const std::string& pfad, const std::string& inhalt) {
    if (!platform::write_file_atomic(pfad, inhalt)) throw platform::Error(app::res_txt(txt_nicht_geschrieben, pfad));
}

std::string cal_proj_setzen(const std::string& pfad, const std::string& proj) {
    std::string d;
    if (!platform::read_file(pfad, d)) return "cannot be read";
    std::string neu;
    const std::string fehler = d.compare(0, 14, cal_magie_binaer) == 0 && d.size() >= 14
                                   ? binaer_proj(d, proj, neu)
                                   : text_proj(d, proj, neu);
    if (!fehler.empty()) return fehler;
    if (neu == d) return "";
    // The new content replaces the file whole, only once it is written: a write failing
    // halfway leaves the old file as it was, and a file the user may not write stays as it is.
    if (!platform::write_file_atomic(pfad, neu)) return "cannot be written";
    return "";
}

} // namespace draw

#include "geo/datum.h"

#include <cmath>

#include "app/helpers.h"
#include "app/restxt.h"
#include "geo/state.h"
#include "platform/boxes.h"
#include "platform/files.h"
#include "platform/number.h"
#include "platform/text.h"
#include "platform/textfile.h"

namespace geo {

const char* const posform_builtin[posform_builtin_anz] = {
    "hddd.ddddd\xB0",
    "hddd\xB0mm.mmm'",
    "hddd\xB0mm'ss.s\"",
    "UTM",
    "MGRS",
    "(D) Gau\xDF-Kr\xFCger",
    "(CH) Swiss Grid",
    "(F) Lambert",
    "(GB) British Grid",
    "(IRL) Irish Grid",
    "(NZ) New Zealand Grid",
};

void posform_builtin_fill() {
    auto& st = state();
    for (const char* s : posform_builtin) st.posform_liste.emplace_back(s);
}

namespace {

// WGS 84's semi-major axis and flattening, the reference of every datum line.
constexpr double wgs84_a = 6378137.0;
constexpr double wgs84_f = 1 / 298.257223563;

// The first line: the default datum of each built-in format. An older first line without
// the MGRS entry has fewer than eleven fields; MGRS then shares the default of UTM.
void vorgabe_zeile(std::string line, std::vector<std::string>& vorgabe) {
    const bool alt = app::token_count(line, ",") < posform_builtin_anz;
    for (int i = 0; i < posform_builtin_anz; ++i) {
        if (alt && i == 4)
            vorgabe[4] = vorgabe[3];
        else
            vorgabe[i] = app::get_token(line, ",");
    }
}

// The kind of a degree format: the field lower-cased, kept to three characters, padded.
std::string grad_kind(const std::string& feld) {
    std::string k = platform::LCase(platform::Trim(feld)).substr(0, 3);
    k.resize(3, ' ');
    return k;
}

// A "#" line (without its "#"): one position format of the datum file.
void format_zeile(std::string line) {
    auto& st = state();
    const std::string name = app::get_token(line, ",");
    const std::string vorgabe = app::get_token(line, ",");
    const std::string art = app::get_token(line, ",");
    auto zahl = [&line]() { return platform::Val(app::get_token(line, ",")); };

    grid_rec g;
    const char c = art.empty() ? '\0' : art[0];
    if (c == 'D') {
        g.kind = grad_kind(art);
        g.p0 = static_cast<float>(zahl());
        g.k0 = static_cast<float>(zahl());
        if (g.k0 == 0) g.k0 = 1;
    } else if (c == 'L') {
        g.kind = "L  ";
        g.p0 = static_cast<float>(zahl());
        g.p1 = static_cast<float>(zahl());
        g.sp1 = static_cast<float>(zahl());
        g.sp2 = static_cast<float>(zahl());
        g.fe = platform::CLng(zahl());
        g.fn = platform::CLng(zahl());
    } else {
        // Transverse Mercator: the third field already is the central meridian.
        g.kind = "   ";
        g.p0 = static_cast<float>(platform::Val(art));
        g.p1 = static_cast<float>(zahl());
        g.k0 = static_cast<float>(zahl());
        g.fe = platform::CLng(zahl());
        g.fn = platform::CLng(zahl());
    }
    st.grid_tab.push_back(g);
    st.posform_liste.push_back(name);
    st.datum_vorgabe.push_back(vorgabe);
}

// Any other line: one datum with its differences to WGS 84 and its shift.
void datum_zeile(std::string line) {
    auto& st = state();
    datum_rec d;
    d.name = app::get_token(line, ",");
    const double da = platform::Val(app::get_token(line, ","));
    std::string df_text = app::get_token(line, ",");
    // NAD83 written with a decimal comma: "-0,00000016" fell apart into two fields.
    if (d.name == "NAD83" && platform::Trim(df_text) == "-0")
        df_text += "." + app::get_token(line, ",");
    double df = platform::Val(df_text);
    // The flattening difference may be written multiplied by 10000.
    if (std::fabs(df) > 0.0002) df = df / 10000.0;
    d.dx = platform::CInt(platform::Val(app::get_token(line, ",")));
    d.dy = platform::CInt(platform::Val(app::get_token(line, ",")));
    d.dz = platform::CInt(platform::Val(app::get_token(line, ",")));

    const auto index = static_cast<int16_t>(st.datum_tab.size());
    if (da == 0 && df == 0 && d.dx == 0 && d.dy == 0 && d.dz == 0) st.datum_wgs84 = index;
    d.a = wgs84_a - da;
    d.f = wgs84_f - df;
    // In double throughout: single precision loses decimetres of a position at the earth's
    // radius.
    d.e2 = 2.0 * d.f - d.f * d.f;
    d.b = d.a * (1.0 - d.f);
    const double ab = d.a / d.b;
    d.e2p = ab * ab - 1.0;
    d.n = (d.a - d.b) / (d.a + d.b);
    st.datum_tab.push_back(d);
    st.datum_liste.push_back(d.name);
}

} // namespace

bool datum_datei_lesen() {
    const std::string ordner = platform::current_folder();
    const auto name = platform::find_name_nocase(ordner, "Datum.ini");
    if (!name) {
        platform::MsgBox(app::res_txt(1010, "Datum.ini", ordner) +
                             " - please follow the instructions in the file readme.txt",
                         platform::vbCritical);
        return false;
    }
    return datum_datei_lesen(app::path_join(ordner, *name));
}

bool datum_datei_lesen(const std::string& path) {
    auto& st = state();
    platform::LineReader in;
    if (!in.open(path)) {
        const std::string ordner = app::file_dir(path);
        platform::MsgBox(app::res_txt(1010, app::file_name(path), ordner) +
                             " - please follow the instructions in the file readme.txt",
                         platform::vbCritical);
        return false;
    }
    st.datum_tab.clear();
    st.grid_tab.clear();
    st.datum_wgs84 = -1;
    st.datum_vorgabe.assign(
        std::max<size_t>(st.posform_liste.size(), posform_builtin_anz), std::string());

    std::string line;
    if (in.read_line(line)) {
        vorgabe_zeile(line, st.datum_vorgabe);
        while (in.read_line(line)) {
            if (!line.empty() && line[0] == '#')
                format_zeile(line.substr(1));
            else
                datum_zeile(line);
        }
    }
    in.close();
    if (st.datum_wgs84 < 0) platform::MsgBox(app::res_txt(1020), platform::vbCritical);
    return true;
}

namespace {

// Upper case, every "-" and every blank removed.
std::string datum_norm(const std::string& s) {
    std::string r;
    for (char c : platform::UCase(s))
        if (c != '-' && c != ' ') r += c;
    return r;
}

} // namespace

void datum_select(const std::string& name, const std::string& alias) {
    auto& st = state();
    const std::string n = datum_norm(name);
    const std::string al = datum_norm(alias);
    if (!al.empty() && n.find(al) != std::string::npos) {
        st.datum = st.datum_wgs84;
        return;
    }
    size_t best = 0;
    for (size_t i = 0; i < st.datum_liste.size(); ++i) {
        const std::string e = datum_norm(st.datum_liste[i]);
        for (size_t len = e.size(); len >= 2; --len) {
            if (len <= n.size() && e.compare(0, len, n, 0, len) == 0 && len > best) {
                st.datum = static_cast<int16_t>(i);
                best = len;
                break;
            }
        }
    }
    if (best > 0) return;
    if (st.datum == st.datum_wgs84) {
        platform::MsgBox(app::res_txt(2990, name), platform::vbExclamation);
    } else {
        const std::string aktuell =
            st.datum >= 0 && static_cast<size_t>(st.datum) < st.datum_liste.size()
                ? st.datum_liste[st.datum]
                : std::string();
        if (platform::MsgBox(app::res_txt(3000, name, aktuell),
                             platform::vbYesNo + platform::vbExclamation) == platform::vbYes)
            st.datum = st.datum_wgs84;
    }
}

} // namespace geo

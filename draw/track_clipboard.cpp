/*
 * Turns track points into tab-separated clipboard text and back. tp_clip_text puts a count line
 * before the point lines and hands both to model::clip_text; on the way back tp_clip_einfuegen
 * gets the body from model::clip_check, tp_clip_parse cuts it into lines and tp_clip_lesen reads
 * each one. The field order in tp_clip_zeile and tp_clip_lesen must stay the same. Points are
 * returned as a new vector, so an error halfway leaves the track as it was.
 */
#include "draw/track_clipboard.h"

#include "model/clipboard.h"
#include "platform/error.h"
#include "platform/text.h"

namespace draw {

using model::clip_take_field;

std::string tp_clip_zeile(int32_t i) {
    const trackp_rec& p = state().trackp.at(static_cast<size_t>(i));
    const std::string t = "\t";
    return std::to_string(p.lat) + t + std::to_string(p.lon) + t + std::to_string(p.time) + t +
           std::to_string(p.alt) + t + std::to_string(p.seg_start) + t + std::to_string(p.trk_start) +
           t + model::clip_feld(platform::Trim(p.text)) + t + std::to_string(p.pulse) + "\r\n";
}

void tp_clip_lesen(trackp_rec& rec, std::string& text) {
    std::string_view s(text);
    // Filled apart and handed over at the end: a field that throws leaves rec and text unchanged.
    trackp_rec r;
    r.lat = model::clip_lat(clip_take_field(s));
    r.lon = model::clip_take_int32(s);
    r.time = model::clip_take_int32(s);
    r.alt = model::clip_take_int16(s);
    r.seg_start = model::clip_take_int16(s);
    r.trk_start = model::clip_take_int16(s);
    r.text = clip_take_field(s);
    r.pulse = model::clip_take_int16(s);
    rec = std::move(r);
    text = std::string(s);
}

std::string tp_clip_text(int32_t von, int32_t bis) {
    std::string body = std::to_string(bis - von + 1) + "\r\n";
    for (int32_t i = von; i <= bis; ++i) body += tp_clip_zeile(i);
    return model::clip_text(model::clip_kopf_track, body);
}

std::vector<trackp_rec> tp_clip_parse(const std::string& body) {
    std::string_view s(body);
    const int64_t anz = model::clip_zahl(clip_take_field(s), 1, INT32_MAX);
    std::vector<trackp_rec> out;
    // Lines are read one by one: a count larger than the text is found at the missing line.
    for (int64_t k = 0; k < anz; ++k) {
        if (s.empty()) throw platform::Error("Input past end of file");
        // The line keeps its CR and a following LF is dropped; without a CR the line runs to the
        // end of the text.
        const size_t p = s.find('\r');
        std::string line(s.substr(0, p == std::string_view::npos ? s.size() : p + 1));
        s.remove_prefix(line.size());
        if (!s.empty() && s.front() == '\n') s.remove_prefix(1);
        trackp_rec r;
        tp_clip_lesen(r, line);
        out.push_back(std::move(r));
    }
    return out;
}

std::vector<trackp_rec> tp_clip_einfuegen() {
    const std::string body = model::clip_check(model::clip_fragen + model::clip_ohne_wp);
    if (body.empty()) return {};
    try {
        return tp_clip_parse(body);
    } catch (const std::exception& e) {
        platform::report_error(e, "tp_clip_einfuegen");
        return {};
    }
}

} // namespace draw

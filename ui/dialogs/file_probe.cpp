/*
 * Reads titles and dates from files for the file dialog without loading them whole. The start of a
 * file goes into a string, and a small cursor class walks through it field by field; the title
 * functions differ only in how they reach the title. A missing magic text gives an empty result,
 * while an unreadable file or a negative length throws.
 */
#include "ui/dialogs/file_probe.h"

#include <ctime>
#include <fstream>

#include "draw/karte_cal.h"
#include "platform/error.h"
#include "platform/text.h"
#include "platform/textfile.h"

namespace ui {

namespace {

// The headers lie in the first few hundred kilobytes; the rest of a file is never read.
constexpr std::streamsize kopf_max = 256 * 1024;

std::string kopf_lesen(const std::string& pfad) {
    std::ifstream f(platform::utf8_from_cp1252(pfad), std::ios::binary);
    if (!f) throw platform::Error("File not found: " + pfad);
    std::string data(static_cast<size_t>(kopf_max), '\0');
    f.read(data.data(), kopf_max);
    // Trimmed to what was really read, so that a short file ends at its true end and not in
    // padding.
    data.resize(static_cast<size_t>(f.gcount()));
    return data;
}

// Reads little-endian fields; beyond the end it gives zeros and empty texts.
class Kopf {
public:
    explicit Kopf(std::string d) : d_(std::move(d)) {}
    // The low byte comes first: 6F 00 gives 111. The position moves on even beyond the end.
    int16_t i16() {
        uint8_t lo = byte(pos_), hi = byte(pos_ + 1);
        pos_ += 2;
        return static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
    }
    std::string text(int64_t n) {
        // A negative length would become a huge unsigned step when cast, so it is refused first.
        if (n < 0) throw platform::Error("Bad record length");
        std::string out;
        if (pos_ < d_.size()) out = d_.substr(pos_, static_cast<size_t>(n));
        pos_ += static_cast<size_t>(n);
        return out;
    }
    void skip(int64_t n) {
        if (n < 0) throw platform::Error("Bad record length");
        pos_ += static_cast<size_t>(n);
    }
    void seek(size_t p) { pos_ = p; }
    bool beginnt_mit(const std::string& m) const { return d_.compare(0, m.size(), m) == 0; }

private:
    uint8_t byte(size_t p) const { return p < d_.size() ? static_cast<uint8_t>(d_[p]) : 0; }
    std::string d_;
    size_t pos_ = 0;
};

} // namespace

KopfTitel wp_titel_lesen(const std::string& pfad) {
    Kopf k(kopf_lesen(pfad));
    KopfTitel out;
    const std::string magie = "PELmoro waypoints";
    if (!k.beginnt_mit(magie)) return out;
    out.magie = true;
    k.seek(magie.size());
    const int16_t version = k.i16();
    // Each branch only has to leave the position on the title's length field. The order of reads
    // matters, since each one moves the position.
    if (version < 111) {
        k.seek(41);
    } else if (version <= 202) {
        k.i16();
        k.i16();
        k.skip(int64_t{k.i16()} + 20);
    } else if (version == 203) {
        for (int i = 0; i < 2; ++i) k.skip(k.i16());
        k.skip(int64_t{k.i16()} + 20);
    } else {
        for (int i = 0; i < 3; ++i) k.skip(k.i16());
        k.skip(2); // sort order
        // the reference point's name, its two coordinates and the scale
        k.skip(int64_t{k.i16()} + 12);
    }
    const int16_t n = k.i16();
    // A header cut short reads as length 0 and so gives no title.
    if (n > 0 && n < 256) out.titel = k.text(n);
    return out;
}

KopfTitel track_titel_lesen(const std::string& pfad) {
    Kopf k(kopf_lesen(pfad));
    KopfTitel out;
    const std::string magie = "PELmoro track";
    if (!k.beginnt_mit(magie)) return out;
    out.magie = true;
    // The magic text has 13 characters and the version 2 bytes, so the title length starts at 15.
    k.seek(15);
    out.titel = k.text(k.i16());
    return out;
}

std::string cal_titel_lesen(const std::string& pfad) {
    // The dialog shows titles of fewer than 256 characters only.
    const auto kopf = draw::cal_kopf_lesen(pfad);
    return kopf && kopf->titel.size() < 256 ? kopf->titel : std::string();
}

platform::Date lokale_zeit(double unix_sekunden) {
    std::time_t t = static_cast<std::time_t>(unix_sekunden);
    std::tm tm{};
    localtime_r(&t, &tm);
    // The tm structure counts years from 1900 and months from 0: 124 and 0 mean January 2024.
    return platform::DateSerial(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday) +
           platform::TimeSerial(tm.tm_hour, tm.tm_min, tm.tm_sec);
}

std::string datei_datum_teil(double mtime_unix, platform::Date heute_lokal,
                             const std::string& heute_text, const std::string& gestern_text) {
    std::string d = platform::general_date_text(lokale_zeit(mtime_unix));
    size_t blank = d.find(' ');
    // Drops the time after the first blank, so the rest can be compared with the short date texts;
    // a text without a blank stays whole.
    if (blank != std::string::npos) d.resize(blank);
    if (d == platform::short_date_text(heute_lokal))
        d = heute_text;
    else if (d == platform::short_date_text(heute_lokal - 1))
        d = gestern_text;
    return " (" + d + ")";
}

} // namespace ui

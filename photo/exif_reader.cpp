#include "photo/exif_reader.h"

#include <libexif/exif-data.h>

#include <cstdio>
#include <memory>
#include <optional>

#include "platform/files.h"

namespace photo {

std::string exif_text(const ExifValue& v) {
    if (const auto* i = std::get_if<int32_t>(&v)) return std::to_string(*i);
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    return {};
}

namespace {

// Offsets in the APP1 data: the identifier "Exif" at 0, the TIFF header at 6.
constexpr int64_t tiff_pos = 6;
// A photo carries its EXIF block among the first segments; a file that has not shown it
// after this many segments is not searched further.
constexpr int max_segmente = 512;

// Reads numbers from the block in the byte order its TIFF header names: 0x49 ("II") is
// Intel order, every other byte Motorola order. A read outside the block fails, and so
// does a 32-bit number whose most significant byte is 0x80 or more.
class Leser {
public:
    explicit Leser(const std::string& b)
        : b_(b), intel_(b.size() > tiff_pos && static_cast<unsigned char>(b[tiff_pos]) == 0x49) {}
    // Bytes taken out of a block, read in that block's order.
    Leser(const std::string& b, bool intel) : b_(b), intel_(intel) {}
    bool intel() const { return intel_; }
    int64_t size() const { return static_cast<int64_t>(b_.size()); }
    std::optional<unsigned> byte(int64_t p) const {
        if (p < 0 || p >= size()) return std::nullopt;
        return static_cast<unsigned char>(b_[static_cast<size_t>(p)]);
    }
    std::optional<int32_t> u16(int64_t p) const {
        const auto a = byte(p), b = byte(p + 1);
        if (!a || !b) return std::nullopt;
        return static_cast<int32_t>(intel() ? (*b << 8 | *a) : (*a << 8 | *b));
    }
    std::optional<int32_t> s32(int64_t p) const {
        uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            const auto c = byte(p + (intel() ? 3 - k : k));
            if (!c) return std::nullopt;
            v = v << 8 | *c;
        }
        if (v >= 0x80000000u) return std::nullopt;
        return static_cast<int32_t>(v);
    }

private:
    const std::string& b_;
    bool intel_;
};

int groesse(int32_t type) {
    switch (type) {
    case 1: case 2: case 6: case 7: return 1;
    case 3: case 8: return 2;
    case 4: case 9: return 4;
    case 5: case 10: return 8;
    default: return 0;
    }
}

std::string pad2_hex(unsigned v) {
    char t[3];
    std::snprintf(t, sizeof t, "%02X", v & 0xFF);
    return t;
}

// The value of an entry whose values lie outside it, from their bytes (the whole of them
// or as much as the block holds) in the block's byte order.
ExifValue wert_aussen(int32_t type, int32_t count, const std::string& d, bool intel) {
    const Leser l(d, intel);
    switch (type) {
    case 1: case 6: {
        std::string t;
        const size_t n = std::min(d.size(), static_cast<size_t>(count));
        for (size_t k = 0; k < n; ++k) t += std::to_string(static_cast<unsigned char>(d[k]));
        return t;
    }
    case 2: case 7: {
        // In Motorola order the last byte (an ASCII value's terminating zero) stays.
        size_t n = static_cast<size_t>(count);
        if (intel && n > 0) --n;
        return d.substr(0, std::min(n, d.size()));
    }
    case 3: case 8:
        if (auto v = l.u16(0)) return *v;
        return {};
    case 4: case 9:
        if (auto v = l.s32(0)) return *v;
        return {};
    case 5: case 10: {
        const auto z = l.s32(0), n = l.s32(4);
        if (!z || !n) return {};
        return std::to_string(*z) + "/" + std::to_string(*n);
    }
    default:
        return {};
    }
}

// The value of an entry whose values fit into its four-byte field at p.
ExifValue wert_im_feld(int32_t type, const Leser& l, int64_t p) {
    switch (type) {
    case 1: case 6: {
        std::string t;
        for (int k = 0; k < 4; ++k) {
            const auto c = l.byte(p + (l.intel() ? 3 - k : k));
            if (!c) return {};
            t += pad2_hex(*c);
        }
        return t;
    }
    case 2: case 7: {
        std::string t;
        for (int k = 0; k < 4; ++k) {
            const auto c = l.byte(p + k);
            if (!c) return {};
            t += static_cast<char>(*c);
        }
        return t;
    }
    case 3: case 8: {
        const auto a = l.u16(p), b = l.u16(p + 2);
        if (!a || !b) return {};
        return *a + *b;
    }
    case 4: case 9:
        if (auto v = l.s32(p)) return *v;
        return {};
    default:
        return {};
    }
}

struct ExifDataFrei {
    void operator()(ExifData* d) const { exif_data_unref(d); }
};

} // namespace

ExifValue ExifReader::MakerNoteTag(int32_t n) const {
    if (!loaded_) return {};
    for (const exif_rec& e : entries_)
        if (e.tag == n && e.flag == -1) return e.value;
    return {};
}

ExifValue ExifReader::Tag(int32_t n) {
    if (!loaded_) {
        if (bild_datei_.empty()) return {};
        Load(bild_datei_);
    }
    if (n == 0) {
        if (entries_.empty()) return {};
        return static_cast<int32_t>(entries_.size());
    }
    for (const exif_rec& e : entries_)
        if (e.tag == n) return e.value;
    return {};
}

void ExifReader::Load(std::string file) {
    try {
        if (bild_datei_.empty()) bild_datei_ = file;
        if (bild_datei_.empty()) return;
        if (!exif_kopf_suchen()) {
            loaded_ = false;
            return;
        }
        std::unique_ptr<ExifData, ExifDataFrei> ed(exif_data_new());
        if (ed) {
            // The entries as stored: no unknown tag dropped, nothing added or repaired.
            exif_data_unset_option(ed.get(), EXIF_DATA_OPTION_IGNORE_UNKNOWN_TAGS);
            exif_data_unset_option(ed.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
            exif_data_load_data(ed.get(), reinterpret_cast<const unsigned char*>(block_.data()),
                                static_cast<unsigned>(block_.size()));
        }
        loaded_ = true;
        exif_ifd_lesen(ed.get());
    } catch (...) {
        // Out of memory and the like: what was read so far stays.
    }
}

bool ExifReader::exif_kopf_suchen() {
    block_.clear();
    platform::FileReader f;
    if (!f.open(bild_datei_)) return false;
    std::string kopf;
    if (f.read(kopf, 2) != 2 || static_cast<unsigned char>(kopf[0]) != 0xFF ||
        static_cast<unsigned char>(kopf[1]) != 0xD8)
        return false;
    for (int n = 0; n < max_segmente; ++n) {
        // A marker: 0xFF, possibly repeated as fill, then its code.
        std::string m;
        if (f.read(m, 1) != 1 || static_cast<unsigned char>(m[0]) != 0xFF) return false;
        unsigned code = 0xFF;
        while (code == 0xFF) {
            m.clear();
            if (f.read(m, 1) != 1) return false;
            code = static_cast<unsigned char>(m[0]);
        }
        // Start of the picture data or its end: no EXIF block before them.
        if (code == 0xDA || code == 0xD9) return false;
        // Markers without a length.
        if (code == 0x01 || (code >= 0xD0 && code <= 0xD7) || code == 0xD8) continue;
        std::string l;
        if (f.read(l, 2) != 2) return false;
        const size_t laenge = static_cast<size_t>(static_cast<unsigned char>(l[0])) << 8 | static_cast<unsigned char>(l[1]);
        if (laenge < 2) return false;
        std::string daten;
        const size_t gelesen = f.read(daten, laenge - 2);
        if (code == 0xE1 && daten.size() >= 4 && daten.compare(0, 4, "Exif") == 0) {
            // A block cut short by the end of the file is read as far as it goes.
            block_ = std::move(daten);
            return true;
        }
        if (gelesen != laenge - 2) return false;
    }
    return false;
}

void ExifReader::exif_ifd_lesen(const void* ed_void) {
    const auto* ed = static_cast<const ExifData*>(ed_void);
    const Leser l(block_);
    const auto ifd0 = l.s32(tiff_pos + 4);
    if (!ifd0) return;
    exif_ifd_offset_ = 0;
    int64_t p = tiff_pos + *ifd0;
    for (int ifd = 0; ifd < 2; ++ifd) {
        const ExifContent* inhalt = ed ? ed->ifd[ifd == 0 ? EXIF_IFD_0 : EXIF_IFD_EXIF] : nullptr;
        unsigned cursor = 0;
        const auto anzahl = l.u16(p);
        if (!anzahl) break;
        const size_t basis = entries_.size();
        entries_.resize(basis + static_cast<size_t>(*anzahl));
        for (int32_t i = 0; i < *anzahl; ++i) {
            exif_rec& r = entries_[basis + static_cast<size_t>(i)];
            const int64_t e = p + 2 + 12 * static_cast<int64_t>(i);
            if (auto v = l.u16(e)) r.tag = *v;
            if (auto v = l.u16(e + 2)) r.type = *v;
            if (auto v = l.s32(e + 4)) r.count = *v;
            const int g = groesse(r.type);
            if (g == 0) {
                r.value = {};
            } else if (static_cast<int64_t>(r.count) * g <= 4) {
                r.value = wert_im_feld(r.type, l, e + 8);
            } else if (auto off = l.s32(e + 8)) {
                r.offset = *off;
                // The decoded entry of this tag, when libexif kept it with these values.
                const ExifEntry* x = nullptr;
                for (unsigned k = cursor; inhalt && k < inhalt->count; ++k) {
                    const ExifEntry* c = inhalt->entries[k];
                    if (c && c->tag == static_cast<ExifTag>(r.tag)) {
                        if (c->format == static_cast<ExifFormat>(r.type) &&
                            c->components == static_cast<unsigned long>(r.count) && c->data)
                            x = c;
                        cursor = k + 1;
                        break;
                    }
                }
                const bool intel = l.intel();
                if (x) {
                    r.value = wert_aussen(r.type, r.count, std::string(reinterpret_cast<const char*>(x->data), x->size), intel);
                } else {
                    // Values libexif refused (cut off by the end of the block): as far as
                    // the block holds them.
                    const int64_t von = tiff_pos + r.offset;
                    if (von < l.size()) {
                        const int64_t n = std::min<int64_t>(static_cast<int64_t>(r.count) * g, l.size() - von);
                        r.value = wert_aussen(r.type, r.count, block_.substr(static_cast<size_t>(von), static_cast<size_t>(n)), intel);
                    }
                }
            }
            if (r.tag == 0x8769) {
                if (const auto* iv = std::get_if<int32_t>(&r.value)) exif_ifd_offset_ = *iv;
                else if (const auto* sv = std::get_if<std::string>(&r.value)) {
                    if (!sv->empty() && sv->find_first_not_of("0123456789") == std::string::npos && sv->size() < 10)
                        exif_ifd_offset_ = std::stoi(*sv);
                }
            }
        }
        if (ifd == 1 || exif_ifd_offset_ == 0) break;
        p = tiff_pos + exif_ifd_offset_;
    }
}

} // namespace photo

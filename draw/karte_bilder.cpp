/*
 * Caches decoded map pictures in slots that karte_lesen searches by file name, file stamp and
 * brightness before it reads a file. On a miss it empties a free or the least recently used slot
 * and loads into it; the index it returns is the one to pass to karte_bild. The slots and
 * karte_hell run in parallel by index, and one counter orders the hand-outs. A reference from
 * karte_bild must not be held across karte_lesen, which can resize the slot vector or reuse the
 * slot.
 */
#include "draw/karte_bilder.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QString>

#include <cstdio>
#include <filesystem>

#include "app/state.h"
#include "platform/files.h"

namespace draw {

namespace {

struct Slot {
    std::string name;
    std::string zeit;     // the file's modification time and size when it was loaded
    uint64_t benutzt = 0; // order of the last hand-out (0: never)
    QImage bild;
};

struct Zustand {
    KartenBilder kb;
    std::vector<Slot> faecher = std::vector<Slot>(1);
    uint64_t uhr = 0;
    uint64_t gelesen = 0;
};

Zustand& z() {
    static Zustand s;
    return s;
}

// Empty when the modification time cannot be had, which karte_lesen treats as an unreadable file.
// A size that cannot be read counts as 0.
std::string datei_zeit(const std::string& name) {
    const auto t = platform::file_mtime(name);
    if (!t) return "";
    std::error_code fehler;
    const auto n = std::filesystem::file_size(name, fehler);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6f %llu", *t, static_cast<unsigned long long>(fehler ? 0 : n));
    return buf;
}

void freigeben() {
    auto& s = z();
    for (Slot& sl : s.faecher) sl = Slot{};
    s.faecher.resize(1);
}

bool laden(const std::string& name, QImage& bild) {
    // The file is read by its byte path, whatever the names' encoding.
    std::string daten;
    if (!platform::read_file(name, daten)) return false;
    // fromRawData does not copy the bytes, so daten has to outlive the reader.
    QByteArray ba = QByteArray::fromRawData(daten.data(), static_cast<qsizetype>(daten.size()));
    QBuffer puffer(&ba);
    puffer.open(QIODevice::ReadOnly);
    QImageReader r(&puffer);
    r.setAllocationLimit(karte_bild_max_mb);
    // Keeps the pixels as stored, without a rotation the file's metadata may ask for, so that
    // picture coordinates keep their meaning.
    r.setAutoTransform(false);
    QImage b;
    if (!r.read(&b) || b.isNull()) return false;
    ++z().gelesen;
    bild = std::move(b);
    return true;
}

} // namespace

KartenBilder& karten_bilder() { return z().kb; }

void reset_karten_bilder() {
    z() = Zustand{};
}

uint64_t karten_gelesen() { return z().gelesen; }

QImage& karte_bild(int16_t i) {
    auto& s = z();
    static QImage leer;
    if (i < 0 || static_cast<size_t>(i) >= s.faecher.size()) {
        // Cleared on each call, since a caller may have written a picture into this shared one.
        leer = QImage();
        return leer;
    }
    return s.faecher[static_cast<size_t>(i)].bild;
}

int16_t karte_lesen(const std::string& name, int16_t hell) {
    auto& s = z();
    KartenBilder& kb = s.kb;
    const int16_t cmax = kb.karte_cache_max < 1 ? 1 : kb.karte_cache_max;
    // The loops below index karte_hell up to n, which is cmax or 0.
    kb.karte_hell.resize(static_cast<size_t>(cmax) + 1, 0);
    if (name.empty()) {
        freigeben();
        return -1;
    }
    const auto& st = app::state().zeich_einst.zeich_st;
    const int16_t n = st.zeigen_k_best.value == 1 && st.zeigen_k_best4.value == 1 ? cmax : 0;
    if (s.faecher.size() < static_cast<size_t>(n) + 1) s.faecher.resize(static_cast<size_t>(n) + 1);
    const std::string zeit = datei_zeit(name);
    for (int16_t i = 0; i <= n; ++i) {
        Slot& sl = s.faecher[static_cast<size_t>(i)];
        const int16_t h = kb.karte_hell[static_cast<size_t>(i)];
        // A picture still as loaded (0) serves whatever brightness is wanted; one brightened to
        // another value does not match, and the file is read again.
        if (!sl.name.empty() && sl.name == name && sl.zeit == zeit && (h == hell || h == 0)) {
            sl.benutzt = ++s.uhr;
            return i;
        }
    }
    // The least recently used slot (an empty one at once), the lowest index among equals.
    int16_t slot = 0;
    uint64_t aeltester = UINT64_MAX;
    for (int16_t i = 0; i <= n; ++i) {
        const Slot& sl = s.faecher[static_cast<size_t>(i)];
        if (sl.name.empty()) {
            slot = i;
            break;
        }
        // Hand-out numbers 5, 3 and 4 select slot 1.
        if (sl.benutzt < aeltester) {
            aeltester = sl.benutzt;
            slot = i;
        }
    }
    Slot& sl = s.faecher[static_cast<size_t>(slot)];
    // A picture that cannot be read leaves the slot free, never showing an older picture.
    sl = Slot{};
    kb.karte_hell[static_cast<size_t>(slot)] = 0;
    if (zeit.empty() || !laden(name, sl.bild)) return -1;
    sl.name = name;
    sl.zeit = zeit;
    sl.benutzt = ++s.uhr;
    return slot;
}

void browser_bild() {
    KartenBilder& kb = karten_bilder();
    kb.karte_b = kb.browser_aufnahme ? kb.browser_aufnahme() : QImage();
}

} // namespace draw

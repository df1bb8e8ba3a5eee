#pragma once
// The map pictures of the drawing: a few picture slots that keep loaded scans between
// drawing passes, so that panning and redrawing do not read the files again (karte_lesen),
// and the copy of the web map's view that the background is composed on (browser_bild).
#include <QImage>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace draw {

struct KartenBilder {
    // Highest slot index; set by the drawing engine before each pass, at least 1.
    int16_t karte_cache_max = 1;
    // The brightness the engine applied to each slot's picture (0: as loaded).
    std::vector<int16_t> karte_hell;
    // The back buffer of the composed background; browser_bild fills it with the web view.
    QImage karte_b;
    // Installed by the web view: its own rendering (never the screen). None: empty picture.
    std::function<QImage()> browser_aufnahme;
};

KartenBilder& karten_bilder();
// Releases every slot and resets the options (tests).
void reset_karten_bilder();

// The largest picture accepted, in megabytes of decoded image data.
inline constexpr int karte_bild_max_mb = 1024;

// Hands out the slot (all slots only with the panel's best-map and several-maps options) whose picture is the file name (loading it into the least recently used
// slot when needed); hell is the wanted brightness (0: none). Returns -1 when the file cannot
// be read as a picture (the slot is then left free). An empty name releases every slot and
// returns -1.
int16_t karte_lesen(const std::string& name, int16_t hell);

// The picture of slot i (a null picture for a slot out of range); the engine may replace
// it with its brightened form.
QImage& karte_bild(int16_t i);

// Number of pictures read from files since the start (tests and benchmarks check reuse).
uint64_t karten_gelesen();

// Copies the web view's own rendering into karte_b.
void browser_bild();

} // namespace draw

#pragma once
// The photo display of the slide show: at a reached track point that carries photos the
// playback calls foto_zeigen, which labels the point in the drawing window and shows each
// photo in the configured viewer program (or the desktop's program for JPEG files) for the
// display time, then optionally ends the viewer again.
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QLabel;
class QProcess;
class QUrl;

namespace ui {

// How photos are shown; tests replace the functions.
struct FotoBetrachter {
    // Starts program with the photo's path as its one argument; the process we own, or
    // nullptr when it could not be started.
    std::function<std::unique_ptr<QProcess>(const QString& program, const QString& pfad)> starten;
    // Starts program with the photo's path and leaves it running on its own.
    std::function<bool(const QString& program, const QString& pfad)> starten_frei;
    // Opens a local file with the desktop's program for it.
    std::function<bool(const QUrl&)> oeffnen;
    // The playback's Play button shows "Play" again (the playback installs it).
    std::function<void()> play_beendet;
    // The label that names the point's photos: the drawing window's popup label while the
    // window exists, else none.
    std::function<QLabel*()> label;
};
FotoBetrachter& foto_betrachter();

// Ends a viewer we started: asked to quit, killed when it does not within a second.
void betrachter_beenden(std::unique_ptr<QProcess> p);

// Display time and start delay in tenths of a second from "display/delay" (decimal point or
// comma), clamped to 15 s and 5 s.
void foto_zeiten(const std::string& standzeit, int32_t& d1, int32_t& d2);

// Opens a photo with the desktop's program: only an existing JPEG file (by its name and its
// first bytes) is opened; false otherwise.
bool foto_oeffnen(const std::string& pfad);

// Shows the photos of track point i, whose place in the drawing window is (x, y).
void foto_zeigen(int32_t i, float x, float y);

} // namespace ui

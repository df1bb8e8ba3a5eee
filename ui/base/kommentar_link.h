#pragma once
// Links in waypoint comments: a comment that begins with ">" names a web or mail address or
// a local file (the photo of a photo waypoint, as a rule). Such a link comes from outside
// (files, receivers, the clipboard), so it is handed to the desktop only when it is an http,
// https or mailto address or an existing local file that is not executable, and never run
// as a command or through a shell.
#include <QUrl>

#include <functional>
#include <string>

namespace ui {

// The link of a comment that begins with ">": every ">>" made ">", the blanks at both ends
// and a trailing colour suffix cut off, then the leading ">" dropped.
std::string kommentar_link(const std::string& kommentar);

// The address a link may be opened as; empty when it is refused. A path without a leading
// "/" is taken relative to the program's folder. With nur_jpeg only an existing JPEG file
// (".jpg" or ".jpeg" and the JPEG start bytes) passes.
QUrl link_pruefen(const std::string& link, bool nur_jpeg);

// Opens the link through oeffnen when it passes; a refused link, or one the desktop could
// not open, is shown in a message. True when it was opened.
bool link_oeffnen_sicher(const std::string& link, bool nur_jpeg, const std::function<bool(const QUrl&)>& oeffnen);

} // namespace ui

#pragma once
// The name by which messages speak of the waypoint list or the track: the file's name, else
// (a list never saved, or one put together from several files) the list's title in quotes,
// else a text saying that it was not saved yet. A message never shows an empty name.
#include <string>

namespace model {

std::string wayp_liste_name();
std::string track_name(const std::string& track_datei);

} // namespace model

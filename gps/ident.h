#pragma once
// Receiver identification: who the receiver is and what it can do. For a Garmin receiver on
// the serial port or USB: product data and protocol capabilities into the protocol table,
// the capability flags and the symbol set. For a Magellan receiver: its version, or the
// drives of units mounted as a drive. For receivers that appear as a drive: the drives with
// GPX files, and where the GPX file to read or to write lies.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace gps {

// art 0 or less: the configured family (art -1 keeps a Garmin description whole, art 0 gives
// a Magellan version without its third field); mass storage: 1 the drive letters with GPX
// files, 2 the GPX file to read, 3 a new GPX file to write, 4 the model description, 20 the
// two-way data file, 30 a new two-way data file. "" when nothing was found, nobody answered
// or no link is set (then text 1000 is shown).
std::string garmin_ident(int16_t art);

// One protocol entry: a tag letter (L, A, D, P ...) and its number.
using ProtEintrag = std::pair<char, int>;
// Fills prot by the entry rules (the rows of A protocols, at most three D types each; with
// the conflict check a second protocol of a row is reported and ignored).
void prot_eintragen(const std::vector<ProtEintrag>& e, bool konflikt_pruefen);
// The protocol entries of the Garmin.ini line for the product and software version (x 100):
// the first line whose id matches and whose limit x 100 is above the version; false when
// no line fits. Reading stops at the first empty line.
bool garmin_ini_eintraege(const std::string& datei, int product, int version,
                          std::vector<ProtEintrag>& e);
// Fills the capability flags and the symbol set from the waypoint and proximity types of
// the table; true when the symbol set changed.
bool faehigkeiten_setzen();

} // namespace gps

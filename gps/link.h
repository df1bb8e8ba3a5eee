#pragma once
// The Garmin link: opening and closing the receiver link (the serial control, or the Garmin
// USB device), sending one packet and waiting for the answer, and turning the bytes that
// arrive at the serial control into Garmin frames or NMEA-style sentences in comm_puffer.
//
// One thread: a wait lets window events run, so the serial control's receive event runs
// Garmin_OnComm nested inside garmin_comm's wait.
#include <cstdint>
#include <string>
#include <string_view>

namespace gps {

// Packet ids of the L001 numbering used here.
inline constexpr int16_t pid_ack = 6;
inline constexpr int16_t pid_command_data = 10;
inline constexpr int16_t pid_xfer_cmplt = 12;
inline constexpr int16_t pid_nak = 21;
inline constexpr int16_t pid_records = 27;
inline constexpr int16_t pid_ext_product_data = 248;
inline constexpr int16_t pid_protocol_array = 253;
inline constexpr int16_t pid_product_rqst = 254;
inline constexpr int16_t pid_product_data = 255;
// Command_Data commands of the A010 numbering used here.
inline constexpr int16_t cmd_abort_transfer = 0;
// erwartet of garmin_comm: any frame, or send only.
inline constexpr int16_t erwartet_jedes = -1;
inline constexpr int16_t nur_senden = -2;

// The fixed frames, as hexadecimal text.
inline constexpr const char* nak_frame_hex = "10 15 02 22 00 C7 10 03";
inline constexpr const char* xfer_cmplt_frame_hex = "10 0C 02 07 00 EB 10 03";

// Seconds without the awaited frame after which a wait gives up or asks to repeat.
inline constexpr double garmin_timeout = 1.0;

// Opens (true) or closes (false) the receiver link of gps_port. Opening the serial port uses
// "9600,n,8,1" and the device of the control's port number; an open port is left as it is.
// Errors (a port that cannot be opened) go to the caller as platform::SerialError.
void link_oeffnen(bool auf);

// Sends one packet and waits for the answer. pid and erwartet in L001 numbering (mapped for
// L002 receivers); erwartet -1 any frame, -2 send only. The int form sends a command number
// (mapped for A011 receivers) or a packet id as two bytes, the string form its bytes as data
// (at most 255). fragen lets a time-out ask whether to repeat and sends Xfer_Cmplt when the
// call finally gives up. Result: the received frame (DLE, id, size, data, checksum, DLE, ETX,
// stuffing removed); it may be the early end (Product_Data when 253 or 255 is awaited, else
// Xfer_Cmplt), so callers test byte 2. "" when nothing usable arrived or no link is set.
std::string garmin_comm(int16_t pid, int16_t daten, int16_t erwartet, bool fragen);
std::string garmin_comm(int16_t pid, const std::string& daten, int16_t erwartet, bool fragen);
// The count a Records frame of garmin_comm announces: its first two data bytes, unsigned (a
// receiver counts up to 65535); 0 for a shorter frame.
int32_t records_anzahl(const std::string& reply);

// True when a frame of garmin_comm is the receiver's Xfer_Cmplt.
bool ist_xfer_cmplt(const std::string& reply);
// Acknowledges the Xfer_Cmplt with which the receiver ended a download, like every packet it
// sends: a receiver waits for this before it takes the next command.
void xfer_cmplt_quittieren();
// Stops a download that is running: Command_Data with Abort_Transfer, the receiver's ACK
// awaited without a question.
void transfer_abbrechen();
// After a download that ended early: the status window's second line says so and counts
// what came and is kept (text eins for exactly one, else text viele with the count).
void download_unvollstaendig(int32_t gekommen, int eins, int viele);

// The receive event's handler: frames what arrived into comm_puffer (one frame per call; the
// rest waits for the next call), or whole sentences while the Magellan link or the live
// position recording reads sentences.
void Garmin_OnComm(const std::string& input);

// Forgets everything received and not yet taken: the receive buffer, the bytes of a frame
// or sentence still being assembled, and the Magellan sentences waiting to be matched. Nothing
// that came before answers what is sent next.
void empfang_leeren();

// Leaves the NMEA mode of the live position: the port closed (the next receiver job opens
// it again at the Garmin rate) and what arrives framed as Garmin packets again.
void nmea_verlassen();

// The frame of a packet before it goes on the wire: DLE, id, size, data, checksum; every
// DLE from the id to the checksum doubled; DLE ETX. Data beyond 255 bytes is not sent.
std::string garmin_frame(uint8_t id, const std::string& daten);

// The device that serial port n opens: the setting COMn of the section Main of the settings
// file, else platform::serial_default_device(n).
std::string com_geraet(int port);

// Lines of the communication log (written only while it is open): an empty line; a time line
// (time of day, seconds since midnight, the label, which starts with a blank); a dump.
void trace_leer();
void trace_zeit(const std::string& label);
void trace_dump(const std::string& bytes);
void trace_zeile(const std::string& line);

// Makes the program's link closing (after receiver jobs, when the profile is read) use this
// link.
void link_installieren();

} // namespace gps

#pragma once
// A simulated Garmin receiver on a pseudo-terminal. The program opens the terminal's device
// (device()) as its serial port; the receiver runs on its own thread at the other end and
// speaks the serial packet protocol from the device side: DLE framing with doubled DLEs,
// checksums, ACK of every packet and NAK of a damaged one (both naming the packet's id in
// two bytes), the repetition of its last packet on a NAK, and the identification
// (Product_Data, Ext_Product_Data, Protocol_Array) of the model it was given.
//
// Like a real unit it hears packets only at 9600 baud: sent at another rate they are lost.
//
// Transfers go as real units run them: a download is Records, the data packets and
// Xfer_Cmplt with the transfer's command, each sent after the host's ACK of the one before;
// after its Xfer_Cmplt the unit waits for the host's ACK of it and takes no other packet
// until then. Command_Data Abort_Transfer (0) ends a running download. An upload is kept
// only when the host ends it with Xfer_Cmplt carrying that transfer's command: records of an
// upload that never ends so are thrown away.
//
// Further conversations are scripted through antworten. Faults are switched on with
// fehler(): lost replies and bytes, wrong checksums, noise, silence, a flooded line, host
// packets taken as damaged.
//
// The framing here is written from the device's side and shares no code with the program.
#include "support/sim_pty.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

struct GarminPacket {
    uint8_t id = 0;
    std::string data;
    bool operator==(const GarminPacket&) const = default;
};

// A frame as a receiver sends it: DLE id size data checksum DLE ETX with every DLE from the
// id to the checksum doubled; pruefsumme_falsch spoils the checksum.
std::string sim_frame(uint8_t id, const std::string& data, bool pruefsumme_falsch = false);
// Little-endian 16-bit number as two bytes.
std::string le16(uint16_t v);

struct GarminModell {
    uint16_t product_id = 0;
    int16_t version = 0;          // software version x 100
    std::string beschreibung;     // product description
    // The protocol array (tag letter, number); empty: an older receiver that sends none.
    std::vector<std::pair<char, uint16_t>> protokolle;
    // Ext_Product_Data packets sent before the protocol array.
    std::vector<std::string> ext_product_data;
};

// A handheld with waypoint type D108, routes A201, tracks A301 (L001, A010).
GarminModell etrex_legend();
// An older receiver that sends no protocol array (product 77, version 3.50).
GarminModell gps_12();
// An aviation receiver on L002 and A011 with waypoint type D150 and proximity D450.
GarminModell gps_150();
// A marine map receiver with waypoint type D109, routes A201, tracks A301.
GarminModell gpsmap_76();
// A map receiver with two Ext_Product_Data packets and waypoint type D110.
GarminModell gpsmap_60csx();

class GarminSim {
public:
    explicit GarminSim(GarminModell modell);
    ~GarminSim();
    GarminSim(const GarminSim&) = delete;
    GarminSim& operator=(const GarminSim&) = delete;

    // The pseudo-terminal's device, opened by the program as its serial port.
    const std::string& device() const { return pty_.device(); }

    struct Fehler {
        int stumm_ab = -1;             // from this host packet on (0 = the first) no answer at all
        int antworten_verlieren = 0;   // the next n replies are not sent (a NAK brings them)
        int bytes_verlieren = 0;       // bytes cut from the middle of the next reply
        int pruefsumme_falsch = 0;     // the next n replies carry a wrong checksum
        std::string muell;             // noise sent before every reply
        bool fluten = false;           // noise on the line without a pause
        bool ack_kurz = false;         // ACKs with one data byte
        bool ohne_warten = false;      // all replies at once, in one write, without ACKs between
        int nak_senden = 0;            // the next n host packets (not ACK or NAK) are taken as
                                       // damaged: NAK with their id, and the unit waits for them again
        int abbruch_nach = -1;         // the next download breaks off after this many data packets
                                       // (those after Records): nothing more of it comes, not even
                                       // on a NAK, and the next command is answered as usual
        int abbruch_spaeter = 0;       // that many downloads go whole before the one that breaks off
    };
    void fehler(const Fehler& f);

    // What the program sent: every packet with a good checksum, in order.
    std::vector<GarminPacket> empfangen() const;
    // Waits (at most sekunden) until the received packets satisfy the condition.
    bool warte_auf(const std::function<bool(const std::vector<GarminPacket>&)>& bedingung,
                   double sekunden) const;
    // The waypoints the receiver holds, as record data bytes of its own D types (waypoints
    // and proximity waypoints). A download sends them; the records of an upload replace
    // them as they arrive.
    void wegpunkte_setzen(std::vector<std::string> wpt, std::vector<std::string> prx = {});
    std::vector<std::string> wegpunkte() const;
    std::vector<std::string> naeherungen() const;
    // The routes and tracks the receiver holds, as the packets it sends for them in its own
    // numbering and record types (Rte_Hdr, Rte_Wpt_Data, Rte_Link_Data; Trk_Hdr, Trk_Data).
    // A download sends them; the packets of an upload replace them as they arrive.
    void routen_setzen(std::vector<GarminPacket> p);
    std::vector<GarminPacket> routen() const;
    void tracks_setzen(std::vector<GarminPacket> p);
    std::vector<GarminPacket> tracks() const;
    // The announced count (Records) and the command of the Xfer_Cmplt of every upload the
    // host ended, in order; the Abort_Transfer commands the unit received.
    struct Abschluss {
        int records = 0;      // the count the host announced
        int pakete = 0;       // data packets that came between Records and Xfer_Cmplt
        int befehl = -1;      // the command the Xfer_Cmplt carried (the unit's numbering)
    };
    std::vector<Abschluss> abschluesse() const;
    int abbrueche() const;
    // True while the unit waits for the host's ACK of its Xfer_Cmplt.
    bool wartet_auf_abschluss_ack() const;
    // Waits (at most sekunden) until the unit no longer waits for that ACK: the host's last
    // packet may still be on its way. True when it came.
    bool abschluss_quittiert(double sekunden) const;

    // The unit's position (radians, WGS 84) and clock (seconds since 1989-12-31 00:00 UTC):
    // Command_Data Transfer_Posn (2) is answered with Position_Data (two little-endian
    // doubles, latitude first), Transfer_Time (5) with Date_Time_Data. Until set, the unit
    // has no fix and answers neither.
    void position_setzen(double lat_rad, double lon_rad);
    void uhr_setzen(int32_t sekunden);
    // Position_Data with only this many data bytes (0: the whole 16).
    void position_kurz(int bytes);

    // NMEA mode: the sentences a unit set to NMEA output sends by itself once a second,
    // at the rate it was set to (nmea_baud). nmea_sekunde() sends the next second's batch
    // ($GPGGA, $GPRMC, $GPGSV, or the u-blox order, then $PGRMM when a datum is set; each
    // with its checksum) from the unit's position and clock and then moves the clock on by
    // one second. When the host's line runs at another rate,
    // the host receives garbage, as on a real line.
    struct Nmea {
        long baud = 4800;
        std::string talker = "GP";      // GN for a unit with several satellite systems
        std::string datum = "WGS 84";   // the map datum of $PGRMM; empty: no $PGRMM
        double hoehe = 44.5;            // metres in $GPGGA
        bool stern_fehlt = false;       // RMC and GGA without checksum
        int pruefsumme_falsch = 0;      // the next n batches carry a wrong RMC checksum
        int ungueltig = 0;              // the next n fixes are void (status V)
        int stumm = 0;                  // the next n seconds send nothing
        std::string muell;              // noise before every batch
        int stueckeln = 0;              // batches written in pieces of this many bytes
        std::string feld_ersatz;        // a replacement of the RMC time field (bad text)
        double ost_rad_pro_s = 1e-6;    // the unit moves east by this much every second
        double steigen_pro_s = 0;       // and climbs by this many metres
        // The order of one second's sentences: GGA before RMC, as Garmin units send them,
        // or RMC first, as u-blox receivers do (RMC, VTG, GGA, GSA, GSV, GLL).
        bool rmc_zuerst = false;
        int gga_versatz = 0;            // the GGA carries a time this many seconds off its RMC's
    };
    void nmea(const Nmea& n);
    void nmea_sekunde();
    // The unit's position now (radians).
    std::pair<double, double> position() const;
    // The batch nmea_sekunde() would send now (without faults of the line).
    std::string nmea_batch() const;
    // The rate of the host's end of the line.
    long host_baud() const { return pty_.baud(); }

    // Scripted replies to a host packet that is neither ACK, NAK nor Product_Rqst: the first
    // is sent at once after the ACK, each further one after the host's ACK of the one before.
    void antworten(std::function<std::vector<GarminPacket>(const GarminPacket&)> fn);

    // The same receiver on the USB link: one application packet from the host and the
    // packets the receiver sends for it, all at once (USB needs no ACKs between them).
    std::vector<GarminPacket> usb_paket(const GarminPacket& p);

private:
    void run();
    // The replies to a host packet and what it changes in the stored waypoints.
    std::vector<GarminPacket> antworten_fuer(const GarminPacket& p, bool script,
                                             const std::vector<GarminPacket>& scripted);
    void bytes_in(const std::string& b);
    void packet_in(const GarminPacket& p);
    void senden(const std::string& bytes);
    void antwort_senden(const GarminPacket& p);

    GarminModell modell_;
    SimPty pty_;
    std::thread thread_;
    std::atomic<bool> stop_{false};

    mutable std::mutex mutex_;
    mutable std::condition_variable cv_;
    Fehler fehler_;
    std::vector<GarminPacket> empfangen_;
    std::function<std::vector<GarminPacket>(const GarminPacket&)> antworten_;
    // Device-thread state
    std::string eingang_;
    std::deque<GarminPacket> warteschlange_; // sent one by one after each ACK (taken from the front)
    std::string zuletzt_;                     // the last reply frame, for a NAK
    std::vector<std::string> wpt_, prx_;      // stored waypoint records
    std::vector<std::string> hochladen_wpt_, hochladen_prx_;
    std::vector<GarminPacket> rte_, trk_, hochladen_rte_, hochladen_trk_;
    bool hochladen_ = false;
    Abschluss laufend_;
    std::vector<Abschluss> abschluesse_;
    int abbrueche_ = 0;
    bool abschluss_offen_ = false;  // its Xfer_Cmplt sent, the host's ACK not yet come
    int host_pakete_ = 0;
    int download_pakete_ = 0;                 // data packets of the running download sent
    bool download_kappen_ = false;            // the running download breaks off (abbruch_nach)
    bool hat_position_ = false;
    double lat_ = 0, lon_ = 0;
    int32_t uhr_ = 0;
    int position_kurz_ = 0;
    Nmea nmea_;
    uint32_t rauschen_ = 12345;
};

} // namespace testsupport

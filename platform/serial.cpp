/*
 * Runs a serial port as a control with properties and a receive event. Arriving bytes move from
 * QSerialPort into a buffer of its own, and on_comm is called when that buffer holds at least the
 * threshold; the owner then takes the bytes with input, which empties it. Device and settings are
 * merely stored when set, and set_port_open checks and applies them, so a change made on an open
 * port waits for the next opening. Receive events arrive through Qt's event loop.
 */
#include "platform/serial.h"

#include <QSerialPort>
#include <QTimer>

#include <sys/stat.h>

#include "platform/number.h"
#include "platform/text.h"

namespace platform {

struct SerialControl::Impl {
    QSerialPort port;
    std::string device;
    std::string settings = "9600,n,8,1";
    int in_buffer_size = 1024;
    // Number of waiting bytes that raises the receive event; 0 turns the event off.
    int rthreshold = 0;
    std::string buffer;
    SerialControl* owner = nullptr;
    // A receive event is queued for the event loop (after the threshold was lowered).
    bool queued = false;

    void fetch() {
        const QByteArray data = port.readAll();
        if (data.isEmpty()) return;
        buffer.append(data.constData(), static_cast<size_t>(data.size()));
        // With a limit of 1024 and 1000 bytes waiting, a delivery of 100 fills the buffer and its
        // last 76 bytes are dropped. A limit of zero or less means none.
        if (in_buffer_size > 0 && buffer.size() > static_cast<size_t>(in_buffer_size)) {
            // An overrun: the newest bytes are lost, as on a full receive buffer.
            buffer.resize(static_cast<size_t>(in_buffer_size));
        }
    }

    // Tests the level, not the crossing: as long as the bytes are not taken, the next delivery
    // raises the event again. The handler runs inside this call.
    void raise_if_due() {
        if (rthreshold > 0 && buffer.size() >= static_cast<size_t>(rthreshold) && owner->on_comm)
            owner->on_comm(comEvReceive);
    }
};

// Splits the text at its commas into baud rate, parity, data bits and stop bits: "9600,N,8,1"
// gives 9600, 'n', 8 and 1. A part that is absent or out of range throws instead of falling back
// to a default.
SerialSettings parse_serial_settings(const std::string& text) {
    SerialSettings s;
    std::string rest = text;
    std::string part[4];
    for (int i = 0; i < 4; ++i) {
        const size_t k = rest.find(',');
        part[i] = Trim(rest.substr(0, k));
        rest = k == std::string::npos ? std::string() : rest.substr(k + 1);
        if (k == std::string::npos && i < 3) throw SerialError(comBadSettings, "Invalid property value");
    }
    auto number = [](const std::string& p) {
        if (p.empty() || p.find_first_not_of("0123456789") != std::string::npos)
            throw SerialError(comBadSettings, "Invalid property value");
        // Nine digits fit into int32_t, so the conversion cannot overflow.
        return static_cast<int32_t>(std::stol(p.substr(0, 9)));
    };
    s.baud = number(part[0]);
    const std::string par = LCase(part[1]);
    if (par.size() != 1 || std::string("neoms").find(par[0]) == std::string::npos)
        throw SerialError(comBadSettings, "Invalid property value");
    s.parity = par[0];
    s.data_bits = number(part[2]);
    s.stop_bits = number(part[3]);
    if (s.baud <= 0 || s.data_bits < 5 || s.data_bits > 8 || (s.stop_bits != 1 && s.stop_bits != 2))
        throw SerialError(comBadSettings, "Invalid property value");
    return s;
}

// Port 3 gives /dev/ttyUSB2, 9 gives /dev/ttyACM0 and 16 gives /dev/ttyS3. Other numbers give an
// empty name, which set_port_open refuses as a device.
std::string serial_default_device(int port) {
    if (port >= 1 && port <= 8) return "/dev/ttyUSB" + std::to_string(port - 1);
    if (port >= 9 && port <= 12) return "/dev/ttyACM" + std::to_string(port - 9);
    if (port >= 13 && port <= 16) return "/dev/ttyS" + std::to_string(port - 13);
    return std::string();
}

SerialControl::SerialControl() : d(std::make_unique<Impl>()) {
    d->owner = this;
    // fetch has to come first, as the threshold is compared with the bytes in the control's own
    // buffer.
    QObject::connect(&d->port, &QSerialPort::readyRead, [this] {
        d->fetch();
        d->raise_if_due();
    });
}

// Closes the port while the buffer and the callback its signal uses still exist.
SerialControl::~SerialControl() {
    if (d->port.isOpen()) d->port.close();
}

void SerialControl::set_device(const std::string& device) { d->device = device; }
const std::string& SerialControl::device() const { return d->device; }
void SerialControl::set_settings(const std::string& text) { d->settings = text; }
const std::string& SerialControl::settings() const { return d->settings; }
// Takes effect at the next fetch that brings data; bytes already in the buffer are not cut now.
void SerialControl::set_in_buffer_size(int bytes) { d->in_buffer_size = bytes; }
int SerialControl::in_buffer_size() const { return d->in_buffer_size; }
int SerialControl::rthreshold() const { return d->rthreshold; }

void SerialControl::set_rthreshold(int bytes) {
    d->rthreshold = bytes;
    // Bytes already waiting would raise nothing until the next arrival, so the event is queued
    // here. queued keeps several calls to one event, and raise_if_due tests again later, since
    // input may have taken the bytes meanwhile.
    if (bytes > 0 && d->buffer.size() >= static_cast<size_t>(bytes) && !d->queued) {
        d->queued = true;
        // With the port as its context, the call is dropped if the control is destroyed first.
        QTimer::singleShot(0, &d->port, [this] {
            d->queued = false;
            d->raise_if_due();
        });
    }
}

bool SerialControl::port_open() const { return d->port.isOpen(); }

void SerialControl::set_port_open(bool open) {
    if (!open) {
        if (!d->port.isOpen()) return;
        // Gives pending output up to half a second to leave before the port closes.
        if (d->port.bytesToWrite() > 0) d->port.waitForBytesWritten(500);
        d->port.close();
        return;
    }
    if (d->port.isOpen()) return;
    // Parsed before the device is touched, so that bad settings throw with the port still closed.
    const SerialSettings s = parse_serial_settings(d->settings);
    struct stat st {};
    if (d->device.empty() || ::stat(utf8_from_cp1252(d->device).c_str(), &st) != 0)
        throw SerialError(comInvalidPort, "Invalid port number");
    d->port.setPortName(QString::fromStdString(utf8_from_cp1252(d->device)));
    if (!d->port.open(QIODevice::ReadWrite)) {
        const QSerialPort::SerialPortError e = d->port.error();
        if (e == QSerialPort::DeviceNotFoundError)
            throw SerialError(comInvalidPort, "Invalid port number");
        throw SerialError(comPortOpenError,
                          "Port " + d->device + " cannot be opened: " +
                              cp1252_from_utf8(d->port.errorString().toStdString()));
    }
    QSerialPort::Parity parity = QSerialPort::NoParity;
    switch (s.parity) {
    case 'e': parity = QSerialPort::EvenParity; break;
    case 'o': parity = QSerialPort::OddParity; break;
    case 'm': parity = QSerialPort::MarkParity; break;
    case 's': parity = QSerialPort::SpaceParity; break;
    default: break;
    }
    // The chain stops at the first setting refused. data_bits was checked to be 5 to 8, the very
    // values of Qt's enum, so a cast is enough.
    const bool ok = d->port.setBaudRate(s.baud) &&
                    d->port.setDataBits(static_cast<QSerialPort::DataBits>(s.data_bits)) &&
                    d->port.setParity(parity) &&
                    d->port.setStopBits(s.stop_bits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop) &&
                    d->port.setFlowControl(QSerialPort::NoFlowControl);
    if (!ok) {
        // Closed before the throw, so that port_open does not report a port whose opening failed.
        d->port.close();
        throw SerialError(comBadSettings, "Invalid property value");
    }
    // The receivers' cables draw their power from these lines; keep both on as the
    // Windows control does by default for DTR.
    d->port.setDataTerminalReady(true);
    d->port.setRequestToSend(true);
    // A freshly opened port starts with an empty input queue: what the device sent while
    // nobody had the port open (a receiver's sentences of a minute ago) is not taken for
    // what it sends now.
    d->port.clear(QSerialPort::Input);
    d->buffer.clear();
}

// On a closed port the bytes are dropped without an error.
void SerialControl::output(const std::string& bytes) {
    if (!d->port.isOpen() || bytes.empty()) return;
    d->port.write(bytes.data(), static_cast<qint64>(bytes.size()));
    d->port.flush();
}

// Fetches first, to include bytes whose signal has not been handled yet. After closing, what is
// left in the buffer can still be taken until the next opening clears it.
std::string SerialControl::input() {
    if (d->port.isOpen()) d->fetch();
    std::string out;
    out.swap(d->buffer);
    return out;
}

// Counts only fetched bytes, not those still held by QSerialPort.
int SerialControl::in_buffer_count() const { return static_cast<int>(d->buffer.size()); }

} // namespace platform

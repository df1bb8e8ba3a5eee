#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <QTimer>

#include "platform/events.h"
#include "platform/serial.h"

using namespace platform;

namespace {

// A pseudo-terminal whose device the control opens; the test writes and reads the other end.
struct Pty {
    int master = -1, slave = -1;
    std::string device;
    Pty() {
        termios t {};
        cfmakeraw(&t);
        char name[256] = {0};
        if (::openpty(&master, &slave, name, &t, nullptr) == 0) device = name;
    }
    ~Pty() {
        ::close(master);
        ::close(slave);
    }
    void write(const std::string& s) const { EXPECT_EQ(::write(master, s.data(), s.size()), static_cast<ssize_t>(s.size())); }
    std::string read_some() const {
        char b[256];
        const ssize_t n = ::read(master, b, sizeof b);
        return n > 0 ? std::string(b, static_cast<size_t>(n)) : std::string();
    }
};

bool warten(const std::function<bool()>& f, double s = 2) {
    const double t0 = Timer();
    while (!f()) {
        if (Timer() - t0 > s) return false;
        WaitEvents(0.05);
    }
    return true;
}

} // namespace

TEST(SerialSettings, TextsAndTheirErrors) {
    const SerialSettings s = parse_serial_settings("4800,E,7,2");
    EXPECT_EQ(s.baud, 4800);
    EXPECT_EQ(s.parity, 'e');
    EXPECT_EQ(s.data_bits, 7);
    EXPECT_EQ(s.stop_bits, 2);
    EXPECT_EQ(parse_serial_settings(" 128000 , n , 8 , 1 ").baud, 128000);
    for (const char* bad : {"", "9600", "9600,n,8", "9600,x,8,1", "abc,n,8,1", "9600,n,9,1", "9600,n,8,3", "0,n,8,1"}) {
        try {
            parse_serial_settings(bad);
            ADD_FAILURE() << bad;
        } catch (const SerialError& e) {
            EXPECT_EQ(e.number(), comBadSettings) << bad;
        }
    }
}

TEST(SerialControl, BytesBothWaysAndTheReceiveThreshold) {
    Pty pty;
    ASSERT_FALSE(pty.device.empty());
    SerialControl c;
    c.set_device(pty.device);
    c.set_settings("9600,n,8,1");
    int events = 0;
    c.on_comm = [&](int ev) {
        if (ev == comEvReceive) ++events;
    };
    c.set_port_open(true);
    ASSERT_TRUE(c.port_open());
    const std::string all(std::string("\x00\x10\xFF\x03\x11\x13", 6));
    c.output(all);
    std::string got;
    ASSERT_TRUE(warten([&] { got += pty.read_some(); return got.size() >= all.size(); }));
    EXPECT_EQ(got, all); // every byte passes unchanged

    // Below the threshold the bytes wait in the input buffer without an event.
    c.set_rthreshold(4);
    pty.write("ab");
    EXPECT_FALSE(warten([&] { return events > 0; }, 0.3));
    EXPECT_EQ(c.in_buffer_count(), 2);
    pty.write("cd");
    ASSERT_TRUE(warten([&] { return events > 0; }));
    EXPECT_EQ(c.input(), "abcd");
    // Lowering the threshold to what is buffered raises the event at once.
    c.set_rthreshold(0);
    pty.write("xyz");
    warten([&] { return c.in_buffer_count() == 3; });
    events = 0;
    c.set_rthreshold(1);
    ASSERT_TRUE(warten([&] { return events == 1; }));
    EXPECT_EQ(c.input(), "xyz");
    EXPECT_EQ(c.in_buffer_count(), 0);
    c.set_port_open(false);
    EXPECT_FALSE(c.port_open());
}

TEST(SerialControl, AnOpenedPortStartsWithAnEmptyInputQueue) {
    Pty pty;
    ASSERT_FALSE(pty.device.empty());
    SerialControl c;
    c.set_device(pty.device);
    c.set_settings("4800,n,8,1");
    int events = 0;
    c.on_comm = [&](int ev) {
        if (ev == comEvReceive) ++events;
    };
    c.set_rthreshold(1);
    // What the device sent while nobody had the port open.
    pty.write("$GPRMC,old*00\r\n");
    ::tcdrain(pty.master);
    WaitEvents(0.1);
    c.set_port_open(true);
    ASSERT_TRUE(c.port_open());
    pty.write("new");
    ASSERT_TRUE(warten([&] { return c.in_buffer_count() >= 3; }));
    WaitEvents(0.1);
    EXPECT_EQ(c.input(), "new");

    // Received while open but never read, then closed: the next opening does not hand it on,
    // nor what came while the port was closed.
    pty.write("unread");
    ASSERT_TRUE(warten([&] { return c.in_buffer_count() >= 6; }));
    c.set_port_open(false);
    pty.write("while closed");
    ::tcdrain(pty.master);
    WaitEvents(0.1);
    events = 0;
    c.set_port_open(true);
    EXPECT_EQ(c.in_buffer_count(), 0);
    EXPECT_FALSE(warten([&] { return c.in_buffer_count() > 0 || events > 0; }, 0.3));
    pty.write("now");
    ASSERT_TRUE(warten([&] { return c.in_buffer_count() >= 3; }));
    WaitEvents(0.1);
    EXPECT_EQ(c.input(), "now");
    c.set_port_open(false);
}

TEST(SerialControl, APortThatDoesNotExist) {
    SerialControl c;
    c.set_device("/dev/pelmoro-no-such-port");
    try {
        c.set_port_open(true);
        ADD_FAILURE();
    } catch (const SerialError& e) {
        EXPECT_EQ(e.number(), comInvalidPort);
    }
    EXPECT_FALSE(c.port_open());
    c.output("x"); // nothing happens on a closed port
    EXPECT_EQ(c.input(), "");
}

TEST(Events, WaitEventsSleepsUntilAnEventOrTheTime) {
    // With nothing happening a loop of waits sleeps instead of spinning.
    const double t0 = Timer();
    int runden = 0;
    while (Timer() - t0 < 0.3) {
        WaitEvents(0.1);
        ++runden;
    }
    EXPECT_LT(runden, 30);
    bool ran = false;
    QTimer::singleShot(10, [&] { ran = true; });
    for (int i = 0; i < 100 && !ran; ++i) WaitEvents(1.0);
    EXPECT_TRUE(ran);
}

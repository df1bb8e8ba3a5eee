#include "support/sim_pty.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace testsupport {

SimPty::SimPty() {
    termios t {};
    cfmakeraw(&t);
    char name[256] = {0};
    if (::openpty(&master_, &slave_, name, &t, nullptr) != 0) throw std::runtime_error("openpty failed");
    // The program opens the terminal under a name of its own: the serial port's lock file is
    // named after the path, and the numbers of /dev/pts are used again at once by the tests
    // that run beside this one, so that a lock still held for a closing terminal would refuse
    // another test's new one of the same number.
    char ordner[] = "/tmp/pelmoro-pty-XXXXXX";
    if (!::mkdtemp(ordner)) throw std::runtime_error("mkdtemp failed");
    ordner_ = ordner;
    device_ = ordner_ + "/dev";
    if (::symlink(name, device_.c_str()) != 0) throw std::runtime_error("symlink failed");
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    if (::pipe(wake_) != 0) throw std::runtime_error("pipe failed");
    alle().push_back(this);
}

SimPty::~SimPty() {
    std::erase(alle(), this);
    ::unlink(device_.c_str());
    ::rmdir(ordner_.c_str());
    ::close(wake_[0]);
    ::close(wake_[1]);
    ::close(master_);
    ::close(slave_);
}

namespace {
// The kernel's termios2, which carries custom rates (BOTHER) as numbers.
struct termios2_k {
    tcflag_t c_iflag, c_oflag, c_cflag, c_lflag;
    cc_t c_line;
    cc_t c_cc[19];
    speed_t c_ispeed, c_ospeed;
};
constexpr tcflag_t bother = 0010000;
} // namespace

long SimPty::baud() const {
    termios2_k t2 {};
    if (::ioctl(slave_, _IOR('T', 0x2A, termios2_k), &t2) == 0 && (t2.c_cflag & CBAUD) == bother)
        return static_cast<long>(t2.c_ospeed);
    termios t {};
    if (::tcgetattr(slave_, &t) != 0) return 0;
    switch (::cfgetospeed(&t)) {
    case B1200: return 1200;
    case B2400: return 2400;
    case B4800: return 4800;
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    case B230400: return 230400;
    default: return 0;
    }
}

void SimPty::wecken() {
    const char c = 1;
    [[maybe_unused]] ssize_t n = ::write(wake_[1], &c, 1);
}

bool SimPty::warten(int timeout_ms, const std::atomic<bool>& stop,
                    const std::function<void(const std::string&)>& ein) {
    pollfd p[2] = {{master_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    const int r = ::poll(p, 2, timeout_ms);
    if (stop) return false;
    if (r < 0 && errno != EINTR) return false;
    if (p[1].revents & POLLIN) {
        char c[16];
        [[maybe_unused]] ssize_t n = ::read(wake_[0], c, sizeof c);
    }
    if (p[0].revents & POLLIN) {
        // Counted before the read, so that bytes are under way until their answer is written.
        ++in_arbeit_;
        char buf[512];
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n > 0) ein(std::string(buf, static_cast<size_t>(n)));
        --in_arbeit_;
    }
    return true;
}

std::vector<const SimPty*>& SimPty::alle() {
    static std::vector<const SimPty*> v;
    return v;
}

namespace {
bool lesbar(int fd) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN) != 0;
}
} // namespace

bool SimPty::ruhig(bool programm_liest) const {
    // In this order: bytes of the program that the simulator has taken are counted as in
    // work until their answers are written, and the answers then wait at the program's end.
    if (lesbar(master_) || in_arbeit_ > 0) return false;
    return !programm_liest || !lesbar(slave_);
}

bool SimPty::alle_ruhig(const std::function<bool(const std::string& device)>& liest) {
    for (const SimPty* p : alle())
        if (!p->ruhig(liest(p->device()))) return false;
    return true;
}

void SimPty::schreiben(const std::string& bytes, const std::atomic<bool>& stop) {
    size_t off = 0;
    while (off < bytes.size() && !stop) {
        const ssize_t n = ::write(master_, bytes.data() + off, bytes.size() - off);
        if (n > 0) {
            off += static_cast<size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd p{master_, POLLOUT, 0};
            ::poll(&p, 1, 50);
        } else {
            return;
        }
    }
}

} // namespace testsupport

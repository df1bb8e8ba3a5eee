#include "support/sim_pty.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace testsupport {

SimPty::SimPty() {
    termios t {};
    cfmakeraw(&t);
    char name[256] = {0};
    if (::openpty(&master_, &slave_, name, &t, nullptr) != 0) throw std::runtime_error("openpty failed");
    device_ = name;
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    if (::pipe(wake_) != 0) throw std::runtime_error("pipe failed");
}

SimPty::~SimPty() {
    ::close(wake_[0]);
    ::close(wake_[1]);
    ::close(master_);
    ::close(slave_);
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
        char buf[512];
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n > 0) ein(std::string(buf, static_cast<size_t>(n)));
    }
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

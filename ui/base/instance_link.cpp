#include "ui/base/instance_link.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <memory>

#include "platform/files.h"
#include "platform/text.h"

namespace ui {

namespace {

// The peer of a connection belongs to this user (checked by the kernel's credentials, so a
// socket file opened up by mistake still lets no other user in).
bool gleicher_benutzer(QLocalSocket* s) {
#ifdef SO_PEERCRED
    struct ucred cred {};
    socklen_t len = sizeof(cred);
    if (getsockopt(static_cast<int>(s->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred,
                   &len) != 0)
        return false;
    return cred.uid == getuid();
#else
    return true;
#endif
}

QByteArray laenge_bytes(quint32 n) {
    QByteArray b(4, '\0');
    b[0] = static_cast<char>((n >> 24) & 0xFF);
    b[1] = static_cast<char>((n >> 16) & 0xFF);
    b[2] = static_cast<char>((n >> 8) & 0xFF);
    b[3] = static_cast<char>(n & 0xFF);
    return b;
}

quint32 laenge_lesen(const QByteArray& b) {
    auto u = [&](int i) { return static_cast<quint32>(static_cast<unsigned char>(b[i])); };
    return (u(0) << 24) | (u(1) << 16) | (u(2) << 8) | u(3);
}

} // namespace

InstanceLink::InstanceLink(const QString& name, QObject* parent)
    : QObject(parent), name_(name.isEmpty() ? standard_name() : name) {}

InstanceLink::~InstanceLink() = default;

// The socket lies in the user's own runtime folder when there is one; the shared temporary
// folder is the fall-back, where both ends check that the other is the same user.
// The name holds the user, the display and the program's folder: a copy running for another
// display, or installed in another folder, is another program run and gets no hand-over.
QString InstanceLink::standard_name() {
    return standard_name(qEnvironmentVariable("DISPLAY", qEnvironmentVariable("WAYLAND_DISPLAY")),
                         QString::fromStdString(platform::utf8_from_cp1252(platform::program_folder())));
}

QString InstanceLink::standard_name(const QString& display, const QString& ordner) {
    QString anzeige;
    for (QChar c : display.left(32)) anzeige += c.isLetterOrNumber() ? c : QChar(u'_');
    const QByteArray h = QCryptographicHash::hash(ordner.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    const QString name = QStringLiteral("pelmoro-transfer-%1-%2-%3")
                             .arg(static_cast<qulonglong>(getuid()))
                             .arg(anzeige.isEmpty() ? QStringLiteral("none") : anzeige)
                             .arg(QString::fromLatin1(h));
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(QString::fromLocal8Bit(runtime)).isDir())
        return QDir(QString::fromLocal8Bit(runtime)).filePath(name);
    return name;
}

bool InstanceLink::andere_laeuft(int timeout_ms) const {
    QLocalSocket s;
    s.connectToServer(name_);
    if (!s.waitForConnected(timeout_ms)) return false;
    const bool eigene = gleicher_benutzer(&s);
    s.disconnectFromServer();
    return eigene;
}

bool InstanceLink::senden(const std::string& text, int timeout_ms) const {
    if (text.size() > static_cast<size_t>(max_laenge)) return false;
    QLocalSocket s;
    s.connectToServer(name_);
    if (!s.waitForConnected(timeout_ms)) return false;
    // A command line goes only to a program of the same user.
    if (!gleicher_benutzer(&s)) return false;
    QByteArray data = laenge_bytes(static_cast<quint32>(text.size()));
    data.append(text.data(), static_cast<qsizetype>(text.size()));
    s.write(data);
    while (s.bytesToWrite() > 0)
        if (!s.waitForBytesWritten(timeout_ms)) return false;
    s.disconnectFromServer();
    if (s.state() != QLocalSocket::UnconnectedState) s.waitForDisconnected(timeout_ms);
    return true;
}

bool InstanceLink::empfangen_starten() {
    if (server_ && server_->isListening()) return true;
    if (!server_) {
        server_ = new QLocalServer(this);
        server_->setSocketOptions(QLocalServer::UserAccessOption);
        connect(server_, &QLocalServer::newConnection, this, &InstanceLink::neue_verbindung);
    }
    if (server_->listen(name_)) return true;
    // A socket file of an instance that ended without removing it: nobody answers on it.
    if (server_->serverError() == QAbstractSocket::AddressInUseError && !andere_laeuft(200)) {
        QLocalServer::removeServer(name_);
        return server_->listen(name_);
    }
    return false;
}

bool InstanceLink::empfaengt() const { return server_ && server_->isListening(); }

QString InstanceLink::voller_name() const { return server_ ? server_->fullServerName() : QString(); }

void InstanceLink::neue_verbindung() {
    while (QLocalSocket* s = server_->nextPendingConnection()) {
        connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        if (!gleicher_benutzer(s)) {
            s->abort();
            continue;
        }
        auto puffer = std::make_shared<QByteArray>();
        auto fertig = std::make_shared<bool>(false);
        // A sender that stops half-way is dropped after a few seconds.
        QTimer::singleShot(5000, s, [s] { s->abort(); });
        auto lesen = [this, s, puffer, fertig] {
            if (*fertig) return;
            puffer->append(s->readAll());
            if (puffer->size() < 4) return;
            const quint32 n = laenge_lesen(*puffer);
            if (n > static_cast<quint32>(max_laenge)) {
                *fertig = true;
                s->abort();
                return;
            }
            if (puffer->size() < static_cast<qsizetype>(4 + n)) return;
            *fertig = true;
            const std::string text(puffer->constData() + 4, n);
            s->disconnectFromServer();
            if (on_message) on_message(text);
        };
        connect(s, &QLocalSocket::readyRead, this, lesen);
        if (s->bytesAvailable() > 0) lesen();
    }
}

} // namespace ui

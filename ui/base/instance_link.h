#pragma once
// The link between instances of the program: the first instance listens on a local socket
// that only the same user can reach; a second instance asks whether one is running and hands
// its command line over. One message per connection: four bytes of length (big-endian) and
// the command line's bytes (Windows-1252), at most max_laenge bytes.
#include <QObject>
#include <QString>

#include <functional>
#include <string>

class QLocalServer;

namespace ui {

class InstanceLink : public QObject {
    Q_OBJECT
public:
    // name: the socket's name; empty means the program's per-user name.
    explicit InstanceLink(const QString& name = QString(), QObject* parent = nullptr);
    ~InstanceLink() override;

    // "pelmoro-transfer-", the user id, the display and a short hash of the program's folder
    // (in the user's runtime folder when there is one).
    static QString standard_name();
    static QString standard_name(const QString& display, const QString& ordner);
    static constexpr int max_laenge = 64 * 1024;

    const QString& name() const { return name_; }
    // True when another instance answers on the socket.
    bool andere_laeuft(int timeout_ms = 500) const;
    // Sends one command line to the running instance; false when it could not be delivered.
    bool senden(const std::string& text, int timeout_ms = 2000) const;
    // Starts listening (a socket left behind by an instance that ended is removed first).
    bool empfangen_starten();
    bool empfaengt() const;
    // The socket's path while listening.
    QString voller_name() const;

    // Called for every message received from a process of the same user.
    std::function<void(const std::string&)> on_message;

private:
    void neue_verbindung();

    QString name_;
    QLocalServer* server_ = nullptr;
};

} // namespace ui

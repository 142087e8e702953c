/*
 * Keeps one instance per name by means of a local socket. A later start derives the same name,
 * connects and writes its text with a closing zero byte; the first instance listens, checks the
 * user of each connection and passes the text to a callback. The sending half blocks with
 * timeouts, while the receiving half runs on Qt signals and so needs an event loop.
 */
#include "app/SingleInstance.h"

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QVariant>

namespace hibiki::app {
namespace {

constexpr int kConnectTimeoutMs = 500;
constexpr int kWriteTimeoutMs = 2000;

// Whether the process at the other end of a local socket runs as this user.
bool PeerIsSameUser(QLocalSocket& socket) {
  // The descriptor is -1 when the socket is not open, which counts as another user.
  const auto fd = static_cast<int>(socket.socketDescriptor());
  if (fd < 0) return false;
#ifdef SO_PEERCRED
  ucred credentials{};
  socklen_t length = sizeof credentials;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return false;
  return credentials.uid == getuid();
#else
  uid_t uid = 0;
  gid_t gid = 0;
  return getpeereid(fd, &uid, &gid) == 0 && uid == getuid();
#endif
}

}  // namespace

// The hash turns a path of any length into 12 hex digits without separators, so user 1000 gets
// "hibiki-1000-" plus those digits. The folder is hashed as spelled: two spellings of one folder
// give two names.
QString SingleInstanceName(const std::string& dataFolder) {
  const QByteArray hash = QCryptographicHash::hash(QByteArray::fromStdString(dataFolder),
                                                   QCryptographicHash::Sha1)
                              .toHex()
                              .left(12);
  return QStringLiteral("hibiki-%1-%2").arg(getuid()).arg(QString::fromLatin1(hash));
}

// Blocks the caller for up to 500 + 2000 + 2000 ms. True means that the bytes were written, not
// that the other side has acted on them.
bool HandOverToRunningInstance(const QString& name, const std::string& text) {
  QLocalSocket socket;
  socket.connectToServer(name);
  if (!socket.waitForConnected(kConnectTimeoutMs)) return false;
  QByteArray bytes = QByteArray::fromStdString(text);
  bytes.append('\0');
  socket.write(bytes);
  const bool written = socket.waitForBytesWritten(kWriteTimeoutMs);
  socket.disconnectFromServer();
  // The wait is only valid while the socket is still closing; it may already be unconnected here.
  if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(kWriteTimeoutMs);
  return written;
}

TSingleInstanceServer::TSingleInstanceServer(const QString& name,
                                             std::function<void(const std::string&)> onText)
    : server_(std::make_unique<QLocalServer>()), onText_(std::move(onText)) {
  // Only this user may connect (the socket file is made accessible to its owner alone).
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(name)) {
    // A socket left behind by an instance that ended without closing it.
    QLocalServer::removeServer(name);
    // The outcome of this second try shows in Listening().
    server_->listen(name);
  }
  connect(server_.get(), &QLocalServer::newConnection, this, &TSingleInstanceServer::Accept);
}

TSingleInstanceServer::~TSingleInstanceServer() = default;

bool TSingleInstanceServer::Listening() const { return server_->isListening(); }

void TSingleInstanceServer::Accept() {
  // One signal can stand for several waiting connections, so the queue is emptied.
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    socket->setParent(this);
    if (!PeerIsSameUser(*socket)) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    // Shared by both handlers below, whose copies keep it alive between signals.
    auto buffer = std::make_shared<QByteArray>();
    auto finish = [this, socket, buffer] {
      // The zero byte and the later disconnect both lead here; the flag keeps the callback from
      // running twice.
      if (socket->property("done").toBool()) return;
      socket->setProperty("done", true);
      // A text without a zero byte is ended by the disconnect instead, and an empty one is not
      // passed on.
      const qsizetype nul = buffer->indexOf('\0');
      if (nul >= 0) buffer->truncate(nul);
      if (!buffer->isEmpty()) onText_(buffer->toStdString());
      socket->deleteLater();
    };
    connect(socket, &QLocalSocket::readyRead, this, [socket, buffer, finish] {
      buffer->append(socket->readAll());
      if (buffer->size() > kMaxTextBytes) {
        socket->abort();
        socket->setProperty("done", true);
        socket->deleteLater();
      } else if (buffer->contains('\0')) {
        finish();
      }
    });
    connect(socket, &QLocalSocket::disconnected, this, finish);
  }
}

}  // namespace hibiki::app

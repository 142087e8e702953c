// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QVariant>

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include "util/RuntimeFolder.h"

namespace hibiki::app {
namespace {

// Lets a second start pass its text to the running one over a local socket whose name comes from
// the data folder, so starts with different folders do not meet. The sending side connects, checks
// the other end's user id, writes the text with a closing NUL and waits for it to go out. The
// server side makes the same user check, gathers the bytes of each connection in a buffer of its
// own and gives the text before the first NUL to the callback. The timeouts here bound the
// sender's blocking waits.
constexpr int kConnectTimeoutMs = 500;
constexpr int kWriteTimeoutMs = 2000;

// The user id of the process at the other end of a local socket.
bool PeerUser(QLocalSocket& socket, uid_t& uid) {
  const auto fd = static_cast<int>(socket.socketDescriptor());
  // The descriptor is -1 when the socket is not open.
  if (fd < 0) return false;
#ifdef SO_PEERCRED
  ucred credentials{};
  socklen_t length = sizeof credentials;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return false;
  uid = credentials.uid;
  return true;
#else
  // getpeereid fills in both ids, so the group needs a place although it is not used.
  gid_t gid = 0;
  return getpeereid(fd, &uid, &gid) == 0;
#endif
}

bool PeerIsUser(QLocalSocket& socket, uid_t expected) {
  uid_t uid = 0;
  // A failed lookup counts as a mismatch: uid still holds 0 then, which would equal an expected
  // root user if it were compared.
  return PeerUser(socket, uid) && uid == expected;
}

}  // namespace

QString SingleInstanceName(const std::string& dataFolder) {
  const std::string folder = PrivateRuntimeFolder();
  if (folder.empty()) return {};
  // The name depends on the exact bytes of dataFolder: "/a" and "/a/" give different sockets.
  // Twelve hex digits keep the path short, as local socket paths have a small length limit.
  const QByteArray hash =
      QCryptographicHash::hash(QByteArray::fromStdString(dataFolder), QCryptographicHash::Sha1)
          .toHex()
          .left(12);
  return QString::fromStdString(folder) +
         QStringLiteral("/hibiki-%1").arg(QString::fromLatin1(hash));
}

THandOverResult HandOverToRunningInstance(const QString& name, const std::string& text,
                                          uid_t serverUser) {
  if (name.isEmpty()) return THandOverResult::NoInstance;
  QLocalSocket socket;
  socket.connectToServer(name);
  if (!socket.waitForConnected(kConnectTimeoutMs)) return THandOverResult::NoInstance;
  // Only a server of this user hears the path.
  if (!PeerIsUser(socket, serverUser)) {
    socket.abort();
    return THandOverResult::ForeignServer;
  }
  QByteArray bytes = QByteArray::fromStdString(text);
  bytes.append('\0');
  socket.write(bytes);
  const bool written = socket.waitForBytesWritten(kWriteTimeoutMs);
  socket.disconnectFromServer();
  // Pending bytes can keep the socket in its closing state; waiting on one already unconnected
  // would only draw a Qt warning.
  if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(kWriteTimeoutMs);
  return written ? THandOverResult::HandedOver : THandOverResult::NoInstance;
}

TSingleInstanceServer::TSingleInstanceServer(const QString& name,
                                             std::function<void(const std::string&)> onText)
    : server_(std::make_unique<QLocalServer>()), onText_(std::move(onText)) {
  // Only this user may connect (the socket file is made accessible to its owner alone).
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (name.isEmpty()) return;  // no private folder for the socket: no second-start hand-over
  if (!server_->listen(name)) {
    // A socket left behind by an instance that ended without closing it.
    QLocalServer::removeServer(name);
    // The second result is not looked at here; Listening() reports it.
    server_->listen(name);
  }
  connect(server_.get(), &QLocalServer::newConnection, this, &TSingleInstanceServer::Accept);
}

// Defined here because the unique_ptr must see the complete QLocalServer to delete it; the header
// only declares that class.
TSingleInstanceServer::~TSingleInstanceServer() = default;

bool TSingleInstanceServer::Listening() const { return server_->isListening(); }

void TSingleInstanceServer::Accept() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    socket->setParent(this);
    if (!PeerIsUser(*socket, getuid())) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    // Shared by both lambdas below, which outlive this call.
    auto buffer = std::make_shared<QByteArray>();
    auto finish = [this, socket, buffer] {
      // Runs at the NUL and again on disconnect, so the flag lets the text through once. Text that
      // arrives in pieces, "a" then "b" and NUL, waits after the first and gives "ab" after the
      // second.
      if (socket->property("done").toBool()) return;
      socket->setProperty("done", true);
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

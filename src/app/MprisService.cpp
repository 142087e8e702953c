// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MprisService.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDateTime>

#include <cstdlib>
#include <utility>

namespace hibiki::app {
namespace {

// Offers the player on the D-Bus session bus through the MPRIS interfaces, so that desktops and
// media keys can show and control it. Two adaptors translate bus calls into calls on the model,
// and most player calls are followed by an announcement. Poll does the announcing: four times a
// second, and after such calls, it compares the model with the last state sent and signals only
// the differences. If the bus cannot be used, registered_ stays false and nothing is sent.
constexpr int kPollMs = 250;
// A position further than this from where playing on would have taken it is a seek.
constexpr qlonglong kSeekJumpUs = 1500000;

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// ---- org.mpris.MediaPlayer2 ----

TMprisRootAdaptor::TMprisRootAdaptor(TMprisService& service)
    : QDBusAbstractAdaptor(&service), service_(service) {}

QString TMprisRootAdaptor::DesktopEntry() const {
  return QStringLiteral("io.github.hibiki_player.Hibiki");
}

QStringList TMprisRootAdaptor::SupportedMimeTypes() const {
  return {QStringLiteral("audio/x-mdx"), QStringLiteral("audio/x-pmd"),
          QStringLiteral("audio/x-spc")};
}

void TMprisRootAdaptor::Raise() { service_.Raise(); }
void TMprisRootAdaptor::Quit() { service_.Quit(); }

// ---- org.mpris.MediaPlayer2.Player ----

TMprisPlayerAdaptor::TMprisPlayerAdaptor(TMprisService& service)
    : QDBusAbstractAdaptor(&service), service_(service) {}

QString TMprisPlayerAdaptor::PlaybackStatus() const { return Q(service_.Model().PlaybackStatus()); }
QString TMprisPlayerAdaptor::LoopStatus() const { return Q(service_.Model().LoopStatus()); }
// The model may have changed at once, so the change is announced now instead of up to 250 ms later
// at the next poll. The other setters and the transport calls do the same.
void TMprisPlayerAdaptor::SetLoopStatus(const QString& status) {
  service_.Model().SetLoopStatus(status.toStdString());
  service_.Announce();
}
bool TMprisPlayerAdaptor::Shuffle() const { return service_.Model().Shuffle(); }
void TMprisPlayerAdaptor::SetShuffle(bool on) {
  service_.Model().SetShuffle(on);
  service_.Announce();
}

// Without a song the map holds only MPRIS's reserved NoTrack path. Otherwise empty genre and
// composer fields and a length of 0 are left out, so clients do not take them for real values.
// Genre, composer and artist are lists by the MPRIS rules, even with a single entry.
QVariantMap TMprisPlayerAdaptor::Metadata() const {
  const TMprisMetadata m = service_.Model().Metadata();
  QVariantMap map;
  if (m.TrackId.empty()) {
    map.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(QStringLiteral(
                                                    "/org/mpris/MediaPlayer2/TrackList/NoTrack"))));
    return map;
  }
  map.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(Q(m.TrackId))));
  if (m.LengthUs > 0)
    map.insert(QStringLiteral("mpris:length"), QVariant::fromValue<qlonglong>(m.LengthUs));
  map.insert(QStringLiteral("xesam:title"), Q(m.Title));
  map.insert(QStringLiteral("xesam:url"), Q(m.Url));
  if (!m.Genre.empty()) map.insert(QStringLiteral("xesam:genre"), QStringList{Q(m.Genre)});
  // The composer is also the track's artist: a chip-tune's composer is who made it.
  if (!m.Composer.empty()) {
    map.insert(QStringLiteral("xesam:composer"), QStringList{Q(m.Composer)});
    map.insert(QStringLiteral("xesam:artist"), QStringList{Q(m.Composer)});
  }
  return map;
}

double TMprisPlayerAdaptor::Volume() const { return service_.Model().Volume(); }
void TMprisPlayerAdaptor::SetVolume(double volume) {
  service_.Model().SetVolume(volume);
  service_.Announce();
}
// In microseconds. MPRIS does not announce this property through PropertiesChanged, so Poll leaves
// it out of its map and reports jumps with Seeked.
qlonglong TMprisPlayerAdaptor::Position() const { return service_.Model().PositionUs(); }

void TMprisPlayerAdaptor::Next() {
  service_.Model().Next();
  service_.Announce();
}
void TMprisPlayerAdaptor::Previous() {
  service_.Model().Previous();
  service_.Announce();
}
void TMprisPlayerAdaptor::Pause() {
  service_.Model().Pause();
  service_.Announce();
}
void TMprisPlayerAdaptor::PlayPause() {
  service_.Model().PlayPause();
  service_.Announce();
}
void TMprisPlayerAdaptor::Stop() {
  service_.Model().Stop();
  service_.Announce();
}
void TMprisPlayerAdaptor::Play() {
  service_.Model().Play();
  service_.Announce();
}
// The offset is relative to the present position, while SetPosition takes an absolute one; both
// are in microseconds.
void TMprisPlayerAdaptor::Seek(qlonglong offset) {
  service_.Model().Seek(offset);
  service_.AnnounceSeek();
}
// The track id goes along to the model, since MPRIS wants a position meant for another track to be
// ignored.
void TMprisPlayerAdaptor::SetPosition(const QDBusObjectPath& trackId, qlonglong position) {
  service_.Model().SetPosition(trackId.path().toStdString(), position);
  service_.AnnounceSeek();
}
void TMprisPlayerAdaptor::OpenUri(const QString&) {}  // no URI schemes are offered

// ---- The service ----

TMprisService::TMprisService(TMainPlayer& player, std::function<void()> raise,
                             std::function<void()> quit)
    : model_(player), raise_(std::move(raise)), quit_(std::move(quit)) {
  // Not leaked: the adaptor is a child of the service, which deletes it. Both adaptors are made
  // before registerObject, so their interfaces are there as soon as the object is.
  new TMprisRootAdaptor(*this);
  player_ = new TMprisPlayerAdaptor(*this);
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  // The object is registered before the name, so a client that sees the name appear finds the
  // object behind it. If the name is refused, the object is taken back.
  if (!bus.registerObject(QString::fromLatin1(kObjectPath), this)) return;
  if (!bus.registerService(QString::fromLatin1(kServiceName))) {
    bus.unregisterObject(QString::fromLatin1(kObjectPath));
    return;
  }
  registered_ = true;
  connect(&poll_, &QTimer::timeout, this, &TMprisService::Poll);
  poll_.start(kPollMs);
}

TMprisService::~TMprisService() {
  if (!registered_) return;
  QDBusConnection bus = QDBusConnection::sessionBus();
  bus.unregisterService(QString::fromLatin1(kServiceName));
  bus.unregisterObject(QString::fromLatin1(kObjectPath));
}

void TMprisService::Announce() { Poll(); }

// The new position and time are recorded before Poll runs, so Poll finds the position where it
// expects it and does not send Seeked a second time.
void TMprisService::AnnounceSeek() {
  lastPosition_ = model_.PositionUs();
  lastPollMs_ = QDateTime::currentMSecsSinceEpoch();
  if (registered_) emit player_->Seeked(lastPosition_);
  Poll();
}

void TMprisService::Poll() {
  if (!registered_) return;
  QVariantMap now;
  now.insert(QStringLiteral("PlaybackStatus"), player_->PlaybackStatus());
  now.insert(QStringLiteral("LoopStatus"), player_->LoopStatus());
  now.insert(QStringLiteral("Shuffle"), player_->Shuffle());
  now.insert(QStringLiteral("Volume"), player_->Volume());
  now.insert(QStringLiteral("Metadata"), player_->Metadata());
  QVariantMap changed;
  for (auto it = now.constBegin(); it != now.constEnd(); ++it) {
    // A property not seen before counts as changed, so the first poll announces all five.
    if (!lastPlayer_.contains(it.key()) || lastPlayer_.value(it.key()) != it.value())
      changed.insert(it.key(), it.value());
  }
  lastPlayer_ = now;

  const qint64 nowMs = QDateTime::currentMSecsSinceEpoch();
  const qlonglong position = model_.PositionUs();
  const bool playing =
      now.value(QStringLiteral("PlaybackStatus")).toString() == QStringLiteral("Playing");
  // The place playing on would have reached: from 10,000,000 us, 250 ms later, it is 10,250,000
  // while playing and still 10,000,000 otherwise. A position of 12,000,000 is then 1,750,000 away
  // while playing, which is over the limit, so it counts as a seek.
  const qlonglong expected = lastPosition_ + (playing ? (nowMs - lastPollMs_) * 1000 : 0);
  const bool sameSong = !changed.contains(QStringLiteral("Metadata"));
  // Skipped before the first poll, when there is nothing to compare with, and when the metadata
  // changed, since a new song's position has nothing to do with the old one's.
  if (lastPollMs_ != 0 && sameSong && std::llabs(position - expected) > kSeekJumpUs)
    emit player_->Seeked(position);
  lastPosition_ = position;
  lastPollMs_ = nowMs;

  if (changed.isEmpty()) return;
  QDBusMessage signal = QDBusMessage::createSignal(
      QString::fromLatin1(kObjectPath), QStringLiteral("org.freedesktop.DBus.Properties"),
      QStringLiteral("PropertiesChanged"));
  // The signal's three parts are the interface, the changed properties with their new values, and
  // the names of properties sent without a value, of which there are none.
  signal << QStringLiteral("org.mpris.MediaPlayer2.Player") << changed << QStringList();
  QDBusConnection::sessionBus().send(signal);
}

}  // namespace hibiki::app

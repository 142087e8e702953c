// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player on the session bus as org.mpris.MediaPlayer2.hibiki (MPRIS 2), so that
// the desktop's media keys, panels and tools such as playerctl control it. The
// decisions live in TMprisModel; this file only speaks D-Bus: two adaptors over
// /org/mpris/MediaPlayer2 and a poll that sends PropertiesChanged when the player's
// state differs from what the bus was last told.

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <functional>

#include "play/MprisModel.h"

namespace hibiki::app {

class TMprisService;

class TMprisRootAdaptor final : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
  Q_PROPERTY(bool CanQuit READ CanQuit)
  Q_PROPERTY(bool CanRaise READ CanRaise)
  Q_PROPERTY(bool HasTrackList READ HasTrackList)
  Q_PROPERTY(QString Identity READ Identity)
  Q_PROPERTY(QString DesktopEntry READ DesktopEntry)
  Q_PROPERTY(QStringList SupportedUriSchemes READ SupportedUriSchemes)
  Q_PROPERTY(QStringList SupportedMimeTypes READ SupportedMimeTypes)
 public:
  explicit TMprisRootAdaptor(TMprisService& service);
  bool CanQuit() const { return true; }
  bool CanRaise() const { return true; }
  bool HasTrackList() const { return false; }
  QString Identity() const { return QStringLiteral("Hibiki"); }
  QString DesktopEntry() const;
  QStringList SupportedUriSchemes() const { return {}; }
  QStringList SupportedMimeTypes() const;
 public slots:
  void Raise();
  void Quit();

 private:
  TMprisService& service_;
};

class TMprisPlayerAdaptor final : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
  Q_PROPERTY(QString PlaybackStatus READ PlaybackStatus)
  Q_PROPERTY(QString LoopStatus READ LoopStatus WRITE SetLoopStatus)
  Q_PROPERTY(double Rate READ Rate WRITE SetRate)
  Q_PROPERTY(bool Shuffle READ Shuffle WRITE SetShuffle)
  Q_PROPERTY(QVariantMap Metadata READ Metadata)
  Q_PROPERTY(double Volume READ Volume WRITE SetVolume)
  Q_PROPERTY(qlonglong Position READ Position)
  Q_PROPERTY(double MinimumRate READ Rate)
  Q_PROPERTY(double MaximumRate READ Rate)
  Q_PROPERTY(bool CanGoNext READ CanControl)
  Q_PROPERTY(bool CanGoPrevious READ CanControl)
  Q_PROPERTY(bool CanPlay READ CanControl)
  Q_PROPERTY(bool CanPause READ CanControl)
  Q_PROPERTY(bool CanSeek READ CanControl)
  Q_PROPERTY(bool CanControl READ CanControl)
 public:
  explicit TMprisPlayerAdaptor(TMprisService& service);
  QString PlaybackStatus() const;
  QString LoopStatus() const;
  void SetLoopStatus(const QString& status);
  double Rate() const { return 1.0; }
  void SetRate(double) {}
  bool Shuffle() const;
  void SetShuffle(bool on);
  QVariantMap Metadata() const;
  double Volume() const;
  void SetVolume(double volume);
  qlonglong Position() const;
  bool CanControl() const { return true; }
 public slots:
  void Next();
  void Previous();
  void Pause();
  void PlayPause();
  void Stop();
  void Play();
  void Seek(qlonglong offset);
  void SetPosition(const QDBusObjectPath& trackId, qlonglong position);
  void OpenUri(const QString& uri);
 signals:
  void Seeked(qlonglong position);

 private:
  TMprisService& service_;
};

class TMprisService final : public QObject {
  Q_OBJECT
 public:
  static constexpr const char* kServiceName = "org.mpris.MediaPlayer2.hibiki";
  static constexpr const char* kObjectPath = "/org/mpris/MediaPlayer2";

  TMprisService(TMainPlayer& player, std::function<void()> raise, std::function<void()> quit);
  ~TMprisService() override;
  // False when there is no session bus or the name is taken (then nothing is offered).
  bool Registered() const { return registered_; }

  TMprisModel& Model() { return model_; }
  void Raise() {
    if (raise_) raise_();
  }
  void Quit() {
    if (quit_) quit_();
  }
  // Tells the bus now, after a call of its own changed the state.
  void Announce();
  void AnnounceSeek();

 private:
  void Poll();

  TMprisModel model_;
  std::function<void()> raise_, quit_;
  TMprisPlayerAdaptor* player_ = nullptr;  // owned by this object (Qt parent)
  QTimer poll_;
  bool registered_ = false;
  QVariantMap lastPlayer_;
  qlonglong lastPosition_ = 0;
  qint64 lastPollMs_ = 0;
};

}  // namespace hibiki::app

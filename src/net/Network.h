// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The online catalog client: on first use it fetches the service's
// configuration, then the catalog and the sample-file list into the cache
// folder (NetCache213/ in the program's cache folder); it lists online folders
// for the file list (the drive "#:\"), gives titles of online files, and fetches
// a song with the sample files it names before it plays.
//
// Nothing is contacted until the setting SoundlakeServiceURL names a service.
// Every name the service sends is tested before it is used (ServiceNames.h): a
// refused name is written to network.log and skipped.

#include <cstdint>
#include <string>
#include <vector>

#include "files/FileListServices.h"
#include "net/HTTPSocket.h"
#include "net/NetworkCatalog.h"
#include "net/NetworkConfig.h"
#include "net/SampleFileList.h"
#include "records/DriverMode.h"

namespace hibiki {

class IUiHost;
class ITransferProgress;
class TgFileInfo;

class TNetwork final : public IOnlineFolders {
 public:
  static constexpr const char* kCaption = "Soundlake";
  static constexpr const char* kCacheFolderName = "NetCache213";
  static constexpr const char* kSongFolderName = "Music";
  static constexpr const char* kPdxFolderName = "MXDRV_PDX";
  static constexpr const char* kPcmFolderName = "FMPPMD_PCM";
  static constexpr const char* kSeekFileName = "catalog.seek";
  static constexpr const char* kServiceFileName = "service";  // the address the cache belongs to
  static constexpr const char* kExtraLinkName = "MIDI_ExtraLink";

  static constexpr const char* kNoServiceText =
      "Soundlakeのアドレスが設定されていません。\n"
      "Hibiki.ini の [SystemConfig] SoundlakeServiceURL にサービスのアドレスを書いてください。";
  static constexpr const char* kConfigFailedText =
      "ネットワーク基本設定ファイルのダウンロードに失敗しました。";
  static constexpr const char* kCatalogFailedText =
      "ネットワークカタログファイルのダウンロードに失敗しました。";
  static constexpr const char* kCacheUpdatedText =
      "ネットワークキャッシュが更新されました。\nダウンロードが完了するには数分かかる場合があります"
      "。\n"
      "しばらくお待ち下さい。";
  static constexpr const char* kUnpackFailedText = "解凍に失敗しました。Result:";
  static constexpr const char* kBadDriverModeText = "不適切なDriverModeエラー";
  static constexpr const char* kConfigCaption = "ネットワーク環境ファイルをダウンロードしています…";
  static constexpr const char* kIndexCaption = "ネットワークインデックスをダウンロードしています…";
  static constexpr const char* kDataCaption = "ネットワークカタログをダウンロードしています…";
  static constexpr const char* kListCaption =
      "ネットワークPCMファイルリストをダウンロードしています…";

  explicit TNetwork(IUiHost& host);
  ~TNetwork() override;
  TNetwork(const TNetwork&) = delete;
  TNetwork& operator=(const TNetwork&) = delete;

  // cacheBase holds NetCache213/, logFolder network.log, configFolder the
  // override files (each with a trailing separator). Installs the online
  // folders and titles into the file information; not ready.
  void Startup(const std::string& cacheBase, const std::string& logFolder,
               const std::string& configFolder);
  void SetProgress(ITransferProgress* progress) { socket_.SetProgress(progress); }

  bool Ready() const { return ready_; }
  // Makes the client ready (configuration, then catalog); false, having shown
  // the message, when that fails. The next call tries again, and so does the
  // first call after the service address has changed.
  bool EnsureReady();

  // IOnlineFolders: folder "" is the root, else the path below "#:\" without
  // its trailing "\"; titles normalised.
  bool ListFolder(const std::string& folder, std::vector<TFilesItem>& rows) override;
  bool ListFolder(const std::string& folder, std::vector<TFilesItem>& rows, bool normalise);
  // The catalog's title of a file in a folder key ("a\b\", "\" for the root);
  // name "" gives the first file's title. "" when not found.
  std::string GetOnlineTitle(const std::string& key, const std::string& name, bool normalise);

  // Fetches an online song (the file information's virtual path) into its cache
  // file and the sample files it names; false with the information line shown.
  bool FetchSong(const TgFileInfo& info, DriverMode mode);
  // Fetches path + ".szip" and unpacks it into file; false when the transfer or
  // the unpacking failed (the unpack message is shown), LastResult tells why.
  bool DownloadFile(const std::string& requestPath, const std::string& file,
                    const std::string& caption);
  int32_t LastResult() const { return socket_.Result(); }

  const TCFG& Config() const { return cfg_; }
  TNetworkCatalog& Catalog() { return catalog_; }
  const TSampleFileList& SampleFiles() const { return samples_; }
  THTTPSocket& Socket() { return socket_; }
  std::string CacheFolder() const { return cacheFolder_; }
  std::string SongFolder() const { return cacheFolder_ + kSongFolderName + "/"; }
  std::string PdxFolder() const { return cacheFolder_ + kPdxFolderName + "/"; }
  std::string PcmFolder() const { return cacheFolder_ + kPcmFolderName + "/"; }
  std::string SeekFileName() const { return cacheFolder_ + kSeekFileName; }

  // Writes a refused name of the service to network.log.
  void LogRefused(const std::string& what, const std::string& name) const;

 private:
  bool DownloadConfig(const TServiceAddress& service);
  bool PrepareCatalog();
  void ForgetOtherService();
  void LoadSampleFiles();
  void ApplyTransferSettings();
  TNeedFile RequestFor(const std::string& path) const;
  bool FetchSample(const std::string& kind, const std::string& entry, const std::string& folder,
                   const std::string& urlFolder);
  void RowsOfKey(const std::string& key, std::vector<TFilesItem>& rows, bool normalise);
  void Message(const std::string& text) const;

  IUiHost& host_;
  THTTPSocket socket_;
  TNetworkCatalog catalog_;
  TSampleFileList samples_;
  TCFG cfg_;
  std::string cacheFolder_;
  bool ready_ = false;
  std::string readyService_;  // the address the client became ready with
};

}  // namespace hibiki

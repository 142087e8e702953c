// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A running player session whose online client talks to a test server on
// 127.0.0.1, in a fresh data folder. Services are built by hibiki-catalog from
// song folders, or by hand for hostile ones.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "TempDataFolder.h"
#include "TestHttpServer.h"
#include "engine/driver/SndDrv.h"
#include "engine/output/PCMOut.h"
#include "files/CatalogFormat.h"
#include "net/Network.h"
#include "net/SampleFileList.h"
#include "net/Szip.h"
#include "play/PlayerSession.h"
#include "util/PlainUiHost.h"
#include "util/Settings.h"

namespace hibiki::testing {

namespace fs = std::filesystem;

// Missing parent folders are made first because an ofstream does not create them. Opening without
// append mode replaces an existing file, so a cached list can be overwritten with shorter data.
inline void WriteBytes(const fs::path& file, const std::vector<uint8_t>& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}
inline void WriteText(const fs::path& file, const std::string& text) {
  WriteBytes(file, std::vector<uint8_t>(text.begin(), text.end()));
}
// A file that cannot be opened gives an empty vector, the same as an empty file. Callers that care
// about the difference check fs::exists themselves.
inline std::vector<uint8_t> ReadFileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs hibiki-catalog build SONGS OUT; true when it succeeded.
inline bool RunCatalogTool(const fs::path& songs, const fs::path& out,
                           std::string* output = nullptr) {
  // The log lies beside the output folder, not in it: for root_/service it is root_/service.log,
  // so the service holds no file the tool did not put there.
  const fs::path log = out.string() + ".log";
  // The single quotes let paths with spaces through the shell; a path must not itself hold a
  // single quote. Error output joins the same log, so a failed assertion can print it.
  const std::string command = std::string("'") + HIBIKI_CATALOG_TOOL + "' build '" +
                              songs.string() + "' '" + out.string() + "' > '" + log.string() +
                              "' 2>&1";
  const int rc = std::system(command.c_str());
  if (output != nullptr) {
    const auto bytes = ReadFileBytes(log);
    output->assign(bytes.begin(), bytes.end());
  }
  return rc == 0;
}

// A service written by hand: the configuration, a catalog of folder blocks,
// the sample-file list and packed files.
struct THandService {
  // Keys end in a backslash, and the root folder is the key "\" alone. Blocks are written in the
  // order given here.
  std::vector<std::pair<std::string, std::vector<TCatalogPair>>> folders;
  TSampleFileList samples;
  std::map<std::string, std::vector<uint8_t>> files;  // path below the service -> unpacked bytes

  // Builds index and data side by side: each folder adds a block to the data and a record with the
  // block's offset to the index. Names and titles go in without any check, which is what lets a
  // test serve hostile ones.
  void Write(const fs::path& out) const {
    std::vector<uint8_t> index = EncodeHeader(kCatalogIndexHeader);
    std::vector<uint8_t> data = EncodeHeader(kCatalogDataHeader);
    for (const auto& [key, pairs] : folders) {
      // Must be taken before EncodeBlock appends, so that it marks the start of this block. The
      // first offset equals the length of the data header.
      const auto offset = static_cast<int32_t>(data.size());
      EncodeBlock(key, pairs, data);
      const auto record = EncodeIndexRecord(0, offset, key);
      index.insert(index.end(), record.begin(), record.end());
    }
    WriteBytes(out / "catalog.idx.szip", PackSzip(index));
    WriteBytes(out / "catalog.dat.szip", PackSzip(data));
    WriteBytes(out / "pcmfilelist.dat.szip", PackSzip(EncodeSampleFileList(samples)));
    // CatalogDataSize is the unpacked size of the catalog data, header included. The client
    // compares its cached catalog.dat with it, so a wrong number would make a good cache look
    // stale.
    WriteText(out / "soundlake213.cfg",
              "UserAgent=Test\nMXDRV_PDXURL=MXDRV_PDX/\nFMPPMD_PCMURL=FMPPMD_PCM/\n"
              "CatalogDataSize=" +
                  std::to_string(data.size()) + "\n");
    // The key is the path without the packing suffix: "good/song.mdx" is stored as
    // good/song.mdx.szip.
    for (const auto& [path, bytes] : files) WriteBytes(out / (path + ".szip"), PackSzip(bytes));
  }
};

class NetworkFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("HIBIKI_PLUGIN_DIR", HIBIKI_PLUGIN_DIR, 1);
    data_ = std::make_unique<TempDataFolder>();
    root_ = data_->Path();
    songs_ = root_ / "songs";
    service_ = root_ / "service";
    fs::create_directories(songs_);
    host_.SetQuiet(true);
    window_.modalDialogOpen = true;  // nothing is rendered
    StartSession();
  }
  // A new session, as at the next start of the program (it reads the settings afresh).
  void StartSession() {
    // The old session must be gone before the next is built; assigning make_unique directly would
    // construct the new one while the old one still lives.
    session_.reset();
    session_ = std::make_unique<TPlayerSession>(host_, window_, TSettingsAccess::ReadOnly);
    session_->StartPlayer();
    // These overrides come after the session is built, since a new session reads the settings
    // again and would replace values set earlier.
    MainINI.SystemConfig.UseDSound = kDeviceNull;
    MainINI.SystemConfig.SoundlakeTimeoutSec = 1;
    MainINI.SystemConfig.SoundlakeMaxFileSizeMB = 64;
    if (server_) MainINI.SystemConfig.SoundlakeServiceURL = server_->Url();
  }
  // The session goes first, while its server and data folder still exist. MainINI outlives the
  // fixture, so the address is cleared for the next test.
  void TearDown() override {
    session_.reset();
    server_.reset();
    MainINI.SystemConfig.SoundlakeServiceURL.clear();
    data_.reset();
  }

  void Serve(const fs::path& folder) {
    server_ = std::make_unique<TTestHttpServer>(folder.string());
    MainINI.SystemConfig.SoundlakeServiceURL = server_->Url();
  }
  // The demo songs and their PDX bank in songs/Demo.
  void CopyDemoSongs() {
    fs::create_directories(songs_ / "Demo");
    for (const auto& entry : fs::directory_iterator(fs::path(HIBIKI_BIN_DIR) / "Demo"))
      fs::copy_file(entry.path(), songs_ / "Demo" / entry.path().filename(),
                    fs::copy_options::overwrite_existing);
  }
  void BuildService() {
    std::string output;
    // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
    ASSERT_TRUE(RunCatalogTool(songs_, service_, &output)) << output;
  }

  TNetwork& Net() { return session_->Network(); }
  TPlayControl& Control() { return session_->Control(); }
  fs::path Cache() const { return root_ / TNetwork::kCacheFolderName; }
  // Matches a part of any message since the last ClearMessages, so a test for absence has to clear
  // first.
  bool Saw(const std::string& text) const {
    for (const std::string& m : host_.Messages())
      if (m.find(text) != std::string::npos) return true;
    return false;
  }
  // Drops the result of ListFolder; tests of a failing listing call Net().ListFolder themselves.
  std::vector<TFilesItem> List(const std::string& folder) {
    std::vector<TFilesItem> rows;
    Net().ListFolder(folder, rows);
    return rows;
  }
  static std::vector<std::string> Names(const std::vector<TFilesItem>& rows) {
    std::vector<std::string> names;
    for (const TFilesItem& r : rows) names.push_back(r.Name);
    return names;
  }
  // Every file below the data folder outside the songs, the service and the cache.
  std::set<std::string> FilesOutsideCache() const {
    std::set<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root_)) {
      const std::string rel = e.path().lexically_relative(root_).generic_string();
      // rfind from position 0 tests for a prefix, so service.log is skipped along with the service
      // folder. Folders are collected as well as files.
      if (rel.rfind("songs", 0) == 0 || rel.rfind("service", 0) == 0 ||
          rel.rfind(TNetwork::kCacheFolderName, 0) == 0)
        continue;
      files.insert(rel);
    }
    return files;
  }

  std::unique_ptr<TempDataFolder> data_;
  fs::path root_, songs_, service_;
  PlainUiHost host_;
  TPlayerWindowFlags window_;
  std::unique_ptr<TPlayerSession> session_;
  std::unique_ptr<TTestHttpServer> server_;
};

}  // namespace hibiki::testing

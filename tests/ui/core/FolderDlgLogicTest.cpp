// SPDX-License-Identifier: GPL-3.0-or-later
// The folder chooser's start folder and its "Create" button: refused names,
// an existing name, a created folder and its message.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "ui/core/FolderDlgLogic.h"
#include "util/UiHost.h"

namespace hibiki {
namespace {

namespace fs = std::filesystem;

// Answers the input box with a preset name and records the message boxes.
class NamingHost final : public IUiHost {
 public:
  // The preset answer that InputBox hands back; each case sets it together with the flag below
  // before calling CreateSubFolder.
  std::string name;
  bool answers = true;
  std::vector<std::string> messages;
  // Gives no timer at all, so code run against this host must not rely on one.
  std::unique_ptr<IUiTimer> CreateTimer(uint32_t, bool, std::function<void()>) override {
    return nullptr;
  }
  // Runs the function at once on the calling thread, so the tests need no event loop.
  void RunOnUiThread(std::function<void()> fn) override { fn(); }
  void ShowMessage(const std::string& text, const std::string&) override {
    messages.push_back(text);
  }
  Confirm AskConfirmation(const std::string&, const std::string&, bool) override {
    return Confirm::No;
  }
  // The checks in here run on each call, so every case also proves the title, the prompt and that
  // the box opens empty. The name is written back even when the answer is a cancel, so the caller
  // has to go by the return value and not by the text.
  bool InputBox(const std::string& caption, const std::string& prompt,
                std::string& value) override {
    EXPECT_EQ(caption, TFolderDlgTexts::kCreateTitle);
    EXPECT_EQ(prompt, TFolderDlgTexts::kCreatePrompt);
    EXPECT_TRUE(value.empty());
    value = name;
    return answers;
  }
  void ShowInformation(const std::string&) override {}
  void SetClipboardText(const std::string&, const std::string&) override {}
  std::string ClipboardText() override { return {}; }
  bool ShowAsioSetup() override { return false; }
  uint64_t NowMs() const override { return 0; }
};

class FolderDlgLogicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running side by side out of each other's folders. The
    // "old" folder is the one the existing-name case runs into.
    dir_ = fs::temp_directory_path() / ("hibiki_folderdlg_" + std::to_string(::getpid()));
    fs::create_directories(dir_ / "old");
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
  NamingHost host_;
};

TEST_F(FolderDlgLogicTest, StartsAtAnExistingFolderElseTheFallback) {
  EXPECT_EQ(FolderDlgStartFolder(dir_.string(), "/fallback/"), dir_.string());
  // The fallback comes back exactly as given, with its closing slash.
  EXPECT_EQ(FolderDlgStartFolder((dir_ / "gone").string(), "/fallback/"), "/fallback/");
  EXPECT_EQ(FolderDlgStartFolder("", "/fallback/"), "/fallback/");
}

TEST_F(FolderDlgLogicTest, CreateRefusesBadAndExistingNamesAndCreatesTheRest) {
  struct Case {
    std::string name;
    bool answers;
    const char* message;  // nullptr: no message
  };
  const std::string created = (dir_ / "songs").string();
  // The rows share one folder tree, so a refused row must leave nothing behind. If the cancelled
  // "songs" row made its folder, the successful creation after the loop would meet an existing
  // name. The 256-letter name is one longer than the 255 bytes that common Linux file systems
  // allow for a name.
  const Case cases[] = {
      {"songs", false, nullptr},  // cancelled
      {"", true, nullptr},
      {"a.b", true, TFolderDlgTexts::kBadName},
      {"..", true, TFolderDlgTexts::kBadName},
      {"x/y", true, TFolderDlgTexts::kBadName},
      {"x\\y", true, TFolderDlgTexts::kBadName},
      {std::string(256, 'n'), true, TFolderDlgTexts::kBadName},
      {"old", true, TFolderDlgTexts::kExists},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The host lives through the whole loop and the full message list is compared, so messages
    // from the previous row must go first.
    host_.messages.clear();
    host_.name = c.name;
    host_.answers = c.answers;
    EXPECT_EQ(CreateSubFolder(host_, dir_.string()), "");
    if (c.message == nullptr) {
      EXPECT_TRUE(host_.messages.empty());
    } else {
      EXPECT_EQ(host_.messages, std::vector<std::string>{c.message});
    }
  }
  host_.messages.clear();
  host_.name = "songs";
  host_.answers = true;
  // The parent is passed with a closing slash here and without one in the loop. The expected path
  // has a single slash, so the join must not double it.
  EXPECT_EQ(CreateSubFolder(host_, dir_.string() + "/"), created);
  EXPECT_TRUE(fs::is_directory(created));
  EXPECT_EQ(host_.messages, std::vector<std::string>{"フォルダ[" + created + "]を作成しました。"});
  // Below a folder that cannot hold a new one, the failure is told.
  host_.messages.clear();
  host_.name = "inner";
  // "inner" is a valid name and the parent does not exist, so this reaches the creation itself and
  // not one of the name checks.
  EXPECT_EQ(CreateSubFolder(host_, (dir_ / "missing").string()), "");
  EXPECT_EQ(host_.messages, std::vector<std::string>{TFolderDlgTexts::kCreateFailed});
}

// The places in place of drives, and which one's tree holds a folder.
TEST(FolderDlgPlacesTest, HomeRootAndMountsAndTheNearestPlaceAboveAFolder) {
  // Home comes first, then the mounts in the order given. Closing slashes are dropped except for
  // the root's own, and "/home/user" is listed once although it is both the home folder and a
  // mount.
  const std::vector<std::string> places =
      FolderDlgPlaces("/home/user/", {"/", "/media/usb/", "/home/user", "/mnt/data"});
  EXPECT_EQ(places, (std::vector<std::string>{"/home/user", "/", "/media/usb", "/mnt/data"}));
  struct TCase {
    const char* folder;
    const char* place;
  };
  // Several places can hold a folder and the deepest one wins: "/home/user/songs/mdx" lies below
  // both "/" and "/home/user" and gets the latter. A match has to end at a path separator or at
  // the end of the name, and an empty folder falls to the root.
  const TCase cases[] = {
      {"/home/user/songs/mdx", "/home/user"},
      {"/home/user", "/home/user"},
      {"/home/username/x", "/"},  // a name that only begins like the home folder
      {"/media/usb/", "/media/usb"},
      {"/media/usb/a/b", "/media/usb"},
      {"/usr/share/doc/xyz", "/"},
      {"", "/"},
  };
  for (const TCase& c : cases) EXPECT_EQ(FolderDlgPlaceOf(c.folder, places), c.place) << c.folder;
}

}  // namespace
}  // namespace hibiki

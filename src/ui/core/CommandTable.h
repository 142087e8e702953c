// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The numbered commands of the main window and their key bindings: one entry per
// command (number, identifier, description, key with Shift, Ctrl and Alt), the
// built-in defaults, the key names and the key file Hibiki.key.

#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/CommandNumbers.h"

namespace hibiki {

// Key codes are the Windows virtual-key codes the key file stores.
namespace vk {
inline constexpr uint16_t Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18,
                          Escape = 27, Space = 32, Prior = 33, Next = 34, End = 35, Home = 36,
                          Left = 37, Up = 38, Right = 39, Down = 40, F1 = 112, F4 = 115, F12 = 123,
                          Apps = 93, Oem4 = 219, Oem5 = 220, Oem6 = 221;
}  // namespace vk

struct TDefineCommand {
  int32_t Number = 0;
  std::string Identifier;
  std::string Description;  // UTF-8
  uint16_t Key = 0;         // 0: no key
  bool Shift = false, Ctrl = false, Alt = false;
  bool operator==(const TDefineCommand&) const = default;
};

// The built-in definition of a command number ("nil" for numbers without one).
TDefineCommand DefaultCommand(int32_t number);
// A command's description in the active language.
std::string ShownDescription(const TDefineCommand& command);
// The command numbers of the table in registration order (128 entries: the 127 of the original
// table and SaveListAsPlaylist).
const std::vector<int32_t>& RegisteredCommandNumbers();

// "NoAssign" for 0, "'A'" for letters and digits, "F1".."F24", the Windows names
// of the other keys; "" for codes without a name.
std::string KeyName(uint16_t key);
// The key setup's capture of a pressed key: -1 while it keeps waiting (a
// modifier alone, the mouse-button codes 1, 2 and 4), 0 for codes above one byte,
// otherwise the code itself.
int32_t CapturedKeyCode(uint32_t code);
// "Shift+" "Ctrl+" "Alt+" and the key name.
std::string KeyText(const TDefineCommand& entry);
// The key file's value of a binding: key + 65536 Shift + 131072 Ctrl + 262144 Alt.
int32_t KeyValue(const TDefineCommand& entry);

class TKeyDef {
 public:
  static constexpr const char* kFileName = "Hibiki.key";
  static constexpr const char* kSection = "KeyDef0";

  // The table with the built-in defaults.
  TKeyDef();
  explicit TKeyDef(std::string keyFilePath);

  const std::vector<TDefineCommand>& Entries() const { return entries_; }
  std::vector<TDefineCommand>& Entries() { return entries_; }
  int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
  const std::string& FilePath() const { return path_; }

  // Index of the first entry bound to exactly this key and these modifiers;
  // -1 when none or when key is 0.
  int32_t FindBinding(uint16_t key, bool shift, bool ctrl, bool alt) const;
  // The command number of an entry; 0 outside the table.
  int32_t NumberAt(int32_t index) const;
  // Index of a command number; -1 when it is not registered.
  int32_t IndexOf(int32_t number) const;

  void RestoreDefaults();
  void RestoreDefault(int32_t index);

  // Defaults first, then every non-zero value of the file. A missing file leaves
  // the defaults; a damaged one (a line that is no binding, a damaged section
  // line) is moved aside to kOldFileSuffix (numbered when taken) with a message,
  // after its readable bindings are taken. False unless the file was read whole.
  bool Load();
  // The name a damaged key file was kept as by Load ("" when none was).
  const std::string& KeptAs() const { return keptAs_; }
  // Replaces the file (written to a temporary file, then renamed); false (with
  // the reason) when it cannot, or when a damaged file could not be moved aside.
  bool Save(std::string* reason = nullptr) const;
  // Save at the end of a run: a failure is told to the user.
  bool SaveTellingFailure() const;
  // The file's text.
  std::string SaveText() const;
  // Applies the text of a key file over the defaults; false when it is damaged.
  bool LoadText(const std::string& text);

  static constexpr const char* kOldFileSuffix = ".old";
  static constexpr size_t kMaxFileBytes = 1u << 20;
  static constexpr const char* kDamagedKeptText =
      "キー設定ファイル Hibiki.key "
      "が壊れていたため、読めた割り当てだけを使います。\n元のファイルは次の名前で残しました:";
  static constexpr const char* kDamagedNotMovedText =
      "キー設定ファイル Hibiki.key が壊れていて、別名で残すこともできませんでした。\n"
      "ファイルはそのまま残し、今回はキー設定を保存しません:";
  static constexpr const char* kSaveFailedText = "キー設定を保存できませんでした:";

 private:
  std::string path_;
  std::vector<TDefineCommand> entries_;
  std::string keptAs_;
  bool keptInPlace_ = false;
};

}  // namespace hibiki

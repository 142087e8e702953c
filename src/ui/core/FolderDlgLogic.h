// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The folder chooser's decisions without its window: where it starts and the
// "Create" button's checks, questions and messages.

#include <string>
#include <vector>

namespace hibiki {

class IUiHost;

struct TFolderDlgTexts {
  static constexpr const char* kCaption = "FolderDlg";
  static constexpr const char* kCreateButton = "Create";
  static constexpr const char* kCreateTitle = "フォルダの新規作成";
  static constexpr const char* kCreatePrompt = "作成するフォルダ名を入力してください。";
  static constexpr const char* kBadName = "フォルダ名に使用不可能な文字があります。";
  static constexpr const char* kExists = "指定されたフォルダ名は既に存在します。";
  static constexpr const char* kCreated = "フォルダ[%1]を作成しました。";
  static constexpr const char* kCreateFailed =
      "定義されていないエラーによってフォルダが作成できませんでした。";
  static constexpr size_t kMaxNameLength = 255;
};

// The folder to start at: path when it is an existing folder, else fallback.
std::string FolderDlgStartFolder(const std::string& path, const std::string& fallback);

// The places the chooser lists in place of drives: the home folder, the root and
// each mounted volume (mount points, no trailing separator), without repeats.
std::vector<std::string> FolderDlgPlaces(const std::string& home,
                                         const std::vector<std::string>& mountPoints);
// The place whose tree holds folder: the longest place that is the folder or one
// of its parents; "/" when none is.
std::string FolderDlgPlaceOf(const std::string& folder, const std::vector<std::string>& places);

// A name a new sub-folder may have: not empty, at most 255 bytes, without a
// separator or a dot.
bool FolderNameAllowed(const std::string& name);

// "Create": asks for a name through host and creates it below selected,
// telling the outcome in host's message boxes. Returns the new folder's path,
// or "" when nothing was created.
std::string CreateSubFolder(IUiHost& host, const std::string& selected);

}  // namespace hibiki

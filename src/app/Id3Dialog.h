// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "ID3Editer": the tag of one list entry. Four texts of at most 30 bytes with
// their byte counters, the genre, the year (1980 to 2010 offered, typed freely,
// its first four characters kept).

#include <QDialog>

#include "convert/Id3Tag.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace hibiki::app {

class TId3Dialog final : public QDialog {
  Q_OBJECT
 public:
  TId3Dialog(const TID3& tag, QWidget* parent);
  // The tag as OK stores it.
  TID3 Tag() const;

 private:
  TID3 tag_;
  QLineEdit* fields_[4] = {};
  QLabel* counters_[4] = {};
  QComboBox* genre_ = nullptr;
  QComboBox* year_ = nullptr;
};

// At most bytes bytes of a code-page-932 text, never half a character.
std::string CutCp932(const std::string& text, size_t bytes);

}  // namespace hibiki::app

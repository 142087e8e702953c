// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The English texts, generated at build time from translations/hibiki_en.ts by
// tools/texttable: one row per Japanese source text, sorted by its bytes.

#include <cstddef>
#include <span>
#include <string_view>

namespace hibiki {

struct TTextRow {
  std::string_view source;
  std::string_view translation;
};

std::span<const TTextRow> EnglishTextRows();

}  // namespace hibiki

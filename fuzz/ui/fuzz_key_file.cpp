// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as the key file: the bindings read over the defaults, the table saved
// and read again gives the same table, and every binding found is one of the
// registered commands with a key the file can hold.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ui/core/CommandTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace hibiki;
  TKeyDef table;
  (void)table.LoadText(std::string(reinterpret_cast<const char*>(data), size));
  if (table.Count() != static_cast<int32_t>(RegisteredCommandNumbers().size())) std::abort();
  TKeyDef again;
  if (!again.LoadText(table.SaveText())) std::abort();  // what is saved is never damaged
  if (again.Entries() != table.Entries()) std::abort();
  for (const TDefineCommand& e : table.Entries()) (void)KeyText(e);
  return 0;
}

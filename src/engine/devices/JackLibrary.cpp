// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/devices/JackLibrary.h"

#include <cstdlib>

#include "util/TermLog.h"

namespace hibiki {

// Binds libjack once: the first LoadJack call loads the library and logs a failure, and later
// calls get the same result, so a failed load is not tried again. Jack serves code that already
// holds a client.
const TJackLibrary* LoadJack() {
  static const auto loaded = [] {
    auto l = LoadSystemLibrary<TJackLibrary>(
        HIBIKI_SONAME_JACK, [](SystemLibrary& lib, TJackLibrary& t) {
          return HIBIKI_JACK_ENTRIES(HIBIKI_BIND_LIBRARY_ENTRY) true;
        });
    if (!l.table) TermLog("JACK", l.Error());
    return l;
  }();
  return loaded.Get();
}

const TJackLibrary& Jack() {
  const TJackLibrary* jack = LoadJack();
  if (jack == nullptr) std::abort();  // only reached with an open client
  return *jack;
}

}  // namespace hibiki

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// libjack's entry points, bound at run time: only the professional device (and
// the list of its drivers) loads the library.

#include <jack/jack.h>
#include <string>

#include "util/SystemLibrary.h"

// clang-format off
#define HIBIKI_JACK_ENTRIES(X) \
  X(jack_client_open) \
  X(jack_client_close) \
  X(jack_get_ports) \
  X(jack_free) \
  X(jack_get_sample_rate) \
  X(jack_get_buffer_size) \
  X(jack_on_shutdown) \
  X(jack_set_sample_rate_callback) \
  X(jack_set_process_callback) \
  X(jack_get_version_string) \
  X(jack_port_register) \
  X(jack_port_unregister) \
  X(jack_port_name) \
  X(jack_port_get_buffer) \
  X(jack_activate) \
  X(jack_deactivate) \
  X(jack_connect) \
  X(jack_set_error_function) \
  X(jack_set_info_function)
// clang-format on

namespace hibiki {

struct TJackLibrary {
  HIBIKI_JACK_ENTRIES(HIBIKI_LIBRARY_ENTRY)
};

// The library, loaded by the first call; nullptr when it cannot be loaded.
const TJackLibrary* LoadJack();

// The loaded library, for code that runs after LoadJack() succeeded (an open client).
const TJackLibrary& Jack();

}  // namespace hibiki

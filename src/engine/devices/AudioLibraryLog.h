// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sound libraries' own complaints (ALSA's error handler, JACK's error and
// information functions) go to the trace log instead of the terminal: a device
// that fails is told to the user once, by the program's own message, and the
// details stay in terminal.log.

namespace hibiki {

// Installs the handlers; safe to call more than once and from any thread.
void RouteAudioLibraryMessages();

}  // namespace hibiki

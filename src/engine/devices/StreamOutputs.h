// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system's sound outputs the streaming device can play through, and the
// choice among them. An output is stored by its name ("ALSA: pulse"), never by
// its place in the list, so a changed device order keeps the choice; an empty
// choice follows the system's default output.

#include <string>
#include <vector>

#include "util/Texts.h"

namespace hibiki {

struct TStreamOutput {
  std::string Name;      // host API + ": " + device name, as PortAudio reports them
  int Device = -1;       // PortAudio's device index in this session
  bool Default = false;  // the system's default output
};

// The streaming device's outputs as PortAudio reports them now: the default
// output first, then every other output device of the host APIs it streams
// through (not JACK's: the low-latency device plays there). Empty when there is
// no sound output at all. Starts PortAudio for the time of the call when no
// device has it running.
std::vector<TStreamOutput> ListStreamOutputs();

// The output a stored choice plays on: the output of that name; the default
// output for an empty choice or a name no longer listed (then FellBack is set);
// Device -1 when none of them exists.
struct TStreamOutputChoice {
  int Device = -1;
  std::string Name;  // the name of the output chosen
  bool FellBack = false;
};
TStreamOutputChoice ChooseStreamOutput(const std::vector<TStreamOutput>& outputs,
                                       const std::string& wanted);

// What a list of outputs offers the user: the text shown and the value stored.
// The first entry follows the system's default; a stored name no longer listed
// stays offered (marked as missing) so that confirming the list keeps it.
struct TStreamOutputEntry {
  std::string Text;
  std::string Value;
};
struct TStreamOutputMenu {
  std::vector<TStreamOutputEntry> Entries;
  int Selected = 0;  // the entry of the stored choice
};
TStreamOutputMenu StreamOutputMenu(const std::vector<TStreamOutput>& outputs,
                                   const std::string& stored);

// The message when the stored output is gone and the default plays instead
// (%1: the stored name).
inline constexpr const char* kStreamOutputMissingText =
    TrNoop("出力先「%1」が見つかりません。\r\n既定の出力で再生します。");
inline constexpr const char* kStreamOutputLabel = TrNoop("出力先 (PortAudio)");
inline constexpr const char* kStreamOutputHint =
    TrNoop("PortAudioデバイスで再生する出力先です。「既定の出力」はシステムの設定に従います。");
// The entry that follows the system's default (%1: the default output's name)
// and the one of a stored output no longer listed (%1: its name).
inline constexpr const char* kDefaultOutputText = TrNoop("既定の出力");
inline constexpr const char* kDefaultOutputNamedText = TrNoop("既定の出力 (%1)");
inline constexpr const char* kMissingOutputText = TrNoop("%1（見つかりません）");

}  // namespace hibiki

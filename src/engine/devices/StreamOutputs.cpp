// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/devices/StreamOutputs.h"

#include <algorithm>

#include "engine/devices/PaHost.h"

namespace hibiki {

// Turns PortAudio's list of outputs into the device to play on and the menu to show. Listing needs
// a PortAudio session for the length of the call; choosing and building the menu work only on the
// vector handed in. Both match outputs by name, and an empty name stands for the default.
std::vector<TStreamOutput> ListStreamOutputs() {
  PaSession session;
  if (!session.Ok()) return {};
  return PaStreamOutputs();
}

TStreamOutputChoice ChooseStreamOutput(const std::vector<TStreamOutput>& outputs,
                                       const std::string& wanted) {
  TStreamOutputChoice choice;
  auto named = [&](const TStreamOutput& o) { return !wanted.empty() && o.Name == wanted; };
  auto it = std::find_if(outputs.begin(), outputs.end(), named);
  if (it == outputs.end()) {
    it = std::find_if(outputs.begin(), outputs.end(),
                      [](const TStreamOutput& o) { return o.Default; });
    // Set for a wanted name that matched nothing, even when there is no default either: then
    // Device stays -1 as well.
    choice.FellBack = !wanted.empty();
  }
  if (it == outputs.end()) return choice;
  choice.Device = it->Device;
  choice.Name = it->Name;
  return choice;
}

TStreamOutputMenu StreamOutputMenu(const std::vector<TStreamOutput>& outputs,
                                   const std::string& stored) {
  TStreamOutputMenu menu;
  std::string first = Tr(kDefaultOutputText);
  for (const TStreamOutput& o : outputs)
    if (o.Default) first = TrArgs(kDefaultOutputNamedText, {o.Name});
  menu.Entries.push_back({first, ""});
  // The default output is listed by name too: that choice stays on it when the
  // system's default changes.
  for (const TStreamOutput& o : outputs) {
    // The size before the push is the index this output is about to get: the first output becomes
    // 1, as entry 0 follows the default.
    if (o.Name == stored) menu.Selected = static_cast<int>(menu.Entries.size());
    menu.Entries.push_back({o.Name, o.Name});
  }
  const bool listed = std::any_of(outputs.begin(), outputs.end(),
                                  [&](const TStreamOutput& o) { return o.Name == stored; });
  if (!stored.empty() && !listed) {
    menu.Selected = static_cast<int>(menu.Entries.size());
    menu.Entries.push_back({TrArgs(kMissingOutputText, {stored}), stored});
  }
  return menu;
}

}  // namespace hibiki

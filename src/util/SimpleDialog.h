// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The simple dialogs: a message box, a confirmation box and an input box, shown
// through the user-interface host kept by SetShowMessageHandle. Texts are UTF-8.
// Without a host, messages go to the standard error stream and questions answer false.

#include <string>

namespace hibiki {

class IUiHost;

// Caption of the program's own message boxes (the original's "Hibiki.exe" is the
// program's name here). The one source: every layer's messages use it.
inline constexpr const char* kMessageCaption = "Hibiki";

// Style flags of the confirmation box, combined by bitwise OR; the box always shows
// OK and Cancel. Only the icon flags change what is shown.
inline constexpr unsigned kConfirmIconStop = 16;
inline constexpr unsigned kConfirmIconQuestion = 32;
inline constexpr unsigned kConfirmIconWarning = 48;
inline constexpr unsigned kConfirmIconInformation = 64;

// Keeps the host the dialogs are shown through (nullptr forgets it). The host must
// outlive its use here; start-up passes the application's host.
void SetShowMessageHandle(IUiHost* host);
IUiHost* ShowMessageHandle();

// A message box with only an OK button; returns when it is closed.
void SimpleMessage(const std::string& caption, const std::string& text);
// A box with OK and Cancel; true for OK, false for Cancel or closing the box.
bool SimpleConfirm(const std::string& caption, const std::string& text, unsigned flags);
// An input box; true and the edited text in value after OK, false and value
// unchanged otherwise.
bool SimpleInputQuery(const std::string& caption, const std::string& prompt, std::string& value);

}  // namespace hibiki

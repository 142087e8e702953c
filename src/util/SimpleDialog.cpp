// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/SimpleDialog.h"

#include <atomic>
#include <cstdio>

#include "util/UiHost.h"

namespace hibiki {
namespace {
// The dialogs share this one host pointer, which is not owned here. Each dialog loads it once into
// a local, so its null check and its call use the same host even if another thread replaces it in
// between.
std::atomic<IUiHost*> g_host{nullptr};
}  // namespace

void SetShowMessageHandle(IUiHost* host) { g_host.store(host); }
IUiHost* ShowMessageHandle() { return g_host.load(); }

void SimpleMessage(const std::string& caption, const std::string& text) {
  if (IUiHost* host = g_host.load()) {
    host->ShowMessage(text, caption);
    return;
  }
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

bool SimpleConfirm(const std::string& caption, const std::string& text, unsigned /*flags*/) {
  IUiHost* host = g_host.load();
  if (!host) return false;
  // Any answer other than Yes counts as a refusal.
  return host->AskConfirmation(text, caption, /*withCancel=*/false) == Confirm::Yes;
}

bool SimpleInputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
  IUiHost* host = g_host.load();
  if (!host) return false;
  // The host edits a copy, so value stays unchanged when InputBox returns false after altering the
  // text.
  std::string edited = value;
  if (!host->InputBox(caption, prompt, edited)) return false;
  value = edited;
  return true;
}

}  // namespace hibiki

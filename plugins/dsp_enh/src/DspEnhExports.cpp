// SPDX-License-Identifier: GPL-3.0-or-later
// dsp_enh: the Enhancer effect behind the DSP plug-in interface.

#include <array>
#include <atomic>
#include <memory>
#include <string>

#include "abi/DspEntryPoints.h"
#include "dsp_enh/Enhancer.h"
#include "dsp_enh/EnhancerSettingsFile.h"

namespace {

namespace abi = hibiki::dspabi;
namespace enh = hibiki::enhancer;

// What one loaded module keeps between calls (held in the module's userData
// from Init to Quit).
struct PluginState {
  // After Init only ModifySamples touches the effect; Config hands its values over through the
  // atomics below.
  enh::Enhancer effect;
  // Written by Config on the UI thread, taken by ModifySamples on the render thread.
  std::array<std::atomic<int32_t>, enh::kValueCount> values{};
  std::atomic<uint32_t> generation{0};
  // The generation the effect last took. It needs no atomic because Config does not touch it.
  uint32_t applied = 0;
  std::string settingsFile;
};

// Also null before Init and after Quit, when userData is null; callers treat that as nothing to
// do.
PluginState* State(abi::Module* self) {
  return self != nullptr ? static_cast<PluginState*>(self->userData) : nullptr;
}

void Store(PluginState& state, const enh::Values& values) {
  for (int32_t i = 0; i < enh::kValueCount; ++i)
    state.values[i].store(values[i], std::memory_order_relaxed);
  // The release pairs with the acquire in ModifySamples: a reader that sees the new count also
  // sees the values stored before it.
  state.generation.fetch_add(1, std::memory_order_release);
}

enh::Values Load(const PluginState& state) {
  enh::Values values{};
  for (int32_t i = 0; i < enh::kValueCount; ++i)
    values[i] = state.values[i].load(std::memory_order_relaxed);
  return values;
}

int32_t Init(abi::Module* self) {
  if (self == nullptr) return 1;
  auto state = std::make_unique<PluginState>();
  if (self->settingsFile != nullptr) state->settingsFile = self->settingsFile;
  const enh::Values values =
      state->settingsFile.empty() ? enh::DefaultValues() : enh::ReadValues(state->settingsFile);
  Store(*state, values);
  state->effect.SetValues(values);
  // The effect already has these values, so the first block does not load them again.
  state->applied = state->generation.load();
  // Takes over the state of an earlier Init, if there was one, and frees it on return, after
  // userData points to the new one.
  std::unique_ptr<PluginState> old(State(self));
  self->userData = state.release();
  return 0;
}

void Quit(abi::Module* self) {
  if (self == nullptr) return;
  std::unique_ptr<PluginState> state(State(self));
  self->userData = nullptr;
}

void Config(abi::Module* self) {
  PluginState* state = State(self);
  if (state == nullptr || self->parent == nullptr || self->parent->EditParameters == nullptr)
    return;
  // Starts from the full set, so values beyond the adjustable ones pass through the dialog
  // unchanged.
  enh::Values values = Load(*state);
  std::array<abi::Parameter, enh::kAdjustableCount> params{};
  for (int32_t i = 0; i < enh::kAdjustableCount; ++i) {
    const enh::StoredValue& s = enh::kStoredValues[i];
    params[i] = {s.key, s.key, s.minimum, s.maximum, values[i]};
  }
  // A result of 0 leaves both the running values and the file as they were.
  if (self->parent->EditParameters(self->parent->context, enh::kDescription, params.data(),
                                   enh::kAdjustableCount) == 0)
    return;
  for (int32_t i = 0; i < enh::kAdjustableCount; ++i) values[i] = params[i].value;
  // The host's numbers are brought into range before they reach the effect or the file.
  values = enh::ClampValues(values);
  Store(*state, values);
  if (!state->settingsFile.empty()) enh::WriteValues(state->settingsFile, values);
}

int32_t ModifySamples(abi::Module* self, int16_t* samples, int32_t sampleCount,
                      int32_t bitsPerSample, int32_t channels, int32_t rate) {
  // Unsupported formats pass through untouched, with the full count returned.
  PluginState* state = State(self);
  if (state == nullptr || samples == nullptr || bitsPerSample != 16 || channels != 2)
    return sampleCount;
  const uint32_t generation = state->generation.load(std::memory_order_acquire);
  if (generation != state->applied) {
    state->effect.SetValues(Load(*state));
    // Records the count read before Load, so a Store that comes in between is picked up at the
    // next block.
    state->applied = generation;
  }
  state->effect.Process(samples, sampleCount, rate);
  return sampleCount;
}

// Declared early because the header below needs its address, while its body needs enhancerModule.
abi::Module* GetModule(int32_t index);

abi::Module enhancerModule = {enh::kDescription, nullptr, nullptr, nullptr, Config, Init,
                              ModifySamples,     Quit,    nullptr};
abi::Header header = {abi::kHeaderVersion, enh::kDescription, GetModule};

// One module only: index 0 returns it, and null for any other index ends the host's enumeration.
abi::Module* GetModule(int32_t index) { return index == 0 ? &enhancerModule : nullptr; }

}  // namespace

// C linkage and default visibility let the host find the function by its plain name. The header is
// static, so the caller must not free it.
extern "C" __attribute__((visibility("default"))) abi::Header* winampDSPGetHeader2() {
  return &header;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in DSP plug-in library: records how the host calls it. Built twice,
// once with the Enhancer's description and once with another one.
#include <cstring>

#include "StandInDspRecord.h"
#include "abi/DspEntryPoints.h"

namespace {

namespace abi = hibiki::dspabi;

// The library's single record: the callbacks below fill it, DspStandIn_Get copies it out, and it
// keeps its counts after Quit until DspStandIn_Reset clears it.
DspStandInRecord record{};

void Config(abi::Module* self) {
  ++record.configCalls;
  abi::Parameter p{"Ambience", "Ambience", 0, 100, 11};
  // Without a parent, or when the window is not accepted, configValue keeps its -1, which lies
  // outside the parameter's range of 0 to 100.
  if (self->parent != nullptr &&
      self->parent->EditParameters(self->parent->context, "stand-in", &p, 1) != 0)
    record.configValue = p.value;
}
int32_t Init(abi::Module* self) {
  ++record.initCalls;
  record.hasParent = self->parent != nullptr;
  // Copies at most 511 characters and leaves the last byte of the zeroed array alone, so a longer
  // path is cut but still terminated.
  std::strncpy(record.settingsFile, self->settingsFile != nullptr ? self->settingsFile : "",
               sizeof record.settingsFile - 1);
  // 0 lets the host go on; a test sets 1 beforehand through DspStandIn_Reset to act out a failed
  // start.
  return record.initResult;
}
int32_t ModifySamples(abi::Module*, int16_t* samples, int32_t count, int32_t bits, int32_t channels,
                      int32_t rate) {
  ++record.processCalls;
  record.frames = count;
  record.bits = bits;
  record.channels = channels;
  record.rate = rate;
  record.firstSample = samples[0];
  return count;
}
void Quit(abi::Module*) { ++record.quitCalls; }

abi::Module* GetModule(int32_t index);
abi::Module module = {STAND_IN_DESCRIPTION, nullptr, nullptr, nullptr, Config, Init,
                      ModifySamples,        Quit,    nullptr};
abi::Header header = {abi::kHeaderVersion, STAND_IN_DESCRIPTION, GetModule};
abi::Module* GetModule(int32_t index) { return index == 0 ? &module : nullptr; }

}  // namespace

extern "C" __attribute__((visibility("default"))) abi::Header* winampDSPGetHeader2() {
  return &header;
}
extern "C" __attribute__((visibility("default"))) void DspStandIn_Get(DspStandInRecord* out) {
  *out = record;
}
extern "C" __attribute__((visibility("default"))) void DspStandIn_Reset(int32_t initResult) {
  record = DspStandInRecord{};
  record.initResult = initResult;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The DSP plug-in interface: the one entry point a DSP library exports, the header
// it returns and the module the host drives. The shape follows the classic
// effect-plug-in interface of desktop players: a header with a description and a
// module getter; a module with Config, Init, ModifySamples and Quit. The library
// includes this header so that the compiler checks its definitions.
//
// Threads: Init and Quit run on the host's UI thread while no block is processed;
// ModifySamples runs on the render thread; Config runs on the UI thread while
// blocks may be processed, so what it changes the library hands over atomically.

#include <cstdint>

namespace hibiki::dspabi {

inline constexpr int32_t kHeaderVersion = 0x20;
inline constexpr const char* kHeaderFunction = "winampDSPGetHeader2";

// One adjustable value of a plug-in, shown by the host in a window of its own.
struct Parameter {
  const char* key;    // the name stored in the settings file
  const char* label;  // UTF-8 text shown beside the control
  int32_t minimum;
  int32_t maximum;
  int32_t value;  // in: the current value; out: the value chosen
};

// What the host offers the module (the module's parent).
struct HostServices {
  void* context;
  // Shows a modal window of count parameters titled title; 1 when the user
  // accepted the new values (written into params), 0 when cancelled or when the
  // host has no windows.
  int32_t (*EditParameters)(void* context, const char* title, Parameter* params, int32_t count);
};

struct Module {
  const char* description;
  HostServices* parent;      // set by the host before Init
  void* instance;            // the library handle, set by the host before Init
  const char* settingsFile;  // full path of the plug-in's settings file, set before Init

  void (*Config)(Module* self);
  // 0 on success.
  int32_t (*Init)(Module* self);
  // Changes samples (sampleCount frames of channels interleaved values of
  // bitsPerSample bits at rate Hz) in place; returns the frames now in the block.
  int32_t (*ModifySamples)(Module* self, int16_t* samples, int32_t sampleCount,
                           int32_t bitsPerSample, int32_t channels, int32_t rate);
  void (*Quit)(Module* self);

  void* userData;
};

struct Header {
  int32_t version;
  const char* description;
  Module* (*getModule)(int32_t index);
};

using GetHeaderFunction = Header* (*)();

}  // namespace hibiki::dspabi

extern "C" hibiki::dspabi::Header* winampDSPGetHeader2();

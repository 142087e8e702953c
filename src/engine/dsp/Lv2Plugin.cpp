// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/dsp/Lv2Plugin.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/urid/urid.h>
#include <map>
#include <utility>

#include "abi/PluginSettingsFile.h"
#include "util/SystemLibrary.h"
#include "util/UiHost.h"

namespace hibiki {
namespace {

// Runs an installed LV2 stereo effect over interleaved 16-bit blocks, with lilv bound at run time.
// LoadPlugin finds the effect, checks its features and ports and fills controls_; the instance
// waits for the first Process call, which brings the sample rate. Control values travel through
// the atomics in chosen_: a writer stores them, then raises generation_, and Process copies them
// to the port floats when that counter differs from applied_. The settings file is read on load
// and written after an accepted edit in the settings window.
constexpr size_t kChunkFrames = 4096;
// Room for the event ports (larger than the minimum sizes LV2 effects ask for).
constexpr size_t kAtomBytes = 1 << 17;

// lilv is loaded by the first LV2 effect chosen: a run without one never loads it.
// clang-format off
#define HIBIKI_LILV_ENTRIES(X) \
  X(lilv_world_new) \
  X(lilv_world_free) \
  X(lilv_world_load_all) \
  X(lilv_world_get_all_plugins) \
  X(lilv_new_uri) \
  X(lilv_node_free) \
  X(lilv_node_as_uri) \
  X(lilv_node_as_string) \
  X(lilv_nodes_begin) \
  X(lilv_nodes_is_end) \
  X(lilv_nodes_next) \
  X(lilv_nodes_get) \
  X(lilv_nodes_free) \
  X(lilv_plugins_get_by_uri) \
  X(lilv_plugin_get_required_features) \
  X(lilv_plugin_get_num_ports) \
  X(lilv_plugin_get_port_ranges_float) \
  X(lilv_plugin_get_port_by_index) \
  X(lilv_plugin_get_name) \
  X(lilv_plugin_instantiate) \
  X(lilv_port_is_a) \
  X(lilv_port_get_name) \
  X(lilv_port_get_symbol) \
  X(lilv_port_has_property) \
  X(lilv_instance_free)
// clang-format on

struct TLilvLibrary {
  HIBIKI_LILV_ENTRIES(HIBIKI_LIBRARY_ENTRY)
};

const TLoadedLibrary<TLilvLibrary>& LoadedLilv() {
  // Runs once, on the first call, and the outcome is kept: after a failure a later LoadPlugin
  // reports the same error without trying again.
  static const auto loaded =
      LoadSystemLibrary<TLilvLibrary>(HIBIKI_SONAME_LILV, [](SystemLibrary& lib, TLilvLibrary& t) {
        return HIBIKI_LILV_ENTRIES(HIBIKI_BIND_LIBRARY_ENTRY) true;
      });
  return loaded;
}

// The loaded library, for code that runs once LoadPlugin has found it.
const TLilvLibrary& Lilv() {
  const TLilvLibrary* lilv = LoadedLilv().Get();
  if (lilv == nullptr) std::abort();
  return *lilv;
}

struct NodeDeleter {
  void operator()(LilvNode* p) const {
    if (p != nullptr) Lilv().lilv_node_free(p);
  }
};
using NodePtr = std::unique_ptr<LilvNode, NodeDeleter>;

}  // namespace

// What lilv and the plug-in instance need, kept together.
struct TLv2Plugin::World {
  LilvWorld* world = nullptr;
  const LilvPlugin* plugin = nullptr;
  LilvInstance* instance = nullptr;
  int32_t rate = 0;
  LV2_URID sequence = 0, chunk = 0;
  // URID map offered to the plug-in.
  std::map<std::string, LV2_URID> uris;
  // map, mapFeature and features hold pointers into this object, so a World must stay at one
  // address; moving the unique_ptr that holds it is fine.
  LV2_URID_Map map{this, &World::Map};
  LV2_Feature mapFeature{LV2_URID__map, &map};
  const LV2_Feature* features[2] = {&mapFeature, nullptr};
  // Port buffers.
  std::vector<float> values;  // one per port (control ports)
  uint32_t audioIn[2] = {0, 0}, audioOut[2] = {0, 0};
  std::vector<uint32_t> atomIn, atomOut;
  // Input ports come first, then output ports; Instantiate and Process both walk them in that
  // order.
  std::vector<std::vector<uint64_t>> atomBuffers;  // one per atom port, 8-byte aligned
  std::vector<float> in[2], out[2];

  static LV2_URID Map(LV2_URID_Map_Handle handle, const char* uri) {
    auto* self = static_cast<World*>(handle);
    // Ids start at 1, since LV2 reserves 0 for "no id": the size is taken before the insert, so
    // the first URI gets 0 + 1. A known URI keeps its id, because emplace leaves an existing entry
    // alone.
    auto [it, fresh] = self->uris.emplace(uri, static_cast<LV2_URID>(self->uris.size() + 1));
    (void)fresh;
    return it->second;
  }
  ~World() {
    // The instance goes before the world, which owns the plug-in it was made from.
    if (instance != nullptr) {
      lilv_instance_deactivate(instance);
      Lilv().lilv_instance_free(instance);
    }
    if (world != nullptr) Lilv().lilv_world_free(world);
  }
};

TLv2Plugin::TLv2Plugin(std::string uri, std::string settingsPath, IUiHost* ui)
    : uri_(std::move(uri)), settingsPath_(std::move(settingsPath)), ui_(ui) {}

TLv2Plugin::~TLv2Plugin() { UnloadPlugin(); }

bool TLv2Plugin::LoadPlugin() {
  UnloadPlugin();
  error_.clear();
  if (LoadedLilv().Get() == nullptr) {
    error_ = "LV2 effects cannot be used here: " + LoadedLilv().Error();
    return false;
  }
  // Moved to world_ once all checks pass, so a failed load leaves world_ null and Process does
  // nothing. The NodePtr locals are declared after w and so are freed before it on an early
  // return.
  auto w = std::make_unique<World>();
  w->world = Lilv().lilv_world_new();
  if (w->world == nullptr) {
    error_ = "LV2 cannot start";
    return false;
  }
  Lilv().lilv_world_load_all(w->world);
  NodePtr uri(Lilv().lilv_new_uri(w->world, uri_.c_str()));
  w->plugin =
      uri ? Lilv().lilv_plugins_get_by_uri(Lilv().lilv_world_get_all_plugins(w->world), uri.get())
          : nullptr;
  if (w->plugin == nullptr) {
    error_ = "no LV2 plug-in \"" + uri_ + "\" is installed";
    return false;
  }
  // Every feature it needs must be one this host offers.
  if (LilvNodes* required = Lilv().lilv_plugin_get_required_features(w->plugin)) {
    std::string missing;
    const TLilvLibrary& lilv = Lilv();
    for (LilvIter* i = lilv.lilv_nodes_begin(required); !lilv.lilv_nodes_is_end(required, i);
         i = lilv.lilv_nodes_next(required, i)) {
      const char* feature = lilv.lilv_node_as_uri(lilv.lilv_nodes_get(required, i));
      if (std::strcmp(feature, LV2_URID__map) != 0)
        missing += std::string(missing.empty() ? "" : ", ") + feature;
    }
    Lilv().lilv_nodes_free(required);
    if (!missing.empty()) {
      error_ = "the LV2 plug-in \"" + uri_ + "\" needs what this player does not offer: " + missing;
      return false;
    }
  }
  NodePtr audio(Lilv().lilv_new_uri(w->world, LV2_CORE__AudioPort)),
      control(Lilv().lilv_new_uri(w->world, LV2_CORE__ControlPort)),
      input(Lilv().lilv_new_uri(w->world, LV2_CORE__InputPort)),
      output(Lilv().lilv_new_uri(w->world, LV2_CORE__OutputPort)),
      atom(Lilv().lilv_new_uri(w->world, LV2_ATOM__AtomPort)),
      optional(Lilv().lilv_new_uri(w->world, LV2_CORE__connectionOptional)),
      integer(Lilv().lilv_new_uri(w->world, LV2_CORE__integer)),
      toggled(Lilv().lilv_new_uri(w->world, LV2_CORE__toggled)),
      enumeration(Lilv().lilv_new_uri(w->world, LV2_CORE__enumeration));
  const uint32_t ports = Lilv().lilv_plugin_get_num_ports(w->plugin);
  std::vector<float> mins(ports), maxs(ports), defs(ports);
  Lilv().lilv_plugin_get_port_ranges_float(w->plugin, mins.data(), maxs.data(), defs.data());
  w->values.assign(ports, 0.0f);
  std::vector<uint32_t> ins, outs;
  controls_.clear();
  for (uint32_t i = 0; i < ports; ++i) {
    const LilvPort* port = Lilv().lilv_plugin_get_port_by_index(w->plugin, i);
    const bool isIn = Lilv().lilv_port_is_a(w->plugin, port, input.get());
    if (Lilv().lilv_port_is_a(w->plugin, port, audio.get())) {
      (isIn ? ins : outs).push_back(i);
    } else if (Lilv().lilv_port_is_a(w->plugin, port, control.get())) {
      // lilv gives NaN for a value the plug-in does not state. With no limits the range becomes 0
      // to 1, with just a minimum of 5 it becomes 5 to 5; a missing default becomes the minimum.
      const float lo = std::isnan(mins[i]) ? 0.0f : mins[i];
      const float hi = std::isnan(maxs[i]) ? std::max(1.0f, lo) : maxs[i];
      const float def =
          std::isnan(defs[i]) ? lo : std::clamp(defs[i], std::min(lo, hi), std::max(lo, hi));
      w->values[i] = def;
      if (isIn) {
        NodePtr name(Lilv().lilv_port_get_name(w->plugin, port));
        const char* symbol =
            Lilv().lilv_node_as_string(Lilv().lilv_port_get_symbol(w->plugin, port));
        const bool whole = Lilv().lilv_port_has_property(w->plugin, port, integer.get()) ||
                           Lilv().lilv_port_has_property(w->plugin, port, toggled.get()) ||
                           Lilv().lilv_port_has_property(w->plugin, port, enumeration.get());
        controls_.push_back({i, symbol != nullptr ? symbol : "",
                             name ? Lilv().lilv_node_as_string(name.get()) : "", lo, hi, def,
                             whole});
      }
    } else if (Lilv().lilv_port_is_a(w->plugin, port, atom.get())) {
      (isIn ? w->atomIn : w->atomOut).push_back(i);
    } else if (!Lilv().lilv_port_has_property(w->plugin, port, optional.get())) {
      error_ = "the LV2 plug-in \"" + uri_ + "\" has a port this player cannot connect";
      return false;
    }
  }
  // Mono effects and those with extra audio inputs are turned away here, which also keeps the
  // copies below within their two-element arrays.
  if (ins.size() != 2 || outs.size() != 2) {
    error_ = "the LV2 plug-in \"" + uri_ + "\" is not a stereo effect (two inputs, two outputs)";
    return false;
  }
  std::copy(ins.begin(), ins.end(), w->audioIn);
  std::copy(outs.begin(), outs.end(), w->audioOut);
  for (int c = 0; c < 2; ++c) {
    w->in[c].assign(kChunkFrames, 0.0f);
    w->out[c].assign(kChunkFrames, 0.0f);
  }
  w->sequence = World::Map(w.get(), LV2_ATOM__Sequence);
  w->chunk = World::Map(w.get(), LV2_ATOM__Chunk);
  world_ = std::move(w);
  // Indexed like controls_, not by port: with audio on ports 0 to 3 and the first control on port
  // 4, its value is chosen_[0] and Process copies it to values[4].
  chosen_ = std::make_unique<std::atomic<float>[]>(controls_.size());
  for (size_t k = 0; k < controls_.size(); ++k) chosen_[k] = controls_[k].defaultValue;
  ReadStoredValues();
  generation_.fetch_add(1);
  return true;
}

void TLv2Plugin::UnloadPlugin() {
  world_.reset();
  chosen_.reset();
  controls_.clear();
  // Far from a counter that starts at 0, so the first block of a newly loaded plug-in copies its
  // control values.
  applied_ = ~0u;
}

void TLv2Plugin::ReadStoredValues() {
  dspabi::SettingsFile file;
  if (settingsPath_.empty() || !file.Read(settingsPath_)) return;
  for (size_t k = 0; k < controls_.size(); ++k) {
    const auto text = file.Find(uri_, controls_[k].symbol);
    if (!text || text->empty()) continue;
    char* end = nullptr;
    const float v = std::strtof(text->c_str(), &end);
    // The whole text must be a finite number: "0.5x" leaves end at the x and "inf" fails the last
    // test, so both keep the default.
    if (end == nullptr || *end != '\0' || !std::isfinite(v)) continue;
    const Control& c = controls_[k];
    // std::clamp needs the lower bound first, so the limits are put in order in case the plug-in
    // states them reversed.
    chosen_[k] = std::clamp(v, std::min(c.minimum, c.maximum), std::max(c.minimum, c.maximum));
  }
}

void TLv2Plugin::SaveValues() const {
  if (settingsPath_.empty()) return;
  dspabi::SettingsFile file;
  // Read first so that the sections of other effects are written back too; a failure is ignored,
  // as there may be no file yet.
  file.Read(settingsPath_);
  for (size_t k = 0; k < controls_.size(); ++k) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", static_cast<double>(chosen_[k].load()));
    file.Set(uri_, controls_[k].symbol, text);
  }
  file.Write(settingsPath_);
}

bool TLv2Plugin::SetControl(const std::string& symbol, float value) {
  for (size_t k = 0; k < controls_.size(); ++k)
    if (controls_[k].symbol == symbol) {
      const Control& c = controls_[k];
      // Stored before the counter goes up, so a Process call that sees the new count also sees
      // this value. It reaches the settings file with the next accepted edit in ConfigPlugin,
      // which saves all controls.
      chosen_[k] =
          std::clamp(value, std::min(c.minimum, c.maximum), std::max(c.minimum, c.maximum));
      generation_.fetch_add(1);
      return true;
    }
  return false;
}

void TLv2Plugin::ConfigPlugin() {
  if (!world_ || ui_ == nullptr) return;
  std::vector<TUiParameter> params;
  for (size_t k = 0; k < controls_.size(); ++k) {
    const Control& c = controls_[k];
    params.push_back({c.symbol, c.name.empty() ? c.symbol : c.name, c.minimum, c.maximum,
                      chosen_[k].load(), c.integer});
  }
  NodePtr name(Lilv().lilv_plugin_get_name(world_->plugin));
  if (!ui_->EditParameters(name ? Lilv().lilv_node_as_string(name.get()) : uri_, params)) return;
  for (size_t k = 0; k < controls_.size() && k < params.size(); ++k) {
    const Control& c = controls_[k];
    float v = static_cast<float>(params[k].value);
    // Rounded before the clamp, so the limits have the last word: 2.6 becomes 3, or 2 when the
    // maximum is 2.
    if (c.integer) v = std::round(v);
    chosen_[k] = std::clamp(v, std::min(c.minimum, c.maximum), std::max(c.minimum, c.maximum));
  }
  generation_.fetch_add(1);
  SaveValues();
}

bool TLv2Plugin::Instantiate(int32_t rate) {
  World& w = *world_;
  // An LV2 instance is made for one sample rate, so a new rate needs a new instance; what the old
  // one held, such as an echo tail, is lost.
  if (w.instance != nullptr) {
    lilv_instance_deactivate(w.instance);
    Lilv().lilv_instance_free(w.instance);
    w.instance = nullptr;
  }
  w.instance = Lilv().lilv_plugin_instantiate(w.plugin, rate, w.features);
  // The instance stays null, so Process leaves this block unchanged and tries again at the next
  // one.
  if (w.instance == nullptr) return false;
  w.rate = rate;
  // The plug-in keeps these addresses, so values must not be resized while the instance lives.
  // Atom ports get a float here too and move to their buffers below, before activation.
  for (uint32_t i = 0; i < w.values.size(); ++i)
    if (std::find(w.audioIn, w.audioIn + 2, i) == w.audioIn + 2 &&
        std::find(w.audioOut, w.audioOut + 2, i) == w.audioOut + 2)
      lilv_instance_connect_port(w.instance, i, &w.values[i]);
  w.atomBuffers.assign(w.atomIn.size() + w.atomOut.size(),
                       std::vector<uint64_t>(kAtomBytes / 8, 0));
  size_t b = 0;
  for (uint32_t port : w.atomIn)
    lilv_instance_connect_port(w.instance, port, w.atomBuffers[b++].data());
  for (uint32_t port : w.atomOut)
    lilv_instance_connect_port(w.instance, port, w.atomBuffers[b++].data());
  for (int c = 0; c < 2; ++c) {
    lilv_instance_connect_port(w.instance, w.audioIn[c], w.in[c].data());
    lilv_instance_connect_port(w.instance, w.audioOut[c], w.out[c].data());
  }
  lilv_instance_activate(w.instance);
  return true;
}

void TLv2Plugin::Process(int16_t* block, size_t capacity, int32_t rate, uint32_t lengthBytes) {
  if (!world_ || block == nullptr || rate <= 0) return;
  World& w = *world_;
  if ((w.instance == nullptr || w.rate != rate) && !Instantiate(rate)) return;
  // Read before the values: a change made during the copy raises the counter past the one noted in
  // applied_, so the next block copies again.
  const uint32_t generation = generation_.load(std::memory_order_acquire);
  if (generation != applied_) {
    for (size_t k = 0; k < controls_.size(); ++k) w.values[controls_[k].index] = chosen_[k].load();
    applied_ = generation;
  }
  // Four bytes make a stereo frame, while capacity counts samples: 38400 bytes are 9600 frames,
  // run as chunks of 4096, 4096 and 1408.
  const size_t frames = std::min<size_t>(lengthBytes / 4, capacity / 2);
  const LV2_URID sequence = w.sequence, chunk = w.chunk;
  for (size_t at = 0; at < frames; at += kChunkFrames) {
    const size_t n = std::min(kChunkFrames, frames - at);
    int16_t* pcm = block + 2 * at;
    for (size_t f = 0; f < n; ++f) {
      w.in[0][f] = static_cast<float>(pcm[2 * f]) / 32768.0f;
      w.in[1][f] = static_cast<float>(pcm[2 * f + 1]) / 32768.0f;
    }
    // An empty event sequence in, room for one out.
    size_t b = 0;
    // The headers are set again for each chunk, as a run may overwrite them. A size covering just
    // the body header means no events.
    for (size_t k = 0; k < w.atomIn.size(); ++k, ++b) {
      auto* seq = reinterpret_cast<LV2_Atom_Sequence*>(w.atomBuffers[b].data());
      seq->atom.size = sizeof(LV2_Atom_Sequence_Body);
      seq->atom.type = sequence;
      seq->body.unit = 0;
      seq->body.pad = 0;
    }
    for (size_t k = 0; k < w.atomOut.size(); ++k, ++b) {
      auto* seq = reinterpret_cast<LV2_Atom*>(w.atomBuffers[b].data());
      // For an output port the host states the room after the atom header: 131072 - 8 = 131064
      // bytes.
      seq->size = kAtomBytes - sizeof(LV2_Atom);
      seq->type = chunk;
    }
    lilv_instance_run(w.instance, static_cast<uint32_t>(n));
    for (size_t f = 0; f < n; ++f)
      for (int c = 0; c < 2; ++c) {
        // An output of 1.0 gives 32768, one more than the sample type holds, and is kept at 32767;
        // -1.0 gives -32768 and fits.
        const float v = w.out[c][f] * 32768.0f;
        // A NaN compares false both ways and becomes 0.
        const float bounded =
            v >= -32768.0f ? (v <= 32767.0f ? v : 32767.0f) : (v < -32768.0f ? -32768.0f : 0.0f);
        pcm[2 * f + c] = static_cast<int16_t>(std::lrint(bounded));
      }
  }
}

}  // namespace hibiki

#include "engine/DDSD.h"

#include <utility>

namespace hibiki {

TDDSDWaveData::TDDSDWaveData(TDDSD& component, uint32_t sizeBytes, bool /*stereo*/,
                             int /*bits*/, int32_t /*rate*/)
    : component_(component), sizeBytes_(sizeBytes) {}

TDDSDWaveData::~TDDSDWaveData() = default;

void TDDSDWaveData::SetHandler(TDDSDNotifyHandler handler) { handler_ = std::move(handler); }

void TDDSDWaveData::Write(uint32_t /*offset*/, const void* /*source*/, uint32_t /*length*/) {
  if (!component_.Initialized()) return;  // only an initialised component has a buffer
}

TDDSD::~TDDSD() = default;

bool TDDSD::Initialize() {
  initialized_ = false;  // no streaming device in this build
  return false;
}

void TDDSD::SetPrimaryFormat(int32_t /*rate*/, int /*bits*/, bool /*stereo*/) {}
void TDDSD::SetWave(uint32_t /*channel*/, TDDSDWaveData* /*wave*/) {}
void TDDSD::Play(uint32_t /*channel*/) {}
void TDDSD::Stop(uint32_t /*channel*/) {}
uint32_t TDDSD::IsPlaying(uint32_t /*channel*/) const { return 0; }

}  // namespace hibiki

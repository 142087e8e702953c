#include "engine/OutASIO.h"

#include <utility>

namespace hibiki {

TOutASIO::~TOutASIO() { StopAsio(); }

std::string TOutASIO::DriverReport(int32_t /*driverIndex*/) { return {}; }

bool TOutASIO::IsRateAccepted(int32_t /*rate*/) const { return false; }

void TOutASIO::SetBufferHandler(TAsioBufferHandler handler) { handler_ = std::move(handler); }

std::string TOutASIO::Start(uint32_t /*latencyMs*/, int32_t /*rate*/, int32_t /*bufferSize*/,
                            int32_t /*rightChannel*/, int32_t /*leftChannel*/,
                            int32_t /*driverIndex*/) {
  return "no professional audio device in this build";
}

void TOutASIO::StopAsio() {}

void TOutASIO::Convert(const int16_t* /*block*/, size_t /*capacity*/, void* /*left*/,
                       void* /*right*/, int32_t /*frames*/, int32_t /*sampleType*/) const {}

}  // namespace hibiki

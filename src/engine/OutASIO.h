#pragma once
// The professional output device ("pro" kind, device kind 3), driven by the
// device's buffer callback. This build has no such device yet: the bridge is
// never loaded and Start returns an error text, so the output engine renders on
// the null device.

#include <cstdint>
#include <functional>
#include <string>

namespace hibiki {

// Called on the device's thread for every buffer: sample type, frame count and
// the left and right channel buffers to fill.
using TAsioBufferHandler =
    std::function<void(int32_t sampleType, int32_t frames, void* left, void* right)>;

class TOutASIO {
 public:
  TOutASIO() = default;
  ~TOutASIO();
  TOutASIO(const TOutASIO&) = delete;
  TOutASIO& operator=(const TOutASIO&) = delete;

  bool IsBridgeLoaded() const { return false; }
  std::string DriverReport(int32_t driverIndex);
  bool IsRateAccepted(int32_t rate) const;
  int32_t FirstAcceptedRate() const { return 0; }

  void SetBufferHandler(TAsioBufferHandler handler);
  // Empty text: running. Otherwise why it could not start.
  std::string Start(uint32_t latencyMs, int32_t rate, int32_t bufferSize, int32_t rightChannel,
                    int32_t leftChannel, int32_t driverIndex);
  void StopAsio();
  bool IsRunning() const { return false; }
  // Converts frames of the interleaved block into the two device buffers.
  void Convert(const int16_t* block, size_t capacity, void* left, void* right, int32_t frames,
               int32_t sampleType) const;

 private:
  TAsioBufferHandler handler_;
};

}  // namespace hibiki

// Input: a 2-byte big-endian MDX length, the MDX bytes, then PDX bytes (optional).
// Loads both and renders up to two seconds of song, seeking once on the way.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "mdx/MdxPlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  size_t mdxSize = (static_cast<size_t>(data[0]) << 8) | data[1];
  data += 2;
  size -= 2;
  if (mdxSize > size) mdxSize = size;
  static hibiki::mdx::MdxPlayer player;
  if (!player.LoadMdx(std::vector<uint8_t>(data, data + mdxSize))) {
    player.ClearMessages();
    return 0;
  }
  if (size > mdxSize) player.LoadPdx(std::vector<uint8_t>(data + mdxSize, data + size));
  player.Reset();
  static std::vector<int16_t> buffer(4096 * 2);
  for (int block = 0; block < 30 && !player.Ended(); ++block) {
    player.Render(buffer.data(), 4096);
    if (block == 10) player.Seek(player.Clock() + 500);
    if (block == 20) player.StartFadeout(0);
  }
  (void)player.Messages();
  (void)player.View(0);
  player.ClearMessages();
  return 0;
}

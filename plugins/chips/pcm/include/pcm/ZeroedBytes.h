// SPDX-License-Identifier: GPL-3.0-or-later
// A fixed-size byte memory that starts zeroed, for a chip's large sample
// memory. It comes from calloc: a block that size is fresh from the system,
// whose pages read as zero and are only handed over when first written, so a
// song that fills a little of it (or none) pays for no more than that.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <span>

namespace hibiki::chips::pcm {

class ZeroedBytes {
 public:
  explicit ZeroedBytes(size_t size)
      : bytes_(static_cast<uint8_t*>(std::calloc(size, 1))), size_(size) {
    if (!bytes_) throw std::bad_alloc();
  }

  uint8_t* data() { return bytes_.get(); }
  const uint8_t* data() const { return bytes_.get(); }
  size_t size() const { return size_; }
  uint8_t& operator[](size_t at) { return bytes_[at]; }
  uint8_t operator[](size_t at) const { return bytes_[at]; }
  operator std::span<uint8_t>() { return {data(), size_}; }
  operator std::span<const uint8_t>() const { return {data(), size_}; }

 private:
  struct Free {
    void operator()(uint8_t* p) const { std::free(p); }
  };
  std::unique_ptr<uint8_t[], Free> bytes_;
  size_t size_;
};

}  // namespace hibiki::chips::pcm

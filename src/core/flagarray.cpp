/*
 * Holds flags in an owned heap block, where bit n is bit n & 7 of byte n >> 3. The pointer and the
 * byte count change together, and an empty array is null with count 0. Plain setting and clearing
 * ignore bits outside the block, while set_flag_growing makes room first.
 */
#include "core/flagarray.h"

#include <cstring>
#include <utility>

void free_owned_array(uint8_t*& bytes, int32_t& byte_count) {
  delete[] bytes;
  bytes = nullptr;
  byte_count = 0;
}

flagarrayst::flagarrayst(const flagarrayst& other) { assign_bytes(other.bytes, other.byte_count); }

flagarrayst::flagarrayst(flagarrayst&& other) noexcept
    : bytes(std::exchange(other.bytes, nullptr)), byte_count(std::exchange(other.byte_count, 0)) {}

flagarrayst& flagarrayst::operator=(const flagarrayst& other) {
  if (this != &other) assign_bytes(other.bytes, other.byte_count);
  return *this;
}

flagarrayst& flagarrayst::operator=(flagarrayst&& other) noexcept {
  // Without this check a self-move would free its own bytes and end up empty.
  if (this != &other) {
    free_owned_array(bytes, byte_count);
    bytes = std::exchange(other.bytes, nullptr);
    byte_count = std::exchange(other.byte_count, 0);
  }
  return *this;
}

flagarrayst::~flagarrayst() { free_owned_array(bytes, byte_count); }

void flagarrayst::set_flag(int32_t bit) {
  if (bit < 0 || (bit >> 3) >= byte_count) return;
  // Bit 10 is mask 4 in byte 1.
  bytes[bit >> 3] |= uint8_t(1u << (bit & 7));
}

void flagarrayst::set_flag_growing(int32_t bit) {
  // No flag vocabulary comes near this; a wild bit number must not allocate
  // hundreds of megabytes.
  constexpr int32_t MOST_GROWN_BITS = 1 << 16;
  if (bit < 0 || bit >= MOST_GROWN_BITS) return;
  if ((bit >> 3) >= byte_count) {
    // Grows only to the byte needed: bit 20 gives three bytes, the new ones zeroed.
    const int32_t count = (bit >> 3) + 1;
    auto* grown = new uint8_t[count]();
    if (bytes) std::memcpy(grown, bytes, size_t(byte_count));
    free_owned_array(bytes, byte_count);
    bytes = grown;
    byte_count = count;
  }
  set_flag(bit);
}

void flagarrayst::clear_flag(int32_t bit) {
  if (bit < 0 || (bit >> 3) >= byte_count) return;
  bytes[bit >> 3] &= uint8_t(~(1u << (bit & 7)));
}

void flagarrayst::resize(int32_t bits) {
  // The old flags are dropped, not carried over.
  free_owned_array(bytes, byte_count);
  // Written so that a bit count near INT32_MAX cannot overflow.
  int32_t count = bits <= 0 ? 1 : (bits - 1) / 8 + 1;
  // Eight bits take one byte, nine take two.
  bytes = new uint8_t[count]();
  byte_count = count;
}

void flagarrayst::assign_bytes(const uint8_t* source, int32_t count) {
  uint8_t* fresh = nullptr;
  if (count > 0) {
    // The copy is made before the old block is freed, so the source may lie within this array.
    fresh = new uint8_t[count];
    if (source) std::memcpy(fresh, source, size_t(count));
    else std::memset(fresh, 0, size_t(count));
  }
  free_owned_array(bytes, byte_count);
  bytes = fresh;
  byte_count = count > 0 ? count : 0;
}

#pragma once
// Growable bit array (`flagarrayst`) whose size changes only by resize or by
// adopting bytes read from a file; bits beyond the stored bytes read as clear.

#include <cstdint>

// Frees an owned byte array and leaves the pair empty (pointer null, count 0).
void free_owned_array(uint8_t*& bytes, int32_t& byte_count);

struct flagarrayst {
  uint8_t* bytes = nullptr;  // owned; null when empty
  int32_t byte_count = 0;

  flagarrayst() = default;
  flagarrayst(const flagarrayst& other);
  flagarrayst(flagarrayst&& other) noexcept;
  flagarrayst& operator=(const flagarrayst& other);
  flagarrayst& operator=(flagarrayst&& other) noexcept;
  ~flagarrayst();

  // Hot path of the whole simulation: kept inline, no allocation.
  bool is_set(int32_t bit) const {
    if (bit < 0) return false;
    int32_t byte = bit >> 3;
    if (byte >= byte_count) return false;
    return (bytes[byte] >> (bit & 7)) & 1;
  }
  void set_flag(int32_t bit);
  // Sets the bit, first growing the array (its bytes kept) when the bit lies
  // beyond it: for records made in play, which start with no bytes.
  void set_flag_growing(int32_t bit);
  void clear_flag(int32_t bit);
  // Replaces the storage with zeroed bytes for `bits` bits (at least one byte).
  void resize(int32_t bits);
  // Takes a copy of `count` bytes, as read from a saved file; a count of 0 or
  // less leaves the array empty.
  void assign_bytes(const uint8_t* source, int32_t count);
};

#pragma once
// inorganic_rawst: one stone, ore, gem, metal or other lifeless substance, with
// its one material; inorganic_listst: the world's lists of them. Only the
// fields read so far are declared.

#include <cstdint>
#include <string>
#include <vector>

#include "core/flagarray.h"
#include "defs/material.h"

enum inorganic_flag : int32_t {
  INORGANIC_LAVA = 0,
  INORGANIC_GENERATED = 1,
  INORGANIC_SMELTABLE = 9,
  INORGANIC_SOIL = 11,
  INORGANIC_THREADABLE = 15,
};

// Metals drawn from an inorganic: inorganic index and chance in percent, kept
// as two parallel lists.
struct inorganic_metal_listst {
  std::vector<int16_t> index;
  std::vector<int16_t> chance;
};

struct inorganic_rawst {
  std::string token;
  flagarrayst flags;  // 4 bytes
  int32_t source_hfid = -1;
  int32_t source_enid = -1;
  inorganic_metal_listst smelt_inorganic;  // METAL_ORE
  inorganic_metal_listst thread_inorganic;  // THREAD_METAL
  std::vector<int32_t> involved_reaction;  // reactions using it as a reagent
  materialst material;

  inorganic_rawst() { flags.resize(32); }
};

struct inorganic_listst {
  std::vector<inorganic_rawst *> inorganics;  // owned, creation order
  std::vector<inorganic_rawst *> cheap_inorganics;

  inorganic_listst() = default;
  ~inorganic_listst();
  inorganic_listst(const inorganic_listst &) = delete;
  inorganic_listst &operator=(const inorganic_listst &) = delete;
  void clear();
};

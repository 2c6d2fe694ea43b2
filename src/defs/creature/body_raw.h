#pragma once
// Body definitions: named bodies, each an ordered list of body parts, and body
// glosses (word substitutions for part names). A caste names bodies and glosses
// by token and assembles its parts from them. Read in one pass from BODY files.

#include <cstdint>
#include <string>
#include <vector>

#include "core/flagarray.h"

// Bit numbers of body_part_rawst::flags, in the body definitions' own order
// (a caste's parts number some of them differently).
enum body_part_raw_flag : int32_t {
  BODY_PART_RAW_FLAG_HEAD,
  BODY_PART_RAW_FLAG_UPPERBODY,
  BODY_PART_RAW_FLAG_LOWERBODY,
  BODY_PART_RAW_FLAG_SIGHT,
  BODY_PART_RAW_FLAG_EMBEDDED,
  BODY_PART_RAW_FLAG_INTERNAL,
  BODY_PART_RAW_FLAG_CIRCULATION,
  BODY_PART_RAW_FLAG_SKELETON,
  BODY_PART_RAW_FLAG_LIMB,
  BODY_PART_RAW_FLAG_GRASP,
  BODY_PART_RAW_FLAG_STANCE,
  BODY_PART_RAW_FLAG_GUTS,
  BODY_PART_RAW_FLAG_BREATHE,
  BODY_PART_RAW_FLAG_SMALL,
  BODY_PART_RAW_FLAG_THROAT,
  BODY_PART_RAW_FLAG_JOINT,
  BODY_PART_RAW_FLAG_THOUGHT,
  BODY_PART_RAW_FLAG_NERVOUS,
  BODY_PART_RAW_FLAG_RIGHT,
  BODY_PART_RAW_FLAG_LEFT,
  BODY_PART_RAW_FLAG_HEAR,
  BODY_PART_RAW_FLAG_SMELL,
  BODY_PART_RAW_FLAG_FLIER,
  BODY_PART_RAW_FLAG_DIGIT,
  BODY_PART_RAW_FLAG_MOUTH,
  BODY_PART_RAW_FLAG_APERTURE,
  BODY_PART_RAW_FLAG_SOCKET,
  BODY_PART_RAW_FLAG_TOTEMABLE,
  BODY_PART_RAW_FLAG_UNDER_PRESSURE,
  BODY_PART_RAW_FLAG_VERMIN_BUTCHER_ITEM,
  BODY_PART_RAW_FLAG_CONNECTOR,
  BODY_PART_RAW_FLAG_PREVENTS_PARENT_COLLAPSE,
  BODY_PART_RAW_FLAG_GELDABLE,
  BODY_PART_RAW_FLAG_COUNT
};

// What CONTYPE connects a part to: the parts with that flag.
enum body_part_contype : int16_t {
  BODY_PART_CONTYPE_NONE = -1,
  BODY_PART_CONTYPE_UPPERBODY,
  BODY_PART_CONTYPE_LOWERBODY,
  BODY_PART_CONTYPE_HEAD,
  BODY_PART_CONTYPE_GRASP,
  BODY_PART_CONTYPE_STANCE,
};

struct body_part_rawst {
  std::string token;
  std::string con;
  std::string category;
  std::string con_cat;
  int16_t contype = BODY_PART_CONTYPE_NONE;
  flagarrayst flags;  // body_part_raw_flag bits, 6 bytes
  int32_t relsize = 1000;
  int32_t number = 1;
  std::vector<std::string> name_singular;  // parallel to name_plural
  std::vector<std::string> name_plural;

  body_part_rawst() { flags.resize(48); }
};

struct body_rawst {
  std::string token;
  std::vector<body_part_rawst *> parts;  // owned, file order

  body_rawst() = default;
  ~body_rawst();
  body_rawst(const body_rawst &) = delete;
  body_rawst &operator=(const body_rawst &) = delete;
};

struct body_glossst {
  std::string token;
  std::string singular_from, singular_to;
  std::string plural_from, plural_to;
};

// The world's bodies and glosses, both owned and in reading order.
struct body_listsst {
  std::vector<body_rawst *> bodies;
  std::vector<body_glossst *> body_glosses;

  body_listsst() = default;
  ~body_listsst();
  body_listsst(const body_listsst &) = delete;
  body_listsst &operator=(const body_listsst &) = delete;
  void clear();
};

// Reads one BODY file (line 0 is its name) into the world's lists.
void read_body_file(const std::vector<std::string> &lines);

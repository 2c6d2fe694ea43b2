#pragma once
// What the four instrument families share while one instrument is designed:
// the text being written, the request and entity it is for, and the writers
// of the piece blocks and the instrument header. Only the instrument
// generator's own files use it.

#include <cstdint>
#include <string>
#include <vector>

struct generation_request;
struct historical_entityst;

enum class piece_material { hard, flexible, strings };

struct instrument_designst {
  std::vector<std::string> &text;
  const generation_request &request;
  const historical_entityst *entity;
  std::string name;   // the instrument's one word
  std::string token;  // the instrument's token; pieces append their suffix

  // One ITEM_TOOL block; answers the material flag its chooser took. A
  // material size of -1 is 3 below size 40000 and 6 from there.
  int32_t write_piece(const std::string &suffix, const std::string &word, const std::string &plural,
                      piece_material material, int32_t size, const std::string &description,
                      bool unimprovable = true, int32_t material_size = -1);
  // The instrument's first seven lines.
  void write_instrument_header(int32_t size);
  // "[INSTRUMENT_PIECE:<type>:<token>:<word>:<plural>:<mode>]".
  void write_piece_line(const char *type, const std::string &suffix, const std::string &word,
                        const std::string &plural, bool always_plural);
  // The sound plan's lines, the music skill and the description, whose
  // trailing blanks go.
  void finish(int32_t low_pitch, int32_t high_pitch, bool air, const char *skill, std::string description);
};

void generate_keyboard_instrument(instrument_designst &design);
void generate_stringed_instrument(instrument_designst &design);
void generate_wind_instrument(instrument_designst &design);
void generate_percussion_instrument(instrument_designst &design);

std::string pitch_range_line(int32_t low_pitch, int32_t high_pitch);
std::string instrument_count_words(int32_t n);
std::string material_adjective(int32_t material_flag);

#pragma once
// The phrases that every generated instrument's description shares (pitch
// bands, the range, the timbres and registers, materials and sizes), and the
// three material choosers that decide from a civilisation's tastes and skills
// what a piece is made of: each writes the piece's material line into the
// definition text and answers the material flag (material_vocab.h) so that
// the description can name it.

#include <cstdint>
#include <string>
#include <vector>

struct entity_rawst;
struct historical_entityst;
struct instrument_sound_planst;

// The band of a pitch in cents: 0 around the middle reference, one band per
// octave, the outer bands open-ended.
int32_t pitch_band(int32_t pitch);
void append_pitch_word(std::string &out, int32_t band, bool article);
void append_pitch_range_sentence(std::string &out, int32_t low_pitch, int32_t high_pitch);
void append_timbre_and_register_sentences(std::string &out, const instrument_sound_planst &plan);
// "mysterious" for a flag no chooser gives.
void append_material_adjective(std::string &out, int32_t material_flag);
// The size words and one blank.
void append_size_words(std::string &out, int32_t size);
// Drops the blanks at the end of a description.
void strip_trailing_blanks(std::string &text);

int32_t choose_flexible_piece_material(std::vector<std::string> &text, const historical_entityst *entity);
int32_t choose_string_material(std::vector<std::string> &text, const historical_entityst *entity);
int32_t choose_hard_piece_material(std::vector<std::string> &text, const historical_entityst *entity);

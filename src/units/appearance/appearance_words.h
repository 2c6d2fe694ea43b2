#pragma once
// The sentence of each kind of description group (whole-body traits, a
// feature of like parts with its colour, a voice, a face), written into the
// paragraph by appearance_infost::write_description.

#include <string>

struct appearance_groupst;
struct appearance_infost;

// The pronouns of the described creature: "He", "he", "His".
struct appearance_pronounsst {
  std::string subject_capital, subject, possessive_capital;
};

void write_body_trait_sentence(const appearance_infost &info, const appearance_groupst &group,
                               const appearance_pronounsst &words, std::string &out);
void write_part_feature_sentence(const appearance_infost &info, const appearance_groupst &group,
                                 const appearance_pronounsst &words, std::string &out);
void write_voice_sentence(const appearance_infost &info, const appearance_groupst &group,
                          const appearance_pronounsst &words, std::string &out);
void write_face_sentence(const appearance_infost &info, const appearance_groupst &group,
                         const appearance_pronounsst &words, std::string &out);
// The colour of a group's colour modifiers at the creature's age, with the
// colour it is turning to ("black mixed with gray"); empty without one.
std::string appearance_colour_phrase(const appearance_infost &info, const appearance_groupst &group);

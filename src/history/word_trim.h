#pragma once
// Shortening a generated word to its first syllable.
#include <string>

// Cuts the word after its first run of letters of one class (vowels or
// consonants, in code page 437) and the run of the other class that follows;
// a word shorter than three letters, or one with no such second change, stays.
void trim_to_first_syllable(std::string &word);

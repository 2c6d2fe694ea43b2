#pragma once
// What a unit says of what it feels: one short remark per emotion kind and
// per band of strength, from an uncontrolled outburst down to denying the
// feeling, and the words a conversation menu finds an emotion by.

#include <cstdint>
#include <string>
#include <vector>

// The band builders each append their remark for the kind, or nothing for a
// kind without one (every kind without a token, -1, values outside -1..168).
void say_emotion_outburst(int32_t kind, std::string &out);
void say_emotion_great(int32_t kind, std::string &out);
void say_emotion_strong(int32_t kind, std::string &out);
void say_emotion_minor(int32_t kind, std::string &out);
void say_emotion_absent(int32_t kind, std::string &out);

// The remark of the band an emotion's strength and outburst flag choose:
// exactly 100 with the flag an outburst, 100 or more great, 11 to 99 strong,
// 1 to 10 minor, 0 or less absent.
void say_emotion_for_strength(int32_t kind, int32_t strength, bool outburst, std::string &out);

// Adds the kind's keywords, each only when the list does not hold it yet.
void add_emotion_keywords(int32_t kind, std::vector<std::string> &keywords);

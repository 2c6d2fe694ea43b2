#pragma once
// What the merchant says on the trade screen: the words of each reply code,
// chosen by the caravan's civilisation (its ethics, whether it is the
// keepstead's own, of the keepstead's race), and the line on the merchant's
// mood a broker who reads people sees.

#include <cstdint>
#include <string>

struct historical_entityst;
struct trade_panelst;

// A civilisation that frowns on killing animals (or allows it only in
// extremity or self-defence) or on felling trees.
bool trade_civ_is_ethical(const historical_entityst *civ);

// The words of the panel's reply code, without quotes; empty for -1 and for a
// code without words.
std::string trade_reply_words(const trade_panelst &panel);

// The mood line's phrase and its colour (foreground, bright).
struct trade_mood_phrasest {
  const char *verb;    // " is " or " seems "
  const char *phrase;
  int8_t fg;
  bool bright;
};
trade_mood_phrasest trade_mood_phrase(int32_t mood);

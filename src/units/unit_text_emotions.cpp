/*
 * Turns an emotion kind into a short remark or a set of search words by looking it up in a table
 * compiled in from an include. Each lookup goes through remark_of, and append skips null columns,
 * so a kind without a row leaves the output unchanged. say_emotion_for_strength selects which
 * band's function speaks.
 */
#include "units/unit_text_emotions.h"

#include <algorithm>
#include <iterator>

#include "core/random.h"

namespace {

struct emotion_remarkst {
  int32_t kind;
  const char *outburst, *great, *strong, *minor, *absent;
  const char *keywords[2];
};

constexpr emotion_remarkst REMARKS[] = {
#include "units/unit_text_emotion_remarks.inc"
};

// Binary search, so the included rows must stay sorted by ascending kind; a row out of order could
// be missed silently.
const emotion_remarkst *remark_of(int32_t kind) {
  const auto it = std::lower_bound(std::begin(REMARKS), std::end(REMARKS), kind,
                                   [](const emotion_remarkst &r, int32_t k) { return r.kind < k; });
  return it != std::end(REMARKS) && it->kind == kind ? it : nullptr;
}

void append(const char *line, std::string &out) {
  if (line) out += line;
}

}  // namespace

void say_emotion_outburst(int32_t kind, std::string &out) {
  if (const emotion_remarkst *r = remark_of(kind)) append(r->outburst, out);
}

void say_emotion_great(int32_t kind, std::string &out) {
  constexpr int32_t ANNOYANCE = 14;
  // This kind never reads its table row here; the bound given to random_below must follow the
  // length of ANNOYED.
  if (kind == ANNOYANCE) {
    static const char *const ANNOYED[] = {"How annoying!", "It's annoying.", "I'm annoyed.", "That's annoying.",
                                          "So annoying!"};
    out += ANNOYED[random_below(5)];
    return;
  }
  if (const emotion_remarkst *r = remark_of(kind)) append(r->great, out);
}

void say_emotion_strong(int32_t kind, std::string &out) {
  if (const emotion_remarkst *r = remark_of(kind)) append(r->strong, out);
}

void say_emotion_minor(int32_t kind, std::string &out) {
  if (const emotion_remarkst *r = remark_of(kind)) append(r->minor, out);
}

void say_emotion_absent(int32_t kind, std::string &out) {
  if (const emotion_remarkst *r = remark_of(kind)) append(r->absent, out);
}

void say_emotion_for_strength(int32_t kind, int32_t strength, bool outburst, std::string &out) {
  // Only exactly 100 can be an outburst: 100 without the flag, or 150 with it, falls through to
  // the great band.
  if (strength == 100 && outburst) say_emotion_outburst(kind, out);
  else if (strength >= 100) say_emotion_great(kind, out);
  else if (strength >= 11) say_emotion_strong(kind, out);
  else if (strength >= 1) say_emotion_minor(kind, out);
  else say_emotion_absent(kind, out);
}

void add_emotion_keywords(int32_t kind, std::vector<std::string> &keywords) {
  const emotion_remarkst *r = remark_of(kind);
  if (!r) return;
  for (const char *word : r->keywords)
    if (word && std::find(keywords.begin(), keywords.end(), word) == keywords.end()) keywords.emplace_back(word);
}

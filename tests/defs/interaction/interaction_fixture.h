#pragma once
// Tests of the interaction definitions: read a definition text through both
// passes (and finalisation), and find what it made.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "defs/interaction/interaction_effect.h"
#include "defs/interaction/interaction_reader.h"
#include "defs/interaction/interaction_source.h"
#include "defs/interaction/interaction_target.h"
#include "defs/support/definitions_fixture.h"
#include "defs/world_raws.h"
#include "world/world.h"

class interaction_test : public definitions_test {
protected:
  using lines = std::vector<std::string>;

  // The first pass over the text as a file's lines ("interaction_test" and
  // "[OBJECT:INTERACTION]" put in front).
  static void read(const std::string &text)
  {
    read_interaction_file(lines_of("interaction_test\n[OBJECT:INTERACTION]\n" + text));
  }
  // The first and second passes, then finalisation.
  static void load(const std::string &text)
  {
    read(text);
    parse_all_interactions();
    finalize_all_interactions();
  }
  // The error lines without the finalisation headers.
  std::vector<std::string> errors() const
  {
    std::vector<std::string> out;
    for (const std::string &line : log.lines())
      if (line.rfind("*** ", 0) != 0) out.push_back(line);
    return out;
  }
  static bool has(const std::vector<std::string> &lines, const std::string &line)
  {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  static std::vector<interactionst *> &all() { return world.raws.interactions.definitions; }
  // The first interaction with that token; fails the test when there is none.
  static interactionst &interaction(const std::string &token)
  {
    for (interactionst *i : all())
      if (i->token == token) return *i;
    ADD_FAILURE() << "no interaction " << token;
    static interactionst none;
    return none;
  }
  template <class T>
  static T &source(const std::string &token, size_t n = 0)
  {
    return part<T>(interaction(token).sources, n);
  }
  template <class T>
  static T &target(const std::string &token, size_t n = 0)
  {
    return part<T>(interaction(token).targets, n);
  }
  template <class T>
  static T &effect(const std::string &token, size_t n = 0)
  {
    return part<T>(interaction(token).effects, n);
  }

private:
  template <class T, class B>
  static T &part(const std::vector<B *> &list, size_t n)
  {
    T *found = n < list.size() ? dynamic_cast<T *>(list[n]) : nullptr;
    if (!found) {
      ADD_FAILURE() << "no part " << n << " of that kind";
      static T none;
      return none;
    }
    return *found;
  }
};

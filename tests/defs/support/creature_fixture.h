#pragma once
// Tests of the creature reader: the fixture content sets under
// definitions/creatures, and lookups of what they loaded.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "defs/creature_raw.h"
#include "defs/loading/definition_driver.h"
#include "defs/support/definitions_fixture.h"
#include "defs/world_raws.h"
#include "world/world.h"

class creature_definitions_test : public definitions_test {
protected:
  static content_setst creature_set(const std::string &name) { return content_set(name, "creatures/" + name); }
  // Reads the sets and runs the second passes only: the creatures as their
  // tags left them, before finalisation resolves and empties their words.
  static void read_unfinished(const content_set_list &sets)
  {
    load_all(sets);
    size_t count = 0;
    const definition_stepst *steps = definition_second_passes(count);
    for (size_t i = 0; i < count; ++i)
      if (steps[i].run) steps[i].run();
  }

  // The last creature with that token; fails the test when there is none.
  static creature_rawst &creature(const std::string &token)
  {
    int16_t index;
    creature_rawst *found = world.raws.creatures.find_creature(token, index);
    if (!found) {
      ADD_FAILURE() << "no creature " << token;
      static creature_rawst none;
      return none;
    }
    return *found;
  }
  static std::vector<std::string> creature_tokens()
  {
    std::vector<std::string> out;
    for (const creature_rawst *c : world.raws.creatures.creatures) out.push_back(c->token);
    return out;
  }
  // The error lines without the per-file and per-object headers.
  std::vector<std::string> errors() const
  {
    std::vector<std::string> out;
    for (const std::string &line : log.lines())
      if (line.rfind("*** ", 0) != 0) out.push_back(line);
    return out;
  }
  // The error lines that begin with `prefix`.
  std::vector<std::string> errors_starting(const std::string &prefix) const
  {
    std::vector<std::string> out;
    for (const std::string &line : log.lines())
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
  }
  // The lines finalisation wrote for one creature: those under its header.
  std::vector<std::string> finalisation_errors(const std::string &token) const
  {
    std::vector<std::string> out;
    bool inside = false;
    for (const std::string &line : log.lines()) {
      if (line.rfind("*** ", 0) == 0) inside = line == "*** Error(s) finalizing the creature " + token;
      else if (inside) out.push_back(line);
    }
    return out;
  }
  static bool has(const std::vector<std::string> &lines, const std::string &line)
  {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
};

#pragma once
// Tests of the creature reader: the fixture content sets under
// definitions/creatures, and lookups of what they loaded.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "defs/creature_raw.h"
#include "defs/support/definitions_fixture.h"
#include "world/world.h"

class creature_definitions_test : public definitions_test {
protected:
  static content_setst creature_set(const std::string &name) { return content_set(name, "creatures/" + name); }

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
};

#pragma once
// A read-only script view of a list of loaded definitions: `#view` is the
// list's length, `view[n]` (n from 1) the table of entry n, `view["ID"]` the
// table of the first entry with that identifier, anything else nil. The
// entry tables are built on each access and are copies.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

struct lua_State;

class definition_list_viewst {
public:
  virtual ~definition_list_viewst() = default;
  virtual size_t size() const = 0;
  // Pushes the table of entry `index` (0-based, below size()).
  virtual void push_entry(lua_State *state, size_t index) const = 0;
  // The 0-based index of the first entry with that identifier, or -1.
  virtual int64_t find(const std::string &identifier) const = 0;
};

// Pushes the view; the state owns it from then on.
void push_definition_list_view(lua_State *state, std::unique_ptr<definition_list_viewst> view);

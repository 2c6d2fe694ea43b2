#pragma once
// A read-only script view of a list of loaded definitions or records: `#view`
// is the list's length; `view[n]`, for a number or a string that reads
// entirely as one, the table of entry n (from 1, the number truncated);
// `view["ID"]` the table of the first entry with that identifier, for the
// lists indexed by identifier; anything else nil. The entry tables are built
// on each access and are copies; writing into the view is an error.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct lua_State;

class definition_list_viewst {
public:
  virtual ~definition_list_viewst() = default;
  virtual size_t size() const = 0;
  // Pushes the table of entry `index` (0-based, below size()).
  virtual void push_entry(lua_State *state, size_t index) const = 0;
  // The 0-based index of the first entry with that identifier, or -1; never
  // asked of a list indexed by number only.
  virtual int64_t find(const std::string &identifier) const = 0;
  // False for the lists that only numbers index.
  virtual bool by_identifier() const { return true; }
};

// Pushes the view; the state owns it from then on.
void push_definition_list_view(lua_State *state, std::unique_ptr<definition_list_viewst> view);

// How a view reads one list that it does not own: its length, the push of
// one entry, and, when the list is indexed by identifier, the search.
struct record_list_kindst {
  size_t (*length)(const void *list);
  void (*push_entry)(lua_State *state, const void *list, size_t index);
  int64_t (*find)(const void *list, std::string_view identifier);  // null: numbers only
};

// Pushes a view over `list`, which must outlive every script call made while
// the view exists.
void push_record_list_view(lua_State *state, const void *list, const record_list_kindst &kind);

// Pushes nil: what a view shows for an empty slot of its list.
void push_lua_nil_entry(lua_State *state);

// How a view reaches a list of owned records (a vector of pointers, empty
// slots null): its size and one entry shown by `Push`.
template <class T, void (*Push)(const T &, lua_State *)>
struct owned_list_accessst {
  static size_t size(const void *list) { return static_cast<const std::vector<T *> *>(list)->size(); }
  static void push(lua_State *state, const void *list, size_t index)
  {
    const T *entry = (*static_cast<const std::vector<T *> *>(list))[index];
    if (entry)
      Push(*entry, state);
    else
      push_lua_nil_entry(state);
  }
};

// The kind of a list of owned definitions that carry a `token`, indexed by
// number or token, each entry shown by `Push`.
template <class T, void (*Push)(const T &, lua_State *)>
const record_list_kindst &token_list_kind()
{
  using access = owned_list_accessst<T, Push>;
  static const record_list_kindst kind = {
      access::size,
      access::push,
      [](const void *list, std::string_view token) -> int64_t {
        const std::vector<T *> &entries = *static_cast<const std::vector<T *> *>(list);
        for (size_t i = 0; i < entries.size(); ++i)
          if (entries[i] && entries[i]->token == token) return int64_t(i);
        return -1;
      },
  };
  return kind;
}

// The kind of a list of records indexed by number only, each entry shown by
// `Push`.
template <class T, void (*Push)(const T &, lua_State *)>
const record_list_kindst &number_list_kind()
{
  using access = owned_list_accessst<T, Push>;
  static const record_list_kindst kind = {access::size, access::push, nullptr};
  return kind;
}

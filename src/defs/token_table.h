#pragma once
// token_tablest: the fixed two-way table between the upper-case tokens of one
// vocabulary and their values (8-, 16- or 32-bit), built once from a list of
// {token, value} entries during static initialisation and only read after, by
// any thread, without a lock. On a repeated token or value the first listed
// entry wins, in each direction on its own.
//
// Token to value is one FNV-1a hash and a short linear probe in an
// open-addressed slot array; value to token is an array index. Values are small
// and never negative in any vocabulary (the largest runs to a few thousand), so
// the value array spans only the listed range.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/fnv1a.h"

template <class T>
struct token_table_entryst {
  const char *token;
  T value;
};

// Every token table in the program, start-up vocabularies and local tables
// alike, is linked here while it exists, so that the start-up cost of all of
// them can be measured.
class token_table_basest {
 public:
  token_table_basest(const token_table_basest &) = delete;
  token_table_basest &operator=(const token_table_basest &) = delete;

  // The number of distinct tokens.
  size_t size() const { return rows_count; }
  // Builds a throw-away table with the same rows, as start-up builds this one;
  // answers the number of rows built.
  virtual size_t rebuild_copy() const = 0;

 protected:
  token_table_basest();
  virtual ~token_table_basest();
  size_t rows_count = 0;

 private:
  friend void for_each_token_table_impl(void (*)(const token_table_basest &, void *), void *);
  token_table_basest *prev = nullptr;
  token_table_basest *next = nullptr;
};

void for_each_token_table_impl(void (*fn)(const token_table_basest &, void *), void *context);

// Visits every live token table; a table must not be destroyed meanwhile.
template <class F>
void for_each_token_table(F &&fn)
{
  for_each_token_table_impl(
      [](const token_table_basest &table, void *context) { (*static_cast<F *>(context))(table); }, &fn);
}

template <class T>
class token_tablest final : public token_table_basest {
 public:
  using value_type = T;

  token_tablest(std::initializer_list<token_table_entryst<T>> entries) { build(entries.begin(), entries.end()); }
  token_tablest(const token_table_entryst<T> *first, const token_table_entryst<T> *last) { build(first, last); }

  // Whole token, byte for byte and case-sensitive; nothing when it is not a row.
  std::optional<T> get_value(std::string_view token) const
  {
    const rowst *row = find_row(token);
    if (!row) return std::nullopt;
    return row->value;
  }

  // A copy of the value's token, or nothing.
  std::optional<std::string> get_token(T value) const
  {
    const std::string *t = find_token(value);
    if (!t) return std::nullopt;
    return *t;
  }

  // The same without the copy; null when the value has no token.
  const std::string *find_token(T value) const
  {
    int64_t at = int64_t(value) - int64_t(value_base);
    if (at < 0 || at >= int64_t(value_to_token.size())) return nullptr;
    int32_t row = value_to_token[size_t(at)];
    return row < 0 ? nullptr : &rows[size_t(row)].token;
  }

  // Visits every distinct token once with its value, in first-listed order.
  template <class F>
  void for_each(F &&fn) const
  {
    for (const rowst &row : rows) fn(row.token, row.value);
  }

  size_t rebuild_copy() const override
  {
    std::vector<token_table_entryst<T>> entries;
    entries.reserve(rows.size());
    for (const rowst &row : rows) entries.push_back({row.token.c_str(), row.value});
    token_tablest copy(entries.data(), entries.data() + entries.size());
    return copy.size();
  }

 private:
  struct rowst {
    std::string token;
    uint64_t hash;
    T value;
  };

  const rowst *find_row(std::string_view token) const
  {
    if (token_to_value.empty()) return nullptr;
    uint64_t hash = fnv1a(token);
    size_t mask = token_to_value.size() - 1;
    for (size_t i = size_t(hash) & mask;; i = (i + 1) & mask) {
      uint32_t slot = token_to_value[i];
      if (slot == 0) return nullptr;
      const rowst &row = rows[slot - 1];
      if (row.hash == hash && row.token == token) return &row;
    }
  }

  void build(const token_table_entryst<T> *first, const token_table_entryst<T> *last)
  {
    size_t n = size_t(last - first);
    if (n == 0) return;
    size_t capacity = 8;
    while (capacity < 2 * n) capacity *= 2;  // at most half full: probes stay short
    token_to_value.assign(capacity, 0);
    rows.reserve(n);

    T lowest = first->value, highest = first->value;
    for (const auto *e = first; e != last; ++e) {
      if (e->value < lowest) lowest = e->value;
      if (highest < e->value) highest = e->value;
    }
    value_base = lowest;
    value_to_token.assign(size_t(int64_t(highest) - int64_t(lowest)) + 1, -1);

    for (const auto *e = first; e != last; ++e) {
      std::string_view token(e->token);
      uint64_t hash = fnv1a(token);
      size_t mask = capacity - 1;
      size_t i = size_t(hash) & mask;
      uint32_t row = 0;
      for (;; i = (i + 1) & mask) {
        uint32_t slot = token_to_value[i];
        if (slot == 0) {
          rows.push_back({std::string(token), hash, e->value});
          row = uint32_t(rows.size());
          token_to_value[i] = row;
          break;
        }
        if (rows[slot - 1].hash == hash && rows[slot - 1].token == token) {
          row = slot;  // the token keeps its first value
          break;
        }
      }
      int32_t &back = value_to_token[size_t(int64_t(e->value) - int64_t(value_base))];
      if (back < 0) back = int32_t(row - 1);
    }
    rows_count = rows.size();
  }

  std::vector<rowst> rows;              // distinct tokens, first-listed order
  std::vector<uint32_t> token_to_value;  // slots: row + 1, 0 empty
  std::vector<int32_t> value_to_token;   // per value from value_base: row, -1 none
  T value_base{};
};

using token_table8 = token_tablest<uint8_t>;
using token_table16 = token_tablest<int16_t>;
using token_table32 = token_tablest<int32_t>;

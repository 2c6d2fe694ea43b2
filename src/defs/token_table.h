#pragma once
// token_tablest: the fixed two-way table between the upper-case tokens of one
// vocabulary and their values (8-, 16- or 32-bit), built once from a list of
// {token, value} entries during static initialisation and only read after.
// On a repeated token or value the first listed entry wins, in each direction
// on its own.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

template <class T>
struct token_table_entryst {
  const char *token;
  T value;
};

namespace token_table_detail {

// 64-bit FNV-1a over the value's bytes, least significant first.
template <class T>
struct value_hash {
  size_t operator()(T value) const {
    uint64_t bits = static_cast<uint64_t>(static_cast<std::make_unsigned_t<T>>(value));
    uint64_t h = 14695981039346656037ull;
    for (size_t i = 0; i < sizeof(T); ++i) {
      h ^= (bits >> (8 * i)) & 0xffu;
      h *= 1099511628211ull;
    }
    return static_cast<size_t>(h);
  }
};

// Lets a token be looked up from a string_view without building a string.
struct token_hash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

}  // namespace token_table_detail

template <class T>
class token_tablest {
 public:
  using value_type = T;

  token_tablest(std::initializer_list<token_table_entryst<T>> entries) {
    token_to_value.reserve(entries.size());
    value_to_token.reserve(entries.size());
    for (const auto &e : entries) {
      token_to_value.try_emplace(e.token, e.value);
      value_to_token.try_emplace(e.value, e.token);
    }
  }
  token_tablest(const token_tablest &) = delete;
  token_tablest &operator=(const token_tablest &) = delete;

  // Whole token, case-sensitive; nothing when it is not a row.
  std::optional<T> get_value(std::string_view token) const {
    auto it = token_to_value.find(token);
    if (it == token_to_value.end()) return std::nullopt;
    return it->second;
  }

  // A copy of the value's token, or nothing.
  std::optional<std::string> get_token(T value) const {
    const std::string *t = find_token(value);
    if (!t) return std::nullopt;
    return *t;
  }

  // The same without the copy; null when the value has no token.
  const std::string *find_token(T value) const {
    auto it = value_to_token.find(value);
    return it == value_to_token.end() ? nullptr : &it->second;
  }

  // Visits every distinct token once with its value, in no meaningful order.
  template <class F>
  void for_each(F &&fn) const {
    for (const auto &[token, value] : token_to_value) fn(token, value);
  }

  // The number of distinct tokens.
  size_t size() const { return token_to_value.size(); }

 private:
  std::unordered_map<std::string, T, token_table_detail::token_hash, std::equal_to<>> token_to_value;
  std::unordered_map<T, std::string, token_table_detail::value_hash<T>> value_to_token;
};

using token_table8 = token_tablest<uint8_t>;
using token_table16 = token_tablest<int16_t>;
using token_table32 = token_tablest<int32_t>;

#include "defs/token_table.h"

#include <mutex>
#include <vector>

namespace {

// Constant-initialised, so tables built during static initialisation in any
// order find the list ready.
token_table_basest *first_table = nullptr;

// Never destroyed: tables of other files leave the list during exit, after
// this file's own statics may be gone.
std::mutex &tables_mutex()
{
  static std::mutex *mutex = new std::mutex;
  return *mutex;
}

}  // namespace

token_table_basest::token_table_basest()
{
  std::lock_guard<std::mutex> lock(tables_mutex());
  next = first_table;
  if (next) next->prev = this;
  first_table = this;
}

token_table_basest::~token_table_basest()
{
  std::lock_guard<std::mutex> lock(tables_mutex());
  if (prev) prev->next = next;
  else first_table = next;
  if (next) next->prev = prev;
}

void for_each_token_table_impl(void (*fn)(const token_table_basest &, void *), void *context)
{
  // The visitor may build tables of its own, which take the lock.
  std::vector<const token_table_basest *> tables;
  {
    std::lock_guard<std::mutex> lock(tables_mutex());
    for (const token_table_basest *t = first_table; t; t = t->next) tables.push_back(t);
  }
  for (const token_table_basest *t : tables) fn(*t, context);
}

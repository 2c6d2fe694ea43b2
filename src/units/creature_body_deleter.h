#pragma once
// What an owner that holds a body record by pointer deletes it with, so that
// it need not see the whole record (units/creature_body.h).

struct creature_bodyst;

struct creature_body_deleter {
  void operator()(creature_bodyst *body) const;
};

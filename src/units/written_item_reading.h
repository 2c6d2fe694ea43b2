#pragma once
// What a creature takes in when it has read a book, a slab or another item
// that bears writing.

struct itemst;
struct unitst;

// The player's adventurer is told what the item says; the reader's figure
// takes in every written work on it (scholarly topics, art forms, values
// and works read) and the secrets carved on it or named in its works, with
// the feelings, the Reading and Studying practice and the history events
// that go with them. A creature without a figure learns nothing beyond what
// it is told.
void read_written_item(unitst &reader, itemst &item);

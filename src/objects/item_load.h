#pragma once
// The allocation pass of every item section: each stored item is an int32 id
// and an int32 type, read before any item body so that the bodies (and other
// records) can already name the items they point at.

class compressed_filest;
struct itemst;

// Reads the int32 item type and answers a new, empty item of its class,
// built in loading mode (no id, in no list); the caller gives it the stored
// id and lists it. A type outside the item kinds marks the stream damaged
// with "null item load -- type: " and the type (the text the reader's failure
// report logs) and answers none: its body length is unknown, so nothing after
// it can be read.
itemst *load_item_by_type(compressed_filest &file);

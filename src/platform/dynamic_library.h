#pragma once
// Loading shared libraries and looking up their exported entries. Only absolute
// paths are accepted, so a library is never picked up from the working folder or
// the loader's search path; symbols stay local to the library.

#include <string>

using library_handle = void *;

// Returns null when the path is not absolute or the load fails; the reason goes
// into *error when it is given.
library_handle open_library(const std::string &absolute_path, std::string *error = nullptr);

// Null when the handle is null or the library does not export the name.
void *find_library_symbol(library_handle library, const char *name);

// Does nothing for a null handle.
void close_library(library_handle library);

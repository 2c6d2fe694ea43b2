/*
 * Wraps the dlopen family behind null checks, turning a failed load into a null handle plus an
 * optional reason.
 */
#include "platform/dynamic_library.h"

#include <dlfcn.h>

library_handle open_library(const std::string &absolute_path, std::string *error)
{
    if (absolute_path.empty() || absolute_path.front() != '/') {
        if (error)
            *error = "refusing to load a library by relative path: " + absolute_path;
        return nullptr;
    }
    // RTLD_NOW resolves all function references here, so a missing one fails this open instead of
    // a later call.
    void *handle = dlopen(absolute_path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle && error) {
        const char *why = dlerror();
        *error = why ? why : "unknown error";
    }
    return handle;
}

void *find_library_symbol(library_handle library, const char *name)
{
    if (!library || !name)
        return nullptr;
    return dlsym(library, name);
}

void close_library(library_handle library)
{
    if (library)
        dlclose(library);
}

#pragma once
// find_def_by_token: the definition of a list that a graphics tag decorates,
// found by its token. The last definition with the token wins, so a content
// folder read later can redefine one.

#include <string>
#include <vector>

template <class T>
T *find_def_by_token(const std::vector<T *> &list, const std::string &token)
{
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (*it && (*it)->token == token)
            return *it;
    return nullptr;
}

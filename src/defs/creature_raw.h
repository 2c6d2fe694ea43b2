#pragma once
// Creature definitions: creature_rawst with its castes (caste_rawst), and the
// creature handler that owns them in definition order. Only the tokens and the
// lists are declared so far.

#include <string>
#include <vector>

struct caste_rawst {
    std::string token; // "MALE", "FEMALE", "DEFAULT", ...
};

struct creature_rawst {
    std::string token;
    std::vector<caste_rawst *> caste; // owned, in creation order

    creature_rawst() = default;
    ~creature_rawst();
    creature_rawst(const creature_rawst &) = delete;
    creature_rawst &operator=(const creature_rawst &) = delete;
};

struct creature_handlerst {
    std::vector<creature_rawst *> creatures; // owned, in creation order

    creature_handlerst() = default;
    ~creature_handlerst();
    creature_handlerst(const creature_handlerst &) = delete;
    creature_handlerst &operator=(const creature_handlerst &) = delete;
};

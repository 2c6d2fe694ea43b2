#pragma once
// `interface_buttonst`, the base of the keepstead building menu's buttons,
// and `interface_button_buildingst`, the base of its entries (new jobs,
// material, colour and category selectors). Every building button is listed
// in two global lists: all that were ever made, and the live ones.

#include <cstdint>
#include <string>
#include <vector>

class interface_buttonst {
public:
    virtual ~interface_buttonst() = default;

    virtual void get_label(std::string &out) const { out = "Button"; }
    // The print colour of the label: 7 on 0, bright when selected.
    virtual void set_print_colour(bool selected) const;
    virtual void remove() {}
};

class interface_button_buildingst : public interface_buttonst {
public:
    // Listed last in both global lists.
    interface_button_buildingst();

    // Marks the button removed and takes it out of the live list; the list
    // of all buttons keeps it.
    void remove() override;

    int32_t field1 = 0;
    int32_t removed = 0;
    int32_t field3 = 0;
    std::string text;
    int32_t field4 = 0;
    void *pointer = nullptr;  // not owned
};

// Not owners: the buttons belong to the menu that made them.
extern std::vector<interface_button_buildingst *> building_buttons_all;
extern std::vector<interface_button_buildingst *> building_buttons_live;

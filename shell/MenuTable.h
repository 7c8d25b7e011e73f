#pragma once
#include <vector>

namespace shell {

// One item of the main window's menu bar, in display order, each after the menu
// that holds it. A caption "-" is a separator; "&" marks the access key.
struct MenuItemSpec {
    const char* id;
    const char* caption;
    const char* shortcut;  // "" for none
    const char* parent;    // "" for the menu bar itself
    bool hidden;           // never shown
};

const std::vector<MenuItemSpec>& MenuBarItems();

}  // namespace shell

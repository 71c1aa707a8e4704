#pragma once
// A framed pop-up list of labelled items with hot keys, from which the user picks one. The
// pull-down menus of the menu bar are choice lists; while a menu bar is installed a choice
// list runs in menu mode (Left and Right step to the neighbouring pull-down, pass keys and
// clicks on other bar items go back to the bar).

#include <cstdint>
#include <span>

namespace tui {

struct Tui;

// An item: the value returned (and posted as a command) when chosen, 0 for separators, and
// the label ('`' before the hot-key letter; a label beginning with 0x01 is a separator).
struct ChoiceItem {
    std::uint16_t item_id;
    const char* item_label;
};

inline constexpr char SEPARATOR_LABEL[] = "\x01";
inline constexpr unsigned CHOICE_REFUSAL_HZ = 440;

// Top or left -1 centres. pass_keys: keys that close the list and are returned (in menu
// mode they go back to the bar instead). Returns the chosen item_id, the matching pass key,
// or 0; a non-zero result is also pushed as an EventType::command.
int choice_list(Tui& ui, int top, int left, std::span<const ChoiceItem> items, int initial_index,
                std::span<const std::uint16_t> pass_keys = {});

}  // namespace tui

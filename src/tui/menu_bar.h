#pragma once
// A menu bar on one screen row. It lives inside the event stream: the main loop offers
// every event to menu_bar_event, which turns Alt presses, Alt+letter, the bar's arrow keys,
// clicks on its items and the shortcut keys into EventType::command events with a command number.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tui/events.h"

namespace tui {

struct Tui;

// A bar item: its command number and its label ('`' before the hot-key letter, '~' before a
// hot key that is not shown, TABs for gaps).
struct MenuItem {
    std::uint16_t command;
    const char* label;
};

// A key that produces its command without a menu while the bar is installed.
struct Shortcut {
    std::uint16_t key;
    std::uint16_t command;
};

inline constexpr unsigned MENU_REFUSAL_HZ = 770;

struct MenuBar {
    bool installed = false;
    bool open = false;       // keyboard navigation: an item selected, arrows move along the bar
    bool alt_armed = false;  // Alt went down while nothing else happened
    int selected = 0;
    int row = 0;
    int left = 0;
    int right = 0;
    std::string text;  // the labels without marks, TABs kept
    std::vector<std::uint16_t> commands;
    std::vector<int> starts;  // start offset of each item in text, and one more for the end
    std::vector<char> hot_keys;
    std::vector<int> hot_offsets;  // offset of the hot-key character in text, -1 when hidden
    std::vector<Shortcut> shortcuts;
    std::uint16_t last_menu_command = 0;
};

// Builds and draws the bar from the caller's items and shortcut keys (column -1 centres it);
// returns 1. With no items the bar is removed (nothing is erased) and the result is 0.
int install_menu_bar(Tui& ui, int row, int col, std::span<const MenuItem> items,
                     std::span<const Shortcut> shortcuts = {});
// Removes the bar: nothing is erased, no event is the bar's any more.
void remove_menu_bar(Tui& ui);
// A command number when the event produced one (an EventType::command is pushed), 1 when the bar
// used the event up, 0 when the event is not the bar's.
int menu_bar_event(Tui& ui, Event& ev);
// Redraws the bar; with highlight, each item's hot-key letter in bright white.
void draw_menu_bar(Tui& ui, bool highlight);
// The selected item in inverse video.
void highlight_bar_item(Tui& ui);
// The command of the bar item under the mouse pointer, or 0.
int menu_bar_hit(Tui& ui);
// The command the bar produced most recently (0 after installing).
int last_menu_command(const Tui& ui);

}  // namespace tui

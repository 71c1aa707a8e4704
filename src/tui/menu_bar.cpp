// The menu bar: building, drawing, and turning events into commands.

#include "tui/menu_bar.h"

#include <cctype>
#include <string>

#include "tui/scopes.h"
#include "tui/tui.h"

namespace tui {
namespace {

// Joins the item labels into one text and finds each item in it by offset, so drawing,
// highlighting and mouse hits share the same positions. menu_bar_event turns a key, a press, a
// menu step or the release of Alt into a change of the bar or into a command, which goes back in
// as an event of its own. The selected item, the open flag and the armed Alt carry over from one
// event to the next. Drawing and event handling do nothing while no bar is installed.
constexpr char HOT_KEY_MARK = '`';
constexpr char HIDDEN_KEY_MARK = '~';

int upper(int c) {
    return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
}

int item_count(const MenuBar& bar) {
    return static_cast<int>(bar.commands.size());
}

bool is_hot_offset(const MenuBar& bar, int offset) {
    for (int o : bar.hot_offsets) {
        if (o == offset) return true;
    }
    return false;
}

// The item whose span holds a screen column of the bar's row; -1 off the bar or on a gap.
int item_at_column(const MenuBar& bar, int col) {
    if (col < bar.left || col > bar.right) return -1;
    const int offset = col - bar.left;
    // TAB cells are gaps between items, so a press there hits none.
    if (offset >= static_cast<int>(bar.text.size()) || bar.text[offset] == '\t') return -1;
    for (int i = 0; i < item_count(bar); ++i) {
        if (offset >= bar.starts[i] && offset < bar.starts[i + 1]) return i;
    }
    return -1;
}

int matching_item(const MenuBar& bar, std::uint16_t code) {
    for (int i = 0; i < item_count(bar); ++i) {
        const int hot = upper(static_cast<unsigned char>(bar.hot_keys[i]));
        // Without this an open bar would match an item that has no hot key to a key code whose low
        // byte is 0.
        if (hot == 0) continue;
        if (hot >= 'A' && hot <= 'Z' && code == alt_letter_key(static_cast<char>(hot))) return i;
        // Plain characters count just while the bar is open; Alt with a letter works either way.
        if (bar.open && upper(code & 0xFF) == hot) return i;
    }
    return -1;
}

void use_up(Event& ev) {
    ev.ev_type = EventType::consumed;
}

}  // namespace

int install_menu_bar(Tui& ui, int row, int col, std::span<const MenuItem> items,
                     std::span<const Shortcut> shortcuts) {
    MenuBar& bar = ui.menu_bar;
    if (items.empty()) {
        remove_menu_bar(ui);
        return 0;
    }
    bar.open = false;
    bar.last_menu_command = 0;
    bar.text.clear();
    bar.commands.clear();
    bar.starts.clear();
    bar.hot_keys.clear();
    bar.hot_offsets.clear();
    for (const MenuItem& item : items) {
        bar.commands.push_back(item.command);
        bar.starts.push_back(static_cast<int>(bar.text.size()));
        char hot = 0;
        int hot_offset = -1;
        for (const char* p = item.label; *p; ++p) {
            // This mark is dropped, but the letter after it is still added by the next round, at
            // the offset noted here. The other mark skips its key as well, so "~xQuit" shows
            // "Quit" and answers to x. A mark at the very end of a label is ordinary text.
            if (*p == HOT_KEY_MARK && p[1] != '\0') {
                hot = p[1];
                hot_offset = static_cast<int>(bar.text.size());
            } else if (*p == HIDDEN_KEY_MARK && p[1] != '\0') {
                hot = *++p;
            } else {
                bar.text.push_back(*p);
            }
        }
        bar.hot_keys.push_back(hot);
        bar.hot_offsets.push_back(hot_offset);
    }
    // The extra entry ends the last item, so starts[i + 1] is valid for each item. "`File" with a
    // TAB after it and "`Edit" give 0, 5 and 9.
    bar.starts.push_back(static_cast<int>(bar.text.size()));
    const int width = static_cast<int>(bar.text.size());
    bar.row = row;
    // A text of 9 columns is centred at (82 - 9) / 2 = 36 and ends at column 44.
    bar.left = (col == -1) ? (82 - width) / 2 : col;
    bar.right = bar.left + width - 1;
    bar.shortcuts.assign(shortcuts.begin(), shortcuts.end());
    if (bar.selected >= item_count(bar)) bar.selected = 0;
    bar.installed = true;
    draw_menu_bar(ui, false);
    return 1;
}

void remove_menu_bar(Tui& ui) {
    // Clears just the flag; what was drawn stays on the screen.
    ui.menu_bar.installed = false;
}

void draw_menu_bar(Tui& ui, bool highlight) {
    MenuBar& bar = ui.menu_bar;
    if (!bar.installed) return;
    const PointerHidden hidden(ui);
    const TextStateScope saved(ui);
    // Read before the background is changed below: the bar takes the opposite of the caller's,
    // black on a white background and white otherwise.
    const bool on_white = background_colour(ui) == WHITE;
    set_text_window(ui, bar.row, bar.left, bar.row, bar.right);
    const int colour = on_white ? WHITE : BLACK;
    set_background_colour(ui, on_white ? BLACK : WHITE);
    for (int i = 0; i < static_cast<int>(bar.text.size()); ++i) {
        const char c = bar.text[i];
        if (c == '\t') {
            // Offset i is column i + 1, so this moves past the gap without painting it.
            set_text_position(ui, 1, i + 2);
            continue;
        }
        set_text_colour(ui, (highlight && is_hot_offset(bar, i)) ? BRIGHT_WHITE : colour);
        write_chars(ui, std::string_view(&c, 1));
    }
}

void highlight_bar_item(Tui& ui) {
    MenuBar& bar = ui.menu_bar;
    if (!bar.installed || item_count(bar) == 0) return;
    const PointerHidden hidden(ui);
    const TextStateScope saved(ui);
    const int start = bar.starts[bar.selected];
    int end = bar.starts[bar.selected + 1];
    // Trailing TABs belong to the gap and are kept out of the highlight.
    while (end > start && bar.text[end - 1] == '\t')
        --end;
    set_text_window(ui, bar.row, bar.left + start, bar.row, bar.right);
    set_background_colour(ui, BLACK);
    for (int i = start; i < end; ++i) {
        set_text_colour(ui, i == bar.hot_offsets[bar.selected] ? BRIGHT_WHITE : WHITE);
        write_chars(ui, std::string_view(&bar.text[i], 1));
    }
}

// Returns the command, or 1 for a key the open bar used up itself. A 0 does not mean that nothing
// happened: Esc and changes of Alt return 0 after changing the bar.
int menu_bar_event(Tui& ui, Event& ev) {
    MenuBar& bar = ui.menu_bar;
    if (!bar.installed || item_count(bar) == 0) return 0;
    const int n = item_count(bar);
    int result = 0;
    bool from_shortcut = false;

    if (ev.ev_type == EventType::key) {
        for (const Shortcut& s : bar.shortcuts) {
            if (s.key == ev.ev_code) {
                result = s.command;
                from_shortcut = true;
                break;
            }
        }
        if (result == 0 && bar.open) {
            switch (ev.ev_code) {
                case KEY_ESC:
                    bar.open = false;
                    draw_menu_bar(ui, false);
                    use_up(ev);
                    return 0;
                case KEY_ENTER:
                case KEY_UP:
                case KEY_DOWN:
                    result = bar.commands[bar.selected];
                    break;
                case KEY_LEFT:
                case KEY_RIGHT:
                    // Adding n keeps the remainder from going negative: from item 0 of 3, Left
                    // gives 2.
                    bar.selected = (ev.ev_code == KEY_LEFT) ? (bar.selected + n - 1) % n
                                                            : (bar.selected + 1) % n;
                    draw_menu_bar(ui, true);
                    highlight_bar_item(ui);
                    use_up(ev);
                    return 1;
                default:
                    break;
            }
        }
        if (result == 0) {
            const int item = matching_item(bar, ev.ev_code);
            if (item >= 0) {
                result = bar.commands[item];
                bar.selected = item;
            }
        }
        if (result == 0) {
            // A closed bar leaves an unknown key for others; an open one swallows it with a beep.
            if (!bar.open) return 0;
            use_up(ev);
            beep(ui, MENU_REFUSAL_HZ);
            return 1;
        }
    } else if (ev.ev_type == EventType::mouse) {
        if (!(ev.ev_buttons & platform::MOUSE_LEFT) || ev.ev_row != bar.row) return 0;
        const int item = item_at_column(bar, ev.ev_col);
        if (item < 0) return 0;
        result = bar.commands[item];
        bar.selected = item;
    } else if (ev.ev_type == EventType::menu_step) {
        // Unlike the arrow keys in the open bar, a menu step goes on to issue the neighbour's
        // command at once.
        if (ev.ev_code == KEY_LEFT) {
            bar.selected = (bar.selected + n - 1) % n;
        } else if (ev.ev_code == KEY_RIGHT) {
            bar.selected = (bar.selected + 1) % n;
        } else {
            return 0;
        }
        result = bar.commands[bar.selected];
    } else if (ev.ev_type == EventType::shift) {
        if (ev.ev_shift & platform::SHIFT_ALT) {
            bar.alt_armed = true;
            draw_menu_bar(ui, true);
            bar.selected = 0;
        } else {
            // Pressing Alt just arms the bar, and the release toggles it. A command chosen in
            // between clears alt_armed below, so Alt with a letter does not also open the bar on
            // release.
            if (bar.alt_armed) {
                if (!bar.open) {
                    bar.open = true;
                    draw_menu_bar(ui, true);
                    highlight_bar_item(ui);
                } else {
                    bar.open = false;
                    draw_menu_bar(ui, false);
                }
            }
            bar.alt_armed = false;
        }
        return 0;
    } else {
        return 0;
    }

    // A shortcut leaves the bar as it is; the other choices close it first.
    if (!from_shortcut) {
        bar.open = false;
        draw_menu_bar(ui, false);
    }
    bar.alt_armed = false;
    bar.last_menu_command = static_cast<std::uint16_t>(result);
    Event command;
    command.ev_type = EventType::command;
    command.ev_code = static_cast<std::uint16_t>(result);
    command.ev_col = static_cast<std::int16_t>(bar.left + bar.starts[bar.selected]);
    command.ev_row = static_cast<std::int16_t>(bar.row);
    push_event(ui, command);
    return result;
}

int menu_bar_hit(Tui& ui) {
    const MenuBar& bar = ui.menu_bar;
    if (!bar.installed) return 0;
    int col = 0;
    int row = 0;
    unsigned buttons = 0;
    if (!pointer_read(ui, col, row, buttons) || row != bar.row) return 0;
    const int item = item_at_column(bar, col);
    return item < 0 ? 0 : bar.commands[item];
}

// Commands chosen by shortcut count too; installing a bar sets the value back to 0.
int last_menu_command(const Tui& ui) {
    return ui.menu_bar.last_menu_command;
}

}  // namespace tui

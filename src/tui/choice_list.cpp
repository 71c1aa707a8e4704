// Choice lists: pop-up lists of items with hot keys, and the pull-down menus.

#include "tui/choice_list.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tui/list_window.h"
#include "tui/scopes.h"
#include "tui/tui.h"

namespace tui {
namespace {

constexpr char SEPARATOR_MARK = '\x01';
constexpr char NO_HOT_KEY_MARK = '\xC4';
constexpr char HOT_KEY_MARK = '`';

bool is_separator(const ChoiceItem& item) {
    return item.item_label[0] == SEPARATOR_MARK;
}

// The scan code of an item's hot-key letter, or 0 when it has none that a key can match.
int hot_scan_code(const ChoiceItem& item) {
    // Returning 0 means no hot key. Letters are matched by scan code, so the case of the typed
    // letter does not matter.
    if (is_separator(item) || item.item_label[0] == NO_HOT_KEY_MARK) return 0;
    const char* mark = std::strchr(item.item_label, HOT_KEY_MARK);
    if (!mark || mark[1] == '\0') return 0;
    const char letter = mark[1];
    if (!((letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z'))) return 0;
    return letter_scan(letter);
}

// Runs one list from drawing to choice. Inside the class a result of -1 keeps the list open, 0
// closes it without a choice, and a larger value is the item or pass key chosen.
class ChoiceList {
  public:
    ChoiceList(Tui& ui, std::span<const ChoiceItem> items, std::span<const std::uint16_t> pass_keys)
        : ui_(ui), items_(items), pass_keys_(pass_keys), n_(static_cast<int>(items.size())) {
        // The hot-key mark is counted although it takes no column, so a marked label prints one
        // column narrower than its length here.
        for (const ChoiceItem& item : items)
            width_ = std::max(width_, static_cast<int>(std::strlen(item.item_label)));
    }

    int run(int top, int left, int initial_index);

  private:
    bool menu_mode() const { return ui_.menu_bar.installed; }
    const ChoiceItem& item(int i) const { return items_[i]; }
    void draw_item(Tui& ui, int index);
    void step(bool down);
    void move_to(int index);
    // The item index under a screen cell, or -1 outside the list.
    int item_at(int col, int row) const {
        // The list is as high as it has items, so a row maps straight to an index without any
        // scroll offset.
        if (row < list_.lw_top || row > list_.lw_bottom) return -1;
        if (col < list_.lw_left || col > list_.lw_right) return -1;
        return row - list_.lw_top;
    }
    void hide_cursor() {
        if (cursor_shown_) draw_list_line(ui_, list_);
        cursor_shown_ = false;
    }
    void show_cursor() {
        if (!cursor_shown_) draw_cursor_line(ui_, list_);
        cursor_shown_ = true;
    }
    int handle_key(const Event& ev);
    // The returned value counts only when done is set.
    int handle_mouse(const Event& ev, bool& done);

    Tui& ui_;
    std::span<const ChoiceItem> items_;
    std::span<const std::uint16_t> pass_keys_;
    int n_ = 0;
    int width_ = 0;
    int box_left_ = 0;
    ListWindow list_;
    bool cursor_shown_ = true;
    bool pressed_ = false;  // a left press was seen; its release chooses or cancels
};

void ChoiceList::draw_item(Tui& ui, int index) {
    const ChoiceItem& it = item(index);
    if (is_separator(it)) {
        // The separator reaches into both frame columns.
        const Rect row = get_text_window(ui);
        // The window is widened from the item's row to the whole box, width_ + 4 columns, which is
        // the length of the string written: two end pieces and width_ + 2 line characters.
        set_text_window(ui, row.top, box_left_, row.top, box_left_ + width_ + 3);
        write_chars(ui,
                    '\xC3' + std::string(static_cast<std::size_t>(width_ + 2), '\xC4') + '\xB4');
        return;
    }
    set_text_position(ui, 1, 2);
    print_label(ui, it.item_label);
}

void ChoiceList::step(bool down) {
    // Wraps at both ends and passes over separators. The limit of n_ tries ends the search in a
    // list that holds nothing else.
    for (int tries = 0; tries < n_; ++tries) {
        if (down) {
            if (list_.lw_index >= n_ - 1) {
                list_update(ui_, list_, ListOp::home);
            } else {
                list_update(ui_, list_, ListOp::down);
            }
        } else {
            if (list_.lw_index <= 0) {
                list_update(ui_, list_, ListOp::end);
            } else {
                list_update(ui_, list_, ListOp::up);
            }
        }
        if (!is_separator(item(list_.lw_index))) return;
    }
}

// Steps one line at a time and does not skip separators. The index must be that of an existing
// item, or the loops have no end to reach.
void ChoiceList::move_to(int index) {
    while (list_.lw_index < index)
        list_update(ui_, list_, ListOp::down);
    while (list_.lw_index > index)
        list_update(ui_, list_, ListOp::up);
}

int ChoiceList::handle_key(const Event& ev) {
    const std::uint16_t code = ev.ev_code;
    if (code == KEY_ESC) return 0;
    // On a separator this gives its id 0, which closes the list like Esc.
    if (code == KEY_ENTER) return item(list_.lw_index).item_id;
    if (code == KEY_UP || code == KEY_DOWN) {
        step(code == KEY_DOWN);
        return -1;
    }
    for (const std::uint16_t key : pass_keys_) {
        // A pass key may be a full key code or just a character: 0x61 matches the code 0x1E61
        // through its low byte.
        if (key == code || key == (code & 0xFF)) {
            if (!menu_mode()) return key;
            // The key goes back into the queue and the list closes with 0, so that no command is
            // posted for it.
            push_event(ui_, ev);
            return 0;
        }
    }
    if (menu_mode() && (code == KEY_LEFT || code == KEY_RIGHT)) {
        Event menu_step;
        menu_step.ev_type = EventType::menu_step;
        menu_step.ev_code = code;
        menu_step.ev_shift = ev.ev_shift;
        push_event(ui_, menu_step);
        return 0;
    }
    const int scan = code >> 8;
    // A scan code of 0 must not be looked up, as it would match the first item without a hot key.
    // When items share a letter, the first one wins.
    for (int i = 0; i < n_ && scan != 0; ++i) {
        if (hot_scan_code(item(i)) == scan) return item(i).item_id;
    }
    // The beep also throws away keys typed while it sounds.
    beep(ui_, CHOICE_REFUSAL_HZ);
    return -1;
}

int ChoiceList::handle_mouse(const Event& ev, bool& done) {
    const int index = item_at(ev.ev_col, ev.ev_row);
    // While the left button is down the cursor follows the pointer; nothing is chosen until the
    // release.
    if (ev.ev_buttons & platform::MOUSE_LEFT) {
        pressed_ = true;
        if (index >= 0 && !is_separator(item(index))) {
            if (index != list_.lw_index) {
                move_to(index);
                cursor_shown_ = true;
            } else {
                show_cursor();
            }
            return -1;
        }
        if (index < 0 && menu_mode()) {
            const int other = menu_bar_hit(ui_);
            if (other != 0 && other != last_menu_command(ui_)) {
                // The press is queued again for the bar to handle once this list has closed with
                // 0.
                push_event(ui_, ev);
                done = true;
                return 0;
            }
        }
        // Dragging off the items only hides the cursor. The release decides: outside the list it
        // cancels, on a separator the list stays open.
        hide_cursor();
        return -1;
    }
    if (!pressed_) return -1;  // a move, or the release of a press made before the list opened
    pressed_ = false;
    if (index < 0) {
        done = true;
        return 0;
    }
    if (is_separator(item(index))) return -1;
    done = true;
    return item(index).item_id;
}

int ChoiceList::run(int top, int left, int initial_index) {
    // Leaves before anything is drawn; the clamp of the initial index below also needs at least
    // one item.
    if (n_ == 0) return 0;
    // Centres on an 80 by 25 screen: 7 items and a width of 26 give top 9 and left 26, so the box
    // covers rows 9 to 17 and columns 26 to 55.
    if (top == -1) top = 12 - n_ / 2;
    if (left == -1) left = 39 - width_ / 2;
    box_left_ = left;
    int result = -1;
    {
        // The scopes end with this block in reverse order, the box first and then the text state,
        // both before the command is queued.
        const TextStateScope saved(ui_);
        set_text_colour(ui_, BLACK);
        set_background_colour(ui_, WHITE);
        // The width allows for two frame columns and a blank column on each side of the labels.
        const BoxScope box(ui_, Rect{top, left, top + n_ + 1, left + width_ + 3});

        list_.lw_top = static_cast<std::int16_t>(top + 1);
        list_.lw_left = static_cast<std::int16_t>(left + 1);
        list_.lw_bottom = static_cast<std::int16_t>(top + n_);
        list_.lw_right = static_cast<std::int16_t>(left + width_ + 2);
        list_.lw_bg = WHITE;
        list_.lw_fg = BLACK;
        list_.lw_cursor_bg = BLACK;
        list_.lw_cursor_fg = WHITE;
        list_.lw_count = [this] { return n_; };
        list_.lw_scroll_bar = 0;
        list_.lw_draw = [this](Tui& ui, int index, bool) { draw_item(ui, index); };
        list_reset(ui_, list_);
        move_to(std::clamp(initial_index, 0, n_ - 1));
        pointer_show(ui_);

        Event ev;
        while (result < 0) {
            const EventType type = wait_event(ui_, ev);
            if (type == EventType::key) {
                result = handle_key(ev);
            } else if (type == EventType::mouse) {
                bool done = false;
                const int r = handle_mouse(ev, done);
                if (done) result = r;
            } else if (type == EventType::shift) {
                // The cursor is hidden while Alt is down and comes back with the next shift event
                // without it.
                if (ev.ev_shift & platform::SHIFT_ALT) {
                    hide_cursor();
                } else {
                    show_cursor();
                }
            }
        }
    }
    if (result != 0) {
        Event command;
        command.ev_type = EventType::command;
        command.ev_code = static_cast<std::uint16_t>(result);
        push_event(ui_, command);
    }
    return result;
}

}  // namespace

int choice_list(Tui& ui, int top, int left, std::span<const ChoiceItem> items, int initial_index,
                std::span<const std::uint16_t> pass_keys) {
    ChoiceList list(ui, items, pass_keys);
    return list.run(top, left, initial_index);
}

}  // namespace tui

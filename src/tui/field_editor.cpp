// The field editor: typing, cursor movement, deletion, check boxes and the key hook.

#include "tui/field_editor.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <utility>

#include "tui/tui.h"

namespace tui {
namespace {

// The letters of code page 437 beyond ASCII: Ç ü é ... Ü (0x80-0x9A), á í ó ú ñ Ñ
// (0xA0-0xA5) and ß (0xE1). A UTF-8 terminal's ü arrives as its code 0x81.
bool code_page_letter(int c) {
    // The three ranges leave out the other codes above 0x7F, such as 0xC4, a line-drawing
    // character, so box graphics can't be typed into a field.
    return (c >= 0x80 && c <= 0x9A) || (c >= 0xA0 && c <= 0xA5) || c == 0xE1;
}

// Capitals as code page 437 has them: ASCII, and ç ü é ä å æ ö ñ (the others have none).
int upper_case(int c) {
    // Handled without toupper, whose result for codes above 0x7F depends on the locale.
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    // Pairs of small letter, then capital: ü, 0x81, finds 0x9A. A letter missing here, such as á
    // (0xA0), comes back unchanged.
    static constexpr std::pair<int, int> CAPITALS[] = {{0x87, 0x80}, {0x81, 0x9A}, {0x82, 0x90},
                                                       {0x84, 0x8E}, {0x86, 0x8F}, {0x91, 0x92},
                                                       {0x94, 0x99}, {0xA4, 0xA5}};
    for (const auto& [small, capital] : CAPITALS)
        if (c == small) return capital;
    return c;
}

// Decides what may be stored in a field. The range test comes before the ctype calls, which are
// defined only for unsigned char values and EOF. Zero and control codes fail, so they are refused.
bool printable(int c) {
    if (code_page_letter(c)) return true;
    return c > 0 && c < 0x80 && (std::isalnum(c) || std::ispunct(c) || c == ' ');
}

// Word boundary test for the two word moves. The cast keeps ü (0x81) from turning negative where
// char is signed, and codes from 0x80 up count as part of a word.
bool blank_or_punct(char c) {
    const int u = static_cast<unsigned char>(c);
    return u == ' ' || (u < 0x80 && std::ispunct(u));
}

// Lies outside the results 0 to 3 (FIELD_PREV to FIELD_ACCEPT), so run can tell a handled event
// from a reason to leave.
constexpr int KEEP_EDITING = -1;

// One edit of one field. The caller's buffer is changed in place, so FIELD_CANCEL does not bring
// the old text back; a caller that wants it must keep a copy. offset_ is the cursor as an index
// into text_, between 0 and the text length, and run puts the screen cursor there before each
// wait.
class Field {
  public:
    Field(Tui& ui, char* text, int max_len, std::uint16_t flags)
        : ui_(ui), text_(text), max_len_(max_len), flags_(flags) {}

    int run();

  private:
    int length() const { return static_cast<int>(std::strlen(text_)); }
    bool has(std::uint16_t flag) const { return (flags_ & flag) != 0; }
    // Mouse events carry screen positions while the text cursor counts from 1 inside its window. A
    // window at column 10 with the cursor in column 5 puts the field at 10 + 5 - 1 = 14.
    int field_left() const { return entry_.left + entry_.cursor_col - 1; }
    int field_row() const { return entry_.top + entry_.cursor_row - 1; }
    std::uint16_t mode_shape() const {
        const FieldEditorState& fe = ui_.field_editor;
        return fe.typeover_mode ? fe.typeover_shape : fe.insert_shape;
    }

    // Works in window coordinates, so the window must be the one that was set on entry.
    void place_cursor(int offset) {
        set_text_position(ui_, entry_.cursor_row, entry_.cursor_col + offset);
    }
    void write_from(int offset) {
        place_cursor(offset);
        write_chars(ui_, text_ + offset);
    }
    // Covers the full field width, because a shorter text written over a longer one would leave
    // its tail on the screen.
    void write_blanks() {
        place_cursor(0);
        write_chars(ui_, std::string(static_cast<std::size_t>(max_len_), ' '));
    }
    void refuse() { beep(ui_, FIELD_REFUSAL_HZ); }
    void toggle_check_box();
    void preselect();
    int after_hook(const TextPosition& before);
    int handle_mouse(Event& ev);
    int handle_key(std::uint16_t code, std::uint16_t shift);
    int type_character(int c);
    void word_left();
    void word_right();
    void erase_word();

    Tui& ui_;
    char* text_;
    int max_len_;
    std::uint16_t flags_;
    // State on entry. It fixes where the field starts and gives preselect and after_hook the
    // window and colours to return to.
    TextState entry_{};
    int offset_ = 0;
};

void Field::toggle_check_box() {
    text_[0] = (text_[0] == 'X') ? ' ' : 'X';
    text_[1] = '\0';
    write_from(0);
    offset_ = 0;
}

// The old content in inverse video until the first key or press; a printable key or
// Delete first erases the field (Shift+Delete), then the key itself follows.
void Field::preselect() {
    // Text and background colours are swapped for the old content; the entry state is put back
    // before the normal editing starts.
    set_text_colour(ui_, entry_.background);
    set_background_colour(ui_, entry_.text_colour);
    write_from(0);
    pointer_show(ui_);
    if (has(FF_CHECKBOX)) place_cursor(0);
    Event ev;
    for (;;) {
        const EventType type = wait_event(ui_, ev);
        if (type == EventType::key) {
            // Back in front of the queue, ahead of anything the poll queued meanwhile (the
            // cancel that Ctrl+C leaves behind its Esc): the erase first, then the key.
            if (printable(ev.ev_code & 0xFF) || ev.ev_code == KEY_DELETE) {
                // Typing N over OLD queues Shift+Delete and then N, leaving just N. As unget_event
                // puts events in front, the key goes in first and the erase second. Both are read
                // again by run, so a key hook sees them too. Delete itself becomes the erase and
                // is not queued twice.
                Event erase = ev;
                erase.ev_code = KEY_DELETE;
                erase.ev_shift = static_cast<std::uint16_t>(ev.ev_shift | platform::SHIFT_RIGHT);
                if (ev.ev_code != KEY_DELETE) unget_event(ui_, ev);
                unget_event(ui_, erase);
            } else {
                // Other keys, such as an arrow or Enter, keep the old text and take their normal
                // effect in run.
                unget_event(ui_, ev);
            }
            break;
        }
        // Only a press ends the highlight; moves and releases are dropped here.
        if (type == EventType::mouse && ev.ev_buttons != 0) {
            unget_event(ui_, ev);
            break;
        }
    }
    pointer_hide(ui_);
    restore_text_state(ui_, entry_);
}

// Repairs the field after a hook that may have changed text, window, colours or screen. The
// terminator at max_len_ comes first, since the writing and length() below rely on it.
int Field::after_hook(const TextPosition& before) {
    text_[max_len_] = '\0';
    restore_text_state(ui_, entry_);
    pointer_hide(ui_);
    write_blanks();
    write_from(0);
    set_text_position(ui_, before.row, before.col);
    set_cursor_shape(ui_, mode_shape());
    // A hook that shortened the text must not leave the cursor beyond its end.
    offset_ = std::min(offset_, length());
    return KEEP_EDITING;
}

int Field::handle_mouse(Event& ev) {
    // A click on a button acts as its key with no shift held, so it takes the same path as the
    // keyboard.
    if (const auto code = button_hit(ui_, ev.ev_col, ev.ev_row, ev.ev_buttons))
        return handle_key(static_cast<std::uint16_t>(*code), 0);
    if (!(ev.ev_buttons & platform::MOUSE_LEFT) || ev.ev_row != field_row()) return KEEP_EDITING;
    const int col = ev.ev_col;
    const int left = field_left();
    const int right = left + max_len_ - 1;
    if (has(FF_CHECKBOX) && col == left) {
        toggle_check_box();
        return KEEP_EDITING;
    }
    // A press beside the field but inside the window leaves for the neighbour field. The event is
    // queued again so that the next edit can still act on it.
    if (has(FF_FORM) && col > right && col <= entry_.right) {
        push_event(ui_, ev);
        return FIELD_NEXT;
    }
    if (has(FF_FORM) && col < left && col >= entry_.left) {
        push_event(ui_, ev);
        return FIELD_PREV;
    }
    // A press beyond the text goes to its end: with AB starting at column 10, a press on column 15
    // gives min(5, 2) = 2.
    if (col >= left && col <= right) offset_ = std::min(col - left, length());
    return KEEP_EDITING;
}

// Skips blanks and punctuation first, then the word. In "12-34 AB" from the A at 6 it stops at 3,
// behind the hyphen.
void Field::word_left() {
    while (offset_ > 0 && blank_or_punct(text_[offset_ - 1]))
        --offset_;
    while (offset_ > 0 && !blank_or_punct(text_[offset_ - 1]))
        --offset_;
}

// Mirror of word_left: the rest of the word, then the gap. From 0 in "12-34 AB" it stops at 3.
void Field::word_right() {
    while (text_[offset_] != '\0' && !blank_or_punct(text_[offset_]))
        ++offset_;
    while (text_[offset_] != '\0' && blank_or_punct(text_[offset_]))
        ++offset_;
}

// Back to the blank before the word, then that blank and the word go.
void Field::erase_word() {
    // Only a blank stops this search, unlike the word moves, so 12-34 goes as one word. From the
    // end of "OIL LEAK" it stops at 3, and "OIL" remains. In the first word it stops at 0 and the
    // blank after the word stays.
    while (offset_ > 0 && text_[offset_] != ' ')
        --offset_;
    place_cursor(offset_);
    if (text_[offset_] == '\0') return;
    // The first character goes unconditionally, since it is usually the blank that would stop the
    // loop below at once. delete_at_cursor leaves the cursor in place, so it can be called
    // repeatedly.
    delete_at_cursor(ui_, text_, offset_);
    while (text_[offset_] != '\0' && text_[offset_] != ' ')
        delete_at_cursor(ui_, text_, offset_);
}

int Field::type_character(int c) {
    if (has(FF_CHECKBOX) && c != 0) {
        toggle_check_box();
        return KEEP_EDITING;
    }
    // Capitals come before the checks, so the tested character is the stored one.
    if (has(FF_UPPER)) c = upper_case(c);
    // printable is tested ahead of isdigit, so isdigit gets no value outside its defined range.
    if (offset_ >= max_len_ || !printable(c) || (has(FF_DIGITS) && !std::isdigit(c))) {
        refuse();
        return KEEP_EDITING;
    }
    const int len = length();
    if (ui_.field_editor.typeover_mode) {
        text_[offset_] = static_cast<char>(c);
        // Typing at the end overwrites the terminator, so a new one follows. offset_ is below
        // max_len_ here, which keeps it inside the buffer.
        if (offset_ == len) text_[offset_ + 1] = '\0';
        place_cursor(offset_);
        write_chars(ui_, std::string_view(text_ + offset_, 1));
    } else {
        if (len >= max_len_) {
            refuse();
            return KEEP_EDITING;
        }
        // The + 1 moves the terminator too: inserting at 1 in ACD shifts the three bytes C, D and
        // zero. memmove is needed because the ranges overlap.
        std::memmove(text_ + offset_ + 1, text_ + offset_,
                     static_cast<std::size_t>(len - offset_ + 1));
        text_[offset_] = static_cast<char>(c);
        write_from(offset_);
    }
    ++offset_;
    return KEEP_EDITING;
}

// Returns a FIELD_ result to leave or KEEP_EDITING. Most cases change only offset_ or the text;
// the loop in run moves the screen cursor afterwards. Left, Right and the word keys leave a form
// field once they are at its edge.
int Field::handle_key(std::uint16_t code, std::uint16_t shift) {
    const bool form = has(FF_FORM);
    const int len = length();
    switch (code) {
        case KEY_ESC:
        case 27:
            return FIELD_CANCEL;
        case KEY_ENTER:
            // Other ways out, such as Tab, do not check FF_FULL, so a caller can still get a short
            // text with them.
            if (has(FF_FULL) && len < max_len_) {
                refuse();
                return KEEP_EDITING;
            }
            return FIELD_ACCEPT;
        case KEY_TAB:
        case KEY_DOWN:
            return form ? FIELD_NEXT : KEEP_EDITING;
        case KEY_SHIFT_TAB:
        case KEY_UP:
            return form ? FIELD_PREV : KEEP_EDITING;
        case KEY_LEFT:
            if (offset_ > 0) {
                --offset_;
                return KEEP_EDITING;
            }
            return form ? FIELD_PREV : KEEP_EDITING;
        case KEY_RIGHT:
            if (offset_ < len) {
                ++offset_;
                return KEEP_EDITING;
            }
            return form ? FIELD_NEXT : KEEP_EDITING;
        case KEY_HOME:
            offset_ = 0;
            return KEEP_EDITING;
        case KEY_END:
            offset_ = len;
            return KEEP_EDITING;
        case KEY_CTRL_LEFT:
            if (offset_ > 0) {
                word_left();
                return KEEP_EDITING;
            }
            return form ? FIELD_PREV : KEEP_EDITING;
        case KEY_CTRL_RIGHT:
            if (offset_ >= len) return form ? FIELD_NEXT : KEEP_EDITING;
            word_right();
            return KEEP_EDITING;
        case KEY_BACKSPACE:
            if (offset_ == 0) {
                refuse();
                return KEEP_EDITING;
            }
            --offset_;
            place_cursor(offset_);
            delete_at_cursor(ui_, text_, offset_);
            return KEEP_EDITING;
        case KEY_CTRL_BACKSPACE:
            erase_word();
            return KEEP_EDITING;
        case KEY_DELETE:
            // The form preselect queues: either shift key turns Delete into erasing the whole
            // field.
            if (shift & (platform::SHIFT_RIGHT | platform::SHIFT_LEFT)) {
                write_blanks();
                text_[0] = '\0';
                offset_ = 0;
            } else if (offset_ < len && offset_ < max_len_) {
                place_cursor(offset_);
                delete_at_cursor(ui_, text_, offset_);
            } else {
                refuse();
            }
            return KEEP_EDITING;
        case KEY_INSERT:
            ui_.field_editor.typeover_mode = !ui_.field_editor.typeover_mode;
            set_cursor_shape(ui_, mode_shape());
            return KEEP_EDITING;
        default:
            // The low byte is the character. A key without one gives 0, which toggles no check box
            // and is refused with a beep.
            return type_character(code & 0xFF);
    }
}

// Prepares the buffer and offset, runs the optional highlight, then loops: wait, hook, mouse or
// key handler, until one returns a result.
int Field::run() {
    FieldEditorState& fe = ui_.field_editor;
    if (!fe.shapes_chosen) {
        const bool mono = screen_cols(ui_) > 0 && ui_.screen.video_mode == VIDEO_MODE_MONO_TEXT;
        fe.insert_shape = mono ? FIELD_MONO_INSERT_SHAPE : FIELD_INSERT_SHAPE;
        fe.typeover_shape = mono ? FIELD_MONO_TYPEOVER_SHAPE : FIELD_TYPEOVER_SHAPE;
        fe.shapes_chosen = true;
    }
    // Must precede any cursor movement, because the field starts where the cursor stands now.
    entry_ = save_text_state(ui_);
    set_cursor_shape(ui_, mode_shape());
    if (max_len_ < 0) max_len_ = 0;
    // The bounded search reads at most max_len_ + 1 bytes, so a buffer without a terminator is cut
    // instead of overrun. With a maximum of 5, a result of 6 puts the zero at index 5.
    if (static_cast<int>(::strnlen(text_, static_cast<std::size_t>(max_len_) + 1)) > max_len_)
        text_[max_len_] = '\0';
    offset_ = length();
    pointer_hide(ui_);

    if (has(FF_PRESELECT) && text_[0] != '\0') preselect();

    write_from(0);
    if (has(FF_CURSOR_START)) offset_ = 0;
    place_cursor(offset_);

    Event ev;
    for (;;) {
        pointer_show(ui_);
        // A check box holds one character, so arrow keys must not move its cursor off it.
        if (has(FF_CHECKBOX)) offset_ = 0;
        place_cursor(offset_);
        wait_event(ui_, ev);
        if (fe.field_key_hook) {
            const TextPosition before = get_text_position(ui_);
            // A copy: the hook may replace itself while it runs.
            const FieldKeyHook hook = fe.field_key_hook;
            // Zero lets the event continue, including any change the hook made to it; an event
            // that is neither mouse nor key by then has no effect.
            if (hook(ui_, ev, text_, offset_, max_len_) != 0) {
                after_hook(before);
                continue;
            }
        }
        int result = KEEP_EDITING;
        if (ev.ev_type == EventType::mouse) {
            result = handle_mouse(ev);
        } else if (ev.ev_type == EventType::key) {
            result = handle_key(ev.ev_code, ev.ev_shift);
        }
        if (result != KEEP_EDITING) return result;
    }
}

}  // namespace

int edit_field(Tui& ui, char* text, int max_len, std::uint16_t flags) {
    Field field(ui, text, max_len, flags);
    return field.run();
}

FieldKeyHook set_field_key_hook(Tui& ui, FieldKeyHook hook) {
    FieldKeyHook previous = std::move(ui.field_editor.field_key_hook);
    ui.field_editor.field_key_hook = std::move(hook);
    return previous;
}

// In ABC at 1, rest is 2, which moves C and the terminator. The extra blank then covers the old
// last character on the screen. At the end of the text nothing happens.
void delete_at_cursor(Tui& ui, char* text, int position) {
    const TextPosition cursor = get_text_position(ui);
    const std::size_t rest = std::strlen(text + position);
    if (rest == 0) return;
    std::memmove(text + position, text + position + 1, rest);
    write_chars(ui, text + position);
    write_chars(ui, " ");
    set_text_position(ui, cursor.row, cursor.col);
}

}  // namespace tui

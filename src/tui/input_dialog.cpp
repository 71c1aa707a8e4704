// Input dialogs: prompt lines, a list of labelled fields edited in turn, OK and Cancel.

#include "tui/input_dialog.h"

#include <algorithm>
#include <string_view>

#include "tui/field_editor.h"
#include "tui/list_window.h"
#include "tui/scopes.h"
#include "tui/tui.h"

namespace tui {
namespace {

// Runs a modal box in which prompt rows, one row per field and a button bar lie under each other.
// The constructor measures the contents; run turns that into screen rows, draws the box and then
// edits one field at a time. A ListWindow with the fields as its items holds the current row, and
// the editor's result either moves that row or ends the dialog. Mouse presses come in through a
// field key hook, which turns a press on another field into events for the same loop.
constexpr char CENTRE_MARK = '^';
constexpr char SAME_ROW_MARK = '\t';
constexpr int PROMPT_COLUMN = 3;

bool centred(std::string_view text) {
    return !text.empty() && text.front() == CENTRE_MARK;
}

Event key_event_for(std::uint16_t code) {
    Event ev;
    ev.ev_type = EventType::key;
    ev.ev_code = code;
    return ev;
}

// The TAB is stripped before the '^', in the same order as in write_prompts, so a line of TAB, '^'
// and "Title" measures 5.
int prompt_width(std::string_view line) {
    if (!line.empty() && line.front() == SAME_ROW_MARK) line.remove_prefix(1);
    if (centred(line)) line.remove_prefix(1);
    return static_cast<int>(line.size());
}

class InputDialog {
  public:
    InputDialog(Tui& ui, const BoxLines& prompts, std::span<InputField> fields)
        : ui_(ui), prompts_(prompts), fields_(fields) {
        for (const std::string& line : prompts) {
            if (line.empty() || line.front() != SAME_ROW_MARK) ++n_lines_;
            width_ = std::max(width_, prompt_width(line));
        }
        for (const InputField& f : fields) {
            // The '^' is not shown and is taken off. A label "Code [" with a field of 10 and the
            // suffix "]" needs 6 + 10 + 1 = 17, so the minimum width of 29 stands.
            const int w = static_cast<int>(f.field_label.size()) + f.field_width +
                          static_cast<int>(f.field_suffix.size()) -
                          (centred(f.field_label) ? 1 : 0);
            width_ = std::max(width_, w);
        }
    }

    int run(int top, int left);

  private:
    int n_fields() const { return static_cast<int>(fields_.size()); }
    // Window column (in the field list) of the label's first shown character.
    int label_column(const InputField& f) const {
        if (!centred(f.field_label)) return 1;
        // The label size still contains the '^'. With width_ 29, label "^Code [", a field of 10
        // and suffix "]" this gives (29 - 7 - 1 - 10 + 1) / 2 = 6.
        const int col = (width_ - static_cast<int>(f.field_label.size()) -
                         static_cast<int>(f.field_suffix.size()) - f.field_width + 1) /
                        2;
        return std::max(col, 1);
    }
    std::string_view shown_label(const InputField& f) const {
        std::string_view label = f.field_label;
        if (centred(label)) label.remove_prefix(1);
        return label;
    }
    // Window column of the field's first cell.
    int field_column(const InputField& f) const {
        return label_column(f) + static_cast<int>(shown_label(f).size());
    }
    void draw_field_row(Tui& ui, int index, bool current);
    void write_prompts();
    int hook(Tui& ui, Event& ev, char* text, int cursor, int max_len);

    Tui& ui_;
    const BoxLines& prompts_;
    std::span<InputField> fields_;
    int n_lines_ = 0;
    int width_ = DIALOG_MIN_WIDTH;
    int field_top_ = 0;
    ListWindow list_;
    // The hook installed before the dialog's own: events the dialog leaves go on to it.
    const FieldKeyHook* earlier_hook_ = nullptr;
};

void InputDialog::draw_field_row(Tui& ui, int index, bool current) {
    const InputField& f = fields_[static_cast<std::size_t>(index)];
    set_text_position(ui, 1, label_column(f));
    write_chars(ui, shown_label(f));
    // The current field's text is left out because run starts edit_field on those cells next.
    if (!current && f.field_buffer) write_chars(ui, f.field_buffer);
    set_text_position(ui, 1, field_column(f) + f.field_width);
    write_chars(ui, f.field_suffix);
}

void InputDialog::write_prompts() {
    // Row 1 is the top frame, so a first line with a TAB lands on the frame and a first line
    // without one on row 2.
    int row = 1;
    for (const std::string& line : prompts_) {
        std::string_view text = line;
        if (!text.empty() && text.front() == SAME_ROW_MARK) {
            text.remove_prefix(1);
        } else {
            ++row;
        }
        if (centred(text)) {
            text.remove_prefix(1);
            // With width_ 29 a text of 5 characters starts at column 3 + 25 / 2 = 15.
            set_text_position(ui_, row,
                              PROMPT_COLUMN + (width_ - static_cast<int>(text.size()) + 1) / 2);
        } else {
            set_text_position(ui_, row, PROMPT_COLUMN);
        }
        write_chars(ui_, text);
    }
}

// Presses on the field rows: another field's columns move the edit there (one Up at a time
// until that field is current); the current row outside its field is ignored.
int InputDialog::hook(Tui& ui, Event& ev, char* text, int cursor, int max_len) {
    if (ev.ev_type == EventType::mouse && (ev.ev_buttons & platform::MOUSE_LEFT) &&
        ev.ev_row >= field_top_ && ev.ev_row < field_top_ + n_fields()) {
        const int index = ev.ev_row - field_top_;
        const InputField& f = fields_[static_cast<std::size_t>(index)];
        if (!(f.field_flags & FF_CHECKBOX)) {
            // Window columns count from 1, so lw_left 27 and field column 7 put the first cell at
            // screen column 33.
            const int first = list_.lw_left + field_column(f) - 1;
            const int last = first + f.field_width - 1;
            const bool on_field = ev.ev_col >= first && ev.ev_col <= last;
            if (index == list_.lw_index) {
                if (!on_field) ev.ev_type = EventType::consumed;
            } else if (on_field) {
                // The Up goes in ahead of the copied press, so the row changes before the press is
                // looked at again. Since run wraps from the first field to the last, repeated Ups
                // can reach a field further down: from field 0 of 3, a press on 1 goes by way of
                // 2. The copy must be taken before ev is marked consumed.
                push_event(ui, key_event_for(KEY_UP));
                push_event(ui, ev);
                ev.ev_type = EventType::consumed;
            }
        }
    }
    // An earlier hook also gets events already marked consumed here, and its result becomes this
    // hook's result.
    if (earlier_hook_ && *earlier_hook_) return (*earlier_hook_)(ui, ev, text, cursor, max_len);
    return 0;
}

int InputDialog::run(int top, int left) {
    if (n_fields() == 0) return DIALOG_CANCELLED;
    // Centres around row 12 and column 39: two prompt rows and one field give top 11, and width 29
    // gives left 25.
    if (top == -1) top = 12 - (n_lines_ + n_fields()) / 2;
    if (left == -1) left = 39 - width_ / 2;
    field_top_ = top + n_lines_ + 1;
    // Below the last field come a spare row, the button row at field_bottom + 2 and the lower
    // frame at field_bottom + 3.
    const int field_bottom = top + n_lines_ + n_fields();

    int result = FIELD_CANCEL;
    {
        const TextStateScope saved(ui_);
        set_text_colour(ui_, BLACK);
        set_background_colour(ui_, WHITE);
        const BoxScope box(ui_, Rect{top, left, field_bottom + 3, left + width_ + 3});
        write_prompts();

        list_.lw_top = static_cast<std::int16_t>(field_top_);
        list_.lw_left = static_cast<std::int16_t>(left + 2);
        list_.lw_bottom = static_cast<std::int16_t>(field_bottom);
        list_.lw_right = static_cast<std::int16_t>(left + 2 + width_);
        list_.lw_bg = WHITE;
        list_.lw_fg = BLACK;
        list_.lw_cursor_bg = WHITE;
        list_.lw_cursor_fg = BLACK;
        list_.lw_count = [this] { return n_fields(); };
        list_.lw_draw = [this](Tui& ui, int index, bool current) {
            draw_field_row(ui, index, current);
        };

        set_text_window(ui_, field_bottom + 2, left, field_bottom + 2, left + width_ + 3);
        draw_button_bar(ui_, OK_CANCEL_BUTTONS);
        // Draws the field rows and makes the first one current; lw_count and lw_draw must be set
        // by now.
        list_reset(ui_, list_);

        const FieldKeyHookScope own_hook(
            ui_, [this](Tui& ui, Event& ev, char* text, int cursor, int max_len) {
                return hook(ui, ev, text, cursor, max_len);
            });
        earlier_hook_ = &own_hook.earlier();

        // A lone field gets no FF_FORM, as there is no other field to move to.
        const std::uint16_t navigation = n_fields() > 1 ? FF_FORM : 0;
        for (;;) {
            InputField& f = fields_[static_cast<std::size_t>(list_.lw_index)];
            // List drawing and the editor share one text state, so window, colours and position
            // are set again for each edit.
            set_text_window(ui_, list_.lw_top, list_.lw_left, list_.lw_bottom, list_.lw_right);
            set_text_colour(ui_, BLACK);
            set_background_colour(ui_, WHITE);
            set_text_position(ui_, list_.lw_cursor_row, field_column(f));
            result = edit_field(ui_, f.field_buffer, f.field_width, f.field_flags | navigation);
            if (result == FIELD_PREV) {
                // list_step_up refuses to go above the first item, so the wrap to the last one is
                // chosen here; the next branch does the same at the other end.
                list_update(ui_, list_, list_.lw_index == 0 ? ListOp::end : ListOp::up);
            } else if (result == FIELD_NEXT) {
                list_update(ui_, list_,
                            list_.lw_index == n_fields() - 1 ? ListOp::home : ListOp::down);
            } else {
                break;
            }
        }

        // The pointer was taken from own_hook, which ends with this block.
        earlier_hook_ = nullptr;
    }
    set_cursor_shape(ui_, CURSOR_HIDDEN);
    return result == FIELD_ACCEPT ? DIALOG_CONFIRMED : DIALOG_CANCELLED;
}

}  // namespace

int input_dialog(Tui& ui, int top, int left, const BoxLines& prompt_lines,
                 std::span<InputField> fields) {
    InputDialog dialog(ui, prompt_lines, fields);
    return dialog.run(top, left);
}

int text_input_dialog(Tui& ui, int top, int left, const BoxLines& prompt_lines, char* buffer,
                      int max_len, std::uint16_t flags) {
    BoxLines prompts = prompt_lines;
    std::string last;
    if (!prompts.empty()) {
        last = prompts.back();
        prompts.pop_back();
    }
    InputField field;
    // "Code" becomes "Code [", "^Code" becomes "^Code[", and a call without prompt lines gets just
    // "[".
    field.field_label = last + ((last.empty() || last.front() == CENTRE_MARK) ? "" : " ") + "[";
    field.field_buffer = buffer;
    field.field_width = max_len;
    field.field_flags = flags;
    return input_dialog(ui, top, left, prompts, std::span<InputField>(&field, 1));
}

}  // namespace tui

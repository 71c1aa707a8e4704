// The line entry form: eleven fields edited one after the other on the prompt row of the
// header panel, each directly above its place in the line shown on the row below.

#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "shoplog/entry_validation.h"
#include "shoplog/field_hooks.h"
#include "shoplog/help_texts.h"
#include "shoplog/line_format.h"
#include "shoplog/pane_updates.h"
#include "shoplog/shop_screens.h"
#include "tui/events.h"
#include "tui/field_editor.h"
#include "tui/message_box.h"
#include "tui/scopes.h"
#include "tui/screen.h"

namespace shoplog {
namespace {

// The header panel the form uses, its prompt row and the row that shows the line.
constexpr int PANEL_TOP = 2;
constexpr int PANEL_LEFT = 2;
constexpr int PANEL_BOTTOM = 4;
constexpr int PANEL_RIGHT = 79;
constexpr int PROMPT_ROW = 2;
constexpr int LINE_ROW = 3;
constexpr int PROMPT_FG = 14;  // yellow on red
constexpr int PROMPT_BG = 4;
constexpr int LINE_FG = 15;  // bright white on blue
constexpr int LINE_BG = 1;

// The OK/Cancel box: three rows just below the selected line, or from row 6 when that
// would start below row 10.
constexpr int BUTTON_BOX_LEFT = 22;
constexpr int BUTTON_BOX_RIGHT = 58;
constexpr int BUTTON_BOX_LOWEST_TOP = 10;
constexpr int BUTTON_BOX_FALLBACK_TOP = 6;

// Calls f with the text slot of a field (by its number in ENTRY_FIELDS).
template <typename F>
decltype(auto) with_slot(VehicleLine& line, int field, F&& f) {
    switch (field) {
        case 0:
            return f(line.station_id);
        case 1:
            return f(line.employee);
        case 2:
            return f(line.vehicle_number);
        case 3:
            return f(line.service_code);
        case 4:
            return f(line.spare_vehicle);
        case 5:
            return f(line.work_order_number);
        case 6:
            return f(line.work_order_date);
        case 7:
            return f(line.date_in_shop);
        case 8:
            return f(line.time_in_shop);
        case 9:
            return f(line.days_in_shop);
        default:
            return f(line.reason);
    }
}

const FieldRefusal* refusal_for(FieldCheckKind check) {
    switch (check) {
        case FieldCheckKind::date:
        case FieldCheckKind::date_in_shop:
            return &INVALID_DATE;
        case FieldCheckKind::time:
            return &INVALID_TIME;
        case FieldCheckKind::service_code:
            return &INVALID_SERVICE_CODE;
        default:
            return nullptr;
    }
}

class EntryForm {
  public:
    EntryForm(ShopScreens& s, VehicleLine& line) : s_(s), ui_(s.ui), line_(line) {}
    int run();

  private:
    void open_button_box();
    void close_button_box();
    void show_line();
    void prompt_row();
    tui::TextPosition write_prompt(const EntryField& f);
    tui::FieldKeyHook hook_for(const EntryField& f);
    int vehicle_lookup_hook(tui::Event& ev, const char* text);
    bool check(int field);
    void write_at(const tui::TextPosition& start, int offset, std::string_view text);
    int edit(int field, const tui::TextPosition& start);

    ShopScreens& s_;
    tui::Tui& ui_;
    VehicleLine& line_;
    std::optional<tui::BoxScope> button_box_;
};

void EntryForm::open_button_box() {
    const tui::TextStateScope saved(ui_);
    const tui::ListWindow& active = s_.active_list ? *s_.active_list : s_.in_shop_pane;
    int top = selected_row(active) + 1;
    if (top > BUTTON_BOX_LOWEST_TOP) top = BUTTON_BOX_FALLBACK_TOP;
    tui::set_text_colour(ui_, tui::BLACK);
    tui::set_background_colour(ui_, tui::WHITE);
    button_box_.emplace(ui_, tui::Rect{top, BUTTON_BOX_LEFT, top + 2, BUTTON_BOX_RIGHT});
    tui::set_text_window(ui_, top + 1, BUTTON_BOX_LEFT, top + 1, BUTTON_BOX_RIGHT);
    tui::draw_button_bar(ui_, tui::OK_CANCEL_BUTTONS);
}

void EntryForm::close_button_box() {
    button_box_.reset();
}

void EntryForm::show_line() {
    tui::set_text_window(ui_, LINE_ROW, PANEL_LEFT, LINE_ROW, PANEL_RIGHT);
    tui::set_text_colour(ui_, LINE_FG);
    tui::set_background_colour(ui_, LINE_BG);
    tui::write_chars(ui_, format_line(line_));
}

// The prompt row, cleared, in its colours.
void EntryForm::prompt_row() {
    tui::set_text_window(ui_, PROMPT_ROW, PANEL_LEFT, PROMPT_ROW, PANEL_RIGHT);
    tui::set_text_colour(ui_, PROMPT_FG);
    tui::set_background_colour(ui_, PROMPT_BG);
    tui::clear_window(ui_);
}

// Writes the prompt at its column; a carriage return in it goes back to column 1. Returns
// where the cursor stopped: the field's first cell.
tui::TextPosition EntryForm::write_prompt(const EntryField& f) {
    tui::set_text_position(ui_, 1, f.prompt_column);
    std::string_view prompt = f.prompt;
    for (std::size_t cr = prompt.find('\r'); cr != std::string_view::npos; cr = prompt.find('\r')) {
        tui::write_text(ui_, prompt.substr(0, cr));
        tui::set_text_position(ui_, 1, 1);
        prompt.remove_prefix(cr + 1);
    }
    tui::write_text(ui_, prompt);
    return tui::get_text_position(ui_);
}

// Alt+V with seven characters: the lookup runs without the button box and without this
// hook; both come back afterwards, and so does the help that was in force.
int EntryForm::vehicle_lookup_hook(tui::Event& ev, const char* text) {
    if (ev.ev_type != tui::EventType::key || !opens_vehicle_lookup(ev.ev_code, text)) return 0;
    const std::string number = text;
    close_button_box();
    {
        const tui::FieldKeyHookScope no_hook(ui_, nullptr);
        const tui::HelpContextScope help(ui_);
        s_.vehicle_lookup(number);
    }
    open_button_box();
    return 1;
}

tui::FieldKeyHook EntryForm::hook_for(const EntryField& f) {
    switch (f.check) {
        case FieldCheckKind::date:
        case FieldCheckKind::date_in_shop:
            return date_field_hook(s_.clock, s_.log);
        case FieldCheckKind::time:
            return time_field_hook(s_.clock);
        case FieldCheckKind::vehicle:
            if (!s_.vehicle_lookup) return nullptr;
            return [this](tui::Tui&, tui::Event& ev, char* text, int, int) {
                return vehicle_lookup_hook(ev, text);
            };
        default:
            return nullptr;
    }
}

// Whether the field as typed passes; valid dates and times are rewritten on the way.
bool EntryForm::check(int field) {
    switch (ENTRY_FIELDS[field].check) {
        case FieldCheckKind::date:
            return accept_date_field(line_.work_order_date, s_.clock);
        case FieldCheckKind::date_in_shop:
            return accept_date_in_shop(line_, s_.clock, s_.log.day_offset);
        case FieldCheckKind::time:
            return accept_time_field(line_.time_in_shop);
        case FieldCheckKind::service_code:
            return service_code_valid(slot_text(line_.service_code));
        default:
            return true;
    }
}

void EntryForm::write_at(const tui::TextPosition& start, int offset, std::string_view text) {
    tui::set_text_position(ui_, start.row, start.col + offset);
    tui::write_chars(ui_, text);
}

// Edits one field until it passes its check. A refused attempt shows its message and is
// edited again; Esc on a repeated refusal empties the field.
int EntryForm::edit(int field, const tui::TextPosition& start) {
    const EntryField& f = ENTRY_FIELDS[field];
    const std::uint16_t flags = tui::FF_FORM | (f.digits_only ? tui::FF_DIGITS : tui::FF_UPPER);
    const FieldRefusal* refusal = refusal_for(f.check);

    std::optional<tui::FieldKeyHookScope> hooked;
    if (tui::FieldKeyHook hook = hook_for(f)) hooked.emplace(ui_, std::move(hook));
    const tui::HelpContextScope help(ui_, f.check == FieldCheckKind::service_code
                                              ? SERVICE_CODES_HELP
                                              : ui_.events.help_context);

    auto empty_field = [&] {
        with_slot(line_, field, [](auto& slot) { std::memset(slot, 0, sizeof slot); });
        write_at(start, 0, std::string(static_cast<std::size_t>(refusal->field_width), ' '));
    };

    int refusals = 0;
    int result = tui::FIELD_CANCEL;
    for (;;) {
        tui::set_text_position(ui_, start.row, start.col);
        result = with_slot(line_, field, [&](auto& slot) {
            return tui::edit_field(ui_, slot, static_cast<int>(f.chars), flags);
        });
        if (!refusal || check(field)) break;
        const bool escaped = result == tui::FIELD_CANCEL;
        // Ctrl+C on its way back to the main screen: the refused text goes, the form ends.
        if (escaped && ui_.events.queue.has_key(tui::KEY_CANCEL_ALL)) {
            empty_field();
            break;
        }
        if (next_field_step(false, escaped, refusals) == FieldStep::empty_field) {
            empty_field();
        } else {
            if (refusal->tone_before_message) tui::beep(ui_, refusal->tone);
            write_at(start, refusal->message_offset, refusal->message);
            if (!refusal->tone_before_message) tui::beep(ui_, refusal->tone);
            ++refusals;
        }
        ui_.events.queue.clear();
    }

    return result;
}

int EntryForm::run() {
    const tui::TextStateScope saved(ui_);
    tui::set_text_window(ui_, PANEL_TOP, PANEL_LEFT, PANEL_BOTTOM, PANEL_RIGHT);
    tui::set_text_colour(ui_, ui_.screen.colours.header_fg);
    tui::set_background_colour(ui_, ui_.screen.colours.header_bg);
    tui::clear_window(ui_);
    open_button_box();

    int field = 0;
    int result = tui::FIELD_CANCEL;
    // Every field is edited on the prompt row, so a click beside one field is passed on to
    // the next or previous field. A click that lies on no field would be passed round for
    // ever; it is dropped when it would come back to a field it has already passed.
    tui::Event passed_click{};
    std::uint32_t fields_passed = 0;
    for (;;) {
        show_line();
        prompt_row();
        const tui::TextPosition start = write_prompt(ENTRY_FIELDS[field]);
        result = edit(field, start);
        const std::size_t chars = ENTRY_FIELDS[field].chars;
        with_slot(line_, field, [chars](auto& slot) { remove_trailing_blanks(slot, chars); });
        show_line();
        if (result == tui::FIELD_CANCEL || result == tui::FIELD_ACCEPT) break;
        const int next =
            result == tui::FIELD_NEXT ? next_entry_field(field) : previous_entry_field(field);
        // The event the field editor pushed back last: a click beside its field is passed on
        // to the next or previous field.
        tui::EventQueue& queue = ui_.events.queue;
        if (!queue.empty() && queue.back().ev_type == tui::EventType::mouse) {
            if (fields_passed == 0 || !(queue.back() == passed_click)) {
                passed_click = queue.back();
                fields_passed = 0;
            }
            fields_passed |= 1u << field;
            if (fields_passed & (1u << next)) {
                queue.drop_back();
                fields_passed = 0;
                continue;
            }
        } else {
            fields_passed = 0;
        }
        field = next;
    }

    prompt_row();
    close_button_box();
    return result;
}

}  // namespace

int edit_line_form(ShopScreens& s, VehicleLine& line) {
    EntryForm form(s, line);
    return form.run();
}

}  // namespace shoplog

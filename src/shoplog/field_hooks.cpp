/*
 * Builds the key hooks that fill a date or time field on a fill key and filter what is typed into
 * a date. A hook returns 1 once it has replaced the text and 0 otherwise. The clock and the log
 * are held by reference, so both must outlive the hook.
 */
#include "shoplog/field_hooks.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "shoplog/entry_validation.h"
#include "tui/events.h"
#include "tui/screen.h"

namespace shoplog {
namespace {

bool is_key(const tui::Event& ev) {
    return ev.ev_type == tui::EventType::key;
}

// Replaces the field's text (cut to max_len) and posts End so the cursor follows it.
void fill_field(tui::Tui& ui, char* text, int max_len, const std::string& fill) {
    const std::size_t n = std::min(fill.size(), static_cast<std::size_t>(max_len));
    std::memcpy(text, fill.data(), n);
    // The zeros run through text[max_len], so the buffer needs max_len + 1 bytes: a fill of 4 with
    // max_len 5 clears bytes 4 and 5.
    std::memset(text + n, 0, static_cast<std::size_t>(max_len) + 1 - n);
    tui::Event end;
    end.ev_type = tui::EventType::key;
    end.ev_code = tui::KEY_END;
    tui::push_event(ui, end);
}

}  // namespace

tui::FieldKeyHook time_field_hook(platform::Clock& clock) {
    return [&clock](tui::Tui& ui, tui::Event& ev, char* text, int, int max_len) {
        if (!is_key(ev) || !is_fill_key(ev.ev_code)) return 0;
        fill_field(ui, text, max_len, time_fill_text(clock));
        return 1;
    };
}

tui::FieldKeyHook date_field_hook(platform::Clock& clock, const ShopLog& log) {
    return [&clock, &log](tui::Tui& ui, tui::Event& ev, char* text, int, int max_len) {
        if (!is_key(ev)) return 0;
        if (is_fill_key(ev.ev_code)) {
            fill_field(ui, text, max_len, date_fill_text(clock, log.day_offset));
            return 1;
        }
        if (date_key_refused(ev.ev_code)) {
            tui::beep(ui, REFUSED_KEY_TONE);
            // The refused key is marked consumed, while the 0 returned below tells that the text
            // was not replaced.
            ev.ev_type = tui::EventType::consumed;
        }
        return 0;
    };
}

}  // namespace shoplog

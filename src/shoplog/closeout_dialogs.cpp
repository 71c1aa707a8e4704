// Daily Close & Save: the Employee questions, the confirmation, then the closeout of
// closeout.h and the panes made to match.

#include <array>
#include <cstddef>

#include "shoplog/closeout.h"
#include "shoplog/daily_backup.h"
#include "shoplog/help_texts.h"
#include "shoplog/pane_updates.h"
#include "shoplog/shop_screens.h"
#include "tui/list_window.h"
#include "tui/message_box.h"
#include "tui/screen.h"

namespace shoplog {
namespace {

const tui::Tones BACKUP_FAILED_TONES = {440, 330};

constexpr std::size_t BUTTON_COUNT = std::size(EMPLOYEE_BUTTONS);
// Turns EMPLOYEE_BUTTONS into the message box's own type at compile time. label.data() can serve
// as a C string because the labels are string literals.
constexpr std::array<tui::Button, BUTTON_COUNT + 1> employee_question_buttons() {
    std::array<tui::Button, BUTTON_COUNT + 1> buttons{};
    for (std::size_t i = 0; i < BUTTON_COUNT; ++i)
        buttons[i] = {static_cast<std::uint16_t>(EMPLOYEE_BUTTONS[i].code),
                      EMPLOYEE_BUTTONS[i].label.data()};
    // message_box gets a bare pointer without a count, so a null label marks the end. That is why
    // the array is one longer than the table: four buttons, five entries.
    buttons[BUTTON_COUNT] = {0, nullptr};
    return buttons;
}
constexpr auto EMPLOYEE_QUESTION_BUTTONS = employee_question_buttons();

// Asks about each in-shop line's employee with the line selected, the box just below it.
void clear_employee_fields(ShopScreens& s) {
    tui::ListWindow& pane = s.in_shop_pane;
    clear_employees(s.log.in_shop_lines, [&s, &pane](int index, const VehicleLine& line) {
        // The selection comes first: selected_row then gives this line's row, and the box opens
        // one row under it.
        select_line(s.ui, pane, index);
        const int code =
            tui::message_box(s.ui, selected_row(pane) + 1, -1, {clear_employee_question(line)},
                             EMPLOYEE_QUESTION_BUTTONS.data());
        return employee_answer_for_button(code);
    });
}

}  // namespace

bool daily_closeout(ShopScreens& s) {
    tui::Tui& ui = s.ui;
    // A copy of the whole pane, since the questions move its selection; putting it back afterwards
    // returns the clerk to the line selected before.
    const tui::ListWindow saved_pane = s.in_shop_pane;
    tui::list_update(ui, s.in_shop_pane, tui::ListOp::home);
    ui.events.help_context = CLOSEOUT_EMPLOYEE_HELP;
    tui::show_title(ui, CLEAR_EMPLOYEE_TITLE);
    clear_employee_fields(s);

    tui::show_title(ui, CLOSEOUT_TITLE);
    s.in_shop_pane = saved_pane;
    tui::list_update(ui, s.in_shop_pane, tui::ListOp::redraw);

    ui.events.help_context = CLOSEOUT_CONFIRM_HELP;
    // Leaving here or at the next two checks changes no data or history file, though Employee
    // fields already cleared stay cleared in the list.
    if (tui::message_box(ui, -1, -1, {CLOSEOUT_QUESTION}, tui::OK_CANCEL_BUTTONS) != tui::KEY_ENTER)
        return false;
    // An unset may_write_data_files counts as permission.
    if (s.may_write_data_files && !s.may_write_data_files()) return false;

    // The backup comes before any file changes; without one the clerk decides.
    const BackupResult backup =
        back_up_before_closeout(s.files, s.config, s.clock, s.log.day_offset);
    if (!backup.ok && tui::message_box(ui, -1, -1, backup_failed_question(backup),
                                       tui::YES_NO_BUTTONS, BACKUP_FAILED_TONES) != 'Y')
        return false;

    const CloseoutResult result = close_out_day(s.log, s.config, s.files, s.clock, s.reporter);
    tui::list_reset(ui, s.completed_pane);
    tui::list_update(ui, s.in_shop_pane, tui::ListOp::redraw);
    if (result.status != CloseoutStatus::closed) show_notice(ui, result.message);
    // True also when the history write failed: the form date has advanced and the save was tried
    // either way.
    return true;
}

}  // namespace shoplog

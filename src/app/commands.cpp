/*
 * Carries out one command event at a time: run_command opens a pull-down for the four menu numbers
 * and looks other numbers up in the COMMANDS table. A table entry passes two gates before its
 * function runs, first the read-only check and then the check for the lines it needs. A pull-down
 * does not call the chosen command itself; that arrives as a later event, so run_command skips its
 * final redraw in that case. The functions share their state through Program.
 */
#include "app/commands.h"

#include <string>

#include "app/directory_access.h"
#include "app/file_commands.h"
#include "app/help_texts.h"
#include "app/main_loop.h"
#include "app/main_screen.h"
#include "app/menu_tables.h"
#include "app/owner_warnings.h"
#include "app/print_commands.h"
#include "app/search_commands.h"
#include "app/shop_commands.h"
#include "config/settings_dialogs.h"
#include "tui/message_box.h"
#include "tui/tui.h"

namespace app {
namespace {

// What a command needs before it runs; without it "No Vehicles listed" shows instead (Undo
// does nothing at all).
enum class Needs { nothing, any_lines, in_shop_lines, active_pane_lines, completed_lines };

// Whether a command changes or saves what a read-only DSLG must leave alone: the lists, the
// data files, the configuration file.
enum class Access { looks, changes };

// One row of the table. run is a plain function pointer, so the lambdas in the table cannot
// capture anything. access defaults to looks: a command that writes must say changes itself, or it
// would run in a read-only DSLG.
struct CommandEntry {
    std::uint16_t number;
    Needs needs;
    void (*run)(Program& program, const tui::Event& ev);
    Access access = Access::looks;
};

using tui::Tui;

constexpr std::uint16_t EDIT_MENU_PASS_KEYS[] = {tui::KEY_DELETE, tui::KEY_F3, tui::KEY_F2,
                                                 tui::KEY_KEYPAD_PLUS, tui::KEY_KEYPAD_MINUS};

// Pull-downs open just below their bar title. True when an item was chosen: its command is
// queued and runs next.
bool pull_down(Program& program, const tui::Event& ev, std::span<const tui::ChoiceItem> items,
               std::span<const std::uint16_t> pass_keys = {}) {
    // An event at row 0, column 5 opens the list at row 1, column 4. A result of 0 means that
    // nothing was chosen.
    return tui::choice_list(*program.ui, ev.ev_row + 1, ev.ev_col - 1, items, 0, pass_keys) != 0;
}

void start_command(Program& program, std::string_view title, tui::HelpText help) {
    program.ui->events.help_context = help;
    tui::show_title(*program.ui, title);
}

bool file_menu(Program& program, const tui::Event& ev) {
    start_command(program, " File Menu ", FILE_MENU_HELP);
    return pull_down(program, ev, file_menu_items(program.print_job.print_active),
                     FILE_MENU_PASS_KEYS);
}

bool edit_menu(Program& program, const tui::Event& ev) {
    start_command(program, " Edit the DSLG ", EDIT_MENU_HELP);
    // The same condition as Needs::completed_lines, which is checked again when the Undo command
    // itself comes to run.
    const bool can_undo = program.shop_log.completed_lines.count > 0;
    return pull_down(program, ev, edit_menu_items(can_undo), EDIT_MENU_PASS_KEYS);
}

bool search_menu(Program& program, const tui::Event& ev) {
    start_command(program, " Search Menu ", SEARCH_MENU_HELP);
    return pull_down(program, ev, search_menu_items());
}

bool config_menu(Program& program, const tui::Event& ev) {
    config::ConfigScreens screens{*program.ui, program.config, program.files};
    return config::config_menu(screens, ev.ev_row + 1, ev.ev_col - 1) != 0;
}

// Makes one function per dialog at compile time, with the signature that CommandEntry::run takes,
// so the dialogs need no wrappers of their own. The ConfigScreens object lives just for the call.
template <void (*dialog)(config::ConfigScreens&)>
void config_dialog(Program& program, const tui::Event&) {
    config::ConfigScreens screens{*program.ui, program.config, program.files};
    dialog(screens);
}

// The port and printer type lists post the id of the item chosen, as every choice list
// does; those numbers are no commands.
constexpr std::uint16_t LAST_CHOICE_ID = 8;

// The order of the rows has no effect as long as each number appears once: find_command returns
// the first match, so a second row with the same number would never run.
constexpr CommandEntry COMMANDS[] = {
    {CMD_REOPEN, Needs::nothing, [](Program& p, const tui::Event&) { reopen_files(p); }},
    {CMD_SAVE, Needs::any_lines, [](Program& p, const tui::Event&) { save_data_files(p); },
     Access::changes},
    {CMD_ADJUST_DAYS, Needs::in_shop_lines, run_adjust_days, Access::changes},
    {CMD_PRINT, Needs::any_lines, run_print},
    {CMD_SHOW_TOTALS, Needs::nothing, run_show_totals},
    {CMD_DAILY_CLOSE, Needs::in_shop_lines, run_daily_close, Access::changes},
    {CMD_EXIT, Needs::nothing, [](Program& p, const tui::Event&) { exit_command(p); }},
    {CMD_UNDO_DELETION, Needs::completed_lines, run_undo_deletion, Access::changes},
    {CMD_ADD_VEHICLE, Needs::nothing, run_add_vehicle, Access::changes},
    {CMD_EDIT_LINE, Needs::active_pane_lines, run_edit_line, Access::changes},
    {CMD_DELETE_LINE, Needs::in_shop_lines, run_delete_line, Access::changes},
    {CMD_FIND_CURRENT, Needs::nothing, run_find_current},
    {CMD_SEARCH_PAST, Needs::nothing, run_search_past},
    {CMD_SEARCH_GLMS, Needs::nothing, run_vehicle_lookup},
    {CMD_ORDER_MENU, Needs::in_shop_lines, run_sort_menu, Access::changes},
    {CMD_SORT_BY_DAYS, Needs::in_shop_lines, run_sort_by_days, Access::changes},
    {config::CMD_PRINTER_PORT, Needs::nothing, config_dialog<config::choose_port>},
    {config::CMD_PRINTER_TYPE, Needs::nothing, config_dialog<config::choose_printer_type>},
    {config::CMD_PAPER_FEED, Needs::nothing, config_dialog<config::ask_paper_prompt>},
    {config::CMD_FORM_MARGINS, Needs::nothing, config_dialog<config::edit_margins>},
    {config::CMD_CITY_STATE_ZIP, Needs::nothing, config_dialog<config::edit_city>},
    {config::CMD_GRG_LOCATION, Needs::nothing, config_dialog<config::edit_location>},
    {config::CMD_TOUR_END_TIMES, Needs::nothing, config_dialog<config::edit_tour_end_times>},
    {config::CMD_SAVE_CONFIG, Needs::nothing, config_dialog<config::save_configuration_command>,
     Access::changes},
};

const CommandEntry* find_command(std::uint16_t number) {
    for (const CommandEntry& entry : COMMANDS) {
        if (entry.number == number) return &entry;
    }
    // Null is no error: run_command then runs nothing, but still shows the owner warnings and
    // redraws.
    return nullptr;
}

// True when the command may run; otherwise the notice has been shown (or, for Undo,
// nothing happens).
bool lines_present(Program& program, Needs needs) {
    const shoplog::ShopLog& log = program.shop_log;
    bool present = true;
    switch (needs) {
        case Needs::nothing:
            return true;
        case Needs::completed_lines:
            // Returned directly, past the notice below, which is how Undo stays silent when there
            // is nothing to undo.
            return log.completed_lines.count > 0;
        case Needs::any_lines:
            // Lines in either list will do: 0 in shop and 1 completed give 1, so Save and Print
            // may run.
            present = log.in_shop_lines.count + log.completed_lines.count > 0;
            break;
        case Needs::in_shop_lines:
            present = log.in_shop_lines.count > 0;
            break;
        case Needs::active_pane_lines:
            // Looks at the active pane alone, so an empty one refuses the edit command even when
            // the other pane has lines.
            present = tui::list_count(*program.main_screen.active_list) > 0;
            break;
    }
    if (!present) tui::help_box(*program.ui, NO_VEHICLES_HELP);
    return present;
}

}  // namespace

void run_command(Program& program, const tui::Event& ev) {
    // Returns before the warnings and the redraw, so codes 1 to 8 have no effect at all. A command
    // number must therefore lie above LAST_CHOICE_ID to be carried out. Code 0 is let through to
    // the lookup.
    if (ev.ev_code >= 1 && ev.ev_code <= LAST_CHOICE_ID) return;
    bool chosen = false;
    switch (ev.ev_code) {
        case CMD_FILE_MENU:
            chosen = file_menu(program, ev);
            break;
        case CMD_EDIT_MENU:
            chosen = edit_menu(program, ev);
            break;
        case CMD_SEARCH_MENU:
            chosen = search_menu(program, ev);
            break;
        case CMD_CONFIG_MENU:
            chosen = config_menu(program, ev);
            break;
        default:
            if (const CommandEntry* entry = find_command(ev.ev_code)) {
                // Read-only is tested first: with empty lists a changing command gets the refusal,
                // not the notice about missing vehicles.
                if (entry->access == Access::changes && program.shop_log.read_only) {
                    refuse_in_read_only(program);
                } else if (lines_present(program, entry->needs)) {
                    entry->run(program, ev);
                }
            }
            break;
    }
    // After every command, menus too (the Config menu saves KVDSLG.CFG itself).
    show_owner_warnings(program);
    // A pull-down left without a choice has chosen still false and goes on below, so the screen is
    // drawn again and the menu's help context is replaced.
    if (chosen) return;
    draw_main_screen(program);
    program.ui->events.help_context = MAIN_SCREEN_HELP;
}

}  // namespace app

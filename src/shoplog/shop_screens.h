#pragma once
// The shop log's screens: the line entry form, the dialogs that add, edit, complete and
// restore lines, the sort menu, the daily closeout and Adjust Days. Each runs its dialogs to
// completion on the toolkit and returns; the main loop redraws the main screen afterwards.
//
// They all take one ShopScreens record: references to the records the program object owns,
// so that a test can build the same from fresh parts.

#include <functional>
#include <optional>
#include <string_view>

#include "config/config_record.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "shoplog/data_files.h"
#include "shoplog/shop_log.h"
#include "shoplog/vehicle_line.h"
#include "tui/list_window.h"
#include "tui/screen.h"
#include "tui/tui.h"

namespace shoplog {

struct ShopScreens {
    tui::Tui& ui;
    ShopLog& log;
    const config::ConfigRecord& config;
    platform::Files& files;
    platform::Clock& clock;
    // The two panes of the main screen. Their items are the two line lists, whose counts
    // the panes ask for (lw_count).
    tui::ListWindow& in_shop_pane;
    tui::ListWindow& completed_pane;
    // The owner's variable that points at the pane with the focus (one of the two above).
    // The screens read it and never change the focus; the caller switches panes afterwards.
    tui::ListWindow*& active_list;
    // How save_files shows its title and its write errors.
    DataFileReporter& reporter;
    // Alt+V on a vehicle number field with seven characters: the vehicle lookup dialog for
    // that number. Left empty, Alt+V is an ordinary key of the field.
    std::function<void(std::string_view vehicle_number)> vehicle_lookup;
    // Asked after the closeout's confirmation, before anything is written: false when the
    // data files must not be written now (another program changed them and the clerk
    // reloaded theirs or cancelled). Left empty, the closeout always goes on.
    std::function<bool()> may_write_data_files;

    bool completed_pane_active() const { return active_list == &completed_pane; }
};

// --- the line entry form --------------------------------------------------------------------
// Runs the form on the line, from field 0, until Esc or Enter in any field; the line is
// changed in place. Returns the field editor's last result (tui::FIELD_CANCEL or
// tui::FIELD_ACCEPT). The caller sets the form help as help_context first.
int edit_line_form(ShopScreens& s, VehicleLine& line);

// --- adding, editing, completing and restoring lines ----------------------------------------
// Add vehicle (command 202): the form on a new line, "Is Information OK?", "   Reenter?   ".
void add_veh(ShopScreens& s);
// Edit line (command 203) on the selected line of the given pane.
void edit_line(ShopScreens& s, tui::ListWindow& pane);
// Delete line (command 204): the selected in-shop line, whichever pane has the focus, goes
// to the completed list with the completion time asked for.
void complete_line(ShopScreens& s);
// Undo deletion (command 201): the selected completed line goes back into the shop.
void restore_line(ShopScreens& s);

// --- sorting ----------------------------------------------------------------------------------
// With a menu position (screen row and column of the menu's top-left corner; command 400)
// asks for the order first. Then sorts the pane's lines and returns true, or false when the
// menu was cancelled or the pane has fewer than two lines. The caller redraws the pane and
// clears data_saved on true.
bool sort_list(ShopScreens& s, std::optional<tui::TextPosition> menu_position,
               tui::ListWindow& pane);

// --- the end of the day ---------------------------------------------------------------------
// Daily Close & Save (command 106, after its print question): true when the closeout was
// carried out, false when cancelled at the confirmation or when may_write_data_files said no.
bool daily_closeout(ShopScreens& s);

// Adjust Days (command 103, with the menu bar's shortcuts switched off by the caller): true
// when any day count changed, false otherwise or when cancelled.
bool adjust_days(ShopScreens& s);

}  // namespace shoplog

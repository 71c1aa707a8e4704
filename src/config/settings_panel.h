#pragma once
// The "< Current Settings >" panel: every value of the configuration record that has a
// dialog, shown while the Config menu, any of its dialogs or the print dialog is open.

#include <string_view>

#include "config/config_record.h"
#include "tui/scopes.h"
#include "tui/tui.h"

namespace config {

// "Not Selected", "HP LaserJet" or "Epson LQ"; any other value reads as not selected.
std::string_view printer_type_name(const ConfigRecord& config);

// Draws the panel (rows 13 to 23, columns 5 to 48) as a saved screen region left open for
// the caller (SettingsPanelShown below closes it when its scope ends).
void show_settings_panel(tui::Tui& ui, const ConfigRecord& config);

// The panel shown for the length of the scope; the screen under it comes back at the end.
class [[nodiscard]] SettingsPanelShown {
  public:
    SettingsPanelShown(tui::Tui& ui, const ConfigRecord& config)
        : region_(shown(ui, config), tui::SavedRegionScope::TakeOver{}) {}

  private:
    static tui::Tui& shown(tui::Tui& ui, const ConfigRecord& config) {
        show_settings_panel(ui, config);
        return ui;
    }
    tui::SavedRegionScope region_;
};

}  // namespace config

#pragma once
// How saving the data files shows itself on the full screen: its title in the top band,
// and a write error in the header panel until a key is pressed.

#include <string_view>

#include "shoplog/data_files.h"
#include "tui/tui.h"

namespace app {

class ScreenFileReporter final : public shoplog::DataFileReporter {
  public:
    explicit ScreenFileReporter(tui::Tui& ui) : ui_(ui) {}
    void show_title(std::string_view title) override;
    // Rows 2 to 4, columns 10 to 70, bright white on black: "Error writing to file " and
    // the name, "Press any Key...", then a wait for a key.
    void show_write_error(std::string_view name) override;

  private:
    tui::Tui& ui_;
};

}  // namespace app

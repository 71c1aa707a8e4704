#pragma once
// The two ends of an interrupted session on the screen: the poll hook that, at a request to
// end (hang-up, SIGTERM), keeps unsaved lists in the recovery files, gives the display back
// and ends the program; and the offer at the next start to load or discard them.

#include <functional>
#include <string_view>

#include "platform/files.h"
#include "shoplog/shop_log.h"
#include "tui/message_box.h"
#include "tui/tui.h"

namespace shoplog {

inline constexpr char RECOVERY_TITLE[] = "\t Interrupted Session ";
inline constexpr char RECOVERY_QUESTION_1[] = "^Unsaved changes from an interrupted session exist.";
inline constexpr char RECOVERY_QUESTION_2[] = "^Load them, or discard them?";
inline constexpr char RECOVERY_UNREADABLE[] = "^The recovery files cannot be read.";

inline constexpr tui::Button RECOVERY_BUTTONS[] = {
    {'L', " `Load "},
    {'D', "\t\t\t `Discard "},
    {0, nullptr},
};

enum class RecoveryChoice {
    none,       // no recovery files: nothing was shown
    loaded,     // the lists are the recovered ones, data_saved cleared; the files are gone
    discarded,  // the lists stay as loaded from the data files; the files are gone
    kept,       // Esc, or the files could not be read: they stay for the next start
};

// Before the main screen, after the data files are loaded: for each pair of recovery files,
// the earliest first, asks whether to load or discard it and does it, until one is loaded
// (the later ones wait for the next start). The question says when the lists were kept
// and warns when a data file (the in-shop file of that name, or the completed file) was
// saved after that. The caller resets the panes afterwards. Loaded when a pair was loaded,
// else kept when a pair is left, else discarded (none: nothing was offered).
RecoveryChoice offer_recovery(tui::Tui& ui, ShopLog& log, platform::Files& files,
                              std::string_view data_file_name = "DSLG.DAT");

// The lines of that question for a pair, title first; `waiting` pairs are still to offer,
// this one included.
tui::BoxLines recovery_question(const platform::Files& files, std::string_view data_file_name,
                                int pair = 0, int waiting = 1);

// The check_end_request hook: when a request to end is pending, unsaved lists go to the
// recovery files, then the work still running is stopped (stop_work, when given), the
// display is given back and the program ends by the signal that asked
// (end_request::end_by_signal).
void end_session_if_requested(tui::Tui& ui, const ShopLog& log, platform::Files& files,
                              const std::function<void()>& stop_work = {});

}  // namespace shoplog

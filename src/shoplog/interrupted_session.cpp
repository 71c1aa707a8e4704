#include "shoplog/interrupted_session.h"

#include "shoplog/recovery_files.h"
#include "tui/message_box.h"
#include "tui/platform/end_request.h"
#include "tui/screen.h"

namespace shoplog {
namespace {

constexpr tui::Button OK_BUTTON[] = {
    {tui::KEY_ENTER, "~\r <`E`n`t`e`r> OK "},
    {0, nullptr},
};

}  // namespace

RecoveryChoice offer_recovery(tui::Tui& ui, ShopLog& log, platform::Files& files) {
    remove_stale_recovery_temporaries(files);
    if (!recovery_files_exist(files)) {
        // A lone file is what is left of a pair that could not be finished: of no use.
        discard_recovery_files(files);
        return RecoveryChoice::none;
    }
    const int answer = tui::message_box(
        ui, -1, -1, {RECOVERY_TITLE, RECOVERY_QUESTION_1, RECOVERY_QUESTION_2}, RECOVERY_BUTTONS);
    if (answer == 'L') {
        if (!load_recovery_files(log, files)) {
            tui::message_box(ui, -1, -1, {RECOVERY_TITLE, RECOVERY_UNREADABLE}, OK_BUTTON);
            return RecoveryChoice::kept;
        }
        discard_recovery_files(files);
        return RecoveryChoice::loaded;
    }
    if (answer == 'D') {
        discard_recovery_files(files);
        return RecoveryChoice::discarded;
    }
    return RecoveryChoice::kept;
}

void end_session_if_requested(tui::Tui& ui, const ShopLog& log, platform::Files& files,
                              const std::function<void()>& stop_work) {
    if (!platform::end_request::pending()) return;
    // Nothing can be shown any more when this fails: the terminal is most likely gone.
    keep_unsaved_lists(log, files);
    if (stop_work) stop_work();
    tui::restore_video_mode(ui);
    platform::end_request::end_by_signal();
}

}  // namespace shoplog

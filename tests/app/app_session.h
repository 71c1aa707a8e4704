#pragma once
// What the program's tests share: a DSLG session on a headless display, the bytes of the data
// files it starts from, and two lines many of them begin with.

#include "support/dslg_session.h"

namespace app {

using testing_support::completed_file;
using testing_support::DslgSession;
using testing_support::in_shop_file;
using testing_support::LineFields;

// Came in today (03/10), one day in the shop.
inline constexpr LineFields IN_TODAY{"EAST", "",      "200",  "",    "",     "",
                                     "",     "03/10", "0900", "  1", "TIRES"};
// Completed at 11:25 after two days.
inline constexpr LineFields DONE{"WEST", "",      "300",  "",    "",    "",
                                 "",     "03/09", "0700", "  2", "TOW", "1125"};

}  // namespace app

#pragma once
// One run of GLMSXLAT: read GLMSDATA.CFG (offering to create a default one), build the
// pointer table of the vehicle export, sort it unless the export is in order, write the
// lines in that order as 200-byte records of the lookup file, then mark in each record the
// modifications of the modification export that are still due.
//
// The lookup file is written under a temporary name and put in place when the run is
// complete; an interrupted run or one that fails removes its temporary and leaves the
// earlier file as it was, and says so. A run killed outright leaves the earlier file whole
// and its temporary behind, which the next run removes.

#include <filesystem>
#include <functional>

#include "xlat/console.h"

namespace xlat {

inline constexpr int EXIT_DONE = 0;
inline constexpr int EXIT_CONFIG_CREATED = 1;
inline constexpr int EXIT_FAILED = 3;

struct XlatSession {
    std::filesystem::path directory;  // where GLMSDATA.CFG is and relative names are taken
    XlatConsole& console;
    // Asked once per line or entry of each long loop; true ends the run as interrupted.
    std::function<bool()> interrupted;
};

// Runs the whole utility; the result is its exit code (0, 1 or 3).
int run_glmsxlat(const XlatSession& session);

}  // namespace xlat

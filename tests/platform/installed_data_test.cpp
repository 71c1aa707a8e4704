/*
 * Checks where shipped form files are looked for: the user's directory first, then the installed
 * one. A single file is chosen by name, while a set is chosen as a whole directory, so that its
 * parts cannot come from different places. Each case builds both directories afresh and passes the
 * installed one in, so the machine's real installation has no effect on these choices.
 */
#include "platform/installed_data.h"

#include <gtest/gtest.h>

#include "support/scratch_directory.h"

namespace platform {
namespace {

using testing_support::ScratchDirectory;

TEST(InstalledData, TheCurrentDirectoryWinsThenTheInstalledCopy) {
    struct Case {
        const char* current;    // file present in the current directory, or none
        const char* installed;  // file present in the installed directory, or none
        bool from_installed;
    };
    const Case cases[] = {
        {.current = "HPLJPG1.FRM", .installed = "HPLJPG1.FRM", .from_installed = false},
        {.current = "hpljpg1.frm",
         .installed = nullptr,
         .from_installed = false},  // a copy from a DOS disk, in lower case
        {.current = nullptr, .installed = "HPLJPG1.FRM", .from_installed = true},
        {.current = nullptr,
         .installed = nullptr,
         .from_installed = false},  // missing everywhere: the plain name for the message
    };
    for (const Case& c : cases) {
        ScratchDirectory current;
        ScratchDirectory installed;
        // The two copies differ in their contents, so the read at the end shows which one was
        // really opened.
        if (c.current) current.put(c.current, "mine");
        if (c.installed) installed.put(c.installed, "shipped");
        const Files files(current.path());
        // The result is a full path for the installed copy but the plain name as asked for
        // otherwise. That holds for a lower-case copy too, since the Files object finds it without
        // regard to case when it is opened.
        const std::string name = shipped_file(files, "HPLJPG1.FRM", installed.path());
        if (c.from_installed) {
            EXPECT_EQ(name, (installed / "HPLJPG1.FRM").string());
        } else {
            EXPECT_EQ(name, "HPLJPG1.FRM");
        }
        if (c.current || c.installed) {
            EXPECT_EQ(files.read_all(name), c.current ? "mine" : "shipped");
        }
    }
}

TEST(InstalledData, APairOfTemplatesComesFromOnePlace) {
    struct Case {
        bool current1, current2, installed1, installed2;
        bool from_installed;
    };
    // The installed directory is chosen only if it has both files and the current one does not.
    // With one file here and the other there, the current directory is returned although its set
    // is incomplete.
    const Case cases[] = {
        {.current1 = true,
         .current2 = true,
         .installed1 = true,
         .installed2 = true,
         .from_installed = false},
        {.current1 = true,
         .current2 = false,
         .installed1 = true,
         .installed2 = true,
         .from_installed = true},  // half a set here: the installed set
        {.current1 = false,
         .current2 = false,
         .installed1 = true,
         .installed2 = true,
         .from_installed = true},
        {.current1 = true,
         .current2 = false,
         .installed1 = false,
         .installed2 = true,
         .from_installed = false},  // neither place whole: never mixed
        {.current1 = false,
         .current2 = false,
         .installed1 = false,
         .installed2 = false,
         .from_installed = false},
    };
    for (const Case& c : cases) {
        // The trace shows the four flags as digits, so 1011 is the case with half a set here and a
        // whole one installed.
        SCOPED_TRACE(::testing::Message()
                     << c.current1 << c.current2 << c.installed1 << c.installed2);
        ScratchDirectory current;
        ScratchDirectory installed;
        if (c.current1) current.put("EPLQPG1.FRM", "");
        if (c.current2) current.put("EPLQPG2.FRM", "");
        if (c.installed1) installed.put("EPLQPG1.FRM", "");
        if (c.installed2) installed.put("EPLQPG2.FRM", "");
        const Files set = shipped_file_set(Files(current.path()), {"EPLQPG1.FRM", "EPLQPG2.FRM"},
                                           installed.path());
        // The result is a Files object bound to one directory, so every name later opened through
        // it is looked up in that same place.
        EXPECT_EQ(set.directory(), c.from_installed ? installed.path() : current.path());
    }
}

TEST(InstalledData, TheInstalledDirectoryIsAFullPath) {
    EXPECT_TRUE(installed_data_directory().is_absolute());
}

}  // namespace
}  // namespace platform

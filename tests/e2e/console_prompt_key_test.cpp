// A one-key question at the plain console (GLMSXLAT's offer to create its configuration,
// DSLG's about an invalid configuration file) takes a function key or an arrow as one key:
// the program ends as for any key that is not Enter, and no byte of the key's sequence is
// left for the shell that started it.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <string>

#include "pty_support/pty_terminal.h"
#include "support/scratch_directory.h"

namespace {

using namespace std::chrono_literals;

TEST(ConsolePromptKey, AFunctionKeyOrArrowIsOneKeyAndNoneOfItReachesTheShell) {
    struct Program {
        const char* name;
        std::string path;
        const char* invalid_config;  // written with junk before the start, or nothing
        const char* prompt;
        const char* ended;
    } programs[] = {
        {"GLMSXLAT", GLMSXLAT_BINARY, nullptr, "or any other key to quit", "status 3"},
        {"DSLG", DSLG_BINARY, "KVDSLG.CFG", "or any other key to quit now.", "status 9"},
    };
    struct Key {
        const char* name;
        const char* bytes;
    } keys[] = {
        {"F1", "\x1bOP"},   {"F5", "\x1b[15~"},
        {"Up", "\x1b[A"},   {"Ctrl+Right", "\x1b[1;5C"},
        {"Alt+X", "\x1bx"}, {"a letter of two bytes", "\xC3\xA9"},
    };
    for (const Program& p : programs) {
        for (const Key& k : keys) {
            SCOPED_TRACE(std::string(p.name) + ", " + k.name);
            testing_support::ScratchDirectory dir;
            if (p.invalid_config) dir.put(p.invalid_config, "not a configuration");
            // The program under a shell that, once it has ended, reads the rest of the typed
            // line and shows it: whatever the program left unread comes out there.
            testing_support::PtyTerminal term;
            const std::filesystem::path here = std::filesystem::current_path();
            std::filesystem::current_path(dir.path());
            const bool started = term.start(
                "/bin/sh",
                {"-c", "\"$0\"; echo \"status $?\"; IFS= read -r rest; echo \"left [$rest]\"",
                 p.path});
            std::filesystem::current_path(here);
            ASSERT_TRUE(started);
            ASSERT_TRUE(term.wait_for_text(p.prompt, 10s)) << term.screen_text();

            term.send(k.bytes);
            ASSERT_TRUE(term.wait_for_text(p.ended)) << term.screen_text();
            term.send("\r");
            ASSERT_TRUE(term.wait_for_text("left [")) << term.screen_text();
            EXPECT_NE(term.screen_text().find("left []"), std::string::npos) << term.screen_text();
            EXPECT_TRUE(term.wait_exit(5s));
        }
    }
}

// Enter at GLMSXLAT's question creates the configuration; a key typed right after it (here
// in the same burst) is dropped whole before the program ends, not left half for the shell.
TEST(ConsolePromptKey, AKeyTypedAfterEnterAtGlmsxlatsQuestionIsDroppedWhole) {
    testing_support::ScratchDirectory dir;
    testing_support::PtyTerminal term;
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    const bool started = term.start(
        "/bin/sh", {"-c", "\"$0\"; echo \"status $?\"; IFS= read -r rest; echo \"left [$rest]\"",
                    GLMSXLAT_BINARY});
    std::filesystem::current_path(here);
    ASSERT_TRUE(started);
    ASSERT_TRUE(term.wait_for_text("or any other key to quit", 10s)) << term.screen_text();
    term.send("\r\x1b[A");
    ASSERT_TRUE(term.wait_for_text("status 1")) << term.screen_text();
    EXPECT_TRUE(dir.has("GLMSDATA.CFG"));
    term.send("\r");
    ASSERT_TRUE(term.wait_for_text("left [")) << term.screen_text();
    EXPECT_NE(term.screen_text().find("left []"), std::string::npos) << term.screen_text();
}

// A SIGTERM while DSLG asks about an invalid configuration ends it by that signal at once,
// the terminal's mode given back (nothing is unsaved yet at that question).
TEST(ConsolePromptKey, TerminateAtTheQuestionEndsTheProgramBySignal) {
    testing_support::ScratchDirectory dir;
    dir.put("KVDSLG.CFG", "not a configuration");
    testing_support::PtyTerminal term;
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    const bool started = term.start(DSLG_BINARY);
    std::filesystem::current_path(here);
    ASSERT_TRUE(started);
    ASSERT_TRUE(term.wait_for_text("or any other key to quit now.", 10s)) << term.screen_text();
    term.signal(SIGTERM);
    const std::optional<int> status = term.wait_exit(10s);
    ASSERT_TRUE(status) << "still waiting for a key";
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << *status;
    EXPECT_EQ(dir.get("KVDSLG.CFG"), "not a configuration");
}

}  // namespace

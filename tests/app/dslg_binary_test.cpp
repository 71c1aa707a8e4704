// The DSLG program itself, run in a scratch directory with its keys on standard input.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "config/configuration.h"
#include "kvdslg_version.h"
#include "support/scratch_directory.h"

namespace {

using testing_support::ScratchDirectory;

// Forks the built DSLG program in a scratch directory, feeds it keys from a file and checks the
// exit status, both output streams and what is left in the directory. Each test lays down the
// files it needs, calls run_dslg, and compares the result with a fixed prompt or with a snapshot
// taken before the run. The prompts are compared byte for byte, so a changed word or line break in
// the program fails here. A status of -1 means that no normal exit was seen, which no test
// accepts.
struct ProgramRun {
    int status = -1;
    std::string output;  // standard output
    std::string errors;  // standard error
};

// Runs DSLG in dir with the given arguments; input is its standard input (a file, so not a
// terminal: each byte is one key).
ProgramRun run_dslg(const ScratchDirectory& dir, std::vector<std::string> args,
                    const std::string& input) {
    // The redirected streams live in a directory of their own, so they never show up in the
    // listing or snapshot of the directory under test.
    ScratchDirectory io;
    io.put("stdin", input);
    std::vector<char*> argv;
    // execv takes pointers to writable characters, so the program name and the by-value args must
    // stay alive and unchanged until the child has called it.
    std::string program = DSLG_BINARY;
    argv.push_back(program.data());
    for (auto& a : args)
        argv.push_back(a.data());
    // execv finds the end of the argument list by this null pointer.
    argv.push_back(nullptr);
    // The paths are built before the fork, which leaves the child with little more than system
    // calls to make.
    const std::string in_path = (io / "stdin").string();
    const std::string out_path = (io / "stdout").string();
    const std::string err_path = (io / "stderr").string();
    const pid_t pid = fork();
    if (pid == 0) {
        const int in = ::open(in_path.c_str(), O_RDONLY);
        const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // The three files are opened before the change of directory, so their paths are still read
        // from the parent's directory. A failed setup ends with 127, which differs from the 0 and
        // 9 that the tests expect.
        if (in < 0 || out < 0 || err < 0 || ::chdir(dir.path().c_str()) != 0) _exit(127);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::execv(argv[0], argv.data());
        // Reached only when execv fails. _exit leaves without running the exit handlers or
        // flushing the buffers that the child inherited from the test program.
        _exit(127);
    }
    ProgramRun run;
    int wstatus = 0;
    // If the fork fails or a signal ends the child, the status keeps its -1 instead of passing for
    // an exit code.
    if (pid > 0 && ::waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus)) {
        run.status = WEXITSTATUS(wstatus);
    }
    // Read after the wait, when the child has finished writing.
    run.output = io.get("stdout");
    run.errors = io.get("stderr");
    return run;
}

// Maps each file name to its bytes, so comparing two snapshots catches a new, removed, renamed or
// altered file at once.
std::map<std::string, std::string> snapshot(const ScratchDirectory& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        files[e.path().filename().string()] = dir.get(e.path().filename().string());
    }
    return files;
}

// The expected file is the memory image of the record after the defaults are set, so it follows
// the layout of ConfigRecord.
std::string default_configuration_bytes() {
    config::ConfigRecord record;
    config::set_default_configuration(record);
    return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

const std::string MISSING_PROMPT =
    "Cannot open DSLG.DAT data file. This file must be in the\n"
    "current directory.\n\n"
    "If you continue, a new data file will be created.\n\n"
    "Press <ESC> to exit now or any other key to continue.\n";

const std::string CONFIG_PROMPT =
    "Configuration file KVDSLG.CFG is not valid.\n"
    "Press <Enter> to overwrite with default values,\n"
    "or any other key to quit now.\n";

// Options that end before anything needs a screen, with what they print. An invalid
// configuration in the directory shows that --help and --version never look at it.
TEST(DslgProgram, OptionsThatEndAtOnce) {
    struct Case {
        std::vector<std::string> args;
        std::string output;
        bool invalid_configuration = false;
    };
    const std::string usage = "usage: DSLG [/S | /V]\n       DSLG --help | --version\n";
    // The first argument decides: "abc" before "/V" is still unrecognized, and "/x" before "/S"
    // still ends silently. An unknown letter after a slash or dash prints nothing, while a longer
    // dash word or a lone dash gets the message.
    for (const Case& c :
         {Case{{"abc"}, "Unrecognized option\n"}, Case{{"-"}, "Unrecognized option\n"},
          Case{{"-Sx"}, "Unrecognized option\n"}, Case{{"/X"}, ""}, Case{{"-x"}, ""},
          Case{{"/x", "/S"}, ""}, Case{{"abc", "/V"}, "Unrecognized option\n"},
          Case{.args = {"--version"},
          .output = "DSLG " KVDSLG_VERSION "\n",
          .invalid_configuration = true},
          Case{.args = {"--help"}, .output = usage, .invalid_configuration = true},
          Case{{"--help", "/S"}, usage}}) {
        SCOPED_TRACE(c.args[0]);
        ScratchDirectory dir;
        dir.put("dslg.dat", "");
        if (c.invalid_configuration) dir.put("KVDSLG.CFG", "short");
        const ProgramRun run = run_dslg(dir, c.args, "");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output.substr(0, c.output.size()), c.output);
        // The usage text is checked as a prefix, so help may print more after it. The other
        // outputs must match to the last byte, including the empty ones.
        if (c.output != usage) {
            EXPECT_EQ(run.output, c.output);
        }
        EXPECT_EQ(run.errors, "");
        EXPECT_EQ(dir.listing(), c.invalid_configuration ? "KVDSLG.CFG dslg.dat" : "dslg.dat");
    }
}

// A word naming a directory: the usual answer on standard output, and on standard error
// that DSLG works in its current directory. A slash-word is still an option letter.
TEST(DslgProgram, ADirectoryWordSaysToStartThere) {
    ScratchDirectory dir;
    std::filesystem::create_directory(dir / "shop");
    const std::string shop = (dir / "shop").string();
    struct Case {
        std::string argument;
        const char* output;
        std::string named;  // the directory the hint names; empty: no hint
    };
    // The full path starts with a slash and is therefore taken as an option, which leaves standard
    // output empty, yet the hint still names it. "SHOP" finds the directory in spite of its case
    // and is repeated as typed. DSLG.DAT exists but is no directory, so it gets no hint.
    for (const Case& c :
         {Case{.argument = "shop", .output = "Unrecognized option\n", .named = "shop"},
          Case{.argument = "SHOP", .output = "Unrecognized option\n", .named = "SHOP"},
          Case{.argument = shop, .output = "", .named = shop},
          Case{.argument = "nowhere", .output = "Unrecognized option\n", .named = ""},
          Case{.argument = "DSLG.DAT", .output = "Unrecognized option\n", .named = ""}}) {
        SCOPED_TRACE(c.argument);
        dir.put("DSLG.DAT", "");
        const ProgramRun run = run_dslg(dir, {c.argument}, "");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output, c.output);
        if (c.named.empty()) {
            EXPECT_EQ(run.errors, "");
        } else {
            EXPECT_NE(run.errors.find("it works in its current directory"), std::string::npos)
                << run.errors;
            EXPECT_NE(run.errors.find("cd " + c.named + " && DSLG\n"), std::string::npos)
                << run.errors;
        }
    }
}

TEST(DslgProgram, MissingDataFileEscEndsWithZeroAndCreatesNothing) {
    ScratchDirectory dir;
    // A completed file alone does not stand in for DSLG.DAT: the prompt still comes, and this file
    // must survive it.
    dir.put("DSLGDV.DAT", std::string(83, 'A'));
    const auto before = snapshot(dir);
    const ProgramRun run = run_dslg(dir, {}, "\x1b");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, MISSING_PROMPT);
    EXPECT_EQ(snapshot(dir), before);
}

TEST(DslgProgram, EndOfInputAtThePromptCountsAsEsc) {
    ScratchDirectory dir;
    const ProgramRun run = run_dslg(dir, {}, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, MISSING_PROMPT);
    EXPECT_EQ(dir.listing(), "");
}

TEST(DslgProgram, InvalidConfigurationAnyOtherKeyEndsWithNine) {
    // Three ways to be invalid: an empty file, one cut to 549 bytes, and one of full length whose
    // byte at offset 548 is changed to 1.
    for (const std::string& bytes : {std::string(), default_configuration_bytes().substr(0, 549),
                                     default_configuration_bytes().replace(548, 1, "\x01")}) {
        SCOPED_TRACE(bytes.size());
        // Esc has no special meaning at this prompt. Like "q" and the space it quits with 9, where
        // Esc at the data file prompt ends with 0.
        for (const char* key : {"\x1b", "q", " "}) {
            ScratchDirectory dir;
            dir.put("KVDSLG.CFG", bytes);
            dir.put("DSLG.DAT", std::string(78, 'B'));
            const auto before = snapshot(dir);
            const ProgramRun run = run_dslg(dir, {"abc"}, key);
            EXPECT_EQ(run.status, 9);
            EXPECT_EQ(run.output, CONFIG_PROMPT);  // the option is never looked at
            EXPECT_EQ(snapshot(dir), before);
        }
    }
}

TEST(DslgProgram, EnterOverwritesTheConfigurationThenTheDataPromptFollows) {
    ScratchDirectory dir;
    dir.put("kvdslg.cfg", "not a configuration");
    // One key for each prompt: Enter accepts the default configuration, then Esc leaves at the
    // missing data file.
    const ProgramRun run = run_dslg(dir, {}, "\r\x1b");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, CONFIG_PROMPT + MISSING_PROMPT);
    // The file is found and overwritten under its lower-case name; no second one in capitals
    // appears beside it.
    EXPECT_EQ(dir.listing(), "kvdslg.cfg");
    EXPECT_EQ(dir.get("kvdslg.cfg"), default_configuration_bytes());
}

TEST(DslgProgram, MissingConfigurationIsSilentAndNotWritten) {
    ScratchDirectory dir;
    // The option ends the run before the data file is looked for, so neither prompt is printed
    // although both files are missing.
    const ProgramRun run = run_dslg(dir, {"/q"}, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(dir.listing(), "");
}

}  // namespace

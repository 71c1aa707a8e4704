// The DSLG program itself, run in a scratch directory with its keys on standard input.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "config/configuration.h"
#include "support/scratch_directory.h"

namespace {

using testing_support::ScratchDirectory;

struct ProgramRun {
    int status = -1;
    std::string output;
};

// Runs DSLG in dir with the given arguments; input is its standard input (a file, so not a
// terminal: each byte is one key).
ProgramRun run_dslg(const ScratchDirectory& dir, std::vector<std::string> args,
                    const std::string& input) {
    ScratchDirectory io;
    io.put("stdin", input);
    std::vector<char*> argv;
    std::string program = DSLG_BINARY;
    argv.push_back(program.data());
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string in_path = (io / "stdin").string();
    const std::string out_path = (io / "stdout").string();
    const pid_t pid = fork();
    if (pid == 0) {
        const int in = ::open(in_path.c_str(), O_RDONLY);
        const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || ::chdir(dir.path().c_str()) != 0) _exit(127);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(out, 2);
        ::execv(argv[0], argv.data());
        _exit(127);
    }
    ProgramRun run;
    int wstatus = 0;
    if (pid > 0 && ::waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus)) {
        run.status = WEXITSTATUS(wstatus);
    }
    run.output = io.get("stdout");
    return run;
}

std::map<std::string, std::string> snapshot(const ScratchDirectory& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        files[e.path().filename().string()] = dir.get(e.path().filename().string());
    }
    return files;
}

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

// Options that end before anything needs a screen, with what they print.
TEST(DslgProgram, OptionsThatEndAtOnce) {
    struct Case {
        std::vector<std::string> args;
        const char* output;
    };
    for (const Case& c :
         {Case{{"abc"}, "Unrecognized option\n"}, Case{{"-"}, "Unrecognized option\n"},
          Case{{"-Sx"}, "Unrecognized option\n"}, Case{{"/X"}, ""}, Case{{"-x"}, ""},
          Case{{"/"}, ""}, Case{{"/x", "/S"}, ""}, Case{{"abc", "/V"}, "Unrecognized option\n"}}) {
        ScratchDirectory dir;
        dir.put("dslg.dat", "");
        const ProgramRun run = run_dslg(dir, c.args, "");
        EXPECT_EQ(run.status, 0) << c.args[0];
        EXPECT_EQ(run.output, c.output) << c.args[0];
        EXPECT_EQ(dir.listing(), "dslg.dat");
    }
}

TEST(DslgProgram, MissingDataFileEscEndsWithZeroAndCreatesNothing) {
    ScratchDirectory dir;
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
    for (const std::string& bytes : {std::string(), default_configuration_bytes().substr(0, 549),
                                     default_configuration_bytes().replace(548, 1, "\x01")}) {
        for (const char* key : {"\x1b", "q", " "}) {
            ScratchDirectory dir;
            dir.put("KVDSLG.CFG", bytes);
            dir.put("DSLG.DAT", std::string(78, 'B'));
            const auto before = snapshot(dir);
            const ProgramRun run = run_dslg(dir, {"abc"}, key);
            EXPECT_EQ(run.status, 9) << bytes.size();
            EXPECT_EQ(run.output, CONFIG_PROMPT);  // the option is never looked at
            EXPECT_EQ(snapshot(dir), before);
        }
    }
}

TEST(DslgProgram, EnterOverwritesTheConfigurationThenTheDataPromptFollows) {
    ScratchDirectory dir;
    dir.put("kvdslg.cfg", "not a configuration");
    const ProgramRun run = run_dslg(dir, {}, "\r\x1b");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, CONFIG_PROMPT + MISSING_PROMPT);
    EXPECT_EQ(dir.listing(), "kvdslg.cfg");
    EXPECT_EQ(dir.get("kvdslg.cfg"), default_configuration_bytes());
}

TEST(DslgProgram, MissingConfigurationIsSilentAndNotWritten) {
    ScratchDirectory dir;
    const ProgramRun run = run_dslg(dir, {"/q"}, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(dir.listing(), "");
}

}  // namespace

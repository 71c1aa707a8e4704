// dslg-history: the shop's history file as CSV, and a report of it with bar charts.

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "history/command_line.h"
#include "history/history_run.h"
#include "history/output_buffer.h"
#include "platform/files.h"
#ifdef DSLG_HISTORY_CHARTS
#include "history/charts/report_charts.h"
#endif

namespace {

constexpr char PROGRAM[] = "dslg-history";

// The error and the usage lines, status 2.
int usage_error(const std::string& error) {
    // Control characters (below 0x20) and DEL become '?', so the error text cannot drive the
    // terminal. The cast keeps bytes from 0x80 up as they are: where char is signed they would be
    // negative and count as below 0x20.
    std::string shown;
    for (char c : error)
        shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
    // Only the first paragraph is shown, up to the newline that ends its last line. Were there no
    // blank line in the text, npos + 1 would wrap to 0 and none of it would be shown.
    const std::string usage = history::usage_text();
    std::fprintf(stderr, "%s: %s\n%s", PROGRAM, shown.c_str(),
                 usage.substr(0, usage.find("\n\n") + 1).c_str());
    return 2;
}

int run(const history::Options& options) {
    using namespace history;
    const platform::Files files{"."};
    const std::string path = files.resolve(options.file).string();
    // The kind of file is settled before it is opened, since opening a FIFO for reading could wait
    // for a writer.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        std::fprintf(stderr, "%s: %s: %s\n", PROGRAM, options.file.c_str(), std::strerror(errno));
        return 1;
    }
    if (!S_ISREG(st.st_mode)) {
        std::fprintf(stderr, "%s: %s: not a regular file\n", PROGRAM, options.file.c_str());
        return 1;
    }
    const auto input = files.open_read(options.file);
    if (!input) {
        std::fprintf(stderr, "%s: %s: %s\n", PROGRAM, options.file.c_str(), std::strerror(errno));
        return 1;
    }
    // reason need not end in a zero byte, so its length goes along as the precision of %.*s.
    const DamageReport damage = [&options](std::uint64_t line, std::string_view reason) {
        std::fprintf(stderr, "%s: %s:%llu: %.*s, skipped\n", PROGRAM, options.file.c_str(),
                     static_cast<unsigned long long>(line), static_cast<int>(reason.size()),
                     reason.data());
    };

    // The destructor flushes as well, so report text still held here reaches standard output on
    // the early return after a failed chart.
    OutputBuffer out(STDOUT_FILENO);
    RunResult result;
    if (options.command == Command::csv) {
        result = write_csv(*input, options, out, damage);
    } else {
        ReportData data;
        result = gather_report(*input, options, data, damage);
        out.write(report_text(data, options.file));
#ifdef DSLG_HISTORY_CHARTS
        std::string failed;
        // PDF first, then PNG; after a failure the other is passed over, so failed holds one
        // message.
        for (const auto& [file, kind] :
             {std::pair{options.pdf, ChartFormat::pdf}, std::pair{options.png, ChartFormat::png}}) {
            if (file.empty() || !failed.empty()) continue;
            const std::string error = draw_report_charts(data, options.file, file, kind);
            if (!error.empty()) failed = file + ": " + error;
        }
        if (!options.pdf.empty() || !options.png.empty()) release_chart_caches();
        if (!failed.empty()) {
            std::fprintf(stderr, "%s: %s\n", PROGRAM, failed.c_str());
            return 1;
        }
#endif
    }
    // Flushed here because the destructor could not report a failure. The result also covers
    // writes that failed earlier.
    if (!out.flush()) {
        std::fprintf(stderr, "%s: standard output: %s\n", PROGRAM, std::strerror(out.error()));
        return 1;
    }
    // Checked after the flush, so what was made from the part that could be read is still put out
    // before status 1.
    if (!result.read_whole) {
        std::fprintf(stderr, "%s: %s: could not be read to its end\n", PROGRAM,
                     options.file.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const history::ParsedCommandLine parsed = history::parse_command_line(arguments);
    if (!parsed.error.empty()) return usage_error(parsed.error);
    const history::Options& options = parsed.options;
    // These two need no history file and end here; fflush lets a failed write show in the exit
    // status.
    switch (options.command) {
        case history::Command::help:
            std::fputs(history::usage_text().c_str(), stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        case history::Command::version:
            std::printf("%s %s\n", PROGRAM, DSLG_VERSION);
            return std::fflush(stdout) == 0 ? 0 : 1;
        default:
            break;
    }
#ifndef DSLG_HISTORY_CHARTS
    if (!options.pdf.empty() || !options.png.empty())
        return usage_error(
            "this build draws no charts (it was built without cairo); "
            "the report is given as text only without --pdf and --png");
#endif
    return run(options);
}

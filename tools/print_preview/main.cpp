// dslg-print-preview: turns a print file of the form into PNG pages and a PDF.
//
//   dslg-print-preview laser|epson PRINTFILE OUTPUT [DPI]
//       writes OUTPUT-1.png, OUTPUT-2.png, ... and OUTPUT.pdf
//   dslg-print-preview --demo laser|epson TEMPLATEDIR OUTPUT [DPI]
//       formats a demo form of 60 lines with the templates in TEMPLATEDIR first
//   dslg-print-preview --pdf laser|epson < PRINTSTREAM > FORM.pdf
//       the PDF of a print stream, for DSLG's render and pdf printer ports: exits 0 only
//       when the whole PDF was written
//   dslg-print-preview --help | --version

#include <unistd.h>
#include <cstdio>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "demo_form.h"
#include "kvdslg_version.h"
#include "platform/files.h"
#include "print_render.h"

namespace {

constexpr char USAGE[] =
    "usage: dslg-print-preview laser|epson PRINTFILE OUTPUT [DPI]\n"
    "       dslg-print-preview --demo laser|epson TEMPLATEDIR OUTPUT [DPI]\n"
    "       dslg-print-preview --pdf laser|epson < PRINTSTREAM > FORM.pdf\n"
    "       dslg-print-preview --help | --version\n";

int usage() {
    std::fputs(USAGE, stderr);
    return 2;
}

// --help and --version: to standard output, status 0 (1 when it cannot be written).
int inform(const std::string& text) {
    return std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
}

// Every byte to standard output, then closed: a full disk shows as a failed write or close.
bool write_stdout(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(1, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            std::fprintf(stderr, "dslg-print-preview: cannot write the PDF: %s\n",
                         std::strerror(n < 0 ? errno : EIO));
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(1) != 0) {
        std::fprintf(stderr, "dslg-print-preview: cannot write the PDF: %s\n",
                     std::strerror(errno));
        return false;
    }
    return true;
}

// --pdf: the stream on standard input, the PDF on standard output.
int pdf_filter(bool laser) {
    std::string stream{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    if (std::cin.bad()) {
        std::fprintf(stderr, "dslg-print-preview: cannot read the print stream\n");
        return 1;
    }
    const auto pdf = preview::pdf_of(
        preview::interpret(stream, laser ? preview::Language::pcl : preview::Language::escp));
    preview::release_font_caches();
    if (!pdf) {
        std::fprintf(stderr, "dslg-print-preview: the print stream holds no page\n");
        return 1;
    }
    return write_stdout(*pdf) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--help")
        return inform(std::string(USAGE) +
                      "Draws a print stream of DSLG's form as the printer puts it on paper: PNG\n"
                      "pages and a PDF, or with --pdf the PDF alone on standard output.\n");
    if (argc == 2 && std::string(argv[1]) == "--version")
        return inform("dslg-print-preview " KVDSLG_VERSION "\n");
    if (argc == 3 && std::string(argv[1]) == "--pdf") {
        const std::string printer = argv[2];
        if (printer != "laser" && printer != "epson") return usage();
        std::ios::sync_with_stdio(false);
        return pdf_filter(printer == "laser");
    }
    const bool demo = argc > 1 && std::string(argv[1]) == "--demo";
    const int first = demo ? 2 : 1;
    if (argc < first + 3) return usage();
    const std::string printer = argv[first];
    if (printer != "laser" && printer != "epson") return usage();
    const bool laser = printer == "laser";
    const std::string output = argv[first + 2];
    const double dpi = argc > first + 3 ? std::atof(argv[first + 3]) : 100.0;

    std::string stream;
    if (demo) {
        const platform::Files templates{argv[first + 1]};
        const auto form = preview::make_demo_form(60, 25);
        print::SilentReporter reporter;
        const print::FormResult result =
            laser ? print::format_laser_form(templates, preview::demo_input(*form), reporter)
                  : print::format_dot_matrix_form(templates, preview::demo_input(*form), reporter);
        if (result.pages < 1) {
            std::fprintf(stderr, "the templates in %s cannot be used\n", argv[first + 1]);
            return 1;
        }
        stream = result.stream;
    } else {
        std::ifstream in(argv[first + 1], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", argv[first + 1]);
            return 1;
        }
        stream.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    const auto pages =
        preview::interpret(stream, laser ? preview::Language::pcl : preview::Language::escp);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const std::string name = output + "-" + std::to_string(i + 1) + ".png";
        if (!preview::write_png(pages[i], name, dpi)) {
            std::fprintf(stderr, "cannot write %s\n", name.c_str());
            return 1;
        }
    }
    if (!preview::write_pdf(pages, output + ".pdf")) {
        std::fprintf(stderr, "cannot write %s.pdf\n", output.c_str());
        return 1;
    }
    std::printf("%zu pages\n", pages.size());
    return 0;
}

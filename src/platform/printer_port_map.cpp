/*
 * Maps a printer port name to a PortTarget, a plain value that says what kind of device, path or
 * queue to use. The overrides text is read whole, cut into lines and then words, and the last line
 * whose first word matches the port is parsed into a target; only when no line matches do the
 * system's default names apply. Failures in the text are not thrown but come back as a target of
 * kind unusable with a message. Names from the user pass a validity check before they are put into
 * a queue target.
 */
#include "platform/printer_port_map.h"

#include <cctype>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

namespace platform {
namespace fs = std::filesystem;

namespace {

// The cast to unsigned char matters: tolower is undefined for the negative values that bytes above
// 0x7F have where char is signed.
std::string lower(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// N of "lptN" / "comN" (N from 1), or nothing.
std::optional<int> port_number(std::string_view name, std::string_view prefix) {
    const std::string l = lower(name);
    // At least one character must follow the prefix, so a bare "lpt" is no port number and ends up
    // treated as a file name.
    if (l.size() < prefix.size() + 1 || l.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    int n = 0;
    for (std::size_t i = prefix.size(); i < l.size(); ++i) {
        // Testing n before it grows keeps it to 999 at most, so a long run of digits cannot
        // overflow: "lpt999" gives 999, while "lpt1000" stops at its fourth digit with n at 100.
        if (!std::isdigit(static_cast<unsigned char>(l[i])) || n > 99) return std::nullopt;
        n = n * 10 + (l[i] - '0');
    }
    // Zero is refused because the POSIX defaults count devices from N - 1.
    if (n < 1) return std::nullopt;
    return n;
}

bool path_exists(const fs::path& p) {
    // With the error_code form a failed lookup, such as a directory that may not be searched,
    // counts as absent instead of throwing.
    std::error_code ec;
    return fs::exists(p, ec);
}

// The path decides only between the two lpt kinds: lpt1 with /dev/usb/lp1 is usb_parallel, with
// /dev/lp1 parallel. For any other name the port name alone settles the kind.
PortDevice kind_from_name(std::string_view port_name, const fs::path& path) {
    if (port_number(port_name, "lpt")) {
        const std::string p = path.generic_string();
        return p.find("/usb/") != std::string::npos ? PortDevice::usb_parallel
                                                    : PortDevice::parallel;
    }
    if (port_number(port_name, "com")) return PortDevice::serial;
    return PortDevice::file;
}

PortTarget unusable(std::string problem) {
    PortTarget t;
    t.device = PortDevice::unusable;
    t.problem = std::move(problem);
    return t;
}

// The text of a line after its first `count` words, without blanks at either end.
std::string after_words(std::string_view line, int count) {
    std::size_t at = 0;
    // Each round skips blanks and then one word. On a line with too few words the position becomes
    // npos and stays there, so the result is empty.
    for (int i = 0; i < count; ++i) {
        at = line.find_first_not_of(" \t", at);
        at = line.find_first_of(" \t", at);
    }
    const std::size_t start = line.find_first_not_of(" \t", at);
    if (start == std::string_view::npos) return "";
    const std::size_t end = line.find_last_not_of(" \t");
    return std::string(line.substr(start, end - start + 1));
}

// On Windows a queue is a printer installed there, named by the rest of the line; the
// form renderer is not built there.
PortTarget parse_windows_queue(std::string_view kind, std::string_view line) {
    if (kind != "queue") return unusable(std::string(kind) + " ports are not available on Windows");
    const std::string name = after_words(line, 2);
    // This also catches a line that ends after "queue", since an empty name is not valid.
    if (!valid_windows_printer_name(name)) return unusable("printer name not allowed: " + name);
    PortTarget t;
    t.device = PortDevice::queue;
    t.queue = name;
    return t;
}

// A target path: taken in the data directory, except a Windows device or share name
// (\\.\COM7, \\server\share\out.prn), which names its own place.
fs::path target_path(const std::string& word, const Files& files, PortSystem system) {
    if (system == PortSystem::windows && word.starts_with("\\\\")) return fs::path(word);
    return files.resolve(word);
}

// The target a line's words after the port name give (line: the whole line, comment gone).
PortTarget parse_target(std::string_view port_name, const std::vector<std::string>& words,
                        std::string_view line, const Files& files, PortSystem system) {
    // words[0] is the port name, already matched by the caller, so a target needs a second word.
    if (words.size() < 2) return unusable("no target given");
    const std::string kind = lower(words[1]);
    // Must come before the word counts below: a Windows printer name may hold blanks and so span
    // several words, which is why the whole line is passed on.
    if (system == PortSystem::windows && (kind == "queue" || kind == "render" || kind == "pdf"))
        return parse_windows_queue(kind, line);
    if (kind == "queue" || kind == "render") {
        if (words.size() != 3) return unusable(kind + " needs exactly one queue name");
        if (!valid_queue_name(words[2])) return unusable("queue name not allowed: " + words[2]);
        PortTarget t;
        t.device = kind == "queue" ? PortDevice::queue : PortDevice::render;
        t.queue = words[2];
        return t;
    }
    struct Kind {
        const char* word;
        PortDevice device;
    };
    static constexpr Kind KINDS[] = {{"parallel", PortDevice::parallel},
                                     {"usb", PortDevice::usb_parallel},
                                     {"serial", PortDevice::serial},
                                     {"file", PortDevice::file},
                                     {"pdf", PortDevice::pdf}};
    for (const Kind& k : KINDS) {
        if (kind != k.word) continue;
        // A kind word is never taken as a path, so "lpt1 usb" is an error and not a file called
        // usb.
        if (words.size() != 3) return unusable(std::string(k.word) + " needs exactly one path");
        PortTarget t;
        t.device = k.device;
        t.path = target_path(words[2], files, system);
        return t;
    }
    // The second word is no known kind here. Alone it is the path itself, as in "lpt1 /dev/lp0";
    // with more words after it, it can only be a misspelt kind.
    if (words.size() != 2) return unusable("unknown kind: " + words[1]);
    PortTarget t;
    t.path = target_path(words[1], files, system);
    t.device = kind_from_name(port_name, t.path);
    return t;
}

// Bytes from 0x80 up are not counted as control characters, which lets UTF-8 names through.
bool is_control(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

}  // namespace

bool valid_queue_name(std::string_view name) {
    if (name.empty() || name.size() > MAX_QUEUE_NAME) return false;
    // A leading '-' would let lp read the name as an option.
    if (!std::isalnum(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name) {
        const bool ok = std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' ||
                        c == '.' || c == '@';
        // isalnum follows the locale and may accept letters above 0x7F, so those bytes are ruled
        // out separately.
        if (!ok || static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

bool valid_windows_printer_name(std::string_view name) {
    if (name.empty() || name.size() > MAX_WINDOWS_PRINTER_NAME) return false;
    if (name.front() == ' ' || name.back() == ' ') return false;
    for (char c : name)
        if (is_control(static_cast<unsigned char>(c)) || c == ',') return false;
    return true;
}

fs::path pdf_file_name(const fs::path& pattern, std::string_view form_date) {
    std::string name = pattern.string();
    // The search goes on behind the inserted date, so a date text is never expanded again and the
    // loop ends. "DSLG-%d.pdf" with 2024-03-05 becomes "DSLG-2024-03-05.pdf".
    for (std::size_t at = name.find("%d"); at != std::string::npos;
         at = name.find("%d", at + form_date.size()))
        name.replace(at, 2, form_date);
    return name;
}

PortTarget default_port_target(std::string_view port_name, const Files& files,
                               const fs::path& device_root, PortSystem system) {
    PortTarget t;
    if (system == PortSystem::windows) {
        // The DOS device names, which Windows keeps for its LPT and COM ports.
        for (const char* prefix : {"lpt", "com"}) {
            const auto n = port_number(port_name, prefix);
            if (!n) continue;
            const bool lpt = prefix[0] == 'l';
            // Windows numbers its ports from 1 as the port names do, so N is used unchanged: lpt2
            // gives LPT2.
            t.path = device_root / ((lpt ? "LPT" : "COM") + std::to_string(*n));
            t.device = lpt ? PortDevice::parallel : PortDevice::serial;
            return t;
        }
        t.device = PortDevice::file;
        t.path = files.resolve(port_name);
        return t;
    }
    if (auto n = port_number(port_name, "lpt")) {
        // The device nodes count from 0: lpt1 looks for usb/lp0 first and falls back to lp0.
        const std::string index = std::to_string(*n - 1);
        const fs::path usb = device_root / "usb" / ("lp" + index);
        t.path = path_exists(usb) ? usb : device_root / ("lp" + index);
        t.device = path_exists(usb) ? PortDevice::usb_parallel : PortDevice::parallel;
        return t;
    }
    if (auto n = port_number(port_name, "com")) {
        t.path = device_root / ("ttyS" + std::to_string(*n - 1));
        t.device = PortDevice::serial;
        return t;
    }
    t.device = PortDevice::file;
    t.path = files.resolve(port_name);
    return t;
}

PortTarget port_target(std::string_view port_name, std::string_view overrides_text,
                       const Files& files, const fs::path& device_root, PortSystem system) {
    const std::string wanted = lower(port_name);
    std::istringstream in{std::string(overrides_text)};
    std::string line;
    std::optional<PortTarget> found;
    while (std::getline(in, line)) {
        // Text with CR LF line ends leaves a '\r' here. Kept, it would become the last byte of a
        // Windows printer name and get the name refused as holding a control character.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A line that cannot be read whole makes the port it may name unusable, so that a
        // job never goes to the default port instead of the one the line meant.
        const std::size_t nul = line.find('\0');
        if (nul != std::string::npos || line.size() > MAX_PORT_LINE) {
            // Only the part before the NUL or the length limit is looked at; nul is npos when
            // there is none, so min then picks the limit.
            const std::string head = lower(line.substr(0, std::min(nul, MAX_PORT_LINE)));
            const std::size_t start = head.find_first_not_of(" \t");
            const std::string first =
                start == std::string::npos
                    ? ""
                    : head.substr(start, head.find_first_of(" \t", start) - start);
            // True when the first word runs up to the cut, so its end may be lost. With a NUL
            // after "lp" the word is "lp", which could have been the start of "lpt1", and that
            // port is then marked unusable too.
            const bool cut_inside = start + first.size() == head.size();
            if (!first.empty() && first[0] != '#' &&
                (first == wanted || (cut_inside && wanted.starts_with(first)))) {
                found = unusable("a line of " + std::string(PRINTER_PORTS_FILE) +
                                 " cannot be read whole");
            }
            continue;
        }
        // Erased before the line is split, so neither the words nor a Windows printer name taken
        // from the rest of the line can contain a '#'.
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words_in(line);
        std::vector<std::string> words;
        for (std::string w; words_in >> w;)
            words.push_back(w);
        if (words.empty() || lower(words[0]) != wanted) continue;
        // The last line for a port wins.
        found = parse_target(port_name, words, line, files, system);
    }
    return found ? *found : default_port_target(port_name, files, device_root, system);
}

PortTarget configured_port_target(std::string_view port_name, const Files& files,
                                  const fs::path& device_root) {
    // One byte beyond the limit is asked for so that a file of exactly 65536 bytes can be told
    // from a longer one. When nothing can be read the text is empty and the port gets its default.
    const std::string text =
        files.read_all(PRINTER_PORTS_FILE, MAX_PORTS_FILE_SIZE + 1).value_or("");
    // Lines past what is read could name any port.
    if (text.size() > MAX_PORTS_FILE_SIZE) {
        return unusable(std::string(PRINTER_PORTS_FILE) + " is longer than " +
                        std::to_string(MAX_PORTS_FILE_SIZE / 1024) + " KB");
    }
    return port_target(port_name, text, files, device_root);
}

}  // namespace platform

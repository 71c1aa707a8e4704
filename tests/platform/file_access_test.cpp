// Files in a shared directory: what someone else of the group can plant under a name the
// programs read (a link, a FIFO, a device, a directory, a socket) is refused at once, a
// link of this user or root is followed, and the modes of saved and new files never come
// from the saver's umask.

#include "platform/file_access.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/file_modes_posix.h"
#include "platform/files.h"
#include "platform/visible_text.h"
#include "support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using platform::OpenFailure;
using testing_support::ScratchDirectory;

// A uid that is neither this user nor root, for links planted by "another user".
constexpr uid_t OTHER_USER = 54321;

unsigned mode_of(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

void make_socket(const fs::path& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

struct Planted {
    const char* what;
    std::function<void(const ScratchDirectory&, const fs::path&)> plant;
    bool needs_root;  // a link of another user can only be made by root
};

const Planted PLANTED[] = {
    {.what = "FIFO",
     .plant = [](auto&, const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0666), 0); },
     .needs_root = false},
    {.what = "directory",
     .plant = [](auto&, const fs::path& p) { fs::create_directory(p); },
     .needs_root = false},
    {.what = "socket",
     .plant = [](auto&, const fs::path& p) { make_socket(p); },
     .needs_root = false},
    {.what = "this user's link to /dev/zero",
     .plant = [](auto&, const fs::path& p) { fs::create_symlink("/dev/zero", p); },
     .needs_root = false},
    {.what = "this user's link to a FIFO",
     .plant =
         [](const ScratchDirectory& dir, const fs::path& p) {
             ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0666), 0);
             fs::create_symlink("fifo", p);
         },
     .needs_root = false},
    {.what = "another user's link to a private file",
     .plant =
         [](const ScratchDirectory& dir, const fs::path& p) {
             dir.put("private", "secret key");
             fs::create_symlink(dir / "private", p);
             ASSERT_EQ(::lchown(p.c_str(), OTHER_USER, OTHER_USER), 0);
         },
     .needs_root = true},
    {.what = "this user's link to another user's link",
     .plant =
         [](const ScratchDirectory& dir, const fs::path& p) {
             dir.put("private", "secret key");
             fs::create_symlink(dir / "private", dir / "theirs");
             ASSERT_EQ(::lchown((dir / "theirs").c_str(), OTHER_USER, OTHER_USER), 0);
             fs::create_symlink("theirs", p);
         },
     .needs_root = true},
    {.what = "a link to itself",
     .plant = [](auto&, const fs::path& p) { fs::create_symlink(p.filename(), p); },
     .needs_root = false},
};

TEST(FileAccess, EveryPlantedObjectIsRefusedAtOnceForReadingAndAppending) {
    for (const Planted& planted : PLANTED) {
        SCOPED_TRACE(planted.what);
        if (planted.needs_root && ::geteuid() != 0) continue;
        ScratchDirectory dir;
        const fs::path name = dir / "DSLG.DAT";
        planted.plant(dir, name);
        const auto start = std::chrono::steady_clock::now();
        const platform::OpenResult read = platform::open_for_reading(name);
        const platform::OpenResult append = platform::open_for_appending(name);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        EXPECT_FALSE(read);
        EXPECT_FALSE(append);
        EXPECT_NE(read.failure, OpenFailure::missing);
        platform::Files files(dir.path());
        EXPECT_EQ(files.open_read("DSLG.DAT"), nullptr);
        EXPECT_EQ(files.open_append("DSLG.DAT"), nullptr);
        if (dir.has("private")) {
            EXPECT_EQ(dir.get("private"), "secret key");
        }
        if (read.fd >= 0) ::close(read.fd);
        if (append.fd >= 0) ::close(append.fd);
    }
}

TEST(FileAccess, LinksOfThisUserOrRootAreFollowedForReadingOnly) {
    ScratchDirectory dir;
    fs::create_directory(dir / "share");
    dir.put("share/dslg.dat", "records");
    fs::create_symlink("share/dslg.dat", dir / "DSLG.DAT");
    fs::create_symlink("DSLG.DAT", dir / "CHAIN.DAT");
    platform::Files files(dir.path());
    EXPECT_EQ(files.read_all("DSLG.DAT"), "records");
    EXPECT_EQ(files.read_all("CHAIN.DAT"), "records");
    EXPECT_TRUE(files.is_regular_file("CHAIN.DAT"));
    // Appending never goes through a link, even one of this user.
    EXPECT_EQ(files.open_append("DSLG.DAT"), nullptr);
    // A save replaces the link by a file and leaves the linked file alone.
    ASSERT_TRUE(files.write_file("DSLG.DAT", std::string_view("saved")));
    EXPECT_FALSE(fs::is_symlink(dir / "DSLG.DAT"));
    EXPECT_EQ(dir.get("DSLG.DAT"), "saved");
    EXPECT_EQ(dir.get("share/dslg.dat"), "records");
    EXPECT_EQ(platform::open_for_reading(dir / "missing").failure, OpenFailure::missing);
}

TEST(FileAccess, OnlyCharacterDevicesOpenAsPrinterDevices) {
    ScratchDirectory dir;
    dir.put("file.prn", "a file the clerk can write");
    fs::create_symlink("/dev/null", dir / "null");
    platform::OpenResult device = platform::open_device_for_writing(dir / "null");
    EXPECT_TRUE(device);
    if (device) ::close(device.fd);
    EXPECT_FALSE(platform::open_device_for_writing(dir / "file.prn"));
    EXPECT_FALSE(platform::open_device_for_writing(dir.path()));
    EXPECT_EQ(dir.get("file.prn"), "a file the clerk can write");
}

// The clerks' umasks differ; the saved file keeps its mode and group whoever saves it.
TEST(FileModes, ASaveKeepsTheModeAndGroupWhateverTheUmask) {
    ScratchDirectory dir;
    dir.put("DSLG.DAT", "old");
    ::chmod((dir / "DSLG.DAT").c_str(), 0660);
    const mode_t old_mask = ::umask(077);
    platform::Files files(dir.path());
    // Saved under a pending name first, as the data files are, and renamed into place.
    auto out = files.write_atomic("DSLG.SAV", "DSLG.DAT");
    ASSERT_NE(out, nullptr);
    out->write(std::string_view("new"));
    ASSERT_TRUE(out->commit());
    ASSERT_TRUE(files.rename("DSLG.SAV", "DSLG.DAT"));
    ASSERT_TRUE(files.write_file("KVDSLG.CFG", std::string_view("cfg")));
    ::umask(old_mask);
    EXPECT_EQ(mode_of(dir / "DSLG.DAT"), 0660u);
    EXPECT_EQ(mode_of(dir / "KVDSLG.CFG"), 0660u) << "a new file takes the data file's mode";
    EXPECT_TRUE(files.take_owner_changes().empty());
}

TEST(FileModes, NewFilesTakeTheDataFilesReadWriteBitsNeverMore) {
    struct Case {
        mode_t data_file;  // 0: no data file
        mode_t umask;
        mode_t expected;
    };
    const Case cases[] = {
        {.data_file = 0660,
         .umask = 077,
         .expected = 0660},  // a strict umask does not shut the group out
        {.data_file = 0640,
         .umask = 000,
         .expected = 0640},  // a lax one opens nothing the data file does not
        {.data_file = 0775, .umask = 022, .expected = 0664},   // never execute bits
        {.data_file = 06660, .umask = 022, .expected = 0660},  // never set-id bits
        {.data_file = 0, .umask = 027, .expected = 0640},      // a first run: the umask's default
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << " data file " << std::oct << c.data_file << " umask " << c.umask);
        ScratchDirectory dir;
        if (c.data_file) {
            dir.put("DSLG.DAT", "");
            ::chmod((dir / "DSLG.DAT").c_str(), c.data_file);
        }
        const mode_t old_mask = ::umask(c.umask);
        platform::Files files(dir.path());
        {
            auto history = files.open_append("DSLGDEL.DAT");
            ASSERT_NE(history, nullptr);
            EXPECT_TRUE(history->commit());
        }
        const int lock =
            platform::create_new_file(files.resolve("DSLG.LCK"), files.new_file_mode());
        ASSERT_GE(lock, 0);
        ::close(lock);
        EXPECT_LT(platform::create_new_file(files.resolve("DSLG.LCK"), files.new_file_mode()), 0)
            << "an existing name is refused";
        ASSERT_TRUE(files.write_file("DSLG.RCV", std::string_view("")));
        ::umask(old_mask);
        for (const char* name : {"DSLGDEL.DAT", "DSLG.LCK", "DSLG.RCV"}) {
            EXPECT_EQ(mode_of(dir / name), c.expected) << name;
        }
    }
}

}  // namespace

namespace {

// The print spool is fed through the descriptor it was written with: a link put under its
// name after the save puts nothing else into the printer.
TEST(FileAccess, AWrittenFileIsReadBackThroughItsOwnDescriptor) {
    ScratchDirectory dir;
    dir.put("private", "secret key");
    platform::Files files(dir.path());
    auto out = files.write_atomic("~$KVDSLG.$PL");
    ASSERT_NE(out, nullptr);
    out->write(std::string_view("form stream"));
    std::unique_ptr<platform::InputFile> back = out->read_back();
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(out->commit());
    fs::remove(dir / "~$KVDSLG.$PL");
    fs::create_symlink(dir / "private", dir / "~$KVDSLG.$PL");
    char bytes[32] = {};
    EXPECT_EQ(std::string(bytes, back->read(bytes, sizeof bytes)), "form stream");
}

}  // namespace

namespace {

TEST(VisibleText, ControlBytesAndHighBytesAreShownNotSent) {
    EXPECT_EQ(platform::visible_text("DSLG.DAT"), "DSLG.DAT");
    EXPECT_EQ(platform::visible_text("A\x1B[2JB\x7F\tC"), "A^[[2JB^?^IC");
    EXPECT_EQ(platform::visible_text("\x9B"
                                     "1m\xC2\x9B"),
              "\\x9B1m\\xC2\\x9B");
}

}  // namespace

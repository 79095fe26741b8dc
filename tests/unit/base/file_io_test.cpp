/*
 * Checks on the real file system how files are read, stamped and replaced: what a call returns,
 * the exact error text, and what is left on disk. Each test works in a temporary folder of its own
 * and compares the names in it afterwards where a stray temporary file would show. Cases that
 * differ in their data alone are rows of a table, each run under a trace with its name. Tests
 * about other users change owners and start child processes under another user id, so they are
 * skipped unless run as root.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "support/fifo_feeder.h"
#include "support/file_contents.h"
#include "support/temp_dir.h"

namespace appgen {
namespace {

namespace fs = std::filesystem;

using test::contentOf;
using test::namesIn;

TEST(read_regular_file, reads_at_most_the_limit_of_a_regular_file) {
    test::TempDir dir;
    const auto file = dir.write("a", "0123456789");
    std::string bytes, error;
    ASSERT_TRUE(readRegularFile(file, 4, bytes, error));
    EXPECT_EQ(bytes, "0123");
    // The same string is passed again: a read replaces what it holds, so the result is
    // "0123456789" and not the earlier "0123" with more behind it.
    ASSERT_TRUE(readRegularFile(file, 100, bytes, error));
    EXPECT_EQ(bytes, "0123456789");
    // An empty file is a successful read of nothing, so a caller has to tell failure by the return
    // value and not by empty bytes.
    ASSERT_TRUE(readRegularFile(dir.write("empty", ""), 100, bytes, error));
    EXPECT_EQ(bytes, "");
}

TEST(read_regular_file, refuses_what_is_not_a_regular_file_with_the_reason) {
    test::TempDir dir;
    // Opening a FIFO for reading normally waits for a writer. The text given here must not turn up
    // in the bytes, which shows that the FIFO was refused and not read.
    test::FifoFeeder fifo(dir.path() / "fifo", "fed through the FIFO");
    ASSERT_TRUE(fifo.made());
    struct Case {
        std::string_view name;
        fs::path path;
        std::string_view error;
    };
    // The last row fails at a later step than the others: /proc/self/mem passes as a regular file
    // and opens, but reading it from offset 0 meets unmapped memory. It covers an error of the
    // read itself.
    const Case cases[] = {
        {"missing", dir.path() / "missing", "No such file or directory"},
        {"folder", dir.path(), "Is a directory"},
        {"FIFO, never waited on", fifo.path(), "not a regular file"},
        {"device", "/dev/null", "not a regular file"},
        {"read error", "/proc/self/mem", "Input/output error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The old content must be gone after a failure, so that a caller who overlooks the result
        // does not work on bytes of an earlier file.
        std::string bytes = "left over", error;
        EXPECT_FALSE(readRegularFile(c.path, 100, bytes, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(bytes, "");
        // readFilePrefix has no way to give a reason; every one of these failures looks like an
        // empty file to its caller.
        EXPECT_EQ(readFilePrefix(c.path, 100), "");
    }
}

TEST(file_stamp, describes_the_file_as_it_was_read) {
    test::TempDir dir;
    const auto file = dir.write("a", "0123456789");
    std::string bytes, error;
    FileStamp stamp;
    // With limit 4 the stamp holds the size of the whole file, 10, beside the number of bytes it
    // hashed, 4. To compare, the second stamp is taken with the same limit.
    ASSERT_TRUE(readRegularFile(file, 4, bytes, error, stamp));
    EXPECT_EQ(bytes, "0123");
    EXPECT_TRUE(stamp.exists);
    EXPECT_EQ(stamp.size, 10u);
    EXPECT_EQ(stamp.hashed, 4u);
    EXPECT_TRUE(stamp.sameContent(fileStamp(file, 4)));

    // The stamp is still filled from the read above, so this shows that a failed read clears it
    // and does not leave the old one standing.
    EXPECT_FALSE(readRegularFile(dir.path(), 4, bytes, error, stamp));
    EXPECT_FALSE(stamp.exists) << "a failed read stamps nothing";
    EXPECT_FALSE(fileStamp(dir.path() / "missing", 4).exists);
    EXPECT_FALSE(fileStamp(dir.path(), 4).exists) << "a folder is no file to compare";
}

// A stamp taken when a file was read, against one taken after something else happened to it.
TEST(file_stamp, tells_another_content_from_the_same_one_written_again) {
    struct Case {
        std::string_view name;
        std::string_view after; // the content written over "0123456789"
        bool touched;           // the modification time moved on too
        std::size_t limit;      // how much of the file the stamps hash
        bool same;
    };
    // With limit 100 the whole file is hashed, so the bytes decide and the time does not matter.
    // With limit 4 both contents hash as "0123" and both are 10 bytes long; a change in the last
    // byte shows in the modification time alone, so a moved time has to count as another content.
    const Case cases[] = {
        {"untouched", "0123456789", false, 100, true},
        {"written again with its own bytes", "0123456789", true, 100, true},
        {"one byte other, same size", "0123456780", true, 100, false},
        {"one byte other, the time put back", "0123456780", false, 100, false},
        {"longer", "0123456789A", true, 100, false},
        {"the end unhashed and touched", "0123456780", true, 4, false},
        {"the end unhashed, untouched", "0123456789", false, 4, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const auto file = dir.write("a", "0123456789");
        // The first stamp's time is set ten seconds back, so a touched file gets a clearly later
        // time (five seconds on) without the test having to wait for the clock.
        const auto time = fs::last_write_time(file) - std::chrono::seconds(10);
        fs::last_write_time(file, time);
        const FileStamp before = fileStamp(file, c.limit);
        dir.write("a", c.after);
        // Writing has just set the time to now, so the time the case asks for must be set after it
        // and before the second stamp.
        fs::last_write_time(file, c.touched ? time + std::chrono::seconds(5) : time);
        EXPECT_EQ(fileStamp(file, c.limit).sameContent(before), c.same);
    }
    test::TempDir dir;
    const auto file = dir.write("a", "x");
    const FileStamp before = fileStamp(file, 100);
    fs::remove(file);
    EXPECT_FALSE(fileStamp(file, 100).sameContent(before)) << "a removed file";
}

TEST(write_file_atomically, replaces_a_regular_file_and_keeps_its_permissions) {
    test::TempDir dir;
    const auto file = dir.write("a.ATF", "old");
    // Mode 0640 is not what a new file usually gets, so a replacement made with default
    // permissions would be noticed.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    std::string error;
    ASSERT_TRUE(writeFileAtomically(file, std::string_view("new bytes"), error)) << error;
    EXPECT_EQ(contentOf(file), "new bytes");
    EXPECT_EQ(fs::status(file).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The target is the one name left: whatever the save wrote beside it is gone.
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"a.ATF"});
}

// The refusal expected in the sticky folder test calls this user "nobody", so the machine must
// know the id under that name.
constexpr uid_t Nobody = 65534;

// Saves `bytes` to `target` as user `uid` (and group `uid`) in a child process; true when the
// save reported success.
bool saveAs(uid_t uid, const fs::path& target, std::string_view bytes) {
    // The user id is changed in a child process, since a process that has given up root cannot
    // take it back and the later cases need it.
    const pid_t child = ::fork();
    if (child == 0) {
        // The group goes first: once the user id is no longer root's, the process may not change
        // its group. Exit code 2 keeps this apart from a failed save, which is 1.
        if (::setgid(uid) != 0 || ::setuid(uid) != 0) ::_exit(2);
        // The child leaves by _exit, which runs no exit handlers and flushes no stream buffers
        // copied from the parent.
        std::string error;
        ::_exit(writeFileAtomically(target, bytes, error) ? 0 : 1);
    }
    int status = 0;
    // True needs a fork that worked, a child that ended by itself and exit code 0; a child killed
    // by a signal counts as a failed save.
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// A save keeps what the file is: its owner, group and mode, and every name it has. Where a new
// file cannot take its place with all of that, the file is written in place.
TEST(write_file_atomically, keeps_owner_group_mode_and_hard_links) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs a second user: run as root";
    struct Case {
        std::string_view name;
        uid_t saver, fileOwner, folderOwner;
        fs::perms fileMode, folderMode;
        bool secondLink;
    };
    const auto rw = fs::perms::owner_read | fs::perms::owner_write;
    const auto all = fs::perms::all;
    const auto shared = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec;
    // In the first row a new file can take the old one's place once it is given to its owner with
    // mode 0640. The others cannot be done that way: a new file would part the two hard links, the
    // folder admits no new file, or an ordinary user cannot give a new file to root. There the old
    // file itself has to be written.
    const Case cases[] = {
        {"root resaves another user's 0640 file", 0, Nobody, 0, rw | fs::perms::group_read, shared,
         false},
        {"a file with a second hard link", 0, 0, 0, rw, shared, true},
        {"a writable file in a folder the user cannot write", Nobody, Nobody, 0, rw, shared, false},
        {"another user's file the user may write", Nobody, 0, Nobody, all, shared, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        // The other user must be able to pass through this folder to reach the file inside.
        fs::permissions(dir.path(), shared);
        const auto folder = dir.path() / "folder";
        fs::create_directory(folder);
        const auto file = dir.write("folder/a.ATF", "old content");
        const auto link = folder / "b.ATF";
        if (c.secondLink) fs::create_hard_link(file, link);
        // Owners and modes are set after the file and its second link are made, as root makes
        // those whatever the case gives the folder. The group gets the same id as the owner.
        ASSERT_EQ(::chown(file.c_str(), c.fileOwner, c.fileOwner), 0);
        ASSERT_EQ(::chown(folder.c_str(), c.folderOwner, c.folderOwner), 0);
        fs::permissions(file, c.fileMode);
        fs::permissions(folder, c.folderMode);
        struct stat before {};
        ASSERT_EQ(::stat(file.c_str(), &before), 0);

        EXPECT_TRUE(saveAs(c.saver, file, "new"));
        EXPECT_EQ(contentOf(file), "new");
        if (c.secondLink) {
            EXPECT_EQ(contentOf(link), "new") << "the other name sees the save";
        }
        struct stat after {};
        ASSERT_EQ(::stat(file.c_str(), &after), 0);
        EXPECT_EQ(after.st_uid, c.fileOwner);
        EXPECT_EQ(after.st_gid, c.fileOwner);
        // The mask drops the file type and keeps the permission bits with set-user-id,
        // set-group-id and sticky.
        EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
        // A new file put under one of two names would have a link count of 1, where the old one
        // had 2.
        EXPECT_EQ(after.st_nlink, before.st_nlink);
        EXPECT_EQ(namesIn(folder).size(), c.secondLink ? 2u : 1u) << "no temporary file left";
    }
}

TEST(write_file_atomically, follows_symbolic_links_and_keeps_them) {
    test::TempDir dir;
    fs::create_directory(dir.path() / "sub");
    const auto real = dir.write("sub/real.ATF", "old");
    fs::create_symlink("sub/real.ATF", dir.path() / "first"); // relative to the link's folder
    fs::create_symlink(dir.path() / "first", dir.path() / "second"); // a chain, absolute
    fs::create_symlink("sub/new.ATF", dir.path() / "dangling");
    std::string error;
    // The path leads from "second" to "first" to sub/real.ATF. The new bytes must arrive at the
    // end of the chain, and both links must keep their text, the relative one included.
    ASSERT_TRUE(writeFileAtomically(dir.path() / "second", std::string_view("via links"), error))
        << error;
    EXPECT_EQ(contentOf(real), "via links");
    EXPECT_EQ(fs::read_symlink(dir.path() / "first"), "sub/real.ATF");
    EXPECT_EQ(fs::read_symlink(dir.path() / "second"), dir.path() / "first");

    // A link to a missing file is no error: the file is made where the link points, in "sub", and
    // the link stays.
    ASSERT_TRUE(writeFileAtomically(dir.path() / "dangling", std::string_view("made"), error))
        << error;
    // symlink_status looks at the link itself; status would follow it and report a regular file.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir.path() / "dangling")));
    EXPECT_EQ(contentOf(dir.path() / "sub/new.ATF"), "made");
    EXPECT_EQ(namesIn(dir.path() / "sub"), (std::vector<std::string>{"new.ATF", "real.ATF"}));
}

// Makes the symbolic link `link` to `target` as user `uid` in a child process, as another
// user of the machine would plant it.
bool plantLink(uid_t uid, const fs::path& target, const fs::path& link) {
    // The child makes the link under the other user id, so the link belongs to that user. The
    // target need not be accessible to them, because symlink stores its text without looking at
    // it.
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(uid) != 0 || ::setuid(uid) != 0) ::_exit(2);
        ::_exit(::symlink(target.c_str(), link.c_str()) == 0 ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// In a sticky folder anyone may add a name, so a link there is followed only when this user or
// the folder's owner made it; elsewhere only those who may write the folder could have.
TEST(write_file_atomically, follows_a_link_in_a_sticky_folder_only_of_this_user_or_its_owner) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs a second user: run as root";
    struct Case {
        std::string_view name;
        uid_t folderOwner;
        fs::perms folderMode;
        uid_t linkOwner;
        bool chain; // the link leads to a second link, of `linkOwner`; the first is root's
        bool followed;
    };
    // Both modes let everybody add names; the sticky bit is the one difference, so the rows for
    // the two kinds of folder test that bit.
    const auto sticky = fs::perms::all | fs::perms::sticky_bit;
    const auto open = fs::perms::all;
    const Case cases[] = {
        {"this user's link", 0, sticky, 0, false, true},
        {"the folder owner's link", Nobody, sticky, Nobody, false, true},
        {"another user's link in a sticky folder", 0, sticky, Nobody, false, false},
        {"another user's link in a folder that is not sticky", 0, open, Nobody, false, true},
        {"a chain whose second link is another user's", 0, sticky, Nobody, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        // The file is root's and so is the saving process, so file permissions would not stop the
        // write. Whether the content changes depends on the decision about the link.
        const auto secret = dir.write("secret.conf", "root's settings");
        const auto shared = dir.path() / "shared";
        fs::create_directory(shared);
        ASSERT_EQ(::chown(shared.c_str(), c.folderOwner, c.folderOwner), 0);
        fs::permissions(shared, c.folderMode);
        const auto out = shared / "out.html";
        // In the chain case "out.html" is root's own link to "second", and "second" is the other
        // user's link to the settings. Checking the first link alone would let the save through.
        const auto planted = c.chain ? shared / "second" : out;
        ASSERT_TRUE(plantLink(c.linkOwner, secret, planted));
        if (c.chain) fs::create_symlink("second", out);

        std::string checked, written;
        // The check runs before the save and must come to the same result with the same words, so
        // that a caller who asks first is not surprised later.
        const bool writable = checkWritable(out, checked);
        const bool saved = writeFileAtomically(out, std::string_view("page"), written);
        EXPECT_EQ(writable, c.followed) << checked;
        EXPECT_EQ(saved, c.followed) << written;
        EXPECT_EQ(contentOf(secret), c.followed ? "page" : "root's settings");
        // The link stays in both outcomes: a refusal does not put a regular file in its place
        // either.
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(out)));
        if (!c.followed) {
            // The message names the link that was refused, which in the chain case is "second" and
            // not the path the caller gave.
            const std::string refusal = planted.string() +
                                        " is a symbolic link of user nobody in the shared folder " +
                                        shared.string() + "; it is not followed";
            EXPECT_EQ(written, refusal);
            EXPECT_EQ(checked, refusal);
        }
    }
}

// A record the program keeps for itself is never read or written through a link put in its
// place: the link is replaced, and what it names stays as it was.
TEST(write_own_file, replaces_a_link_at_its_name_and_never_writes_through_it) {
    test::TempDir dir;
    const auto secret = dir.write("secret.conf", "keep");
    const auto record = dir.path() / ".COM1.terminal";
    fs::create_symlink(secret, record);
    std::string bytes, error;
    // Reading refuses the link itself, though its target exists and could be read; the error is
    // the system's text for too many links.
    EXPECT_FALSE(readOwnFile(record, 100, bytes, error));
    EXPECT_EQ(error, "Too many levels of symbolic links");
    EXPECT_EQ(bytes, "");

    ASSERT_TRUE(writeOwnFile(record, std::string_view("record"), error)) << error;
    // The name now holds a regular file, and the next check shows that the file the link named
    // still has its old content.
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(record)));
    EXPECT_EQ(contentOf(record), "record");
    EXPECT_EQ(contentOf(secret), "keep");
    // Writing over the regular file works as well, and the read refused at first succeeds now that
    // no link is in the way.
    ASSERT_TRUE(writeOwnFile(record, std::string_view("again"), error)) << error;
    ASSERT_TRUE(readOwnFile(record, 100, bytes, error)) << error;
    EXPECT_EQ(bytes, "again");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{".COM1.terminal", "secret.conf"}));
}

// Temporary files that killed saves left go at the next save in their folder: only this
// program's names, of this user, untouched for an hour; never a kept copy of old content.
TEST(write_file_atomically, removes_stale_temporary_files_of_killed_saves) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs a second user: run as root";
    struct Case {
        std::string_view name;
        std::string file;
        uid_t owner;
        int ageMinutes;
        bool removed;
    };
    // The first row meets every condition for removal, being 61 minutes old. Each other row misses
    // one: its age of 5 minutes, its owner, or the form of its name. The kept ones of 120 minutes
    // are well past the hour, so it is not their age that saves them.
    const Case cases[] = {
        {"a stale temporary file", ".atf-k2x9a0qe", 0, 61, true},
        {"one that a save may still be writing", ".atf-q81mz0aa", 0, 5, false},
        {"another user's", ".atf-7hs0a1bc", Nobody, 120, false},
        {"a kept copy of old content", ".atf-copy-a1b2c3d4", 0, 120, false},
        {"a name of another program", ".atf-short", 0, 120, false},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        const auto file = dir.write(c.file, "left over");
        ASSERT_EQ(::chown(file.c_str(), c.owner, c.owner), 0);
        // The time is set after the writing, which would have made the file new again.
        fs::last_write_time(file,
                            fs::file_time_type::clock::now() - std::chrono::minutes(c.ageMinutes));
    }
    std::string error;
    // One save of another file in the folder does the clearing; the files are checked after it,
    // all at once.
    ASSERT_TRUE(writeFileAtomically(dir.path() / "a.ATF", std::string_view("new"), error)) << error;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fs::exists(dir.path() / c.file), !c.removed);
    }
}

TEST(write_file_atomically, refuses_a_target_that_is_no_writable_regular_file) {
    test::TempDir dir;
    test::FifoFeeder fifo(dir.path() / "fifo", "");
    ASSERT_TRUE(fifo.made());
    fs::create_directory(dir.path() / "folder");
    const auto readOnly = dir.write("read-only.ATF", "keep");
    // No one has write permission here, its owner included. The refusal must come from the mode
    // bits, since root could open the file for writing regardless, and a rename over it would ask
    // about the folder's permissions alone.
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read);
    fs::create_symlink("fifo", dir.path() / "to-fifo");
    fs::create_symlink("loop", dir.path() / "loop");
    // As /dev/stdout into a pipe: a link whose text ("pipe:[N]") names no path.
    int pipeEnds[2];
    // Both ends stay open until the checks are over, as the link under /proc/self/fd exists as
    // long as its descriptor does.
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const fs::path pipeLink = "/proc/self/fd/" + std::to_string(pipeEnds[1]);
    struct Case {
        std::string_view name;
        fs::path target;
        std::string_view error;
    };
    const Case cases[] = {
        {"FIFO", fifo.path(), "not a regular file"},
        {"link to a FIFO", dir.path() / "to-fifo", "not a regular file"},
        {"folder", dir.path() / "folder", "Is a directory"},
        {"read-only file", readOnly, "the file is read-only"},
        {"link to itself", dir.path() / "loop", "Too many levels of symbolic links"},
        {"link to a pipe", pipeLink, "not a regular file"},
    };
    const auto before = namesIn(dir.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(writeFileAtomically(c.target, std::string_view("x"), error));
        EXPECT_EQ(error, c.error);
    }
    // Refused saves leave the same names as before: no temporary file was added and nothing was
    // removed. The checks after it show that the FIFO, the link to it and the read-only file were
    // not replaced.
    EXPECT_EQ(namesIn(dir.path()), before);
    EXPECT_TRUE(fs::is_fifo(fifo.path()));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir.path() / "to-fifo")));
    EXPECT_EQ(contentOf(readOnly), "keep");
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
}

TEST(write_file_atomically, fits_beside_the_longest_name_the_file_system_allows) {
    test::TempDir dir;
    // A name may have 255 bytes on common Linux file systems. A temporary name made by lengthening
    // the target's name would not fit at 255, where one more character is too many, so the
    // temporary name has to be independent of that length.
    for (const std::size_t length : {std::size_t{242}, std::size_t{251}, std::size_t{255}}) {
        SCOPED_TRACE(length);
        const auto target = dir.path() / std::string(length, 'n');
        std::string error;
        ASSERT_TRUE(writeFileAtomically(target, std::string_view("long"), error)) << error;
        EXPECT_EQ(contentOf(target), "long");
        // Each target is removed again, so whatever is in the folder at the end was left over by a
        // save.
        fs::remove(target);
    }
    EXPECT_TRUE(namesIn(dir.path()).empty());
}

TEST(replace_symlink, makes_or_replaces_a_link_even_at_the_longest_name) {
    test::TempDir dir;
    const auto link = dir.path() / std::string(255, 'l');
    std::string error;
    // The first call finds nothing at the name and makes the link, the second replaces it. The
    // devices need not exist, because a link stores its target as text and read_symlink returns
    // that text.
    ASSERT_TRUE(replaceSymlink(link, "/dev/ttyS0", error)) << error;
    EXPECT_EQ(fs::read_symlink(link), "/dev/ttyS0");
    ASSERT_TRUE(replaceSymlink(link, "/dev/pts/7", error)) << error;
    EXPECT_EQ(fs::read_symlink(link), "/dev/pts/7");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{link.filename().string()}));
}

TEST(replace_symlink, leaves_anything_but_a_link_as_it_was) {
    test::TempDir dir;
    const auto file = dir.write("COM1", "keep");
    fs::create_directory(dir.path() / "COM2");
    // A file and a folder stand for what may already have the name. Both are refused with their
    // path in the message, and the checks after the loop show them unchanged with nothing new
    // beside them.
    for (const fs::path& taken : {file, dir.path() / "COM2"}) {
        SCOPED_TRACE(taken.string());
        std::string error;
        EXPECT_FALSE(replaceSymlink(taken, "/dev/ttyS0", error));
        EXPECT_EQ(error, taken.string() + " exists and is not a symbolic link");
    }
    EXPECT_EQ(contentOf(file), "keep");
    EXPECT_TRUE(fs::is_directory(dir.path() / "COM2"));
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"COM1", "COM2"}));

    std::string error;
    // The folder of the link does not exist, so the link cannot be made at all. The test looks for
    // the fixed part of the message and leaves the rest open.
    EXPECT_FALSE(replaceSymlink(dir.path() / "missing/COM3", "/dev/ttyS2", error));
    EXPECT_NE(error.find("cannot make the link"), std::string::npos) << error;
}

} // namespace
} // namespace appgen

// Reading the first bytes of a file without ever waiting on one, and replacing a file or a
// symbolic link without ever losing the previous one, nor writing through another user's link.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace appgen {

// At most `limit` bytes from the start of a regular file into `bytes`. The file is opened
// without blocking and checked on the opened descriptor, so a FIFO or a device at the path,
// even one swapped in a moment before, is refused and never waited on. False, with the
// system's reason in `error`, when the file cannot be opened, is not a regular file or cannot
// be read.
[[nodiscard]] bool readRegularFile(const std::filesystem::path& path, std::size_t limit,
                                   std::string& bytes, std::string& error);

// What a regular file held when it was read: its size and modification time as the system gave
// them on the opened file, and a hash of the bytes read. Two stamps of one file, taken with the
// same limit, tell whether it was written in between.
struct FileStamp {
    bool exists = false; // false: there was no regular file to read
    std::uint64_t size = 0;
    std::int64_t modified = 0; // nanoseconds since the file system's epoch
    std::uint64_t hashed = 0;  // how many bytes from the start the hash covers
    std::uint64_t hash = 0;

    // Whether both hold the same bytes: the same size and hash, and where the hash covers
    // only the start, the same modification time too. A file written again with its own
    // bytes, or only touched, counts as the same.
    [[nodiscard]] bool sameContent(const FileStamp& other) const;
};

// As readRegularFile, and `stamp` describes the file as it was read (exists only on success).
[[nodiscard]] bool readRegularFile(const std::filesystem::path& path, std::size_t limit,
                                   std::string& bytes, std::string& error, FileStamp& stamp);

// The stamp of the file at `path` now, its first `limit` bytes hashed; a file that cannot be
// read as a regular file (missing among others) gives a stamp that does not exist.
[[nodiscard]] FileStamp fileStamp(const std::filesystem::path& path, std::size_t limit);

// As readRegularFile, for readers that treat every failure alike: such a file gives no bytes.
[[nodiscard]] std::string readFilePrefix(const std::filesystem::path& path, std::size_t limit);

// As readRegularFile, for a file this program made for itself (a record beside a link): a
// symbolic link at the path is refused, never followed.
[[nodiscard]] bool readOwnFile(const std::filesystem::path& path, std::size_t limit,
                               std::string& bytes, std::string& error);

// What a save that failed left at its target.
enum class SaveState {
    Unchanged,   // as it was, or still missing
    Restored,    // written in place, then given its old bytes back
    Unconfirmed, // holds the new bytes, but the disk did not confirm them
    Damaged,     // its old bytes could not surely be put back; they are kept in a copy
};

struct SaveFailure {
    std::string reason; // the system's reason, or why the save was refused
    SaveState state = SaveState::Unchanged;
    std::filesystem::path copy; // Damaged: the file that keeps the old bytes
};

// The sentence that tells the user what a failed save left, such as "Any file of that name is
// unchanged."
[[nodiscard]] std::string describeSaveState(const SaveFailure& failure);

// The bytes go to a new file beside the target (unnamed until it is complete, where the system
// allows), are flushed to the disk, and the new file is renamed over the target with the old
// file's owner, group and mode; on any failure the target is left as it was. Where a new file
// cannot take the old one's place keeping all of that (the file has several hard links, its
// owner or group cannot be given by this process, or the folder is not writable), the file is
// written in place instead, as editors do: a whole copy of the old bytes is kept first (beside
// it, or where that fails in `spareFolder` or the system's temporary folder, readable only by
// this user) and the space is claimed, so a full disk changes
// nothing and any later failure puts the old bytes back; the copy goes once the save is done.
// Symbolic links are followed, the file they name is written and the links stay; but not a
// link in a sticky folder (such as /tmp) whose owner is neither this user nor the folder's
// owner: another user may have planted it there. A target that exists and is not a regular
// file, or that the user may not write, is refused. Temporary files of this program that a
// killed save left in the folder an hour ago or longer go at the next save there. Returns
// true on success; otherwise false, with what the target holds now in `failure`.
[[nodiscard]] bool writeFileAtomically(const std::filesystem::path& target,
                                       std::span<const char> bytes, SaveFailure& failure,
                                       const std::filesystem::path& spareFolder = {});
// As above, with the reason and, unless the target is unchanged, describeSaveState in `error`.
[[nodiscard]] bool writeFileAtomically(const std::filesystem::path& target,
                                       std::span<const char> bytes, std::string& error);

// Writes a file this program makes for itself (a record beside a link): a new file, made
// exclusively and never through a link, is renamed over `path`, so whatever was at that name,
// a symbolic link included, is replaced and never written through. False, with the reason in
// `error`, on failure; then `path` is as it was.
[[nodiscard]] bool writeOwnFile(const std::filesystem::path& path, std::span<const char> bytes,
                                std::string& error);

// Whether writeFileAtomically could write `target` now, checked without writing anything:
// false, with the reason it would give in `error`, when the target is no regular file, is
// read-only, is reached by a link that would not be followed, or neither it nor its folder may
// be written (the folder missing included).
[[nodiscard]] bool checkWritable(const std::filesystem::path& target, std::string& error);

// Makes `link` a symbolic link to `target`: the new link is made beside it under a short
// temporary name and renamed over it, so an old link is replaced at once and the name never
// goes missing. Anything at `link` other than a symbolic link is refused. False, with the
// reason in `error`, on failure.
[[nodiscard]] bool replaceSymlink(const std::filesystem::path& link,
                                  const std::filesystem::path& target, std::string& error);

} // namespace appgen

/*
 * Serves preferences from memory and writes them back to disk after each change. Setters check
 * their input, make sure Load has run, change values_ and call Save, which writes a temporary
 * file, turns the current main file into the backup, and renames the temporary file over the main
 * one. Load reads the main file, or the backup when that fails, and moves unreadable files to a
 * name of their own. A file that could not be moved is remembered in pendingAside_, and Save
 * writes nothing until that is settled.
 */
#include "engine/prefs/FilePlayerPrefs.h"

#include "engine/core/ArgumentOutOfRangeError.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefsFileFormat.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <system_error>

namespace Tamberlo::Engine {

namespace {

// Enough for a few crashed runs that reused a process id; beyond that something else is wrong.
constexpr int kMaxNameAttempts = 1000;

// Returns false so that a caller can report and leave in one statement. The code is a parameter
// because clean-up calls made before reporting may overwrite errno.
bool Fail(std::string& error, const std::string& what, int code) {
    error = what + ": " + std::strerror(code);
    return false;
}

// Errors by which link() says the file system has no hard links (FAT, some network shares).
bool LinkUnsupported(int code) {
    // EMLINK means this one file has reached its link limit; the callers' fallbacks, a rename or a
    // copy, serve that case as well.
    return code == EPERM || code == EOPNOTSUPP || code == EMLINK || code == ENOSYS;
}

// Returns 0, ENOENT, or another errno with reason saying what went wrong. A FIFO or device under the
// file's name must not block or flood the read, hence O_NONBLOCK and the type check.
int ReadBytes(const std::string& path, std::string& bytes, std::string& reason) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int code = errno;
        reason = std::string("opening it failed: ") + std::strerror(code);
        return code;
    }
    const std::string tooLarge =
        "it is larger than " + std::to_string(PrefsFileFormat::kMaxFileBytes) + " bytes";
    struct stat info {};
    int code = 0;
    if (::fstat(fd, &info) != 0) {
        code = errno;
        reason = std::string("examining it failed: ") + std::strerror(code);
    } else if (!S_ISREG(info.st_mode)) {
        code = EINVAL;
        reason = "it is not a regular file";
    } else if (static_cast<std::uintmax_t>(info.st_size) > PrefsFileFormat::kMaxFileBytes) {
        // Checking the size first avoids reading a huge file at all; a file of exactly
        // kMaxFileBytes is still accepted.
        code = EFBIG;
        reason = tooLarge;
    } else {
        bytes.clear();
        std::array<char, 16384> chunk{};
        while (true) {
            const ssize_t got = ::read(fd, chunk.data(), chunk.size());
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                code = errno;
                reason = std::string("reading it failed: ") + std::strerror(code);
                break;
            }
            if (got == 0)
                break;
            bytes.append(chunk.data(), static_cast<std::size_t>(got));
            // The file may grow after fstat, so the limit is checked again here, which keeps the
            // excess in memory to one chunk at most.
            if (bytes.size() > PrefsFileFormat::kMaxFileBytes) {
                code = EFBIG;
                reason = tooLarge;
                break;
            }
        }
    }
    ::close(fd);
    return code;
}

// Missing is kept apart from Bad because a missing file is normal on a first run, while a bad one
// must be preserved and reported.
enum class FileState { Good, Missing, Bad };

// Only ENOENT counts as Missing. Any other failure, such as a denied open or an oversized file, is
// Bad, and Load then moves the file aside. Callers use values just on Good, so whatever a failed
// read leaves there is dropped.
FileState ReadPrefsFile(const std::string& path, MemoryPlayerPrefs& values, std::string& reason) {
    std::string bytes;
    const int code = ReadBytes(path, bytes, reason);
    if (code == ENOENT)
        return FileState::Missing;
    if (code != 0)
        return FileState::Bad;
    return PrefsFileFormat::Read(bytes, values, reason) ? FileState::Good : FileState::Bad;
}

bool RenameFile(const std::string& from, const std::string& to, std::string& error) {
    if (::rename(from.c_str(), to.c_str()) == 0)
        return true;
    return Fail(error, "renaming '" + from + "' to '" + to + "'", errno);
}

// A rename changes the folder's entries, so the folder itself has to be synced before the new name
// can be relied on after a power loss.
bool SyncFolder(const std::string& folder, std::string& error) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return Fail(error, "opening the folder '" + folder + "'", errno);
    // Some file systems cannot sync a folder and say so with EINVAL; their renames are as durable as
    // they get.
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    // Taken before close, which may change errno; it is used just when the sync failed.
    const int code = errno;
    ::close(fd);
    return synced || Fail(error, "syncing the folder '" + folder + "'", code);
}

// The stamp has a resolution of one second, so two files kept within the same second get the same
// text and KeepAside has to number them.
std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    std::array<char, 32> text{};
    const std::size_t length = std::strftime(text.data(), text.size(), "%Y%m%dT%H%M%SZ", &utc);
    return std::string(text.data(), length);
}

// Moves path to a fresh "<path>.corrupt-<stamp>[-n]" name. link() fails on an existing name, so an
// earlier kept file is never replaced, even by another process choosing the same name.
bool KeepAside(const std::string& path, std::string& kept, std::string& error) {
    const std::string stamp = UtcStamp();
    // The first try has no number, so the names run "<stamp>", "<stamp>-2", "<stamp>-3" and so on.
    for (int n = 1; n <= kMaxNameAttempts; ++n) {
        kept = path + ".corrupt-" + stamp;
        if (n > 1)
            kept += "-" + std::to_string(n);
        // Linking and then unlinking means the content has a name at every moment. If the old name
        // cannot be removed, the new one is taken away again and the file stays where it was.
        if (::link(path.c_str(), kept.c_str()) == 0) {
            if (::unlink(path.c_str()) == 0)
                return true;
            const int code = errno;
            ::unlink(kept.c_str());
            return Fail(error, "removing '" + path + "'", code);
        }
        const int code = errno;
        if (code == EEXIST)
            continue;
        if (!LinkUnsupported(code))
            return Fail(error, "linking '" + path + "' to '" + kept + "'", code);
        // Without hard links the move is a rename, which would replace an existing file, so the
        // name is looked up first. lstat also counts a dangling symbolic link as taken.
        struct stat info {};
        if (::lstat(kept.c_str(), &info) == 0)
            continue;
        if (errno != ENOENT)
            return Fail(error, "examining '" + kept + "'", errno);
        return RenameFile(path, kept, error);
    }
    return Fail(error, "finding a free name beside '" + path + "'", EEXIST);
}

// substr stops at the end of text, so a text shorter than the prefix compares unequal and needs no
// length check.
bool HasPrefix(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

FilePlayerPrefs::FilePlayerPrefs(std::filesystem::path folder, std::string fileName)
    : folder_(folder.string()), fileName_(std::move(fileName)) {
    // The name must be a single path component: a slash would lead out of the folder, and a NUL
    // would cut the path short in the system calls.
    if (fileName_.empty() || fileName_ == "." || fileName_ == ".." ||
        fileName_.find('/') != std::string::npos || fileName_.find('\0') != std::string::npos) {
        throw ArgumentOutOfRangeError("fileName");
    }
    while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
    // Without this an empty folder would give "/" + fileName, a file in the root instead of the
    // current directory.
    if (folder_.empty()) {
        folder_ = ".";
    }
    mainPath_ = folder_ == "/" ? "/" + fileName_ : folder_ + "/" + fileName_;
    backupPath_ = mainPath_ + ".bak";
    tempPrefix_ = mainPath_ + ".tmp-";
}

// Replaces what is in memory, including values that a failed Save left unsaved. It writes no
// preference file itself: after a restore from the backup, the main file comes back with the next
// Save.
void FilePlayerPrefs::Load() {
    loaded_ = true;
    unsaved_ = false;
    pendingAside_.clear();
    RemoveLeftoverTempFiles();

    std::string reason;
    MemoryPlayerPrefs fromMain;
    const FileState main = ReadPrefsFile(mainPath_, fromMain, reason);
    if (main == FileState::Good) {
        values_ = std::move(fromMain);
        return;
    }

    std::string message;
    // Picks the joining words of the message. pendingAside_ was emptied above, so an entry now can
    // only be the main file that could not be moved.
    bool mainKept = true;
    if (main == FileState::Bad) {
        message = "Preference file '" + mainPath_ + "' could not be read (" + reason + "); " +
                  KeepAsideAndDescribe(mainPath_);
        mainKept = pendingAside_.empty();
    }

    std::string backupReason;
    MemoryPlayerPrefs fromBackup;
    const FileState backup = ReadPrefsFile(backupPath_, fromBackup, backupReason);
    values_ = backup == FileState::Good ? std::move(fromBackup) : MemoryPlayerPrefs{};

    const std::string joiner = mainKept ? " and " : "; ";
    if (main == FileState::Bad) {
        switch (backup) {
            case FileState::Good:
                message += joiner + "restored the backup '" + backupPath_ + "'";
                break;
            case FileState::Missing:
                message += joiner + "started from the defaults (there is no backup)";
                break;
            case FileState::Bad:
                message += "; its backup '" + backupPath_ + "' could not be read either (" + backupReason +
                           "); " + KeepAsideAndDescribe(backupPath_) + "; started from the defaults";
                break;
        }
    } else {
        switch (backup) {
            case FileState::Good:
                message = "Preference file '" + mainPath_ + "' is missing; restored the backup '" +
                          backupPath_ + "'";
                break;
            // Neither file exists, as on a first run, so the defaults apply without a warning.
            case FileState::Missing:
                return;
            case FileState::Bad:
                message = "Preference file '" + mainPath_ + "' is missing and its backup '" + backupPath_ +
                          "' could not be read (" + backupReason + "); " + KeepAsideAndDescribe(backupPath_) +
                          "; started from the defaults";
                break;
        }
    }
    Log::Warning(message);
}

// Besides building the text for the log, this queues a file that could not be moved, which is what
// holds back later saves.
std::string FilePlayerPrefs::KeepAsideAndDescribe(const std::string& path) {
    std::string kept;
    std::string error;
    if (KeepAside(path, kept, error)) {
        // The result is ignored on purpose: the file already has its new name, and a failed sync
        // does not undo that.
        SyncFolder(folder_, error);
        return "kept it as '" + kept + "'";
    }
    pendingAside_.push_back(path);
    return "could not move it aside (" + error + "), so it stays in place and no save replaces it";
}

// A run that ended between creating a temporary file and renaming it leaves one behind. The prefix
// covers the copies made for the backup too, since both kinds are named by NextTempPath. Failures
// are passed over because new files skip names that are taken.
void FilePlayerPrefs::RemoveLeftoverTempFiles() const {
    std::error_code ec;
    std::filesystem::directory_iterator it(folder_, ec);
    if (ec)
        return;
    for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            return;
        const std::string name = it->path().filename().string();
        if (!HasPrefix(name, fileName_ + ".tmp-"))
            continue;
        const std::string path = it->path().string();
        if (::unlink(path.c_str()) == 0)
            Log::Info("Removed the leftover temporary file '" + path + "'");
    }
}

void FilePlayerPrefs::EnsureLoaded() {
    if (!loaded_)
        Load();
}

// The setters call this before EnsureLoaded, so a refused key touches neither the values nor the
// disk.
bool FilePlayerPrefs::AcceptsKey(std::string_view key) const {
    if (PrefsFileFormat::IsValidUtf8(key))
        return true;
    Log::Error("A preference key that is not valid UTF-8 was refused: the file '" + mainPath_ +
               "' cannot store it");
    return false;
}

// The getters read memory and do not trigger Load, so Load must have run before stored values can
// be seen.
std::int32_t FilePlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) const {
    return values_.GetInt(key, defaultValue);
}

// Saves even when the value is the same as before, so each accepted call costs a full write with
// its syncs.
void FilePlayerPrefs::SetInt(std::string_view key, std::int32_t value) {
    if (!AcceptsKey(key))
        return;
    EnsureLoaded();
    values_.SetInt(key, value);
    Save();
}

std::string FilePlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) const {
    return values_.GetString(key, defaultValue);
}

void FilePlayerPrefs::SetString(std::string_view key, std::string_view value) {
    if (!AcceptsKey(key))
        return;
    if (!PrefsFileFormat::IsValidUtf8(value)) {
        Log::Error("Preference '" + std::string(key) +
                   "' was not changed: its value is not valid UTF-8, which the file '" + mainPath_ +
                   "' cannot store");
        return;
    }
    EnsureLoaded();
    values_.SetString(key, value);
    Save();
}

bool FilePlayerPrefs::HasKey(std::string_view key) const {
    return values_.HasKey(key);
}

void FilePlayerPrefs::DeleteKey(std::string_view key) {
    EnsureLoaded();
    // Deleting an absent key normally costs no write, but after a failed Save it goes on, which
    // gives the unsaved values another try.
    if (!values_.HasKey(key) && !unsaved_)
        return;
    values_.DeleteKey(key);
    Save();
}

void FilePlayerPrefs::DeleteAll() {
    EnsureLoaded();
    if (values_.IsEmpty() && !unsaved_)
        return;
    values_.DeleteAll();
    Save();
}

// The order protects the stored data: the new content is complete and synced before any existing
// name changes, and the main name is replaced in one step by the rename. A run cut short on the
// way therefore finds either the old or the new main file.
void FilePlayerPrefs::Save() {
    // Set before any work, so that each way of failing leaves it true and the next delete call
    // does not return early.
    unsaved_ = true;
    std::string error;
    bool saved = KeepPendingFilesAside(error);
    if (saved) {
        PrefsFileFormat::Write(values_, buffer_);
        saved = WriteTempFile(buffer_, tempPath_, error);
        // The backup comes first because the rename drops the old content from the main name. If
        // either step fails, the temporary file is removed and the main file still holds the old
        // values.
        if (saved && !(BackUpMainFile(error) && RenameFile(tempPath_, mainPath_, error))) {
            ::unlink(tempPath_.c_str());
            saved = false;
        }
        saved = saved && SyncFolder(folder_, error);
    }
    if (!saved) {
        Log::Error("Could not save the preference file '" + mainPath_ + "' (" + error +
                   "); the values stay in memory and the next change saves them again");
        return;
    }
    unsaved_ = false;
}

// Retries the moves that failed during Load. Without it Save would rename over an unreadable main
// file or backup and lose its content.
bool FilePlayerPrefs::KeepPendingFilesAside(std::string& error) {
    while (!pendingAside_.empty()) {
        const std::string path = pendingAside_.back();
        struct stat info {};
        // Someone else has removed or moved the file meanwhile, so nothing is left to protect.
        if (::lstat(path.c_str(), &info) != 0 && errno == ENOENT) {
            pendingAside_.pop_back();
            continue;
        }
        std::string kept;
        if (!KeepAside(path, kept, error)) {
            error = "the unreadable file '" + path + "' must be kept aside first, but " + error;
            return false;
        }
        Log::Warning("Kept the unreadable preference file '" + path + "' as '" + kept + "'");
        pendingAside_.pop_back();
    }
    return true;
}

// Builds "<main>.tmp-<pid>-<n>"; process 4321 at sequence 7 gives ".tmp-4321-7" and then
// ".tmp-4321-8". The process id separates running programs, and the counter gives each retry a new
// name.
void FilePlayerPrefs::NextTempPath(std::string& path) {
    std::array<char, 24> digits{};
    path.assign(tempPrefix_);
    auto end = std::to_chars(digits.data(), digits.data() + digits.size(), static_cast<long>(::getpid())).ptr;
    path.append(digits.data(), end);
    path.push_back('-');
    end = std::to_chars(digits.data(), digits.data() + digits.size(), tempSequence_++).ptr;
    path.append(digits.data(), end);
}

// On success path names a closed, synced file that the caller must rename or remove; on failure
// the file has been unlinked.
bool FilePlayerPrefs::WriteTempFile(std::string_view bytes, std::string& path, std::string& error) {
    int fd = -1;
    for (int attempt = 0; attempt < kMaxNameAttempts && fd < 0; ++attempt) {
        NextTempPath(path);
        // O_EXCL refuses an existing name, so a leftover file is never written into; EEXIST leads
        // to the next name.
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return Fail(error, "creating '" + path + "'", errno);

    const auto abandon = [&](const char* what, int code) {
        ::close(fd);
        ::unlink(path.c_str());
        return Fail(error, what + (" '" + path + "'"), code);
    };
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may take less than asked: if 4096 of 10000 bytes go out, the next call starts at
        // 4096 with 5904 left.
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote < 0)
            return abandon("writing", errno);
        done += static_cast<std::size_t>(wrote);
    }
    // Without this sync the rename could reach the disk before the data, leaving an empty or
    // partial main file after a power loss.
    if (::fsync(fd) != 0)
        return abandon("syncing", errno);
    // Some file systems report a write error as late as close. abandon is not used here because it
    // would close the descriptor a second time.
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(path.c_str());
        return Fail(error, "closing '" + path + "'", code);
    }
    return true;
}

// Gives the current main file a second, temporary name and renames that over the old backup, so
// the backup is replaced in one step and the main file stays in place throughout.
bool FilePlayerPrefs::BackUpMainFile(std::string& error) {
    bool made = false;
    for (int attempt = 0; attempt < kMaxNameAttempts && !made; ++attempt) {
        NextTempPath(backupTempPath_);
        if (::link(mainPath_.c_str(), backupTempPath_.c_str()) == 0) {
            made = true;
            break;
        }
        const int code = errno;
        if (code == EEXIST)
            continue;
        // No main file yet (first save, or it was kept aside as bad): the backup stays as it is.
        if (code == ENOENT)
            return true;
        if (!LinkUnsupported(code)) {
            return Fail(error, "linking '" + mainPath_ + "' to '" + backupTempPath_ + "'", code);
        }
        std::string bytes;
        std::string reason;
        // No hard link can be made, so the content is copied. The read has the same limits as in
        // Load, and a main file that breaks them fails the save rather than being replaced.
        const int readCode = ReadBytes(mainPath_, bytes, reason);
        if (readCode == ENOENT)
            return true;
        if (readCode != 0) {
            error = "copying '" + mainPath_ + "' to the backup: " + reason;
            return false;
        }
        // WriteTempFile picks its own name and stores it in backupTempPath_, so the rename below
        // uses the file really written.
        if (!WriteTempFile(bytes, backupTempPath_, error))
            return false;
        made = true;
    }
    if (!made)
        return Fail(error, "finding a free name beside '" + mainPath_ + "'", EEXIST);
    if (RenameFile(backupTempPath_, backupPath_, error))
        return true;
    ::unlink(backupTempPath_.c_str());
    return false;
}

}  // namespace Tamberlo::Engine

#pragma once

// File layout
// -----------
// One UTF-8 JSON object, written on one line:
//
//     {"format":1,"ints":{"coins":250,"level":3},"strings":{"vehicle":"jeep"}}
//
// "format" is the layout version (1); "ints" maps keys to 32-bit signed integers; "strings" maps
// keys to strings. All three members are required and no other member is allowed, because a member
// this version does not understand would be lost by the next save. A file is bad data when it is
// empty, larger than PrefsFileFormat::kMaxFileBytes, not JSON (a truncated file is not JSON), or of
// the wrong shape: another top-level type, a missing or unknown member, another format version, an
// int that is not a whole number or lies outside [-2^31, 2^31 - 1], a string that is not a string, or
// one key under both kinds. Keys and strings are UTF-8; a Set with bytes that are not UTF-8 is
// refused with an error, since JSON cannot carry them.
//
// Files in the folder (for the default name "prefs.json")
// -------------------------------------------------------
//     prefs.json                          the current values
//     prefs.json.bak                      the values before the latest save
//     prefs.json.tmp-<pid>-<n>            a save in progress; removed by Load() if a crash left it
//     prefs.json.corrupt-<UTC time>[-n]   a bad main file, kept for the player to look at
//                                         (time as 20250131T235959Z)
//     prefs.json.bak.corrupt-<UTC time>[-n]  a bad backup, likewise
//
// A save (every Set, and every DeleteKey/DeleteAll that changes something)
// -----------------------------------------------------------------------
//     1. write every value to a new temporary file (O_EXCL, unique name), fsync it, close it;
//     2. hard-link prefs.json to a second temporary name, rename that over prefs.json.bak;
//     3. rename the first temporary file over prefs.json;
//     4. fsync the folder.
// A failure at any step removes the temporary files, logs one error naming the file and the OS
// reason, and leaves the values in memory; the next save writes them all again. Where the file
// system has no hard links, step 2 copies prefs.json (written and fsynced like step 1) instead.
//
// Why some good file is always on disk
// ------------------------------------
// The invariant: from the first completed save on, prefs.json is a complete good file at every
// instant, and prefs.json.bak, when present, is a complete good file too.
//   - Step 1 touches only a name nobody reads; Load() deletes such leftovers unread.
//   - Step 2 never writes data: link() adds a second name to the inode of the good prefs.json, and
//     rename() swaps prefs.json.bak from one good inode to another in one atomic step (POSIX
//     rename never exposes a missing or partial target). prefs.json itself is untouched.
//   - Step 3 is one atomic rename: prefs.json names either the old inode (good) or the new one,
//     whose bytes were complete and fsynced in step 1 before the rename could happen. The old inode
//     lives on as prefs.json.bak, so the backup holds the state before this save.
//   - Nothing ever writes into an inode that a visible name points at, so no reader can see a
//     half-written file and a killed process leaves at most stray temporary files behind.
// tests/engine/prefs/FilePlayerPrefsCrashTest.cpp kills a writing process at random moments and
// checks this invariant on the files each kill left, then that a load sees the latest acknowledged
// value (or the one save after it) without any warning.
// After a power loss the file system may forget the renames of the last save that was not yet
// fsynced in step 4, but each name then points at an older inode whose data was fsynced when it was
// written, so the invariant still holds; at most the latest save is lost.
// Before the first save there may be no file at all, which is the normal first run. After Load()
// moved a bad prefs.json aside, prefs.json is missing until the next save and prefs.json.bak, when
// good, is the file that holds the values; the first save then skips step 2, so that backup stays.
//
// Load()
// ------
// A missing prefs.json with no backup is the first run: empty values, no message. A missing
// prefs.json with a good backup restores the backup, with a warning. A bad prefs.json
// is moved aside to prefs.json.corrupt-<UTC time> (with -2, -3, ... when that name is taken; an
// existing file is never replaced), then prefs.json.bak is used when it is good and the defaults
// (no values) when it is missing or bad (a bad backup is moved aside in the same way). One warning
// line says what was found, where it was kept and what was used. A bad file that cannot be moved
// (e.g. a read-only folder) stays where it is, and saves are refused until a later save manages to
// move it, so it is never overwritten. A file that cannot be read for another reason than its
// absence (permissions, I/O error) counts as bad.

#include "engine/prefs/MemoryPlayerPrefs.h"
#include "engine/prefs/PlayerPrefs.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Tamberlo::Engine {

/// The persistent preference store: a JSON file in a data folder, saved atomically on every change.
class FilePlayerPrefs final : public PlayerPrefs {
public:
    /// A store for folder/fileName; empty until Load(). A change made before Load() loads first, so
    /// that it never replaces values it has not seen. fileName must be a plain non-empty file name
    /// (ArgumentOutOfRangeError "fileName" otherwise).
    explicit FilePlayerPrefs(std::filesystem::path folder, std::string fileName = "prefs.json");
    FilePlayerPrefs(const FilePlayerPrefs&) = delete;
    FilePlayerPrefs& operator=(const FilePlayerPrefs&) = delete;

    /// Reads the file (or its backup), replacing the values in memory; logs a warning for bad files.
    void Load();

    /// The integer under key, or defaultValue when the key is absent or holds a string.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const override;
    /// Stores an integer and saves.
    void SetInt(std::string_view key, std::int32_t value) override;
    /// The string under key, or defaultValue when the key is absent or holds an integer.
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;
    /// Stores a string and saves; refused with an error when key or value is not valid UTF-8.
    void SetString(std::string_view key, std::string_view value) override;
    /// True when some value is stored under key.
    bool HasKey(std::string_view key) const override;
    /// Removes the key and saves when it was present.
    void DeleteKey(std::string_view key) override;
    /// Removes every key and saves when any was present.
    void DeleteAll() override;

    /// True when the latest change could not be saved (the values are still in memory).
    bool HasUnsavedChanges() const { return unsaved_; }
    /// Path of the main file, e.g. "<folder>/prefs.json".
    const std::string& MainPath() const { return mainPath_; }
    /// Path of the backup, e.g. "<folder>/prefs.json.bak".
    const std::string& BackupPath() const { return backupPath_; }

private:
    void EnsureLoaded();
    bool AcceptsKey(std::string_view key) const;
    void Save();
    bool KeepPendingFilesAside(std::string& error);
    bool WriteTempFile(std::string_view bytes, std::string& path, std::string& error);
    bool BackUpMainFile(std::string& error);
    void NextTempPath(std::string& path);
    void RemoveLeftoverTempFiles() const;
    std::string KeepAsideAndDescribe(const std::string& path);

    std::string folder_;
    std::string fileName_;
    std::string mainPath_;
    std::string backupPath_;
    std::string tempPrefix_;
    MemoryPlayerPrefs values_;
    std::string buffer_;
    std::string tempPath_;
    std::string backupTempPath_;
    std::vector<std::string> pendingAside_;
    std::uint64_t tempSequence_ = 0;
    bool loaded_ = false;
    bool unsaved_ = false;
};

}  // namespace Tamberlo::Engine

/*
 * Drives a file-backed preference store over real temporary folders and checks what ends up on
 * disk, what the store returns and what it logs. A test usually prepares a main file, a backup or
 * both, opens a store on the folder, changes values, and then opens a second store to see what was
 * really saved. Expected file content comes from the format's own writer, so byte comparisons
 * follow the format rather than fixed text. Two parameterized suites cover unreadable main files
 * on load and folders that refuse writes. Log counts add up over a test, so loops that check them
 * per case clear the log before opening the store.
 */
#include "engine/prefs/FilePlayerPrefs.h"

#include "engine/core/ArgumentOutOfRangeError.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefsFileFormat.h"
#include "engine/prefs/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <ostream>

namespace Tamberlo::Engine {
namespace {

namespace fs = std::filesystem;
using Testing::TempFolder;

// Uses the production writer, so a byte comparison checks which values were saved and when, not
// how they are laid out.
std::string FileBytes(const MemoryPlayerPrefs& values) {
    std::string bytes;
    PrefsFileFormat::Write(values, bytes);
    return bytes;
}

// The coin count marks which file a value came from: a store that returns 42 must have read the
// file written with 42. The string key shows that both kinds of value were loaded.
std::string FileWithCoins(std::int32_t coins) {
    MemoryPlayerPrefs values;
    values.SetInt("coins", coins);
    values.SetString("vehicle", "jeep");
    return FileBytes(values);
}

// Loads at once, so that warnings about the files are in the log before a test reads or changes a
// value. Tests of a change made before loading construct the store directly instead.
std::unique_ptr<FilePlayerPrefs> Open(const fs::path& folder) {
    auto prefs = std::make_unique<FilePlayerPrefs>(folder);
    prefs->Load();
    return prefs;
}

// Matches how log messages show a path, so expected messages can be compared as whole text.
std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// Makes a folder refuse new entries. As root, permission bits are not enforced, so the immutable
// attribute stands in; false when neither works here.
bool MakeReadOnly(const fs::path& folder) {
    if (::geteuid() == 0) {
        if (!TempFolder::SetImmutable(folder, true))
            return false;
    } else {
        // Read and execute bits stay, so files inside can still be listed and opened; adding,
        // renaming and removing entries is what fails.
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    }
    // Creates a file for real, because a successful permission or attribute call does not prove
    // that new entries are refused. O_EXCL makes the open succeed only if it creates the probe
    // itself.
    const fs::path probe = folder / "probe";
    if (const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644); fd >= 0) {
        ::close(fd);
        ::unlink(probe.c_str());
        // The probe was created, so the folder is still writable and the caller has to skip its
        // read-only case. The probe is unlinked first to keep it out of later folder listings.
        return false;
    }
    return true;
}

// Must take the same branch as MakeReadOnly: root clears the immutable attribute, another user
// gets the owner bits back.
void MakeWritable(const fs::path& folder) {
    if (::geteuid() == 0) {
        TempFolder::SetImmutable(folder, false);
    } else {
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
    }
}

// The errno a write into a folder made read-only by MakeReadOnly fails with.
int ReadOnlyErrno() {
    // The immutable attribute makes the kernel answer EPERM, while missing write permission gives
    // EACCES.
    return ::geteuid() == 0 ? EPERM : EACCES;
}

class FilePlayerPrefsTest : public ::testing::Test {
protected:
    // The store works in a subfolder, so a test can rename it or put a file in its place while the
    // temporary root stays put.
    fs::path Data() const { return folder.Path() / "data"; }
    std::string Main() const { return (Data() / "prefs.json").string(); }
    std::string Backup() const { return (Data() / "prefs.json.bak").string(); }
    void SetUp() override { fs::create_directory(Data()); }

    TempFolder folder;
    LogCapture log;
};

// Loading an empty folder is not an error and must not create a file. The first change then
// creates the main file alone, since there is no earlier version to back up.
TEST_F(FilePlayerPrefsTest, FirstRunIsQuietAndWritesOnlyOnAChange) {
    auto prefs = Open(Data());
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(TempFolder::Names(Data()).empty());
    EXPECT_FALSE(prefs->HasKey("coins"));

    prefs->SetInt("coins", 5);
    EXPECT_EQ(TempFolder::Names(Data()), std::vector<std::string>{"prefs.json"});
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(prefs->HasUnsavedChanges());
}

TEST_F(FilePlayerPrefsTest, FileNameIsConfigurableAndMustBeAPlainName) {
    FilePlayerPrefs prefs(Data(), "settings.json");
    prefs.Load();
    prefs.SetString("language", "fr");
    EXPECT_EQ(prefs.MainPath(), (Data() / "settings.json").string());
    EXPECT_EQ(TempFolder::Names(Data()), std::vector<std::string>{"settings.json"});
    // The empty name, the two dot entries and a name with a separator do not name a file directly
    // inside the folder, so the constructor has to throw before a store exists.
    for (const char* bad : {"", ".", "..", "sub/prefs.json"}) {
        EXPECT_THROW(FilePlayerPrefs(Data(), bad), ArgumentOutOfRangeError) << "'" << bad << "'";
    }
}

TEST_F(FilePlayerPrefsTest, EachWriteReplacesTheFileAndBacksUpThePreviousOne) {
    auto prefs = Open(Data());
    MemoryPlayerPrefs expected;
    std::optional<std::string> previous;
    // Applies one change to the file store and to an in-memory model, then compares the main file
    // with the model and the backup with the model's previous state. After the second step, for
    // example, the main file holds a=2 and the backup a=1.
    const auto step = [&](const char* what, auto change) {
        SCOPED_TRACE(what);
        change(static_cast<PlayerPrefs&>(*prefs));
        change(static_cast<PlayerPrefs&>(expected));
        EXPECT_EQ(TempFolder::Read(Main()), FileBytes(expected));
        // Before the first step previous is empty, which matches a backup that does not exist yet.
        EXPECT_EQ(TempFolder::Read(Backup()), previous);
        // The temporary file used for writing must be gone once the change returns.
        EXPECT_TRUE(TempFolder::NamesStartingWith(Data(), "prefs.json.tmp-").empty());
        previous = FileBytes(expected);
    };
    step("first int", [](PlayerPrefs& p) { p.SetInt("a", 1); });
    step("same key", [](PlayerPrefs& p) { p.SetInt("a", 2); });
    step("string", [](PlayerPrefs& p) { p.SetString("s", "x"); });
    step("delete", [](PlayerPrefs& p) { p.DeleteKey("a"); });
    step("delete all", [](PlayerPrefs& p) { p.DeleteAll(); });
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
}

TEST_F(FilePlayerPrefsTest, AChangeBeforeLoadKeepsWhatTheFileHeld) {
    TempFolder::Write(Main(), FileWithCoins(42));
    {
        // No Load() here: the first change itself has to bring in the stored values, or saving
        // level=3 would wipe out coins=42.
        FilePlayerPrefs prefs(Data());
        prefs.SetInt("level", 3);
    }
    auto reopened = Open(Data());
    EXPECT_EQ(reopened->GetInt("coins", 0), 42);
    EXPECT_EQ(reopened->GetString("vehicle", ""), "jeep");
    EXPECT_EQ(reopened->GetInt("level", 0), 3);
}

TEST_F(FilePlayerPrefsTest, LeftoverTemporaryFilesAreIgnoredAndRemoved) {
    TempFolder::Write(Main(), FileWithCoins(1));
    // A complete, valid leftover is the harder case: reading it would give 2 coins instead of 1.
    // The next one is cut off in the middle of a key.
    TempFolder::Write(Main() + ".tmp-4242-0", FileWithCoins(2));
    TempFolder::Write(Main() + ".tmp-4242-1", "{\"format\":1,\"ints\":{\"co");
    // Has the same kind of suffix but another base name, so cleanup must leave it alone.
    TempFolder::Write((Data() / "other.json.tmp-1-0").string(), "not ours");

    auto prefs = Open(Data());
    EXPECT_EQ(prefs->GetInt("coins", 0), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
    EXPECT_EQ(TempFolder::Names(Data()), (std::vector<std::string>{"other.json.tmp-1-0", "prefs.json"}));
}

// Refusing bad text at the setter keeps it out of the file, where it would make the whole file
// unreadable on the next load.
TEST_F(FilePlayerPrefsTest, TextThatIsNotUtf8IsRefusedAndTheRestIsStillSaved) {
    auto prefs = Open(Data());
    prefs->SetString("name", "ok");
    // 0xFF cannot occur in UTF-8. The keys below cover a lead byte without its continuation and an
    // encoded surrogate, so values and keys are both checked.
    prefs->SetString("name", "bad \xff byte");
    prefs->SetInt("bad \xc3 key", 1);
    prefs->SetString("bad \xed\xa0\x80 key", "x");
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Preference 'name' was not changed: its value is not valid UTF-8"));
    // A refused value leaves the earlier one in place rather than clearing the key.
    EXPECT_EQ(prefs->GetString("name", ""), "ok");
    EXPECT_FALSE(prefs->HasKey("bad \xc3 key"));
    // An ordinary change after the refusals must still reach the disk, which the reopened store
    // proves.
    prefs->SetInt("coins", 7);

    auto reopened = Open(Data());
    EXPECT_EQ(reopened->GetString("name", ""), "ok");
    EXPECT_EQ(reopened->GetInt("coins", 0), 7);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

// ---- bad files on load ----

struct BadMainFile {
    const char* name;
    std::string bytes;
    // Compared as a prefix, because JSON parser messages go on with details that the tests do not
    // pin down.
    const char* reasonStart;
};

class FilePlayerPrefsBadFileTest : public FilePlayerPrefsTest,
                                   public ::testing::WithParamInterface<BadMainFile> {};

// The numeric value ends up in the folder name, so the three states use backup-0, backup-1 and
// backup-2 and cannot see each other's files.
enum class BackupState { Good, Missing, Bad };

// Runs one kind of bad main file against a good, a missing and a bad backup. In each case the bad
// bytes must survive under a new name, with one warning telling the whole story.
TEST_P(FilePlayerPrefsBadFileTest, IsKeptAsideAndTheBackupOrTheDefaultsAreUsed) {
    const BadMainFile& bad = GetParam();
    const std::string badBackup = "{\"format\":1,\"ints\":{\"coins\":";
    for (const BackupState backup : {BackupState::Good, BackupState::Missing, BackupState::Bad}) {
        const fs::path dir = folder.Path() / ("backup-" + std::to_string(static_cast<int>(backup)));
        SCOPED_TRACE(dir.filename().string());
        fs::create_directory(dir);
        const fs::path main = dir / "prefs.json";
        const fs::path bak = dir / "prefs.json.bak";
        TempFolder::Write(main.string(), bad.bytes);
        if (backup == BackupState::Good)
            TempFolder::Write(bak.string(), FileWithCoins(42));
        if (backup == BackupState::Bad)
            TempFolder::Write(bak.string(), badBackup);
        // The counts below are per backup state, so messages from the previous round must go.
        log.Clear();

        auto prefs = Open(dir);

        const auto keptMain = TempFolder::NamesStartingWith(dir, "prefs.json.corrupt-");
        ASSERT_EQ(keptMain.size(), 1u);
        EXPECT_EQ(TempFolder::Read((dir / keptMain[0]).string()), bad.bytes);
        // Loading moves the bad file away but does not write a replacement; the main file comes
        // back with the next change.
        EXPECT_FALSE(fs::exists(main));
        ASSERT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        const std::string warning = log.Texts(LogLevel::Warning)[0];
        // The parenthesis stays open here because the reason may continue; the text in kept closes
        // it.
        const std::string start =
            "Preference file " + Quoted(main) + " could not be read (" + bad.reasonStart;
        EXPECT_EQ(warning.rfind(start, 0), 0u) << warning;
        const std::string kept = "); kept it as " + Quoted(dir / keptMain[0]);

        switch (backup) {
            case BackupState::Good:
                EXPECT_TRUE(warning.ends_with(kept + " and restored the backup " + Quoted(bak))) << warning;
                EXPECT_EQ(prefs->GetInt("coins", 0), 42);
                EXPECT_EQ(prefs->GetString("vehicle", ""), "jeep");
                // Restoring reads the backup and leaves it in place, so a good copy remains on
                // disk until a new main file is written.
                EXPECT_EQ(TempFolder::Read(bak.string()), FileWithCoins(42));
                break;
            case BackupState::Missing:
                EXPECT_TRUE(warning.ends_with(kept + " and started from the defaults (there is no backup)"))
                    << warning;
                EXPECT_FALSE(prefs->HasKey("coins"));
                break;
            // Both files are unreadable, so both are kept under their own prefixes. The single
            // warning must name the two kept paths and say that the defaults were used.
            case BackupState::Bad: {
                const auto keptBackup = TempFolder::NamesStartingWith(dir, "prefs.json.bak.corrupt-");
                ASSERT_EQ(keptBackup.size(), 1u);
                EXPECT_EQ(TempFolder::Read((dir / keptBackup[0]).string()), badBackup);
                EXPECT_FALSE(fs::exists(bak));
                EXPECT_NE(warning.find(kept + "; its backup " + Quoted(bak) +
                                       " could not be read either (not valid JSON: "),
                          std::string::npos)
                    << warning;
                EXPECT_TRUE(warning.ends_with("); kept it as " + Quoted(dir / keptBackup[0]) +
                                              "; started from the defaults"))
                    << warning;
                EXPECT_FALSE(prefs->HasKey("coins"));
                break;
            }
        }

        // The next write starts a new main file and leaves the kept ones as they were.
        prefs->SetInt("level", 2);
        EXPECT_EQ(Open(dir)->GetInt("level", 0), 2);
        EXPECT_EQ(TempFolder::Read((dir / keptMain[0]).string()), bad.bytes);
        // Still one warning: the reopen above found a readable main file.
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
}

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw,
// partly binary bytes.
void PrintTo(const BadMainFile& bad, std::ostream* out) {
    *out << bad.name;
}

// Truncated keeps 20 bytes, which is the text up to and including the brace that opens the ints
// object. Binary passes its length because its first byte is NUL and would otherwise end the
// string at once. OutOfRange uses 2 to the power of 32, a valid JSON integer that does not fit in
// 32 bits.
INSTANTIATE_TEST_SUITE_P(
    , FilePlayerPrefsBadFileTest,
    ::testing::Values(BadMainFile{"Empty", "", "the file is empty"},
                      BadMainFile{"Truncated", FileWithCoins(42).substr(0, 20), "not valid JSON: "},
                      BadMainFile{"NotJson", "coins = 42\n", "not valid JSON: "},
                      BadMainFile{"Binary", std::string("\x00\x9c\xff\x01", 4), "not valid JSON: "},
                      BadMainFile{"WrongShape", "[\"coins\", 42]", "the top level is not an object"},
                      BadMainFile{"WrongKind", "{\"format\":1,\"ints\":{\"coins\":\"42\"},\"strings\":{}}",
                                  "int 'coins' is not an integer"},
                      BadMainFile{"UnknownVersion", "{\"format\":2,\"ints\":{},\"strings\":{}}",
                                  "unknown format version 2"},
                      BadMainFile{"OutOfRange",
                                  "{\"format\":1,\"ints\":{\"coins\":4294967296},\"strings\":{}}",
                                  "int 'coins' = 4294967296 is out of the 32-bit range"}),
    [](const ::testing::TestParamInfo<BadMainFile>& info) { return std::string(info.param.name); });

// Opening a FIFO for reading normally waits for a writer, so a store that simply opened the path
// would hang this test. A folder is the second thing that can sit at the path without being a
// file.
TEST_F(FilePlayerPrefsTest, AMainFileThatIsNotARegularFileIsKeptAsideWithoutBlocking) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*make)(const fs::path&);
    };
    const Case cases[] = {
        {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"folder", [](const fs::path& p) { fs::create_directory(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = folder.Path() / c.name;
        fs::create_directory(dir);
        c.make(dir / "prefs.json");
        TempFolder::Write((dir / "prefs.json.bak").string(), FileWithCoins(9));
        log.Clear();

        auto prefs = Open(dir);
        EXPECT_EQ(prefs->GetInt("coins", 0), 9);
        ASSERT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(
            log.Contains(LogLevel::Warning, "could not be read (it is not a regular file); kept it as '"));
        // The FIFO or folder is renamed like a bad file, which frees the name for the next write.
        EXPECT_EQ(TempFolder::NamesStartingWith(dir, "prefs.json.corrupt-").size(), 1u);
        prefs->SetInt("coins", 10);
        EXPECT_EQ(Open(dir)->GetInt("coins", 0), 10);
    }
}

TEST_F(FilePlayerPrefsTest, AMissingMainFileFallsBackToTheBackup) {
    // With no main file there is nothing to keep aside, so the warning only reports the restored
    // backup.
    TempFolder::Write(Backup(), FileWithCoins(17));
    auto prefs = Open(Data());
    EXPECT_EQ(prefs->GetInt("coins", 0), 17);
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{"Preference file " + Quoted(Main()) +
                                       " is missing; restored the backup " + Quoted(Backup())});

    fs::remove(Backup());
    // Valid JSON but not a valid preference file: it has no format member. The main file is still
    // missing, since the first load wrote nothing.
    TempFolder::Write(Backup(), "{}");
    log.Clear();
    prefs = Open(Data());
    EXPECT_FALSE(prefs->HasKey("coins"));
    const auto kept = TempFolder::NamesStartingWith(Data(), "prefs.json.bak.corrupt-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(
        log.Texts(LogLevel::Warning),
        std::vector<std::string>{"Preference file " + Quoted(Main()) + " is missing and its backup " +
                                 Quoted(Backup()) + " could not be read ('format' is missing); kept it as " +
                                 Quoted(Data() / kept[0]) + "; started from the defaults"});
}

// Kept files carry a timestamp in whole seconds, so several bad files within one second would
// compete for the same name.
TEST_F(FilePlayerPrefsTest, AKeptFileNeverReplacesAnEarlierOne) {
    // Names for this second and the next are taken already, as if by earlier runs.
    std::vector<std::pair<std::string, std::string>> earlier;
    // Takes the names for two seconds, so the runs below still meet an occupied name if the clock
    // ticks over in between.
    for (const std::time_t when : {std::time(nullptr), std::time(nullptr) + 1}) {
        std::tm utc{};
        ::gmtime_r(&when, &utc);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
        const std::string path = Main() + ".corrupt-" + stamp;
        earlier.emplace_back(path, std::string("earlier ") + stamp);
        TempFolder::Write(path, earlier.back().second);
    }
    for (int run = 0; run < 3; ++run) {
        TempFolder::Write(Main(), "bad run " + std::to_string(run));
        // The store is dropped at once; opening it is what moves the bad file aside. That also
        // frees the main name for the next run.
        Open(Data());
    }
    for (const auto& [path, bytes] : earlier) EXPECT_EQ(TempFolder::Read(path), bytes) << path;
    std::vector<std::string> runs;
    for (const std::string& name : TempFolder::NamesStartingWith(Data(), "prefs.json.corrupt-")) {
        runs.push_back(*TempFolder::Read((Data() / name).string()));
    }
    std::sort(runs.begin(), runs.end());
    // Five distinct contents prove that nothing was overwritten: two earlier files and three runs.
    // After sorting, "bad" comes before "earlier", and the two stamps sort by time.
    EXPECT_EQ(runs, (std::vector<std::string>{"bad run 0", "bad run 1", "bad run 2", earlier[0].second,
                                              earlier[1].second}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
}

// Follows a bad main file through a folder that refuses renames. Loading falls back to the backup,
// saving is refused while the bad file is still in the way, and once the folder is writable the
// next change first moves it and then saves.
TEST_F(FilePlayerPrefsTest, ABadFileThatCannotBeMovedIsNeverOverwritten) {
    // JSON treats 1e3 as a floating-point number, so it is rejected as an integer although its
    // value is whole.
    const std::string bad = "{\"format\":1,\"ints\":{\"coins\":1e3},\"strings\":{}}";
    TempFolder::Write(Main(), bad);
    TempFolder::Write(Backup(), FileWithCoins(5));
    // Both files have to be written before this point, as the folder accepts no new entries
    // afterwards.
    if (!MakeReadOnly(Data()))
        GTEST_SKIP() << "this process cannot make a folder read-only here";

    auto prefs = Open(Data());
    EXPECT_EQ(prefs->GetInt("coins", 0), 5);
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "could not be read (int 'coins' is not an integer); could not move it aside ("));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "; restored the backup " + Quoted(Backup())));

    prefs->SetInt("coins", 6);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Could not save the preference file " + Quoted(Main()) +
                                                  " (the unreadable file " + Quoted(Main()) +
                                                  " must be kept aside first"));
    // Neither the bad file nor the good backup may change while the save is refused.
    EXPECT_EQ(TempFolder::Read(Main()), bad);
    EXPECT_EQ(TempFolder::Read(Backup()), FileWithCoins(5));

    MakeWritable(Data());
    prefs->SetInt("level", 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    const auto kept = TempFolder::NamesStartingWith(Data(), "prefs.json.corrupt-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(TempFolder::Read((Data() / kept[0]).string()), bad);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Kept the unreadable preference file " + Quoted(Main()) +
                                                    " as " + Quoted(Data() / kept[0])));
    // The moved file was unreadable, so it must not become the backup; the older good backup
    // stays.
    EXPECT_EQ(TempFolder::Read(Backup()), FileWithCoins(5));
    auto reopened = Open(Data());
    // The value from the failed save is written together with the new one, so a refused save loses
    // nothing that is still in memory.
    EXPECT_EQ(reopened->GetInt("coins", 0), 6);
    EXPECT_EQ(reopened->GetInt("level", 0), 1);
}

// ---- writes that fail ----

enum class Breakage { ReadOnlyFolder, FolderMoved, FolderReplacedByFile, FileSizeLimit };

// Break() fills this in, because the intact file moves with its folder in two of the cases.
struct BrokenWrites {
    fs::path intactFolder;  // where the last good file can be found while writes fail
    int code;               // the errno the failing write reports
};

class FilePlayerPrefsWriteFailureTest : public FilePlayerPrefsTest,
                                        public ::testing::WithParamInterface<Breakage> {
protected:
    fs::path Moved() const { return folder.Path() / "moved"; }

    // Makes later saves fail in the way the parameter asks for. An empty result means this
    // environment cannot do so and the test should be skipped.
    std::optional<BrokenWrites> Break() {
        switch (GetParam()) {
            case Breakage::ReadOnlyFolder:
                if (!MakeReadOnly(Data()))
                    return std::nullopt;
                return BrokenWrites{Data(), ReadOnlyErrno()};
            case Breakage::FolderMoved:
                fs::rename(Data(), Moved());
                return BrokenWrites{Moved(), ENOENT};
            case Breakage::FolderReplacedByFile:
                // The path now leads through a regular file, which gives ENOTDIR instead of the
                // ENOENT of a folder that is gone.
                fs::rename(Data(), Moved());
                TempFolder::Write(Data().string(), "a file where the folder was");
                return BrokenWrites{Moved(), ENOTDIR};
            case Breakage::FileSizeLimit:
                // Stands in for a full disk: the write stops part way through the temporary file.
                ::getrlimit(RLIMIT_FSIZE, &savedLimit_);
                // Going over the limit raises SIGXFSZ, which ends the process by default. With the
                // signal ignored, the write fails with EFBIG instead.
                savedSignal_ = std::signal(SIGXFSZ, SIG_IGN);
                rlimit small = savedLimit_;
                // Even an empty preference file is longer than 16 bytes, so no save fits. Just the
                // soft limit is lowered, which lets Repair() raise it again without privileges.
                small.rlim_cur = 16;
                ::setrlimit(RLIMIT_FSIZE, &small);
                limited_ = true;
                return BrokenWrites{Data(), EFBIG};
        }
        return std::nullopt;
    }

    // Undoes Break() so that the next save can succeed. The size limit branch does nothing when
    // the limit is not in force.
    void Repair() {
        switch (GetParam()) {
            case Breakage::ReadOnlyFolder:
                MakeWritable(Data());
                break;
            case Breakage::FolderReplacedByFile:
                fs::remove(Data());
                [[fallthrough]];
            case Breakage::FolderMoved:
                fs::rename(Moved(), Data());
                break;
            case Breakage::FileSizeLimit:
                if (limited_) {
                    ::setrlimit(RLIMIT_FSIZE, &savedLimit_);
                    std::signal(SIGXFSZ, savedSignal_);
                    limited_ = false;
                }
                break;
        }
    }

    // The limit and the signal handler belong to the whole process. If an assertion ends the test
    // before its own Repair(), they would otherwise affect the tests that follow.
    void TearDown() override {
        if (limited_)
            Repair();
    }

private:
    rlimit savedLimit_{};
    void (*savedSignal_)(int) = SIG_DFL;
    bool limited_ = false;
};

// Saves twice, breaks the folder, makes two changes that fail, then repairs it and makes one more.
// The last good file must stay intact during the failures, and the final change must save the
// earlier two as well.
TEST_P(FilePlayerPrefsWriteFailureTest, KeepsTheLastGoodFileAndTheValueAndRetriesLater) {
    auto prefs = Open(Data());
    prefs->SetInt("a", 1);
    prefs->SetString("s", "one");
    // At this point the main file holds a=1 and s=one, and the backup holds a=1 alone.
    const auto good = TempFolder::Read(Main());
    ASSERT_TRUE(good.has_value());

    const std::optional<BrokenWrites> broken = Break();
    if (!broken)
        GTEST_SKIP() << "running as root on a file system without the immutable attribute; the other "
                        "variants still make writes fail";
    prefs->SetInt("a", 2);
    const std::vector<std::string> errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("Could not save the preference file " + Quoted(Main()) + " (", 0), 0u)
        << errors[0];
    // The message must carry the system's own reason, not just say that saving failed.
    EXPECT_NE(errors[0].find(std::strerror(broken->code)), std::string::npos) << errors[0];
    EXPECT_EQ(prefs->GetInt("a", 0), 2);
    EXPECT_TRUE(prefs->HasUnsavedChanges());
    const fs::path intact = broken->intactFolder / "prefs.json";
    EXPECT_EQ(TempFolder::Read(intact.string()), good);
    // The trailing dot in the prefix leaves out prefs.json itself. The backup alone may match, so
    // a half-written temporary file would show up here.
    EXPECT_EQ(TempFolder::NamesStartingWith(broken->intactFolder, "prefs.json."),
              std::vector<std::string>{"prefs.json.bak"});

    prefs->SetString("s", "two");
    // A second error shows that each change tries to save again instead of giving up after the
    // first failure.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_EQ(TempFolder::Read(intact.string()), good);

    Repair();
    prefs->SetInt("c", 3);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_FALSE(prefs->HasUnsavedChanges());
    // The failed saves did not rotate the files, so the version from before the breakage becomes
    // the backup.
    EXPECT_EQ(TempFolder::Read(Backup()), good);
    auto reopened = Open(Data());
    EXPECT_EQ(reopened->GetInt("a", 0), 2);
    EXPECT_EQ(reopened->GetString("s", ""), "two");
    EXPECT_EQ(reopened->GetInt("c", 0), 3);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

const char* BreakageName(Breakage breakage) {
    switch (breakage) {
        case Breakage::ReadOnlyFolder:
            return "ReadOnlyFolder";
        case Breakage::FolderMoved:
            return "FolderMoved";
        case Breakage::FolderReplacedByFile:
            return "FolderReplacedByFile";
        case Breakage::FileSizeLimit:
            return "FileSizeLimit";
    }
    // Reached only for a value outside the enumerators.
    return "Unknown";
}

void PrintTo(Breakage breakage, std::ostream* out) {
    *out << BreakageName(breakage);
}

INSTANTIATE_TEST_SUITE_P(, FilePlayerPrefsWriteFailureTest,
                         ::testing::Values(Breakage::ReadOnlyFolder, Breakage::FolderMoved,
                                           Breakage::FolderReplacedByFile, Breakage::FileSizeLimit),
                         [](const ::testing::TestParamInfo<Breakage>& info) {
                             // The result becomes part of the test name, so it has to be unique
                             // and made of letters, digits or underscores.
                             return std::string(BreakageName(info.param));
                         });

}  // namespace
}  // namespace Tamberlo::Engine

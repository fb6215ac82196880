/*
 * Checks how DataDirectory::Resolve picks the folder for saved data, creates it, and reports a
 * folder it cannot use. The command line comes first, then an environment variable, then the
 * per-user folder from SDL. Each test works inside a TempFolder, and those that depend on the
 * environment set it through ScopedEnvironment, so the user's real data and variables stay as they
 * were.
 */
#include "engine/prefs/DataDirectory.h"

#include "engine/prefs/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace Tamberlo::Engine {
namespace {

namespace fs = std::filesystem;
using Testing::TempFolder;

// Sets or unsets an environment variable for one scope and puts the old value back afterwards.
class ScopedEnvironment {
public:
    // The old value is copied before the change because the pointer from getenv may become invalid
    // once the variable is set. An empty optional means unset, which is kept apart from set but
    // empty. The name is held as a bare pointer and must outlive the object.
    ScopedEnvironment(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        Apply(value);
    }
    ~ScopedEnvironment() { Apply(old_); }
    // A copy would restore the old value a second time, possibly over a later change.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    void Apply(const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name_, value->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    const char* name_;
    std::optional<std::string> old_;
};

enum class Expect { CommandLine, Environment, Platform };

TEST(DataDirectoryTest, CommandLineWinsThenTheEnvironmentThenThePlatformFolder) {
    struct Case {
        const char* name;
        bool commandLine;
        std::optional<std::string> environment;
        Expect expect;
    };
    const Case cases[] = {
        {"all three", true, "env", Expect::CommandLine},
        {"command line only", true, std::nullopt, Expect::CommandLine},
        {"environment and platform", false, "env", Expect::Environment},
        {"environment empty", false, "", Expect::Platform},
        {"environment unset", false, std::nullopt, Expect::Platform},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh root for each row keeps folders made by an earlier row from spoiling the
        // existence checks at the end.
        TempFolder root;
        // SDL puts the per-user folder under XDG_DATA_HOME, so the test never touches the real one.
        ScopedEnvironment xdg("XDG_DATA_HOME", (root.Path() / "xdg").string());
        const fs::path commandLine = root.Path() / "cli" / "nested" / "data";
        const fs::path environment = root.Path() / "env" / "data";
        // The "env" in the table only marks that a folder is wanted and is replaced by a real path
        // here; empty and unset go through unchanged.
        ScopedEnvironment variable(
            DataDirectory::kEnvironmentVariable,
            c.environment && !c.environment->empty() ? environment.string() : c.environment);

        // The added slash must be gone from the result, as fs::path treats "data/" and "data" as
        // different. The text has its own variable because Resolve gets only a view of it.
        const std::string commandLineText = commandLine.string() + "/";
        const DataDirectory resolved = DataDirectory::Resolve(
            c.commandLine ? std::optional<std::string_view>(commandLineText) : std::nullopt);

        ASSERT_TRUE(resolved.IsValid()) << resolved.Error();
        EXPECT_TRUE(resolved.Error().empty());
        const fs::path expected = c.expect == Expect::CommandLine ? commandLine
                                  : c.expect == Expect::Environment
                                      ? environment
                                      : root.Path() / "xdg" / "Tamberlo" / "Tamberlo";
        EXPECT_EQ(resolved.Path(), expected);
        EXPECT_TRUE(fs::is_directory(expected));
        // Only the chosen folder may be created; a candidate that lost must leave nothing on disk.
        EXPECT_EQ(fs::exists(commandLine), c.expect == Expect::CommandLine);
        EXPECT_EQ(fs::exists(environment), c.expect == Expect::Environment);
    }
}

TEST(DataDirectoryTest, ARelativeFolderIsMadeAbsolute) {
    TempFolder root;
    const fs::path previous = fs::current_path();
    fs::current_path(root.Path());
    const DataDirectory resolved = DataDirectory::Resolve("saves/./player");
    // The working directory belongs to the whole process, so it is put back before the first
    // assertion that could leave the test early.
    fs::current_path(previous);
    ASSERT_TRUE(resolved.IsValid()) << resolved.Error();
    // The temporary folder may be reached through a symbolic link, while the working directory is
    // reported with links resolved, hence canonical.
    EXPECT_EQ(resolved.Path(), fs::canonical(root.Path()) / "saves" / "player");
    EXPECT_TRUE(fs::is_directory(root.Path() / "saves" / "player"));
}

TEST(DataDirectoryTest, AFolderThatCannotBeUsedGivesAClearError) {
    TempFolder root;
    const std::string file = root.File("a-file");
    TempFolder::Write(file, "not a folder");
    struct Case {
        const char* name;
        std::optional<std::string> commandLine;
        std::optional<std::string> environment;
        std::optional<std::string> home;
        std::vector<std::string> errorParts;
    };
    // A bad choice is an error and does not fall through to the next source. An empty command line
    // value is refused, although an empty environment variable counts as unset.
    const Case cases[] = {
        {"empty --data-dir", "", std::nullopt, "/root", {"--data-dir", "empty"}},
        {"a file",
         file,
         std::nullopt,
         "/root",
         {"'" + file + "'", "(from --data-dir)", "it exists and is not a folder"}},
        {"below a file",
         file + "/sub",
         std::nullopt,
         "/root",
         {"Could not create the data folder '" + file + "/sub' (from --data-dir): ", "Not a directory"}},
        {"environment names a file",
         std::nullopt,
         file,
         "/root",
         {"'" + file + "'", "(from TAMBERLO_DATA_DIR)"}},
        {"no per-user folder",
         std::nullopt,
         std::nullopt,
         std::nullopt,
         {"Could not find the per-user data folder: "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnvironment variable(DataDirectory::kEnvironmentVariable, c.environment);
        // SDL looks at XDG_DATA_HOME and then at HOME, so the last row has to remove both to leave
        // no per-user folder.
        ScopedEnvironment xdg("XDG_DATA_HOME", std::nullopt);
        ScopedEnvironment home("HOME", c.home);
        const DataDirectory resolved = DataDirectory::Resolve(
            c.commandLine ? std::optional<std::string_view>(*c.commandLine) : std::nullopt);
        EXPECT_FALSE(resolved.IsValid());
        for (const std::string& part : c.errorParts) {
            EXPECT_NE(resolved.Error().find(part), std::string::npos) << resolved.Error();
        }
    }
    // None of the failed attempts may replace or change the file that stood in the way.
    EXPECT_EQ(TempFolder::Read(file), "not a folder");
}

}  // namespace
}  // namespace Tamberlo::Engine

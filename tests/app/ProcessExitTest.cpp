// How the game's processes end: headless runs and the layout preview end promptly on Ctrl-C and
// SIGTERM, with the shell's exit code for that signal and the settings store closed cleanly (its
// log folded back); the preview refuses a time that is not a number.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempDir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Child {
    pid_t pid = -1;
    int output = -1;   // the child's stdout
};

// The child starts with the default handling of every signal the test may have changed, and
// with `fileSizeLimit` bytes as its limit on the size of a file it writes (ulimit -f).
Child start(std::vector<std::string> argv, rlim_t fileSizeLimit = RLIM_INFINITY) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> args;
    for (std::string& arg : argv) args.push_back(arg.data());
    args.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGXFSZ);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    // The limit is inherited; this process writes no file meanwhile.
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limited = saved;
    limited.rlim_cur = std::min(fileSizeLimit, saved.rlim_max);
    ::setrlimit(RLIMIT_FSIZE, &limited);
    ::setenv("BOLTBRAWL_MARK_FIRST_FRAME", "1", 1);
    Child child;
    if (posix_spawn(&child.pid, args[0], &actions, &attributes, args.data(), environ) != 0) child.pid = -1;
    ::unsetenv("BOLTBRAWL_MARK_FIRST_FRAME");
    ::setrlimit(RLIMIT_FSIZE, &saved);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    child.output = pipeFds[0];
    return child;
}

// Reads the child's output until `marker` has been seen (or the output ends).
bool waitForOutput(const Child& child, const std::string& marker) {
    std::string seen;
    char buffer[256];
    for (;;) {
        const ssize_t n = ::read(child.output, buffer, sizeof buffer);
        if (n <= 0) return false;
        seen.append(buffer, static_cast<size_t>(n));
        if (seen.find(marker) != std::string::npos) return true;
    }
}

// The exit status within `seconds`, or -1 (the child is then killed).
int waitForExit(const Child& child, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (::waitpid(child.pid, &status, WNOHANG) == child.pid) {
            ::close(child.output);
            return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(child.pid, SIGKILL);
    ::waitpid(child.pid, &status, 0);
    ::close(child.output);
    return -1;
}

struct Finished {
    int code = -1;         // the exit status, or -1 when it had to be killed
    std::string errors;    // what it wrote to stderr
};

// Runs the program with the caller's environment changed as `set` says (an empty value
// removes the variable) and waits at most `seconds` for its end.
Finished runWith(std::vector<std::string> argv, const std::vector<std::pair<std::string, std::string>>& set,
                 double seconds) {
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const auto& [name, value] : set) replaced |= entry.rfind(name + "=", 0) == 0;
        if (!replaced) environment.push_back(entry);
    }
    for (const auto& [name, value] : set)
        if (!value.empty()) environment.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<char*> args;
    for (std::string& arg : argv) args.push_back(arg.data());
    args.push_back(nullptr);

    int errorPipe[2];
    if (::pipe(errorPipe) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, errorPipe[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, errorPipe[0]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    Child child;
    if (posix_spawn(&child.pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0) child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(errorPipe[1]);
    Finished finished;
    if (child.pid <= 0) {
        ::close(errorPipe[0]);
        return finished;
    }
    // The messages are a few lines: read them all (the pipe ends with the program), then reap it.
    child.output = errorPipe[0];
    char buffer[512];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    ::fcntl(errorPipe[0], F_SETFL, O_NONBLOCK);
    while (std::chrono::steady_clock::now() < deadline) {
        const ssize_t n = ::read(errorPipe[0], buffer, sizeof buffer);
        if (n > 0) finished.errors.append(buffer, static_cast<size_t>(n));
        else if (n == 0) break;
        else std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    finished.code = waitForExit(child, std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count() + 1);
    return finished;
}

class ProcessExitTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(tmp.path().empty()); }
    TempDir tmp{"stop"};
    const std::string dir = tmp.path().substr(0, tmp.path().size() - 1);
};

TEST_F(ProcessExitTest, AHeadlessRunEndsOnTheSignalAndClosesTheStore) {
    const std::string script = dir + "/long.txt";
    std::ofstream(script) << "wait 3600\n";   // an hour of frames: minutes of work if not stopped
    const struct {
        int number;
        int exitCode;
    } signals[] = {{SIGTERM, 143}, {SIGINT, 130}};
    for (const auto& s : signals) {
        SCOPED_TRACE(s.number);
        const std::string data = dir + "/data-" + std::to_string(s.number);
        Child child = start({BOLTBRAWL_BINARY_DIR "/boltbrawl", "--headless", "--script", script, "--data-dir", data});
        ASSERT_GT(child.pid, 0);
        ASSERT_TRUE(waitForOutput(child, "first-frame"));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));   // well inside the wait
        ::kill(child.pid, s.number);
        EXPECT_EQ(waitForExit(child, 10), s.exitCode);
        EXPECT_TRUE(fs::exists(data + "/settings.sqlite"));
        EXPECT_FALSE(fs::exists(data + "/settings.sqlite-wal")) << "the store was not closed";
    }
}

// A start that cannot show anything ends at once with a line saying why and how to play
// headless instead, never as a game that runs unseen.
TEST_F(ProcessExitTest, AStartWithNothingToShowSaysSoAndEnds) {
    const std::string game = BOLTBRAWL_BINARY_DIR "/boltbrawl";
    const std::string data = dir + "/data";
    const struct {
        const char* what;
        std::vector<std::string> args;
        std::vector<std::pair<std::string, std::string>> environment;
        int code;
        const char* said;
    } cases[] = {
        {"a display nobody answers", {game, "--data-dir", data},
         {{"DISPLAY", ":987"}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}}, 2, "DISPLAY=:987"},
        {"the same with a size", {game, "--size", "640x480", "--data-dir", data},
         {{"DISPLAY", ":987"}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}}, 2, "DISPLAY=:987"},
        {"no display at all", {game, "--data-dir", data},
         {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}}, 1, "no display found"},
        {"headless without a script", {game, "--headless", "--data-dir", data}, {}, 2, "--script FILE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Finished finished = runWith(c.args, c.environment, 30);
        EXPECT_EQ(finished.code, c.code) << finished.errors;
        EXPECT_NE(finished.errors.find(c.said), std::string::npos) << finished.errors;
        EXPECT_NE(finished.errors.find("tests/scripts/"), std::string::npos) << "names a script to play";
        EXPECT_NE(finished.errors.find("docs/runner.md"), std::string::npos);
    }
}

// Under a file-size limit a write that would pass it fails like one to a full disk: the line
// that wrote fails and the game ends as usual, not killed by SIGXFSZ.
TEST_F(ProcessExitTest, AFileSizeLimitFailsTheWriteInsteadOfKillingTheGame) {
    const std::string script = dir + "/shot.txt";
    std::ofstream(script) << "wait 0.1\nscreenshot " << dir << "/home.png\n";
    Child child = start({BOLTBRAWL_BINARY_DIR "/boltbrawl", "--headless", "--script", script, "--data-dir",
                         dir + "/data"},
                        16 * 1024);   // bytes: less than a picture of the home screen
    ASSERT_GT(child.pid, 0);
    EXPECT_EQ(waitForExit(child, 60), 1);
    EXPECT_FALSE(fs::exists(dir + "/home.png"));
}

TEST_F(ProcessExitTest, TheLayoutPreviewEndsOnTheSignal) {
    const std::string layout = BOLTBRAWL_BINARY_DIR "/Resources/game/scene_home.csb";
    Child child = start({BOLTBRAWL_BINARY_DIR "/tools/layout-preview", layout, "--animation", "looping", "--loop",
                         "--time", "3600", "-o", dir + "/out.png"});
    ASSERT_GT(child.pid, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ::kill(child.pid, SIGTERM);
    EXPECT_EQ(waitForExit(child, 10), 143);
    EXPECT_FALSE(fs::exists(dir + "/out.png"));
}

TEST_F(ProcessExitTest, TheLayoutPreviewRefusesATimeThatIsNotANumber) {
    for (const char* time : {"nan", "-nan", "inf"}) {
        SCOPED_TRACE(time);
        Child child = start({BOLTBRAWL_BINARY_DIR "/tools/layout-preview", "game/scene_home.csb", "--animation",
                             "entering", "--time", time, "-o", dir + "/out.png"});
        ASSERT_GT(child.pid, 0);
        EXPECT_EQ(waitForExit(child, 10), 2);
        EXPECT_FALSE(fs::exists(dir + "/out.png"));
    }
}

}  // namespace

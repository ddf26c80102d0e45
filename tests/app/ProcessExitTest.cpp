// How the game's processes end: headless runs and the layout preview end promptly on Ctrl-C and
// SIGTERM, with the shell's exit code for that signal and the settings store closed cleanly (its
// log folded back); the preview refuses a time that is not a number.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Child {
    pid_t pid = -1;
    int output = -1;   // the child's stdout
};

Child start(std::vector<std::string> argv) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> args;
    for (std::string& arg : argv) args.push_back(arg.data());
    args.push_back(nullptr);
    ::setenv("BOLTBRAWL_MARK_FIRST_FRAME", "1", 1);
    Child child;
    if (posix_spawn(&child.pid, args[0], &actions, nullptr, args.data(), environ) != 0) child.pid = -1;
    ::unsetenv("BOLTBRAWL_MARK_FIRST_FRAME");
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

class ProcessExitTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/bb-stop-XXXXXX";
        ASSERT_TRUE(::mkdtemp(pattern));
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string dir;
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

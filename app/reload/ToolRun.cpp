/*
 * Starts a program with its stdout and stderr joined in one pipe, collects the text until the pipe
 * closes, then reaps the child and judges its exit status.
 */
#include "app/reload/ToolRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace {

std::string readAll(int fd) {
    std::string text;
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0) {
            text.append(chunk, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            return text;
        }
    }
}

}  // namespace

bool runTool(const std::vector<std::string>& argv, std::string& output) {
    output.clear();
    if (argv.empty()) return false;
    int pipeFds[2];
    // Close-on-exec keeps the original descriptors out of the child; the copies made by dup2 lack
    // the flag and stay open.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        output = std::string("cannot start ") + argv[0] + ": " + std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int failed = ::posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    // posix_spawn returns its error number, so the message uses that and not errno.
    if (failed != 0) {
        ::close(pipeFds[0]);
        output = "cannot start " + argv[0] + ": " + std::strerror(failed);
        return false;
    }
    // Read before waiting: a child with more output than the pipe holds would block and never
    // exit. The read ends only when every write end is closed, including the parent's own above.
    output = readAll(pipeFds[0]);
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal counts as failed too.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

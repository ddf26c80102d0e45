/*
 * Turns script text into commands and loads that text from disk. parse() works line by line: it
 * cuts the comment, splits the rest into words, finds the verb by the first word and lets that
 * verb's own parser fill the action. It stops at the first bad line, leaving the commands before
 * it in the result.
 */
#include "app/RunnerScript.h"

#include "app/RunnerVerbs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>

namespace {

std::vector<std::string> splitWords(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Fills `cmd` from the words of one line; returns an empty string or what is wrong.
std::string parseWords(const std::vector<std::string>& words, RunnerCommand& cmd) {
    // words[0] exists because parse() skips lines without words.
    cmd.verb = RunnerVerb::find(words[0]);
    if (!cmd.verb) return "unknown command '" + words[0] + "'";
    return cmd.verb->parse(words, cmd.action);
}

}  // namespace

bool RunnerScript::parse(const std::string& source, RunnerScript& out, std::string& error) {
    out.commands.clear();
    std::istringstream in(source);
    int lineNo = 0;
    for (std::string raw; std::getline(in, raw);) {
        ++lineNo;
        // Without a '#', find() gives npos and substr() keeps the whole line; "wait 2 # settle"
        // becomes "wait 2 ".
        std::string line = raw.substr(0, raw.find('#'));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto words = splitWords(line);
        if (words.empty()) continue;
        RunnerCommand cmd;
        cmd.line = lineNo;
        cmd.text = line;
        const std::string problem = parseWords(words, cmd);
        if (!problem.empty()) {
            error = "line " + std::to_string(lineNo) + ": " + problem + ": " + raw;
            return false;
        }
        out.commands.push_back(cmd);
    }
    return true;
}

bool RunnerScript::readFile(const std::string& path, std::string& source, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);   // a FIFO must not block the open
    if (fd < 0) {
        error = std::string("cannot read the script: ") + std::strerror(errno);
        return false;
    }
    struct stat info;
    // Checks the open descriptor rather than the path, so the file examined is the one read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error = "the script is not a regular file";
        return false;
    }
    if (info.st_size > kMaxFileBytes) {
        ::close(fd);
        error = "the script is larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return false;
    }
    source.assign(static_cast<size_t>(info.st_size), '\0');
    size_t got = 0;
    // read() may return fewer bytes than asked for, so the loop goes on from got; the size taken
    // above caps it even if the file grows.
    while (got < source.size()) {
        const ssize_t n = ::read(fd, &source[got], source.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    source.resize(got);   // a file that shrank while being read gives what was there
    return true;
}

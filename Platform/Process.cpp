/*
 * Finds and starts outside programs with posix_spawn and tracks each child through a movable
 * Process handle. findProgram resolves the name. spawn sets the child's standard input to
 * /dev/null and its standard output to a given descriptor or /dev/null. The handle's pid, waited
 * flag and cached status let waitForExit, hasEnded and kill reap the child once between them.
 * runProcess reads the child's output through a pipe until end-of-file, then waits; a handle
 * dropped without waiting is reaped on a detached thread.
 */
#include "Platform/Process.h"

#include "Platform/Paths.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace kv {
namespace {

bool isExecutableFile(const std::string &path)
{
    return fileExists(path) && ::access(path.c_str(), X_OK) == 0;
}

int exitStatus(int status)
{
    // A normal exit gives its exit code; a child ended by a signal gives -1, the same value as a
    // failure.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int waitForPid(pid_t pid)
{
    int status = 0;
    pid_t r;
    do {
        r = ::waitpid(pid, &status, 0);
    } while (r < 0 && errno == EINTR);
    return r == pid ? exitStatus(status) : -1;
}

} // namespace

std::string findProgram(std::string_view program)
{
    if (program.empty())
        return {};
    // A name containing '/' is used as given, with no search beside the program or on PATH.
    if (program.find('/') != std::string_view::npos)
        return isExecutableFile(std::string(program)) ? std::string(program) : std::string();
    // A program beside kv480pc, matched case-insensitively through programPath, wins over any on
    // PATH.
    const std::string beside = programPath(program);
    if (isExecutableFile(beside))
        return beside;
    const char *path = std::getenv("PATH");
    std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!dirs.empty()) {
        const size_t colon = dirs.find(':');
        std::string dir(dirs.substr(0, colon));
        // Splitting "/usr/bin::/bin" yields "/usr/bin", "" and "/bin"; the empty entry is skipped
        // rather than taken as the current directory.
        dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
        if (dir.empty())
            continue;
        const std::string candidate = dir + "/" + std::string(program);
        if (isExecutableFile(candidate))
            return candidate;
    }
    return {};
}

Process::Process(Process &&other) noexcept
    : pid_(other.pid_), waited_(other.waited_), status_(other.status_), error_(std::move(other.error_))
{
    // The moved-from handle gets pid -1, so its destructor does not reap the child a second time.
    other.pid_ = -1;
}

Process &Process::operator=(Process &&other) noexcept
{
    if (this != &other) {
        // The child this handle already holds is handed off for reaping before it is overwritten.
        release();
        pid_ = other.pid_;
        waited_ = other.waited_;
        status_ = other.status_;
        error_ = std::move(other.error_);
        other.pid_ = -1;
    }
    return *this;
}

Process::~Process()
{
    release();
}

void Process::release()
{
    if (pid_ > 0 && !waited_) {
        // Nobody asked for the status; still collect it, or the child stays a zombie.
        std::thread([pid = pid_] { waitForPid(pid); }).detach();
    }
    pid_ = -1;
}

int Process::waitForExit()
{
    if (pid_ <= 0)
        return -1;
    // A child can be collected only once, so the first status is cached and returned by later
    // calls.
    if (!waited_) {
        status_ = waitForPid(pid_);
        waited_ = true;
    }
    return status_;
}

bool Process::hasEnded()
{
    if (pid_ <= 0 || waited_)
        return true;
    int status = 0;
    pid_t r;
    do {
        r = ::waitpid(pid_, &status, WNOHANG);
    } while (r < 0 && errno == EINTR);
    // 0 means still running. A waitpid error also ends up as ended with -1, so the child is not
    // polled again.
    if (r == 0)
        return false;
    status_ = r == pid_ ? exitStatus(status) : -1;
    waited_ = true;
    return true;
}

void Process::kill()
{
    if (pid_ <= 0 || waited_)
        return;
    ::kill(pid_, SIGKILL);
    // The blocking wait reaps the killed child; status is forced to -1 whatever waitpid reports.
    waitForPid(pid_);
    status_ = -1;
    waited_ = true;
}

// The standard input is /dev/null, so that a program that would ask a question (a password, an
// overwrite) gets end-of-file at once instead of waiting for an answer nobody can give.
Process Process::spawn(std::string_view program, const std::vector<std::string> &arguments, int outputFd,
                       const std::string &directory)
{
    Process process;
    const std::string path = findProgram(program);
    if (path.empty()) {
        process.error_ = std::string(program) + ": program not found";
        return process;
    }
    std::vector<char *> argv;
    std::string name(program);
    // argv[0] is the name as given, not the resolved path: "tar" with {"-x"} gives {"tar", "-x",
    // NULL}.
    argv.push_back(name.data());
    // The arguments are copied because argv needs non-const char pointers, and the copies must
    // outlive the posix_spawn call.
    std::vector<std::string> args = arguments;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (outputFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (!directory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        // posix_spawn returns its error number instead of setting errno, so rc itself goes to
        // strerror.
        process.error_ = path + ": " + std::strerror(rc);
        return process;
    }
    process.pid_ = pid;
    return process;
}

Process startProcess(std::string_view program, const std::vector<std::string> &arguments,
                     const std::string &directory)
{
    return Process::spawn(program, arguments, -1, directory);
}

int runProcess(std::string_view program, const std::vector<std::string> &arguments, std::string &output,
               const std::string &directory)
{
    // output is cleared even when the program cannot be started.
    output.clear();
    int pipeFds[2];
    // Close-on-exec, so that no other child started meanwhile holds the pipe open.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return -1;
    Process process = Process::spawn(program, arguments, pipeFds[1], directory);
    ::close(pipeFds[1]);
    if (process.started()) {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
            if (n > 0)
                output.append(buffer, static_cast<size_t>(n));
            else if (n == 0 || errno != EINTR)
                break;
        }
    }
    ::close(pipeFds[0]);
    // Waiting only after the pipe is drained keeps a child that fills the pipe from blocking
    // forever; a process that never started gives -1.
    return process.waitForExit();
}

} // namespace kv

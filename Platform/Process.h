#pragma once
// Starting an outside program (the archiver) with an argument vector, never through a shell, so that
// no argument can change what is run. The program is looked for beside kv480pc first, then on PATH.
// Its standard input is /dev/null: it has no console of its own, and a question it asks (a password)
// ends at once instead of waiting for an answer.

#include "Platform/Export.h"

#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace kv {

// The full path of program: programDir() + program when it exists and is executable there, else the
// first match on PATH. A program named with a '/' is taken as it stands. Empty when not found.
KV_EXPORT std::string findProgram(std::string_view program);

class KV_EXPORT Process {
public:
    Process() = default;
    Process(Process &&other) noexcept;
    Process &operator=(Process &&other) noexcept;
    Process(const Process &) = delete;
    Process &operator=(const Process &) = delete;
    // A process that was never waited for is reaped in the background; it is not stopped.
    ~Process();

    bool started() const { return pid_ > 0; }
    // The process id while it runs (for signals); -1 when it was not started.
    pid_t id() const { return pid_; }
    // Why the program could not be started.
    const std::string &error() const { return error_; }

    // Waits until the program has ended and returns its exit status; -1 when it was not started or was
    // ended by a signal. Later calls return the same status.
    int waitForExit();
    // True once the program has ended (or was never started); never waits. The status is kept for
    // waitForExit().
    bool hasEnded();
    // Ends the program at once (SIGKILL) and collects it; waitForExit() then gives -1.
    void kill();

private:
    friend KV_EXPORT Process startProcess(std::string_view program, const std::vector<std::string> &arguments,
                                          const std::string &directory);
    friend KV_EXPORT int runProcess(std::string_view program, const std::vector<std::string> &arguments,
                                    std::string &output, const std::string &directory);
    // Starts program in directory (empty: the current one) with its standard output on outputFd (-1:
    // /dev/null).
    static Process spawn(std::string_view program, const std::vector<std::string> &arguments, int outputFd,
                         const std::string &directory);
    void release();

    pid_t pid_ = -1;
    bool waited_ = false;
    int status_ = -1;
    std::string error_;
};

// Starts program with arguments (argv[1]...) in directory (empty: the current directory), without
// waiting for it. Its standard output goes to /dev/null.
KV_EXPORT Process startProcess(std::string_view program, const std::vector<std::string> &arguments,
                               const std::string &directory = {});

// Runs program with arguments in directory (empty: the current directory) until it ends, collecting its
// standard output in output. Returns its exit status; -1 when it could not be started or was ended by a
// signal.
KV_EXPORT int runProcess(std::string_view program, const std::vector<std::string> &arguments,
                         std::string &output, const std::string &directory = {});

} // namespace kv

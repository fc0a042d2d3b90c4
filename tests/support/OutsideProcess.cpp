/*
 * Runs one program as a child process and reads its stdout through a pipe. Start forks and execs
 * the program and keeps its id and the read end; WaitForLine collects the output in m_read and
 * searches it there. Signal, ExitsWith and the destructor work on the id, which ExitsWith sets
 * back to -1 once the child is reaped, so that nothing later signals an id the system may have
 * given to another process.
 */
#include "support/OutsideProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

extern char** environ;

OutsideProcess::~OutsideProcess()
{
    // Covers a test that leaves without ExitsWith: the wait after the kill keeps the child from
    // staying as a zombie.
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    if (m_stdout >= 0)
        close(m_stdout);
}

::testing::AssertionResult OutsideProcess::Start(const std::string& program, const std::vector<std::string>& arguments,
                                                 const std::map<std::string, std::string>& environment)
{
    int pipeFds[2];
    // Both ends close by themselves at exec; the copy that dup2 puts on stdout does not carry the
    // flag, so the program keeps that one.
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return ::testing::AssertionFailure() << "no pipe for " << program;
    // Everything the child needs is made before the fork: it only redirects and execs.
    std::vector<std::string> args{program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    // The pointers lead into the strings of args, which must not grow or change from here until
    // execve.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const size_t equals = text.find('=');
        if (equals != std::string::npos)
            variables[text.substr(0, equals)] = text.substr(equals + 1);
    }
    // Applied after the inherited variables, so a value given here wins: {"HOME", ""} drops HOME,
    // {"HOME", "/x"} replaces it.
    for (const auto& [name, value] : environment) {
        if (value.empty())
            variables.erase(name);
        else
            variables[name] = value;
    }
    std::vector<std::string> texts;
    for (const auto& [name, value] : variables)
        texts.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& text : texts)
        envp.push_back(text.data());
    envp.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        execve(program.c_str(), argv.data(), envp.data());
        // A failed exec shows only as exit code 127, since Start has already reported success in
        // the parent.
        _exit(127);
    }
    // While the parent held this end open, read would never report the end of the output.
    close(pipeFds[1]);
    if (child < 0) {
        close(pipeFds[0]);
        return ::testing::AssertionFailure() << "fork failed";
    }
    m_pid = child;
    m_stdout = pipeFds[0];
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult OutsideProcess::WaitForLine(const std::string& line, int seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        // Searches all output since the start, so a line that came before the call counts too.
        // Only lines ended by a newline are compared, which joins "rea" and "dy\n" from two reads
        // into "ready".
        for (size_t start = 0, end; (end = m_read.find('\n', start)) != std::string::npos; start = end + 1) {
            if (m_read.compare(start, end - start, line) == 0)
                return ::testing::AssertionSuccess();
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return ::testing::AssertionFailure() << "reaper: no line \"" << line << "\" within " << seconds << " s";
        pollfd p{m_stdout, POLLIN, 0};
        if (poll(&p, 1, int(left.count())) <= 0)
            continue;
        char buffer[256];
        const ssize_t n = read(m_stdout, buffer, sizeof buffer);
        if (n <= 0)
            return ::testing::AssertionFailure() << "the program ended its output before \"" << line << "\"";
        m_read.append(buffer, size_t(n));
    }
}

void OutsideProcess::Signal(int signal)
{
    if (m_pid > 0)
        kill(m_pid, signal);
}

::testing::AssertionResult OutsideProcess::ExitsWith(int code, int seconds)
{
    if (m_pid <= 0)
        return ::testing::AssertionFailure() << "no program was started";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    pid_t done = 0;
    // With WNOHANG, waitpid gives 0 as long as the child runs, so a 0 after the loop means that
    // the time ran out.
    while ((done = waitpid(m_pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (done == 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
        return ::testing::AssertionFailure() << "reaper: the program still ran " << seconds << " s later";
    }
    m_pid = -1;
    if (WIFSIGNALED(status))
        return ::testing::AssertionFailure() << "the program was ended by signal " << WTERMSIG(status);
    if (WEXITSTATUS(status) != code)
        return ::testing::AssertionFailure() << "the program exited with " << WEXITSTATUS(status);
    return ::testing::AssertionSuccess();
}

#pragma once

// A program's start timed from the outside, as a user meets it: from starting the process to
// the first paint of its window with the title asked for, which first_paint_hook reports.
// The program runs with TZ unset and a home folder of the benchmark's own, so that no
// configuration of the user's is read or written.

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace bench
{

inline long long MonotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

/// Milliseconds from starting `program` with `arguments` to the first paint of its window titled
/// with a text that contains `title`; negative when it ended without one.
inline double MsToFirstPaint(const std::string& hook, const std::string& home, const std::string& program,
                             const std::vector<std::string>& arguments, const std::string& title)
{
    std::vector<std::string> settings;
    for (char** variable = environ; *variable != nullptr; ++variable)
    {
        const std::string text = *variable;
        const std::string name = text.substr(0, text.find('='));
        if (name != "TZ" && name != "LD_PRELOAD" && name != "HOME" && name != "XDG_CONFIG_HOME" &&
            name != "FIRST_PAINT_TITLE")
            settings.push_back(text);
    }
    settings.push_back("LD_PRELOAD=" + hook);
    settings.push_back("FIRST_PAINT_TITLE=" + title);
    settings.push_back("HOME=" + home);
    settings.push_back("XDG_CONFIG_HOME=" + home + "/.config");
    std::vector<char*> environment;
    for (std::string& setting : settings)
        environment.push_back(setting.data());
    environment.push_back(nullptr);
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const long long start = MonotonicNs();
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string said;
    char buffer[256];
    // A program that never paints (a message box waiting for a click) is ended after a minute.
    pollfd ready{out[0], POLLIN, 0};
    while (spawned == 0 && poll(&ready, 1, 60000) > 0)
    {
        const ssize_t got = read(out[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        said.append(buffer, static_cast<size_t>(got));
    }
    close(out[0]);
    if (spawned != 0)
        return -1;
    int status = 0;
    if (said.find("first-paint ") == std::string::npos)
        kill(child, SIGKILL);
    waitpid(child, &status, 0);
    const std::string::size_type at = said.find("first-paint ");
    if (at == std::string::npos)
        return -1;
    return static_cast<double>(std::atoll(said.c_str() + at + 12) - start) / 1e6;
}

} // namespace bench

/*
 * Starts a program as a child process, without a shell, and reports whether the start itself
 * worked. Launch checks the command line, stores it if launches are being recorded, and otherwise
 * spawns it and leaves a detached thread to collect its exit status. The record is a runtime
 * service, so recording needs a running runtime and must be switched on before the launches a test
 * wants to see.
 */
#include "engine/process/process_launcher.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace Engine {

namespace {

struct LaunchRecord final : RuntimeService {
    bool recording = false;
    std::vector<std::vector<std::string>> launches;
};

const std::vector<std::vector<std::string>> kNoLaunches;

} // namespace

bool ProcessLauncher::Launch(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<std::string> line;
    line.reserve(arguments.size() + 1);
    line.push_back(program);
    line.insert(line.end(), arguments.begin(), arguments.end());
    for (const std::string& part : line)
        if (part.find('\0') != std::string::npos) {
            // The program would see the text cut at the NUL: something else than was asked for.
            Debug::LogError(format("[ProcessLauncher] refused to start '{}': an argument holds a NUL byte", program.c_str()));
            return false;
        }
    if (program.empty()) {
        Debug::LogError("[ProcessLauncher] no program to start");
        return false;
    }
    // Comes after the checks, so a recorded launch fails on a NUL or an empty name just as a real
    // one does.
    if (auto* record = Runtime::TryService<LaunchRecord>(); record && record->recording) {
        record->launches.push_back(std::move(line));
        return true;
    }

    // These pointers lead into the strings of `line`, which must stay unchanged until the spawn
    // returns. Starting "open" with the one argument "a b" gives "open", "a b", null: the space
    // splits nothing.
    std::vector<char*> argv;
    argv.reserve(line.size() + 1);
    for (std::string& part : line) argv.push_back(part.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The child gets none of our open files (saves, recordings being written).
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    pid_t child = 0;
    // The error number is the return value, not errno, so that is what strerror gets below.
    const int error = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        Debug::LogError(format("[ProcessLauncher] could not start '{}': {}", program, std::strerror(error)));
        return false;
    }
    // Reaped when it ends, so that no finished child lingers; nothing waits for it.
    std::thread([child] {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    }).detach();
    return true;
}

void ProcessLauncher::RecordLaunchesForTesting() {
    if (!Runtime::TryCurrent()) {
        Debug::LogError("[ProcessLauncher] launches can be recorded only while an engine runtime runs");
        return;
    }
    auto& record = Runtime::Service<LaunchRecord>();
    record.recording = true;
    // A second call starts again from an empty list, with recording still on.
    record.launches.clear();
}

const std::vector<std::vector<std::string>>& ProcessLauncher::RecordedLaunches() {
    const auto* record = Runtime::TryService<LaunchRecord>();
    return record ? record->launches : kNoLaunches;
}

} // namespace Engine

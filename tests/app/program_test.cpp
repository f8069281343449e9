// The program itself, run in a child process as a player runs it, for what it writes on the way
// out: the quit's save, the screenshot, and what is planted where they go.
#include "support/temp_folder.h"
#include "tests/support/content_run.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <mutex>
#include <pty.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Farmyard::Testing::ReadFile;
using Farmyard::Testing::TempFolder;
using Farmyard::Testing::WriteFile;

// Play, then the farm on the map; the farm is restored well before frame 850.
constexpr const char* kToTheFarm = Farmyard::Testing::kSessionToTheFarm;
constexpr const char* kFarmFrames = "850";
constexpr const char* kSavedOnQuit = "[SaveOnQuit] saving the play area before the program ends";
constexpr auto kPatience = std::chrono::seconds(60);

struct Outcome {
    bool hung = false;
    int status = -1; // the exit status, or 128 + the signal that ended it
    std::string output;
};

class Program {
public:
    // Headless on `data`, going to the farm; `inChild` runs before the program starts. The
    // output goes to a terminal, so that it comes line by line, and no file-size limit touches it.
    Program(const TempFolder& data, std::vector<std::string> arguments, const std::function<void()>& inChild = {})
        : _session(_files.PathOf("to_farm.txt")) {
        WriteFile(_session, kToTheFarm);
        std::vector<std::string> args = {FARMYARD_PROGRAM, "--headless", "--data-dir", data.Path().string(),
                                         "--input", _session};
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        int terminal = -1, program = -1;
        if (::openpty(&terminal, &program, nullptr, nullptr, nullptr) != 0) return;
        _pid = ::fork();
        if (_pid == 0) {
            // As from a shell: the signals at their defaults, whatever the test runner set.
            for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGXFSZ}) std::signal(signal, SIG_DFL);
            sigset_t none;
            sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            if (inChild) inChild();
            ::dup2(program, 1);
            ::dup2(program, 2);
            ::close(terminal);
            ::close(program);
            ::execv(argv[0], argv.data());
            ::_exit(121);
        }
        ::close(program);
        // Read until the program's side is closed (EIO, once it has ended).
        _reader = std::thread([this, from = terminal] {
            char buffer[4096];
            for (ssize_t count; (count = ::read(from, buffer, sizeof buffer)) != 0;) {
                if (count < 0 && errno == EINTR) continue;
                if (count < 0) break;
                const std::lock_guard lock(_mutex);
                _output.append(buffer, static_cast<std::size_t>(count));
            }
            ::close(from);
        });
    }
    ~Program() {
        if (_pid > 0 && !_reaped) {
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, nullptr, 0);
        }
        if (_reader.joinable()) _reader.join();
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool Started() const { return _pid > 0; }
    std::string Output() const {
        const std::lock_guard lock(_mutex);
        return _output;
    }
    void Signal(int signal) const { ::kill(_pid, signal); }

    // Waits for the output to hold `text`; false when time ran out first.
    bool WaitToSay(const std::string& text) const {
        for (auto end = std::chrono::steady_clock::now() + kPatience; std::chrono::steady_clock::now() < end;) {
            if (Output().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    Outcome Wait() {
        Outcome outcome;
        int status = 0;
        for (auto end = std::chrono::steady_clock::now() + kPatience;;) {
            if (::waitpid(_pid, &status, WNOHANG) == _pid) break;
            if (std::chrono::steady_clock::now() >= end) {
                ::kill(_pid, SIGKILL);
                ::waitpid(_pid, &status, 0);
                outcome.hung = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        _reaped = true;
        if (_reader.joinable()) _reader.join();
        outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        outcome.output = Output();
        return outcome;
    }

private:
    TempFolder _files{"farmyard_program"};
    std::string _session;
    pid_t _pid = -1;
    bool _reaped = false;
    mutable std::mutex _mutex;
    std::string _output;
    std::thread _reader;
};

void LimitFileSize(rlim_t bytes) {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

struct WriteCase {
    const char* what;
    // Plants something in the data folder (or where a screenshot goes) before the run.
    std::function<void(const std::string& data, const std::string& outside)> plant;
    std::vector<std::string> (*arguments)(const std::string& outside);
    std::function<void()> inChild;
    int status;
    const char* logPart; // with {data} for the data folder
    bool saved;          // the farm is on disk
};

std::vector<std::string> NoArguments(const std::string&) { return {}; }
std::vector<std::string> ScreenshotOutside(const std::string& outside) { return {"--screenshot", outside + "/shot"}; }

// Nothing planted where the program writes is written through or blocks it, a failed write is
// named and makes the exit status 1, and the screenshot never costs the save.
TEST(Program, WritesOnTheWayOutAreSafeAndTheirFailuresAreReported) {
    const std::vector<WriteCase> cases = {
        {"nothing in the way", [](const std::string&, const std::string&) {}, NoArguments, {}, 0, kSavedOnQuit, true},
        {"a link at the slot's temporary name",
         [](const std::string& data, const std::string& outside) {
             fs::create_symlink(outside + "/precious", data + "/slot0.dat.tmp");
         },
         NoArguments, {}, 0, kSavedOnQuit, true},
        {"a FIFO at the slot's temporary name",
         [](const std::string& data, const std::string&) {
             ASSERT_EQ(::mkfifo((data + "/slot0.dat.tmp").c_str(), 0644), 0);
         },
         NoArguments, {}, 0, kSavedOnQuit, true},
        {"a folder at the slot's temporary name",
         [](const std::string& data, const std::string&) { fs::create_directory(data + "/slot0.dat.tmp"); },
         NoArguments, {}, 1, "open of {data}/slot0.dat.tmp failed: File exists", false},
        {"a file-size limit below the slot's size", [](const std::string&, const std::string&) {}, NoArguments,
         [] { LimitFileSize(1024); }, 1, "write of {data}/slot0.dat.tmp failed: File too large", false},
        {"a FIFO where the screenshot goes",
         [](const std::string&, const std::string& outside) {
             ASSERT_EQ(::mkfifo((outside + "/shot").c_str(), 0644), 0);
         },
         ScreenshotOutside, {}, 1, "did not write '", true},
        {"a folder where the screenshot goes",
         [](const std::string&, const std::string& outside) { fs::create_directory(outside + "/shot"); },
         ScreenshotOutside, {}, 1, "did not write '", true},
        {"a link where the screenshot goes",
         [](const std::string&, const std::string& outside) {
             fs::create_symlink(outside + "/precious", outside + "/shot");
         },
         ScreenshotOutside, {}, 1, "did not write '", true},
        {"a screenshot", [](const std::string&, const std::string&) {}, ScreenshotOutside, {}, 0, kSavedOnQuit, true},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder data("farmyard_program_data"), outside("farmyard_program_outside");
        const std::string dataPath = data.Path().string(), outsidePath = outside.Path().string();
        WriteFile(outside.PathOf("precious"), "precious");
        c.plant(dataPath, outsidePath);
        std::vector<std::string> arguments = {"--frames", kFarmFrames};
        for (const std::string& arg : c.arguments(outsidePath)) arguments.push_back(arg);
        Program program(data, arguments, c.inChild);
        ASSERT_TRUE(program.Started());
        const Outcome outcome = program.Wait();
        ASSERT_FALSE(outcome.hung) << outcome.output;
        EXPECT_EQ(outcome.status, c.status) << outcome.output;
        std::string logPart = c.logPart;
        if (const std::size_t at = logPart.find("{data}"); at != std::string::npos) logPart.replace(at, 6, dataPath);
        EXPECT_NE(outcome.output.find(logPart), std::string::npos) << outcome.output;
        EXPECT_EQ(outcome.output.find("could not be saved") == std::string::npos, c.saved) << outcome.output;
        EXPECT_EQ(ReadFile(outside.PathOf("precious")), "precious");
        if (c.saved) {
            EXPECT_NE(outcome.output.find(kSavedOnQuit), std::string::npos) << outcome.output;
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(data.PathOf("slot0.dat"))));
            EXPECT_NE(ReadFile(data.PathOf("slot0.dat")).find("area:"), std::string::npos);
            EXPECT_FALSE(fs::exists(fs::symlink_status(data.PathOf("slot0.dat.tmp"))));
        }
    }
}

// A headless run asked to end by a signal quits as a closed window does: saving the farm.
TEST(Program, AQuitSignalSavesTheFarm) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        TempFolder data("farmyard_program_data");
        Program program(data, {"--frames", "100000000"});
        ASSERT_TRUE(program.Started());
        ASSERT_TRUE(program.WaitToSay("[PlayArea] Sending area loading events...")) << program.Output();
        // Time for the farm's restore to end: a few frames, a few hundred under the sanitizers.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        program.Signal(signal);
        const Outcome outcome = program.Wait();
        ASSERT_FALSE(outcome.hung) << outcome.output;
        EXPECT_EQ(outcome.status, 0) << outcome.output;
        EXPECT_NE(outcome.output.find("[Farmyard] quitting on signal " + std::to_string(signal)), std::string::npos)
            << outcome.output;
        EXPECT_NE(outcome.output.find(kSavedOnQuit), std::string::npos) << outcome.output;
        EXPECT_NE(ReadFile(data.PathOf("slot0.dat")).find("area:"), std::string::npos);
    }
}

} // namespace

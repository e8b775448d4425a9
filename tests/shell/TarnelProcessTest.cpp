// The tarnel program run as a user runs it, without a display: options, the libraries a headless
// call loads, the window program it hands the window to, and a large export stopped by Ctrl+C.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace tarnel {
namespace {

namespace fs = std::filesystem;

// Starts tarnel with the arguments, its standard output and error going to files, in this
// process's environment without any way to reach a display, plus `extra` ("NAME=value").
pid_t startTarnel(const std::vector<std::string>& args, const fs::path& out, const fs::path& err,
                  const std::vector<std::string>& extra = {})
{
    std::vector<std::string> environment = extra;
    for (char** variable = environ; *variable; ++variable) {
        const std::string_view text = *variable;
        if (!text.starts_with("DISPLAY=") && !text.starts_with("WAYLAND_DISPLAY=")
            && !text.starts_with("QT_QPA_PLATFORM="))
            environment.emplace_back(text);
    }
    std::vector<std::string> command{TARNEL_BINARY};
    command.insert(command.end(), args.begin(), args.end());

    const auto pointers = [](std::vector<std::string>& texts) {
        std::vector<char*> result;
        for (auto& text : texts)
            result.push_back(text.data());
        result.push_back(nullptr);
        return result;
    };
    std::vector<char*> argv = pointers(command);
    std::vector<char*> envp = pointers(environment);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDOUT_FILENO);
        ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    return child;
}

int waitFor(pid_t child)
{
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

TEST(TarnelProcess, AnswersOptionsWithoutADisplay)
{
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string outStart;
        std::string err;
    };
    const std::string usage =
        "用法：tarnel --export-xls OUT.xls FILE.trl 或 tarnel --schedule-json FILE.trl 或 "
    "tarnel --export-pdf OUT.pdf FILE.trl [--pages-wide N] [--paper A4|A3|Letter] [--portrait] 或 "
    "tarnel --export-png OUT.png FILE.trl [同上的选项] 或 tarnel --import-mspdi IN.xml OUT.trl 或 "
    "tarnel --export-mspdi OUT.xml FILE.trl\n";
    const Case cases[] = {
        {{"--help"}, 0, "用法：tarnel [FILE.trl]", ""},
        {{"-h"}, 0, "用法：tarnel [FILE.trl]", ""},
        {{"--version"}, 0, "tarnel 0.", ""},
        {{"--schedule-jsn", "plan.trl"}, 1, "", usage},
        {{"-platform", "offscreen"}, 1, "", usage},
    };
    const test::TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        const int status = waitFor(startTarnel(c.args, folder / "out", folder / "err"));
        ASSERT_TRUE(WIFEXITED(status)) << "stopped by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), c.status);
        const std::string out = test::readText(folder / "out");
        EXPECT_TRUE(out.starts_with(c.outStart) && (out.empty() == c.outStart.empty())) << out;
        EXPECT_EQ(test::readText(folder / "err"), c.err);
    }
}

TEST(TarnelProcess, HeadlessModesLoadNoWindowLibrary)
{
    const std::unique_ptr<FILE, int (*)(FILE*)> ldd(::popen("ldd " TARNEL_BINARY, "r"), ::pclose);
    ASSERT_TRUE(ldd);
    std::string libraries;
    char line[512];
    while (std::fgets(line, sizeof line, ldd.get()))
        libraries += line;
    ASSERT_NE(libraries.find("libc.so"), std::string::npos) << libraries;
    for (const char* window : {"libQt", "libicu", "libX", "libGL", "libxcb"})
        EXPECT_EQ(libraries.find(window), std::string::npos) << window << " in\n" << libraries;
}

// Without a headless option, tarnel becomes the window program beside it.
TEST(TarnelProcess, TheWindowIsTheWindowProgram)
{
    const test::TempFolder folder;
    const pid_t window = startTarnel({(folder / "plan.trl").string()}, folder / "out", folder / "err",
                                     {"QT_QPA_PLATFORM=offscreen"});
    const fs::path exe = "/proc/" + std::to_string(window) + "/exe";
    std::error_code error;
    for (int tries = 0; tries < 1000 && fs::read_symlink(exe, error).filename() != "tarnel-window"; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(fs::read_symlink(exe, error).filename(), "tarnel-window");
    ::kill(window, SIGKILL);
    waitFor(window);
}

// A project of `count` tasks of one day each, written with as few bytes as a file may have.
std::string largeProject(int count)
{
    std::string tasks;
    for (int n = 1; n <= count; ++n) {
        const std::string no = std::to_string(n);
        tasks += (n > 1 ? ",{\"uuid\":\"T" : "{\"uuid\":\"T") + no + "\",\"no\":" + no
                 + ",\"task\":\"\",\"days\":1,\"resource\":\"\",\"prevTasks\":\"\",\"children\":[]}";
    }
    return test::projectJson(tasks);
}

// Whether the process has a file in the folder open that already holds content: the export's
// file on its way to disk, named or not.
bool isWritingInto(pid_t process, const fs::path& folder)
{
    const fs::path descriptors = "/proc/" + std::to_string(process) + "/fd";
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(descriptors, error)) {
        const fs::path target = fs::read_symlink(entry.path(), error);
        struct stat status {};
        if (!error && target.parent_path() == folder && ::stat(entry.path().c_str(), &status) == 0
            && status.st_size > 0)
            return true;
    }
    return false;
}

// The spreadsheet, and the PDF that the window program draws.
TEST(TarnelProcess, AnExportStoppedByCtrlCLeavesTheOldFileAndNothingElse)
{
    const test::TempFolder folder;
    fs::create_directory(folder / "out");
    const fs::path project = folder / "plan.trl";
    // 100,000 tasks make an export of a few hundred megabytes, long enough to stop part way;
    // TARNEL_STOPPED_EXPORT_TASKS=1000000 runs the full size by hand (opening it takes seconds).
    const char* taskCount = std::getenv("TARNEL_STOPPED_EXPORT_TASKS");
    test::writeText(project, largeProject(taskCount ? std::atoi(taskCount) : 100'000));
    for (const auto& [option, name] : {std::pair{"--export-xls", "plan.xls"}, std::pair{"--export-pdf", "plan.pdf"}}) {
        SCOPED_TRACE(option);
        const fs::path target = folder / "out" / name;
        test::writeText(target, "old export");
        const pid_t child = startTarnel({option, target.string(), project.string()},
                                        folder / "stdout", folder / "stderr");
        bool interrupted = false;
        int status = 0;
        while (::waitpid(child, &status, WNOHANG) == 0) {
            if (isWritingInto(child, folder / "out")) {
                ::kill(child, SIGINT);
                status = waitFor(child);
                interrupted = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(interrupted) << "the export ended before it could be stopped: "
                                 << test::readText(folder / "stderr");
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), SIGINT);
        EXPECT_EQ(test::readText(target), "old export");
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder / "out"))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{name});
        fs::remove(target);
    }
}

} // namespace
} // namespace tarnel

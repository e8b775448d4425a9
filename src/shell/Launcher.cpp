// The tarnel command: runs a headless mode itself, without loading the window's libraries (Qt,
// ICU and the rest cost more than a small schedule does), and hands everything else to the window
// program installed beside it.
#include "document/commandline/CommandLine.h"
#include "shell/plan/WorkingMemory.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The window program: beside this one in a build folder, in libexec/tarnel/ once installed. None
// when this program cannot find its own place: never a program of the current folder.
fs::path windowProgram()
{
    std::error_code failed;
    const fs::path self = fs::read_symlink("/proc/self/exe", failed);
    if (failed)
        return {};
    const fs::path folder = self.parent_path();
    for (const fs::path& candidate : {folder / "tarnel-window", folder / ".." / "libexec" / "tarnel" / "tarnel-window"})
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    return folder / "tarnel-window";
}

} // namespace

int main(int argc, char* argv[])
{
    tarnel::keepFreedMemory();
    const std::vector<std::string> args(argv + 1, argv + argc);
    const tarnel::SystemClock clock;
    if (const auto status = tarnel::runCommandLine(args, std::cout, std::cerr, clock))
        return *status;

    // The same arguments, the program name included: the desktop knows the window by it.
    const fs::path window = windowProgram();
    if (window.empty())
        errno = ENOENT;
    else
        ::execv(window.c_str(), argv);
    std::cerr << "无法打开窗口：" << (window.empty() ? "tarnel-window" : window.string()) << "："
              << std::strerror(errno) << '\n';
    return 1;
}

// The paper exports of the command line: a plan as a PDF file or a PNG picture, with the layout
// asked for. Read here, before any window library is loaded; run by the window program.
#pragma once

#include <optional>
#include <span>
#include <string>

namespace tarnel {

enum class PaperSize { A4, A3, Letter };

struct PaperRequest {
    bool pdf = true;                    // else a PNG picture
    std::string outPath;
    std::string projectPath;
    int pagesWide = 1;                  // the plan's days fitted over this many pages across
    std::optional<PaperSize> paper;     // none: the locale's
    bool portrait = false;
};

// The most pages across a plan may be fitted to.
inline constexpr int maxPagesWide = 50;

// Whether the arguments ask for a paper export (they start with --export-pdf or --export-png).
bool isPaperRequest(std::span<const std::string> args);
// `--export-pdf OUT.pdf FILE.trl` or `--export-png OUT.png FILE.trl`, then any of
// `--pages-wide N` (1 to maxPagesWide), `--paper A4|A3|Letter` and `--portrait`; none when the
// arguments are anything else.
std::optional<PaperRequest> readPaperRequest(std::span<const std::string> args);

} // namespace tarnel

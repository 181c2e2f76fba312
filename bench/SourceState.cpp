#include "SourceState.h"

#include <cstdio>
#include <ctime>

namespace {

// The first line git prints for the arguments, in the source tree.
std::string gitSays(const std::string &arguments)
{
    const std::string command = "git -C '" AXES_SOURCE_DIR "' " + arguments + " 2>/dev/null";
    std::string line;
    if (FILE *git = popen(command.c_str(), "r")) {
        char text[128] = {};
        if (std::fgets(text, sizeof text, git))
            line = text;
        pclose(git);
    }
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line;
}

} // namespace

std::string sourceCommit()
{
    const std::string commit = gitSays("rev-parse --short=7 HEAD");
    if (commit.empty())
        return "unknown";
    // The saved results and the documents are no part of what is measured.
    const std::string changed = gitSays("status --porcelain --untracked-files=no -- . "
                                        "':(exclude)bench/results' ':(exclude)*.md'");
    return changed.empty() ? commit : commit + "-dirty";
}

std::string todayUtc()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char date[16] = {};
    std::strftime(date, sizeof date, "%Y-%m-%d", &utc);
    return date;
}

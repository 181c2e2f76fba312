#include "SourceState.h"

#include <cstdio>
#include <ctime>

std::string sourceCommit()
{
    const std::string command
            = "git -C '" AXES_SOURCE_DIR "' describe --always --dirty --abbrev=7 2>/dev/null";
    std::string commit;
    if (FILE *git = popen(command.c_str(), "r")) {
        char line[128] = {};
        if (std::fgets(line, sizeof line, git))
            commit = line;
        pclose(git);
    }
    while (!commit.empty() && (commit.back() == '\n' || commit.back() == '\r'))
        commit.pop_back();
    return commit.empty() ? "unknown" : commit;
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

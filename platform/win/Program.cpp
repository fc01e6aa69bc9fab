/*
 * Starts other programs as child processes and tells later whether they still run. WinExec splits
 * its command line into words; win::winExec resolves the first to an executable file and hands
 * over the others as separate arguments. Each started process is owned by a table keyed by the
 * handle given out. GetModuleUsage looks the handle up there and drops the entry once the process
 * has ended. A failed start returns a code below 32 and leaves the table as it was.
 */
#include "platform/win/Program.h"

#include "platform/base/Files.h"
#include "platform/win/WindowImpl.h"

#include <QProcess>
#include <QStringList>

#include <unistd.h>

#include <map>
#include <memory>

namespace {

constexpr HINSTANCE NO_SUCH_PROGRAM = 2;
constexpr HINSTANCE CANNOT_RUN = 11;
constexpr HINSTANCE FIRST_PROGRAM_HANDLE = 0x4000;

std::map<HINSTANCE, std::unique_ptr<QProcess>>& started() {
    static std::map<HINSTANCE, std::unique_ptr<QProcess>> table;
    return table;
}

bool isExecutableFile(const std::string& path) {
    return !path.empty() && dosFile::exists(path.c_str()) && !dosFile::isDirectory(path.c_str()) &&
           ::access(path.c_str(), X_OK) == 0;
}

bool endsWithExe(const std::string& s) {
    if (s.size() < 4)
        return false;
    std::string tail = s.substr(s.size() - 4);
    for (char& c : tail)
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
    return tail == ".exe";
}

} // namespace

std::string win::findProgram(const char* path) {
    if (!path || !*path)
        return "";
    std::string native = dosFile::nativePath(path);
    if (isExecutableFile(native))
        return native;
    std::string given = path;
    // The name as given is tried first, so a file that really ends in .exe wins; otherwise
    // "CBT\TUTORIAL.EXE" is looked up again as "CBT\TUTORIAL".
    if (endsWithExe(given)) {
        native = dosFile::nativePath(given.substr(0, given.size() - 4).c_str());
        if (isExecutableFile(native))
            return native;
    }
    return "";
}

HINSTANCE win::winExec(const char* program, const std::vector<std::string>& arguments, UINT) {
    const std::string file = findProgram(program);
    if (file.empty())
        return NO_SUCH_PROGRAM;
    win::detail::ensureApplication();
    auto process = std::make_unique<QProcess>();
    QStringList args;
    for (const std::string& a : arguments)
        args << QString::fromStdString(a);
    process->setProgram(QString::fromStdString(file));
    process->setArguments(args);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start();
    if (!process->waitForStarted())
        return CANNOT_RUN;
    // Takes the lowest free handle: with 0x4000 and 0x4001 in the table, the next is 0x4002. A
    // handle is given out again once GetModuleUsage has erased its entry.
    HINSTANCE h = FIRST_PROGRAM_HANDLE;
    while (started().count(h))
        ++h;
    started()[h] = std::move(process);
    return h;
}

std::vector<std::string> win::commandWords(const char* text) {
    std::vector<std::string> words;
    std::string word;
    // The terminating zero takes the same branch as a blank, so the last word is stored before the
    // loop ends.
    for (const char* p = text ? text : "";; ++p) {
        if (*p == ' ' || *p == '\t' || *p == 0) {
            if (!word.empty())
                words.push_back(word);
            word.clear();
            if (!*p)
                break;
        } else {
            word += *p;
        }
    }
    return words;
}

HINSTANCE WinExec(LPCSTR commandLine, UINT show) {
    std::vector<std::string> words = win::commandWords(commandLine);
    if (words.empty())
        return NO_SUCH_PROGRAM;
    const std::string program = words.front();
    words.erase(words.begin());
    return win::winExec(program.c_str(), words, show);
}

int16_t GetModuleUsage(HINSTANCE instance) {
    auto it = started().find(instance);
    if (it == started().end())
        return 0;
    QProcess& p = *it->second;
    // waitForFinished(0) does not block; it lets QProcess notice an exit not yet processed. It
    // returns false for a process already known to have ended, hence the state test first.
    if (p.state() == QProcess::NotRunning || p.waitForFinished(0)) {
        started().erase(it);
        return 0;
    }
    return 1;
}

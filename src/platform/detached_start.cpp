#include "platform/detached_start.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QProcess>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace {

// The shell starts the program in the background and ends at once, so the program outlives
// nothing of ours and leaves no process to collect; the arguments reach it through "$@",
// untouched. 127: no such program. The program keeps the viewer's input (a terminal editor
// reads it), which a shell gives a background program only through another descriptor.
constexpr const char* kFound =
    "case $1 in */*) [ -x \"$1\" ] || exit 127;; *) command -v \"$1\" >/dev/null || exit 127;; "
    "esac; ";

}  // namespace

bool StartDetached(const std::vector<std::string>& arguments, std::string& reason) {
    if (arguments.empty()) {
        reason = "no program named";
        return false;
    }
    const bool has_input = ::fcntl(STDIN_FILENO, F_GETFD) != -1;
    std::vector<std::string> words{
        "/bin/sh", "-c",
        std::string(kFound) + (has_input ? "\"$@\" <&3 3<&- & exit 0" : "\"$@\" & exit 0"),
        "ombrix-start"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    if (has_input) {
        ::posix_spawn_file_actions_adddup2(&actions, STDIN_FILENO, 3);
    }
    pid_t shell = 0;
    const int error = ::posix_spawn(&shell, "/bin/sh", &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        reason = std::strerror(error);
        return false;
    }
    int status = 0;
    while (::waitpid(shell, &status, 0) < 0) {
        if (errno != EINTR) {
            reason = std::strerror(errno);
            return false;
        }
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        return true;
    }
    reason = WIFEXITED(status) && WEXITSTATUS(status) == 127 ? "no such program"
                                                             : "it could not be started";
    return false;
}

std::string AbsoluteName(const std::string& path) {
    if (path.starts_with('/')) {
        return path;
    }
    std::string here(4096, '\0');
    while (::getcwd(here.data(), here.size()) == nullptr) {
        if (errno != ERANGE) {
            return "./" + path;  // no current folder to name: still no option
        }
        here.resize(here.size() * 2);
    }
    here.resize(std::strlen(here.c_str()));
    return here + (here.ends_with('/') ? "" : "/") + path;
}

void OpenOnDesktop(const std::string& absolute_path, QObject& owner,
                   const std::function<void(const std::string& why)>& failed) {
    // As a file URL, every byte of the name percent-encoded: the opener gets the file exactly,
    // whatever its name's bytes.
    const QString url =
        QStringLiteral("file://") +
        QString::fromLatin1(QByteArray::fromStdString(absolute_path).toPercentEncoding("/"));
    auto* opener = new QProcess(&owner);
    opener->setProgram(QStringLiteral("xdg-open"));
    opener->setArguments({url});
    opener->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(opener, &QProcess::errorOccurred, opener,
                     [opener, failed](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart) {
                             failed("the desktop has no opener (xdg-open) to start");
                             opener->deleteLater();
                         }
                     });
    QObject::connect(opener, &QProcess::finished, opener,
                     [opener, failed](int code, QProcess::ExitStatus status) {
                         if (status != QProcess::NormalExit) {
                             failed("the desktop's opener (xdg-open) ended abnormally");
                         } else if (code != 0) {
                             failed("the desktop's opener (xdg-open) failed (exit status " +
                                    std::to_string(code) + ")");
                         }
                         opener->deleteLater();
                     });
    opener->start();
}

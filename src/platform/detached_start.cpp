#include "platform/detached_start.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QProcess>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>

extern char** environ;

bool StartDetached(const std::vector<std::string>& arguments, std::string& reason) {
    if (arguments.empty()) {
        reason = "no program named";
        return false;
    }
    std::vector<std::string> words = arguments;
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    // The program starts with every signal as a program started from a shell finds it: none
    // ignored or blocked by the viewer's own choices.
    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    sigset_t signal_set;
    sigemptyset(&signal_set);
    ::posix_spawnattr_setsigmask(&attributes, &signal_set);
    sigfillset(&signal_set);
    ::posix_spawnattr_setsigdefault(&attributes, &signal_set);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t program = 0;
    const int error =
        ::posix_spawnp(&program, argv.front(), nullptr, &attributes, argv.data(), environ);
    ::posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        reason = error == ENOENT ? "no such program" : std::strerror(error);
        return false;
    }
    // Collected when it ends, on a thread of its own, so that it leaves no zombie behind and the
    // viewer never waits for it.
    std::thread([program] {
        int status = 0;
        while (::waitpid(program, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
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

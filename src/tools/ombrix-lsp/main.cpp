#include <QCommandLineParser>
#include <QCoreApplication>
#include <csignal>
#include <iostream>
#include <variant>

#include "app/editing/forward_search.h"
#include "ending_signals.h"
#include "input_thread.h"
#include "language_server.h"
#include "macro/macro_library.h"
#include "message_stream.h"
#include "model/terminal_text.h"
#include "platform/byte_arguments.h"
#include "show_line_listeners.h"
#include "tools/common/executable.h"
#include "tools/common/tool_main.h"
#include "window_channels.h"

namespace {

const char* const kUsage =
    "Usage: ombrix-lsp [--library FILE] [--no-follow-cursor]\n"
    "A language server for drawings (*.obx) and macro libraries (*.mcr): an editor starts it\n"
    "and talks the Language Server Protocol with it over standard input and output. It answers\n"
    "from the editor's unsaved text: ombrix-check's findings as diagnostics, what a line draws\n"
    "on hover, a placement's block in the library, its placements in the open drawings,\n"
    "completion of commands and macro numbers, an outline, and \"Show in the viewer\" for the\n"
    "line under the cursor. It writes no file but its sockets in this user's socket folder.\n"
    "The window that shows an open drawing draws the buffer as it is typed and selects the\n"
    "line the cursor rests on. A window that would start an editor for a line of a file open\n"
    "here asks this editor to show it instead, when the editor can be asked to show a\n"
    "document.\n"
    "\n"
    "  --library FILE     the macro library (default standard.mcr beside this program)\n"
    "  --no-follow-cursor\n"
    "                     the window does not select the line the cursor rests on (as the\n"
    "                     editor's initializationOptions {\"followCursor\": false})\n"
    "  --stdio            taken for clients that name the channel: standard input and output\n"
    "                     are the only one\n"
    "  --help, --version\n"
    "\n"
    "Exit status: 0 after the editor's shutdown and exit, 1 when exit or the end of the input\n"
    "comes without shutdown, 2 on bad usage, 128 and the signal's number when SIGTERM, SIGINT\n"
    "or SIGHUP ends it.\n";

int Serve(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption library("library", "", "FILE");
    const QCommandLineOption stdio("stdio");
    const QCommandLineOption no_follow("no-follow-cursor");
    const QCommandLineOption help(QStringList{"h", "help"});
    const QCommandLineOption version("version");
    parser.addOptions({library, stdio, no_follow, help, version});
    const auto usage_error = [](const std::string& problem) {
        SayOnStandardError("ombrix-lsp", problem + "; see --help");
        return 2;
    };
    if (!parser.parse(
            ArgumentList("ombrix-lsp", std::vector<std::string>(argv + 1, argv + argc)))) {
        return usage_error(ParserProblem(parser.errorText()));
    }
    if (parser.isSet(help)) {
        std::cout << kUsage;
        return 0;
    }
    if (parser.isSet(version)) {
        std::cout << "ombrix-lsp " OMBRIX_VERSION "\n";
        return 0;
    }
    if (!parser.positionalArguments().isEmpty()) {
        return usage_error("no file is given on the command line: the editor sends its buffers");
    }
    const std::string library_path = parser.isSet(library)
                                         ? ArgumentBytes(parser.value(library))
                                         : MacroLibraryPath({}, ExecutablePath(argv[0]));

    // An editor that went away fails the next write, which ends the server.
    std::signal(SIGPIPE, SIG_IGN);
    bool output_gone = false;
    LanguageServer server(
        library_path,
        [&output_gone](std::string_view body) {
            output_gone = output_gone || !WriteMessage(1, body);
        },
        !parser.isSet(no_follow));
    WindowChannels windows(nullptr, server.Documents(), ForwardFolder);
    ShowLineListeners editor_sockets(nullptr, server, ForwardFolder);
    server.Follow(&windows);
    server.Follow(&editor_sockets);

    int status = 0;
    const auto end = [&status](int with) {
        status = with;
        QCoreApplication::exit(with);
    };
    // 128 and the signal's number, as a shell says of a program a signal ended.
    EndOnSignals(&application, [&end](int signal) { end(128 + signal); });
    const InputThread input(0, &application, [&](Incoming incoming) {
        if (server.Exited() || output_gone) {
            return;  // ending already: what came after is not taken
        }
        if (auto* body = std::get_if<MessageBody>(&incoming)) {
            server.Take(body->bytes);
        } else if (auto* refused = std::get_if<RefusedMessage>(&incoming)) {
            server.Refuse(refused->why);
        } else {
            const std::string& cut = std::get<InputEnd>(incoming).cut;
            if (!cut.empty()) {
                SayOnStandardError("ombrix-lsp", cut);
                end(1);
                return;
            }
            if (server.ExitStatus() != 0) {
                SayOnStandardError("ombrix-lsp", "the input ended without shutdown");
            }
            end(server.ExitStatus());
            return;
        }
        if (output_gone) {
            SayOnStandardError("ombrix-lsp", "the editor's end of the output is closed");
            end(1);
        } else if (server.Exited()) {
            end(server.ExitStatus());
        }
    });
    QCoreApplication::exec();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    return GuardedMain("ombrix-lsp", 1, [&] { return Serve(argc, argv); });
}

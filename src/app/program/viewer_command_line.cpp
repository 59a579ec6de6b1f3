#include "app/program/viewer_command_line.h"

#include <unistd.h>

#include <QCommandLineParser>
#include <vector>

#include "app/editing/buffer_channels.h"
#include "app/editing/forward_server.h"
#include "app/form/tfrm_main.h"
#include "macro/macro_library.h"
#include "model/terminal_text.h"
#include "platform/byte_arguments.h"
#include "platform/detached_start.h"
#include "platform/tool_options.h"

namespace {

// The drawing a command line names, absolute, as FILE and LINE.
FileAndLine NamedLine(const ViewerCommandLine& line) {
    return {AbsoluteName(ArgumentBytes(line.drawing)), line.line, {}};
}

// Selects the figures of the line, then the first match of the find, in the drawing on show.
void GoTo(TfrmMain& form, int32_t line, const QString& find) {
    if (line > 0 && form.drawing.identity != 0) {
        form.SelectLine(line);
    }
    if (!find.isEmpty() && form.drawing.identity != 0) {
        form.Find(find);
    }
}

}  // namespace

namespace {

using Row = ToolOption<ViewerCommandLine>;

Status Set(bool& flag) {
    flag = true;
    return Done{};
}

// Every option of the viewer, in the order its usage lists them; --compare is taken apart with
// the drawings it names.
const std::vector<Row>& ViewerTable() {
    static const std::vector<Row> table = {
        {{"library"},
         "FILE",
         {std::string("the macro library (default ") + kLibraryFileName + " beside this program)"},
         [](const QString& value, ViewerCommandLine& line) -> Status {
             line.library = value;
             return Done{};
         }},
        {{"find"},
         "TEXT",
         {"opens on the first text that holds TEXT (#N: placements of macro N)"},
         [](const QString& value, ViewerCommandLine& line) -> Status {
             // The text as the find field would hold it: the locale's characters (UTF-8), not
             // the bytes.
             line.find = QString::fromLocal8Bit(ArgumentBytes(value));
             return Done{};
         }},
        {{"new-window"},
         {},
         {"opens a window of its own even when one shows DRAWING already"},
         [](const QString&, ViewerCommandLine& line) { return Set(line.new_window); }},
        {{"compare"},
         {},
         {"shows what changed from OLD to NEW in one picture: what both draw",
          "grey, what only OLD draws red, what only NEW draws green"}},
        {{"h", "help"},
         {},
         {"show this text"},
         [](const QString&, ViewerCommandLine& line) { return Set(line.help); },
         "--help"},
        {{"version"},
         {},
         {"show the version"},
         [](const QString&, ViewerCommandLine& line) { return Set(line.version); }},
    };
    return table;
}

}  // namespace

const std::string& ViewerUsage() {
    static const std::string usage = UsageText(
        "Usage: ombrix [--library FILE] [--find TEXT] [--new-window] [DRAWING | "
        "DRAWING:LINE[:COL]]\n"
        "       ombrix [--library FILE] --compare OLD NEW\n"
        "Shows an Ombrix drawing, white on black, to zoom, scroll and print; DRAWING:LINE opens\n"
        "it with that line's figures selected. When a window of yours shows DRAWING already, that\n"
        "window selects the line (or finds TEXT) and comes to the front instead.\n"
        "\n",
        ViewerTable(), 19, "");
    return usage;
}

const char* const kViewerVersion = "ombrix " OMBRIX_VERSION;

std::optional<ViewerCommandLine> ParseViewerCommandLine(const QStringList& arguments,
                                                        std::string& problem) {
    QCommandLineParser parser;
    parser.addOptions(CommandLineOptions(ViewerTable()));
    if (!parser.parse(arguments)) {
        problem = ParserProblem(parser.errorText());
        return std::nullopt;
    }
    ViewerCommandLine line;
    if (const Status read = ReadOptions(parser, ViewerTable(), line); !read) {
        problem = read.Reason();
        return std::nullopt;
    }
    const QStringList drawings = parser.positionalArguments();
    if (parser.isSet("compare")) {
        if (drawings.size() != 2) {
            problem = "--compare takes two drawings, OLD and NEW";
            return std::nullopt;
        }
        line.compare_old = drawings[0];
        line.drawing = drawings[1];
        return line;
    }
    if (drawings.size() > 1) {
        problem = "one drawing at a time";
        return std::nullopt;
    }
    if (!drawings.isEmpty()) {
        const FileAndLine named = SplitFileAndLine(
            ArgumentBytes(drawings.first()),
            [](const std::string& path) { return ::access(path.c_str(), F_OK) == 0; });
        if (!named.problem.empty()) {
            problem = named.problem;
            return std::nullopt;
        }
        line.drawing = ArgumentText(named.file);
        line.line = named.line;
    }
    return line;
}

std::optional<std::string> MissingDisplay() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    const bool wants_x11 = platform.isEmpty() || platform.startsWith("xcb");
    const bool wants_wayland = platform.startsWith("wayland");
    if ((wants_x11 && !x11 && !wayland) || (wants_wayland && !wayland)) {
        return "no display to open the window on; use ombrix-render for images";
    }
    return std::nullopt;
}

FileAndLine SplitFileAndLine(const std::string& argument,
                             const std::function<bool(const std::string&)>& exists) {
    if (exists(argument)) {
        return {argument, 0, {}};  // a file whose name really ends in :N is the file it is
    }
    std::string rest = argument;
    std::vector<std::string> numbers;
    for (int part = 0; part < 2; ++part) {
        const std::size_t colon = rest.rfind(':');
        if (colon == std::string::npos) {
            break;
        }
        const std::string number = rest.substr(colon + 1);
        const std::size_t digits = number.find_first_not_of("+-");
        if (digits == std::string::npos || digits > 1 ||
            number.find_first_not_of("0123456789", digits) != std::string::npos) {
            break;  // no number: part of the file's name
        }
        numbers.insert(numbers.begin(), number);
        rest.resize(colon);
        if (!exists(rest)) {
            continue;
        }
        const std::string& line = numbers.front();
        if (line.size() > 9 || line.find_first_not_of("0123456789") != std::string::npos ||
            line.find_first_not_of('0') == std::string::npos) {
            return {rest, 0,
                    std::string(rest).append(":").append(line).append(
                        ": no such line: lines are numbered 1 to 999999999")};
        }
        return {rest, static_cast<int32_t>(std::stol(line)), {}};
    }
    return {argument, 0, {}};
}

void OpenFromCommandLine(TfrmMain& form, const ViewerCommandLine& line, ForwardServer* server) {
    const auto named = [](const QString& argument) {
        return AbsoluteName(ArgumentBytes(argument));
    };
    if (!line.compare_old.isEmpty()) {
        form.OpenComparison(named(line.compare_old), named(line.drawing));
        return;
    }
    if (line.drawing.isEmpty()) {
        return;
    }
    const FileAndLine named_line = NamedLine(line);
    // Listening from the start, not once the "Done." box is closed: an editor's next line comes
    // to this window while the box still shows.
    if (server != nullptr) {
        server->ListenBeforeOpening(named_line.file);
    }
    // An editor's forward search (a line or a text to go to) opens without the box, which would
    // stand between the person and the line; what it says shows over the line gone to.
    const bool forward = named_line.line > 0 || !line.find.isEmpty();
    form.OpenFile(named_line.file, forward ? LoadConfirmation::Quiet : LoadConfirmation::Boxes);
    GoTo(form, named_line.line, line.find);
    if (forward) {
        form.Session().TellOpened();
    }
}

bool ForwardToOpenWindow(const ViewerCommandLine& line) {
    if (line.new_window || line.drawing.isEmpty() || !line.compare_old.isEmpty()) {
        return false;
    }
    const FileAndLine named = NamedLine(line);
    std::string why;
    const ForwardOutcome outcome =
        SendToOpenWindow({named.file, named.line, line.find.toStdString()}, why);
    if (outcome == ForwardOutcome::Refused) {
        SayOnStandardError("ombrix", "the window that shows " + named.file + " refused: " + why +
                                         "; opening a new window");
    }
    return outcome == ForwardOutcome::Taken;
}

ForwardServer& ServeForwardSearch(TfrmMain& form) {
    auto* server = new ForwardServer(
        &form,
        [&form](const ForwardRequest& request) -> std::string {
            if (form.Comparing()) {
                return "this window compares two drawings";
            }
            if (form.drawing.identity == 0) {
                return "this window could not read the drawing";
            }
            GoTo(form, request.line, QString::fromStdString(request.find));
            form.raise();
            form.activateWindow();
            return {};
        },
        [&form](const std::string& text) { form.Say(text); });
    ViewerSession& session = form.Session();
    auto* buffers = new BufferChannels(server, session);
    server->HandBuffersTo(
        [buffers](QLocalSocket* socket, const QByteArray& first) { buffers->Take(socket, first); });
    const auto listen = [server, &session] { server->Listen(session.File()); };
    QObject::connect(&session, &ViewerSession::FileFollowed, server, listen);
    // A link pointed elsewhere is read again: the window now answers for the file it leads to.
    QObject::connect(&session, &ViewerSession::FileReadAgain, server, listen);
    if (!session.File().empty()) {
        listen();
    }
    return *server;
}

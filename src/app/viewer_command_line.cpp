#include "app/viewer_command_line.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <vector>

#include "app/file_follower.h"
#include "app/forward_server.h"
#include "app/tfrm_main.h"
#include "model/terminal_text.h"
#include "platform/byte_arguments.h"

namespace {

// A file named on the command line, from where the viewer was started, as bytes.
std::string AbsolutePath(const std::string& path) {
    if (path.starts_with('/')) {
        return path;
    }
    const QByteArray here = QFile::encodeName(QDir::currentPath());
    return here.toStdString() + "/" + path;
}

// The drawing a command line names, as FILE and LINE.
FileAndLine NamedLine(const QString& drawing) {
    return SplitFileAndLine(AbsolutePath(ArgumentBytes(drawing)), [](const std::string& path) {
        return QFileInfo::exists(QFile::decodeName(QByteArray::fromStdString(path)));
    });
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

const char* const kViewerUsage =
    "Usage: ombrix [--library FILE] [--find TEXT] [--new-window] [DRAWING | DRAWING:LINE[:COL]]\n"
    "       ombrix [--library FILE] --compare OLD NEW\n"
    "Shows an Ombrix drawing, white on black, to zoom, scroll and print; DRAWING:LINE opens\n"
    "it with that line's figures selected. When a window of yours shows DRAWING already, that\n"
    "window selects the line (or finds TEXT) and comes to the front instead.\n"
    "\n"
    "  --library FILE   the macro library (default standard.mcr beside this program)\n"
    "  --find TEXT      opens on the first text that holds TEXT (#N: placements of macro N)\n"
    "  --new-window     opens a window of its own even when one shows DRAWING already\n"
    "  --compare        shows what changed from OLD to NEW in one picture: what both draw\n"
    "                   grey, what only OLD draws red, what only NEW draws green\n"
    "  --help           show this text\n"
    "  --version        show the version\n";

const char* const kViewerVersion = "ombrix " OMBRIX_VERSION;

std::optional<ViewerCommandLine> ParseViewerCommandLine(const QStringList& arguments,
                                                        std::string& problem) {
    QCommandLineParser parser;
    const QCommandLineOption library("library", "", "FILE");
    const QCommandLineOption help(QStringList{"h", "help"});
    const QCommandLineOption version("version");
    const QCommandLineOption compare("compare");
    const QCommandLineOption find("find", "", "TEXT");
    const QCommandLineOption new_window("new-window");
    parser.addOptions({library, help, version, compare, find, new_window});
    if (!parser.parse(arguments)) {
        problem = ParserProblem(parser.errorText());
        return std::nullopt;
    }
    ViewerCommandLine line;
    line.help = parser.isSet(help);
    line.version = parser.isSet(version);
    line.library = parser.value(library);
    line.find = parser.value(find);
    line.new_window = parser.isSet(new_window);
    const QStringList drawings = parser.positionalArguments();
    if (parser.isSet(compare)) {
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
        line.drawing = drawings.first();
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
        return {argument, 0};  // a file whose name really ends in :N is the file it is
    }
    std::string rest = argument;
    std::vector<int32_t> numbers;
    for (int part = 0; part < 2; ++part) {
        const std::size_t colon = rest.rfind(':');
        if (colon == std::string::npos || colon + 1 == rest.size() || colon + 10 < rest.size() ||
            rest.find_first_not_of("0123456789", colon + 1) != std::string::npos) {
            break;
        }
        numbers.insert(numbers.begin(), static_cast<int32_t>(std::stol(rest.substr(colon + 1))));
        rest.resize(colon);
        if (exists(rest) && numbers.front() > 0) {
            return {rest, numbers.front()};
        }
    }
    return {argument, 0};
}

void OpenFromCommandLine(TfrmMain& form, const ViewerCommandLine& line) {
    const auto named = [](const QString& argument) {
        return QFile::decodeName(QByteArray::fromStdString(AbsolutePath(ArgumentBytes(argument))));
    };
    if (!line.compare_old.isEmpty()) {
        form.OpenComparison(named(line.compare_old), named(line.drawing));
        return;
    }
    if (line.drawing.isEmpty()) {
        return;
    }
    const FileAndLine named_line = NamedLine(line.drawing);
    // Listening from the start, not once the "Done." box is closed: an editor's next line comes
    // to this window while the box still shows.
    if (auto* server = form.findChild<ForwardServer*>()) {
        server->Listen(named_line.file);
    }
    form.OpenFile(named_line.file);
    GoTo(form, named_line.line, line.find);
}

bool ForwardToOpenWindow(const ViewerCommandLine& line) {
    if (line.new_window || line.drawing.isEmpty() || !line.compare_old.isEmpty()) {
        return false;
    }
    const FileAndLine named = NamedLine(line.drawing);
    std::string why;
    const ForwardOutcome outcome =
        SendToOpenWindow({named.file, named.line, line.find.toStdString()}, why);
    if (outcome == ForwardOutcome::Refused) {
        SayOnStandardError("ombrix", "the window that shows " + named.file + " refused: " + why +
                                         "; opening a new window");
    }
    return outcome == ForwardOutcome::Taken;
}

void ServeForwardSearch(TfrmMain& form) {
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
    auto* follower = form.findChild<FileFollower*>();
    follower->WhenFollowing(
        [server, follower](const QString&) { server->Listen(follower->Bytes()); });
    if (!follower->Bytes().empty()) {
        server->Listen(follower->Bytes());
    }
}

#include "app/viewer_command_line.h"

#include <unistd.h>

#include <QCommandLineParser>
#include <vector>

#include "app/tfrm_main.h"
#include "platform/byte_arguments.h"
#include "platform/detached_start.h"

const char* const kViewerUsage =
    "Usage: ombrix [--library FILE] [--find TEXT] [DRAWING | DRAWING:LINE[:COL]]\n"
    "       ombrix [--library FILE] --compare OLD NEW\n"
    "Shows an Ombrix drawing, white on black, to zoom, scroll and print; DRAWING:LINE opens\n"
    "it with that line's figures selected.\n"
    "\n"
    "  --library FILE   the macro library (default standard.mcr beside this program)\n"
    "  --find TEXT      opens on the first text that holds TEXT (#N: placements of macro N)\n"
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
    parser.addOptions({library, help, version, compare, find});
    if (!parser.parse(arguments)) {
        problem = ParserProblem(parser.errorText());
        return std::nullopt;
    }
    ViewerCommandLine line;
    line.help = parser.isSet(help);
    line.version = parser.isSet(version);
    line.library = parser.value(library);
    // The text as the find field would hold it: the locale's characters (UTF-8), not the bytes.
    line.find = QString::fromLocal8Bit(ArgumentBytes(parser.value(find)));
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

void OpenFromCommandLine(TfrmMain& form, const ViewerCommandLine& line) {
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
    form.OpenFile(named(line.drawing));
    if (line.line > 0 && form.drawing.identity != 0) {
        form.SelectLine(line.line);
    }
    if (!line.find.isEmpty() && form.drawing.identity != 0) {
        form.Find(line.find);
    }
}

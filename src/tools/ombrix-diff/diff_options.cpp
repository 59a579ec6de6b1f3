#include "diff_options.h"

#include "platform/byte_arguments.h"
#include "tools/common/tool_main.h"

#include <QColor>
#include <QCommandLineParser>
#include <QStringList>
#include <cmath>

namespace {

std::string ToBytes(const QString& text) {
    return ArgumentBytes(text);
}

std::optional<Color> ColorOf(const QString& name) {
    const QColor color = QColor::fromString(name);
    if (!color.isValid()) {
        return std::nullopt;
    }
    return Color{static_cast<uint32_t>(color.rgb()) & 0xFFFFFFu};
}

}  // namespace

const char* const kDiffUsage =
    "Usage: ombrix-diff [OPTIONS] OLD NEW\n"
    "       ombrix-diff [--library FILE] --textconv DRAWING\n"
    "Says what changed between the pictures of two Ombrix drawings: every figure each draws,\n"
    "after macro expansion, in drawing units, whatever the order of their lines. One change per\n"
    "line, FILE:LINE: added|removed|changed|note: WHAT.\n"
    "\n"
    "  --library FILE      the macro library of both (default standard.mcr beside the viewer)\n"
    "  --old-library FILE  the macro library of OLD alone\n"
    "  --format text|json  the list as text or as one JSON object per change\n"
    "  -o, --output FILE   the overlay picture, .png, .svg or .pdf; - is standard output (PNG)\n"
    "  --scale F           pixels per drawing unit in the picture (default 4, less where the\n"
    "                      whole overlay would be more than 4096 pixels on a side)\n"
    "  --size WxH          the picture as the viewer's drawing area of that size shows it,\n"
    "  --scroll X,Y        scrolled to these scroll-bar positions (-1000 to 1000), not fitted\n"
    "  --margin N          pixels around the picture (default 8)\n"
    "  --paper             the picture on white instead of the viewer's black\n"
    "  --colors O:N:S      colours of removed, added and unchanged figures\n"
    "                      (default #ff4040:#40e040:#808080)\n"
    "  --textconv DRAWING  list what DRAWING draws, one figure per line, sorted, for git\n"
    "  --quiet             no warnings\n"
    "  --help, --version\n"
    "\n"
    "Exit status: 0 the same picture, 1 different pictures, 2 trouble (a file or the library\n"
    "that cannot be read, a picture that cannot be made or written, bad usage).\n";

const char* const kDiffVersion = "ombrix-diff " OMBRIX_VERSION;

Result<DiffOptions> ParseDiffOptions(const std::vector<std::string>& args) {
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption library("library", "", "FILE");
    const QCommandLineOption old_library("old-library", "", "FILE");
    const QCommandLineOption format("format", "", "FORMAT", "text");
    const QCommandLineOption output(QStringList{"o", "output"}, "", "FILE");
    const QCommandLineOption scale("scale", "", "F");
    const QCommandLineOption margin("margin", "", "N", "8");
    const QCommandLineOption paper("paper");
    const QCommandLineOption size("size", "", "WxH");
    const QCommandLineOption scroll("scroll", "", "X,Y");
    const QCommandLineOption colors("colors", "", "O:N:S");
    const QCommandLineOption textconv("textconv", "", "DRAWING");
    const QCommandLineOption quiet("quiet");
    const QCommandLineOption help(QStringList{"h", "help"});
    const QCommandLineOption version("version");
    parser.addOptions({library, old_library, format, output, scale, margin, paper, size, scroll,
                       colors, textconv, quiet, help, version});
    if (!parser.parse(ArgumentList("ombrix-diff", args))) {
        return Failure{ParserProblem(parser.errorText())};
    }
    DiffOptions options;
    options.help = parser.isSet(help);
    options.version = parser.isSet(version);
    if (options.help || options.version) {
        return options;
    }
    options.library_file = ToBytes(parser.value(library));
    options.old_library_file = ToBytes(parser.value(old_library));
    options.quiet = parser.isSet(quiet);
    options.paper = parser.isSet(paper);
    const QString form = parser.value(format);
    if (form != "text" && form != "json") {
        return Failure{"--format takes text or json, not '" + ToBytes(form) + "'"};
    }
    options.json = form == "json";
    const QStringList files = parser.positionalArguments();
    if (parser.isSet(textconv)) {
        options.textconv = ToBytes(parser.value(textconv));
        if (!files.isEmpty()) {
            return Failure{"--textconv takes one drawing and no other"};
        }
        return options;
    }
    if (files.size() != 2) {
        return Failure{files.size() < 2 ? "two drawings to compare, OLD and NEW, are needed"
                                        : "only two drawings are compared at a time"};
    }
    options.old_file = ToBytes(files[0]);
    options.new_file = ToBytes(files[1]);
    if (options.old_file == "-" && options.new_file == "-") {
        return Failure{"only one of the drawings can be standard input"};
    }
    if (parser.isSet(output)) {
        options.output = ToBytes(parser.value(output));
        if (options.output.empty()) {
            return Failure{"-o needs a file name"};
        }
        options.picture_format =
            options.output == "-" ? OutputFormat::Png : FormatOfName(options.output);
        if (!options.picture_format) {
            return Failure{"-o " + options.output +
                           " names no picture format: end it in .png, "
                           ".svg or .pdf"};
        }
    }
    if (parser.isSet(scale)) {
        bool ok = false;
        const float value = parser.value(scale).toFloat(&ok);
        if (!ok || !std::isfinite(value) || !(value > 0.0f)) {
            return Failure{"--scale takes a number above 0, not '" + ToBytes(parser.value(scale)) +
                           "'"};
        }
        options.scale = value;
    }
    const auto pair = [](const QString& text, QChar separator, int& first, int& second) {
        const QStringList parts = text.split(separator);
        bool first_ok = false;
        bool second_ok = false;
        if (parts.size() == 2) {
            first = parts[0].toInt(&first_ok);
            second = parts[1].toInt(&second_ok);
        }
        return first_ok && second_ok;
    };
    if (parser.isSet(size)) {
        int width = 0;
        int height = 0;
        if (!pair(parser.value(size), 'x', width, height) || width < 1 || height < 1 ||
            width > kMaxPictureSide || height > kMaxPictureSide) {
            return Failure{"--size takes WxH, each from 1 to 16384 pixels, not '" +
                           ToBytes(parser.value(size)) + "'"};
        }
        options.size = std::pair(width, height);
    }
    if (parser.isSet(scroll)) {
        int x = 0;
        int y = 0;
        if (!pair(parser.value(scroll), ',', x, y) || x < -1000 || x > 1000 || y < -1000 ||
            y > 1000) {
            return Failure{"--scroll takes X,Y with each from -1000 to 1000, not '" +
                           ToBytes(parser.value(scroll)) + "'"};
        }
        options.scroll = std::pair(x, y);
    }
    if (options.scroll && !options.size) {
        options.size = std::pair(521, 305);  // the viewer's drawing area at start-up
    }
    bool margin_ok = false;
    options.margin = parser.value(margin).toInt(&margin_ok);
    if (!margin_ok || options.margin < 0 || options.margin > 1000) {
        return Failure{"--margin takes a whole number from 0 to 1000, not '" +
                       ToBytes(parser.value(margin)) + "'"};
    }
    if (parser.isSet(colors)) {
        const QStringList parts = parser.value(colors).split(':');
        std::optional<Color> removed;
        std::optional<Color> added;
        std::optional<Color> same;
        if (parts.size() == 3) {
            removed = ColorOf(parts[0]);
            added = ColorOf(parts[1]);
            same = ColorOf(parts[2]);
        }
        if (!removed || !added || !same) {
            return Failure{
                "--colors takes three colours OLD:NEW:SAME, such as red:green:gray "
                "or #ff0000:#00c000:#808080, not '" +
                ToBytes(parser.value(colors)) + "'"};
        }
        options.colors = {*removed, *added, *same};
    }
    return options;
}

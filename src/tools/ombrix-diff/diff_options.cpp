#include "diff_options.h"

#include "platform/byte_arguments.h"
#include "platform/tool_options.h"
#include "render/float_to_str.h"
#include "render/view_transform.h"
#include "tools/common/tool_main.h"
#include "tools/common/view_options.h"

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

// The colours as --colors takes them: "#ff4040:#40e040:#808080".
std::string ColorsText(const ComparisonColors& colors) {
    std::string text;
    for (const Color color : {colors.removed, colors.added, colors.same}) {
        text.append(text.empty() ? "" : ":").append(QColor(QRgb{color.rgb}).name().toStdString());
    }
    return text;
}

using Row = ToolOption<DiffOptions>;

Status Set(bool& flag) {
    flag = true;
    return Done{};
}

// Every option of ombrix-diff, in the order its usage lists them.
const std::vector<Row>& DiffTable() {
    static const std::vector<Row> table = {
        {{"library"},
         "FILE",
         {"the macro library of both " + LibraryDefault()},
         [](const QString& value, DiffOptions& o) -> Status {
             o.library_file = ParseLibrary(value);
             return Done{};
         }},
        {{"old-library"},
         "FILE",
         {"the macro library of OLD alone"},
         [](const QString& value, DiffOptions& o) -> Status {
             o.old_library_file = ParseLibrary(value);
             return Done{};
         }},
        {{"format"},
         "FORMAT",
         {"the list as text or as one JSON object per change"},
         [](const QString& value, DiffOptions& o) -> Status {
             if (value != "text" && value != "json") {
                 return Failure{"--format takes text or json, not '" + ToBytes(value) + "'"};
             }
             o.json = value == "json";
             return Done{};
         },
         "--format text|json"},
        {{"o", "output"},
         "FILE",
         {"the overlay picture, " + ListOfFormats(FormatWord::Extension, FormatsListed::Painted) +
          "; - is standard output (" + std::string(RowOf(OutputFormat::Png).title) + ")"},
         [](const QString& value, DiffOptions& o) -> Status {
             o.output = ToBytes(value);
             if (o.output.empty()) {
                 return Failure{"-o needs a file name"};
             }
             // The overlay is a picture: a format of figures has no place for its colours.
             o.picture_format = o.output == "-" ? OutputFormat::Png : FormatOfName(o.output);
             if (!o.picture_format || !RowOf(*o.picture_format).Painted()) {
                 o.picture_format.reset();
                 return Failure{"-o " + o.output + " names no picture format: end it in " +
                                ListOfFormats(FormatWord::Extension, FormatsListed::Painted)};
             }
             return Done{};
         }},
        {{"scale"},
         "F",
         {"pixels per drawing unit in the picture (default " + FloatToStr(kStartZoom, '.') +
              ", less where the",
          "changes' frame would be more than " + std::to_string(kDefaultOverlaySide) +
              " pixels on a side)"},
         [](const QString& value, DiffOptions& o) -> Status {
             return ReadWith(value, ParseScale, [&o](float scale) { o.scale = scale; });
         }},
        {{"size"},
         "WxH",
         {"the picture as the viewer's drawing area of that size shows it,"},
         [](const QString& value, DiffOptions& o) -> Status {
             return ReadWith(value, ParseSize,
                             [&o](const std::pair<int, int>& size) { o.size = size; });
         }},
        {{"scroll"},
         "X,Y",
         {"scrolled to these scroll-bar positions (" + ScrollRange() + "), not fitted"},
         [](const QString& value, DiffOptions& o) -> Status {
             return ReadWith(value, ParseScroll, [&o](const std::pair<int32_t, int32_t>& scroll) {
                 o.scroll = scroll;
             });
         }},
        {{"margin"},
         "N",
         {"pixels around the picture (default " + std::to_string(DiffOptions{}.margin) + ")"},
         [](const QString& value, DiffOptions& o) -> Status {
             return ReadWith(value, ParseMargin, [&o](int margin) { o.margin = margin; });
         }},
        {{"paper"},
         {},
         {"the picture on white instead of the viewer's black"},
         [](const QString&, DiffOptions& o) { return Set(o.paper); }},
        {{"colors"},
         "O:N:S",
         {"colours of removed, added and unchanged figures",
          "(default " + ColorsText(ComparisonColors{}) + ")"},
         [](const QString& value, DiffOptions& o) -> Status {
             const QStringList parts = value.split(':');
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
                     ToBytes(value) + "'"};
             }
             o.colors = {*removed, *added, *same};
             return Done{};
         }},
        {{"textconv"},
         "DRAWING",
         {"list what DRAWING draws, one figure per line, sorted, for git"},
         [](const QString& value, DiffOptions& o) -> Status {
             o.textconv = ToBytes(value);
             return Done{};
         }},
        {{"quiet"},
         {},
         {"no warnings"},
         [](const QString&, DiffOptions& o) { return Set(o.quiet); }},
        {{"h", "help"}, {}, {}, {}, "--help, --version"},
        {{"version"}, {}, {}, {}, {}, false},
    };
    return table;
}

}  // namespace

const std::string& DiffUsage() {
    static const std::string usage = UsageText(
        "Usage: ombrix-diff [OPTIONS] OLD NEW\n"
        "       ombrix-diff [--library FILE] --textconv DRAWING\n"
        "Says what changed between the pictures of two Ombrix drawings: every figure each draws,\n"
        "after macro expansion, in drawing units, whatever the order of their lines. One change "
        "per\n"
        "line, FILE:LINE: added|removed|changed|note: WHAT.\n"
        "\n",
        DiffTable(), 22,
        "\n"
        "Exit status: 0 the same picture, 1 different pictures, 2 trouble (a file or the library\n"
        "that cannot be read, a picture that cannot be made or written, bad usage).\n");
    return usage;
}

const char* const kDiffVersion = "ombrix-diff " OMBRIX_VERSION;

Result<DiffOptions> ParseDiffOptions(const std::vector<std::string>& args) {
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(CommandLineOptions(DiffTable()));
    if (!parser.parse(ArgumentList("ombrix-diff", args))) {
        return Failure{ParserProblem(parser.errorText())};
    }
    DiffOptions options;
    options.help = parser.isSet("help");
    options.version = parser.isSet("version");
    if (options.help || options.version) {
        return options;
    }
    if (Status read = ReadOptions(parser, DiffTable(), options); !read) {
        return Failure{read.Reason()};
    }
    const QStringList files = parser.positionalArguments();
    if (parser.isSet("textconv")) {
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
    if (options.scroll && !options.size) {
        options.size = std::pair(kDrawingAreaWidth, kDrawingAreaHeight);
    }
    return options;
}

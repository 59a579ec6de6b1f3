/*
 * Turns ombrix-render's arguments into a RenderOptions, or into a Failure that names the first
 * problem found. One table of rows drives both the parser and the usage text. Each row has the
 * option's names, its value word, its usage lines and a reader that writes the value into the
 * options. ParseRenderOptions parses with QCommandLineParser, runs every reader, then checks the
 * options together in a fixed order. The order matters: the page check may settle the format as
 * PDF before the output's extension is consulted, and the DXF check needs the format already
 * known.
 */
#include "render_options.h"

#include "platform/byte_arguments.h"
#include "platform/tool_options.h"
#include "render/float_to_str.h"
#include "render/view_transform.h"
#include "tools/common/tool_main.h"
#include "tools/common/view_options.h"

#include <QCommandLineParser>
#include <QStringList>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <tuple>
#include <vector>

namespace {

// Every value that is stored or quoted back in a message goes through here, so it is kept as the
// bytes the argument held.
std::string Text(const QString& text) {
    return ArgumentBytes(text);
}

using Row = ToolOption<RenderOptions>;

// The reader for options that take no value: the value is ignored and the option cannot fail.
Status Set(bool& flag) {
    flag = true;
    return Done{};
}

// A number of pixels from least to most, for the option named.
Status ReadPixels(const char* name, const QString& value, int least, int most, const char* what,
                  int& pixels) {
    // The text must be all digits and within range: from_chars stops at the first byte it cannot
    // read, so "12px" leaves ptr short of end and is refused. It also takes no leading '+' or
    // blank, and an empty value is refused outright.
    const std::string text = Text(value);
    int64_t read = 0;
    const char* end = text.data() + text.size();
    const auto parsed = std::from_chars(text.data(), end, read);
    if (text.empty() || parsed.ec != std::errc() || parsed.ptr != end || read < least ||
        read > most) {
        return Failure{std::string("--") + name + " takes " + what + " from " +
                       std::to_string(least) + " to " + std::to_string(most) + ", not '" + text +
                       "'"};
    }
    // The range check has passed, so the value fits an int: most is itself an int.
    pixels = static_cast<int>(read);
    return Done{};
}

// A DXF holds the figures themselves, not a picture of them: nothing of a view or a picture
// applies to it.
Status CheckDxfOptions(const QCommandLineParser& parser, const RenderOptions& options) {
    // Only a format whose row is not painted gets past here, and the format must already be
    // settled, so this runs after the format is taken from --format or from the output's name.
    if (!options.WritesFigures()) {
        return Done{};
    }
    // Safe to dereference: WritesFigures has just confirmed a format is set.
    const std::string a_file = "a " + std::string(RowOf(*options.format).title);
    // Only options given on the command line count, and the first one given, in this list's order,
    // is the one named in the failure. --thumbnail is on the list because its reader leaves a DXF
    // format as it is.
    for (const char* option :
         {"zoom", "scale", "scroll", "size", "fit", "width", "height", "margin",
          "device-pixel-ratio", "thumbnail", "paper", "printing", "page"}) {
        if (parser.isSet(option)) {
            return Failure{std::string("--") + option + " does not apply to " + a_file +
                           ", which holds the figures, not a picture of them"};
        }
    }
    if (options.trace) {
        return Failure{"--trace goes with pictures, not with " + a_file};
    }
    return Done{};
}

// A number from least to most, for the option named.
Status ReadNumber(const char* name, const QString& value, double least, double most,
                  const char* range, double& number) {
    bool ok = false;
    const double read = value.toDouble(&ok);
    if (!ok || !std::isfinite(read) || read < least || read > most) {
        return Failure{std::string("--") + name + " takes a number " + range + ", not '" +
                       Text(value) + "'"};
    }
    number = read;
    return Done{};
}

// Every option of ombrix-render, in the order its usage lists them.
const std::vector<Row>& RenderTable() {
    // Built once, on first use, and shared by the usage text and the parser, so the two never list
    // different options. Rows with no names carry only usage text.
    static const std::vector<Row> table = {
        {{}, {}, {"Output:"}},
        {{"o", "output"},
         "FILE",
         {"the picture as FILE (" + ListOfFormats(FormatWord::Extension, FormatsListed::Painted) +
              "; - for standard output),",
          "or the drawing for CAD as FILE" +
              ListOfFormats(FormatWord::Extension, FormatsListed::Written)},
         [](const QString& value, RenderOptions& o) -> Status {
             o.output = Text(value);
             return Done{};
         }},
        {{"O", "output-dir"},
         "DIR",
         {"one picture per drawing, DIR/NAME.EXT"},
         [](const QString& value, RenderOptions& o) -> Status {
             o.output_folder = Text(value);
             return Done{};
         }},
        {{"format"},
         "FORMAT",
         {ListOfFormats(FormatWord::Name) + ", whatever the output's name says"},
         [](const QString& value, RenderOptions& o) -> Status {
             const std::string name = Text(value);
             // An unknown name leaves format empty, which is what the check below tests.
             o.format = FormatCalled(name);
             if (!o.format) {
                 return Failure{"--format takes " + ListOfFormats(FormatWord::Name) + ", not '" +
                                name + "'"};
             }
             return Done{};
         }},
        {{"trace"},
         {},
         {"every draw call, one per line, on standard output"},
         [](const QString&, RenderOptions& o) { return Set(o.trace); }},
        {{}, {}, {""}},
        {{}, {}, {"Picture:"}},
        {{"zoom"},
         "STEPS",
         {"zoom steps before loading, a string of + and -"},
         [](const QString& value, RenderOptions& o) -> Status {
             o.zoom_steps = Text(value);
             // An empty value passes, because find_first_not_of on an empty string gives npos, and
             // leaves zoom_steps empty, as if --zoom were not given. "++-" is accepted; "+2" is
             // refused.
             if (o.zoom_steps.find_first_not_of("+-") != std::string::npos) {
                 return Failure{"--zoom takes a string of + and -, not '" + o.zoom_steps + "'"};
             }
             return Done{};
         }},
        {{"scale"},
         "FACTOR",
         {"the zoom factor itself, pixels per drawing unit"},
         [](const QString& value, RenderOptions& o) -> Status {
             return ReadWith(value, ParseScale, [&o](float scale) { o.scale = scale; });
         }},
        {{"scroll"},
         "X,Y",
         {"scroll-bar positions, each from " + ScrollRange() + " (default " +
          std::to_string(RenderOptions{}.scroll_x) + "," +
          std::to_string(RenderOptions{}.scroll_y) + ")"},
         [](const QString& value, RenderOptions& o) -> Status {
             return ReadWith(value, ParseScroll, [&o](const std::pair<int32_t, int32_t>& scroll) {
                 // The pair's two parts go into scroll_x and scroll_y in that order.
                 std::tie(o.scroll_x, o.scroll_y) = scroll;
             });
         }},
        {{"size"},
         "WxH",
         {"the drawing area in pixels (default " + std::to_string(kDrawingAreaWidth) + "x" +
          std::to_string(kDrawingAreaHeight) + ")"},
         [](const QString& value, RenderOptions& o) -> Status {
             return ReadWith(value, ParseSize, [&o](const std::pair<int, int>& size) {
                 std::tie(o.width, o.height) = size;
             });
         }},
        {{"fit"},
         {},
         {"size the picture to everything the drawing draws"},
         [](const QString&, RenderOptions& o) { return Set(o.fit); }},
        {{"width"},
         "W",
         {"fit everything the drawing draws into W and/or H pixels,",
          "choosing the zoom and keeping the aspect (implies --fit)"},
         [](const QString& value, RenderOptions& o) {
             // The bound is in pixels before any device pixel ratio; ParseRenderOptions checks the
             // multiplied size separately.
             return ReadPixels("width", value, 1, kMaxPictureSide, "a number of pixels",
                               o.fit_width);
         },
         "--width W, --height H"},
        {{"height"},
         "H",
         {},
         [](const QString& value, RenderOptions& o) {
             return ReadPixels("height", value, 1, kMaxPictureSide, "a number of pixels",
                               o.fit_height);
         },
         {},
         false},
        {{"margin"},
         "N",
         {"pixels around a fitted picture (default " + std::to_string(RenderOptions{}.margin) +
          ")"},
         [](const QString& value, RenderOptions& o) -> Status {
             return ReadWith(value, ParseMargin, [&o](int margin) { o.margin = margin; });
         }},
        {{"device-pixel-ratio"},
         "R",
         {"a PNG as a screen of R device pixels per pixel shows it"},
         [](const QString& value, RenderOptions& o) -> Status {
             bool ok = false;
             const double ratio = value.toDouble(&ok);
             // Both ends are allowed: 1 and 8 pass, while 0.5 or 9 are refused.
             if (!ok || !std::isfinite(ratio) || ratio < 1.0 || ratio > 8.0) {
                 return Failure{"--device-pixel-ratio takes a number from 1 to 8, not '" +
                                Text(value) + "'"};
             }
             o.pixel_ratio = ratio;
             return Done{};
         }},
        {{"thumbnail"},
         "SIZE",
         {"a file manager's icon: --width SIZE --height SIZE --paper --quiet,", "as PNG"},
         [](const QString& value, RenderOptions& o) -> Status {
             // A thumbnail side must lie from 16 to 4096; anything else is refused before a field
             // changes.
             int side = 0;
             if (Status read = ReadPixels("thumbnail", value, 16, 4096, "a size in pixels", side);
                 !read) {
                 return read;
             }
             // One side bounds both width and height, so a non-square drawing fits inside a SIZE
             // by SIZE square.
             o.fit_width = side;
             o.fit_height = side;
             o.paper = true;
             o.quiet = true;
             // A format that is still empty is not a figures format, so it becomes PNG here, and
             // the later guess from the output's extension no longer happens for this run.
             if (!o.WritesFigures()) {  // a DXF refuses it below
                 o.format = OutputFormat::Png;
             }
             return Done{};
         }},
        {{"paper"},
         {},
         {"black on white, as on paper"},
         [](const QString&, RenderOptions& o) { return Set(o.paper); }},
        {{"printing"},
         {},
         {"draw as inside a print job: figures also go to the printer"},
         [](const QString&, RenderOptions& o) { return Set(o.printing); }},
        {{}, {}, {""}},
        {{"library-sheet"},
         {},
         {"instead of drawings, every macro of the library in a grid, each",
          "with its number and name under it; a PDF in pages of --page (A4)"},
         [](const QString&, RenderOptions& o) { return Set(o.library_sheet); }},
        {{}, {}, {""}},
        {{}, {}, {"Pages (PDF):"}},
        {{"page"},
         "PAPER",
         {"pages of A4, A3, Letter or WxHmm, the drawing fitted to one",
          "page unless told otherwise"},
         [](const QString& value, RenderOptions& o) -> Status {
             return ReadWith(
                 value, [](const QString& name) { return PaperOfName(Text(name)); },
                 [&o](const PaperSize& paper) {
                     // Only --page turns pages on; every other page option is refused without it
                     // in CheckPageOptions.
                     o.pages = true;
                     o.page_setup.paper = paper;
                 });
         }},
        {{"landscape"},
         {},
         {"the paper turned a quarter (a named paper's long side across)"},
         [](const QString&, RenderOptions& o) { return Set(o.page_setup.landscape); }},
        {{"fit-page"},
         {},
         {"the whole drawing as large as the page takes it, centred"},
         [](const QString&, RenderOptions& o) -> Status {
             o.page_setup.placement = PagePlacement::FitPage;
             return Done{};
         }},
        {{"units-per-mm"},
         "N",
         {"to scale: N drawing units to the millimetre, centred; a DXF in millimetres"},
         [](const QString& value, RenderOptions& o) -> Status {
             // Zero and negatives are outside the range, so units_per_mm is always positive once
             // read.
             return ReadNumber("units-per-mm", value, 1e-6, 1e9, "from 0.000001 to 1000000000",
                               o.page_setup.units_per_mm);
         }},
        {{"tiles"},
         {},
         {"to scale over as many pages as it takes, with crop marks"},
         [](const QString&, RenderOptions& o) -> Status {
             o.page_setup.placement = PagePlacement::Tiled;
             return Done{};
         }},
        {{"page-margin"},
         "MM",
         {"millimetres left blank at each edge (default " + FloatToStr(PageMargins{}.left, '.') +
          ")"},
         [](const QString& value, RenderOptions& o) -> Status {
             double margin = 0.0;
             if (Status read =
                     ReadNumber("page-margin", value, 0.0, 1000.0, "from 0 to 1000", margin);
                 !read) {
                 return read;
             }
             // The one value applies to all four edges.
             o.page_setup.margins = {margin, margin, margin, margin};
             return Done{};
         }},
        {{"overlap"},
         "MM",
         {"millimetres that neighbouring tiles both show (default " +
          FloatToStr(PageSetup{}.overlap_mm, '.') + ")"},
         [](const QString& value, RenderOptions& o) -> Status {
             return ReadNumber("overlap", value, 0.0, 1000.0, "from 0 to 1000",
                               o.page_setup.overlap_mm);
         }},
        {{"screen-colours"},
         {},
         {"pages white on black as the screen shows them"},
         [](const QString&, RenderOptions& o) { return Set(o.screen_colours); }},
        {{}, {}, {""}},
        {{"library"},
         "FILE",
         {"the macro library " + LibraryDefault()},
         [](const QString& value, RenderOptions& o) -> Status {
             o.library_file = ParseLibrary(value);
             return Done{};
         }},
        {{}, {}, {""}},
        {{"quiet"},
         {},
         {"no warnings"},
         [](const QString&, RenderOptions& o) { return Set(o.quiet); }},
        {{"h", "help"}, {}, {"show this text"}, {}, "--help"},
        {{"version"}, {}, {"show the version"}},
    };
    return table;
}

// The catalogue of the library is one picture of no drawing.
Status CheckSheetOptions(const QCommandLineParser& parser, RenderOptions& options) {
    // Nothing here applies unless --library-sheet was given.
    if (!options.library_sheet) {
        return Done{};
    }
    if (!options.drawings.empty()) {
        return Failure{"--library-sheet draws the library, not drawings: give no DRAWING"};
    }
    // -O alone leaves output empty and fails here too: the sheet is one picture and needs -o.
    if (options.output.empty() || options.trace) {
        return Failure{"--library-sheet writes one picture: give -o FILE"};
    }
    for (const char* option : {"units-per-mm", "tiles", "scroll", "size", "printing"}) {
        if (parser.isSet(option)) {
            return Failure{std::string("--library-sheet lays its cells out itself: give it "
                                       "without --") +
                           option};
        }
    }
    // The sheet is then sized to what it draws, as --fit would do.
    options.fit = true;
    return Done{};
}

// The page options go together and leave the view to the pages. A DXF takes the scale alone, for
// a file in millimetres.
Status CheckPageOptions(const QCommandLineParser& parser, RenderOptions& options) {
    // The format may still be empty at this point, so it is guessed from the output's name for the
    // one DXF exception below.
    const std::optional<OutputFormat> named =
        options.format ? options.format : FormatOfName(options.output);
    const bool dxf = named && !RowOf(*named).Painted();
    for (const char* option : {"landscape", "fit-page", "units-per-mm", "tiles", "page-margin",
                               "overlap", "screen-colours"}) {
        // Without --page, --units-per-mm is allowed only for a DXF; ParseRenderOptions later
        // copies it into dxf_units_per_mm.
        if (dxf && !options.pages && std::string_view(option) == "units-per-mm") {
            continue;
        }
        // With --page absent, any page option given is refused, and the first in the list's order
        // is the one named.
        if (parser.isSet(option) && !options.pages) {
            return Failure{std::string("--") + option +
                           (std::string_view(option) == "units-per-mm"
                                ? " goes with --page or a DXF"
                                : " goes with --page")};
        }
    }
    if (!options.pages) {
        return Done{};
    }
    // With --page, the pages place the drawing, so every option that sets a view or a picture size
    // is refused.
    for (const char* option : {"fit", "width", "height", "thumbnail", "zoom", "scale", "scroll",
                               "size", "margin", "device-pixel-ratio", "paper"}) {
        if (parser.isSet(option)) {
            return Failure{std::string("--page places the drawing itself: give it without --") +
                           option};
        }
    }
    const bool to_scale = parser.isSet("units-per-mm");
    if (to_scale && parser.isSet("fit-page")) {
        return Failure{"give --fit-page or --units-per-mm, not both"};
    }
    if (parser.isSet("tiles") && !to_scale) {
        return Failure{"--tiles needs the scale: give --units-per-mm N"};
    }
    if (parser.isSet("overlap") && !parser.isSet("tiles")) {
        return Failure{"--overlap goes with --tiles"};
    }
    // --tiles outranks --units-per-mm, which outranks the default. So --page A4 alone gives
    // FitPage, adding --units-per-mm 10 gives ToScale, and adding --tiles as well gives Tiled.
    options.page_setup.placement = parser.isSet("tiles") ? PagePlacement::Tiled
                                   : to_scale            ? PagePlacement::ToScale
                                                         : PagePlacement::FitPage;
    // Margins or an overlap that leave no room on the paper are wrong whatever the drawing:
    // said once, as a usage error, not again for each drawing.
    if (options.pages) {
        // A trial layout on a default drawing area is used only for its failure reason; the pages
        // themselves are laid out again for each drawing.
        if (const Result<PageSet> laid = LayOutPages(options.page_setup, DrawingArea{}); !laid) {
            return Failure{laid.Reason()};
        }
    }
    // Pages are PDF: -O and standard output need not be told.
    if (!options.format && (options.output.empty() || options.output == "-")) {
        options.format = OutputFormat::Pdf;
    }
    return Done{};
}

}  // namespace

// The tool's name and OMBRIX_VERSION are joined into one literal at compile time.
const char* const kRenderVersion = "ombrix-render " OMBRIX_VERSION;

const std::string& RenderUsage() {
    // Built once from the same table the parser uses.
    static const std::string usage = UsageText(
        "Usage: ombrix-render [OPTIONS] DRAWING [-o FILE | --trace]\n"
        "       ombrix-render [OPTIONS] DRAWING... -O FOLDER\n"
        "       ombrix-render [OPTIONS] --library-sheet -o FILE\n"
        "Loads each DRAWING as the viewer's Load command does and writes what it draws.\n"
        "DRAWING may be - for standard input.\n"
        "\n",
        RenderTable(), 23,
        "\n"
        "Exit status: 0 on success, 1 when a drawing cannot be read, drawn or written, 2 on bad "
        "usage.\n");
    return usage;
}

Result<RenderOptions> ParseRenderOptions(const std::vector<std::string>& args) {
    QCommandLineParser parser;
    // A single dash followed by a word, such as -output, is read as a long option rather than as a
    // run of one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(CommandLineOptions(RenderTable()));
    if (!parser.parse(ArgumentList("ombrix-render", args))) {
        // Unknown options and missing values fail here, before any reader runs.
        return Failure{ParserProblem(parser.errorText())};
    }
    RenderOptions options;
    options.help = parser.isSet("help");
    options.version = parser.isSet("version");
    // Help and version skip every check, so they work even beside options that would fail.
    if (options.help || options.version) {
        return options;
    }
    for (const QString& drawing : parser.positionalArguments()) {
        options.drawings.push_back(Text(drawing));
    }
    // Runs each given option's reader from the table, stopping at the first one that fails.
    if (Status read = ReadOptions(parser, RenderTable(), options); !read) {
        return Failure{read.Reason()};
    }
    // --width, --height or --thumbnail implies --fit.
    options.fit = options.fit || options.FitsBox();

    // A picture at a device pixel ratio has that many times the pixels: the limit holds for them.
    std::vector<std::pair<std::string, int>> sides;
    // --size is held to its larger side. Each entry keeps the option as typed, for the message.
    if (parser.isSet("size")) {
        sides.emplace_back("--size " + Text(parser.value("size")),
                           std::max(options.width, options.height));
    }
    if (parser.isSet("thumbnail")) {
        sides.emplace_back("--thumbnail " + Text(parser.value("thumbnail")), options.fit_width);
    }
    for (const char* option : {"width", "height"}) {
        if (parser.isSet(option)) {
            // The first letter tells --width from --height.
            sides.emplace_back(std::string("--") + option + " " + Text(parser.value(option)),
                               *option == 'w' ? options.fit_width : options.fit_height);
        }
    }
    for (const auto& [given, side] : sides) {
        // For example, --width 3000 at ratio 2.5 gives ceil(7500) = 7500 device pixels. The
        // product is held in int64_t, and the check is made against kMaxPictureSide.
        const auto device = static_cast<int64_t>(std::ceil(side * options.pixel_ratio));
        if (device > kMaxPictureSide) {
            return Failure{given + " at --device-pixel-ratio " +
                           Text(parser.value("device-pixel-ratio")) + " is " +
                           std::to_string(device) + " device pixels on a side, more than " +
                           std::to_string(kMaxPictureSide)};
        }
    }

    // This must come before the sheet check and the guess from the output's name, since it may set
    // the format to PDF itself.
    if (Status pages = CheckPageOptions(parser, options); !pages) {
        return Failure{pages.Reason()};
    }

    if (Status sheet = CheckSheetOptions(parser, options); !sheet) {
        return Failure{sheet.Reason()};
    }
    // Only --library-sheet may run without a drawing.
    if (options.drawings.empty() && !options.library_sheet) {
        return Failure{"no drawing given"};
    }
    if (!options.output.empty() && !options.output_folder.empty()) {
        return Failure{"give -o or -O, not both"};
    }
    // Something must be written: a trace, a file or a folder.
    if (!options.trace && !options.WritesPictures()) {
        return Failure{"give --trace, -o FILE, -O FOLDER, or --trace with one of them"};
    }
    // Several drawings cannot share one -o file.
    if (options.drawings.size() > 1 && options.output_folder.empty()) {
        return Failure{"several drawings need -O FOLDER"};
    }
    if (options.output_folder.empty() == false && options.trace) {
        return Failure{"--trace goes with one drawing, not with -O"};
    }
    // Both would write to standard output, so the trace and the picture would mix.
    if (options.trace && options.output == "-") {
        return Failure{"--trace and -o - would both write to standard output"};
    }
    // Only reached when no --format, thumbnail or page rule has set the format already.
    if (!options.output.empty() && !options.format) {
        options.format = FormatOfName(options.output);
        if (!options.format) {
            return Failure{"cannot tell the format of '" + options.output + "': name it " +
                           ListOfFormats(FormatWord::Extension) + ", or give --format"};
        }
    }
    // The format is now known wherever -o named a file, which the DXF check needs.
    if (Status dxf = CheckDxfOptions(parser, options); !dxf) {
        return Failure{dxf.Reason()};
    }
    // For a DXF the scale read for the page is reused as the file's millimetre scale.
    if (options.WritesFigures() && parser.isSet("units-per-mm")) {
        options.dxf_units_per_mm = options.page_setup.units_per_mm;
    }
    if (options.library_sheet && options.WritesFigures()) {
        return Failure{"--library-sheet draws " +
                       ListOfFormats(FormatWord::Title, FormatsListed::Painted) + ", not " +
                       std::string(RowOf(*options.format).name)};
    }
    // --zoom and --scale set the same zoom in two ways, so only one may be given.
    if (options.scale && !options.zoom_steps.empty()) {
        return Failure{"give --zoom or --scale, not both"};
    }
    if (options.FitsBox() && (options.scale || !options.zoom_steps.empty())) {
        return Failure{
            "--width, --height and --thumbnail choose the zoom: give them without "
            "--zoom or --scale"};
    }
    // For example, -o out.png --page A4 is refused here, since its extension chose PNG.
    if (options.pages && options.format && *options.format != OutputFormat::Pdf) {
        return Failure{"--page writes PDF pages, not " + std::string(RowOf(*options.format).name)};
    }
    // A format that is still empty, as with -O and no --format, passes this check.
    if (options.pixel_ratio != 1.0 && options.format && *options.format != OutputFormat::Png) {
        return Failure{"--device-pixel-ratio makes PNG pictures, not " +
                       std::string(RowOf(*options.format).name)};
    }
    return options;
}

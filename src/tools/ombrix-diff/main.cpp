#include <sys/stat.h>

#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <tuple>
#include <utility>

#include "canvas/canvas_filters.h"
#include "canvas/headless_host.h"
#include "diff/comparison.h"
#include "diff/comparison_redraw.h"
#include "diff_options.h"
#include "export/picture.h"
#include "macro/macro_library.h"
#include "model/terminal_text.h"
#include "platform/output_file.h"
#include "qt_canvas/bounds_canvas.h"
#include "render/view_transform.h"
#include "scene/drawing_extent.h"
#include "scene/extent_fit.h"
#include "tools/common/executable.h"
#include "tools/common/qt_messages.h"
#include "tools/common/tool_main.h"

namespace {

constexpr std::string_view kProgram = "ombrix-diff";
constexpr int kSame = 0;
constexpr int kDifferent = 1;
constexpr int kTrouble = 2;

int Trouble(const std::string& message) {
    SayOnStandardError(kProgram, message);
    return kTrouble;
}

std::string AsText(const Change& change) {
    return ChangeLine(change, Shown(change.file), Shown(change.what));
}

std::string AsJson(const Change& change) {
    return "{\"file\": " + JsonString(change.file) + ", \"line\": " + std::to_string(change.line) +
           ", \"change\": \"" + KindWord(change.kind) + "\", \"what\": " + JsonString(change.what) +
           "}";
}

std::string LibraryPath(const std::string& chosen, const char* argv0) {
    return MacroLibraryPath(chosen, ExecutablePath(argv0));
}

Result<ComparedDrawing> Load(const std::string& file, MacroLibrarySource& library, bool quiet) {
    const std::string path = file == "-" ? "/dev/stdin" : file;
    Result<ComparedDrawing> side =
        LoadComparedDrawing(file, path, library, LineReader::Accept::RegularFilesAndPipes);
    if (side && !quiet) {
        for (const std::string& warning : side.Value().warnings) {
            SayOnStandardError(kProgram,
                               std::string("warning: ").append(file).append(": ").append(warning));
        }
    }
    return side;
}

// One line of the listing, with the key it sorts by: its letters, then its numbers as numbers,
// then its text.
struct ListedLine {
    std::string letters;
    std::vector<int64_t> numbers;
    std::string text;
    std::string line;
    auto Key() const { return std::tie(letters, numbers, text); }
};

ListedLine Listed(const FigureForm& form) {
    const Command& command = CommandDrawing(form.figure);
    ListedLine listed{std::string(command.letters), {}, form.text, {}};
    for (int i = 0; i < command.drawn; ++i) {
        listed.numbers.push_back(form.points[static_cast<std::size_t>(i)]);
    }
    const auto& p = form.points;
    const Shape shape{form.figure, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], form.text};
    listed.line = FigureLine(shape);
    return listed;
}

// What the drawing draws, one line per figure of its own and one per placement, in drawing units
// and in the form that decides the pixels, sorted by letters and then numbers: the same drawing
// in another line order, or with its figures written otherwise to the same pixels, lists the
// same. git hands both revisions the same library, so a placement is its line.
int TextConv(const DiffOptions& options, const char* argv0) {
    MacroLibrarySource library(LibraryPath(options.library_file, argv0));
    const Result<ComparedDrawing> side = Load(options.textconv, library, true);
    if (!side) {
        return Trouble("cannot read " + Shown(options.textconv) + ": " + side.Reason());
    }
    const Drawing& drawing = side.Value().drawing;
    std::vector<ListedLine> lines;
    for (const Primitive& primitive : drawing.Primitives) {
        if (const std::optional<FigureForm> form = FormOf(ShapeOf(primitive))) {
            lines.push_back(Listed(*form));
        }
    }
    for (const MacroCall& call : drawing.MacroCalls) {
        lines.push_back({std::string(PlacementCommand().letters),
                         {call.x, call.y, call.orientation, call.mirror, call.number},
                         {},
                         PlacementLine(call)});
    }
    std::sort(lines.begin(), lines.end(),
              [](const ListedLine& a, const ListedLine& b) { return a.Key() < b.Key(); });
    StandardOutputBuffer output;
    std::ostream out(&output);
    if (!drawing.MacroCalls.empty() && !side.Value().library) {
        // git shows this listing as the drawing: it must not hide that the placements were not
        // looked at.
        out << "! the macro library " << Shown(side.Value().library_file)
            << " cannot be read: placements are listed by their lines alone\n";
    }
    for (const ListedLine& line : lines) {
        out << Shown(line.line) << '\n';
    }
    out.flush();
    if (const Status written = output.Finish(); !written) {
        return Trouble("cannot write the listing: " + written.Reason());
    }
    return kSame;
}

View ViewOf(const DiffOptions& options) {
    View view;
    if (options.scale) {
        view.Zoom = *options.scale;
        view.UpdatePrinterZoom();
    }
    if (options.scroll) {
        view.ScrollX = options.scroll->first;
        view.ScrollY = options.scroll->second;
    }
    return view;
}

// The overlay: of a drawing area scrolled as --size and --scroll say, or framing what it must
// show: at --scale, everything both drawings draw; by default, every change (what either side
// alone draws; everything where nothing changed), with what both draw wherever it falls in that
// frame, at the viewer's zoom unless the picture would pass kDefaultOverlaySide on a side, where
// the zoom is lowered until it fits. Unchanged parts far from every change make it no larger.
Result<QByteArray> OverlayPicture(const Comparison& comparison, const DiffOptions& options) {
    View view = ViewOf(options);
    int64_t width = 0;
    int64_t height = 0;
    BoundsCanvas::Box box{0, 0, 0, 0};
    int margin = 0;
    if (options.size) {
        width = options.size->first;
        height = options.size->second;
    } else {
        margin = options.margin;
        const int64_t room = options.scale ? kMaxPictureSide : kDefaultOverlaySide;
        std::vector<LocatedFigure> framed =
            options.scale ? std::vector<LocatedFigure>() : ChangedFigures(comparison);
        if (framed.empty()) {
            framed = OverlayFigures(comparison);
        }
        // At --scale the zoom is the one asked for; else lowered until the picture fits the room.
        const FittedExtent fitted = FitExtent(
            framed, view, FitGoal::Within, [] { return std::make_unique<BoundsCanvas>(); },
            [&](const DrawingExtent& extent, const View& at, int) -> std::optional<double> {
                const PixelBox& drawn = extent.pixels;
                const int64_t side = std::max(drawn.right - drawn.left, drawn.bottom - drawn.top) +
                                     2 * int64_t{margin};
                if (options.scale || side <= room) {
                    return std::nullopt;
                }
                return static_cast<double>(at.Zoom) *
                       (static_cast<double>(room - 2 * int64_t{margin}) /
                        static_cast<double>(side - 2 * int64_t{margin}));
            });
        view = fitted.view;
        box = fitted.extent ? fitted.extent->pixels : BoundsCanvas::Box{0, 0, 0, 0};
        width = box.right - box.left + 2 * int64_t{margin};
        height = box.bottom - box.top + 2 * int64_t{margin};
        if (width > kMaxPictureSide || height > kMaxPictureSide) {
            return Failure{"the overlay is " + std::to_string(width) + "x" +
                           std::to_string(height) + " pixels at this scale, more than " +
                           std::to_string(kMaxPictureSide) + " on a side; give a smaller --scale"};
        }
    }
    Result<std::unique_ptr<Picture>> made =
        Picture::Make(*options.picture_format, static_cast<int>(std::max<int64_t>(width, 1)),
                      static_cast<int>(std::max<int64_t>(height, 1)), options.paper);
    if (!made) {
        return Failure{made.Reason()};
    }
    Picture& picture = *made.Value();
    ShiftedCanvas shifted(picture.DrawingCanvas(), margin - box.left, margin - box.top);
    HeadlessHost painted(nullptr);
    painted.AttachScreenImage(shifted, [&picture] { picture.Clear(); });
    RedrawComparison(comparison, view, painted, options.colors);
    return picture.Finish();
}

int Run(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const Result<DiffOptions> parsed = ParseDiffOptions(args);
    if (!parsed) {
        return Trouble(parsed.Reason() + "; see --help");
    }
    const DiffOptions& options = parsed.Value();
    if (options.help || options.version) {
        std::cout << (options.help ? DiffUsage() : kDiffVersion) << (options.help ? "" : "\n");
        return kSame;
    }
    if (!options.textconv.empty()) {
        return TextConv(options, argv[0]);
    }
    const std::string new_library_path = LibraryPath(options.library_file, argv[0]);
    const std::string old_library_path =
        options.old_library_file.empty() ? new_library_path : options.old_library_file;
    if (!options.output.empty() && options.output != "-") {
        for (const std::string& input :
             {options.old_file, options.new_file, old_library_path, new_library_path}) {
            if (SameFile(options.output, input)) {
                return Trouble("-o " + Shown(options.output) +
                               " names an input of this run; nothing was written");
            }
        }
    }
    // A stream is read once: named twice, its second reading would be empty.
    const auto stream = [](const std::string& file) -> std::optional<std::pair<dev_t, ino_t>> {
        struct stat status {};
        const std::string path = file == "-" ? "/dev/stdin" : file;
        if (IsNullDevice(path) || ::stat(path.c_str(), &status) != 0 || S_ISREG(status.st_mode)) {
            return std::nullopt;
        }
        return std::pair(status.st_dev, status.st_ino);
    };
    if (const auto old_stream = stream(options.old_file);
        old_stream && old_stream == stream(options.new_file)) {
        return Trouble("OLD and NEW name the same stream, which can be read only once");
    }
    // One library for both sides is read once.
    MacroLibrarySource new_library(new_library_path);
    MacroLibrarySource separate_old_library(old_library_path);
    MacroLibrarySource& old_library =
        old_library_path == new_library_path ? new_library : separate_old_library;
    const Result<ComparedDrawing> old_side = Load(options.old_file, old_library, options.quiet);
    if (!old_side) {
        return Trouble("cannot read " + Shown(options.old_file) + ": " + old_side.Reason());
    }
    const Result<ComparedDrawing> new_side = Load(options.new_file, new_library, options.quiet);
    if (!new_side) {
        return Trouble("cannot read " + Shown(options.new_file) + ": " + new_side.Reason());
    }
    const Comparison comparison = CompareDrawings(old_side.Value(), new_side.Value());
    std::vector<Change> changes = DescribeChanges(comparison, old_side.Value(), new_side.Value());
    // Placements without their library draw nothing on either side: the comparison cannot say
    // what they draw, and says so first.
    bool trouble = false;
    for (const ComparedDrawing* side : {&old_side.Value(), &new_side.Value()}) {
        if (!side->drawing.MacroCalls.empty() && !side->library &&
            std::none_of(changes.begin(), changes.end(), [&](const Change& c) {
                return c.kind == Change::Kind::Trouble && c.file == side->library_file;
            })) {
            const std::string what = "the macro library cannot be read (" + side->library_failure +
                                     "): the placements are not compared";
            changes.insert(changes.begin(), {side->library_file, 0, Change::Kind::Trouble, what});
            SayOnStandardError(kProgram, side->library_file + ": " + what);
            trouble = true;
        }
    }

    // The list first: whatever becomes of the picture, it is not lost.
    if (options.output != "-") {
        StandardOutputBuffer output;
        std::ostream out(&output);
        for (const Change& change : changes) {
            out << (options.json ? AsJson(change) : AsText(change)) << '\n';
        }
        out.flush();
        if (const Status written = output.Finish(); !written) {
            return Trouble("cannot write the list of changes: " + written.Reason());
        }
    }
    if (!options.output.empty()) {
        // Drawn offscreen whatever platform the environment names: no display is needed.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        SayQtMessagesAs("ombrix-diff");
        QGuiApplication application(argc, argv);
        const Result<QByteArray> picture = OverlayPicture(comparison, options);
        if (!picture) {
            return Trouble(picture.Reason());
        }
        const std::string_view bytes(picture.Value().constData(),
                                     static_cast<std::size_t>(picture.Value().size()));
        if (options.output == "-") {
            if (const Status written = WriteStandardOutput(bytes); !written) {
                return Trouble(written.Reason());
            }
        } else {
            const Result<WrittenFile> written =
                WriteOutputFile(options.output, bytes, OtherFiles::kWritten);
            if (!written) {
                return Trouble(written.Reason());
            }
            // Over the old file, which a failure midway could not have left whole: said.
            if (written.Value().in_place_in_closed_folder && !options.quiet) {
                SayOnStandardError(kProgram, "warning: " + Shown(options.output) +
                                                 ": written over in place: its folder takes no "
                                                 "new file");
            }
        }
    }
    if (trouble) {
        return kTrouble;
    }
    return comparison.SamePicture() ? kSame : kDifferent;
}

}  // namespace

int main(int argc, char** argv) {
    return GuardedMain("ombrix-diff", kTrouble, [&] { return Run(argc, argv); });
}

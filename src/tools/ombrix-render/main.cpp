/*
 * Reads drawings and writes each as a picture (PNG, SVG or PDF), as PDF pages, or as a CAD figures
 * file, or draws every macro of the library on a sheet. Run parses the options, refuses an output
 * that would replace an input, and starts an offscreen Qt application only when something is
 * painted. It then renders either one drawing to -o, with an optional trace on standard output, or
 * every drawing to its own file in an output folder. Renderer holds the options, the macro
 * library, the figures it has expanded and one view built from the zoom and scroll options, shared
 * by all drawings. Exit status is 0, 1 when a drawing fails, 2 for a usage error or a clashing
 * output.
 */
#include <unistd.h>

#include <QGuiApplication>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>

#include "canvas/headless_host.h"
#include "export/output_format.h"
#include "export/whole_drawing.h"
#include "macro/macro_library.h"
#include "model/terminal_text.h"
#include "platform/output_file.h"
#include "qt_canvas/bounds_canvas.h"
#include "qt_canvas/document_title.h"
#include "qt_canvas/pdf_pages.h"
#include "render/float_to_str.h"
#include "render/view_transform.h"
#include "render/zoom_step.h"
#include "render_options.h"
#include "scene/library_sheet.h"
#include "scene/load_command.h"
#include "scene/scene_redraw.h"
#include "tools/common/executable.h"
#include "tools/common/qt_messages.h"
#include "tools/common/tool_main.h"

namespace {

constexpr std::string_view kProgram = "ombrix-render";
// A picture whose folder takes no new file cannot fall back on the old file if its write fails
// midway, so the tool says it wrote over it.
constexpr const char* kInPlace = "written over in place: its folder takes no new file";

int Fail(const std::string& message) {
    SayOnStandardError(kProgram, message);
    return 1;
}

std::string BaseName(const std::string& drawing) {
    std::string name = std::filesystem::path(drawing).stem().string();
    // "plans/floor.dwg" gives "floor"; "-", or a path with no stem, gives "stdin".
    return name.empty() || drawing == "-" ? "stdin" : name;
}

class Renderer {
  public:
    // The view is built once here and is the same for every drawing of the run.
    Renderer(const RenderOptions& options, const std::string& library_path)
        : options_(options), library_(library_path), view_(ViewOf(options)) {}

    // One drawing to its picture (when target is not empty) and its trace; 0 or 1.
    int Render(const std::string& drawing_file, const std::string& target, std::ostream* trace) {
        // "-" is read through /dev/stdin, which the load accepts as a pipe.
        const std::string path = drawing_file == "-" ? "/dev/stdin" : drawing_file;
        HeadlessHost host(trace);
        host.SetPrinting(options_.printing);
        // The trace opens with the view that every redraw of the load uses.
        if (trace != nullptr) {
            *trace << "view " << FloatToStr(view_.Zoom, '.') << ' '
                   << FloatToStr(view_.PrinterZoom, '.') << ' ' << view_.ScrollX << ' '
                   << view_.ScrollY << '\n';
        }
        PictureStyle style = StyleOf(options_);
        std::unique_ptr<Picture> picture;
        std::unique_ptr<PictureSurface> surface;
        // A fitted picture is sized and drawn once the drawing is read: the load's redraw paints
        // nothing then. A PNG of the view is drawn by the load's redraw; an SVG or PDF, whose
        // title is the drawing's, once the drawing is read.
        const bool view_picture =
            !target.empty() && !options_.fit && !options_.pages && !options_.WritesFigures();
        // The PNG surface is attached before the load, so the load's own redraw paints the
        // picture.
        if (view_picture && style.format == OutputFormat::Png) {
            Result<std::unique_ptr<Picture>> made = Picture::Make(
                style.format, options_.width, options_.height, style.paper, style.pixel_ratio);
            if (!made) {
                return Fail(drawing_file + ": " + made.Reason());
            }
            picture = std::move(made).Value();
            surface = std::make_unique<PictureSurface>(*picture, style.paper);
            surface->AttachTo(host);
        }
        Drawing drawing;
        try {
            const Result<LoadReport> loaded = LoadDrawingCommand(
                host, drawing, view_, library_, path, LineReader::Accept::RegularFilesAndPipes);
            if (!loaded) {
                return Fail("cannot read " + drawing_file + ": " + loaded.Reason());
            }
            Warn(drawing_file, loaded.Value().notices);
            Warn(drawing_file, loaded.Value().warnings);
            // The title needs the loaded drawing, so it is set only after the load.
            style.title = DocumentTitle(drawing, drawing_file);
            // Pages come before figures, and both write and return here, skipping the picture path
            // below.
            if (!target.empty() && options_.pages) {
                return WritePages(drawing, drawing_file, target);
            }
            if (!target.empty() && options_.WritesFigures()) {
                return WriteFigures(drawing, drawing_file, target);
            }
            if (view_picture && style.format != OutputFormat::Png) {
                // An SVG or PDF of the view is drawn now, with the title; figures_ keeps the
                // expansion so the fit below could reuse it.
                Result<std::unique_ptr<Picture>> made = DrawView(
                    figures_.For(drawing, library_.ReadingFor(drawing), library_.Path()), style);
                if (!made) {
                    return Fail(drawing_file + ": " + made.Reason());
                }
                picture = std::move(made).Value();
            }
            // With --fit view_picture is false, so no picture exists yet and the fitted one is the
            // only one.
            if (!target.empty() && options_.fit) {
                // Expanded once for all the redraws that fit the picture to the drawing.
                const DrawingFigures& figures =
                    figures_.For(drawing, library_.ReadingFor(drawing), library_.Path());
                Result<std::unique_ptr<Picture>> fitted = DrawWholeDrawing(
                    figures, view_, style,
                    "zoom out with --zoom or --scale, or fit it into --width and --height",
                    options_.fit_width, options_.fit_height);
                if (!fitted) {
                    return Fail(drawing_file + ": " + fitted.Reason());
                }
                picture = std::move(fitted).Value();
            }
        } catch (const std::exception& failure) {
            host.TraceError(failure.what());
            return Fail(drawing_file + ": " + failure.what());
        }
        // Without a target only the trace is produced, and the run succeeds.
        if (!picture) {
            return 0;
        }
        const Result<QByteArray> bytes = picture->Finish();
        if (!bytes) {
            return Fail(drawing_file + ": " + bytes.Reason());
        }
        return Write(bytes.Value(), target);
    }

    // Every macro of the library in a grid: one picture, or PDF pages of the paper.
    int RenderSheet(const std::string& target) {
        const std::shared_ptr<const MacroLibrary> library = library_.Reading();
        if (!library) {
            return Fail("cannot read the macro library " + library_.Path() + ": " +
                        library_.Failure());
        }
        // A non-empty Cut() of the library is reported as a warning only.
        if (!library->Cut().empty()) {
            Warn(library_.Path(), {library->Cut()});
        }
        const OutputFormat format = options_.format.value_or(OutputFormat::Png);
        const bool pdf = format == OutputFormat::Pdf;
        PageSetup setup = options_.page_setup;
        setup.placement = PagePlacement::FitPage;
        // A PDF puts 4 columns on a landscape page and 3 on a portrait one; any other format uses
        // 6 columns in one picture.
        const int columns = pdf ? (setup.landscape ? 4 : 3) : 6;
        // Rows per page are counted only for PDF; other formats pass 0. BoundsCanvas measures the
        // cells.
        const std::vector<SheetPage> pages =
            LayOutLibrarySheet(library, columns, pdf ? SheetRowsPerPage(setup, columns) : 0,
                               [] { return std::make_unique<BoundsCanvas>(); });
        try {
            if (pdf) {
                std::vector<DrawingFigures> figures;
                // Reserving up front means emplace_back never reallocates, so no element already
                // handed to Lay is moved.
                figures.reserve(pages.size());
                std::vector<PagedDrawing> laid;
                for (const SheetPage& page : pages) {
                    figures.emplace_back(page.drawing, library, library_.Path());
                    Result<PagedDrawing> paged =
                        PagedDrawing::Lay(figures.back(), setup, kPageDotsPerInch);
                    if (!paged) {
                        return Fail(paged.Reason());
                    }
                    laid.push_back(std::move(paged).Value());
                }
                const Result<QByteArray> bytes =
                    PdfOfPages(laid, options_.screen_colours,
                               DocumentTitle(pages.front().drawing, library_.Path()),
                               QString::fromUtf8(kRenderVersion));
                return bytes ? Write(bytes.Value(), target) : Fail(bytes.Reason());
            }
            PictureStyle style = StyleOf(options_);
            // Outside PDF only the first page of the layout is drawn.
            style.title = DocumentTitle(pages.front().drawing, library_.Path());
            const DrawingFigures figures(pages.front().drawing, library, library_.Path());
            Result<std::unique_ptr<Picture>> picture = DrawWholeDrawing(
                figures, view_, style,
                "zoom out with --zoom or --scale, or fit it into --width and --height",
                options_.fit_width, options_.fit_height);
            if (!picture) {
                return Fail(picture.Reason());
            }
            const Result<QByteArray> bytes = picture.Value()->Finish();
            return bytes ? Write(bytes.Value(), target) : Fail(bytes.Reason());
        } catch (const std::exception& failure) {
            return Fail(failure.what());
        }
    }

  private:
    // As many rows of cells as a page of this paper holds below its columns at their scale.
    static int SheetRowsPerPage(const PageSetup& setup, int columns) {
        // Landscape swaps the paper's sides; margins come off each side, so A4 portrait with 15 mm
        // margins leaves 180 by 267 mm.
        const double across = (setup.landscape ? setup.paper.height_mm : setup.paper.width_mm) -
                              setup.margins.left - setup.margins.right;
        const double down = (setup.landscape ? setup.paper.width_mm : setup.paper.height_mm) -
                            setup.margins.top - setup.margins.bottom;
        // A page whose margins leave no room, or whose sizes are NaN, gets one row.
        if (!(across > 0.0 && down > 0.0)) {
            return 1;
        }
        // Rows that keep the cells' shape when the columns fill the width: with square cells, 3
        // columns and 180 by 267 mm give floor(4.45) = 4.
        const double rows =
            std::floor(columns * kSheetCellWidth * down / across / kSheetCellHeight);
        // At least one row and at most 100, however tall the paper is.
        return static_cast<int>(std::clamp(rows, 1.0, 100.0));
    }

    int Write(const QByteArray& bytes, const std::string& target) const {
        const std::string_view data(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        // "-" goes to standard output; any other target goes through WriteOutputFile.
        if (target == "-") {
            const Status written = WriteStandardOutput(data);
            return written ? 0 : Fail(written.Reason());
        }
        const Result<WrittenFile> written = WriteOutputFile(target, data, OtherFiles::kWritten);
        if (!written) {
            return Fail(written.Reason());
        }
        // The picture was written, but the tool says it replaced the file in place.
        if (written.Value().in_place_in_closed_folder) {
            Warn(target, {kInPlace});
        }
        return 0;
    }

    // The drawing on pages of paper, as a PDF.
    int WritePages(const Drawing& drawing, const std::string& drawing_file,
                   const std::string& target) {
        // The whole drawing is laid on pages with the options' page setup and turned into a
        // one-drawing PDF.
        const Result<PagedDrawing> paged =
            PagedDrawing::Lay(figures_.For(drawing, library_.ReadingFor(drawing), library_.Path()),
                              options_.page_setup, kPageDotsPerInch);
        if (!paged) {
            return Fail(drawing_file + ": " + paged.Reason());
        }
        const Result<QByteArray> pdf =
            PdfOfPages(std::span(&paged.Value(), 1), options_.screen_colours,
                       DocumentTitle(drawing, drawing_file), QString::fromUtf8(kRenderVersion));
        if (!pdf) {
            return Fail(drawing_file + ": " + pdf.Reason());
        }
        return Write(pdf.Value(), target);
    }

    // The view's drawing area drawn once more, into a picture made with the drawing's title.
    Result<std::unique_ptr<Picture>> DrawView(const DrawingFigures& figures,
                                              const PictureStyle& style) {
        Result<std::unique_ptr<Picture>> made =
            Picture::Make(style.format, options_.width, options_.height, style.paper,
                          style.pixel_ratio, style.creator, style.title);
        if (!made) {
            return made;
        }
        // A host of its own, with no trace, redraws all figures through the shared view into the
        // new picture.
        HeadlessHost host(nullptr);
        host.SetPrinting(style.printing);
        PictureSurface surface(*made.Value(), style.paper);
        surface.AttachTo(host);
        RedrawAll(figures, view_, host);
        return made;
    }

    // The drawing for CAD programs, in drawing units or millimetres.
    int WriteFigures(const Drawing& drawing, const std::string& drawing_file,
                     const std::string& target) {
        const std::shared_ptr<const MacroLibrary> library = library_.ReadingFor(drawing);
        // The format's row writes the drawing with the drawing's macro library, scaled by
        // dxf_units_per_mm.
        const Result<FiguresDocument> file =
            RowOf(*options_.format).write(drawing, library.get(), options_.dxf_units_per_mm);
        if (!file) {
            return Fail(drawing_file + ": " + file.Reason());
        }
        Warn(drawing_file, file.Value().warnings);
        return Write(QByteArray::fromStdString(file.Value().bytes), target);
    }

    // The view the zoom buttons and scroll bars would leave.
    static View ViewOf(const RenderOptions& options) {
        View view;
        // Steps are applied in order from the default view, '+' in and any other character out;
        // "++-" zooms in twice, then out once.
        for (const char step : options.zoom_steps) {
            StepZoom(view, step == '+' ? ZoomDirection::In : ZoomDirection::Out, '.');
        }
        // --scale overrides whatever zoom the steps reached, and the printer zoom follows it.
        if (options.scale) {
            view.Zoom = *options.scale;
            view.UpdatePrinterZoom();
        }
        view.ScrollX = options.scroll_x;
        view.ScrollY = options.scroll_y;
        return view;
    }

    static PictureStyle StyleOf(const RenderOptions& options) {
        // The format falls back to PNG, as the sheet and the folder extension do.
        return {options.format.value_or(OutputFormat::Png), options.paper, options.printing,
                options.margin, options.pixel_ratio};
    }

    void Warn(const std::string& drawing, const std::vector<std::string>& lines) const {
        // --quiet hides warnings only; failures are still reported.
        if (options_.quiet) {
            return;
        }
        for (const std::string& line : lines) {
            SayOnStandardError(kProgram,
                               std::string("warning: ").append(drawing).append(": ").append(line));
        }
    }

    const RenderOptions& options_;
    MacroLibrarySource library_;
    KeptFigures figures_;
    const View view_;
};

int Run(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const Result<RenderOptions> parsed = ParseRenderOptions(args);
    if (!parsed) {
        SayOnStandardError(kProgram, parsed.Reason() + "; see --help");
        // A usage error exits with 2, not the 1 of a failed drawing.
        return 2;
    }
    const RenderOptions& options = parsed.Value();
    if (options.help || options.version) {
        // The version gets a trailing newline; the usage text is printed as it is.
        std::cout << (options.help ? RenderUsage() : kRenderVersion) << (options.help ? "" : "\n");
        return 0;
    }
    const std::string library = MacroLibraryPath(options.library_file, ExecutablePath(argv[0]));
    for (const std::string& drawing : options.drawings) {
        // -o is checked against every drawing and the library before anything is written; "-" is
        // standard output and is skipped.
        for (const std::string& input : {drawing, library}) {
            if (!options.output.empty() && options.output != "-" &&
                SameFile(options.output, input)) {
                SayOnStandardError(
                    kProgram,
                    "-o " + options.output + " names an input of this run; nothing was written");
                return 2;
            }
        }
    }
    std::unique_ptr<QGuiApplication> application;
    // A DXF file is written, not painted: it needs no fonts and no platform to start.
    if (options.WritesPictures() && !options.WritesFigures()) {
        // Drawn offscreen whatever platform the environment names: no display is needed.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        SayQtMessagesAs("ombrix-render");
        application = std::make_unique<QGuiApplication>(argc, argv);
    }
    Renderer renderer(options, library);
    // The library sheet ignores the drawings and goes to -o.
    if (options.library_sheet) {
        return renderer.RenderSheet(options.output);
    }
    if (options.output_folder.empty()) {
        // The trace is gathered in a buffer and finished after the render, so a failed write to
        // standard output fails the run.
        StandardOutputBuffer output;
        std::ostream trace(&output);
        const int status = renderer.Render(options.drawings.front(), options.output,
                                           options.trace ? &trace : nullptr);
        if (const Status written = output.Finish(); !written) {
            return Fail(written.Reason());
        }
        return status;
    }

    std::error_code ec;
    // The error code is not looked at: a folder that cannot be made shows as each picture's write
    // failing.
    std::filesystem::create_directories(options.output_folder, ec);
    const std::string extension(ExtensionOf(options.format.value_or(OutputFormat::Png)));
    // Progress lines go to standard error only when it is a terminal.
    const bool progress = ::isatty(STDERR_FILENO) == 1;
    // Every picture's name, checked before anything is written: none may replace an input of
    // the run, and no two drawings may share one.
    std::vector<std::string> targets;
    std::map<std::string, std::string> drawing_of_target;
    for (const std::string& drawing : options.drawings) {
        // Output folder "out", drawing "a/floor.x" and PNG give "out/floor.png"; "b/floor.x" would
        // give the same name and be refused below.
        const std::string target =
            (std::filesystem::path(options.output_folder) / (BaseName(drawing) + "." + extension))
                .string();
        for (const std::string& input : options.drawings) {
            if (SameFile(target, input)) {
                SayOnStandardError(kProgram, std::string(target)
                                                 .append(" would replace the drawing ")
                                                 .append(input)
                                                 .append("; nothing was written"));
                return 2;
            }
        }
        if (SameFile(target, library)) {
            SayOnStandardError(kProgram,
                               target + " would replace the macro library; nothing was written");
            return 2;
        }
        // emplace keeps the first drawing for a name, so a clash reports it together with the new
        // one.
        const auto [clash, fresh] = drawing_of_target.emplace(target, drawing);
        if (!fresh) {
            SayOnStandardError(kProgram, std::string(clash->second)
                                             .append(" and ")
                                             .append(drawing)
                                             .append(" would both be written to ")
                                             .append(target)
                                             .append("; nothing was written"));
            return 2;
        }
        targets.push_back(target);
    }
    int failed = 0;
    const std::size_t total = options.drawings.size();
    // Every drawing is tried even after one fails, and the failures are counted.
    for (std::size_t i = 0; i < total; ++i) {
        const std::string& drawing = options.drawings[i];
        if (progress) {
            std::cerr << '[' << (i + 1) << '/' << total << "] " << Shown(drawing) << '\n';
        }
        failed += renderer.Render(drawing, targets[i], nullptr) != 0 ? 1 : 0;
    }
    if (failed > 0) {
        SayOnStandardError(
            kProgram, std::to_string(failed) + " of " + std::to_string(total) + " drawings failed");
    }
    return failed > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    return GuardedMain(kProgram, 1, [&] { return Run(argc, argv); });
}

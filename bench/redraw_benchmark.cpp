// The redraw, measured side by side in one process: the window as it draws, the core alone
// into a canvas that does nothing, the painting floor (the same device calls replayed straight
// onto a QPainter), and the export tool's image, at three zooms; then how the core scales.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "bench_api.h"
#include "instruction_count.h"
#include "language_server.h"
#include "qt_canvas/device_pixels.h"
#include "recording_canvas.h"

namespace {

// The run under callgrind that counts the instructions of each row's loop, started by the timed
// run after its rows; each row runs a few iterations there.
constexpr const char* kCountingFlag = "--count-instructions";
constexpr int kCountedIterations = 3;
bool& CountingRun() {
    static bool counting = false;
    return counting;
}

struct ZoomCase {
    const char* label;
    const char* steps;
};
constexpr ZoomCase kZooms[] = {{"4", ""}, {"whole", "-----"}, {"in3", "+++"}};

std::filesystem::path Examples() {
    return OMBRIX_EXAMPLES;
}

std::filesystem::path Scratch() {
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / "ombrix-bench";
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

// Written once: a file rewritten before every repetition would be read anew each time.
std::filesystem::path WriteScratch(const std::string& name, const std::string& text) {
    auto path = Scratch() / name;
    std::ifstream in(path, std::ios::binary);
    const std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (old != text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    return path;
}

// The device pixel ratio of this run: 1, or the ratio of a high-resolution screen in the run
// the benchmark starts of itself for it.
constexpr const char* kRatioVariable = "OMBRIX_BENCH_PIXEL_RATIO";
double PixelRatio() {
    bool ok = false;
    const double ratio = qEnvironmentVariable(kRatioVariable).toDouble(&ok);
    return ok && ratio > 0 ? ratio : 1.0;
}

// The window and the painting floor at zoom 4 on a screen of two device pixels per pixel: a run
// of this program of its own, since a screen's ratio is fixed when Qt starts. Its ratio line.
std::string RatioTwoLine(const char* program) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_SCALE_FACTOR", "2");
    environment.insert(kRatioVariable, "2");
    child.setProcessEnvironment(environment);
    child.start(QString::fromLocal8Bit(program), {"--benchmark_filter=^(window|floor)/zoom=4$"});
    child.waitForFinished(-1);
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        if (line.startsWith("window/floor zoom=4:")) {
            return "window/floor at device pixel ratio 2, zoom=4:" +
                   line.mid(static_cast<qsizetype>(std::strlen("window/floor zoom=4:")))
                       .toStdString();
        }
    }
    return "window/floor at device pixel ratio 2: not measured";
}

BenchWorld& World() {
    static BenchWorld world;
    return world;
}

void Prepare(const ZoomCase& zoom, const std::filesystem::path& drawing,
             const std::filesystem::path& library) {
    World().Prepare(zoom.steps, drawing.string(), library.string());
}

void StressAt(const ZoomCase& zoom) {
    Prepare(zoom, Examples() / "stress.obx", Examples() / "standard.mcr");
}

void WindowRedraw(benchmark::State& state, ZoomCase zoom) {
    StressAt(zoom);
    const CountedLoop counted(state);
    for (auto _ : state) {
        World().RedrawInWindow();
    }
}

// A wheel notch over the stress example: the zoom about the pointer and its redraw, in and out in
// turn, against window/zoom=4, a plain redraw.
void WheelNotch(benchmark::State& state) {
    StressAt(kZooms[0]);
    bool zoom_in = true;
    const CountedLoop counted(state);
    for (auto _ : state) {
        World().WheelNotchInWindow(zoom_in);
        zoom_in = !zoom_in;
    }
}

// The pointer moved over the drawing area: the top row's place follows it.
void PointerMove(benchmark::State& state) {
    StressAt(kZooms[0]);
    World().RedrawInWindow();
    double x = 0;
    const CountedLoop counted(state);
    for (auto _ : state) {
        World().PointerMoveInWindow(x, 150.0);
        x = x >= 520.0 ? 0.0 : x + 7.0;
    }
}

void CoreRedraw(benchmark::State& state, ZoomCase zoom) {
    StressAt(zoom);
    const CountedLoop counted(state);
    for (auto _ : state) {
        World().RedrawIntoNothing();
    }
}

void FloorRedraw(benchmark::State& state, ZoomCase zoom) {
    StressAt(zoom);
    const std::vector<RecordingCanvas::Call> calls = World().Record();
    QImage image = DrawingAreaImage(QSize(521, 305), PixelRatio());
    const CountedLoop counted(state);
    for (auto _ : state) {
        image.fill(Qt::black);
        ReplayOnto(image, calls);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void ExportRedraw(benchmark::State& state, ZoomCase zoom) {
    StressAt(zoom);
    const CountedLoop counted(state);
    for (auto _ : state) {
        World().RedrawIntoExportImage();
    }
}

void ExportPngSave(benchmark::State& state) {
    StressAt(kZooms[0]);
    World().RedrawIntoExportImage();
    const QImage image = World().ExportImage().copy();  // as the tool saves it: painting ended
    const CountedLoop counted(state);
    for (auto _ : state) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        benchmark::DoNotOptimize(WritePng(image, buffer));
    }
}

// ombrix-diff of the stress example against a copy with every tenth line moved, against the
// export tool's PNG of the example: both whole runs but for the process start.
std::filesystem::path ChangedStress() {
    std::ifstream in(Examples() / "stress.obx", std::ios::binary);
    std::string text;
    int number = 0;
    for (std::string line; std::getline(in, line); ++number) {
        if (number % 10 == 0 && line.size() > 3 && line[2] == ' ') {
            line.insert(3, "1");  // 5 becomes 15, -5 becomes 1-5 (read as 1)
        }
        text += line + '\n';
    }
    return WriteScratch("changed-stress.obx", text);
}

// ombrix-check of the stress example and its library against loading them as the viewer does.
void LoadStress(benchmark::State& state) {
    const CountedLoop counted(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            LoadOnly((Examples() / "stress.obx").string(), (Examples() / "standard.mcr").string()));
    }
}

void CheckStress(benchmark::State& state) {
    const CountedLoop counted(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(CheckOnly((Examples() / "stress.obx").string(),
                                           (Examples() / "standard.mcr").string()));
    }
}

// The language server with the stress example open in an editor: one change of the buffer (the
// whole text, as full sync sends it) to its diagnostics published, against one reading of it.
void LspChangeStress(benchmark::State& state) {
    std::ifstream in(Examples() / "stress.obx", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t published = 0;
    LanguageServer server((Examples() / "standard.mcr").string(),
                          [&published](std::string_view body) { published += body.size(); });
    const QString uri =
        QStringLiteral("file://") + QString::fromStdString((Examples() / "stress.obx").string());
    const auto message = [](const QString& method, const QJsonObject& params, int id = 0) {
        QJsonObject whole{{"jsonrpc", "2.0"}, {"method", method}, {"params", params}};
        if (id > 0) {
            whole.insert("id", id);
        }
        return QJsonDocument(whole).toJson(QJsonDocument::Compact).toStdString();
    };
    server.Take(message("initialize", {{"capabilities", QJsonObject()}}, 1));
    const QJsonObject document{
        {"uri", uri}, {"version", 1}, {"text", QString::fromStdString(text)}};
    server.Take(message("textDocument/didOpen", {{"textDocument", document}}));
    const std::string change = message(
        "textDocument/didChange",
        {{"textDocument", QJsonObject{{"uri", uri}, {"version", 2}}},
         {"contentChanges", QJsonArray{QJsonObject{{"text", QString::fromStdString(text)}}}}});
    const CountedLoop counted(state);
    for (auto _ : state) {
        server.Take(change);
    }
    benchmark::DoNotOptimize(published);
}

// The stress example open in the window and in an editor: one change of the buffer (its whole
// text off the channel) to the window's redraw, against the window's reading of the file again
// after a save and its redraw.
void WindowBufferChange(benchmark::State& state) {
    StressAt(kZooms[0]);
    World().OpenInWindow((Examples() / "stress.obx").string());
    std::ifstream in(Examples() / "stress.obx", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int64_t version = 0;
    const CountedLoop counted(state);
    for (auto _ : state) {
        World().BufferChangeInWindow(text, ++version);
    }
}

void WindowReadAgain(benchmark::State& state) {
    StressAt(kZooms[0]);
    World().OpenInWindow((Examples() / "stress.obx").string());
    const CountedLoop counted(state);
    for (auto _ : state) {
        World().ReadAgainInWindow();
    }
}

void ExportTool(benchmark::State& state) {
    const CountedLoop counted(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ExportPng((Examples() / "stress.obx").string(),
                                           (Examples() / "standard.mcr").string()));
    }
}

// 16 pages of 300 x 170 mm: the stress example spans the whole coordinate range both ways.
void TiledPdfTool(benchmark::State& state) {
    const CountedLoop counted(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(TiledPdf((Examples() / "stress.obx").string(),
                                          (Examples() / "standard.mcr").string(), "300x170mm",
                                          4.3e6));
    }
}

void DxfTool(benchmark::State& state) {
    const CountedLoop counted(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            DxfFile((Examples() / "stress.obx").string(), (Examples() / "standard.mcr").string()));
    }
}

void DiffListTool(benchmark::State& state) {
    const std::string changed = ChangedStress().string();
    const CountedLoop counted(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(DiffList((Examples() / "stress.obx").string(), changed,
                                          (Examples() / "standard.mcr").string()));
    }
}

void DiffTool(benchmark::State& state) {
    const std::string changed = ChangedStress().string();
    const CountedLoop counted(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(DiffPng((Examples() / "stress.obx").string(), changed,
                                         (Examples() / "standard.mcr").string()));
    }
}

// A library block of 250,000 texts, placed once, far from the view (but within what Qt is handed
// at all): nothing of it shows, so a redraw should cost little more than the stress example's.
struct FarTexts {
    std::filesystem::path drawing, changed, library;
};

const FarTexts& FarTextsFiles() {
    static const FarTexts files = [] {
        std::string library = "[1\n";
        for (int i = 0; i < 249'990; ++i) {
            library += "TE " + std::to_string(5000 + i % 1000) + ' ' +
                       std::to_string(5000 + i / 1000) + " far text\n";
        }
        return FarTexts{WriteScratch("far-texts.obx", "MC 0 0 0 0 1\nLI 0 0 100 100\n"),
                        WriteScratch("far-texts-changed.obx", "MC 0 0 0 0 1\nLI 0 0 90 100\n"),
                        WriteScratch("far-texts.mcr", library)};
    }();
    return files;
}

// The far texts redrawn one way: in the window, into nothing (the core alone) or into the export
// tool's image.
void FarTextsRedraw(benchmark::State& state, void (BenchWorld::*redraw)()) {
    Prepare(kZooms[0], FarTextsFiles().drawing, FarTextsFiles().library);
    (World().*redraw)();  // the library's first reading is the load's, not the redraw's
    const CountedLoop counted(state);
    for (auto _ : state) {
        (World().*redraw)();
    }
}

// Inspecting the stress example in the window: the figures under a point, as a click finds them,
// and a find, as one keystroke does it; both on the figures kept since the load.
void HitTest(benchmark::State& state) {
    StressAt(kZooms[0]);
    World().RedrawInWindow();
    double x = 0;
    const CountedLoop counted(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(World().FiguresUnder(x, 150.0));
        x = x >= 520.0 ? 0.0 : x + 7.0;
    }
}

void FindText(benchmark::State& state) {
    StressAt(kZooms[0]);
    World().RedrawInWindow();
    int keystroke = 0;
    const CountedLoop counted(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(World().FindInWindow(keystroke++ % 2 == 0 ? "t" : "te"));
    }
}

// 250,000 texts of a library block placed once, each its own label: a find keystroke ("label 1234"
// then "label 12345", a few matches each) against one redraw of the same drawing at the view the
// find leaves.
const std::pair<std::filesystem::path, std::filesystem::path>& LabelFiles() {
    static const auto files = [] {
        std::string library = "[1\n";
        for (int i = 0; i < 250'000; ++i) {
            library += "TE " + std::to_string(i % 500 * 20) + ' ' + std::to_string(i / 500 * 20) +
                       " label " + std::to_string(i) + "\n";
        }
        return std::pair{WriteScratch("labels.obx", "MC 0 0 0 0 1\n"),
                         WriteScratch("labels.mcr", library)};
    }();
    return files;
}

void FindKeystroke(benchmark::State& state, bool find) {
    Prepare(kZooms[0], LabelFiles().first, LabelFiles().second);
    World().RedrawInWindow();
    World().FindInWindow("label 12345");
    int keystroke = 0;
    const CountedLoop counted(state);
    for (auto _ : state) {
        if (find) {
            benchmark::DoNotOptimize(
                World().FindInWindow(keystroke++ % 2 == 0 ? "label 1234" : "label 12345"));
        } else {
            World().RedrawInWindow();
        }
    }
}

// 1000 placements of a macro of 1000 figures: Home against one redraw of the fitted view.
const std::pair<std::filesystem::path, std::filesystem::path>& PlacedMacroFiles() {
    static const auto files = [] {
        std::string library = "[1\n";
        for (int i = 0; i < 1000; ++i) {
            library += "LI " + std::to_string(i * 37 % 100) + ' ' + std::to_string(i * 91 % 100) +
                       ' ' + std::to_string(i * 53 % 100) + ' ' + std::to_string(i * 17 % 100) +
                       "\n";
        }
        std::string drawing;
        for (int i = 0; i < 1000; ++i) {
            drawing += "MC " + std::to_string(i % 40 * 120) + ' ' + std::to_string(i / 40 * 120) +
                       " 0 0 1\n";
        }
        return std::pair{WriteScratch("placed-macro.obx", drawing),
                         WriteScratch("placed-macro.mcr", library)};
    }();
    return files;
}

void HomeKey(benchmark::State& state, bool home) {
    Prepare(kZooms[0], PlacedMacroFiles().first, PlacedMacroFiles().second);
    World().HomeInWindow();
    const CountedLoop counted(state);
    for (auto _ : state) {
        if (home) {
            World().HomeInWindow();
        } else {
            World().RedrawInWindow();
        }
    }
}

void CompareRedraw(benchmark::State& state, bool far_texts) {
    const FarTexts& far = FarTextsFiles();
    ComparisonRedraw compared(
        far_texts ? far.drawing.string() : (Examples() / "stress.obx").string(),
        far_texts ? far.changed.string() : ChangedStress().string(),
        far_texts ? far.library.string() : (Examples() / "standard.mcr").string());
    const CountedLoop counted(state);
    for (auto _ : state) {
        compared.Redraw();
    }
}

std::string Figures(int count) {
    static const char* const kFigures[] = {"LI {x} {y} {x2} {y2}", "RV {x} {y} {x2} {y2}",
                                           "EP {x} {y} {x2} {y2}", "TE {x} {y} n"};
    std::string text;
    for (int i = 0; i < count; ++i) {
        std::string line = kFigures[i % 4];
        const int x = (i % 40) * 5, y = (i / 40) * 3;
        for (const auto& [key, value] :
             std::map<std::string, int>{{"{x}", x}, {"{y}", y}, {"{x2}", x + 3}, {"{y2}", y + 2}}) {
            for (std::size_t at; (at = line.find(key)) != std::string::npos;) {
                line.replace(at, key.size(), std::to_string(value));
            }
        }
        text += line + '\n';
    }
    return text;
}

std::string Placements(int count, int blocks) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += "MC " + std::to_string(200 + (i % 40) * 20) + ' ' + std::to_string((i / 40) * 20) +
                ' ' + std::to_string(i % 4) + ' ' + std::to_string(i % 3) + ' ' +
                std::to_string(1 + i % blocks) + '\n';
    }
    return text;
}

void ScaledPrimitives(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Prepare(kZooms[0], WriteScratch("figures.obx", Figures(count)), Examples() / "standard.mcr");
    SetCountedRow("core/primitives/" + std::to_string(count));
    const CountedLoop counted(state);
    for (auto _ : state) {
        World().RedrawIntoNothing();
    }
}

void ScaledPlacements(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Prepare(kZooms[0], WriteScratch("placements.obx", Placements(count, 19)),
            Examples() / "standard.mcr");
    SetCountedRow("core/placements/" + std::to_string(count));
    const CountedLoop counted(state);
    for (auto _ : state) {
        World().RedrawIntoNothing();
    }
}

// A library of 1000 blocks of five lines, with ten placements: what the library alone costs.
void LargeLibrary(benchmark::State& state) {
    std::string library = "A generated library.\n";
    for (int n = 0; n < 1000; ++n) {
        library += "[" + std::to_string(n) + "] block\n";
        library += "LI 92 100 95 100\nRV 95 98 105 102\nLI 105 100 108 100\n";
        library += "EV 97 97 103 103\nTE 96 90 B\n";
    }
    Prepare(kZooms[0], WriteScratch("ten.obx", Placements(10, 999)),
            WriteScratch("large.mcr", library));
    const CountedLoop counted(state);
    for (auto _ : state) {
        World().RedrawIntoNothing();
    }
}

// The viewer started as a user starts it, until its drawing area is first painted; counted from
// the start of the process, or from its main function.
void FirstFrame(benchmark::State& state, bool from_main) {
    const std::string viewer = (QCoreApplication::applicationDirPath() + "/ombrix").toStdString();
    for (auto _ : state) {
        const auto took = StartViewerUntilFirstFrame(viewer);
        if (!took) {
            state.SkipWithError("the viewer did not paint a first frame");
            return;
        }
        state.SetIterationTime((from_main ? took->from_main : took->from_exec).count());
    }
}

// A second `ombrix stress.obx:LINE` handed to the window that shows the drawing, two lines in
// turn, from the start of that process to the line's selection drawn in the window; the median of
// nine, after every other row, since it makes a window of its own in this process.
double ForwardSearchMedianMs() {
    const std::string viewer = (QCoreApplication::applicationDirPath() + "/ombrix").toStdString();
    std::vector<double> took;
    for (int i = 0; i < 9; ++i) {
        const auto once =
            ForwardSearchToWindow(viewer, (Examples() / "stress.obx").string(),
                                  (Examples() / "standard.mcr").string(), i % 2 == 0 ? 10 : 21);
        if (!once) {
            return -1.0;
        }
        took.push_back(once->count() * 1000.0);
    }
    std::nth_element(took.begin(), took.begin() + 4, took.end());
    return took[4];
}

// The library window with every symbol drawn: the examples' 19, and a library of 1000 macros.
void LibraryWindow(benchmark::State& state, int macros) {
    std::filesystem::path library = Examples() / "standard.mcr";
    if (macros > 0) {
        std::string text = "A generated library.\n";
        for (int n = 0; n < macros; ++n) {
            text += "[" + std::to_string(n) + "] block " + std::to_string(n) + "\n";
            text += "LI 92 100 95 100\nRV 95 98 105 102\nLI 105 100 108 100\n";
            text += "EV 97 97 103 103\nTE 96 90 B\n";
        }
        library = WriteScratch("library-window.mcr", text);
    }
    const CountedLoop counted(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(LibraryWindowDrawn(library.string()));
    }
}

// Prints one row per benchmark, its median and spread over the interleaved repetitions, and
// keeps the medians for the summary lines that scripts read.
class SummaryReporter : public benchmark::BenchmarkReporter {
  public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Aggregate) {
                continue;
            }
            const std::string name = run.run_name.str();
            if (run.aggregate_name == "median") {
                medians_[name] = run.GetAdjustedRealTime();
            } else if (run.aggregate_name == "cv") {
                spreads_[name] = run.real_accumulated_time;  // a fraction, not a time
            }
        }
    }
    // The rows that ran, but for the start-up rows, which time other processes.
    std::vector<std::string> CountableRows() const {
        std::vector<std::string> rows;
        for (const auto& [name, median] : medians_) {
            if (!name.starts_with("startup/")) {
                rows.push_back(name);
            }
        }
        return rows;
    }
    void SetInstructions(std::map<std::string, double> per_iteration) {
        instructions_ = std::move(per_iteration);
    }

    void PrintSummary() const {
        std::printf("%-32s %12s %8s %16s\n", "benchmark", "median", "cv", "instructions");
        for (const auto& [name, median] : medians_) {
            const auto spread = spreads_.find(name);
            const auto counted = instructions_.find(name);
            std::printf(
                "%-32s %9.1f us %7.1f%% %16s\n", name.c_str(), median,
                spread == spreads_.end() ? 0.0 : spread->second * 100.0,
                counted == instructions_.end() ? "-" : Formatted("%.0f", counted->second).c_str());
        }
        std::printf("\n");
        for (const ZoomCase& zoom : kZooms) {
            const std::string label = zoom.label;
            const auto window = medians_.find("window/zoom=" + label);
            const auto floor = medians_.find("floor/zoom=" + label);
            if (window != medians_.end() && floor != medians_.end() && floor->second > 0) {
                std::printf("window/floor zoom=%s: %.2f%s\n", ZoomFactorAfter(zoom.steps).c_str(),
                            window->second / floor->second,
                            InstructionRatio(window->first, floor->first).c_str());
            }
        }
        const auto diff = medians_.find("tool/diff-png");
        const auto export_png = medians_.find("tool/export-png");
        if (diff != medians_.end() && export_png != medians_.end() && export_png->second > 0) {
            std::printf("diff/export (stress against a changed copy, PNG): %.2f%s\n",
                        diff->second / export_png->second,
                        InstructionRatio(diff->first, export_png->first).c_str());
        }
        for (const auto& [row, line] :
             {std::pair{"tool/tiled-pdf-4x4",
                        "tiled PDF/export (stress on 4 x 4 pages against its PNG, under 3)"},
              std::pair{"tool/dxf", "DXF/export (stress against its PNG, under 1)"}}) {
            const auto found = medians_.find(row);
            if (found != medians_.end() && export_png != medians_.end() && export_png->second > 0) {
                std::printf("%s: %.2f%s\n", line, found->second / export_png->second,
                            InstructionRatio(row, export_png->first).c_str());
            }
        }
        const auto list = medians_.find("tool/diff-list");
        if (list != medians_.end() && export_png != medians_.end() && export_png->second > 0) {
            std::printf("diff list/export (the list alone against the PNG export): %.2f%s\n",
                        list->second / export_png->second,
                        InstructionRatio(list->first, export_png->first).c_str());
        }
        const auto compared = medians_.find("compare/stress");
        const auto redrawn = medians_.find("export/zoom=4");
        if (compared != medians_.end() && redrawn != medians_.end() && redrawn->second > 0) {
            std::printf("compare/plain redraw (stress against its changed copy, zoom 4): %.2f%s\n",
                        compared->second / redrawn->second,
                        InstructionRatio(compared->first, redrawn->first).c_str());
        }
        const auto check = medians_.find("tool/check-stress");
        const auto load = medians_.find("tool/load-stress");
        if (check != medians_.end() && load != medians_.end() && load->second > 0) {
            std::printf("check/load (stress, with its library): %.2f%s\n",
                        check->second / load->second,
                        InstructionRatio(check->first, load->first).c_str());
        }
        const auto change = medians_.find("lsp/change-stress");
        if (change != medians_.end() && load != medians_.end() && load->second > 0) {
            std::printf(
                "lsp change/load (stress buffer to its diagnostics published; within 1.5): "
                "%.2f%s\n",
                change->second / load->second,
                InstructionRatio(change->first, load->first).c_str());
        }
        const auto buffer = medians_.find("window/buffer-change-stress");
        const auto again = medians_.find("window/read-again-stress");
        if (buffer != medians_.end() && again != medians_.end() && again->second > 0) {
            std::printf(
                "window buffer/read again (stress buffer to the window's redraw, against one "
                "reading and one redraw; within 1.2): %.2f%s\n",
                buffer->second / again->second,
                InstructionRatio(buffer->first, again->first).c_str());
        }
        double worst = 0.0;
        double worst_counted = 0.0;
        for (const auto& [far, stress] :
             {std::pair{"hostile/far-texts-window", "window/zoom=4"},
              std::pair{"hostile/far-texts-export", "export/zoom=4"},
              std::pair{"hostile/far-texts-compare", "compare/stress"}}) {
            const auto hostile = medians_.find(far);
            const auto plain = medians_.find(stress);
            if (hostile != medians_.end() && plain != medians_.end() && plain->second > 0) {
                worst = std::max(worst, hostile->second / plain->second);
            }
            const auto hostile_counted = instructions_.find(far);
            const auto plain_counted = instructions_.find(stress);
            if (hostile_counted != instructions_.end() && plain_counted != instructions_.end() &&
                plain_counted->second > 0) {
                worst_counted =
                    std::max(worst_counted, hostile_counted->second / plain_counted->second);
            }
        }
        if (worst > 0.0) {
            std::printf(
                "hostile/stress (250,000 texts off the picture; worst of window, export, "
                "compare): %.2f%s\n",
                worst,
                worst_counted > 0.0 ? Formatted(" (instructions %.2f)", worst_counted).c_str()
                                    : "");
        }
        const auto hit = medians_.find("inspect/figures-under-a-point");
        const auto found = medians_.find("inspect/find-keystroke");
        if (hit != medians_.end() && found != medians_.end()) {
            std::printf(
                "inspect (stress, kept figures): figures under a point %.0f us, a find "
                "keystroke %.0f us\n",
                hit->second, found->second);
        }
        const auto notch = medians_.find("window/wheel-notch");
        const auto plain = medians_.find("window/zoom=4");
        if (notch != medians_.end() && plain != medians_.end() && plain->second > 0) {
            std::printf(
                "wheel notch/plain redraw (stress, zoom about the pointer and redraw): "
                "%.2f%s\n",
                notch->second / plain->second,
                InstructionRatio(notch->first, plain->first).c_str());
        }
        if (const auto moved = medians_.find("window/pointer-move"); moved != medians_.end()) {
            std::printf("top row after a pointer move: %.1f us\n", moved->second);
        }
        for (const auto& [what, work, redraw] :
             {std::tuple{"find keystroke/redraw (250,000 texts)", "find/keystroke-250k-texts",
                         "find/redraw-250k-texts"},
              std::tuple{"Home/redraw (1000 placements of a 1000-figure macro)",
                         "home/1000-placements", "home/redraw-1000-placements"}}) {
            const auto done = medians_.find(work);
            const auto drawn = medians_.find(redraw);
            if (done != medians_.end() && drawn != medians_.end() && drawn->second > 0) {
                std::printf("%s: %.2f%s\n", what, done->second / drawn->second,
                            InstructionRatio(work, redraw).c_str());
            }
        }
        if (const auto core = medians_.find("core/zoom=4"); core != medians_.end()) {
            std::printf("core-only redraw: %.0f us\n", core->second);
        }
        const auto exec = medians_.find("startup/first-frame-from-exec/iterations:3/manual_time");
        const auto main = medians_.find("startup/first-frame-from-main/iterations:3/manual_time");
        if (exec != medians_.end() && main != medians_.end()) {
            std::printf("first frame: %.1f ms after the process starts, %.1f ms after main\n",
                        exec->second / 1000.0, main->second / 1000.0);
        }
        const auto standard = medians_.find("loop/library-window-19");
        const auto thousand = medians_.find("loop/library-window-1000");
        if (standard != medians_.end() && thousand != medians_.end()) {
            std::printf("library window drawn: 19 macros %.1f ms, 1000 macros %.1f ms\n",
                        standard->second / 1000.0, thousand->second / 1000.0);
        }
    }

    // The median of a row, in microseconds; 0 when it did not run.
    double Median(const std::string& name) const {
        const auto found = medians_.find(name);
        return found == medians_.end() ? 0.0 : found->second;
    }

  private:
    static std::string Formatted(const char* format, double value) {
        char text[64];
        std::snprintf(text, sizeof text, format, value);
        return text;
    }
    // The same ratio in instructions, where both rows were counted: what noise cannot move.
    std::string InstructionRatio(const std::string& work, const std::string& base) const {
        const auto done = instructions_.find(work);
        const auto basis = instructions_.find(base);
        if (done == instructions_.end() || basis == instructions_.end() || basis->second <= 0) {
            return {};
        }
        return Formatted(" (instructions %.2f)", done->second / basis->second);
    }

    std::map<std::string, double> medians_;
    std::map<std::string, double> spreads_;
    std::map<std::string, double> instructions_;
};

// Says nothing: the counting run's times are not the ones reported.
class SilentReporter : public benchmark::BenchmarkReporter {
  public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>&) override {}
};

// A row, whose loop is counted under its name; a few iterations of it in the counting run.
template <typename Function, typename... Args>
benchmark::internal::Benchmark* Register(const std::string& name, Function function, Args... args) {
    benchmark::internal::Benchmark* row =
        benchmark::RegisterBenchmark(name.c_str(), [name, function,
                                                    args...](benchmark::State& state) {
            SetCountedRow(name);
            function(state, args...);
        })->Unit(benchmark::kMicrosecond);
    if (CountingRun()) {
        row->Iterations(kCountedIterations);
    }
    return row;
}

}  // namespace

int main(int argc, char** argv) {
    // The program's own arguments, but the flag of the counting run, kept for Qt while it runs.
    std::vector<char*> arguments(argv, argv + argc);
    if (const auto flag =
            std::find_if(arguments.begin(), arguments.end(),
                         [](const char* arg) { return std::strcmp(arg, kCountingFlag) == 0; });
        flag != arguments.end()) {
        CountingRun() = true;
        arguments.erase(flag);
    }
    int argument_count = static_cast<int>(arguments.size());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The windows' sockets of this run in a folder of its own.
    const QTemporaryDir runtime(QStringLiteral("/tmp/ombrix-bench-XXXXXX"));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QApplication application(argument_count, arguments.data());
    World().Start();

    for (const ZoomCase& zoom : kZooms) {
        const std::string at = std::string("/zoom=") + zoom.label;
        Register("window" + at, WindowRedraw, zoom);
        Register("core" + at, CoreRedraw, zoom);
        Register("floor" + at, FloorRedraw, zoom);
        Register("export" + at, ExportRedraw, zoom);
    }
    Register("export/png-save", ExportPngSave);
    Register("core/primitives", ScaledPrimitives)->Arg(10)->Arg(100)->Arg(1000);
    Register("core/placements", ScaledPlacements)->Arg(10)->Arg(100)->Arg(1000);
    Register("core/library-1000-blocks", LargeLibrary);
    Register("tool/export-png", ExportTool);
    Register("tool/tiled-pdf-4x4", TiledPdfTool);
    Register("tool/dxf", DxfTool);
    Register("tool/load-stress", LoadStress);
    Register("tool/check-stress", CheckStress);
    Register("lsp/change-stress", LspChangeStress);
    Register("window/buffer-change-stress", WindowBufferChange);
    Register("window/read-again-stress", WindowReadAgain);
    Register("tool/diff-png", DiffTool);
    Register("tool/diff-list", DiffListTool);
    Register("compare/stress", CompareRedraw, false);
    Register("inspect/figures-under-a-point", HitTest);
    Register("inspect/find-keystroke", FindText);
    Register("find/keystroke-250k-texts", FindKeystroke, true);
    Register("find/redraw-250k-texts", FindKeystroke, false);
    Register("home/1000-placements", HomeKey, true);
    Register("home/redraw-1000-placements", HomeKey, false);
    Register("window/wheel-notch", WheelNotch);
    Register("window/pointer-move", PointerMove);
    Register("hostile/far-texts-window", FarTextsRedraw, &BenchWorld::RedrawInWindow);
    Register("hostile/far-texts-export", FarTextsRedraw, &BenchWorld::RedrawIntoExportImage);
    Register("hostile/far-texts-core", FarTextsRedraw, &BenchWorld::RedrawIntoNothing);
    Register("hostile/far-texts-compare", CompareRedraw, true);
    Register("startup/first-frame-from-exec", FirstFrame, false)->UseManualTime()->Iterations(3);
    Register("startup/first-frame-from-main", FirstFrame, true)->UseManualTime()->Iterations(3);
    Register("loop/library-window-19", LibraryWindow, 0);
    Register("loop/library-window-1000", LibraryWindow, 1000);

    // Interleaved repetitions by default, so a noisy neighbour spreads over every row alike; one
    // run of each row when counting, whose iterations are fixed.
    std::string repetitions = "--benchmark_repetitions=9";
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string report = "--benchmark_report_aggregates_only=true";
    std::string min_time = "--benchmark_min_time=0.05";
    std::vector<char*> args(arguments.begin(), arguments.begin() + argument_count);
    if (CountingRun()) {
        repetitions = "--benchmark_repetitions=1";
        interleave = "--benchmark_enable_random_interleaving=false";
    }
    args.insert(args.begin() + 1,
                {repetitions.data(), interleave.data(), report.data(), min_time.data()});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (CountingRun()) {
        SilentReporter silent;
        benchmark::RunSpecifiedBenchmarks(&silent);
        benchmark::Shutdown();
        World().Stop();
        return 0;
    }
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The instructions of the same rows, counted in a run under callgrind, beside the times.
    std::string uncounted;
    if (PixelRatio() == 1.0) {
        std::fprintf(stderr, "Counting each row's instructions under callgrind...\n");
        InstructionCounts counts =
            CountInstructions(QCoreApplication::applicationFilePath().toStdString(),
                              reporter.CountableRows(), kCountingFlag);
        reporter.SetInstructions(std::move(counts.per_iteration));
        uncounted = counts.failure;
    }
    reporter.PrintSummary();
    if (!uncounted.empty()) {
        std::printf("instructions not counted: %s\n", uncounted.c_str());
    }
    if (const double first_frame =
            reporter.Median("startup/first-frame-from-exec/iterations:3/manual_time") / 1000.0;
        first_frame > 0) {
        const double forward = ForwardSearchMedianMs();
        std::printf(
            "forward search/new window (a second ombrix FILE:LINE to the line drawn in the open "
            "window, against a new window's first frame): %.2f (%.1f ms, %.1f ms)\n",
            forward / first_frame, forward, first_frame);
    }
    if (PixelRatio() == 1.0) {
        std::printf("%s\n", RatioTwoLine(argv[0]).c_str());
    }
    benchmark::Shutdown();
    World().Stop();
    return 0;
}

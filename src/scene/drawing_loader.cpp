#include "scene/drawing_loader.h"

#include "model/drawing_reading.h"
#include "model/line_reader.h"

Result<Drawing> LoadDrawing(const std::string& file_name, LineReader::Accept accept) {
    LineReader reader(file_name, accept);
    if (!reader.IsOpen()) {
        return Failure{reader.Error()};
    }
    Drawing drawing;
    drawing.identity = NewDrawingIdentity();
    ReadDrawing(reader, drawing);
    if (reader.Failed()) {
        return Failure{reader.Error()};
    }
    return drawing;
}

Drawing ReadDrawingBytes(std::string_view bytes) {
    LineReader reader = LineReader::FromBytes(bytes);
    Drawing drawing;
    drawing.identity = NewDrawingIdentity();
    ReadDrawing(reader, drawing);
    return drawing;
}

OpenedDrawing OpenedWithLibrary(Drawing drawing, MacroLibrarySource& library, PlacedBodies bodies) {
    OpenedDrawing opened{std::move(drawing), nullptr, {}, {}, {}};
    opened.library = library.ReadingFor(opened.drawing);
    if (!opened.library && !opened.drawing.MacroCalls.empty()) {
        opened.library_failure = library.Failure();
    }
    opened.placements = PlacementNotices(opened.drawing, opened.library.get(), library.Path(),
                                         opened.library_failure, bodies);
    opened.report = ReportOfLoad(opened.drawing, opened.placements, opened.library.get());
    return opened;
}

Result<OpenedDrawing> OpenDrawing(const std::string& file_name, MacroLibrarySource& library,
                                  LineReader::Accept accept, PlacedBodies bodies) {
    Result<Drawing> loaded = LoadDrawing(file_name, accept);
    if (!loaded) {
        return Failure{loaded.Reason()};
    }
    return OpenedWithLibrary(std::move(loaded).Value(), library, bodies);
}

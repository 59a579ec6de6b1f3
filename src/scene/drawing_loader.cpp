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

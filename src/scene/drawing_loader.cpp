#include "scene/drawing_loader.h"

#include "model/command_table.h"
#include "model/drawing_reading.h"
#include "model/line_parser.h"
#include "model/line_reader.h"
#include "model/text.h"

namespace {

void StoreLine(const DrawingLine& read, Drawing& drawing) {
    std::string line;
    switch (read.role) {
        case DrawingLine::Role::Caption:
            drawing.caption_line = read.text;
            drawing.last_caption_line = read.place.line;
            return;
        case DrawingLine::Role::Placement:
            line = read.text;
            ParseMacroCallLine(drawing.MacroCalls.emplace_back(), read.command.code, line);
            drawing.placement_lines.push_back(read.place.line);
            return;
        case DrawingLine::Role::PlacementIgnored:
            ++drawing.cuts.placements_ignored;
            return;
        case DrawingLine::Role::Primitive:
            // The line keeps what its fields left: for a text command, its text.
            line = read.text;
            ParsePrimitiveLine(drawing.Primitives.emplace_back(), read.command.code, line);
            drawing.primitive_lines.push_back(read.place.line);
            if ((read.command.fields == FieldLayout::Text ||
                 read.command.fields == FieldLayout::SixThenText) &&
                TrimView(line).size() >= sizeof Primitive::text) {
                ++drawing.cuts.texts_cut;
            }
            return;
    }
}

}  // namespace

Result<Drawing> LoadDrawing(const std::string& file_name, LineReader::Accept accept) {
    LineReader reader(file_name, accept);
    if (!reader.IsOpen()) {
        return Failure{reader.Error()};
    }
    Drawing drawing;
    drawing.identity = NewDrawingIdentity();
    drawing.Primitives.reserve(static_cast<std::size_t>(kMaxPrimitives));
    const DrawingReadingStop stop = ReadDrawingLines(reader, [&](const DrawingLine& read) {
        if (read.place.BeginsSecondPiece()) {
            ++drawing.cuts.long_lines;
        }
        StoreLine(read, drawing);
    });
    if (reader.Failed()) {
        return Failure{reader.Error()};
    }
    drawing.cuts.lines_ignored_from = stop.line;
    drawing.cuts.bytes_cut = reader.Cut();
    drawing.cuts.nul_bytes = reader.NulBytes();
    drawing.cuts.control_bytes = reader.ControlBytes();
    return drawing;
}

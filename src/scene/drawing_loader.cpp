#include "scene/drawing_loader.h"

#include "model/command_table.h"
#include "model/line_parser.h"
#include "model/line_reader.h"
#include "model/text.h"

namespace {

void StoreLine(std::string& line, int32_t line_number, Drawing& drawing) {
    const CommandCode code = ClassifyCommand(std::string_view(line).substr(0, 2));
    if (code == kCodeMacroCall) {
        // Placements beyond the table's room are ignored; reading goes on.
        if (drawing.MacroCount() < kMaxMacroCalls) {
            ParseMacroCallLine(drawing.MacroCalls.emplace_back(), code, line);
            drawing.placement_lines.push_back(line_number);
        } else {
            ++drawing.cuts.placements_ignored;
        }
        return;
    }
    ParsePrimitiveLine(drawing.Primitives.emplace_back(), code, line);
    drawing.primitive_lines.push_back(line_number);
    const FieldLayout layout = CommandOfCode(code).fields;
    if ((layout == FieldLayout::Text || layout == FieldLayout::SixThenText) &&
        TrimView(line).size() >= sizeof Primitive::text) {
        ++drawing.cuts.texts_cut;
    }
}

}  // namespace

Result<Drawing> LoadDrawing(const std::string& file_name, LineReader::Accept accept) {
    LineReader reader(file_name, accept);
    if (!reader.IsOpen()) {
        return Failure{reader.Error()};
    }
    reader.LimitBytes(kMaxDrawingBytes);
    Drawing drawing;
    drawing.Primitives.reserve(static_cast<std::size_t>(kMaxPrimitives));
    std::string piece;
    int32_t line_number = 1;
    bool continues = false;  // the last piece was full: this one goes on with its line
    bool continued = false;
    const auto full = [&] { return drawing.PrimitiveCount() == kMaxPrimitives; };
    while (!full() && reader.ReadLine(piece)) {
        // A piece after a full one is a line of the file read as a further line.
        if (continues && !continued) {
            ++drawing.cuts.long_lines;
        }
        continued = continues;
        continues = reader.LastPieceFull();
        std::string line = Trim(piece);
        if (!line.empty() && line.front() == '[') {
            drawing.caption_line = std::move(line);
            drawing.last_caption_line = line_number;
        } else {
            StoreLine(line, line_number, drawing);
        }
        line_number += continues ? 0 : 1;
    }
    if (full() && reader.ReadLine(piece)) {
        drawing.cuts.lines_ignored_from = line_number;
    }
    if (reader.Failed()) {
        return Failure{reader.Error()};
    }
    drawing.cuts.bytes_cut = reader.Cut();
    drawing.cuts.nul_bytes = reader.NulBytes();
    drawing.cuts.control_bytes = reader.ControlBytes();
    return drawing;
}

/*
 * Turns a drawing into the figures it draws, and each figure into a canonical form and a line of
 * text. DrawnFigures expands the drawing with its library and drops figures that draw nothing.
 * FormOf normalises a figure so that figures drawing the same pixels compare equal; it relies on
 * DrawnCoordinates to zero the numbers no canvas reads. FigureLine, QuotedText and FigureWords
 * phrase a figure for a list of changes.
 */
#include "diff/drawn_figures.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

#include "model/text.h"

namespace {

// The coordinates a figure is drawn through; the others never reach a canvas.
std::array<int32_t, 8> DrawnCoordinates(const Shape& s) {
    std::array<int32_t, 8> all{s.x1, s.y1, s.x2, s.y2, s.x3, s.y3, s.x4, s.y4};
    // The command's drawn count says how many of the eight numbers are used; the rest are zeroed
    // so leftover values never make equal figures differ.
    const auto used = static_cast<std::size_t>(CommandDrawing(s.figure).drawn);
    for (std::size_t i = used; i < all.size(); ++i) {
        all[i] = 0;
    }
    return all;
}

}  // namespace

std::vector<LocatedFigure> DrawnFigures(const Drawing& drawing, const MacroLibrary* library) {
    // Aliasing constructor with an empty owner: it points at library without owning it, so nothing
    // is freed; library may be null.
    const std::shared_ptr<const MacroLibrary> unowned(std::shared_ptr<const MacroLibrary>(),
                                                      library);
    std::vector<LocatedFigure> figures = DrawingFigures(drawing, unowned).TakeAll();
    // Only Figure::Nothing goes here; boxes without area and empty texts stay, for FormOf to set
    // aside.
    std::erase_if(figures, [](const LocatedFigure& figure) {
        return figure.shape.figure == Figure::Nothing;
    });
    return figures;
}

std::optional<FigureForm> FormOf(const Shape& shape) {
    FigureForm form{shape.figure, DrawnCoordinates(shape), {}};
    auto& p = form.points;
    switch (shape.figure) {
        case Figure::Nothing:
            return std::nullopt;
        case Figure::Line:
            // The lesser (x, y) end comes first, so LI 30 40 10 20 and LI 10 20 30 40 share a
            // form.
            if (std::pair(p[2], p[3]) < std::pair(p[0], p[1])) {
                std::swap(p[0], p[2]);
                std::swap(p[1], p[3]);
            }
            break;
        case Figure::EmptyEllipse:
        case Figure::FilledEllipse:
        case Figure::EmptyRectangle:
        case Figure::FilledRectangle:
            if (p[0] == p[2] || p[1] == p[3]) {
                return std::nullopt;  // drawn between edges that coincide at every zoom
            }
            // The corners given in any order become least and greatest x and y: 10 50 30 20 gives
            // 10 20 30 50.
            form.points = {std::min(p[0], p[2]),
                           std::min(p[1], p[3]),
                           std::max(p[0], p[2]),
                           std::max(p[1], p[3]),
                           0,
                           0,
                           0,
                           0};
            break;
        case Figure::EmptyPolygon:
        case Figure::FilledPolygon: {
            // The rotation starting at each vertex: for (5,0), (0,0), (3,3) the least is 0 0 3 3 5
            // 0, and that one is kept.
            std::array<std::array<int32_t, 6>, 3> turns{};
            for (std::size_t start = 0; start < 3; ++start) {
                for (std::size_t k = 0; k < 3; ++k) {
                    const std::size_t from = (start + k) % 3;
                    turns[start][2 * k] = p[2 * from];
                    turns[start][2 * k + 1] = p[2 * from + 1];
                }
            }
            const auto& least = *std::min_element(turns.begin(), turns.end());
            std::copy(least.begin(), least.end(), p.begin());
            break;
        }
        case Figure::Text:
            if (shape.text.empty()) {
                return std::nullopt;
            }
            // The anchor stays in points; two byte encodings that show the same characters share a
            // form.
            form.text = ShownCharacters(shape.text);
            break;
        case Figure::Dot:
        case Figure::Bezier:
            break;
    }
    return form;
}

std::string QuotedText(std::string_view text) {
    std::string quoted = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // A byte of 0x80 or more that starts a valid UTF-8 sequence is copied whole; a length of 0
        // falls through to the \xHH escape.
        if (const std::size_t length = byte >= 0x80 ? Utf8SequenceLength(text, i) : 0; length > 0) {
            quoted.append(text.substr(i, length));
            i += length;
            continue;
        }
        if (byte == '"' || byte == '\\') {
            quoted += '\\';
            quoted += static_cast<char>(byte);
        } else if (byte < 0x20 || byte >= 0x7F) {
            // Room for the four characters of \xHH and the terminating zero.
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
            quoted += escape;
        } else {
            quoted += static_cast<char>(byte);
        }
        ++i;
    }
    return quoted + '"';
}

std::string FigureLine(const Shape& shape) {
    const Command& command = CommandDrawing(shape.figure);
    std::string line(command.letters);
    const std::array<int32_t, 8> coordinates = DrawnCoordinates(shape);
    for (std::size_t i = 0; i < static_cast<std::size_t>(command.drawn); ++i) {
        line.append(" ").append(std::to_string(coordinates[i]));
    }
    if (shape.figure == Figure::Text) {
        // As the text shows: a Windows-1252 text reads as the picture draws it.
        line.append(" ").append(QuotedText(ShownCharacters(shape.text)));
    }
    return line;
}

std::string_view FigureWords(Figure figure) {
    switch (figure) {
        case Figure::Dot:
            return "dot";
        case Figure::EmptyEllipse:
            return "empty ellipse";
        case Figure::FilledEllipse:
            return "filled ellipse";
        case Figure::EmptyRectangle:
            return "empty box";
        case Figure::FilledRectangle:
            return "filled box";
        case Figure::EmptyPolygon:
            return "empty triangle";
        case Figure::FilledPolygon:
            return "filled triangle";
        case Figure::Bezier:
            return "curve";
        case Figure::Text:
            return "text";
        // Line and Nothing reach the empty string after the switch.
        case Figure::Nothing:
        case Figure::Line:
            break;
    }
    return "";
}

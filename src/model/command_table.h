#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "model/primitive.h"

// The numbers a command's line holds after its letters.
enum class FieldLayout : uint8_t {
    None,         // nothing is read
    TwoPoints,    // x1 y1 x2 y2
    FourPoints,   // x1 y1 ... x4 y4
    OnePoint,     // x1 y1
    Text,         // x1 y1, then the rest of the line as text
    SixThenText,  // x1 y1, six skipped tokens, then the text
    Placement,    // x y orientation mirror number, into a MacroCall
};

// What a record draws. A placement line inside a macro body is never expanded: it draws as an
// empty text at its (placed) first point.
enum class Figure : uint8_t {
    Nothing,
    Line,
    Dot,
    EmptyEllipse,
    FilledEllipse,
    EmptyRectangle,
    FilledRectangle,
    EmptyPolygon,
    FilledPolygon,
    Bezier,
    Text,
};

struct Command {
    std::string_view letters;
    CommandCode code;
    FieldLayout fields;
    Figure figure;
    int numbers;  // how many numbers the line's layout reads after the letters
    int drawn;    // how many of them are coordinates the figure is drawn through
};

// Every command of the format, stated once: the parser, the renderer and the checker read it.
// A triangle is drawn through three of its four points; a placement's point reaches the screen
// only through the figures of its body.
inline constexpr std::array<Command, 12> kCommands{{
    {"LI", kCodeLine, FieldLayout::TwoPoints, Figure::Line, 4, 4},
    {"RV", kCodeEmptyRectangle, FieldLayout::TwoPoints, Figure::EmptyRectangle, 4, 4},
    {"RP", kCodeFilledRectangle, FieldLayout::TwoPoints, Figure::FilledRectangle, 4, 4},
    {"EV", kCodeEmptyEllipse, FieldLayout::TwoPoints, Figure::EmptyEllipse, 4, 4},
    {"EP", kCodeFilledEllipse, FieldLayout::TwoPoints, Figure::FilledEllipse, 4, 4},
    {"BE", kCodeBezier, FieldLayout::FourPoints, Figure::Bezier, 8, 8},
    {"PV", kCodeEmptyPolygon, FieldLayout::FourPoints, Figure::EmptyPolygon, 8, 6},
    {"PP", kCodeFilledPolygon, FieldLayout::FourPoints, Figure::FilledPolygon, 8, 6},
    {"TE", kCodeText, FieldLayout::Text, Figure::Text, 2, 2},
    {"TY", kCodeTextSkipping, FieldLayout::SixThenText, Figure::Text, 2, 2},
    {"SA", kCodeDot, FieldLayout::OnePoint, Figure::Dot, 2, 2},
    {"MC", kCodeMacroCall, FieldLayout::Placement, Figure::Text, 5, 0},
}};

// Any letters that name no command: nothing is read and nothing is drawn.
inline constexpr Command kUnknownCommand{"", kCodeUnknown, FieldLayout::None, Figure::Nothing, 0,
                                         0};

// The command of exactly these letters, or kUnknownCommand.
const Command& CommandOf(std::string_view letters);
// The command of this code (the code a record's letters have), or kUnknownCommand.
const Command& CommandWithCode(CommandCode code);
// The command that places a macro: the one line of a drawing that is no figure of its own.
const Command& PlacementCommand();
// The first command that draws this figure: the letters it is written with, and how many
// coordinates it is drawn through.
const Command& CommandDrawing(Figure figure);

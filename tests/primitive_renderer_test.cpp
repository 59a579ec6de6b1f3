/*
 * Tests how a figure read from one drawing line is drawn on the screen and printer canvases, by
 * comparing the trace of canvas calls the fixture records. Record reads the line as a drawing
 * file, and DrawRecord hands its shape to a fresh ShapeDrawer, as the redraw does for each figure.
 * The cases cover every figure kind at the fixture's scale, truncation of dots and font heights, a
 * mapping failure partway through a figure, and the order a whole redraw draws in.
 */
#include <cstring>
#include <string>
#include <vector>

#include "model/drawing.h"
#include "model/drawing_reading.h"
#include "model/line_reader.h"
#include "model/text.h"
#include "render/primitive_renderer.h"
#include "render/view_transform.h"
#include "scene/scene_redraw.h"
#include "test_support.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The record a drawing of this one line reads.
Primitive Record(const std::string& line) {
    // For "", "L" and unknown codes the expected traces still hold the brush resets, so the
    // reading keeps a record for such lines that draws nothing.
    LineReader reader = LineReader::FromBytes(line + "\n");
    Drawing drawing;
    ReadDrawing(reader, drawing);
    return drawing.Primitives.at(0);
}

// CoreTest supplies the view, the host's canvases, the drawing, the library and the call trace
// used here.
class PrimitiveRendererTest : public CoreTest {
  protected:
    // One figure as the redraw draws each one.
    void DrawRecord(const Primitive& record) {
        // Whether a print job is open is passed in here: the printer canvas gets the figure's
        // calls only while printing, though its brush is reset either way.
        ShapeDrawer(view_, host_->ScreenCanvas(), host_->PrinterCanvas(), host_->PrintJobOpen())
            .DrawPrimitive(ShapeOf(record));
    }
    // Empties the trace first so only this figure's calls come back.
    std::vector<std::string> Draw(const std::string& line) {
        TakeTrace();
        DrawRecord(Record(line));
        return TakeTrace();
    }
};

// At the fixture's view one unit is 4 screen pixels and 20 printer pixels: "LI 1 2 3 4" moves to 4
// 8 on screen and 20 40 on the printer, and text is 5 units high, 20 and 100 pixels.
TEST_F(PrimitiveRendererTest, EveryFigureOnScreenAndPrinter) {
    // After the two brush resets; the printer draws at five times the screen scale and keeps
    // its own text colour.
    const struct {
        const char* line;
        std::vector<std::string> screen;
        std::vector<std::string> printer;
    } cases[] = {
        {"LI 1 2 3 4", {"MoveTo 4 8", "LineTo 12 16"}, {"MoveTo 20 40", "LineTo 60 80"}},
        {"SA 10 10", {"Ellipse 36 36 44 44"}, {"Ellipse 180 180 220 220"}},
        {"EV 1 2 3 4",
         {"BrushStyle clear", "Ellipse 4 8 12 16"},
         {"BrushStyle clear", "Ellipse 20 40 60 80"}},
        {"EP 3 4 1 2", {"Ellipse 12 16 4 8"}, {"Ellipse 60 80 20 40"}},
        {"RV 1 2 3 4",
         {"BrushStyle clear", "Rectangle 4 8 12 16"},
         {"BrushStyle clear", "Rectangle 20 40 60 80"}},
        {"RP -1 -2 3 4", {"Rectangle -4 -8 12 16"}, {"Rectangle -20 -40 60 80"}},
        {"PV 1 2 3 4 5 6 7 8",
         {"BrushStyle clear", "Polygon 4 8 12 16 20 24"},
         {"BrushStyle clear", "Polygon 20 40 60 80 100 120"}},
        {"PP 1 2 3 4 5 6 7 8", {"Polygon 4 8 12 16 20 24"}, {"Polygon 20 40 60 80 100 120"}},
        {"BE 1 2 3 4 5 6 7 8",
         {"PolyBezier 4 8 12 16 20 24 28 32"},
         {"PolyBezier 20 40 60 80 100 120 140 160"}},
        {"TE 1 2 Hi \"you\"",
         {"FontColor white", "BrushStyle clear", "FontHeight 20", "TextOut 4 8 \"Hi \\\"you\\\"\""},
         {"BrushStyle clear", "FontHeight 100", "TextOut 20 40 \"Hi \\\"you\\\"\""}},
        {"TY 1 2 9 9 9 9 9 9 Label",
         {"FontColor white", "BrushStyle clear", "FontHeight 20", "TextOut 4 8 \"Label\""},
         {"BrushStyle clear", "FontHeight 100", "TextOut 20 40 \"Label\""}},
        {"TE 0 0",
         {"FontColor white", "BrushStyle clear", "FontHeight 20", "TextOut 0 0 \"\""},
         {"BrushStyle clear", "FontHeight 100", "TextOut 0 0 \"\""}},
        {"li 1 2 3 4", {}, {}},
        {"L", {}, {}},
        {"", {}, {}},
        {"XX 1 2 3 4", {}, {}},
    };
    // Both passes expect the two brush resets; only the printer's figure calls depend on printing.
    for (const bool printing : {false, true}) {
        host_->SetPrinting(printing);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.line) + (printing ? " printing" : ""));
            std::vector<std::string> expected = {"screen BrushStyle solid",
                                                 "printer BrushStyle solid"};
            for (const std::string& call : c.screen) {
                expected.push_back("screen " + call);
            }
            if (printing) {
                for (const std::string& call : c.printer) {
                    expected.push_back("printer " + call);
                }
            }
            EXPECT_EQ(Draw(c.line), expected);
        }
    }
}

TEST_F(PrimitiveRendererTest, DotsAndFontsFollowTruncation) {
    // A float just above 8/3 shows truncation rather than rounding: text at 3 units gives 8
    // pixels, the height 5 × 2.67 = 13.3 gives 13, and on the printer 5 × 13.3 = 66.7 gives 66; a
    // dot's radius 2.67 draws as 2 and 13.3 as 13.
    view_.Zoom = 2.6666667461395263671875f;
    view_.UpdatePrinterZoom();
    host_->SetPrinting(true);
    EXPECT_THAT(Draw("SA 0 0"),
                ElementsAre("screen BrushStyle solid", "printer BrushStyle solid",
                            "screen Ellipse -2 -2 2 2", "printer Ellipse -13 -13 13 13"));
    const std::vector<std::string> text = Draw("TE 3 -3 t");
    EXPECT_THAT(text, ElementsAre("screen BrushStyle solid", "printer BrushStyle solid",
                                  "screen FontColor white", "screen BrushStyle clear",
                                  "screen FontHeight 13", "screen TextOut 8 -8 \"t\"",
                                  "printer BrushStyle clear", "printer FontHeight 66",
                                  "printer TextOut 40 -40 \"t\""));

    // Below a zoom of 0.2 the font height is 0: the default size, while figures keep shrinking.
    view_.Zoom = 0.19f;
    // The printer's scale follows Zoom only after this call; at 0.19 the screen height 5 × 0.19 =
    // 0.95 truncates to 0, while the printer's 4.75 gives 4.
    view_.UpdatePrinterZoom();
    EXPECT_THAT(Draw("TE 100 100 small"), testing::Contains("screen FontHeight 0"));
    EXPECT_THAT(Draw("TE 100 100 small"), testing::Contains("printer FontHeight 4"));
}

TEST_F(PrimitiveRendererTest, MappingFailureEndsTheFigureWhereItHappens) {
    // At 2^40 the end point 2^24 maps to 2^64 pixels, past any integer coordinate, while 0 still
    // maps; so the move is traced before the throw and the line never is.
    view_.Zoom = 0x1p40f;
    TakeTrace();
    EXPECT_THROW(DrawRecord(Record("LI 0 0 16777216 0")), DrawingRangeError);
    EXPECT_THAT(TakeTrace(), ElementsAre("screen BrushStyle solid", "printer BrushStyle solid",
                                         "screen MoveTo 0 0"));
}

TEST_F(PrimitiveRendererTest, RedrawClearsThenDrawsPrimitivesBeforePlacements) {
    // Library entry 1 holds one line, which the macro call below places after the two primitives.
    WriteLibrary("[1]\nLI 100 100 101 100\n");
    std::string lines[] = {"RV 0 0 1 1", "RP 0 0 1 1"};
    for (std::string& line : lines) {
        drawing_.Primitives.push_back(Record(line));
    }
    drawing_.MacroCalls.push_back(MacroCall{1, 5, 5, 0, 0});
    TakeTrace();
    // The redraw repaints and sets pens and brush first, then draws each primitive in order, then
    // each placement.
    Redraw();
    // The order and repetition of the state calls (the printer's pen style but not its colour,
    // the brush set twice over) are the redraw's own, kept call for call.
    EXPECT_THAT(
        TakeTrace(),
        ElementsAreArray(
            {"screen Repaint", "screen PenColor white", "screen PenStyle solid",
             "screen BrushColor white", "printer PenStyle solid",
             // the store's reset, then the renderer's own
             "screen BrushStyle solid", "printer BrushStyle solid", "screen BrushStyle solid",
             "printer BrushStyle solid", "screen BrushStyle clear", "screen Rectangle 0 0 4 4",
             "screen BrushStyle solid", "printer BrushStyle solid", "screen BrushStyle solid",
             "printer BrushStyle solid", "screen Rectangle 0 0 4 4", "screen BrushStyle solid",
             "printer BrushStyle solid", "screen BrushStyle solid", "printer BrushStyle solid",
             "screen MoveTo 20 20", "screen LineTo 24 20"}));
}

}  // namespace

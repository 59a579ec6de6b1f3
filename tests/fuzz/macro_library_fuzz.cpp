// Any bytes as the macro library, expanded by placements in every orientation and mirror.
#include "canvas/headless_host.h"
#include "fuzz_support.h"
#include "macro/macro_library.h"
#include "model/drawing.h"
#include "render/view_transform.h"
#include "scene/scene_redraw.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    View view;
    view.Zoom = 0.25f;
    view.UpdatePrinterZoom();
    MacroLibrarySource source(AsFile(Bytes(data, size), "library"));
    Drawing drawing;
    for (int32_t i = 0; i < 120; ++i) {
        drawing.MacroCalls.push_back(MacroCall{i % 40 - 1, i * 7, -i * 3, i % 6 - 1, i % 4});
    }
    HeadlessHost host(nullptr);
    try {
        RedrawAll(drawing, view, source.ReadingFor(drawing).get(), host);
    } catch (const DrawingRangeError&) {
    }
    const MacroLibrary library = MacroLibrary::FromBytes(Bytes(data, size));
    for (int32_t number = -1; number < 1000; ++number) {
        Require(library.Body(number).size() <= kMaxLibraryLines, "a body lies within the reading");
    }
    return 0;
}

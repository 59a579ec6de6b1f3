#include "scene/load_command.h"

#include "scene/drawing_loader.h"
#include "scene/scene_redraw.h"

namespace {

std::string Plural(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + ' ' + (count == 1 ? one : many);
}

// "N things were" or "1 thing was".
std::string Counted(std::size_t count, const char* one, const char* many) {
    return Plural(count, one, many) + (count == 1 ? " was" : " were");
}

std::string BytesCut() {
    return "the file is longer than " + std::to_string(kMaxDrawingBytes >> 20) +
           " MiB; reading stopped there and the rest was ignored";
}

}  // namespace

std::vector<std::string> ReadingWarnings(const Drawing& drawing, const MacroLibrary* library) {
    const ReadingCuts& loaded = drawing.cuts;
    std::vector<std::string> warnings;
    if (loaded.lines_ignored_from > 0) {
        warnings.push_back("reading stopped at the 1000th primitive; line " +
                           std::to_string(loaded.lines_ignored_from) +
                           " and everything after it were ignored");
    }
    if (loaded.bytes_cut) {
        warnings.push_back(BytesCut());
    }
    if (loaded.placements_ignored > 0) {
        warnings.push_back(Counted(static_cast<std::size_t>(loaded.placements_ignored),
                                   "placement after the 1000th", "placements after the 1000th") +
                           " ignored");
    }
    if (loaded.long_lines > 0) {
        warnings.push_back(Counted(static_cast<std::size_t>(loaded.long_lines),
                                   "line of 1023 characters or more",
                                   "lines of 1023 characters or more") +
                           " read as several lines");
    }
    if (loaded.texts_cut > 0) {
        warnings.push_back(Counted(static_cast<std::size_t>(loaded.texts_cut),
                                   "text longer than 255 bytes", "texts longer than 255 bytes") +
                           " cut");
    }
    if (loaded.nul_bytes > 0) {
        warnings.push_back("the file holds " + Plural(loaded.nul_bytes, "NUL byte", "NUL bytes") +
                           "; each ends what is read of its line, or of its piece of 1023 "
                           "characters in a longer line");
    } else if (loaded.control_bytes > 0) {
        warnings.push_back("the file is not text: it holds " +
                           Plural(loaded.control_bytes, "control byte", "control bytes"));
    }
    if (const std::vector<int32_t> missing = MissingMacros(drawing.MacroCalls, library);
        !missing.empty()) {
        std::string numbers;
        for (std::size_t i = 0; i < missing.size() && i < 10; ++i) {
            numbers.append(i == 0 ? "" : ", ").append(std::to_string(missing[i]));
        }
        if (missing.size() > 10) {
            numbers += ", ...";
        }
        warnings.push_back("placements name " + Plural(missing.size(), "macro", "macros") +
                           " the library lacks: " + numbers + "; they draw nothing");
    }
    return warnings;
}

std::string LoadedCaption(const std::string& file_name, const Drawing& drawing) {
    const std::string caption = "Ombrix: " + file_name;
    return drawing.last_caption_line > 0 ? caption + " - " + drawing.caption_line : caption;
}

void ShowLoadFailure(WindowHost& window, const std::string& reason) {
    window.MessageBox("Error in loading...", " Error", kMessageBoxOkCancel, reason);
}

void ShowLoadDone(WindowHost& window, const std::vector<std::string>& sentences) {
    std::string details;
    for (const std::string& sentence : sentences) {
        details.append(details.empty() ? "" : "\n").append(sentence).append(".");
    }
    window.MessageBox("Done.", " Load done", kMessageBoxOk, details);
}

Result<LoadReport> LoadDrawingCommand(WindowHost& window, Drawing& drawing, const View& view,
                                      MacroLibrarySource& library, const std::string& file_name,
                                      LineReader::Accept accept, LoadConfirmation confirmation) {
    const bool boxes = confirmation == LoadConfirmation::Boxes;
    Result<Drawing> loaded = LoadDrawing(file_name, accept);
    if (!loaded) {
        if (boxes) {
            ShowLoadFailure(window, loaded.Reason());
        }
        return Failure{loaded.Reason()};
    }
    drawing = std::move(loaded).Value();
    // The caption is set twice where the drawing names one, as the window always did: first
    // the file, then the file and the caption line.
    window.SetCaption("Ombrix: " + file_name);
    if (drawing.last_caption_line > 0) {
        window.SetCaption(LoadedCaption(file_name, drawing));
    }
    // One reading of the library serves the redraw and what the load says of it.
    const std::shared_ptr<const MacroLibrary> reading = library.ReadingFor(drawing);
    RedrawAll(drawing, view, reading.get(), window);
    LoadReport report;
    report.notices = MacroLibraryNotices(drawing.MacroCalls, reading.get(), library.Path());
    report.warnings = ReadingWarnings(drawing, reading.get());
    // The box says what the reading left out of the drawing as well as of its placements.
    std::vector<std::string> said = report.notices;
    if (drawing.cuts.bytes_cut) {
        said.insert(said.begin(), BytesCut());
    }
    if (boxes) {
        ShowLoadDone(window, said);
    }
    return report;
}

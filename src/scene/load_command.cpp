#include "scene/load_command.h"

#include "model/text.h"
#include "scene/drawing_loader.h"
#include "scene/scene_redraw.h"

std::string LoadedCaption(const std::string& file_name, const Drawing& drawing) {
    const std::string caption = "Ombrix: " + file_name;
    return drawing.last_caption_line > 0 ? caption + " - " + drawing.caption_line : caption;
}

std::string LibraryInUse(const std::string& library_path) {
    return "placements take their macros from " + library_path;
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

std::string LoadDoneLine(const std::vector<std::string>& sentences) {
    std::string line = "Done.";
    for (const std::string& sentence : sentences) {
        line.append(" ").append(sentence).append(".");
    }
    return line;
}

Result<LoadReport> LoadDrawingCommand(WindowHost& window, Drawing& drawing, const View& view,
                                      MacroLibrarySource& library, const std::string& file_name,
                                      LineReader::Accept accept, LoadConfirmation confirmation) {
    const bool worded = confirmation != LoadConfirmation::Silent;
    // Where the words count the checker's findings, the placed bodies are judged as it judges them.
    Result<OpenedDrawing> opened = OpenDrawing(
        file_name, library, accept, worded ? PlacedBodies::Judged : PlacedBodies::NotJudged);
    if (!opened) {
        if (confirmation == LoadConfirmation::Boxes || confirmation == LoadConfirmation::Quiet) {
            ShowLoadFailure(window, opened.Reason());
        }
        return Failure{opened.Reason()};
    }
    drawing = std::move(opened.Value().drawing);
    // The caption is set twice where the drawing names one, as the window always did: first
    // the file, then the file and the caption line.
    window.SetCaption("Ombrix: " + file_name);
    if (drawing.last_caption_line > 0) {
        window.SetCaption(LoadedCaption(file_name, drawing));
    }
    // One reading of the library serves the redraw and what the load says of it.
    RedrawAll(drawing, view, opened.Value().library.get(), window);
    LoadReport report = std::move(opened.Value().report);
    // The box says what the reading left out of the drawing as well as of its placements, and
    // each thing it noticed that changes what the picture shows, with where to read more.
    // First which library the placements were drawn from: a second one beside the drawing, or
    // one given by name, draws the same numbers otherwise. One that cannot be read is named where
    // the notices say so.
    std::vector<std::string> said;
    if (!drawing.MacroCalls.empty() && opened.Value().library) {
        said.push_back(LibraryInUse(library.Path()));
    }
    if (!report.cut.empty()) {
        said.push_back(report.cut);
    }
    said.insert(said.end(), report.notices.begin(), report.notices.end());
    const std::size_t noticed = said.size();
    for (const std::string& warning : report.warnings) {
        if (warning != report.cut) {
            said.push_back(warning);
        }
    }
    // The rest of what the checker reports of the drawing is counted here, and listed there.
    const std::string check = "ombrix-check " + file_name + " lists ";
    const std::string others = Plural(report.other_findings, "finding", "findings");
    const bool findings = report.other_findings > 0 || said.size() > noticed;
    if (report.other_findings > 0) {
        said.push_back(said.empty() ? check + others + ", each at its line"
                                    : check + "each line these come from, and " + others + " more");
    } else if (said.size() > noticed) {
        said.push_back(check + "each line these come from");
    }
    if (findings) {
        said.push_back(std::string(kNextFindingKey) +
                       " goes to each in the window, in a list of every finding");
    }
    report.done = said;
    if (confirmation == LoadConfirmation::Boxes || confirmation == LoadConfirmation::DoneBox) {
        ShowLoadDone(window, said);
    }
    return report;
}

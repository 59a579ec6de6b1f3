#include <QFile>

#include "app/tfrm_main.h"
#include "diff/comparison.h"
#include "diff/comparison_redraw.h"

// The window showing two drawings as one overlay: NEW is the window's own drawing, with its
// view and library, and OLD is read beside it with the same library.

namespace {

std::string Plural(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + ' ' + (count == 1 ? one : many);
}

// What the "Done." box says of a comparison.
std::string Summary(const Comparison& comparison) {
    if (comparison.SamePicture()) {
        return "The two drawings draw the same picture";
    }
    return "Only the old drawing draws " + Plural(comparison.removed.size(), "figure", "figures") +
           " (red), only the new one " + Plural(comparison.added.size(), "figure", "figures") +
           " (green)";
}

}  // namespace

bool TfrmMain::OpenComparison(const QString& old_path, const QString& new_path) {
    auto compared = std::make_unique<ComparedOld>();
    compared->file = old_path;
    std::swap(comparison_, compared);
    std::string shown = QFile::encodeName(new_path).toStdString();
    std::swap(current_bytes_, shown);
    if (!ReadComparison(LoadConfirmation::Boxes)) {
        std::swap(comparison_, compared);
        std::swap(current_bytes_, shown);
        return false;
    }
    WatchFile(current_bytes_);
    return true;
}

bool TfrmMain::ReadComparison(LoadConfirmation confirmation) {
    const bool boxes = confirmation == LoadConfirmation::Boxes;
    const std::string old_name = QFile::encodeName(comparison_->file).toStdString();
    const std::string new_name = current_bytes_;
    Result<ComparedDrawing> old_side =
        LoadComparedDrawing(old_name, old_name, library, LineReader::Accept::RegularFiles);
    Result<ComparedDrawing> new_side =
        old_side
            ? LoadComparedDrawing(new_name, new_name, library, LineReader::Accept::RegularFiles)
            : Failure{};
    if (!old_side || !new_side) {
        if (boxes) {
            const std::string& file = old_side ? new_name : old_name;
            ShowLoadFailure(*this,
                            file + ": " + (old_side ? new_side.Reason() : old_side.Reason()));
        }
        return false;
    }
    const std::string summary =
        boxes ? Summary(CompareDrawings(old_side.Value(), new_side.Value())) : std::string();
    comparison_->drawing = std::move(old_side.Value().drawing);
    drawing = std::move(new_side.Value().drawing);
    SetCaption("Ombrix: compare " + old_name + " with " + new_name);
    RedrawAll();
    if (boxes) {
        ShowLoadDone(*this, {summary});
    }
    return true;
}

void TfrmMain::RedrawComparedDrawings() {
    const std::shared_ptr<const MacroLibrary> reading = library.Reading();
    const Comparison comparison = CompareFigures(DrawnFigures(comparison_->drawing, reading.get()),
                                                 DrawnFigures(drawing, reading.get()));
    RedrawComparison(comparison, view, *this, ComparisonColors{});
}

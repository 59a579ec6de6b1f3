#include "app/output/picture_saving.h"

#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <exception>
#include <filesystem>

#include "app/inspection/inspection.h"
#include "app/output/save_target.h"
#include "export/whole_drawing.h"
#include "platform/output_file.h"
#include "platform/save_file_dialog.h"
#include "platform/viewer_dialogs.h"
#include "qt_canvas/document_title.h"
#include "render/float_to_str.h"

namespace {

std::string FolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

// The writer names the whole path; the row names the file, and the folder last.
std::string NamingTheFile(std::string why, const std::string& path) {
    const std::string whole = "cannot write " + path + ": ";
    if (why.starts_with(whole)) {
        why = "cannot write " + FileNameOf(path) + ": " + why.substr(whole.size());
    }
    return why;
}

// A file whose folder takes no new file is written over where it stands: said, since a failure
// there (a disk error midway) cannot fall back on the old file as a write beside it does.
std::string InPlace(bool in_closed_folder) {
    return in_closed_folder ? " over the old file in place (its folder takes no new file)" : "";
}

// The dialog says in which colours the file comes out: pictures as the screen shows the drawing,
// the drawing for CAD in the colour CAD itself turns to suit its sheet.
void SayColours(SaveFileDialog& dialog, bool paper) {
    const QString colours =
        paper ? QStringLiteral("black on white") : QStringLiteral("white on black");
    dialog.setWindowTitle(
        QStringLiteral("Save the drawing as (pictures %1, as on screen)").arg(colours));
    auto* note = dialog.findChild<QLabel*>(QStringLiteral("saveAsColours"));
    if (note == nullptr) {
        auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
        if (grid == nullptr) {
            return;  // a dialog of the desktop's own: its title says it
        }
        note = new QLabel(&dialog);
        note->setObjectName(QStringLiteral("saveAsColours"));
        note->setTextFormat(Qt::PlainText);
        note->setWordWrap(true);
        grid->addWidget(note, grid->rowCount(), 0, 1, grid->columnCount());
    }
    note->setText(QStringLiteral("PNG, SVG and PDF are drawn as on screen: %1. DXF draws every "
                                 "figure in colour 7, which CAD shows black on a light sheet and "
                                 "white on a dark one.")
                      .arg(colours));
}

}  // namespace

PictureSaving::PictureSaving(ViewerDialogs& dialogs,
                             std::function<SaveFileDialog&(const QString& file)> save_as_dialog,
                             std::function<void(const std::string& message)> tell)
    : dialogs_(dialogs), save_as_dialog_(std::move(save_as_dialog)), tell_(std::move(tell)) {}

void PictureSaving::SaveAs(const Source& source) {
    // The last file saved of this drawing; else the drawing's own name, in the last picture's
    // folder and format, or at first as a PNG beside the drawing.
    std::filesystem::path suggested =
        std::filesystem::path(source.drawing)
            .replace_extension(
                "." + std::string(ExtensionOf(target_ ? target_->format : OutputFormat::Png)));
    if (HasTargetFor(source.drawing)) {
        suggested = target_->path;
    } else if (target_) {
        suggested = std::filesystem::path(target_->path).parent_path() / suggested.filename();
    }
    SaveFileDialog& dialog =
        save_as_dialog_(QFile::decodeName(QByteArray::fromStdString(suggested.string())));
    SayColours(dialog, source.paper);
    // A drawing or a library is refused in the dialog, where another name is one step away.
    dialog.SetRefusal([&source](const QString& file) -> std::optional<QString> {
        const std::optional<std::string> why = RefusedSaveTarget(
            QFile::encodeName(file).toStdString(), source.drawing, source.library);
        return why ? std::optional(QFile::decodeName(QByteArray::fromStdString(*why)))
                   : std::nullopt;
    });
    const std::optional<QString> chosen = dialogs_.ChooseFileToSave(dialog);
    dialog.SetRefusal({});
    if (!chosen) {
        return;
    }
    const std::string path = QFile::encodeName(*chosen).toStdString();
    const std::optional<OutputFormat> named = FormatOfName(path);
    const Target target{
        path,
        named.value_or(
            FormatOfFilter(dialog.selectedNameFilter().toStdString()).value_or(OutputFormat::Png)),
        source.drawing};
    if (Write(source, target)) {
        target_ = target;
    }
}

void PictureSaving::Save(const Source& source) {
    if (HasTargetFor(source.drawing)) {
        (void)Write(source, *target_);
    }
}

bool PictureSaving::Write(const Source& source, const Target& target) const {
    const std::string name = FileNameOf(target.path);
    const std::string in = " (in " + FolderOf(target.path) + ")";
    // Save writes again where Save as was allowed to; what is there now is looked at again.
    if (const std::optional<std::string> why =
            RefusedSaveTarget(target.path, source.drawing, source.library)) {
        tell_("nothing saved: " + *why + in);
        return false;
    }
    if (!RowOf(target.format).Painted()) {
        return WriteFigures(source, target);
    }
    PictureStyle style;
    style.format = target.format;
    style.paper = source.paper;
    style.creator = "ombrix";
    style.title = DocumentTitle(source.model, source.drawing);
    try {
        const Result<WrittenPicture> written = WriteWholeDrawing(
            source.figures, source.view, style, target.path, "zoom out and save again");
        if (!written) {
            tell_("nothing saved: " + NamingTheFile(written.Reason(), target.path) + in);
            return false;
        }
        // The file first: the row is short, and cuts its end.
        tell_("saved " + name + InPlace(written.Value().in_place_in_closed_folder) +
              ": the whole drawing as " + std::string(RowOf(target.format).title) +
              (source.paper ? ", black on white as on screen, " : ", ") +
              std::to_string(written.Value().width) + "x" + std::to_string(written.Value().height) +
              " pixels at zoom " + FloatToStr(source.view.Zoom, '.') + in);
        return true;
    } catch (const std::exception& error) {
        tell_(std::string("nothing saved: ") + error.what());
        return false;
    }
}

bool PictureSaving::WriteFigures(const Source& source, const Target& target) const {
    const std::string name = FileNameOf(target.path);
    const std::string in = " (in " + FolderOf(target.path) + ")";
    const OutputFormatRow& row = RowOf(target.format);
    const Result<FiguresDocument> file =
        row.write(source.model, source.figures.Library(), std::nullopt);
    if (!file) {
        tell_("nothing saved: " + file.Reason() + in);
        return false;
    }
    const Result<WrittenFile> written =
        WriteOutputFile(target.path, file.Value().bytes, OtherFiles::kRefused);
    if (!written) {
        tell_("nothing saved: " + NamingTheFile(written.Reason(), target.path) + in);
        return false;
    }
    // What DXF cannot hold is said, never dropped: the first of it here, all of it on Ctrl+C.
    const std::vector<std::string>& lost = file.Value().warnings;
    std::string said = "saved " + name + InPlace(written.Value().in_place_in_closed_folder) +
                       ": the drawing for CAD, in drawing units";
    if (!lost.empty()) {
        said += "; " + std::to_string(lost.size()) + (lost.size() == 1 ? " thing" : " things") +
                " " + std::string(row.title) + " cannot hold as drawn: " + lost.front();
    }
    tell_(said + in);
    return true;
}

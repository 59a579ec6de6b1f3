#include "app/picture_saving.h"

#include <QFile>
#include <QFileDialog>
#include <cctype>
#include <exception>
#include <filesystem>

#include "app/form_dialogs.h"
#include "app/inspection.h"
#include "app/top_row.h"
#include "export/whole_drawing.h"
#include "platform/dxf_drawing.h"
#include "platform/output_file.h"
#include "platform/viewer_dialogs.h"
#include "render/float_to_str.h"

namespace {

std::string FolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

// "PNG", "SVG" or "PDF".
std::string NameOf(OutputFormat format) {
    std::string name = ExtensionOf(format);
    for (char& c : name) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return name;
}

// The writer names the whole path; the row names the file, and the folder last.
std::string NamingTheFile(std::string why, const std::string& path) {
    const std::string whole = "cannot write " + path + ": ";
    if (why.starts_with(whole)) {
        why = "cannot write " + FileNameOf(path) + ": " + why.substr(whole.size());
    }
    return why;
}

// The format of the filter chosen in the dialog.
OutputFormat FormatOfFilter(const QString& filter) {
    return FormatOfName("." + ExtensionOfFilter(filter).toStdString()).value_or(OutputFormat::Png);
}

}  // namespace

PictureSaving::PictureSaving(QWidget& form, ViewerDialogs& dialogs, FormDialogs& form_dialogs,
                             TopRow& row)
    : form_(form), dialogs_(dialogs), form_dialogs_(form_dialogs), row_(row) {}

void PictureSaving::SaveAs(const Source& source) {
    // The last file saved of this drawing; else the drawing's own name, in the last picture's
    // folder and format, or at first as a PNG beside the drawing.
    const bool last_cad = target_ && target_->cad;
    std::filesystem::path suggested =
        std::filesystem::path(source.drawing)
            .replace_extension(std::string(".") + (last_cad  ? "dxf"
                                                   : target_ ? ExtensionOf(target_->format)
                                                             : "png"));
    if (HasTargetFor(source.drawing)) {
        suggested = target_->path;
    } else if (target_) {
        suggested = std::filesystem::path(target_->path).parent_path() / suggested.filename();
    }
    QFileDialog& dialog = form_dialogs_.SaveAsDialog(
        form_, QFile::decodeName(QByteArray::fromStdString(suggested.string())));
    const std::optional<QString> chosen = dialogs_.ChooseFile(dialog);
    if (!chosen) {
        return;
    }
    const std::string path = QFile::encodeName(*chosen).toStdString();
    const std::optional<OutputFormat> named = FormatOfName(path);
    const QString filter = dialog.selectedNameFilter();
    const Target target{path, named.value_or(FormatOfFilter(filter)), source.drawing,
                        IsDxfName(path) || (!named && ExtensionOfFilter(filter) == "dxf")};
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
    // A picture never replaces what it is a picture of.
    for (const auto& [input, what] : {std::pair{&source.drawing, " is the drawing itself"},
                                      std::pair{&source.library, " is the macro library"}}) {
        if (!input->empty() && SameFile(target.path, *input)) {
            row_.Tell(std::string("nothing saved: ")
                          .append(name)
                          .append(what)
                          .append("; choose another file")
                          .append(in));
            return false;
        }
    }
    if (target.cad) {
        return WriteDxf(source, target);
    }
    PictureStyle style;
    style.format = target.format;
    style.creator = "ombrix";
    try {
        const Result<WrittenPicture> written = WriteWholeDrawing(
            source.figures, source.view, style, target.path, "zoom out and save again");
        if (!written) {
            row_.Tell("nothing saved: " + NamingTheFile(written.Reason(), target.path) + in);
            return false;
        }
        // The file first: the row is short, and cuts its end.
        row_.Tell("saved " + name + ": the whole drawing as " + NameOf(target.format) + ", " +
                  std::to_string(written.Value().width) + "x" +
                  std::to_string(written.Value().height) + " pixels at zoom " +
                  FloatToStr(source.view.Zoom, '.') + in);
        return true;
    } catch (const std::exception& error) {
        row_.Tell(std::string("nothing saved: ") + error.what());
        return false;
    }
}

bool PictureSaving::WriteDxf(const Source& source, const Target& target) const {
    const std::string name = FileNameOf(target.path);
    const std::string in = " (in " + FolderOf(target.path) + ")";
    const Result<DxfDocument> dxf = DxfOfDrawing(source.model, source.figures.Library());
    if (!dxf) {
        row_.Tell("nothing saved: " + dxf.Reason() + in);
        return false;
    }
    if (const Status written = WriteOutputFile(target.path, dxf.Value().bytes); !written) {
        row_.Tell("nothing saved: " + NamingTheFile(written.Reason(), target.path) + in);
        return false;
    }
    // What DXF cannot hold is said, never dropped: the first of it here, all of it on Ctrl+C.
    const std::vector<std::string>& lost = dxf.Value().warnings;
    std::string said = "saved " + name + ": the drawing for CAD, in drawing units";
    if (!lost.empty()) {
        said += "; " + std::to_string(lost.size()) + (lost.size() == 1 ? " thing" : " things") +
                " DXF cannot hold as drawn: " + lost.front();
    }
    row_.Tell(said + in);
    return true;
}

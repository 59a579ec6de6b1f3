/*
 * Makes and refreshes the window's open, print and Save as dialogs for FormDialogs, which
 * remembers the last filter, file and suggested PDF name between uses. The open filter is a
 * pipe-separated string that NameFilters turns into Qt's filters. The Save as filters come from
 * the table of output formats, so a chosen filter also yields its default extension.
 */
#include "app/form/form_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringList>
#include <optional>

#include "export/output_format.h"
#include "platform/save_file_dialog.h"

namespace {

constexpr const char* kOpenFilter =
    "Ombrix Files (*.obx)|*.obx|Macro files (*.mcd)|*.mcd|ALl files (*.*)|*.*";

// "Description|pattern|..." as Qt's file dialog names its filters.
QStringList NameFilters(const QString& filter) {
    // Reads the parts as description and pattern pairs, adding the pattern in parentheses only
    // where it is missing. "Macro files (*.mcd)|*.mcd" stays "Macro files (*.mcd)", and
    // "Text|*.txt" becomes "Text (*.txt)". A last part with no pattern after it is dropped.
    const QStringList parts = filter.split('|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        const QString& pattern = parts[i + 1];
        filters << (description.contains("(" + pattern + ")") ? description
                                                              : description + " (" + pattern + ")");
    }
    return filters;
}

// Every output format's, pictures and the drawing for CAD alike.
QStringList SaveAsFilters() {
    QStringList filters;
    for (const OutputFormatRow& row : OutputFormats()) {
        filters << QString::fromStdString(DialogFilter(row));
    }
    return filters;
}

// The extension a name typed without one gets in the format of this filter: "png" of
// "PNG image (*.png)", as the table of output formats has it.
QString DefaultSuffixOf(const QString& filter) {
    const std::optional<OutputFormat> format = FormatOfFilter(filter.toStdString());
    // Empty when the filter is not in the table, so no extension is added.
    return format ? QString::fromLatin1(ExtensionOf(*format)) : QString();
}

}  // namespace

QFileDialog& FormDialogs::OpenDialog(QWidget& form, QFileDialog*& component) const {
    if (component == nullptr) {
        component = new QFileDialog(&form);
        component->setObjectName(QStringLiteral("OpenDialog"));
        component->setOption(QFileDialog::DontUseNativeDialog);
    }
    component->setDefaultSuffix(QStringLiteral("obx"));
    component->setNameFilters(NameFilters(QString::fromLatin1(kOpenFilter)));
    component->setWindowTitle(QStringLiteral("Open ombrix file"));
    component->setFileMode(QFileDialog::ExistingFile);
    // An empty remembered filter or file leaves the dialog's own choice.
    if (!last_filter_.isEmpty()) {
        component->selectNameFilter(last_filter_);
    }
    if (!last_file_.isEmpty()) {
        component->selectFile(last_file_);
    }
    return *component;
}

void FormDialogs::Chosen(const QFileDialog& dialog) {
    last_filter_ = dialog.selectedNameFilter();
}

QPrintDialog& FormDialogs::PrintDialog(QWidget& form, QPrintDialog*& component, QPrinter& printer,
                                       const QString& drawing) {
    // Printing to a file suggests the drawing's own name beside it, unless the user chose one.
    const QString chosen = printer.outputFileName();
    // A name is suggested only when a drawing is named, the output name is empty or still the last
    // suggestion, and the printer writes PDF or has no name. This leaves a name the user typed
    // alone. A drawing dir/plan.v2.obx gives dir/plan.v2.pdf, with the directory made absolute.
    if (!drawing.isEmpty() && (chosen.isEmpty() || chosen == suggested_pdf_) &&
        (printer.outputFormat() == QPrinter::PdfFormat || printer.printerName().isEmpty())) {
        const QFileInfo shown(drawing);
        suggested_pdf_ = shown.absolutePath() + "/" + shown.completeBaseName() + ".pdf";
        printer.setOutputFileName(suggested_pdf_);
    }
    if (component == nullptr) {
        // Made once, around the printer of this first call.
        component = new QPrintDialog(&printer, &form);
        component->setObjectName(QStringLiteral("prnDialog"));
        // Printing to a PDF file is the only printer many Linux desktops have.
        component->setOptions(QAbstractPrintDialog::PrintToFile);
    }
    return *component;
}

SaveFileDialog& FormDialogs::SaveAsDialog(QWidget& form, const QString& file) {
    if (save_as_ == nullptr) {
        save_as_ = new SaveFileDialog(&form);
        save_as_->setObjectName(QStringLiteral("SaveAsDialog"));
        save_as_->setOption(QFileDialog::DontUseNativeDialog);
        save_as_->setAcceptMode(QFileDialog::AcceptSave);
        save_as_->setFileMode(QFileDialog::AnyFile);
        save_as_->setNameFilters(SaveAsFilters());
        // Keeps the default suffix in step with each filter the user picks.
        QObject::connect(
            save_as_, &QFileDialog::filterSelected, save_as_,
            [this](const QString& f) { save_as_->setDefaultSuffix(DefaultSuffixOf(f)); });
    }
    const QString suffix = QFileInfo(file).suffix().toLower();
    // A file drawing.PNG matches the filter holding "*.png)". With no suffix, the current filter
    // stays; where several filters match, the last one is selected.
    for (const QString& filter : save_as_->nameFilters()) {
        if (!suffix.isEmpty() && filter.contains("*." + suffix + ")")) {
            save_as_->selectNameFilter(filter);
        }
    }
    // Set here too, from whichever filter is now selected.
    save_as_->setDefaultSuffix(DefaultSuffixOf(save_as_->selectedNameFilter()));
    save_as_->selectFile(file);
    return *save_as_;
}

#include "app/form_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringList>

namespace {

constexpr const char* kOpenFilter =
    "Ombrix Files (*.obx)|*.obx|Macro files (*.mcd)|*.mcd|ALl files (*.*)|*.*";

// "Description|pattern|..." as Qt's file dialog names its filters.
QStringList NameFilters(const QString& filter) {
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
    if (!drawing.isEmpty() && (chosen.isEmpty() || chosen == suggested_pdf_) &&
        (printer.outputFormat() == QPrinter::PdfFormat || printer.printerName().isEmpty())) {
        const QFileInfo shown(drawing);
        suggested_pdf_ = shown.absolutePath() + "/" + shown.completeBaseName() + ".pdf";
        printer.setOutputFileName(suggested_pdf_);
    }
    if (component == nullptr) {
        component = new QPrintDialog(&printer, &form);
        component->setObjectName(QStringLiteral("prnDialog"));
        // Printing to a PDF file is the only printer many Linux desktops have.
        component->setOptions(QAbstractPrintDialog::PrintToFile);
    }
    return *component;
}

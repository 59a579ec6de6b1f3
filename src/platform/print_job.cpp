#include "platform/print_job.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <algorithm>
#include <optional>

#include "platform/output_file.h"

PrintJob::PrintJob(QPrinter& printer, QPainterCanvas& canvas)
    : printer_(printer), canvas_(canvas) {}

namespace {

// The PDF the printer wrote, when it is whole: a PDF file ends with its end-of-file marker, and
// one cut short by a full disk does not.
std::optional<QByteArray> CompletePdf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (bytes.size() < 8 || !bytes.right(32).trimmed().endsWith("%%EOF")) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

void PrintJob::BeginDoc() {
    if (painter_.isActive()) {
        throw PrintJobError("A print job is already open.");
    }
    const QString chosen = printer_.outputFileName();
    if (printer_.outputFormat() == QPrinter::PdfFormat && !chosen.isEmpty()) {
        // The printer writes a file of its own; the chosen one is written from it as the tools
        // write theirs, so a link is written through and a failed write keeps the old file.
        QTemporaryFile reserved(QDir::tempPath() + "/ombrix-print-XXXXXX.pdf");
        reserved.setAutoRemove(false);
        if (reserved.open()) {
            target_ = chosen;
            temporary_ = reserved.fileName();
            printer_.setOutputFileName(temporary_);
        }
    }
    if (!painter_.begin(&printer_)) {
        DropTemporary();
        throw PrintJobError("The printer could not start the print job.");
    }
    canvas_.Attach(&painter_);
}

void PrintJob::EndDoc() {
    if (!painter_.isActive()) {
        throw PrintJobError("No print job is open.");
    }
    canvas_.Detach();
    if (!painter_.end()) {
        DropTemporary();
        throw PrintJobError("The print job could not be finished.");
    }
    if (temporary_.isEmpty()) {
        return;
    }
    const QString target = target_;
    const std::optional<QByteArray> pdf = CompletePdf(temporary_);
    if (!pdf) {
        DropTemporary();
        throw PrintJobError(("The PDF file could not be written whole (is the disk full?); " +
                             target + " was left as it was.")
                                .toStdString());
    }
    // The window prints: a pipe or a device named as the PDF file would hold it, so it is refused.
    const Result<WrittenFile> written =
        WriteOutputFile(QFile::encodeName(target).toStdString(),
                        std::string_view(pdf->constData(), static_cast<std::size_t>(pdf->size())),
                        OtherFiles::kRefused);
    DropTemporary();
    if (!written) {
        throw PrintJobError("The PDF file could not be written: " + written.Reason() + "; " +
                            target.toStdString() + " was left as it was.");
    }
    printer_.setOutputFileName(target);
}

void PrintJob::Abort() {
    canvas_.Detach();
    if (painter_.isActive()) {
        printer_.abort();
        painter_.end();
    }
    DropTemporary();
}

void PrintJob::DropTemporary() {
    if (!temporary_.isEmpty()) {
        QFile::remove(temporary_);
        printer_.setOutputFileName(target_);
        temporary_.clear();
        target_.clear();
    }
}

void PrintJob::Print(uint8_t& printing, const std::function<void()>& draw) {
    printing = 1;
    try {
        BeginDoc();
        draw();
        EndDoc();
    } catch (...) {
        Abort();
        printing = 0;
        throw;
    }
    printing = 0;
}

#include "platform/print_job.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdio>

PrintJob::PrintJob(QPrinter& printer, QPainterCanvas& canvas)
    : printer_(printer), canvas_(canvas) {}

namespace {

// A PDF file ends with its end-of-file marker: one cut short by a full disk does not.
bool CompletePdf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 8) {
        return false;
    }
    file.seek(std::max<qint64>(0, file.size() - 32));
    return file.readAll().trimmed().endsWith("%%EOF");
}

}  // namespace

void PrintJob::BeginDoc() {
    if (painter_.isActive()) {
        throw PrintJobError("A print job is already open.");
    }
    const QString chosen = printer_.outputFileName();
    if (printer_.outputFormat() == QPrinter::PdfFormat && !chosen.isEmpty()) {
        QTemporaryFile reserved(QFileInfo(chosen).absolutePath() + "/." +
                                QFileInfo(chosen).fileName() + ".ombrix-XXXXXX");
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
    const QFile::Permissions kept =
        QFile::exists(target) ? QFile::permissions(target) : QFile::Permissions();
    const bool complete = CompletePdf(temporary_);
    if (complete && kept != QFile::Permissions()) {
        QFile::setPermissions(temporary_, kept);
    }
    if (!complete || std::rename(QFile::encodeName(temporary_).constData(),
                                 QFile::encodeName(target).constData()) != 0) {
        DropTemporary();
        throw PrintJobError(("The PDF file could not be written whole (is the disk full?); " +
                             target + " was left as it was.")
                                .toStdString());
    }
    temporary_.clear();
    target_.clear();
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

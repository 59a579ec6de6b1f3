#include "tools/common/qt_messages.h"

#include <QString>
#include <QtGlobal>

#include "model/terminal_text.h"

namespace {

const char* program_name = "";

void Say(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtDebugMsg || type == QtInfoMsg || message.startsWith("QStandardPaths:") ||
        message.startsWith("QImage: out of memory")) {
        return;
    }
    SayOnStandardError(program_name, message.toStdString());
}

}  // namespace

void SayQtMessagesAs(const char* program) {
    program_name = program;
    qInstallMessageHandler(Say);
}

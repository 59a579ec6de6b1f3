#include <QCommandLineParser>
#include <QCoreApplication>
#include <filesystem>
#include <iostream>

#include "macro/macro_library.h"
#include "platform/byte_arguments.h"
#include "platform/output_file.h"
#include "scene/reading_findings.h"
#include "tools/common/executable.h"
#include "tools/common/tool_main.h"

namespace {

const char* const kUsage =
    "Usage: ombrix-check [--library FILE] [--werror] [--format text|json] FILE...\n"
    "Says, line by line, what the viewer will really draw of each drawing and of its macro\n"
    "library: lines that draw nothing, numbers read otherwise than written, what the format's\n"
    "limits leave out. With --library and no FILE, checks the library alone.\n"
    "\n"
    "  --library FILE     the macro library (default standard.mcr beside this program)\n"
    "  --werror           notes count as warnings\n"
    "  --format FORMAT    text (FILE:LINE:COLUMN: warning: message [name]) or json, one\n"
    "                     object per line\n"
    "  --help, --version\n"
    "\n"
    "Exit status: 0 when nothing was found but notes, 1 when there are warnings, 2 on bad usage\n"
    "or a file that cannot be read.\n";

int Check(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption library("library", "", "FILE");
    const QCommandLineOption werror("werror");
    const QCommandLineOption format("format", "", "FORMAT", "text");
    const QCommandLineOption help(QStringList{"h", "help"});
    const QCommandLineOption version("version");
    parser.addOptions({library, werror, format, help, version});
    const auto usage_error = [](const std::string& problem) {
        SayOnStandardError("ombrix-check", problem + "; see --help");
        return 2;
    };
    if (!parser.parse(
            ArgumentList("ombrix-check", std::vector<std::string>(argv + 1, argv + argc)))) {
        return usage_error(ParserProblem(parser.errorText()));
    }
    if (parser.isSet(help)) {
        std::cout << kUsage;
        return 0;
    }
    if (parser.isSet(version)) {
        std::cout << "ombrix-check " OMBRIX_VERSION "\n";
        return 0;
    }
    const std::string form = parser.value(format).toStdString();
    if (form != "text" && form != "json") {
        return usage_error("--format takes text or json, not '" + form + "'");
    }
    std::vector<std::string> files;
    for (const QString& file : parser.positionalArguments()) {
        files.push_back(ArgumentBytes(file));
    }
    if (files.empty() && !parser.isSet(library)) {
        return usage_error("no file given");
    }
    const std::string library_path = parser.isSet(library)
                                         ? ArgumentBytes(parser.value(library))
                                         : MacroLibraryPath({}, ExecutablePath(argv[0]));

    const CheckedLibrary checked_library(library_path);
    std::vector<Finding> findings;
    bool unreadable = false;
    for (const std::string& file : files) {
        const Result<std::vector<Finding>> found = CheckDrawing(file, checked_library);
        if (!found) {
            SayOnStandardError("ombrix-check", "cannot read " + file + ": " + found.Reason());
            unreadable = true;
            continue;
        }
        findings.insert(findings.end(), found.Value().begin(), found.Value().end());
    }
    // The library's own findings matter where a drawing places its macros, or when it alone is
    // checked; a drawing that needed it and could not read it has said so.
    if (files.empty() || checked_library.WasNeeded()) {
        if (const auto& reading = checked_library.Reading(); !reading) {
            if (files.empty()) {
                SayOnStandardError("ombrix-check",
                                   "cannot read " + library_path + ": " + reading.Reason());
                unreadable = true;
            }
        } else {
            findings.insert(findings.end(), checked_library.Findings().begin(),
                            checked_library.Findings().end());
        }
    }
    bool warned = false;
    StandardOutputBuffer output;
    std::ostream report(&output);
    for (const Finding& finding : findings) {
        report << (form == "json" ? AsJson(finding) : AsText(finding)) << '\n';
        warned = warned || finding.severity == Finding::Severity::Warning || parser.isSet(werror);
    }
    report.flush();
    // A report that did not reach its reader is no report: the findings it held are lost.
    if (const Status written = output.Finish(); !written) {
        SayOnStandardError("ombrix-check", "the report is lost: " + written.Reason());
        return 2;
    }
    if (unreadable) {
        return 2;
    }
    return warned ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    return GuardedMain("ombrix-check", 2, [&] { return Check(argc, argv); });
}

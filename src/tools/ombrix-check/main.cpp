#include <QCommandLineParser>
#include <QCoreApplication>
#include <filesystem>
#include <iostream>

#include "macro/macro_library.h"
#include "platform/byte_arguments.h"
#include "platform/output_file.h"
#include "platform/tool_options.h"
#include "scene/reading_findings.h"
#include "tools/common/executable.h"
#include "tools/common/tool_main.h"

namespace {

struct CheckOptions {
    std::string library;  // empty: the library beside the program
    bool werror = false;
    bool json = false;
};

using Row = ToolOption<CheckOptions>;

// Every option of ombrix-check, in the order its usage lists them.
const std::vector<Row>& CheckTable() {
    static const std::vector<Row> table = {
        {{"library"},
         "FILE",
         {std::string("the macro library (default ") + kLibraryFileName + " beside this program)"},
         [](const QString& value, CheckOptions& o) -> Status {
             o.library = ArgumentBytes(value);
             return Done{};
         }},
        {{"werror"},
         {},
         {"notes count as warnings"},
         [](const QString&, CheckOptions& o) -> Status {
             o.werror = true;
             return Done{};
         }},
        {{"format"},
         "FORMAT",
         {"text (FILE:LINE:COLUMN: warning: message [name]) or json, one", "object per line"},
         [](const QString& value, CheckOptions& o) -> Status {
             if (value != "text" && value != "json") {
                 return Failure{"--format takes text or json, not '" + ArgumentBytes(value) + "'"};
             }
             o.json = value == "json";
             return Done{};
         }},
        {{"h", "help"}, {}, {}, {}, "--help, --version"},
        {{"version"}, {}, {}, {}, {}, false},
    };
    return table;
}

const std::string& CheckUsage() {
    static const std::string usage = UsageText(
        "Usage: ombrix-check [--library FILE] [--werror] [--format text|json] FILE...\n"
        "Says, line by line, what the viewer will really draw of each drawing and of its macro\n"
        "library: lines that draw nothing, numbers read otherwise than written, what the format's\n"
        "limits leave out. With --library and no FILE, checks the library alone.\n"
        "\n",
        CheckTable(), 21,
        "\n"
        "Exit status: 0 when nothing was found but notes, 1 when there are warnings, 2 on bad "
        "usage\n"
        "or a file that cannot be read.\n");
    return usage;
}

int Check(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addOptions(CommandLineOptions(CheckTable()));
    const auto usage_error = [](const std::string& problem) {
        SayOnStandardError("ombrix-check", problem + "; see --help");
        return 2;
    };
    if (!parser.parse(
            ArgumentList("ombrix-check", std::vector<std::string>(argv + 1, argv + argc)))) {
        return usage_error(ParserProblem(parser.errorText()));
    }
    if (parser.isSet("help")) {
        std::cout << CheckUsage();
        return 0;
    }
    if (parser.isSet("version")) {
        std::cout << "ombrix-check " OMBRIX_VERSION "\n";
        return 0;
    }
    CheckOptions options;
    if (const Status read = ReadOptions(parser, CheckTable(), options); !read) {
        return usage_error(read.Reason());
    }
    std::vector<std::string> files;
    for (const QString& file : parser.positionalArguments()) {
        files.push_back(ArgumentBytes(file));
    }
    if (files.empty() && !parser.isSet("library")) {
        return usage_error("no file given");
    }
    const std::string library_path =
        parser.isSet("library") ? options.library : MacroLibraryPath({}, ExecutablePath(argv[0]));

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
        report << (options.json ? AsJson(finding) : AsText(finding)) << '\n';
        warned = warned || finding.severity == Finding::Severity::Warning || options.werror;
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

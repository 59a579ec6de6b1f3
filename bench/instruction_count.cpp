/*
 * Counts the instructions of each benchmark row's measured loop with callgrind, in two halves
 * joined by a text label. Inside the benchmark program, SetCountedRow stores the running row's
 * name in a static string. A CountedLoop around the loop turns instrumentation on and zeroes the
 * counts at its start, then dumps them labelled "row|iterations" at its end. From outside,
 * CountInstructions reruns the program under callgrind with instrumentation off at start and a
 * filter naming the rows, then reads each dump back as instructions per iteration.
 */
#include "instruction_count.h"

#include <valgrind/callgrind.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <utility>

namespace {

// Holds the row name until the next SetCountedRow; it is empty until one is called.
std::string& CountedRow() {
    static std::string row;
    return row;
}

// The rows as a filter of the benchmark's names: each name exactly, with the fixed iterations the
// counting run gives it.
std::string FilterOf(const std::vector<std::string>& rows) {
    // Every regex metacharacter in a name is escaped. Rows {"load", "a.b"} give
    // ^(load|a\.b)(/iterations:[0-9]+)?$, which matches "load" and "a.b/iterations:5" but not
    // "load_big".
    std::string filter = "^(";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) {
            filter += '|';
        }
        for (const char c : rows[i]) {
            if (std::string_view(".[]()*+?^$|\\{}").find(c) != std::string_view::npos) {
                filter += '\\';
            }
            filter += c;
        }
    }
    return filter + ")(/iterations:[0-9]+)?$";
}

// One dump of a loop: the row and iterations it was written under, and its instructions.
void ReadDump(const QString& path, std::map<std::string, double>& per_iteration) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return;
    }
    static const QByteArray kTrigger = "desc: Trigger: Client Request: ";
    static const QByteArray kTotals = "totals: ";
    QByteArray described;
    double instructions = -1.0;
    // If several trigger or totals lines occur, the last of each wins. A totals value that does
    // not parse leaves -1, so the dump is skipped.
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith(kTrigger)) {
            described = line.mid(kTrigger.size()).trimmed();
        } else if (line.startsWith(kTotals)) {
            bool ok = false;
            instructions = line.mid(kTotals.size()).trimmed().toDouble(&ok);
            if (!ok) {
                instructions = -1.0;
            }
        }
    }
    const qsizetype bar = described.lastIndexOf('|');
    bool ok = false;
    // The label splits at its last '|'. "load|20" with totals 1000000 gives 50000 per iteration
    // for "load". A label without '|', or with a zero or unparsed count, adds nothing, and a later
    // dump of the same row overwrites an earlier one.
    const int iterations = bar < 0 ? 0 : described.mid(bar + 1).toInt(&ok);
    if (ok && iterations > 0 && instructions >= 0.0) {
        per_iteration[described.left(bar).toStdString()] = instructions / iterations;
    }
}

}  // namespace

void SetCountedRow(std::string name) {
    CountedRow() = std::move(name);
}

CountedLoop::CountedLoop(const benchmark::State& state) : state_(state) {
    CALLGRIND_START_INSTRUMENTATION;
    CALLGRIND_ZERO_STATS;
}

CountedLoop::~CountedLoop() {
    // The label is built and the dump requested only under valgrind; the row name must be set by
    // the time the loop ends.
    if (RUNNING_ON_VALGRIND) {
        const std::string described = CountedRow() + '|' + std::to_string(state_.iterations());
        CALLGRIND_DUMP_STATS_AT(described.c_str());
    }
    CALLGRIND_STOP_INSTRUMENTATION;
}

InstructionCounts CountInstructions(const std::string& program,
                                    const std::vector<std::string>& rows, const std::string& flag) {
    InstructionCounts counts;
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    if (valgrind.isEmpty()) {
        counts.failure = "valgrind is not installed";
        return counts;
    }
    const QTemporaryDir folder;
    if (!folder.isValid()) {
        counts.failure = "no temporary folder for callgrind's files";
        return counts;
    }
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(valgrind,
                {QStringLiteral("--tool=callgrind"), QStringLiteral("--instr-atstart=no"),
                 QStringLiteral("--callgrind-out-file=") + folder.filePath("count.out"),
                 QString::fromStdString(program), QString::fromStdString(flag),
                 QStringLiteral("--benchmark_filter=") + QString::fromStdString(FilterOf(rows))});
    // Waits with no time limit for the whole run to finish.
    child.waitForFinished(-1);
    const QByteArray said = child.readAll();
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        counts.failure = "the run under callgrind failed: " +
                         said.right(300).trimmed().replace('\n', ' ').toStdString();
        return counts;
    }
    // Every file named count.out.* is read; a file without a usable label and total adds nothing.
    for (const QString& name :
         QDir(folder.path()).entryList({QStringLiteral("count.out.*")}, QDir::Files)) {
        ReadDump(folder.filePath(name), counts.per_iteration);
    }
    if (counts.per_iteration.empty()) {
        counts.failure = "callgrind wrote no counts";
    }
    return counts;
}

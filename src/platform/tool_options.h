#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/result.h"

// A row's reader: the value as parse reads it, kept by keep when it reads; else why not.
template <typename Parse, typename Keep>
Status ReadWith(const QString& value, Parse parse, Keep keep) {
    auto parsed = parse(value);
    if (!parsed) {
        return Failure{parsed.Reason()};
    }
    keep(std::move(parsed).Value());
    return Done{};
}

// One row of a tool's option table, the one place an option is stated: its names, the name of
// its value (none for a switch), its lines in the usage text and how its value is read. The
// parser's options, the usage text and the checks of the values all come from the table. A row
// without names is a line of the usage text alone (a heading, a blank line, a row that speaks
// of several options at once).
template <typename Options>
struct ToolOption {
    QStringList names;
    QString value_name;              // empty: a switch
    std::vector<std::string> usage;  // the first line beside the names, the others below
    // Reads the value of a set option into the tool's options; the Failure names the problem.
    // None where the tool reads the option itself.
    std::function<Status(const QString& value, Options& options)> read = {};
    // How the usage text names it, where not by all its names and its value.
    std::string shown = {};
    // Whether the usage text lists it: an option another row speaks for is not.
    bool listed = true;
};

// The options of the table, as the command line parser takes them.
template <typename Options>
QList<QCommandLineOption> CommandLineOptions(const std::vector<ToolOption<Options>>& table) {
    QList<QCommandLineOption> options;
    for (const ToolOption<Options>& row : table) {
        if (!row.names.isEmpty()) {
            options.append(row.value_name.isEmpty()
                               ? QCommandLineOption(row.names)
                               : QCommandLineOption(row.names, QString(), row.value_name));
        }
    }
    return options;
}

// The usage text's lines for the table, each help text starting in this column.
std::string UsageLines(const std::vector<std::pair<std::string, std::vector<std::string>>>& rows,
                       std::size_t column);

template <typename Options>
std::string UsageText(const std::string& head, const std::vector<ToolOption<Options>>& table,
                      std::size_t column, const std::string& tail) {
    std::vector<std::pair<std::string, std::vector<std::string>>> rows;
    for (const ToolOption<Options>& row : table) {
        if (!row.listed) {
            continue;
        }
        std::string left = row.shown;
        for (const QString& name : left.empty() ? row.names : QStringList()) {
            left.append(left.empty() ? "" : ", ")
                .append(name.size() == 1 ? "-" : "--")
                .append(name.toStdString());
        }
        if (row.shown.empty() && !row.value_name.isEmpty()) {
            left.append(" ").append(row.value_name.toStdString());
        }
        if (!left.empty() || !row.usage.empty()) {
            rows.emplace_back(left, row.usage);
        }
    }
    return head + UsageLines(rows, column) + tail;
}

// Reads the value of every set option of the table that has a reader, in the table's order;
// the first problem ends it.
template <typename Options>
Status ReadOptions(const QCommandLineParser& parser, const std::vector<ToolOption<Options>>& table,
                   Options& options) {
    for (const ToolOption<Options>& row : table) {
        if (row.read && !row.names.isEmpty() && parser.isSet(row.names.back())) {
            if (Status read = row.read(parser.value(row.names.back()), options); !read) {
                return read;
            }
        }
    }
    return Done{};
}

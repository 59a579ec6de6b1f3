#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "model/reading_notice.h"

// One thing the viewer will do with a drawing or its library that its writer may not expect, at
// its place in the file: what ombrix-check prints and the findings window lists, one a row.
struct Finding {
    enum class Severity { Note, Warning };

    std::string file;
    int line = 0;    // 1-based, as an editor counts them
    int column = 0;  // 1-based
    Severity severity = Severity::Warning;
    std::string name;  // stable, one per kind
    std::string message;
};

// The findings of one file as a report lists them, and how many of them it only counts.
struct ListedFindings {
    std::vector<Finding> rows;
    std::size_t not_listed = 0;  // counted in the more-findings row
};

// The most findings of one file a report lists: no file makes a report long. The rest are
// counted in one note of this name.
inline constexpr std::size_t kListedFindings = 1000;
inline constexpr std::string_view kMoreFindings = "more-findings";

// The notices of the readings of one file as its findings, in the order of its lines: the first
// kListedFindings, then one note that counts the others, then where reading stopped, which is
// said always, as it comes after everything else the file holds. The checker's report and the
// findings window list a file by this one rule.
ListedFindings FindingsOfFile(const std::string& path,
                              std::initializer_list<const ReadingNotices*> readings);

// "FILE:LINE:COLUMN: warning: message [name]", the file and the message by the terminal's rule.
std::string AsText(const Finding& finding);
// One JSON object on one line.
std::string AsJson(const Finding& finding);

#pragma once

#include <string>
#include <string_view>
#include <vector>

// Tab-separated text as spreadsheets put it on the clipboard: cells split by tabs, rows by line breaks
// (CR LF or LF), and a cell that holds a tab, a line break or a double quote written in double quotes,
// its own double quotes doubled.
using TsvRows = std::vector<std::vector<std::string>>;

// Every row ends with CR LF, as a spreadsheet's copy does.
std::string FormatTsv(const TsvRows& rows);
// A last line break ends the last row rather than starting an empty one. A quote that opens a cell
// runs to the next quote not doubled; what follows it up to the next tab or line break is kept as it
// is, as is a quote inside a cell that did not start with one.
TsvRows ParseTsv(std::string_view text);

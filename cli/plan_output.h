#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/plan_warnings.h"
#include "core/matrix.h"
#include "engine/plan.h"

// One JSON document in UTF-8 of a plan that passed its checks: the result table's columns and rows, and
// the short time slots with their timeline row numbers (counted from 1) and their shortage breakdown.
// `warnings` lists the number cells that read as 0 although they hold a digit: the first
// kListedWarnings of the tables in turn, then `warningCount`, the number of all.
std::string PlanJson(const Plan& plan, const std::vector<TableWarnings>& warnings);

// The same document written to `stream` in blocks as it is made, so that it is never held whole;
// false when a write fails.
bool WritePlanJson(std::FILE* stream, const Plan& plan, const std::vector<TableWarnings>& warnings);

// A JSON string literal of a code page 932 text.
std::string JsonString(std::string_view cp932);
std::string JsonUtf8String(std::string_view utf8);

/*
 * Turns the current time into local date text, empty if the conversion fails.
 */
#include <cstdio>
#include <ctime>

#include "core/local_date.h"

std::string LocalDateText() {
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    if (localtime_r(&now, &local) == nullptr)
        return {};
    char text[32];
    // tm_year 127 and tm_mon 0 give "2027-01".
    std::snprintf(text, sizeof(text), "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return text;
}

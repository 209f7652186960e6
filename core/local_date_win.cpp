/*
 * Formats the local clock's date as text.
 */
#include <windows.h>

#include <cstdio>

#include "core/local_date.h"

std::string LocalDateText() {
    SYSTEMTIME now = {};
    ::GetLocalTime(&now);
    char text[32];
    // wYear is the full year and wMonth starts at 1, so neither needs an offset.
    std::snprintf(text, sizeof(text), "%04u-%02u-%02u", now.wYear, now.wMonth, now.wDay);
    return text;
}

#pragma once

#include <string>
#include <string_view>

// Text for an HTML page of the chart: &, <, > and " written as their entities, every other byte as it is.
// Code page 932 trail bytes start at 0x40, so none of them is one of the bytes escaped here.
std::string HtmlEscaped(std::string_view text);

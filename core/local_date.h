#pragma once

#include <string>

// "2027-01-01": today's date where the machine is, as titles show it.
std::string LocalDateText();

#pragma once

#include <string>
#include <string_view>

#include "engine/plan_mode.h"

// "配置図（作業の継続を優先）": what a title or caption names, marked when continuity made the plan.
std::string ModeTitle(std::string_view what, PlanMode mode);

// "配置図　store-12　印刷日 2027-01-01": the parts of a page's title apart, an empty folder left out.
std::string DatedTitle(std::string_view what, std::string_view folder, std::string_view dated);

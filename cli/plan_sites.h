#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/plan_options.h"

// Many sites in one call: each folder is planned as a single call for that folder would plan it, with
// its outputs inside the folder. A site that fails never stops the others.

// More than one folder, a list of folders, or one JSON line per site.
bool IsSitesRun(const PlanOptions& options);

// Plans every listed site, `options.jobs` at once. One line per site goes to `output` in the order of
// the list, then a summary line; a site's messages go to `errors`, each led by its folder. Returns the
// worst of the sites' statuses.
int RunSites(const PlanOptions& options, std::FILE* output, std::FILE* errors);

// The options of one site's run: every file that the options name lies inside `folder`, and the result
// CSV is plan.csv unless named.
PlanOptions SiteOptions(const PlanOptions& options, const std::string& folder);

// The folders of a list, one a line: a CR before the line feed is dropped and blank lines are skipped.
std::vector<std::string> ParseSiteList(std::string_view text);

#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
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

// Adds a thread that runs `work` to `threads`; false, adding none, when the system cannot make one.
// The sites run starts its threads only through SiteThreadStart(), so that a test can make it fail.
using StartThread = bool (*)(std::vector<std::thread>& threads, std::function<void()> work);
StartThread& SiteThreadStart();
bool StartSystemThread(std::vector<std::thread>& threads, std::function<void()> work);

// How many sites are planned at once: `jobs` (0 for all the cores), never more than the cores nor
// the sites, and at least one.
uint32_t SiteWorkers(uint32_t jobs, uint32_t cores, size_t sites);

enum class ListRead { kRead, kFailed, kTooLarge };

// A list of sites read to its end, as a table is: more than `limit` bytes is kTooLarge, and throws
// std::bad_alloc rather than grow beyond the memory the process may have.
ListRead ReadSiteListStream(std::FILE* stream, uint64_t limit, std::string& text);

// The folders of a list, one a line: a CR before the line feed is dropped and blank lines are skipped.
std::vector<std::string> ParseSiteList(std::string_view text);

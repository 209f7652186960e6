/*
 * Builds title strings by appending fixed marks to the caller's text. An empty folder is dropped
 * together with its separator, so no doubled separator appears.
 */
#include "chart/titles.h"

#include "chart/texts.h"

std::string ModeTitle(std::string_view what, PlanMode mode) {
    std::string title(what);
    if (mode == PlanMode::kContinuity)
        title += chart_texts::kContinuityMark;
    return title;
}

std::string DatedTitle(std::string_view what, std::string_view folder, std::string_view dated) {
    std::string title(what);
    if (!folder.empty()) {
        title += chart_texts::kTitleApart;
        title += folder;
    }
    title += chart_texts::kTitleApart;
    title += dated;
    return title;
}

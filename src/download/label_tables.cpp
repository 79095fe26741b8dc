/*
 * Gathers two label arrays, each with its names, into one constant table and returns a view that
 * stays valid throughout.
 */
#include "download/label_tables.h"

#include "download/download_progress.h"

namespace appgen {

namespace {
constexpr LabelTable Tables[] = {
    {"ProgressWindow", "ProgressWindowLabels", ProgressWindowLabels},
    {"ProgressWindow phases", "DownloadPhaseLabels", DownloadPhaseLabels},
};
} // namespace

std::span<const LabelTable> downloadLabelTables() {
    return Tables;
}

} // namespace appgen

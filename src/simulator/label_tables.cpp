/*
 * Lists the scan dialog's labels in a static array, so the returned span stays valid.
 */
#include "simulator/label_tables.h"

#include "simulator/scan_dialog_model.h"

namespace appgen {

namespace {
constexpr LabelTable Tables[] = {
    {"ScanDialog", "ScanDialogLabels", ScanDialogLabels},
};
} // namespace

std::span<const LabelTable> simulatorLabelTables() {
    return Tables;
}

} // namespace appgen

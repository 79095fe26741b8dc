// The "Scan" input keeps the last ten scans, the latest first, each once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulator/scan_dialog_model.h"

namespace appgen {
namespace {

TEST(scan_dialog_model, keeps_the_last_ten_scans_latest_first_each_once) {
    ScanDialogModel model;
    for (int i = 1; i <= 12; ++i)
        model.remember("S" + std::to_string(i));
    model.remember("S5");
    model.remember("");
    EXPECT_EQ(model.recent(), (std::vector<std::string>{"S5", "S12", "S11", "S10", "S9", "S8", "S7",
                                                        "S6", "S4", "S3"}));
}

} // namespace
} // namespace appgen

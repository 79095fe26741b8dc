// The editor's widget tests start from a default template with the context a page is created
// in; the actions on its controls are in widget_test_support.h.
#pragma once

#include <memory>

#include "editor/ui/editor_page.h"
#include "support/default_template.h"
#include "support/fake_dialogs.h"
#include "widget_test_support.h"

namespace appgen::test {

struct PageFixture : DefaultTemplate {
    FakeDialogs dialogs;
    int commits = 0; // how often the sheet's OK told the simulator that the forms changed
    EditorContext context{tmpl, strings, language, dialogs, "", [this] { ++commits; }, defaults};
};

inline std::unique_ptr<PageFixture> fresh() {
    return std::make_unique<PageFixture>();
}

} // namespace appgen::test

// A new template as the program starts with one: the built-in English texts, the default
// terminal texts loaded from them, and the barcode settings and template reset. Test fixtures
// derive from it and add what they need.
#pragma once

#include "base/language_pack.h"
#include "base/string_loader.h"
#include "template/application_template.h"
#include "template/defaults.h"

namespace appgen::test {

struct DefaultTemplate {
    LanguageState language;
    StringLoader strings{language};
    DefaultMessageTables defaults{};
    ApplicationTemplate tmpl{};

    DefaultTemplate() {
        loadDefaultMessages(defaults, strings);
        reset();
    }
    // Back to a new template, as New makes it.
    void reset() { resetNewTemplate(tmpl, defaults); }
};

} // namespace appgen::test

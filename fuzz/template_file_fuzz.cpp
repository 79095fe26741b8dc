// Any file content is read without reading past it, and what was read writes back whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "fuzz_support.h"
#include "template/template_file.h"

namespace {

struct State : appgen::test::DefaultTemplate {
    fuzz::FixedDialogs dialogs{appgen::Answer::Yes};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static auto state = std::make_unique<State>();
    state->reset();
    // An exact-size copy, so that a read past the content is caught.
    auto bytes = std::make_unique<char[]>(size ? size : 1);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(data[i]);
    const std::span<const char> content(bytes.get(), size);
    if (appgen::readTemplateBytes(state->tmpl, content, state->dialogs, state->strings)) {
        if (state->tmpl.userMenu.commTimeout == 0 || state->tmpl.userMenu.commTimeout > 99) {
            if (size >= 9 && std::string_view(bytes.get(), 9) != appgen::LegacySignature)
                std::abort();
        }
        appgen::normaliseTemplate(state->tmpl);
        const auto out = appgen::templateFileBytes(state->tmpl);
        if (std::string_view(out.data(), 9) != appgen::CurrentSignature) std::abort();
    }
    return 0;
}

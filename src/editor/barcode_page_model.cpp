/*
 * Keeps the barcode page's pending values apart from the template. show() loads them from the
 * stored settings, the choose, edit and toggle methods change them, and applyBarcodePage() writes
 * them back. m_checks runs parallel to BarcodePageChecks, so a position in one is the same check
 * box in the other.
 */
#include "editor/barcode_page_model.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "base/string_loader.h"
#include "editor/edit_number.h"
#include "template/defaults.h"

namespace appgen {

namespace {

int indexOrNone(unsigned value, std::size_t count) {
    return value < count ? static_cast<int>(value) : -1;
}

} // namespace

BarcodePageModel::BarcodePageModel(const ApplicationTemplate& tmpl, StringLoader& strings,
                                   const LanguageState& language)
    : m_language(&language) {
    // Both lists must be filled before show() runs, because it checks the stored values against
    // their sizes.
    for (const StringId id : ScanModeLabels)
        m_scanModes.emplace_back(strings.loadString(id, 3));
    for (const StringId id : ReadRedundancyLabels)
        m_redundancies.emplace_back(strings.loadString(id, 3));
    show(tmpl.barcode);
}

void BarcodePageModel::show(const BarcodeSettings& settings) {
    m_scanMode = indexOrNone(settings.scanMode(), m_scanModes.size());
    m_redundancy = indexOrNone(settings.readRedundancy(), m_redundancies.size());
    // Setting the edit runs its correction, so a stored 0 shows (and is applied) as 1.
    editTimeout(std::to_string(settings.readTimeout()));
    m_checks = readChecks(BarcodePageChecks, settings);
}

BarcodePageModel::View BarcodePageModel::view() const {
    View v{m_scanModes, m_scanMode, m_redundancies, m_redundancy, m_timeout, {}};
    for (std::size_t i = 0; i < BarcodePageChecks.size(); ++i) {
        const int control = BarcodePageChecks[i].control;
        // Captions are looked up in the current language on every call, while the two lists keep
        // the strings loaded at construction.
        v.checks.push_back({control,
                            std::string(labelText(BarcodePageLabels, control, *m_language)),
                            m_checks[i]});
    }
    return v;
}

void BarcodePageModel::chooseScanMode(int index) {
    // -1 is accepted as no selection; any other index outside the list leaves the old choice in
    // place.
    if (index >= -1 && index < static_cast<int>(m_scanModes.size())) m_scanMode = index;
}

void BarcodePageModel::chooseRedundancy(int index) {
    if (index >= -1 && index < static_cast<int>(m_redundancies.size())) m_redundancy = index;
}

std::string BarcodePageModel::editTimeout(std::string_view text) {
    const auto n = editNumber(text);
    // The range is tested before leading zeros, so "0" becomes "1", "0300" becomes "255" and "007"
    // becomes "7".
    if (!n || *n < 1)
        m_timeout = "1";
    else if (*n > 255)
        m_timeout = "255";
    else if (text.size() >= 2 && text[0] == '0')
        m_timeout = std::to_string(*n);
    else
        m_timeout = std::string(text);
    return m_timeout;
}

void BarcodePageModel::toggleCheck(int control) {
    for (std::size_t i = 0; i < BarcodePageChecks.size(); ++i)
        if (BarcodePageChecks[i].control == control) m_checks[i] = !m_checks[i];
}

void BarcodePageModel::reset(ApplicationTemplate& tmpl) {
    // The defaults must be in the template before show() reads it, which also discards all pending
    // changes.
    resetBarcodeSettings(tmpl);
    show(tmpl.barcode);
}

void BarcodePageModel::applyBarcodePage(ApplicationTemplate& tmpl) const {
    BarcodeSettings& settings = tmpl.barcode;
    // A stored value that has no list item shows as -1, and skipping it here keeps that value in
    // the template.
    if (m_scanMode >= 0) settings.setScanMode(static_cast<unsigned>(m_scanMode));
    if (m_redundancy >= 0) settings.setReadRedundancy(static_cast<unsigned>(m_redundancy));
    settings.setReadTimeout(editNumber(m_timeout).value_or(0) & 0xFFu);
    writeChecks(BarcodePageChecks, m_checks, settings);
    // This must follow writeChecks, since it reads the two flags just written: with Code 128 off
    // and GS1-128 on, the family is on.
    settings.setCode128Family(settings.code128() || settings.gs1128());
}

} // namespace appgen

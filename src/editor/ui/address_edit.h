// An IPv4 address as four octet edits with dots between them, framed as one edit, as the
// Settings page shows its addresses. Typing, pasting and the arrow keys move between the
// octets as in one edit.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include <QWidget>

namespace appgen {

class OctetEdit;

class AddressEdit : public QWidget {
  public:
    // `changed` runs after each edit of an octet by the user.
    AddressEdit(std::function<void()> changed, QWidget* parent);

    [[nodiscard]] std::array<std::uint8_t, 4> octets() const;
    // Names the address and its octets after the address's label: "Gateway, octet 2".
    void nameAfterLabel(const QWidget* label);
    // An octet being typed keeps its text while it means the shown value ("" means 0).
    void showOctets(const std::array<std::uint8_t, 4>& octets);

  protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // "a.b.c.d", or its last octets from the octet pasted into; anything else changes nothing.
    void pasteAddress(OctetEdit* at, const QString& text);

    std::function<void()> m_changed;
    std::array<OctetEdit*, 4> m_octets{};
};

} // namespace appgen

#pragma once

#include <QMenu>

namespace pf {

// A menu that shows every item's key as the key reads. Qt draws the key text it puts after an
// item's title as it draws the title, taking a lone "&" for the sign of a mnemonic: an item on
// the "&" key showed no key at all.
class Menu : public QMenu {
public:
    explicit Menu(QWidget* parent = nullptr) : QMenu(parent) {}
    explicit Menu(const QString& title, QWidget* parent = nullptr) : QMenu(title, parent) {}

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
};

} // namespace pf

#include "ui/controls/KRVFontNamePopUpButton.h"

#include <QAction>

KRVFontNamePopUpButton::KRVFontNamePopUpButton(QWidget* parent)
    : QComboBox(parent), m_cell(std::make_unique<KRVFontNamePopUpButtonCell>(this))
{
    m_cell->setMenuChangedHandler([this] { showCellMenu(); });
    showCellMenu();
}

KRVFontNamePopUpButton::~KRVFontNamePopUpButton()
{
    m_cell->setMenuChangedHandler({});
}

QString KRVFontNamePopUpButton::selectedFontName() const
{
    return currentData().toString();
}

void KRVFontNamePopUpButton::showCellMenu()
{
    const QString chosen = selectedFontName();
    clear();
    if (QMenu* menu = m_cell->menu()) {
        for (const QAction* item : menu->actions())
            addItem(item->icon(), item->text(), item->data());
    }
    const int again = findData(chosen);
    if (again >= 0)
        setCurrentIndex(again);
}

#include "ui/controls/KRVStylePopUpButton.h"

#include "annotations/KRVDimension.h"
#include "app/KRVDocument.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVStyleManager.h"

KRVStylePopUpButton::KRVStylePopUpButton(QWidget* parent) : KRVItemPopUpButton(Kind::Style, parent)
{
    menuDidChange(false);
}

void KRVStylePopUpButton::menuDidChange(bool fromItemsNotification)
{
    const auto owner = document();
    const auto general = owner ? owner->generalManager() : nullptr;
    const auto styles = general ? general->styleManager() : nullptr;
    if (!styles)
        return;
    if (!fromItemsNotification) {
        const long index = styles->currentIndex();
        setCurrentIndex(index >= 0 && index < count() ? int(index) : -1);
        return;
    }
    const auto current = styles->currentDimensionWithStyle();
    if (styles->styles().empty() || !current)
        return;
    const int index = findText(current->styleName(), Qt::MatchExactly);
    if (index >= 0)
        setCurrentIndex(index);
}

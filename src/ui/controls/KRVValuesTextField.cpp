/*
 * Turns wheel steps over the focused field into choices from a list of presets. A first step opens
 * the list and later ones move its highlight; after each, the highlighted string is written to the
 * field and editing is ended. A single-shot timer, restarted by each step, closes the list through
 * the menu, which calls back to clear the showing flag.
 */
#include "ui/controls/KRVValuesTextField.h"

#include "app/KRVDocument.h"
#include "app/KRVDocumentController.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVValuesInAdvanceManager.h"

#include <QPalette>
#include <QWheelEvent>

KRVValuesTextField::KRVValuesTextField(QWidget* parent)
    : KRVRealTextField(parent), m_menu(std::make_unique<KRVValuesMenu>(*this))
{
    QPalette colours = palette();
    colours.setColor(QPalette::Base, QColor::fromRgbF(0.89f, 0.9f, 0.97f));
    setPalette(colours);
    m_closeTimer.setSingleShot(true);
    m_closeTimer.setInterval(popUpWindowCloseDelayMs);
    connect(&m_closeTimer, &QTimer::timeout, this, [this] { m_menu->closePopUpWindow(*this); });
}

// Members go in reverse order of declaration, so the timer is gone before the menu its timeout
// uses.
KRVValuesTextField::~KRVValuesTextField() = default;

bool KRVValuesTextField::chooseString(const QString& string)
{
    // Searches only the field's own string list, by exact, case-sensitive match; presets from the
    // document are not consulted.
    if (!m_stringList.contains(string))
        return false;
    setText(string);
    return true;
}

std::shared_ptr<KRVValuesInAdvanceManager> KRVValuesTextField::currentValuesInAdvanceManager()
{
    const std::shared_ptr<KRVDocument> document = KRVApplicationCurrentDocument();
    const std::shared_ptr<KRVGeneralManager> general =
        document ? document->generalManager() : nullptr;
    return general ? general->valuesInAdvanceManager() : nullptr;
}

bool KRVValuesTextField::skipsNumberChecks() const
{
    // Types 3 and 4, and an unset type of -1, leave the decision to the base class.
    return KRVRealTextField::skipsNumberChecks() || (m_valuesType >= 0 && m_valuesType <= 2);
}

void KRVValuesTextField::wheelEvent(QWheelEvent* event)
{
    // Only the field being edited takes wheel steps; otherwise they scroll what holds it.
    if (!hasFocus()) {
        KRVRealTextField::wheelEvent(event);
        return;
    }
    acceptScrollEvent(event->angleDelta().y());
    // Accepting stops the event from also scrolling the parent widget.
    event->accept();
}

void KRVValuesTextField::acceptScrollEvent(double verticalDelta)
{
    if (verticalDelta == 0)
        return;
    // Only the sign counts, so a large delta still moves one row.
    const long step = verticalDelta > 0 ? 1 : -1;
    if (!m_isShowingMenu) {
        showPopUpWindow();
        // Showing has already selected the current text's row, so the first step moves on from
        // there: from row 1, a positive delta gives row 2.
        m_menu->setSelectedIndex(m_menu->selectedIndex() + step);
        setPopUpWindowCloseAfterDelay();
        m_isShowingMenu = true;
    } else {
        m_menu->setSelectedIndex(m_menu->selectedIndex() + step);
        cancelPopUpWindowClose();
        setPopUpWindowCloseAfterDelay();
    }
    // With no list open there is no string, and the text stays as it is.
    if (const std::optional<QString> chosen = m_menu->selectedString()) {
        setText(*chosen);
        textShouldEndEditing();
    }
}

void KRVValuesTextField::showPopUpWindow()
{
    QVariantList list;
    // The field's own strings win over the document's presets; with neither, the list stays empty
    // and no window opens.
    if (!m_stringList.isEmpty()) {
        for (const QString& entry : m_stringList)
            list.append(entry);
    } else if (const std::shared_ptr<KRVValuesInAdvanceManager> presets =
                   currentValuesInAdvanceManager()) {
        list = presets->arrayForValuesType(m_valuesType);
    }
    m_menu->showPopUpWindowWithList(list, m_originString);
}

void KRVValuesTextField::setPopUpWindowCloseAfterDelay()
{
    // Starting a running QTimer begins its full interval again.
    m_closeTimer.start();
}

void KRVValuesTextField::cancelPopUpWindowClose()
{
    m_closeTimer.stop();
}

void KRVValuesTextField::afterPopUpWindowClose()
{
    m_isShowingMenu = false;
}

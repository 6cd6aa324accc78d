#include "view/KRVDrawWindowController.h"

#include "geometry/KRVTolerances.h"
#include "platform/NotificationCenter.h"
#include "platform/PropertyListValues.h"
#include "resources/KRVArchiveValues.h"
#include "view/KRVDocumentToolbar.h"
#include "view/KRVTabViewItem.h"

namespace {

constexpr qsizetype windowStateLength = 5;

} // namespace

KRVDrawWindowController::KRVDrawWindowController() = default;

KRVDrawWindowController::~KRVDrawWindowController() = default;

KRVDrawingView* KRVDrawWindowController::currentView() const
{
    const std::shared_ptr<KRVTabViewItem> item = currentTabViewItem();
    return item ? item->graphicView() : nullptr;
}

QVariantList KRVDrawWindowController::arrayOfArchiveDrawWindowController() const
{
    const std::shared_ptr<KRVTabViewItem> item = currentTabViewItem();
    const long index = item ? m_sectionTabView.indexOfTabViewItem(item.get()) : KRVNotFound;
    return {QVariant(qint64(index == KRVNotFound ? 0 : index)),
            QVariant(qint64(m_currentStrokeColorIndex)), QVariant(qint64(m_selectedSnapMask)),
            QVariant(m_isActualLineWidth), QVariant(m_shouldAntialias)};
}

bool KRVDrawWindowController::checkWindowState(const QVariant& state, QString& error)
{
    const QVariantList elements = pf::plistArray(state);
    if (!KRVArchiveIsArray(state) || elements.size() < windowStateLength ||
        !std::all_of(elements.cbegin(), elements.cbegin() + windowStateLength,
                     [](const QVariant& element) { return KRVArchiveIsInteger(element); })) {
        error = QStringLiteral("The window state is not an array of five numbers.");
        return false;
    }
    const qint64 strokeColorIndex = KRVArchiveIntegerValue(elements[1]);
    const qint64 snapMask = KRVArchiveIntegerValue(elements[2]);
    if (strokeColorIndex < 0 || snapMask < 0) {
        error = QStringLiteral("The window state holds a negative colour mode or snap mask.");
        return false;
    }
    return true;
}

bool KRVDrawWindowController::setUpDrawWindowControllerWithArray(const QVariant& state,
                                                                 QString& error)
{
    if (!checkWindowState(state, error))
        return false;
    const QVariantList elements = pf::plistArray(state);
    const qint64 strokeColorIndex = KRVArchiveIntegerValue(elements[1]);
    const qint64 snapMask = KRVArchiveIntegerValue(elements[2]);
    m_sectionTabView.selectTabViewItemAtIndex(long(KRVArchiveIntegerValue(elements[0])));
    setCurrentStrokeColorIndex(static_cast<unsigned long>(strokeColorIndex));
    setSelectedSnapMask(static_cast<quint64>(snapMask));
    setIsActualLineWidth(KRVArchiveBoolValue(elements[3]));
    setShouldAntialias(KRVArchiveBoolValue(elements[4]));
    return true;
}

void KRVDrawWindowController::setIsActualLineWidth(bool on)
{
    m_isActualLineWidth = on;
    if (m_toolbar)
        m_toolbar->windowSettingsDidChange();
}

void KRVDrawWindowController::setShouldAntialias(bool on)
{
    m_shouldAntialias = on;
    if (m_toolbar)
        m_toolbar->windowSettingsDidChange();
}

void KRVDrawWindowController::setCurrentStrokeColorIndex(unsigned long mode)
{
    if (mode == m_currentStrokeColorIndex)
        return;
    m_currentStrokeColorIndex = mode;
    if (m_toolbar)
        m_toolbar->windowSettingsDidChange();
    refreshCurrentGraphicView();
}

void KRVDrawWindowController::setSelectedSnapMask(quint64 mask)
{
    m_selectedSnapMask = mask;
    if (m_toolbar)
        m_toolbar->windowSettingsDidChange();
}

KRVDocumentToolbar* KRVDrawWindowController::documentToolbar() const
{
    return m_toolbar;
}

void KRVDrawWindowController::setDocumentToolbar(KRVDocumentToolbar* toolbar)
{
    m_toolbar = toolbar;
}

void KRVDrawWindowController::disableAntiAndLineWidthButton()
{
    if (m_toolbar)
        m_toolbar->setAntiAndLineWidthButtonsEnabled(false);
}

void KRVDrawWindowController::enableAntiAndLineWidthButton()
{
    if (m_toolbar)
        m_toolbar->setAntiAndLineWidthButtonsEnabled(true);
}

void KRVDrawWindowController::refreshCurrentGraphicView() const
{
    if (const std::shared_ptr<KRVTabViewItem> item = currentTabViewItem())
        item->refreshGraphicView();
}

void KRVDrawWindowController::postCurrentViewDidChange()
{
    pf::NotificationCenter::defaultCenter().post(KRVCurrentViewDidChangeNotification, this);
}

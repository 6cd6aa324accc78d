#include "view/KRVDrawWindowController.h"

#include "geometry/KRVTolerances.h"
#include "platform/PropertyListValues.h"
#include "resources/KRVArchiveValues.h"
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
    m_currentStrokeColorIndex = static_cast<unsigned long>(strokeColorIndex);
    m_selectedSnapMask = static_cast<quint64>(snapMask);
    m_isActualLineWidth = KRVArchiveBoolValue(elements[3]);
    m_shouldAntialias = KRVArchiveBoolValue(elements[4]);
    return true;
}

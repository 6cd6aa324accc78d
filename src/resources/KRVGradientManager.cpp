/*
 * Keeps an ordered list of shared gradients together with one current position, and converts both
 * to and from a plain nested list held in the user defaults. Loading runs from the defaults
 * through setUpGradientManagerFromPlistName into setUpGradientManagerFromArray, which has
 * KRVGradient rebuild the entries; saving goes the other way through arrayOfArchiveManager. The
 * registered default has the same three-element shape, so the same reader takes it. The current
 * gradient is known only by its position, so the methods that insert, remove or move an entry
 * correct that number along with the list.
 */
#include "resources/KRVGradientManager.h"

#include "app/KRVDocument.h"
#include "curves/KRVModelEnvironment.h"
#include "geometry/KRVTolerances.h"
#include "platform/PropertyListValues.h"
#include "platform/UserDefaults.h"
#include "resources/KRVArchiveValues.h"
#include "resources/KRVGradient.h"

namespace {

// Loading and saving both use this key; they must stay the same for a saved list to be found
// again.
const QString gradientsDefaultsKey = QStringLiteral("gradients");

} // namespace

KRVGradientManager::KRVGradientManager() = default;

KRVGradientManager::~KRVGradientManager() = default;

// Stop locations are float numbers, the other numbers int numbers, as the list's stored form
// has always been registered.
QVariantList KRVGradientManager::registeredDefaultGradients()
{
    // The stops carry no third element, so KRVGradientValue's array reader leaves their ratio at
    // 0.5.
    const QVariantList stops{
        QVariant(QVariantList{QStringLiteral("( 0.00, 0.00, 0.00, 1.00 )"), 0.0f}),
        QVariant(QVariantList{QStringLiteral("( 1.00, 1.00, 1.00, 1.00 )"), 1.0f}),
    };
    const QString origin = QStringLiteral("{0, 0}");
    // The elements have no keys: position alone tells what a value is, so none may be left out or
    // reordered.
    const QVariantList gradient{
        QVariant(stops),
        qint64(0),                  // type
        qint64(0),                  // linear angle
        qint64(1),                  // alpha
        origin,                     // radial centre
        KRVArchiveNotFoundMarker(), // pattern image: none
        qint64(1),                  // pattern scale
        qint64(0),                  // pattern rotation
        qint64(1),                  // pattern alpha
        false,                      // pattern overlapped
        false,                      // detail
        origin,                     // start point
        origin,                     // end point
        qint64(0),                  // start radius
        qint64(0),                  // end radius
        qint64(0),                  // option
    };
    // The explicit QVariant around the gradient keeps it one nested element; without it the braces
    // could be taken as a copy of the gradient's own list, losing a level.
    return {className(), QVariant(QVariantList{QVariant(gradient)}), qint64(0)};
}

std::shared_ptr<KRVGeneralManager> KRVGradientManager::general() const
{
    // Looked up on each call, so the answer follows a change of the current document.
    const std::shared_ptr<KRVDocument> document = KRVModelEnvironment::shared().currentDocument();
    return document ? document->generalManager() : nullptr;
}

void KRVGradientManager::addGradient(std::shared_ptr<KRVGradient> gradient)
{
    if (gradient)
        m_items.append(std::move(gradient));
}

void KRVGradientManager::insertGradient(std::shared_ptr<KRVGradient> gradient, long index)
{
    // An index equal to the count is accepted and appends.
    if (!gradient || index < 0 || index > long(m_items.size()))
        return;
    m_items.insert(index, std::move(gradient));
    // With gradient 2 current, inserting at 1 makes the index 3, while inserting at 3 leaves it at
    // 2.
    if (m_currentIndex >= index)
        ++m_currentIndex;
}

void KRVGradientManager::removeGradientAtIndex(long index)
{
    if (index < 0 || index >= long(m_items.size()))
        return;
    m_items.removeAt(index);
    // With gradient 2 current, removing 0 or 2 gives 1, and removing 3 changes nothing.
    if (m_currentIndex >= index)
        --m_currentIndex;
}

void KRVGradientManager::moveGradientAtIndex(long from, long to)
{
    const long last = long(m_items.size()) - 1;
    if (from < 0 || to < 0 || from > last || to > last || from == to)
        return;
    // The gradient is taken out first, so "to" is its position in the finished list.
    std::shared_ptr<KRVGradient> gradient = m_items.takeAt(from);
    m_items.insert(to, std::move(gradient));
    // Only positions between the two ends shift. Moving 1 to 3 turns a current index of 2 into 1;
    // moving 3 to 1 turns 1 into 2.
    if (m_currentIndex == from)
        m_currentIndex = to;
    else if (from < to && m_currentIndex > from && m_currentIndex <= to)
        --m_currentIndex;
    else if (to < from && m_currentIndex >= to && m_currentIndex < from)
        ++m_currentIndex;
}

void KRVGradientManager::setCurrentIndex(long index)
{
    if (index >= -1 && index < long(m_items.size()))
        m_currentIndex = index;
}

const std::shared_ptr<KRVGradient>& KRVGradientManager::gradientAtIndex(long index) const
{
    // Q_ASSERT does nothing in builds with QT_NO_DEBUG, so the caller has to check the range. The
    // reference returned points into the list and must not be kept across a change of it.
    Q_ASSERT(index >= 0 && index < long(m_items.size()));
    return m_items.at(index);
}

long KRVGradientManager::indexOfGradient(const std::shared_ptr<KRVGradient>& gradient) const
{
    const qsizetype index = m_items.indexOf(gradient);
    return index < 0 ? KRVNotFound : long(index);
}

std::shared_ptr<KRVGradient> KRVGradientManager::gradientFromName(const QString& name) const
{
    for (const std::shared_ptr<KRVGradient>& gradient : m_items) {
        if (gradient->svgName() == name)
            return gradient;
    }
    return nullptr;
}

void KRVGradientManager::setUpGradientManagerFromPlistName(const QString&,
                                                           pf::UserDefaults& defaults)
{
    const QVariant stored = defaults.objectForKey(gradientsDefaultsKey);
    // The array reader appends, so a second call on the same manager adds the stored gradients
    // again.
    if (KRVArchiveIsArray(stored))
        setUpGradientManagerFromArray(pf::plistArray(stored));
}

void KRVGradientManager::recordGradientManagerToPlistName(const QString&,
                                                          pf::UserDefaults& defaults) const
{
    defaults.setObject(QVariant(arrayOfArchiveManager()), gradientsDefaultsKey);
}

QVariantList KRVGradientManager::arrayOfArchiveManager() const
{
    QVariantList gradients;
    for (const std::shared_ptr<KRVGradient>& gradient : m_items)
        gradients.append(QVariant(gradient->arrayOfArchiveGradient()));
    return {className(), QVariant(gradients), KRVArchiveCharNumber(m_currentIndex)};
}

void KRVGradientManager::setUpGradientManagerFromArray(const QVariantList& array)
{
    // A list that is not there (or no list at all) reads nothing.
    if (array.size() < 2 || !KRVArchiveIsArray(array.at(1)))
        return;
    for (const QVariant& element : pf::plistArray(array.at(1))) {
        if (KRVArchiveIsArray(element))
            addGradient(KRVGradient::unArchiveGradientFromArray(pf::plistArray(element), this));
    }
    // The index is not offset by gradients held before the call, so it is meant for a list that
    // started empty. A missing element gives an invalid QVariant here, not an access past the end.
    m_currentIndex = KRVArchiveCharValue(array.value(2));
}

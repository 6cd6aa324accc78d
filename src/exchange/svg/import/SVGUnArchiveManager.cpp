/*
 * Keeps what one SVG read looks up again: elements by id, and the document's line width and dash
 * items picked for the file's texts. A picked item is remembered under the exact text, so a caller
 * can fetch it later with the same string. New items enter the document at once, while their undo
 * may wait in m_deferredRegistrations until registerDeferredItemAdditions runs. Whether the
 * document had widths of its own has to be noted before the read adds one, as the later choices
 * rest on it.
 */
#include "exchange/svg/import/SVGUnArchiveManager.h"

#include "exchange/svg/SVGText.h"
#include "exchange/svg/import/SVGParse.h"
#include "platform/UndoManager.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVLineWidthManager.h"

#include <cmath>

namespace {

// Lengths read from a file and lengths stored by the document (in single precision) are the
// same length within this many points or millimetres.
constexpr double sameLengthTolerance = 1e-6;

// The tolerance is fixed for lengths up to 1 and grows with a above that: 0.25 allows a difference
// of 0.000001, 200 allows 0.0002. A fixed one would be too tight for the single-precision rounding
// of large lengths.
bool isSameLength(double a, double b)
{
    return std::abs(a - b) <= sameLengthTolerance * std::max(1.0, std::abs(a));
}

// Additions of items the read makes are undone by removing the very item, and redone by
// putting it back at the end, each registering the other. An addition made while the shapes
// are built, with registration off, is registered later (deferred), when registration is
// back on: the items belong to the user action that adds the shapes.
struct ItemAddition {
    // Appends the item, then registers an undo whose action registers the redo, which calls add
    // again, so the two can alternate. The lambdas hold the item by shared pointer, so it outlives
    // its removal and the very same object comes back.
    template <class Manager, class Item>
    static void add(const std::shared_ptr<Manager>& manager, const std::shared_ptr<Item>& item,
                    pf::UndoManager* undo, void (Manager::*append)(std::shared_ptr<Item>),
                    long (Manager::*indexOf)(const Item*) const, void (Manager::*removeAt)(long),
                    std::vector<std::function<void()>>* deferred)
    {
        (manager.get()->*append)(item);
        if (!undo)
            return;
        const auto registerRemoval = [manager, item, undo, append, indexOf, removeAt] {
            undo->registerUndo(manager, [item, undo, append, indexOf, removeAt](Manager& m) {
                // Looked up when the undo runs, as the index may have shifted since the addition.
                // An item already gone is left alone, and no redo is registered for it.
                const long index = (m.*indexOf)(item.get());
                if (index == KRVNotFound)
                    return;
                (m.*removeAt)(index);
                // The redo passes no queue, so the undo that follows it is registered straight
                // away.
                undo->registerUndo(m, [item, undo, append, indexOf, removeAt](Manager& again) {
                    add(std::static_pointer_cast<Manager>(again.shared_from_this()), item, undo,
                        append, indexOf, removeAt, nullptr);
                });
            });
        };
        if (deferred && !undo->isUndoRegistrationEnabled())
            deferred->push_back(registerRemoval);
        else
            registerRemoval();
    }
};

} // namespace

SVGUnArchiveManager::SVGUnArchiveManager() = default;

SVGUnArchiveManager::~SVGUnArchiveManager() = default;

QString SVGUnArchiveManager::managerClassName() const
{
    return KRVGeneralManager::svgUnArchiveManagerKey();
}

void SVGUnArchiveManager::setSvgGradient(SVGParse* element, const QString& key)
{
    if (element)
        m_gradientDic.insert(key, element);
}

void SVGUnArchiveManager::setFilter(SVGParse* element, const QString& key)
{
    if (element)
        m_filterDic.insert(key, element);
}

void SVGUnArchiveManager::setGraphic(SVGParse* element, const QString& key)
{
    if (element)
        m_graphicDic.insert(key, element);
}

void SVGUnArchiveManager::setMarker(SVGParse* element, const QString& key)
{
    if (element)
        m_markerDic.insert(key, element);
}

KRVFill SVGUnArchiveManager::gradientInShape(KRVShape& shape, const SVGParse_graphic& element,
                                             const QString& key, KRVGeneralManager& general)
{
    SVGParse* server = m_gradientDic.value(key);
    return server ? server->paintServerFillInShape(shape, element, general) : KRVFill();
}

std::shared_ptr<KRVLineWidthItem> SVGUnArchiveManager::addStrokeWidth(const QString& text,
                                                                      KRVGeneralManager& general)
{
    // The key is the text as given, untrimmed, because lineWidthItemWithKey is asked with that
    // same text.
    if (const auto known = m_lineWidthDic.constFind(text); known != m_lineWidthDic.constEnd())
        return *known;
    const std::shared_ptr<KRVLineWidthManager> widths = general.lineWidthManager();
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    // A text that starts with no number is not remembered; a later lookup by key gives null as
    // well.
    if (!widths || !svgScanNumber(trimmed, end))
        return nullptr;
    const double widthMm = svgValue(trimmed) * SVGParse_value::millimetresPerPoint;
    // Has to come before any addition. Looked at afterwards, a document that began empty would
    // seem to have widths, and the file's second width would snap to the item made for its first.
    noteWidthsAtStart(*widths);
    // A choice already made through setAddsLineWidths stands, even when the document lists widths.
    if (!m_addsLineWidths)
        m_addsLineWidths = *m_startedWithoutWidths;

    std::shared_ptr<KRVLineWidthItem> chosen;
    if (*m_addsLineWidths) {
        // Different texts can mean one width, such as "1" and "1.0", and then share an item.
        for (const auto& item : widths->items()) {
            if (item && isSameLength(item->lineWidth(), widthMm)) {
                chosen = item;
                break;
            }
        }
        if (!chosen) {
            chosen = std::make_shared<KRVLineWidthItem>();
            chosen->setLineWidth(widthMm);
            chosen->setManager(widths);
            ItemAddition::add(
                widths, chosen, general.undoManager(), &KRVLineWidthManager::addLineWidthItem,
                &KRVLineWidthManager::indexOfLineWidthItem,
                &KRVLineWidthManager::removeLineWidthItemAtIndex, &m_deferredRegistrations);
            chosen->setLineWidthCode(widths->sxfCodeOfLineWidthItem(chosen.get()));
        }
    } else {
        double nearest = 0;
        for (const auto& item : widths->items()) {
            if (!item)
                continue;
            const double distance = std::abs(item->lineWidth() - widthMm);
            // The strict comparison keeps the earlier item on a tie: with items of 0.25 and 0.75,
            // a width of 0.5 takes the 0.25 when it comes first. The initial value of nearest is
            // never compared, as the first item is taken unconditionally.
            if (!chosen || distance < nearest) {
                chosen = item;
                nearest = distance;
            }
        }
    }
    m_lineWidthDic.insert(text, chosen);
    return chosen;
}

// Only the first call has an effect, whichever of addStrokeWidth and lineWidthItemOfNoWidth makes
// it; items added later do not change the answer.
void SVGUnArchiveManager::noteWidthsAtStart(const KRVLineWidthManager& widths)
{
    if (!m_startedWithoutWidths)
        m_startedWithoutWidths = widths.items().empty();
}

std::shared_ptr<KRVLineWidthItem>
SVGUnArchiveManager::lineWidthItemOfNoWidth(KRVGeneralManager& general)
{
    const std::shared_ptr<KRVLineWidthManager> widths = general.lineWidthManager();
    if (!widths)
        return nullptr;
    noteWidthsAtStart(*widths);
    // Items the read adds go after the document's own, so the first item is still the
    // document's, unless the document had none.
    if (*m_startedWithoutWidths)
        return nullptr;
    return widths->lineWidthItemAtIndex(0);
}

std::optional<QList<double>> SVGUnArchiveManager::dashArrayFromString(QStringView text) const
{
    QList<double> lengths;
    for (const QString& piece : stringsWithGeneral(text)) {
        qsizetype end = 0;
        // One unreadable or negative piece voids the whole list, not just itself.
        if (!svgScanNumber(piece, end))
            return std::nullopt;
        const double length = svgValue(piece);
        if (length < 0)
            return std::nullopt;
        // Pieces past the limit are still checked above but not stored, so a negative length there
        // voids the list too.
        if (lengths.size() < KRVDashItem::lengthCount)
            lengths.append(length);
    }
    // Also false for an empty list, so no caller receives a list without a positive length.
    const bool drawsGaps =
        std::any_of(lengths.cbegin(), lengths.cend(), [](double length) { return length > 0; });
    if (!drawsGaps)
        return std::nullopt;
    return lengths;
}

std::shared_ptr<KRVDashItem> SVGUnArchiveManager::addDashArray(const QString& text,
                                                               KRVGeneralManager& general)
{
    // Tested by presence, not by value, since null can be the remembered answer for a solid line.
    if (const auto known = m_dashDic.constFind(text); known != m_dashDic.constEnd())
        return *known;
    const std::shared_ptr<KRVDashManager> dashes = general.dashManager();
    if (!dashes)
        return nullptr;
    const std::optional<QList<double>> lengths =
        text.trimmed() == QLatin1StringView("none") ? std::nullopt : dashArrayFromString(text);

    std::shared_ptr<KRVDashItem> chosen;
    for (const auto& item : dashes->items()) {
        if (!item)
            continue;
        // A solid line counts as zero lengths, so the comparison below has nothing to compare and
        // the first item with no segments matches. For "4 2" only items of exactly two segments
        // are compared; one with 4, 2, 1 is passed over.
        const long count = lengths ? long(lengths->size()) : 0;
        if (item->segment() != count)
            continue;
        bool same = true;
        for (long i = 0; i < count && same; ++i)
            same = isSameLength(item->dashLength(int(i)), lengths->at(i));
        if (same) {
            chosen = item;
            break;
        }
    }
    if (!chosen && lengths) {
        chosen = std::make_shared<KRVDashItem>();
        // Every slot is written, the unused ones with 0: "4 2" stores 4, 2 and then zeros, and the
        // segment count of 2 tells how many are meant.
        for (int i = 0; i < KRVDashItem::lengthCount; ++i)
            chosen->setDashLength(i, i < lengths->size() ? lengths->at(i) : 0);
        chosen->setSegment(lengths->size());
        chosen->setPhase(0);
        chosen->setManager(dashes);
        ItemAddition::add(dashes, chosen, general.undoManager(), &KRVDashManager::addDashItem,
                          &KRVDashManager::indexOfDashItem, &KRVDashManager::removeDashItemAtIndex,
                          &m_deferredRegistrations);
        chosen->setDashCode(dashes->sxfCodeOfDashItem(chosen.get()));
    }
    // A solid line for which the document has no item is stored as null, so the search is not
    // repeated.
    m_dashDic.insert(text, chosen);
    return chosen;
}

// The queue is swapped out first, so each registration runs once and a second call finds nothing.
// The queued functions do not look at the registration state again, so undo registration has to be
// back on by now.
void SVGUnArchiveManager::registerDeferredItemAdditions()
{
    std::vector<std::function<void()>> pending;
    pending.swap(m_deferredRegistrations);
    for (const std::function<void()>& registration : pending)
        registration();
}

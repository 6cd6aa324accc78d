#include "resources/KRVLineWidthItem.h"

#include "geometry/KRVSinglePrecision.h"
#include "platform/BezierPath.h"
#include "platform/GraphicsContext.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/NotificationCenter.h"
#include "platform/UndoManager.h"
#include "resources/KRVArchiveValues.h"
#include "resources/KRVKeyedValues.h"
#include "resources/KRVLineUnits.h"
#include "resources/KRVLineWidthManager.h"
#include "resources/KRVResourceMenu.h"

KRVLineWidthItem::KRVLineWidthItem() = default;

KRVLineWidthItem::KRVLineWidthItem(const KRVLineWidthItem& other)
    : KRVScriptingObject(other), m_manager(other.m_manager), m_referColor(other.m_referColor),
      m_lineWidth(other.m_lineWidth), m_lineWidthCode(other.m_lineWidthCode)
{
}

KRVLineWidthItem::~KRVLineWidthItem() = default;

std::shared_ptr<KRVLineWidthItem> KRVLineWidthItem::copy() const
{
    const pf::UndoRegistrationPause pause(manager() ? manager()->undoManager() : nullptr);
    return std::shared_ptr<KRVLineWidthItem>(new KRVLineWidthItem(*this));
}

QString KRVLineWidthItem::referColorValue() const
{
    return m_referColor.colorString();
}

void KRVLineWidthItem::setReferColorValue(const QString& text)
{
    setReferColor(pf::Color::colorFromString(text));
}

double KRVLineWidthItem::lineWidthOfPoint() const
{
    return m_lineWidth * KRVPointsPerMillimetre;
}

QStringList KRVLineWidthItem::keysForStoreProperties()
{
    return {QStringLiteral("referColorValue"), QStringLiteral("lineWidth"),
            QStringLiteral("lineWidthCode")};
}

QStringList KRVLineWidthItem::keysForCreateMenuProperties()
{
    return {QStringLiteral("referColor"), QStringLiteral("lineWidth")};
}

QImage KRVLineWidthItem::itemImage() const
{
    QImage image = KRVNewResourceMenuImage(QSizeF(50, 12));
    pf::GraphicsContext::Scope scope(image);
    // The left 12 points hold the swatch inset by 2, the rest the line inset by 6 sideways.
    pf::BezierPath line;
    line.moveToPoint(QPointF(18, 6));
    line.lineToPoint(QPointF(44, 6));
    line.setLineWidth(lineWidthOfPoint());
    line.stroke();
    m_referColor.set();
    pf::BezierPath::bezierPathWithRect(QRectF(2, 2, 8, 8)).fill();
    return image;
}

void KRVLineWidthItem::refreshView() const
{
    pf::NotificationCenter::defaultCenter().post(QStringLiteral("requestRefreshView"),
                                                 pf::ObjectId(this));
}

QVariantList KRVLineWidthItem::arrayOfArchiveLineWidthItem() const
{
    return {referColorValue(), QVariant(static_cast<float>(m_lineWidth)),
            KRVArchiveCharNumber(m_lineWidthCode)};
}

std::shared_ptr<KRVLineWidthItem> KRVLineWidthItem::unArchiveLineWidthItemFromArray(
    const QVariant& entry, const std::shared_ptr<KRVLineWidthManager>& manager, QString& error)
{
    if (!KRVArchiveIsArray(entry)) {
        error = QStringLiteral("a line width item is not an array");
        return nullptr;
    }
    const QVariantList array = entry.toList();
    if (array.size() < 3) {
        error = QStringLiteral("a line width item has %1 of its 3 elements").arg(array.size());
        return nullptr;
    }
    if (!KRVArchiveIsString(array[0])) {
        error = QStringLiteral("the colour of a line width item is not text");
        return nullptr;
    }
    auto item = std::make_shared<KRVLineWidthItem>();
    item->setManager(manager);
    item->setReferColorValue(array[0].toString());
    item->setLineWidth(KRVWidenedFloat(KRVArchiveFloatValue(array[1])));
    item->setLineWidthCode(KRVArchiveCharValue(array[2]));
    return item;
}

const pf::PropertyTable& KRVLineWidthItem::staticPropertyTable()
{
    static const pf::PropertyTable table =
        withScriptingProperties(
            pf::PropertyTableOf<KRVLineWidthItem>(KRVScriptingObject::staticPropertyTable()))
            .property("manager", &KRVLineWidthItem::manager, &KRVLineWidthItem::setManager)
            .property("referColor", &KRVLineWidthItem::referColor, &KRVLineWidthItem::setReferColor)
            .property("referColorValue", &KRVLineWidthItem::referColorValue,
                      &KRVLineWidthItem::setReferColorValue)
            .property("lineWidth", &KRVLineWidthItem::lineWidth, &KRVLineWidthItem::setLineWidth)
            .property("lineWidthCode", &KRVLineWidthItem::lineWidthCode,
                      &KRVLineWidthItem::setLineWidthCode)
            .readOnly("lineWidthOfPoint", &KRVLineWidthItem::lineWidthOfPoint);
    return table;
}

QString KRVLineWidthItem::classNameForCoder() const
{
    return QStringLiteral("KRVLineWidthItem");
}

QStringList KRVLineWidthItem::classHierarchyForCoder() const
{
    return {classNameForCoder(), QStringLiteral("KRVScriptingObject"), QStringLiteral("NSObject")};
}

void KRVLineWidthItem::encodeWithCoder(pf::KeyedArchiver& coder) const
{
    coder.encodeConditionalObject(manager(), QStringLiteral("lineWidthItem_manager"));
    coder.encodeObject(QVariant::fromValue(m_referColor), QStringLiteral("lineWidthItem_color"));
    coder.encodeFloat(static_cast<float>(m_lineWidth), QStringLiteral("lineWidthItem_lineWidth"));
    coder.encodeInt32(static_cast<qint32>(m_lineWidthCode), QStringLiteral("lineWidth_code"));
}

// Every field comes from the archive: what it lacks reads as 0 (the colour as black).
void KRVLineWidthItem::initWithCoder(pf::KeyedUnarchiver& coder)
{
    m_manager =
        coder.decodeObjectOfClass<KRVLineWidthManager>(QStringLiteral("lineWidthItem_manager"));
    m_referColor = KRVDecodeColor(coder, QStringLiteral("lineWidthItem_color"),
                                  QStringLiteral("the colour of a line width"))
                       .value_or(pf::Color::blackColor());
    m_lineWidth = KRVWidenedFloat(coder.decodeFloat(QStringLiteral("lineWidthItem_lineWidth")));
    m_lineWidthCode = coder.decodeInt32(QStringLiteral("lineWidth_code"));
}

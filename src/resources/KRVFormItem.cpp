/*
 * Holds a paper form's values and works out the rectangles of the paper and of the printed pages.
 * A size or page-count setter passes its value to storeChange, which writes it and counts a
 * document change only when it differs; the setter then clears what depended on it, through
 * paperDidChange or clearCachePrintRect. Both rectangles are computed when first asked for and
 * kept until cleared. The values travel in two archive forms: an array read back through the
 * setters, and a keyed archive read straight into the fields, which therefore has to clear the
 * caches itself.
 */
#include "resources/KRVFormItem.h"

#include "app/KRVDocument.h"
#include "geometry/KRVRectGeometry.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/PrintInfo.h"
#include "platform/UndoManager.h"
#include "resources/KRVArchiveValues.h"
#include "resources/KRVGeneralManager.h"

#include <cmath>

namespace {

// Display points of the sheet's centre, where sections place their origin.
constexpr NSPoint sheetCentre{16384.0, 16384.0};
// 72 points to the inch over 25.4 millimetres to the inch.
constexpr double pointsPerMillimetre = 2.83464566929132;

// Millimetres, before any orientation: paperSizeFromType decides which side is the width.
struct ASize {
    double shortSide;
    double longSide;
};

ASize aSize(int type)
{
    switch (type) {
    case 1:
        return {594, 841};
    case 2:
        return {420, 594};
    case 3:
        return {297, 420};
    case 4:
        return {210, 297};
    default:
        // A0, and also each number without a case above. The user size 9 would land here too, so
        // paperSizeFromType deals with it before calling.
        return {841, 1189};
    }
}

} // namespace

KRVFormItem::KRVFormItem()
{
    // The callback holds a bare this, so the observation must not outlive the form; its token is a
    // member for that reason. A form made by copy runs this constructor too and so observes for
    // itself.
    m_printInfoObserver = pf::NotificationCenter::defaultCenter().observe(
        KRVPrintInfoDidChangeNotification, nullptr,
        [this](const pf::Notification&) { receivePrintInfoDidChange(); });
}

KRVFormItem::~KRVFormItem() = default;

// The same seven values, in the same order, as arrayOfArchiveFormItem. printOrder is a property as
// well but is in neither key list.
QStringList KRVFormItem::keysForStoreProperties()
{
    return {QStringLiteral("formName"),   QStringLiteral("sheetType"),
            QStringLiteral("orient"),     QStringLiteral("numOfHeight"),
            QStringLiteral("numOfWidth"), QStringLiteral("paperWidth"),
            QStringLiteral("paperHeight")};
}

QStringList KRVFormItem::keysForEditProperties()
{
    return {QStringLiteral("formName"),   QStringLiteral("sheetType"),
            QStringLiteral("orient"),     QStringLiteral("numOfHeight"),
            QStringLiteral("numOfWidth"), QStringLiteral("paperWidth"),
            QStringLiteral("paperHeight")};
}

std::shared_ptr<KRVFormItem> KRVFormItem::copy() const
{
    const std::shared_ptr<KRVGeneralManager> owner = general();
    const pf::UndoRegistrationPause pause(owner ? owner->undoManager() : nullptr);
    auto form = std::make_shared<KRVFormItem>();
    form->setFormName(m_formName);
    form->setSheetType(m_type);
    form->setOrient(m_orient);
    form->setNumOfHeight(m_numOfHeight);
    form->setNumOfWidth(m_numOfWidth);
    form->setPrintOrder(m_printOrder);
    form->setPaperWidth(m_paperWidth);
    form->setPaperHeight(m_paperHeight);
    // Set last: until here general() is null in the new form, so the setters above find no
    // document to mark or to give new print settings. The cached rectangles are not carried over;
    // the copy works out its own.
    form->setGeneral(owner);
    return form;
}

// The result tells the setter whether its dependent caches have to go; an equal value leaves
// field, caches and change count as they were.
bool KRVFormItem::storeChange(long& field, long value)
{
    if (value == field)
        return false;
    field = value;
    documentChangeDone();
    return true;
}

bool KRVFormItem::storeChange(float& field, float value)
{
    // A value that KRVEqualFloats takes as equal is dropped and the field keeps its old number, so
    // writing the same size again marks nothing.
    if (KRVEqualFloats(value, field))
        return false;
    field = value;
    documentChangeDone();
    return true;
}

void KRVFormItem::setSheetType(long type)
{
    if (storeChange(m_type, type))
        paperDidChange();
}

void KRVFormItem::setOrient(long orient)
{
    if (storeChange(m_orient, orient))
        paperDidChange();
}

void KRVFormItem::setNumOfHeight(long count)
{
    // The page counts have no part in the paper's size, so the paper rectangle and the document's
    // print settings stay as they are.
    if (storeChange(m_numOfHeight, count))
        clearCachePrintRect();
}

void KRVFormItem::setNumOfWidth(long count)
{
    if (storeChange(m_numOfWidth, count))
        clearCachePrintRect();
}

// Across comes first here, whereas both archive forms hold the pages down before the pages across.
void KRVFormItem::numberOfPaperWidth(long& across, long& down) const
{
    across = m_numOfWidth;
    down = m_numOfHeight;
}

// The width is stored and counted as a change even while an A size is chosen; paperSizeFromType
// reads it only for the user size.
void KRVFormItem::setPaperWidth(float width)
{
    if (storeChange(m_paperWidth, width))
        paperDidChange();
}

void KRVFormItem::setPaperHeight(float height)
{
    if (storeChange(m_paperHeight, height))
        paperDidChange();
}

NSSize KRVFormItem::paperSizeFromType(int type, int orient) const
{
    if (type == UserSize)
        return {KRVWidenedFloat(m_paperWidth), KRVWidenedFloat(m_paperHeight)};
    const ASize size = aSize(type);
    if (orient == 0)
        return {size.shortSide, size.longSide};
    // Type 3 with orientation 1 gives 420 by 297, with orientation 0 it gives 297 by 420.
    return {size.longSide, size.shortSide};
}

long KRVFormItem::typeFromString(const QString& text)
{
    // The index is the sheet type, so the order must match the enum. The comparison is exact: "a4"
    // gives the user size.
    static const QString names[] = {QStringLiteral("A0"), QStringLiteral("A1"),
                                    QStringLiteral("A2"), QStringLiteral("A3"),
                                    QStringLiteral("A4")};
    for (long type = 0; type < 5; ++type) {
        if (text == names[type])
            return type;
    }
    return UserSize;
}

NSRect KRVFormItem::paperRectInDisplay()
{
    if (m_paperRectInDisplay != NSRect())
        return m_paperRectInDisplay;
    const NSSize millimetres =
        paperSizeFromType(static_cast<int>(m_type), static_cast<int>(m_orient));
    // A4 landscape: 297 mm and 210 mm become about 841.89 by 595.28 points, so the rectangle
    // starts near (15963.06, 16086.36).
    m_paperRectInDisplay = KRVNSRectAroundPoint(
        sheetCentre, static_cast<float>(millimetres.width * pointsPerMillimetre),
        static_cast<float>(millimetres.height * pointsPerMillimetre));
    return m_paperRectInDisplay;
}

NSSize KRVFormItem::printSizeFromPrintInfo(const pf::PrintInfo& printInfo) const
{
    float scale = static_cast<float>(printInfo.scalingFactor());
    // A zero, negative or broken scale would make every page infinite.
    if (!(scale > 0.0f) || !std::isfinite(scale))
        scale = 1.0f;
    // Dividing by the scale turns paper points into drawing points: a smaller print scale fits
    // more drawing on a page. Paper 595 wide with margins of 72 on both sides at scale 0.5 gives
    // (595 - 144) * 2 = 902.
    const double reciprocal = KRVWidenedFloat(1.0f / scale);
    const QSizeF paper = printInfo.paperSize();
    return {(paper.width() - (printInfo.leftMargin() + printInfo.rightMargin())) * reciprocal,
            (paper.height() - (printInfo.topMargin() + printInfo.bottomMargin())) * reciprocal};
}

pf::PrintInfo KRVFormItem::wholeSheetPrintInfo() const
{
    const NSSize millimetres =
        paperSizeFromType(static_cast<int>(m_type), static_cast<int>(m_orient));
    // Rounded as the paper rectangle is, so that the printed area is exactly the paper.
    const QSizeF paper(
        KRVWidenedFloat(static_cast<float>(millimetres.width * pointsPerMillimetre)),
        KRVWidenedFloat(static_cast<float>(millimetres.height * pointsPerMillimetre)));
    // printsWholeSheet compares the values set below; a further setting that matters for a whole
    // sheet has to be added in both places. With no margins and scale 1, printSizeFromPrintInfo
    // gives back the paper size itself.
    pf::PrintInfo printInfo;
    printInfo.setPaperSize(paper);
    printInfo.setLeftMargin(0);
    printInfo.setRightMargin(0);
    printInfo.setTopMargin(0);
    printInfo.setBottomMargin(0);
    printInfo.setScalingFactor(1);
    return printInfo;
}

// The orientation counts through the paper size: A4 portrait settings, about 595 wide, do not
// match a landscape sheet about 842 wide. The page counts are not looked at.
bool KRVFormItem::printsWholeSheet(const pf::PrintInfo& printInfo) const
{
    const pf::PrintInfo sheet = wholeSheetPrintInfo();
    // Within a thousandth of a point: the sizes pass through single precision on their way.
    const auto near = [](double a, double b) { return std::fabs(a - b) < 1e-3; };
    return near(printInfo.paperSize().width(), sheet.paperSize().width()) &&
           near(printInfo.paperSize().height(), sheet.paperSize().height()) &&
           near(printInfo.leftMargin(), sheet.leftMargin()) &&
           near(printInfo.rightMargin(), sheet.rightMargin()) &&
           near(printInfo.topMargin(), sheet.topMargin()) &&
           near(printInfo.bottomMargin(), sheet.bottomMargin()) &&
           near(printInfo.scalingFactor(), sheet.scalingFactor());
}

// The pointer is borrowed from the document and the reference held here ends at the return, so use
// it at once and do not store it. Null without an owner or a document.
const pf::PrintInfo* KRVFormItem::ownersPrintInfo() const
{
    const std::shared_ptr<KRVGeneralManager> owner = general();
    const std::shared_ptr<KRVDocument> document = owner ? owner->document() : nullptr;
    return document ? &document->printInfo() : nullptr;
}

NSRect KRVFormItem::printRect()
{
    if (m_printRect != NSRect())
        return m_printRect;
    const pf::PrintInfo defaults;
    const pf::PrintInfo* printInfo = ownersPrintInfo();
    // Stays valid only because setNumOfHeight, setNumOfWidth and receivePrintInfoDidChange clear
    // it; another value that enters printRectForPrintInfo must clear it too.
    m_printRect = printRectForPrintInfo(printInfo ? *printInfo : defaults);
    return m_printRect;
}

NSRect KRVFormItem::printRectForPrintInfo(const pf::PrintInfo& printInfo) const
{
    const NSSize page = printSizeFromPrintInfo(printInfo);
    // Pages 500 by 700 points, 3 across and 2 down, give 1500 by 1400 around the centre.
    return KRVNSRectAroundPoint(sheetCentre, static_cast<float>(page.width * double(m_numOfWidth)),
                                static_cast<float>(page.height * double(m_numOfHeight)));
}

// Works out the page itself because printSizeFromPrintInfo divides by the scale: paper 595 wide
// with margins of 72 gives 451 here at each scale, where printRect at 0.5 has 902.
NSRect KRVFormItem::nonScalePrintRect() const
{
    const pf::PrintInfo defaults;
    const pf::PrintInfo* found = ownersPrintInfo();
    const pf::PrintInfo& printInfo = found ? *found : defaults;
    const QSizeF paper = printInfo.paperSize();
    const double width = paper.width() - (printInfo.leftMargin() + printInfo.rightMargin());
    const double height = paper.height() - (printInfo.topMargin() + printInfo.bottomMargin());
    return KRVNSRectAroundPoint(sheetCentre, static_cast<float>(width * double(m_numOfWidth)),
                                static_cast<float>(height * double(m_numOfHeight)));
}

void KRVFormItem::paperDidChange()
{
    // Cleared before the document is told, so that a paper rectangle asked for from there already
    // has the new size.
    clearCachePaperRectInDisplay();
    // Print settings the user never set print the sheet on its own paper, whatever its size
    // becomes. Only the document's own form leads them, not a copy being edited.
    const std::shared_ptr<KRVGeneralManager> owner = general();
    const std::shared_ptr<KRVDocument> document = owner ? owner->document() : nullptr;
    // A document is found only through an owner, so owner is not null once the first test has
    // passed.
    if (document && document->printInfoFollowsPaperForm() && owner->formItem().get() == this)
        document->followPaperFormWithPrintInfo();
}

void KRVFormItem::receivePrintInfoDidChange()
{
    // The paper rectangle does not depend on the print settings and is kept.
    clearCachePrintRect();
}

// Does nothing without an owner or a document, which lets a form be filled before it belongs to
// one.
void KRVFormItem::documentChangeDone()
{
    const std::shared_ptr<KRVGeneralManager> owner = general();
    if (const std::shared_ptr<KRVDocument> document = owner ? owner->document() : nullptr)
        document->updateChangeCount(pf::UndoManager::Change::Done);
}

QVariantList KRVFormItem::arrayOfArchiveFormItem() const
{
    // The position is the format: unArchiveFormItemFromArray reads these by index, so the order
    // must not change.
    return {m_formName,
            KRVArchiveCharNumber(m_type),
            KRVArchiveCharNumber(m_orient),
            KRVArchiveCharNumber(m_numOfHeight),
            KRVArchiveCharNumber(m_numOfWidth),
            QVariant(m_paperWidth),
            QVariant(m_paperHeight)};
}

std::shared_ptr<KRVFormItem> KRVFormItem::unArchiveFormItemFromArray(
    const QVariantList& array, const std::shared_ptr<KRVGeneralManager>& general, QString& error)
{
    // Longer arrays are accepted and their further values ignored. The checks come before the form
    // exists, so a refused array marks no document changed.
    if (array.size() < 7) {
        error = QStringLiteral("The paper form has %1 values; 7 are needed.").arg(array.size());
        return nullptr;
    }
    if (!KRVArchiveIsString(array[0])) {
        error = QStringLiteral("The paper form's name is not a text.");
        return nullptr;
    }
    const float width = KRVArchiveFloatValue(array[5]);
    const float height = KRVArchiveFloatValue(array[6]);
    if (!std::isfinite(width) || !std::isfinite(height)) {
        error = QStringLiteral("The paper form's size is not a finite number.");
        return nullptr;
    }
    auto form = std::make_shared<KRVFormItem>();
    // From here the setters count changes in the owner's document. The owner cannot hold this new
    // form yet, so paperDidChange leaves the print settings alone.
    form->setGeneral(general);
    form->setFormName(array[0].toString());
    form->setSheetType(KRVArchiveCharValue(array[1]));
    form->setOrient(KRVArchiveCharValue(array[2]));
    form->setNumOfHeight(KRVArchiveCharValue(array[3]));
    form->setNumOfWidth(KRVArchiveCharValue(array[4]));
    form->setPaperWidth(width);
    form->setPaperHeight(height);
    return form;
}

QStringList KRVFormItem::classHierarchyForCoder() const
{
    return {QStringLiteral("KRVFormItem"), QStringLiteral("KRVScriptingObject"),
            QStringLiteral("NSObject")};
}

void KRVFormItem::encodeWithCoder(pf::KeyedArchiver& coder) const
{
    coder.encodeConditionalObject(general(), QStringLiteral("formItem_manager"));
    coder.encodeObject(m_formName, QStringLiteral("formItem_name"));
    // The width of long differs between platforms; the cast fixes the archived integers at 32
    // bits. The key strings are the format and must match those in initWithCoder.
    coder.encodeInt32(static_cast<qint32>(m_type), QStringLiteral("formItem_sheetType"));
    coder.encodeInt32(static_cast<qint32>(m_orient), QStringLiteral("formItem_orient"));
    coder.encodeInt32(static_cast<qint32>(m_numOfHeight), QStringLiteral("formItem_number_height"));
    coder.encodeInt32(static_cast<qint32>(m_numOfWidth), QStringLiteral("formItem_number_width"));
    coder.encodeFloat(m_paperWidth, QStringLiteral("formItem_paper_width"));
    coder.encodeFloat(m_paperHeight, QStringLiteral("formItem_paper_height"));
}

void KRVFormItem::initWithCoder(pf::KeyedUnarchiver& coder)
{
    // Held weakly: something else has to keep the decoded manager alive.
    m_generalManager =
        coder.decodeObjectOfClass<KRVGeneralManager>(QStringLiteral("formItem_manager"));
    const QVariant name = coder.decodeObject(QStringLiteral("formItem_name"));
    // A missing name is accepted and becomes an empty text; only a name of another kind fails,
    // before the other values are read.
    if (name.isValid() && !KRVArchiveIsString(name)) {
        coder.failWithError(QStringLiteral("The paper form's name is not a text."));
        return;
    }
    m_formName = name.toString();
    m_type = coder.decodeInt32(QStringLiteral("formItem_sheetType"));
    m_orient = coder.decodeInt32(QStringLiteral("formItem_orient"));
    m_numOfHeight = coder.decodeInt32(QStringLiteral("formItem_number_height"));
    m_numOfWidth = coder.decodeInt32(QStringLiteral("formItem_number_width"));
    m_paperWidth = coder.decodeFloat(QStringLiteral("formItem_paper_width"));
    m_paperHeight = coder.decodeFloat(QStringLiteral("formItem_paper_height"));
    if (!std::isfinite(m_paperWidth) || !std::isfinite(m_paperHeight))
        coder.failWithError(QStringLiteral("The paper form's size is not a finite number."));
    // Neither value is in the archive, so both go back to what a new form has.
    m_printOrder = 0;
    m_dash = {4, 4};
    // The fields were written without their setters, so rectangles cached from earlier values have
    // to be cleared here.
    clearCachePaperRectInDisplay();
    clearCachePrintRect();
}

const pf::PropertyTable& KRVFormItem::staticPropertyTable()
{
    // Built once, on the first call, on top of the base class's table. Binding the setters rather
    // than the fields makes a write by key mark the document and clear the caches as a direct call
    // does.
    static const pf::PropertyTable table =
        pf::PropertyTableOf<KRVFormItem>(KRVScriptingObject::staticPropertyTable())
            .property("formName", &KRVFormItem::formName, &KRVFormItem::setFormName)
            .property("sheetType", &KRVFormItem::sheetType, &KRVFormItem::setSheetType)
            .property("orient", &KRVFormItem::orient, &KRVFormItem::setOrient)
            .property("numOfHeight", &KRVFormItem::numOfHeight, &KRVFormItem::setNumOfHeight)
            .property("numOfWidth", &KRVFormItem::numOfWidth, &KRVFormItem::setNumOfWidth)
            .property("printOrder", &KRVFormItem::printOrder, &KRVFormItem::setPrintOrder)
            .property("paperWidth", &KRVFormItem::paperWidth, &KRVFormItem::setPaperWidth)
            .property("paperHeight", &KRVFormItem::paperHeight, &KRVFormItem::setPaperHeight);
    return table;
}

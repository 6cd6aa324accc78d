#pragma once

#include "geometry/KRVPoint.h"
#include "platform/BezierPath.h"
#include "platform/NotificationCenter.h"
#include "shapes/KRVScriptingObject.h"

#include <QString>
#include <QVariantList>

#include <array>
#include <memory>

class KRVDrawingView;
class KRVGeneralManager;
namespace pf {
class PrintInfo;
}

// A document's paper form: the sheet's name, its size (an A size with an
// orientation, or a user size in millimetres) and the number of printed pages
// across and down. From these and the document's print settings it works out
// the paper and print rectangles in display points, both centred on the display
// point (16384, 16384) where sections place their origin.
//
// The size setters mark the owner's document changed, once and only when the
// value really changes; they register no undo.
class KRVFormItem : public KRVScriptingObject {
    PF_KEY_VALUE_CODING
public:
    // Sheet types.
    enum : long { A0 = 0, A1 = 1, A2 = 2, A3 = 3, A4 = 4, UserSize = 9 };

    // "untitled", A4 landscape, one page, no user size.
    KRVFormItem();
    ~KRVFormItem() override;

    static QStringList keysForStoreProperties();
    static QStringList keysForEditProperties();

    // A new form with the receiver's values and owner. Its values are set before
    // the owner, so copying marks no document changed; the print order is kept.
    std::shared_ptr<KRVFormItem> copy() const;

    std::shared_ptr<KRVGeneralManager> general() const { return m_generalManager.lock(); }
    void setGeneral(const std::shared_ptr<KRVGeneralManager>& general)
    {
        m_generalManager = general;
    }

    const QString& formName() const { return m_formName; }
    void setFormName(const QString& name) { m_formName = name; }
    long sheetType() const { return m_type; }
    void setSheetType(long type);
    // 0 portrait (the width is the short side); any other value landscape.
    long orient() const { return m_orient; }
    void setOrient(long orient);
    // Pages down and across.
    long numOfHeight() const { return m_numOfHeight; }
    void setNumOfHeight(long count);
    long numOfWidth() const { return m_numOfWidth; }
    void setNumOfWidth(long count);
    void numberOfPaperWidth(long& across, long& down) const;
    // 0 down each column first, any other value across each row first.
    long printOrder() const { return m_printOrder; }
    void setPrintOrder(long order) { m_printOrder = order; }
    // The user size in millimetres, single precision.
    float paperWidth() const { return m_paperWidth; }
    void setPaperWidth(float width);
    float paperHeight() const { return m_paperHeight; }
    void setPaperHeight(float height);

    // Millimetres: the A size of the type (A0 for an unknown type) turned by the
    // orientation, or the user size for type 9 whatever the orientation.
    NSSize paperSizeFromType(int type, int orient) const;
    // "A0" to "A4" give 0 to 4, any other text the user size 9.
    static long typeFromString(const QString& text);

    // The paper rectangle in display points, cached until the size changes. The
    // zero rectangle in a cache means "not computed".
    NSRect paperRectInDisplay();
    void setPaperRectInDisplay(NSRect rect) { m_paperRectInDisplay = rect; }
    void clearCachePaperRectInDisplay() { m_paperRectInDisplay = NSRect(); }

    // Points: one page's printable size at the print scale.
    NSSize printSizeFromPrintInfo(const pf::PrintInfo& printInfo) const;
    // The print settings that print the whole sheet at full size on one paper of the sheet's
    // size and orientation: that paper, no margins, scale 1. A document whose print settings
    // the user never set has these, following the form's size (the setters see to it).
    pf::PrintInfo wholeSheetPrintInfo() const;
    // Whether the settings' paper, margins and scale are those of wholeSheetPrintInfo.
    bool printsWholeSheet(const pf::PrintInfo& printInfo) const;
    // The pages across and down laid side by side, from the owner's document's
    // print settings (the defaults without a document); cached until the page
    // counts or the print settings change.
    NSRect printRect();
    // The same for other print settings (one print's own); not cached.
    NSRect printRectForPrintInfo(const pf::PrintInfo& printInfo) const;
    void setPrintRect(NSRect rect) { m_printRect = rect; }
    void clearCachePrintRect() { m_printRect = NSRect(); }
    // The same without the print scale; not cached.
    NSRect nonScalePrintRect() const;

    // Screen points before zooming: the dash of the page frame lines.
    const std::array<double, 2>& frameDash() const { return m_dash; }

    // The page frame at a zoom: the print rectangle, then the lines between the pages, the
    // rows from the top down, then the columns from the right. Its width and dash keep their
    // size on screen at every zoom; an antialiasing context gets a line twice as wide, its
    // dash unchanged. Zooms that are no finite positive number count as 1.
    pf::BezierPath pageFramePath(double zoom, bool antialias);
    // Draws the page frame in grey into the current graphics context, clipped to the print
    // rectangle, where the display rect meets it; a sheet's own graphic view (not the
    // layout view) also gets the paper's outline inside its edge.
    void drawFormRectInRect(NSRect rect, const KRVDrawingView* view);

    // Counts one change done in the owner's document.
    void documentChangeDone();

    // [name, sheet type, orientation, pages down, pages across (each a signed
    // 8-bit number), paper width, paper height (32-bit reals)]. The print order
    // is not kept.
    QVariantList arrayOfArchiveFormItem() const;
    // The owner is set first, then the values through the setters, so values
    // other than the defaults mark the owner's document changed. nullptr and an
    // error for an array that is too short or whose name is not a string.
    static std::shared_ptr<KRVFormItem>
    unArchiveFormItemFromArray(const QVariantList& array,
                               const std::shared_ptr<KRVGeneralManager>& general, QString& error);

    // Keyed archive: the owner, name, sizes and page counts; read straight into
    // the fields, so reading marks nothing. The print order is not kept.
    QString classNameForCoder() const override { return QStringLiteral("KRVFormItem"); }
    QStringList classHierarchyForCoder() const override;
    void encodeWithCoder(pf::KeyedArchiver& coder) const override;
    void initWithCoder(pf::KeyedUnarchiver& coder) override;

private:
    // Stores a value that differs from the field's (floats by at least their
    // epsilon) and marks the document changed; true when it did.
    bool storeChange(long& field, long value);
    bool storeChange(float& field, float value);
    // Clears the paper rect cache; print settings that follow the paper form take its size.
    void paperDidChange();
    void receivePrintInfoDidChange();
    const pf::PrintInfo* ownersPrintInfo() const;

    std::weak_ptr<KRVGeneralManager> m_generalManager;
    QString m_formName = QStringLiteral("untitled");
    long m_type = A4;
    long m_orient = 1;
    long m_numOfHeight = 1;
    long m_numOfWidth = 1;
    float m_paperWidth = 0;
    float m_paperHeight = 0;
    long m_printOrder = 0;
    NSRect m_printRect;
    NSRect m_paperRectInDisplay;
    std::array<double, 2> m_dash = {4, 4};
    pf::ObserverToken m_printInfoObserver;
};

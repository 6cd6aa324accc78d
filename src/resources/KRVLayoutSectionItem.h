#pragma once

#include "resources/KRVSectionItem.h"

struct Sheet_StructDF;

// The layout sheet: the section named "layout", on which the other sheets are arranged for
// printing. It archives as a plain section under its own class name.
class KRVLayoutSectionItem : public KRVSectionItem {
public:
    static std::shared_ptr<KRVSectionItem>
    makeWithSectionManager(const std::shared_ptr<KRVSectionManager>& manager);

    static QString className() { return QStringLiteral("KRVLayoutSectionItem"); }
    QString classNameForCoder() const override { return className(); }
    QStringList classHierarchyForCoder() const override;
    std::shared_ptr<KRVSectionItem> copy() const override;

    // Draws the other sections of the manager into the rect, the last of the list first so
    // that the first lies on top; layout sheets are left out.
    void drawSectionInRect(NSRect rect, const KRVDrawingView* view) const;

    // The SXF sheet record from the document's form: its name in CP932 (cut between
    // characters to fit), type, orientation and the paper size truncated to whole
    // millimetres. False, the record untouched, for a document without a form.
    bool archiveFormItemToSXFStruct(Sheet_StructDF* record,
                                    const std::shared_ptr<KRVGeneralManager>& general) const;

protected:
    // A layout tab, which the window shows in a layout view.
    std::shared_ptr<KRVTabViewItem> makeTabViewItem() const override;
};

#pragma once

#include "geometry/KRVPoint.h"
#include "view/KRVDrawingView.h"

#include <QByteArray>
#include <QString>

#include <memory>

class KRVDocument;
class KRVSectionItem;

// The off-screen view that draws a document's sheets where no window shows them: the preview
// image stored with every document. It draws as the layout sheet draws, not to the screen.
class KRVRenderingView : public KRVDrawingView {
public:
    static constexpr double previewLongerSidePixels = 1200;

    KRVRenderingView(NSRect frame, const std::shared_ptr<KRVDocument>& document);

    Kind drawingViewKind() const override { return Kind::Layout; }
    std::shared_ptr<KRVSectionItem> sectionItem() const override { return m_sectionItem.lock(); }
    double zoomFactor() const override { return 1; }
    NSRect frame() const { return m_frame; }

    // The section (the layout sheet: its own shapes and the sections arranged on it) drawn
    // in the rect (display coordinates) on white into an RGB bitmap whose longer side is 1200
    // pixels, as LZW-compressed TIFF. Empty data without a section or for an empty rect, and
    // when the image cannot be made (the reason in `error`).
    QByteArray bitmapImageRepWithSectionItem(const std::shared_ptr<KRVSectionItem>& section,
                                             NSRect paperRect, QString& error);

private:
    NSRect m_frame;
    std::weak_ptr<KRVDocument> m_document;
    std::weak_ptr<KRVSectionItem> m_sectionItem;
};

#pragma once

#include "view/KRVClipView.h"

#include "platform/Color.h"

#include <QAbstractScrollArea>
#include <QPointer>

#include <memory>
#include <optional>

class QLabel;
class KRVGraphicView;

// The scroll view of a section tab. Its viewport is the section's graphic view; the
// 32768-point document view the graphic view stands for is the clip model, whose origin and
// zoom the scroll bars follow. Beside the horizontal scroll bar it shows the section's scale
// and, at the right end, the zoom, each in a 60-point read-out.
class KRVScrollView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // The document view becomes the viewport, whatever size it had. The background is the
    // sheets' colour from the user defaults when the view is exactly a graphic view.
    KRVScrollView(const QRect& frame, std::unique_ptr<KRVGraphicView> documentView,
                  QWidget* parent = nullptr);
    ~KRVScrollView() override;

    KRVGraphicView* documentView() const { return m_documentView; }
    KRVClipView& clipView() { return m_clip; }
    const KRVClipView& clipView() const { return m_clip; }

    QLabel* zoomField() const { return m_zoomField; }
    QLabel* scaleField() const { return m_scaleField; }
    static constexpr int fieldWidth = 60;

    // The sheet's background; none for a view other than a plain graphic view.
    const std::optional<pf::Color>& backgroundColor() const { return m_backgroundColor; }

    // Sets the scroll bars from the clip model (after a zoom or a move of its origin).
    void updateScrollBars();

protected:
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void setUpScrollView();
    QLabel* makeField();

    KRVClipView m_clip;
    QPointer<KRVGraphicView> m_documentView;
    QLabel* m_zoomField = nullptr;
    QLabel* m_scaleField = nullptr;
    std::optional<pf::Color> m_backgroundColor;
    bool m_settingBars = false;
};

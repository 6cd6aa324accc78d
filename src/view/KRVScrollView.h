#pragma once

#include "view/KRVClipView.h"
#include "view/KRVRulerView.h"

#include "platform/Color.h"

#include <QAbstractScrollArea>
#include <QPointer>

#include <memory>
#include <optional>

class QLabel;
class QToolButton;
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

    KRVGraphicView* documentView() const;
    KRVClipView& clipView() { return m_clip; }
    const KRVClipView& clipView() const { return m_clip; }

    QLabel* zoomField() const { return m_zoomField; }
    QLabel* scaleField() const { return m_scaleField; }
    static constexpr int fieldWidth = 60;
    // Widens the zoom read-out, when it needs to, so that the text shows whole.
    void fitZoomFieldToText(const QString& widest);

    // The sheet's background; none for a view other than a plain graphic view.
    const std::optional<pf::Color>& backgroundColor() const { return m_backgroundColor; }

    // Sets the scroll bars from the clip model (after a zoom or a move of its origin), and
    // the rulers with them.
    void updateScrollBars();

    // The rulers along the top and the left edge, hidden until asked for from two sides. The
    // in-place text editor shows those it needs while it edits (rulersVisible, with the ones
    // the view has: both, until told otherwise); the window shows both at the user's choice
    // (showsRulers), whatever the editor asks.
    bool rulersVisible() const { return m_rulersVisible; }
    void setRulersVisible(bool visible);
    bool hasHorizontalRuler() const { return m_hasHorizontalRuler; }
    void setHasHorizontalRuler(bool has);
    bool hasVerticalRuler() const { return m_hasVerticalRuler; }
    void setHasVerticalRuler(bool has);
    bool showsRulers() const { return m_showsRulers; }
    void setShowsRulers(bool shows);
    // Whether each ruler shows now, asked for by either side.
    bool isHorizontalRulerShown() const;
    bool isVerticalRulerShown() const;
    // How the rulers read the view: the millimetres of the document view's section, counted
    // from the section's origin (the coordinates shapes are stored and edited in) at its
    // scale. A turned section is measured along the screen's axes, unturned. Without a
    // section, millimetres from the view's origin.
    KRVRulerScale rulerScale(KRVRulerView::Orientation orientation) const;
    // Redraws the rulers, as after a change of the section's coordinates.
    void setRulersNeedDisplay();
    // The top ruler, made when first asked for, always with the kerning buttons the
    // in-place text editor uses; they show only while the editor asks for the rulers.
    KRVRulerView* horizontalRulerView();
    KRVRulerView* verticalRulerView();
    // Whether one of the ruler's children is the kerning button row (its "tag" is
    // kerningMatrixTag).
    static bool hasKerningMatrix(const QWidget* ruler);
    static constexpr int kerningMatrixTag = 1423;
    // A new row of the four kerning buttons: tighten, none, standard, loosen.
    QWidget* kerningMatrix();
    // Applies the kerning of the button with that tag (0 to 3) to the text being edited in
    // place, when that editor has the keyboard focus; otherwise nothing.
    void kerningAction(int tag);

signals:
    // The viewport took a new size (the window laid out or resized, a ruler shown or hidden);
    // the clip model and the scroll bars already follow it.
    void viewportDidResize();

protected:
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setUpScrollView();
    QLabel* makeField();
    void setActionToMatrix(QWidget* matrix);
    void layOutRulers();
    void updateRulers();

    KRVClipView m_clip;
    QPointer<KRVGraphicView> m_documentView;
    QLabel* m_zoomField = nullptr;
    QLabel* m_scaleField = nullptr;
    std::optional<pf::Color> m_backgroundColor;
    bool m_settingBars = false;
    bool m_rulersVisible = false;
    bool m_hasHorizontalRuler = true;
    bool m_hasVerticalRuler = true;
    bool m_showsRulers = false;
    KRVRulerView* m_horizontalRuler = nullptr;
    KRVRulerView* m_verticalRuler = nullptr;
};

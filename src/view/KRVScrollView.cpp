#include "view/KRVScrollView.h"

#include "view/KRVGraphicView.h"
#include "view/KRVRulerView.h"

#include "platform/Bundle.h"
#include "resources/KRVSectionItem.h"

#include "app/KRVAppDelegate.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QResizeEvent>
#include <QScrollBar>
#include <QToolButton>

#include <cmath>
#include <typeinfo>

KRVScrollView::KRVScrollView(const QRect& frame, std::unique_ptr<KRVGraphicView> documentView,
                             QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setGeometry(frame);
    const bool plainGraphicView = documentView && typeid(*documentView) == typeid(KRVGraphicView);
    if (documentView) {
        m_documentView = documentView.get();
        documentView->setScrollView(this);
        setViewport(documentView.release());
        // A click gives the scroll area the focus; the keys belong to the view, not to the
        // area's own arrow-key scrolling. The area made itself the view's proxy: turned round.
        m_documentView->setFocusProxy(nullptr);
        setFocusProxy(m_documentView);
    }
    setUpScrollView();
    if (plainGraphicView)
        m_backgroundColor = KRVAppDelegate::sharedAppDelegate().backGroundColor();
    // Lay the scroll bars and the viewport out now, not when first shown: the tab fits the
    // view to a rect before the window shows it.
    QResizeEvent resize(size(), QSize());
    QCoreApplication::sendEvent(this, &resize);
    m_clip.setViewportSize(viewport()->size());
    updateScrollBars();
}

KRVScrollView::~KRVScrollView() = default;

KRVGraphicView* KRVScrollView::documentView() const
{
    return m_documentView;
}

QLabel* KRVScrollView::makeField()
{
    auto* field = new QLabel(this);
    QFont font = field->font();
    font.setPointSizeF(10);
    field->setFont(font);
    field->setAutoFillBackground(true);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Window, QColor::fromRgbF(0.8f, 0.8f, 0.8f, 1.0f));
    field->setPalette(palette);
    // As wide as the text needs, never narrower than the field: the scale and zoom read-outs
    // sit side by side on one grey, and margins keep their texts apart whatever their lengths.
    field->setMinimumWidth(fieldWidth - 2);
    field->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    field->setContentsMargins(4, 0, 4, 0);
    field->setTextInteractionFlags(Qt::NoTextInteraction);
    return field;
}

void KRVScrollView::fitZoomFieldToText(const QString& widest)
{
    const QMargins margins = m_zoomField->contentsMargins();
    const int needed = m_zoomField->fontMetrics().horizontalAdvance(widest) + margins.left() +
                       margins.right() + 2 * m_zoomField->margin();
    m_zoomField->setFixedWidth(std::max(fieldWidth - 2, needed));
}

void KRVScrollView::setUpScrollView()
{
    m_zoomField = makeField();
    m_scaleField = makeField();
    // Each right-aligned scroll bar widget goes left of those added before: the zoom
    // read-out at the right end, the scale read-out beside it.
    addScrollBarWidget(m_zoomField, Qt::AlignRight);
    addScrollBarWidget(m_scaleField, Qt::AlignRight);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
}

void KRVScrollView::updateScrollBars()
{
    m_settingBars = true;
    horizontalScrollBar()->setRange(0, m_clip.horizontalMaximum());
    horizontalScrollBar()->setPageStep(std::max(1, m_clip.viewportSize().width()));
    horizontalScrollBar()->setValue(m_clip.horizontalValue());
    verticalScrollBar()->setRange(0, m_clip.verticalMaximum());
    verticalScrollBar()->setPageStep(std::max(1, m_clip.viewportSize().height()));
    verticalScrollBar()->setValue(m_clip.verticalValue());
    m_settingBars = false;
    setRulersNeedDisplay();
}

void KRVScrollView::setRulersVisible(bool visible)
{
    m_rulersVisible = visible;
    updateRulers();
}

void KRVScrollView::setHasHorizontalRuler(bool has)
{
    m_hasHorizontalRuler = has;
    updateRulers();
}

void KRVScrollView::setHasVerticalRuler(bool has)
{
    m_hasVerticalRuler = has;
    updateRulers();
}

void KRVScrollView::setShowsRulers(bool shows)
{
    m_showsRulers = shows;
    updateRulers();
}

bool KRVScrollView::isHorizontalRulerShown() const
{
    return m_showsRulers || (m_rulersVisible && m_hasHorizontalRuler);
}

bool KRVScrollView::isVerticalRulerShown() const
{
    return m_showsRulers || (m_rulersVisible && m_hasVerticalRuler);
}

void KRVScrollView::updateRulers()
{
    const bool top = isHorizontalRulerShown();
    const bool left = isVerticalRulerShown();
    if (top)
        horizontalRulerView();
    if (left)
        verticalRulerView();
    setViewportMargins(left ? KRVRulerView::thickness : 0, top ? KRVRulerView::thickness : 0, 0, 0);
    layOutRulers();
}

KRVRulerScale KRVScrollView::rulerScale(KRVRulerView::Orientation orientation) const
{
    const std::shared_ptr<KRVSectionItem> section =
        m_documentView ? m_documentView->sectionItem() : nullptr;
    if (!section)
        return {};
    // A view coordinate c reads (c − the origin's coordinate) × the section's millimetres a
    // point: exactly the section's coordinate while the section is not turned.
    const NSPoint zero = section->convertPointToDisplayFromInner(KRVPoint());
    const KRVSize unit = section->convertSizeToInnerFromDisplay({1, 1});
    const bool horizontal = orientation == KRVRulerView::Orientation::Horizontal;
    const KRVRulerScale scale{horizontal ? zero.x : zero.y,
                              std::fabs(horizontal ? unit.width : unit.height)};
    if (!std::isfinite(scale.zeroAt) || !(scale.unitsPerPoint > 0) ||
        !std::isfinite(scale.unitsPerPoint))
        return {};
    return scale;
}

void KRVScrollView::setRulersNeedDisplay()
{
    if (m_horizontalRuler)
        m_horizontalRuler->update();
    if (m_verticalRuler)
        m_verticalRuler->update();
}

KRVRulerView* KRVScrollView::horizontalRulerView()
{
    if (!m_horizontalRuler) {
        m_horizontalRuler = new KRVRulerView(KRVRulerView::Orientation::Horizontal, *this);
        layOutRulers();
    }
    if (!hasKerningMatrix(m_horizontalRuler)) {
        QWidget* matrix = kerningMatrix();
        matrix->setParent(m_horizontalRuler);
        layOutRulers();
    }
    return m_horizontalRuler;
}

KRVRulerView* KRVScrollView::verticalRulerView()
{
    if (!m_verticalRuler) {
        m_verticalRuler = new KRVRulerView(KRVRulerView::Orientation::Vertical, *this);
        layOutRulers();
    }
    return m_verticalRuler;
}

bool KRVScrollView::hasKerningMatrix(const QWidget* ruler)
{
    if (!ruler)
        return false;
    for (const QObject* child : ruler->children()) {
        if (child->property("tag").toInt() == kerningMatrixTag)
            return true;
    }
    return false;
}

QWidget* KRVScrollView::kerningMatrix()
{
    auto* matrix = new QWidget;
    matrix->setProperty("tag", kerningMatrixTag);
    matrix->setGeometry(367, 5, 102, 19);
    auto* row = new QHBoxLayout(matrix);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* group = new QButtonGroup(matrix);
    static const char* const tips[] = {
        QT_TRANSLATE_NOOP("KRVScrollView", "Tighten"),
        QT_TRANSLATE_NOOP("KRVScrollView", "Use None"),
        QT_TRANSLATE_NOOP("KRVScrollView", "Use Default"),
        QT_TRANSLATE_NOOP("KRVScrollView", "Loosen"),
    };
    for (int cell = 0; cell < 4; ++cell) {
        auto* button = new QToolButton(matrix);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setToolTip(tr(tips[cell]));
        button->setIconSize(QSize(24, 18));
        group->addButton(button, cell);
        row->addWidget(button);
    }
    setActionToMatrix(matrix);
    return matrix;
}

void KRVScrollView::setActionToMatrix(QWidget* matrix)
{
    auto* group = matrix->findChild<QButtonGroup*>();
    if (!group)
        return;
    for (int cell = 0; cell < 4; ++cell) {
        QAbstractButton* button = group->button(cell);
        const QIcon normal(
            QPixmap::fromImage(pf::Bundle::image(QStringLiteral("Kerning_matrix_%1").arg(cell))));
        const QIcon pressed(QPixmap::fromImage(
            pf::Bundle::image(QStringLiteral("Kerning_matrix_%1_dark").arg(cell))));
        button->setIcon(normal);
        // The pressed picture shows only while the button is held.
        connect(button, &QAbstractButton::pressed, button,
                [button, pressed] { button->setIcon(pressed); });
        connect(button, &QAbstractButton::released, button,
                [button, normal] { button->setIcon(normal); });
    }
    connect(group, &QButtonGroup::idClicked, this, &KRVScrollView::kerningAction);
}

void KRVScrollView::kerningAction(int tag)
{
    static const char* const actions[] = {"tightenKerning", "turnOffKerning", "useStandardKerning",
                                          "loosenKerning"};
    if (tag < 0 || tag > 3)
        return;
    // Only the in-place text editor kerns; the buttons never reach another widget that
    // happens to have the focus.
    QWidget* focus = window() ? window()->focusWidget() : QApplication::focusWidget();
    if (!focus || !focus->inherits("KRVTextView"))
        return;
    QMetaObject::invokeMethod(focus, actions[tag]);
}

void KRVScrollView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    layOutRulers();
}

void KRVScrollView::layOutRulers()
{
    // The rulers stand in the viewport's margins, as long as the viewport's sides, so that
    // a ruler pixel and a view pixel across from it measure the same place.
    const QRect area = viewport()->geometry();
    if (m_horizontalRuler) {
        m_horizontalRuler->setGeometry(area.left(), area.top() - KRVRulerView::thickness,
                                       area.width(), KRVRulerView::thickness);
        m_horizontalRuler->setVisible(isHorizontalRulerShown());
        // The kerning buttons serve the text editor: they show with its rulers only.
        for (QObject* child : m_horizontalRuler->children())
            if (auto* row = qobject_cast<QWidget*>(child);
                row && row->property("tag").toInt() == kerningMatrixTag)
                row->setVisible(m_rulersVisible && m_hasHorizontalRuler);
    }
    if (m_verticalRuler) {
        m_verticalRuler->setGeometry(area.left() - KRVRulerView::thickness, area.top(),
                                     KRVRulerView::thickness, area.height());
        m_verticalRuler->setVisible(isVerticalRulerShown());
    }
}

bool KRVScrollView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        m_clip.setViewportSize(viewport()->size());
        updateScrollBars();
        emit viewportDidResize();
    }
    // The graphic view paints and takes its input itself; what it leaves (a plain wheel
    // scroll) comes up to the scroll area as to any parent.
    return false;
}

void KRVScrollView::scrollContentsBy(int dx, int dy)
{
    if (m_settingBars)
        return;
    // Moved by the whole pixels the bars moved, so the picture on screen is shifted and only
    // the strips that come into view are drawn.
    const NSPoint origin = m_clip.boundsOrigin();
    m_clip.setBoundsOrigin({origin.x - dx / m_clip.zoom(), origin.y + dy / m_clip.zoom()});
    const NSPoint moved = m_clip.boundsOrigin();
    const double shiftX = (origin.x - moved.x) * m_clip.zoom();
    const double shiftY = (moved.y - origin.y) * m_clip.zoom();
    if (std::fabs(shiftX - dx) < 1e-6 && std::fabs(shiftY - dy) < 1e-6)
        viewport()->scroll(dx, dy);
    else
        viewport()->update();
}

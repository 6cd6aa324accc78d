#include "ui/panels/KRVAttachArrowPaletteController.h"

#include "annotations/KRVArrow.h"
#include "curves/KRVAnchor.h"
#include "curves/KRVCurves.h"
#include "curves/KRVVertexes.h"
#include "geometry/KRVAngles.h"
#include "platform/StringTable.h"
#include "platform/UndoManager.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLineWidthManager.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVSpline.h"
#include "ui/palettes/KRVAttachArrowShapesView.h"
#include "ui/palettes/KRVAttachArrowView.h"

#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString arrowPaletteTable = QStringLiteral("Localizable");

std::optional<pf::BezierPath> arrowPath(const KRVAttachArrowValues& values, double lineWidth,
                                        unsigned long capStyle, double scale)
{
    if (values.type == 0)
        return std::nullopt;
    return KRVArrow::graphicArrowType(values.type, values.length * scale, values.width * scale,
                                      values.angle, lineWidth, capStyle);
}

QString tr(const char* key)
{
    return pf::StringTable::localizedString(QString::fromLatin1(key), arrowPaletteTable);
}

} // namespace

KRVAttachArrowPaletteController::KRVAttachArrowPaletteController()
    : KRVEditSheetWindow(tr("Attach Arrows"))
{
    setFrameAutosaveName(QStringLiteral("KRVAttachArrowPalette"));
}

KRVAttachArrowPaletteController::~KRVAttachArrowPaletteController() = default;

KRVAttachArrowPaletteController&
KRVAttachArrowPaletteController::sharedAttachArrowPaletteController()
{
    static KRVAttachArrowPaletteController controller;
    return controller;
}

void KRVAttachArrowPaletteController::setFirstArrowValues(const KRVAttachArrowValues& values)
{
    m_first = values;
    showValues();
    refreshPreviews();
}

void KRVAttachArrowPaletteController::setEndArrowValues(const KRVAttachArrowValues& values)
{
    m_end = values;
    showValues();
    refreshPreviews();
}

void KRVAttachArrowPaletteController::setContentObject(
    const std::vector<std::shared_ptr<KRVShape>>& lines)
{
    m_originals.clear();
    m_editShapes.clear();
    for (const std::shared_ptr<KRVShape>& line : lines) {
        if (!line)
            continue;
        // The copy is the sheet's own: making it is no step of the document.
        const pf::UndoRegistrationPause pause(line->undoManager());
        std::shared_ptr<KRVShape> working = line->copy();
        if (!working)
            continue;
        m_originals.push_back(line);
        m_editShapes.push_back(std::move(working));
    }
    m_selectedIndex = m_editShapes.empty() ? -1 : 0;
    buildControls();
    m_lineList->clear();
    for (std::size_t i = 0; i < m_editShapes.size(); ++i)
        m_lineList->addItem(
            QStringLiteral("%1 %2")
                .arg(tr(dynamic_cast<const KRVSpline*>(m_editShapes[i].get()) ? "Curve" : "Line"))
                .arg(i + 1));
    if (m_selectedIndex >= 0)
        m_lineList->setCurrentRow(m_selectedIndex);
    m_arrowShapesView->bind(this);
    refreshPreviews();
}

void KRVAttachArrowPaletteController::clearContentObject()
{
    m_originals.clear();
    m_editShapes.clear();
    m_selectedIndex = -1;
    if (m_lineList)
        m_lineList->clear();
    if (m_arrowShapesView)
        m_arrowShapesView->unbind();
}

std::shared_ptr<KRVShape> KRVAttachArrowPaletteController::selectedShape() const
{
    if (m_selectedIndex < 0 || m_selectedIndex >= int(m_editShapes.size()))
        return nullptr;
    return m_editShapes[std::size_t(m_selectedIndex)];
}

void KRVAttachArrowPaletteController::selectShapeAtIndex(int index)
{
    if (index < 0 || index >= int(m_editShapes.size()))
        return;
    m_selectedIndex = index;
    if (m_lineList && m_lineList->currentRow() != index)
        m_lineList->setCurrentRow(index);
    refreshPreviews();
}

void KRVAttachArrowPaletteController::reverseShape()
{
    const std::shared_ptr<KRVShape> line = selectedShape();
    if (!line)
        return;
    if (auto* polygon = dynamic_cast<KRVPolygon*>(line.get())) {
        if (const std::shared_ptr<KRVVertexes>& outline = polygon->outLine())
            outline->invertPoints();
    } else if (auto* spline = dynamic_cast<KRVSpline*>(line.get())) {
        if (const std::shared_ptr<KRVCurves> outline = spline->outCurve())
            outline->invertAnchors();
    }
    line->clearCacheValue();
    line->makeRealBounds();
    refreshPreviews();
}

std::optional<pf::BezierPath> KRVAttachArrowPaletteController::firstArrowPathWithLineWidth(
    double lineWidth, unsigned long lineCapStyle, double scale) const
{
    return arrowPath(m_first, lineWidth, lineCapStyle, scale);
}

std::optional<pf::BezierPath> KRVAttachArrowPaletteController::endArrowPathWithLineWidth(
    double lineWidth, unsigned long lineCapStyle, double scale) const
{
    return arrowPath(m_end, lineWidth, lineCapStyle, scale);
}

pf::AffineTransform KRVAttachArrowPaletteController::transformPoint(KRVPoint tip, KRVPoint other,
                                                                    double scale)
{
    pf::AffineTransform transform;
    transform.translateXBy(tip.x, tip.y);
    transform.rotateByDegrees(KRVAngleOfLine(other, tip));
    transform.scaleBy(scale);
    return transform;
}

bool KRVAttachArrowPaletteController::arrowEndOfLine(const KRVShape& line, bool atEnd,
                                                     KRVPoint& tip, KRVPoint& other)
{
    if (const auto* polygon = dynamic_cast<const KRVPolygon*>(&line)) {
        const std::shared_ptr<KRVVertexes>& outline = polygon->outLine();
        if (!outline || outline->count() < 2)
            return false;
        const unsigned long last = outline->lastIndex();
        tip = outline->pointAtIndex(atEnd ? last : 0);
        other = outline->pointAtIndex(atEnd ? last - 1 : 1);
        return true;
    }
    if (const auto* spline = dynamic_cast<const KRVSpline*>(&line)) {
        const std::shared_ptr<KRVCurves> outline = spline->outCurve();
        if (!outline || outline->count() < 2)
            return false;
        const unsigned long last = outline->lastIndex();
        const KRVAnchor& a = *outline->anchorAtIndex(atEnd ? last - 1 : 0);
        const KRVAnchor& b = *outline->anchorAtIndex(atEnd ? last : 1);
        // Along the curve near its end, not along the end's control handle, which may point
        // anywhere or have no length.
        tip = atEnd ? b.curveToPoint() : a.curveToPoint();
        other = KRVCurves::elementPointFromAnchor(a, b, atEnd ? 0.95 : 0.05);
        return true;
    }
    return false;
}

void KRVAttachArrowPaletteController::setAttributesArrow(KRVShape& arrow, const KRVShape& line,
                                                         int type, const KRVGeneralManager* general)
{
    const auto widths = general ? general->lineWidthManager() : nullptr;
    const auto dashes = general ? general->dashManager() : nullptr;
    std::shared_ptr<KRVLineWidthItem> width =
        widths ? widths->lineWidthItemFromSxfCode(1) : nullptr;
    // A document without that line width still gives the arrow one: the line's own.
    if (!width)
        width = line.lineWidthItem();
    arrow.setStrokeColor(std::nullopt);
    if (const std::optional<pf::Color> stroke = line.strokeColor())
        arrow.setFillColor(*stroke);
    const std::shared_ptr<KRVLayerItem> layer = line.layerItem();
    arrow.setLayerItem(layer);
    arrow.setLayerName(layer ? layer->layerName() : QString());
    arrow.setLineWidthItem(width);
    arrow.setDashItem(dashes ? dashes->dashItemFromSxfCode(1) : nullptr);
    KRVPoint tip;
    KRVPoint other;
    if (arrowEndOfLine(line, type != 0, tip, other))
        arrow.transformate(transformPoint(tip, other, 1.0), KRVTransformModeGeneral);
    arrow.setSectionItem(line.sectionItem());
    arrow.makeRealBounds();
}

KRVAttachArrowShapesView& KRVAttachArrowPaletteController::arrowShapesView()
{
    buildControls();
    return *m_arrowShapesView;
}

QListWidget& KRVAttachArrowPaletteController::lineList()
{
    buildControls();
    return *m_lineList;
}

void KRVAttachArrowPaletteController::buildControls()
{
    if (m_lineList)
        return;
    QWidget& area = contentArea();
    auto* layout = new QHBoxLayout(&area);

    auto* left = new QVBoxLayout;
    m_lineList = new QListWidget(&area);
    QObject::connect(m_lineList, &QListWidget::currentRowChanged, m_lineList,
                     [this](int row) { selectShapeAtIndex(row); });
    left->addWidget(m_lineList);
    auto* reverse = new QPushButton(tr("Reverse"), &area);
    QObject::connect(reverse, &QPushButton::clicked, reverse, [this] { reverseShape(); });
    left->addWidget(reverse);
    layout->addLayout(left);

    auto makeEnd = [&](const char* title, EndControls& controls, KRVAttachArrowView*& preview) {
        auto* box = new QGroupBox(tr(title), &area);
        auto* form = new QFormLayout(box);
        controls.type = new QComboBox(box);
        for (const char* name : {"None", "Circle", "Triangle", "Arrowhead", "Wedge", "Round Wedge"})
            controls.type->addItem(tr(name));
        form->addRow(tr("Type"), controls.type);
        auto spin = [&](const char* label, double maximum) {
            auto* field = new QDoubleSpinBox(box);
            field->setDecimals(2);
            field->setRange(0, maximum);
            form->addRow(tr(label), field);
            QObject::connect(field, &QDoubleSpinBox::valueChanged, field,
                             [this](double) { valuesChanged(); });
            return field;
        };
        controls.length = spin("Length", 1000);
        controls.width = spin("Width", 1000);
        controls.angle = spin("Angle", 89);
        QObject::connect(controls.type, &QComboBox::currentIndexChanged, controls.type,
                         [this](int) { valuesChanged(); });
        preview = new KRVAttachArrowView(QSize(100, 40), box);
        form->addRow(preview);
        return box;
    };
    auto* ends = new QVBoxLayout;
    ends->addWidget(makeEnd("Start", m_firstControls, m_arrowViewForStart));
    ends->addWidget(makeEnd("End", m_endControls, m_arrowViewForEnd));
    layout->addLayout(ends);
    m_arrowViewForStart->bindFirstArrowValues(this);
    m_arrowViewForEnd->bindEndArrowValues(this);

    m_arrowShapesView = new KRVAttachArrowShapesView(&area);
    m_arrowShapesView->setMinimumSize(200, 100);
    layout->addWidget(m_arrowShapesView, 1);
    showValues();
}

void KRVAttachArrowPaletteController::showValues()
{
    if (!m_lineList)
        return;
    m_showingValues = true;
    for (auto [values, controls] :
         {std::pair{&m_first, &m_firstControls}, std::pair{&m_end, &m_endControls}}) {
        controls->type->setCurrentIndex(values->type);
        controls->length->setValue(values->length);
        controls->width->setValue(values->width);
        controls->angle->setValue(values->angle);
    }
    m_showingValues = false;
}

void KRVAttachArrowPaletteController::valuesChanged()
{
    if (m_showingValues)
        return;
    for (auto [values, controls] :
         {std::pair{&m_first, &m_firstControls}, std::pair{&m_end, &m_endControls}}) {
        values->type = std::max(0, controls->type->currentIndex());
        values->length = controls->length->value();
        values->width = controls->width->value();
        values->angle = controls->angle->value();
    }
    refreshPreviews();
}

void KRVAttachArrowPaletteController::refreshPreviews()
{
    if (m_arrowViewForStart)
        m_arrowViewForStart->arrowValuesChanged();
    if (m_arrowViewForEnd)
        m_arrowViewForEnd->arrowValuesChanged();
    if (m_arrowShapesView && m_arrowShapesView->observer())
        m_arrowShapesView->changeValues();
}

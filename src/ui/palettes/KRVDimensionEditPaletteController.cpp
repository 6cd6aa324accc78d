#include "ui/palettes/KRVDimensionEditPaletteController.h"

#include "annotations/KRVAnnotationStyle.h"
#include "annotations/KRVDimension.h"
#include "ui/controls/KRVArrowPopUpButton.h"
#include "ui/controls/KRVRealTextField.h"
#include "ui/controls/KRVTextAttributedView.h"
#include "ui/controls/KRVValueConversion.h"
#include "ui/controls/KRVValueTransformer.h"

#include <QCheckBox>
#include <QFormLayout>

namespace {

const QString dimensionFollowingLineKey = QStringLiteral("isFollowingLine");
const QString dimensionStyleNameKey = QStringLiteral("styleName");
const QString dimensionPlacementKey = QStringLiteral("stringPlacement");
const QString dimensionOffsetXKey = QStringLiteral("strSpaceWidth");
const QString dimensionOffsetYKey = QStringLiteral("strSpaceHeight");

std::shared_ptr<const KRVValueConversion> namedDimensionConversion(const QString& name)
{
    return KRVValueTransformer::valueTransformerForName(name);
}

// Whether the placement leaves room for the text offset of the key (the offset along a middle
// column or row does not apply).
bool placementEnablesOffset(const QVariant& placement, const QString& key)
{
    const std::shared_ptr<const KRVValueConversion> enable = namedDimensionConversion(
        key == dimensionOffsetXKey
            ? QStringLiteral("KRVDimensionStringWidthOffsetEnableTransformer")
            : QStringLiteral("KRVDimensionStringHeightOffsetEnableTransformer"));
    return !enable || enable->transformedValue(placement).toBool();
}

} // namespace

KRVDimensionEditPaletteController::KRVDimensionEditPaletteController(QString nibName)
    : KRVEditPaletteController(std::move(nibName))
{
}

KRVDimensionEditPaletteController::~KRVDimensionEditPaletteController()
{
    // The sample stops observing the copy's controller on its way out, so it goes while the
    // controller is still there (unless the application has taken the window already).
    delete m_textAttributedView.data();
}

KRVTextAttributedView& KRVDimensionEditPaletteController::textAttributedView()
{
    window();
    return *m_textAttributedView;
}

std::shared_ptr<KRVAnnotationStyle> KRVDimensionEditPaletteController::editStyle() const
{
    const auto dimension = std::dynamic_pointer_cast<KRVDimension>(editShape());
    return dimension ? dimension->dimensionStyle() : nullptr;
}

pf::ObjectPointer KRVDimensionEditPaletteController::editObjectForKey(const QString& key) const
{
    if (styleKeys().contains(key))
        return editStyle();
    return KRVEditPaletteController::editObjectForKey(key);
}

KRVObjectController& KRVDimensionEditPaletteController::controllerForKey(const QString& key)
{
    if (styleKeys().contains(key))
        return m_editStyleController;
    return KRVEditPaletteController::controllerForKey(key);
}

void KRVDimensionEditPaletteController::addStyleControls(QFormLayout& form)
{
    static const std::map<QString, QString> labels = {{"positiveNumberFormat", "Number format"},
                                                      {"styleName", "Style name"},
                                                      {"isSupportLine1", "Extension line 1"},
                                                      {"isSupportLine2", "Extension line 2"},
                                                      {"space1Value", "Space 1"},
                                                      {"space2Value", "Space 2"},
                                                      {"corner1Value", "Overshoot 1"},
                                                      {"corner2Value", "Overshoot 2"},
                                                      {"extra1Value", "Extra 1"},
                                                      {"extra2Value", "Extra 2"},
                                                      {"arrow1Scale", "Arrow 1 scale"},
                                                      {"arrow2Scale", "Arrow 2 scale"},
                                                      {"arrow1StyleCode", "Arrow 1"},
                                                      {"arrow2StyleCode", "Arrow 2"},
                                                      {"arrow1Position", "Arrow 1 position"},
                                                      {"arrow2Position", "Arrow 2 position"}};
    for (const QString& key : styleKeys()) {
        const auto found = labels.find(key);
        const QString label = found == labels.end() ? key : found->second;
        if (key == QLatin1String("positiveNumberFormat") || key == dimensionStyleNameKey) {
            addTextField(form, key, label);
        } else if (key.startsWith(QLatin1String("isSupportLine"))) {
            addCheckBox(form, key, label);
        } else if (key.endsWith(QLatin1String("StyleCode"))) {
            // The arrowheads by picture; the entry's data is the style code.
            auto* popUp = new KRVArrowPopUpButton(form.parentWidget());
            popUp->setObjectName(key);
            connect(popUp, &QComboBox::activated, this, [this, popUp, key](int index) {
                setEditValue(popUp->itemData(index).toInt(), key);
            });
            addBoundControl(form, key, label, *popUp, [popUp](const QVariant& value) {
                const QSignalBlocker blocker(popUp);
                popUp->setCurrentIndex(popUp->findData(value.toInt()));
            });
        } else {
            addRealField(form, key, label);
        }
    }
}

void KRVDimensionEditPaletteController::addTextControls(QFormLayout& form)
{
    m_textAttributedView = new KRVTextAttributedView(form.parentWidget());
    m_textAttributedView->setObjectName(QStringLiteral("textAttributedView"));
    m_textAttributedView->setMinimumSize(120, 32);
    form.addRow(m_textAttributedView);
    for (const char* path :
         {"selection.kerningPoint", "selection.expansion", "selection.stringSlant"})
        m_textAttributedView->bind(KRVTextAttributedView::attributedValueBinding,
                                   &editShapeController(), QLatin1String(path));

    addCheckBox(form, QStringLiteral("isDisplayString"), QStringLiteral("Show text"));
    addRealField(form, QStringLiteral("stringAngle"), QStringLiteral("Text angle"));
    addRealField(form, QStringLiteral("stringSlant"), QStringLiteral("Slant"),
                 namedDimensionConversion(QStringLiteral("KRVSlantRatioTransformer")));
    addRealField(form, dimensionPlacementKey, QStringLiteral("Placement"));
    addRealField(form, QStringLiteral("stringDirect"), QStringLiteral("Direction"));
    addRealField(form, QStringLiteral("fontPoint"), QStringLiteral("Font size"));
    addTextField(form, QStringLiteral("fontName"), QStringLiteral("Font"));
    addRealField(form, QStringLiteral("kerningPoint"), QStringLiteral("Kerning"));
    addRealField(form, QStringLiteral("expansion"), QStringLiteral("Expansion"));
    addCheckBox(form, QStringLiteral("isNumberString"), QStringLiteral("Own text"));
    addCheckBox(form, dimensionFollowingLineKey, QStringLiteral("Text follows the line"));
    addRealField(form, QStringLiteral("stringArrangement"), QStringLiteral("Arrangement"));
    // The offsets depend on the placement shown.
    editShapeController().addObserverForKeyPath(this, QStringLiteral("selection.stringPlacement"),
                                                [this](const QString&) {
                                                    updateControlEnabled(dimensionOffsetXKey);
                                                    updateControlEnabled(dimensionOffsetYKey);
                                                });
}

void KRVDimensionEditPaletteController::addTextSpaceControls(QFormLayout& form)
{
    addRealField(form, dimensionOffsetXKey, QStringLiteral("Text offset X"));
    addRealField(form, dimensionOffsetYKey, QStringLiteral("Text offset Y"));
}

bool KRVDimensionEditPaletteController::isControlEnabledForKey(const QString& key) const
{
    if (!isEnabledKey(key))
        return false;
    if (key != dimensionOffsetXKey && key != dimensionOffsetYKey)
        return true;
    return placementEnablesOffset(editValue(dimensionPlacementKey), key);
}

void KRVDimensionEditPaletteController::setUpEditShape()
{
    // Both controllers hold the copy's parts before the fields and the sample read them.
    editShapeController().setContentObject(editShape());
    m_editStyleController.setContentObject(editStyle());
    updateControlEnabled(dimensionOffsetXKey);
    updateControlEnabled(dimensionOffsetYKey);
    if (m_textAttributedView)
        m_textAttributedView->upDateAttributes();
}

void KRVDimensionEditPaletteController::releaseEditShape()
{
    m_editStyleController.setContentObject(nullptr);
}

void KRVDimensionEditPaletteController::setStyleNameWithUndo(
    const std::shared_ptr<KRVAnnotationStyle>& style, const QString& name,
    pf::UndoManager* undoManager)
{
    if (!style)
        return;
    const QString old = style->styleName();
    if (undoManager && old != name)
        undoManager->registerUndo(
            style, [old, undoManager, target = std::weak_ptr(style)](KRVAnnotationStyle&) {
                setStyleNameWithUndo(target.lock(), old, undoManager);
            });
    style->setStyleName(name);
}

void KRVDimensionEditPaletteController::applyDimensionKey(KRVDimension& dimension,
                                                          const QString& key)
{
    if (key == dimensionFollowingLineKey)
        dimension.setIsFollowingLineKeepingText(editValue(key).toBool());
    else
        dimension.setValueForKey(editValue(key), key);
}

void KRVDimensionEditPaletteController::applyEditPropertiesToShapes(const ShapeList& shapes)
{
    const QStringList styleKeyList = styleKeys();
    const QStringList shapeKeyList = dimensionKeys();
    const std::shared_ptr<KRVAnnotationStyle> source = editStyle();
    for (const std::shared_ptr<KRVShape>& shape : shapes) {
        const auto dimension = std::dynamic_pointer_cast<KRVDimension>(shape);
        if (!dimension)
            continue;
        // Into each target's own style: only the ticked values are shared.
        if (const std::shared_ptr<KRVAnnotationStyle>& style = dimension->dimensionStyle();
            style && source) {
            for (const QString& key : styleKeyList) {
                if (!isEnabledKey(key))
                    continue;
                if (key == dimensionStyleNameKey)
                    setStyleNameWithUndo(style, source->styleName(), dimension->undoManager());
                else
                    style->setValueForKey(source->valueForKey(key), key);
            }
        }
        for (const QString& key : shapeKeyList)
            if (isEnabledKey(key))
                applyDimensionKey(*dimension, key);
        dimension->clearCacheStringRect();
        dimension->clearCacheStringSize();
        dimension->makeRealBounds();
        dimension->didChangeBounds();
    }
}

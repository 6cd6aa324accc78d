#include "shapes/KRVShape.h"

#include "annotations/KRVDimension.h"
#include "platform/UndoManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVStyleManager.h"
#include "scripting/KRVScriptCommand.h"
#include "scripting/KRVScriptSheetRange.h"
#include "scripting/shapes/KRVScriptClassNames.h"

std::shared_ptr<KRVShape> KRVShape::newScriptingShape(const QString& scriptClassName,
                                                      KRVGeneralManager* general)
{
    if (KRVElementKeyFromScriptClassName(scriptClassName).isNull())
        return nullptr;
    // The base shape draws nothing of its own: scripts that ask for a shape get a rect.
    const QString made =
        KRVClassNameFromScriptClassName(scriptClassName) == QLatin1String("KRVShape")
            ? QStringLiteral("rect")
            : scriptClassName;
    std::shared_ptr<KRVShape> shape = classFromScriptName(made)();
    // Without a template the dimension keeps the style it was made with rather than be left
    // with none to draw by.
    if (auto* dimension = dynamic_cast<KRVDimension*>(shape.get()))
        if (general && general->styleManager())
            if (auto style = general->styleManager()->currentStyleOfShapeStyleClass(*dimension))
                dimension->setDimensionStyle(std::move(style));
    return shape;
}

bool KRVShape::isRefusedScriptMake()
{
    const KRVScriptCommand* command = KRVScriptCommand::currentCommand();
    return command && command->scriptErrorNumber() != 0;
}

void KRVShape::applyScriptingMakeProperties(const QVariantMap& properties, const QString& key)
{
    // The shape's values are its first: only its joining its container is a step to undo.
    pf::UndoRegistrationPause pause(undoManager());
    setIsCreating(true);
    setScriptingProperties(properties, key);
    setIsCreating(false);
    // A layer name the document does not know leaves the shape without a layer, and the
    // store files no shape without one: it would be answered as made and be nowhere.
    const auto section = sectionItem();
    const auto general = section ? section->generalManager() : nullptr;
    if (!m_layerItem && general && general->layerManager())
        setLayerItem(general->layerManager()->currentLayerItem());
    // A member answers its group's layer and keeps the name of its own, which it took when it
    // joined, before it had the layer it has now.
    if (isChild())
        setLayerName(m_layerItem ? m_layerItem->layerName() : QString());
    makeRealBounds();
    if (!isRefusedScriptMake() && !KRVIsRectInSheetRange(realBounds()))
        KRVSetScriptOutOfSheetRange(QStringLiteral("Making a %1").arg(scriptClassName()));
}

// The property records scripts send to the document's resources, in the command-line client's
// value syntax: a hatch, a hatch part, a dash, a layer, a gradient and a stop made or changed
// with them never crash, keep the counts and pitches they must keep, and still draw.

#include "FuzzSupport.h"

#include "app/KRVApplication.h"
#include "platform/BezierPath.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVGradient.h"
#include "resources/KRVGradientValue.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchPart.h"
#include "resources/KRVLayerItem.h"
#include "scripting/KRVScriptCommand.h"
#include "scripting/KRVScriptConversions.h"
#include "scripting/KRVScriptDefinition.h"
#include "scripting/KRVScriptValueText.h"

namespace {

// The record's items under the keys the class names them by.
QVariantMap propertiesFor(const KRVScriptDescriptor& record, const QString& className)
{
    // One application serves every call and every input, so it outlives the single run.
    static KRVApplication application;
    // An item that does not convert is left out and its error number dropped, so the map can be
    // smaller than the record. A keyword without a key in the class goes in under its
    // four-character text, so the setters meet unknown keys too. When two keywords give the same
    // key, the later value replaces the earlier.
    QVariantMap properties;
    for (const auto& [keyword, item] : record.recordItems()) {
        int error = 0;
        if (auto value = KRVValueFromScriptDescriptor(item, application, error))
            properties.insert(KRVScriptDefinition::shared()
                                  .keyForCode(keyword, className)
                                  .value_or(KRVTextFromFourCharCode(keyword)),
                              *value);
    }
    return properties;
}

} // namespace

TRALM_FUZZ_TARGET(resource_properties)
{
    QString error;
    const auto record =
        KRVScriptValueText::parse(QString::fromUtf8(fuzz::bytesOf(data, size)), error);
    if (!record || !record->isRecord() || !record->isWithinLimits())
        return 0;
    // The scope lasts until the target returns, so the scripting calls below run inside this
    // command, and its error number tells whether one of them was refused.
    KRVScriptCommand command(QStringLiteral("make"));
    KRVScriptCommand::RunningScope scope(command);

    const auto hatch = KRVHatchItem::make();
    // Emptied first, so that the parts checked below come from the record or from the insertion,
    // not from make().
    hatch->setHatchParts({});
    hatch->setScriptingProperties(propertiesFor(*record, QStringLiteral("hatch")));
    const auto part = hatch->newScriptingObjectOfClass(QStringLiteral("hatchPart"), {}, {},
                                                       propertiesFor(*record, "hatchPart"));
    // The part goes in only if neither setting the hatch's properties nor making the part left an
    // error in the command.
    if (command.scriptErrorNumber() == 0)
        hatch->insertValue(pf::objectVariant(part), QStringLiteral("hatchValues"));
    for (const auto& made : hatch->hatchParts())
        fuzz::check(made->hatchPitch() > 0, "a hatch part's pitch is above 0");
    (void)hatch->hatchPathInRect({{0, 0}, {50, 50}}, nullptr);

    auto dash = std::make_shared<KRVDashItem>();
    dash->setDashCode(17);
    // The same record again, its keywords now looked up for the dash class. The segment count must
    // end between 0 and lengthCount whatever number the record gives.
    dash->setValuesForKeysWithDictionary(propertiesFor(*record, QStringLiteral("dash")));
    fuzz::check(dash->segment() >= 0 && dash->segment() <= KRVDashItem::lengthCount,
                "a dash uses at most its ten lengths");
    (void)dash->scriptingSegments();

    auto layer = std::make_shared<KRVLayerItem>();
    layer->setValuesForKeysWithDictionary(propertiesFor(*record, QStringLiteral("layer")));
    (void)layer->scriptingCountOfShapes();

    const auto gradient = KRVGradient::make();
    gradient->setScriptingProperties(propertiesFor(*record, QStringLiteral("gradient")));
    const auto stop = gradient->newScriptingObjectOfClass(QStringLiteral("gradientValue"), {}, {},
                                                          propertiesFor(*record, "gradientValue"));
    // Unlike the hatch part, the stop is inserted without asking for the command's error number.
    // The image is drawn afterwards, so it is made from the gradient as the insertion left it.
    gradient->insertValue(pf::objectVariant(stop), QStringLiteral("gradientValues"));
    (void)gradient->gradientImage();
    return 0;
}

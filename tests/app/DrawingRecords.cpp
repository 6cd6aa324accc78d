/*
 * Records what a drawing holds as stored forms and readable texts, and finds the first place where
 * two such records differ by more than a road may lose. recordsOf empties the colour list, walks
 * the given sheets layer by layer, takes the resources and the document's values when asked, and
 * puts the colours back. firstDifference goes through two records in step and has values judged by
 * alikeWithin, which cuts texts at their numbers and measures each pair against the losses whose
 * pattern matches the place. Key lists and compiled patterns live in function statics and last for
 * the whole run.
 */
#include "DrawingRecords.h"

#include "app/KRVDocument.h"
#include "platform/KeyedArchiver.h"
#include "resources/KRVColorManager.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVFormItem.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVLineWidthManager.h"
#include "resources/KRVPartItemManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "resources/KRVShapeManager.h"
#include "resources/KRVStyleManager.h"
#include "scripting/KRVScriptConversions.h"
#include "scripting/KRVScriptPropertyAccess.h"
#include "scripting/KRVScriptValueText.h"
#include "shapes/KRVGroup.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <regex>
#include <typeindex>
#include <typeinfo>

namespace roundtrip {

namespace {

// What scripts read that belongs to the run, the window or the selection, not the drawing.
const QStringList& valuesOfTheRun()
{
    static const QStringList keys{
        QStringLiteral("uniqueID"), QStringLiteral("propertyName"),
        QStringLiteral("scriptingIsSelected"), QStringLiteral("selectedShapes"),
        QStringLiteral("scriptingVisibleRect"), QStringLiteral("scriptingNameWithoutExtension"),
        QStringLiteral("scriptingCurrentSection"),
        // A group's members are compared one by one.
        QStringLiteral("scriptingChildren")};
    return keys;
}

// Turns a script value into text that can be compared number by number. Types that would lose
// digits in the script form are caught first; lists and maps call back here for each entry, so a
// colour inside a list keeps its full channels too.
std::string readableText(const QVariant& value)
{
    using storedforms::detail::numberText;
    // Colours as their channels, whole: the scripts' form has sixteen bits a channel.
    if (value.metaType() == QMetaType::fromType<pf::Color>()) {
        const pf::Color colour = value.value<pf::Color>();
        return numberText(colour.redComponent()) + " " + numberText(colour.greenComponent()) + " " +
               numberText(colour.blueComponent()) + " " + numberText(colour.alphaComponent());
    }
    // Numbers with every digit: the scripts' text form shows six.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return numberText(value.toDouble());
    if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList) {
        std::string text = "(";
        for (const QVariant& item : value.toList())
            text += (text.size() > 1 ? ", " : "") + readableText(item);
        return text + ")";
    }
    if (value.typeId() == QMetaType::QVariantMap) {
        std::string text = "{";
        const QVariantMap map = value.toMap();
        // QVariantMap is sorted by key, so two maps with the same entries give the same text
        // whatever order they were filled in.
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            text += (text.size() > 1 ? ", " : "") + it.key().toStdString() + ": " +
                    readableText(it.value());
        return text + "}";
    }
    // A value the scripts cannot express still gets a text, with its type's name, so it keeps its
    // place in the record and a change of type shows.
    const std::optional<KRVScriptDescriptor> descriptor = KRVScriptDescriptorFromValue(value);
    if (!descriptor)
        return std::string("(no script value of ") + (value.typeName() ? value.typeName() : "?") +
               ")";
    // An object by the way to it, without the identifiers of this run.
    static const std::regex identifier(R"(\[id:[^\]]*\])");
    // The expression runs only on texts that hold "[id:"; there "a [id:17] b" becomes "a [] b".
    const std::string text = KRVScriptValueText::format(*descriptor).toStdString();
    return text.find("[id:") == std::string::npos ? text
                                                  : std::regex_replace(text, identifier, "[]");
}

// What scripts read of the object, each value under the path and its key.
void addReadableValues(const pf::KeyValueCoding& object, const std::string& path,
                       std::vector<StoredValue>& out)
{
    // The keys of each class, looked up once.
    static std::map<std::type_index, std::vector<std::pair<QString, std::string>>> keysOfClasses;
    // The list found for the first object of a class serves all later ones of that class, so the
    // keys must depend on the class and not on the state of a single object.
    auto found = keysOfClasses.find(typeid(object));
    if (found == keysOfClasses.end()) {
        QStringList keys = KRVScriptPropertyKeysOfClasses(KRVScriptClassesOfObject(object));
        keys.sort();
        keys.removeDuplicates();
        std::vector<std::pair<QString, std::string>> readable;
        for (const QString& key : keys)
            if (!valuesOfTheRun().contains(key))
                readable.emplace_back(key, key.toStdString());
        found = keysOfClasses.emplace(typeid(object), std::move(readable)).first;
    }
    for (const auto& [key, name] : found->second)
        out.emplace_back(path + name, readableText(object.valueForKey(key)));
}

// A shape's readable values and its members', down to the innermost.
void addShapeReadableValues(const KRVShape& shape, const std::string& path,
                            std::vector<StoredValue>& out)
{
    // The shape's own values come before its members'. Each level adds to the path: the second
    // member of a group that is itself first in a group is read under "read member 1 (…): member 2
    // (…): ", with the class names in the brackets.
    addReadableValues(shape, path, out);
    if (const auto* group = dynamic_cast<const KRVGroup*>(&shape)) {
        int number = 0;
        for (const auto& member : group->children())
            addShapeReadableValues(*member,
                                   path + "member " + std::to_string(++number) + " (" +
                                       member->scriptClassName().toStdString() + "): ",
                                   out);
    }
}

// Items are told apart by position, counted from 1, and not by name: the second line width is read
// under "read line width 2: ".
template <class Item>
void addItemsReadableValues(const std::vector<std::shared_ptr<Item>>& items,
                            const std::string& kind, std::vector<StoredValue>& out)
{
    int number = 0;
    for (const auto& item : items)
        addReadableValues(*item, "read " + kind + " " + std::to_string(++number) + ": ", out);
}

StoredShape storedObject(const std::shared_ptr<const pf::Coding>& object, const QVariant& record)
{
    pf::KeyedArchiver archiver;
    archiver.encodeObject(object, QStringLiteral("shape"));
    return {record, archiver.finishEncoding()};
}

// Positional values go in under "record " and script values under "read ", so a loss pattern can
// pick one of the two by its prefix.
std::vector<StoredValue> placementOf(const KRVSectionItem& sheet)
{
    std::vector<StoredValue> values;
    // The sheet's record but its shapes, which are compared one by one, and its tab's view.
    QVariantList record = sheet.arrayOfArchiveSectionItem();
    record = record.mid(0, 8);
    storedforms::detail::recordValues(QVariant(record), "record ", values);
    addReadableValues(sheet, "read ", values);
    return values;
}

// The resource lists a drawing stores, but the sheets and the colours, which have records of
// their own, and the curves an SXF file brought, which only its next write uses.
bool isRecordedResource(const QString& name)
{
    return name != QLatin1String("KRVSectionManager") && name != QLatin1String("KRVColorManager") &&
           name != QLatin1String("KRVCompositeCurveManager");
}

// A text cut at its numbers: the numbers, and the texts before, between and after them.
struct NumberedText {
    // One entry longer than numbers: between[i] stands before numbers[i] and between[i + 1] after
    // it. alikeWithin relies on this when it looks at the text that follows a number.
    std::vector<std::string> between;
    std::vector<double> numbers;
};

// Walks the text once and lets strtod decide how far each number reaches. "(1.5, -2)" gives the
// numbers 1.5 and -2 and the texts "(", ", " and ")". Digits inside a name count as numbers as
// well.
NumberedText numberedText(const std::string& text)
{
    NumberedText cut;
    std::size_t from = 0;
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        // A sign or a point begins a number only when a digit or a point follows: the dash in
        // "a-b" stays text, while "-.5" is read as one number.
        const bool starts =
            std::isdigit(static_cast<unsigned char>(c)) ||
            ((c == '-' || c == '+' || c == '.') && at + 1 < text.size() &&
             (std::isdigit(static_cast<unsigned char>(text[at + 1])) || text[at + 1] == '.'));
        char* end = nullptr;
        const double number = starts ? std::strtod(text.c_str() + at, &end) : 0;
        if (!starts || end == text.c_str() + at) {
            ++at;
            continue;
        }
        cut.between.push_back(text.substr(from, at - from));
        cut.numbers.push_back(number);
        // Both marks move past the number, so in "1.5f" the following text starts with "f".
        at = from = std::size_t(end - text.c_str());
    }
    // Pushed even when empty, which keeps the texts one more than the numbers.
    cut.between.push_back(text.substr(from));
    return cut;
}

// The place's pattern, compiled once.
const std::regex& placePattern(const std::string& where)
{
    // References into a std::map stay valid when others are inserted, so the returned pattern
    // outlives later calls. A text that is no valid expression makes std::regex throw.
    static std::map<std::string, std::regex> compiled;
    auto found = compiled.find(where);
    if (found == compiled.end())
        found = compiled.emplace(where, std::regex(where)).first;
    return found->second;
}

// Whether the texts differ only in numbers, each equal (−0 is 0) or within a loss the place
// may have.
bool alikeWithin(const Limits& limits, const std::string& where, const std::string& before,
                 const std::string& after)
{
    // regex_search accepts a match anywhere in the place, so a pattern meant for one key needs its
    // own anchors. Several losses may match; a number passes if one of them allows it, and their
    // allowances are not added up.
    std::vector<const Loss*> losses;
    for (const Loss& loss : limits)
        if (std::regex_search(where, placePattern(loss.where)))
            losses.push_back(&loss);
    if (after == "(missing)")
        return std::any_of(losses.begin(), losses.end(),
                           [](const Loss* loss) { return loss->dropped; });
    // Data in hex, or by its digest, is alike only when equal.
    if (before.starts_with('<') || before.find("digest") != std::string::npos)
        return false;
    // The texts around the numbers must agree exactly. "(1, 2)" against "(1, 2, 3)" fails here, so
    // the loop below can index both lists alike.
    const NumberedText was = numberedText(before), is = numberedText(after);
    if (was.between != is.between || was.numbers.size() != is.numbers.size())
        return false;
    // Channels of sixteen bits, as scripts read a colour, count the range they have, and a
    // step more: each side rounds to the nearest step.
    const bool sixteenBits = std::any_of(was.numbers.begin(), was.numbers.end(),
                                         [](double n) { return std::abs(n) > 1; });
    for (std::size_t i = 0; i < was.numbers.size(); ++i) {
        const double a = was.numbers[i], b = is.numbers[i];
        const double size = std::max(std::abs(a), std::abs(b));
        // A number stored in single precision ("1.5f") a whole period apart is as near as
        // single precision holds the larger.
        const bool single = was.between[i + 1].starts_with('f');
        const bool allowed =
            a == b || std::any_of(losses.begin(), losses.end(), [&](const Loss* loss) {
                // A loss of 0.002 of a channel allows 0.002 * 65535 + 1 = 132.07 steps when the
                // value is in sixteen bits, and 0.002 otherwise.
                const double within =
                    loss->colour && sixteenBits ? loss->within * 65535 + 1 : loss->within;
                double difference = std::abs(a - b);
                if (loss->period > 0) {
                    // remainder gives the distance to the nearest whole number of periods: with
                    // 360, the angles 350 and -10 are 360 apart and come out at 0. For a
                    // single-precision number of size 350 a distance up to 350 / 2^23, about
                    // 0.00004, passes whatever `within` says.
                    difference = std::abs(std::remainder(a - b, loss->period));
                    if (single && difference <= 0x1p-23 * size)
                        return true;
                }
                // The factor 1 + 1e-9 lets a difference pass that lies on the limit and exceeds it
                // through rounding alone. `relative` goes by the larger of the two numbers: with
                // 0.01, 200 may lose up to 2.
                return difference <= within * (1 + 1e-9) || difference <= loss->relative * size;
            });
        if (!allowed)
            return false;
    }
    return true;
}

std::string shapeClassName(const ShapeRecords& shape)
{
    const QVariantList record = pf::plistArray(shape.stored.record);
    return record.isEmpty() ? std::string("?") : record[0].toString().toStdString();
}

std::string layerNames(const SheetRecords& records)
{
    std::string names;
    for (const auto& [name, shapes] : records.layers)
        names += (names.empty() ? "" : ", ") + name;
    return names;
}

// Goes from the coarse to the fine and stops at the first difference: placement, the layers that
// hold shapes, then in each layer the shapes, by class, stored forms and script values in that
// order.
std::optional<std::string> sheetDifference(const SheetRecords& was, const SheetRecords& is,
                                           const Comparison& how,
                                           const storedforms::ValuesAlike& alike)
{
    const std::string sheet = "sheet \"" + was.name + "\"";
    if (const auto difference =
            storedforms::firstValueDifference(was.placement, is.placement, alike))
        return sheet + ", " + *difference;
    // With the order ignored, just the count is compared here, and a layer whose name is gone is
    // caught by the search in the loop. "0, walls" against "walls, 0" differs when the order
    // counts and passes when it does not.
    if (how.layerOrderCounts ? layerNames(was) != layerNames(is)
                             : was.layers.size() != is.layers.size())
        return sheet + ": layers holding shapes " + layerNames(was) + " → " + layerNames(is);
    for (const auto& [layer, shapes] : was.layers) {
        const auto found =
            std::find_if(is.layers.begin(), is.layers.end(),
                         [&layer = layer](const auto& entry) { return entry.first == layer; });
        const std::string where = sheet + ", layer \"" + layer + "\"";
        if (found == is.layers.end())
            return where + ": its shapes are gone";
        const std::vector<ShapeRecords>& now = found->second;
        // Runs to the longer list so that surplus and lacking shapes both show. Shapes are paired
        // by position: with three before and two after, the third is reported missing if the first
        // two are alike.
        for (std::size_t i = 0; i < std::max(shapes.size(), now.size()); ++i) {
            const std::string shape = where + ", shape " + std::to_string(i + 1);
            if (i >= shapes.size())
                return shape + ": (none) → " + shapeClassName(now[i]);
            if (i >= now.size())
                return shape + " (" + shapeClassName(shapes[i]) + "): missing";
            if (shapeClassName(shapes[i]) != shapeClassName(now[i]))
                return shape + ": " + shapeClassName(shapes[i]) + " → " + shapeClassName(now[i]);
            const std::string named = shape + " (" + shapeClassName(shapes[i]) + "), ";
            if (const auto difference =
                    storedforms::firstStoredDifference(shapes[i].stored, now[i].stored, alike))
                return named + *difference;
            if (const auto difference =
                    storedforms::firstValueDifference(shapes[i].readable, now[i].readable, alike))
                return named + *difference;
        }
    }
    return std::nullopt;
}

} // namespace

// The layout sheet is put first by hand and passed over in the loop, so it appears once whether or
// not the manager's items hold it.
std::vector<std::shared_ptr<KRVSectionItem>> sheetsOf(const KRVDocument& document)
{
    const auto manager = document.generalManager()->sectionManager();
    std::vector<std::shared_ptr<KRVSectionItem>> sheets{manager->layoutSectionItem()};
    for (const auto& section : manager->items())
        if (section != sheets.front())
            sheets.push_back(section);
    return sheets;
}

DrawingRecords recordsOf(KRVDocument& document,
                         const std::vector<std::shared_ptr<KRVSectionItem>>& sheets, Recorded what)
{
    KRVGeneralManager& general = *document.generalManager();
    KRVColorManager& colourList = *general.colorManager();
    // A copy, as the list itself is emptied next. What is recorded up to the refill at the end is
    // made with the list empty, so a return put in between would leave the document without its
    // user colours.
    const QList<pf::Color> userColours = colourList.userColors();
    // Records name colours by their places in the colour list, which a form that rounds
    // colours makes shorter where two colours round alike: with the list empty they name none,
    // and the keyed forms compare the colours themselves.
    colourList.removeAllUserColors();

    DrawingRecords records;
    for (const auto& sheet : sheets) {
        SheetRecords stored{sheet->sectionName().toStdString(), placementOf(*sheet), {}};
        for (const auto& layer : general.layerManager()->items()) {
            // A layer without shapes on this sheet leaves no entry, so the sheet's layers are
            // those in use and not the document's whole list.
            const auto* held = sheet->shapeManager()->shapesAtLayerItem(layer.get());
            if (!held || held->empty())
                continue;
            std::vector<ShapeRecords> layerRecords;
            for (const auto& shape : *held) {
                // Read first: a script's reading of a shadow's values gives the shape a shadow
                // of the defaults, which its keyed form then keeps.
                ShapeRecords shapeRecords;
                addShapeReadableValues(*shape, "read ", shapeRecords.readable);
                shapeRecords.stored = storedforms::storedShape(*shape, general);
                if (std::getenv("DEBUG_KEYS"))
                    for (const auto& [k, v] : storedforms::storedValues(shapeRecords.stored))
                        fprintf(stderr, "KEY %s = %s\n", k.c_str(), v.substr(0, 80).c_str());
                layerRecords.push_back(std::move(shapeRecords));
            }
            stored.layers.emplace_back(layer->layerName().toStdString(), std::move(layerRecords));
        }
        records.sheets.push_back(std::move(stored));
    }

    if (what.resources) {
        if (const auto& form = general.formItem())
            records.resources.emplace_back("paper form",
                                           storedObject(form, form->arrayOfArchiveFormItem()));
        for (const QString& name : KRVGeneralManager::managerNamesArray()) {
            const std::shared_ptr<KRVManager> manager = general.managerWithName(name);
            if (!manager || !isRecordedResource(name))
                continue;
            records.resources.emplace_back(name.toStdString(),
                                           storedObject(manager, manager->arrayOfArchiveManager()));
        }
        // What scripts read of the layers, line widths, dashes and hatches.
        std::vector<StoredValue>& read = records.readableResources;
        addItemsReadableValues(general.layerManager()->items(), "layer", read);
        addItemsReadableValues(general.lineWidthManager()->items(), "line width", read);
        addItemsReadableValues(general.dashManager()->items(), "dash", read);
        addItemsReadableValues(general.hatchManager()->items(), "hatch", read);
    }
    if (what.document)
        addReadableValues(document, "read ", records.document);

    // Cleared once more so that a colour added while recording does not stay; the copied colours
    // are then added in their old order.
    colourList.removeAllUserColors();
    for (const pf::Color& colour : userColours)
        colourList.addColor(colour);
    return records;
}

// Parts that recordsOf was not asked for are empty lists, so both records should be made with the
// same Recorded; otherwise a part left out of one reads as a difference or goes uncompared.
std::optional<std::string> firstDifference(const DrawingRecords& before,
                                           const DrawingRecords& after, const Comparison& how)
{
    const storedforms::ValuesAlike alike = [&how](const std::string& where, const std::string& was,
                                                  const std::string& is) {
        const bool same = alikeWithin(how.limits, where, was, is);
        // With DEBUG_ALL set, a value out of its limits is printed and then counted as alike, so
        // one run lists many value differences. A lacking sheet, layer or shape still ends the
        // comparison.
        if (!same && std::getenv("DEBUG_ALL")) {
            fprintf(stderr, "DIFF %s: %s -> %s\n", where.c_str(), was.substr(0, 300).c_str(),
                    is.substr(0, 300).c_str());
            return true;
        }
        return same;
    };
    // Sheets are paired by position, so the counts must agree before the loop indexes both.
    if (before.sheets.size() != after.sheets.size())
        return std::to_string(before.sheets.size()) + " sheets before, " +
               std::to_string(after.sheets.size()) + " after";
    for (std::size_t s = 0; s < before.sheets.size(); ++s)
        if (auto difference = sheetDifference(before.sheets[s], after.sheets[s], how, alike))
            return difference;
    for (const auto& [name, stored] : before.resources) {
        const auto found =
            std::find_if(after.resources.begin(), after.resources.end(),
                         [&name = name](const auto& entry) { return entry.first == name; });
        if (found == after.resources.end())
            return name + ": missing";
        if (const auto difference =
                storedforms::firstStoredDifference(stored, found->second, alike))
            return name + ", " + *difference;
    }
    if (const auto difference = storedforms::firstValueDifference(before.readableResources,
                                                                  after.readableResources, alike))
        return "the resources, " + *difference;
    if (const auto difference =
            storedforms::firstValueDifference(before.document, after.document, alike))
        return "the document, " + *difference;
    return std::nullopt;
}

} // namespace roundtrip

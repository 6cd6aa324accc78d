/*
 * Checks reading and writing of typed C++ properties by string key. Item, Shape and Rectangle each
 * build a static table of accessors on top of the table of their base class; a call looks its key
 * up there, converts the QVariant to the type of the property and runs the accessor. Shape notes
 * in nilKeys the keys that reach its nil hook, which lets the tests tell a nil handed to the hook
 * from one that was stored. Key paths walk from object to object through shared pointers.
 */
#include "platform/KeyValueCoding.h"

#include "platform/Color.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

class Item : public pf::KeyValueCoding {
    // The class body has no visible declaration of staticPropertyTable(), so the macro has to
    // supply it; the definition follows the class.
    PF_KEY_VALUE_CODING
public:
    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

private:
    QString m_name;
};

const pf::PropertyTable& Item::staticPropertyTable()
{
    // A function-local static is built on the first call, and just once even with several threads.
    // The base table is fetched by a call as well, so it is complete before this one extends it,
    // whatever the order of static initialisation.
    static const pf::PropertyTable table =
        pf::PropertyTableOf<Item>(KeyValueCoding::staticPropertyTable())
            .property("name", &Item::name, &Item::setName);
    return table;
}

// Through its key the enum travels as a number: Solid is 0, Dotted 1 and Dashed 2. Reordering the
// names would change what a stored number means.
enum class Dash { Solid, Dotted, Dashed };

class Shape : public pf::KeyValueCoding {
    PF_KEY_VALUE_CODING
public:
    double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double width) { m_lineWidth = width; }
    int count() const { return m_count; }
    void setCount(int count) { m_count = count; }
    float opacity() const { return m_opacity; }
    void setOpacity(float opacity) { m_opacity = opacity; }
    const QString& layerName() const { return m_layerName; }
    void setLayerName(const QString& name) { m_layerName = name; }
    Dash dash() const { return m_dash; }
    void setDash(Dash dash) { m_dash = dash; }
    pf::Color strokeColor() const { return m_strokeColor; }
    void setStrokeColor(pf::Color color) { m_strokeColor = color; }
    std::optional<pf::Color> fillColor() const { return m_fillColor; }
    void setFillColor(std::optional<pf::Color> color) { m_fillColor = color; }
    std::shared_ptr<Item> layerItem() const { return m_layerItem; }
    void setLayerItem(std::shared_ptr<Item> item) { m_layerItem = std::move(item); }
    // There is a getter but no public setter; writing goes through the lambda in the property
    // table.
    std::shared_ptr<Shape> parent() const { return m_parent; }

    // Replaces the hook that receives a nil meant for a key that can't hold one. It just records
    // the key, so the property keeps its value.
    void setNilValueForKey(const QString& key) override { nilKeys.append(key); }

    QStringList nilKeys;

private:
    double m_lineWidth = 2.0;
    int m_count = 1;
    float m_opacity = 1.0f;
    QString m_layerName = QStringLiteral("layer");
    Dash m_dash = Dash::Solid;
    pf::Color m_strokeColor = pf::Color::blackColor();
    // The default is a colour and not nullopt, so a nil that arrives here shows as a change.
    std::optional<pf::Color> m_fillColor = pf::Color::whiteColor();
    std::shared_ptr<Item> m_layerItem;

protected:
    std::shared_ptr<Shape> m_parent;
};

const pf::PropertyTable& Shape::staticPropertyTable()
{
    // Accessors may be member functions or lambdas that take the object. A readOnly entry has no
    // setter, so writing "kind" leaves the object as it was.
    static const pf::PropertyTable table =
        pf::PropertyTableOf<Shape>(KeyValueCoding::staticPropertyTable())
            .property("lineWidth", &Shape::lineWidth, &Shape::setLineWidth)
            .property("count", &Shape::count, &Shape::setCount)
            .property("opacity", &Shape::opacity, &Shape::setOpacity)
            .property("layerName", &Shape::layerName, &Shape::setLayerName)
            .property("dash", &Shape::dash, &Shape::setDash)
            .property("strokeColor", &Shape::strokeColor, &Shape::setStrokeColor)
            .property("fillColor", &Shape::fillColor, &Shape::setFillColor)
            .property("layerItem", &Shape::layerItem, &Shape::setLayerItem)
            // A key without accessors of its own reaches the field.
            .property(
                "parent", [](const Shape& s) { return s.m_parent; },
                [](Shape& s, std::shared_ptr<Shape> parent) { s.m_parent = std::move(parent); })
            .readOnly("kind", [](const Shape&) { return QStringLiteral("shape"); });
    return table;
}

class Rectangle : public Shape {
    PF_KEY_VALUE_CODING
public:
    double width() const { return m_width; }
    void setWidth(double width) { m_width = width; }
    // Four corner names; the setter takes any list, the stored form's reader only four.
    QStringList corners() const { return m_corners; }
    void setCorners(const QStringList& corners) { m_corners = corners; }
    // Takes the list whole or not at all: the size is tested before the assignment, so a refused
    // list leaves m_corners alone. Three names give the problem text "3 corners, not 4".
    bool readCorners(const QStringList& corners, QString& problem)
    {
        if (corners.size() != 4) {
            problem = QStringLiteral("%1 corners, not 4").arg(corners.size());
            return false;
        }
        m_corners = corners;
        return true;
    }

private:
    double m_width = 10.0;
    QStringList m_corners;
};

const pf::PropertyTable& Rectangle::staticPropertyTable()
{
    // "kind" is in the table of Shape already, and the entry added here replaces the inherited
    // one. The fourth argument of storedProperty is the reader, which setStoredValueForKey uses in
    // place of the setter.
    static const pf::PropertyTable table =
        pf::PropertyTableOf<Rectangle>(Shape::staticPropertyTable())
            .property("width", &Rectangle::width, &Rectangle::setWidth)
            .storedProperty("corners", &Rectangle::corners, &Rectangle::setCorners,
                            &Rectangle::readCorners)
            .readOnly("kind", [](const Rectangle&) { return QStringLiteral("rectangle"); });
    return table;
}

TEST(KeyValueCodingTest, tablesAreInheritedAndOverridden)
{
    Rectangle rectangle;
    // Reading through a base reference shows that the table is chosen by the dynamic type of the
    // object: "width" is known to Rectangle alone.
    const pf::KeyValueCoding& asBase = rectangle;
    EXPECT_EQ(asBase.valueForKey("width"), QVariant(10.0));
    EXPECT_EQ(asBase.valueForKey("lineWidth"), QVariant(2.0));
    EXPECT_EQ(asBase.valueForKey("kind"), QVariant(QStringLiteral("rectangle")));
    EXPECT_EQ(Shape().valueForKey("kind"), QVariant(QStringLiteral("shape")));
    // An unknown key is answered with an invalid QVariant, not with an error.
    EXPECT_FALSE(Shape().valueForKey("width").isValid());

    rectangle.setValueForKey(3.5, "lineWidth");
    rectangle.setValueForKey(20, "width");
    EXPECT_EQ(rectangle.lineWidth(), 3.5);
    EXPECT_EQ(rectangle.width(), 20.0);
}

TEST(KeyValueCodingTest, undefinedAndReadOnlyKeysAreIgnored)
{
    const QStringList keys{"lineWidth", "count", "layerName", "kind"};
    Rectangle rectangle;
    // The snapshot is compared as a whole afterwards, so a stray write to one of these keys shows
    // up whichever call made it.
    const QVariantMap before = rectangle.dictionaryWithValuesForKeys(keys);
    EXPECT_FALSE(rectangle.valueForKey("noSuchKey").isValid());
    rectangle.setValueForKey(5, "noSuchKey");
    // A nil for an undefined key must not reach the nil hook, which the empty nilKeys confirms at
    // the end.
    rectangle.setValueForKey(QVariant(), "noSuchKey");
    rectangle.setValueForKey(QStringLiteral("circle"), "kind");
    rectangle.setValueForKey(1, "");
    EXPECT_EQ(rectangle.dictionaryWithValuesForKeys(keys), before);
    EXPECT_TRUE(rectangle.nilKeys.isEmpty());
}

TEST(KeyValueCodingTest, valuesAreConvertedAsStoredFilesExpect)
{
    struct Row {
        const char* name;
        const char* key;
        QVariant given;
        QVariant read; // what valueForKey answers afterwards
    };
    // Each row starts from a fresh Shape, so a refused value shows as the default: a list leaves
    // lineWidth at 2.0, and colour text leaves strokeColor black. Text is parsed leniently
    // instead: "12abc" gives 12, and "abc" gives 0 rather than keeping 2.0.
    const Row rows[] = {
        {"text to double", "lineWidth", QStringLiteral("12.5"), 12.5},
        {"int to double", "lineWidth", 3, 3.0},
        {"text that is no number reads as 0", "lineWidth", QStringLiteral("abc"), 0.0},
        {"lenient prefix parse", "lineWidth", QStringLiteral("12abc"), 12.0},
        {"a list leaves the key", "lineWidth", QVariantList{1, 2}, 2.0},
        {"double to int truncates", "count", 12.7, 12},
        {"negative double to int truncates toward zero", "count", -12.7, -12},
        {"text to int", "count", QStringLiteral("7"), 7},
        {"text to int stops at the point", "count", QStringLiteral("7.9"), 7},
        {"float stays float", "opacity", 0.5, QVariant(0.5f)},
        {"number to text", "layerName", 42, QStringLiteral("42")},
        {"enum from its number", "dash", 2, 2},
        {"enum from text", "dash", QStringLiteral("1"), 1},
        {"colour", "strokeColor", QVariant::fromValue(pf::Color::redColor()),
         QVariant::fromValue(pf::Color::redColor())},
        {"a colour text is no colour", "strokeColor", QStringLiteral("(1, 0, 0, 1)"),
         QVariant::fromValue(pf::Color::blackColor())},
        {"optional colour", "fillColor", QVariant::fromValue(pf::Color::blueColor()),
         QVariant::fromValue(pf::Color::blueColor())},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Shape shape;
        shape.setValueForKey(row.given, row.key);
        const QVariant read = shape.valueForKey(row.key);
        // The types are compared separately because QVariant's == converts between number types,
        // so 3 and 3.0 would pass as equal. This also pins down that the enum reads back as an int
        // and opacity as a float.
        EXPECT_EQ(read.metaType(), row.read.metaType());
        EXPECT_EQ(read, row.read);
    }
    Shape shape;
    shape.setValueForKey(2, "dash");
    EXPECT_EQ(shape.dash(), Dash::Dashed);
}

TEST(KeyValueCodingTest, nilGoesToTheHookForKeysThatCannotHoldIt)
{
    struct Row {
        const char* key;
        bool hook;
    };
    // The hook is for numbers, the enum and the plain colour, which have no empty state. A string,
    // an optional and a shared pointer can be emptied, so they take the nil themselves.
    const Row rows[] = {
        {"lineWidth", true},  {"count", true},      {"dash", true},       {"strokeColor", true},
        {"layerName", false}, {"fillColor", false}, {"layerItem", false},
    };
    // Nil comes in two forms, an invalid QVariant and one that holds nullptr, and both must act
    // alike.
    for (const QVariant& nil : {QVariant(), QVariant::fromValue(nullptr)}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.key);
            Shape shape;
            // layerItem starts out null, so it is given an item for the nil to take away.
            shape.setLayerItem(std::make_shared<Item>());
            const QVariant before = shape.valueForKey(row.key);
            shape.setValueForKey(nil, row.key);
            EXPECT_EQ(shape.nilKeys, row.hook ? QStringList{row.key} : QStringList{});
            if (row.hook)
                EXPECT_EQ(shape.valueForKey(row.key), before);
            else
                EXPECT_FALSE(shape.valueForKey(row.key).toBool()) << "emptied";
        }
    }
    Shape shape;
    shape.setValueForKey(QVariant(), "layerName");
    EXPECT_TRUE(shape.layerName().isEmpty());
    shape.setValueForKey(QVariant(), "fillColor");
    EXPECT_FALSE(shape.fillColor().has_value());
    // An emptied optional reads back as an invalid variant, which is the form that empties it
    // again when written.
    EXPECT_FALSE(shape.valueForKey("fillColor").isValid());
}

TEST(KeyValueCodingTest, keyPathsFollowObjects)
{
    auto item = std::make_shared<Item>();
    item->setName("walls");
    auto group = std::make_shared<Shape>();
    group->setLayerItem(item);
    Rectangle rectangle;
    rectangle.setValueForKey(pf::objectVariant(group), "parent");
    // The paths that begin with "parent" have nowhere to go unless this holds, so the test stops
    // here if it doesn't.
    ASSERT_EQ(rectangle.parent(), group);

    EXPECT_EQ(rectangle.valueForKeyPath("parent.layerItem.name"),
              QVariant(QStringLiteral("walls")));
    // The keys before the last are read to find the object, and the last one is written on it. The
    // text therefore lands in the same item that the test holds.
    rectangle.setValueForKeyPath(QStringLiteral("doors"), "parent.layerItem.name");
    EXPECT_EQ(item->name(), QStringLiteral("doors"));
    rectangle.setValueForKeyPath(4.0, "parent.lineWidth");
    EXPECT_EQ(group->lineWidth(), 4.0);
    EXPECT_EQ(pf::objectFromVariant<Item>(group->valueForKey("layerItem")), item);

    // Dead ends: a nil object, a value that is no object, an undefined key.
    EXPECT_FALSE(rectangle.valueForKeyPath("layerItem.name").isValid());
    // A write into a dead end is dropped silently, as is the one through "lineWidth.name" below;
    // lineWidth still being 2.0 at the end shows that the number was not touched.
    rectangle.setValueForKeyPath(QStringLiteral("x"), "layerItem.name");
    EXPECT_FALSE(rectangle.valueForKeyPath("lineWidth.name").isValid());
    rectangle.setValueForKeyPath(QStringLiteral("x"), "lineWidth.name");
    EXPECT_FALSE(rectangle.valueForKeyPath("parent.noSuchKey.name").isValid());
    // The empty part between the two dots counts as an undefined key and isn't skipped.
    EXPECT_FALSE(rectangle.valueForKeyPath("parent..name").isValid());
    EXPECT_EQ(rectangle.lineWidth(), 2.0);

    // An object of another class does not fit an Item key.
    group->setValueForKey(pf::objectVariant(std::make_shared<Shape>()), "layerItem");
    EXPECT_EQ(group->layerItem(), item);
    // A null ObjectPointer empties the key, while an object of the wrong class just above left it
    // alone.
    group->setValueForKey(QVariant::fromValue(pf::ObjectPointer()), "layerItem");
    EXPECT_EQ(group->layerItem(), nullptr);
    // Wrapping a null pointer gives an invalid variant, so a missing object and nil look the same
    // to a setter.
    EXPECT_FALSE(pf::objectVariant(std::shared_ptr<Item>()).isValid());
}

TEST(KeyValueCodingTest, copyingByKeyList)
{
    // The unknown key is listed on purpose of the check below: the dictionary gets an entry for it
    // too, holding an invalid value.
    const QStringList keys{"lineWidth", "layerName", "dash", "width", "fillColor", "noSuchKey"};
    Rectangle source;
    source.setLineWidth(0.35);
    source.setLayerName("dims");
    source.setDash(Dash::Dotted);
    source.setWidth(42);
    source.setFillColor(std::nullopt);

    const QVariantMap values = source.dictionaryWithValuesForKeys(keys);
    // QVariantMap returns its keys in sorted order, so the expected list has to be sorted as well.
    QStringList sortedKeys = keys;
    sortedKeys.sort();
    EXPECT_EQ(values.keys(), sortedKeys);
    EXPECT_FALSE(values["noSuchKey"].isValid());
    EXPECT_FALSE(values["fillColor"].isValid());

    Rectangle copy;
    // The invalid "fillColor" empties the optional, whose default is white, and the entry for
    // "noSuchKey" is ignored. Neither reaches the nil hook.
    copy.setValuesForKeysWithDictionary(values);
    EXPECT_EQ(copy.dictionaryWithValuesForKeys(keys), values);
    EXPECT_FALSE(copy.fillColor().has_value());
    EXPECT_TRUE(copy.nilKeys.isEmpty());
}

} // namespace

// A value read from a stored form goes through its key's reader, which takes it only whole and
// says why it refuses one, the key kept; a key without a reader takes it through its setter,
// and other callers keep the setter's leniency.
TEST(KeyValueCodingTest, storedValuesAreReadWholeOrRefused)
{
    const QStringList four{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                           QStringLiteral("d")};
    // The last row offers an object where a list is wanted. Its problem text doesn't come from
    // readCorners, which can complain just about the number of corners.
    const struct {
        const char* name;
        QVariant value;
        const char* problem; // none: taken
    } rows[] = {
        {"four corners", QVariant(four), nullptr},
        {"three corners", QVariant(four.mid(1)), "3 corners, not 4"},
        {"no list at all", QVariant::fromValue(std::make_shared<Item>()),
         "holds a value of the type"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Rectangle r;
        // One name is a length that readCorners would refuse, but the plain setter takes it. That
        // gives an old value which differs from anything the rows offer.
        r.setCorners({QStringLiteral("old")});
        QString problem;
        const bool taken = r.setStoredValueForKey(row.value, QStringLiteral("corners"), problem);
        EXPECT_EQ(taken, !row.problem);
        EXPECT_EQ(r.corners(), taken ? four : QStringList{QStringLiteral("old")});
        if (row.problem) {
            EXPECT_TRUE(problem.contains(QLatin1String(row.problem))) << problem.toStdString();
        }
    }

    Rectangle r;
    QString problem;
    EXPECT_TRUE(r.setStoredValueForKey(4.5, QStringLiteral("width"), problem));
    EXPECT_EQ(r.width(), 4.5);
    // The same three names that the stored form refuses are taken here, because setValueForKey
    // goes through setCorners.
    r.setValueForKey(QVariant(four.mid(1)), QStringLiteral("corners"));
    EXPECT_EQ(r.corners(), four.mid(1));
}

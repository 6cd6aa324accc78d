/*
 * Checks how scripting objects get their identity and how they refer to their container.
 * Identifiers and default names come from running counters shared by the whole process, so the
 * tests compare neighbouring numbers rather than fixed ones, and the order in which objects are
 * made matters. The reference tests link two objects through container and key and read the link
 * back as a nested specifier, which is built from the current state when asked for.
 */
#include "shapes/KRVScriptingObject.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The smallest concrete object: it supplies a class name for specifiers and leaves coding empty,
// since nothing here is archived.
class Item : public KRVScriptingObject {
public:
    Item() = default;
    // Defaulted, so copying an Item runs the base class's copy constructor. A fresh identity in a
    // copy therefore has to come from there.
    Item(const Item& other) = default;
    QString classNameForCoder() const override { return QStringLiteral("TestItem"); }
    void encodeWithCoder(pf::KeyedArchiver&) const override {}
    void initWithCoder(pf::KeyedUnarchiver&) override {}
};

// Takes the part after the last dash, so an identifier such as SSO-4711-12 gives 12 and the
// process number in the middle is ignored. Text that is no number gives 0.
long numberAfterLastDash(const QString& text)
{
    return text.section(QLatin1Char('-'), -1).toLong();
}

long numberAfterLastSpace(const QString& text)
{
    return text.section(QLatin1Char(' '), -1).toLong();
}

} // namespace

TEST(ScriptingObject, IdentifiersAndNamesCountSeparately)
{
    Item first;
    Item second;
    const QString pid = QString::number(QCoreApplication::applicationPid());
    EXPECT_TRUE(first.uniqueID().startsWith(QStringLiteral("SSO-%1-").arg(pid)))
        << first.uniqueID().toStdString();
    // The exact step of 1 holds because nothing else takes an identifier between the two
    // declarations above.
    EXPECT_EQ(numberAfterLastDash(second.uniqueID()), numberAfterLastDash(first.uniqueID()) + 1);
    EXPECT_TRUE(first.propertyName().startsWith(QStringLiteral("Untitled ")));
    EXPECT_EQ(numberAfterLastSpace(second.propertyName()),
              numberAfterLastSpace(first.propertyName()) + 1);
    EXPECT_FALSE(first.isCreating());
}

TEST(ScriptingObject, DocumentsShareTheIdentifierCounter)
{
    Item before;
    // Asking for an identifier uses one up even though no object is made: if the first item has n,
    // this is n + 1 and the next item gets n + 2.
    const QString taken = KRVScriptingObject::calculateNewUniqueID();
    Item after;
    EXPECT_EQ(numberAfterLastDash(taken), numberAfterLastDash(before.uniqueID()) + 1);
    EXPECT_EQ(numberAfterLastDash(after.uniqueID()), numberAfterLastDash(taken) + 1);
}

TEST(ScriptingObject, ACopyIsANewObject)
{
    Item original;
    original.setIsCreating(true);
    const Item copy(original);
    EXPECT_NE(copy.uniqueID(), original.uniqueID());
    EXPECT_NE(copy.propertyName(), original.propertyName());
}

TEST(ScriptingObject, ContainerAndKeyChangeOnlyWhereGiven)
{
    const auto container = std::make_shared<Item>();
    Item item;
    item.setContainerAndProperty(container, QStringLiteral("shapes"));
    // A null container means "leave the container", and an empty key further down means "leave the
    // key", so neither can be cleared through this call.
    item.setContainerAndProperty(nullptr, QStringLiteral("rects"));
    EXPECT_EQ(item.container(), container);
    EXPECT_EQ(item.containerProperty(), QStringLiteral("rects"));
    // The container is not owned, so this temporary is gone after the statement. The check that
    // follows can only show that the old container was replaced.
    item.setContainerAndProperty(std::make_shared<Item>(), QString());
    EXPECT_NE(item.container(), container);
    EXPECT_EQ(item.containerProperty(), QStringLiteral("rects"));
}

TEST(ScriptingObject, SpecifierNamesContainerKeyAndIdentifier)
{
    auto section = std::make_shared<Item>();
    // The section gets a key but no container, which makes its own specifier the outermost one.
    section->setContainerProperty(QStringLiteral("sections"));
    const auto shape = std::make_shared<Item>();
    shape->setContainer(section);
    shape->setContainerProperty(QStringLiteral("shapes"));

    const KRVScriptReference specifier = shape->objectSpecifier();
    EXPECT_EQ(specifier.containerClassName, QStringLiteral("TestItem"));
    // Asserted, not just expected, because the lines below dereference the pointer.
    ASSERT_TRUE(specifier.containerSpecifier);
    EXPECT_EQ(*specifier.containerSpecifier, section->objectSpecifier());
    EXPECT_EQ(specifier.containerSpecifier->containerSpecifier, nullptr) << "the application";
    EXPECT_EQ(specifier.key, QStringLiteral("shapes"));
    EXPECT_EQ(specifier.uniqueID, shape->uniqueID());

    // The container is not owned: once it is gone the object stands at the top.
    const std::weak_ptr<Item> gone = section;
    section.reset();
    EXPECT_TRUE(gone.expired());
    // The specifier is made anew on each call, so it reflects the lost container at once instead
    // of holding on to the earlier one.
    EXPECT_EQ(shape->objectSpecifier().containerSpecifier, nullptr);
}

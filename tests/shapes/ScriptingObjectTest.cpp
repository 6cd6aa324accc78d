#include "shapes/KRVScriptingObject.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

class Item : public KRVScriptingObject {
public:
    Item() = default;
    Item(const Item& other) = default;
    QString classNameForCoder() const override { return QStringLiteral("TestItem"); }
    void encodeWithCoder(pf::KeyedArchiver&) const override {}
    void initWithCoder(pf::KeyedUnarchiver&) override {}
};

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
    EXPECT_EQ(numberAfterLastDash(second.uniqueID()), numberAfterLastDash(first.uniqueID()) + 1);
    EXPECT_TRUE(first.propertyName().startsWith(QStringLiteral("Untitled ")));
    EXPECT_EQ(numberAfterLastSpace(second.propertyName()),
              numberAfterLastSpace(first.propertyName()) + 1);
    EXPECT_FALSE(first.isCreating());
}

TEST(ScriptingObject, DocumentsShareTheIdentifierCounter)
{
    Item before;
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

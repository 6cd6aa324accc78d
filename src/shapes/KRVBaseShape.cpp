/*
 * Gives the plain shape its coder names, starting at KRVShape, and creates blank shapes of its
 * class.
 */
#include "shapes/KRVBaseShape.h"

QStringList KRVBaseShape::classHierarchyForCoder() const
{
    return {className(), QStringLiteral("KRVScriptingObject"), QStringLiteral("NSObject")};
}

std::shared_ptr<KRVShape> KRVBaseShape::makeShapeOfSameClass() const
{
    return std::make_shared<KRVBaseShape>();
}

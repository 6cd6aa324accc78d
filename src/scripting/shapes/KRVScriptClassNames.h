#pragma once

#include <QString>
#include <QStringList>

// The script class names of shapes: the names scripts give the shape classes, and the "class"
// key of the shape text form. Both directions compare the texts exactly.

// The class name a script class name stands for ("circle" and "ellipse" both for "KRVCircle",
// "line" and "polygon" both for "KRVPolygon"); "KRVShape" for any other text.
QString KRVClassNameFromScriptClassName(const QString& scriptClassName);
// The script class name of exactly that class ("circle" for "KRVCircle", "polygon" for
// "KRVPolygon"); "shape" for any other class, the base classes among them.
QString KRVScriptClassNameFromClassName(const QString& className);
// The element key under which containers list shapes of the script class name ("rects" for
// "rect", "ellipseArcs" for "ellipse arc", "shapes" for "shape"); a null string for any other
// text.
QString KRVElementKeyFromScriptClassName(const QString& scriptClassName);
// Every element key of a shape class, in the order of the script class names.
const QStringList& KRVShapeElementKeys();

#pragma once

#include <QString>

// The script class names of shapes: the names scripts give the shape classes, and the "class"
// key of the shape text form. Both directions compare the texts exactly.

// The class name a script class name stands for ("circle" and "ellipse" both for "KRVCircle",
// "line" and "polygon" both for "KRVPolygon"); "KRVShape" for any other text.
QString KRVClassNameFromScriptClassName(const QString& scriptClassName);
// The script class name of exactly that class ("circle" for "KRVCircle", "polygon" for
// "KRVPolygon"); "shape" for any other class, the base classes among them.
QString KRVScriptClassNameFromClassName(const QString& className);

#pragma once

#include <QString>

// A stored class name as words a reader of a message takes in, for the refusals of every
// stored form, whatever the object: "KRVSectionManager" → "section manager", "KRVSXFLayer"
// → "SXF layer".
QString KRVClassNameInWords(const QString& className);
// The words with their article: "KRVArc" → "an arc".
QString KRVClassNameWithArticle(const QString& className);

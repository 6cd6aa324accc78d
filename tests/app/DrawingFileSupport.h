#pragma once

#include "platform/PropertyList.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

// Drawing files for the script commands that read saved drawings without opening them.

inline QByteArray bytesOfFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

inline QByteArray binaryPlist(const QVariant& value)
{
    QString error;
    return pf::PropertyList::write(value, pf::PropertyListFormat::Binary, error);
}

// A drawing in the property-list form: its values, then what the rest of a file holds.
inline QByteArray drawingWithValues(const QVariantMap& values)
{
    return binaryPlist(QVariantList{values, QVariantMap{{"NSLeftMargin", 72.0}},
                                    QVariantList{QStringLiteral("KRVGeneralManager")}});
}

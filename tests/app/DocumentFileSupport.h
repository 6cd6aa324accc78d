#pragma once

#include "app/KRVDocument.h"
#include "view/KRVDrawWindowController.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A document with its window, started from the new-document template.
inline std::shared_ptr<KRVDocument> openedDocument()
{
    auto document = std::make_shared<KRVDocument>();
    document->makeWindowControllers();
    QString error;
    EXPECT_TRUE(document->windowControllerDidLoadNib(*document->drawWindowController(), error))
        << error.toStdString();
    return document;
}

// Opens the file in a new document as the application does: the open request, then the
// window. None, and the reason, when the file is refused.
inline std::shared_ptr<KRVDocument> openFile(const QString& path, const QString& type,
                                             QString& error)
{
    auto document = std::make_shared<KRVDocument>();
    EXPECT_TRUE(document->readFromURL(path, type, error));
    document->makeWindowControllers();
    if (!document->windowControllerDidLoadNib(*document->drawWindowController(), error))
        return nullptr;
    return document;
}

inline QString writeFile(const QTemporaryDir& directory, const QString& name,
                         const QByteArray& data)
{
    const QString path = directory.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
    return path;
}

// The file's bytes; none for a file that cannot be read.
inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

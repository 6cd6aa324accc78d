#pragma once

#include "exchange/svg/import/SVGFileReader.h"
#include "exchange/svg/import/SVGParse_delegate.h"
#include "exchange/svg/import/SVGParse_graphic.h"
#include "exchange/svg/import/SVGUnArchiveManager.h"
#include "resources/KRVGeneralManager.h"

#include <gtest/gtest.h>

#include <memory>

// One read of an SVG text into a general manager set up from the new-document template, kept
// open so that tests can look at the element tree and the read's resources.
struct SVGImportRead {
    explicit SVGImportRead(const QString& svg, const QVariantMap& inform = {},
                           const std::shared_ptr<KRVGeneralManager>& into = nullptr)
    {
        QString error;
        general = into ? into : SVGFileReader::generalManagerFromNewFileTemplate(nullptr, error);
        EXPECT_TRUE(general) << error.toStdString();
        manager = std::make_shared<SVGUnArchiveManager>();
        // Without a document to read into, the read opens the file as a new drawing.
        if (!into)
            manager->setAddsLineWidths();
        general->setSvgUnArchiveManager(manager);
        delegate = std::make_unique<SVGParse_delegate>(nullptr, inform, *general, *manager);
        ok = delegate->parseData(svg.toUtf8(), this->error);
    }
    ~SVGImportRead()
    {
        delegate.reset();
        general->setSvgUnArchiveManager(nullptr);
    }

    // The graphic registered under the id; fails the test when there is none.
    SVGParse_graphic& graphic(const QString& id) const
    {
        auto* element = dynamic_cast<SVGParse_graphic*>(manager->svgGraphicWithKey(id));
        if (!element)
            throw std::runtime_error("no graphic with id " + id.toStdString());
        return *element;
    }
    QString property(const QString& id, const QString& name) const
    {
        return graphic(id).attributeFromName(name, *general);
    }

    std::shared_ptr<KRVGeneralManager> general;
    std::shared_ptr<SVGUnArchiveManager> manager;
    std::unique_ptr<SVGParse_delegate> delegate;
    bool ok = false;
    QString error;
};

inline QString svgDocument(const QString& body)
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                          "xmlns:xlink=\"http://www.w3.org/1999/xlink\">%1</svg>")
        .arg(body);
}

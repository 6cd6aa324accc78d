// SFC files read as a document: every input opens or gives an error, and what opens reads into a
// fresh general manager set up from the new-document template, without a window, giving a
// layout, its sections and shapes or an error, and never a crash.

#include "FuzzSupport.h"

#include "exchange/sxf/KRVSxfDocumentRead.h"
#include "exchange/sxf/lib/Reader.h"
#include "platform/Bundle.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "shapes/KRVShape.h"

#include <QFile>

#include <string_view>

TRALM_FUZZ_TARGET(sxf_document)
{
    sxf::Reader reader;
    sxf::Header header;
    if (reader.openData(std::string_view(reinterpret_cast<const char*>(data), size), header))
        return 0;
    static const QByteArray newFile = [] {
        QFile file(pf::Bundle::path(QStringLiteral("newFile.plist")));
        fuzz::check(file.open(QIODevice::ReadOnly), "the new-document template opens");
        return file.readAll();
    }();
    const std::shared_ptr<KRVGeneralManager> general = KRVGeneralManager::make();
    QString error;
    fuzz::check(general->setUpManagersWithData(newFile, error), "the template sets up", error);
    general->setDocumentType(0);
    KRVSxfDocumentRead read;
    if (read.readInto(reader, header, *general))
        return 0;
    const auto sections = general->sectionManager();
    fuzz::check(sections && !sections->items().empty(), "a document read has its layout");
    for (const auto& section : sections->items()) {
        for (const auto& shape : section->shapes())
            fuzz::check(bool(shape), "a section holds shapes");
    }
    return 0;
}

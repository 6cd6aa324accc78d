#pragma once

#include "exchange/sxf/lib/Header.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVShape.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

class KRVDocument;
class KRVGeneralManager;
class KRVLayerItem;

// Drawings saved as SXF by the document's own writer and opened again by its reader, with the
// written file judged by the reader of the form's own (independent_sfc_reader.py).
namespace sxfsave {

// A file of tests/exchange/sxf/fixtures.
QString fixture(const char* name);

// An SXF file opened as a document opens it.
struct Opened {
    std::shared_ptr<KRVDocument> document;
    std::shared_ptr<KRVGeneralManager> general;

    explicit Opened(const QString& path, sxf::Form form = sxf::Form::SFC);
};

// A drawing made in the program, as File ▸ New makes it from the new-document template, with
// its drawing sheet.
struct NewDrawing {
    std::shared_ptr<KRVDocument> document;
    std::shared_ptr<KRVGeneralManager> general;
    std::shared_ptr<KRVSectionItem> section;

    NewDrawing();

    // The shape on the sheet, stroked black, on the layer (the first of the list without
    // one), on top of the shapes there.
    template <class Shape>
    std::shared_ptr<Shape> add(std::shared_ptr<Shape> shape,
                               std::shared_ptr<KRVLayerItem> layer = nullptr)
    {
        addShape(shape, std::move(layer));
        return shape;
    }
    void addShape(const std::shared_ptr<KRVShape>& shape, std::shared_ptr<KRVLayerItem> layer);
};

// The drawing written as "saved.sfc" or "saved.p21" in the folder, with its own author and
// organization in the header; the path.
QString save(const std::shared_ptr<KRVGeneralManager>& general, const QTemporaryDir& folder,
             sxf::Form form = sxf::Form::SFC);

// The reader of the form's own runs the check on the file, which finds the file in
// sys.argv[1] and further arguments after it, its blocks (SFC) or instances (Part 21) in
// blocks; its exit code 0 passes.
void expectFile(const QString& path, const char* check, const QStringList& arguments = {});

// The shapes of every sheet, each sheet's in the order they are drawn.
std::vector<std::shared_ptr<KRVShape>> allShapes(const KRVGeneralManager& general);

} // namespace sxfsave

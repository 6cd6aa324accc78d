// SFC files: every input opens or gives an error, what opens reads out in
// full, every record read is one the writer accepts, and the records become
// shapes of a new document.

#include "SxfShapesImport.h"
#include "SxfWriteBack.h"

TRALM_FUZZ_TARGET(sfc_reader)
{
    fuzz::readAndWriteBack(data, size, sxf::Form::SFC);
    fuzz::importShapes(data, size, sxf::Form::SFC);
    return 0;
}

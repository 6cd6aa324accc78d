// Files of the Part 21 form: every input opens or gives an error, and what
// opens reads out in full, every record read is one the writer accepts, and
// the records become shapes of a new document.

#include "SxfShapesImport.h"
#include "SxfWriteBack.h"

TRALM_FUZZ_TARGET(p21_reader)
{
    fuzz::readAndWriteBack(data, size, sxf::Form::Part21);
    fuzz::importShapes(data, size, sxf::Form::Part21);
    return 0;
}

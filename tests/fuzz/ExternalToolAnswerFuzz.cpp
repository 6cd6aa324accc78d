// Answers of the external boolean tool, as it writes them to its standard output: whatever
// the bytes, nothing crashes or reads past the text, an answer is built whole or not at all,
// a refusal says why, and every part read has x and y groups of one layout.
//
// Input: the answer, UTF-8.

#include "FuzzSupport.h"

#include "boolean/AnalyzeString.h"
#include "boolean/KRVGLOperationController.h"

TRALM_FUZZ_TARGET(external_tool_answer)
{
    const QString answer = QString::fromUtf8(fuzz::bytesOf(data, size));

    KRVGLOperationController::ShapeArray shapes;
    QString error;
    const long status = KRVGLOperationController::sharedGLOperationController().createShapesToArray(
        shapes, answer, error);
    fuzz::check((status == 0) == error.isEmpty(), "a refusal says why, a success nothing", error);
    if (status != 0)
        fuzz::check(shapes.empty(), "a refused answer gives no shapes");
    else
        // A shape starts at each move of a subpath: its first element, and the first after
        // every "(" (several may stand in one subpath).
        fuzz::check(qsizetype(shapes.size()) <= answer.count(u'(') + answer.count(u')'),
                    "no more shapes than moves");

    // The answer without its flag, read as one part.
    AnalyzeString read(QStringView(answer).mid(answer.isEmpty() ? 0 : 1), 0);
    if (read.newAnalyzed()) {
        fuzz::check(read.x_pathList().size() == read.y_pathList().size(),
                    "both groups hold as many subpaths");
        for (unsigned long i = 0; i < read.countOfPath(); ++i) {
            fuzz::check(read.countOfPointAt(i) == read.y_pathList()[i].size(),
                        "both groups' subpaths hold as many elements");
            for (unsigned long j = 0; j < read.countOfPointAt(i); ++j)
                fuzz::check(read.x_pathList()[i][j].count() <= DValues::maxValues,
                            "no element holds more than six values");
        }
    } else {
        fuzz::check(!read.errorString().isEmpty() && read.countOfPath() == 0,
                    "a part refused says why and keeps nothing");
    }
    return 0;
}

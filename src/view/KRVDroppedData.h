#pragma once

#include "platform/Color.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class KRVGradient;
class KRVPicture;
class QMimeData;

// The data of a drop on a graphic view, read as outside input: nothing in it is trusted,
// each reader checks what it takes and answers none for what it cannot use.
namespace KRVDroppedData {

// What a drop carries, by the first of these types it offers: a colour wins over a gradient,
// a gradient over files; anything else is image data when it offers a picture type.
enum class Kind { None, Color, Gradient, Files, ImageData };
Kind kindOf(const QMimeData& data);

// The colour of a colour drop; none when the data holds no valid colour.
std::optional<pf::Color> colorOf(const QMimeData& data);
// The gradient of a gradient drop; none and a message for the user for data that is no
// gradient.
std::shared_ptr<KRVGradient> gradientOf(const QMimeData& data, QString& error);
// The local files of a file drop, in order; other addresses are passed over.
QStringList filePathsOf(const QMimeData& data);
// The first type of the data that holds a picture this program places (the image reader's
// types and PDF), else an EPS type, whose picture is refused with a message; empty for none.
QString imageTypeOf(const QMimeData& data);
// The picture of an image-data drop; none and a message for data that is no readable picture.
std::shared_ptr<const KRVPicture> pictureOf(const QMimeData& data, QString& error);
// Whether the file's extension (any case) names a picture type: one the image reader knows,
// PDF or EPS (refused with a message when read).
bool isImageFileType(const QString& path);
// Whether the path names an SVG file: the extension ".svg", exactly so.
bool isSVGFile(const QString& path);

} // namespace KRVDroppedData

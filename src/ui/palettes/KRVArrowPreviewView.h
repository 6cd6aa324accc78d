#pragma once

#include "platform/BezierPath.h"

#include <QWidget>

#include <functional>
#include <optional>

// A preview of one arrowhead: the path its maker gives (tip towards +x near the origin) on a
// short line, fitted into the view; a maker answering none leaves the line alone. Redrawn
// when told that its values changed.
class KRVArrowPreviewView : public QWidget {
public:
    using PathMaker = std::function<std::optional<pf::BezierPath>()>;

    explicit KRVArrowPreviewView(QWidget* parent = nullptr);

    void setPathMaker(PathMaker maker);
    void changeValues() { update(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PathMaker m_pathMaker;
};

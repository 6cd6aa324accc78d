#pragma once

#include "app/KRVDocument.h"
#include "app/KRVDocumentController.h"
#include "platform/DragSession.h"
#include "platform/UndoManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVGradient.h"
#include "resources/KRVGradientManager.h"
#include "resources/KRVGradientValue.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVRectangle.h"
#include "ui/panels/KRVGradientDragView.h"
#include "ui/panels/KRVGradientPanelController.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVSelectManager.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

inline const QString gradientLocationKey = QStringLiteral("location");
inline const QString gradientRatioKey = QStringLiteral("ratio");
inline const QString gradientColorKey = QStringLiteral("gColor");

// A mouse event as the window system sends it, at a point of the widget.
inline void gradientPanelMouse(QWidget& widget, QEvent::Type type, QPointF at,
                               Qt::MouseButtons held = Qt::LeftButton)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget.mapToGlobal(at), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : held, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// Drops the data at a point of the widget, as a drag from another program ends there.
inline void gradientPanelDrop(QWidget& widget, const QMimeData& data, QPointF at)
{
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &drop);
}

// A press, moves through the points and a release at the last one.
inline void gradientPanelDrag(QWidget& widget, QPointF from, std::vector<QPointF> through)
{
    gradientPanelMouse(widget, QEvent::MouseButtonPress, from);
    for (QPointF at : through)
        gradientPanelMouse(widget, QEvent::MouseMove, at);
    gradientPanelMouse(widget, QEvent::MouseButtonRelease, through.empty() ? from : through.back());
}

// The colour the screen shows at a point of a shown widget: what was last painted there, not
// a fresh rendering, so a view that was not repainted shows its old picture.
inline QColor gradientPanelShownColour(QWidget& widget, QPoint at)
{
    QWidget& window = *widget.window();
    const QImage shot = window.screen()->grabWindow(window.winId()).toImage();
    return shot.pixelColor(widget.mapTo(&window, at) * shot.devicePixelRatio());
}

// Catches the drags of gradients the panel's views start.
struct GradientDragRecorder {
    int drags = 0;
    QByteArray data;
    pf::DragPresenterScope scope{[this](const QMimeData& mime, const QImage& swatch) {
        ++drags;
        data = mime.data(KRVGradient::dragType());
        EXPECT_EQ(swatch.size(), QSize(26, 26));
        return Qt::IgnoreAction;
    }};
};

// A gradient of the stops (colour, location), linear at the angle.
inline std::shared_ptr<KRVGradient>
gradientPanelGradient(std::vector<std::pair<pf::Color, double>> stops, double angle = 0)
{
    auto gradient = KRVGradient::make();
    QList<KRVGradient::Stop> values;
    for (const auto& [color, location] : stops)
        values.append({color, location, 0.5});
    gradient->setStops(values);
    gradient->setLinerAngle(angle);
    return gradient;
}

inline std::vector<double> gradientPanelLocations(const KRVGradient& gradient)
{
    std::vector<double> locations;
    for (const auto& stop : gradient.values())
        locations.push_back(float(stop->location()));
    return locations;
}

inline std::shared_ptr<KRVGradient> gradientPanelFill(const KRVShape& shape)
{
    const KRVFill fill = shape.fillColor();
    const auto* gradient = std::get_if<std::shared_ptr<KRVGradient>>(&fill);
    return gradient ? *gradient : nullptr;
}

// An untitled document with its window built (not shown) and two rectangles on its sheet, one
// filled with a red-to-blue gradient and one with plain green; a gradient panel of its own,
// attached to a list of four gradients at the angles 0, 10, 20 and 30 and following the
// document. No undo is recorded yet.
struct GradientPanelFixture : ::testing::Test {
    std::shared_ptr<KRVDocument> document =
        KRVDocumentController::sharedDocumentController().makeUntitledDocument();
    KRVGradientManager gradients;
    KRVGradientPanelController panel;
    KRVDrawingView* view = nullptr;
    std::shared_ptr<KRVGradient> shapeGradient =
        gradientPanelGradient({{pf::Color(1, 0, 0), 0}, {pf::Color(0, 0, 1), 1}});
    std::shared_ptr<KRVRectangle> gradientFilled = rectangle({{0, 0, 0}, {10, 10}});
    std::shared_ptr<KRVRectangle> plain = rectangle({{20, 0, 0}, {10, 10}});

    GradientPanelFixture()
    {
        document->drawWindowController()->window();
        view = document->drawWindowController()->currentView();
        const auto section = view->sectionItem();
        for (const auto& shape : {gradientFilled, plain}) {
            shape->setSectionItem(section);
            shape->setLayerItem(section->generalManager()->layerManager()->currentLayerItem());
        }
        section->addShapes({gradientFilled, plain});
        gradientFilled->setFillColor(shapeGradient);
        plain->setFillColor(pf::Color(0, 1, 0));
        for (double angle : {0.0, 10.0, 20.0, 30.0})
            gradients.addGradient(
                gradientPanelGradient({{pf::Color(0, 0, 0), 0}, {pf::Color(1, 1, 1), 1}}, angle));
        panel.window();
        panel.setContentObject(&gradients);
        panel.setDocument(document);
        undo().removeAllActions();
        document->updateChangeCount(pf::UndoManager::Change::Cleared);
    }
    ~GradientPanelFixture() override
    {
        panel.setContentObject(nullptr);
        panel.setDocument(nullptr);
        document->updateChangeCount(pf::UndoManager::Change::Cleared);
        document->close();
        QCoreApplication::processEvents();
    }

    static std::shared_ptr<KRVRectangle> rectangle(const KRVRect& rect)
    {
        auto shape = std::make_shared<KRVRectangle>();
        shape->setRectangle(rect);
        return shape;
    }
    pf::UndoManager& undo() { return *document->undoManager(); }
    void select(const std::vector<std::shared_ptr<KRVShape>>& shapes)
    {
        view->selectManager()->clearSelectedShapes();
        view->selectManager()->replaceSelectedShapes(shapes);
    }
    // The angles of the list, in order: they name its gradients.
    std::vector<double> angles() const
    {
        std::vector<double> list;
        for (const auto& gradient : gradients.items())
            list.push_back(gradient->linerAngle());
        return list;
    }
    // Ends the user event, as the event loop does: one undo step.
    void endEvent() { undo().endEventGroup(); }
};

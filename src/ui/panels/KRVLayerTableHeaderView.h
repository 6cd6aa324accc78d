#pragma once

#include <QHeaderView>

class KRVLayerPanelController;

// The layer table's header: every press on a column tells the panel (which switches that
// flag on the layers), and nothing else happens: no sorting, moving or resizing.
class KRVLayerTableHeaderView : public QHeaderView {
    Q_OBJECT
public:
    explicit KRVLayerTableHeaderView(QWidget* parent = nullptr);

    KRVLayerPanelController* controller() const { return m_controller; }
    void setController(KRVLayerPanelController* controller) { m_controller = controller; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void press(QMouseEvent* event, long clickCount);

    KRVLayerPanelController* m_controller = nullptr;
};

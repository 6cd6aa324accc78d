#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class KRVArrayController;
class KRVDashItem;
class KRVDashItemEditNibController;
class QLabel;

// The preview line of the dash sheet: a horizontal line across the middle, 0.5 wide, drawn
// with the dash of the list's selected entry (solid without one). The zoom halves or doubles
// the size of the drawn area; the label shows how many times the line is enlarged.
class KRVDashView : public QWidget {
public:
    explicit KRVDashView(QWidget* parent = nullptr);
    ~KRVDashView() override;

    // Follows the controller's selected entry ("selection.changeValue"); unbinding clears it.
    void bindValue(KRVArrayController* controller);
    void unbindValue();
    KRVArrayController* observable() const;
    const std::shared_ptr<KRVDashItem>& editDashItem() const { return m_editDashItem; }

    KRVDashItemEditNibController* editController() const { return m_editController; }
    void setEditController(KRVDashItemEditNibController* controller)
    {
        m_editController = controller;
    }
    void setTimesString(QLabel* label);

    void enlargeScale();
    void reduceScale();
    // The view's size over the size of the area it shows: 1 at start, 2 after an enlarge.
    double magnification() const { return 1.0 / m_boundsScale; }
    QString timesText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void selectionChanged();
    void showTimes();

    // A list destroyed before the view took its observers along.
    QPointer<KRVArrayController> m_observable;
    std::shared_ptr<KRVDashItem> m_editDashItem;
    KRVDashItemEditNibController* m_editController = nullptr;
    QLabel* m_timesString = nullptr;
    // The shown area's size as a part of the view's size.
    double m_boundsScale = 1;
};

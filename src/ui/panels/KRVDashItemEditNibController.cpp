#include "ui/panels/KRVDashItemEditNibController.h"

#include "resources/KRVDashItem.h"
#include "resources/KRVDashManager.h"
#include "ui/panels/KRVDashView.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace {
const QString segmentKeyPath = QStringLiteral("selection.segment");
QString lengthKeyPath(int index)
{
    return QStringLiteral("selection.dash%1").arg(index);
}
} // namespace

KRVDashItemEditNibController::KRVDashItemEditNibController()
    : KRVListEditSheetController(QStringLiteral("Dashes"), KRVListContent::Copies)
{
    window().setObjectName(QStringLiteral("KRVDashItemEditPalette"));
    build();
}

KRVDashItemEditNibController::~KRVDashItemEditNibController()
{
    // The list controller goes before the window that holds the view.
    if (m_dashView) {
        m_dashView->unbindValue();
        m_dashView->setEditController(nullptr);
    }
}

KRVDashItemEditNibController& KRVDashItemEditNibController::sharedDashItemEditNibController()
{
    static KRVDashItemEditNibController editor;
    return editor;
}

void KRVDashItemEditNibController::build()
{
    KRVArrayController& items = itemsController();
    items.setColumnKeys({QStringLiteral("dashItemName")});
    QWidget& area = contentArea();
    m_table = new QTableView(&area);
    m_table->setObjectName(QStringLiteral("dashTable"));
    items.bindTableView(*m_table);

    m_dashView = new KRVDashView(&area);
    m_dashView->setObjectName(QStringLiteral("dashView"));
    m_dashView->setMinimumSize(240, 40);
    m_dashView->setEditController(this);
    m_timesString = new QLabel(&area);
    m_timesString->setObjectName(QStringLiteral("timesString"));
    m_dashView->setTimesString(m_timesString);
    auto* enlarge = new QPushButton(QStringLiteral("+"), &area);
    enlarge->setObjectName(QStringLiteral("enlargeScale"));
    auto* reduce = new QPushButton(QStringLiteral("−"), &area);
    reduce->setObjectName(QStringLiteral("reduceScale"));
    QObject::connect(enlarge, &QPushButton::clicked, m_dashView,
                     [this] { m_dashView->enlargeScale(); });
    QObject::connect(reduce, &QPushButton::clicked, m_dashView,
                     [this] { m_dashView->reduceScale(); });

    // An item holds ten lengths: the box offers no count beyond them.
    m_segmentBox = new QSpinBox(&area);
    m_segmentBox->setObjectName(QStringLiteral("segmentBox"));
    m_segmentBox->setRange(0, KRVDashItem::lengthCount);
    m_phaseField = new QLineEdit(&area);
    m_phaseField->setObjectName(QStringLiteral("phase"));
    auto* lengths = new QGridLayout;
    for (int i = 0; i < KRVDashItem::lengthCount; ++i) {
        m_dashFields[std::size_t(i)] = new QLineEdit(&area);
        m_dashFields[std::size_t(i)]->setObjectName(QStringLiteral("dash_%1").arg(i));
        lengths->addWidget(m_dashFields[std::size_t(i)], i / 2, i % 2);
    }

    auto* zoom = new QHBoxLayout;
    zoom->addWidget(reduce);
    zoom->addWidget(m_timesString);
    zoom->addWidget(enlarge);
    auto* counts = new QHBoxLayout;
    counts->addWidget(new QLabel(QStringLiteral("Segments"), &area));
    counts->addWidget(m_segmentBox);
    counts->addWidget(new QLabel(QStringLiteral("Phase"), &area));
    counts->addWidget(m_phaseField);
    auto* layout = new QVBoxLayout(&area);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_dashView);
    layout->addLayout(zoom);
    layout->addLayout(counts);
    layout->addLayout(lengths);

    QObject::connect(m_segmentBox, &QSpinBox::valueChanged, m_segmentBox, [this](int count) {
        if (!m_showing)
            itemsController().setValueForKeyPath(count, segmentKeyPath);
    });
    QObject::connect(m_phaseField, &QLineEdit::editingFinished, m_phaseField, [this] {
        if (!m_showing)
            itemsController().setValueForKeyPath(m_phaseField->text(),
                                                 QStringLiteral("selection.phase"));
    });
    for (int i = 0; i < KRVDashItem::lengthCount; ++i) {
        QLineEdit* field = m_dashFields[std::size_t(i)];
        QObject::connect(field, &QLineEdit::editingFinished, field, [this, field, i] {
            if (!m_showing)
                itemsController().setValueForKeyPath(field->text(), lengthKeyPath(i));
        });
    }
    items.addObserverForKeyPath(this, segmentKeyPath, [this](const QString&) { showSelection(); });

    setBackgroundColorDashTextBoxes();
    setHiddenDashTextBoxes();
}

void KRVDashItemEditNibController::setContentObject(std::shared_ptr<KRVDashManager> manager)
{
    const bool opening = bool(manager);
    if (!opening)
        m_dashView->unbindValue();
    KRVListEditSheetController::setContentObject(std::move(manager));
    if (opening)
        m_dashView->bindValue(&itemsController());
}

void KRVDashItemEditNibController::showSelection()
{
    if (!m_table || m_showing)
        return;
    m_showing = true;
    const auto selected = itemsController().selectedObjectAs<KRVDashItem>();
    m_segmentBox->setEnabled(bool(selected));
    m_phaseField->setEnabled(bool(selected));
    if (selected) {
        m_segmentBox->setValue(int(selected->segment()));
        m_phaseField->setText(QString::number(selected->phase()));
        for (int i = 0; i < KRVDashItem::lengthCount; ++i)
            m_dashFields[std::size_t(i)]->setText(QString::number(selected->dashLength(i)));
    }
    m_showing = false;
    setHiddenDashTextBoxes();
}

void KRVDashItemEditNibController::setHiddenDashTextBoxes()
{
    const int count = m_segmentBox->value();
    for (int i = 0; i < KRVDashItem::lengthCount; ++i)
        m_dashFields[std::size_t(i)]->setHidden(count < i + 1);
}

void KRVDashItemEditNibController::setBackgroundColorDashTextBoxes()
{
    for (int i = 0; i < KRVDashItem::lengthCount; i += 2) {
        QPalette palette = m_dashFields[std::size_t(i)]->palette();
        palette.setColor(QPalette::Base, QColor::fromRgbF(0.8f, 0.8f, 0.8f, 1.0f));
        m_dashFields[std::size_t(i)]->setPalette(palette);
    }
}

QTableView& KRVDashItemEditNibController::tableView()
{
    return *m_table;
}

KRVDashView& KRVDashItemEditNibController::dashView()
{
    return *m_dashView;
}

QSpinBox& KRVDashItemEditNibController::segmentBox()
{
    return *m_segmentBox;
}

QLineEdit& KRVDashItemEditNibController::dashField(int index)
{
    return *m_dashFields.at(std::size_t(index));
}

QLabel& KRVDashItemEditNibController::timesString()
{
    return *m_timesString;
}

void KRVDashItemEditNibController::writeBack(KRVDashItem& item, const KRVDashItem& copy)
{
    item.setDashValue(copy.dashValue());
    item.setPhase(copy.phase());
    item.setSegment(copy.segment());
}

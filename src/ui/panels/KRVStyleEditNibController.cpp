#include "ui/panels/KRVStyleEditNibController.h"

#include "annotations/KRVDimension.h"
#include "resources/KRVStyleManager.h"
#include "ui/controls/KRVRealTextField.h"
#include "ui/controls/KRVTextAttributedView.h"
#include "ui/controls/KRVTitleText.h"
#include "ui/panels/KRVResourceImportPaletteController.h"

#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString styleSelectionPrefix = QStringLiteral("selection.");
// The text settings the sample follows.
const QStringList styleSampleKeys = {QStringLiteral("kerningPoint"), QStringLiteral("expansion"),
                                     QStringLiteral("stringSlant")};

} // namespace

KRVStyleEditNibController::KRVStyleEditNibController()
    : KRVEditSheetController<KRVStyleManager>(QStringLiteral("Styles"))
{
    window().setObjectName(QStringLiteral("KRVStyleEditPalette"));
    m_controller.setPaletteController(this);
    build();
    setItemOrder(0);
}

KRVStyleEditNibController::~KRVStyleEditNibController()
{
    if (m_sample)
        m_sample->unbind(KRVTextAttributedView::attributedValueBinding);
}

KRVStyleEditNibController& KRVStyleEditNibController::sharedStyleEditNibController()
{
    static KRVStyleEditNibController editor;
    return editor;
}

KRVEditManager KRVStyleEditNibController::paletteEditManager() const
{
    return std::shared_ptr<KRVManager>(editManager());
}

void KRVStyleEditNibController::build()
{
    QWidget& area = contentArea();
    m_controller.setColumnKeys({QStringLiteral("dimensionStyle.styleName")});
    m_controller.setNameKey(QStringLiteral("dimensionStyle.styleName"));
    m_table = new QTableView(&area);
    m_table->setObjectName(QStringLiteral("styleTable"));
    m_table->verticalHeader()->hide();
    m_controller.bindTableView(*m_table);
    auto* add = sheetButton(QStringLiteral("addStyleButton"), QObject::tr("&Add"), &area);
    auto* remove = sheetButton(QStringLiteral("removeStyleButton"), QObject::tr("Remove"), &area);
    auto* import =
        sheetButton(QStringLiteral("importStylesButton"), QObject::tr("&Import…"), &area);
    QObject::connect(add, &QPushButton::clicked, add, [this] { m_controller.add(); });
    QObject::connect(remove, &QPushButton::clicked, remove, [this] { m_controller.remove(); });
    QObject::connect(import, &QPushButton::clicked, import, [this] { importAction(); });

    m_sample = new KRVTextAttributedView(&area);
    m_sample->setObjectName(QStringLiteral("textAttributedView"));
    m_sample->setMinimumSize(160, 40);
    for (const QString& key : styleSampleKeys)
        m_sample->bind(KRVTextAttributedView::attributedValueBinding, &m_controller,
                       styleSelectionPrefix + key);

    auto* fields = new QFormLayout;
    for (const QString& key : styleSampleKeys) {
        auto* field = new QLineEdit(&area);
        field->setObjectName(key + QStringLiteral("Field"));
        m_fields.emplace_back(field, key);
        QObject::connect(field, &QLineEdit::editingFinished, field, [this, field, key] {
            if (m_controller.selectedObject())
                m_controller.setValueForKeyPath(field->text().toDouble(),
                                                styleSelectionPrefix + key);
        });
        fields->addRow(KRVTitleText(key), field);
    }
    m_controller.addObserverForKeyPath(this, QStringLiteral("selection.self"),
                                       [this](const QString&) { showSelection(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addWidget(import);
    auto* side = new QVBoxLayout;
    side->addWidget(m_sample);
    side->addLayout(fields);
    side->addStretch(1);
    auto* list = new QVBoxLayout;
    list->addWidget(m_table, 1);
    list->addLayout(buttons);
    auto* layout = new QHBoxLayout(&area);
    layout->addLayout(list, 1);
    layout->addLayout(side);
}

void KRVStyleEditNibController::showSelection()
{
    const auto entry = m_controller.selectedObject();
    for (const auto& [field, key] : m_fields) {
        if (!field->hasFocus())
            field->setText(entry ? KRVRealTextField::valueText(entry->valueForKeyPath(key))
                                 : QString());
        field->setEnabled(bool(entry));
    }
}

void KRVStyleEditNibController::setContentObject(std::shared_ptr<KRVStyleManager> manager)
{
    KRVEditSheetController<KRVStyleManager>::setContentObject(manager);
    m_editStyles.clear();
    if (!manager) {
        m_controller.unbindContent();
        return;
    }
    for (const std::shared_ptr<KRVDimension>& entry : manager->styles())
        if (entry)
            m_editStyles.push_back(std::dynamic_pointer_cast<KRVDimension>(entry->copy()));
    m_controller.bindContentToEditManager();
    if (const auto current = manager->currentDimensionWithStyle())
        m_controller.setSelectedObject(current);
    m_table->setFocus(Qt::OtherFocusReason);
}

void KRVStyleEditNibController::applyEditProperties()
{
    const std::shared_ptr<KRVStyleManager> manager = editManager();
    const auto selected = m_controller.selectedObjectAs<KRVDimension>();
    if (!manager || !selected)
        return;
    const long index = manager->indexOfDimensionWithStyle(selected.get());
    if (index >= 0 && index < manager->stylesCount())
        manager->setCurrentIndex(index);
}

void KRVStyleEditNibController::discardEditProperties()
{
    if (const std::shared_ptr<KRVStyleManager> manager = editManager()) {
        std::vector<std::shared_ptr<KRVDimension>> copies;
        for (const auto& copy : m_editStyles)
            if (copy)
                copies.push_back(copy);
        manager->setStyles(std::move(copies));
    }
}

void KRVStyleEditNibController::setItemOrder(unsigned order)
{
    m_itemOrder = order;
    m_controller.setSortDescriptor(QStringLiteral("dimensionStyle.styleName"), order == 0);
}

void KRVStyleEditNibController::importAction()
{
    KRVResourceImportPaletteController::sharedStyleImportPaletteController().runImport(m_controller,
                                                                                       &window());
}

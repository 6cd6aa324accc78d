#include "platform/SaveTypeFollowsName.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>

namespace pf {

namespace {

// The extensions of a kind, "SXF (SFC) (*.sfc *.SFC)" → {"sfc", "SFC"}; none for "*".
QStringList extensionsOf(const QString& filter)
{
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([^\\s)]+)"));
    QStringList extensions;
    for (auto match = pattern.globalMatch(filter); match.hasNext();)
        extensions << match.next().captured(1);
    return extensions;
}

QString kindOfExtension(const QStringList& filters, const QString& extension)
{
    for (const QString& filter : filters) {
        if (extensionsOf(filter).contains(extension, Qt::CaseInsensitive))
            return filter;
    }
    return {};
}

// The name with the kind's first extension in place of its own (or after it, without one).
QString nameOfKind(const QString& name, const QString& filter)
{
    const QStringList extensions = extensionsOf(filter);
    if (name.isEmpty() || extensions.isEmpty())
        return name;
    const QString suffix = QFileInfo(name).suffix();
    const QString base = suffix.isEmpty() ? name : name.left(name.size() - suffix.size() - 1);
    return base + QLatin1Char('.') + extensions.front();
}

} // namespace

void linkSaveTypeToName(QFileDialog& dialog)
{
    const auto useKind = [&dialog](const QString& filter) {
        const QStringList extensions = extensionsOf(filter);
        dialog.setDefaultSuffix(extensions.isEmpty() ? QString() : extensions.front());
    };
    useKind(dialog.selectedNameFilter());
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* kinds = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    if (!name || !kinds)
        return;
    QObject::connect(
        name, &QLineEdit::textEdited, &dialog, [&dialog, useKind](const QString& text) {
            const QString filter = kindOfExtension(dialog.nameFilters(), QFileInfo(text).suffix());
            if (filter.isEmpty() || filter == dialog.selectedNameFilter())
                return;
            dialog.selectNameFilter(filter);
            useKind(filter);
        });
    // Only a kind the user picks renames: one picked for the typed name leaves the name alone.
    QObject::connect(kinds, &QComboBox::activated, &dialog, [&dialog, name, useKind](int) {
        const QString filter = dialog.selectedNameFilter();
        useKind(filter);
        const QString renamed = nameOfKind(name->text(), filter);
        if (renamed != name->text())
            name->setText(renamed);
    });
}

} // namespace pf
